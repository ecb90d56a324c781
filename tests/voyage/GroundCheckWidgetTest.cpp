// The grounding-check strip's model and painter: the span shown, the course to steer and the turn
// announcements of the voyage, the hazard intervals cut from the last check's objects with the scan
// sector, and the bars drawn from them.

#include "OwnShipFixture.h"

#include "SimDictionaries.h"
#include "SimGroundCheck.h"
#include "SimShip.h"
#include "SimVoyage.h"
#include "settings/GroundingCheckSettings.h"
#include "voyage/GroundCheckWidgetModel.h"
#include "voyage/GroundCheckWidgetPainter.h"
#include "voyage/GroundingCheck.h"
#include "voyage/VoyageProcessor.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace vesseltest {
namespace {

using velmora::ecs::GroundingCheck;
using velmora::ecs::gui::GroundCheckWidgetModel;
using velmora::ecs::gui::GroundCheckWidgetPainter;
using velmora::ecs::voyage::VoyageProcessor;
using GS = velmora::ecs::settings::GroundingCheckSettings;
using Hazard = GroundCheckWidgetModel::Hazard;
using Objects = std::list<std::shared_ptr<IChartObject>>;

QGeoCoordinate const kShip(60.0, 5.0);

// A grounding check whose last parameters and result the test sets.
class StoredCheck : public GroundingCheck {
public:
    StoredCheck() : GroundingCheck(nullptr) {}
    void store(std::shared_ptr<GroundingCheckParameters> parameters, Objects objects)
    {
        storeLast(std::move(parameters), std::make_shared<sim::SimGroundingCheckResults>(std::move(objects),
                                                                                         std::list<QGeoCoordinate>{}));
    }
    using GroundingCheckBase::storeLast;
};

std::shared_ptr<sim::SimChartObject> feature(int classCode, std::vector<QGeoCoordinate> coordinates)
{
    return std::make_shared<sim::SimChartObject>(classCode, std::map<int, QVariant>{}, std::move(coordinates));
}

std::shared_ptr<GroundingCheckParameters> parameters(double course, double distance)
{
    auto p = std::make_shared<GroundingCheckParameters>();
    p->course = course;
    p->checkDistance = distance;
    return p;
}

class GroundCheckWidgetTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        start();
        m_ship->SetPosition(kShip.latitude(), kShip.longitude(), 0, 0, 0, 0);
        m_model.setGroundingCheck(&m_check);
        m_model.setSettings(m_owner.get());
        m_model.setOwnShip(m_ship.get());
        m_model.setSdkManager(m_sdk);
        m_model.setVoyageProcessor(&m_voyage);
        m_model.initialize();
        restartCapture();
    }
    GS& gc() const { return *m_owner->groundingCheckSettings(); }
    // The point at a bearing (degrees) and distance (nautical miles) from own ship.
    QGeoCoordinate at(double bearing, double distance) const
    {
        QGeoCoordinate point;
        EXPECT_TRUE(m_sdk->directGeodesic(kShip, bearing, distance, point));
        return point;
    }
    std::vector<Hazard> hazardsOf(Objects const& objects, std::vector<std::shared_ptr<IChartObject>> const& zone = {})
    {
        std::vector<Hazard> hazards;
        EXPECT_TRUE(m_model.createHazardsFromObjects(kShip, parameters(0, 1.0), objects, zone, hazards));
        return hazards;
    }
    void sendParameters(std::map<int, QVariant> values)
    {
        m_model.onVoyageParametersChanged(std::make_shared<sim::SimVoyageParameters>(std::move(values)));
    }
    // A voyage on a route the engine's answer (given here by hand) starts.
    void startVoyage()
    {
        ASSERT_TRUE(m_voyage.activateVoyage(std::make_shared<Route>(), 0));
        m_voyage.onVoyageActivated(VoyageStarted);
    }

    StoredCheck m_check;
    VoyageProcessor m_voyage{nullptr};
    GroundCheckWidgetModel m_model{nullptr};
};

