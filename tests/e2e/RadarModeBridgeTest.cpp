// Radar mode on the simulated bridge: a radar mode kept from the last run never holds the officer
// in a radar display without a radar, and the radar's picture follows the mode's range control.

#include "BridgeFixture.h"
#include "QuickItems.h"
#include "SimChartEngine.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QQuickItem>
#include <QTest>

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
    bool click(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        QQuickItem* item = nullptr;
        if (!testsupport::waitFor(
                [&] { return (item = testsupport::findItem(window->contentItem(), name)) && item->isVisible(); }, name,
                30000))
            return false;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    // Starts the bridge with its radar and turns radar mode on with its button.
    void startInRadarMode()
    {
        start({}, true);
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        QObject* radarMode = contextObject("RadarModeMng");
        QObject* radars = contextObject("RadarSensorSettingsModel");
        ASSERT_TRUE(radarMode && radars);
        ASSERT_NE(session().bridge().radar(), nullptr);
        ASSERT_TRUE(testsupport::waitFor([&] { return radars->property("currentRadarIndex").toInt() != -1; },
                                         "the radar module's radars", 30000));
        ASSERT_TRUE(click("buttonRadarMode"));
        ASSERT_TRUE(testsupport::waitFor([&] { return radarMode->property("isRadarModeOn").toBool(); }, "radar mode"));
    }
    // The stand-in radar and the picture it draws stand at `nm`.
    void expectRadarAt(double nm)
    {
        std::shared_ptr<sim::SimRadar> const radar = session().bridge().radar();
        EXPECT_TRUE(testsupport::waitFor([&] { return radar->currentRangeNm() == nm; }, "the radar at the mode's range",
                                         10000));
        auto* main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
        ASSERT_NE(main, nullptr);
        std::optional<sim::RadarPicture> const picture = main->simScene().radarPicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->rangeNm, nm) << "the picture's range";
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

TEST_F(RadarModeBridgeTest, TheRadarPictureTakesTheRangeTheTopBarSteps)
{
    startInRadarMode();
    if (HasFatalFailure())
        return;
    QObject* radarMode = contextObject("RadarModeMng");
    ASSERT_EQ(radarMode->property("range").toDouble(), 3.0);

    struct Step {
        char const* sign;
        double range;
    };
    for (Step const step : {Step{"rangeLarger", 6.0}, Step{"rangeLarger", 12.0}, Step{"rangeSmaller", 6.0},
                            Step{"rangeSmaller", 3.0}, Step{"rangeSmaller", 1.5}}) {
        SCOPED_TRACE(std::string(step.sign) + " to " + std::to_string(step.range));
        ASSERT_TRUE(click(step.sign));
        EXPECT_EQ(radarMode->property("range").toDouble(), step.range);
        expectRadarAt(step.range);
    }
}

// A range kept from the last run is the radar's as soon as the mode is on, not only after a step.
TEST_F(RadarModeBridgeTest, TheRangeKeptFromTheLastRunIsThePicturesFromTheStart)
{
    writeEcsSettings(R"({"RADAR_MODE_RANGE": 6.0})");
    startInRadarMode();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(contextObject("RadarModeMng")->property("range").toDouble(), 6.0);
    expectRadarAt(6.0);
}

} // namespace
