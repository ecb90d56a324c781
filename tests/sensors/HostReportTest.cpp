// The host's report at quit: what the stand-ins hold, under keys that never change.

#include "HostReport.h"
#include "SimBridge.h"

#include <TestSupport.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Each test gets its own temporary folder, so bridges built from options() never share report
// files with another test.
class HostReportTest : public testsupport::Test {
protected:
    // Roots the bridge in the test's temporary folder and turns log echoing off. Traffic keeps its
    // default, which the AIS test below shows already holds the scenario's vessels.
    sim::BridgeOptions options() const
    {
        sim::BridgeOptions result;
        result.rootFolder = m_dir.path();
        result.echoLog = false;
        return result;
    }
    // Lives as long as the test, so the paths handed out by filePath stay valid while the bridge
    // and the report use them.
    testsupport::TempDir m_dir;
};

TEST_F(HostReportTest, NothingGivenGivesNulls)
{
    sim::SimBridge bridge(options());
    // hostReport builds the report in memory only. writeHostReport is the call that writes it to a
    // file.
    QJsonObject const report = sim::hostReport(bridge);
    QJsonObject const ship = report.value("ownShip").toObject();
    // Each key must be present as JSON null when nothing was given, rather than left out or
    // written as zero.
    for (char const* key : {"latitude", "longitude", "heading", "cog", "sog", "hdop"})
        EXPECT_TRUE(ship.value(key).isNull()) << key;
    EXPECT_TRUE(report.value("alerts").toArray().isEmpty());
    // The default of -1 makes a missing or non-integer key fail the check; a plain toInt() would
    // read it as 0 and pass.
    EXPECT_EQ(report.value("sentencesWritten").toInt(-1), 0);
    EXPECT_EQ(report.value("filesWritten").toInt(-1), 0);
}

