// The manual position fix: the checks of the lines before a calculation, the devices the lines
// are taken with, the fix drawn on the observation layer, the correction against the logged
// position at the fix time, the fix as dead-reckoning origin, the record written to the logbook
// and the expiry of drawn fixes.

#include "MotionFixture.h"

#include "SimLogBook.h"
#include "SimObservations.h"
#include "SimSensorManager.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"

#include <velmora/logbook/ILogbook.h>

#include <QAbstractItemModelTester>
#include <QDateTime>

namespace scenetest {
namespace {

using velmora::ecs::gui::ObservationModel;
using velmora::ecs::gui::RadarSensorSettingsModel;
using velmora::ecs::gui::SensorsListModel;

// Aliases of the model's item roles. Every read and write below goes through column 0 of a row
// with one of these roles.
constexpr int kName = ObservationModel::NameRole;
constexpr int kSensor = ObservationModel::SensorRole;
constexpr int kBearing = ObservationModel::BearingRole;
constexpr int kDistance = ObservationModel::DistRole;
constexpr int kTime = ObservationModel::TimeRole;
// Device indexes: 0 none, 1 the radar, 2 and 3 the pelorus sensors.
constexpr int kRadar = 1;
// Pelorus port is the first active pelorus, placed at 5 and −7. Choosing it raises no
// announcement.
constexpr int kPelorus = 2;
// Pelorus aft, listed at index 3, is set up with an X position of zero. Choosing it makes the
// model announce kCheck, as the radar does once its antenna X is zero.
constexpr int kUnplacedPelorus = 3;

// Own ship's true position for every line. addLine lays each reference point from here, so a good
// calculation lands the fix within a few metres of it.
QGeoCoordinate const kShip(60.10, 4.90);
// Prefix of the showInfo text. The device's listed name is appended with no separator, as in
// kCheck + "Pelorus aft".
QString const kCheck = QStringLiteral("Check that the sensor is configured correctly");

// The GUI shell with the test window's main scene.
class ObservationGui : public velmora::ecs::gui::GuiBase {
public:
    ObservationGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    // Only the request for main scene number 0 is answered, so the model can reach no scene but
    // the test window's main one.
    QObject* getScene(QString const& name, unsigned n) const override
    {
        return n == 0 && name == QLatin1String("main") ? main : nullptr;
    }
    QObject* main = nullptr;
};

// Builds a pelorus entry for the sensor list. An entry made with active false is left out of the
// model's device list.
velmora::sensors::SensorConfig pelorus(std::string id, std::string name, float x, float y, bool active = true)
{
    velmora::sensors::SensorConfig config;
    config.type = velmora::sensors::Pelorus;
    config.id = std::move(id);
    config.name = std::move(name);
    config.positionX = x;
    config.positionY = y;
    config.active = active;
    return config;
}

// Key −1 names radar 1 as the current radar, and key 1 holds its antenna place and listed name. An
// antennaX of zero gets the radar announced when chosen; 12 does not.
RadarSettingsMap radarSettings(double antennaX)
{
    RadarSettingsMap map;
    map[-1] = QVariantMap{{"RadarCurrentId", 1}};
    map[1] = QVariantMap{{"RadarAntennaPos_X", antennaX}, {"RadarAntennaPos_Y", 0.5}, {"DisplayedName", "X-band"}};
    return map;
}

class ObservationModelTest : public MotionFixture {
protected:
    // Order matters: the layer, shell, logbook and sensor manager must be in place, and the radar
    // and sensor lists filled, before initialize builds the device list from them.
    void SetUp() override
    {
        MotionFixture::SetUp();
        mainScene().createCustomLayer(ObservationModel::kObservationLayer);
        m_shell.main = m_main;
        velmora::ecs::App::GetInstance()->setLogBook(m_store);
        velmora::ecs::App::GetInstance()->setSensorManager(m_sensorManager);
        m_radars.setSettingsMap(radarSettings(12.0));
        m_sensors.setSensors({pelorus("pel-1", "Pelorus port", 5.0f, -7.0f), pelorus("pel-2", "Pelorus aft", 0.0f, 3.0f),
                              pelorus("pel-3", "Pelorus off", 1.0f, 1.0f, false)});
        m_model.initialize(&m_radars, &m_sensors);
        m_model.setCalculationType(0);
        restartCapture();
    }
    void TearDown() override
    {
        // The app holds the logbook and sensor manager as process-wide instances. Clearing them
        // keeps one test's stores out of the next test.
        velmora::ecs::App::GetInstance()->setLogBook({});
        velmora::ecs::App::GetInstance()->setSensorManager({});
        MotionFixture::TearDown();
    }

