// Sensor data through the real host path: events 14 sent on the dispatcher's thread reach the
// module, which moves the chart engine's own ship and raises the HDOP alert at the alert manager.

#include "BridgeFixture.h"

#include "EventScript.h"
#include "HostReport.h"
#include "QuickItems.h"
#include "SensorEvents.h"
#include "SimChartEngine.h"
#include "SimSensorStore.h"
#include "SimShip.h"
#include "SimSiblings.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QJsonObject>

#include <velmora/event_dispatch/Events.h>
#include <velmora/sensors/SensorRecords.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using namespace velmora::sensors;

using testsupport::gnssFix;
using testsupport::gnssHdop;

class SensorDataBridgeTest : public BridgeTest {
protected:
    void send(SensorDataEvent const& event)
    {
        velmora::event_dispatch::EventIdentity identity;
        identity.source = "sensors";
        session().bridge().dispatcher()->send(int(velmora::event_dispatch::SensorDataReceived), event, identity);
    }
    // The sensor manager's clock from now on stands still but for the test adding seconds to the
    // count returned. The watch's last look, by the real clock, may lie seconds back on a loaded
    // machine: the first step would then be a late check, which takes no sensor for silent and
    // starts its count anew. A look at the test clock's start makes every step a second after the
    // one before.
    std::shared_ptr<std::atomic<std::int64_t>> stepSensorClock()
    {
        auto const offset = std::make_shared<std::atomic<std::int64_t>>(0);
        auto const started = std::chrono::steady_clock::now();
        session().bridge().sensorManager()->setClock(
            [offset, started] { return started + std::chrono::seconds(offset->load()); });
        session().bridge().sensorManager()->checkDataLoss();
        return offset;
    }
    QGeoCoordinate shipPosition()
    {
        QGeoCoordinate position;
        session().bridge().chartEngine()->manager()->ownship().ownship(0)->getPosition(position);
        return position;
    }
    // Whether an alert with that text stands at the alert manager.
    bool alarmStands(std::wstring const& text)
    {
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.text == text)
                return true;
        }
        return false;
    }
    // The texts of the standing alarms of data lost; the stand-in engine's target alarms of the
    // traffic round the ship stand beside them.
    std::vector<std::wstring> lostDataAlarms()
    {
        std::vector<std::wstring> texts;
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.key.rfind("SensorDataLost_", 0) == 0 || alert.key.rfind("NoSensor_", 0) == 0)
                texts.push_back(alert.text);
        }
        return texts;
    }
    double shipAttribute(int code)
    {
        std::shared_ptr<sim::SimOwnship> const ship = session().bridge().chartEngine()->manager()->ownship().ownship(0);
        return ship->attribute(code).value_or(std::nan(""));
    }
    bool hdopAlertStands()
    {
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.id == 3056)
                return true;
        }
        return false;
    }
};

TEST_F(SensorDataBridgeTest, PositionsMoveOwnShipOnlyWithAValidMode)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    send(gnssFix(54.31, 10.15, NotValid));
    send(gnssFix(54.32, 10.16, Autonomous));
    send(gnssFix(54.33, 10.17, NotValid));
    EXPECT_TRUE(testsupport::waitFor(
        [this] { return std::abs(shipPosition().latitude() - 54.32) < 1e-9; }, "own ship at the valid fix"));
    session().bridge().dispatcher()->waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_NEAR(shipPosition().longitude(), 10.16, 1e-9);
    EXPECT_NEAR(shipPosition().latitude(), 54.32, 1e-9) << "the last fix was not valid";
}

TEST_F(SensorDataBridgeTest, StoppingTheGnssLeavesOwnShipWithoutAPosition)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    send(gnssFix(54.32, 10.16, Autonomous));
    ASSERT_TRUE(testsupport::waitFor([this] { return std::abs(shipPosition().latitude() - 54.32) < 1e-9; },
                                     "own ship at the fix"));
    ASSERT_TRUE(session().bridge().sensorManager()->setSensorActive("gnss-1", false));
    EXPECT_TRUE(testsupport::waitFor([this] { return !shipPosition().isValid(); }, "no position"));
}

