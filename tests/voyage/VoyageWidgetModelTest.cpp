// The summary of the active voyage ("VoyageModel") over a voyage processor holding a route, the
// stand-in chart engine's voyage parameters and depths, and the unit settings: rows per
// waypoint, the summary values with their values when not available, the depth list handed over
// from the pool, the date format and the restart at another waypoint.

#include "OwnShipFixture.h"
#include "SimChartData.h"
#include "SimRouteEditor.h"
#include "SimVoyage.h"
#include "settings/EcsSettings.h"

#include "planning/VoyageWidgetModel.h"
#include "voyage/VoyageProcessor.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QThreadPool>

#include <cmath>
#include <functional>
#include <map>

namespace {

using velmora::ecs::gui::VoyageWidgetModel;
using velmora::ecs::settings::EcsSettings;
using velmora::ecs::voyage::VoyageProcessor;
using Model = VoyageWidgetModel;

// Nautical mile in metres; legs built with it come back from the model in miles, so a 3 NM leg
// must read 3.0 (checked in the two-waypoint rows test).
constexpr double kMile = 1852.0;
// Expected value meaning "not available"; expectSummary and the local comparers treat it
// specially, because a NaN never compares equal to itself.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

struct Point {
    QGeoCoordinate position;
    std::wstring name;
    // Default cross-track limits; the steered-waypoint test gives other values per waypoint so
    // that each limit shows which waypoint it was read from.
    double xtdPort = 0.1;
    double xtdStarboard = 0.2;
    std::int32_t stayTime = 0;
};

// Builds a route whose planned speeds rise by one knot per waypoint (8, 9, 10, …), so a row's
// speed shows which waypoint it came from. The leg values sit two knots above, so maxSpeed proves
// which field it reads.
std::shared_ptr<Route> makeRoute(std::vector<Point> const& points, std::wstring const& name = L"Velmholm north")
{
    auto route = std::make_shared<Route>();
    route->uid = L"1765000000";
    route->name = name;
    // The model reports this value back unchanged as voyageCheckStatus (3 in the route-rows test),
    // while without a voyage it reads 0.
    route->checkStatus = 3;
    double speed = 8.0;
    for (Point const& point : points) {
        Waypoint waypoint;
        waypoint.position = point.position;
        waypoint.name = point.name;
        waypoint.xtdPort = point.xtdPort;
        waypoint.xtdStarboard = point.xtdStarboard;
        waypoint.stayTime = point.stayTime;
        waypoint.plannedSpeed = speed;
        // Kept apart from plannedSpeed on purpose: with three waypoints these are 10, 11 and 12,
        // none of which may become the model's maxSpeed.
        waypoint.legValue1 = speed + 2.0;
        // Also gives the last waypoint a speed (10 with three points), which must not count either
        // because no leg starts there.
        speed += 1.0;
        route->waypoints.push_back(waypoint);
    }
    return route;
}

// North of Velmholm, in the sample chart's depth areas: legs of 3 NM north, then 2 NM east-north-east.
QGeoCoordinate const kStart(60.05, 4.80);
// Three NM due north of the start, so the first leg is 3 NM at course 0°.
QGeoCoordinate const kTurn = kStart.atDistanceAndAzimuth(3 * kMile, 0.0);
// Two NM at 70° from the turn; the route measures 5 NM and turns +70° at B.
QGeoCoordinate const kEnd = kTurn.atDistanceAndAzimuth(2 * kMile, 70.0);

// Wraps keyed engine values and per-waypoint times in milliseconds (keyed by waypoint index) into
// the parameter object the processor hands to the model.
IVoyageParametersSP parameters(std::map<int, QVariant> values, std::map<unsigned, std::int64_t> times = {})
{
    return std::make_shared<sim::SimVoyageParameters>(std::move(values), std::move(times));
}

class VoyageWidgetModelTest : public vesseltest::OwnShipFixture {
protected:
    // The processor and the model get separate service bundles, but both read the same settings
    // owner. The processor also reads own ship from the fixture, so a change to the settings
    // reaches both.
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        // Built before the model, because the model's voyageProcessor service hands out this
        // pointer.
        m_processor = std::make_unique<VoyageProcessor>(nullptr);
        VoyageProcessor::Services processorServices;
        processorServices.settings = [this] { return m_owner.get(); };
        processorServices.ownShip = [this] { return m_ship.get(); };
        m_processor->setServices(processorServices);
        m_model = std::make_unique<Model>(nullptr);
        // The tester checks every signal and index of the model against Qt's model rules. In
        // Warning mode a broken rule is reported as a warning and does not abort the test.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::Warning);
        // Services are set before initialize in every test. Each lambda reads the fixture's
        // members when called, so a test can change the position, speed or clock afterwards and
        // the model sees it on its next read.
        m_model->setServices(services());
        restartCapture(); // the settings' start-up lines left behind
    }
    void TearDown() override
    {
        // Depth tasks started by activations still run on the global pool and deliver to the
        // model, so they must end before the model is destroyed.
        QThreadPool::globalInstance()->waitForDone();
        // The tester watches the model, so it is removed first.
        m_tester.reset();
        m_model.reset();
        m_processor.reset();
        OwnShipFixture::TearDown();
    }
    Model::Services services()
    {
        Model::Services services;
        // m_withProcessor lets a test hand out nullptr, as the no-processor test does.
        services.voyageProcessor = [this] { return m_withProcessor ? m_processor.get() : nullptr; };
        services.settings = [this] { return m_owner.get(); };
        services.ownShipPosition = [this] { return m_shipPosition; };
        services.ownShipSpeed = [this] { return m_shipSpeed; };
        // Returns m_sdk by value each call. The depth test later swaps in a bundle whose engine is
        // empty, to check that the model then keeps zero depths and logs nothing.
        services.sdkManager = [this]() -> std::shared_ptr<ISdkManager> { return m_sdk; };
        // The model dates ETA and ETD from this clock. Advancing it shows whether rows are
        // re-dated on reading or only at a step.
        services.now = [this] { return m_clock; };
        return services;
    }
    EcsSettings& ecs() const { return *m_owner->ecsSettings(); }
    // The model is a flat list: every row uses column 0 and no parent.
    QVariant value(int row, int role) const { return m_model->data(m_model->index(row), role); }
    // The voyage starts as the processor announces it, and the engine's state of one step arrives.
    void activate(std::shared_ptr<Route> const& route) { m_processor->setVoyage(route); }
    // One engine step: the same parameters are stored on the processor and then announced.
    void step(IVoyageParametersSP const& params)
    {
        // Stored before the signal, so that anything asking the processor for its last parameters
        // while the signal runs gets this step and not the one before.
        m_processor->setLastVoyageParameters(params);
        emit m_processor->voyageParametersChanged(params);
    }
    // The depth task of the last activation has handed its list over.
    void finishDepthTask()
    {
        // First lets every pooled depth task finish. The model's slot receives their result
        // through the event loop, so the queued delivery then has to be processed.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<VoyageProcessor> m_processor;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // Cleared by the no-processor test to make the voyageProcessor service return nullptr.
    bool m_withProcessor = true;
    // Half a nautical mile east of the start, off the route line, so the bearings to the start and
    // to the turn differ clearly.
    QGeoCoordinate m_shipPosition = kStart.atDistanceAndAzimuth(0.5 * kMile, 90.0);
    // In knots. The wheel-over time is computed from it: 1.5 NM at 12 kn is 450 s.
    double m_shipSpeed = 12.0;
    // The model's clock: the times to go are dated from it.
    QDateTime m_clock = QDateTime(QDate(2026, 12, 16), QTime(21, 34, 50));
};

// One summary value by name; NaN expected means NaN.
struct Summary {
    char const* name;
    // Reads one value from the model as a QVariant, so that ints, doubles and strings share one
    // table.
    std::function<QVariant(Model const&)> read;
    // A double NaN means the value must be NaN. Any other value is compared with QVariant
    // equality, so its type counts too (0 and 0.0 differ).
    QVariant expected;
};

void expectSummary(Model const& model, std::vector<Summary> const& table, std::string const& situation)
{
    for (Summary const& entry : table) {
        QVariant const actual = entry.read(model);
        // QVariant equality cannot match NaN, so a NaN expectation is checked with isnan on the
        // actual value.
        if (entry.expected.type() == QVariant::Double && std::isnan(entry.expected.toDouble()))
            EXPECT_TRUE(std::isnan(actual.toDouble())) << situation << ": " << entry.name << " = " << actual.toString().toStdString();
        else
            EXPECT_EQ(actual, entry.expected) << situation << ": " << entry.name << " = " << actual.toString().toStdString();
    }
}

// What the model shows with no voyage. Counts and times read 0, except secsToWOL, which reads -1.
// Measured distances, limits and bearings read NaN, while xtd, maxSpeed, maxDepth and
// voyageDistance read 0. Text fields read "N/D" or "Unknown".
std::vector<Summary> const kNoVoyage{
    {"rowCount", [](Model const& m) { return m.rowCount(); }, 0},
    {"wpIndex", [](Model const& m) { return m.wpIndex(); }, 0},
    {"nextWpIndex", [](Model const& m) { return m.nextWpIndex(); }, 0},
    {"xtd", [](Model const& m) { return m.xtd(); }, 0.0},
    {"secsToNextPoint", [](Model const& m) { return m.secsToNextPoint(); }, 0},
    {"secsToEnd", [](Model const& m) { return m.secsToEnd(); }, 0},
    {"secsToWOL", [](Model const& m) { return m.secsToWOL(); }, -1},
    {"voyageCheckStatus", [](Model const& m) { return m.voyageCheckStatus(); }, 0},
    {"maxSpeed", [](Model const& m) { return m.maxSpeed(); }, 0.0},
    {"maxDepth", [](Model const& m) { return m.maxDepth(); }, 0.0},
    {"voyageDistance", [](Model const& m) { return m.voyageDistance(); }, 0.0},
    {"distanceToEnd", [](Model const& m) { return m.distanceToEnd(); }, kNaN},
    {"distanceToWOL", [](Model const& m) { return m.distanceToWOL(); }, kNaN},
    {"nextLegDistance", [](Model const& m) { return m.nextLegDistance(); }, kNaN},
    {"xtdPort", [](Model const& m) { return m.xtdPort(); }, kNaN},
    {"xtdStbd", [](Model const& m) { return m.xtdStbd(); }, kNaN},
    {"currentLagDirection", [](Model const& m) { return m.currentLagDirection(); }, kNaN},
    {"nextLagDirection", [](Model const& m) { return m.nextLagDirection(); }, kNaN},
    {"bearingToNextWp", [](Model const& m) { return m.bearingToNextWp(); }, kNaN},
    {"etaTime", [](Model const& m) { return m.etaTime(); }, "N/D"},
    {"etaDate", [](Model const& m) { return m.etaDate(); }, "N/D"},
    {"voyageName", [](Model const& m) { return m.voyageName(); }, "Unknown"},
    {"destination", [](Model const& m) { return m.destination(); }, "Unknown"},
    {"getWpList", [](Model const& m) { return m.getWpList(); }, QStringList()},
};

TEST_F(VoyageWidgetModelTest, WithoutAVoyageEveryValueIsItsValueWhenNotAvailable)
{
    // Checked once before initialize and once after, so the empty values hold both before and
    // after the model is connected to the processor.
    expectSummary(*m_model, kNoVoyage, "before initialize");
    m_model->initialize();
    expectSummary(*m_model, kNoVoyage, "no voyage");
    EXPECT_FALSE(value(0, Model::NameRole).isValid());

    // Parameters left from a voyage the processor no longer holds count for nothing.
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}}));
    // A full step of the first route: steered waypoint 1, xtd, a distance to the end and an ETA.
    // After the route is dropped, none of these may remain.
    step(parameters({{0, 1}, {2, 0.05}, {3, 2.0}, {6, quint64(1765000000000)}}));
    activate(nullptr);
    expectSummary(*m_model, kNoVoyage, "after the voyage");
    // Nothing is logged here. With a processor and no voyage, the model stays quiet, unlike the
    // no-processor and inactive-voyage cases.
    for (auto const& [severity, line] : m_log->lines())
        ADD_FAILURE() << severity << " " << line;
}