TEST_F(GroundCheckWidgetTest, TheSpanIsTwoAndAHalfZonesAfterAZoneChangeAndOneAndAQuarterAfterACourseToSteer)
{
    struct Case {
        double zone;
        double afterZone;
        double afterCts;
    };
    double relative = 1.0;
    for (Case const c : {Case{60, 150, 120}, Case{30, 120, 120}, Case{70, 175, 120}}) {
        SCOPED_TRACE(c.zone);
        gc().setSetting(GS::GUARD_ZONE_ANGLE, c.zone);
        EXPECT_DOUBLE_EQ(m_model.scanZoneAngle(), c.zone);
        EXPECT_DOUBLE_EQ(m_model.widgetScanAngle(), c.afterZone);
        m_model.setCtsRelativeHdg(relative += 1.0);
        EXPECT_DOUBLE_EQ(m_model.widgetScanAngle(), c.afterCts);
    }
}

TEST_F(GroundCheckWidgetTest, TheCourseToSteerIsTakenRelativeToTheCurrentCourse)
{
    m_model.setCurrentCourse(355);
    startVoyage();
    EXPECT_TRUE(m_model.isVoyaging());
    sendParameters({{29, -10.0}});
    EXPECT_DOUBLE_EQ(m_model.cts(), 350);
    EXPECT_DOUBLE_EQ(m_model.ctsRelativeHdg(), -5);
    sendParameters({{17, true}});
    EXPECT_TRUE(m_model.isTurning());
    sendParameters({{17, false}});
    EXPECT_FALSE(m_model.isTurning());

    m_voyage.onVoyageDeactivated();
    EXPECT_FALSE(m_model.isVoyaging());
    EXPECT_TRUE(std::isnan(m_model.cts()));
    EXPECT_TRUE(std::isnan(m_model.ctsRelativeHdg()));
}

TEST_F(GroundCheckWidgetTest, ParametersWithoutAVoyageChangeNothing)
{
    QSignalSpy turn(&m_model, &GroundCheckWidgetModel::prepareToTurn);
    sendParameters({{13, 0}, {17, true}, {29, 90.0}});
    EXPECT_EQ(turn.count(), 0);
    EXPECT_FALSE(m_model.isTurning());
    EXPECT_TRUE(std::isnan(m_model.cts()));
    EXPECT_DOUBLE_EQ(m_model.ctsRelativeHdg(), 0);
}

// The time to the wheel-over line at own ship's speed, not the engine's time to the waypoint
// beyond it (attribute 13, given here as if the waypoint were at hand).
TEST_F(GroundCheckWidgetTest, ATurnIsAnnouncedWhenTheWheelOverLineIsLessThanAMinuteAhead)
{
    startVoyage();
    struct Case {
        QVariant miles; // to the line
        double knots;
        int announced;
    };
    for (Case const& c : {Case{0.1995, 12.0, 1}, Case{0.2, 12.0, 0}, Case{0.5, 12.0, 0}, Case{-0.01, 12.0, 1},
                          Case{0.1, 0.0, 0}, Case{0.1, kNaN, 0}, Case{QStringLiteral("soon"), 12.0, 0},
                          Case{QVariant(), 12.0, 0}}) {
        SCOPED_TRACE(c.miles.toString().toStdString() + " NM at " + std::to_string(c.knots) + " kn");
        m_ship->setSog(c.knots);
        QSignalSpy turn(&m_model, &GroundCheckWidgetModel::prepareToTurn);
        std::map<int, QVariant> values{{13, 0}};
        if (c.miles.isValid())
            values[7] = c.miles;
        sendParameters(values);
        EXPECT_EQ(turn.count(), c.announced);
    }
}

