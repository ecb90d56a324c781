#pragma once
// The route under edit: a table of its waypoints, one row each, and the editing around it. The
// editor works on a working copy that the route store keeps under "EditableRoute_" plus the
// route's key, so that an interrupted edit comes back at the next start; the chart engine's route
// builder shows the copy on the chart and hears of every change. Save replaces the route by the
// copy, Cancel drops the copy. The chart's route editing state forwards picks, drags, insertions
// and deletions; the event model lists the marks of one waypoint; the hazards model the route
// check's findings of the picked waypoint.
//
// The schedule and the full distance are computed on the global thread pool, one computation at a
// time in the order started, on a copy of the route; the result comes back to the GUI thread,
// where it replaces the schedule and the rows are told. A result for a route no longer edited, or
// overtaken by a later computation, is dropped.
//
// Threads: GUI thread; the tasks touch nothing of the model but their mutex.

#include <velmora/routes/RouteRecords.h>

#include <QAbstractTableModel>
#include <QFuture>
#include <QGeoCoordinate>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ISdkManager;
class IGroundCheckManager;
class IRouteBuilder;
class IRoutesDatabase;
class QQuickItem;
struct Route;
struct RouteElement;
struct Waypoint;
struct WaypointCheckResult;
struct WaypointSchedule;

namespace velmora::ecs {
class Routes;
namespace settings { class VesselSettings; }
namespace voyage { class VoyageProcessor; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;
class RouteHazardsModel;
class RoutesEventModel;

class RoutesEditModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(double fullDistance READ fullDistance WRITE setFullDistance NOTIFY fullDistanceChanged FINAL)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged FINAL)
    // The route under edit is the one the voyage monitors: its save restarts the voyage with it.
    Q_PROPERTY(bool editsMonitoredRoute READ editsMonitoredRoute NOTIFY editsMonitoredRouteChanged FINAL)
public:
    enum Roles {
        NameRole = 257, CoordRole, DataRole, TimeRole, TextRole, PosiXRole, LatRole, LonRole, TurnRadiusRole,
        DevPortRole, DevStarRole, PlannedSpeedRole, LegGeometryRole, LegDistRole, LegBearRole, ArrivalTimeRole,
        IndexRole, MinDepthRole = 275, IsStreamUpRole, EtaRole, EtdRole, StayTimeRole, DangerRole
    };
    static constexpr char const* kWorkingCopyPrefix = "EditableRoute_";

    using SdkAccess = std::function<std::shared_ptr<ISdkManager>()>;
    using DatabaseAccess = std::function<std::shared_ptr<IRoutesDatabase>()>;
    // The collaborators beyond the chart engine; by default the application's.
    struct Access {
        std::function<Routes*()> routes;
        std::function<settings::VesselSettings*()> vesselSettings;
        std::function<GuiShell*()> gui;
        std::function<voyage::VoyageProcessor*()> voyageProcessor;
    };
    // The planning manoeuvre-zone width (skp, accuracy, speed, width in metres), asked from a
    // pool thread; the route store's by default.
    using ZoneWidth = std::function<bool(double, int, double, double&)>;
    // The route store's check of a route copy (one result per waypoint), run on a pool thread;
    // by default the store's check prepared on the GUI thread when the check is asked.
    using RouteCheck = std::function<bool(std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&)>;
    // The engine's manager and the routes database are fetched anew for every operation; by
    // default the application's. The event and hazards models are created as children.
    explicit RoutesEditModel(QObject* parent = nullptr, SdkAccess sdk = {}, DatabaseAccess database = {});
    // Waits for the computations still running.
    ~RoutesEditModel() override;
    void setAccess(Access access) { m_access = std::move(access); }
    void setZoneWidth(ZoneWidth zoneWidth) { m_zoneWidth = std::move(zoneWidth); }
    void setRouteCheck(RouteCheck check) { m_routeCheck = std::move(check); }
    // Takes the main scene item and the route store.
    void initialize();

    RouteHazardsModel* hazardsModel() const { return m_hazardsModel; }
    RoutesEventModel* eventModel() const { return m_eventModel; }

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Opens a working copy of the route for editing; ignored while a route is edited. When the
    // store refuses the working copy, the operator is told and the editor stays closed.
    void setEditRoute(std::shared_ptr<Route> route);
    Q_INVOKABLE bool isEditing() const { return m_route != nullptr; }
    std::shared_ptr<Route> editableRoute() const { return m_route; }
    std::vector<WaypointSchedule>& routeWaypointSchedule() { return m_schedule; }
    // Ends the editing on the chart and drops the route. When the engine refuses, the operator is
    // told, the route is dropped all the same and the answer is false; without the engine or its
    // routes manager nothing is dropped.
    bool cancelEditRoute();
    // Writes the working copy as it is now.
    bool saveEditableRoute();
    // Drops the route's check status and results and saves; the rows hear of it when the save
    // succeeded. False without an edited route.
    bool resetRouteCheckStatus();
    // Numbers the waypoints by row and starts the computation of the full distance and the
    // schedule; returns at once.
    void calculateEditableRoute();