TEST_F(VoyageWidgetModelTest, WithoutAProcessorTheModelLogsAndStaysEmpty)
{
    m_withProcessor = false;
    m_model->initialize();
    // Severity 4 is the level used for this line; the test only compares the number.
    EXPECT_TRUE(m_log->contains(4, "voyage processor is nullptr"));
    expectSummary(*m_model, kNoVoyage, "no processor");
    // Selecting a waypoint without a processor logs the same line a second time and restarts
    // nothing.
    m_model->newWaypointSelected(1);
    std::vector<std::pair<int, std::string>> const lines = m_log->lines();
    // Exactly two lines: the one from initialize and the one from the selection.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, 4);
    EXPECT_NE(lines[1].second.find("voyage processor is nullptr"), std::string::npos);
}

TEST_F(VoyageWidgetModelTest, BeforeTheFirstStepTheRowsComeFromTheRoute)
{
    m_model->initialize();
    // Spies only after initialize, so the single reset counted comes from the activation.
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    activate(makeRoute({{kStart, L"A"}, {kTurn, L""}, {kEnd, L""}}));
    // A new voyage replaces all the rows with one reset, not with row insertions.
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(m_model->rowCount(), 3);
    // Row 1 is the second waypoint, with planned speed 8 + 1.
    EXPECT_EQ(value(1, Model::SpeedRole).toDouble(), 9.0);
    // The distance of a row is the length of the leg that starts at it: 2 NM from the turn to the
    // end.
    EXPECT_NEAR(value(1, Model::DistanceRole).toDouble(), 2.0, 1e-6);
    // Without a step there are no times to the waypoints, so every ETA and ETD reads "N/D".
    EXPECT_EQ(value(2, Model::EtaRole).toString(), "N/D");
    EXPECT_EQ(value(2, Model::EtdRole).toString(), "N/D");
    EXPECT_EQ(m_model->wpIndex(), 0);
    EXPECT_EQ(m_model->voyageName(), "Velmholm north");
    EXPECT_EQ(m_model->voyageCheckStatus(), 3);
    EXPECT_EQ(m_model->destination(), "Unknown") << "the last waypoint has no name";
    // An unnamed waypoint is listed by its 1-based position (2 and 3 here), while a named one
    // keeps its name.
    EXPECT_EQ(m_model->getWpList(), QStringList({"A", "2", "3"}));
    // The speed bars' scale: the largest planned speed of a leg, not the engine's leg values (10
    // to 12 here) nor the last waypoint's speed (10), which sails no leg.
    EXPECT_EQ(m_model->maxSpeed(), 9.0);
    // The sum of the leg lengths: 3 + 2 NM.
    EXPECT_NEAR(m_model->voyageDistance(), 5.0, 1e-6);
    // Rows outside the route (the strip asks for row -1) give nothing.
    EXPECT_FALSE(m_model->data(m_model->index(-1, 0), Model::EtaRole).isValid());
    // The model answers only its own roles; the display role gives an invalid QVariant.
    EXPECT_FALSE(m_model->data(m_model->index(0, 0), Qt::DisplayRole).isValid());
}

