#include "SencWidgetModel.h"

#include "charts/JournalTable.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

SencWidgetModel::SencWidgetModel(QObject* parent)
    : QObject(parent),
      m_tree(new SencTreeModel(this)),
      m_journal(new JournalTable(this)),
      m_updates(new SencUpdateListModel(this))
{
}

namespace {

std::shared_ptr<ISdkManager> sdkManager()
{
    App* app = App::GetInstance();
    return app ? app->getSDKManager() : nullptr;
}

} // namespace

void SencWidgetModel::initialize()
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    ISencManager* senc = sdk ? sdk->sencManager() : nullptr;
    if (!senc) {
        ECS_LOG_ERROR(ERROR) << "sencManager is nullptr";
        return;
    }
    loadDatasetsFrom(*senc);
}

void SencWidgetModel::loadDatasets()
{
    if (!m_tree)
        return;
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdkManager is nullptr";
        return;
    }
    ISencManager* senc = sdk->sencManager();
    if (!senc) {
        ECS_LOG_ERROR(ERROR) << "sencManager is nullptr";
        return;
    }
    loadDatasetsFrom(*senc);
}

void SencWidgetModel::loadDatasetsFrom(ISencManager& senc)
{
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    if (m_tree && senc.getDatasets(datasets))
        m_tree->setDatasets(datasets);
}

void SencWidgetModel::prepareDatasetUpdateHistory(QModelIndex const& index)
{
    if (!m_tree || !m_updates)
        return;
    TreeNode* node = m_tree->getNodeByIndex(index);
    if (!node || !node->cellPtr())
        return;
    m_updates->prepareDatasetUpdateHistory(node->cellPtr());
}

namespace {

template <typename Signal>
void setFlag(SencWidgetModel* model, bool& stored, bool value, Signal changed)
{
    if (stored == value)
        return;
    stored = value;
    emit (model->*changed)();
}

} // namespace

void SencWidgetModel::setIsReportLoading(bool loading)
{
    setFlag(this, m_isReportLoading, loading, &SencWidgetModel::isReportLoadingChanged);
}

void SencWidgetModel::setIsSearching(bool searching)
{
    setFlag(this, m_isSearching, searching, &SencWidgetModel::isSearchingChanged);
}

void SencWidgetModel::setIsInstalling(bool installing)
{
    setFlag(this, m_isInstalling, installing, &SencWidgetModel::isInstallingChanged);
}

} // namespace velmora::ecs::gui