TEST_F(SensorDataBridgeTest, HdopAboveFourRaisesTheAlertAndAGoodOneEndsIt)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    send(gnssHdop(4.5f));
    EXPECT_TRUE(testsupport::waitFor([this] { return hdopAlertStands(); }, "the HDOP alert"));
    send(gnssHdop(1.1f));
    EXPECT_TRUE(testsupport::waitFor([this] { return !hdopAlertStands(); }, "the HDOP alert ended"));
}

// The capture holds no sentence of the speed log nor of the echo sounder, both switched on: a
// second a check, once their timeout has passed since the replay began, their alarms sound beside
// those of the capture's own sensors, silent since its end. The sensor manager's clock stands
// still but for the test moving it on, instead of waiting.
TEST_F(SensorDataBridgeTest, AReplayedCaptureEndsWithOwnShipAtItsLastFix)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    auto const offset = stepSensorClock();
    using sim::SimShip;
    std::string const lastFix = SimShip::sentence("GPGGA,120002.00,6003.000,N,00454.000,E,1,09,1.2,10.0,M,40.0,M,,");
    std::string const wrong = SimShip::sentence("GPGGA,120003.00,6010.000,N,00430.000,E,1,09,1.2,10.0,M,40.0,M,,");
    std::string const capture =
        "# recorded for the test\r\n" +
        SimShip::sentence("GPGGA,120000.00,6002.000,N,00453.000,E,1,09,1.1,10.0,M,40.0,M,,") + "\r\n" +
        SimShip::sentence("GPVTG,045.0,T,,M,12.0,N,22.2,K,A") + "\r\n" +
        "\\s:gyro1*00\\" + SimShip::sentence("HEHDT,044.5,T") + "\r\n" +
        "$GPGGA,120001.00,6002.5\r\n" +   // cut
        "%%%% line noise %%%%\r\n" +
        lastFix + "\r\n" +
        wrong.substr(0, wrong.size() - 2) + "00\r\n";   // checksum failed: announced, not applied
    ASSERT_NO_FATAL_FAILURE(replayCapture("capture.nmea", capture, 100));
    EXPECT_TRUE(testsupport::waitFor([this] { return std::abs(shipPosition().latitude() - 60.05) < 1e-9; },
                                     "own ship at the last good fix"));
    QCoreApplication::processEvents();
    QJsonObject const report = sim::hostReport(session().bridge());
    QJsonObject const ship = report.value("ownShip").toObject();
    EXPECT_NEAR(ship.value("latitude").toDouble(), 60.05, 1e-9);
    EXPECT_NEAR(ship.value("longitude").toDouble(), 4.9, 1e-9);
    EXPECT_NEAR(ship.value("cog").toDouble(), 45.0, 1e-6);
    EXPECT_NEAR(ship.value("sog").toDouble(), 12.0, 1e-6);
    EXPECT_NEAR(ship.value("heading").toDouble(), 44.5, 1e-6);
    QJsonObject const nmea = report.value("nmea").toObject();
    EXPECT_EQ(nmea.value("lines").toInt(), 7);
    EXPECT_EQ(nmea.value("delivered").toInt(), 5);
    EXPECT_EQ(nmea.value("rejected").toInt(), 2);
    EXPECT_EQ(nmea.value("checksumFailed").toInt(), 1);
    EXPECT_EQ(logger().linesContaining("NMEA replay: line 5 rejected (GGA: too few fields)").size(), 1u);
    EXPECT_EQ(logger().linesContaining("NMEA replay: line 6 rejected (no sentence)").size(), 1u);
    EXPECT_NE(session().mainWindow(), nullptr) << "the host is alive";

    std::vector<std::wstring> const silent{L"COG/SOG lost: GNSS receiver", L"Depth lost: Echo sounder",
                                           L"Heading lost: Gyro compass", L"Position lost: GNSS receiver",
                                           L"Speed lost: Speed log"};
    for (int second = 0; second <= 6; ++second) {
        session().bridge().sensorManager()->checkDataLoss();
        if (second == 5) {
            EXPECT_TRUE(lostDataAlarms().empty()) << "within the timeout";
        }
        *offset += 1;
    }
    std::vector<std::wstring> lost = lostDataAlarms();
    std::sort(lost.begin(), lost.end());
    EXPECT_EQ(lost, silent);
}

