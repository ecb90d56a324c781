// Chart display settings on the simulated bridge: loaded once both scenes exist, applied to the
// stand-in engine's scenes, presets kept across a restart of the bridge.

#include "BridgeFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

class ChartSettingsBridgeTest : public BridgeTest {
protected:
    sim::SceneFBO* scene(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        return window ? window->findChild<sim::SceneFBO*>(name) : nullptr;
    }
    // The module's chart settings store, reached as QML reaches it.
    QObject* chartSettings()
    {
        QQuickWindow* window = session().mainWindow();
        QQmlContext* context = window ? QQmlEngine::contextForObject(window) : nullptr;
        QObject* settings = context ? context->contextProperty("Settings").value<QObject*>() : nullptr;
        if (!settings)
            return nullptr;
        for (QObject* child : settings->children()) {
            if (QByteArray(child->metaObject()->className()).endsWith("::ChartSettings"))
                return child;
        }
        return nullptr;
    }
    bool invoke(char const* method, QString const& name)
    {
        bool result = false;
        QObject* store = chartSettings();
        EXPECT_NE(store, nullptr);
        if (store)
            QMetaObject::invokeMethod(store, method, Q_RETURN_ARG(bool, result), Q_ARG(QString, name));
        return result;
    }
    // The values the scene received for one parameter, in order.
    static std::vector<QVariant> parameter(sim::SceneFBO* fbo, int code)
    {
        std::vector<QVariant> values;
        for (auto const& call : fbo->simScene().journal().calls()) {
            if (call.operation == "setProperty" && call.first.toInt() == code)
                values.push_back(call.second);
        }
        return values;
    }
};

TEST_F(ChartSettingsBridgeTest, ChartSettingsAreCreatedAndAppliedWhenTheScenesExist)
{
    start();
    ASSERT_TRUE(waitForScenesReady());

    QFile file(configFolder() + "/chart.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject const chart = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(chart.value("SAFETY_DEPTH").toDouble(), 30.0);
    EXPECT_EQ(chart.value("CHART_OBJECTS_CURRENT_PRESET").toString(), "Standard");

    sim::SceneFBO* main = scene("main");
    sim::SceneFBO* overview = scene("overview");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(overview, nullptr);
    // Defaults read from the file arrive as numbers and flags.
    EXPECT_EQ(parameter(main, 0), std::vector<QVariant>{1.0});
    EXPECT_EQ(parameter(overview, 0), std::vector<QVariant>{1.0});
    // The chart store writes the entered safety depth to the main scene; the under-keel clearance
    // manager then writes the safety depth in force to both scenes.
    auto const mainDepths = parameter(main, 3);
    auto const overviewDepths = parameter(overview, 3);
    ASSERT_FALSE(mainDepths.empty());
    EXPECT_EQ(mainDepths.front().toDouble(), 30.0);
    ASSERT_FALSE(overviewDepths.empty());
    EXPECT_EQ(overviewDepths.back(), mainDepths.back());
    EXPECT_EQ(parameter(main, 1010), std::vector<QVariant>{10800.0});
    // The mask grows as the message kinds are loaded one after the other.
    auto const masks = parameter(main, 3038);
    ASSERT_EQ(masks.size(), 12u);
    EXPECT_EQ(masks.back(), QVariant(0x7FFu));
    // Fixed parameters: on main, and the overview's past track and display mode.
    for (int code : {1066, 1057, 1062})
        EXPECT_EQ(parameter(main, code), std::vector<QVariant>{true}) << code;
    EXPECT_EQ(parameter(main, 1007), (std::vector<QVariant>{true, true, true}));
    EXPECT_EQ(parameter(overview, 1006), std::vector<QVariant>{false});
    QVariant mode;
    ASSERT_TRUE(overview->simScene().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(1));
    // The standard preset "Standard" was applied to the main scene.
    ASSERT_TRUE(main->simScene().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(1));
    EXPECT_TRUE(main->simScene().isDisplayGroupVisible("texts.11"));
    EXPECT_FALSE(main->simScene().isDisplayGroupVisible("viewing_group.31012"));
    EXPECT_EQ(logged(4, "Preset").size(), 0u);
    EXPECT_EQ(logged(4, "presets").size(), 0u);
}

TEST_F(ChartSettingsBridgeTest, SavedPresetIsAppliedAgainAfterARestart)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    sim::SceneFBO* main = scene("main");
    ASSERT_NE(main, nullptr);
    main->simScene().showDisplayGroup("viewing_group.31012", true);
    main->simScene().showDisplayGroup("viewing_group.33010", true);
    main->simScene().setOption(0, 2);
    ASSERT_TRUE(invoke("savePreset", "Harbour"));
    EXPECT_FALSE(invoke("savePreset", "Full"));
    EXPECT_TRUE(QFile::exists(configFolder() + "/presets/Harbour.json"));
    session().stop();
    m_session.reset();

    start();
    ASSERT_TRUE(waitForScenesReady());
    main = scene("main");
    sim::SceneFBO* overview = scene("overview");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(overview, nullptr);
    QVariant mode;
    ASSERT_TRUE(main->simScene().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(2));
    EXPECT_TRUE(main->simScene().isDisplayGroupVisible("viewing_group.31012"));
    EXPECT_TRUE(main->simScene().isDisplayGroupVisible("viewing_group.33010"));
    EXPECT_TRUE(overview->simScene().isDisplayGroupVisible("viewing_group.33010"));

    ASSERT_TRUE(invoke("removeChartObjectsPreset", "Harbour"));
    EXPECT_FALSE(QFile::exists(configFolder() + "/presets/Harbour.json"));
}

} // namespace
