// The navigation data panel model: for every datum, which sensor delivers it and how far it can
// be trusted; the HDOP flag, source switches, the RMS entry, the distance mark and the odometer.

#include "ApplicationFolders.h"
#include "CapturingLogger.h"
#include "SimSensorManager.h"
#include "TestSupport.h"
#include "alerts/NavigationWidgetModel.h"
#include "core/App.h"
#include "core/Resources.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/Odometer.h"
#include "vessel/OwnShip.h"

#include <QDir>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::NavigationWidgetModel;
using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::VesselSettings;
using namespace velmora::sensors;

// Each config made here is active and carries the given id and the display name that the cells
// show.
SensorConfig sensor(SensorType type, std::string id, std::string name)
{
    SensorConfig config;
    config.type = type;
    config.id = std::move(id);
    config.name = std::move(name);
    config.active = true;
    return config;
}

class NavigationModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
        // A new temporary folder per test keeps stored settings from leaking between tests.
        m_paths = testsupport::makeApplicationFolders(m_dir.path());
        m_settings = std::make_unique<velmora::ecs::settings::Settings>(m_paths, nullptr);
        ASSERT_TRUE(m_settings->loadSettings());
        // Four sensors are configured: one each for position, heading, echo and weather. Events
        // from ids not in this list (EP, DR, MAN, log-1) find no name.
        m_manager->setSensorConfigs({sensor(Position, "gnss-1", "GPS1"), sensor(Heading, "gyro-1", "GYRO"),
                                     sensor(Echo, "echo-1", "ECHO"), sensor(Weather, "wind-1", "WIND")});
        App::GetInstance()->setSensorManager(m_manager);
        // The ship getter returns m_ship, which stays empty until a test creates it; the third
        // accessor always gives nullptr.
        m_model.setAccess({[this] { return m_ship.get(); }, [this] { return m_settings.get(); },
                           [] { return nullptr; }});
        // Both signals are turned into strings in m_signals, so a case can compare their exact
        // sequence.
        QObject::connect(&m_model, &NavigationWidgetModel::dataTypeSensorChanged,
                         [this](NavigationWidgetModel::E_NavDataRoles role, NavigationWidgetModel::E_DataTypeState state,
                                QString const& name) { note("S", role, state, name); });
        QObject::connect(&m_model, &NavigationWidgetModel::dataTypeDataChanged,
                         [this](NavigationWidgetModel::E_NavDataRoles role, NavigationWidgetModel::E_DataTypeState state,
                                QString const& info) { note("D", role, state, info); });
        restartCapture();
    }
    void TearDown() override
    {
        // Clears the singleton's sensor manager so no later test sees this one.
        App::GetInstance()->setSensorManager({});
        CapturedLogTest::TearDown();
    }
    void note(char const* kind, int role, int state, QString const& text)
    {
        m_signals.push_back(kind + std::to_string(role) + ":" + std::to_string(state) + ":" + text.toStdString());
    }

    testsupport::TempDir m_dir;
    velmora::application_settings::ApplicationPaths m_paths;
    std::unique_ptr<velmora::ecs::settings::Settings> m_settings;
    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    std::unique_ptr<velmora::ecs::vessel::OwnShip> m_ship;
    NavigationWidgetModel m_model;
    // "S<role>:<state>:<name>" for a sensor signal, "D<role>:<state>:<info>" for a data signal.
    std::vector<std::string> m_signals;
};

SensorDataEvent event(SensorDatatype type, std::shared_ptr<SensorData> data, std::string source)
{
    SensorDataEvent result;
    result.datatype = type;
    result.data = std::move(data);
    result.sensorId = std::move(source);
    return result;
}

// mode takes a character such as 'A', 'D' or 'V', cast to GnssModeIndicator. status defaults to
// 'S' and integrity to 0.
std::shared_ptr<SensorData> position(int mode, char status = 'S', bool precision = false, char integrity = 0)
{
    auto datum = std::make_shared<GnssLatLon>();
    datum->modeIndicator = GnssModeIndicator(mode);
    datum->navigationalStatus = status;
    datum->precisionRequired = precision;
    datum->integrityStatus = integrity;
    return datum;
}

