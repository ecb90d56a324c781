// The grounding-check strip and its two settings pages: each loads without a warning; the strip
// shows the course, the course to steer and the turn arrows from its model; the pages store the
// range in nautical miles, name the last CATZOC, tie the manual accuracy to the ENC accuracy and
// keep each hazard group's box in step with its children.

#include "SettingsPagesFixture.h"

#include "settings/GroundingCheckSettings.h"
#include "voyage/GroundCheckWidgetModel.h"
#include "voyage/UKCManager.h"
#include "voyage/GroundCheckWidgetPainter.h"

#include <QtQml>

#include <cmath>
#include <limits>

namespace {

using velmora::ecs::gui::GroundCheckWidgetModel;
using velmora::ecs::settings::EcsSettings;
using GS = velmora::ecs::settings::GroundingCheckSettings;

class GroundCheckViewsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The base SetUp runs first so the harness and its engine exist. The painter type is
        // registered under the module name "GroundCheckWidgetPainter", version 1.0, before any
        // strip is created, so the strip's QML can resolve that type when it loads.
        qmlRegisterType<velmora::ecs::gui::GroundCheckWidgetPainter>("GroundCheckWidgetPainter", 1, 0,
                                                                    "GroundCheckWidgetPainter");
        // The pages find the formatting object through the context name "helpMethods" and the
        // strip's model through "GroundCheckModel". Both names must be set before createPage or
        // strip() runs, because the bindings resolve while the page loads.
        m_help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
        ASSERT_NE(m_help, nullptr);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("helpMethods", m_help);
        context->setContextProperty("GroundCheckModel", &m_model);
    }
    void TearDown() override
    {
        // The teardown order matters. The page is deleted first, so none of its bindings still
        // read the context objects. The two context names are then cleared before the help object
        // is deleted, and the base teardown runs last.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("GroundCheckModel", nullptr);
        context->setContextProperty("helpMethods", nullptr);
        delete m_help;
        SettingsPagesFixture::TearDown();
    }
    // This is the settings object the pages write to, so each test reads its results back from it.
    GS* gc() const { return m_owner->groundingCheckSettings(); }
    void enter(char const* box, char const* text)
    {
        // The text goes to the box's own commitText as a QVariant, so the page's unit conversion
        // and range limit run before the value is stored.
        QMetaObject::invokeMethod(child(box), "commitText", Q_ARG(QVariant, QString::fromLatin1(text)));
    }
    QObject* strip()
    {
        // The strip is kept in m_page, so TearDown deletes it. The 600 px width is the base of
        // every pixel check in the strip tests.
        m_page = harness.create(QStringLiteral("qrc:/common/qml/GroundCheck/GroundCheckWidget.qml"),
                                {{"width", 600}, {"height", 40}});
        // EXPECT is used here instead of ASSERT because gtest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_NE(m_page, nullptr);
        return m_page;
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    double x(char const* name) const { return child(name)->property("x").toDouble(); }

    QObject* m_help = nullptr;
    // The model has a null parent and belongs to the fixture, so it outlives every page created in
    // the test.
    GroundCheckWidgetModel m_model{nullptr};
};

TEST_F(GroundCheckViewsTest, TheStripShowsTheCourseOfTheLastCheck)
{
    ASSERT_NE(strip(), nullptr);
    // Before any course is set, the heading reads "n/d" and the compass is hidden.
    EXPECT_EQ(text("groundCheckHeading"), "n/d");
    EXPECT_FALSE(visible("groundCheckCompas"));
    m_model.setCurrentCourse(12.34);
    // The course is shown with one decimal place, so 12.34 reads as "12.3°".
    EXPECT_EQ(text("groundCheckHeading"), QString::fromUtf8("12.3°"));
    EXPECT_TRUE(visible("groundCheckCompas"));
    // The bands outside a 60° sector of a 150° span: 45° of 150 on either side.
    m_model.setScanZoneAngle(60);
    // Each band covers (150 - 60) / 2 = 45°. That gives a left band 45 / 150 × 600 = 180 px wide,
    // and a right band that starts at 600 - 180 = 420 px.
    EXPECT_NEAR(child("groundCheckFreeLeft")->property("width").toDouble(), 180.0, 1e-6);
    EXPECT_NEAR(x("groundCheckFreeRight"), 420.0, 1e-6);
}

