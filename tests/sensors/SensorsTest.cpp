// The sensor data processor: which data reach own ship and the other receivers, the slave
// workstation's filter, the HDOP alert, source switches and the manual data injected at start.

#include "../vessel/OwnShipFixture.h"

#include "SimSensorManager.h"
#include "planning/RouteTransferModel.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "sensors/UswRadioStationHandler.h"
#include "service/TimeSettingModel.h"
#include "settings/EchoSettings.h"
#include "voyage/EchoSounderDiagramModel.h"

#include <QSignalSpy>

#include <functional>
#include <limits>

namespace {

using namespace velmora::sensors;
using velmora::ecs::sensorsProc::Sensors;
using vesseltest::kNaN;

// Receivers whose own behaviour comes later; they note what reached them.
class NotingRadioStation : public UswRadioStationHandler {
public:
    // Passes a null parent and overrides only the two handlers, recording each call as a prefix
    // plus the sensor id.
    NotingRadioStation() : UswRadioStationHandler(nullptr) {}
    void addDistressInfo(SensorDataEvent const& event) override { calls.push_back("distress " + event.sensorId); }
    void handlePnvasInfo(SensorDataEvent const& event) override { calls.push_back("pnvas " + event.sensorId); }
    std::vector<std::string> calls;
};

// Records each RRT event that reaches the route transfer model, as "rrt" plus the sensor id.
class NotingRouteTransfer : public velmora::ecs::gui::RouteTransferModel {
public:
    void readRrtSentention(SensorDataEvent const& event) override { calls.push_back("rrt " + event.sensorId); }
    std::vector<std::string> calls;
};

// A record of the AIS transponder's own decoding: its type is AIS.
template <typename Record>
class FromAis : public Record {
public:
    // Only type() changes, so the same record class can be sent as if the AIS transponder had
    // decoded it. Records of this kind are announced but never applied to own ship.
    SensorType type() const override { return AIS; }
};

// Wraps a record in an event. The sensor id defaults to gnss-1, the one sensor SetUp registers,
// under the name "GNSS receiver".
template <typename Record>
SensorDataEvent event(SensorDatatype type, std::shared_ptr<Record> data, std::string sensorId = "gnss-1")
{
    SensorDataEvent result;
    result.datatype = type;
    result.data = std::move(data);
    result.sensorId = std::move(sensorId);
    return result;
}

// The Record parameter lets the FromAis variant be sent. The default mode Autonomous is one that
// own ship applies.
template <typename Record = GnssLatLon>
SensorDataEvent position(double latitude, double longitude, GnssModeIndicator mode = Autonomous)
{
    auto fix = std::make_shared<Record>();
    fix->latitude = latitude;
    fix->longitude = longitude;
    fix->modeIndicator = mode;
    return event(LatLon, fix);
}

// Heading events always come from gyro-1.
template <typename Record = CompassHeading>
SensorDataEvent heading(double degrees, GnssModeIndicator mode = Autonomous)
{
    auto record = std::make_shared<Record>();
    record->heading = degrees;
    record->modeIndicator = mode;
    return event(Course, record, "gyro-1");
}

// fromMaster marks a datum as sent by the master workstation. Only this helper sets it; other
// tests set the field on the event directly.
SensorDataEvent hdop(float value, bool fromMaster = false)
{
    auto record = std::make_shared<GnssHdop>();
    record->hdop = value;
    SensorDataEvent result = event(Hdop, record);
    result.fromMaster = fromMaster;
    return result;
}

SensorDataEvent stw(double speed, double course, bool valid)
{
    auto record = std::make_shared<SpeedTroughWater>();
    record->speed = speed;
    record->course = course;
    record->valid = valid;
    return event(STW, record, "log-1");
}

// Sets depth and depthMeters to the same value, so the checks see one number whichever field a
// receiver reads. The sensor id defaults to echo-2.
SensorDataEvent depth(std::int32_t kind, double meters, std::string sensorId = "echo-2")
{
    auto record = std::make_shared<EchoDepth>();
    record->kind = kind;
    record->depthMeters = meters;
    record->depth = meters;
    return event(Depth, record, std::move(sensorId));
}

// One record type carries the raw text for AIS, own-ship and ARPA sentences alike; only the
// datatype and the sensor id tell them apart.
SensorDataEvent sentence(SensorDatatype type, std::string text, std::string sensorId)
{
    auto record = std::make_shared<AisTargetSentence>();
    record->sentence = std::move(text);
    return event(type, std::shared_ptr<SensorData>(record), std::move(sensorId));
}

class SensorsTest : public vesseltest::OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        start();
        m_gui.echoSounderDiagramModel = &m_echo;
        m_gui.routeTransferModel = &m_routeTransfer;
        m_gui.timeSettingModel = &m_time;
        // The five getters are own ship, GUI, owner, radio station and master/slave handler. The
        // own-ship getter returns null once m_withOwnShip is cleared, so a test can take own ship
        // away after initialize.
        m_sensors.setAccess({[this] { return m_withOwnShip ? m_ship.get() : nullptr; },
                             [this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
                             [this] { return m_owner.get(); }, [this] { return &m_radio; },
                             [this] { return &m_masterSlave; }});
        // Only gnss-1 is registered; the datum test expects its name to lead the alert text.
        m_manager->setSensorConfigs({config("gnss-1", "GNSS receiver")});
        app()->setSensorManager(m_manager);
    }
    void TearDown() override
    {
        // Clears the pointers to this fixture's models before those members are destroyed.
        m_gui.echoSounderDiagramModel = nullptr;
        m_gui.routeTransferModel = nullptr;
        m_gui.timeSettingModel = nullptr;
        app()->setSensorManager({});
        OwnShipFixture::TearDown();
    }
    static SensorConfig config(std::string id, std::string name)
    {
        SensorConfig result;
        result.id = std::move(id);
        result.name = std::move(name);
        // Registered sensors are active.
        result.active = true;
        return result;
    }
    std::string currentEchoSounder() const
    {
        using velmora::ecs::settings::EchoSettings;
        return m_owner->echoSettings()->getSetting(EchoSettings::CURRENT_ECHOSOUNDER).toString().toStdString();
    }
    QGeoCoordinate shipPosition() const { return m_ship->position(); }
    bool shipAt(double latitude, double longitude) const
    {
        // The position must be valid and within 1e-9 degrees on both axes.
        return shipPosition().isValid() && std::abs(shipPosition().latitude() - latitude) < 1e-9 &&
               std::abs(shipPosition().longitude() - longitude) < 1e-9;
    }

    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    velmora::ecs::gui::EchoSounderDiagramModel m_echo;
    NotingRouteTransfer m_routeTransfer;
    velmora::ecs::gui::TimeSettingModel m_time;
    NotingRadioStation m_radio;
    // The handler starts as a slave: the slave tests never call setIsMaster, and the master test
    // sets it to true.
    velmora::ecs::MasterSlaveHandler m_masterSlave{nullptr};
    bool m_withOwnShip = true;
    // Tests call initialize themselves, so each can first prepare the settings and the manager.
    Sensors m_sensors{nullptr};
};

