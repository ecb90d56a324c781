// The main window view's overlays and side widgets: the radial state menu by application mode and its
// icons, the AIS activation button, the azimuth circle in radar mode, the right-hand column's widgets
// and strips moving between it and the top, the voyage strip, keyboard and anchor watch placement,
// the SOS banner, the sliding right-hand page stack, the admin password dialog and the blocking
// behind the licence agreement.

#include "MainWindowFixture.h"

#include "radar/AppModeManager.h"
#include "gui/VirtualKeyboardModel.h"
#include "scene/StateMachine.h"
#include "sensors/ExternalDevices.h"
#include "service/SensorsListModel.h"
#include "settings/CommonData.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/Targets.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStyleHints>
#include <QGuiApplication>
#include <QtTest/QTest>

#include <cmath>
#include <map>

using velmora::ecs::AppModeManager;
using velmora::ecs::settings::CommonData;
using velmora::ecs::settings::EcsSettings;

// Stands in for the models of devices and subsystems that this bridge does not run.
class FakeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasDistressTarget MEMBER hasDistressTarget NOTIFY changed)
    Q_PROPERTY(bool isVoyageActivated MEMBER isVoyageActivated NOTIFY changed)
    Q_PROPERTY(bool isEchoAvailable MEMBER isEchoAvailable NOTIFY changed)
    Q_PROPERTY(bool isAisAvailable MEMBER isAisAvailable NOTIFY changed)
    Q_PROPERTY(bool isRadarModeOn MEMBER isRadarModeOn NOTIFY changed)
    Q_PROPERTY(bool isUswStationAvailable MEMBER isUswStationAvailable NOTIFY changed)
public:
    // Each flag is a MEMBER property, so QML bindings read these fields directly and the tests
    // change them only through set(). All six share the one notify signal, so a change to any of
    // them re-evaluates bindings on all of them.
    bool hasDistressTarget = false;
    bool isVoyageActivated = false;
    bool isEchoAvailable = false;
    bool isAisAvailable = false;
    bool isRadarModeOn = false;
    bool isUswStationAvailable = false;
    // Counts the calls QML makes to centerOnFirstDistressTarget; the SOS banner test expects
    // exactly one after a single click on the banner.
    int centred = 0;
    Q_INVOKABLE void centerOnFirstDistressTarget() { ++centred; }
    // Writes through the meta-object system so QML sees the new value, then emits changed. A name
    // not declared above would become a dynamic property, which no binding here reads.
    void set(char const* name, bool value)
    {
        setProperty(name, value);
        emit changed();
    }
signals:
    // The notify signal shared by every property above.
    void changed();
};

namespace {

// Publishes a stand-in under a context name for the lifetime of the object, then puts back what was there.
class Published {
public:
    // The context is the root context of the engine that built the main window, where the window's
    // QML looks up these names. m_previous is read through m_context, which is declared first and
    // so is set up first. A name with no value yet gives an invalid QVariant.
    Published(char const* name, QObject* model)
        : m_context(qmlEngine(velmora::ecs::App::GetInstance()->GetGui()->getWindow(0))->rootContext()), m_name(name),
          m_previous(m_context->contextProperty(name))
    {
        // Replaces the context property only after the old value has been saved, so the destructor
        // can put it back.
        m_context->setContextProperty(m_name, model);
    }
    ~Published() { m_context->setContextProperty(m_name, m_previous); }

private:
    // Not owned; it belongs to the window's engine.
    QQmlContext* m_context;
    QString m_name;
    // The value the name had before this object replaced it, restored on destruction.
    QVariant m_previous;
};

// Adds helpers for the radial menu, the right-hand page stack and the scale factor to the shared
// window fixture.
class MainWindowOverlaysTest : public MainWindowTest {
protected:
    // Every design size in these tests is multiplied by this, e.g. the radial menu is 230 * sf()
    // pixels high once open.
    static double sf() { return shell()->scaleFactor(); }
    // Looked up again on each call, so it always finds the window's current stack object.
    static QObject* stack() { return window().findChild<QObject*>("stackOverview"); }
    // Reads the index at once, without waiting for a slide to end; shownStackPage is used when the
    // page itself matters.
    static int stackIndex() { return stack()->property("currentIndex").toInt(); }
    // Waits until the page stack rests, then names the page it shows.
    static QString shownStackPage()
    {
        // The visual stack of pages, as distinct from the "stackOverview" object that holds the
        // index.
        QQuickItem* pages = item("overviewPageStack");
        // While busy, a slide is still under way and currentItem may still be the outgoing page.
        EXPECT_TRUE(testsupport::waitFor([pages] { return !pages->property("busy").toBool(); }, "stack at rest"));
        auto* page = pages->property("currentItem").value<QQuickItem*>();
        if (!page)
            return QString();
        // The overview page is told apart by its object name and every other page by its title,
        // e.g. "Echo", "AIS" or "Radar Mode".
        return page->objectName() == "overviewPage" ? QStringLiteral("Overview") : page->property("title").toString();
    }
    // The state types the ring offers, in the order it lays out its buttons.
    static QVariantList offeredStates()
    {
        return item("radialMenu")->property("offered").toList();
    }
    // Builds a QVariantList of ints so it compares equal, element by element and in order, with
    // offeredStates(); radar mode's {1, 6, 4, 14} differs from {1, 4, 6, 14}.
    static QVariantList states(std::initializer_list<int> types)
    {
        QVariantList list;
        for (int type : types)
            list << type;
        return list;
    }
};

TEST_F(MainWindowOverlaysTest, RadialMenuOpensInsideTheSceneAndActivatesTheChosenState)
{
    QQuickItem* menu = item("radialMenu");
    double const size = 230 * sf();
    // At x = 10, a ring centred on the point would start at 10 - size / 2, which is negative, so
    // the menu is pushed to x = 0; y = 300 leaves room above and below, so the centre stays at y =
    // 300.
    emit window().openRadialMenu(QPointF(10, 300));
    ASSERT_TRUE(menu->isVisible());
    // The menu turns visible at once but reaches its full size and becomes enabled only later, so
    // positions and clicks wait for both.
    ASSERT_TRUE(testsupport::waitFor([menu, size] { return menu->height() == size && menu->isEnabled(); },
                                     "menu opened"));
    // The centre keeps half the menu's size from the left edge.
    EXPECT_DOUBLE_EQ(menu->x(), 0);
    EXPECT_DOUBLE_EQ(menu->y(), 300 - size / 2);
    EXPECT_DOUBLE_EQ(menu->width(), size);
    // Chart mode's six states: viewing, EBL/VRM, box zoom, object inspection, loupe and ARPA, as
    // the tooltip test names them.
    EXPECT_EQ(offeredStates(), states({1, 4, 5, 6, 7, 14}));

    // Widens the logger's severity range down to TRACE so that loggedSince can count the
    // activation line.
    s_logger->setLogSeverity(velmora::logger::TRACE, velmora::logger::ALERT);
    // Choosing the EBL/VRM button must log the activation once, make type 4 the state machine's
    // current state, mark it current in the ring and hide the ring.
    click(item("radialButton4"));
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "ACTIVATE STATE: 4"), 1u);
    ASSERT_NE(window().stateMachine(), nullptr);
    EXPECT_EQ(window().stateMachine()->getCurrentStateType(), 4);
    EXPECT_EQ(menu->property("currentStateType").toInt(), 4);
    EXPECT_FALSE(menu->isVisible());

    // Opens and at once closes, so the close request has to hide a ring that may still be growing.
    emit window().openRadialMenu(QPointF(300, 300));
    emit window().closeRadialMenu();
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
}

