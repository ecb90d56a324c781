// The geodetic calculator page over its model and the stand-in chart engine: it opens on the
// direct rhumb-line task, hands distances to the model in nautical miles and shows them in the
// operator's unit, shows the end point in the input fields' text form, follows a change of the
// distance unit, and keeps its fields when there is no answer.

#include "SettingsPagesFixture.h"

#include "SimChartEngine.h"
#include "core/App.h"
#include "core/ecsUtils.h"
#include "service/ToolsModel.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

namespace {

using velmora::ecs::App;
using velmora::ecs::ecsUtils;
using Ecs = velmora::ecs::settings::EcsSettings;

// The simulated SDK manager is installed in the App instance for the page's calculations, and the
// ToolsModel is exposed under the name the QML reads.
class GeoCalcPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        App::GetInstance()->setSdkManager(m_sdk);
        harness.engine()->rootContext()->setContextProperty("ToolsModel", &m_model);
    }
    void TearDown() override
    {
        // The context is fetched before the base TearDown runs; the ToolsModel and the SDK manager
        // are cleared only after it.
        QQmlContext* context = harness.engine()->rootContext();
        SettingsPagesFixture::TearDown();
        context->setContextProperty("ToolsModel", nullptr);
        App::GetInstance()->setSdkManager({});
    }
    void open() { createPage(QStringLiteral("OrvaneSettingsPages/GeoCalcWidget.qml")); }
    QString value(char const* name) const { return child(name)->property("valueText").toString(); }
    QString shown(char const* name) const { return child(name)->property("text").toString(); }
    void type(char const* box, QString const& text)
    {
        // Typing goes through displayValue and commit, as an operator's entry does; place sets a
        // coordinate field's text without a commit.
        child(box)->setProperty("displayValue", text);
        QMetaObject::invokeMethod(child(box), "commit");
    }
    void place(char const* edit, QString const& text) { child(edit)->setProperty("valueText", text); }
    void chooseInverse() { child("radioInverse")->setProperty("checked", true); }

    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    velmora::ecs::gui::ToolsModel m_model;
};

TEST_F(GeoCalcPageTest, OpensOnTheDirectRhumbLineTask)
{
    // By default the direct task is chosen with the rhumb line, zero coordinates, zero results and
    // zero inputs.
    open();
    EXPECT_TRUE(child("radioDirect")->property("checked").toBool());
    EXPECT_TRUE(child("radioRhumbLine")->property("checked").toBool());
    EXPECT_FALSE(child("radioInverse")->property("checked").toBool());
    EXPECT_FALSE(child("radioGreatCircle")->property("checked").toBool());
    EXPECT_TRUE(visible("directInput"));
    EXPECT_FALSE(visible("inverseInput"));
    EXPECT_EQ(value("editLatitude"), "00°00.000'N");
    EXPECT_EQ(value("editLongitude"), "000°00.000'E");
    EXPECT_EQ(shown("resultDistance"), "0.0");
    EXPECT_EQ(shown("resultDirection1"), "0.0");
    EXPECT_EQ(child("spinBoxDirection")->property("displayValue").toString(), "0.0");
    EXPECT_EQ(child("spinBoxDistance")->property("displayValue").toString(), "0.0");
    // Choosing the inverse task clears the direct one and swaps the shown input area.
    chooseInverse();
    EXPECT_FALSE(child("radioDirect")->property("checked").toBool()) << "the task types exclude each other";
    EXPECT_FALSE(visible("directInput"));
    EXPECT_TRUE(visible("inverseResult"));
}

TEST_F(GeoCalcPageTest, TheStartPointsAreOwnShipsPositionWhenItIsKnown)
{
    // An object whose position() returns the "at" map; 59.5 reads 59°30.000'N and -10.25 reads
    // 010°15.000'W, in both start fields.
    QObject* ship = stand_in("QtObject { property var at: ({ latitude: 59.5, longitude: -10.25, isValid: true })\n"
                             "  function position() { return at } }");
    harness.engine()->rootContext()->setContextProperty("OwnShip", ship);
    open();
    EXPECT_EQ(value("editLatitude"), "59°30.000'N");
    EXPECT_EQ(value("editLongitude"), "010°15.000'W");
    EXPECT_EQ(value("editLatitude1"), "59°30.000'N");
    EXPECT_EQ(value("editLongitude1"), "010°15.000'W");
    // The page is deleted so the next open builds a fresh page that reads the new position.
    delete m_page;

    // Not known (the chart engine's "no value"): the fields keep their zero start.
    ship->setProperty("at", QVariantMap{{"latitude", 99999.0}, {"longitude", 99999.0}, {"isValid", true}});
    open();
    EXPECT_EQ(value("editLatitude"), "00°00.000'N");
    harness.engine()->rootContext()->setContextProperty("OwnShip", nullptr);
}