TEST_F(VoyageWidgetModelTest, TheSteeredWaypointChoosesTheLimitsAndTheBearing)
{
    m_model->initialize();
    activate(makeRoute({{kStart, L"A", 0.1, 0.2}, {kTurn, L"B", 0.3, 0.4}, {kEnd, L"C", 0.5, 0.6}}));
    // Bearings from own ship are computed here with the same QGeoCoordinate call, so the model's
    // value can be matched to 1e-9.
    double const toTurn = m_shipPosition.azimuthTo(kTurn);
    double const toStart = m_shipPosition.azimuthTo(kStart);
    struct Case {
        char const* situation;
        // The steered value is attribute 0; wpIndex is that value minus one and nextWpIndex is the
        // value itself.
        QVariant steered; // invalid: attribute 0 missing
        int wpIndex;
        int nextWpIndex;
        double port;
        double starboard;
        double bearing;
    };
    // The limits belong to waypoint wpIndex: steering 1 gives A's 0.1/0.2, and steering 3 gives
    // C's 0.5/0.6. A wpIndex of -1 or one past the route gives NaN. The bearing is taken to
    // waypoint nextWpIndex: steering 0 gives the bearing to A, and steering 3, or a missing or
    // non-numeric value, gives NaN.
    Case const cases[] = {
        {"attribute 0 missing", QVariant(), -1, 0, kNaN, kNaN, kNaN},
        {"attribute 0 not a number", QVariant("next"), -1, 0, kNaN, kNaN, kNaN},
        {"attribute 0 is 0", 0, -1, 0, kNaN, kNaN, toStart},
        {"steering for the turn", 1, 0, 1, 0.1, 0.2, toTurn},
        {"attribute 0 is the waypoint count", 3, 2, 3, 0.5, 0.6, kNaN},
        {"beyond the route", 7, 6, 7, kNaN, kNaN, kNaN},
    };
    // Values are computed, not stored, so they are compared with a tolerance, and NaN matches only
    // NaN.
    auto same = [](double actual, double expected) {
        return std::isnan(expected) ? std::isnan(actual) : std::fabs(actual - expected) < 1e-9;
    };
    for (Case const& c : cases) {
        // xtd is given in every case and must come through unchanged, whatever attribute 0 holds.
        std::map<int, QVariant> values{{2, -0.05}};
        if (c.steered.isValid())
            values[0] = c.steered;
        step(parameters(values));
        EXPECT_EQ(m_model->wpIndex(), c.wpIndex) << c.situation;
        EXPECT_EQ(m_model->nextWpIndex(), c.nextWpIndex) << c.situation;
        EXPECT_TRUE(same(m_model->xtdPort(), c.port)) << c.situation << ": " << m_model->xtdPort();
        EXPECT_TRUE(same(m_model->xtdStbd(), c.starboard)) << c.situation << ": " << m_model->xtdStbd();
        EXPECT_TRUE(same(m_model->bearingToNextWp(), c.bearing)) << c.situation << ": " << m_model->bearingToNextWp();
        EXPECT_DOUBLE_EQ(m_model->xtd(), -0.05) << c.situation;
    }
    // An invalid position: even a valid steered waypoint then has no bearing.
    m_shipPosition = QGeoCoordinate();
    step(parameters({{0, 1}}));
    EXPECT_TRUE(std::isnan(m_model->bearingToNextWp())) << "without own ship's position";
}

