#include "TargetsTableProxyModel.h"

#include "TargetsTableModel.h"

#include <cmath>

namespace velmora::ecs::gui {

void TargetsTableProxyModel::initialize(TargetsTableModel* model)
{
    setSourceModel(model);
    setDynamicSortFilter(true);
    setSortColumn(1);
    sort(0, Qt::AscendingOrder);
}

void TargetsTableProxyModel::setIsSelectedOnly(bool selectedOnly)
{
    if (m_selectedOnly == selectedOnly)
        return;
    m_selectedOnly = selectedOnly;
    emit isSelectedOnlyChanged(selectedOnly);
    invalidateFilter();
}

void TargetsTableProxyModel::setSortColumn(int column)
{
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
        invalidate();
        return;
    }
    m_sortColumn = column;
    m_ascending = true;
    setSortRole(Qt::UserRole + column);
    emit sortColumnChanged(column);
    invalidate();
}

bool TargetsTableProxyModel::lessThan(QModelIndex const& left, QModelIndex const& right) const
{
    int role = sortRole();
    if (role == TargetsTableModel::TcpaRole)
        role = TargetsTableModel::TcpaDoubleRole;
    // Rows are compared in the model's column 0: the role alone tells the value.
    QVariant const a = sourceModel()->index(left.row(), 0).data(role);
    QVariant const b = sourceModel()->index(right.row(), 0).data(role);
    if (role == TargetsTableModel::NameRole || role == TargetsTableModel::CallSignRole) {
        QString const first = a.toString();
        QString const second = b.toString();
        if (first.isEmpty())
            return false;
        if (second.isEmpty())
            return true;
        return m_ascending ? first < second : first > second;
    }
    double const first = a.isValid() ? a.toDouble() : std::nan("");
    double const second = b.isValid() ? b.toDouble() : std::nan("");
    if (std::isnan(first))
        return false;
    if (std::isnan(second))
        return true;
    return m_ascending ? first < second : first > second;
}

} // namespace velmora::ecs::gui
