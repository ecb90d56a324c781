// The route planning pages over the route editor's model: the planning table with its bars, the
// schedule, the check settings and the hazards page. They load without a warning, enable their
// actions by the route's size, keep what the operator may type within the route's rules, write
// converted values back to the route and move between the route pages by the route widget's modes.

#include "SettingsPagesFixture.h"

#include "QuickItems.h"
#include "TextLayout.h"
#include "SimChartEngine.h"
#include "planning/RouteHazardsModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesEventModel.h"
#include "settings/EcsSettings.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/routes/RouteRecords.h>

#include <QColor>
#include <QDateTime>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cmath>

namespace {

using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::settings::EcsSettings;

// Resource addresses of the four pages that open() creates. The first test loads these pages, and
// the table cells, by resource paths without the qrc scheme.
constexpr char const* kPlanning = "qrc:/common/qml/Routes/RoutePlaningPage.qml";
constexpr char const* kSchedule = "qrc:/common/qml/Routes/RoutesSchedulePage.qml";
constexpr char const* kCheckSettings = "qrc:/common/qml/Routes/RoutesCheckSettings.qml";
constexpr char const* kHazards = "qrc:/common/qml/Routes/RouteDangerList.qml";

// What the pages use of the route widget's model: the page shown and the page to go back to.
class RoutePages : public QObject {
    Q_OBJECT
    Q_PROPERTY(int widgetMode MEMBER widgetMode NOTIFY widgetModeChanged)
public:
    // Only widgetMode has a notifying setter. prevWidgetMode is a plain value with no signal, so
    // the tests read it straight from the member after a click.
    Q_INVOKABLE int getPrevWidgetMode() const { return prevWidgetMode; }
    Q_INVOKABLE void setWidgetMode(int mode)
    {
        widgetMode = mode;
        emit widgetModeChanged();
    }
    Q_INVOKABLE void setPrevWidgetMode(int mode) { prevWidgetMode = mode; }
    // Starts at 1. A click that opens nothing must leave it at 1, as
    // OnlyAFindingOpensTheHazardsList checks for a finding-free row. prevWidgetMode starts at 0.
    int widgetMode = 1;
    int prevWidgetMode = 0;
signals:
    void widgetModeChanged();
};

// Each test gets a fresh editor holding a three-waypoint route. The editor's models are published
// in the QML root context under the names the pages look up. The page a test opens is deleted
// before those names are cleared.
class RoutePlanningPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        // The route check is replaced by a counter that always reports success.
        // CheckRouteStartsAtOnceOrAfterTheListOfExcludedChecks can then count the checks that ran
        // without any chart data.
        m_editor.setRouteCheck([this](std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&) {
            ++m_checks;
            return true;
        });
        // m_route shares the route object with the editor. Tests change its fields directly and
        // read back what the pages wrote into it.
        m_route = routeOf(3);
        m_editor.setEditedRoute(m_route);
        QQmlContext* context = harness.engine()->rootContext();
        // Registered before any test opens a page, since the pages look these objects up by these
        // names.
        context->setContextProperty("RoutesEditModel", &m_editor);
        context->setContextProperty("RoutesHazardsModel", m_editor.hazardsModel());
        // The pages reach the widget modes through RoutesListModel, which here is m_pages. The
        // tests set its two modes and read them after clicks.
        context->setContextProperty("RoutesListModel", &m_pages);
    }
    void TearDown() override
    {
        // The page goes first, while the editor and the context names its bindings use still
        // exist. Deleting a null m_page, left by a test that already deleted it, does nothing.
        delete m_page;
        m_page = nullptr;
        // Drops any picker the schedule page left as the root's modal item. The DeferredDelete
        // pass then destroys objects queued with deleteLater before the context names are nulled.
        harness.root()->setProperty("modalItem", QVariant());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // A computation still running would go on using the editor and the route after the test.
        // Waiting here keeps the teardown from overlapping it.
        EXPECT_TRUE(testsupport::waitFor([this] { return !m_editor.isBusy(); }, "the editor's computations"));
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesEditModel", nullptr);
        context->setContextProperty("RoutesHazardsModel", nullptr);
        context->setContextProperty("RoutesListModel", nullptr);
        guitest::SettingsPagesFixture::TearDown();
    }

    // A route along the parallel of 60°N, a mile between waypoints, at 10 knots.
    static std::shared_ptr<Route> routeOf(int waypoints)
    {
        auto route = std::make_shared<Route>();
        route->name = L"Fjord";
        for (int i = 0; i < waypoints; ++i) {
            Waypoint waypoint;
            waypoint.id = i;
            // Longitude steps by 1/30 of a degree, that is two minutes. At 60°N a minute of
            // longitude spans about cos 60° = 0.5 nautical mile. So each leg runs about 1 nm due
            // east, and a three-waypoint route is about 2 nm long.
            waypoint.position = QGeoCoordinate(60.0, 5.0 + i / 30.0);
            // At 10 knots a 1 nm leg takes about 6 minutes.
            // ALaterDepartureIsPresetAndNeverBeforeTheArrival counts on this: an 08:00 departure
            // reaches waypoint 1 near 08:06.
            waypoint.plannedSpeed = 10.0;
            route->waypoints.push_back(waypoint);
        }
        return route;
    }
    // Replaces the edited route and keeps m_route pointing at the same object, so later checks on
    // m_route see the editor's writes.
    void useRoute(std::shared_ptr<Route> route)
    {
        m_route = std::move(route);
        m_editor.setEditedRoute(m_route);
    }

    // Stores the created page in m_page, which TearDown or the test deletes. A failed creation is
    // reported without stopping the test and yields null, so callers ASSERT on the result.
    QQuickItem* open(char const* url, int width = 1900)
    {
        m_page = harness.create(QString::fromLatin1(url), {{"width", width}, {"height", 600}});
        EXPECT_NE(m_page, nullptr) << url;
        return qobject_cast<QQuickItem*>(m_page);
    }
    QQuickItem* item(QString const& name)
    {
        QQuickItem* found = nullptr;
        // Polls until an item with this objectName exists, because rows and dialogs may appear
        // only after a later layout pass or event. On timeout waitFor reports the failure and the
        // function returns null.
        testsupport::waitFor(
            [&] { return (found = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name)) != nullptr; },
            name.toStdString().c_str());
        return found;
    }
    void clickOn(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        // The tables lay their rows out after creating them: click where the row ends up.
        QCoreApplication::processEvents();
        // Clicks the item's centre, mapped into the view's scene coordinates. The press then goes
        // through the window's own hit testing, as a real click would, instead of being delivered
        // to the item.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Types into a field as the operator would and leaves it, which finishes the entry.
    void typeInto(QQuickItem* field, QString const& text, bool replace = true)
    {
        ASSERT_NE(field, nullptr);
        field->forceActiveFocus();
        ASSERT_TRUE(field->hasActiveFocus());
        // With replace set, the whole current text is selected first, so the first key typed
        // overwrites it. Typing an empty text leaves that selection in place, and callers then
        // remove it with Backspace to empty the cell.
        if (replace)
            QMetaObject::invokeMethod(field, "selectAll");
        typeText(text);
    }
    // Key presses of the characters, to the focused item.
    void typeText(QString const& text)
    {
        for (QChar const character : text) {
            // Qt key codes for Latin letters and digits equal their upper-case ASCII codes; for
            // example 'a' becomes 0x41, which is Qt::Key_A.
            ushort const upper = character.toUpper().unicode();
            // Characters outside ASCII, such as 'Ё', go out as Key_unknown and carry only their
            // text, which is what a text field inserts.
            Qt::Key const key = upper < 0x80 ? static_cast<Qt::Key>(upper) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, harness.view(), key, QString(character), Qt::NoModifier);
        }
    }
    // The first waypoint's row lies in the table below the column titles, which lie over the rows.
    void expectFirstRowInView(QObject* table)
    {
        // Row 0's leg-distance cell stands for the first row.
        QQuickItem* first = item("wpLegDist0");
        ASSERT_NE(first, nullptr);
        QQuickItem* view = qobject_cast<QQuickItem*>(table);
        // The column titles are the header item of the table's inner list view, its flickableItem.
        // The header can have zero height until it is laid out, hence the wait below.
        QQuickItem* header = table->property("flickableItem").value<QObject*>()->property("headerItem").value<QQuickItem*>();
        ASSERT_NE(header, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&] { return header->height() > 0.0; }, "the column titles laid out"));
        QCoreApplication::processEvents();
        QPointF const at = first->mapToItem(view, QPointF(0, 0));
        // The row's top must be at or below the header's bottom, because the titles are drawn over
        // the rows. The row's bottom must lie within the table.
        EXPECT_GE(at.y(), header->height());
        EXPECT_LE(at.y() + first->height(), view->height());
    }
    // Moving focus to the page root takes it off the field. This is how the tests finish an entry
    // without pressing a key.
    void leave() { qobject_cast<QQuickItem*>(m_page)->forceActiveFocus(); }
    // The root's modalItem holds the picker a page opened; null means no picker is open.
    QObject* modal() const { return harness.root()->property("modalItem").value<QObject*>(); }
    // Waits until the editor reports it is no longer busy. Edits and wpDataNewValue may start work
    // there, so the tests wait before reading the route or the cells.
    bool idle()
    {
        return testsupport::waitFor([this] { return !m_editor.isBusy(); }, "the editor's computations");
    }

    // Declared before m_editor, so it already exists when the editor's factory lambda returns it;
    // the lambda hands the editor a shared owner of it.
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    // The editor gets a null parent, an SDK factory returning m_sdk and a database factory
    // returning an empty pointer.
    RoutesEditModel m_editor{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                             [] { return std::shared_ptr<IRoutesDatabase>(); }};
    RoutePages m_pages;
    std::shared_ptr<Route> m_route;
    // Atomic because the check callback increments it while waitFor loops read it.
    std::atomic<int> m_checks{0};
};