TEST_F(SensorDataBridgeTest, AReplayedCaptureOfAisSentencesFillsTheTargetsTable)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    // A class A position report, a static report in two parts (the first repeated on the other
    // channel), and a sentence cut short, which the receiver refuses with a log line.
    std::string const capture = "!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\r\n"
                                "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C\r\n"
                                "!AIVDM,2,1,1,B,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0\r\n"
                                "!AIVDM,2,2,1,A,88888888880,2*25\r\n"
                                "!AIVDM,1,1,,B,15M67FC000G?ufbE`Fep,0\r\n";
    ASSERT_NO_FATAL_FAILURE(replayCapture("ais.nmea", capture, 100));
    sim::SimTargetBook const& book = session().bridge().chartEngine()->manager()->ais().targets();
    ASSERT_TRUE(testsupport::waitFor([&book] { return book.target(351759000) != nullptr; }, "the static report"));

    QJsonObject const report = sim::hostReport(session().bridge());
    QMap<int, QJsonObject> heard;
    for (QJsonValue const& target : report.value("aisTargets").toArray())
        heard[target.toObject().value("mmsi").toInt()] = target.toObject();
    ASSERT_TRUE(heard.contains(366053209));
    EXPECT_NEAR(heard[366053209].value("latitude").toDouble(), 37.802118, 1e-6);
    ASSERT_TRUE(heard.contains(351759000));
    EXPECT_EQ(heard[351759000].value("name").toString(), "EVER DIADEM");
    EXPECT_TRUE(heard[351759000].value("latitude").isNull());
    EXPECT_TRUE(testsupport::waitFor(
        [this] {
            return logger()
                       .linesContaining("AIS sentence refused (message 1 of 120 bits, at least 168 needed): "
                                        "!AIVDM,1,1,,B,15M67FC000G?ufbE`Fep,0")
                       .size()
                == 1u;
        },
        "the short sentence refused"));

    QQuickWindow* window = session().mainWindow();
    ASSERT_NE(window, nullptr);
    auto* table = qobject_cast<QAbstractItemModel*>(
        QQmlEngine::contextForObject(window)->contextProperty("TargetsTableModel").value<QObject*>());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(table, "refresh"));
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->index(row, 0).data(Qt::UserRole + 1).toString();
    EXPECT_TRUE(names.contains("EVER DIADEM")) << names.join(", ").toStdString();
}

// The bits of an AIS message, most significant first.
struct MessageBits {
    std::string bits;
    void put(long long value, int width)
    {
        for (int bit = width - 1; bit >= 0; --bit)
            bits += ((value >> bit) & 1) ? '1' : '0';
    }
    // Six-bit text, padded with "@".
    void putText(std::string const& text, int characters)
    {
        for (int i = 0; i < characters; ++i) {
            int const c = i < int(text.size()) ? text[std::size_t(i)] : '@';
            put(c >= 64 ? c - 64 : c, 6);
        }
    }
    // The message in one sentence, as an AIS receiver gives it.
    std::string sentence() const
    {
        std::string padded = bits;
        int const fill = int((6 - padded.size() % 6) % 6);
        padded.append(std::size_t(fill), '0');
        std::string payload;
        for (std::size_t at = 0; at < padded.size(); at += 6) {
            int const value = std::stoi(padded.substr(at, 6), nullptr, 2);
            payload += char(value + 48 + (value > 39 ? 8 : 0));
        }
        std::string sentence = sim::SimShip::sentence("AIVDM,1,1,,A," + payload + "," + std::to_string(fill));
        sentence[0] = '!';
        return sentence;
    }
};

