#pragma once
// The route list: one row per route of the route store, in the order the routes were created,
// with its length and arrival time, whether it is shown on the chart, and the operator's commands
// on a route (show, edit, create, delete, activate, check, charts along it, departure time). It
// also holds the page the route widget shows, the widget's message strip feed, and the exchange
// of route files with removable media (the search for route files, import and export).
//
// Threads: the model and its rows belong to the GUI thread. The length and arrival time of a
// route and the route check run on the global thread pool on a copy of the route taken on the GUI
// thread; their results come back by queued calls and go to the row of the same route key. The
// media search runs on its own thread ("RoutesListM search"); it shares only the `searching` flag
// and the found-file list (under m_foundMutex) with the GUI thread, which polls it every 500 ms.

#include <velmora/routes/RouteRecords.h>

#include <QAbstractTableModel>
#include <QFuture>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class ISdkManager;
class IRoutesDatabaseManager;
class IRoutesManager;
class QThread;

namespace velmora::ecs {
class Routes;
namespace settings { class EcsSettings; }
namespace voyage { class VoyageProcessor; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;
class RoutesEncsModel;
struct RouteTranserStruct;

class RoutesListModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(QStringList importRoutePathes READ importRoutePathes WRITE setImportRoutePathes NOTIFY
                   importRoutePathesChanged)
    // The found files by the names the officer reads (ecsUtils::shownMediaPath: from the medium
    // on), row for row with importRoutePathes.
    Q_PROPERTY(QStringList importRouteNames READ importRouteNames NOTIFY importRoutePathesChanged)
    Q_PROPERTY(QStringList mediaDirs READ mediaDirs WRITE setMediaDirs NOTIFY mediaDirsChanged)
    // The same media by the names the officer sees (ecsUtils::shownMediaPath), row for row.
    Q_PROPERTY(QStringList mediaNames READ mediaNames NOTIFY mediaDirsChanged)
    Q_PROPERTY(int widgetMode READ widgetMode WRITE setWidgetMode NOTIFY widgetModeChanged)
    Q_PROPERTY(int prevWidgetMode READ getPrevWidgetMode WRITE setPrevWidgetMode NOTIFY prevWidgetModeChanged)
    Q_PROPERTY(int exportRouteId READ exportRouteId WRITE setExportRouteId NOTIFY exportRouteIdChanged)
    Q_PROPERTY(bool isRoute450TransferLogicEnabled READ isRoute450TransferLogicEnabled WRITE
                   setIsRoute450TransferLogicEnabled NOTIFY isRoute450TransferLogicEnabledChanged)
public:
    enum Roles {
        NameRole = 257,
        DistanceRole,
        TimeRole,
        FromRole,
        ToRole,
        UidRole,
        ShowRole,
        DangerRole,
        EtaRole,
        EtdRole,
        VersionRole,
        TimeChangedRole,
    };
    static constexpr int kLastPage = 11;
    static constexpr int kSearchPollMs = 500;
    static constexpr char kNoDateText[] = "--.--.---- --:--";

    using RouteCheck = std::function<bool(std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&)>;
    // Where the model finds its collaborators; each left empty is the application's. The search
    // roots are the folders the media search walks ("/media" below the system root); the entry
    // observer, when set, hears every entry the search thread takes (on that thread).
    struct Access {
        std::function<Routes*()> routes;
        std::function<GuiShell*()> gui;
        std::function<std::shared_ptr<ISdkManager>()> sdk;
        std::function<voyage::VoyageProcessor*()> voyageProcessor;
        std::function<std::shared_ptr<IRoutesDatabaseManager>()> databaseManager;
        std::function<settings::EcsSettings*()> ecsSettings;
        std::function<QString()> dateFormat;
        std::function<QStringList()> media;
        std::function<QStringList()> searchRoots;
        // Run on a pool thread; empty: the store's check, prepared on the GUI thread when asked.
        RouteCheck checkRoute;
        std::function<void(QString const&)> searchEntry;
    };

    // One row: the store's own route object and what the list caches of it.
    struct WidgetRoute {
        std::shared_ptr<Route> route;
        bool isShown = false;
        double distance = 0.0; // nautical miles
        qint64 eta = 0;        // seconds since the epoch, 0 for none
    };

    // What the distance and ETA computation gives for one route.
    struct DistanceEta {
        bool valid = false; // false when a leg could not be measured
        double distance = 0.0;
        qint64 eta = 0;
    };

    explicit RoutesListModel(QObject* parent = nullptr);
    // Stops the media search and waits for it, and for the computations still running.
    ~RoutesListModel() override;
    void setAccess(Access access);

    void initialize();
    RoutesEncsModel* getEncsModel() const { return m_encsModel; }

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList importRoutePathes() const { return m_importRoutePathes; }
    QStringList importRouteNames() const;
    QStringList mediaDirs() const { return m_mediaDirs; }
    QStringList mediaNames() const;
    int widgetMode() const { return m_widgetMode; }
    int exportRouteId() const { return m_exportRouteId; }
    bool isRoute450TransferLogicEnabled() const { return m_transferLogicEnabled; }
    bool isSearching() const { return m_searching; }

    // The first name "New route", "New route 1", "New route 2", ... that no listed route has.
    QString newRouteName() const;
    // Starts the computation of the row's length and arrival time on a copy of its route.
    void calculateRouteDistanceEta(int row);
    // The length (along each leg's own geometry) and the arrival at the last waypoint of a route
    // leaving at its ETD; no arrival without ETD, with fewer than two waypoints, or when a leg has
    // no planned speed. Any thread.
    static DistanceEta computeDistanceEta(Route const& route, ISdkManager const* engine);

