// Own ship on the simulated bridge: the last position of the previous run reaches the chart
// engine's own-ship object at start, and a saved anchor watch comes back on the main scene.

#include "BridgeFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using OwnShipBridgeTest = BridgeTest;

void writeFile(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

TEST_F(OwnShipBridgeTest, TheLastPositionAndASavedAnchorWatchComeBackAfterARestart)
{
    writeFile(configFolder() + "/common_data.json", R"({"VESSEL_LAST_LAT": 60.1, "VESSEL_LAST_LON": 4.85})");
    writeFile(configFolder() + "/vessel.json",
              R"({"ANCHOR_WATCH_ENABLED": true, "ANCHOR_WATCH_LAT": 60.101, "ANCHOR_WATCH_LON": 4.852,
                  "ANCHOR_WATCH_RADIUS": 400.0})");
    start();
    ASSERT_TRUE(waitForScenesReady());
    auto const ownship = session().bridge().chartEngine()->manager()->ownship().ownship(0);
    QGeoCoordinate position;
    ASSERT_TRUE(ownship->getPosition(position));
    EXPECT_EQ(position, QGeoCoordinate(60.1, 4.85));

    auto* main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->simScene().anchorCircle().has_value());
    ASSERT_TRUE(testsupport::waitFor([main] { return main->simScene().anchorCircle().has_value(); },
                                     "anchor circle restored"));
    EXPECT_EQ(main->simScene().anchorCircle()->centre, QGeoCoordinate(60.101, 4.852));
    EXPECT_EQ(main->simScene().anchorCircle()->radius, 400.0);
    EXPECT_EQ(main->simScene().overlay().ownShip->position, QGeoCoordinate(60.1, 4.85));
}

} // namespace