TEST_F(GroundCheckWidgetTest, HazardsAreTheObjectsCutWithTheScanSector)
{
    gc().setSetting(GS::GUARD_ZONE_ANGLE, 60);
    // The sector reaches 1 NM from own ship between 330° and 30°.
    QGeoCoordinate const corner = at(330, 1.0);
    QGeoCoordinate const beyond = at(330, 1.02);
    double const north = 0.5 / 60.0;
    struct Case {
        char const* name;
        std::shared_ptr<sim::SimChartObject> object;
        std::vector<Hazard> expected;
    };
    Case const cases[] = {
        {"a point on the sector's corner", feature(159, {corner}), {{-30, 0, false}}},
        {"a point just beyond it", feature(159, {beyond}), {}},
        {"a point inside", feature(86, {at(10, 0.5)}), {{10, 0, false}}},
        {"a cable across the sector", feature(21, {{60.0 + north, 4.9}, {60.0 + north, 5.1}}), {{-30, 60, false}}},
        {"a depth contour across it", feature(43, {{60.0 + north, 4.9}, {60.0 + north, 5.1}}), {}},
        {"an area over the port half",
         feature(112, {{60.0 + north, 4.9}, {60.0 + north, 5.0}, {60.1, 5.0}, {60.1, 4.9}, {60.0 + north, 4.9}}),
         {{-30, 30, false}}},
        {"an area astern", feature(112, {{59.9, 4.9}, {59.9, 5.1}, {59.95, 5.1}, {59.95, 4.9}, {59.9, 4.9}}), {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Hazard> const hazards = hazardsOf({c.object});
        ASSERT_EQ(hazards.size(), c.expected.size());
        for (std::size_t i = 0; i < hazards.size(); ++i) {
            EXPECT_NEAR(hazards[i].start, c.expected[i].start, 0.5);
            if (c.expected[i].width == 0)
                EXPECT_EQ(hazards[i].width, 0.0);
            else
                EXPECT_NEAR(hazards[i].width, c.expected[i].width, 0.5);
            EXPECT_EQ(hazards[i].alarm, c.expected[i].alarm);
        }
    }
}

TEST_F(GroundCheckWidgetTest, ObjectsOfTheManoeuvreZoneAreAlarmsAndOthersWarnings)
{
    gc().setSetting(GS::GUARD_ZONE_ANGLE, 60);
    auto const wreck = feature(159, {at(5, 0.3)});
    auto const obstruction = feature(86, {at(-5, 0.6)});
    // The zone's copy of the wreck is another object standing for the same feature.
    std::vector<Hazard> const hazards = hazardsOf({wreck, obstruction}, {feature(159, {at(5, 0.3)})});
    ASSERT_EQ(hazards.size(), 2u);
    EXPECT_TRUE(hazards[0].alarm);
    EXPECT_FALSE(hazards[1].alarm);
}

TEST_F(GroundCheckWidgetTest, EveryFinishedCheckRebuildsTheList)
{
    gc().setSetting(GS::GUARD_ZONE_ANGLE, 60);
    QSignalSpy announced(&m_model, &GroundCheckWidgetModel::newHazards);
    m_check.store(parameters(0, 1.0), {feature(159, {at(10, 0.5)})});
    m_model.onGroundingCheckFinished();
    EXPECT_EQ(m_model.hazards().size(), 1u);
    EXPECT_DOUBLE_EQ(m_model.currentCourse(), 0);
    EXPECT_EQ(announced.count(), 1);

    // All outside: the bars go, and the painter is told.
    m_check.store(parameters(0, 1.0), {feature(159, {at(180, 0.5)})});
    m_model.onGroundingCheckFinished();
    EXPECT_TRUE(m_model.hazards().empty());
    EXPECT_EQ(announced.count(), 2);

    // No sector: the list is cleared without an announcement.
    for (auto const& [zone, distance] : {std::pair{0.0, 1.0}, std::pair{60.0, 0.0}}) {
        gc().setSetting(GS::GUARD_ZONE_ANGLE, zone);
        m_check.store(parameters(0, 1.0), {feature(159, {at(10, 0.5)})});
        m_model.onGroundingCheckFinished();
        ASSERT_EQ(m_model.hazards().size(), zone == 0.0 ? 0u : 1u);
        m_check.store(parameters(0, distance), {feature(159, {at(10, 0.5)})});
        m_model.onGroundingCheckFinished();
        EXPECT_TRUE(m_model.hazards().empty());
    }
    EXPECT_EQ(announced.count(), 3);

    // Without parameters there is no course.
    m_check.storeLast({}, {});
    m_model.onGroundingCheckFinished();
    EXPECT_TRUE(std::isnan(m_model.currentCourse()));
}

// The check runs only with a fix: with the GNSS silent its last course (the COG) would stand as
// the strip's centre. Without a COG the strip is centred on the heading, without either on nothing;
// the bars measured from a lost position are taken down.
TEST_F(GroundCheckWidgetTest, WithoutCogTheStripIsCentredOnTheHeadingAndWithoutAPositionShowsNoBars)
{
    gc().setSetting(GS::GUARD_ZONE_ANGLE, 60);
    m_ship->setHdg(40.0, 0.0);
    m_ship->setCog(35.0);
    m_check.store(parameters(35.0, 1.0), {feature(159, {at(40, 0.5)})});
    m_model.onGroundingCheckFinished();
    ASSERT_DOUBLE_EQ(m_model.currentCourse(), 35.0);
    ASSERT_EQ(m_model.hazards().size(), 1u);
    QSignalSpy announced(&m_model, &GroundCheckWidgetModel::newHazards);

    m_ship->setNoPosition();
    EXPECT_TRUE(m_model.hazards().empty());
    EXPECT_EQ(announced.count(), 1) << "the painter is told";
    m_ship->setCog(kNaN);
    EXPECT_DOUBLE_EQ(m_model.currentCourse(), 40.0);
    m_ship->setHdg(42.5, 0.0);
    EXPECT_DOUBLE_EQ(m_model.currentCourse(), 42.5);
    m_ship->setHdg(kNaN, 0.0);
    EXPECT_TRUE(std::isnan(m_model.currentCourse())) << "neither COG nor heading";

    // A heading alone is followed; the COG back is taken with the next check.
    m_ship->setHdg(44.0, 0.0);
    EXPECT_DOUBLE_EQ(m_model.currentCourse(), 44.0);
    m_ship->setCog(50.0);
    m_ship->setHdg(45.0, 0.0);
    EXPECT_DOUBLE_EQ(m_model.currentCourse(), 44.0);
    m_ship->SetPosition(kShip.latitude(), kShip.longitude(), 0, 0, 0, 0);
    m_check.store(parameters(50.0, 1.0), {feature(159, {at(40, 0.5)})});
    m_model.onGroundingCheckFinished();
    EXPECT_DOUBLE_EQ(m_model.currentCourse(), 50.0);
    EXPECT_EQ(m_model.hazards().size(), 1u);
}

// The check runs at every fix: the painter is told (and the window repaints) only when the bars
// or the span they are drawn over differ from what it was last told.
TEST_F(GroundCheckWidgetTest, ACheckThatFindsTheSameBarsAgainAsksForNoRepaint)
{
    gc().setSetting(GS::GUARD_ZONE_ANGLE, 60);
    QSignalSpy announced(&m_model, &GroundCheckWidgetModel::newHazards);
    auto const check = [this](double bearing) {
        m_check.store(parameters(0, 1.0), {feature(159, {at(bearing, 0.5)})});
        m_model.onGroundingCheckFinished();
    };
    check(10);
    ASSERT_EQ(announced.count(), 1);
    check(10);
    check(10);
    EXPECT_EQ(announced.count(), 1) << "the same bar";
    check(12);
    EXPECT_EQ(announced.count(), 2) << "the bar moved";
    m_model.setWidgetScanAngle(m_model.widgetScanAngle() / 2);
    check(12);
    EXPECT_EQ(announced.count(), 3) << "the same bar over another span";
    m_check.store(parameters(0, 0.0), {feature(159, {at(12, 0.5)})});
    m_model.onGroundingCheckFinished();
    check(12);
    EXPECT_EQ(announced.count(), 4) << "the list was cleared untold in between";
}

TEST_F(GroundCheckWidgetTest, HazardsNeedParametersAndAPosition)
{
    std::vector<Hazard> hazards;
    EXPECT_FALSE(m_model.createHazardsFromObjects(kShip, nullptr, {feature(159, {at(10, 0.5)})}, {}, hazards));
    EXPECT_FALSE(m_model.createHazardsFromObjects(QGeoCoordinate(), parameters(0, 1), {}, {}, hazards));
    EXPECT_TRUE(hazards.empty());
    EXPECT_TRUE(m_log->contains(4, "query parameters is nullptr"));
}

TEST_F(GroundCheckWidgetTest, TheCatzocIsTheChecksLast)
{
    EXPECT_EQ(m_model.catzoc(), 6);
    GroundCheckWidgetModel alone(nullptr);
    alone.setGroundingCheck(nullptr);
    EXPECT_EQ(alone.catzoc(), 6);
}

// Painting: a strip of 180 x 30 pixels showing 180 degrees, one pixel column per degree.
class HazardBarsTest : public testsupport::Test {
protected:
    QImage paint(std::vector<Hazard> const& hazards, int pointWidth = 4)
    {
        QImage image(180, 30, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GroundCheckWidgetPainter::drawHazards(painter, hazards, 180, image.size(), QPen(kWarning, 1.0),
                                              QPen(kAlarm, 1.0), pointWidth);
        return image;
    }
    // The top row a column is painted down from, 30 when empty.
    static int top(QImage const& image, int column)
    {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(column, y)) != 0)
                return y;
        }
        return image.height();
    }
    QColor const kWarning{Qt::yellow};
    QColor const kAlarm{Qt::red};
};