TEST_F(HostReportTest, WritesOwnShipAlertsAndWritesAtomically)
{
    sim::SimBridge bridge(options());
    auto const ship = bridge.chartEngine()->manager()->ownship().ownship(0);
    ship->setPosition(QGeoCoordinate(60.05, 4.9));
    // This attribute is the one the report writes as "heading", which the check below expects to
    // be 231.5.
    ship->setAttribute(VesselAttributeCode(52004), 231.5);
    bridge.alerts()->alertsManager()->raise("HDOP", 3056);
    velmora::sensors::SensorConfig gnss;
    gnss.id = "gnss-1";
    gnss.active = true;
    // Only gnss-1 is configured. The later file write for gnss-2 is therefore refused, although
    // both writes name the same file.
    bridge.sensorManager()->setSensorConfigs({gnss});
    bridge.sensorManager()->writeSentence("gnss-1", "$ECVSD*00");
    bridge.sensorManager()->writeFile("gnss-1", m_dir.filePath("none.png").toStdString(), {});
    bridge.sensorManager()->writeFile("gnss-2", m_dir.filePath("none.png").toStdString(), {});

    QString const path = m_dir.filePath("report.json");
    QString error;
    // On failure, error carries the reason and is streamed so it appears in the test output.
    ASSERT_TRUE(sim::writeHostReport(bridge, path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject const report = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject const own = report.value("ownShip").toObject();
    EXPECT_DOUBLE_EQ(own.value("latitude").toDouble(), 60.05);
    EXPECT_DOUBLE_EQ(own.value("longitude").toDouble(), 4.9);
    EXPECT_DOUBLE_EQ(own.value("heading").toDouble(), 231.5);
    // cog was never set, so it stays null while the fields that were set carry numbers.
    EXPECT_TRUE(own.value("cog").isNull());
    QJsonArray const alerts = report.value("alerts").toArray();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].toObject().value("id").toInt(), 3056);
    EXPECT_EQ(alerts[0].toObject().value("key").toString(), "HDOP");
    EXPECT_EQ(alerts[0].toObject().value("state").toString(), "active");
    EXPECT_EQ(report.value("sentencesWritten").toInt(), 1);
    EXPECT_EQ(report.value("filesWritten").toInt(), 1) << "the refused one is not counted";

    // The missing subfolder is not created, so the write fails and must leave a reason in error.
    EXPECT_FALSE(sim::writeHostReport(bridge, m_dir.filePath("missing/report.json"), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(HostReportTest, ListsTheAisTargetsAndTheArpaTracks)
{
    sim::SimBridge bridge(options());
    auto const engine = bridge.chartEngine()->manager();
    engine->ais().targets().add(sim::SimTarget::Ais, 273000009);
    engine->arpa().targets().add(sim::SimTarget::Arpa, 7)->setPosition(QGeoCoordinate(60.01, 4.81));
    QJsonObject const report = sim::hostReport(bridge);

    std::map<qint64, QJsonObject> ais;
    for (QJsonValue const& target : report.value("aisTargets").toArray())
        ais[qint64(target.toObject().value("mmsi").toDouble())] = target.toObject();
    // 257112340 is put in the AIS book by the bridge's traffic scenario, not by this test.
    ASSERT_EQ(ais.count(257112340), 1u) << "a vessel of the traffic scenario";
    EXPECT_EQ(ais[257112340].value("name").toString(), "NORDVIK");
    // The vessel sails from where the scenario puts it.
    EXPECT_NEAR(ais[257112340].value("latitude").toDouble(), 60.12, 0.01);
    EXPECT_NEAR(ais[257112340].value("longitude").toDouble(), 4.86, 0.01);
    // A target added with only an MMSI still appears, with null position and name.
    ASSERT_EQ(ais.count(273000009), 1u);
    for (char const* key : {"latitude", "longitude", "name"})
        EXPECT_TRUE(ais[273000009].value(key).isNull()) << key;

    QJsonArray const arpa = report.value("arpaTargets").toArray();
    ASSERT_EQ(arpa.size(), 1);
    QJsonObject const track = arpa[0].toObject();
    EXPECT_EQ(track.value("id").toInt(), 7);
    EXPECT_DOUBLE_EQ(track.value("latitude").toDouble(), 60.01);
    EXPECT_DOUBLE_EQ(track.value("longitude").toDouble(), 4.81);
    EXPECT_TRUE(track.value("name").isNull());
    // An ARPA track has an id but no mmsi key at all, unlike an AIS target.
    EXPECT_FALSE(track.contains("mmsi"));
}

// A replay shows only what its capture holds: its bridge starts without the scenario's vessels.
TEST_F(HostReportTest, ABridgeForAReplayStartsWithoutTheScenarioTraffic)
{
    // The two cases differ only in traffic, so any difference in the AIS list comes from that flag
    // alone.
    struct Case {
        char const* name;
        bool traffic;
        bool expectScenario;
    };
    for (Case const& c : {Case{"sailing", true, true}, Case{"replaying", false, false}}) {
        SCOPED_TRACE(c.name);
        sim::BridgeOptions bridgeOptions = options();
        bridgeOptions.traffic = c.traffic;
        sim::SimBridge bridge(bridgeOptions);
        QJsonArray const ais = sim::hostReport(bridge).value("aisTargets").toArray();
        // The report and the target book are checked together, so neither can show scenario
        // traffic that the other lacks.
        EXPECT_EQ(!ais.isEmpty(), c.expectScenario);
        EXPECT_EQ(bridge.chartEngine()->manager()->ais().targets().target(257112340) != nullptr, c.expectScenario)
            << "NORDVIK of the traffic scenario";
    }
}

TEST_F(HostReportTest, IdsBeyondADoublesPrecisionAreWrittenAsTextAndMmsisAsIntegers)
{
    struct Case {
        char const* name;
        sim::SimTarget::Type type;
        unsigned long id;
        QJsonValue expectedId;
        qint64 expectedMmsi; // 0: an ARPA track has none
    };
    // Ids with bit 61 or bit 62 set lie far above 2^53, the largest range in which a double holds
    // every integer exactly. The low bits still carry the MMSI.
    constexpr unsigned long kSynthetic = 1UL << 61;
    constexpr unsigned long kAsm = 1UL << 62;
    // Worked example: 2^53 = 9007199254740992 is still exact as a double and is written as an
    // integer. 2^53 + 1 = 9007199254740993 has no exact double, so it must appear as the string
    // "9007199254740993".
    std::vector<Case> const cases{
        {"vessel", sim::SimTarget::Ais, 273000009, QJsonValue(qint64(273000009)), 273000009},
        {"synthetic", sim::SimTarget::Ais, kSynthetic | 273000010, QString::number(kSynthetic | 273000010),
         273000010},
        {"ASM", sim::SimTarget::Ais, kAsm | 273000011, QString::number(kAsm | 273000011), 273000011},
        {"track at 2^53", sim::SimTarget::Arpa, 1UL << 53, QJsonValue(qint64(1) << 53), 0},
        {"track beyond 2^53", sim::SimTarget::Arpa, (1UL << 53) + 1, QString::number((1UL << 53) + 1), 0},
    };
    sim::SimBridge bridge(options());
    auto const engine = bridge.chartEngine()->manager();
    for (Case const& c : cases) {
        // The case's type picks the AIS or the ARPA book, so one loop fills both lists.
        sim::SimTargetBook& book = c.type == sim::SimTarget::Ais ? engine->ais().targets() : engine->arpa().targets();
        book.add(c.type, c.id);
    }

    QString const path = m_dir.filePath("report.json");
    QString error;
    ASSERT_TRUE(sim::writeHostReport(bridge, path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw text is kept because parsing alone cannot show whether a number was written as an
    // integer or as a double.
    QByteArray const text = file.readAll();
    QJsonObject const report = QJsonDocument::fromJson(text).object();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray const targets = report.value(c.type == sim::SimTarget::Ais ? "aisTargets" : "arpaTargets").toArray();
        auto const found = std::find_if(targets.begin(), targets.end(), [&c](QJsonValue const& target) {
            // QJsonValue equality compares types first, so a case that expects text fails if the
            // id was written as a number, and the reverse.
            return target.toObject().value("id") == c.expectedId;
        });
        ASSERT_NE(found, targets.end()) << text.toStdString();
        QJsonObject const target = (*found).toObject();
        if (c.expectedId.isString()) {
            // A text id must also appear quoted in the file itself, not merely compare equal after
            // parsing.
            EXPECT_TRUE(text.contains("\"" + c.expectedId.toString().toLatin1() + "\""));
        } else {
            // ": <digits>," matches only a bare integer that another key follows. A value in
            // decimal or exponent notation would not match.
            EXPECT_TRUE(text.contains(": " + QByteArray::number(qint64(c.id)) + ",")) << "an integer, not a double";
        }
        if (c.expectedMmsi) {
            EXPECT_EQ(target.value("mmsi").toDouble(), double(c.expectedMmsi));
            // The MMSI is the id without its flag bits: kSynthetic | 273000010 gives 273000010,
            // which must appear as a bare integer.
            EXPECT_TRUE(text.contains("\"mmsi\": " + QByteArray::number(c.expectedMmsi))) << "an integer";
        } else {
            EXPECT_FALSE(target.contains("mmsi"));
        }
    }
}

} // namespace
