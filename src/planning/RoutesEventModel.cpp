/*
 * Edits the event marks of one waypoint of a route as a table. The route and its builder are set
 * together, and setWaypointIndex chooses the waypoint. Every access goes through waypoint and
 * markAt, which return null for an unset route or an index out of range, so the table then has no
 * rows. Each change is made to the waypoint's mark list and, when a builder is set, passed to the
 * builder as well, so positions typed in the table and moves made on the chart both reach
 * moveEventMark. Marks are found by id through rowOf, which takes the first match.
 */
#include "RoutesEventModel.h"

#include "core/MainChartScene.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"

#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
constexpr int kEventColumnCount = 6;

// A limit or coordinate of a mark as a finite number; nothing for anything else.
std::optional<double> finiteNumber(QVariant const& data)
{
    bool isNumber = false;
    double const number = data.toDouble(&isNumber);
    // NaN, infinities and text that is no number are all refused; e.g. "12.5" gives 12.5 and "abc"
    // gives nothing.
    return isNumber && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Sets a mark's coordinate or limit from the table; false, and the mark unchanged, when the value is
// no finite number that the field holds.
bool setMarkNumber(RouteEventMark& mark, int role, QVariant const& data)
{
    using Roles = RoutesEventModel;
    bool const coordinate = role == Roles::LatRole || role == Roles::LonRole;
    // Coordinates arrive as the table's text and pass through ecsUtils' latitude or longitude
    // parser before the finiteness test; limits are read directly.
    std::optional<double> const number =
        !coordinate ? finiteNumber(data)
        : finiteNumber(role == Roles::LatRole ? ecsUtils::strToLat(data.toString()) : ecsUtils::strToLon(data.toString()));
    if (!number)
        return false;
    switch (role) {
    case Roles::LatRole: mark.position.setLatitude(*number); return true;
    case Roles::LonRole: mark.position.setLongitude(*number); return true;
    case Roles::DistAlarmRole: mark.warningDistance = *number; return true;
    case Roles::TimeAlarmRole:
        // Values beyond the 32-bit range are refused before the cast; inside it the time is
        // rounded, e.g. 12.6 gives 13 and -2.5 gives -3.
        if (std::abs(*number) > double(std::numeric_limits<std::int32_t>::max()))
            return false;
        mark.warningTime = static_cast<std::int32_t>(std::lround(*number));
        return true;
    default: return false;
    }
}
} // namespace

// An empty accessor is replaced by the application's GUI.
RoutesEventModel::RoutesEventModel(QObject* parent, GuiAccess gui)
    : QAbstractTableModel(parent),
      m_gui(gui ? std::move(gui) : GuiAccess([] { return App::GetInstance()->GetGui(); }))
{
}

Waypoint* RoutesEventModel::waypoint() const
{
    // Null when there is no route, or when the index is negative or past the last waypoint.
    if (!m_route || m_waypointIndex < 0 || static_cast<std::size_t>(m_waypointIndex) >= m_route->waypoints.size())
        return nullptr;
    return &m_route->waypoints[static_cast<std::size_t>(m_waypointIndex)];
}

RouteEventMark* RoutesEventModel::markAt(int row) const
{
    Waypoint* selected = waypoint();
    if (!selected || row < 0 || static_cast<std::size_t>(row) >= selected->eventMarks.size())
        return nullptr;
    return &selected->eventMarks[static_cast<std::size_t>(row)];
}

int RoutesEventModel::rowOf(std::uint64_t id) const
{
    Waypoint const* selected = waypoint();
    if (!selected)
        return -1;
    auto const found = std::find_if(selected->eventMarks.begin(), selected->eventMarks.end(),
                                    [id](RouteEventMark const& mark) { return mark.id == id; });
    // The row of the first mark with the id; -1 when there is none or no waypoint.
    return found == selected->eventMarks.end() ? -1 : static_cast<int>(found - selected->eventMarks.begin());
}

// A table: rows only under the root.
int RoutesEventModel::rowCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    Waypoint const* selected = waypoint();
    return selected ? static_cast<int>(selected->eventMarks.size()) : 0;
}

int RoutesEventModel::columnCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    return kEventColumnCount;
}

QVariant RoutesEventModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.column() < 0)
        return {};
    // markAt checks the row, so a stale index gives an empty value.
    RouteEventMark const* mark = markAt(index.row());
    if (!mark)
        return {};
    switch (role) {
    case LatRole:
        // Coordinates are shown as formatted text, the same form that setMarkNumber parses back.
        return ecsUtils::latToStr(mark->position.latitude());
    case LonRole:
        return ecsUtils::lonToStr(mark->position.longitude());
    case DescriptionRole:
        return QString::fromStdWString(mark->description);
    case DistAlarmRole:
        return mark->warningDistance;
    case TimeAlarmRole:
        return mark->warningTime;
    default:
        return {};
    }
}