TEST_F(VoyageWidgetModelTest, TheSummaryValuesOfOneStep)
{
    // Format 0 gives day.month.year, as in the ETA date below.
    ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, 0);
    m_model->initialize();
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}, {kEnd, L"C"}}));
    QDateTime const eta(QDate(2026, 11, 5), QTime(7, 30, 40), Qt::UTC);
    // The table below pairs these keys with the model's values. Key 3 gives distanceToEnd, 7
    // distanceToWOL, 11 and 29 the current and next leg directions, 13 and 25 the milliseconds to
    // the next point and to the end, and 30 the next leg's length.
    step(parameters({{0, 1},
                     {2, 0.05},
                     {3, 4.25},
                     {6, quint64(eta.toMSecsSinceEpoch())},
                     {7, 1.5},
                     {11, -10.0},
                     {13, qint64(5999)},
                     {25, qint64(61999)},
                     {29, 370.0},
                     {30, 2.0}}));
    // Directions are wrapped into 0–360: -10 reads 350 and 370 reads 10. Milliseconds are cut to
    // whole seconds: 5999 gives 5 and 61999 gives 61.
    std::vector<Summary> const expected{
        {"distanceToEnd", [](Model const& m) { return m.distanceToEnd(); }, 4.25},
        {"distanceToWOL", [](Model const& m) { return m.distanceToWOL(); }, 1.5},
        {"currentLagDirection", [](Model const& m) { return m.currentLagDirection(); }, 350.0},
        {"nextLagDirection", [](Model const& m) { return m.nextLagDirection(); }, 10.0},
        {"secsToNextPoint", [](Model const& m) { return m.secsToNextPoint(); }, 5},
        {"secsToEnd", [](Model const& m) { return m.secsToEnd(); }, 61},
        {"nextLegDistance", [](Model const& m) { return m.nextLegDistance(); }, 2.0},
        {"etaTime", [](Model const& m) { return m.etaTime(); }, "07:30"},
        {"etaDate", [](Model const& m) { return m.etaDate(); }, "05.11.2026"},
        {"destination", [](Model const& m) { return m.destination(); }, "C"},
    };
    // The ETA is printed in UTC to the minute, with the seconds dropped, so 40 seconds past the
    // minute still reads the minute itself.
    expectSummary(*m_model, expected, "one step");

    // Values the engine gives in a form that does not fit count as missing.
    step(parameters({{3, "far"}, {6, "soon"}, {13, "later"}, {11, QVariant()}}));
    EXPECT_TRUE(std::isnan(m_model->distanceToEnd()));
    EXPECT_EQ(m_model->etaTime(), "N/D");
    EXPECT_EQ(m_model->secsToNextPoint(), 0);
    EXPECT_TRUE(std::isnan(m_model->currentLagDirection()));
}

// The engine computes no voyage state without own ship's position, so its last one would stand for
// minutes: the figures it measured from the position are not available until the position is back,
// the route's own values stay, and the views are told at the loss and at the return.
TEST_F(VoyageWidgetModelTest, WhileOwnShipsPositionIsLostTheFiguresMeasuredFromItAreNotAvailable)
{
    // Format 0, so that the ETA text can be compared with "07:30" after the position returns.
    ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, 0);
    m_model->initialize();
    activate(makeRoute({{kStart, L"A", 0.1, 0.2}, {kTurn, L"B"}, {kEnd, L"C"}}));
    QDateTime const eta(QDate(2026, 11, 5), QTime(7, 30, 40), Qt::UTC);
    // The times for waypoints 1 and 2 feed the rows' ETA and ETD, and 13 and 25 feed
    // secsToNextPoint and secsToEnd. After the return, 1800000 ms must read 1800 s.
    step(parameters({{0, 1}, {2, -1.383}, {3, 4.25}, {6, quint64(eta.toMSecsSinceEpoch())}, {7, 1.5}, {11, 0.0},
                     {13, qint64(600000)}, {25, qint64(1800000)}, {29, 70.0}, {30, 2.0}},
                    {{1, 600000}, {2, 1800000}}));
    // Spies start after the step, so the counts below come only from the position changes.
    QSignalSpy announced(m_model.get(), &Model::voyageParametersChanged);
    QSignalSpy rows(m_model.get(), &QAbstractItemModel::dataChanged);

    m_shipPosition = QGeoCoordinate();
    // Losing the position sends one parameters notice and one dataChanged for the rows.
    m_model->onOwnShipPositionChanged();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(rows.count(), 1);
    // While the position is lost, the times read -1 and not 0, unlike without a voyage. The
    // route-derived values stay: the limits of waypoint 0, the leg directions and the next leg's
    // length.
    std::vector<Summary> const lost{
        {"xtd", [](Model const& m) { return m.xtd(); }, kNaN},
        {"distanceToEnd", [](Model const& m) { return m.distanceToEnd(); }, kNaN},
        {"distanceToWOL", [](Model const& m) { return m.distanceToWOL(); }, kNaN},
        {"secsToWOL", [](Model const& m) { return m.secsToWOL(); }, -1},
        {"secsToNextPoint", [](Model const& m) { return m.secsToNextPoint(); }, -1},
        {"secsToEnd", [](Model const& m) { return m.secsToEnd(); }, -1},
        {"etaTime", [](Model const& m) { return m.etaTime(); }, "N/D"},
        {"etaDate", [](Model const& m) { return m.etaDate(); }, "N/D"},
        {"bearingToNextWp", [](Model const& m) { return m.bearingToNextWp(); }, kNaN},
        // The route's own values.
        {"wpIndex", [](Model const& m) { return m.wpIndex(); }, 0},
        {"nextWpIndex", [](Model const& m) { return m.nextWpIndex(); }, 1},
        {"xtdPort", [](Model const& m) { return m.xtdPort(); }, 0.1},
        {"xtdStbd", [](Model const& m) { return m.xtdStbd(); }, 0.2},
        {"currentLagDirection", [](Model const& m) { return m.currentLagDirection(); }, 0.0},
        {"nextLagDirection", [](Model const& m) { return m.nextLagDirection(); }, 70.0},
        {"nextLegDistance", [](Model const& m) { return m.nextLegDistance(); }, 2.0},
    };
    expectSummary(*m_model, lost, "position lost");
    for (int row : {1, 2}) {
        EXPECT_EQ(value(row, Model::EtaRole).toString(), "N/D") << row;
        EXPECT_EQ(value(row, Model::EtdRole).toString(), "N/D") << row;
    }
    // Further fixes without a position tell nothing new.
    m_model->onOwnShipPositionChanged();
    EXPECT_EQ(announced.count(), 1);

    // The position returns: the last engine step counts again in full, with no new step.
    m_shipPosition = kStart;
    m_model->onOwnShipPositionChanged();
    EXPECT_EQ(announced.count(), 2);
    EXPECT_DOUBLE_EQ(m_model->xtd(), -1.383);
    EXPECT_EQ(m_model->secsToEnd(), 1800);
    EXPECT_EQ(m_model->etaTime(), "07:30");
    EXPECT_NE(value(2, Model::EtaRole).toString(), "N/D");
    // A second valid fix sends no notice either.
    m_model->onOwnShipPositionChanged();
    EXPECT_EQ(announced.count(), 2) << "a fix like the one before";
}