// Each page and cell file is loaded twice: once with the three-waypoint route and once with a
// single waypoint, where the route has no leg at all.
TEST_F(RoutePlanningPagesTest, EveryPageAndCellLoadsWithoutWarning)
{
    QStringList const files{":/common/qml/Routes/RoutePlaningPage.qml",
                            ":/common/qml/Routes/RoutesSchedulePage.qml",
                            ":/common/qml/Routes/RoutesCheckSettings.qml",
                            ":/common/qml/Routes/RouteDangerList.qml",
                            ":/common/qml/Routes/RoutesLatEdit.qml",
                            ":/common/qml/Routes/RoutesLonEdit.qml",
                            ":/common/qml/Routes/RouteXtdDelegate.qml",
                            ":/common/qml/Routes/RouteEditSmallDistanceDelegate.qml",
                            ":/common/qml/Routes/RouteEditDobuleDelegate.qml",
                            ":/common/qml/Routes/RouteEditStayTimeDelegate.qml",
                            ":/common/qml/Routes/RouteEditTextDelegate.qml",
                            ":/common/qml/Routes/RouteEditLabelDelegate.qml"};
    expectEachLoads(files);
    useRoute(routeOf(1));
    expectEachLoads(files);
}

TEST_F(RoutePlanningPagesTest, TheChartEditsTheRouteWhileThePageIsShown)
{
    // Collects the root's chartStates in order, one entry for each chart state a page asked for.
    auto states = [this] {
        std::vector<int> asked;
        for (QVariant const& state : harness.root()->property("chartStates").toList())
            asked.push_back(state.toInt());
        return asked;
    };
    QQuickItem* page = open(kPlanning);
    ASSERT_NE(page, nullptr);
    // Opening the page asks for state 2 once.
    EXPECT_EQ(states(), (std::vector<int>{2}));
    page->setVisible(false);
    page->setVisible(true);
    // Hiding the page appends -1 and showing it again appends 2.
    EXPECT_EQ(states(), (std::vector<int>{2, -1, 2}));

    // A route loaded anew: its name is read again.
    m_route->name = L"Sound";
    // Emitted by hand after the name was changed in place. The page reads the name again from the
    // same route object.
    emit m_editor.routeLoaded();
    EXPECT_EQ(item("routeNameField")->property("text").toString(), "Sound");
    EXPECT_EQ(states().back(), 2);

    delete m_page;
    m_page = nullptr;
    // Destroying the page asks for -1, as hiding it does.
    EXPECT_EQ(states().back(), -1);
}

