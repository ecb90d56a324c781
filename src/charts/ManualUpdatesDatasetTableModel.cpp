#include "ManualUpdatesDatasetTableModel.h"

#include "CellExtent.h"
#include "ManualUpdateEngine.h"
#include "ManualUpdates.h"
#include "ManualUpdatesObjectEditorModel.h"

#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/MainChartScene.h"

#include <velmora/sdk/ISdk.h>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kCompilationScale = 33;
// Scene pixels to a geographic position (x longitude, y latitude).
constexpr int kPixelToGeo = 4;

ManualUpdatesObjectEditorModel* objectEditor(GuiShell* gui)
{
    return gui && gui->manualUpdates ? gui->manualUpdates->getManualUpdatesObjectEditorModel() : nullptr;
}

QVariant compilationScaleText(IChartCell const& cell)
{
    QVariant value;
    try {
        if (!cell.getAttributeValue(kCompilationScale, value))
            return {};
    } catch (...) {
        return {};
    }
    quint32 scale = 0;
    if (value.userType() == QMetaType::UInt) {
        scale = value.toUInt();
    } else {
        bool ok = false;
        scale = value.toUInt(&ok);
        if (!ok)
            scale = 0;
    }
    return QStringLiteral("1: ") + QString::number(scale);
}

} // namespace

ManualUpdatesDatasetTableModel::ManualUpdatesDatasetTableModel(QObject* parent)
    : QAbstractTableModel(parent), m_gui(appGuiShell)
{
}

int ManualUpdatesDatasetTableModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

int ManualUpdatesDatasetTableModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ManualUpdatesDatasetTableModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()))
        return {};
    IChartCell const* cell = m_cells[std::size_t(index.row())].get();
    if (!cell)
        return {};
    switch (role) {
    case DatasetRole: {
        QString name;
        return cell->getName(name) ? QVariant(name) : QVariant();
    }
    case CompileScaleRole: return compilationScaleText(*cell);
    case DataSetNameRole: {
        QString name;
        return cell->getDataSetName(name) ? QVariant(name) : QVariant();
    }
    default: return {};
    }
}

QHash<int, QByteArray> ManualUpdatesDatasetTableModel::roleNames() const
{
    static QHash<int, QByteArray> const names{
        {DatasetRole, "DatasetRole"}, {CompileScaleRole, "CompileScaleRole"}, {DataSetNameRole, "DataSetNameRole"}};
    return names;
}

bool ManualUpdatesDatasetTableModel::createRectangleGeometry(IScene* scene, QGeoCoordinate& first,
                                                             QGeoCoordinate& second) const
{
    if (!scene)
        return false;
    ISDKScene* view = scene->sdkScene();
    if (!view) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return false;
    }
    auto const* item = dynamic_cast<QObject const*>(scene);
    int const height = item ? int(item->property("height").toDouble()) : 0;
    int const width = item ? int(item->property("width").toDouble()) : 0;
    QPointF bottomLeft(0, height);
    QPointF topRight(width, 0);
    if (!view->convertPoint(kPixelToGeo, bottomLeft) || !view->convertPoint(kPixelToGeo, topRight))
        return false;
    first = QGeoCoordinate(topRight.y(), topRight.x());
    second = QGeoCoordinate(bottomLeft.y(), bottomLeft.x());
    return true;
}

void ManualUpdatesDatasetTableModel::refreshTable()
{
    IManualUpdateManager* manager = manualUpdateManager();
    if (!manager)
        return;
    GuiShell* gui = m_gui ? m_gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "Gui  nullptr";
        return;
    }
    auto* scene = qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0));
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "main scene nullptr";
        return;
    }
    QGeoCoordinate topRight;
    QGeoCoordinate bottomLeft;
    if (!createRectangleGeometry(scene, topRight, bottomLeft)) {
        ECS_LOG_ERROR(ERROR) << "failed to create geometry";
        return;
    }
    beginResetModel();
    m_cells.clear();
    manager->cellsInRect(topRight, bottomLeft, m_cells);
    QStringList const& preinstalled = App::getPreinstalledDatasets();
    m_cells.erase(std::remove_if(m_cells.begin(), m_cells.end(),
                                 [&](std::shared_ptr<IChartCell> const& cell) {
                                     QString name;
                                     return cell && cell->getName(name) && preinstalled.contains(name);
                                 }),
                  m_cells.end());
    endResetModel();
    if (ManualUpdatesObjectEditorModel* editor = objectEditor(gui))
        editor->setSelectedDataset({});
}

void ManualUpdatesDatasetTableModel::selectDataset(int row)
{
    if (!validRow(row) || !App::GetInstance())
        return;
    if (ManualUpdatesObjectEditorModel* editor = objectEditor(m_gui ? m_gui() : nullptr))
        editor->setSelectedDataset(m_cells[std::size_t(row)]);
}

void ManualUpdatesDatasetTableModel::locateSceneToCell(int row)
{
    if (!validRow(row) || !m_cells[std::size_t(row)])
        return;
    CellExtent extent;
    if (!readCellExtent(*m_cells[std::size_t(row)], extent))
        return;
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    QGeoCoordinate middle;
    if (!sdk || !rhumbMiddle(*sdk, extent, middle))
        return;
    if (ISDKScene* scene = mainChartScene(m_gui ? m_gui() : nullptr))
        scene->setCenter(QGeoCoordinate(middle.latitude(), middle.longitude()));
}

} // namespace velmora::ecs::gui