TEST_F(VoyageWidgetModelTest, TheTimeToTheWheelOverLineIsItsDistanceAtOwnShipsSpeed)
{
    m_model->initialize();
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}}));
    struct Case {
        QVariant distance; // NM; invalid: attribute 7 missing
        double speed;      // knots
        int seconds;
    };
    // 1.5 NM at 12 kn is 0.125 h, i.e. 450 s. 0.1 NM at 7 kn is 51.4 s, cut to 51. A negative
    // distance means the line is passed and gives 0. A missing distance, or a speed that is zero,
    // NaN or negative, gives -1.
    Case const cases[] = {
        {1.5, 12.0, 450}, {0.1, 7.0, 51}, {-0.2, 12.0, 0}, {QVariant(), 12.0, -1},
        {1.5, 0.0, -1},   {1.5, kNaN, -1}, {1.5, -3.0, -1},
    };
    for (Case const& c : cases) {
        m_shipSpeed = c.speed;
        // Key 13 stays fixed at 900000 ms, so the time to the waypoint must read 900 s whatever
        // the wheel-over time is.
        std::map<int, QVariant> values{{0, 1}, {13, qint64(900000)}};
        if (c.distance.isValid())
            values[7] = c.distance;
        step(parameters(values));
        EXPECT_EQ(m_model->secsToWOL(), c.seconds) << c.distance.toString().toStdString() << " NM at " << c.speed << " kn";
        EXPECT_EQ(m_model->secsToNextPoint(), 900) << "the time to the waypoint stays apart";
    }
}

TEST_F(VoyageWidgetModelTest, TheDateFormatChoosesTheEtaDatePattern)
{
    m_model->initialize();
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}}));
    // Only the ETA is given, at 23:05 UTC.
    step(parameters({{6, quint64(QDateTime(QDate(2026, 3, 9), QTime(23, 5), Qt::UTC).toMSecsSinceEpoch())}}));
    struct Case {
        int format;
        char const* date;
    };
    // Spies only on the date-format changes below.
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    // 1 is year.month.day, 2 is month.day.year, and any other value, 7 and 0 alike, falls back to
    // day.month.year. The time part stays the same in every format.
    for (Case const& c : {Case{1, "2026.03.09"}, Case{2, "03.09.2026"}, Case{7, "09.03.2026"}, Case{0, "09.03.2026"}}) {
        ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, c.format);
        EXPECT_EQ(m_model->etaDate(), c.date) << "format " << c.format;
        EXPECT_EQ(m_model->etaTime(), "23:05");
    }
    // The date format changes only the summary text, so the rows are not reset.
    EXPECT_EQ(resets.count(), 0) << "the date format does not reset the rows";

    // The stored format counts from the start.
    ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, 2);
    // A second model on the same processor and services. It must take the stored format 2 at
    // initialize, without a change signal.
    Model fresh(nullptr);
    fresh.setServices(services());
    fresh.initialize();
    // Delivered through the shared processor, whose signal also reaches the fresh model.
    step(parameters({{6, quint64(QDateTime(QDate(2026, 3, 9), QTime(23, 5), Qt::UTC).toMSecsSinceEpoch())}}));
    EXPECT_EQ(fresh.etaDate(), "03.09.2026");
}

TEST_F(VoyageWidgetModelTest, TheUnitsOfTheRowsResetTheModel)
{
    m_model->initialize();
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}}));
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    // Each of these units is shown in the rows, so changing one resets the model once.
    for (EcsSettings::E_EcsSettings const key :
         {EcsSettings::UNITS_DISTANCE, EcsSettings::UNITS_DEPTH, EcsSettings::UNITS_VESSEL_SPEED}) {
        int const before = resets.count();
        // Toggles between 0 and 1, so the value really changes whatever was stored.
        ecs().setSetting(key, ecs().getSetting(key).toInt() == 1 ? 0 : 1);
        EXPECT_EQ(resets.count(), before + 1) << "key " << key;
    }
    int const before = resets.count();
    // Neither the date format nor the chart orientation touches the rows.
    ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, 2);
    ecs().setSetting(EcsSettings::CHART_ORIENTATION, 1);
    EXPECT_EQ(resets.count(), before);
}

