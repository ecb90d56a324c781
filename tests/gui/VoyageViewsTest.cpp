// The views of the active voyage over a stand-in summary model: the duration label, the strip's
// leg table, popup, zoom and own ship on the bar, the "Route" page's texts, and the cross-track
// channel's scale, ruler, ship and cross-track text. Each loads without a warning.

#include "FakeVoyage.h"
#include "SettingsPagesFixture.h"

#include "settings/VesselSettings.h"

#include <TextLayout.h>

#include <QJSEngine>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using guitest::FakeOwnShip;
using guitest::FakeVoyageModel;
using guitest::FakeVoyageProcessor;
using guitest::kNaN;
using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::VesselSettings;
using Row = FakeVoyageModel::Row;

// Puts the three objects the views bind to into the root context before any view is created. Each
// test keeps at most one view at a time in m_page.
class VoyageViewsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("VoyageModel", &m_model);
        context->setContextProperty("VoyageProcessor", &m_processor);
        context->setContextProperty("OwnShip", &m_ship);
    }
    void TearDown() override
    {
        // The view is deleted before the context properties are cleared, so its bindings never
        // evaluate against null names.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"VoyageModel", "VoyageProcessor", "OwnShip"})
            context->setContextProperty(name, nullptr);
        SettingsPagesFixture::TearDown();
    }
    QObject* createView(char const* file, QVariantMap const& properties)
    {
        // The properties are applied at creation, so the view knows its size and inputs from its
        // first layout.
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Voyage/") + file, properties);
        EXPECT_NE(m_page, nullptr) << file;
        return m_page;
    }
    // A voyage of three waypoints over 10 NM, the middle one with a stay.
    void startVoyage(int stay = 3725)
    {
        Row first;
        first.distance = 4.0;
        first.course = 45.0;
        first.name = QStringLiteral("HAUGESUND");
        Row middle;
        // Each row's startDistance is the sum of the distances before it, here 0, 4 and 10. This
        // puts the marks at miles 0, 4 and 10 of the 10-mile voyage.
        middle.startDistance = 4.0;
        middle.distance = 6.0;
        middle.course = 90.0;
        // The default 3725 s is 1 h 2 min 5 s, which the table shows as "00d 01h 02min" with the
        // seconds dropped.
        middle.stayTime = stay;
        middle.diffCourse = 45;
        Row last;
        last.startDistance = 10.0;
        // An empty QVariant gives the last waypoint no speed, which the views show as N/D.
        last.speed = QVariant();
        last.name = QStringLiteral("BERGEN");
        m_model.m_voyageDistance = 10.0;
        // The middle entry holds a number instead of a name, and the views show it as "WP 2".
        m_model.m_wpList = QStringList{QStringLiteral("HAUGESUND"), QStringLiteral("2"), QStringLiteral("BERGEN")};
        m_model.m_name = QStringLiteral("Coastal");
        m_model.setRows({first, middle, last});
        // The processor is activated last, so the views see a complete model when the voyage
        // starts.
        m_processor.setActive(true);
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    double number(char const* name) const { return m_page->property(name).toDouble(); }
    // Clicks an item at a share of its width (marks at the strip's ends lie half outside it).
    void clickAt(char const* name, double share)
    {
        auto* item = qobject_cast<QQuickItem*>(child(name));
        ASSERT_NE(item, nullptr);
        // A share of 0.25 or 0.75 keeps the click on the half of an end mark that lies inside the
        // strip.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() * share, item->height() / 2)).toPoint());
    }
    FakeVoyageModel m_model;
    FakeVoyageProcessor m_processor;
    FakeOwnShip m_ship;
};

TEST_F(VoyageViewsTest, TheDurationLabelGivesTheTwoLargestUnits)
{
    struct Case {
        int seconds;
        char const* text;
    };
    // The label moves to a larger unit only once the value passes a whole one of it. So 60 s stays
    // "60 s" and 3600 s stays "60 m 0 s", while 61 s and 3660 s switch to the larger pair.
    for (Case const c : {Case{0, "0 s"}, Case{60, "60 s"}, Case{61, "1 m 1 s"}, Case{3600, "60 m 0 s"},
                         Case{3660, "1 h 1 m"}, Case{86400, "24 h 0 m"}, Case{90000, "1 d 1 h"}}) {
        SCOPED_TRACE(c.seconds);
        createView("RITimeLabel.qml", {{"timeSeconds", c.seconds}});
        EXPECT_EQ(m_page->property("text").toString(), c.text);
        // Each case gets a fresh label, so no case depends on the property changes of the one
        // before.
        delete m_page;
        m_page = nullptr;
    }
}

