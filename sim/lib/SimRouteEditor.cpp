/*
 * Keeps a route open for editing as waypoints plus event marks tied to waypoint indices, answers
 * area picks over them, and draws them as one layer on the main scene. Every editing call changes
 * the lists under m_mutex, then calls draw, which copies them under the lock and paints outside
 * it. beginEdit snapshots the route so that endEdit can either save it to the JSON file or restore
 * the snapshot and delete the file. SimRoutesManager owns the one editor, hands it out as both
 * editor and builder, decides at stopRouteEditing whether the edit was kept, and draws the shown
 * and active routes on the first scene.
 */
#include "SimRouteEditor.h"
#include "SimInstallation.h"
#include "SimSarPatterns.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Far more than an edited route takes.
constexpr qint64 kMaxFileBytes = 16 << 20;

// Bounds are in degrees, longitude for west and east, latitude for south and north; edges count as
// inside.
struct Box {
    double west, east, south, north;
    bool contains(QGeoCoordinate const& p) const
    {
        // An invalid coordinate, such as one with a NaN from fromJson, is never inside.
        return p.isValid() && west <= p.longitude() && p.longitude() <= east && south <= p.latitude()
               && p.latitude() <= north;
    }
};

Box boxOf(QRectF const& area)
{
    // Normalizing makes top no greater than bottom, so top becomes south and bottom north even if
    // the caller's rectangle was given with a negative height.
    QRectF const box = area.normalized();
    return {box.left(), box.right(), box.top(), box.bottom()};
}

// Whether the leg from a to b crosses the box (Liang-Barsky clipping, edges included).
bool legCrosses(QGeoCoordinate const& a, QGeoCoordinate const& b, Box const& box)
{
    double const dx = b.longitude() - a.longitude();
    double const dy = b.latitude() - a.latitude();
    double enter = 0.0;
    double leave = 1.0;
    double const p[] = {-dx, dx, -dy, dy};
    double const q[] = {a.longitude() - box.west, box.east - a.longitude(), a.latitude() - box.south,
                        box.north - a.latitude()};
    for (int i = 0; i < 4; ++i) {
        // A leg parallel to this edge lies wholly outside when its start is beyond the edge,
        // otherwise that edge places no limit on it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double const t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    return true;
}

// The point of the leg nearest to the box's centre, in the longitude-latitude plane.
QGeoCoordinate nearestOnLeg(QGeoCoordinate const& a, QGeoCoordinate const& b, Box const& box)
{
    double const cx = (box.west + box.east) / 2;
    double const cy = (box.south + box.north) / 2;
    double const dx = b.longitude() - a.longitude();
    double const dy = b.latitude() - a.latitude();
    double const length = dx * dx + dy * dy;
    // Projects the centre onto the leg and clamps to its ends. For example, a at (0,0), b at
    // longitude 2 and latitude 0, and a centre at (1,1) give t = (1*2 + 1*0) / 4 = 0.5, the point
    // at longitude 1 on the leg. A zero-length leg gives a.
    double const t = length > 0 ? std::clamp(((cx - a.longitude()) * dx + (cy - a.latitude()) * dy) / length, 0.0, 1.0)
                                : 0.0;
    return QGeoCoordinate(a.latitude() + t * dy, a.longitude() + t * dx);
}

QJsonArray toJson(QGeoCoordinate const& p)
{
    // Stored as [latitude, longitude], the order fromJson reads back.
    return QJsonArray{p.latitude(), p.longitude()};
}

QGeoCoordinate fromJson(QJsonValue const& value)
{
    QJsonArray const pair = value.toArray();
    // A non-numeric member becomes NaN and an array not of two becomes a default coordinate; both
    // are invalid, so load rejects the whole file.
    return pair.size() == 2 ? QGeoCoordinate(pair.at(0).toDouble(qQNaN()), pair.at(1).toDouble(qQNaN()))
                            : QGeoCoordinate();
}

QList<QGeoCoordinate> square(QGeoCoordinate const& c, double half)
{
    // Widens the longitude half-size by 1/cos(latitude) so the square looks square on the map. At
    // 60° the cosine is 0.5, so a half of 0.0008 becomes 0.0016. The 0.1 floor limits the widening
    // to tenfold near the poles.
    double const lonHalf = half / std::max(0.1, std::cos(qDegreesToRadians(c.latitude())));
    // Five corners, with the first repeated last, so the outline is drawn closed.
    return {QGeoCoordinate(c.latitude() - half, c.longitude() - lonHalf),
            QGeoCoordinate(c.latitude() - half, c.longitude() + lonHalf),
            QGeoCoordinate(c.latitude() + half, c.longitude() + lonHalf),
            QGeoCoordinate(c.latitude() + half, c.longitude() - lonHalf),
            QGeoCoordinate(c.latitude() - half, c.longitude() - lonHalf)};
}

} // namespace