TEST_F(VoyageWidgetModelTest, TheRowsOfARouteOfTwoWaypoints)
{
    m_model->initialize();
    activate(makeRoute({{kStart, L"A", 0.1, 0.2, 600}, {kTurn, L"B", 0.1, 0.2, 600}}));
    // Only waypoint 1 gets a time, one hour out.
    step(parameters({{0, 1}}, {{1, 3600000}}));
    double const leg = kStart.distanceTo(kTurn) / kMile;
    double const course = kStart.azimuthTo(kTurn);
    struct Row {
        int row;
        // A stay time of -1 means none shown: the first and last waypoints report -1 even with 600
        // s stored, because a stay counts only between arrival and departure.
        QVariant startDistance, distance, speed, course, name, stayTime, diffCourse;
    };
    // The start distance accumulates the legs before the row: 0 for A, and the full leg for B.
    Row const rows[] = {
        {0, 0.0, leg, 8.0, course, "A", -1, 0},
        // The last waypoint starts no leg: no length, course or speed.
        {1, leg, QVariant(), QVariant(), QVariant(), "B", -1, 0},
    };
    for (Row const& r : rows) {
        // Invalid expectations require an invalid answer, doubles are matched to 1e-9, and
        // anything else must be equal.
        auto near = [&](int role, QVariant const& expected) {
            QVariant const actual = value(r.row, role);
            if (!expected.isValid())
                EXPECT_FALSE(actual.isValid()) << "row " << r.row << " role " << role;
            else if (expected.type() == QVariant::Double)
                EXPECT_NEAR(actual.toDouble(), expected.toDouble(), 1e-9) << "row " << r.row << " role " << role;
            else
                EXPECT_EQ(actual, expected) << "row " << r.row << " role " << role;
        };
        near(Model::StartDistanceRole, r.startDistance);
        near(Model::DistanceRole, r.distance);
        near(Model::SpeedRole, r.speed);
        near(Model::CourseRole, r.course);
        near(Model::NameRole, r.name);
        near(Model::StayTimeRole, r.stayTime);
        near(Model::DiffCourseRole, r.diffCourse);
        // No row shows a depth until the depth task has delivered it, and this test does not wait
        // for it.
        near(Model::DepthRole, 0.0);
    }
    // Waypoint 0 has no time in the step, so it has neither arrival nor departure.
    EXPECT_EQ(value(0, Model::EtaRole), "N/D");
    EXPECT_EQ(value(0, Model::EtdRole), "N/D");
    EXPECT_NEAR(m_model->voyageDistance(), leg, 1e-9);
    EXPECT_NEAR(leg, 3.0, 1e-6) << "metres to miles by 1852";
}

TEST_F(VoyageWidgetModelTest, AMiddleWaypointsStayLiesBetweenItsArrivalAndDeparture)
{
    // The times are dated as the operator writes dates.
    ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, 2, false);
    m_model->initialize();
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B", 0.1, 0.2, 3600}, {kEnd, L"C"}}));
    QSignalSpy changes(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy announced(m_model.get(), &Model::voyageParametersChanged);
    // Times are counted from the model's clock at 21:34:50. One hour to B gives an arrival at
    // 22:34:50, shown cut to 22:34; adding the 3600 s stay gives a departure at 23:34.
    step(parameters({{0, 1}}, {{1, 3600 * 1000}})); // at 21:34:50
    EXPECT_EQ(announced.count(), 1);
    ASSERT_EQ(changes.count(), 1);
    // One dataChanged covers all three rows and names only the ETD and ETA roles.
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(changes[0][2].value<QVector<int>>(), QVector<int>({Model::EtdRole, Model::EtaRole}));

    EXPECT_EQ(value(1, Model::EtaRole).toString(), "12.16.2026 22:34");
    EXPECT_EQ(value(1, Model::EtdRole).toString(), "12.16.2026 23:34");
    EXPECT_EQ(value(1, Model::StayTimeRole), 3600);
    // Only waypoint 1 has a time in this step, so C has no arrival.
    EXPECT_EQ(value(2, Model::EtaRole), "N/D") << "no time to that waypoint";

    // A view that reads the row later (a popup opened, a column drawn anew) reads the arrival the
    // table shows, though the clock has passed into the next minute: the times to go are the
    // engine's of the moment it computed them.
    m_clock = m_clock.addSecs(30);
    // The clock is now 21:35:20, yet the dates stay as computed at the step.
    EXPECT_EQ(value(1, Model::EtaRole).toString(), "12.16.2026 22:34");
    EXPECT_EQ(value(1, Model::EtdRole).toString(), "12.16.2026 23:34");
    // The next step dates them anew.
    step(parameters({{0, 1}}, {{1, 3600 * 1000}}));
    EXPECT_EQ(value(1, Model::EtaRole).toString(), "12.16.2026 22:35");
}

// The engine's times along a route with a stay: the next waypoint is reached after its leg, the
// one after it only once the ship has stayed and sailed the next leg, so that no waypoint is
// reached before the ship left the one before it. The strip's rows read the engine's times.
TEST_F(VoyageWidgetModelTest, EachArrivalFollowsTheDepartureBeforeItByTheLegsTime)
{
    // Format 0, so that the rows can be parsed with the day.month.year pattern below.
    ecs().setSetting(EcsSettings::UNITS_DATE_FORMAT, 0, false);
    m_model->initialize();
    std::shared_ptr<Route> const route = makeRoute({{kStart, L"A"}, {kTurn, L"B", 0.1, 0.2, 15 * 60}, {kEnd, L"C"}});
    activate(route);
    // Own ship at the start at 12 kn: 3 NM to B (15 min), a stay of 15 min, 2 NM to C (10 min).
    sim::SimActiveVoyage const engine(*route, 1);
    // Course 0° at the start, along the first leg, at the 12 kn given to compute.
    VoyagePredictParameters prediction;
    prediction.position = kStart;
    prediction.cog = 0.0;
    IVoyageParametersSP const computed = engine.compute(prediction, 12.0);
    ASSERT_NE(computed, nullptr);
    std::int64_t toB = 0;
    std::int64_t toC = 0;
    ASSERT_TRUE(computed->getTimeToWaypoint(1, toB));
    ASSERT_TRUE(computed->getTimeToWaypoint(2, toC));
    // Within the few seconds by which the ellipsoid's legs differ from the sphere's.
    EXPECT_NEAR(toB / 1000.0, 15 * 60, 10.0);
    EXPECT_NEAR(toC / 1000.0, 40 * 60, 10.0) << "the stay at B lies on the way to C";
    QVariant toEnd;
    // Key 25 holds the time to the end of the route in milliseconds, the same value the summary
    // reads for secsToEnd.
    ASSERT_TRUE(computed->getParameter(25, toEnd));
    EXPECT_EQ(toEnd.toLongLong(), toC) << "the end of the route, as the voyage page reads it";

    step(computed);
    // Parses a row's text back into a date, with the pattern of date format 0.
    auto const dated = [this](int row, int role) {
        return QDateTime::fromString(value(row, role).toString(), QStringLiteral("dd.MM.yyyy hh:mm"));
    };
    QDateTime const departedB = dated(1, Model::EtdRole);
    QDateTime const reachedC = dated(2, Model::EtaRole);
    ASSERT_TRUE(departedB.isValid() && reachedC.isValid())
        << value(1, Model::EtdRole).toString().toStdString() << " " << value(2, Model::EtaRole).toString().toStdString();
    // Whole minutes, each cut to its own minute: a minute either way.
    EXPECT_NEAR(dated(1, Model::EtaRole).secsTo(departedB), 15 * 60, 60) << "B's stay";
    // Each time is cut to its own minute, so a difference can be off by up to one minute.
    EXPECT_NEAR(departedB.secsTo(reachedC), 10 * 60, 60) << "C is reached the leg's time after leaving B";
}