// The strip: a bar 800 pixels wide with room for its popup above it.
class VoyageStripTest : public VoyageViewsTest {
protected:
    // Placing the strip at y 500 leaves room above it, where the popup sits at a negative y.
    QObject* strip(int width = 800) { return createView("VoyageWidget.qml", {{"y", 500}, {"width", width}}); }
    // Where so many miles from the start stand on the 800-wide strip: the route runs between insets
    // of 13 (half a mark and a margin), while the table shows 45 more on the left for the row names
    // and 110 more on the right for the last waypoint's column.
    static double place(double miles, bool expanded = false)
    {
        // Collapsed, each mile takes (800 − 26) / 10 = 77.4 px, so mile 4 stands at 13 + 309.6 =
        // 322.6. Expanded, each mile takes (800 − 58 − 123) / 10 = 61.9 px, so mile 4 stands at
        // 305.6 and mile 10 at 677.
        double const left = expanded ? 58.0 : 13.0;
        double const right = expanded ? 123.0 : 13.0;
        return left + miles * (800.0 - left - right) / 10.0;
    }
    QRectF sceneRect(QObject* object) const
    {
        auto* item = qobject_cast<QQuickItem*>(object);
        // A null or non-item object gives an empty rect, so a missing child fails the comparisons
        // instead of crashing the test.
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
};

TEST_F(VoyageStripTest, TheStripTakesRoomOnlyDuringAVoyage)
{
    ASSERT_NE(strip(), nullptr);
    // Before a voyage the strip is 0 high and takes no room. 26 is the height of the collapsed bar
    // and 180 the height of the bar with its table.
    EXPECT_EQ(number("height"), 0.0);
    startVoyage();
    EXPECT_EQ(number("height"), 26.0);
    EXPECT_EQ(number("voyageDistance"), 10.0);
    // Each click on the bar area toggles the table, open and then closed.
    click("voyageBarArea");
    EXPECT_TRUE(m_page->property("isExpanded").toBool());
    EXPECT_EQ(number("height"), 180.0);
    click("voyageBarArea");
    EXPECT_FALSE(m_page->property("isExpanded").toBool());
}

TEST_F(VoyageStripTest, AStayReadsInDaysHoursAndMinutesInTheTableAndThePopup)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage(3725);
    m_page->setProperty("isExpanded", true);
    QObject* leg = child("voyageLeg1");
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(testsupport::findItem(qobject_cast<QQuickItem*>(leg), "legStay")->property("text").toString(),
              "00d 01h 02min");
    // The column spans its leg on the bar's scale; the last waypoint, which starts no leg, has its
    // column beyond the route's end, without a course or a distance.
    EXPECT_NEAR(leg->property("x").toDouble(), place(4.0, true), 1e-9);
    // On the expanded scale the middle leg runs from 305.6 to 677, a width of 371.4.
    EXPECT_NEAR(leg->property("width").toDouble(), place(10.0, true) - place(4.0, true), 1e-9);
    auto* last = qobject_cast<QQuickItem*>(child("voyageLeg2"));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isVisible());
    EXPECT_NEAR(last->x(), place(10.0, true), 1e-9);
    // The last column runs from 677 to 787, which is the 110 pixels before the right inset of 13.
    EXPECT_NEAR(last->x() + last->width(), 800.0 - 13.0, 1e-9);
    EXPECT_EQ(testsupport::findItem(last, "legName")->property("text").toString(), "BERGEN");
    EXPECT_EQ(testsupport::findItem(last, "legCourse")->property("text").toString(), "N/D");
    EXPECT_EQ(testsupport::findItem(last, "legDistance")->property("text").toString(), "N/D");
    // The first waypoint has no stay, an unnamed one its number.
    EXPECT_EQ(testsupport::findItem(qobject_cast<QQuickItem*>(child("voyageLeg0")), "legStay")->property("text").toString(),
              "N/D");
    EXPECT_EQ(testsupport::findItem(qobject_cast<QQuickItem*>(leg), "legName")->property("text").toString(), "WP 2");

    click("voyageMark1");
    EXPECT_FALSE(m_page->property("isExpanded").toBool()); // a mark closes the table
    EXPECT_TRUE(visible("voyagePopup"));
    EXPECT_EQ(text("popupStay"), "ST: 00d 01h 02m");
    EXPECT_EQ(text("popupName"), "WP 2");
    // The popup sits above the strip, centred over its mark.
    EXPECT_NEAR(child("voyagePopup")->property("x").toDouble(), place(4.0) - 100.0, 1e-9);
    EXPECT_LT(child("voyagePopup")->property("y").toDouble(), 0.0);
}

TEST_F(VoyageStripTest, TheTablesArrowsPointAlongTheLegsCourses)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage();
    m_page->setProperty("isExpanded", true);
    struct Case {
        char const* leg;
        double course;
    };
    for (Case const c : {Case{"voyageLeg0", 45.0}, Case{"voyageLeg1", 90.0}}) {
        SCOPED_TRACE(c.leg);
        // Each arrow's rotation equals its leg's course in degrees: 45 for the first leg and 90
        // for the second.
        QQuickItem* arrow = testsupport::findItem(qobject_cast<QQuickItem*>(child(c.leg)), "legCourseArrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_DOUBLE_EQ(arrow->rotation(), c.course);
    }
}

TEST_F(VoyageStripTest, TheDepthAndSpeedBarsNameWhatAFullBarStandsFor)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage();
    m_page->setProperty("isExpanded", true);
    // The stand-in model's largest depth is 100 m, its largest planned speed 20 kn.
    for (char const* leg : {"voyageLeg0", "voyageLeg2"}) {
        SCOPED_TRACE(leg);
        auto* column = qobject_cast<QQuickItem*>(child(leg));
        ASSERT_NE(column, nullptr);
        QQuickItem* depth = testsupport::findItem(column, "legDepthScale");
        QQuickItem* speed = testsupport::findItem(column, "legSpeedScale");
        ASSERT_NE(depth, nullptr);
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(depth->property("text").toString(), "max 100.0 m");
        EXPECT_EQ(speed->property("text").toString(), "max 20.0 kn");
        // The label fits its bar.
        EXPECT_LE(depth->property("implicitWidth").toDouble(), depth->parentItem()->width());
    }
}

