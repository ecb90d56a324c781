#include "ChartObjectsModel.h"

#include "core/App.h"
#include "core/ComponentConstants.h"
#include "core/Log.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

ChartObjectsModel::ChartObjectsModel(QObject* parent)
    : QObject(parent),
      m_chartStore([]() -> settings::ChartSettings* {
          settings::Settings* owner = App::GetInstance()->GetSettings();
          return owner ? owner->chartSettings() : nullptr;
      }),
      m_scenes(settings::ChartSceneUpdater::appSceneAccess())
{
    m_builtInNames.insert(QStringLiteral("Base"), tr("Base"));
    m_builtInNames.insert(QStringLiteral("Standard"), tr("Standard"));
    m_builtInNames.insert(QStringLiteral("Full"), tr("Full"));
}

QString ChartObjectsModel::displayName(QString const& name) const
{
    return m_builtInNames.value(name, name);
}

std::optional<PortrayalParameterScene> ChartObjectsModel::portrayalParameter(QString const& name)
{
    auto const parameter = kPortrayalParameters.find(name);
    if (parameter == kPortrayalParameters.end()) {
        ECS_LOG_ERROR(ERROR) << "no pp parameter";
        return std::nullopt;
    }
    return parameter->second;
}

QString ChartObjectsModel::getCurrentPreset() const
{
    settings::ChartSettings* chart = chartStore();
    if (!chart)
        return {};
    return displayName(chart->getSetting(settings::ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString());
}

ISDKScene* ChartObjectsModel::mainScene(char const* sdkMissing) const
{
    if (!m_scenes.gui || !m_scenes.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* item = m_scenes.sceneItem ? m_scenes.sceneItem(QStringLiteral("main")) : nullptr;
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << sdkMissing;
    return scene;
}

bool ChartObjectsModel::isDisplayGroupVisible(QString group)
{
    if (group.isEmpty())
        return false;
    if (namesPortrayal(group))
        return isPortrayalVisible(group);
    ISDKScene* scene = mainScene("sdk scene is nullptr");
    if (!scene)
        return false;
    for (QString const& key : keysOf(group)) {
        bool visible = false;
        if (!scene->getDisplayGroupVisibility(key.toStdString(), visible)) {
            ECS_LOG(ERROR) << "failed to get display group visibility: " << key;
            return false;
        }
        if (!visible)
            return false;
    }
    return true;
}

bool ChartObjectsModel::isPortrayalVisible(QString const& name) const
{
    ISDKScene* scene = mainScene("sdkScene is nullptr");
    if (!scene)
        return false;
    std::optional<PortrayalParameterScene> const parameter = portrayalParameter(name);
    QVariant value;
    return parameter && scene->getProperty(*parameter, value) && value.toBool();
}

bool ChartObjectsModel::switchDisplayGroup(QString group)
{
    ISDKScene* scene = mainScene("sdkScene is nullptr");
    if (!scene)
        return false;
    settings::ChartSettings* chart = chartStore();
    if (!chart)
        return false;
    for (QString const& key : keysOf(group)) {
        bool visible = false;
        if (scene->getDisplayGroupVisibility(key.toStdString(), visible))
            chart->setDisplayGroupVisibility(key, !visible);
        else
            ECS_LOG(ERROR) << " failed to get display group visibility: " << key;
    }
    emit displayGroupsVisibleChanged();
    return true;
}

bool ChartObjectsModel::setDisplayGroupVisible(QString group, bool visible)
{
    ISDKScene* scene = mainScene("sdkScene is nullptr");
    if (!scene)
        return false;
    settings::ChartSettings* chart = chartStore();
    if (!chart)
        return false;
    if (namesPortrayal(group)) {
        std::optional<PortrayalParameterScene> const parameter = portrayalParameter(group);
        if (!parameter)
            return false;
        scene->setProperty(*parameter, QVariant(visible));
    } else {
        for (QString const& key : keysOf(group))
            chart->setDisplayGroupVisibility(key, visible);
    }
    emit displayGroupsVisibleChanged();
    return true;
}

} // namespace velmora::ecs::gui