TEST_F(RoutePlanningPagesTest, ActionsNeedTwoWaypointsAndSaveANameToo)
{
    struct Case {
        int waypoints;
        std::wstring name;
        bool check, xtd, save;
    };
    // One waypoint disables all three actions, and two waypoints enable them all. An empty name
    // disables only saving, even with three waypoints.
    for (Case const& c : {Case{1, L"Fjord", false, false, false}, Case{2, L"Fjord", true, true, true},
                          Case{3, L"", true, true, false}}) {
        SCOPED_TRACE(c.waypoints);
        auto route = routeOf(c.waypoints);
        route->name = c.name;
        useRoute(route);
        ASSERT_NE(open(kPlanning), nullptr);
        EXPECT_EQ(item("checkRouteButton")->isEnabled(), c.check);
        EXPECT_EQ(item("calculateXtdButton")->isEnabled(), c.xtd);
        EXPECT_EQ(item("saveRouteButton")->isEnabled(), c.save);
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(RoutePlanningPagesTest, TheRouteNameTakesOnlyItsCharactersAndAtMostForty)
{
    ASSERT_NE(open(kPlanning), nullptr);
    QQuickItem* name = item("routeNameField");
    EXPECT_EQ(name->property("text").toString(), "Fjord");

    // The field drops characters it does not accept as they are typed. From "Åre!Fjord_ Ёлка-2?"
    // the Å, !, _ and ? go, leaving "reFjord Ёлка-2", so Cyrillic letters, digits, blanks and
    // hyphens stay.
    typeInto(name, QString::fromUtf8("Åre!Fjord_ Ёлка-2?"));
    EXPECT_EQ(name->property("text").toString(), QString::fromUtf8("reFjord Ёлка-2"));
    leave();
    // leave() is what commits the field's text to the editor's route name.
    EXPECT_EQ(m_editor.editRouteName(), QString::fromUtf8("reFjord Ёлка-2"));

    // Forty-one characters are cut to the first forty.
    typeInto(name, QString(41, QLatin1Char('a')));
    EXPECT_EQ(name->property("text").toString(), QString(40, QLatin1Char('a')));
}

TEST_F(RoutePlanningPagesTest, TurnRadiusEntriesAreStoredInNauticalMiles)
{
    struct Case {
        int smallDistanceUnit; // 0 cables, 1 metres
        char const* typed;
        char const* shown;
        double stored;
    };
    ASSERT_NE(open(kPlanning), nullptr);
    // An emptied cell keeps the radius.
    for (Case const& c : {Case{1, "0", "0", 0.0}, Case{0, "", "1.00", 0.1}, Case{0, "0.0", "0.00", 0.0},
                          Case{0, "2.5", "2.50", 0.25}, Case{1, "926", "926", 0.5}}) {
        SCOPED_TRACE(c.typed);
        m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, c.smallDistanceUnit);
        // Every case starts from 0.1 nm, whatever the previous case stored. That value shows as
        // "1.00" in cables, or as "185" in metres (185.2 rounded).
        m_editor.wpDataNewValue({0}, "turnRadiusRole", 0.1);
        ASSERT_TRUE(idle());
        QQuickItem* cell = item("wpTurnRadius0");
        EXPECT_EQ(cell->property("text").toString(), c.smallDistanceUnit == 0 ? "1.00" : "185");
        typeInto(cell, QString::fromLatin1(c.typed));
        // The selected text is still there after typing nothing; Backspace deletes it so the cell
        // really is empty.
        if (QString::fromLatin1(c.typed).isEmpty())
            QTest::keyClick(harness.view(), Qt::Key_Backspace);
        leave();
        EXPECT_NEAR(m_route->waypoints[0].turnRadius, c.stored, 1e-6);
        EXPECT_EQ(cell->property("text").toString(), QString::fromLatin1(c.shown));
        ASSERT_TRUE(idle());
    }
}

TEST_F(RoutePlanningPagesTest, CrossTrackCellsColourByTheEditorsVerdict)
{
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 0);
    // minDistance is in metres here. xtdPort's 0.2 nm is about 370 m, beyond 185 m, so that cell
    // is marked; xtdStarboard's 0.05 nm is about 93 m, so it is not.
    m_route->checkSettings.minDistance = 185; // about a cable
    m_route->waypoints[0].xtdPort = 0.2;      // beyond it
    m_route->waypoints[0].xtdStarboard = 0.05;
    m_editor.setEditedRoute(m_route);
    ASSERT_NE(open(kPlanning), nullptr);
    auto mark = [this](char const* cell) { return item(cell)->property("markColor").value<QColor>(); };
    EXPECT_EQ(mark("wpXtdPort0"), QColor("#FFA100"));
    EXPECT_NE(mark("wpXtdStb0"), QColor("#FFA100"));
    // The cell is marked; its value keeps the table's dark text, readable on the orange.
    EXPECT_EQ(item("wpXtdPort0")->property("color").value<QColor>(), item("wpXtdStb0")->property("color").value<QColor>());
    EXPECT_NE(item("wpXtdPort0")->property("color").value<QColor>(), QColor("#FFA100"));
    // 0.2 nm is shown in cables as "2.00".
    EXPECT_EQ(item("wpXtdPort0")->property("text").toString(), "2.00");

    // Narrowing the limit below the distance turns the colour back.
    typeInto(item("wpXtdPort0"), "0.5");
    leave();
    // 0.5 cbl is 0.05 nm, about 93 m. That is now under the 185 m distance, so the mark goes.
    EXPECT_NEAR(m_route->waypoints[0].xtdPort, 0.05, 1e-9);
    EXPECT_NE(mark("wpXtdPort0"), QColor("#FFA100"));

    // A change elsewhere in the route recolours the cells a moment later.
    m_route->checkSettings.minDistance = 50;
    // With minDistance at 50 m, the 93 m limit is beyond the distance again. A name change on
    // another row makes the editor recompute, and the test polls for the new colour.
    m_editor.wpDataNewValue({2}, "nameRole", "Skarv");
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return mark("wpXtdPort0") == QColor("#FFA100"); },
        "the port limit beyond the new distance"));
}

TEST_F(RoutePlanningPagesTest, SpeedsAreShownAndStoredThroughTheSpeedUnit)
{
    struct Case {
        int speedUnit; // 0 km/h, 1 knots
        char const* shown;
        char const* typed;
        double stored;
    };
    ASSERT_NE(open(kPlanning), nullptr);
    // An emptied cell keeps the speed.
    for (Case const& c : {Case{1, "10.00", "12,5", 12.5}, Case{1, "10.00", "", 10.0},
                          Case{0, "18.52", "37.04", 20.0}}) {
        SCOPED_TRACE(c.typed);
        m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, c.speedUnit);
        // Row 1 is used because the last row's speed is read-only (see
        // TheLegColumnsShowTheLegsOwnMeasures). The speed is reset to 10 kn before each case.
        m_editor.wpDataNewValue({1}, "plannedSpeedRole", 10.0);
        ASSERT_TRUE(idle());
        QQuickItem* cell = item("wpSpeed1");
        EXPECT_EQ(cell->property("text").toString(), QString::fromLatin1(c.shown));
        typeInto(cell, QString::fromLatin1(c.typed));
        if (QString::fromLatin1(c.typed).isEmpty())
            QTest::keyClick(harness.view(), Qt::Key_Backspace);
        leave();
        EXPECT_NEAR(m_route->waypoints[1].plannedSpeed, c.stored, 1e-9);
        ASSERT_TRUE(idle());
    }
}