TEST_F(VoyageStripTest, TheDepthBarsFollowDepthsThatArriveAfterTheTableOpened)
{
    ASSERT_NE(strip(), nullptr);
    // A maximum of 0 means no depths are known when the table opens.
    m_model.m_maxDepth = 0.0;
    startVoyage();
    m_page->setProperty("isExpanded", true);
    auto* column = qobject_cast<QQuickItem*>(child("voyageLeg1"));
    ASSERT_NE(column, nullptr);
    QQuickItem* scale = testsupport::findItem(column, "legDepthScale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->property("text").toString(), "max 0.0 m");
    // The middle leg's 30 m is also the new maximum, so its bar fills completely with a share of
    // 1.0.
    m_model.setDepths({12.0, 30.0, 8.0}, 30.0);
    EXPECT_EQ(testsupport::findItem(column, "legDepth")->property("text").toString(), "30.0 m");
    EXPECT_EQ(scale->property("text").toString(), "max 30.0 m");
    EXPECT_DOUBLE_EQ(scale->parentItem()->property("share").toDouble(), 1.0);
}

TEST_F(VoyageStripTest, TheLastWaypointStartsNoLegAndHasNoSpeed)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage();
    m_page->setProperty("isExpanded", true);
    auto* last = qobject_cast<QQuickItem*>(child("voyageLeg2"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(testsupport::findItem(last, "legSpeed")->property("text").toString(), "N/D");
    // With no speed, the bar and its scale are hidden rather than showing a maximum next to N/D.
    EXPECT_FALSE(testsupport::findItem(last, "legSpeedScale")->parentItem()->isVisible());
    click("voyageMark2");
    EXPECT_EQ(text("popupSpeed"), "SPD: N/D");
    EXPECT_EQ(text("popupDistance"), "DIST: N/D");
    EXPECT_EQ(text("popupCourse"), "Course: N/D");
}

TEST_F(VoyageStripTest, ASecondClickOnTheSelectedMarkClosesThePopupAndABarClickClosesIt)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage();
    // Mark 2 lies half outside the strip's right end, so the click falls at a quarter of the
    // mark's width.
    clickAt("voyageMark2", 0.25);
    EXPECT_EQ(m_page->property("selectedPoint").toInt(), 2);
    EXPECT_EQ(text("popupName"), "BERGEN");
    // At the right edge the popup stays inside the strip.
    EXPECT_DOUBLE_EQ(child("voyagePopup")->property("x").toDouble(), 600.0);
    clickAt("voyageMark2", 0.25);
    EXPECT_EQ(m_page->property("selectedPoint").toInt(), -1);
    EXPECT_FALSE(visible("voyagePopup"));

    // Mark 0 lies half outside the left end, and clamping puts the popup at x 0.
    clickAt("voyageMark0", 0.75);
    EXPECT_DOUBLE_EQ(child("voyagePopup")->property("x").toDouble(), 0.0);
    click("voyageMark1");
    EXPECT_EQ(m_page->property("selectedPoint").toInt(), 1);
    // Clicking the popup itself also clears the selection.
    click("voyagePopup");
    EXPECT_EQ(m_page->property("selectedPoint").toInt(), -1);
    click("voyageMark1");
    // A bar click while a mark is selected clears the selection and toggles the table. The mark
    // click had closed the table, so this click opens it.
    click("voyageBarArea");
    EXPECT_EQ(m_page->property("selectedPoint").toInt(), -1);
    EXPECT_TRUE(m_page->property("isExpanded").toBool());
}

TEST_F(VoyageStripTest, TheWheelZoomsInHalfStepsBetweenOneAndTwenty)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage();
    struct Case {
        double before;
        int delta;
        double after;
    };
    // Each 120 units of wheel delta change the scale by 0.5, clamped to 1 to 20. Zooming out at 1
    // or in at 20 leaves the scale as it was.
    for (Case const c : {Case{1, -120, 1}, Case{1.5, -120, 1}, Case{1, 120, 1.5}, Case{20, 120, 20}, Case{20, -120, 19.5}}) {
        SCOPED_TRACE(c.before);
        m_page->setProperty("scale", c.before);
        wheel("voyageBar", c.delta, 400);
        EXPECT_DOUBLE_EQ(number("scale"), c.after);
    }
    // Back at 1 the whole route fits the strip again.
    m_page->setProperty("scale", 1.5);
    wheel("voyageBar", -120, 400);
    // At scale 1 the content is the strip's full 800 wide and is not scrolled.
    EXPECT_DOUBLE_EQ(child("voyageBar")->property("contentX").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(child("voyageBar")->property("contentWidth").toDouble(), 800.0);
    // Zoomed in about the pointer: the point under it stays where it was.
    wheel("voyageBar", 120, 200);
    EXPECT_DOUBLE_EQ(child("voyageBar")->property("contentX").toDouble(), 100.0);
}

TEST_F(VoyageStripTest, OwnShipStandsWhereTheSailedPartEndsUnlessTheRemainderExceedsTheRoute)
{
    ASSERT_NE(strip(), nullptr);
    startVoyage();
    struct Case {
        double remaining;
        bool shown;
        double shipCentre;
    };
    // The sailed distance is 10 minus the remainder. A remainder of 4 puts the ship at place(6) =
    // 477.4. A remainder of 12 exceeds the route and NaN is unknown, so in both the ship hides and
    // voyageToGo goes to the start. Exactly 10 shows the ship at the start.
    for (Case const c : {Case{4.0, true, place(6.0)}, Case{12.0, false, place(0.0)}, Case{kNaN, false, place(0.0)},
                         Case{10.0, true, place(0.0)}}) {
        SCOPED_TRACE(c.remaining);
        m_model.m_distanceToEnd = c.remaining;
        emit m_model.voyageParametersChanged();
        EXPECT_EQ(visible("voyageShip"), c.shown);
        if (c.shown) {
            auto* ship = child("voyageShip");
            EXPECT_NEAR(ship->property("x").toDouble() + ship->property("width").toDouble() / 2, c.shipCentre, 1e-9);
        }
        // voyageToGo is checked in every case, but the ship only where it is shown.
        EXPECT_NEAR(child("voyageToGo")->property("x").toDouble(), c.shipCentre, 1e-9);
    }
}

TEST_F(VoyageStripTest, TheShipShowsWhenTheRouteArrivesAfterTheVoyageStartedAndStandsOutFromTheStrip)
{
    ASSERT_NE(strip(), nullptr);
    // The processor announces the voyage before the model holds the route.
    m_processor.setActive(true);
    startVoyage();
    m_model.m_distanceToEnd = 4.0;
    emit m_model.voyageParametersChanged();
    ASSERT_TRUE(visible("voyageShip"));
    auto* ship = qobject_cast<QQuickItem*>(child("voyageShip"));
    EXPECT_NEAR(ship->x() + ship->width() / 2, place(6.0), 1e-9);
    // The collapsed strip is high enough for the whole mark, drawn in a colour that reads on it.
    QRectF const bar = sceneRect(child("voyageRouteBar"));
    // The ship's whole scene rectangle must lie within the collapsed route bar.
    EXPECT_TRUE(bar.contains(ship->mapRectToScene(QRectF(0, 0, ship->width(), ship->height()))));
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        QColor const background = harness.evaluate("styles.voyageWidget.colorBackground").value<QColor>();
        // The ship's colour must reach a contrast ratio of 3.0 against the background in each of
        // the three palettes.
        EXPECT_GE(testsupport::contrastRatio(ship->property("color").value<QColor>(), background), 3.0) << palette;
    }
    // Restores palette 0, since the loop left palette 2 set.
    harness.setPalette(0);
}