TEST_F(SensorsTest, APositionMovesOwnShipOnlyWithAValidMode)
{
    m_sensors.initialize();
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    m_sensors.setData(position(54.2, 10.9, NotValid));
    m_sensors.setData(position(54.2, 10.9, DataNotValid));
    // Both invalid modes are still announced; only applying them to own ship is skipped.
    EXPECT_EQ(announced.count(), 2);
    EXPECT_FALSE(shipAt(54.2, 10.9));
    m_sensors.setData(position(54.2, 10.9, Autonomous));
    EXPECT_NEAR(shipPosition().latitude(), 54.2, 1e-9);
    EXPECT_NEAR(shipPosition().longitude(), 10.9, 1e-9);
    EXPECT_EQ(m_ship->gnssModeIndicator(), Autonomous);
}

SensorDataEvent cogSog(float cog, float sog)
{
    auto record = std::make_shared<GnssCogSog>();
    record->cog = cog;
    record->sog = sog;
    return event(CogSog, record);
}

SensorDataEvent rateOfTurn(double rate)
{
    auto record = std::make_shared<RateOfTurn>();
    record->rate = rate;
    return event(ROT, record, "gyro-1");
}

// Values no sensor measures are neither shown nor applied, and counted: own ship keeps the last
// possible values. The limits themselves pass.
TEST_F(SensorsTest, ImpossibleValuesAreRefusedAndOwnShipKeepsTheLastPossibleOnes)
{
    m_sensors.initialize();
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    double const inf = std::numeric_limits<double>::infinity();
    // A position with valid coordinates whose raw sentence is 10 MB long. It is refused, so the
    // sentence length is judged on its own.
    auto const overlong = [] {
        SensorDataEvent fix = position(54.3, 10.8);
        fix.data->sentence = "$GPGLL," + std::string(10'000'000, '0');
        return fix;
    };
    struct Case {
        char const* name;
        SensorDataEvent datum;
        bool possible;
    };
    // The limits that pass are ±90 latitude, ±180 longitude, course or heading 0 to 360, speed
    // 102.2 and rate of turn -720. kNoCourse passes as "no course". Infinite, NaN and larger
    // values are refused.
    Case const cases[] = {
        {"latitude -91", position(-91.0, 10.9), false},
        {"latitude 90.5", position(90.5, 10.9), false},
        {"longitude 181", position(54.2, 181.0), false},
        {"longitude -180.5", position(54.2, -180.5), false},
        {"latitude infinite", position(-inf, 10.9), false},
        {"longitude NaN", position(54.2, kNaN), false},
        {"a 10 MB sentence", overlong(), false},
        {"course 99999", cogSog(99999.0f, 12.0f), false},
        {"course -1", cogSog(-1.0f, 12.0f), false},
        {"course infinite", cogSog(float(inf), 12.0f), false},
        {"speed 1e9", cogSog(87.5f, 1e9f), false},
        {"speed -25", cogSog(87.5f, -25.0f), false},
        {"speed NaN", cogSog(87.5f, float(kNaN)), false},
        {"heading 360.5", heading(360.5), false},
        {"heading -0.1", heading(-0.1), false},
        {"heading infinite", heading(inf), false},
        {"speed through water -25", stw(-25.0, kNoCourse, true), false},
        {"speed through water 1e9", stw(1e9, kNoCourse, true), false},
        {"course through water 400", stw(10.0, 400.0, true), false},
        {"rate of turn 1e308", rateOfTurn(1e308), false},
        {"rate of turn -infinite", rateOfTurn(-inf), false},
        {"hdop infinite", hdop(float(inf)), false},
        {"position at the limits", position(-90.0, 180.0), true},
        {"course 360, speed 102.2", cogSog(360.0f, 102.2f), true},
        {"no course", cogSog(float(kNoCourse), 0.0f), true},
        {"heading 0", heading(0.0), true},
        {"no heading", heading(kNoCourse), true},
        {"rate of turn -720", rateOfTurn(-720.0), true},
        {"speed through water 102.2, course 360", stw(102.2, 360.0, true), true},
    };
    // Counts the expected refusals across all cases; refusedData is cumulative, so both are
    // compared after each case.
    std::uint64_t refused = 0;
    for (Case const& c : cases) {
        // The last possible values before each case.
        m_sensors.setData(position(54.2, 10.9));
        m_sensors.setData(cogSog(87.5f, 12.25f));
        m_sensors.setData(heading(200.0));
        m_sensors.setData(stw(11.5, 201.0, true));
        m_sensors.setData(rateOfTurn(-4.5));
        // The announcement count after the five resets, so each case is measured alone.
        int const before = announced.count();
        m_sensors.setData(c.datum);
        // A refused datum is not announced at all, unlike a datum with an invalid mode, which is
        // announced but not applied.
        EXPECT_EQ(announced.count(), before + (c.possible ? 1 : 0)) << c.name;
        refused += c.possible ? 0 : 1;
        EXPECT_EQ(m_sensors.refusedData(), refused) << c.name;
        // A possible value may move own ship, so only refused cases check that the reset values
        // still stand.
        if (c.possible)
            continue;
        EXPECT_TRUE(shipAt(54.2, 10.9)) << c.name;
        EXPECT_DOUBLE_EQ(m_ship->cog(), 87.5) << c.name;
        EXPECT_DOUBLE_EQ(m_ship->sog(), 12.25) << c.name;
        EXPECT_DOUBLE_EQ(m_ship->hdg(), 200.0) << c.name;
        EXPECT_DOUBLE_EQ(m_ship->stw(), 11.5) << c.name;
        EXPECT_DOUBLE_EQ(m_ship->rot(), -4.5) << c.name;
    }
    // The warning gives the data type as a number and names the sending sensor.
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "impossible values refused, data type 0 from gnss-1"));
}