SimRouteEditor::SimRouteEditor(QString path, std::vector<QGeoCoordinate> waypoints, std::vector<SimEventMark> eventMarks)
    : m_path(std::move(path)), m_waypoints(std::move(waypoints)), m_eventMarks(std::move(eventMarks))
{
    // Seeds the id counter from the given marks before load can replace them, so it ends as the
    // largest id seen in either set.
    for (SimEventMark const& mark : m_eventMarks)
        m_lastMarkId = std::max(m_lastMarkId, mark.id);
    load();
}

bool SimRouteEditor::load()
{
    // A missing file is the normal first start, and the given route stays without a warning.
    if (m_path.isEmpty() || !QFile::exists(m_path))
        return false;
    QJsonDocument const document = QJsonDocument::fromJson(readBridgeFile(m_path, kMaxFileBytes));
    std::vector<QGeoCoordinate> waypoints;
    for (QJsonValue const& value : document.object().value("waypoints").toArray())
        waypoints.push_back(fromJson(value));
    std::vector<SimEventMark> marks;
    for (QJsonValue const& value : document.object().value("eventMarks").toArray()) {
        QJsonObject const mark = value.toObject();
        marks.push_back({static_cast<std::uint64_t>(mark.value("id").toInt()), mark.value("waypoint").toInt(),
                         fromJson(mark.value("position"))});
    }
    // The file is taken only as a whole: at least one waypoint, every position valid and every
    // mark pointing at an existing waypoint. Anything less keeps the constructor's route.
    bool const sound = !waypoints.empty()
                       && std::all_of(waypoints.begin(), waypoints.end(), [](auto const& p) { return p.isValid(); })
                       && std::all_of(marks.begin(), marks.end(), [&](SimEventMark const& mark) {
                              return mark.position.isValid() && mark.waypoint >= 0
                                     && mark.waypoint < static_cast<int>(waypoints.size());
                          });
    if (!sound) {
        qWarning("routes stand-in: %s unreadable, the sample route is used", qPrintable(m_path));
        return false;
    }
    m_waypoints = std::move(waypoints);
    m_eventMarks = std::move(marks);
    for (SimEventMark const& mark : m_eventMarks)
        m_lastMarkId = std::max(m_lastMarkId, mark.id);
    return true;
}

bool SimRouteEditor::save()
{
    // Journalled even when there is no file to write.
    m_journal.record("save");
    if (m_path.isEmpty())
        return true;
    QJsonArray waypoints;
    QJsonArray marks;
    {
        // Only the copy into JSON holds the lock; the file write runs without it.
        std::lock_guard lock(m_mutex);
        for (QGeoCoordinate const& p : m_waypoints)
            waypoints.append(toJson(p));
        for (SimEventMark const& mark : m_eventMarks)
            marks.append(QJsonObject{{"id", static_cast<qint64>(mark.id)},
                                     {"waypoint", mark.waypoint},
                                     {"position", toJson(mark.position)}});
    }
    return saveBridgeFile(m_path, QJsonDocument(QJsonObject{{"waypoints", waypoints}, {"eventMarks", marks}}).toJson());
}