    sim::SimObservationLayer& layer()
    {
        // A reference dynamic_cast throws std::bad_cast if the layer is not the simulated
        // observation layer, so the test fails instead of reading the wrong type.
        return dynamic_cast<sim::SimObservationLayer&>(*mainScene().getLayer(ObservationModel::kObservationLayer));
    }
    bool set(int row, QVariant const& value, int role) { return m_model.setData(m_model.index(row, 0), value, role); }
    QVariant get(int row, int role) const { return m_model.data(m_model.index(row, 0), role); }

    // A line on a reference point `miles` away from the ship, the ship in `azimuth` from it.
    void addLine(int device, double azimuth, double miles, std::int64_t time)
    {
        // Worked example: azimuth 30 and 2 miles put the reference 2 miles on 210 from kShip.
        QGeoCoordinate reference;
        ASSERT_TRUE(m_sdk->directGeodesic(kShip, azimuth + 180.0, miles, reference));
        m_model.setObjectInfo(reference, {});
        // chooseObjectUnderCursor adds one row for the object given by setObjectInfo. The device,
        // bearing, distance and time in seconds are then set on that new row; a time of 0 leaves
        // the line without a time. A failed ASSERT here leaves only this helper, and the test
        // carries on.
        int const row = m_model.rowCount();
        m_model.chooseObjectUnderCursor(0);
        ASSERT_EQ(m_model.rowCount(), row + 1);
        set(row, device, kSensor);
        set(row, azimuth, kBearing);
        set(row, miles, kDistance);
        set(row, qlonglong(time), kTime);
    }
    void logTrackAt(std::int64_t seconds, QGeoCoordinate const& position)
    {
        LogRecordTrack record;
        // The track record is stamped in milliseconds, 2 s before the given time: seconds 1000
        // gives 998000. The model's lookup finds such a record, but not one a minute early.
        record.time = seconds * 1000 - 2000;
        record.latitude = position.latitude();
        record.longitude = position.longitude();
        ASSERT_TRUE(m_store->insertTrack({record}));
    }
    std::vector<LogRecordManualObservation> saved()
    {
        std::vector<LogRecordManualObservation> records;
        std::uint64_t count = 0;
        // Reads every manual observation over the whole time range. count is filled but not
        // checked.
        EXPECT_TRUE(m_store->getManualObservations(0, std::numeric_limits<std::int64_t>::max(), 0, 1, records, count));
        return records;
    }
    // Returns the distance from a to b and, when asked, the forward azimuth at a. A western
    // azimuth comes back negative, which one test relies on.
    double milesBetween(QGeoCoordinate const& a, QGeoCoordinate const& b, double* azimuth = nullptr) const
    {
        double distance = 0, from = 0, to = 0;
        EXPECT_TRUE(m_sdk->inverseGeodesic(a, b, distance, from, to));
        if (azimuth)
            *azimuth = from;
        return distance;
    }