// The operator's RMS (the navigation panel stores it) stands in for the sensor's while the RMS is not
// taken from the sensor: from the start, and from the moment it is entered.
TEST_F(SensorsTest, TheOperatorsRmsStandsInForTheSensors)
{
    using vesseltest::VesselSettings;
    VesselSettings* vessel = m_owner->vesselSettings();
    vessel->setSetting(VesselSettings::MANUAL_RMS, 7.0);
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, false);
    // With RMS_FROM_SENSOR false, initialize copies MANUAL_RMS, 7.0, into own ship.
    m_sensors.initialize();
    EXPECT_DOUBLE_EQ(m_ship->rms(), 7.0) << "at start";

    // A GNSS deviation event is the sensor's RMS.
    auto deviation = [](float metres) {
        auto record = std::make_shared<GnssDeviation>();
        record->deviation = metres;
        return event(Deviation, record);
    };
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, true);
    m_sensors.setData(deviation(2.5f));
    EXPECT_DOUBLE_EQ(m_ship->rms(), 2.5);

    // The panel's entry: the switch, then the value.
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, false);
    // Setting MANUAL_RMS alone, with no sensor datum, brings own ship to 3.0.
    vessel->setSetting(VesselSettings::MANUAL_RMS, 3.0);
    EXPECT_DOUBLE_EQ(m_ship->rms(), 3.0);
    m_sensors.setData(deviation(4.5f));
    EXPECT_DOUBLE_EQ(m_ship->rms(), 3.0) << "the sensor's RMS does not stand in for the operator's";

    // Back on the sensor, the next deviation, 4.5, is applied.
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, true);
    m_sensors.setData(deviation(4.5f));
    EXPECT_DOUBLE_EQ(m_ship->rms(), 4.5);
}