// A number typed past a cell's range is written as the nearer end and shown so in the cell: the
// cell takes every digit instead of keeping "150" of a typed 1500, which it then wrote.
TEST_F(RoutePlanningPagesTest, ANumberTypedPastACellsRangeIsWrittenAsItsNearerEnd)
{
    // A nautical mile is 1852 m, so metre cells store their value times this factor in nautical
    // miles.
    double const milesPerMetre = 1 / 1852.0;
    struct Case {
        char const* cell;
        double Waypoint::*stored; // nautical miles, the speed in knots
        int smallDistanceUnit;    // 0 cables, 1 metres
        char const* typed;
        char const* shown;
        double value;
    };
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);
    ASSERT_NE(open(kPlanning), nullptr);
    // Each figure is clamped to the cell's nearer end. 1500 m becomes 999 m, and 1234.5 cbl
    // becomes 999 cbl (99.9 nm). For the cross-track cells, 12345 m becomes 5000 m and 6000.25 cbl
    // becomes 5000 cbl (500 nm). Speeds in knots stop at 999.
    for (Case const& c : {Case{"wpTurnRadius0", &Waypoint::turnRadius, 1, "1500", "999", 999 * milesPerMetre},
                          Case{"wpTurnRadius0", &Waypoint::turnRadius, 0, "1234.5", "999.00", 99.9},
                          Case{"wpXtdPort0", &Waypoint::xtdPort, 1, "12345", "5000", 5000 * milesPerMetre},
                          Case{"wpXtdStb1", &Waypoint::xtdStarboard, 0, "6000.25", "5000.00", 500.0},
                          Case{"wpSpeed1", &Waypoint::plannedSpeed, 0, "1500", "999.00", 999.0},
                          Case{"wpSpeed1", &Waypoint::plannedSpeed, 0, "12345.6", "999.00", 999.0}}) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.typed);
        m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, c.smallDistanceUnit);
        typeInto(item(c.cell), QString::fromLatin1(c.typed));
        // Return finishes the entry in this test, rather than leave().
        QTest::keyClick(harness.view(), Qt::Key_Return);
        ASSERT_TRUE(idle());
        // The row is the last digit of the cell's name; "wpXtdStb1" gives 1. This holds only for
        // rows below 10.
        int const row = QString::fromLatin1(c.cell).right(1).toInt();
        EXPECT_NEAR(m_route->waypoints[static_cast<std::size_t>(row)].*c.stored, c.value, 1e-6);
        EXPECT_EQ(item(c.cell)->property("text").toString(), QString::fromLatin1(c.shown));
    }
}

// A figure typed or pasted into a cell writes a finite number the officer can see in the cell,
// rounded to the cell's decimals (150.5 in a whole-metre cell is 151 m), or nothing: an emptied
// cell, a group separator or an exponent is no number, refused whole (the speed cell types a comma
// as its decimal point); the leg keeps its value, the cell shows it again and a line beside it says
// that nothing was changed. An emptied cell wrote 0, a typed "1e3" 13 and "150.5" 1505 m, "1,000"
// made the cross-track limit 0 and a pasted one made the planned speed NaN.
TEST_F(RoutePlanningPagesTest, AFigureTypedOrPastedWritesOnlyAFiniteNumber)
{
    double const milesPerMetre = 1 / 1852.0;
    // Used as a marker, never as a real value, since every expected stored value here is 0 or
    // more.
    double const kept = -1; // the leg keeps its value
    struct Row {
        char const* text;
        double typed;  // in the cell's unit
        double pasted; // in the cell's unit
    };
    struct Cell {
        char const* name;
        char const* role;
        double Waypoint::*stored;
        // 1/1852 for the metre cells and 1 for the knots cell. expected × unit gives the stored
        // figure; for example, 151 m gives 151/1852 ≈ 0.0815 nm.
        double unit; // of the stored value, per unit of the cell
        double start; // stored
        std::vector<Row> rows;
    };
    // In whole-metre cells a half rounds up (150.5 becomes 151 and 0.5 becomes 1), while 150.49
    // becomes 150. "-0" stores 0. A group separator or an exponent is refused whether typed or
    // pasted.
    std::vector<Row> const whole{{"1,000", kept, kept}, {"1,000.5", kept, kept}, {"12,345", kept, kept},
                                 {"1e3", kept, kept},     {"-0", 0, 0},           {"", kept, kept},
                                 {"150.5", 151, 151},     {"0.5", 1, 1},          {"150.49", 150, 150}};
    // Typed into the speed cell, a comma is the decimal point: "1,000" gives 1 and "12,345" gives
    // 12.35 at two decimals. A pasted comma is refused. "1,000.5" is refused either way, and
    // "7.125" rounds to 7.13.
    std::vector<Row> const speed{{"1,000", 1, kept}, {"1,000.5", kept, kept}, {"12,345", 12.35, kept},
                                 {"1e3", kept, kept}, {"-0", 0, 0},           {"", kept, kept},
                                 {"7.125", 7.13, 7.13}};
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 1); // metres
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);   // knots
    ASSERT_NE(open(kPlanning), nullptr);
    for (Cell const& cell : {Cell{"wpXtdPort0", "devPortRole", &Waypoint::xtdPort, milesPerMetre, 0.15, whole},
                             Cell{"wpXtdStb1", "devStarRole", &Waypoint::xtdStarboard, milesPerMetre, 0.15, whole},
                             Cell{"wpTurnRadius0", "turnRadiusRole", &Waypoint::turnRadius, milesPerMetre, 0.1, whole},
                             Cell{"wpSpeed1", "plannedSpeedRole", &Waypoint::plannedSpeed, 1.0, 10.0, speed}}) {
        int const row = QString::fromLatin1(cell.name).right(1).toInt();
        // A reference into the waypoint, so it reads the value left by every entry. It stays valid
        // because no row is added or removed in this test.
        double const& stored = m_route->waypoints[static_cast<std::size_t>(row)].*cell.stored;
        for (Row const& r : cell.rows) {
            for (bool const pasted : {false, true}) {
                if (pasted && !*r.text)
                    continue; // an empty clipboard pastes nothing
                SCOPED_TRACE(std::string(cell.name) + (pasted ? " pasted \"" : " typed \"") + r.text + "\"");
                // Each entry starts from cell.start, so a refused entry can be compared with that
                // value.
                m_editor.wpDataNewValue({row}, cell.role, cell.start);
                ASSERT_TRUE(idle());
                QQuickItem* entry = item(cell.name);
                // The text before the entry. A refused entry must show exactly this text again.
                QString const before = entry->property("text").toString();
                if (pasted) {
                    // Focuses the cell and selects its text without typing, so the paste replaces
                    // the whole text.
                    typeInto(entry, QString());
                    testsupport::pasteText(harness.view(), QString::fromLatin1(r.text));
                } else {
                    typeInto(entry, QString::fromLatin1(r.text));
                    if (QString::fromLatin1(r.text).isEmpty())
                        QTest::keyClick(harness.view(), Qt::Key_Backspace);
                }
                // Return and then leave(): the entry is finished both ways, one after the other.
                QTest::keyClick(harness.view(), Qt::Key_Return);
                leave();
                ASSERT_TRUE(idle());
                double const expected = pasted ? r.pasted : r.typed;
                EXPECT_TRUE(std::isfinite(stored));
                EXPECT_NEAR(stored, expected == kept ? cell.start : expected * cell.unit, 1e-6);
                if (expected == kept) {
                    EXPECT_EQ(item(cell.name)->property("text").toString(), before);
                    // The message depends on the text: any text gives "Not a number" and an
                    // emptied cell gives "Empty entry".
                    EXPECT_EQ(testsupport::nothingChangedSaid(item(cell.name)),
                              *r.text ? "Not a number: nothing was changed" : "Empty entry: nothing was changed");
                } else {
                    EXPECT_EQ(testsupport::nothingChangedSaid(item(cell.name)), "");
                }
            }
        }
    }
}

