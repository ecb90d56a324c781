/*
 * Implements the update history page. prepareDatasetUpdateHistory copies the cell's update list
 * from the engine into m_updates, and each row answers from that copy, except the frame role,
 * which asks the boundary layer on every call. reject goes to the SENC manager, then signals and
 * writes to the journal. showUpdate hands one update to the records model, and changeDatasetCover
 * and centreByCell act on the main scene reached through m_access.
 */
#include "SencUpdateListModel.h"

#include "charts/CellExtent.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"

#include <QDateTime>
#include <QGeoCoordinate>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kHistoryCellIssueDate = 9;   // the cell attribute of its issue date
constexpr int kHistoryFrameLayer = 10;     // the main scene's cell boundary layer

} // namespace

SencUpdateListModel::SencUpdateListModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_records(new DatasetUpdateRecordsModel(parent)),
      m_access(settings::ChartSceneUpdater::appSceneAccess())
{
}

// The same access is given to the records model, so both reach the scene the same way.
void SencUpdateListModel::setSceneAccess(settings::ChartSceneUpdater::SceneAccess access)
{
    m_access = access;
    m_records->setSceneAccess(std::move(access));
}

int SencUpdateListModel::rowCount(QModelIndex const& parent) const
{
    // A table: rows under the root only.
    return parent.isValid() ? 0 : static_cast<int>(m_updates.size());
}

// Seven columns, although data() answers by role alone and never reads the column.
int SencUpdateListModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : 7;
}

// Every role except coverRole reads the row's copied update. coverRole ignores the row and gives
// the cell's frame state, which is false when the layer cannot be reached.
QVariant SencUpdateListModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    DatasetUpdateInfo const& update = m_updates[std::size_t(index.row())];
    switch (role) {
    case updateRole: return QString::number(update.updateNumber);
    case editionRole: return QString::number(update.editionNumber);
    case lastUpdateRole:
        return QDateTime::fromMSecsSinceEpoch(update.updateDate).toString(settings::EcsSettings::operatorDatePattern());
    case infoRole: return QString::fromStdWString(update.information);
    case canceledRole: return update.canceled;
    case rejectRole: return update.rejected;
    case coverRole: {
        bool visible = false;
        isCellFrameVisible(visible);
        return visible;
    }
    default: return {};
    }
}

QHash<int, QByteArray> SencUpdateListModel::roleNames() const
{
    return {{updateRole, "updateRole"},   {editionRole, "editionRole"}, {lastUpdateRole, "lastUpdateRole"},
            {infoRole, "infoRole"},       {canceledRole, "canceledRole"}, {rejectRole, "rejectRole"},
            {coverRole, "coverRole"}};
}

// The cell is replaced before the reset. Its history is asked for the whole span from time 0 to
// the current moment.
void SencUpdateListModel::prepareDatasetUpdateHistory(std::shared_ptr<IChartCell> cell)
{
    m_cell = std::move(cell);
    beginResetModel();
    m_updates.clear();
    if (!m_cell) {
        ECS_LOG_ERROR(ERROR) << "cell is nullptr";
    } else if (!m_cell->getUpdateHistory(0, QDateTime::currentMSecsSinceEpoch(), m_updates)) {
        ECS_LOG_ERROR(ERROR) << "failed to get update info";
        m_updates.clear();
    }
    endResetModel();
}

QString SencUpdateListModel::cellName() const
{
    QString name;
    if (!m_cell || !m_cell->getName(name))
        return {};
    return name;
}

// 0 when there is no cell or issue date attribute, or when the value does not convert to an
// unsigned number.
ulong SencUpdateListModel::cellIssueDate() const
{
    QVariant value;
    bool converted = false;
    if (!m_cell || !m_cell->getAttributeValue(kHistoryCellIssueDate, value))
        return 0;
    qulonglong const date = value.toULongLong(&converted);
    return converted ? ulong(date) : 0;
}

