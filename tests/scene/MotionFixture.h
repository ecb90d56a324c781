#pragma once
// The scene fixture with own ship bound to the stand-in chart engine (whose own-ship manager
// draws into the main scene), a voyage processor, an observation model and the services the
// motion-mode strategies take. Engine calls are read back from each scene's journal.

#include "SceneFixture.h"
#include "core/App.h"
#include "logbook/ObservationModel.h"
#include "scene/MotionModeServices.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <cmath>
#include <limits>

namespace scenetest {

inline double const kNaN = std::numeric_limits<double>::quiet_NaN();

class MotionFixture : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        velmora::ecs::App::GetInstance()->setSdkManager(m_sdk);
        m_sdk->ownshipManager()->setScenes({&mainScene()});
        m_ship = std::make_unique<velmora::ecs::vessel::OwnShip>(nullptr);
        m_ship->setSettings(m_owner.get());
        m_ship->initialize();
        m_gui.observationModel = &m_observations;
        restartCapture();
    }
    void TearDown() override
    {
        m_gui.observationModel = nullptr;
        m_ship.reset();
        velmora::ecs::App::GetInstance()->setSdkManager({});
        SceneFixture::TearDown();
    }

    velmora::ecs::vessel::OwnShip* shipForStates() const override { return m_withShip ? m_ship.get() : nullptr; }

    velmora::ecs::gui::MotionModeServices motionServices()
    {
        velmora::ecs::gui::MotionModeServices services;
        services.settings = [this] { return m_owner.get(); };
        services.gui = [this] { return &m_gui; };
        services.sceneItem = [this](QString const& name) -> QQuickItem* {
            return name == "main" ? m_main : (name == "overview" ? m_overview : nullptr);
        };
        services.ownShip = [this] { return m_withShip ? m_ship.get() : nullptr; };
        services.voyage = [this] { return &m_voyage; };
        services.stateMachine = [this] { return m_machine; };
        return services;
    }

    // Own ship somewhere, announced (the strategies run on it).
    void shipAt(QGeoCoordinate const& position) { m_ship->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0); }

    // The engine calls of one operation after the first `from`.
    static std::vector<sim::EngineCall> callsAfter(sim::SimSdkScene const& scene, std::string const& operation,
                                                   std::size_t from)
    {
        std::vector<sim::EngineCall> const all = scene.journal().calls(operation);
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    static std::size_t count(sim::SimSdkScene const& scene, std::string const& operation)
    {
        return scene.journal().calls(operation).size();
    }
    // Where on the item a position is drawn.
    static QPointF pixelOf(sim::SimSdkScene const& scene, QGeoCoordinate const& position)
    {
        return scene.view().toPixel(position);
    }

    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    std::unique_ptr<velmora::ecs::vessel::OwnShip> m_ship;
    velmora::ecs::voyage::VoyageProcessor m_voyage{nullptr};
    velmora::ecs::gui::ObservationModel m_observations{nullptr};
    bool m_withShip = true;
};

} // namespace scenetest
