#pragma once
// Own ship bound to the stand-in chart engine's own-ship object, with the stand-in alert manager,
// a settings owner over a temporary folder and a main scene of its own instead of the main
// window's.

#include "ApplicationFolders.h"
#include "CapturingLogger.h"
#include "SimSiblings.h"
#include "StandInScene.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/Resources.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/OwnShip.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <memory>

namespace vesseltest {

using velmora::ecs::settings::VesselSettings;
using velmora::ecs::vessel::OwnShip;

inline double const kNaN = std::numeric_limits<double>::quiet_NaN();

using TestGui = testsupport::StandInGui;
using TestScene = testsupport::StandInScene<>;

class OwnShipFixture : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
        m_paths = testsupport::makeApplicationFolders(m_dir.path());
        m_owner = std::make_unique<velmora::ecs::settings::Settings>(m_paths, nullptr);
        ASSERT_TRUE(m_owner->loadSettings());
        app()->setSdkManager(m_sdk);
        app()->setAlertManager(m_alerts);
        m_sdk->ownshipManager()->setScenes({m_main.sdkScene()});
        m_ship = std::make_unique<OwnShip>(nullptr);
        m_ship->setSettings(m_owner.get());
        m_ship->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
                                [this](QString const& name) -> IScene* {
                                    return name == "main" && m_withMainScene ? &m_main : nullptr;
                                }});
    }
    void TearDown() override
    {
        m_ship.reset();
        app()->setSdkManager({});
        app()->setAlertManager({});
        m_owner.reset();
        CapturedLogTest::TearDown();
    }

    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }
    VesselSettings& vessel() const { return *m_owner->vesselSettings(); }
    sim::SimOwnship& engineShip(unsigned index = 0) const { return *m_sdk->ownship().ownship(index); }
    std::optional<double> attribute(int code) const { return engineShip().attribute(code); }
    // Own ship bound to the engine, with the log of its start left behind.
    void start()
    {
        m_ship->initialize();
        restartCapture();
    }
    // An operation of the keyed alert calls, in order, as "operation id".
    std::vector<std::string> alertCalls() const
    {
        std::vector<std::string> calls;
        for (sim::AlertCall const& call : m_alerts->calls()) {
            if (call.operation != "createAlertKey")
                calls.push_back(call.operation + " " + std::to_string(call.id));
        }
        return calls;
    }

    testsupport::TempDir m_dir;
    velmora::application_settings::ApplicationPaths m_paths;
    std::unique_ptr<velmora::ecs::settings::Settings> m_owner;
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimAlertsManager> m_alerts = std::make_shared<sim::SimAlertsManager>();
    TestGui m_gui;
    TestScene m_main;
    bool m_withGui = true;
    bool m_withMainScene = true;
    std::unique_ptr<OwnShip> m_ship;
};

} // namespace vesseltest
