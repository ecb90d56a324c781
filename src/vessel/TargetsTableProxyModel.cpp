#include "TargetsTableProxyModel.h"

#include "TargetsTableModel.h"

#include <cmath>

namespace velmora::ecs::gui {

namespace {

bool isTextRole(int role)
{
    return role == TargetsTableModel::NameRole || role == TargetsTableModel::CallSignRole;
}

// The closest approach's columns, where a negative value (the CPA's -1, a negative TCPA) is a target
// that has passed.
bool isApproachRole(int role)
{
    return role == TargetsTableModel::CpaRole || role == TargetsTableModel::TcpaDoubleRole;
}

} // namespace

TargetsTableProxyModel::TargetsTableProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    m_sortTimer.setSingleShot(true);
    m_sortTimer.setInterval(0);
    connect(&m_sortTimer, &QTimer::timeout, this, &TargetsTableProxyModel::sortNow);
}

void TargetsTableProxyModel::initialize(TargetsTableModel* model)
{
    // Connected before the proxy's own handlers, which place changed and new rows by their keys.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](QModelIndex const& topLeft, QModelIndex const& bottomRight) { readKeys(topLeft.row(), bottomRight.row()); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](QModelIndex const&, int first, int last) {
        m_keys.insert(m_keys.begin() + first, std::size_t(last - first + 1), SortKey{});
        readKeys(first, last);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](QModelIndex const&, int first, int last) {
        m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
    });
    auto const reread = [this] { rereadKeys(m_keyRole); };
    connect(model, &QAbstractItemModel::modelReset, this, reread);
    connect(model, &QAbstractItemModel::rowsMoved, this, reread);
    connect(model, &QAbstractItemModel::layoutChanged, this, reread);
    setSourceModel(model);
    setDynamicSortFilter(true);
    setSortColumn(1);
    sortNow();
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
    } else {
        m_sortColumn = column;
        m_ascending = true;
        emit sortColumnChanged(column);
    }
    // Served once the clicks queued with this one are read: the latest of them wins.
    m_sortTimer.start();
}

void TargetsTableProxyModel::sortNow()
{
    m_sortTimer.stop();
    int const role = Qt::UserRole + m_sortColumn;
    int const keyRole = role == TargetsTableModel::TcpaRole ? int(TargetsTableModel::TcpaDoubleRole) : role;
    rereadKeys(keyRole);
    m_sortedAscending = m_ascending;
    if (sortRole() != role) {
        setSortRole(role);
        return;
    }
    // Sorts the rows in place, a change the views follow row by row; invalidate() would have
    // them drop and make anew every row they show.
    setDynamicSortFilter(true);
}

TargetsTableProxyModel::SortKey TargetsTableProxyModel::keyOf(int row, int role) const
{
    QVariant const value = sourceModel()->index(row, 0).data(role);
    if (isTextRole(role))
        return {value.toString(), std::nan(""), SortKey::Known};
    bool isNumber = false;
    double const number = value.toDouble(&isNumber);
    if (!isNumber || std::isnan(number))
        return {{}, std::nan(""), SortKey::Unknown};
    if (isApproachRole(role) && number < 0)
        return {{}, number, SortKey::Passed};
    return {{}, number, SortKey::Known};
}

void TargetsTableProxyModel::readKeys(int first, int last)
{
    for (int row = std::max(first, 0); row <= last && row < int(m_keys.size()); ++row)
        m_keys[std::size_t(row)] = keyOf(row, m_keyRole);
}

void TargetsTableProxyModel::rereadKeys(int role)
{
    m_keyRole = role;
    m_keys.assign(std::size_t(sourceModel() ? sourceModel()->rowCount() : 0), SortKey{});
    readKeys(0, int(m_keys.size()) - 1);
}

bool TargetsTableProxyModel::lessThan(QModelIndex const& left, QModelIndex const& right) const
{
    auto const l = std::size_t(left.row());
    auto const r = std::size_t(right.row());
    // (The keys follow every row the table announces: a row without one is never compared.)
    if (l >= m_keys.size() || r >= m_keys.size())
        return false;
    SortKey const& a = m_keys[l];
    SortKey const& b = m_keys[r];
    if (isTextRole(m_keyRole)) {
        if (a.text.isEmpty())
            return false;
        if (b.text.isEmpty())
            return true;
        return m_sortedAscending ? a.text < b.text : a.text > b.text;
    }
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.rank != SortKey::Known)
        return false;
    return m_sortedAscending ? a.number < b.number : a.number > b.number;
}

} // namespace velmora::ecs::gui
