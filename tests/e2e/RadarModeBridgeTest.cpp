// Radar mode on the simulated bridge: a radar mode kept from the last run never holds the officer
// in a radar display without a radar.

#include "BridgeFixture.h"
#include "SimChartEngine.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QQuickItem>

namespace {

class RadarModeBridgeTest : public BridgeTest {
protected:
    void writeEcsSettings(QByteArray const& json)
    {
        QDir().mkpath(configFolder());
        QFile file(configFolder() + "/ecs.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    int mode()
    {
        QObject* modes = contextObject("AppModeManager");
        if (!modes)
            return -1;
        // mode() answers the module's own enumeration, which is an int underneath.
        QMetaMethod const method = modes->metaObject()->method(modes->metaObject()->indexOfMethod("mode()"));
        int result = -1;
        return method.invoke(modes, QGenericReturnArgument(method.typeName(), &result)) ? result : -1;
    }
    // The palettes the main scene was given, in order.
    std::vector<int> palettes(sim::SimSdkScene const& scene) const
    {
        std::vector<int> result;
        for (sim::EngineCall const& call : scene.journal().calls("setDisplaySetting"))
            if (call.first.toInt() == 1)
                result.push_back(call.second.toInt());
        return result;
    }
};

TEST_F(RadarModeBridgeTest, ASavedRadarModeWithoutARadarStartsOnTheChart)
{
    writeEcsSettings(R"({"APPLICATION_MODE": 1, "RADAR_MODE_CHART_VISIBLE": false, "SYSTEM_DISPLAY_PALETTE": 0})");
    start({"radar"});
    ASSERT_TRUE(waitForScenesReady());
    auto* main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(mode(), 0);
    QObject* radarMode = contextObject("RadarModeMng");
    ASSERT_NE(radarMode, nullptr);
    EXPECT_FALSE(radarMode->property("isRadarModeOn").toBool());
    EXPECT_TRUE(main->simScene().isChartShown());
    for (int const palette : palettes(main->simScene()))
        EXPECT_EQ(palette, 0) << "the dusk palette forced";
    // Views wait for the radar module's radars instead of asking for radars there are none of.
    EXPECT_TRUE(logged(4, "no radar with key").empty());
}

} // namespace