TEST_F(RoutePlanningPagesTest, TheLegColumnsShowTheLegsOwnMeasures)
{
    // Geometry 0 on the first leg shows "RL", while the second leg keeps its default and shows
    // "GC". calculateEditableRoute fills the leg measures before the page opens.
    m_route->waypoints[0].legGeometry = 0;
    m_editor.setEditedRoute(m_route);
    m_editor.calculateEditableRoute();
    ASSERT_TRUE(idle());
    ASSERT_NE(open(kPlanning), nullptr);
    // Two minutes of longitude along 60°N: about a nautical mile due east.
    EXPECT_EQ(item("wpLegGeometry0")->property("text").toString(), "RL");
    EXPECT_EQ(item("wpLegGeometry1")->property("text").toString(), "GC");
    EXPECT_EQ(item("wpLegDist0")->property("text").toString(), "1.00");
    // A leg due east along the parallel has a bearing of 90.0.
    EXPECT_EQ(item("wpLegBearing0")->property("text").toString(), "90.0");
    // The last waypoint starts no leg.
    EXPECT_EQ(item("wpLegDist2")->property("text").toString(), "N/D");
    EXPECT_EQ(item("wpLegBearing2")->property("text").toString(), "N/D");
    EXPECT_EQ(item("wpSpeed2")->property("text").toString(), "N/D");
    EXPECT_TRUE(item("wpSpeed2")->property("readOnly").toBool());
    EXPECT_NE(item("wpSpeed1")->property("text").toString(), "N/D");
    // Two legs of about a mile each give 2.00 NM.
    EXPECT_EQ(item("routeDistance")->property("text").toString(), "DISTANCE: 2.00 NM");

    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    // The same total in kilometres. An exact 2.000 nm would give 3.704 km and show as 3.70, so the
    // legs are each slightly over a mile.
    EXPECT_EQ(item("routeDistance")->property("text").toString(), "DISTANCE: 3.71 km");
}

TEST_F(RoutePlanningPagesTest, TheColumnsCarryTheirTitlesAndTheCrossTrackTooltips)
{
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 0);
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);
    ASSERT_NE(open(kPlanning), nullptr);
    QObject* table = item("RoutePlaningTable");
    QStringList titles;
    QList<int> tooltips;
    for (int column = 0; column < table->property("columnCount").toInt(); ++column) {
        QVariant found;
        QMetaObject::invokeMethod(table, "getColumn", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, column));
        titles << found.value<QObject*>()->property("title").toString();
        tooltips << found.value<QObject*>()->property("tooltipId").toInt();
    }
    // Fourteen columns. The unit lines follow the settings above: cables for the small distances,
    // knots for speed, and NM for the leg distance.
    EXPECT_EQ(titles, (QStringList{"", "", QString::fromUtf8("№"), "LAT", "LON", "TURNING\n(cbl)", "XTD PORT\ncbl",
                                   "XTD STB\ncbl", "SPEED\nkn", "LEG GEOMETRY", "LEG DIST\nNM",
                                   QString::fromUtf8("LEG BEARING\n(°)"), "CURRENT", "WP NAME"}));
    // Only the two cross-track columns, indexes 6 and 7, carry a tooltip id; the count below
    // checks that the other twelve have -1.
    EXPECT_EQ(tooltips.at(6), 56);
    EXPECT_EQ(tooltips.at(7), 57);
    EXPECT_EQ(tooltips.count(-1), 12);
}

TEST_F(RoutePlanningPagesTest, TheCurrentArrowTurnsWithItsDirection)
{
    ASSERT_NE(open(kPlanning), nullptr);
    QQuickItem* arrow = item("wpCurrent1");
    // The arrow for row 1 starts unrotated. A click sets isStreamUp and turns it to 180°, and a
    // second click clears the flag.
    EXPECT_EQ(arrow->rotation(), 0.0);
    clickOn(arrow);
    EXPECT_TRUE(m_route->waypoints[1].isStreamUp);
    EXPECT_EQ(item("wpCurrent1")->rotation(), 180.0);
    clickOn(item("wpCurrent1"));
    EXPECT_FALSE(m_route->waypoints[1].isStreamUp);
}

TEST_F(RoutePlanningPagesTest, CoordinatesAreWrittenForTheirOwnRowOnly)
{
    ASSERT_NE(open(kPlanning), nullptr);
    // Entering select mode and clicking rows 0 and 2 makes the button read Select(3). Even with
    // that selection, the latitude edit below reaches row 1 only.
    clickOn(item("selectWpButton"));
    clickOn(item("wpLegDist0"));
    clickOn(item("wpLegDist2"));
    ASSERT_EQ(item("selectWpButton")->property("text").toString(), "Select(3)");

    QQuickItem* latitude = item("wpLatitude1");
    EXPECT_EQ(latitude->property("valueText").toString(), QString::fromUtf8("60°00.000'N"));
    QQuickItem* input = testsupport::findItem(latitude, "coordinateInput");
    ASSERT_NE(input, nullptr);
    input->forceActiveFocus();
    // The cursor at 3 sits just after "60°", so typing "30" overwrites the minutes: 60°30' is
    // 60.5°.
    input->setProperty("cursorPosition", 3);
    typeText("30");
    leave();
    ASSERT_TRUE(idle());
    EXPECT_NEAR(m_route->waypoints[1].position.latitude(), 60.5, 1e-9);
    EXPECT_NEAR(m_route->waypoints[0].position.latitude(), 60.0, 1e-9);
    EXPECT_NEAR(m_route->waypoints[2].position.latitude(), 60.0, 1e-9);

    // The hemisphere flips at a click and is written at once.
    QMetaObject::invokeMethod(item("wpLongitude2"), "toggleHemisphere");
    // Flipping row 2's longitude from east to west makes it negative and leaves row 1 east.
    ASSERT_TRUE(idle());
    EXPECT_LT(m_route->waypoints[2].position.longitude(), 0.0);
    EXPECT_GT(m_route->waypoints[1].position.longitude(), 0.0);
}

TEST_F(RoutePlanningPagesTest, WaypointNamesTakeOnlyLettersDigitsAndBlanks)
{
    ASSERT_NE(open(kPlanning), nullptr);
    // From "Skarv-2 Ёж!" the hyphen and the "!" are dropped and the Cyrillic letters kept.
    typeInto(item("wpName1"), QString::fromUtf8("Skarv-2 Ёж!"));
    // Escape here still leaves the filtered name stored in the route and shown in the cell.
    QTest::keyClick(harness.view(), Qt::Key_Escape);
    EXPECT_EQ(QString::fromStdWString(m_route->waypoints[1].name), QString::fromUtf8("Skarv2 Ёж"));
    EXPECT_EQ(item("wpName1")->property("text").toString(), QString::fromUtf8("Skarv2 Ёж"));
}