TEST_F(SensorsTest, EachKindReachesItsReceiver)
{
    m_sensors.initialize();
    // Takes RMS from the sensor, so the deviation row lands in own ship's rms.
    m_owner->vesselSettings()->setSetting(vesseltest::VesselSettings::RMS_FROM_SENSOR, true);
    auto motion = std::make_shared<GnssCogSog>();
    motion->cog = 87.5f;
    motion->sog = 12.25f;
    motion->modeIndicator = Differential;
    auto rot = std::make_shared<RateOfTurn>();
    rot->rate = -4.5;
    auto deviation = std::make_shared<GnssDeviation>();
    deviation->deviation = 2.5f;
    auto datum = std::make_shared<GnssDatumData>();
    datum->localDatum = 0;
    auto time = std::make_shared<GnssDatetime>();
    time->hours = 12;
    auto temperature = std::make_shared<EchoWaterTemperature>();
    temperature->temperature = 14.5;
    auto magnetic = std::make_shared<CompassHeading>();
    magnetic->heading = 200.0;
    magnetic->isMagnetic = true;
    magnetic->deltaHeading = 0.5;

    struct Row {
        char const* what;
        SensorDataEvent event;
        std::function<void()> check;
    };
    // The rows run in order and share state. The unknown-kind depth row expects the depth and
    // sounder left by the row before it, and the AIS own-ship and ARPA position rows expect call
    // counts that include the earlier rows.
    std::vector<Row> const rows{
        {"COG/SOG", event(CogSog, motion),
         [&] {
             EXPECT_DOUBLE_EQ(m_ship->cog(), 87.5);
             EXPECT_DOUBLE_EQ(m_ship->sog(), 12.25);
             EXPECT_EQ(m_ship->gnssModeIndicator(), Differential);
         }},
        {"heading", event(Course, magnetic, "gyro-1"),
         [&] {
             EXPECT_DOUBLE_EQ(m_ship->hdg(), 200.0);
             EXPECT_DOUBLE_EQ(m_ship->deltaHeading(), 0.5);
             EXPECT_TRUE(m_ship->getIsHdgMagnetic());
             // The sender's mode was never set, yet the compass mode reads Autonomous.
             EXPECT_EQ(m_ship->getCompassModeIndicator(), Autonomous);
         }},
        {"speed through water, no course", stw(11.5, 361.0, true),
         [&] {
             // Course 361 passes and leaves ctw NaN, while a course of 400 is refused in the
             // impossible-values test.
             EXPECT_DOUBLE_EQ(m_ship->stw(), 11.5);
             EXPECT_TRUE(std::isnan(m_ship->ctw()));
         }},
        {"speed through water with a course", stw(11.0, 95.0, true),
         [&] { EXPECT_DOUBLE_EQ(m_ship->ctw(), 95.0); }},
        {"rate of turn", event(ROT, rot, "gyro-1"), [&] { EXPECT_DOUBLE_EQ(m_ship->rot(), -4.5); }},
        {"HDOP", hdop(1.5f), [&] { EXPECT_DOUBLE_EQ(m_ship->hdop(), 1.5); }},
        {"deviation as RMS", event(Deviation, deviation), [&] { EXPECT_DOUBLE_EQ(m_ship->rms(), 2.5); }},
        {"datum", event(Datum, datum), [&] { EXPECT_EQ(m_ship->getDatumData(), datum); }},
        {"date and time", event(DateTime, time), [&] { EXPECT_EQ(m_time.gnssTime(), time); }},
        {"DBT depth", depth(EchoDepth::DBT, 23.5),
         [&] {
             // A DBT depth sets the depth from the vibrator and makes its sender, echo-2, the
             // current sounder.
             EXPECT_DOUBLE_EQ(m_echo.getDepthFromVibrator(), 23.5);
             EXPECT_EQ(currentEchoSounder(), "echo-2");
         }},
        {"DPT depth from another sounder", depth(EchoDepth::DPT, 18.0, "echo-1"),
         [&] {
             // A DPT depth is element 1 of getEchoData and switches the current sounder to echo-1.
             EXPECT_DOUBLE_EQ(m_echo.getEchoData().at(1).toDouble(), 18.0);
             EXPECT_EQ(currentEchoSounder(), "echo-1");
         }},
        {"depth of an unknown sentence kind", depth(3, 5.0, "echo-3"),
         [&] {
             // Kind 3 changes neither the depth nor the current sounder; both still hold the DPT
             // row's values.
             EXPECT_DOUBLE_EQ(m_echo.getEchoData().at(1).toDouble(), 18.0);
             EXPECT_EQ(currentEchoSounder(), "echo-1");
         }},
        {"water temperature", event(WaterTemperature, temperature, "echo-4"),
         [&] {
             // Water temperature also marks the echo as active and makes its sender the current
             // sounder.
             EXPECT_DOUBLE_EQ(m_echo.temperature(), 14.5);
             EXPECT_TRUE(m_echo.isActiveEcho());
             EXPECT_EQ(currentEchoSounder(), "echo-4");
         }},
        {"AIS target sentence", sentence(AisTargetsData, "!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0*23", "ais-1"),
         [&] {
             // An AIS sentence reaches the SDK's addSentences as a one-element string list; the
             // own-ship row raises the count to 2.
             auto const calls = m_sdk->ais().journal().calls("addSentences");
             ASSERT_EQ(calls.size(), 1u);
             EXPECT_EQ(calls[0].first.toStringList(),
                       QStringList{"!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0*23"});
         }},
        {"AIS own-ship sentence", sentence(OwnshipData, "!AIVDO,1,1,,,B00000000000000000000000,0*00", "ais-1"),
         [&] { EXPECT_EQ(m_sdk->ais().journal().calls("addSentences").size(), 2u); }},
        {"ARPA target", sentence(RadarTargetsMessage, "$RATTM,01,2.5,45.0,T,10.0,90.0,T,1.0,5.0,N,,T,,,A*00", "radar-1"),
         [&] {
             // ARPA calls carry the sensor id as the first argument and the sentences as the
             // second.
             auto const calls = m_sdk->arpa().journal().calls("addSentences");
             ASSERT_EQ(calls.size(), 1u);
             EXPECT_EQ(calls[0].first.toString(), "radar-1");
             EXPECT_EQ(calls[0].second.toStringList().size(), 1);
         }},
        {"ARPA target position", sentence(RadarTargetPosition, "$RATLL,01,5430.00,N,01010.00,E,,,,*00", "radar-1"),
         [&] { EXPECT_EQ(m_sdk->arpa().journal().calls("addSentences").size(), 2u); }},
        {"RRT", event(RRT, std::make_shared<RouteSentenceRRT>(), "routes-1"),
         [&] { EXPECT_EQ(m_routeTransfer.calls, std::vector<std::string>{"rrt routes-1"}); }},
        {"distress", event(DistressInfoData, std::make_shared<DistressInfo>(), "dsc-1"),
         [&] { EXPECT_EQ(m_radio.calls.back(), "distress dsc-1"); }},
        {"distress, additional", event(DistressAdditionalInfoData, std::make_shared<DistressAdditionalInfo>(), "dsc-2"),
         [&] { EXPECT_EQ(m_radio.calls.back(), "distress dsc-2"); }},
        {"radio target", event(UswRadioTargetInfoData, std::make_shared<UswRadioTargetInfo>(), "dsc-1"),
         [&] { EXPECT_EQ(m_radio.calls.back(), "pnvas dsc-1"); }},
    };
    for (Row const& row : rows) {
        // Labels any failure inside check with the row's name.
        SCOPED_TRACE(row.what);
        m_sensors.setData(row.event);
        row.check();
    }
}