// A press low on the chart opens the ring above the voyage strip, whose buttons it would hide
// there, and above the bottom panel while that is open instead.
TEST_F(MainWindowOverlaysTest, RadialMenuOpensClearOfTheVoyageStripAndTheBottomPanel)
{
    // Publishes a running voyage so that the voyage strip lies over the foot of the chart.
    FakeModel voyage;
    // Declared after the model, so it is destroyed first and the context gives up the pointer
    // before the model is gone.
    Published published("VoyageProcessor", &voyage);
    voyage.set("isVoyageActivated", true);
    QQuickItem* strip = item("voyageWidget");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isVisible());
    QQuickItem* main = &scene("main");
    QQuickItem* menu = item("radialMenu");
    double const size = 230 * sf();
    // Opens the ring 5 px above the foot of the main scene and returns the scene y of its bottom
    // edge once it is fully open.
    auto const openAtFoot = [&] {
        emit window().openRadialMenu(QPointF(300, main->height() - 5));
        EXPECT_TRUE(testsupport::waitFor([menu, size] { return menu->height() == size && menu->isEnabled(); },
                                         "menu opened"));
        return menu->mapToScene(QPointF(0, menu->height())).y();
    };
    double const stripTop = strip->mapToScene(QPointF(0, 0)).y();
    // Without this overlap the equality below would not show that the ring was moved up.
    ASSERT_LT(stripTop, main->mapToScene(QPointF(0, main->height())).y()) << "the strip lies over the chart";
    // The ring is lifted until its bottom rests on the strip's top edge.
    EXPECT_DOUBLE_EQ(openAtFoot(), stripTop);
    // Hidden directly, without choosing a state, before the second placement is tried.
    QMetaObject::invokeMethod(menu, "hide");

    // With the strip gone, the bottom panel opened on its routes page becomes the obstacle, and
    // the ring's bottom must rest on the panel's top.
    voyage.set("isVoyageActivated", false);
    QQuickItem* panel = item("basement");
    QMetaObject::invokeMethod(&window(), "showBasementWidget", Q_ARG(QVariant, "Routes"), Q_ARG(QVariant, false));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_DOUBLE_EQ(openAtFoot(), panel->mapToScene(QPointF(0, 0)).y());
    QMetaObject::invokeMethod(menu, "hide");
    // Closes the panel through its layout so the tests that follow start with it shut.
    QMetaObject::invokeMethod(window().findChild<QObject*>("basementLayout"), "close");
}

// Each icon of the ring says on hover what it does, in chart mode and in radar mode's four, as the
// window's other buttons do, and only while tooltips are on.
TEST_F(MainWindowOverlaysTest, EveryRadialIconHasItsTooltip)
{
    AppModeManager* modes = app().GetAppModeManager();
    ASSERT_NE(modes, nullptr);
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    // The setting is saved here and put back at the end, so later tests see the tooltips as they
    // were.
    bool const before = ecs->getSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS).toBool();
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, true, false);
    QQuickItem* menu = item("radialMenu");
    // Keyed by state type; texts.at throws for a type the ring offers but the map lacks, which
    // ends the test.
    std::map<int, QString> const texts{{1, "Viewing: pan, zoom, pick objects"},
                                       {4, "EBL/VRM: electronic bearing line and range ring"},
                                       {5, "Zoom to a drawn box"},
                                       {6, "Inspect chart objects"},
                                       {7, "Loupe"},
                                       {14, "ARPA: acquire or cancel radar targets"}};
    // Radar mode first and chart mode last, so the window is back in chart mode when the loop
    // ends.
    for (auto mode : {AppModeManager::Radar, AppModeManager::ECS}) {
        emit modes->appModeChanged(mode);
        QVariantList const offered = offeredStates();
        // Radar mode offers four states and chart mode six.
        EXPECT_EQ(offered.size(), mode == AppModeManager::Radar ? 4 : 6);
        for (QVariant const& type : offered) {
            SCOPED_TRACE(type.toInt());
            // Opened again where the pointer leaving the ring over the chart closed it.
            if (!menu->isVisible())
                emit window().openRadialMenu(QPointF(400, 300));
            // The ring's buttons exist and sit in place only once it is enabled and has a height.
            ASSERT_TRUE(testsupport::waitFor([menu] { return menu->isEnabled() && menu->height() > 0; }, "menu opened"));
            QQuickItem* button = item(qPrintable(QStringLiteral("radialButton%1").arg(type.toInt())));
            ASSERT_NE(button, nullptr);
            QObject* tip = tooltipOf(button);
            ASSERT_NE(tip, nullptr) << "no tooltip";
            EXPECT_EQ(tip->property("tooltipText").toString(), texts.at(type.toInt()));
            // Hovering the centre of the button is what brings its tooltip up.
            QTest::mouseMove(&window(), button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            EXPECT_TRUE(testsupport::waitFor([tip] { return tooltipShown(tip); }, "the tooltip shown on hover"));
            // Switching the setting off while the pointer still rests on the button has to take
            // the tooltip down at once, without the pointer moving.
            ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, false, false);
            EXPECT_TRUE(testsupport::waitFor([tip] { return !tooltipShown(tip); }, "no tooltip while they are off"));
            ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, true, false);
            // The bottom-left corner lies off the ring, so the tooltip must go; leaving the ring
            // over the chart also closes it, which the reopening above handles.
            QTest::mouseMove(&window(), QPoint(5, window().height() - 5));
            EXPECT_TRUE(testsupport::waitFor([tip] { return !tooltipShown(tip); }, "the tooltip gone with the pointer"));
        }
        // Closed before the mode changes, so that each mode's pass starts with a fresh ring.
        emit window().closeRadialMenu();
        ASSERT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    }
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, before, false);
}