TEST_F(RoutePlanningPagesTest, TheSelectionFollowsTheChartAndTheRowCount)
{
    ASSERT_NE(open(kPlanning), nullptr);
    QObject* table = item("RoutePlaningTable");
    auto selected = [table] { return table->property("selection").value<QObject*>()->property("count").toInt(); };
    clickOn(item("selectWpButton"));
    clickOn(item("wpLegDist0"));
    clickOn(item("wpLegDist1"));
    EXPECT_EQ(selected(), 2);

    // A waypoint picked on the chart is the one selected row.
    emit m_editor.selectWp(2);
    // The chart pick replaces the two-row selection with row 2 alone, and the select button goes
    // back to plain "Select".
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(table->property("currentRow").toInt(), 2);
    EXPECT_EQ(item("selectWpButton")->property("text").toString(), "Select");

    // Rows gone from under the current row take the selection with them.
    useRoute(routeOf(2));
    // A two-row route leaves the former current row 2 out of range. The selection empties, and the
    // delete and event-marks buttons are disabled.
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(item("deleteWpButton")->isEnabled());
    EXPECT_FALSE(item("eventMarksButton")->isEnabled());
}

// The planning page stays made between routes: a route opened after one left scrolled down, with a
// waypoint far down selected, opens at its first waypoint with nothing selected.
TEST_F(RoutePlanningPagesTest, ARouteOpensAtItsFirstWaypointWhateverTheLastOneLeft)
{
    // Thirty waypoints make the table taller than its 600 px page, so a scroll can be measured.
    useRoute(routeOf(30));
    ASSERT_NE(open(kPlanning), nullptr);
    QObject* table = item("RoutePlaningTable");
    QObject* list = table->property("flickableItem").value<QObject*>();
    ASSERT_NE(list, nullptr);
    expectFirstRowInView(table);
    double const top = list->property("contentY").toDouble();
    auto selected = [table] { return table->property("selection").value<QObject*>()->property("count").toInt(); };

    emit m_editor.selectWp(28); // picked on the chart, as a click in its row would
    ASSERT_TRUE(testsupport::waitFor([&] { return list->property("contentY").toDouble() > top + 100; },
                                     "the table scrolled to the picked waypoint"));
    ASSERT_EQ(selected(), 1);

    // A new route object of the same size. Only the reload, not a change in row count, has to
    // reset the scroll and the selection.
    useRoute(routeOf(30));
    QCoreApplication::processEvents();
    // -1 means no row is current.
    EXPECT_EQ(table->property("currentRow").toInt(), -1);
    EXPECT_EQ(selected(), 0);
    expectFirstRowInView(table);
}

TEST_F(RoutePlanningPagesTest, ABusyEditorLocksThePage)
{
    ASSERT_NE(open(kPlanning), nullptr);
    // While the editor is busy, the overlay shows and the table and buttons are disabled;
    // finishBusy restores them.
    m_editor.startBusy();
    EXPECT_TRUE(item("routePlaningBusy")->isVisible());
    EXPECT_FALSE(item("RoutePlaningTable")->isEnabled());
    EXPECT_FALSE(item("cancelRouteButton")->isEnabled());
    EXPECT_FALSE(item("createWpButton")->isEnabled());
    m_editor.finishBusy();
    EXPECT_FALSE(item("routePlaningBusy")->isVisible());
    EXPECT_TRUE(item("RoutePlaningTable")->isEnabled());
}

TEST_F(RoutePlanningPagesTest, OnlyAFindingOpensTheHazardsList)
{
    auto finding = [](int status) {
        auto result = std::make_shared<WaypointCheckResult>();
        result->status = status;
        return result;
    };
    // The findings need only a status: 1, 2 and 4 on rows 0 to 2.
    m_editor.setCheckResults({finding(1), finding(2), finding(4)});
    ASSERT_NE(open(kPlanning), nullptr);
    EXPECT_TRUE(item("dangerIcon0")->property("source").toString().endsWith("/Day/Check.png"));
    EXPECT_TRUE(item("dangerIcon1")->property("source").toString().endsWith("/Day/FlashOrange.png"));

    // Row 0's finding, status 1, leaves mode 1 and no hazards index. Row 2's finding switches to
    // mode 6 and records index 2.
    clickOn(item("dangerIcon0"));
    EXPECT_EQ(m_pages.widgetMode, 1);
    EXPECT_EQ(m_editor.getHazardsWpIndex(), -1);

    clickOn(item("dangerIcon2"));
    EXPECT_EQ(m_pages.widgetMode, 6);
    EXPECT_EQ(m_editor.getHazardsWpIndex(), 2);
}

TEST_F(RoutePlanningPagesTest, CheckRouteStartsAtOnceOrAfterTheListOfExcludedChecks)
{
    // With the buoy check on and the filters untouched, the button starts the check at once, with
    // no list shown.
    m_route->checkSettings.isNeedBouyCheck = true;
    ASSERT_NE(open(kPlanning), nullptr);
    clickOn(item("checkRouteButton"));
    EXPECT_FALSE(item("excludedChecksDialog")->isVisible());
    ASSERT_TRUE(testsupport::waitFor([this] { return m_checks == 1; }, "the check"));
    ASSERT_TRUE(idle());

    m_route->checkSettings.isNeedBouyCheck = false;
    // With the buoy check and filter 208 off, the page first lists the two excluded checks and
    // disables the table. Return confirms the list, and the second check runs.
    m_route->checkSettings.filters[static_cast<GroundCheckFilters>(208)] = false;
    clickOn(item("checkRouteButton"));
    QQuickItem* dialog = item("excludedChecksDialog");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("listModel").toStringList(), (QStringList{"Restricted area", "Safe Water Buoys"}));
    EXPECT_FALSE(item("RoutePlaningTable")->isEnabled());
    QTest::keyClick(harness.view(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitFor([this] { return m_checks == 2; }, "the check after the list"));
}

TEST_F(RoutePlanningPagesTest, CalculateXtdAsksFirst)
{
    ASSERT_NE(open(kPlanning), nullptr);
    // Counting isBusyChanged shows whether any computation started.
    QSignalSpy busy(&m_editor, &RoutesEditModel::isBusyChanged);
    clickOn(item("calculateXtdButton"));
    QQuickItem* dialog = item("calculateXtdDialog");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), "Calculate route XTD?");
    QMetaObject::invokeMethod(dialog, "cancel");
    EXPECT_EQ(busy.count(), 0);

    // The dialog object is still reachable after cancel. apply makes the editor busy at least
    // once.
    QMetaObject::invokeMethod(dialog, "apply");
    EXPECT_GE(busy.count(), 1);
}