// Appends to found without clearing it, and answers whether this call added anything.
bool SimRouteEditor::elementsInRect(int kinds, QRectF const& area, std::vector<std::shared_ptr<RouteElement>>& found)
{
    Box const box = boxOf(area);
    std::size_t const before = found.size();
    std::lock_guard lock(m_mutex);
    if (kinds & RouteElement::Waypoint) {
        for (std::size_t i = 0; i < m_waypoints.size(); ++i) {
            if (box.contains(m_waypoints[i]))
                found.push_back(std::make_shared<RouteElement>(
                    RouteElement{RouteElement::Waypoint, m_waypoints[i], static_cast<std::uint32_t>(i), 0}));
        }
    }
    if (kinds & RouteElement::EventMark) {
        for (SimEventMark const& mark : m_eventMarks) {
            if (box.contains(mark.position))
                found.push_back(std::make_shared<RouteElement>(
                    RouteElement{RouteElement::EventMark, mark.position, static_cast<std::uint32_t>(mark.waypoint), mark.id}));
        }
    }
    if (kinds & RouteElement::Leg) {
        // Written as i + 1 < size so that an empty route does not wrap the unsigned size - 1.
        for (std::size_t i = 0; i + 1 < m_waypoints.size(); ++i) {
            if (legCrosses(m_waypoints[i], m_waypoints[i + 1], box))
                found.push_back(std::make_shared<RouteElement>(RouteElement{
                    RouteElement::Leg, nearestOnLeg(m_waypoints[i], m_waypoints[i + 1], box), static_cast<std::uint32_t>(i), 0}));
        }
    }
    return found.size() > before;
}

void SimRouteEditor::showHoverMark(QGeoCoordinate const& position)
{
    {
        std::lock_guard lock(m_mutex);
        // An invalid position clears the mark, because draw skips an invalid hover mark.
        m_hoverMark = position;
    }
    draw();
}

void SimRouteEditor::clearHoverMark()
{
    // Only the clearing is journalled; showHoverMark alone is not.
    m_journal.record("clearHoverMark");
    showHoverMark(QGeoCoordinate());
}

bool SimRouteEditor::waypointCount(unsigned int& count) const
{
    std::lock_guard lock(m_mutex);
    // Leaves count untouched when it answers false.
    if (!m_countKnown)
        return false;
    count = static_cast<unsigned>(m_waypoints.size());
    return true;
}

bool SimRouteEditor::insertPoint(unsigned index, Waypoint const& waypoint)
{
    // Journalled before validation, so refused calls show up in the journal too.
    m_journal.record("insertPoint", index, QVariant::fromValue(waypoint.position));
    {
        std::lock_guard lock(m_mutex);
        // An index equal to the size appends at the end.
        if (index > m_waypoints.size() || !waypoint.position.isValid())
            return false;
        m_waypoints.insert(m_waypoints.begin() + index, waypoint.position);
        for (SimEventMark& mark : m_eventMarks) {
            // Marks on the waypoint now pushed along, and on later ones, move up one so they stay
            // on the same waypoint. Inserting at 1 moves a mark on waypoint 1 to 2.
            if (mark.waypoint >= static_cast<int>(index))
                ++mark.waypoint;
        }
    }
    draw();
    return true;
}

bool SimRouteEditor::movePoint(unsigned index, QGeoCoordinate const& position)
{
    m_journal.record("movePoint", index, QVariant::fromValue(position));
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_waypoints.size() || !position.isValid())
            return false;
        m_waypoints[index] = position;
    }
    draw();
    return true;
}

bool SimRouteEditor::deletePoint(unsigned index)
{
    m_journal.record("deletePoint", index);
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_waypoints.size())
            return false;
        m_waypoints.erase(m_waypoints.begin() + index);
        // The marks of the deleted waypoint go with it.
        m_eventMarks.erase(std::remove_if(m_eventMarks.begin(), m_eventMarks.end(),
                                          [&](SimEventMark const& mark) { return mark.waypoint == int(index); }),
                           m_eventMarks.end());
        // Runs only after the erase above. Shifting first would move the marks of waypoint index +
        // 1 onto index, and the erase would then remove them. Deleting waypoint 1 of three moves a
        // mark on waypoint 2 to 1.
        for (SimEventMark& mark : m_eventMarks) {
            if (mark.waypoint > static_cast<int>(index))
                --mark.waypoint;
        }
    }
    draw();
    return true;
}

// The stand-in draws every leg alike: the data is only recorded.
bool SimRouteEditor::setPointData(unsigned index, int code, QVariant const& value)
{
    m_journal.record("setPointData", QVariantList{index, code}, value);
    std::lock_guard lock(m_mutex);
    // Accepts any valid index and changes nothing, so no redraw follows.
    return index < m_waypoints.size();
}