TEST_F(GroundCheckViewsTest, TheCourseToSteerMarkerStandsAtItsBearingOrBlinksAtTheEdge)
{
    ASSERT_NE(strip(), nullptr);
    m_model.setCurrentCourse(100);
    // A course alone does not show the marker; it also needs the voyaging flag.
    EXPECT_FALSE(visible("groundCheckCtsMarker"));
    m_model.setIsVoyaging(true);
    m_model.setCts(115);
    m_model.setCtsRelativeHdg(15);
    // The span is read from the model, not fixed, so the expected x follows widgetScanAngle.
    double const span = m_model.widgetScanAngle();
    EXPECT_TRUE(visible("groundCheckCtsMarker"));
    // The marker sits at the strip's centre (300 px) plus the relative bearing at 600 / span
    // pixels per degree. The product 15 * 600 is an int, but dividing it by the double span gives
    // a double.
    EXPECT_NEAR(x("groundCheckCtsMarker"), 300 + 15 * 600 / span, 1e-6);
    EXPECT_EQ(text("groundCheckCtsText"), QString::fromUtf8("115.0°"));
    // Inside the span the marker has a rotation of 180.
    EXPECT_EQ(child("groundCheckCtsMarker")->property("rotation").toDouble(), 180.0);
    // Far to port: held at the left edge.
    m_model.setCtsRelativeHdg(-170);
    EXPECT_EQ(x("groundCheckCtsMarker"), 0.0);
    // When held at the edge, the marker's rotation changes to 0.
    EXPECT_EQ(child("groundCheckCtsMarker")->property("rotation").toDouble(), 0.0);
    m_model.setIsVoyaging(false);
    // Leaving the voyage hides the marker again, whatever the course to steer is.
    EXPECT_FALSE(visible("groundCheckCtsMarker"));
}

TEST_F(GroundCheckViewsTest, ATurnShowsTheArrowsOnItsSide)
{
    ASSERT_NE(strip(), nullptr);
    m_model.setIsVoyaging(true);
    // A positive relative heading of 20 picks the starboard side. Emitting prepareToTurn from the
    // test stands for the model announcing a turn.
    m_model.setCtsRelativeHdg(20);
    emit m_model.prepareToTurn();
    EXPECT_TRUE(visible("groundCheckRightArrows"));
    EXPECT_FALSE(visible("groundCheckLeftArrows"));
    m_model.setIsTurning(true);
    // When the turn starts, the red arrow index begins at 0. It only moves after time passes, so
    // the next check polls with waitFor instead of reading it once.
    EXPECT_EQ(child("groundCheckRightArrows")->property("redIndex").toInt(), 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return child("groundCheckRightArrows")->property("redIndex").toInt() > 0; },
                                     "the red arrow moves"));
    m_model.setIsTurning(false);
    EXPECT_FALSE(visible("groundCheckRightArrows"));
    // When the turn ends, the arrows hide and the index goes back to -1.
    EXPECT_EQ(child("groundCheckRightArrows")->property("redIndex").toInt(), -1);
}

TEST_F(GroundCheckViewsTest, TheRangeIsEnteredInTheOperatorsUnitAndStoredInNauticalMiles)
{
    // Distance type 1 picks the range mode. The checks below confirm that the range row shows and
    // the time row is hidden.
    gc()->setSetting(GS::DISTANCE_TYPE, 1);
    struct Case {
        int unit;
        double top;
        int decimals;
        char const* entered;
        double stored;
    };
    // 1.852 km to the nautical mile.
    for (Case const c : {Case{0, 24.0, 2, "12.25", 12.25}, Case{1, 44.4, 1, "44.4", 44.4 / 1.852},
                         Case{1, 44.4, 1, "50", 44.4 / 1.852}}) {
        // In nautical miles (unit 0), 12.25 is stored as it is. In kilometres (unit 1), 44.4 is
        // stored as 44.4 / 1.852 ≈ 23.974 NM. "50" is above the box's top of 44.4, so it is held
        // at that top and stored with the same value.
        SCOPED_TRACE(c.entered);
        // The unit is set before the page is created, so the page uses it when it loads.
        ecs()->setSetting(EcsSettings::UNITS_DISTANCE, c.unit);
        ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/GroundCheck.qml"), nullptr);
        EXPECT_TRUE(visible("detectionRange"));
        EXPECT_FALSE(visible("detectionTime"));
        EXPECT_DOUBLE_EQ(child("detectionRangeBox")->property("to").toDouble(), c.top);
        EXPECT_EQ(child("detectionRangeBox")->property("decimals").toInt(), c.decimals);
        enter("detectionRangeBox", c.entered);
        EXPECT_NEAR(gc()->getSetting(GS::DISTANCE_LENGTH_VALUE).toDouble(), c.stored, 1e-9);
        // The page is deleted on each pass and the pointer is cleared, so the next createPage
        // starts fresh and TearDown does not delete it a second time.
        delete m_page;
        m_page = nullptr;
    }
}