// Only the chosen update is handed over, as a one-element list, together with the cell.
void SencUpdateListModel::showUpdate(uint row)
{
    if (!m_records || row >= m_updates.size())
        return;
    m_records->setRecords(m_cell, {m_updates[row]});
}

// updatesRejected is emitted before the journal lines are written. m_updates is not read again
// here, so rows keep their old values until prepareDatasetUpdateHistory runs again.
bool SencUpdateListModel::reject(int row)
{
    if (!m_cell || row < 0 || row >= rowCount())
        return false;
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    if (!sdk)
        return false;
    ISencManager* senc = sdk->sencManager();
    if (!senc) {
        ECS_LOG_ERROR(ERROR) << "senc manager is nullptr";
        return false;
    }
    if (!senc->rejectUpdate(m_cell, m_updates[std::size_t(row)])) {
        ECS_LOG_ERROR(ERROR) << "failed to reject update";
        return false;
    }
    emit updatesRejected();
    writeRejectionRecord(row);
    return true;
}

// Writes one line for the row and one for each later row. E.g. row 2 of 5 gives lines for rows 2,
// 3 and 4. A dataset or cell name that cannot be read drops the whole record.
void SencUpdateListModel::writeRejectionRecord(int row) const
{
    App* app = App::GetInstance();
    if (!app || !app->getLogBook()) {
        ECS_LOG_ERROR(ERROR) << "logbook is nullptr";
        return;
    }
    QString dataset;
    if (!m_cell->getDataSetName(dataset)) {
        ECS_LOG_ERROR(ERROR) << "failed to get dataset name";
        return;
    }
    QString cell;
    if (!m_cell->getName(cell)) {
        ECS_LOG_ERROR(ERROR) << "failed to get cell name";
        return;
    }
    QStringList lines;
    for (std::size_t i = std::size_t(row); i < m_updates.size(); ++i)
        lines << tr("Dataset %1 Cell %2 Update %3 rejected").arg(dataset, cell).arg(m_updates[i].updateNumber);
    // The record is lost when the logbook refuses it ("insert failed"); the rejection stands.
    SencWidgetModel::writeInstallationResultToLogbook(SencWidgetModel::UpdateRejection, lines);
}

// The layer is looked up on each call; nothing is cached.
ICellBoundaryLayer* SencUpdateListModel::boundaryLayer() const
{
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access);
    if (!scene)
        return nullptr;
    auto* layer = dynamic_cast<ICellBoundaryLayer*>(scene->getLayer(kHistoryFrameLayer));
    if (!layer)
        ECS_LOG_ERROR(ERROR) << "layer is nullptr";
    return layer;
}

// The layer call's result is not checked, and only row 0 is told that coverRole changed.
void SencUpdateListModel::changeDatasetCover(bool visible)
{
    ICellBoundaryLayer* layer = boundaryLayer();
    if (!layer || !m_cell)
        return;
    if (visible)
        layer->addCells({m_cell});
    else
        layer->removeCells({m_cell});
    QModelIndex const first = index(0, 0);
    emit dataChanged(first, first, {coverRole});
}

void SencUpdateListModel::isCellFrameVisible(bool& visible) const
{
    ICellBoundaryLayer* layer = boundaryLayer();
    if (layer && m_cell)
        visible = layer->isCellShown(m_cell);
}

// Uses the shared extent reader and rhumb midpoint helpers. Returns without moving the scene when
// the extent, engine, scene or midpoint is missing.
void SencUpdateListModel::centreByCell()
{
    CellExtent extent;
    if (!m_cell || !readCellExtent(*m_cell, extent))
        return;
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    if (!sdk)
        return;
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access);
    QGeoCoordinate middle;
    if (!scene || !rhumbMiddle(*sdk, extent, middle))
        return;
    scene->setCenter(QGeoCoordinate(middle.latitude(), middle.longitude()));
}

// The frame is switched off while m_cell is still set, because changeDatasetCover needs the cell.
void SencUpdateListModel::close()
{
    changeDatasetCover(false);
    beginResetModel();
    m_updates.clear();
    m_cell.reset();
    endResetModel();
}

} // namespace velmora::ecs::gui
