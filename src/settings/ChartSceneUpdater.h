#pragma once
// Turns chart settings into calls on the chart engine's two scenes of main window 0, "main" and
// "overview": scene parameters by number, scene options, the event marks layer, the mask of the
// AIS application-specific message layers, the chart viewing dates and the fixed chart scale
// with its permanent operator message. GUI thread only.

#include <velmora/sdk/ISdk.h>

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace velmora::ecs::gui {
class GuiShell;
}

namespace velmora::ecs::settings {

class ChartSceneUpdater {
public:
    // How the scenes and the GUI shell are reached; the default goes through App.
    struct SceneAccess {
        std::function<gui::GuiShell*()> gui;
        // The scene item of that name in window 0, or null; logs nothing.
        std::function<IScene*(QString const& name)> sceneItem;
    };
    // The chart setting stored under a key.
    using SettingReader = std::function<QVariant(int key)>;

    static SceneAccess appSceneAccess();
    // The engine scene "main" of window 0, with a log line naming the first missing link: "gui
    // is nullptr", "main scene is nullptr", "sdk scene is nullptr" (gui::mainChartScene when
    // the shell is at hand).
    static ISDKScene* mainScene(SceneAccess const& access);

    explicit ChartSceneUpdater(SettingReader reader);

    void setSceneAccess(SceneAccess access) { m_access = std::move(access); }
    SceneAccess const& sceneAccess() const { return m_access; }

    void onChartSettingChanged(int key, QVariant const& value) const;
    static void setPPToScenes(std::vector<ISDKScene*> const& scenes, unsigned parameter,
                              QVariant const& value);
    unsigned processAsmLayersVisibility() const;
    void setDateDependentObjectsDate() const;
    // Fixed scene parameters set after every load.
    void loadHardSettings() const;

    // The engine scene "main" or "overview", with a log line naming the first missing link.
    ISDKScene* sdkScene(QString const& name) const;
    // The same without log lines, for scenes that are optional.
    ISDKScene* sdkSceneIfPresent(QString const& name) const;

    // The operator text of a fixed scale denominator.
    static QString fixedScaleMessage(double denominator);

private:
    bool applySpecialKey(int key, QVariant const& value) const;
    void applyFixedScale(QVariant const& value) const;
    void setOnMain(std::vector<unsigned> const& parameters, QVariant const& value) const;

    SettingReader m_read;
    SceneAccess m_access;
    // Key number to scene parameter number.
    std::map<std::uint32_t, std::uint32_t> m_mainTable;
    std::map<std::uint32_t, std::uint32_t> m_overviewTable;
};

} // namespace velmora::ecs::settings
