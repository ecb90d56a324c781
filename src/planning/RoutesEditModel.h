#pragma once
// The route under edit: a table of its waypoints, one row each, and the editing around it. The
// editor works on a working copy that the route store keeps under "EditableRoute_" plus the
// route's key, so that an interrupted edit comes back at the next start; the chart engine's route
// builder shows the copy on the chart and hears of every change. Save replaces the route by the
// copy, Cancel drops the copy. The chart's route editing state forwards picks, drags, insertions
// and deletions; the event model lists the marks of one waypoint; the hazards model the route
// check's findings of the picked waypoint.
//
// Threads: GUI thread; the busy counter is atomic for the computations that will finish on the
// thread pool.

#include <QAbstractTableModel>
#include <QGeoCoordinate>
#include <QPointer>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ISdkManager;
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
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiBase;
class RouteHazardsModel;
class RoutesEventModel;

class RoutesEditModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(double fullDistance READ fullDistance WRITE setFullDistance NOTIFY fullDistanceChanged FINAL)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged FINAL)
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
        std::function<GuiBase*()> gui;
    };
    // The engine's manager and the routes database are fetched anew for every operation; by
    // default the application's. The event and hazards models are created as children.
    explicit RoutesEditModel(QObject* parent = nullptr, SdkAccess sdk = {}, DatabaseAccess database = {});
    void setAccess(Access access) { m_access = std::move(access); }
    // Takes the main scene item and the route store.
    void initialize();

    RouteHazardsModel* hazardsModel() const { return m_hazardsModel; }
    RoutesEventModel* eventModel() const { return m_eventModel; }

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Opens a working copy of the route for editing; ignored while a route is edited.
    void setEditRoute(std::shared_ptr<Route> route);
    Q_INVOKABLE bool isEditing() const { return m_route != nullptr; }
    std::shared_ptr<Route> editableRoute() const { return m_route; }
    std::vector<WaypointSchedule>& routeWaypointSchedule() { return m_schedule; }
    // Ends the editing on the chart and drops the route; false (nothing dropped) when the engine
    // refuses.
    bool cancelEditRoute();
    // Writes the working copy as it is now.
    bool saveEditableRoute();
    // Drops the route's check status and saves.
    void resetRouteCheckStatus();
    // Numbers the waypoints by row (the schedule is computed here once it lands).
    void calculateEditableRoute();

    // The route check's findings per waypoint; setEditedRoute puts a route into the table without
    // the store or the chart (the check's own callers).
    void setEditedRoute(std::shared_ptr<Route> route);
    std::shared_ptr<Route> editedRoute() const { return m_route; }
    void setCheckResults(std::vector<std::shared_ptr<WaypointCheckResult>> results);

    double fullDistance() const { return m_fullDistance; }
    void setFullDistance(double distance);
    bool isBusy() const { return m_isBusy; }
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
    // Save: the finished route replaces the original; false when it could not be stored (then
    // the editing goes on).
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

signals:
    void selectWp(int index);
    void routeLoaded();
    void fullDistanceChanged();
    void cancelEditRouteSignal();
    void isBusyChanged();

private:
    // The row of the first waypoint with that id; -1 when none.
    int rowOfWaypoint(std::uint32_t id) const;
    bool validRow(int row) const;
    double vesselSetting(int key) const;
    void updateMainScene();
    // Applies one table edit to one row; sets the flags it calls for.
    void applyEdit(int row, int role, QVariant const& value, bool& geometryChanged, bool& scheduleChanged);
    void applyCoordinate(int row, int role, QString const& text, bool& geometryChanged);
    // Moves (or removes) an event mark the event model does not show.
    void changeMarkOutsideThePage(RouteElement const& element, bool remove);

    SdkAccess m_sdk;
    DatabaseAccess m_database;
    Access m_access;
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
};

} // namespace velmora::ecs::gui
