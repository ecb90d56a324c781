#pragma once
// Fixture of the radar settings pages: a real radar settings model under "RadarSensorSettingsModel"
// whose changes go out through a recording event dispatcher, and the main window's oscillogram
// window on request.

#include "SettingsPagesFixture.h"

#include "SimEventDispatcher.h"
#include "core/App.h"
#include "radar/RadarSensorSettingsModel.h"

#include <QQmlContext>

#include <any>
#include <memory>
#include <ostream>
#include <vector>

namespace guitest {

// One setting sent to the radar module: radar, key and value.
struct RadarWrite {
    int radar;
    int key;
    QVariant value;
    bool operator==(RadarWrite const& other) const
    {
        return radar == other.radar && key == other.key && value == other.value;
    }
};

inline void PrintTo(RadarWrite const& write, std::ostream* out)
{
    *out << "{" << write.radar << ", " << write.key << ", " << write.value.toString().toStdString() << "}";
}

class RadarPagesFixture : public SettingsPagesFixture {
protected:
    using Radar = velmora::ecs::gui::RadarSensorSettingsModel;

    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        velmora::ecs::App::GetInstance()->setEventDispatcher(m_dispatcher);
        harness.engine()->rootContext()->setContextProperty("RadarSensorSettingsModel", &m_radars);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        delete m_oscillogram;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarSensorSettingsModel", nullptr);
        context->setContextProperty("windowOsc", nullptr);
        SettingsPagesFixture::TearDown();
        velmora::ecs::App::GetInstance()->setEventDispatcher({});
        m_dispatcher->stop();
    }

    // How many events have been sent so far, once the dispatcher has passed them on.
    std::size_t eventsSent()
    {
        m_dispatcher->waitUntilIdle();
        return m_dispatcher->sentEvents().size();
    }
    // The settings sent to the radar module from event number `from` on; `end` gets the number of
    // events looked through.
    std::vector<RadarWrite> writesFrom(std::size_t from, std::size_t* end = nullptr)
    {
        m_dispatcher->waitUntilIdle();
        std::vector<RadarWrite> writes;
        auto const events = m_dispatcher->sentEvents();
        for (std::size_t i = from; i < events.size(); ++i) {
            if (events[i].eventId != Radar::kSettingToRadarEvent)
                continue;
            auto const message = std::any_cast<RadarSettingMsg>(events[i].payload);
            writes.push_back({message.radarId, message.key, message.value});
        }
        if (end)
            *end = events.size();
        return writes;
    }
    // The oscillogram window of the main window, as the pages find it.
    QObject* provideOscillogramWindow()
    {
        m_oscillogram = harness.create("qrc:/common/qml/Radar/RadarOscWindow.qml");
        EXPECT_NE(m_oscillogram, nullptr);
        harness.engine()->rootContext()->setContextProperty("windowOsc", m_oscillogram);
        return m_oscillogram;
    }

    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    Radar m_radars;
    QObject* m_oscillogram = nullptr;
};

} // namespace guitest