// The check's CATZOC, as the strip's model would give it.
class CatzocSource : public QObject {
    Q_OBJECT
public:
    // catzoc is Q_INVOKABLE so that the page's QML can call it. The test changes value between
    // loads and polls to steer what the page reads.
    Q_INVOKABLE int catzoc() const { return value; }
    int value = 6;
};

TEST_F(GroundCheckViewsTest, TheLastCatzocIsNamed)
{
    CatzocSource source;
    // The context name is pointed at this source for the test, and it is pointed back at the
    // fixture's model at the end.
    harness.engine()->rootContext()->setContextProperty("GroundCheckModel", &source);
    struct Case {
        int catzoc;
        char const* text;
    };
    // Codes 4 and 1 map to their named zones. Code 0 and code 7 both fall back to the "not known"
    // text.
    for (Case const c : {Case{4, "ZOC C: positions within 500 m, depths within 2 m + 5%; depth anomalies expected"},
                         Case{1, "ZOC A1: full survey; positions within 5 m, depths within 0.5 m + 1%"},
                         Case{0, "Zone of confidence not known"},
                         Case{7, "Zone of confidence not known"}}) {
        SCOPED_TRACE(c.catzoc);
        source.value = c.catzoc;
        ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/GroundCheck.qml"), nullptr);
        EXPECT_EQ(text("catzocText"), c.text);
        // Asked again every second.
        source.value = 3;
        // The text changes to the ZOC B wording for value 3 without the page being reloaded. This
        // shows the page asks the source again instead of keeping the first answer.
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                return text("catzocText")
                    == "ZOC B: positions within 50 m, depths within 1 m + 2%; uncharted features possible";
            },
            "the next poll"));
        delete m_page;
        m_page = nullptr;
    }
    harness.engine()->rootContext()->setContextProperty("GroundCheckModel", &m_model);
}

TEST_F(GroundCheckViewsTest, SwitchingTheEncAccuracyOffClearsTheManualInput)
{
    // Both flags start on, so the manual controls are enabled when the page loads.
    gc()->setSetting(GS::ALERT_USE_CATZOC, true);
    gc()->setSetting(GS::ALERT_USE_CATZOC_MANUAL_INPUT, true);
    ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/GroundCheck.qml"), nullptr);
    EXPECT_TRUE(enabled("manualInput"));
    EXPECT_TRUE(enabled("manualCatzoc"));
    // A single click on the ENC-accuracy box turns off both stored flags. It also unchecks and
    // disables the manual controls.
    emitSignal(child("useCatzoc"), "clicked");
    EXPECT_FALSE(gc()->getSetting(GS::ALERT_USE_CATZOC).toBool());
    EXPECT_FALSE(gc()->getSetting(GS::ALERT_USE_CATZOC_MANUAL_INPUT).toBool());
    EXPECT_FALSE(child("manualInput")->property("checked").toBool());
    EXPECT_FALSE(enabled("manualInput"));
    EXPECT_FALSE(enabled("manualCatzoc"));
}