// The ring opens round the pointer (a right click): its buttons grow out of the point where the
// pointer rests, and none of them may keep its tooltip (or its hovered size) once it has moved out
// from under the pointer. Before, all six said what they do at once, piled over the ring.
TEST_F(MainWindowOverlaysTest, TheRingOpenedUnderTheRestingPointerShowsNoTooltip)
{
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    bool const before = ecs->getSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS).toBool();
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, true, false);
    // Chart mode gives the full set of six buttons to check.
    emit app().GetAppModeManager()->appModeChanged(AppModeManager::ECS);
    QQuickItem* menu = item("radialMenu");
    QQuickItem* scene = item("main");
    // The same chart point, (400, 300) in the main scene, is where the pointer rests and where the
    // ring opens, so the ring grows around the resting pointer.
    QPoint const at = scene->mapToScene(QPointF(400, 300)).toPoint();
    QTest::mouseMove(&window(), at);
    // Lets the move be delivered before the ring appears, so that no later move event reaches it.
    QTest::qWait(50);
    emit window().openRadialMenu(QPointF(400, 300));
    ASSERT_TRUE(testsupport::waitFor([menu] { return menu->isEnabled() && menu->height() > 0; }, "menu opened"));
    // Long enough for a tooltip's delay and a few frames.
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300);
    QStringList shown;
    for (QVariant const& type : offeredStates()) {
        QQuickItem* button = item(qPrintable(QStringLiteral("radialButton%1").arg(type.toInt())));
        ASSERT_NE(button, nullptr);
        QObject* tip = tooltipOf(button);
        ASSERT_NE(tip, nullptr);
        // A button counts as showing if its tooltip is up or if it still claims the pointer, which
        // keeps its hovered size; the texts of all such buttons go into the failure message.
        if (tooltipShown(tip) || button->property("containsMouse").toBool())
            shown << tip->property("tooltipText").toString();
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    emit window().closeRadialMenu();
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, before, false);
}

// A target as the engine hands it with a picked target object.
class PickedTarget : public ITarget {
public:
    // The number is optional; the AIS target below has none, the ARPA one gets 7.
    PickedTarget(int type, unsigned long id, QVariant number = {}) : m_type(type), m_id(id), m_number(number) {}
    // Equal only to the very same object, so two targets at one point always stay two entries.
    bool isEqual(std::shared_ptr<ITarget> const& other) const override { return other.get() == this; }
    int getType() const override { return m_type; }
    bool getId(unsigned long& id) const override
    {
        id = m_id;
        return true;
    }
    // Reports no position of its own; the chart object that carries it supplies one.
    bool getPosition(QGeoCoordinate&) const override { return false; }
    bool getAttributeValue(int code, QVariant& value) const override
    {
        // The value is written even when false is returned, so callers must look at the result
        // first.
        value = m_number;
        // Answers only for attribute code 52070, and only when a number was given.
        return code == 52070 && m_number.isValid();
    }
    bool resetPastTrack() override { return true; }
    QString getSourceName() const override { return {}; }

private:
    int m_type;
    unsigned long m_id;
    QVariant m_number;
};

TEST_F(MainWindowOverlaysTest, TheOperatorsHandOnTheChartReachesTheViewingState)
{
    ASSERT_NE(window().stateMachine(), nullptr);
    // The viewing state (type 1), in which hovering reports positions and a left click picks
    // objects.
    window().stateMachine()->activateState(1);
    sim::SceneFBO& main = scene("main");
    QPointF const local(main.width() / 2, main.height() / 2);
    QPoint const at = main.mapToScene(local).toPoint();

    // Hovering shows the position under the pointer.
    QSignalSpy positions(&window(), &velmora::ecs::gui::VLMWindow::cursorGeoPositionChanged);
    // Starts 5 px off so that the second move changes the position and reaches the chart.
    QTest::mouseMove(&window(), at + QPoint(5, 5));
    QTest::mouseMove(&window(), at);
    ASSERT_TRUE(testsupport::waitFor([&positions] { return !positions.isEmpty(); }, "cursor position"));
    QGeoCoordinate const shown = positions.last().at(0).value<QGeoCoordinate>();
    // The expected position is what the scene's view makes of the same local point; within one
    // metre, since QGeoCoordinate::distanceTo measures in metres.
    QGeoCoordinate const expected = main.simScene().view().toGeo(main.mapFromScene(at).toPoint());
    EXPECT_LT(shown.distanceTo(expected), 1.0);

    // A right click opens the radial menu, the next press closes it.
    QQuickItem* radial = item("radialMenu");
    // A right click on the chart opens the ring around the point clicked.
    QTest::mouseClick(&window(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(testsupport::waitFor([radial] { return radial->isVisible(); }, "radial menu opened"));
    // A press and release well away from the ring closes it.
    QTest::mousePress(&window(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-300, 200));
    QTest::mouseRelease(&window(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-300, 200));
    ASSERT_TRUE(testsupport::waitFor([radial] { return !radial->isVisible(); }, "radial menu closed"));

    // Two targets under the pointer are offered in the object menu.
    QGeoCoordinate const under = main.simScene().view().toGeo(main.mapFromScene(at));
    // Two objects at exactly the point under the pointer: a type 0 target for the AIS one and a
    // type 1 target with number 7 for the ARPA one, as the variable names pair them.
    auto const ais = std::make_shared<sim::SimChartObject>(2, 52004, under, std::map<int, QVariant>{},
                                                           std::make_shared<PickedTarget>(0, 273345120));
    auto const arpa = std::make_shared<sim::SimChartObject>(2, 52004, under, std::map<int, QVariant>{},
                                                            std::make_shared<PickedTarget>(1, 0, 7));
    main.simScene().placeObject(ais);
    main.simScene().placeObject(arpa);
    QQuickItem* menu = item("contextMenu");
    // A left click in the viewing state over both objects lists the two of them in the object
    // menu.
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->findChild<QQuickItem*>("contextMenuList")->property("count").toInt(), 2);
    // Removed again, so later tests find no objects on the chart.
    main.simScene().removeObject(ais);
    main.simScene().removeObject(arpa);
    emit window().closeObjectSelectionMenu();
}

TEST_F(MainWindowOverlaysTest, RadarModeOffersFourStatesWithoutZoomAndLoupe)
{
    AppModeManager* modes = app().GetAppModeManager();
    ASSERT_NE(modes, nullptr);
    QQuickItem* menu = item("radialMenu");
    // The menu is open when the mode changes, to check that the new set of states closes it.
    emit window().openRadialMenu(QPointF(300, 300));
    emit modes->appModeChanged(AppModeManager::Radar);
    EXPECT_EQ(offeredStates(), states({1, 6, 4, 14}));
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "a new set closes the menu"));
    // findItem rather than item(), because item() also builds missing items and reports a failure
    // when it finds none.
    EXPECT_EQ(findItem(window().contentItem(), "radialButton5"), nullptr);
    EXPECT_EQ(findItem(window().contentItem(), "radialButton7"), nullptr);

    // Chart mode is put back with its six states for the tests that follow.
    emit modes->appModeChanged(AppModeManager::ECS);
    EXPECT_EQ(offeredStates(), states({1, 4, 5, 6, 7, 14}));
}

