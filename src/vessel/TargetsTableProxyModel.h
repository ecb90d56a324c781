#pragma once
// The targets table sorted by the operator's column: texts and numbers with empty or unknown
// values last in both directions, and targets past their closest approach after every approaching
// one.
//
// A header click asks for a sort, and one sort a turn of the event loop serves every click made
// before it, in the column and direction the last one asked: clicks on a table of tens of
// thousands of rows queue faster than it sorts. The rows' values of the sort column are kept as
// plain keys, refreshed with the rows the table announces, so that a comparison reads no item data.
// GUI thread only.

#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>

#include <vector>

namespace velmora::ecs::gui {

class TargetsTableModel;

class TargetsTableProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(bool isSelectedOnly READ isSelectedOnly WRITE setIsSelectedOnly NOTIFY isSelectedOnlyChanged FINAL)
    Q_PROPERTY(int sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortColumnChanged FINAL)
public:
    explicit TargetsTableProxyModel(QObject* parent);
    void initialize(TargetsTableModel* model);
    bool isSelectedOnly() const { return m_selectedOnly; }
    int sortColumn() const { return m_sortColumn; }

public slots:
    void setIsSelectedOnly(bool selectedOnly);
    void setSortColumn(int column);
    bool isSortAsc() { return m_ascending; }

signals:
    void isSelectedOnlyChanged(bool isSelectedOnly);
    void sortColumnChanged(int sortColumn);

protected:
    bool filterAcceptsRow(int, QModelIndex const&) const override { return true; }
    bool lessThan(QModelIndex const& left, QModelIndex const& right) const override;

private:
    // The sort column's value of one row of the table, as the comparison reads it: in either
    // direction the known values come first, then the targets that have passed their closest
    // approach, then the values missing or unknown.
    struct SortKey {
        enum Rank { Known, Passed, Unknown };
        QString text;  // name or call sign; empty when missing
        double number; // NaN when missing or unknown
        Rank rank = Unknown;
    };

    void sortNow();
    SortKey keyOf(int row, int role) const;
    void readKeys(int first, int last);
    void rereadKeys(int role);

    bool m_selectedOnly = false;
    bool m_ascending = true;
    int m_sortColumn = -1;
    // The order the rows are in, which the comparison keeps until the pending sort: rows the table
    // changes meanwhile are placed among the others as those are sorted.
    bool m_sortedAscending = true;
    int m_keyRole = -1;
    std::vector<SortKey> m_keys; // by row of the table
    QTimer m_sortTimer;
};

} // namespace velmora::ecs::gui