    // Taken once, so every line time, track record and expected value agree however long the test
    // runs.
    std::int64_t const m_now = QDateTime::currentSecsSinceEpoch();
    ObservationGui m_shell;
    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    std::shared_ptr<sim::SimSensorManager> m_sensorManager = std::make_shared<sim::SimSensorManager>();
    RadarSensorSettingsModel m_radars;
    SensorsListModel m_sensors;
    // The providers reach m_shell, m_ship and m_owner through this at each call, so the model sees
    // whatever those members hold at that moment.
    ObservationModel m_model{nullptr, {[this] { return &m_shell; }, [this] { return m_ship.get(); },
                                       [this] { return m_owner.get(); }}};
    // Checks the model's row and index contract after every change. Warning mode reports breaches
    // as warnings instead of failing the test.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(ObservationModelTest, TheDevicesAreNoneTheSelectedRadarAndTheActivePelorusSensors)
{
    // Index 0 is the empty entry for no device, then the current radar's listed name, then the
    // active pelorus sensors in list order. Pelorus off is left out.
    EXPECT_EQ(m_model.getAvalDevices(), (QStringList{"", "X-band", "Pelorus port", "Pelorus aft"}));
    m_radars.setSettingsMap({});
    // With no radar settings the radar entry goes and each pelorus moves down one index, so index
    // 2 would then name Pelorus aft.
    EXPECT_EQ(m_model.getAvalDevices(), (QStringList{"", "Pelorus port", "Pelorus aft"}));
}

TEST_F(ObservationModelTest, LinesAreCheckedInOrderDeviceBeforeTime)
{
    struct Line {
        int device;
        std::int64_t time;
    };
    struct Case {
        char const* name;
        std::vector<Line> lines;
        int expected;
    };
    Case const cases[] = {
        {"line 1 without time, line 2 without device", {{kPelorus, 0}, {0, 100}}, ObservationModel::kNoTime},
        {"line 1 without device", {{0, 0}, {kPelorus, 100}}, ObservationModel::kNoDevice},
        {"line 2 without device", {{kPelorus, 100}, {0, 100}}, ObservationModel::kNoDevice},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_model.reset();
        m_model.setCalculationType(0);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            addLine(c.lines[i].device, 30.0 + 90.0 * double(i), 2.0, c.lines[i].time);
        EXPECT_EQ(m_model.calculate(), c.expected);
        // A refused calculation leaves the model uncalculated.
        EXPECT_FALSE(m_model.isCalculated());
    }
}

TEST_F(ObservationModelTest, TheEnginesAnswersPassThroughAndNoCalculatorIsMinusThree)
{
    struct Case {
        char const* name;
        int type;
        std::vector<std::pair<double, std::int64_t>> lines; // azimuth, time
        bool withCourse;
        int expected;
    };
    // Codes 1 to 4 are the engine's answers handed through unchanged. The cases are: a single
    // bearing; a running fix whose lines are 600 s apart with no course or speed to carry the
    // earlier line; two equal bearings that never cross; and calculation type 7.
    Case const cases[] = {
        {"one bearing", 0, {{30, m_now}}, true, 1},
        {"a running fix without course and speed", 0, {{30, m_now - 600}, {120, m_now}}, false, 2},
        {"parallel bearings", 0, {{30, m_now}, {30, m_now}}, true, 3},
        {"an unknown mode", 7, {{30, m_now}, {120, m_now}}, true, 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_model.reset();
        m_model.setCalculationType(c.type);
        // NaN course and speed stand for unknown values, which the running-fix case needs.
        m_ship->setCog(c.withCourse ? 45.0 : kNaN);
        m_ship->setSog(c.withCourse ? 10.0 : kNaN);
        for (auto const& [azimuth, time] : c.lines)
            addLine(kPelorus, azimuth, 2.0, time);
        EXPECT_EQ(m_model.calculate(), c.expected);
    }
    m_model.reset();
    m_model.setCalculationType(0);
    addLine(kPelorus, 30, 2.0, m_now);
    addLine(kPelorus, 120, 2.0, m_now);
    // With no calculator in the engine, two good crossing lines still give kNoCalculator.
    m_sdk->setObservationCalculatorPresent(false);
    EXPECT_EQ(m_model.calculate(), ObservationModel::kNoCalculator);
}

TEST_F(ObservationModelTest, ChoosingADeviceAnnouncesOneWithoutAPlaceOnBoard)
{
    // Records every showInfo emission together with its text argument.
    QSignalSpy infos(&m_model, &ObservationModel::showInfo);
    addLine(kPelorus, 30, 2.0, m_now);
    EXPECT_TRUE(infos.isEmpty()) << "a placed pelorus";
    set(0, kUnplacedPelorus, kSensor);
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.takeFirst().at(0).toString(), kCheck + "Pelorus aft");
    set(0, 0, kSensor);
    EXPECT_TRUE(infos.isEmpty()) << "the empty device never";
    EXPECT_EQ(get(0, kSensor).toInt(), 0);
    EXPECT_EQ(m_model.calculate(), ObservationModel::kNoDevice);

    m_radars.setSettingsMap({}); // a radar chosen anew is read anew
    // With antenna X now zero, the radar is announced when it is chosen next.
    m_radars.setSettingsMap(radarSettings(0.0));
    set(0, kRadar, kSensor);
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.takeFirst().at(0).toString(), kCheck + "X-band");
    // setData reports success for index 99, past the four entries, but leaves the radar in place.
    EXPECT_TRUE(set(0, 99, kSensor)) << "an index beyond the list changes nothing";
    EXPECT_EQ(get(0, kSensor).toInt(), kRadar);
    // Row 5 does not exist and the default display role is not writable, so both writes are
    // refused.
    EXPECT_FALSE(set(5, "x", kName));
    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), "x"));
}

