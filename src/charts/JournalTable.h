#pragma once
// The installation journal of the chart data widget: the chart installations, deletions and
// update rejections read back from the logbook. Holds no rows until the journal is read.

#include <QAbstractTableModel>

namespace velmora::ecs::gui {

class JournalTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(QModelIndex const& = {}) const override { return 0; }
    int columnCount(QModelIndex const& = {}) const override { return 0; }
    QVariant data(QModelIndex const&, int) const override { return {}; }
};

} // namespace velmora::ecs::gui