// The strip's width on 1920- and 1280-wide screens (the bar on the left and the side column taken).
class VoyageStripWidthTest : public VoyageStripTest, public ::testing::WithParamInterface<int> {};

TEST_P(VoyageStripWidthTest, TheLegsAndMarksStayWithinTheStripAndClearOfTheRowNames)
{
    int const width = GetParam();
    ASSERT_NE(strip(width), nullptr);
    startVoyage();
    m_model.m_distanceToEnd = 10.0;
    emit m_model.voyageParametersChanged();
    QRectF const whole = sceneRect(m_page);
    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded);
        m_page->setProperty("isExpanded", expanded);
        // Both end marks and the ship must stay inside the strip, collapsed and expanded.
        for (char const* mark : {"voyageMark0", "voyageMark1", "voyageMark2", "voyageShip"}) {
            QRectF const shown = sceneRect(child(mark));
            EXPECT_GE(shown.left(), whole.left()) << mark;
            EXPECT_LE(shown.right(), whole.right()) << mark;
        }
        if (!expanded)
            continue;
        // The right edge of the row-name header is the left bound for every mark, column and value
        // in the table.
        double const names = sceneRect(child("voyageTableHeader")).right();
        EXPECT_GE(sceneRect(child("voyageMark0")).left(), names);
        for (char const* leg : {"voyageLeg0", "voyageLeg1", "voyageLeg2"}) {
            QRectF const column = sceneRect(child(leg));
            EXPECT_GE(column.left(), names) << leg;
            EXPECT_LE(column.right(), whole.right()) << leg;
            // Each value of the column stands in it, clear of the row names.
            for (testsupport::ShownText const& text : testsupport::shownTexts(qobject_cast<QQuickItem*>(child(leg)))) {
                EXPECT_GE(text.painted.left(), names) << text.text.toStdString();
                // Half a pixel is allowed for painted text whose right edge falls on a fractional
                // coordinate.
                EXPECT_LE(text.painted.right(), whole.right() + 0.5) << text.text.toStdString();
            }
        }
    }
}

// Every test of VoyageStripWidthTest runs once at each of these two widths.
INSTANTIATE_TEST_SUITE_P(Screens, VoyageStripWidthTest, ::testing::Values(1850, 1060));

class VoyagePageTest : public VoyageViewsTest {
protected:
    // Each call creates a fresh 300 × 450 view and makes it m_page.
    QObject* page() { return createView("VoyageInfoWidget.qml", {{"width", 300}, {"height", 450}}); }
    // Tests assign m_model's fields and then call this so the views read them again.
    void parameters() { emit m_model.voyageParametersChanged(); }
};

TEST_F(VoyagePageTest, TheEtaIsNamedTheEndsAndHasNoZoneWithoutTheTimeSettings)
{
    startVoyage();
    m_model.m_etaTime = QStringLiteral("14:05");
    m_model.m_etaDate = QStringLiteral("05.11.2026");
    ASSERT_NE(page(), nullptr);
    // The route end's arrival, under the waypoint steered for: named as the end's.
    EXPECT_EQ(text("voyageEtaTitle"), "ETA at end");
    EXPECT_EQ(text("voyageEtaTime"), "14:05");
    EXPECT_EQ(text("voyageEtaDate"), "05.11.2026");
    EXPECT_EQ(text("voyageEtaZone"), "");
    EXPECT_EQ(text("voyageRouteName"), "Coastal");
}

