#include "ManualUpdatesHistoryTreeModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/ChartWindow.h"

#include <map>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kManualUpdateSelectState = 13;

} // namespace

ManualUpdatesHistoryTreeModel::ManualUpdatesHistoryTreeModel(QObject* parent, WindowAccess window)
    : QStandardItemModel(parent), m_window(window ? std::move(window) : WindowAccess([]() -> ChartWindow* {
          GuiShell* gui = App::GetInstance()->GetGui();
          return gui ? gui->getWindow(0) : nullptr;
      }))
{
}

bool ManualUpdatesHistoryTreeModel::setObjects(std::vector<MU::MasterObject> const& objects)
{
    m_objects = objects;
    clear();
    std::map<QString, QStandardItem*> cells;
    for (MU::MasterObject const& object : m_objects) {
        QString cellName;
        if (object.cell)
            object.cell->getName(cellName);
        QStandardItem*& cell = cells[cellName];
        if (!cell) {
            cell = new QStandardItem(cellName);
            appendRow(cell);
        }
        cell->appendRow(new QStandardItem(QString::number(object.id)));
    }
    return true;
}

bool ManualUpdatesHistoryTreeModel::activateStatePickToObjectsFromChart()
{
    ChartWindow* window = m_window();
    if (!window) {
        ECS_LOG_ERROR(ERROR) << "window nullptr";
        return false;
    }
    window->activateState(kManualUpdateSelectState);
    return true;
}

bool ManualUpdatesHistoryTreeModel::deactivateStatePickToObjectsFromChart()
{
    ChartWindow* window = m_window();
    if (!window) {
        ECS_LOG_ERROR(ERROR) << "window nullptr";
        return false;
    }
    window->deactivateState();
    return true;
}

} // namespace velmora::ecs::gui
