#pragma once
// A root window holding two stand-in chart scene items, "main" and "overview", 800 × 600 and
// 300 × 200, with a state machine fed by them; the settings owner over a temporary folder, a GUI
// shell, the application modes with a radar mode, the targets and a logbook access of their own.
// Events are sent straight to the items, as the window would deliver them.

#include "ApplicationFolders.h"
#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "TestSupport.h"
#include "radar/AppModeManager.h"
#include "core/Resources.h"
#include "StandInScene.h"
#include "gui/VLMWindow.h"
#include "radar/RadarModeManager.h"
#include "scene/StateMachine.h"
#include "scene/ViewingState.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/Targets.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTouchDevice>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace scenetest {

using velmora::ecs::AppModeManager;
using velmora::ecs::gui::StateMachine;
using velmora::ecs::gui::StateType;
using velmora::ecs::gui::VLMWindow;
using velmora::ecs::settings::EcsSettings;

using TestGui = testsupport::StandInGui;

// The radar mode without the own ship and settings it would need to start; its ranges work on the
// fixture's main scene.
class TestRadarMode : public velmora::ecs::RadarModeManager {
public:
    TestRadarMode() : RadarModeManager(nullptr) {}
    bool activate() override { return true; }
};

// A target as the chart engine hands it with a picked target object.
class TestTarget : public ITarget {
public:
    TestTarget(int type, unsigned long id, QVariant arpaNumber = {}) : m_type(type), m_id(id), m_number(arpaNumber) {}
    bool isEqual(std::shared_ptr<ITarget> const& other) const override { return other.get() == this; }
    int getType() const override { return m_type; }
    bool getId(unsigned long& id) const override
    {
        id = m_id;
        return true;
    }
    bool getPosition(QGeoCoordinate&) const override { return false; }
    bool getAttributeValue(int code, QVariant& value) const override
    {
        if (code != 52070 || !m_number.isValid())
            return false;
        value = m_number;
        return true;
    }
    bool resetPastTrack() override { return true; }
    QString getSourceName() const override { return {}; }

private:
    int m_type;
    unsigned long m_id;
    QVariant m_number;
};

class SceneFixture : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
        m_paths = testsupport::makeApplicationFolders(m_dir.path());
        m_owner = std::make_unique<velmora::ecs::settings::Settings>(m_paths, nullptr);
        ASSERT_TRUE(m_owner->loadSettings());
        m_modes.registerMode(&m_radar);
        m_modes.setSettings(m_owner.get());
        QApplication::setStartDragDistance(10);

        m_window = std::make_unique<VLMWindow>();
        m_main = addScene("main", QSizeF(800, 600));
        m_overview = addScene("overview", QSizeF(300, 200));
        m_radar.setSceneAccess({[this] { return &m_gui; },
                                [this](QString const& name) -> IScene* {
                                    return name == "main" ? qobject_cast<IScene*>(m_main) : nullptr;
                                }});
    }
    void TearDown() override
    {
        m_window.reset();
        m_owner.reset();
        CapturedLogTest::TearDown();
    }

    sim::SceneFBO* addScene(char const* name, QSizeF size)
    {
        auto* item = new sim::SceneFBO(m_window->contentItem());
        item->setObjectName(name);
        item->setSize(size);
        return item;
    }

    velmora::ecs::gui::StateServices services()
    {
        velmora::ecs::gui::StateServices services;
        services.settings = [this] { return m_owner.get(); };
        services.gui = [this] { return &m_gui; };
        services.appModes = [this] { return &m_modes; };
        services.targets = [this] { return &m_targets; };
        services.ownShip = [this] { return shipForStates(); };
        services.sdk = [this] { return std::shared_ptr<ISdkManager>(m_sdk); };
        services.logbook.widgetVisible = [this] { return m_logbookOpen; };
        services.logbook.highlightAlert = [this](unsigned long index) { m_alertsHighlighted.push_back(index); };
        services.logbook.highlightTrackPoint = [this](unsigned long index) { m_pointsHighlighted.push_back(index); };
        return services;
    }

    // Own ship as the states see it; none here.
    virtual velmora::ecs::vessel::OwnShip* shipForStates() const { return nullptr; }

    // A started machine; the log of its start is left behind.
    StateMachine* start()
    {
        m_machine = new StateMachine(m_window.get(), services());
        EXPECT_TRUE(m_machine->initialize());
        restartCapture();
        return m_machine;
    }

    EcsSettings& ecs() const { return *m_owner->ecsSettings(); }
    sim::SimSdkScene& mainScene() const { return m_main->simScene(); }

    static void send(QQuickItem* item, QEvent* event) { QCoreApplication::sendEvent(item, event); }
    static void mouse(QQuickItem* item, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        Qt::MouseButtons const held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, pos, item->mapToScene(pos), button, held, Qt::NoModifier);
        send(item, &event);
    }
    // A press and a release, the release `offset` away.
    static void click(QQuickItem* item, QPoint pos, Qt::MouseButton button = Qt::LeftButton, QPoint offset = {})
    {
        mouse(item, QEvent::MouseButtonPress, pos, button);
        mouse(item, QEvent::MouseButtonRelease, pos + offset, button);
    }
    static void move(QQuickItem* item, QPoint pos)
    {
        QMouseEvent event(QEvent::MouseMove, pos, pos, item->mapToScene(pos), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        send(item, &event);
    }
    static void wheel(QQuickItem* item, QPointF pos, QPoint angleDelta)
    {
        QWheelEvent event(pos, item->mapToScene(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        send(item, &event);
    }
    static void hover(QQuickItem* item, QEvent::Type type, QPointF pos)
    {
        QHoverEvent event(type, pos, pos);
        send(item, &event);
    }
    static void touch(QQuickItem* item, QEvent::Type type, std::vector<QPointF> const& positions)
    {
        static QTouchDevice* const device = QTest::createTouchDevice();
        Qt::TouchPointState const state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                          : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                                                     : Qt::TouchPointMoved;
        QList<QTouchEvent::TouchPoint> points;
        int id = 0;
        for (QPointF const& pos : positions) {
            QTouchEvent::TouchPoint point(id++);
            point.setPos(pos);
            point.setScenePos(item->mapToScene(pos));
            point.setState(state);
            points << point;
        }
        QTouchEvent event(type, device, Qt::NoModifier, state, points);
        event.setTarget(item);
        send(item, &event);
    }

    // The zoom calls the engine scene took: (factor, item point).
    static std::vector<std::pair<double, QPointF>> zooms(sim::SimSdkScene const& scene)
    {
        std::vector<std::pair<double, QPointF>> result;
        for (sim::EngineCall const& call : scene.journal().calls("zoomAt"))
            result.emplace_back(call.first.toDouble(), call.second.toPointF());
        return result;
    }

    testsupport::TempDir m_dir;
    velmora::application_settings::ApplicationPaths m_paths;
    std::unique_ptr<velmora::ecs::settings::Settings> m_owner;
    TestGui m_gui;
    TestRadarMode m_radar;
    AppModeManager m_modes{nullptr};
    velmora::ecs::vessel::Targets m_targets{nullptr};
    bool m_logbookOpen = false;
    std::vector<unsigned long> m_alertsHighlighted;
    std::vector<unsigned long> m_pointsHighlighted;
    std::unique_ptr<VLMWindow> m_window;
    sim::SceneFBO* m_main = nullptr;
    sim::SceneFBO* m_overview = nullptr;
    StateMachine* m_machine = nullptr;
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
};

} // namespace scenetest