TEST_F(VoyagePageTest, DistancesReadInNauticalMilesOrKilometresAndMetres)
{
    startVoyage();
    m_model.m_nextWpIndex = 1;
    ASSERT_NE(page(), nullptr);
    struct Case {
        int unit;
        double miles;
        char const* text;
    };
    // In the metric mode, values under 1 km read in whole metres. 0.5 NM is 926 m, and 0.539 NM is
    // 998.2 m, shown as 998 m. 2 NM is 3704 m, shown as 3.7 km.
    for (Case const c : {Case{1, 0.5, "926 m"}, Case{1, 2.0, "3.7 km"}, Case{0, 2.0, "2.0 NM"}, Case{0, kNaN, "N/D"},
                         Case{1, 0.539, "998 m"}}) {
        SCOPED_TRACE(c.miles);
        ecs()->setSetting(EcsSettings::UNITS_DISTANCE, c.unit);
        m_model.m_nextLegDistance = c.miles;
        m_model.m_distanceToWol = c.miles;
        parameters();
        EXPECT_EQ(text("voyageNextLegDistance"), c.text);
        EXPECT_EQ(text("voyageDistanceToWol"), c.text);
    }
    // Passed of the total follows the unit at once.
    m_model.m_distanceToEnd = 6.0;
    parameters();
    // The passed distance is 10 − 6 = 4 NM. In kilometres that is 4 × 1.852 = 7.4 of 10 × 1.852 =
    // 18.5, and the setting alone updates it without another parameters() call.
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 0);
    EXPECT_EQ(text("voyagePassed"), "4.0 NM/10.0 NM");
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    EXPECT_EQ(text("voyagePassed"), "7.4 km/18.5 km");
}

TEST_F(VoyagePageTest, PassedDistanceStaysWithinTheVoyageAndBearingsWithinATurn)
{
    startVoyage();
    m_model.m_nextWpIndex = 1;
    ASSERT_NE(page(), nullptr);
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 0);
    struct Case {
        double toEnd;
        double bearing;
        char const* passed;
        char const* bearingText;
    };
    // At the start the distance to the end can read a little more than the voyage's length.
    for (Case const c : {Case{6.0, 45.0, "4.0 NM/10.0 NM", "45.0°"}, Case{10.02, -6.3, "0.0 NM/10.0 NM", "353.7°"},
                         Case{12.0, 359.96, "0.0 NM/10.0 NM", "0.0°"}, Case{-0.5, 365.5, "10.0 NM/10.0 NM", "5.5°"}}) {
        // The passed distance is clamped to 0..10, so 10.02 to go gives −0.02 and reads 0.0, and
        // −0.5 gives 10.5 and reads 10.0. Bearings wrap into a turn: −6.3 reads 353.7, 365.5 reads
        // 5.5, and 359.96 rounds to 360.0 and reads 0.0.
        SCOPED_TRACE(c.toEnd);
        m_model.m_distanceToEnd = c.toEnd;
        m_model.m_bearing = c.bearing;
        parameters();
        EXPECT_EQ(text("voyagePassed"), c.passed);
        EXPECT_EQ(text("voyageBearingToWp"), QString::fromUtf8(c.bearingText));
    }
}

TEST_F(VoyagePageTest, TheTimeToTheWheelOverLineIsTheModelsOrNotKnown)
{
    startVoyage();
    ASSERT_NE(page(), nullptr);
    struct Case {
        int seconds;
        char const* text;
    };
    // 4000 s is 1 h 6 m 40 s, shown as "1 h 6 m". −1 switches to the N/D text, while 0 is a known
    // time that reads "0 s".
    for (Case const c : {Case{300, "5 m 0 s"}, Case{-1, "N/D"}, Case{0, "0 s"}, Case{4000, "1 h 6 m"}}) {
        SCOPED_TRACE(c.seconds);
        m_model.m_secsToWol = c.seconds;
        // The time to the end follows the same value but never goes below 0 in this loop, so the
        // remaining time stays known until the case below.
        m_model.m_secsToEnd = c.seconds < 0 ? 0 : c.seconds;
        parameters();
        bool const known = c.seconds >= 0;
        EXPECT_EQ(visible("voyageTimeToWol"), known);
        EXPECT_EQ(visible("voyageTimeToWolMissing"), !known);
        EXPECT_EQ(text(known ? "voyageTimeToWol" : "voyageTimeToWolMissing"), c.text);
    }
    // The last case left m_secsToEnd at 4000.
    EXPECT_EQ(text("voyageRemainingTime"), "1 h 6 m");

    // Own ship's position lost: the time to the end is not known either.
    m_model.m_secsToEnd = -1;
    parameters();
    EXPECT_FALSE(visible("voyageRemainingTime"));
    EXPECT_TRUE(visible("voyageRemainingTimeMissing"));
    EXPECT_EQ(text("voyageRemainingTimeMissing"), "N/D");
}

TEST_F(VoyagePageTest, OnTheLastLegTheRightPartOnlyMarksTheEnd)
{
    startVoyage();
    m_model.m_wpIndex = 0;
    m_model.m_nextWpIndex = 1;
    m_model.m_currentLeg = 350.0;
    m_model.m_nextLeg = 20.0;
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(visible("voyageEndOfRoute"));
    EXPECT_TRUE(visible("voyageNextWaypoint"));
    EXPECT_EQ(text("voyageNextWaypointName"), "BERGEN");
    EXPECT_EQ(child("voyageWaypointSelector")->property("currentIndex").toInt(), 1);

    // With the next waypoint at index 2, the last of the three, the right part only marks the end.
    m_model.m_wpIndex = 1;
    m_model.m_nextWpIndex = 2;
    parameters();
    EXPECT_TRUE(visible("voyageEndOfRoute"));
    EXPECT_FALSE(visible("voyageNextWaypoint"));
    EXPECT_EQ(text("voyageEndOfRoute"), "End of active route");
    // It reads whole within the right part, also where that is narrower than its line: on the
    // bridge it ran out of the panel and over the left part.
    qobject_cast<QQuickItem*>(page())->parentItem()->setWidth(180);
    auto* end = qobject_cast<QQuickItem*>(child("voyageEndOfRoute"));
    ASSERT_NE(end, nullptr);
    // The text is centred in its item, so its drawn part is contentWidth wide around the item's
    // middle. Mapping that part into the parent checks it against the parent's edges.
    QRectF const drawn = end->mapRectToItem(end->parentItem(),
                                            QRectF(end->width() / 2 - end->property("contentWidth").toDouble() / 2, 0,
                                                   end->property("contentWidth").toDouble(), end->height()));
    EXPECT_GE(drawn.left(), 0.0);
    EXPECT_LE(drawn.right(), end->parentItem()->width());
    EXPECT_EQ(child("voyageWaypointSelector")->property("currentIndex").toInt(), 2);
    // The turn from 350° to 20° is 30° to starboard.
    EXPECT_DOUBLE_EQ(number("arrowRotation"), 30.0);
    EXPECT_EQ(text("voyageLegBearing"), QString::fromUtf8("350.0°"));

    // Choosing a waypoint restarts the voyage towards it.
    QMetaObject::invokeMethod(child("voyageWaypointSelector"), "activated", Q_ARG(int, 0));
    EXPECT_EQ(m_model.selected, std::vector<uint>{0});
}

