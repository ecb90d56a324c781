#pragma once
// The editing fixture with what the chart's models reach: own ship on the stand-in engine, a GUI
// shell that finds the two scene items, the host's dispatcher and the stand-in alert manager.

#include "EditingFixture.h"

#include "SimEventDispatcher.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "vessel/OwnShip.h"

#include <memory>
#include <vector>

namespace scenetest {

// A shell whose scene look-up finds the fixture's items.
class SceneGui : public TestGui {
public:
    QObject* getScene(QString const& name, unsigned) const override
    {
        return name == "main" ? main : (name == "overview" ? overview : nullptr);
    }
    // The operator messages, as the window would show them.
    void addMessage(QString const& message, int) override { messages << message; }
    void addMessage(QString const& message) override { messages << message; }
    QObject* main = nullptr;
    QObject* overview = nullptr;
    QStringList messages;
};

class ChartModelsFixture : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        velmora::ecs::App* app = velmora::ecs::App::GetInstance();
        app->setSdkManager(m_sdk);
        app->setEventDispatcher(m_dispatcher);
        app->setAlertManager(m_alerts);
        m_sdk->ownshipManager()->setScenes({&mainScene(), &m_overview->simScene()});
        m_ship = std::make_unique<velmora::ecs::vessel::OwnShip>(nullptr);
        m_ship->setSettings(m_owner.get());
        m_ship->initialize();
        m_sceneGui.main = m_main;
        m_sceneGui.overview = m_overview;
        restartCapture();
    }
    void TearDown() override
    {
        m_ship.reset();
        m_dispatcher->stop();
        velmora::ecs::App* app = velmora::ecs::App::GetInstance();
        app->setAlertManager({});
        app->setEventDispatcher({});
        app->setSdkManager({});
        EditingFixture::TearDown();
    }
    void shipAt(QGeoCoordinate const& position)
    {
        m_ship->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0);
    }
    // The events sent so far with this id.
    std::vector<sim::SentEvent> sent(int eventId) const
    {
        m_dispatcher->waitUntilIdle();
        std::vector<sim::SentEvent> events;
        for (sim::SentEvent const& event : m_dispatcher->sentEvents()) {
            if (event.eventId == eventId)
                events.push_back(event);
        }
        return events;
    }

    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    std::shared_ptr<sim::SimAlertsManager> m_alerts = std::make_shared<sim::SimAlertsManager>();
    std::unique_ptr<velmora::ecs::vessel::OwnShip> m_ship;
    SceneGui m_sceneGui;
};

} // namespace scenetest