TEST_F(HazardBarsTest, AlarmsCoverWarningsAndPointsStandTallerThanAreas)
{
    // An area from -10° to +10° (columns 80 to 99 after the one-column shift), a point at +30°.
    QImage const image = paint({{-10, 20, true}, {-20, 30, false}, {30, 0, false}});
    EXPECT_EQ(QColor(image.pixel(85, 29)), kAlarm);
    EXPECT_EQ(QColor(image.pixel(75, 29)), kWarning);
    EXPECT_EQ(top(image, 85), 20);
    EXPECT_EQ(top(image, 117), 15);
    EXPECT_EQ(top(image, 130), 30);
}

TEST_F(HazardBarsTest, BarsStopAtTheEdges)
{
    QImage const image = paint({{-90, 10, false}, {85, 20, false}});
    EXPECT_EQ(top(image, 0), 20);
    EXPECT_EQ(top(image, 8), 20);
    EXPECT_EQ(top(image, 9), 30);
    EXPECT_EQ(top(image, 179), 20);
    EXPECT_EQ(top(image, 170), 30);
}

TEST_F(HazardBarsTest, APointWidthOfZeroDrawsNoPoints)
{
    QImage const image = paint({{0, 0, true}, {10, 0, false}}, 0);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(top(image, x), 30) << x;
}

} // namespace
} // namespace vesseltest