// The engine's turn at B (course 0° in, 70° out): from the wheel-over line, or without a turn
// radius from B's bisector, the leg to C is the leg sailed, so that the module's turn alert names
// 70°; the turn goes on along the arc and ends where the arc joins the new leg.
TEST(SimActiveVoyageTest, FromTheStartOfTheTurnTheNextLegIsTheLegSailed)
{
    struct Case {
        char const* where;
        double radius;       // NM
        // Positions before B lie south of B, on the 0° leg; positions after B lie along the 70°
        // leg.
        double fromTurn;     // metres from B along the leg in (negative: before B) or out
        bool turning;
        int steeredTo;
    };
    // A radius of 0.3 NM puts the wheel-over point 0.3 × tan 35° ≈ 0.21 NM (389 m) before B.
    Case const cases[] = {
        {"before the wheel-over line", 0.3, -420.0, false, 1},
        {"past the wheel-over line", 0.3, -360.0, true, 2},
        {"on the arc's end", 0.3, 360.0, true, 2},
        {"beyond the arc", 0.3, 420.0, false, 2},
        {"just before B without a radius", 0.0, -10.0, false, 1},
        {"just past B's bisector without a radius", 0.0, 10.0, true, 2},
        {"well past B without a radius", 0.0, 400.0, false, 2},
    };
    for (Case const& c : cases) {
        std::shared_ptr<Route> const route = makeRoute({{kStart, L"A"}, {kTurn, L"B"}, {kEnd, L"C"}});
        // Only B's radius changes between cases; the other waypoints keep the default.
        route->waypoints[1].turnRadius = c.radius;
        sim::SimActiveVoyage const engine(*route, 1);
        VoyagePredictParameters prediction;
        prediction.position = c.fromTurn < 0 ? kTurn.atDistanceAndAzimuth(-c.fromTurn, 180.0)
                                             : kTurn.atDistanceAndAzimuth(c.fromTurn, 70.0);
        // The course over ground follows the leg the position lies on.
        prediction.cog = c.fromTurn < 0 ? 0.0 : 70.0;
        IVoyageParametersSP const computed = engine.compute(prediction, 12.0);
        ASSERT_NE(computed, nullptr) << c.where;
        QVariant value;
        // Key 17 reads true only on the arc: past the wheel-over line, or close past B without a
        // radius, and not 420 m beyond.
        ASSERT_TRUE(computed->getParameter(17, value));
        EXPECT_EQ(value.toBool(), c.turning) << c.where;
        ASSERT_TRUE(computed->getParameter(0, value));
        EXPECT_EQ(value.toInt(), c.steeredTo) << c.where;
        // Key 11 is the direction of the leg sailed, 0° before the switch and 70° after it, within
        // half a degree.
        ASSERT_TRUE(computed->getParameter(11, value));
        EXPECT_NEAR(value.toDouble(), c.steeredTo == 2 ? 70.0 : 0.0, 0.5) << c.where;
    }
}

TEST_F(VoyageWidgetModelTest, TheCourseChangeIsNotWrapped)
{
    m_model->initialize();
    // The first leg goes 2 NM at 350° and the second at 10°, crossing north.
    QGeoCoordinate const turn = kStart.atDistanceAndAzimuth(2 * kMile, 350.0);
    QGeoCoordinate const end = turn.atDistanceAndAzimuth(2 * kMile, 10.0);
    activate(makeRoute({{kStart, L"A"}, {turn, L"B"}, {end, L"C"}}));
    // The change is the next course minus this one, 10 − 350 = −340, and is not brought into ±180
    // as +20.
    EXPECT_NEAR(value(1, Model::DiffCourseRole).toDouble(), -340.0, 0.1);
    EXPECT_NEAR(value(0, Model::CourseRole).toDouble(), 350.0, 0.1);
    EXPECT_NEAR(value(1, Model::CourseRole).toDouble(), 10.0, 0.1);
}

TEST_F(VoyageWidgetModelTest, ARhumbLineLegIsMeasuredAlongItsGeometry)
{
    m_model->initialize();
    // Far east along the parallel: the rhumb line keeps 90°, the great circle starts north of it.
    QGeoCoordinate const east(60.05, 6.80);
    std::shared_ptr<Route> route = makeRoute({{kStart, L"A"}, {east, L"B"}});
    // Geometry 0 on the first waypoint makes its leg a rhumb line; the other legs keep their
    // default.
    route->waypoints[0].legGeometry = 0;
    activate(route);
    double miles = 0.0, azimuth = 0.0, atEnd = 0.0;
    // The expected length comes from the engine's own rhumb-line inverse, so the model must use
    // the same computation.
    ASSERT_TRUE(m_sdk->inverseRhumb(kStart, east, miles, azimuth, atEnd));
    EXPECT_NEAR(value(0, Model::DistanceRole).toDouble(), miles, 1e-6);
    EXPECT_NEAR(value(0, Model::CourseRole).toDouble(), 90.0, 1e-6);
    EXPECT_NEAR(value(1, Model::StartDistanceRole).toDouble(), miles, 1e-6);
    EXPECT_NEAR(m_model->voyageDistance(), miles, 1e-6);
    // Checks that the great circle really starts more than half a degree off 90°, so the course
    // check above can tell the two geometries apart.
    ASSERT_LT(kStart.azimuthTo(east), 89.5) << "the great circle would start on another course";
}

