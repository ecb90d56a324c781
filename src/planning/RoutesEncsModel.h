#pragma once
// The chart cells along a route: the cells the chart engine finds along the route's legs at a
// chosen date, each listed once, with their state at that date; centring the main chart on a
// cell, its outline on the chart, and the list's CSV report on a removable medium.
//
// Threads: the model lives on the GUI thread. The search and the export run on the global thread
// pool with copies of the route, the cells and the date, and hand their results back through
// future watchers; the busy flag (GUI thread) lets only one of them run at a time.

#include <velmora/routes/RouteRecords.h>

#include <QAbstractTableModel>
#include <QDate>
#include <QFutureWatcher>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IChartCell;
class ICellBoundaryLayer;
class ISDKScene;
class ISdkManager;

namespace velmora::ecs::gui {

class GuiShell;

class RoutesEncsModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged FINAL)
public:
    enum Roles {
        nameRole = 257,
        dsNameRole = 258,
        lastUpdateRole = 259,
        infoRole = 260,
        editionRole = 262,
        updateRole = 263,
        officialRole = 265,
        coverRole = 266,
        actualRole = 267,
    };
    using Cells = std::vector<std::shared_ptr<IChartCell>>;

    // Where the model finds its collaborators; each left empty is the application's. The engine's
    // manager and the media are also asked from the pool tasks.
    struct Services {
        std::function<std::shared_ptr<ISdkManager>()> sdk;
        std::function<GuiShell*()> gui;
        std::function<QStringList()> media;
        std::function<QDate()> today;
    };

    explicit RoutesEncsModel(QObject* parent = nullptr, Services services = {});
    ~RoutesEncsModel() override;

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keeps the route; the list stays as it is.
    void setRoute(std::shared_ptr<Route> route) { m_route = std::move(route); }
    bool isBusy() const { return m_busy; }
    Cells const& cells() const { return m_cells; }

    Q_INVOKABLE QString routeName() const;
    Q_INVOKABLE void findCharts(qulonglong startSecs);
    Q_INVOKABLE void exportEncs(QString path);
    Q_INVOKABLE void centerCell(int row);
    Q_INVOKABLE QStringList getExportMedia() const;
    Q_INVOKABLE void showCellBorder(int row, bool isShow);
    Q_INVOKABLE void clear();

    // The report's file name on a medium for a route name and an export date.
    static QString reportFileName(QString const& routeName, QDate const& exportDate);
    // Writes the report of the cells to the medium, never over a file that is there: a taken
    // name is numbered; the cells' update dates in the operator's date pattern. The message for
    // the operator, naming the file written, or saying why none was (also that the medium is full).
    static QString writeReport(QString const& medium, QStringList const& media, QString const& routeName,
                               Cells const& cells, std::uint64_t routeDate, QDate const& exportDate,
                               QString const& datePattern);

signals:
    void showInfo(QString info);
    void isBusyChanged();

private:
    void setBusy(bool busy);
    void setCells(Cells const& cells);
    void onFindChartsFinished();
    void onExportEncsFinished();
    ICellBoundaryLayer* boundaryLayer();

    Services m_services;
    std::shared_ptr<Route> m_route;
    ICellBoundaryLayer* m_layer = nullptr; // the main scene's layer 10, looked up once
    Cells m_cells;
    std::uint64_t m_routeDate = 0;         // seconds since the epoch
    bool m_busy = false;
    QFutureWatcher<Cells> m_findWatcher;
    QFutureWatcher<QString> m_exportWatcher;
};

} // namespace velmora::ecs::gui