TEST_F(VoyagePageTest, TheFirstLegsCoursesArriveWithTheFirstParameters)
{
    startVoyage();
    ASSERT_NE(page(), nullptr);
    // Before any parameters arrive no leg course is known, so the bearing reads N/D.
    EXPECT_EQ(text("voyageLegBearing"), "N/D");
    m_model.m_nextWpIndex = 1;
    m_model.m_currentLeg = 45.0;
    m_model.m_nextLeg = 90.0;
    parameters();
    EXPECT_EQ(text("voyageLegBearing"), QString::fromUtf8("45.0°"));
    EXPECT_EQ(text("voyageNextBearing"), QString::fromUtf8("90.0°"));
    EXPECT_DOUBLE_EQ(number("arrowRotation"), 45.0);
}

TEST_F(VoyagePageTest, TheHeaderShowsTheRoutesCheckStatus)
{
    struct Case {
        int status;
        char const* file;
    };
    // Status 9 shows Cross.png, the same image as 0.
    for (Case const c : {Case{0, "Cross.png"}, Case{1, "Check.png"}, Case{4, "FlashRed.png"}, Case{9, "Cross.png"}}) {
        SCOPED_TRACE(c.status);
        m_model.m_checkStatus = c.status;
        // Each round first makes the processor inactive, so startVoyage activates it again with
        // the new status already in the model.
        m_processor.setActive(false);
        startVoyage();
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(child("voyageCheckStatus")->property("source").toUrl().toString(),
                  QStringLiteral("qrc:/common/images/Routes/Day/") + c.file);
        delete m_page;
        m_page = nullptr;
    }
    // The end of the voyage clears the route.
    ASSERT_NE(page(), nullptr);
    // The view created just above starts during an active voyage. Turning the processor off must
    // empty the route name and the waypoint list.
    m_processor.setActive(false);
    EXPECT_EQ(text("voyageRouteName"), "");
    EXPECT_EQ(child("voyageWaypointSelector")->property("count").toInt(), 0);
}

// Interrupts the QML engine's JavaScript when the guarded step takes longer than the limit, so
// that a loop that would never end fails the test instead of hanging it.
class JavaScriptTimeLimit {
public:
    // The watcher thread starts at once and waits up to limit for m_finished. wait_for with a
    // predicate returns false only when the time ran out with m_finished still false, and only
    // then is the engine interrupted.
    JavaScriptTimeLimit(QJSEngine* engine, std::chrono::milliseconds limit)
        : m_engine(engine)
        , m_watch([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; }))
                m_engine->setInterrupted(true);
        })
    {
    }
    ~JavaScriptTimeLimit()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // m_finished is set under the mutex before the notify, so the watcher cannot miss the
            // wake-up between testing the predicate and starting to wait.
            m_finished = true;
        }
        m_done.notify_one();
        // After the join the watcher can no longer interrupt, so the reset below is final.
        m_watch.join();
        // Cleared so that later JavaScript in the engine is not cut off by this guard's interrupt.
        m_engine->setInterrupted(false);
    }

private:
    QJSEngine* m_engine;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last because members are initialised in declaration order. The thread therefore
    // starts only after the mutex, the condition variable and the flag it uses exist.
    std::thread m_watch;
};

class RouteChannelTest : public VoyageViewsTest {
protected:
    QObject* channel(double width = 400)
    {
        // The width sets the pixels available for the viewport across the leg.
        return createView("RouteChannelWidget.qml", {{"width", width}, {"height", 35}});
    }
    // Parameters on a new leg: the channel takes a leg's limits when the leg changes.
    void leg(double xtd, double port, double starboard)
    {
        m_model.m_xtd = xtd;
        m_model.m_xtdPort = port;
        m_model.m_xtdStbd = starboard;
        m_model.m_currentLeg = 0.0;
        // Incrementing wpIndex makes every call a leg change, which is when the channel takes the
        // new limits.
        m_model.m_wpIndex = ++m_legs;
        emit m_model.voyageParametersChanged();
    }
    int m_legs = 0;
    int rulerTicks() const { return child("channelRuler")->property("count").toInt(); }
};