TEST_F(MainWindowOverlaysTest, RadialMenuButtonsShowTheStateIconsOfThePaletteAndThePressedOneWhilePressed)
{
    AppModeManager* modes = app().GetAppModeManager();
    ASSERT_NE(modes, nullptr);
    QQuickItem* menu = item("radialMenu");
    // Saved so that the window's palette can be put back at the end.
    int const palette = window().property("palette").toInt();
    auto const picture = [](QQuickItem* button) { return button->property("image").value<QObject*>(); };
    auto const source = [&](QQuickItem* button) { return picture(button)->property("source").toUrl().toString(); };
    // Status 1 is Image.Ready in QtQuick: the icon file was found and decoded.
    auto const loaded = [&](QQuickItem* button) { return picture(button)->property("status").toInt() == 1; };

    struct Shown {
        int palette;
        char const* folder;
    };
    // A palette outside the three known ones, here -1, takes the night icons.
    Shown const palettes[] = {{0, "/Day/"}, {1, "/Dusk/"}, {2, "/Night/"}, {-1, "/Night/"}};
    for (auto mode : {AppModeManager::ECS, AppModeManager::Radar}) {
        emit modes->appModeChanged(mode);
        emit window().openRadialMenu(QPointF(300, 300));
        ASSERT_TRUE(testsupport::waitFor([menu] { return menu->isEnabled() && menu->height() > 0; }, "menu opened"));
        // Each palette is applied to the open ring and checked on every offered button without
        // reopening it.
        for (Shown const shown : palettes) {
            window().setProperty("palette", shown.palette);
            for (QVariant const& type : offeredStates()) {
                QQuickItem* button = item(qPrintable(QStringLiteral("radialButton%1").arg(type.toInt())));
                ASSERT_NE(button, nullptr);
                QString const url = source(button);
                SCOPED_TRACE(url.toStdString());
                EXPECT_TRUE(url.startsWith(QStringLiteral("qrc:/common/images/CursorIcons") + shown.folder));
                // While nothing is pressed, every button shows its released icon.
                EXPECT_TRUE(url.endsWith(".png") && !url.endsWith("_press.png"));
                EXPECT_TRUE(loaded(button));
            }
        }
        emit window().closeRadialMenu();
        ASSERT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    }
    emit modes->appModeChanged(AppModeManager::ECS);

    // Every state the menu has an icon for, released and pressed, in every palette: a missing file fails.
    QStringList const names = {"touch_cross", "touch_measure", "touch_zoom", "touch_frame",
                               "touch_lens", "touch_cursor_marker", "touch_cursor_geo", "touch_arpa"};
    int const types[] = {1, 4, 5, 6, 7, 8, 10, 14};
    for (Shown const shown : palettes) {
        window().setProperty("palette", shown.palette);
        for (int i = 0; i < names.size(); ++i) {
            for (bool const pressed : {false, true}) {
                QVariant url;
                // iconOf is a QML function, so its arguments and result go through QVariant.
                QMetaObject::invokeMethod(menu, "iconOf", Q_RETURN_ARG(QVariant, url), Q_ARG(QVariant, types[i]),
                                          Q_ARG(QVariant, pressed));
                QString const expected = QStringLiteral("qrc:/common/images/CursorIcons") + shown.folder + names[i]
                                         + (pressed ? "_press.png" : ".png");
                EXPECT_EQ(url.toString(), expected);
                // Dropping the first three characters turns "qrc:/common/..." into ":/common/...",
                // the path QFile uses for resources.
                EXPECT_TRUE(QFile::exists(expected.mid(3))) << expected.toStdString();
            }
        }
    }
    // Back to the day palette, the folder the press check below expects.
    window().setProperty("palette", 0);

    // Pressing a button shows its pressed icon; letting go away from it chooses nothing.
    emit window().openRadialMenu(QPointF(300, 300));
    ASSERT_TRUE(testsupport::waitFor([menu] { return menu->isEnabled() && menu->height() > 0; }, "menu opened"));
    QQuickItem* zoom = item("radialButton5");
    // The old SIGNAL syntax names the ring's QML signal, which has no C++ member to point to.
    QSignalSpy chosen(menu, SIGNAL(selectedState(int)));
    QPoint const centre = zoom->mapToScene(QPointF(zoom->width() / 2, zoom->height() / 2)).toPoint();
    // Holding the button down swaps in its pressed icon while the press lasts.
    QTest::mousePress(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(source(zoom), "qrc:/common/images/CursorIcons/Day/touch_zoom_press.png");
    EXPECT_TRUE(loaded(zoom));
    // Letting go at (5, 5), off the button, brings the released icon back and chooses no state.
    QTest::mouseRelease(&window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(source(zoom), "qrc:/common/images/CursorIcons/Day/touch_zoom.png");
    EXPECT_EQ(chosen.count(), 0);
    emit window().closeRadialMenu();
    ASSERT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    // The palette the window had before the test.
    window().setProperty("palette", palette);
}

TEST_F(MainWindowOverlaysTest, TheAzimuthCircleCoversTheMainSceneWhileRadarModeIsOn)
{
    QQuickItem* circle = item("azimuthCircle");
    QQuickItem* main = &scene("main");
    // Made as a child of the main scene, so it moves and resizes with it.
    EXPECT_EQ(circle->parentItem(), main);
    // Hidden while no radar mode manager is published.
    EXPECT_FALSE(circle->isVisible());
    {
        FakeModel radar;
        Published published("RadarModeMng", &radar);
        EXPECT_FALSE(circle->isVisible());
        radar.set("isRadarModeOn", true);
        EXPECT_TRUE(circle->isVisible());
        // While shown it covers the main scene exactly, from its origin to its full size.
        EXPECT_EQ(circle->position(), QPointF(0, 0));
        EXPECT_EQ(circle->size(), main->size());
        radar.set("isRadarModeOn", false);
        EXPECT_FALSE(circle->isVisible());
        radar.set("isRadarModeOn", true);
        // Without a radar mode manager there is no radar mode.
        Published absent("RadarModeMng", nullptr);
        EXPECT_FALSE(circle->isVisible());
    }
    EXPECT_FALSE(circle->isVisible());
}

TEST_F(MainWindowOverlaysTest, TheRightColumnStacksAlertNavigationDataStripsAndPagesFromTheTop)
{
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    // Saved and put back after the loop, so the column's width stays as it was for later tests.
    QVariant const width = ecs->getSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH);
    FakeModel voyage;
    Published published("VoyageProcessor", &voyage);
    // A running voyage makes the route channel strip take its place in the column.
    voyage.set("isVoyageActivated", true);
    QQuickItem* column = item("rightLayout");
    QQuickItem* alert = item("alertMostDangerous");
    QQuickItem* navigation = item("navigationWidget");
    // The cells' scrolling area: the cells and the strip of their scroll bar.
    QQuickItem* cells = item("navigationScroll");
    QQuickItem* channel = item("routeChannelSlot");
    QQuickItem* ground = item("groundCheckSlot");
    QQuickItem* pages = item("stackOverview");
    // Tops are taken in the column's own coordinates, so the alert strip's top is 0.
    auto const top = [column](QQuickItem* part) { return part->mapToItem(column, QPointF(0, 0)).y(); };
    auto const bottom = [&](QQuickItem* part) { return top(part) + part->height(); };
    // The column lays its strips out again before the next frame, which may be late on a busy
    // machine.
    auto const laidOut = [&](int wanted) {
        // Positions are doubles from the layout; a 0.01 tolerance keeps rounding from holding up
        // the wait.
        auto const same = [](double a, double b) { return std::abs(a - b) < 0.01; };
        return same(column->width(), wanted) && same(cells->width(), wanted)
               && same(top(cells), bottom(alert)) && same(top(channel), bottom(cells) + 3 * sf())
               && same(top(ground), bottom(channel)) && same(top(pages), bottom(ground) + 3 * sf());
    };

    // A narrow and a wide column; every strip must follow the set width.
    for (int const wanted : {150, 260}) {
        SCOPED_TRACE(wanted);
        ecs->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, wanted, false);
        EXPECT_TRUE(testsupport::waitFor([&] { return laidOut(wanted); }, "the strips laid out"));
        EXPECT_DOUBLE_EQ(column->width(), wanted);
        EXPECT_DOUBLE_EQ(alert->width(), wanted);
        EXPECT_DOUBLE_EQ(cells->width(), wanted);
        // The cells and their scroll bar share the width between them.
        EXPECT_DOUBLE_EQ(navigation->width() + item("navigationScrollBar")->width(), wanted);
        // The column keeps to the window's right edge whatever its width.
        EXPECT_DOUBLE_EQ(column->x() + column->width(), window().width());

        EXPECT_DOUBLE_EQ(top(alert), 0);
        EXPECT_DOUBLE_EQ(alert->height(), 54 * sf());
        EXPECT_DOUBLE_EQ(top(cells), bottom(alert));
        EXPECT_GT(cells->height(), 0);
        // Gaps of 3 * sf separate the cells from the route channel and the ground check strip from
        // the pages; the two strips touch each other.
        EXPECT_DOUBLE_EQ(top(channel), bottom(cells) + 3 * sf());
        EXPECT_DOUBLE_EQ(channel->height(), 35 * sf());
        EXPECT_DOUBLE_EQ(top(ground), bottom(channel));
        EXPECT_DOUBLE_EQ(ground->height(), 35 * sf());
        EXPECT_DOUBLE_EQ(top(pages), bottom(ground) + 3 * sf());
        EXPECT_GT(pages->height(), 0);
    }
    ecs->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, width, false);

    // The side column shows the date row and the cell chooser, the visible cells.
    EXPECT_TRUE(navigation->property("showDate").toBool());
    EXPECT_TRUE(navigation->property("showDataChooser").toBool());
    EXPECT_FALSE(navigation->property("showReverseData").toBool());
}