TEST_F(ObservationModelTest, AChangedRadarOrSensorListClearsEveryDeviceButKeepsTheValues)
{
    // After the sensor change, Pelorus port still sits at index 2, yet the device is cleared. A
    // list change therefore clears the line rather than matching the chosen entry.
    std::vector<std::function<void()>> const changes{
        [this] { m_radars.setSettingsMap({}); },
        [this] { m_sensors.setSensors({pelorus("pel-1", "Pelorus port", 5.0f, -7.0f)}); },
    };
    for (auto const& change : changes) {
        m_model.reset();
        m_model.setCalculationType(0);
        addLine(kPelorus, 30, 2.5, m_now);
        ASSERT_EQ(get(0, kSensor).toInt(), kPelorus);
        change();
        EXPECT_EQ(get(0, kSensor).toInt(), 0);
        // Bearing, distance and time survive, so only the device must be chosen again.
        EXPECT_FLOAT_EQ(get(0, kBearing).toFloat(), 30.0f);
        EXPECT_FLOAT_EQ(get(0, kDistance).toFloat(), 2.5f);
        EXPECT_EQ(get(0, kTime).toLongLong(), m_now);
        EXPECT_EQ(m_model.calculate(), ObservationModel::kNoDevice);
    }
}

TEST_F(ObservationModelTest, TheDrawnFixIsKindThreeFiveOrFiftyAndReplacesTheOneBefore)
{
    struct Case {
        char const* name;
        std::vector<int> devices;
        int kind;
    };
    // Kind 3 is drawn for pelorus lines only, 5 for radar lines only, and 50 for a mix of both.
    Case const cases[] = {
        {"three pelorus lines", {kPelorus, kPelorus, kPelorus}, 3},
        {"three radar lines", {kRadar, kRadar, kRadar}, 5},
        {"one of each", {kRadar, kPelorus, kPelorus}, 50},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_model.reset();
        m_model.setCalculationType(0);
        for (std::size_t i = 0; i < c.devices.size(); ++i)
            addLine(c.devices[i], 20.0 + 110.0 * double(i), 2.0, m_now);
        ASSERT_EQ(m_model.calculate(), 0);
        EXPECT_TRUE(m_model.isCalculated());
        // The devices sit a few metres from the reference point, so the fix lands within 0.05 of
        // kShip rather than exactly on it.
        EXPECT_LT(milesBetween(m_model.fix(), kShip), 0.05) << "devices a few metres off the CCRP";
        ASSERT_FALSE(layer().points().empty());
        EXPECT_EQ(layer().points().back().kind, c.kind);
        EXPECT_EQ(layer().points().back().time, m_now);
    }
    // After the loop three points remain: each reset began a new fix and kept the earlier ones.
    EXPECT_EQ(layer().points().size(), 3u) << "each reset starts a new fix";
    ASSERT_EQ(m_model.calculate(), 0);
    EXPECT_EQ(layer().points().size(), 3u) << "a recalculation replaces its fix";
    m_model.reset();
    EXPECT_EQ(layer().points().size(), 3u) << "reset leaves drawn fixes to the expiry";
}

TEST_F(ObservationModelTest, AFixNotAcceptedAndTheLinesLeaveTheChartWithThePage)
{
    for (int i = 0; i < 2; ++i)
        addLine(kPelorus, 30.0 + 90.0 * i, 2.0, m_now);
    ASSERT_EQ(m_model.calculate(), 0);
    ASSERT_EQ(layer().points().size(), 1u);
    EXPECT_EQ(layer().lops().size(), 2u);

    // The page closed: lines and fix off the chart; opened again: both back.
    m_model.setPageShown(false);
    EXPECT_TRUE(layer().lops().empty());
    EXPECT_TRUE(layer().points().empty());
    m_model.setPageShown(true);
    EXPECT_EQ(layer().lops().size(), 2u);
    EXPECT_EQ(layer().points().size(), 1u);

    // Cancel of the acceptance: the fix goes, the next observation starts clean.
    m_model.discardFix();
    m_model.reset();
    EXPECT_TRUE(layer().points().empty());
    EXPECT_TRUE(layer().lops().empty());
}