TEST_F(SensorsTest, AisTextMessagesWithoutTheirModelAreLogged)
{
    m_sensors.initialize();
    m_sensors.setData(event(AisTextMessageData, std::make_shared<AisTextMessage>(), "ais-1"));
    m_sensors.setData(event(AisTextMessageAckData, std::make_shared<AisTextMessageAck>(), "ais-1"));
    int logged = 0;
    for (auto const& [severity, line] : m_log->lines()) {
        // Counts lines with that text logged at severity 4; each of the two messages must log
        // once.
        if (line.find("setData()  aisMes is nullptr") != std::string::npos && severity == 4)
            ++logged;
    }
    EXPECT_EQ(logged, 2);
}

TEST_F(SensorsTest, TheAisTransponderOwnMotionAndInvalidHeadingsAreNotApplied)
{
    m_sensors.initialize();
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    // The AIS-typed position, COG, heading and rate of turn are all announced, but none of them
    // moves own ship.
    m_sensors.setData(position<FromAis<GnssLatLon>>(54.0, 10.0));
    auto motion = std::make_shared<FromAis<GnssCogSog>>();
    motion->cog = 10.0f;
    m_sensors.setData(event(CogSog, motion));
    m_sensors.setData(heading<FromAis<CompassHeading>>(10.0));
    auto rot = std::make_shared<FromAis<RateOfTurn>>();
    rot->rate = 3.0;
    m_sensors.setData(event(ROT, rot));
    m_sensors.setData(heading(20.0, DataNotValid));
    m_sensors.setData(heading(30.0, NotValid));
    // Not valid and course 361: speed through water is not applied.
    m_sensors.setData(stw(9.0, 361.0, false));
    // Seven data, seven announcements; everything is announced even when it is not applied.
    EXPECT_EQ(announced.count(), 7);
    EXPECT_FALSE(shipAt(54.0, 10.0));
    EXPECT_TRUE(std::isnan(m_ship->cog()));
    EXPECT_TRUE(std::isnan(m_ship->hdg()));
    EXPECT_TRUE(std::isnan(m_ship->rot()));
    EXPECT_TRUE(std::isnan(m_ship->stw()));
    // Manual counts as a valid mode, so this heading is applied.
    m_sensors.setData(heading(40.0, Manual));
    EXPECT_DOUBLE_EQ(m_ship->hdg(), 40.0);
}

TEST_F(SensorsTest, AFailedChecksumIsAnnouncedButNotApplied)
{
    m_sensors.initialize();
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    SensorDataEvent failed = position(54.0, 10.0);
    failed.data->hasChecksum = true;
    failed.data->checksumValid = false;
    m_sensors.setData(failed);
    // A null record is still announced and applies nothing.
    m_sensors.setData(event<SensorData>(LatLon, nullptr));
    EXPECT_EQ(announced.count(), 2);
    EXPECT_FALSE(shipAt(54.0, 10.0));

    SensorDataEvent unchecked = position(54.5, 10.5);
    unchecked.data->hasChecksum = false;
    // Without a checksum the position is applied; with a valid one it is applied too.
    m_sensors.setData(unchecked);
    EXPECT_NEAR(shipPosition().latitude(), 54.5, 1e-9);
    SensorDataEvent checked = position(55.0, 11.0);
    checked.data->hasChecksum = true;
    checked.data->checksumValid = true;
    m_sensors.setData(checked);
    EXPECT_NEAR(shipPosition().latitude(), 55.0, 1e-9);
}

TEST_F(SensorsTest, WithoutOwnShipDataAreAnnouncedButNotAppliedAndSwitchesDoNothing)
{
    m_sensors.initialize();
    // Cleared after initialize, so own ship disappears for what follows.
    m_withOwnShip = false;
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    QSignalSpy switched(&m_sensors, &Sensors::sensorSwitched);
    m_sensors.setData(depth(EchoDepth::DBT, 12.0));
    // The third field is the previous source and the fourth the new one; an empty new source would
    // clear depth, but without own ship nothing happens and nothing is emitted.
    m_sensors.setSensorSwitched({Echo, Depth, "echo-2", ""});
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(std::isnan(m_echo.getDepthFromVibrator()));
    // Even the echo model's depth stays NaN, so depths reach it only while own ship is present.
    EXPECT_TRUE(std::isnan(m_echo.getEchoData().at(1).toDouble()));
    EXPECT_EQ(switched.count(), 0);
}

