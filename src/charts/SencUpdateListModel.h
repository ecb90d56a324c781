#pragma once
// The update history of one chart cell, handed over from the installed dataset tree, and the
// records model of one of its updates. Holds the cell; its updates are listed once the history is
// read.

#include <velmora/sdk/ISdk.h>

#include <QAbstractListModel>
#include <QAbstractTableModel>

#include <memory>

namespace velmora::ecs::gui {

class DatasetUpdateRecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(QModelIndex const& = {}) const override { return 0; }
    int columnCount(QModelIndex const& = {}) const override { return 0; }
    QVariant data(QModelIndex const&, int) const override { return {}; }
};

class SencUpdateListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SencUpdateListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent), m_records(new DatasetUpdateRecordsModel(this))
    {
    }
    int rowCount(QModelIndex const& = {}) const override { return 0; }
    QVariant data(QModelIndex const&, int) const override { return {}; }

    // The cell whose history is shown next.
    void prepareDatasetUpdateHistory(std::shared_ptr<IChartCell> cell) { m_cell = std::move(cell); }
    std::shared_ptr<IChartCell> cell() const { return m_cell; }
    // The cell's name, "" without a cell.
    Q_INVOKABLE QString cellName() const
    {
        QString name;
        if (m_cell)
            m_cell->getName(name);
        return name;
    }
    DatasetUpdateRecordsModel* GetUpdateRecordsModel() const { return m_records; }

private:
    std::shared_ptr<IChartCell> m_cell;
    DatasetUpdateRecordsModel* m_records;
};

} // namespace velmora::ecs::gui