namespace vesseltest {
namespace {

// The least voyage tracking over the stand-in engine's scripted voyage round Velmholm.
class VoyageTrackingTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        start();
        m_voyage.setOwnShip(m_ship.get());
    }
    VoyageProcessor m_voyage{nullptr};
};

TEST_F(VoyageTrackingTest, AStartedVoyageIsTrackedEverySecondUntilItEnds)
{
    std::vector<QGeoCoordinate> const track = sim::SimShip::track();
    // Halfway along the first leg at 14 knots.
    QGeoCoordinate const half = track[0].atDistanceAndAzimuth(track[0].distanceTo(track[1]) / 2,
                                                              track[0].azimuthTo(track[1]));
    m_ship->SetPosition(half.latitude(), half.longitude(), 0, 0, 0, 0);
    m_ship->setSog(14);
    QGeoCoordinate const position = m_ship->position();
    QSignalSpy parameters(&m_voyage, &VoyageProcessor::voyageParametersChanged);
    // The engine's scripted voyage, started without a route of the module's.
    m_voyage.onVoyageActivated(VoyageStarted);
    ASSERT_TRUE(m_voyage.isVoyageActivated());
    ASSERT_TRUE(testsupport::waitFor([&] { return parameters.count() > 0; }, "the first tracking step"));
    auto const state = parameters.first().first().value<IVoyageParametersSP>();
    ASSERT_NE(state, nullptr);
    QVariant value;
    ASSERT_TRUE(state->getParameter(29, value));
    EXPECT_NEAR(value.toDouble(), track[1].azimuthTo(track[2]), 1e-6);
    ASSERT_TRUE(state->getParameter(17, value));
    EXPECT_FALSE(value.toBool());
    ASSERT_TRUE(state->getParameter(13, value));
    double const expectedMs = (position.distanceTo(track[1]) - sim::SimVoyage::kWheelOverMetres) / (14 * 1852.0 / 3600) * 1000;
    EXPECT_NEAR(value.toDouble(), expectedMs, 1000);

    m_voyage.onVoyageDeactivated();
    EXPECT_EQ(m_voyage.getVoyage(), nullptr);
    EXPECT_EQ(m_voyage.lastVoyageParameters(), nullptr);
    int const steps = parameters.count();
    QTest::qWait(1200);
    EXPECT_EQ(parameters.count(), steps);
}

