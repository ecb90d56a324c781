#pragma once
// The targets table sorted by the operator's column: texts and numbers with empty or unknown
// values last in both directions.

#include <QSortFilterProxyModel>

namespace velmora::ecs::gui {

class TargetsTableModel;

class TargetsTableProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(bool isSelectedOnly READ isSelectedOnly WRITE setIsSelectedOnly NOTIFY isSelectedOnlyChanged FINAL)
    Q_PROPERTY(int sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortColumnChanged FINAL)
public:
    explicit TargetsTableProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}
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
    bool m_selectedOnly = false;
    bool m_ascending = true;
    int m_sortColumn = -1;
};

} // namespace velmora::ecs::gui