TEST_F(RouteChannelTest, TheViewShowsTheLargerSideAndTheRulerStepsInRoundUnits)
{
    ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 1);
    startVoyage();
    ASSERT_NE(channel(), nullptr);
    leg(0.05, 0.1, 0.2);
    // The viewport adds a tenth to each side, so port 0.1 gives 0.11 and starboard 0.2 gives 0.22.
    // 400 px over 0.33 NM is 1212.1, floored to 1212 pixels per mile.
    EXPECT_NEAR(number("leftViewportDistanceFromLag"), 0.11, 1e-12);
    EXPECT_NEAR(number("rightViewportDistanceFromLag"), 0.22, 1e-12);
    EXPECT_EQ(m_page->property("pixelsInMile").toInt(), 1212);
    // With metres as the unit, the ruler's major step is 100 m.
    EXPECT_NEAR(number("majorStep") * 1852, 100.0, 1e-9);
    EXPECT_GT(rulerTicks(), 0);
    EXPECT_TRUE(visible("channelDrawing"));

    // In cables 2.2 is beyond the steps: no ruler.
    ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 0);
    EXPECT_EQ(number("majorStep"), 0.0);
    EXPECT_EQ(rulerTicks(), 0);

    // Smaller sides take smaller steps; the labels follow the unit.
    leg(0.0, 0.03, 0.03);
    // 0.03 × 1.1 = 0.033 NM, which is 0.33 cables per side. The step of 0.012 NM is 0.12 cables.
    EXPECT_NEAR(number("majorStep") * 10, 0.12, 1e-12); // for 0.33 cables
    ASSERT_GT(rulerTicks(), 0);
}

TEST_F(RouteChannelTest, TheHullOutsideTheLimitsTakesTheAlertColour)
{
    startVoyage();
    m_ship.setCourses(0.0, 0.0);
    ASSERT_NE(channel(), nullptr);
    // The ship lies 0.3 NM to port, beyond the 0.1 limit. The port side widens to 0.3 × 1.1 = 0.33
    // to keep the ship in view, and the hull takes the alert colour.
    leg(-0.3, 0.1, 0.1);
    EXPECT_NEAR(number("leftViewportDistanceFromLag"), 0.33, 1e-12);
    EXPECT_NEAR(number("rightViewportDistanceFromLag"), 0.11, 1e-12);
    EXPECT_FALSE(m_page->property("isShipNormal").toBool());
    QVariant const alert = harness.evaluate("styles.channelWidget.colorShipAlert");
    QVariant const normal = harness.evaluate("styles.channelWidget.colorShipBorder");
    EXPECT_EQ(child("channelShipBand")->property("color"), alert);
    // 0.02 NM lies within both limits, so the hull returns to the border colour.
    leg(0.02, 0.1, 0.1);
    EXPECT_TRUE(m_page->property("isShipNormal").toBool());
    EXPECT_EQ(child("channelShipBand")->property("color"), normal);
}

TEST_F(RouteChannelTest, TheShipWidthFollowsTheCourseAcrossTheLegAndKeepsItsLastValueWithoutOne)
{
    VesselSettings* vessel = m_owner->vesselSettings();
    // A 60 plus B 40 gives a length of 100 m, and C 6 plus D 14 a beam of 20 m.
    vessel->setSetting(VesselSettings::VESSEL_CCRP_A, 60);
    vessel->setSetting(VesselSettings::VESSEL_CCRP_B, 40);
    vessel->setSetting(VesselSettings::VESSEL_CCRP_C, 6);
    vessel->setSetting(VesselSettings::VESSEL_CCRP_D, 14);
    startVoyage();
    ASSERT_NE(channel(), nullptr);
    leg(0.0, 0.1, 0.1);
    struct Case {
        double heading;
        double course;
        double metres; // across the leg of course 0
    };
    // The leg's course is 0. Heading 90 turns the 100 m length across the leg. Heading 361 with
    // course 0 gives the 20 m beam. The next two cases keep that 20. Heading 180 with course 90
    // gives 20, so the heading is taken before the course.
    for (Case const c : {Case{90, 361, 100}, Case{361, 0, 20}, Case{361, 361, 20}, Case{kNaN, 361, 20}, Case{180, 90, 20}}) {
        SCOPED_TRACE(c.heading);
        m_ship.setCourses(c.heading, c.course);
        EXPECT_NEAR(number("shipWidth") * 1852, c.metres, 1e-9);
    }
    // The hull's centre lies 4 m to starboard of the CCRP when the ship heads along the leg.
    m_ship.setCourses(0, 0);
    // (14 − 6) / 2 = 4 m is how far the hull's centre lies to starboard of the CCRP.
    EXPECT_NEAR(number("ccrpOffset") * 1852, 4.0, 1e-9);
    EXPECT_NEAR(number("shipDiffAngle"), 0.0, 1e-12);
    // A new beam is taken at once.
    vessel->setSetting(VesselSettings::VESSEL_CCRP_D, 24);
    // D 24 with C 6 makes a beam of 30 m, taken without another parameters signal.
    EXPECT_NEAR(number("shipWidth") * 1852, 30.0, 1e-9);
}

TEST_F(RouteChannelTest, TheScaleIsWholePixelsPerMile)
{
    startVoyage();
    ASSERT_NE(channel(400), nullptr);
    leg(0.0, 0.15 / 1.1, 0.15 / 1.1);
    // Each side's 0.15/1.1 widens to 0.15, which is 0.3 NM in all. 400 / 0.3 = 1333.3, floored to
    // 1333.
    EXPECT_EQ(m_page->property("pixelsInMile").toInt(), 1333);
    // Own ship at its cross-track distance right of the route line.
    leg(0.05, 0.15 / 1.1, 0.15 / 1.1);
    // The route line lies 0.15 NM from the left edge and the ship 0.05 NM right of it, both scaled
    // by the whole pixels per mile.
    EXPECT_NEAR(child("channelShip")->property("x").toDouble(),
                (0.15 + 0.05) * m_page->property("pixelsInMile").toInt(), 1e-9);
}