// From the wheel-over point on, the leg after the turn is the leg sailed: the module's turn alert
// names its course, and the next wheel-over point lies ahead.
TEST_F(VoyageTrackingTest, TheWheelOverPointIsReachedAQuarterMileBeforeTheWaypoint)
{
    std::vector<QGeoCoordinate> const track = sim::SimShip::track();
    sim::SimVoyage voyage(track);
    QGeoCoordinate const before = track[1].atDistanceAndAzimuth(500, track[1].azimuthTo(track[0]));
    std::map<int, QVariant> state = voyage.state(before, 0);
    EXPECT_FALSE(state.at(17).toBool());
    EXPECT_EQ(state.at(0).toInt(), 1);
    EXPECT_NEAR(state.at(11).toDouble(), track[0].azimuthTo(track[1]), 1e-9);

    struct Case {
        char const* where;
        QGeoCoordinate position;
    };
    for (Case const& turning : {Case{"300 m before", track[1].atDistanceAndAzimuth(300, track[1].azimuthTo(track[0]))},
                                Case{"300 m past", track[1].atDistanceAndAzimuth(300, track[1].azimuthTo(track[2]))}}) {
        state = voyage.state(turning.position, 0);
        EXPECT_TRUE(state.at(17).toBool()) << turning.where;
        EXPECT_EQ(state.at(0).toInt(), 2) << turning.where;
        EXPECT_NEAR(state.at(11).toDouble(), track[1].azimuthTo(track[2]), 1e-9) << turning.where;
        EXPECT_NEAR(state.at(29).toDouble(), track[2].azimuthTo(track[3]), 1e-9) << turning.where;
        EXPECT_EQ(state.count(13), 0u) << turning.where;
        EXPECT_GT(voyage.state(turning.position, 10).at(13).toLongLong(), 0) << turning.where;
    }
    QGeoCoordinate const past = track[1].atDistanceAndAzimuth(600, track[1].azimuthTo(track[2]));
    EXPECT_FALSE(voyage.state(past, 0).at(17).toBool()) << "the turn is over";
    EXPECT_TRUE(voyage.state(QGeoCoordinate(), 10).empty());
}

// A ship first seen within a turn's reach (the sailing ship starts on the loop's first waypoint),
// or set there from another leg, turned nowhere: the leg is hers, with no turn, until she reaches
// the next wheel-over point.
TEST_F(VoyageTrackingTest, AShipPlacedWithinATurnsReachHasTurnedNowhere)
{
    std::vector<QGeoCoordinate> const track = sim::SimShip::track();
    auto const along = [&track](std::size_t from, std::size_t to, double metres) {
        return track[from].atDistanceAndAzimuth(metres, track[from].azimuthTo(track[to]));
    };
    struct Case {
        char const* where;
        std::optional<QGeoCoordinate> sailedBefore;
        QGeoCoordinate placed;
        int steeredTo;
    };
    Case const cases[] = {
        {"at the loop's start", std::nullopt, track[0], 1},
        {"just past a waypoint", std::nullopt, along(1, 2, 300), 2},
        {"past a wheel-over point", std::nullopt, along(1, 0, 300), 2},
        {"set from the first leg to just past the second waypoint", along(0, 1, 1000), along(2, 3, 300), 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.where);
        sim::SimVoyage voyage(track);
        if (c.sailedBefore) {
            ASSERT_FALSE(voyage.state(*c.sailedBefore, 14).at(17).toBool());
        }
        std::map<int, QVariant> const placed = voyage.state(c.placed, 14);
        EXPECT_FALSE(placed.at(17).toBool());
        EXPECT_EQ(placed.at(0).toInt(), c.steeredTo);
        EXPECT_FALSE(voyage.state(c.placed, 14).at(17).toBool()) << "still there";
        // Sailing on, she reaches the next wheel-over point and turns there.
        std::size_t const next = std::size_t(c.steeredTo) % track.size();
        std::size_t const before = (next + track.size() - 1) % track.size();
        ASSERT_FALSE(voyage.state(along(next, before, 600), 14).at(17).toBool());
        EXPECT_TRUE(voyage.state(along(next, before, 300), 14).at(17).toBool());
    }
}

} // namespace
} // namespace vesseltest

namespace vesseltest {
namespace {

// The stand-in engine's S-57 catalogue, read from gdal-data.
TEST(SimS57DictionaryTest, NamesAnObjectByItsClass)
{
    sim::SimS57Dictionary const dictionary;
    std::wstring name;
    EXPECT_TRUE(dictionary.getObjectName(*feature(159, {kShip}), name));
    EXPECT_EQ(name, L"Wreck");
    EXPECT_TRUE(dictionary.getObjectName(*feature(21, {kShip, kShip}), name));
    EXPECT_EQ(name, L"Cable, overhead");
    name = L"unchanged";
    EXPECT_FALSE(dictionary.getObjectName(*feature(99999, {kShip}), name));
    EXPECT_EQ(name, L"unchanged");
    EXPECT_EQ(sim::SimS57Dictionary(QStringLiteral("/nonexistent/s57objectclasses.csv")).size(), 0u);
}

} // namespace
} // namespace vesseltest