    // For the route exchange: the key of the first listed route whose name, version and time of
    // last change equal the transfer's; empty when none does.
    QString checkIfRouteExist(RouteTranserStruct const& transfer) const;

    Q_INVOKABLE void btnChartsByRouteClicked(int row);
    // The route's departure in seconds since the epoch; 0 when it has none or for a bad row.
    Q_INVOKABLE qint64 getRouteEtd(int index) const;
    // Whether the route of that row is the one the voyage monitors; false for a bad row.
    Q_INVOKABLE bool isRouteMonitored(int row) const;
    // Whether the listed route with that key is the one the voyage monitors (the route exchange's
    // overwrite asks as the deletion does).
    Q_INVOKABLE bool isRouteKeyMonitored(QString const& uid) const;

public slots:
    void onRouteAdded(QString uid);
    void onRouteDeleted(QString uid);
    bool btnActivateRouteClicked(int row);
    bool btnDeactivateRouteClicked();
    // The monitored route's voyage is ended first: the bridge never monitors a route that is
    // not stored.
    void btnDeleteRouteClicked(int row);
    void btnEditRouteClicked(int row);
    void btnCreateRouteClicked();
    void btnShowRouteClicked(int row);
    // The route being monitored stays drawn while the voyage runs: only its planned drawing, when
    // the eye had shown one too, is taken away.
    void btnHideRouteClicked(int row);
    // The voyage started or ended: the eye of the route it monitors follows (the engine draws
    // the active route all the while).
    void onVoyageChanged();
    // True when the route was taken into the list.
    bool btnImportRouteClicked(int row);
    void btnScanMedia();
    void btnExportRouteClicked(int row, int routeIndex);
    void btnCheckRouteClicked(int row);
    void btnScanRoutesClicked();
    void btnCancelScanRoutesClicked();
    QString getRouteNameByIndex(int index) const;
    bool getRouteByIndex(int index, std::shared_ptr<Route>& route) const;
    void selectedRouteChanged(int row);
    void setRouteEtd(int index, QVariant time);
    // A page number outside 0 to 11 is logged and ignored.
    void setWidgetMode(int newWidgetMode);
    int getPrevWidgetMode() const { return m_prevWidgetMode; }
    int prevWidgetMode() const { return m_prevWidgetMode; }
    void setPrevWidgetMode(int prevWidgetMode);
    QStringList getOffCheckSettings(int index) const;
    int getRouteCheckStatus(int index) const;
    void resetAllRoutesCheckStatus();
    void setExportRouteId(int exportRouteId);
    bool isValidRouteNameByIndex(int index) const;
    void setIsRoute450TransferLogicEnabled(bool enabled);
    void setImportRoutePathes(QStringList pathes);
    void setMediaDirs(QStringList dirs);

signals:
    void startImportRoutesSearching();
    void stopImportRoutesSearching();
    void importRoutePathesChanged(QStringList importRoutePathes);
    void mediaDirsChanged();
    void showInfo(QString info);
    void widgetModeChanged(int widgetMode);
    void startCheckRoute();
    void stopCheckRoute();
    void exportRouteIdChanged(int exportRouteId);
    void isRoute450TransferLogicEnabledChanged(bool isRoute450TransferLogicEnabled);
    void prevWidgetModeChanged();

private:
    bool validRow(int row) const { return row >= 0 && static_cast<std::size_t>(row) < m_rows.size(); }
    std::pair<IRoutesManager*, std::shared_ptr<Route>> chartRouteOf(int row) const;
    // Whether the voyage now running monitors that route (the engine draws it as the active route).
    bool isMonitored(Route const& route) const;
    // The route of a listed row; logs an invalid row or a missing route and then gives nullptr.
    std::shared_ptr<Route> listedRouteOf(int row) const;
    // The route store and the route of a row, for the commands that change the route; logs what
    // is missing and then gives {nullptr, nullptr}.
    std::pair<Routes*, std::shared_ptr<Route>> storedRouteOf(int row) const;
    // The row of the route with that key; -1 when none.
    int rowOf(QString const& uid) const;
    Routes* routes() const;
    GuiShell* gui() const;
    void announce(int row, QVector<int> const& roles);
    void announceAll(QVector<int> const& roles);
    void applyDistanceEta(QString const& uid, quint64 generation, DistanceEta result);
    // Runs the task on the global thread pool; the destructor waits for it.
    void runTask(std::function<void()> task);
    void finishCheck(QString const& uid, QString const& message, bool checked);
    void onDateFormatChanged();
    void pollSearch();
    void stopSearchThread();
    void searchMedia(QStringList const& roots);

    Access m_access;
    std::vector<WidgetRoute> m_rows;
    QString m_dateFormat = QStringLiteral("dd.MM.yyyy");
    int m_widgetMode = 0;
    int m_prevWidgetMode = 0;
    int m_exportRouteId = 0;
    bool m_transferLogicEnabled = false;
    RoutesEncsModel* m_encsModel = nullptr;
    // Per route key, the latest distance computation started; older results are dropped.
    QHash<QString, quint64> m_distanceGenerations;
    quint64 m_nextGeneration = 0;
    std::vector<QFuture<void>> m_tasks;

    QStringList m_importRoutePathes;
    QStringList m_mediaDirs;
    QThread* m_searchThread = nullptr;
    std::atomic<bool> m_searching{false};
    std::atomic<bool> m_searchFailed{false};
    std::mutex m_foundMutex; // guards m_found between the search thread and the GUI thread
    QStringList m_found;
    QTimer m_searchTimer;
};

} // namespace velmora::ecs::gui
