#include "DatasetUpdateRecordsModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"

#include <QDateTime>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

QString const kMainScene = QStringLiteral("main");

QString localDate(std::int64_t msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(settings::EcsSettings::operatorDatePattern());
}

QString wideText(std::wstring const& text)
{
    return QString::fromStdWString(text);
}

} // namespace

DatasetUpdateRecordsModel::DatasetUpdateRecordsModel(QObject* parent)
    : QAbstractTableModel(parent), m_access(settings::ChartSceneUpdater::appSceneAccess())
{
    m_operationTexts = {
        {"NOP", tr("Without changes")}, {"INSERT", tr("Installed")}, {"DELETE", tr("Deleted")},
        {"MODIFY", tr("Modified")},     {"MOVE", tr("Moved")},
    };
}

int DatasetUpdateRecordsModel::rowCount(QModelIndex const& parent) const
{
    // A table: rows under the root only.
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int DatasetUpdateRecordsModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant DatasetUpdateRecordsModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    UpdateRecordInfo const& record = m_records[std::size_t(index.row())];
    switch (role) {
    case objectNameRole: return wideText(record.objectName);
    case updateNumberRole: return QString::number(record.updateNumber);
    case updateIssueDateRole: return localDate(record.issueDate);
    case operationRole: return operationText(record.operation);
    default: return {};
    }
}

QHash<int, QByteArray> DatasetUpdateRecordsModel::roleNames() const
{
    return {{objectNameRole, "objectNameRole"},
            {updateNumberRole, "updateNumberRole"},
            {updateIssueDateRole, "updateIssueDateRole"},
            {operationRole, "operationRole"}};
}

QString DatasetUpdateRecordsModel::operationText(std::string const& operation) const
{
    auto const found = m_operationTexts.find(operation);
    return found != m_operationTexts.end() ? found->second : tr("Unknown operation");
}

void DatasetUpdateRecordsModel::setRecords(std::shared_ptr<IChartCell> cell,
                                           std::vector<DatasetUpdateInfo> const& updates)
{
    beginResetModel();
    m_cell = std::move(cell);
    m_updates = updates;
    m_records.clear();
    for (DatasetUpdateInfo const& update : m_updates)
        m_records.insert(m_records.end(), update.records.begin(), update.records.end());
    endResetModel();
}

void DatasetUpdateRecordsModel::setIsHighlighted(bool highlighted)
{
    if (highlighted == m_isHighlighted)
        return;
    m_isHighlighted = highlighted;
    emit isHighlightedChanged();
}

ISencManager* DatasetUpdateRecordsModel::sencManager(bool& engineThere)
{
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    engineThere = sdk != nullptr;
    if (!sdk)
        return nullptr;
    ISencManager* senc = sdk->sencManager();
    if (!senc)
        ECS_LOG_ERROR(ERROR) << "senc manager is nullptr";
    return senc;
}

void DatasetUpdateRecordsModel::centre(int row)
{
    if (row < 0 || row >= rowCount() || m_records[std::size_t(row)].points.empty())
        return;
    if (ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access))
        scene->setCenter(m_records[std::size_t(row)].points.front());
}

void DatasetUpdateRecordsModel::btnShowClicked()
{
    bool engineThere = false;
    ISencManager* senc = sencManager(engineThere);
    if (!senc)
        return;
    if (m_isHighlighted) {
        if (hideUpdate(*senc))
            setIsHighlighted(false);
        return;
    }
    if (m_updates.empty() || !m_cell)
        return;
    // Read before the show switches the cell off: the hide puts back exactly this.
    bool drawn = true;
    if (!m_cell->isDrawn(drawn))
        drawn = true;
    if (!senc->showUpdate(kMainScene.toStdString(), m_cell, m_updates.front().updateNumber,
                          m_updates.back().updateNumber)) {
        ECS_LOG_ERROR(ERROR) << "failed to show cell update";
        return;
    }
    m_cellDrawnBefore = drawn;
    senc->hideCells({m_cell});
    setIsHighlighted(true);
    emit cellDrawingChanged();
}

bool DatasetUpdateRecordsModel::hideUpdate(ISencManager& senc)
{
    if (!senc.hideUpdate(kMainScene.toStdString(), m_cell)) {
        ECS_LOG_ERROR(ERROR) << "failed to hide cell update";
        return false;
    }
    restoreCellDrawing(senc);
    return true;
}

void DatasetUpdateRecordsModel::restoreCellDrawing(ISencManager& senc)
{
    if (!m_cell || !m_cellDrawnBefore)
        return;
    if (*m_cellDrawnBefore)
        senc.showCells({m_cell});
    else
        senc.hideCells({m_cell});
    m_cellDrawnBefore.reset();
    emit cellDrawingChanged();
}

void DatasetUpdateRecordsModel::close()
{
    bool engineThere = false;
    ISencManager* senc = sencManager(engineThere);
    if (!engineThere || !senc)
        return;
    if (m_cell) {
        senc->hideUpdate(kMainScene.toStdString(), m_cell);
        restoreCellDrawing(*senc);
    }
    beginResetModel();
    m_cell.reset();
    m_updates.clear();
    m_records.clear();
    endResetModel();
    setIsHighlighted(false);
}

} // namespace velmora::ecs::gui