TEST_F(MainWindowOverlaysTest, TheNavigationDataPageShowsTheHiddenCellsWithoutDateAndChooser)
{
    // Index 1 is the navigation data page.
    emit window().showMFWIndex(1);
    QQuickItem* pages = item("overviewPageStack");
    ASSERT_TRUE(testsupport::waitFor([pages] { return !pages->property("busy").toBool(); }, "stack at rest"));
    auto* page = pages->property("currentItem").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "navDataPage");
    EXPECT_FALSE(page->property("showDate").toBool());
    EXPECT_FALSE(page->property("showDataChooser").toBool());
    EXPECT_TRUE(page->property("showReverseData").toBool());
    // The page fills the whole stack.
    EXPECT_EQ(page->size(), pages->size());
    // Back to the overview so later tests start there.
    emit window().showMFWIndex(0);
    EXPECT_EQ(shownStackPage(), "Overview");
}

TEST_F(MainWindowOverlaysTest, AisButtonOffersActivationAtTheTargetAndSwitchesIt)
{
    velmora::ecs::vessel::Targets* targets = app().GetTargets();
    ASSERT_NE(targets, nullptr);
    QQuickItem* button = item("aisActivateButton");
    EXPECT_FALSE(button->isVisible());

    struct Case {
        bool activate;
        char const* label;
    };
    for (Case const c : {Case{true, "Activate"}, Case{false, "Deactivate"}}) {
        SCOPED_TRACE(c.label);
        // Asks for the button for target 77 at (300, 200), offering activation in the first pass
        // and deactivation in the second.
        emit targets->setAISActivateVisible(c.activate, 300, 200, 77, true);
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->property("text").toString(), c.label);
        // The button is centred on x = 300 and sits 30 px above y = 200: its top is 200 - height /
        // 2 - 30.
        EXPECT_DOUBLE_EQ(button->x(), 300 - button->width() / 2);
        EXPECT_DOUBLE_EQ(button->y(), 200 - button->height() / 2 - 30);
        // The simulated AIS target book records each activation request as a target id and flag.
        sim::SimTargetBook& ais = s_sdk->manager()->ais().targets();
        std::size_t const before = ais.activations().size();
        click(button);
        // A click both hides the button and adds exactly one record, here (77, flag of the pass).
        EXPECT_FALSE(button->isVisible());
        auto const activations = ais.activations();
        ASSERT_EQ(activations.size(), before + 1);
        EXPECT_EQ(activations.back(), std::make_pair(77UL, c.activate));
    }

    emit targets->setAISActivateVisible(true, 300, 200, 78, true);
    // A second request hides a button that was shown, without any click.
    emit targets->setAISActivateVisible(false, 0, 0, 0, false);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(MainWindowOverlaysTest, StripsMoveToTheTopOneAtATimeAndBack)
{
    QQuickItem* top = item("topLayout");
    QQuickItem* ground = item("groundCheckWidget");
    QQuickItem* channelSlot = item("routeChannelSlot");
    QQuickItem* groundSlot = item("groundCheckSlot");
    // Each strip is 35 design pixels tall, in the column and at the top alike.
    double const strip = 35 * sf();
    // The route channel shows only while a voyage runs (it is made with the first voyage the
    // window sees, which may have been another test's).
    if (QQuickItem* before = item("routeChannelWidget")) {
        EXPECT_FALSE(before->isVisible());
    }
    // The channel's slot takes no height while no voyage runs.
    EXPECT_DOUBLE_EQ(channelSlot->height(), 0);
    FakeModel voyage;
    Published published("VoyageProcessor", &voyage);
    voyage.set("isVoyageActivated", true);
    QQuickItem* channel = item("routeChannelWidget");
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->isVisible());
    // The column lays its strips out again before the next frame, which may be late on a busy
    // machine: the clicks below need the laid-out places.
    QSignalSpy frames(&window(), &QQuickWindow::frameSwapped);
    // Waits for two frames so that the strips have reached their laid-out places before click()
    // reads them.
    EXPECT_TRUE(testsupport::waitFor([&] { return frames.count() >= 2; }, "two frames after the change"));
    EXPECT_DOUBLE_EQ(top->height(), 0);
    EXPECT_DOUBLE_EQ(channelSlot->height(), strip);

    // Clicking the route channel moves it to the top row; its slot in the column folds to zero
    // height.
    click(channel);
    EXPECT_TRUE(top->isAncestorOf(channel));
    EXPECT_DOUBLE_EQ(top->height(), strip);
    EXPECT_DOUBLE_EQ(channelSlot->height(), 0);
    EXPECT_EQ(channelSlot->state(), "TopState");

    // The top row holds one strip at a time: the ground check strip takes the top and sends the
    // route channel back into its slot.
    click(ground); // the route channel goes back to its place
    EXPECT_EQ(ground->parentItem(), top);
    EXPECT_TRUE(channelSlot->isAncestorOf(channel));
    EXPECT_FALSE(top->isAncestorOf(channel));
    EXPECT_EQ(channelSlot->state(), "RightState");
    EXPECT_DOUBLE_EQ(channelSlot->height(), strip);
    EXPECT_DOUBLE_EQ(groundSlot->height(), 0);
    EXPECT_EQ(top->childItems().size(), 1);

    // Clicking the strip that is on top sends it back to its own slot and leaves the top row
    // empty.
    click(ground);
    EXPECT_EQ(ground->parentItem(), groundSlot);
    EXPECT_DOUBLE_EQ(top->height(), 0);
    EXPECT_DOUBLE_EQ(groundSlot->height(), strip);
}