TEST_F(SensorsTest, ASlaveTakesAKindFromTheMasterOnceTheMasterSuppliesIt)
{
    m_sensors.initialize();
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    QSignalSpy availability(&m_sensors, &Sensors::dataFromMasterAvaliableChanged);
    // Announced, because the master has not supplied HDOP yet.
    m_sensors.setData(hdop(1.2f));
    EXPECT_EQ(announced.count(), 1) << "a local HDOP while the master supplies none";
    // The first HDOP from the master marks it available and emits the availability signal once.
    m_sensors.setData(hdop(2.5f, true));
    EXPECT_EQ(availability.count(), 1);
    EXPECT_TRUE(m_sensors.getDataFromMasetrAvaliable().at(Hdop));
    EXPECT_DOUBLE_EQ(m_ship->hdop(), 2.5);
    m_sensors.setData(hdop(3.5f, true));
    EXPECT_EQ(availability.count(), 1) << "announced once";
    m_sensors.setData(hdop(1.0f));
    // Three announcements: local 1.2, master 2.5 and master 3.5. The local 1.0 is neither
    // announced nor applied, so own ship keeps 3.5.
    EXPECT_EQ(announced.count(), 3) << "the local HDOP is dropped";
    EXPECT_DOUBLE_EQ(m_ship->hdop(), 3.5);

    auto distress = std::make_shared<DistressInfo>();
    SensorDataEvent fromMaster = event(DistressInfoData, distress, "dsc-1");
    fromMaster.fromMaster = true;
    m_sensors.setData(fromMaster);
    // A distress datum marked as coming from the master is neither announced nor handed to the
    // radio station, while the same datum without the mark goes through.
    EXPECT_EQ(announced.count(), 3) << "distress data never come from the master";
    EXPECT_TRUE(m_radio.calls.empty());
    m_sensors.setData(event(DistressInfoData, distress, "dsc-1"));
    EXPECT_EQ(m_radio.calls, std::vector<std::string>{"distress dsc-1"});
}

TEST_F(SensorsTest, OnTheMasterEveryDatumPasses)
{
    m_masterSlave.setIsMaster(true);
    m_sensors.initialize();
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    QSignalSpy availability(&m_sensors, &Sensors::dataFromMasterAvaliableChanged);
    // Only this explicit report emits the availability signal. On the master, the master-marked
    // HDOP neither emits it nor filters anything.
    m_sensors.setDataFromMasterAvaliable(Hdop, true);
    m_sensors.setData(hdop(1.0f));
    m_sensors.setData(hdop(2.0f, true));
    SensorDataEvent distress = event(DistressInfoData, std::make_shared<DistressInfo>(), "dsc-1");
    distress.fromMaster = true;
    m_sensors.setData(distress);
    // Local HDOP, master HDOP and master-marked distress all pass on the master.
    EXPECT_EQ(announced.count(), 3);
    EXPECT_EQ(availability.count(), 1) << "only the report of the master itself";
    EXPECT_EQ(m_radio.calls.size(), 1u);

    m_masterSlave.setIsMaster(false);
    // HDOP is still marked available, so once a slave again, the local value is dropped.
    m_sensors.setData(hdop(1.0f));
    EXPECT_EQ(announced.count(), 3) << "a slave again: the master supplies HDOP";
}

TEST_F(SensorsTest, HdopAboveFourRaisesTheAlertAndFourEndsIt)
{
    m_sensors.initialize();
    m_sensors.setData(hdop(4.0f));
    EXPECT_DOUBLE_EQ(m_ship->hdop(), 4.0);
    // 4.0 raises nothing and 4.01 raises the alert, so the bound itself is not exceeded.
    m_sensors.setData(hdop(4.01f));
    EXPECT_NEAR(m_ship->hdop(), 4.01, 1e-6);
    std::vector<sim::AlertCall> hdopCalls;
    for (sim::AlertCall const& call : m_alerts->calls()) {
        // Keeps only the alert calls with the id the HDOP calls carry here.
        if (call.id == 3056)
            hdopCalls.push_back(call);
    }
    ASSERT_EQ(hdopCalls.size(), 3u);
    EXPECT_EQ(hdopCalls[0].operation, "createAlertKey");
    EXPECT_EQ(hdopCalls[0].name, L"HDOP");
    EXPECT_EQ(hdopCalls[1].operation, "query") << "the first datum looks up an alert standing from before";
    EXPECT_EQ(hdopCalls[2].operation, "raise");
    EXPECT_EQ(hdopCalls[2].priority, 0);
    EXPECT_EQ(hdopCalls[2].category, 1);
    EXPECT_EQ(hdopCalls[2].title, L"HDOP exceeded");
    EXPECT_EQ(hdopCalls[2].text, L"HDOP exceeded");
    EXPECT_EQ(hdopCalls[2].displayText, L"HDOP exceeded");
}