QHash<int, QByteArray> RoutesEventModel::roleNames() const
{
    return {{LatRole, "latRole"},
            {LonRole, "lonRole"},
            {DescriptionRole, "descriptionRole"},
            {DistAlarmRole, "distAlarmRole"},
            {TimeAlarmRole, "timeAlarmRole"}};
}

void RoutesEventModel::setRoute(std::shared_ptr<IRouteBuilder> builder, std::shared_ptr<Route> route)
{
    m_builder = std::move(builder);
    m_route = std::move(route);
}

void RoutesEventModel::setWaypointIndex(int index)
{
    // Setting the same index again neither resets nor emits.
    if (index == m_waypointIndex)
        return;
    // The rows afterwards belong to another waypoint, so views must drop all of them; the index is
    // not range-checked, and one without a waypoint shows an empty table.
    beginResetModel();
    m_waypointIndex = index;
    endResetModel();
    emit waypointIndexChanged();
}

bool RoutesEventModel::createEventPoint(QGeoCoordinate const& position)
{
    Waypoint* selected = waypoint();
    if (!selected)
        return false;
    RouteEventMark mark(position);
    // The builder is told before the row appears; m_waypointIndex is non-negative here because
    // waypoint succeeded, so the cast keeps its value.
    if (m_builder)
        m_builder->addEventMark(static_cast<unsigned>(m_waypointIndex), position, mark.id);
    int const row = static_cast<int>(selected->eventMarks.size());
    beginInsertRows(QModelIndex(), row, row);
    selected->eventMarks.push_back(std::move(mark));
    endInsertRows();
    return true;
}

bool RoutesEventModel::deleteEventPoint(std::uint64_t id)
{
    // Only the first mark with this id is removed.
    int const row = rowOf(id);
    if (row < 0)
        return false;
    removeMark(row);
    return true;
}

void RoutesEventModel::removeMark(int row)
{
    // Callers pass a row that markAt accepted, so the waypoint exists here.
    std::vector<RouteEventMark>& marks = waypoint()->eventMarks;
    // The builder learns of the removal before the row goes, while the mark's id can still be
    // read.
    if (m_builder)
        m_builder->deleteEventMark(marks[static_cast<std::size_t>(row)].id);
    beginRemoveRows(QModelIndex(), row, row);
    marks.erase(marks.begin() + row);
    endRemoveRows();
}

bool RoutesEventModel::setSelectedEventPoint(std::uint64_t id)
{
    int const row = rowOf(id);
    if (row < 0)
        return false;
    // The row, not the id, is sent for the view to select.
    emit selectPoint(row);
    return true;
}

bool RoutesEventModel::setEventPointPosition(std::uint64_t id, QGeoCoordinate const& position)
{
    int const row = rowOf(id);
    if (row < 0)
        return false;
    // The table changes first, then the builder.
    markAt(row)->position = position;
    emit dataChanged(index(row, 0), index(row, 0), {LatRole, LonRole});
    if (m_builder)
        m_builder->moveEventMark(id, position);
    return true;
}

void RoutesEventModel::setRouteEventData(int row, QString const& role, QVariant const& data)
{
    QHash<int, QByteArray> const names = roleNames();
    // The role comes by its QML name, e.g. "latRole"; an unknown name, or a row without a mark, is
    // ignored.
    int const found = names.key(role.toUtf8(), -1);
    RouteEventMark* mark = markAt(row);
    if (found < 0 || !mark)
        return;
    if (found == DescriptionRole) {
        mark->description = data.toString().toStdWString();
    } else if (!setMarkNumber(*mark, found, data)) {
        ECS_LOG_ERROR(WARNING) << "no number for " << role << ": " << data.toString();
        return;
    }
    // A new position is drawn at once, as a move on the chart is.
    if ((found == LatRole || found == LonRole) && m_builder)
        m_builder->moveEventMark(mark->id, mark->position);
    // The column is the role's offset from LatRole.
    int const column = found - LatRole;
    emit dataChanged(index(row, column), index(row, column), {});
}

void RoutesEventModel::btnCreatePointClicked()
{
    ISDKScene* scene = mainChartScene(m_gui());
    if (!scene)
        return;
    QGeoCoordinate centre;
    // The new mark goes at the chart's current centre; an invalid centre adds nothing.
    if (!scene->getCenter(centre)) {
        ECS_LOG_ERROR(ERROR) << "failed to get coords";
        return;
    }
    if (centre.isValid())
        createEventPoint(centre);
}

void RoutesEventModel::btnDeletePointsClicked(QVector<int> const& indexes)
{
    // By row from the last to the first, so that the rows left keep their places (marks made
    // without a builder all have id 0).
    std::vector<int> rows;
    for (int const row : indexes) {
        if (markAt(row))
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    // A duplicate row would remove a second mark, so each row is kept once.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        removeMark(*row);
}

void RoutesEventModel::centerOnRouteEvent(int row)
{
    RouteEventMark const* mark = markAt(row);
    if (!mark)
        return;
    // Nothing happens while no main scene is found.
    if (ISDKScene* scene = mainChartScene(m_gui()))
        scene->setCenter(mark->position);
}

} // namespace velmora::ecs::gui