// Own ship's position lost: the model's cross-track distance is NaN. The channel keeps the leg and
// its limits, but neither a figure nor a ship; both come back with the position.
TEST_F(RouteChannelTest, WithoutOwnShipsPositionTheChannelShowsNoCrossTrackDistanceAndNoShip)
{
    ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 1);
    startVoyage();
    m_ship.setCourses(0.0, 0.0);
    ASSERT_NE(channel(), nullptr);
    leg(-0.05, 0.1, 0.2);
    ASSERT_TRUE(visible("channelShip"));
    m_model.m_xtd = kNaN;
    // Emitting without leg() keeps wpIndex, so the leg and its limits stay while the figure and
    // the ship go.
    emit m_model.voyageParametersChanged();
    EXPECT_EQ(text("channelXtdText"), "XTD N/D");
    EXPECT_FALSE(visible("channelShip"));
    EXPECT_TRUE(visible("channelDrawing")) << "the leg's limits are the route's, not own ship's";
    for (int unit : {0, 1}) {
        ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, unit);
        EXPECT_EQ(text("channelXtdText"), "XTD N/D") << unit;
    }
    m_model.m_xtd = 0.05;
    emit m_model.voyageParametersChanged();
    // 0.05 NM × 1852 = 92.6 m, rounded to 93.
    EXPECT_EQ(text("channelXtdText"), "XTD 93 m");
    EXPECT_TRUE(visible("channelShip"));
}

TEST_F(RouteChannelTest, TheCrossTrackTextFollowsTheSmallDistanceUnit)
{
    startVoyage();
    ASSERT_NE(channel(), nullptr);
    leg(0.05, 0.1, 0.2);
    struct Case {
        int unit;
        char const* text;
    };
    // 0.05 NM is 0.5 cables, shown with one decimal, while metres are whole.
    for (Case const c : {Case{1, "XTD 93 m"}, Case{0, "XTD 0.5 cbl"}}) {
        ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, c.unit);
        EXPECT_EQ(text("channelXtdText"), c.text);
    }
}

TEST_F(RouteChannelTest, ACrossTrackDistanceThatRoundsToNothingReadsWithoutASign)
{
    startVoyage();
    ASSERT_NE(channel(), nullptr);
    // −0.0001 NM is about −0.19 m, or −0.001 cables. Both round to zero and read without the minus
    // sign.
    leg(-0.0001, 0.1, 0.2);
    struct Case {
        int unit;
        char const* text;
    };
    for (Case const c : {Case{1, "XTD 0 m"}, Case{0, "XTD 0.0 cbl"}}) {
        ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, c.unit);
        EXPECT_EQ(text("channelXtdText"), c.text);
    }
}

TEST_F(RouteChannelTest, NoLimitsOrAStepUnderAPixelDrawNoChannelOrRulerAndNeverHang)
{
    ecs()->setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 1);
    startVoyage();
    struct Case {
        char const* name;
        double width;
        double xtd;
        double port;
        double starboard;
        bool channel;
    };
    Case const cases[] = {
        {"both limits 0", 400, 0.0, 0.0, 0.0, false},
        {"both limits 0 off the line", 400, 0.05, 0.0, 0.0, false},
        {"no limits known", 400, 0.0, kNaN, kNaN, false},
        {"a strip of no width", 0, 0.05, 0.1, 0.2, false},
        {"a step of a twentieth of a pixel", 1, 0.0, 0.1, 0.1, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs under the guard, so a ruler loop that never ends, such as one stepping by
        // a twentieth of a pixel, is interrupted after 10 s and fails the case.
        JavaScriptTimeLimit const limit(harness.engine(), std::chrono::seconds(10));
        ASSERT_NE(channel(c.width), nullptr);
        leg(c.xtd, c.port, c.starboard);
        // Zero or unknown limits, or a strip of no width, draw no channel. A width of 1 draws one,
        // but none of these cases draws a ruler.
        EXPECT_EQ(m_page->property("hasChannel").toBool(), c.channel);
        EXPECT_EQ(rulerTicks(), 0);
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(RouteChannelTest, TheFirstLegsLimitsArriveWithTheFirstParameters)
{
    // Before the first parameters the model names leg 0 without its limits or course.
    startVoyage();
    ASSERT_NE(channel(), nullptr);
    emit m_model.voyageParametersChanged();
    EXPECT_EQ(m_page->property("wpIndex").toInt(), 0);
    EXPECT_FALSE(m_page->property("hasChannel").toBool());
    // Even before a course is known, the ship's width must be a number so that nothing derived
    // from it becomes NaN.
    EXPECT_FALSE(std::isnan(number("shipWidth")));
    // The first parameters keep leg 0 and bring its values.
    m_model.m_xtdPort = 0.1;
    m_model.m_xtdStbd = 0.2;
    m_model.m_currentLeg = 0.0;
    m_model.m_xtd = 0.05;
    emit m_model.voyageParametersChanged();
    EXPECT_TRUE(m_page->property("hasChannel").toBool());
    // 0.2 × 1.1 = 0.22.
    EXPECT_NEAR(number("rightViewportDistanceFromLag"), 0.22, 1e-12);
}

TEST_F(RouteChannelTest, TheEndOfTheVoyageResetsTheChannel)
{
    startVoyage();
    ASSERT_NE(channel(), nullptr);
    leg(0.05, 0.1, 0.2);
    m_processor.setActive(false);
    // Ending the voyage sets wpIndex to −1 and zeroes the cross-track values, so no channel
    // remains.
    EXPECT_EQ(m_page->property("wpIndex").toInt(), -1);
    EXPECT_EQ(number("xtd"), 0.0);
    EXPECT_EQ(number("xtdPORT"), 0.0);
    EXPECT_FALSE(m_page->property("hasChannel").toBool());
    // The next voyage's first parameters bring the leg back.
    startVoyage();
    // leg() keeps incrementing m_legs, so the next voyage's first leg is again a change of leg.
    leg(0.05, 0.1, 0.2);
    EXPECT_TRUE(m_page->property("hasChannel").toBool());
}

} // namespace