TEST_F(MainWindowOverlaysTest, VoyageStripKeyboardAndAnchorWatchStackUpFromTheBottom)
{
    FakeModel voyage;
    Published published("VoyageProcessor", &voyage);
    QQuickItem* keyboard = item("virtualKeyboard");
    QQuickItem* panel = item("basement");
    // The strip is made with the first voyage the window sees (maybe another test's), and stays
    // made (hidden) after it.
    if (QQuickItem* before = item("voyageWidget")) {
        EXPECT_FALSE(before->isVisible());
    }
    voyage.set("isVoyageActivated", true);
    QQuickItem* strip = item("voyageWidget");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isVisible());
    // The strip sits in its loader: its place in the window.
    auto const stripTop = [strip] { return strip->mapToScene(QPointF(0, 0)).y(); };
    // The strip starts 70 design pixels in from the window's left edge and rests on the window's
    // bottom.
    EXPECT_DOUBLE_EQ(strip->mapToScene(QPointF(0, 0)).x(), 70 * sf());
    EXPECT_DOUBLE_EQ(stripTop() + strip->height(), window().height());

    // With the bottom panel open, the strip rests on the panel's top edge instead.
    QMetaObject::invokeMethod(&window(), "showBasementWidget", Q_ARG(QVariant, "Routes"), Q_ARG(QVariant, false));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_DOUBLE_EQ(stripTop() + strip->height(), panel->y());

    auto* keys = shell()->virtualKeyboardModel;
    ASSERT_NE(keys, nullptr);
    // The keyboard shows only once enabled and asked for, and hides again when no longer asked
    // for.
    keys->setEnabled(true);
    EXPECT_FALSE(keyboard->isVisible());
    keys->setIsKeyboardVisible(true);
    EXPECT_TRUE(keyboard->isVisible());
    // The keyboard lines up with the panel's right edge and sits right on top of the voyage strip.
    EXPECT_DOUBLE_EQ(keyboard->x() + keyboard->width(), panel->x() + panel->width());
    EXPECT_DOUBLE_EQ(keyboard->y() + keyboard->height(), stripTop());
    keys->setIsKeyboardVisible(false);
    EXPECT_FALSE(keyboard->isVisible());
    // Disabled again so later tests find no keyboard.
    keys->setEnabled(false);

    QQuickItem* dialog = item("anchorWatchDialog");
    // The window hands out the same dialog through a property.
    EXPECT_EQ(window().property("anchorWatchDialog").value<QQuickItem*>(), dialog);
    QQuickItem* main = &scene("main");
    QMetaObject::invokeMethod(dialog, "open");
    ASSERT_TRUE(dialog->isVisible());
    // The anchor watch dialog is centred across the main scene and rests on the voyage strip.
    EXPECT_DOUBLE_EQ(dialog->x(), (main->width() - dialog->width()) / 2);
    EXPECT_DOUBLE_EQ(dialog->mapToScene(QPointF(0, dialog->height())).y(), stripTop());
    QMetaObject::invokeMethod(dialog, "close");

    QMetaObject::invokeMethod(window().findChild<QObject*>("basementLayout"), "close");
    // Ending the voyage hides the strip but keeps the item: the lookup finds the same one.
    voyage.set("isVoyageActivated", false);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(item("voyageWidget"), strip);
}