// HDOP comes with every fix: the alert is ended once when the value falls back, not at every datum.
TEST_F(SensorsTest, TheHdopAlertIsEndedOnceWhenItStands)
{
    m_sensors.initialize();
    // Collects the HDOP operations other than key creation, then clears the record, so each call
    // sees only what happened since the last one.
    auto const hdopOperations = [this] {
        std::vector<std::string> operations;
        for (sim::AlertCall const& call : m_alerts->calls()) {
            if (call.id == 3056 && call.operation != "createAlertKey")
                operations.push_back(call.operation);
        }
        m_alerts->clearCalls();
        return operations;
    };
    for (float value : {1.0f, 1.2f, 0.9f})
        m_sensors.setData(hdop(value));
    // Three low values give only the first datum's query, with no end call.
    EXPECT_EQ(hdopOperations(), std::vector<std::string>{"query"});
    m_sensors.setData(hdop(5.0f));
    m_sensors.setData(hdop(1.0f));
    for (float value : {1.1f, 0.8f, 1.0f})
        m_sensors.setData(hdop(value));
    // 5.0 raises, the following 1.0 ends it, and the later low values add nothing.
    EXPECT_EQ(hdopOperations(), (std::vector<std::string>{"raise", "end"}));
    EXPECT_TRUE(m_alerts->standing().empty());
}

// An alert still standing from before (a restarted module) is found and ended by the first datum.
TEST_F(SensorsTest, AnHdopAlertStandingFromBeforeIsEndedByTheFirstGoodDatum)
{
    m_sensors.initialize();
    // Raises an alert with the HDOP id in the simulated alert system before any datum arrives.
    m_alerts->raise("HDOP", 3056, 0);
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    m_sensors.setData(hdop(1.0f));
    m_sensors.setData(hdop(1.0f));
    // After the good values, no alert is standing.
    EXPECT_TRUE(m_alerts->standing().empty());
}

TEST_F(SensorsTest, AnEmptySourceClearsWhatItsKindFed)
{
    m_sensors.initialize();
    m_sensors.setData(stw(11.0, 95.0, true));
    m_sensors.setData(heading(120.0));
    m_sensors.setData(depth(EchoDepth::DBT, 23.5));
    QSignalSpy switched(&m_sensors, &Sensors::sensorSwitched);
    // An empty new source for speed through water clears both stw and ctw.
    m_sensors.setSensorSwitched({SpeedLog, STW, "log-1", ""});
    EXPECT_TRUE(std::isnan(m_ship->stw()));
    EXPECT_TRUE(std::isnan(m_ship->ctw()));
    // A switch to another gyro leaves the heading as it was.
    m_sensors.setSensorSwitched({Heading, Course, "gyro-1", "gyro-2"});
    EXPECT_DOUBLE_EQ(m_ship->hdg(), 120.0) << "a new source clears nothing";
    m_sensors.setSensorSwitched({Heading, Course, "gyro-2", ""});
    EXPECT_TRUE(std::isnan(m_ship->hdg()));
    m_sensors.setSensorSwitched({Echo, Depth, "echo-2", ""});
    EXPECT_TRUE(std::isnan(m_echo.getDepthFromVibrator()));
    EXPECT_TRUE(std::isnan(m_echo.getEchoData().at(1).toDouble()));
    // An empty echo source clears both depths and the current-sounder setting.
    EXPECT_EQ(currentEchoSounder(), "");
    ASSERT_EQ(switched.count(), 4);
    // All four switches are emitted; the first carries the STW datatype.
    EXPECT_EQ(switched[0][0].value<SwitchSensor>().datatype, STW);
}

TEST_F(SensorsTest, TheMasterGoneClearsWhatItSupplied)
{
    m_sensors.initialize();
    QSignalSpy availability(&m_sensors, &Sensors::dataFromMasterAvaliableChanged);
    // With nothing available from the master, there is nothing to clear and no signal.
    m_sensors.setNoDataFromMaster();
    EXPECT_EQ(availability.count(), 0) << "nothing was available";

    SensorDataEvent fix = position(54.0, 10.0);
    fix.fromMaster = true;
    m_sensors.setData(fix);
    SensorDataEvent speed = stw(10.0, 361.0, true);
    speed.fromMaster = true;
    m_sensors.setData(speed);
    // Position and speed are two kinds newly available from the master, so there are two signals.
    EXPECT_EQ(availability.count(), 2);
    m_sensors.setNoDataFromMaster();
    EXPECT_EQ(availability.count(), 3);
    // Losing the master emits once and clears what it supplied: the position turns invalid and stw
    // turns NaN.
    EXPECT_FALSE(shipPosition().isValid());
    EXPECT_TRUE(std::isnan(m_ship->stw()));
    for (auto const& [type, available] : m_sensors.getDataFromMasetrAvaliable())
        EXPECT_FALSE(available) << type;
}