// A class A position report of `mmsi` at a position, with its navigational status.
std::string positionReport(std::uint32_t mmsi, double latitude, double longitude, int status = 0)
{
    MessageBits m;
    m.put(1, 6);                                     // message type
    m.put(0, 2);                                     // repeat indicator
    m.put(mmsi, 30);
    m.put(status, 4);                                // 0 under way using engine
    m.put(-128, 8);                                  // no turn information
    m.put(80, 10);                                   // 8 knots
    m.put(0, 1);                                     // accuracy
    m.put(std::llround(longitude * 600000.0), 28);
    m.put(std::llround(latitude * 600000.0), 27);
    m.put(900, 12);                                  // course 90 degrees
    m.put(90, 9);                                    // heading
    m.put(0, 6 + 2 + 3 + 1 + 19);                    // time stamp, manoeuvre, spare, RAIM, radio
    return m.sentence();
}

// An aid-to-navigation report (message 21) of `mmsi`.
std::string aidReport(std::uint32_t mmsi, std::string const& name, double latitude, double longitude, bool isVirtual)
{
    MessageBits m;
    m.put(21, 6);
    m.put(0, 2);
    m.put(mmsi, 30);
    m.put(isVirtual ? 24 : 20, 5);                   // aid type: wreck mark, or south cardinal
    m.putText(name, 20);
    m.put(1, 1);                                     // accuracy
    m.put(std::llround(longitude * 600000.0), 28);
    m.put(std::llround(latitude * 600000.0), 27);
    m.put(0, 30 + 4);                                // dimensions, fixing device
    m.put(60, 6);                                    // no time stamp
    m.put(0, 1 + 8 + 1);                             // on position, regional, RAIM
    m.put(isVirtual ? 1 : 0, 1);
    m.put(0, 2);                                     // assigned mode, spare
    return m.sentence();
}

// Stations a capture carries besides vessels join as their kinds: an AIS-SART (MMSI from 970),
// which sounds its alarm while it reports itself active, and a real and a virtual aid to
// navigation (message 21) with their names. A distress call given by an events line comes from the
// DSC radio with a replay as with the sailing ship: the module raises its distress alarm.
TEST_F(SensorDataBridgeTest, ACapturesSartAndAidsJoinAsThoseKindsAndAnEventsLineGivesADistressCall)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    std::string const capture = positionReport(970999001, 60.02, 4.75, 14) + "\r\n"
        + aidReport(992571005, "VELM S CARDINAL", 60.03, 4.76, false) + "\r\n"
        + aidReport(992576009, "WRECK MARK", 60.04, 4.77, true) + "\r\n";
    ASSERT_NO_FATAL_FAILURE(replayCapture("stations.nmea", capture, 100));
    sim::SimTargetBook const& book = session().bridge().chartEngine()->manager()->ais().targets();
    ASSERT_TRUE(testsupport::waitFor([&book] { return book.size() >= 3 && book.target(992576009); }, "the stations"));
    auto const attribute = [&book](unsigned long mmsi, int code) {
        QVariant value;
        std::shared_ptr<sim::SimTarget> const target = book.target(mmsi);
        return target && target->getAttributeValue(code, value) ? value : QVariant();
    };
    EXPECT_EQ(attribute(970999001, sim::SimTarget::StationKind).toInt(), sim::SimTarget::SartDevice);
    EXPECT_EQ(attribute(992571005, sim::SimTarget::StationKind).toInt(), sim::SimTarget::Aton);
    EXPECT_EQ(attribute(992571005, 52043).toString(), "VELM S CARDINAL");
    EXPECT_EQ(attribute(992576009, sim::SimTarget::StationKind).toInt(), sim::SimTarget::VirtualAton);
    QGeoCoordinate aid;
    ASSERT_TRUE(book.target(992576009)->getPosition(aid));
    EXPECT_NEAR(aid.latitude(), 60.04, 1e-6);
    EXPECT_NEAR(aid.longitude(), 4.77, 1e-6);
    auto const standing = [this](std::string const& key) -> std::optional<sim::StandingAlert> {
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.key == key)
                return alert;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return standing("AIS-SART active AIS 970999001.3204").has_value(); },
                                     "the SART's alarm"));
    EXPECT_EQ(standing("AIS-SART active AIS 970999001.3204")->text, L"AIS-SART active: 970999001");

    sim::EventScript const script =
        sim::EventScript::parse("0 1002 host distress-call 257223450 5 60.05 4.70", "events.txt");
    ASSERT_TRUE(script.errors.isEmpty()) << script.errors.join('\n').toStdString();
    script.schedule(session().bridge().dispatcher());
    ASSERT_TRUE(testsupport::waitFor([&] { return standing("USW257223450.3097").has_value(); }, "the distress alarm"));
    EXPECT_EQ(standing("USW257223450.3097")->text, L"Vessel 257223450 Sinking");
}

