/*
 * Resolves the chart settings store and window 0's scenes from the application object. The getter
 * answers a QVariant holding false when the store is missing, so a flag reads as off. The setter
 * passes true as setSetting's third argument. Scenes are found through qobject_cast, so an item of
 * another type counts as missing, the same as an unknown name.
 */
#include "ChartAccess.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "settings/Settings.h"

using namespace velmora::logger;

namespace velmora::ecs {

namespace {
// Shared by getter and setter. It logs which of the two links, settings or chart store, is
// missing.
settings::ChartSettings* chartSettings()
{
    settings::Settings* setting = App::GetInstance()->GetSettings();
    if (!setting) {
        ECS_LOG_ERROR(ERROR) << "setting is nullptr";
        return nullptr;
    }
    settings::ChartSettings* chart = setting->chartSettings();
    if (!chart)
        ECS_LOG_ERROR(ERROR) << "chartSettings is nullptr";
    return chart;
}
} // namespace

QVariant getChartSetting(settings::ChartSettings::E_ChartSettings key)
{
    settings::ChartSettings* chart = chartSettings();
    return chart ? chart->getSetting(key) : QVariant(false);
}

void setChartSetting(settings::ChartSettings::E_ChartSettings key, QVariant value)
{
    if (settings::ChartSettings* chart = chartSettings())
        chart->setSetting(key, std::move(value), true);
}

IScene* getScene(QString const& name)
{
    gui::GuiShell* gui = App::GetInstance()->GetGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    // Null both for an unknown name and for an item that is not an IScene, logged the same way.
    auto* scene = qobject_cast<IScene*>(gui->getScene(name, 0));
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
    return scene;
}

ISDKScene* getSDKScene(QString const& name)
{
    // getScene has already logged a missing scene, so only a missing engine scene is logged here.
    IScene* scene = getScene(name);
    if (!scene)
        return nullptr;
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << "sdkScene is nullptr";
    return sdkScene;
}

} // namespace velmora::ecs