TEST_F(GroundCheckViewsTest, AGroupBoxFollowsItsChildrenAndSwitchesThemAll)
{
    // This loop relies on the filter keys running without gaps from FILTER_ANCHORAGE_AREA to
    // FILTER_TRAFFIC_SEPARATION_ZONE. All children and the group flag start false, so the group
    // box loads Unchecked.
    for (int key = GS::FILTER_ANCHORAGE_AREA; key <= GS::FILTER_TRAFFIC_SEPARATION_ZONE; ++key)
        gc()->setSetting(static_cast<GS::E_GroundingCheckSettings>(key), false);
    gc()->setSetting(GS::FILTER_AREAS_WITH_SPECIAL_CONDITIONS, false);
    ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/AlarmFilter.qml"), nullptr);
    EXPECT_EQ(child("filter13")->property("checkState").toInt(), Qt::Unchecked);

    // Clicking the group box sets every child setting and the group flag.
    click("filter13");
    for (int key = GS::FILTER_ANCHORAGE_AREA; key <= GS::FILTER_TRAFFIC_SEPARATION_ZONE; ++key) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(gc()->getSetting(static_cast<GS::E_GroundingCheckSettings>(key)).toBool());
        // Each child's object name is "filter" followed by its key number, so the names follow the
        // enum values.
        EXPECT_TRUE(child(QByteArray("filter" + QByteArray::number(key)).constData())->property("checked").toBool());
    }
    EXPECT_TRUE(gc()->getSetting(GS::FILTER_AREAS_WITH_SPECIAL_CONDITIONS).toBool());
    // The full-check flag is updated later than the click, so the test waits for it.
    EXPECT_TRUE(testsupport::waitFor([&] { return gc()->specalAreasFullCheck(); }, "the full-check flag set"));

    // filter16 is the child stored as FILTER_MILLITARY_PRACTICE_AREA. Unchecking only that child
    // leaves the box PartiallyChecked, keeps the group flag true and clears the full-check flag.
    click("filter16");
    EXPECT_FALSE(gc()->getSetting(GS::FILTER_MILLITARY_PRACTICE_AREA).toBool());
    EXPECT_EQ(child("filter13")->property("checkState").toInt(), Qt::PartiallyChecked);
    EXPECT_TRUE(gc()->getSetting(GS::FILTER_AREAS_WITH_SPECIAL_CONDITIONS).toBool());
    EXPECT_TRUE(testsupport::waitFor([&] { return !gc()->specalAreasFullCheck(); }, "the full-check flag cleared"));
}

// Each safety value is converted and labelled by its own unit: contour and depth by the depth unit,
// the height by the vertical-measurement unit, whichever of the two is in feet.
TEST_F(GroundCheckViewsTest, EachSafetyValueReadsInItsOwnUnit)
{
    // The safety values are given in metres. The metre cases show them unchanged: "10.0 m" and
    // "12.0 m".
    velmora::ecs::UKCManager ukc{nullptr};
    ukc.setSafetyContour(10.0);
    ukc.setSafetyDepth(12.0);
    ukc.setSafetyHeight(1.0);
    harness.engine()->rootContext()->setContextProperty("UKCManager", &ukc);
    struct Case {
        int depthUnit;
        int verticalUnit;
        char const* contour;
        char const* depth;
        char const* height;
    };
    // 0.3048 m to the foot.
    for (Case const c : {Case{1, 0, "Safety contour: 32.8 ft", "Safety depth: 39.4 ft", "Safety height: 1.0 m"},
                         Case{0, 1, "Safety contour: 10.0 m", "Safety depth: 12.0 m", "Safety height: 3.3 ft"},
                         Case{1, 1, "Safety contour: 32.8 ft", "Safety depth: 39.4 ft", "Safety height: 3.3 ft"}}) {
        // With unit 1 (feet), 10 / 0.3048 ≈ 32.81 reads "32.8 ft", 12 / 0.3048 ≈ 39.37 reads "39.4
        // ft", and 1 / 0.3048 ≈ 3.28 reads "3.3 ft".
        SCOPED_TRACE(c.height);
        ecs()->setSetting(EcsSettings::UNITS_DEPTH, c.depthUnit);
        ecs()->setSetting(EcsSettings::UNITS_VERTICAL_MEASUREMENTS, c.verticalUnit);
        ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/GroundCheck.qml"), nullptr);
        EXPECT_EQ(text("safetyContourText"), c.contour);
        EXPECT_EQ(text("safetyDepthText"), c.depth);
        EXPECT_EQ(text("safetyHeightText"), c.height);
        delete m_page;
        m_page = nullptr;
    }
    // The name is cleared because ukc is a local object that goes out of scope when the test ends.
    harness.engine()->rootContext()->setContextProperty("UKCManager", nullptr);
}

TEST_F(GroundCheckViewsTest, TheSettingsButtonOpensTheFilterNode)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/GroundCheck.qml"), nullptr);
    // The button's click opens AlarmFilter.qml as the menu's current node.
    emitSignal(child("setObjectsFilter"), "clicked");
    ASSERT_NE(m_menu.getCurrentNode(), nullptr);
    EXPECT_EQ(m_menu.getCurrentNode()->source(), "qrc:/common/qml/Settings/OrvaneSettingsPages/Alarms/AlarmFilter.qml");
}

} // namespace

#include "GroundCheckViewsTest.moc"
