#include "RoutesEditModel.h"

#include "RouteHazardsModel.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
char const* const kCatzoc = "CATZOC";
char const* const kMinimumDistance = "MINIMUM_DISTANCE";
char const* const kSkp = "SKP";
char const* const kIsNeedBouyCheck = "IS_NEED_BOUY_CHECK";

std::shared_ptr<IRoutesDatabase> applicationDatabase()
{
    std::shared_ptr<IRoutesDatabaseManager> const manager = App::GetInstance()->getRoutesDatabaseManager();
    return manager ? manager->database().lock() : nullptr;
}
} // namespace

RoutesEditModel::RoutesEditModel(QObject* parent, SdkAccess sdk, DatabaseAccess database)
    : QObject(parent),
      m_sdk(sdk ? std::move(sdk) : SdkAccess([] { return App::GetInstance()->getSDKManager(); })),
      m_database(database ? std::move(database) : DatabaseAccess(applicationDatabase))
{
    m_hazardsModel = new (std::nothrow) RouteHazardsModel(this, m_sdk);
}

void RoutesEditModel::setEditedRoute(std::shared_ptr<Route> route)
{
    m_route = std::move(route);
}

void RoutesEditModel::setCheckResults(std::vector<std::shared_ptr<WaypointCheckResult>> results)
{
    m_checkResults = std::move(results);
}

void RoutesEditModel::btnShowDangersClicked(int index)
{
    setSelectedWp(index);
}

void RoutesEditModel::setSelectedWp(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_checkResults.size() || !m_hazardsModel)
        return;
    m_hazardsWpIndex = index;
    m_hazardsModel->setWaypointCheckResults(m_checkResults[static_cast<std::size_t>(index)]);
}

QString RoutesEditModel::getWpName(int index) const
{
    if (!m_route || index < 0 || static_cast<std::size_t>(index) >= m_route->waypoints.size())
        return {};
    return QString::fromStdWString(m_route->waypoints[static_cast<std::size_t>(index)].name);
}

bool RoutesEditModel::setRouteCheckSettings(int catzoc, int minDistance, double skp, bool isNeedBouyCheck,
                                            QVariantMap const& filters)
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "no route is open for editing";
        return false;
    }
    RouteCheckSettingsParams settings;
    settings.catzoc = catzoc;
    settings.minDistance = minDistance;
    settings.skp = skp;
    settings.isNeedBouyCheck = isNeedBouyCheck;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        bool isNumber = false;
        int const code = it.key().toInt(&isNumber);
        auto const known = settings.filters.find(static_cast<GroundCheckFilters>(code));
        if (!isNumber || known == settings.filters.end()) {
            ECS_LOG_ERROR(WARNING) << "unknown route check filter " << it.key().toStdString();
            continue;
        }
        known->second = it.value().toBool();
    }
    m_route->checkSettings = settings;
    std::shared_ptr<IRoutesDatabase> const database = m_database();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "routes database is nullptr";
        return false;
    }
    if (!database->writeRoute(*m_route)) {
        ECS_LOG_ERROR(ERROR) << "failed to store the route's check settings";
        return false;
    }
    return true;
}

QVariantMap RoutesEditModel::getRouteCheckSettings() const
{
    RouteCheckSettingsParams const settings = m_route ? m_route->checkSettings : RouteCheckSettingsParams();
    QVariantMap values{{kCatzoc, settings.catzoc},
                       {kMinimumDistance, settings.minDistance},
                       {kSkp, settings.skp},
                       {kIsNeedBouyCheck, settings.isNeedBouyCheck}};
    for (GroundCheckFilters const code : kGroundCheckFilterCodes) {
        auto const it = settings.filters.find(code);
        values.insert(QString::number(static_cast<int>(code)), it != settings.filters.end() && it->second);
    }
    return values;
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
