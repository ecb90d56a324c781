// The event-mark page over the route editor's event model: it loads without a warning, "Create
// event" adds a mark at the main scene's centre, "Back" leaves the marks and returns to the
// planning page, and distances in kilometres are converted with 1.852 km to the nautical mile.

#include "SettingsPagesFixture.h"

#include "QuickItems.h"
#include "SimChartEngine.h"
#include "gui/GuiBase.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesEventModel.h"
#include "planning/RoutesListModel.h"
#include "settings/EcsSettings.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/routes/RouteRecords.h>

#include <QQmlContext>
#include <QQuickItem>

#include <cmath>

namespace {

using velmora::ecs::gui::RoutesEventModel;
using velmora::ecs::gui::RoutesListModel;
using velmora::ecs::settings::EcsSettings;

// open() uses this as a qrc URL. kPage + 3 drops the "qrc" scheme and leaves the ":/common/..."
// resource path that expectEachLoads is given.
char const* const kPage = "qrc:/common/qml/Routes/RouteEventMarksPage.qml";

class SceneGui : public velmora::ecs::gui::GuiBase {
public:
    SceneGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    QObject* getScene(QString const& name, unsigned n) const override
    {
        return n == 0 && name == QLatin1String("main") ? main : nullptr;
    }
    QObject* main = nullptr;
};

class RouteEventMarksPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        // The 400×300 scene stands in for the main chart view. Its centre is where "Create event"
        // puts a new mark.
        m_scene = std::make_unique<sim::SceneFBO>();
        m_scene->setSize(QSizeF(400, 300));
        m_gui.main = m_scene.get();
        m_route = std::make_shared<Route>();
        m_route->waypoints.resize(2);
        // Waypoint 1 starts with one mark at 60.1° N 4.9° E with a warning distance of 1.0 NM.
        // Waypoint 0 has none.
        RouteEventMark mark(QGeoCoordinate(60.1, 4.9));
        mark.warningDistance = 1.0;
        m_route->waypoints[1].eventMarks.push_back(mark);
        // Only the third supplier, the GUI, is given; through it the editor finds the main scene.
        m_editor.setAccess({[] { return nullptr; }, [] { return nullptr; }, [this] { return &m_gui; }, [] { return nullptr; }});
        // The event model edits m_route in place, so the tests read their results straight from
        // m_route.
        m_events.setRoute(nullptr, m_route);
        m_events.setWaypointIndex(1);
        m_list.setWidgetMode(7);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesEditModel", &m_editor);
        context->setContextProperty("RoutesEventModel", &m_events);
        context->setContextProperty("RoutesListModel", &m_list);
    }
    void TearDown() override
    {
        QQmlContext* context = harness.engine()->rootContext();
        delete m_page;
        m_page = nullptr;
        QCoreApplication::processEvents();
        context->setContextProperty("RoutesEditModel", nullptr);
        context->setContextProperty("RoutesEventModel", nullptr);
        context->setContextProperty("RoutesListModel", nullptr);
        guitest::SettingsPagesFixture::TearDown();
    }
    QObject* open()
    {
        m_page = harness.create(QString::fromLatin1(kPage), {{"width", 1100}, {"height", 300}});
        EXPECT_NE(m_page, nullptr);
        return m_page;
    }
    QQuickItem* cell(QString const& name)
    {
        QQuickItem* found = nullptr;
        // Waits until an item of that name exists, for delegates that are created later. It
        // returns nullptr if the item never appears, since the result of waitFor is not checked
        // here.
        testsupport::waitFor([&] { return (found = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name)); },
                             name.toStdString().c_str());
        return found;
    }

    SceneGui m_gui;
    std::unique_ptr<sim::SceneFBO> m_scene;
    velmora::ecs::gui::RoutesEditModel m_editor{nullptr, [] { return std::shared_ptr<ISdkManager>(); },
                                                [] { return std::shared_ptr<IRoutesDatabase>(); }};
    // A reference into the editor's own event model. It is declared after m_editor so that the
    // editor already exists when the reference is bound.
    RoutesEventModel& m_events = *m_editor.eventModel();
    RoutesListModel m_list;
    std::shared_ptr<Route> m_route;
};

TEST_F(RouteEventMarksPageTest, LoadsWithoutWarning)
{
    expectEachLoads({kPage + 3});
    // Index -1 selects no waypoint, and the page must still load without a warning.
    m_events.setWaypointIndex(-1);
    expectEachLoads({kPage + 3});
}

