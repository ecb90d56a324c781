#include "RoutesEditModel.h"

#include "core/App.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

RoutesEditModel::RoutesEditModel(QObject* parent, SdkAccess sdk)
    : QObject(parent),
      m_sdk(sdk ? std::move(sdk) : SdkAccess([] { return App::GetInstance()->getSDKManager(); }))
{
}

std::shared_ptr<IRouteBuilder> RoutesEditModel::builder() const
{
    std::shared_ptr<ISdkManager> const sdk = m_sdk();
    IRoutesManager* routes = sdk ? sdk->routesManager() : nullptr;
    std::shared_ptr<IRouteBuilder> builder = routes ? routes->routeBuilder() : nullptr;
    if (!builder)
        ECS_LOG_ERROR(ERROR) << "route builder nullptr";
    return builder;
}

void RoutesEditModel::selectPoint(RouteElement const& element)
{
    if (element.kind == RouteElement::Waypoint)
        emit selectWp(element.waypointNumber);
    else if (element.kind == RouteElement::EventMark)
        emit eventMarkSelected(element.waypointNumber, element.eventMarkId);
}

void RoutesEditModel::insertWaypoint(unsigned int index, QGeoCoordinate const& position)
{
    if (!position.isValid())
        return;
    if (std::shared_ptr<IRouteBuilder> const route = builder())
        route->insertWaypoint(index, position);
}

bool RoutesEditModel::movePoint(RouteElement const& element, bool finished)
{
    if (!element.position.isValid()
        || (element.kind != RouteElement::Waypoint && element.kind != RouteElement::EventMark))
        return false;
    std::shared_ptr<IRouteBuilder> const route = builder();
    if (!route)
        return false;
    bool const moved = element.kind == RouteElement::Waypoint
                           ? element.waypointNumber >= 0
                                 && route->moveWaypoint(static_cast<unsigned>(element.waypointNumber), element.position)
                           : route->moveEventMark(element.eventMarkId, element.position);
    if (!moved)
        return false;
    return !finished || route->save();
}

bool RoutesEditModel::deletePoint(RouteElement const& element)
{
    if (element.kind != RouteElement::Waypoint && element.kind != RouteElement::EventMark)
        return false;
    std::shared_ptr<IRouteBuilder> const route = builder();
    if (!route)
        return false;
    bool const deleted = element.kind == RouteElement::Waypoint
                             ? element.waypointNumber >= 0
                                   && route->deleteWaypoint(static_cast<unsigned>(element.waypointNumber))
                             : route->deleteEventMark(element.eventMarkId);
    if (!deleted)
        return false;
    return route->save();
}

} // namespace velmora::ecs::gui
