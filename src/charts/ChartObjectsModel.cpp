#include "ChartObjectsModel.h"

#include "DisplayGroupsTreeModel.h"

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
      m_treeModel(new DisplayGroupsTreeModel(this)),
      m_chartStore([]() -> settings::ChartSettings* {
          settings::Settings* owner = App::GetInstance()->GetSettings();
          return owner ? owner->chartSettings() : nullptr;
      })
{
    m_builtInNames.insert(QStringLiteral("Base"), tr("Base"));
    m_builtInNames.insert(QStringLiteral("Standard"), tr("Standard"));
    m_builtInNames.insert(QStringLiteral("Full"), tr("Full"));
    connect(m_treeModel, &DisplayGroupsTreeModel::groupsVisibleChanged, this,
            &ChartObjectsModel::displayGroupsVisibleChanged);
}

ChartObjectsModel::~ChartObjectsModel() = default;

void ChartObjectsModel::setChartStoreAccess(ChartStoreAccess access)
{
    m_chartStore = access;
    m_treeModel->setChartStoreAccess(std::move(access));
}

void ChartObjectsModel::setSceneAccess(settings::ChartSceneUpdater::SceneAccess access)
{
    m_treeModel->setSceneAccess(std::move(access));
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

QStringList ChartObjectsModel::getPresetsList() const
{
    settings::ChartSettings* chart = chartStore();
    if (!chart)
        return {};
    QStringList shown;
    for (QString const& name : chart->getChartObjectsPresetsList())
        shown.append(displayName(name));
    return shown;
}

QStringList ChartObjectsModel::getEditableChartObjectsPresetsList() const
{
    settings::ChartSettings* chart = chartStore();
    if (!chart)
        return {};
    QStringList const builtIn = chart->getStdPresetsList();
    QStringList editable;
    for (QString const& name : chart->getChartObjectsPresetsList()) {
        if (!builtIn.contains(name))
            editable.append(name);
    }
    return editable;
}

bool ChartObjectsModel::isPresetEditable(QString name) const
{
    settings::ChartSettings* chart = chartStore();
    return chart && !chart->getStdPresetsList().contains(presetName(name));
}

bool ChartObjectsModel::loadPreset(QString name)
{
    settings::ChartSettings* chart = chartStore();
    return chart && chart->loadPreset(presetName(name));
}

bool ChartObjectsModel::deletePreset(QString name)
{
    settings::ChartSettings* chart = chartStore();
    if (!chart || !chart->removeChartObjectsPreset(name))
        return false;
    chart->loadPreset(QStringLiteral("Standard"));
    return true;
}

ISDKScene* ChartObjectsModel::mainScene(char const* sdkMissing) const
{
    IScene* item = m_treeModel->mainScene();
    if (!item)
        return nullptr;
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
        if (scene->getDisplayGroupVisibility(key.toStdString(), visible)) {
            chart->setDisplayGroupVisibility(key, !visible);
            m_treeModel->setDisplayGroupVisibility(key, !visible);
        } else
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
        for (QString const& key : keysOf(group)) {
            chart->setDisplayGroupVisibility(key, visible);
            m_treeModel->setDisplayGroupVisibility(key, visible);
        }
    }
    emit displayGroupsVisibleChanged();
    return true;
}

QObject* ChartObjectsModel::getDisplayGroupTreeModel() const
{
    return m_treeModel;
}

bool ChartObjectsModel::fillDisplayGroupsTrees()
{
    ISDKScene* scene = mainScene("sdk scene is nullptr");
    if (!scene)
        return false;
    // Read aside: a refused query keeps the snapshot that cancelling would restore.
    std::vector<DisplayGroupsTree> trees;
    if (!scene->getDisplayGroupsTrees(trees)) {
        ECS_LOG_ERROR(ERROR) << "failed to get display groups trees";
        return false;
    }
    m_snapshot = std::move(trees);
    m_treeModel->setDisplayGroupsTrees(m_snapshot);
    return true;
}

void ChartObjectsModel::selectDisplayGroupTree(uint index)
{
    if (index <= static_cast<uint>(m_snapshot.size() - 1))
        m_treeModel->selectTree(index);
}

void ChartObjectsModel::clearDisplayGroupsTrees()
{
    m_treeModel->clear();
    m_snapshot.clear();
}

void ChartObjectsModel::btnCancelEditingDisplayGroupsClicked()
{
    IScene* scene = m_treeModel->mainScene();
    if (!scene)
        return;
    for (DisplayGroupsTree const& tree : m_snapshot) {
        for (DisplayGroup const& group : tree.groups)
            setDisplayGroupVisibility(scene, group);
    }
    m_treeModel->clear();
    emit displayGroupsVisibleChanged();
}

void ChartObjectsModel::setDisplayGroupVisibility(IScene* scene, DisplayGroup const& group)
{
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return;
    }
    QString const key = DisplayGroupsTreeModel::text(group.key);
    if (!sdkScene->showDisplayGroup(key.toStdString(), group.visible))
        ECS_LOG(ERROR) << "failed to set display group visibility: " << key;
    for (DisplayGroup const& child : group.children)
        setDisplayGroupVisibility(scene, child);
}

} // namespace velmora::ecs::gui