    // What the schedule computation reads of the route.
    struct ScheduleInput {
        std::int64_t etd = 0;
        std::vector<Waypoint> waypoints;
    };
    struct ScheduleResult {
        double fullDistance = 0.0; // nautical miles
        std::vector<WaypointSchedule> schedule;
    };
    // The full distance (every leg along its own geometry) and, when the route has a departure
    // time, the ETA and ETD of every waypoint: the leg from waypoint k runs at its planned speed,
    // and waypoint k+1 is left after its stay time. Times are whole seconds, truncated at every
    // leg. The schedule is empty without a departure time, or when a leg has no speed or cannot
    // be measured. Any thread.
    static ScheduleResult calculateScheduleTask(ScheduleInput const& input, ISdkManager const* engine);

    // "Calculate XTD": derives the limits of every leg from the chart's quality along it (on the
    // thread pool); the last waypoint keeps its own. Changed limits go to the builder and drop
    // the route's check status, which saves the route; unchanged ones save nothing.
    Q_INVOKABLE void calculateXTD();
    // The largest CATZOC of the quality areas at the leg's sample points: 10 without a manager or
    // sample points, 6 when the chart answers for a point with nothing, -1 for no points. Any
    // thread.
    static int getLegCatzoc(Waypoint const& from, Waypoint const& to, IGroundCheckManager* manager,
                            ISdkManager const* engine);
    // Eleven points along the leg's own geometry (great circle or rhumb line): point k lies at
    // k tenths of the leg from its start. False (points untouched) when the leg cannot be
    // measured; a point the engine cannot place is left out. Any thread.
    static bool getLegGeometry(Waypoint const& from, Waypoint const& to, ISdkManager const* engine,
                               std::vector<QGeoCoordinate>& points);

    // The route check's findings per waypoint; setEditedRoute puts a route into the table without
    // the store or the chart (the check's own callers).
    void setEditedRoute(std::shared_ptr<Route> route);
    std::shared_ptr<Route> editedRoute() const { return m_route; }
    void setCheckResults(std::vector<std::shared_ptr<WaypointCheckResult>> results);

    double fullDistance() const { return m_fullDistance; }
    void setFullDistance(double distance);
    // The ETA of schedule entry index (seconds since the epoch); 0 without that entry.
    Q_INVOKABLE qint64 getEtaSeconds(int index) const;
    bool isBusy() const { return m_isBusy; }
    bool editsMonitoredRoute() const;
    void startBusy();
    void finishBusy();
    void setIsBusy(bool busy);

    Q_INVOKABLE QString editRouteName() const;
    Q_INVOKABLE void setEditRouteName(QString const& name);
    Q_INVOKABLE void startEventMarkEdit(int index);
    Q_INVOKABLE void stopEventMarkEdit();
    Q_INVOKABLE void wpCenterMap(int index);
    // "CATZOC", "MINIMUM_DISTANCE", "SKP", "IS_NEED_BOUY_CHECK" and the codes "100" to "404"; the
    // defaults without an edited route.
    Q_INVOKABLE QVariantMap getRouteCheckSettings() const;
    // The texts of the hazard kinds the route's check leaves out, by code, then "Safe Water
    // Buoys" when buoys are not checked; empty when everything is checked.
    Q_INVOKABLE QStringList getOffCheckSettings() const;
    Q_INVOKABLE int getHazardsWpIndex() const { return m_hazardsWpIndex; }