TEST_F(RouteEventMarksPageTest, CreateEventAddsAMarkAtTheSceneCentreAndBackLeaves)
{
    ASSERT_NE(open(), nullptr);
    QGeoCoordinate centre;
    ASSERT_TRUE(m_scene->simScene().getCenter(centre));
    click(child("createEventButton"));
    // The count goes from the one prepared mark to two, and the new mark is appended last.
    ASSERT_EQ(m_route->waypoints[1].eventMarks.size(), 2u);
    EXPECT_EQ(m_route->waypoints[1].eventMarks.back().position, centre);

    click(child("routeEventsBack"));
    // Back resets the waypoint index to -1 and returns to mode 1.
    EXPECT_EQ(m_events.waypointIndex(), -1);
    EXPECT_EQ(m_list.widgetMode(), 1);
}

TEST_F(RouteEventMarksPageTest, ACoordinateEntryMovesTheMark)
{
    ASSERT_NE(open(), nullptr);
    QQuickItem* latitude = cell("eventLatitude0");
    ASSERT_NE(latitude, nullptr);
    // 60.1° is 60° and 0.1 × 60 = 6 minutes, shown as "60°06.000'N".
    EXPECT_EQ(latitude->property("valueText").toString(), QString::fromUtf8("60°06.000'N"));
    QQuickItem* input = testsupport::findItem(latitude, "coordinateInput");
    ASSERT_NE(input, nullptr);
    input->forceActiveFocus();
    // Position 3 is right after "60°". Typing "3" and then "0" replaces the "06" minutes, giving
    // 60°30.000', which is 60.5°.
    input->setProperty("cursorPosition", 3);
    for (char const digit : {'3', '0'})
        QTest::sendKeyEvent(QTest::Click, harness.view(), static_cast<Qt::Key>(digit), digit, Qt::NoModifier);
    // Moving focus to the page ends the entry and writes it to the mark.
    qobject_cast<QQuickItem*>(m_page)->forceActiveFocus();
    EXPECT_NEAR(m_route->waypoints[1].eventMarks[0].position.latitude(), 60.5, 1e-9);
    EXPECT_NEAR(m_route->waypoints[1].eventMarks[0].position.longitude(), 4.9, 1e-9);
}

TEST_F(RouteEventMarksPageTest, KilometresUseTheExactFactor)
{
    // With distance unit 1 (kilometres), the mark's 1.0 NM shows as 1.852 km rounded to two
    // decimals, "1.85".
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    ASSERT_NE(open(), nullptr);
    QQuickItem* distance = cell("eventDistance0");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->property("text").toString(), "1.85");

    distance->forceActiveFocus();
    ASSERT_TRUE(distance->hasActiveFocus());
    // Two decimals are what the cell takes; 3.70 km is not 2.00 NM but 1.99784 NM.
    distance->setProperty("text", "3.70");
    qobject_cast<QQuickItem*>(m_page)->forceActiveFocus();
    // The stored value is the kilometres divided by 1.852 exactly, with no rounded factor.
    EXPECT_NEAR(m_route->waypoints[1].eventMarks[0].warningDistance, 3.70 / 1.852, 1e-9);
}

// A limit typed past its range is written as the nearer end and shown so in the cell, also where the
// mark's limit stood at that end already: the cell takes every digit instead of keeping "150" of a
// typed 1500, which it then wrote.
TEST_F(RouteEventMarksPageTest, ALimitTypedPastItsRangeIsWrittenAsItsNearerEnd)
{
    struct Case {
        int distanceUnit; // 0 nautical miles, 1 kilometres
        char const* cell;
        char const* typed;
        char const* shown;
        double distance; // nautical miles
        int minutes;
    };
    ASSERT_NE(open(), nullptr);
    RouteEventMark const& mark = m_route->waypoints[1].eventMarks[0];
    // The cases run in order on the same mark, so each expectation carries the earlier results.
    // The time rows still expect the 12.5 km set just before, stored as 12.5 / 1.852 NM, and the
    // distance rows expect a time of 0. The caps are 999 in the unit shown, so 2000 km stores 999
    // / 1.852 NM, and 99999 minutes.
    for (Case const& c : {Case{0, "eventDistance0", "1500", "999.00", 999, 0},
                          Case{0, "eventDistance0", "1234.5", "999.00", 999, 0},
                          Case{1, "eventDistance0", "2000", "999.00", 999 / 1.852, 0},
                          Case{1, "eventDistance0", "12.5", "12.50", 12.5 / 1.852, 0},
                          Case{0, "eventTime0", "123456", "99999", 12.5 / 1.852, 99999},
                          Case{0, "eventTime0", "100000", "99999", 12.5 / 1.852, 99999}}) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.typed);
        // The unit is set before the cell is looked up, so the cell shows and reads that unit.
        m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, c.distanceUnit);
        QQuickItem* entry = cell(c.cell);
        entry->forceActiveFocus();
        ASSERT_TRUE(entry->hasActiveFocus());
        QMetaObject::invokeMethod(entry, "selectAll");
        for (char const key : std::string(c.typed))
            QTest::keyClick(harness.view(), key);
        // Return commits the entry and must take focus away from the cell.
        QTest::keyClick(harness.view(), Qt::Key_Return);
        EXPECT_FALSE(entry->hasActiveFocus());
        EXPECT_NEAR(mark.warningDistance, c.distance, 1e-9);
        EXPECT_EQ(mark.warningTime, c.minutes);
        EXPECT_EQ(cell(c.cell)->property("text").toString(), QString::fromLatin1(c.shown));
    }
}