bool SimRouteEditor::addEventMark(unsigned waypointIndex, QGeoCoordinate const& position, std::uint64_t& id)
{
    {
        std::lock_guard lock(m_mutex);
        // The journal entry is written on both paths after the check, and id is written only on
        // success.
        if (waypointIndex >= m_waypoints.size() || !position.isValid()) {
            m_journal.record("addEventMark", waypointIndex, QVariant::fromValue(position));
            return false;
        }
        // m_lastMarkId is only ever raised, here or by taking a maximum, so an id handed out is
        // not handed out again by this editor even after its mark is deleted or an edit is
        // dropped.
        id = ++m_lastMarkId;
        m_eventMarks.push_back({id, static_cast<int>(waypointIndex), position});
    }
    m_journal.record("addEventMark", waypointIndex, QVariant::fromValue(position));
    draw();
    return true;
}

bool SimRouteEditor::moveEventMark(std::uint64_t id, QGeoCoordinate const& position)
{
    m_journal.record("moveEventMark", static_cast<qulonglong>(id), QVariant::fromValue(position));
    {
        std::lock_guard lock(m_mutex);
        // Acts on the first mark with this id.
        auto const found = std::find_if(m_eventMarks.begin(), m_eventMarks.end(),
                                        [id](SimEventMark const& mark) { return mark.id == id; });
        if (found == m_eventMarks.end() || !position.isValid())
            return false;
        found->position = position;
    }
    draw();
    return true;
}

bool SimRouteEditor::deleteEventMark(std::uint64_t id)
{
    m_journal.record("deleteEventMark", static_cast<qulonglong>(id));
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_eventMarks.begin(), m_eventMarks.end(),
                                        [id](SimEventMark const& mark) { return mark.id == id; });
        if (found == m_eventMarks.end())
            return false;
        m_eventMarks.erase(found);
    }
    draw();
    return true;
}

void SimRouteEditor::show(Route const& route)
{
    {
        std::lock_guard lock(m_mutex);
        m_waypoints.clear();
        m_eventMarks.clear();
        for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
            m_waypoints.push_back(route.waypoints[i].position);
            for (RouteEventMark const& mark : route.waypoints[i].eventMarks) {
                // Each mark is tied to the index of the waypoint that listed it in the route.
                m_eventMarks.push_back({mark.id, static_cast<int>(i), mark.position});
                m_lastMarkId = std::max(m_lastMarkId, mark.id);
            }
        }
        m_hoverMark = QGeoCoordinate();
    }
    draw();
}

void SimRouteEditor::beginEdit(Route const& route)
{
    // show takes the lock itself, so the snapshot below is taken under a second lock, and it
    // copies what show just stored.
    show(route);
    std::lock_guard lock(m_mutex);
    m_waypointsBefore = m_waypoints;
    m_eventMarksBefore = m_eventMarks;
}

bool SimRouteEditor::endEdit(bool kept)
{
    m_journal.record("endEdit", kept);
    if (kept)
        return save();
    {
        std::lock_guard lock(m_mutex);
        m_waypoints = m_waypointsBefore;
        m_eventMarks = m_eventMarksBefore;
        m_hoverMark = QGeoCoordinate();
    }
    draw();
    // Succeeds when there is no path, no file or the removal works, so a dropped edit leaves no
    // file for the next start to load.
    return m_path.isEmpty() || !QFile::exists(m_path) || QFile::remove(m_path);
}

bool SimRouteEditor::shows(Route const& route) const
{
    std::lock_guard lock(m_mutex);
    // Compares waypoint positions only, within 1e-9 degrees on each axis; event marks are not
    // compared.
    if (route.waypoints.size() != m_waypoints.size())
        return false;
    for (std::size_t i = 0; i < m_waypoints.size(); ++i) {
        QGeoCoordinate const& stored = route.waypoints[i].position;
        if (std::abs(stored.latitude() - m_waypoints[i].latitude()) > 1e-9
            || std::abs(stored.longitude() - m_waypoints[i].longitude()) > 1e-9)
            return false;
    }
    return true;
}

void SimRouteEditor::setScene(SimSdkScene* main)
{
    {
        std::lock_guard lock(m_mutex);
        m_scene = main;
    }
    // Redraws at once on the new scene; a null scene makes draw return without painting.
    draw();
}