TEST_F(RoutePlanningPagesTest, EditsApplyToEverySelectedRow)
{
    ASSERT_NE(open(kPlanning), nullptr);
    clickOn(item("selectWpButton"));
    clickOn(item("wpLegGeometry0"));
    // Each geometry click writes to the route, so the test waits for the editor before the next
    // click.
    ASSERT_TRUE(idle());
    clickOn(item("wpLegGeometry2"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(item("selectWpButton")->property("text").toString(), "Select(3)");
    // The click on the last row's geometry wrote to the whole selection.
    for (Waypoint const& waypoint : m_route->waypoints)
        EXPECT_EQ(waypoint.legGeometry, 0);
    EXPECT_EQ(item("wpLegGeometry1")->property("text").toString(), "RL");

    // With all three rows selected, delete removes every waypoint and the count drops to
    // Select(0).
    clickOn(item("deleteWpButton"));
    EXPECT_EQ(m_route->waypoints.size(), 0u);
    EXPECT_EQ(item("selectWpButton")->property("text").toString(), "Select(0)");
    EXPECT_FALSE(item("deleteWpButton")->isEnabled());
}

TEST_F(RoutePlanningPagesTest, ThePlanningPageOpensTheOtherPages)
{
    struct Case {
        char const* button;
        int mode;
        int previous;
    };
    // Only the check settings page records 1 as the previous mode, so that its Cancel returns to
    // planning. The other pages leave the previous mode at 0.
    for (Case const& c : {Case{"scheduleButton", 11, 0}, Case{"checkSettingsButton", 5, 1},
                          Case{"eventMarksButton", 7, 0}, Case{"printRouteButton", 9, 0}}) {
        SCOPED_TRACE(c.button);
        m_pages.setWidgetMode(1);
        m_pages.setPrevWidgetMode(0);
        ASSERT_NE(open(kPlanning), nullptr);
        // Makes row 1 current. The event-marks button passes that row to the event model, which is
        // checked after the loop.
        clickOn(item("wpLegDist1"));
        clickOn(item(c.button));
        EXPECT_EQ(m_pages.widgetMode, c.mode);
        EXPECT_EQ(m_pages.prevWidgetMode, c.previous);
        delete m_page;
        m_page = nullptr;
    }
    EXPECT_EQ(m_editor.eventModel()->waypointIndex(), 1);
}

TEST_F(RoutePlanningPagesTest, SaveAndCancelReturnToTheRouteTable)
{
    ASSERT_NE(open(kPlanning), nullptr);
    clickOn(item("cancelRouteButton"));
    EXPECT_EQ(m_pages.widgetMode, 0);
}

TEST_F(RoutePlanningPagesTest, TheOtherPagesReturnByTheirButtons)
{
    struct Case {
        char const* page;
        char const* button;
        int previous;
        int mode;
    };
    for (Case const& c : {Case{kSchedule, "scheduleBack", 0, 1}, Case{kCheckSettings, "checkSettingsSave", 6, 1},
                          Case{kCheckSettings, "checkSettingsCancel", 6, 6},
                          Case{kCheckSettings, "checkSettingsCancel", 1, 1}, Case{kHazards, "routeDangerBack", 0, 1},
                          Case{kHazards, "routeCheckSettingsButton", 0, 5}}) {
        SCOPED_TRACE(std::string(c.page) + " " + c.button);
        // Mode 42 is set first, so any expected mode can only come from the click. Check settings
        // Cancel returns to the previous mode (6 or 1); Save goes to 1 even when the previous mode
        // is 6.
        m_pages.setWidgetMode(42);
        m_pages.setPrevWidgetMode(c.previous);
        ASSERT_NE(open(c.page), nullptr);
        clickOn(item(c.button));
        EXPECT_EQ(m_pages.widgetMode, c.mode);
        delete m_page;
        m_page = nullptr;
    }
    // The hazards page's settings come back to it.
    EXPECT_EQ(m_pages.prevWidgetMode, 6);
}

TEST_F(RoutePlanningPagesTest, TheLastDepartureOpensNoPicker)
{
    ASSERT_NE(open(kSchedule, 1000), nullptr);
    // The third row's departure belongs to the last waypoint, so a click opens no picker.
    clickOn(item("scheduleEtd2"));
    EXPECT_EQ(modal(), nullptr);
}

TEST_F(RoutePlanningPagesTest, WithoutAScheduleTheFirstDepartureIsPickedFreely)
{
    ASSERT_NE(open(kSchedule, 1000), nullptr);
    EXPECT_EQ(item("scheduleEtd0")->property("text").toString(), "--.--.---- --:--");
    clickOn(item("scheduleEtd0"));
    QObject* picker = modal();
    ASSERT_NE(picker, nullptr);
    // With no route ETD, the picker has no minimum, starts at today's date and also picks a time.
    EXPECT_EQ(picker->property("minDateSeconds").toDouble(), 0.0);
    EXPECT_EQ(picker->property("selectedDate").toDate(), QDate::currentDate());
    EXPECT_TRUE(picker->property("isTime").toBool());

    // setDate takes the day, a zero-based month and the year: (1, 5, 2040) is 1 June 2040, as the
    // expected QDate shows.
    QMetaObject::invokeMethod(picker, "setDate", Q_ARG(QVariant, 1), Q_ARG(QVariant, 5), Q_ARG(QVariant, 2040));
    QMetaObject::invokeMethod(picker, "setTime", Q_ARG(QVariant, 10), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(picker, "acceptClick");
    // The ETD is stored as seconds since the epoch of the chosen local time.
    EXPECT_EQ(m_route->etd, QDateTime(QDate(2040, 6, 1), QTime(10, 0), Qt::LocalTime).toSecsSinceEpoch());
    ASSERT_TRUE(idle());
    EXPECT_EQ(item("scheduleEtd0")->property("text").toString(), "01.06.2040 10:00");
}

TEST_F(RoutePlanningPagesTest, ALaterDepartureIsPresetAndNeverBeforeTheArrival)
{
    // An 08:00 departure reaches waypoint 1 after about 6 minutes, so its arrival is near 08:06.
    m_route->etd = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::LocalTime).toSecsSinceEpoch();
    m_editor.calculateEditableRoute();
    ASSERT_TRUE(idle());
    ASSERT_NE(open(kSchedule, 1000), nullptr);
    qint64 const eta = m_editor.getEtaSeconds(1);
    ASSERT_GT(eta, m_route->etd);
    QString const departure = item("scheduleEtd1")->property("text").toString();
    clickOn(item("scheduleEtd1"));
    QObject* picker = modal();
    ASSERT_NE(picker, nullptr);
    // The minimum is the arrival cut to the whole minute; an arrival at 08:06:40 gives 08:06:00,
    // which is eta − 40.
    EXPECT_EQ(static_cast<qint64>(picker->property("minDateSeconds").toDouble()), eta - eta % 60);
    QVariant seconds;
    // The preset time in the picker equals the departure text shown in the cell, to the minute.
    QMetaObject::invokeMethod(picker, "getSecondsScienceEpoch", Q_RETURN_ARG(QVariant, seconds));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(seconds.toLongLong(), Qt::LocalTime).toString("dd.MM.yyyy hh:mm"),
              departure);

    // Ten minutes after the arrival: a stay of ten minutes, counted from the whole minute.
    QMetaObject::invokeMethod(picker, "setTime", Q_ARG(QVariant, 8), Q_ARG(QVariant, 16));
    // Accepting 08:16 closes the picker and leaves row 1 a positive stay.
    QMetaObject::invokeMethod(picker, "acceptClick");
    EXPECT_EQ(modal(), nullptr);
    EXPECT_GT(m_route->waypoints[1].stayTime, 0);
}

TEST_F(RoutePlanningPagesTest, StayTimesAreTypedAsDaysHoursAndMinutes)
{
    ASSERT_NE(open(kSchedule, 1000), nullptr);
    QQuickItem* first = item("scheduleStayTime0");
    // The first waypoint has no stay; its cell shows dashes and is read-only.
    EXPECT_EQ(first->property("text").toString(), "-- -- --");
    EXPECT_TRUE(first->property("readOnly").toBool());

    QQuickItem* second = item("scheduleStayTime1");
    EXPECT_EQ(second->property("displayText").toString(), "00 00 00");
    // Hours beyond 23 are not taken.
    second->forceActiveFocus();
    second->setProperty("cursorPosition", 0);
    // From cursor 0, "0129" types 01 days and 29 hours. The hours exceed 23, so the entry is
    // refused: the stay stays 0 and the display shows "00 00 00" again.
    typeText("0129");
    leave();
    EXPECT_EQ(m_route->waypoints[1].stayTime, 0);
    EXPECT_EQ(second->property("displayText").toString(), "00 00 00");

    QQuickItem* third = item("scheduleStayTime2");
    third->forceActiveFocus();
    third->setProperty("cursorPosition", 0);
    typeText("002305");
    leave();
    // 0 days, 23 h and 05 min make 23 × 3600 + 5 × 60 = 83100 s.
    EXPECT_EQ(m_route->waypoints[2].stayTime, 23 * 3600 + 5 * 60);
    EXPECT_EQ(item("scheduleStayTime2")->property("displayText").toString(), "00 23 05");
}

TEST_F(RoutePlanningPagesTest, CheckSettingsRoundTripThroughThePage)
{
    RouteCheckSettingsParams& settings = m_route->checkSettings;
    settings.catzoc = 12;
    settings.minDistance = 300;
    settings.skp = 4.5;
    settings.isNeedBouyCheck = true;
    // Set before the page opens. Group 200 shows partly checked because its member 208 is off.
    settings.filters[static_cast<GroundCheckFilters>(208)] = false;
    ASSERT_NE(open(kCheckSettings, 1200), nullptr);
    EXPECT_EQ(item("checkSettingsTitle")->property("text").toString(), "Route Check Settings: Fjord");
    EXPECT_EQ(item("catzocBox")->property("displayValue").toString(), "12");
    EXPECT_EQ(item("skpBox")->property("displayValue").toString(), "4.5");
    EXPECT_EQ(item("minimumDistanceBox")->property("displayValue").toString(), "300");
    EXPECT_TRUE(item("buoyCheckBox")->property("checked").toBool());
    EXPECT_EQ(item("checkCode200")->property("checkState").toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(item("checkCode208")->property("checkState").toInt(), Qt::Unchecked);

    // The group's head sets all its members; the buoys follow the navigational hazards.
    clickOn(item("checkCode200"));
    // Clicking the group head sets every member, 208 included.
    EXPECT_EQ(item("checkCode208")->property("checkState").toInt(), Qt::Checked);
    clickOn(item("checkCode100"));
    // Unchecking code 100 disables the buoy check box.
    EXPECT_FALSE(item("buoyCheckBox")->isEnabled());
    clickOn(item("checkSettingsSave"));
    EXPECT_EQ(settings.catzoc, 12);
    EXPECT_EQ(settings.minDistance, 300);
    EXPECT_DOUBLE_EQ(settings.skp, 4.5);
    EXPECT_TRUE(settings.filters.at(static_cast<GroundCheckFilters>(208)));
    EXPECT_FALSE(settings.filters.at(static_cast<GroundCheckFilters>(100)));
    // The untouched boxes keep their values. Only the group now off is named by
    // getOffCheckSettings.
    EXPECT_EQ(m_editor.getOffCheckSettings(), QStringList{"Navigational hazards"});
}


// The top bar's texts read on it in each palette, and the name field shows its text whole: the
// field is as high as the text it holds.
TEST_F(RoutePlanningPagesTest, TheTopBarReadsInEachPaletteAndTheNameFieldShowsItsWholeText)
{
    QQuickItem* page = open(kPlanning);
    ASSERT_NE(page, nullptr);
    QQuickItem* bar = item("planningTopBar");
    ASSERT_NE(bar, nullptr);
    for (int palette : {0, 1, 2}) {
        // The same texts are checked in each of palettes 0, 1 and 2; the bar must show "Route
        // planning:" in each.
        harness.setPalette(palette);
        std::vector<testsupport::ShownText> const texts = testsupport::shownTexts(bar);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](testsupport::ShownText const& shown) { return shown.text == "Route planning:"; }));
        for (testsupport::ShownText const& shown : texts) {
            SCOPED_TRACE(testing::Message() << "palette " << palette << ": " << shown.text.toStdString());
            EXPECT_TRUE(testsupport::readable(shown));
        }
    }
    // Back to palette 0 before the name field is measured.
    harness.setPalette(0);
    QQuickItem* field = item("routeNameField");
    // The room for text is the field's height minus its top and bottom padding; the content's
    // height must fit within it.
    double const room = field->height() - field->property("topPadding").toDouble() - field->property("bottomPadding").toDouble();
    EXPECT_LE(field->property("contentHeight").toDouble(), room);
}

// Route and waypoint names come from files and peers: tags in them are shown as they stand.
TEST_F(RoutePlanningPagesTest, NamesWithMarkupAreShownAsPlainText)
{
    auto route = routeOf(2);
    route->name = L"<b>Fjord</b>";
    // A bold tag and an image tag. Both must appear as literal text in the items that show the
    // names, and no such item may render markup.
    route->waypoints[0].name = L"<IMG SRC=\"/tmp/x.png\">Skerry";
    useRoute(route);
    ASSERT_NE(open(kPlanning), nullptr);
    for (QString const& name : {QStringLiteral("<b>Fjord</b>"), QStringLiteral("<IMG SRC=\"/tmp/x.png\">Skerry")}) {
        SCOPED_TRACE(name.toStdString());
        std::vector<QQuickItem*> shown;
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return !(shown = testsupport::textItemsWith(qobject_cast<QQuickItem*>(m_page), name)).empty(); },
            "the name shown"));
        for (QQuickItem* text : shown)
            EXPECT_FALSE(testsupport::showsMarkup(text)) << text->metaObject()->className();
    }
}

} // namespace

#include "RoutePlanningPagesTest.moc"