std::shared_ptr<SensorData> course(int mode, bool valid = true)
{
    auto datum = std::make_shared<GnssCogSog>();
    datum->modeIndicator = GnssModeIndicator(mode);
    datum->courseValid = valid;
    return datum;
}

std::shared_ptr<SensorData> heading(int mode, bool magnetic)
{
    auto datum = std::make_shared<CompassHeading>();
    datum->modeIndicator = GnssModeIndicator(mode);
    datum->isMagnetic = magnetic;
    return datum;
}

// Changes and returns the same datum rather than a new one.
std::shared_ptr<SensorData> badChecksum(std::shared_ptr<SensorData> datum)
{
    datum->hasChecksum = true;
    datum->checksumValid = false;
    return datum;
}

std::shared_ptr<SensorData> speed(int mode, bool valid)
{
    auto datum = std::make_shared<SpeedTroughWater>();
    datum->modeIndicator = GnssModeIndicator(mode);
    datum->valid = valid;
    return datum;
}

TEST_F(NavigationModelTest, EachDatumGivesItsSensorAndDataStates)
{
    struct Case {
        char const* what;
        SensorDataEvent event;
        std::vector<std::string> expected;
    };
    // A master event from gnss-1 names the cell "M_gnss-1", which is the id with a prefix, not the
    // configured name GPS1.
    SensorDataEvent fromMaster = event(LatLon, position('A'), "gnss-1");
    fromMaster.fromMaster = true;
    // Position events report on role 5, headings on role 1, and COG/SOG on roles 0 and 2 together.
    // A bad checksum gives only a data signal with state 2 and no text. A datum of the wrong type,
    // or one that no cell shows, gives no signal at all.
    Case const cases[] = {
        {"position from EP", event(LatLon, position('D'), "EP"), {"S5:1:", "D5:1:"}},
        {"differential position", event(LatLon, position('D', 'S', true), "gnss-1"), {"S5:0:GPS1", "D5:0:Diff"}},
        {"autonomous position where precision is asked", event(LatLon, position('A', 'S', true), "gnss-1"),
         {"S5:0:GPS1", "D5:1:Autonom"}},
        {"position not valid", event(LatLon, position('V'), "gnss-1"), {"S5:0:GPS1", "D5:2:Not valid"}},
        {"unknown mode", event(LatLon, position('Z'), "gnss-1"), {"S5:0:GPS1", "D5:0:N/D"}},
        {"unsafe navigational status", event(LatLon, position('V', 'U'), "gnss-1"), {"S5:1:GPS1", "D5:0:Not valid"}},
        {"failed integrity", event(LatLon, position('D', 'S', false, 'F'), "gnss-1"), {"S5:0:GPS1", "D5:1:Diff"}},
        {"position from the master", fromMaster, {"S5:0:M_gnss-1", "D5:0:Autonom"}},
        {"position with a bad checksum", event(LatLon, badChecksum(position('A')), "gnss-1"), {"D5:2:"}},
        {"a course that is no position", event(LatLon, course('A'), "gnss-1"), {}},
        {"simulated magnetic heading", event(Course, heading('S', true), "gyro-1"), {"S1:0:GYRO", "D1:1:MAG"}},
        {"estimated heading", event(Course, heading('E', false), "gyro-1"), {"S1:0:GYRO", "D1:1:Estim"}},
        {"manual heading from MAN", event(Course, heading('M', false), "MAN"), {"S1:0:", "D1:1:"}},
        {"heading not valid", event(Course, heading('V', false), "gyro-1"), {"S1:0:GYRO", "D1:2:"}},
        {"course from EP without a fix", event(CogSog, course('N'), "EP"),
         {"S0:0:", "S2:0:", "D0:1:Drift 45°", "D2:1:Drift 1.5 kn"}},
        {"course from DR", event(CogSog, course('N'), "DR"), {"S0:0:", "S2:0:", "D0:0:N/D", "D2:0:N/D"}},
        {"course marked not valid", event(CogSog, course('A', false), "gnss-1"),
         {"S0:0:GPS1", "S2:0:GPS1", "D0:1:Autonom", "D2:1:Autonom"}},
        {"course not valid", event(CogSog, course('V'), "gnss-1"),
         {"S0:0:GPS1", "S2:0:GPS1", "D0:2:Not valid", "D2:2:Not valid"}},
        {"course with a bad checksum", event(CogSog, badChecksum(course('A')), "gnss-1"), {"D0:2:", "D2:2:"}},
        {"estimated speed through the water", event(STW, speed('E', true), "log-1"), {"S3:0:", "D3:0:Estim"}},
        {"manual speed not valid", event(STW, speed('M', false), "log-1"), {"S3:0:", "D3:1:Manual"}},
        {"valid wind from DR", event(Anemometer, std::make_shared<AnemometerData>(), "DR"), {"S9:0:", "D9:0:"}},
        {"valid wind from MAN", event(Anemometer, std::make_shared<AnemometerData>(), "MAN"), {"S9:0:", "D9:1:"}},
        {"wind from the anemometer", event(Anemometer, std::make_shared<AnemometerData>(), "wind-1"),
         {"S9:0:WIND", "D9:0:"}},
        {"depth", event(Depth, std::make_shared<EchoDepth>(), "echo-1"), {"D4:0:", "S4:0:ECHO"}},
        {"rate of turn from DR", event(ROT, std::make_shared<RateOfTurn>(), "DR"), {"D6:1:", "S6:0:"}},
        {"depth with a bad checksum", event(Depth, badChecksum(std::make_shared<EchoDepth>()), "echo-1"), {"D4:2:"}},
        {"a datum no cell shows", event(WaterTemperature, std::make_shared<EchoWaterTemperature>(), "echo-1"), {}},
    };
    // The drift must be set before the loop: an EP course without a fix shows it as "Drift 45°"
    // and "Drift 1.5 kn".
    DriftData drift;
    drift.direction = 45;
    drift.speed = 1.5;
    m_manager->setDriftData(drift);
    // All cases run on one model and only m_signals is cleared between them. The vectors are
    // compared in order, so for depth and rate of turn the data signal comes before the sensor
    // signal.
    for (Case const& c : cases) {
        m_signals.clear();
        m_model.onSensorDataReceived(c.event);
        EXPECT_EQ(m_signals, c.expected) << c.what;
    }
}