TEST_F(ObservationModelTest, AnAcceptedFixStaysWhenThePageCloses)
{
    for (int i = 0; i < 2; ++i)
        addLine(kPelorus, 30.0 + 90.0 * i, 2.0, m_now);
    ASSERT_EQ(m_model.calculate(), 0);
    // apply needs a known speed and course; with both set it accepts the fix.
    m_ship->setSog(12.0);
    m_ship->setCog(90.0);
    ASSERT_TRUE(m_model.apply());
    m_model.setPageShown(false);
    // Closing the page now takes away only the lines; the accepted fix stays drawn.
    EXPECT_TRUE(layer().lops().empty());
    EXPECT_EQ(layer().points().size(), 1u);
}

TEST_F(ObservationModelTest, TheCorrectionIsFromTheLoggedPositionAtTheFixTime)
{
    EXPECT_TRUE(m_model.getCorrection().isEmpty()) << "before a calculation";
    QGeoCoordinate logged;
    // The logged position lies 0.3 miles on 200 from kShip. The fix, close to kShip, is then about
    // 0.3 from it.
    ASSERT_TRUE(m_sdk->directGeodesic(kShip, 200.0, 0.3, logged));
    logTrackAt(m_now, logged);
    shipAt(QGeoCoordinate(60.5, 5.5)); // own ship has sailed on since
    addLine(kPelorus, 30, 2.0, m_now);
    addLine(kPelorus, 150, 2.0, m_now);
    ASSERT_EQ(m_model.calculate(), 0);
    // The correction is two values: the azimuth from the logged position to the fix, then the
    // distance between them. Both are taken at the fix time, not at own ship's present position.
    QVector<double> const correction = m_model.getCorrection();
    ASSERT_EQ(correction.size(), 2);
    double azimuth = 0;
    double const miles = milesBetween(logged, m_model.fix(), &azimuth);
    EXPECT_NEAR(correction[0], azimuth, 1e-6);
    EXPECT_NEAR(correction[1], miles, 1e-9);
    EXPECT_NEAR(correction[1], 0.3, 0.05);
    // The saved record carries the same distance, and the logged position's latitude rather than
    // the fix's.
    ASSERT_TRUE(m_model.saveToLogbook(false));
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_NEAR(saved()[0].discrepancyDistance, miles, 1e-9);
    EXPECT_NEAR(saved()[0].latitude, logged.latitude(), 1e-9);
}

TEST_F(ObservationModelTest, AWesternMisclosureIsStoredAsABearingFrom0To360)
{
    QGeoCoordinate logged;
    // With the logged position 0.3 on 80 from kShip, the fix lies roughly on 260 from it. The
    // engine returns that azimuth as about −100.
    ASSERT_TRUE(m_sdk->directGeodesic(kShip, 80.0, 0.3, logged)); // the fix lies west of the logged position
    logTrackAt(m_now, logged);
    addLine(kPelorus, 30, 2.0, m_now);
    addLine(kPelorus, 150, 2.0, m_now);
    ASSERT_EQ(m_model.calculate(), 0);
    double azimuth = 0;
    milesBetween(logged, m_model.fix(), &azimuth);
    ASSERT_LT(azimuth, 0.0) << "the engine gives a western azimuth as negative";
    ASSERT_TRUE(m_model.saveToLogbook(false));
    ASSERT_EQ(saved().size(), 1u);
    // The record stores the azimuth shifted into 0 to 360, so −100 becomes 260.
    EXPECT_NEAR(saved()[0].discrepancyBearing, azimuth + 360.0, 1e-6);
}

TEST_F(ObservationModelTest, WithoutATrackRecordThePositionAtTheFixTimeIsUnknown)
{
    // Stamped 62 s before the fix time, this record is too early to be found.
    logTrackAt(m_now - 60, kShip); // a minute too early
    addLine(kPelorus, 30, 2.0, m_now);
    addLine(kPelorus, 150, 2.0, m_now);
    ASSERT_EQ(m_model.calculate(), 0);
    EXPECT_TRUE(m_model.getCorrection().isEmpty());
    ASSERT_TRUE(m_model.saveToLogbook(false));
    ASSERT_EQ(saved().size(), 1u);
    // An unknown logged position is saved as a NaN latitude, with both discrepancies set to
    // kNoObservationValue.
    EXPECT_TRUE(std::isnan(saved()[0].latitude));
    EXPECT_EQ(saved()[0].discrepancyDistance, kNoObservationValue);
    EXPECT_EQ(saved()[0].discrepancyBearing, kNoObservationValue);
}

