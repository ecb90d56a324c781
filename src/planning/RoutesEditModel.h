#pragma once
// The route open for editing: for now the changes the chart's route editing state hands it
// (select, insert, move, delete a waypoint or event mark), applied through the chart engine's
// route builder, which redraws the route and stores it.
//
// Threads: GUI thread only.

#include <QGeoCoordinate>
#include <QObject>

#include <functional>
#include <memory>

class ISdkManager;
class IRouteBuilder;
struct RouteElement;

namespace velmora::ecs::gui {

class RoutesEditModel : public QObject {
    Q_OBJECT
public:
    using SdkAccess = std::function<std::shared_ptr<ISdkManager>()>;
    // The engine's manager is fetched anew for every operation; by default the application's.
    explicit RoutesEditModel(QObject* parent = nullptr, SdkAccess sdk = {});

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
};

} // namespace velmora::ecs::gui