// A capture of many vessels replayed fast, with own ship's fixes between: every AIS sentence the
// replay delivers reaches the chart engine's AIS receiver, none is lost on the way through the
// dispatcher, the hand-off to the GUI thread and the sensor data processor.
TEST_F(SensorDataBridgeTest, EveryReplayedAisSentenceReachesTheAisReceiver)
{
    constexpr int kVessels = 40;
    constexpr int kRounds = 5;
    start();
    ASSERT_TRUE(waitForScenesReady());
    std::string capture;
    for (int round = 0; round < kRounds; ++round) {
        capture += sim::SimShip::sentence("GPGGA,1200" + std::to_string(10 + round)
                                          + ".00,6002.000,N,00453.000,E,1,09,1.1,10.0,M,40.0,M,,") + "\r\n";
        for (int vessel = 0; vessel < kVessels; ++vessel)
            capture += positionReport(211000000 + vessel, 60.0 + vessel * 0.001, 4.8 + round * 0.001) + "\r\n";
    }
    sim::SimAisManager const& ais = session().bridge().chartEngine()->manager()->ais();
    std::uint64_t const givenBefore = ais.sentencesGiven();

    // Faster than a tick a line: each tick delivers a batch.
    ASSERT_NO_FATAL_FAILURE(replayCapture("traffic.nmea", capture, 2000));
    int const delivered = session().bridge().replay()->counts().ais;
    EXPECT_EQ(delivered, kVessels * kRounds);
    EXPECT_TRUE(testsupport::waitFor([&] { return ais.sentencesGiven() - givenBefore == std::uint64_t(delivered); },
                                     "every AIS sentence given to the receiver"))
        << ais.sentencesGiven() - givenBefore << " of " << delivered;
    QCoreApplication::processEvents();
    EXPECT_EQ(ais.sentencesGiven() - givenBefore, std::uint64_t(delivered)) << "none given twice";
    EXPECT_EQ(sim::hostReport(session().bridge()).value("aisSentencesGiven").toDouble(),
              double(ais.sentencesGiven()));
    for (int vessel = 0; vessel < kVessels; ++vessel)
        EXPECT_NE(ais.targets().target(211000000 + vessel), nullptr) << vessel;
}

} // namespace