TEST_F(ObservationModelTest, ApplyCarriesTheFixWithCourseAndSpeedToNow)
{
    // Both lines are an hour old, so applying must carry the fix an hour forward.
    addLine(kPelorus, 30, 2.0, m_now - 3600);
    addLine(kPelorus, 150, 2.0, m_now - 3600);
    ASSERT_EQ(m_model.calculate(), 0);
    QSignalSpy infos(&m_model, &ObservationModel::showInfo);
    m_ship->setSog(kNaN);
    m_ship->setCog(90.0);
    // An unknown speed refuses the apply, announces the reason and leaves the sensor manager's
    // manual position disabled.
    EXPECT_FALSE(m_model.apply());
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "No vessel speed or/and course");
    EXPECT_FALSE(m_sensorManager->getManualPosition().enabled) << "no origin of unknown run";

    m_ship->setSog(12.0);
    // At speed 12 on course 90 for the 3600 s since the lines, the new origin lies 12 miles due
    // east of the fix.
    ASSERT_TRUE(m_model.apply());
    velmora::sensors::ManualPosition const origin = m_sensorManager->getManualPosition();
    EXPECT_TRUE(origin.enabled);
    double azimuth = 0;
    EXPECT_NEAR(milesBetween(m_model.fix(), QGeoCoordinate(origin.latitude, origin.longitude), &azimuth), 12.0, 0.05);
    EXPECT_NEAR(azimuth, 90.0, 0.5);
}

TEST_F(ObservationModelTest, SavedLinesCarryTheValuesOfTheirMode)
{
    struct Case {
        int type;
        int lopType;
        bool bearing;
        bool distance;
    };
    // Type 2 saves both values under 'A', type 0 only the bearing under 'B', and type 1 only the
    // distance under 'D'. A value the mode lacks is stored as kNoObservationValue.
    for (Case const& c : {Case{2, 'A', true, true}, Case{0, 'B', true, false}, Case{1, 'D', false, true}}) {
        SCOPED_TRACE(c.type);
        m_model.reset();
        m_model.setCalculationType(c.type);
        addLine(kPelorus, 30, 2.0, m_now);
        set(0, "Orvik church", kName);
        // makeRecord(true) marks the record applied. Line and record times are the line's seconds
        // times 1000.
        LogRecordManualObservation const record = m_model.makeRecord(true);
        ASSERT_EQ(record.lops.size(), 1u);
        PositionLine const& line = record.lops[0];
        EXPECT_EQ(line.lopType, c.lopType);
        EXPECT_EQ(line.bearing, c.bearing ? 30.0 : kNoObservationValue);
        EXPECT_EQ(line.distance, c.distance ? 2.0 : kNoObservationValue);
        // Pins kNoObservationValue to this exact double, so a missing distance compares equal to
        // it and a real one does not.
        EXPECT_EQ(line.distance == 2.2250738585072014e-308, !c.distance);
        EXPECT_EQ(line.mark, "Orvik church");
        EXPECT_EQ(line.sensorName, "Pelorus port");
        EXPECT_EQ(line.time, m_now * 1000);
        EXPECT_EQ(record.time, m_now * 1000);
        EXPECT_TRUE(record.applied);
    }
}

TEST_F(ObservationModelTest, ExpiredFixesAreRemovedFromTheHighestIndexDown)
{
    using velmora::ecs::settings::ChartSettings;
    std::int64_t const keep = 3600;
    // Fixes older than the past-track length, here 3600 s, count as expired.
    m_owner->chartSettings()->setSetting(ChartSettings::OWNSHIP_PAST_TRACK_LENGTH, qlonglong(keep), false);
    // The ages are 3700, 3500 and 3800. Only the middle point is young enough, and it sits between
    // two expired points, so removals on both sides must leave it alone.
    for (std::int64_t age : {keep + 100, keep - 100, keep + 200}) {
        ObservationPoint point;
        point.label = "GNSS";
        point.time = m_now - age;
        point.fix = kShip;
        layer().addObservationPoint(point);
    }
    m_model.removeExpiredFixes();
    ASSERT_EQ(layer().points().size(), 1u);
    // The survivor is the point that is 3500 s old.
    EXPECT_EQ(layer().points()[0].time, m_now - (keep - 100));
}

} // namespace
} // namespace scenetest
