#pragma once
// A chart settings store in a temporary configuration folder, wired to two stand-in engine
// scenes and a GUI shell of its own instead of the main window's.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "StandInScene.h"
#include "settings/ChartSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using velmora::ecs::settings::ChartSettings;

// A scene item holding a stand-in engine scene.
// A settings or preset file as a test writes it or reads it back.
inline void writeText(QString const& path, QByteArray const& text)
{
    QFile file(path);
    // ASSERT_TRUE inside a void helper only returns from the helper on failure, so the calling
    // test carries on. The path is added to the failure message.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

inline QJsonObject readJson(QString const& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // A file that is missing or is not a JSON object yields an empty object, not an error.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A preset showing or hiding the soundings and the important texts.
inline QByteArray presetText(int displayMode, bool soundings)
{
    // The viewing group gets the soundings flag and the text group gets its negation, so each
    // preset shows exactly one of the two.
    QJsonObject const groups{
        {"viewing_groups",
         QJsonObject{{"viewing_group.33010", QJsonObject{{"visible", soundings}}}}},
        {"texts", QJsonObject{{"texts.11", QJsonObject{{"visible", !soundings}}}}}};
    return QJsonDocument(QJsonObject{{"version", 1},
                                     {"display_mode", displayMode},
                                     {"display_groups", groups}})
        .toJson();
}

class TestScene : public IScene {
public:
    explicit TestScene(std::unique_ptr<sim::SimSdkScene> scene = std::make_unique<sim::SimSdkScene>())
        : m_scene(std::move(scene))
    {
    }
    void setGLContext(QOpenGLContext*) override {}
    // Hands the engine the wrapped simulated scene; ownership stays with this TestScene.
    ISDKScene* sdkScene() override { return m_scene.get(); }
    void onBeforeRendering() override {}
    void onAfterRendering() override {}
    void setMouseEventHandler(MouseHandler) override {}
    void setWheelEventHandler(WheelHandler) override {}
    void setTouchEventHandler(TouchHandler) override {}
    void setHoverEventHandler(HoverHandler) override {}
    sim::SimSdkScene& sim() { return *m_scene; }

private:
    std::unique_ptr<sim::SimSdkScene> m_scene;
};

using TestGui = testsupport::StandInGui;

class ChartFixture : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        velmora::ecs::registerResources();
        velmora::logger::LOG::m_logger = m_logger;
        QDir().mkpath(shareFolder() + "/presets");
        m_settings = std::make_unique<ChartSettings>(configFolder(), shareFolder(), nullptr);
        connectScenes();
    }
    void TearDown() override
    {
        // The store is destroyed first, so anything it logs while ending still reaches the
        // capturing logger.
        m_settings.reset();
        velmora::logger::LOG::m_logger.reset();
        testsupport::Test::TearDown();
    }

    QString configFolder() const { return m_root.path() + "/config/"; }
    QString shareFolder() const { return m_root.path() + "/share"; }
    QString chartFile() const { return configFolder() + "chart.json"; }
    QString standardFolder() const { return shareFolder() + "/presets/"; }
    // The three built-in presets: base, standard and full display.
    void writeStandardPresets() const
    {
        writeText(standardFolder() + "Base.json", presetText(0, false));
        writeText(standardFolder() + "Standard.json", presetText(1, false));
        writeText(standardFolder() + "Full.json", presetText(2, true));
    }

    void connectScenes()
    {
        QDir().mkpath(configFolder());
        // Both lambdas capture this, so the store must not outlive the fixture; TearDown resets it
        // before anything else.
        m_settings->setSceneAccess(
            {[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
             [this](QString const& name) -> IScene* {
                 if (name == "main")
                     return m_main.get();
                 // Only "main" and "overview" resolve; any other name yields nullptr.
                 return name == "overview" ? m_overview.get() : nullptr;
             }});
    }

    std::vector<sim::EngineCall> mainCalls() const { return m_main->sim().journal().calls(); }
    std::vector<sim::EngineCall> overviewCalls() const
    {
        return m_overview->sim().journal().calls();
    }

    testsupport::TempDir m_root;
    std::shared_ptr<CapturingLogger> m_logger = std::make_shared<CapturingLogger>();
    std::unique_ptr<TestScene> m_main = std::make_unique<TestScene>();
    std::unique_ptr<TestScene> m_overview = std::make_unique<TestScene>();
    TestGui m_gui;
    // A test clears this to make the GUI getter return nullptr.
    bool m_withGui = true;
    std::unique_ptr<ChartSettings> m_settings;
};
