// The host's report at quit: what the stand-ins hold, under keys that never change.

#include "HostReport.h"
#include "SimBridge.h"

#include <TestSupport.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

class HostReportTest : public testsupport::Test {
protected:
    sim::BridgeOptions options() const
    {
        sim::BridgeOptions result;
        result.rootFolder = m_dir.path();
        result.echoLog = false;
        return result;
    }
    testsupport::TempDir m_dir;
};

TEST_F(HostReportTest, NothingGivenGivesNulls)
{
    sim::SimBridge bridge(options());
    QJsonObject const report = sim::hostReport(bridge);
    QJsonObject const ship = report.value("ownShip").toObject();
    for (char const* key : {"latitude", "longitude", "heading", "cog", "sog", "hdop"})
        EXPECT_TRUE(ship.value(key).isNull()) << key;
    EXPECT_TRUE(report.value("alerts").toArray().isEmpty());
    EXPECT_EQ(report.value("sentencesWritten").toInt(-1), 0);
    EXPECT_EQ(report.value("filesWritten").toInt(-1), 0);
}

TEST_F(HostReportTest, WritesOwnShipAlertsAndWritesAtomically)
{
    sim::SimBridge bridge(options());
    auto const ship = bridge.chartEngine()->manager()->ownship().ownship(0);
    ship->setPosition(QGeoCoordinate(60.05, 4.9));
    ship->setAttribute(VesselAttributeCode(52004), 231.5);
    bridge.alerts()->alertsManager()->raise("HDOP", 3056);
    velmora::sensors::SensorConfig gnss;
    gnss.id = "gnss-1";
    gnss.active = true;
    bridge.sensorManager()->setSensorConfigs({gnss});
    bridge.sensorManager()->writeSentence("gnss-1", "$ECVSD*00");
    bridge.sensorManager()->writeFile("gnss-1", m_dir.filePath("none.png").toStdString(), {});
    bridge.sensorManager()->writeFile("gnss-2", m_dir.filePath("none.png").toStdString(), {});

    QString const path = m_dir.filePath("report.json");
    QString error;
    ASSERT_TRUE(sim::writeHostReport(bridge, path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject const report = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject const own = report.value("ownShip").toObject();
    EXPECT_DOUBLE_EQ(own.value("latitude").toDouble(), 60.05);
    EXPECT_DOUBLE_EQ(own.value("longitude").toDouble(), 4.9);
    EXPECT_DOUBLE_EQ(own.value("heading").toDouble(), 231.5);
    EXPECT_TRUE(own.value("cog").isNull());
    QJsonArray const alerts = report.value("alerts").toArray();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].toObject().value("id").toInt(), 3056);
    EXPECT_EQ(alerts[0].toObject().value("key").toString(), "HDOP");
    EXPECT_EQ(alerts[0].toObject().value("state").toString(), "active");
    EXPECT_EQ(report.value("sentencesWritten").toInt(), 1);
    EXPECT_EQ(report.value("filesWritten").toInt(), 1) << "the refused one is not counted";

    EXPECT_FALSE(sim::writeHostReport(bridge, m_dir.filePath("missing/report.json"), error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