    // Chart side, from the route editing state; ignored while busy.
    // A waypoint: its row is selected; an event mark: the event-mark page opens on it.
    void selectPoint(RouteElement const& element);
    // Inserts a waypoint before index (the waypoint count appends); an event mark instead while
    // the event-mark page is open.
    void insertWaypoint(unsigned int index, QGeoCoordinate const& position);
    // Moves a waypoint or event mark to the element's position; finished saves the route.
    bool movePoint(RouteElement const& element, bool finished);
    // Deletes a waypoint or event mark and saves the route; the save's result.
    bool deletePoint(RouteElement const& element);

public slots:
    // The voyage started or ended: the route under edit may have become or ceased to be the
    // monitored one.
    void onVoyageChanged();
    // "Check route": drops the results and checks a copy of the route against the chart on the
    // thread pool; the results come back to the GUI thread.
    void btnCheckRouteClicked();
    // Save: the finished route replaces the original; false when it could not be stored (then
    // the editing goes on), or when the engine would not end the editing (the route is stored
    // and the editor closed all the same, see cancelEditRoute).
    bool btnSaveEditRouteClicked();
    // "Create WP": a waypoint appended at the main scene's centre.
    void btnCreateWpClicked();
    bool btnDeleteWpClicked(QVariantList const& rows);
    bool btnCancelEditRouteClicked();
    // A waypoint's findings to the hazards page: an index with a check result is remembered and
    // its result listed; anything else (-1 when the page closes) changes nothing.
    void btnShowDangersClicked(int index);
    void setSelectedWp(int index);
    void wpDataNewValue(QVariantList const& rows, QString const& roleString, QVariant const& value);
    // Replaces the edited route's check settings: accuracy (metres), minimum distance to hazards
    // (metres), positioning error (metres), buoy check and the filters by code as decimal text
    // (codes missing from the map stay on); stores the route. False without route or on a failed
    // store.
    bool setRouteCheckSettings(int catzoc, int minDistance, double skp, bool isNeedBouyCheck,
                               QVariantMap const& filters);
    // The waypoint's name, "WP " and its number when it has none; empty for a bad index.
    QString getWpName(int index) const;
    // True when the vessel's turn radius is at least the waypoint's.
    bool getTurnRadiusStatus(int index) const;
    // 1 when the waypoint's port (isLeft) or starboard limit exceeds the route's minimum
    // distance to hazards; else 0.
    int getXtdStatus(bool isLeft, int index) const;

signals:
    void selectWp(int index);
    void routeLoaded();
    void fullDistanceChanged();
    void cancelEditRouteSignal();
    void isBusyChanged();
    void editsMonitoredRouteChanged();

private:
    // The row of the first waypoint with that id; -1 when none.
    int rowOfWaypoint(std::uint32_t id) const;
    bool validRow(int row) const;
    // Each row shows the leg that starts at its waypoint: rows first to last (clipped to the
    // table) are told that their leg changed.
    void legsChanged(int first, int last);
    // Drops the route, the builder and the schedule; the views hear that the editing ended.
    void endEdit();
    // A message in the window's message area.
    void tellOperator(QString const& message) const;
    double vesselSetting(int key) const;
    // The waypoint whose leg a waypoint added at index continues; null for an empty route.
    Waypoint const* legContinued(unsigned int index) const;
    // Sends the leg group of the waypoint at index to the route builder.
    void sendLegToBuilder(unsigned int index, Waypoint const& waypoint) const;
    void updateMainScene();
    // Applies one table edit to one row; sets the flags it calls for.
    void applyEdit(int row, int role, QVariant const& value, bool& geometryChanged, bool& scheduleChanged);
    void applyCoordinate(int row, int role, QString const& text, bool& geometryChanged);
    // Moves (or removes) an event mark the event model does not show.
    void changeMarkOutsideThePage(RouteElement const& element, bool remove);
    // On the GUI thread: the result of computation `generation` for `route`.
    void applySchedule(std::uint64_t generation, std::shared_ptr<Route> const& route, ScheduleResult result);
    QString scheduleTime(std::size_t row, bool departure) const;
    // On the GUI thread: half the zone width per leg (none: the leg keeps its limits).
    void applyCheck(std::uint64_t generation, std::shared_ptr<Route> const& route, bool checked,
                    std::vector<std::shared_ptr<WaypointCheckResult>> results);
    void applyXtd(std::shared_ptr<Route> const& route, std::vector<std::optional<double>> const& limits);

    SdkAccess m_sdk;
    DatabaseAccess m_database;
    Access m_access;
    ZoneWidth m_zoneWidth;
    RouteCheck m_routeCheck;
    QPointer<QQuickItem> m_mainScene;
    Routes* m_routes = nullptr;
    std::vector<std::shared_ptr<WaypointCheckResult>> m_checkResults;
    std::shared_ptr<Route> m_route;
    std::shared_ptr<IRouteBuilder> m_builder;
    double m_fullDistance = 0.0;
    bool m_isBusy = false;
    std::atomic<int> m_busyCounter{0};
    int m_hazardsWpIndex = -1;
    RouteHazardsModel* m_hazardsModel = nullptr;
    RoutesEventModel* m_eventModel = nullptr;
    std::vector<WaypointSchedule> m_schedule;
    // Held by a computation from start to end: one at a time, in the order started.
    std::mutex m_taskMutex;
    std::uint64_t m_scheduleGeneration = 0;
    // Counts the drops of the check results: a check's results older than the last drop are stale.
    std::uint64_t m_checkGeneration = 0;
    QList<QFuture<void>> m_tasks;
};

} // namespace velmora::ecs::gui
