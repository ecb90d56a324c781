#pragma once
// The route open for editing: for now the changes the chart's route editing state hands it
// (select, insert, move, delete a waypoint or event mark), applied through the chart engine's
// route builder, which redraws the route and stores it; the route's own check settings, stored
// through the routes database; and the route check's findings per waypoint, of which the hazards
// model lists the picked waypoint's.
//
// Threads: GUI thread only.

#include <QGeoCoordinate>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class ISdkManager;
class IRouteBuilder;
class IRoutesDatabase;
struct Route;
struct RouteElement;
struct WaypointCheckResult;

namespace velmora::ecs::gui {

class RouteHazardsModel;

class RoutesEditModel : public QObject {
    Q_OBJECT
public:
    using SdkAccess = std::function<std::shared_ptr<ISdkManager>()>;
    using DatabaseAccess = std::function<std::shared_ptr<IRoutesDatabase>()>;
    // The engine's manager and the routes database are fetched anew for every operation; by
    // default the application's. The hazards model is created as a child, on the same manager.
    explicit RoutesEditModel(QObject* parent = nullptr, SdkAccess sdk = {}, DatabaseAccess database = {});

    RouteHazardsModel* hazardsModel() const { return m_hazardsModel; }

    // The route open for editing (null: none) and the route check's findings per waypoint.
    void setEditedRoute(std::shared_ptr<Route> route);
    std::shared_ptr<Route> editedRoute() const { return m_route; }
    void setCheckResults(std::vector<std::shared_ptr<WaypointCheckResult>> results);

    // A waypoint's findings to the hazards page: an index with a check result is remembered and
    // its result listed; anything else (-1 when the page closes) changes nothing.
    Q_INVOKABLE void btnShowDangersClicked(int index);
    void setSelectedWp(int index);
    Q_INVOKABLE int getHazardsWpIndex() const { return m_hazardsWpIndex; }
    // The waypoint's name; empty without route or waypoint.
    Q_INVOKABLE QString getWpName(int index) const;

    // Replaces the edited route's check settings: accuracy (metres), minimum distance to hazards
    // (metres), positioning error (metres), buoy check and the filters by code as decimal text
    // (codes missing from the map stay on); stores the route. False without route or on a failed
    // store.
    Q_INVOKABLE bool setRouteCheckSettings(int catzoc, int minDistance, double skp, bool isNeedBouyCheck,
                                           QVariantMap const& filters);
    // "CATZOC", "MINIMUM_DISTANCE", "SKP", "IS_NEED_BOUY_CHECK" and the codes "100" to "404"; the
    // defaults without an edited route.
    Q_INVOKABLE QVariantMap getRouteCheckSettings() const;

    // A waypoint: its row is selected (selectWp); an event mark: eventMarkSelected.
    void selectPoint(RouteElement const& element);
    // Inserts a waypoint before index (the waypoint count appends).
    void insertWaypoint(unsigned int index, QGeoCoordinate const& position);
    // Moves a waypoint or event mark to the element's position; finished saves the route.
    bool movePoint(RouteElement const& element, bool finished);
    // Deletes a waypoint or event mark and saves the route; the save's result.
    bool deletePoint(RouteElement const& element);

signals:
    void selectWp(int waypointNumber);
    void eventMarkSelected(int waypointNumber, quint64 eventMarkId);

private:
    std::shared_ptr<IRouteBuilder> builder() const;

    SdkAccess m_sdk;
    DatabaseAccess m_database;
    RouteHazardsModel* m_hazardsModel = nullptr;
    std::shared_ptr<Route> m_route;
    std::vector<std::shared_ptr<WaypointCheckResult>> m_checkResults;
    int m_hazardsWpIndex = -1;
};

} // namespace velmora::ecs::gui