TEST_F(NavigationModelTest, AnEventWithoutADatumChangesNothing)
{
    QSignalSpy hdop(&m_model, &NavigationWidgetModel::isHdopGoodChanged);
    QSignalSpy skp(&m_model, &NavigationWidgetModel::skpStateChanged);
    // A null datum for each listed type gives no cell signal and no HDOP or RMS box signal.
    for (SensorDatatype const type : {LatLon, CogSog, Hdop, Deviation, Course, STW, Anemometer, Depth, ROT})
        m_model.onSensorDataReceived(event(type, nullptr, "gnss-1"));
    EXPECT_TRUE(m_signals.empty());
    EXPECT_EQ(hdop.count() + skp.count(), 0);
}

TEST_F(NavigationModelTest, HdopUpToFourIsGood)
{
    QSignalSpy changed(&m_model, &NavigationWidgetModel::isHdopGoodChanged);
    // Each reading carries a checksum flag, and the lambda returns the model's HDOP flag after the
    // event.
    auto hdop = [this](float value, bool validChecksum = true) {
        auto datum = std::make_shared<GnssHdop>();
        datum->hdop = value;
        datum->hasChecksum = true;
        datum->checksumValid = validChecksum;
        m_model.onSensorDataReceived(event(Hdop, datum, "gnss-1"));
        return m_model.isHdopGood();
    };
    // The limit is inclusive. 4.0 is good, and since the flag starts out good, no signal is sent.
    EXPECT_TRUE(hdop(4.0f));
    EXPECT_EQ(changed.count(), 0) << "good from the start";
    // 4.01 and NaN are both bad, yet only one signal is sent, because only a change of the flag is
    // announced.
    EXPECT_FALSE(hdop(4.01f));
    EXPECT_FALSE(hdop(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(changed.count(), 1);
    // A 1.0 reading with a bad checksum is ignored, so the flag stays bad until 0.9 arrives.
    EXPECT_FALSE(hdop(1.0f, false)) << "a bad checksum changes nothing";
    EXPECT_TRUE(hdop(0.9f));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(NavigationModelTest, ASourceSwitchClearsBothCellsOfTheKind)
{
    SwitchSensor cogSog{Position, CogSog, "gnss-1", "gnss-2"};
    // Switching the COG/SOG source clears roles 0 and 2, sensor signal then data signal for each.
    // The state is 2 while a position sensor is configured, and 0 once only the heading sensor is
    // left.
    m_model.onSensorSwitched(cogSog);
    EXPECT_EQ(m_signals, (std::vector<std::string>{"S0:2:", "D0:2:", "S2:2:", "D2:2:"}))
        << "a position sensor is configured";

    m_manager->setSensorConfigs({sensor(Heading, "gyro-1", "GYRO")});
    m_signals.clear();
    m_model.onSensorSwitched(cogSog);
    EXPECT_EQ(m_signals, (std::vector<std::string>{"S0:0:", "D0:0:", "S2:0:", "D2:0:"}));

    // A configuration change clears the names but leaves the data texts.
    m_signals.clear();
    // A heading config change clears only the names of roles 1 and 6, with state 2, and sends no
    // data signal.
    m_model.onSensorConfigChanged(sensor(Heading, "gyro-1", "GYRO"));
    EXPECT_EQ(m_signals, (std::vector<std::string>{"S1:2:", "S6:2:"}));
}

TEST_F(NavigationModelTest, WithoutASensorManagerSwitchesAreLogged)
{
    // Without a manager, the switch and the config change send nothing, the name is empty and an
    // error is logged.
    App::GetInstance()->setSensorManager({});
    m_model.onSensorSwitched(SwitchSensor{Position, LatLon, "gnss-1", ""});
    m_model.onSensorConfigChanged(sensor(Position, "gnss-1", "GPS1"));
    EXPECT_TRUE(m_signals.empty());
    EXPECT_EQ(m_model.getActiveSensorName(NavigationWidgetModel::POS_ROLE), QString());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sensor manager is nullptr"));
}

TEST_F(NavigationModelTest, TheActiveSensorNamesTheCell)
{
    // With two position sensors, the first in the list (GPS2) names the cell. No heading sensor is
    // configured, so that name is empty.
    m_manager->setSensorConfigs({sensor(Position, "gnss-2", "GPS2"), sensor(Position, "gnss-1", "GPS1")});
    EXPECT_EQ(m_model.getActiveSensorName(NavigationWidgetModel::POS_ROLE), "GPS2");
    EXPECT_EQ(m_model.getActiveSensorName(NavigationWidgetModel::HDG_ROLE), QString());
}

TEST_F(NavigationModelTest, TheRmsEntryIsStoredAndColoursTheBox)
{
    QSignalSpy skp(&m_model, &NavigationWidgetModel::skpStateChanged);
    VesselSettings* vessel = m_settings->vesselSettings();
    // Entering 3 from a sensor sends one signal with the error state and stores both the source
    // flag and the value 3.
    m_model.setSKP(3, true);
    ASSERT_EQ(skp.count(), 1);
    EXPECT_EQ(skp.at(0).at(0).toInt(), NavigationWidgetModel::DataState_Error);
    EXPECT_TRUE(vessel->getSetting(VesselSettings::RMS_FROM_SENSOR).toBool());
    EXPECT_EQ(vessel->getSetting(VesselSettings::MANUAL_RMS).toDouble(), 3.0);

    // While the RMS comes from a sensor, a switch of its source puts the box in error.
    m_model.onSensorSwitched(SwitchSensor{Position, Deviation, "gnss-1", ""});
    EXPECT_EQ(skp.count(), 2);
    m_model.setSKP(7, false);
    EXPECT_EQ(skp.at(2).at(0).toInt(), NavigationWidgetModel::DataState_Normal);
    EXPECT_FALSE(vessel->getSetting(VesselSettings::RMS_FROM_SENSOR).toBool());
    EXPECT_EQ(vessel->getSetting(VesselSettings::MANUAL_RMS).toDouble(), 7.0);
    m_model.onSensorSwitched(SwitchSensor{Position, Deviation, "gnss-1", ""});
    EXPECT_EQ(skp.count(), 3);

    auto rms = [this](bool valid, bool checksumValid) {
        // A local datum type whose validity each call sets.
        struct Rms : SensorDataOf<Position, Deviation> {
            bool valid = true;
            bool isValid() const override { return valid; }
        };
        auto datum = std::make_shared<Rms>();
        datum->valid = valid;
        datum->hasChecksum = true;
        datum->checksumValid = checksumValid;
        m_model.onSensorDataReceived(event(Deviation, datum, "gnss-1"));
    };
    // Data events send signals even with a manual entry in place: valid gives Normal, invalid
    // gives Warning and a bad checksum gives Error, which makes six signals in all.
    rms(true, true);
    rms(false, true);
    rms(true, false);
    ASSERT_EQ(skp.count(), 6);
    EXPECT_EQ(skp.at(3).at(0).toInt(), NavigationWidgetModel::DataState_Normal);
    EXPECT_EQ(skp.at(4).at(0).toInt(), NavigationWidgetModel::DataState_Warning);
    EXPECT_EQ(skp.at(5).at(0).toInt(), NavigationWidgetModel::DataState_Error);
}

TEST_F(NavigationModelTest, TheDistanceMarkIsWordedAndAlwaysAnnounced)
{
    struct Case {
        bool named;
        double distance;
        QString name;
        QString expected;
    };
    // A named mark shows its name and a signed offset in metres. An unnamed one shows one decimal
    // and km (1234.46 gives "1234.5 km"). Zero gives "N/D" in both cases.
    Case const cases[] = {
        {true, 350, "Km 12", "Km 12 +350 m"}, {true, -350, "Km 12", "Km 12 -350 m"},
        {false, 1234.46, "", "1234.5 km"},    {true, 0, "Km 12", "N/D"},
        {false, 0, "", "N/D"},                {false, 1234.46, "", "1234.5 km"},
    };
    EXPECT_EQ(m_model.distanceMark(), "N/D");
    QSignalSpy changed(&m_model, &NavigationWidgetModel::distanceMarkChanged);
    for (Case const& c : cases) {
        m_model.setDistMark(DistanceMarkInfo{c.named, c.distance, c.name});
        EXPECT_EQ(m_model.distanceMark(), c.expected);
        // takeLast finds a signal after every set; the repeated last case shows that it comes even
        // when the text has not changed.
        EXPECT_EQ(changed.takeLast().at(0).toString(), c.expected);
    }
    QSignalSpy area(&m_model, &NavigationWidgetModel::areaNameChanged);
    m_model.setAreaName("Velmholm sound");
    m_model.setAreaName("Velmholm sound");
    // The area name is likewise announced twice for the same value.
    EXPECT_EQ(area.count(), 2);
    EXPECT_EQ(m_model.areaName(), "Velmholm sound");
}

TEST_F(NavigationModelTest, TheOdometerIsRelayed)
{
    // Before a ship exists, both distances are -1 and an error is logged.
    EXPECT_EQ(m_model.getTripDistance(), -1);
    EXPECT_EQ(m_model.getTotalDistance(), -1);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "ownship is nullptr"));

    // The ship is built and given settings before initialize, and the relay is checked only after
    // initialize has run.
    m_ship = std::make_unique<velmora::ecs::vessel::OwnShip>(nullptr);
    m_ship->setSettings(m_settings.get());
    m_model.initialize();
    QSignalSpy relayed(&m_model, &NavigationWidgetModel::odometerDistanceChanged);
    // Emitting the odometer's own signal gives one relayed signal that keeps the second value,
    // 20.25.
    emit m_ship->odometer()->distanceChanged(1.5, 20.25);
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(1).toDouble(), 20.25);
    EXPECT_EQ(m_model.getTripDistance(), m_ship->odometer()->tripDistance());
}

TEST_F(NavigationModelTest, TheCellOrderIsStored)
{
    QVariantList const order{QVariantMap{{"navigationRole", 5}, {"index", 0}, {"isVisible", false}}};
    QSignalSpy changed(m_settings->ecsSettings(), &EcsSettings::settingChanged);
    // The list is stored unchanged under NAV_WIDGET_DATA_ORDER_AND_VISIBLE and produces one
    // settingChanged.
    m_model.saveNavDataOrderAndVisible(order);
    EXPECT_EQ(m_settings->ecsSettings()->getSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE).toList(), order);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