// A limit typed or pasted writes a finite number the officer sees in the cell, rounded to the cell's
// decimals (12.5 minutes are 13), or nothing: a group separator, an exponent or an emptied cell is
// no number, refused whole; the mark keeps its limit, the cell shows it again and a line beside it
// says that nothing was changed. A pasted "1,000" made the time limit NaN, a typed "1e3" 13 minutes
// and "1,000.5" 10005.
TEST_F(RouteEventMarksPageTest, ALimitTypedOrPastedWritesOnlyAFiniteNumber)
{
    // A sentinel in the rows meaning "the mark keeps its limit", never a limit that is expected.
    double const kept = -1; // the mark keeps its limit
    struct Row {
        char const* text;
        double distance; // nautical miles, typed
        double minutes;  // typed
    };
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 0);
    ASSERT_NE(open(), nullptr);
    RouteEventMark const& mark = m_route->waypoints[1].eventMarks[0];
    // Every row is tried on both cells, typed and pasted. Group separators, exponents, "1+2" and
    // an empty cell are refused, and "-0" writes 0. 12.5 writes 12.5 NM or 13 minutes, and 0.125
    // writes 0.13 NM or 0 minutes, because the time cell takes whole minutes.
    for (Row const& r : {Row{"1,000", kept, kept}, Row{"1,000.5", kept, kept}, Row{"12,345", kept, kept},
                         Row{"1e3", kept, kept}, Row{"1+2", kept, kept}, Row{"-0", 0, 0}, Row{"", kept, kept},
                         Row{"12.5", 12.5, 13}, Row{"0.125", 0.13, 0}}) {
        for (bool const distance : {true, false}) {
            for (bool const pasted : {false, true}) {
                if (pasted && !*r.text)
                    continue; // an empty clipboard pastes nothing
                SCOPED_TRACE(std::string(distance ? "distance" : "time") + (pasted ? " pasted \"" : " typed \"") + r.text
                             + "\"");
                // Both limits are reset to 2.5 NM and 30 minutes before every attempt, so each
                // expectation starts from known values.
                m_events.setRouteEventData(0, "distAlarmRole", 2.5);
                m_events.setRouteEventData(0, "timeAlarmRole", 30);
                QQuickItem* entry = cell(distance ? "eventDistance0" : "eventTime0");
                QString const before = entry->property("text").toString();
                entry->forceActiveFocus();
                ASSERT_TRUE(entry->hasActiveFocus());
                // Selecting everything first makes the typed or pasted text replace the cell's
                // whole contents.
                QMetaObject::invokeMethod(entry, "selectAll");
                if (pasted) {
                    testsupport::pasteText(harness.view(), QString::fromLatin1(r.text));
                } else {
                    for (char const key : std::string(r.text))
                        QTest::keyClick(harness.view(), key);
                    // Typing an empty string presses no key, so Backspace clears the selected text
                    // to produce the empty entry.
                    if (!*r.text)
                        QTest::keyClick(harness.view(), Qt::Key_Backspace);
                }
                QTest::keyClick(harness.view(), Qt::Key_Return);
                // Focus moves to the page after Return, so the cell has been left in every case
                // before the mark is checked.
                qobject_cast<QQuickItem*>(m_page)->forceActiveFocus();
                double const expected = distance ? r.distance : r.minutes;
                EXPECT_TRUE(std::isfinite(mark.warningDistance));
                // The limit that was not edited must keep its reset value, 2.5 NM or 30 minutes.
                EXPECT_DOUBLE_EQ(mark.warningDistance, distance && expected != kept ? expected : 2.5);
                EXPECT_EQ(mark.warningTime, !distance && expected != kept ? int(expected) : 30);
                // For a refused entry the cell shows its old text again, and the line beside it
                // names the reason, with a separate message for an empty entry.
                if (expected == kept) {
                    EXPECT_EQ(entry->property("text").toString(), before);
                    EXPECT_EQ(testsupport::nothingChangedSaid(entry),
                              *r.text ? "Not a number: nothing was changed" : "Empty entry: nothing was changed");
                }
            }
        }
    }
}

} // namespace