TEST_F(GeoCalcPageTest, TheDirectTaskTakesKilometresAndShowsTheEndPointAsTheFieldsDo)
{
    struct Case {
        int unit;           // UNITS_DISTANCE
        double typed;       // in the unit
        double miles;       // what the engine gets
        bool rhumbLine;
    };
    // Unit 0 takes nautical miles as typed; unit 1 takes kilometres, 185.2 km / 1.852 = 100 NM;
    // the third case repeats the kilometres on the great circle.
    for (Case const& c : {Case{0, 100.0, 100.0, true}, Case{1, 185.2, 100.0, true}, Case{1, 185.2, 100.0, false}}) {
        SCOPED_TRACE(c.unit);
        ecs()->setSetting(Ecs::UNITS_DISTANCE, c.unit, false);
        // Each case opens a fresh page under the unit just set.
        delete m_page;
        open();
        if (!c.rhumbLine)
            child("radioGreatCircle")->setProperty("checked", true);
        place("editLatitude", "59°30.000'N");
        place("editLongitude", "024°30.000'E");
        type("spinBoxDirection", "45.0");
        type("spinBoxDistance", QString::number(c.typed, 'f', 1));
        click("buttonCalculateDirect");
        // The expected end point comes from GeographicLib for the same start, course and 100 NM in
        // metres, put into text by the fields' own functions.
        double lat = 0, lon = 0;
        if (c.rhumbLine)
            GeographicLib::Rhumb::WGS84().Direct(59.5, 24.5, 45.0, c.miles * 1852.0, lat, lon);
        else
            GeographicLib::Geodesic::WGS84().Direct(59.5, 24.5, 45.0, c.miles * 1852.0, lat, lon);
        EXPECT_EQ(value("resultLatitude"), ecsUtils::latToStr(lat));
        EXPECT_EQ(value("resultLongitude"), ecsUtils::lonToStr(lon));
    }
}

TEST_F(GeoCalcPageTest, TheInverseDistanceShowsInTheOperatorsUnitAndFollowsIt)
{
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, false);
    open();
    chooseInverse();
    place("editLatitude1", "59°30.000'N");
    place("editLongitude1", "024°30.000'E");
    place("editLatitude2", "60°00.000'N");
    place("editLongitude2", "025°00.000'E");
    click("buttonCalculateInverse");
    double metres = 0, course = 0;
    // The expected rhumb-line distance in metres and the course; km is metres / 1000, and a rhumb
    // line keeps one course, so both directions read the same.
    GeographicLib::Rhumb::WGS84().Inverse(59.5, 24.5, 60.0, 25.0, metres, course);
    EXPECT_EQ(shown("resultDistance"), QString::number(metres / 1000.0, 'f', 1)) << "km: NM times 1.852";
    EXPECT_EQ(shown("resultDirection1"), QString::number(course, 'f', 1));
    EXPECT_EQ(shown("resultDirection2"), QString::number(course, 'f', 1));

    // 18.5 km typed, then the unit switches to NM: 18.5 / 1.852 = 9.99, shown as "10.0"; the
    // result distance is recomputed from metres the same way.
    type("spinBoxDistance", "18.5");
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 0, false);
    EXPECT_EQ(shown("resultDistance"), QString::number(metres / 1852.0, 'f', 1));
    EXPECT_EQ(child("spinBoxDistance")->property("displayValue").toString(), "10.0");
    // Setting the same unit a second time does not convert the value again.
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 0, false);
    EXPECT_EQ(child("spinBoxDistance")->property("displayValue").toString(), "10.0") << "the same unit again";
}

TEST_F(GeoCalcPageTest, WithoutAnAnswerTheFieldsKeepTheirContents)
{
    open();
    place("editLatitude", "59°30.000'N");
    type("spinBoxDistance", "10.0");
    click("buttonCalculateDirect");
    QString const lat = value("resultLatitude");
    ASSERT_NE(lat, "00°00.000'N");
    // An empty distance does not read as a number, so the calculation leaves the previous end
    // point unchanged.
    child("spinBoxDistance")->setProperty("displayValue", "");
    type("spinBoxDirection", "90.0");
    click("buttonCalculateDirect");
    EXPECT_EQ(value("resultLatitude"), lat) << "a distance that does not read as a number";
    chooseInverse();
    place("editLatitude2", "60°00.000'N");
    click("buttonCalculateInverse");
    QString const distance = shown("resultDistance");
    ASSERT_NE(distance, "0.0");

    // Without an SDK manager neither task gets an answer, and both results keep their last
    // contents.
    App::GetInstance()->setSdkManager({});
    click("buttonCalculateInverse");
    child("radioDirect")->setProperty("checked", true);
    click("buttonCalculateDirect");
    EXPECT_EQ(value("resultLatitude"), lat);
    EXPECT_EQ(shown("resultDistance"), distance);
}

} // namespace
