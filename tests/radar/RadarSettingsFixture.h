#pragma once
// A captured log and a dispatcher that records what the module sends to the radar module.

#include "CapturingLogger.h"
#include "SimEventDispatcher.h"
#include "core/App.h"

#include <velmora/radar/IRadarPlugin.h>

#include <tuple>
#include <vector>

class RadarSettingsFixture : public CapturedLogTest {
protected:
    using Sent = std::tuple<int, int, QVariant>;

    void SetUp() override
    {
        CapturedLogTest::SetUp();
        app()->setEventDispatcher(m_dispatcher);
    }
    void TearDown() override
    {
        app()->setEventDispatcher({});
        m_dispatcher->stop();
        CapturedLogTest::TearDown();
    }
    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }

    // Only what is sent from now on counts.
    void forgetSent() { m_forgotten = m_dispatcher->sentEvents().size(); }
    // The events of `eventId` the radar module was sent, with their payloads.
    std::vector<std::any> sent(int eventId) const
    {
        std::vector<std::any> payloads;
        auto const events = m_dispatcher->sentEvents();
        for (std::size_t i = m_forgotten; i < events.size(); ++i) {
            if (events[i].eventId == eventId)
                payloads.push_back(events[i].payload);
        }
        return payloads;
    }
    bool nothingSent() const { return m_dispatcher->sentEvents().size() == m_forgotten; }
    // The settings messages (event 48) the radar module was sent, as (radar id, key, value).
    std::vector<Sent> sentSettings() const
    {
        std::vector<Sent> settings;
        for (std::any const& payload : sent(48)) {
            auto const message = std::any_cast<RadarSettingMsg>(payload);
            settings.emplace_back(message.radarId, message.key, message.value);
        }
        return settings;
    }

    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    std::size_t m_forgotten = 0;
};