TEST_F(VoyageWidgetModelTest, TheDepthsArriveCompleteFromThePool)
{
    m_model->initialize();
    std::shared_ptr<Route> const route = makeRoute({{kStart, L"A"}, {kTurn, L"B"}, {kEnd, L"C"}});
    std::vector<double> expected;
    for (Waypoint const& waypoint : route->waypoints)
        expected.push_back(sim::SimChartData::sample()->chartedDepth(waypoint.position));
    ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.0) << "the fixture lies in charted waters";

    // When the notice comes, every row already reads its depth.
    std::vector<std::vector<double>> seen;
    // The connection checks the whole list at the moment of the notice: rows 0 to 2 already read
    // their depths when dataChanged names the depth role.
    QObject::connect(m_model.get(), &QAbstractItemModel::dataChanged, m_model.get(),
                     [&](QModelIndex const& first, QModelIndex const& last, QVector<int> const& roles) {
                         if (!roles.contains(Model::DepthRole))
                             return;
                         EXPECT_EQ(first.row(), 0);
                         EXPECT_EQ(last.row(), 2);
                         std::vector<double> depths;
                         for (int row = 0; row < m_model->rowCount(); ++row)
                             depths.push_back(value(row, Model::DepthRole).toDouble());
                         seen.push_back(depths);
                     });
    // Activation starts the depth task on the pool, and the rows read 0 until it delivers.
    activate(route);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(value(row, Model::DepthRole).toDouble(), 0.0) << "before the task has finished";
    EXPECT_EQ(m_model->maxDepth(), 0.0);
    // The delivery comes through the event loop, so the test polls for it.
    ASSERT_TRUE(testsupport::waitFor([&] { return !seen.empty(); }, "the depth notice"));
    ASSERT_EQ(seen.size(), 1u);
    // One notice that carries every depth, rather than one notice per row.
    EXPECT_EQ(seen[0], expected);
    // maxDepth is the largest depth delivered, and 0 before any delivery.
    EXPECT_EQ(m_model->maxDepth(), *std::max_element(expected.begin(), expected.end()));

    activate(nullptr);
    // A new activation clears the depths delivered before it.
    activate(route);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(value(row, Model::DepthRole).toDouble(), 0.0) << "again after the deactivation";
    finishDepthTask();
}

TEST_F(VoyageWidgetModelTest, ADepthListOfAnEarlierVoyageIsDropped)
{
    m_model->initialize();
    std::shared_ptr<Route> const first = makeRoute({{kStart, L"A"}, {kTurn, L"B"}, {kEnd, L"C"}});
    std::shared_ptr<Route> const second = makeRoute({{kEnd, L"C"}, {kStart, L"A"}});
    int depthNotices = 0;
    QObject::connect(m_model.get(), &QAbstractItemModel::dataChanged, m_model.get(),
                     [&](QModelIndex const&, QModelIndex const&, QVector<int> const& roles) {
                         depthNotices += roles.contains(Model::DepthRole) ? 1 : 0;
                     });
    // The first voyage's list is computed but not yet delivered when the second one starts.
    activate(first);
    // The first task finishes, but its queued delivery is not processed before the voyage changes.
    QThreadPool::globalInstance()->waitForDone();
    activate(nullptr);
    activate(second);
    // Now both deliveries are processed, and only the one from the current activation shows.
    finishDepthTask();
    EXPECT_EQ(depthNotices, 1) << "only the second voyage's list is shown";
    std::shared_ptr<sim::SimChartData const> const chart = sim::SimChartData::sample();
    // The second route runs C then A, so its rows show those depths in that order.
    EXPECT_EQ(value(0, Model::DepthRole).toDouble(), chart->chartedDepth(kEnd));
    EXPECT_EQ(value(1, Model::DepthRole).toDouble(), chart->chartedDepth(kStart));

    // Ended before its depths came: nothing to show.
    activate(nullptr);
    // Activated and ended before any event processing: the stale delivery arrives with no voyage
    // and leaves maxDepth at 0.
    activate(first);
    activate(nullptr);
    finishDepthTask();
    EXPECT_EQ(m_model->maxDepth(), 0.0);
}

TEST_F(VoyageWidgetModelTest, WithoutTheEnginesDepthsTheRowsKeepZero)
{
    m_model->initialize();
    // The engine's depth query fails for this route.
    m_sdk->routes().setDepthsFailing(true);
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}}));
    finishDepthTask();
    EXPECT_EQ(value(1, Model::DepthRole).toDouble(), 0.0);
    EXPECT_EQ(m_model->maxDepth(), 0.0);

    m_sdk->routes().setDepthsFailing(false);
    // The second case: no engine at all, which the model must treat like a failure, keeping zero
    // depths and writing no log line.
    m_model->setServices([this] {
        Model::Services withoutEngine = services();
        withoutEngine.sdkManager = [] { return std::shared_ptr<ISdkManager>(); };
        return withoutEngine;
    }());
    activate(nullptr);
    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}}));
    finishDepthTask();
    EXPECT_EQ(m_model->maxDepth(), 0.0);
    EXPECT_TRUE(m_log->lines().empty()) << "nothing is logged";
}

TEST_F(VoyageWidgetModelTest, ANewWaypointRestartsOnlyAnActiveVoyage)
{
    m_model->initialize();
    // Without an active voyage, selecting a waypoint logs a severity-4 line and makes no engine
    // call.
    m_model->newWaypointSelected(3);
    EXPECT_TRUE(m_log->contains(4, "voyage is not active"));
    EXPECT_TRUE(m_sdk->routes().journal().calls().empty()) << "nothing was restarted";

    activate(makeRoute({{kStart, L"A"}, {kTurn, L"B"}, {kEnd, L"C"}}));
    finishDepthTask();
    m_model->newWaypointSelected(2);
    // Looks for the first startVoyage call in the engine's journal and reads its second argument
    // as the waypoint the voyage restarted at.
    auto restartedAt = [this]() -> std::optional<unsigned> {
        for (sim::EngineCall const& call : m_sdk->routes().journal().calls()) {
            if (call.operation == "startVoyage")
                return call.second.toUInt();
        }
        return std::nullopt;
    };
    // The restart reaches the engine after the call returns, so the test polls the journal.
    ASSERT_TRUE(testsupport::waitFor([&] { return restartedAt().has_value(); }, "the engine's restart"));
    // The voyage restarts at the waypoint selected, 2, as passed to newWaypointSelected.
    EXPECT_EQ(*restartedAt(), 2u);
}

} // namespace