namespace {

class NavigationPanelBridgeTest : public SensorDataBridgeTest {
protected:
    // An item of the side column's panel, or with `panelName` of another panel.
    QQuickItem* panelItem(char const* name, char const* panelName = "navigationWidget")
    {
        QQuickWindow* window = session().mainWindow();
        QQuickItem* panel = window ? testsupport::findItem(window->contentItem(), panelName) : nullptr;
        return panel ? testsupport::findItem(panel, name) : nullptr;
    }
    // Sends an estimated fix that asks for precision, and waits until the side column's position
    // cell shows it in warning with its mode.
    ::testing::AssertionResult estimatedFixShown()
    {
        SensorDataEvent estimated = gnssFix(60.05, 4.9, Estimated);
        std::static_pointer_cast<GnssLatLon>(estimated.data)->precisionRequired = true;
        send(estimated);
        return testsupport::waitFor(
            [this] {
                QQuickItem* cell = panelItem("navCell_POS");
                return cell && cell->property("valueState").toInt() == 1 && cell->property("info").toString() == "Estim";
            },
            "the position cell in warning with Estim");
    }
};

SensorDataEvent gyroHeading(double degrees)
{
    auto record = std::make_shared<CompassHeading>();
    record->heading = degrees;
    record->modeIndicator = Autonomous;
    return testsupport::sensorEvent(Course, std::move(record), "gyro-1");
}

constexpr int kHeadingAttribute = 52004;

// A sensor that falls silent for longer than its timeout (5 s) while the other talks on: its
// alarm sounds, naming the quantity and the sensor, and its figure no longer reads as live, on the
// chart engine's own ship nor in the panel; both end when it speaks again. The sensor manager's
// clock stands still but for the test moving it on, a second a check, instead of waiting.
TEST_F(NavigationPanelBridgeTest, ASilentSensorSoundsItsAlarmAndItsFigureStopsReadingAsLiveUntilItSpeaksAgain)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    auto const offset = stepSensorClock();
    struct Silence {
        char const* sensor;
        SensorDataEvent silent;
        SensorDataEvent talking;
        std::wstring alarm;
        char const* cell;
        std::function<bool()> live;
    };
    Silence const cases[] = {
        {"GNSS", gnssFix(60.05, 4.9), gyroHeading(45.0), L"Position lost: GNSS receiver", "navCell_POS",
         [this] { return shipPosition().isValid(); }},
        {"gyro", gyroHeading(45.0), gnssFix(60.05, 4.9), L"Heading lost: Gyro compass", "navCell_HDG",
         [this] { return std::abs(shipAttribute(kHeadingAttribute) - 45.0) < 1e-9; }},
    };
    for (Silence const& c : cases) {
        SCOPED_TRACE(c.sensor);
        send(c.silent);
        send(c.talking);
        session().bridge().dispatcher()->waitUntilIdle();
        ASSERT_TRUE(testsupport::waitFor(c.live, "the live figure"));
        // Six seconds later, the watch checking every second, only the other sensor has spoken.
        for (int second = 0; second < 6; ++second) {
            *offset += 1;
            send(c.talking);
            session().bridge().dispatcher()->waitUntilIdle();
            session().bridge().sensorManager()->checkDataLoss();
        }
        EXPECT_TRUE(testsupport::waitFor([&] { return alarmStands(c.alarm); }, "the alarm"));
        EXPECT_TRUE(testsupport::waitFor([&] { return !c.live(); }, "the figure no longer live"));
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                QQuickItem* cell = panelItem(c.cell);
                return cell && cell->property("valueText").toString() == "N/D";
            },
            "N/D in the panel"));
        EXPECT_EQ(lostDataAlarms(), std::vector<std::wstring>{c.alarm}) << "the other talks on";

        send(c.silent);
        EXPECT_TRUE(testsupport::waitFor([&] { return !alarmStands(c.alarm); }, "the alarm ended"));
        EXPECT_TRUE(testsupport::waitFor(c.live, "the figure live again"));
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                QQuickItem* cell = panelItem(c.cell);
                return cell && cell->property("valueText").toString() != "N/D";
            },
            "the figure in the panel"));
    }
}

// Switched off from the start, the GNSS gives no position: the module does not show the last
// position it keeps as own ship's, and the position alarm sounds until a fix comes.
TEST_F(NavigationPanelBridgeTest, AStartWithoutAPositionSensorShowsNoPositionAndSoundsThePositionAlarm)
{
    using testsupport::sensorConfig;
    std::vector<SensorConfig> sensors{sensorConfig(Position, "gnss-1", "GNSS receiver"),
                                      sensorConfig(Heading, "gyro-1", "Gyro compass")};
    sensors[0].active = false;
    sensors[1].active = true;
    std::string error;
    ASSERT_TRUE(sim::SimSensorStore(m_root.filePath("config/sensor_manager/sensors.json").toStdString())
                    .save(sensors, error))
        << error;
    start();
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_TRUE(testsupport::waitFor([this] { return alarmStands(L"Position lost: GNSS receiver"); },
                                     "the position alarm"));
    EXPECT_TRUE(testsupport::waitFor(
        [this] {
            QQuickItem* cell = panelItem("navCell_POS");
            return cell && cell->property("valueText").toString() == "N/D";
        },
        "no position in the panel"));
    EXPECT_FALSE(shipPosition().isValid());

    ASSERT_TRUE(session().bridge().sensorManager()->setSensorActive("gnss-1", true));
    send(gnssFix(60.05, 4.9));
    EXPECT_TRUE(testsupport::waitFor([this] { return !alarmStands(L"Position lost: GNSS receiver"); },
                                     "the position alarm ended"));
    EXPECT_TRUE(testsupport::waitFor([this] { return shipPosition().isValid(); }, "own ship at the fix"));
}