TEST_F(MainWindowOverlaysTest, SosBannerShowsWhileADistressTargetExistsAndCentresOnIt)
{
    FakeModel station;
    Published published("UswStationModel", &station);
    QQuickItem* banner = item("sosBanner");
    QQuickItem* track = item("overviewTrack");
    EXPECT_EQ(shownStackPage(), "Overview");
    EXPECT_FALSE(banner->isVisible());
    EXPECT_DOUBLE_EQ(banner->height(), 0);
    // Without a distress target the banner takes no height and the overview track sits 38 px below
    // the banner's top, a gap not scaled by sf.
    EXPECT_DOUBLE_EQ(track->y(), banner->y() + 38);

    station.set("hasDistressTarget", true);
    ASSERT_TRUE(banner->isVisible());
    // With a distress target the banner is 60 design pixels tall and the track moves 10 px below
    // it.
    EXPECT_DOUBLE_EQ(banner->height(), 60 * sf());
    EXPECT_DOUBLE_EQ(track->y(), banner->y() + banner->height() + 10);
    QVariant const firstColour = banner->property("color");
    // The banner's colour changes over time while it shows.
    EXPECT_TRUE(testsupport::waitFor([&] { return banner->property("color") != firstColour; }, "banner blinks"));
    // Clicking the banner asks the station to centre on the first distress target.
    click(banner);
    EXPECT_EQ(station.centred, 1);

    station.set("hasDistressTarget", false);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(MainWindowOverlaysTest, TheRightStackRestoresToEnabledPagesAndSlidesToThem)
{
    FakeModel devices;
    FakeModel radar;
    Published publishedDevices("ExternalDevices", &devices);
    Published publishedRadar("RadarModeMng", &radar);
    auto* common = app().GetSettings()->commonData();
    // Stores the index as the page last opened and has the stack restore from it.
    auto const restoreFrom = [&](int stored) {
        common->setCommonData(CommonData::OPENED_OVERVIEW_WIDGET_INDEX, stored);
        QMetaObject::invokeMethod(stack(), "restore");
    };

    // The stored AIS page is unavailable, the echo page before it is.
    devices.set("isEchoAvailable", true);
    // Stored index 3 (AIS) is not available, so the stack falls back to 2, the echo page before
    // it.
    restoreFrom(3);
    EXPECT_EQ(stackIndex(), 2);
    EXPECT_EQ(shownStackPage(), "Echo");

    // Nothing after the navigation data page is enabled.
    devices.set("isEchoAvailable", false);
    // The echo page that was showing is taken away, which sends the stack back to the overview.
    EXPECT_EQ(stackIndex(), 0);
    // Stored index 1 (navigation data) with nothing enabled after it also restores to the
    // overview.
    restoreFrom(1);
    EXPECT_EQ(stackIndex(), 0);
    EXPECT_EQ(shownStackPage(), "Overview");

    // Stored page enabled with an enabled page after it.
    devices.set("isEchoAvailable", true);
    devices.set("isAisAvailable", true);
    // When the stored page is enabled it is restored as it is.
    restoreFrom(2);
    EXPECT_EQ(stackIndex(), 2);
    EXPECT_EQ(shownStackPage(), "Echo");

    // Radar mode takes page 7 and returns to the overview when it ends.
    radar.set("isRadarModeOn", true);
    // Radar mode takes page 7 and also records 7 as the page last opened.
    EXPECT_EQ(stackIndex(), 7);
    EXPECT_EQ(shownStackPage(), "Radar Mode");
    EXPECT_EQ(common->getCommonData(CommonData::OPENED_OVERVIEW_WIDGET_INDEX).toInt(), 7);
    radar.set("isRadarModeOn", false);
    EXPECT_EQ(stackIndex(), 0);
    EXPECT_EQ(shownStackPage(), "Overview");

    // A selected ARPA target without an ARPA source changes nothing; an AIS target shows its page
    // and a cleared selection goes back to the first page.
    emit app().GetTargets()->targetSelected(1, 5);
    EXPECT_EQ(stackIndex(), 0);
    emit app().GetTargets()->targetSelected(0, 5);
    EXPECT_EQ(stackIndex(), 3);
    EXPECT_EQ(shownStackPage(), "AIS");
    emit app().GetTargets()->targetSelected(-1, 0);
    EXPECT_EQ(stackIndex(), 0);
    EXPECT_EQ(shownStackPage(), "Overview");
    emit app().GetTargets()->targetSelected(0, 5);
    EXPECT_EQ(stackIndex(), 3);
    // The AIS page a selection opened can be left for another page by index like any other.
    emit window().showMFWIndex(2);
    EXPECT_EQ(shownStackPage(), "Echo");
    emit window().showMFWIndex(0);
    EXPECT_EQ(shownStackPage(), "Overview");
}

TEST_F(MainWindowOverlaysTest, AStoredPageEnabledLaterOpensUnlessTheOfficerMovedFirst)
{
    FakeModel devices;
    Published publishedDevices("ExternalDevices", &devices);
    auto* common = app().GetSettings()->commonData();
    auto const stored = [common] { return common->getCommonData(CommonData::OPENED_OVERVIEW_WIDGET_INDEX).toInt(); };

    // At start the devices have not looked at the sensors yet.
    common->setCommonData(CommonData::OPENED_OVERVIEW_WIDGET_INDEX, 3);
    // With neither echo nor AIS available, stored index 3 restores to page 1 but stays recorded as
    // 3, so a later enable can still open it.
    QMetaObject::invokeMethod(stack(), "restore");
    EXPECT_EQ(stackIndex(), 1);
    EXPECT_EQ(stored(), 3);
    devices.set("isEchoAvailable", true);
    devices.set("isUswStationAvailable", true);
    // Echo (2) and the radio (6) becoming available do not move the stack: only the stored page
    // does.
    EXPECT_EQ(stackIndex(), 1) << "neither page is the stored one";
    devices.set("isAisAvailable", true);
    // AIS becoming available opens the stored page 3, and the record stays 3.
    EXPECT_EQ(stackIndex(), 3);
    EXPECT_EQ(shownStackPage(), "AIS");
    EXPECT_EQ(stored(), 3);

    // The officer's own choice made before the page is enabled stands.
    devices.set("isAisAvailable", false);
    common->setCommonData(CommonData::OPENED_OVERVIEW_WIDGET_INDEX, 3);
    QMetaObject::invokeMethod(stack(), "restore");
    // Echo is still on from above, so restoring from 3 lands on 2 as before.
    EXPECT_EQ(stackIndex(), 2);
    // The officer's own move to the overview is recorded as 0, so the AIS page enabled after it no
    // longer opens.
    QMetaObject::invokeMethod(stack(), "goTo", Q_ARG(QVariant, 0));
    devices.set("isAisAvailable", true);
    EXPECT_EQ(stackIndex(), 0);
    EXPECT_EQ(stored(), 0);
}

TEST_F(MainWindowOverlaysTest, TheSensorListOffersTheEchoAndAisPages)
{
    using velmora::sensors::SensorConfig;
    velmora::ecs::gui::SensorsListModel* sensors = shell()->sensorsListModel;
    ASSERT_NE(sensors, nullptr);
    // A sensor of the given type whose id doubles as its name; only the active flag changes from
    // case to case.
    auto const configured = [](velmora::sensors::SensorType type, char const* id, bool enabled) {
        SensorConfig config;
        config.type = type;
        config.id = id;
        config.name = id;
        config.active = enabled;
        return config;
    };
    emit window().showMFWIndex(2);
    // The request for the echo page is refused while no echo sounder is configured, leaving the
    // stack on the overview.
    EXPECT_EQ(stackIndex(), 0) << "no echo sounder, no echo page";

    // An active echo sounder makes the echo page available; an AIS transponder that is switched
    // off does not make the AIS page available.
    sensors->setSensors({configured(velmora::sensors::Echo, "ES1", true), configured(velmora::sensors::AIS, "AI1", false)});
    EXPECT_TRUE(app().GetExternalDevices()->isEchoAvailable());
    emit window().showMFWIndex(2);
    EXPECT_EQ(shownStackPage(), "Echo");
    emit window().showMFWIndex(3);
    // The request for the AIS page is refused and the echo page stays.
    EXPECT_EQ(stackIndex(), 2) << "the AIS transponder is switched off";

    // The sounder switched off takes its page away.
    sensors->setSensors({configured(velmora::sensors::Echo, "ES1", false), configured(velmora::sensors::AIS, "AI1", true)});
    // Switching the sounder off while its page shows takes the stack back to the overview.
    EXPECT_EQ(stackIndex(), 0);
    emit window().showMFWIndex(3);
    EXPECT_EQ(shownStackPage(), "AIS");

    // With no sensors at all, the AIS page goes too.
    sensors->setSensors({});
    EXPECT_EQ(stackIndex(), 0);
    EXPECT_EQ(shownStackPage(), "Overview");
}

TEST_F(MainWindowOverlaysTest, TheDscTargetPageShowsTheRadioTargetViewWhileTheRadioIsOn)
{
    FakeModel devices;
    Published publishedDevices("ExternalDevices", &devices);
    // A DSC target (type 2) selected while the radio is unavailable leaves the stack on the
    // overview.
    emit app().GetTargets()->targetSelected(2, 5);
    EXPECT_EQ(stackIndex(), 0);

    devices.set("isUswStationAvailable", true);
    emit app().GetTargets()->targetSelected(2, 5);
    // With the radio on, the same selection opens page 6.
    EXPECT_EQ(stackIndex(), 6);
    EXPECT_EQ(shownStackPage(), "DSC Target");
    QQuickItem* view = nullptr;
    // The radio target view is made after the page opens, so the lookup is repeated until it
    // appears; the lambda stores what it finds in view.
    ASSERT_TRUE(testsupport::waitFor([&] { return (view = testsupport::findItem(window().contentItem(), "uswStationTargetWidget")) != nullptr; },
                                     "the radio target view"));
    EXPECT_TRUE(view->isVisible());

    // The radio switched off takes the page away.
    devices.set("isUswStationAvailable", false);
    EXPECT_EQ(stackIndex(), 0);
    EXPECT_EQ(shownStackPage(), "Overview");
}

TEST_F(MainWindowOverlaysTest, AdminDialogGrantsPrivilegesOnlyForTheAccessPassword)
{
    velmora::ecs::gui::GuiBase* gui = shell();
    // Every case starts without privileges, so only the dialog can grant them.
    gui->setIsAdminPrivilegesEnabled(false);
    // Made up front so that its properties can be read before the first opening.
    QObject* dialog = testsupport::madeItem(&window(), "adminPassDialog");
    ASSERT_NE(dialog, nullptr);
    struct Case {
        char const* typed;
        bool granted;
    };
    // The first text is refused and the second is the one that grants; only the outcome is
    // checked, not how the text is checked.
    for (Case const c : {Case{"Harbour", false}, Case{"Wendal=3", true}}) {
        SCOPED_TRACE(c.typed);
        emit gui->openWidget("adminPassDialog");
        ASSERT_TRUE(dialog->property("visible").toBool());
        // Each character goes to the window as a key click and reaches the dialog's field, which
        // has focus while the dialog is open.
        for (char const* key = c.typed; *key; ++key)
            QTest::keyClick(&window(), *key);
        EXPECT_EQ(dialog->property("password").toString(), c.typed);
        // Return submits: granted privileges close the dialog, while a refusal leaves it open for
        // another try.
        QTest::keyClick(&window(), Qt::Key_Return);
        EXPECT_EQ(gui->isAdminPrivilegesEnabled(), c.granted);
        if (c.granted)
            EXPECT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); }, "applied"));
        else
            EXPECT_TRUE(dialog->property("visible").toBool());
        // Closed in either case, so the next case opens a fresh dialog.
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); }, "closed"));
    }
    // Privileges are taken away again for the tests that follow.
    gui->setIsAdminPrivilegesEnabled(false);
}