void SimRouteEditor::setCountKnown(bool known)
{
    std::lock_guard lock(m_mutex);
    m_countKnown = known;
}

std::vector<QGeoCoordinate> SimRouteEditor::waypoints() const
{
    std::lock_guard lock(m_mutex);
    return m_waypoints;
}

std::vector<SimEventMark> SimRouteEditor::eventMarks() const
{
    std::lock_guard lock(m_mutex);
    return m_eventMarks;
}

QGeoCoordinate SimRouteEditor::hoverMark() const
{
    std::lock_guard lock(m_mutex);
    return m_hoverMark;
}

void SimRouteEditor::draw()
{
    constexpr double kMark = 0.0008;   // latitude degrees
    SimSdkScene* scene = nullptr;
    QList<QGeoCoordinate> legs;
    std::vector<QList<QGeoCoordinate>> marks;
    {
        std::lock_guard lock(m_mutex);
        // Everything is copied under the lock so that changeLayerDrawing runs without holding
        // m_mutex.
        scene = m_scene;
        legs = QList<QGeoCoordinate>(m_waypoints.begin(), m_waypoints.end());
        // Waypoints get squares of half-size kMark, event marks half that and the hover mark
        // double, all drawn as lines with the legs as one polyline.
        for (QGeoCoordinate const& p : m_waypoints)
            marks.push_back(square(p, kMark));
        for (SimEventMark const& mark : m_eventMarks)
            marks.push_back(square(mark.position, kMark / 2));
        if (m_hoverMark.isValid())
            marks.push_back(square(m_hoverMark, 2 * kMark));
    }
    if (!scene)
        return;
    scene->changeLayerDrawing(kRouteDrawing, [&](LayerDrawing& drawing) {
        drawing.polyline = legs;
        drawing.lines = std::move(marks);
    });
}

void SimRoutesManager::drawOn(SceneList const& scenes)
{
    if (std::shared_ptr<SimRouteEditor> const open = route())
        open->setScene(scenes.empty() ? nullptr : dynamic_cast<SimSdkScene*>(scenes.front()));
    drawShown(scenes);
}

std::shared_ptr<IRouteEditor> SimRoutesManager::routeEditor()
{
    return route();
}

std::shared_ptr<IRouteBuilder> SimRoutesManager::createRouteBuilder(std::shared_ptr<Route> edited)
{
    m_journal.record("createRouteBuilder", edited ? QString::fromStdWString(edited->uid) : QVariant());
    // route() takes m_routeMutex itself, and the mutex is not recursive, so it must be called
    // before the lock below.
    std::shared_ptr<SimRouteEditor> const open = route();
    {
        std::lock_guard lock(m_routeMutex);
        if (!edited || !open || m_refuseBuilder)
            return nullptr;
        m_editing = true;
    }
    // Called outside m_routeMutex; the editor takes its own mutex and draws.
    open->beginEdit(*edited);
    // The same editor object serves as the builder.
    return open;
}

bool SimRoutesManager::stopRouteEditing()
{
    m_journal.record("stopRouteEditing");
    std::shared_ptr<SimRouteEditor> const open = route();
    std::function<std::vector<Route>()> stored;
    {
        std::lock_guard lock(m_routeMutex);
        // A refused stop leaves m_editing as it was.
        if (m_refuseStop)
            return false;
        m_editing = false;
        // The callback is copied under the lock and called outside it, so it may call back into
        // the manager.
        stored = m_storedRoutes;
    }
    if (!open)
        return true;
    // Without a stored-routes callback the edit counts as kept; with one, it counts as kept only
    // if some stored route lies where the editor's waypoints lie.
    bool kept = !stored;
    if (stored) {
        for (Route const& route : stored())
            kept = kept || open->shows(route);
    }
    return open->endEdit(kept);
}

void SimRoutesManager::setStoredRoutes(std::function<std::vector<Route>()> stored)
{
    std::lock_guard lock(m_routeMutex);
    m_storedRoutes = std::move(stored);
}

bool SimRoutesManager::isEditing() const
{
    std::lock_guard lock(m_routeMutex);
    return m_editing;
}