// The navigation data page is made the first time it is shown, after the panel of the side column
// heard the sensors: it shows what that panel shows. The simulated receiver reports no position
// error, so both RMS boxes read "N/D" in the alarm colour, not "0.0m" in plain colours; the
// position of an estimated fix is in warning with its mode in both.
TEST_F(NavigationPanelBridgeTest, TheNavigationDataPageMadeLaterReadsAsTheSideColumn)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(estimatedFixShown());
    QQuickItem* columnValue = panelItem("rmsValue");
    QQuickItem* columnBox = panelItem("rmsBox");
    ASSERT_TRUE(columnValue && columnBox);
    ASSERT_EQ(columnValue->property("text").toString(), QString("N/D"));
    ASSERT_EQ(testsupport::findItem(session().mainWindow()->contentItem(), "navDataPanel"), nullptr)
        << "the page is made when it is first shown";

    ASSERT_TRUE(QMetaObject::invokeMethod(session().mainWindow(), "showMFWIndex", Q_ARG(uint, 1)));
    ASSERT_TRUE(testsupport::waitFor([this] { return panelItem("rmsValue", "navDataPanel") != nullptr; },
                                     "the navigation data page"));
    QQuickItem* pageValue = panelItem("rmsValue", "navDataPanel");
    QQuickItem* pageBox = panelItem("rmsBox", "navDataPanel");
    ASSERT_NE(pageBox, nullptr);
    EXPECT_EQ(pageValue->property("text").toString().toStdString(), "N/D");
    EXPECT_EQ(pageBox->property("color").toString().toStdString(), columnBox->property("color").toString().toStdString());
    EXPECT_EQ(panelItem("rmsSubscript", "navDataPanel")->property("text").toString().toStdString(), "AUTO");
    QQuickItem* columnCell = panelItem("navCell_POS");
    QQuickItem* pageCell = panelItem("navCell_POS", "navDataPanel");
    ASSERT_NE(pageCell, nullptr);
    for (char const* shown : {"valueState", "sensorState", "sensorName", "info"})
        EXPECT_EQ(pageCell->property(shown).toString().toStdString(), columnCell->property(shown).toString().toStdString())
            << shown;
    EXPECT_EQ(pageCell->property("info").toString().toStdString(), "Estim");
}

TEST_F(NavigationPanelBridgeTest, AnEstimatedFixColoursThePositionALostReceiverIsListedAndAManualRmsShows)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_TRUE(estimatedFixShown());

    ASSERT_TRUE(session().bridge().sensorManager()->setSensorActive("gnss-1", false));
    EXPECT_TRUE(testsupport::waitFor(
        [this] {
            QQuickItem* button = panelItem("troublesButton");
            return button && button->isVisible();
        },
        "the trouble button"));
    QQuickItem* troubles = panelItem("sensorsStatus");
    ASSERT_NE(troubles, nullptr);
    EXPECT_TRUE(troubles->property("lines").toStringList().contains("GNSS receiver sensor LAT/LON lost"))
        << troubles->property("lines").toStringList().join('|').toStdString();

    // The simulated receiver reports no position error: the box says so rather than "0.0m".
    QQuickItem* value = panelItem("rmsValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->property("text").toString(), QString("N/D"));

    // A manual RMS of 3, as the RMS box's editor hands it to the model, reaches own ship and the box.
    QQuickItem* panel = testsupport::findItem(session().mainWindow()->contentItem(), "navigationWidget");
    ASSERT_NE(panel, nullptr);
    auto* model = panel->property("navModel").value<QObject*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "setSKP", Q_ARG(double, 3.0), Q_ARG(bool, false)));
    EXPECT_TRUE(testsupport::waitFor(
        [this] {
            QQuickItem* value = panelItem("rmsValue");
            return value && value->property("text").toString() == "3.0m";
        },
        "3.0m in the RMS box"));
    QQuickItem* source = panelItem("rmsSubscript");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->property("text").toString(), "MAN");
}

} // namespace