TEST_F(MainWindowOverlaysTest, TheLicenceAgreementBlursAndBlocksTheWindowAndClosesTheMenu)
{
    QQuickItem* menu = openMenu();
    ASSERT_TRUE(menu->isVisible());

    QQuickItem* licence = item("dialogLicense");
    // The agreement takes half the window's width and 70% of its height, centred across it.
    QMetaObject::invokeMethod(licence, "open");
    EXPECT_TRUE(licence->isVisible());
    EXPECT_DOUBLE_EQ(licence->width(), window().width() * 0.5);
    EXPECT_DOUBLE_EQ(licence->height(), window().height() * 0.7);
    EXPECT_DOUBLE_EQ(licence->x(), (window().width() - licence->width()) / 2);
    // Opening the agreement closes the main menu.
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    for (char const* region : {"rightLayout", "main", "basement", "topIndication", "singleActWidget"}) {
        QString const name = QStringLiteral("blur_") + region;
        QQuickItem* blur = findItem(window().contentItem(), name);
        ASSERT_NE(blur, nullptr) << region;
        QQuickItem* covered = item(region);
        // Each blocked region gets its own blur overlay, radius 32 and cached, lying exactly over
        // the region at the same position and size.
        EXPECT_EQ(blur->property("radius").toInt(), 32) << region;
        EXPECT_TRUE(blur->property("cached").toBool()) << region;
        EXPECT_EQ(blur->mapToScene(QPointF(0, 0)), covered->mapToScene(QPointF(0, 0))) << region;
        EXPECT_EQ(blur->size(), covered->size()) << region;
    }
    // A click on a single-action button does not reach it.
    click(item("buttonOperationalSettings"));
    EXPECT_FALSE(item("basement")->isVisible());
    emit window().showCustomButton(QPointF(100, 100), "Finish");
    // The spy is made after the button is shown, so only the blocked click could be counted.
    QSignalSpy clicked(&window(), &velmora::ecs::gui::VLMWindow::customButtonClicked);
    click(item("customButton"));
    EXPECT_EQ(clicked.count(), 0);
    emit window().hideCustomButton();

    // The agreement takes clicks while the rest is blocked.
    ASSERT_TRUE(testsupport::waitFor([licence] { return licence->opacity() > 0.99; }, "agreement shown"));
    click(item("licenseAgree"));
    EXPECT_TRUE(testsupport::waitFor([licence] { return !licence->isVisible(); }, "agreement closed"));
    // Once agreed, the blur overlays are removed, not just hidden.
    EXPECT_EQ(findItem(window().contentItem(), "blur_main"), nullptr);
    click(item("buttonOperationalSettings"));
    // The same button now opens the bottom panel, which is closed again below.
    EXPECT_TRUE(item("basement")->isVisible());
    QMetaObject::invokeMethod(window().findChild<QObject*>("basementLayout"), "close");
}

TEST_F(MainWindowOverlaysTest, EventEditorAndFloatingWindowsWaitHidden)
{
    QQuickItem* editor = item("eventMarkEdit");
    EXPECT_FALSE(editor->isVisible());
    // The editor opens at the given point with the mark's number, name and text.
    emit window().showEventEditWidget(QPointF(50, 60), 3, "Buoy", "Light out");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_DOUBLE_EQ(editor->x(), 50);
    EXPECT_DOUBLE_EQ(editor->y(), 60);
    EXPECT_EQ(editor->property("number").toInt(), 3);
    EXPECT_EQ(editor->property("markName").toString(), "Buoy");
    EXPECT_EQ(editor->property("markText").toString(), "Light out");
    QMetaObject::invokeMethod(editor, "close");

    QQuickItem* navtex = item("navtexWindow");
    EXPECT_FALSE(navtex->isVisible());
    // Both floating windows exist but stay hidden until they are asked for.
    EXPECT_FALSE(item("windowOsc")->isVisible());
}

} // namespace

#include "MainWindowOverlaysTest.moc"
