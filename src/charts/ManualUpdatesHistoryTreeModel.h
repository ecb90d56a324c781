#pragma once
// The history of manual updates as a tree: one branch per chart cell, one leaf per manual-update
// object (its id). For now filled with the objects the operator picks on the chart, and the
// switch of that picking state. Lives on the GUI thread.

#include <velmora/sdk/ISdk.h>

#include <QStandardItemModel>

#include <functional>
#include <vector>

namespace velmora::ecs::gui {

class ChartWindow;

class ManualUpdatesHistoryTreeModel : public QStandardItemModel {
    Q_OBJECT
public:
    // The first main window, by default the GUI shell's.
    using WindowAccess = std::function<ChartWindow*()>;
    explicit ManualUpdatesHistoryTreeModel(QObject* parent = nullptr, WindowAccess window = {});

    // Replaces the tree with these objects, grouped by cell in the order the cells first appear.
    bool setObjects(std::vector<MU::MasterObject> const& objects);
    std::vector<MU::MasterObject> const& objects() const { return m_objects; }

    // Picking manual-update objects on the chart (interaction state 13) on and off.
    Q_INVOKABLE bool activateStatePickToObjectsFromChart();
    Q_INVOKABLE bool deactivateStatePickToObjectsFromChart();

private:
    WindowAccess m_window;
    std::vector<MU::MasterObject> m_objects;
};

} // namespace velmora::ecs::gui