void SimRoutesManager::setRefuseBuilder(bool refuse)
{
    std::lock_guard lock(m_routeMutex);
    m_refuseBuilder = refuse;
}

void SimRoutesManager::setRefuseStop(bool refuse)
{
    std::lock_guard lock(m_routeMutex);
    m_refuseStop = refuse;
}

bool SimRoutesManager::generateSARRoute(SARPatternParams const& params, std::shared_ptr<Route> route)
{
    m_journal.record("generateSARRoute", params.patternType, route ? QString::fromStdWString(route->uid) : QString());
    {
        std::lock_guard lock(m_sarMutex);
        // The parameters are remembered even when the route is null and the call answers false.
        m_lastSarParams = params;
    }
    return route && layOutSarPattern(params, *route);
}

SARPatternParams SimRoutesManager::lastSarParams() const
{
    std::lock_guard lock(m_sarMutex);
    return m_lastSarParams;
}

bool SimRoutesManager::showRoute(RouteSP route)
{
    m_journal.record("showRoute", route ? QString::fromStdWString(route->uid) : QVariant());
    if (!route || route->waypoints.empty())
        return false;
    {
        std::lock_guard lock(m_voyageMutex);
        // Showing a route again refreshes its legs but keeps its place in the order of shown
        // routes.
        if (std::find(m_shown.begin(), m_shown.end(), route->uid) == m_shown.end())
            m_shown.push_back(route->uid);
        std::vector<QGeoCoordinate>& legs = m_shownLegs[route->uid];
        legs.clear();
        for (Waypoint const& waypoint : route->waypoints)
            legs.push_back(waypoint.position);
    }
    drawShown(scenes());
    return true;
}

bool SimRoutesManager::hideRoute(RouteSP route)
{
    m_journal.record("hideRoute", route ? QString::fromStdWString(route->uid) : QVariant());
    // Answers false both for a null route and for a route that is not shown.
    if (!route)
        return false;
    {
        std::lock_guard lock(m_voyageMutex);
        auto const found = std::find(m_shown.begin(), m_shown.end(), route->uid);
        if (found == m_shown.end())
            return false;
        m_shown.erase(found);
        m_shownLegs.erase(route->uid);
    }
    drawShown(scenes());
    return true;
}

void SimRoutesManager::drawShown(SceneList const& scenes) const
{
    // Draws only on the first scene, and only if it is a SimSdkScene.
    auto* main = scenes.empty() ? nullptr : dynamic_cast<SimSdkScene*>(scenes.front());
    if (!main)
        return;
    std::vector<QList<QGeoCoordinate>> lines;
    QList<QGeoCoordinate> active;
    {
        std::lock_guard lock(m_voyageMutex);
        std::wstring const activeUid = m_voyage ? m_voyage->route().uid : std::wstring();
        // m_shownLegs is a std::map, so lines come in uid order, not in the order shown; the
        // active voyage's route is left out here.
        for (auto const& [uid, legs] : m_shownLegs) {
            if (!m_voyage || uid != activeUid)
                lines.emplace_back(legs.begin(), legs.end());
        }
        // With no voyage, active stays empty and the active layer's polyline is cleared.
        if (m_voyage) {
            for (Waypoint const& waypoint : m_voyage->route().waypoints)
                active.push_back(waypoint.position);
        }
    }
    main->changeLayerDrawing(kShownRoutesDrawing, [&](LayerDrawing& drawing) { drawing.lines = std::move(lines); });
    main->changeLayerDrawing(kActiveRouteDrawing, [&](LayerDrawing& drawing) {
        drawing.stroke = LayerDrawing::Stroke::ActiveRoute;
        drawing.polyline = std::move(active);
    });
}

std::vector<std::wstring> SimRoutesManager::shownRoutes() const
{
    std::lock_guard lock(m_voyageMutex);
    return m_shown;
}

void SimRoutesManager::setRoute(std::shared_ptr<SimRouteEditor> route)
{
    {
        std::lock_guard lock(m_routeMutex);
        m_route = std::move(route);
    }
    // Redraws so the new editor, or none, gets the first scene at once.
    drawOn(scenes());
}

std::shared_ptr<SimRouteEditor> SimRoutesManager::route() const
{
    std::lock_guard lock(m_routeMutex);
    return m_route;
}

} // namespace sim