TEST_F(SensorsTest, StartInjectsTheManualHeadingAndSpeed)
{
    // Each manual value is a value and a flag; only a true flag injects it.
    m_manager->setManualHeading({123.4, true});
    m_manager->setManualSpeed({8.5, true});
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    QSignalSpy switched(&m_sensors, &Sensors::sensorSwitched);
    // initialize returns true and injects the heading first, then the speed, each announced as
    // coming from "MAN" and not from the master.
    EXPECT_TRUE(m_sensors.initialize());
    EXPECT_DOUBLE_EQ(m_ship->hdg(), 123.4);
    EXPECT_EQ(m_ship->getCompassModeIndicator(), Manual);
    EXPECT_DOUBLE_EQ(m_ship->stw(), 8.5);
    EXPECT_TRUE(std::isnan(m_ship->ctw())) << "the manual speed has no course";
    ASSERT_EQ(announced.count(), 2);
    auto const first = announced[0][0].value<SensorDataEvent>();
    EXPECT_EQ(first.sensorId, "MAN");
    EXPECT_EQ(first.datatype, Course);
    EXPECT_FALSE(first.fromMaster);
    ASSERT_EQ(switched.count(), 2);
    EXPECT_EQ(switched[0][0].value<SwitchSensor>().currentSensorId, "MAN");
    // The second switch is to the speed log as source.
    EXPECT_EQ(switched[1][0].value<SwitchSensor>().sensorType, SpeedLog);
}

TEST_F(SensorsTest, WithoutManualValuesStartInjectsNothing)
{
    m_manager->setManualHeading({123.4, false});
    QSignalSpy announced(&m_sensors, &Sensors::sensorDataReceived);
    m_sensors.initialize();
    EXPECT_EQ(announced.count(), 0);
    EXPECT_TRUE(std::isnan(m_ship->hdg()));
    // With no manager at all, initialize injects nothing either.
    app()->setSensorManager({});
    m_sensors.initialize();
    EXPECT_EQ(announced.count(), 0);
}

TEST_F(SensorsTest, TheSourceNameReachesTheDatumCheck)
{
    m_sensors.initialize();
    auto datum = std::make_shared<GnssDatumData>();
    // A local datum of 5 raises an alert whose display text starts with the source's configured
    // name.
    datum->localDatum = 5;
    m_sensors.setData(event(Datum, datum));
    bool named = false;
    for (sim::AlertCall const& call : m_alerts->calls())
        named = named || (call.operation == "raise" && call.displayText.find(L"GNSS receiver") == 0);
    EXPECT_TRUE(named);
    // An empty Position/Datum source resets the datum record to kNotSet instead of removing it.
    m_sensors.setSensorSwitched({Position, Datum, "gnss-1", ""});
    ASSERT_NE(m_ship->getDatumData(), nullptr);
    EXPECT_EQ(m_ship->getDatumData()->localDatum, GnssDatumData::kNotSet);
}


// The sounder a depth comes from is the current one before its depth is judged: the first depth of
// a fresh installation, whose current sounder was not set yet, was compared with no sounder's
// offsets and raised an echo offset difference, without a sounder's name, for a second.
TEST_F(SensorsTest, AFirstDepthIsJudgedWithTheOffsetsOfTheSounderThatSentIt)
{
    using velmora::ecs::settings::EchoSettings;
    EchoSettings* echo = m_owner->echoSettings();
    // A single sounder, echo-1 named SD1, whose ze offset of 6.2 is the value the first depth
    // below matches.
    echo->setEchoSounderSource([] { return QList<EchoSettings::EchoSounder>{{"echo-1", "SD1", true}}; });
    echo->modifyParameters("echo-1", {{"ze", 6.2}, {"zk", 0}, {"zt", 0}, {"zl", 0}, {"zv", 0}, {"ztCheck", false},
                                      {"zvCheck", false}, {"sentIndex", 0}});
    // No current sounder yet, as in a fresh installation.
    echo->setSetting(EchoSettings::CURRENT_ECHOSOUNDER, QString());
    SensorConfig sounder = config("echo-1", "SD1");
    sounder.type = Echo;
    m_manager->setSensorConfigs({config("gnss-1", "GNSS receiver"), sounder});
    m_echo.setSettings(m_owner.get());
    // The echo model is initialized before Sensors, so it holds the sounder's offsets when the
    // first depth arrives.
    m_echo.initialize();
    m_sensors.initialize();
    // A DPT depth of 40 with range 100 from echo-1, with the offset varied per call.
    auto const dpt = [](double offset) {
        auto record = std::make_shared<EchoDepth>();
        record->kind = EchoDepth::DPT;
        record->depth = 40.0;
        record->offset = offset;
        record->range = 100.0;
        return event(Depth, record, "echo-1");
    };
    // Collects the display texts of raised depth-difference alerts from the whole record, so each
    // check sees everything raised so far.
    auto const differences = [this] {
        std::vector<std::wstring> raised;
        for (sim::AlertCall const& call : m_alerts->calls()) {
            if (call.operation == "raise" && call.name == L"EchoSounder_Different_depth")
                raised.push_back(call.displayText);
        }
        return raised;
    };
    m_sensors.setData(dpt(6.2));
    EXPECT_EQ(currentEchoSounder(), "echo-1");
    // An offset equal to ze, 6.2, raises nothing.
    EXPECT_EQ(differences(), std::vector<std::wstring>{});
    // An offset the sounder does not have is a difference still, named by its sounder.
    m_sensors.setData(dpt(1.0));
    // 1.0 differs from the 6.2 set for SD1, so exactly one difference is raised.
    EXPECT_EQ(differences(), std::vector<std::wstring>{L"SD1 echo offset difference"});
}

} // namespace
