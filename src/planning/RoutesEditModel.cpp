/*
 * Backs the route editor's waypoint table. It holds a working copy of one route, shows its
 * waypoints as rows through Qt model roles, and writes each operator edit both to that copy and to
 * the chart's route builder. An edit starts with setEditRoute, which stores the copy in the route
 * store under a prefixed uid and opens a builder. It ends with a save, which stores the copy under
 * the plain uid, or with a cancel, which deletes it; endEdit then clears all per-edit state.
 * Schedules, cross-track limits and ground checks run on the global thread pool on copies of the
 * route data and return as queued calls, which are dropped when the route or a generation counter
 * has moved on. A busy counter spans these tasks, and while it is nonzero, chart-side inserts,
 * picks, moves and deletes are ignored.
 */
#include "RoutesEditModel.h"

#include "core/MainChartScene.h"
#include "RouteHazardsModel.h"
#include "RoutesEventModel.h"
#include "RoutesListModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "voyage/RouteLegs.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QQuickItem>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
// These are keys of the map that getRouteCheckSettings returns; the filter entries beside them are
// keyed by their numeric code as text.
char const* const kCatzoc = "CATZOC";
char const* const kMinimumDistance = "MINIMUM_DISTANCE";
char const* const kSkp = "SKP";
char const* const kIsNeedBouyCheck = "IS_NEED_BOUY_CHECK";
// columnCount reports this value, but data() reads only the row and role, so every column of a row
// gives the same values.
constexpr int kEditColumnCount = 12;
// This widget mode is handed to the routes list when an event mark is picked on the chart, so that
// its page opens.
constexpr int kEventMarksPage = 7;
// This text is shown where a row has no time: the first row's arrival, the last row's departure,
// and every row while there is no schedule.
char const* const kNoTime = "--.--.---- --:--";

using settings::VesselSettings;

// Yields null when there is no database manager or when its database has already been released,
// since the weak reference is only locked here.
std::shared_ptr<IRoutesDatabase> applicationDatabase()
{
    std::shared_ptr<IRoutesDatabaseManager> const manager = App::GetInstance()->getRoutesDatabaseManager();
    return manager ? manager->database().lock() : nullptr;
}

// Each accessor reads the application singleton at call time, so the model follows whatever
// routes, settings, shell and voyage processor the application holds then, and any of them may
// come back null.
RoutesEditModel::Access editAccess()
{
    return {[] { return App::GetInstance()->GetRoutes(); },
            [] {
                settings::Settings* const settings = App::GetInstance()->GetSettings();
                return settings ? settings->vesselSettings() : nullptr;
            },
            [] { return App::GetInstance()->GetGui(); },
            [] { return App::GetInstance()->GetVoyageProcessor(); }};
}

// qFuzzyCompare scales its tolerance by the smaller magnitude, so against exactly 0 it fails for
// any other value; two values that both lie within the null tolerance are therefore also taken as
// equal.
bool fuzzyEqual(double a, double b)
{
    return qFuzzyCompare(a, b) || (qFuzzyIsNull(a) && qFuzzyIsNull(b));
}

QString editText(std::wstring const& value)
{
    return QString::fromStdWString(value);
}

} // namespace

// Empty accessors fall back to the application's SDK manager and routes database, so a caller can
// hand in its own sources and otherwise gets the application's.
RoutesEditModel::RoutesEditModel(QObject* parent, SdkAccess sdk, DatabaseAccess database)
    : QAbstractTableModel(parent),
      m_sdk(sdk ? std::move(sdk) : SdkAccess([] { return App::GetInstance()->getSDKManager(); })),
      m_database(database ? std::move(database) : DatabaseAccess(applicationDatabase)),
      m_access(editAccess())
{
    // Both child models are allocated without throwing, so either may be null, and every use below
    // checks for that first.
    m_hazardsModel = new (std::nothrow) RouteHazardsModel(this, m_sdk);
    m_eventModel = new (std::nothrow) RoutesEventModel(this, [this] { return m_access.gui(); });
}

RoutesEditModel::~RoutesEditModel()
{
    // The tasks capture this and touch its members, so each one is waited for before the members
    // are destroyed.
    for (QFuture<void>& task : m_tasks)
        task.waitForFinished();
}

// Caches the main chart scene and the route store. Until this has run, m_routes is null, and both
// save and cancel return false at once; a missing shell leaves both fields unset.
void RoutesEditModel::initialize()
{
    GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    m_mainScene = qobject_cast<QQuickItem*>(gui->getScene(QStringLiteral("main"), 0));
    if (!m_mainScene)
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
    m_routes = m_access.routes ? m_access.routes() : nullptr;
    if (!m_routes)
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
}

// ---- table

bool RoutesEditModel::validRow(int row) const
{
    // A row is valid only while a route is open and the index lies inside its waypoint list; every
    // row argument from QML goes through this check before it indexes the vector.
    return m_route && row >= 0 && static_cast<std::size_t>(row) < m_route->waypoints.size();
}

// A table: rows only under the root.
int RoutesEditModel::rowCount(QModelIndex const& parent) const
{
    // Child indexes get no rows or columns, which keeps the model flat for the views.
    if (parent.isValid())
        return 0;
    return m_route ? static_cast<int>(m_route->waypoints.size()) : 0;
}

int RoutesEditModel::columnCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    return kEditColumnCount;
}

QVariant RoutesEditModel::data(QModelIndex const& index, int role) const
{
    // Indexes from another model are answered with an empty value rather than being read.
    if (!index.isValid() || index.model() != this || index.column() < 0)
        return {};
    int const row = index.row();
    if (!validRow(row)) {
        if (m_route)
            ECS_LOG_ERROR(WARNING) << "bad index " << row;
        return {};
    }
    std::vector<Waypoint> const& waypoints = m_route->waypoints;
    Waypoint const& waypoint = waypoints[static_cast<std::size_t>(row)];
    // The leg of a row runs from its waypoint to the next one; the last row has no leg.
    Waypoint const* next = static_cast<std::size_t>(row) + 1 < waypoints.size() ? &waypoints[row + 1] : nullptr;
    switch (role) {
    case NameRole:
        return editText(waypoint.name);
    case LatRole:
        return ecsUtils::latToStr(waypoint.position.latitude());
    case LonRole:
        return ecsUtils::lonToStr(waypoint.position.longitude());
    case TurnRadiusRole:
        // The view gets the radius together with whether the vessel can turn it, as a two-element
        // list.
        return QVariantList{waypoint.turnRadius, getTurnRadiusStatus(row)};
    case DevPortRole:
        return waypoint.xtdPort;
    case DevStarRole:
        return waypoint.xtdStarboard;
    case PlannedSpeedRole:
        return waypoint.plannedSpeed;
    case LegGeometryRole:
        return waypoint.legGeometry;
    case LegDistRole:
    case LegBearRole: {
        // Length and bearing are measured on each call with the SDK engine on the GUI thread. The
        // last row, or a leg the engine cannot measure, shows 0.
        if (!next)
            return 0.0;
        std::shared_ptr<ISdkManager> const engine = m_sdk();
        std::optional<LegMeasure> const leg = measureLeg(waypoint, *next, engine.get());
        if (!leg)
            return 0.0;
        // The length comes back in metres and is shown in nautical miles; for example, 3704 m
        // shows as 2.
        return role == LegDistRole ? ecsUtils::convertMetersToNm(leg->lengthMetres) : leg->initialBearing;
    }
    case IndexRole:
        return row + 1;
    case IsStreamUpRole:
        return waypoint.isStreamUp;
    case StayTimeRole:
        return waypoint.stayTime;
    case EtaRole:
        // The first waypoint has no arrival; its time is the route's departure, which EtdRole
        // shows.
        return row == 0 ? QString::fromLatin1(kNoTime) : scheduleTime(static_cast<std::size_t>(row), false);
    case EtdRole:
        return scheduleTime(static_cast<std::size_t>(row), true);
    case DangerRole:
        // The value is 0 until a check has delivered a result for this row, and a null entry among
        // the results also reads as 0.
        return static_cast<std::size_t>(row) < m_checkResults.size() && m_checkResults[row]
                   ? m_checkResults[row]->status
                   : 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> RoutesEditModel::roleNames() const
{
    // These are the QML names of the roles. wpDataNewValue turns a name back into its role through
    // this table, so renaming an entry also changes which edits the view can send.
    return {{NameRole, "nameRole"},
            {CoordRole, "coordRole"},
            {DataRole, "dataRole"},
            {TimeRole, "timeRole"},
            {TextRole, "textRole"},
            {PosiXRole, "posiXRole"},
            {LatRole, "latRole"},
            {LonRole, "lonRole"},
            {TurnRadiusRole, "turnRadiusRole"},
            {DevPortRole, "devPortRole"},
            {DevStarRole, "devStarRole"},
            {PlannedSpeedRole, "plannedSpeedRole"},
            {LegGeometryRole, "legGeometryRole"},
            {LegDistRole, "legDistRole"},
            {LegBearRole, "legBearRole"},
            {ArrivalTimeRole, "arrivalTimeRole"},
            {IndexRole, "indexRole"},
            {MinDepthRole, "minDepthRole"},
            {IsStreamUpRole, "isStreamUpRole"},
            {EtaRole, "EtaRole"},
            {EtdRole, "EtdRole"},
            {StayTimeRole, "StayTimeRole"},
            {DangerRole, "dangerRole"}};
}

// ---- starting, saving and ending an edit

void RoutesEditModel::setEditRoute(std::shared_ptr<Route> source)
{
    // Only one route is edited at a time: a second call while a route is open does nothing, and
    // neither does a null source. The SDK route manager and the route store must both be reachable
    // before anything changes.
    if (m_route || !source)
        return;
    std::shared_ptr<ISdkManager> const sdk = m_sdk();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdkManager is nullptr";
        return;
    }
    IRoutesManager* manager = sdk->routesManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "route manager is nullptr";
        return;
    }
    Routes* routes = m_access.routes ? m_access.routes() : nullptr;
    if (!routes) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return;
    }
    // The editor works on a copy, so the source route stays as it was until a save writes the
    // result under the plain uid.
    auto copy = std::make_shared<Route>(*source);
    // A uid that already contains this text is kept as it is; any other uid gets
    // kWorkingCopyPrefix in front, which the save and editsMonitoredRoute strip again.
    if (!editText(copy->uid).contains(QStringLiteral("EditableRoute")))
        copy->uid = (QString::fromLatin1(kWorkingCopyPrefix) + editText(source->uid)).toStdWString();

    // The route is taken before the store hears of the working copy, whose announcement comes back
    // here as a route to edit and is then ignored. A refused write closes the editor again, so
    // that the next Add or Edit starts afresh. A working copy the store already lists (an
    // interrupted edit) is replaced, not listed twice.
    beginResetModel();
    m_route = copy;
    endResetModel();
    std::shared_ptr<Route> listed;
    // getRoute only tells whether the store lists that uid; the value it writes into listed is not
    // read.
    bool const stored = routes->getRoute(editText(copy->uid), listed) ? routes->replaceRoute(copy) : routes->addRoute(copy);
    if (!stored) {
        ECS_LOG_ERROR(ERROR) << "failed to add route";
        beginResetModel();
        m_route.reset();
        endResetModel();
        tellOperator(tr("The route could not be opened for editing: the route store refused it."));
        return;
    }
    // A null builder is only logged: table edits go on, and each builder call below checks for it.
    m_builder = manager->createRouteBuilder(copy);
    if (!m_builder)
        ECS_LOG_ERROR(ERROR) << "sdk route is nullptr";
    if (m_eventModel)
        m_eventModel->setRoute(m_builder, m_route);
    // Numbers the waypoints and starts the first schedule computation.
    calculateEditableRoute();
    emit editsMonitoredRouteChanged();
    emit routeLoaded();
}

// The finished route is written under its own key before anything is deleted, so that a refused
// write loses nothing: both stay stored and the editing goes on.
bool RoutesEditModel::btnSaveEditRouteClicked()
{
    // Without initialize, or without an open route, nothing is saved.
    if (!m_routes || !m_route)
        return false;
    // The old version and time are kept so that a refused write can leave the working copy as it
    // was.
    std::int32_t const version = m_route->version;
    std::int64_t const changedTime = m_route->changedTime;
    ++m_route->version;
    m_route->changedTime = QDateTime::currentSecsSinceEpoch();
    QString const workingUid = editText(m_route->uid);
    QString plainUid = workingUid;
    // The plain uid is the working uid with the prefix removed; a working uid that is nothing but
    // the prefix gets a new key from the store.
    plainUid.remove(QString::fromLatin1(kWorkingCopyPrefix));
    if (plainUid.isEmpty())
        plainUid = m_routes->newRouteKey();

    // The copy is taken after the version bump and time stamp, so the stored route carries both,
    // while m_route keeps the working uid.
    auto finished = std::make_shared<Route>(*m_route);
    finished->uid = plainUid.toStdWString();
    if (!m_routes->replaceRoute(finished)) {
        ECS_LOG_ERROR(ERROR) << "failed to add route uid:" << plainUid;
        m_route->version = version;
        m_route->changedTime = changedTime;
        emit routeLoaded();
        return false;
    }
    // When the uid had no prefix, the finished route was written over the working copy itself,
    // which must then stay.
    if (workingUid != plainUid && !m_routes->deleteRoute(workingUid))
        ECS_LOG_ERROR(ERROR) << "failed to delete route uid:" << workingUid;
    // Ends the edit in the engine and clears the model; the save reports what the engine answered.
    return cancelEditRoute();
}

bool RoutesEditModel::btnCancelEditRouteClicked()
{
    if (!m_routes || !m_route)
        return false;
    // Discards the edit: the working copy is removed from the store whatever that call answers,
    // and the edit then ends as it does after a save.
    m_routes->deleteRoute(editText(m_route->uid));
    return cancelEditRoute();
}

bool RoutesEditModel::cancelEditRoute()
{
    std::shared_ptr<ISdkManager> const sdk = m_sdk();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdkManager is nullptr";
        return false;
    }
    IRoutesManager* manager = sdk->routesManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "route manager is nullptr";
        return false;
    }
    // The page has left by the time the engine answers, and the store no longer holds the working
    // copy: a refusal still ends the edit here, so that the next Add or Edit opens a route.
    bool const stopped = manager->stopRouteEditing();
    if (!stopped) {
        ECS_LOG_ERROR(ERROR) << "failed to stop route edit";
        tellOperator(tr("The chart did not end the route editing; the editor was closed."));
    }
    endEdit();
    return stopped;
}

void RoutesEditModel::endEdit()
{
    // All per-edit state goes in one reset. Raising both generations makes any schedule or check
    // result still in flight fail its generation test, so it is dropped when it arrives.
    beginResetModel();
    m_route.reset();
    m_builder.reset();
    m_schedule.clear();
    ++m_scheduleGeneration;
    ++m_checkGeneration;
    m_checkResults.clear();
    endResetModel();
    if (m_eventModel)
        m_eventModel->setRoute(nullptr, nullptr);
    // The monitored-route flag depends on m_route, so views re-read it now that no route is open.
    emit editsMonitoredRouteChanged();
    emit cancelEditRouteSignal();
}

bool RoutesEditModel::editsMonitoredRoute() const
{
    // True only while a voyage is active and its route has the uid the edited copy will be saved
    // under, which is the working uid without its prefix.
    voyage::VoyageProcessor* const processor = m_access.voyageProcessor ? m_access.voyageProcessor() : nullptr;
    if (!m_route || !processor || !processor->isVoyageActivated())
        return false;
    std::shared_ptr<Route> const voyage = processor->getVoyage();
    QString stored = editText(m_route->uid);
    stored.remove(QString::fromLatin1(kWorkingCopyPrefix));
    return voyage && editText(voyage->uid) == stored;
}

void RoutesEditModel::onVoyageChanged()
{
    // Lets views re-evaluate editsMonitoredRoute when the active voyage changes.
    emit editsMonitoredRouteChanged();
}

void RoutesEditModel::legsChanged(int first, int last)
{
    // Callers pass the rows around a change without bounds checks. Clamping here makes
    // legsChanged(-1, 0) for the first row signal row 0 only, and an empty range signals nothing.
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, 0), {LegDistRole, LegBearRole});
}

void RoutesEditModel::tellOperator(QString const& message) const
{
    // A missing shell drops the message silently.
    if (GuiShell* const gui = m_access.gui ? m_access.gui() : nullptr)
        gui->addMessage(message);
}

bool RoutesEditModel::saveEditableRoute()
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return false;
    }
    Routes* routes = m_access.routes ? m_access.routes() : nullptr;
    if (!routes) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return false;
    }
    // Asks the route store to save the route it lists under the working uid, not the plain-uid
    // route.
    return routes->saveRoute(editText(m_route->uid));
}

bool RoutesEditModel::resetRouteCheckStatus()
{
    if (!m_route)
        return false;
    // Any change to the geometry or the check settings makes earlier hazard results stale.
    // Clearing the status, the per-row results and the check generation also drops the results of
    // a running check. The method returns true whenever a route is open, but the Danger column is
    // refreshed only after a successful save.
    m_route->checkStatus = RouteNotChecked;
    m_checkResults.clear();
    ++m_checkGeneration;
    if (saveEditableRoute() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {DangerRole});
    return true;
}

// The last entry has no departure to show: the route ends there.
QString RoutesEditModel::scheduleTime(std::size_t row, bool departure) const
{
    // Rows past the schedule also get no time; the schedule is empty until a computation succeeds.
    if (row >= m_schedule.size() || (departure && row + 1 == m_schedule.size()))
        return QString::fromLatin1(kNoTime);
    WaypointSchedule const& entry = m_schedule[row];
    // Seconds since the epoch are shown in local time, with the operator's date pattern followed
    // by hours and minutes.
    return QDateTime::fromSecsSinceEpoch(departure ? entry.etd : entry.eta, Qt::LocalTime)
        .toString(settings::EcsSettings::operatorDatePattern() + QStringLiteral(" hh:mm"));
}

qint64 RoutesEditModel::getEtaSeconds(int index) const
{
    // Returns 0 for an index outside the schedule, which includes every index while no schedule
    // has been computed.
    if (index < 0 || static_cast<std::size_t>(index) >= m_schedule.size())
        return 0;
    return m_schedule[static_cast<std::size_t>(index)].eta;
}

void RoutesEditModel::calculateEditableRoute()
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    std::int32_t id = 0;
    // Ids follow the row order, and the chart side finds waypoints by these ids, so they are
    // renumbered before each computation.
    for (Waypoint& waypoint : m_route->waypoints)
        waypoint.id = id++;

    // Finished futures are dropped, so the list holds only tasks the destructor may still have to
    // wait for.
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](QFuture<void> const& task) { return task.isFinished(); }),
                  m_tasks.end());
    startBusy();
    // The generation and route captured here let applySchedule tell whether its result is still
    // the latest one for this edit.
    std::uint64_t const generation = ++m_scheduleGeneration;
    std::shared_ptr<Route> const route = m_route;
    // The task works on a copy of the departure time and the waypoints, so edits made meanwhile on
    // the GUI thread do not race with it.
    ScheduleInput input{m_route->etd, m_route->waypoints};
    SdkAccess const sdk = m_sdk;
    m_tasks.append(QtConcurrent::run(QThreadPool::globalInstance(), [this, generation, route, input, sdk] {
        // The schedule and XTD tasks both take this lock, so at most one of them runs at a time.
        std::lock_guard<std::mutex> const lock(m_taskMutex);
        ScheduleResult result;
        try {
            std::shared_ptr<ISdkManager> const engine = sdk();
            // Any exception leaves an empty result, which clears the schedule and sets the
            // distance to 0 when it is applied.
            result = calculateScheduleTask(input, engine.get());
        } catch (std::exception const& error) {
            ECS_LOG_ERROR(ERROR) << "schedule computation failed: " << error.what();
            result = {};
        } catch (...) {
            ECS_LOG_ERROR(ERROR) << "schedule computation failed";
            result = {};
        }
        // Queued to this model: dropped when the model is gone by then.
        QMetaObject::invokeMethod(
            this, [this, generation, route, result]() mutable { applySchedule(generation, route, std::move(result)); },
            Qt::QueuedConnection);
    }));
}

// Runs on a pool thread. Sums the measured legs into fullDistance. Builds one schedule entry per
// waypoint only when the departure is set, every leg was measured and every leg speed is usable;
// otherwise the schedule stays empty. Entry 0 has eta 0 and the route's departure as its etd.
RoutesEditModel::ScheduleResult RoutesEditModel::calculateScheduleTask(ScheduleInput const& input,
                                                                       ISdkManager const* engine)
{
    ScheduleResult result;
    std::vector<Waypoint> const& waypoints = input.waypoints;
    std::vector<double> legMiles;
    bool allMeasured = true;
    // A failed leg adds nothing to fullDistance and blocks the schedule, while the legs after it
    // are still summed.
    for (std::size_t k = 0; k + 1 < waypoints.size(); ++k) {
        std::optional<LegMeasure> const leg = measureLeg(waypoints[k], waypoints[k + 1], engine);
        if (!leg) {
            ECS_LOG_ERROR(WARNING) << "failed to measure leg " << k;
            allMeasured = false;
            legMiles.push_back(0.0);
            continue;
        }
        legMiles.push_back(ecsUtils::convertMetersToNm(leg->lengthMetres));
        result.fullDistance += legMiles.back();
    }
    if (input.etd == 0 || waypoints.empty() || !allMeasured)
        return result;

    std::vector<WaypointSchedule>& schedule = result.schedule;
    schedule.reserve(waypoints.size());
    schedule.push_back({0, input.etd});
    for (std::size_t k = 0; k + 1 < waypoints.size(); ++k) {
        double const speed = waypoints[k].plannedSpeed;
        // A leg speed of 0, or a non-finite speed, gives no arrival time, and no partial schedule
        // is kept.
        if (speed == 0.0 || !std::isfinite(speed)) {
            schedule.clear();
            break;
        }
        // This is the sailing time in seconds from the previous departure: a 12 nm leg at 10 kn
        // takes 12 / 10 × 3600 = 4320 s, so with a departure at t the arrival is t + 4320.
        double const arrival = legMiles[k] / speed * 3600.0 + static_cast<double>(schedule.back().etd);
        // A non-finite or too large arrival drops the whole schedule rather than storing entries
        // for only some waypoints.
        if (!std::isfinite(arrival) || std::abs(arrival) >= 9.0e15) {
            ECS_LOG_ERROR(WARNING) << "no arrival time for waypoint " << k + 1;
            schedule.clear();
            break;
        }
        WaypointSchedule entry;
        entry.eta = static_cast<std::int64_t>(arrival); // truncated toward zero
        // The departure from the next waypoint adds its stay; for example, an arrival at t + 4320
        // with a 600 s stay leaves at t + 4920.
        entry.etd = entry.eta + waypoints[k + 1].stayTime;
        schedule.push_back(entry);
    }
    return result;
}

// ---- cross-track limits

namespace {
// The position accuracy in metres that a leg's CATZOC stands for.
int accuracyOf(int catzoc, int operatorSetting)
{
    // A negative value gives 1000 m and the values 0 to 2 map to fixed figures. Any other value,
    // including the codes getLegCatzoc returns on failure, uses the operator's setting from the
    // route's check settings.
    if (catzoc < 0)
        return 1000;
    switch (catzoc) {
    case 0:
        return 0;
    case 1:
        return 5;
    case 2:
        return 20;
    default:
        return operatorSetting;
    }
}
} // namespace

bool RoutesEditModel::getLegGeometry(Waypoint const& from, Waypoint const& to, ISdkManager const* engine,
                                     std::vector<QGeoCoordinate>& points)
{
    // Samples a leg at its two ends and at nine points between, a tenth of its length apart, along
    // a rhumb line when legGeometry is 0 and along the geodesic otherwise. A sample the engine
    // cannot place is left out, so fewer than 11 points can come back; the result is false only
    // when the leg itself cannot be solved.
    if (!engine)
        return false;
    bool const rhumbLine = from.legGeometry == 0;
    double miles = 0.0;
    double azimuth = 0.0;
    double azimuthAtEnd = 0.0;
    bool const solved = rhumbLine ? engine->inverseRhumb(from.position, to.position, miles, azimuth, azimuthAtEnd)
                                  : engine->inverseGeodesic(from.position, to.position, miles, azimuth, azimuthAtEnd);
    if (!solved || !std::isfinite(miles) || !std::isfinite(azimuth))
        return false;
    points.clear();
    points.reserve(11);
    points.push_back(from.position);
    for (int k = 1; k < 10; ++k) {
        QGeoCoordinate point;
        // For example, a leg of length 20 gets points at 2, 4, …, 18 from its start along the
        // start azimuth.
        double const along = miles * k / 10.0;
        bool const placed = rhumbLine ? engine->directRhumb(from.position, azimuth, along, point)
                                      : engine->directGeodesic(from.position, azimuth, along, point);
        if (placed)
            points.push_back(point);
    }
    points.push_back(to.position);
    return true;
}

int RoutesEditModel::getLegCatzoc(Waypoint const& from, Waypoint const& to, IGroundCheckManager* manager,
                                  ISdkManager const* engine)
{
    // Returns the highest CATZOC value read at the leg's sample points. A missing manager or an
    // unsolvable leg gives 10, and a point without a reading gives 6; both fall through accuracyOf
    // to the operator's setting.
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "gc manager nullptr";
        return 10;
    }
    std::vector<QGeoCoordinate> points;
    if (!getLegGeometry(from, to, engine, points)) {
        ECS_LOG_ERROR(ERROR) << "gc manager nullptr";
        return 10;
    }
    int worst = -1;
    for (QGeoCoordinate const& point : points) {
        std::shared_ptr<IChartObject> area;
        int catzoc = 0;
        if (!manager->getCatzoc(point, area, catzoc))
            return 6;
        worst = std::max(worst, catzoc);
    }
    return worst;
}

void RoutesEditModel::calculateXTD()
{
    // Recomputes each leg's cross-track limit on a pool thread. The zone-width function takes the
    // leg's worst CATZOC, the route's SKP and the leg speed and gives a full width in metres; each
    // side of the leg gets half of it in nautical miles. The result comes back through applyXtd.
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](QFuture<void> const& task) { return task.isFinished(); }),
                  m_tasks.end());
    startBusy();
    std::shared_ptr<Route> const route = m_route;
    std::vector<Waypoint> const waypoints = m_route->waypoints;
    RouteCheckSettingsParams const settings = m_route->checkSettings;
    SdkAccess const sdk = m_sdk;
    // An injected m_zoneWidth is used as it is; otherwise a function is built over the Routes zone
    // input taken now.
    auto zoneWidth = m_zoneWidth;
    if (!zoneWidth) {
        // Own ship and the vessel settings live on the GUI thread: the task works on a copy.
        std::optional<Routes::ZoneInput> const zone = Routes::takeZoneInput();
        zoneWidth = [zone](double skp, int accuracy, double speed, double& width) {
            // With no zone input, every leg reports failure and keeps its current limits.
            return zone && Routes::getManeurZoneWidth(*zone, skp, accuracy, speed, width);
        };
    }
    m_tasks.append(QtConcurrent::run(QThreadPool::globalInstance(), [this, route, waypoints, settings, sdk, zoneWidth] {
        std::lock_guard<std::mutex> const lock(m_taskMutex);
        std::vector<std::optional<double>> limits;
        bool computed = false;
        try {
            std::shared_ptr<ISdkManager> const engine = sdk();
            IGroundCheckManager* const manager = engine ? engine->groundCheckManager() : nullptr;
            // Without an engine nothing is computed, but the empty result still reaches applyXtd,
            // so the busy count is released.
            if (engine && !manager)
                ECS_LOG_ERROR(ERROR) << "gc is nullptr";
            if (manager) {
                computed = true;
                for (std::size_t k = 0; k + 1 < waypoints.size(); ++k) {
                    int const catzoc = getLegCatzoc(waypoints[k], waypoints[k + 1], manager, engine.get());
                    double width = 0.0;
                    // For example, a 370.4 m zone gives 0.2 nm, which is 0.1 nm on each side. A
                    // leg whose width cannot be found gets an empty entry and keeps its limits.
                    if (zoneWidth(settings.skp, accuracyOf(catzoc, settings.catzoc), waypoints[k].plannedSpeed, width))
                        limits.emplace_back(ecsUtils::convertMetersToNm(width) * 0.5);
                    else
                        limits.emplace_back();
                }
            }
        } catch (std::exception const& error) {
            ECS_LOG_ERROR(ERROR) << "XTD computation failed: " << error.what();
            computed = false;
        } catch (...) {
            ECS_LOG_ERROR(ERROR) << "XTD computation failed";
            computed = false;
        }
        // A failure part-way through discards every limit, so a half-done run changes no leg.
        if (!computed)
            limits.clear();
        QMetaObject::invokeMethod(
            this, [this, route, limits] { applyXtd(route, limits); }, Qt::QueuedConnection);
    }));
}

void RoutesEditModel::applyXtd(std::shared_ptr<Route> const& route, std::vector<std::optional<double>> const& limits)
{
    // Dropped when the edit ended meanwhile, or the route lost the legs it was computed for.
    if (route == m_route && limits.size() < m_route->waypoints.size()) {
        bool changed = false;
        for (std::size_t k = 0; k < limits.size(); ++k) {
            if (!limits[k])
                continue;
            double const half = *limits[k];
            Waypoint& waypoint = m_route->waypoints[k];
            // Both limits are written and sent to the builder, but only a real difference in
            // either one marks the route unchecked.
            if (!qFuzzyCompare(waypoint.xtdPort, half) || !qFuzzyCompare(waypoint.xtdStarboard, half))
                changed = true;
            waypoint.xtdPort = half;
            waypoint.xtdStarboard = half;
            if (m_builder) {
                m_builder->setPointData(static_cast<unsigned>(k), PointXtdStarboard, half);
                m_builder->setPointData(static_cast<unsigned>(k), PointXtdPort, half);
            }
        }
        if (!limits.empty() && rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {DevPortRole, DevStarRole});
        if (changed)
            resetRouteCheckStatus();
    }
    // This is called on every path, including when the result was dropped, so it pairs with the
    // startBusy in calculateXTD.
    finishBusy();
}

void RoutesEditModel::applySchedule(std::uint64_t generation, std::shared_ptr<Route> const& route, ScheduleResult result)
{
    // The result is used only if no newer computation was started and the same route is still
    // open; either way the busy count drops.
    if (generation == m_scheduleGeneration && route == m_route) {
        setFullDistance(result.fullDistance);
        bool const scheduled = !result.schedule.empty();
        m_schedule = std::move(result.schedule);
        int const rows = rowCount();
        if (rows > 0) {
            // Without a schedule, the time columns fall back to the placeholder text.
            QVector<int> const roles = scheduled ? QVector<int>{IndexRole, StayTimeRole, EtaRole, EtdRole}
                                                 : QVector<int>{EtaRole, EtdRole, StayTimeRole};
            emit dataChanged(index(0, 0), index(rows - 1, 0), roles);
        }
    }
    finishBusy();
}

void RoutesEditModel::setEditedRoute(std::shared_ptr<Route> route)
{
    // Replaces the open route without storing it or opening a builder; no other edit state
    // changes.
    beginResetModel();
    m_route = std::move(route);
    endResetModel();
}

void RoutesEditModel::setCheckResults(std::vector<std::shared_ptr<WaypointCheckResult>> results)
{
    m_checkResults = std::move(results);
}

// ---- busy state and properties

void RoutesEditModel::setFullDistance(double distance)
{
    if (qFuzzyCompare(distance, m_fullDistance))
        return;
    m_fullDistance = distance;
    emit fullDistanceChanged();
}

void RoutesEditModel::startBusy()
{
    // The counter spans every background task. Only the first task to start and the last to finish
    // change isBusy, so overlapping tasks keep the editor busy until all of them are done.
    if (m_busyCounter.fetch_add(1) == 0)
        setIsBusy(true);
}

void RoutesEditModel::finishBusy()
{
    if (m_busyCounter.fetch_sub(1) == 1)
        setIsBusy(false);
}

void RoutesEditModel::setIsBusy(bool busy)
{
    // A repeated value emits nothing.
    if (busy == m_isBusy)
        return;
    m_isBusy = busy;
    emit isBusyChanged();
}

// ---- names, event-mark mode, centring

QString RoutesEditModel::editRouteName() const
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return {};
    }
    return editText(m_route->name);
}

void RoutesEditModel::setEditRouteName(QString const& name)
{
    if (!m_route) {
        ECS_LOG_ERROR(WARNING) << "route is nullptr";
        return;
    }
    m_route->name = name.toStdWString();
    saveEditableRoute();
}

QString RoutesEditModel::getWpName(int index) const
{
    if (!validRow(index)) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return {};
    }
    QString const name = editText(m_route->waypoints[static_cast<std::size_t>(index)].name);
    // An unnamed waypoint is shown by its 1-based row; for example, row 2 shows as "WP 3".
    return name.isEmpty() ? QStringLiteral("WP %1").arg(index + 1) : name;
}

bool RoutesEditModel::getTurnRadiusStatus(int index) const
{
    if (!validRow(index)) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return false;
    }
    // True when the vessel's turn-radius setting is at least the waypoint's radius; with no vessel
    // settings, the setting reads 0.
    return vesselSetting(VesselSettings::TURN_RADIUS) >= m_route->waypoints[static_cast<std::size_t>(index)].turnRadius;
}

int RoutesEditModel::getXtdStatus(bool isLeft, int index) const
{
    if (!validRow(index)) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return 0;
    }
    Waypoint const& waypoint = m_route->waypoints[static_cast<std::size_t>(index)];
    double const limit = isLeft ? waypoint.xtdPort : waypoint.xtdStarboard;
    // Returns 1 when the chosen side's limit exceeds the route's minimum distance. The code treats
    // that setting as metres and the limits as nautical miles, hence the conversion.
    return limit > ecsUtils::convertMetersToNm(m_route->checkSettings.minDistance) ? 1 : 0;
}

void RoutesEditModel::startEventMarkEdit(int index)
{
    // While a waypoint index is set, insertWaypoint creates event marks for that waypoint instead
    // of inserting waypoints.
    if (m_eventModel)
        m_eventModel->setWaypointIndex(index);
}

void RoutesEditModel::stopEventMarkEdit()
{
    // -1 leaves the event-mark mode.
    if (m_eventModel)
        m_eventModel->setWaypointIndex(-1);
}

void RoutesEditModel::wpCenterMap(int index)
{
    if (!validRow(index)) {
        ECS_LOG_ERROR(ERROR) << "RoutesEditModel::wpCenterMap error: index is out of range";
        return;
    }
    // Without a shell or a chart scene, the map is not moved.
    if (ISDKScene* scene = mainChartScene(m_access.gui ? m_access.gui() : nullptr))
        scene->setCenter(m_route->waypoints[static_cast<std::size_t>(index)].position);
}

void RoutesEditModel::updateMainScene()
{
    if (m_mainScene)
        m_mainScene->update();
}

double RoutesEditModel::vesselSetting(int key) const
{
    VesselSettings* vessel = m_access.vesselSettings ? m_access.vesselSettings() : nullptr;
    // Returns 0 when no vessel settings are available or when the stored value cannot be read as a
    // number.
    return vessel ? vessel->getSetting(static_cast<VesselSettings::E_VesselSettings>(key)).toDouble() : 0.0;
}

// ---- hazards and check settings

void RoutesEditModel::btnShowDangersClicked(int index)
{
    setSelectedWp(index);
}

void RoutesEditModel::setSelectedWp(int index)
{
    // Only rows with a check result can be shown, so while no check has run every index is
    // ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= m_checkResults.size() || !m_hazardsModel)
        return;
    m_hazardsWpIndex = index;
    m_hazardsModel->setWaypointCheckResults(m_checkResults[static_cast<std::size_t>(index)]);
}

bool RoutesEditModel::setRouteCheckSettings(int catzoc, int minDistance, double skp, bool isNeedBouyCheck,
                                            QVariantMap const& filters)
{
    // Replaces the route's check settings with the values the view sends. Filter keys are numeric
    // codes as text, and only codes present in a default RouteCheckSettingsParams are taken; the
    // others are logged and skipped. The route becomes unchecked and is written straight to the
    // routes database, not through the route store.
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
    // Results of other settings no longer hold.
    m_route->checkStatus = RouteNotChecked;
    m_checkResults.clear();
    ++m_checkGeneration;
    // The settings changed in memory stay changed when the database is missing or refuses the
    // write; only the return value reports it.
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

QStringList RoutesEditModel::getOffCheckSettings() const
{
    QStringList off;
    if (!m_route)
        return off;
    RouteCheckSettingsParams const& settings = m_route->checkSettings;
    std::vector<GroundCheckFilters> codes;
    // Collects the names of the filters switched off, sorted by code so the list keeps the same
    // order whatever the map order, followed by the buoy check when that is off.
    for (auto const& [code, on] : settings.filters) {
        if (!on)
            codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    for (GroundCheckFilters const code : codes)
        off << Routes::getTrStringFromHazard(code);
    if (!settings.isNeedBouyCheck)
        off << tr("Safe Water Buoys");
    return off;
}

void RoutesEditModel::btnCheckRouteClicked()
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    // Old results are cleared and the Danger column is refreshed at once, so rows show no hazards
    // while the check runs; the raised generation drops any earlier check still in flight.
    m_checkResults.clear();
    std::uint64_t const generation = ++m_checkGeneration;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {DangerRole});
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](QFuture<void> const& task) { return task.isFinished(); }),
                  m_tasks.end());
    startBusy();
    std::shared_ptr<Route> const route = m_route;
    // The check reads its own copy under the route's key; the store grades the listed route.
    auto copy = std::make_shared<Route>(*m_route);
    // What the check reads of the window and the safety values is taken here, on the GUI thread.
    RouteCheck const check = m_routeCheck ? m_routeCheck : RouteCheck(Routes::prepareCheck(true));
    // This task does not take m_taskMutex, so it can run beside a schedule or XTD computation.
    m_tasks.append(QtConcurrent::run(QThreadPool::globalInstance(), [this, generation, route, copy, check] {
        std::vector<std::shared_ptr<WaypointCheckResult>> results;
        bool checked = false;
        try {
            checked = check(copy, results);
        } catch (std::exception const& error) {
            ECS_LOG_ERROR(ERROR) << "route check failed: " << error.what();
            checked = false;
        } catch (...) {
            checked = false;
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, route, checked, results]() mutable {
                applyCheck(generation, route, checked, std::move(results));
            },
            Qt::QueuedConnection);
    }));
}

void RoutesEditModel::applyCheck(std::uint64_t generation, std::shared_ptr<Route> const& route, bool checked,
                                 std::vector<std::shared_ptr<WaypointCheckResult>> results)
{
    // A failed check keeps the cleared results, and good results are kept only for the latest
    // check of the same open route. finishBusy runs in every branch.
    if (!checked) {
        ECS_LOG_ERROR(ERROR) << "failed to check route";
    } else if (generation == m_checkGeneration && route == m_route) {
        m_checkResults = std::move(results);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {DangerRole});
    } else {
        ECS_LOG_ERROR(INFO) << "route check results dropped: the route changed meanwhile";
    }
    finishBusy();
}

QVariantMap RoutesEditModel::getRouteCheckSettings() const
{
    // With no route open, the defaults are reported. Every known filter code is listed, missing
    // ones as false, keyed the same way setRouteCheckSettings reads them.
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

// ---- editing from the table

void RoutesEditModel::wpDataNewValue(QVariantList const& rows, QString const& roleString, QVariant const& value)
{
    QHash<int, QByteArray> const names = roleNames();
    // The view sends the role by its QML name; a name that roleNames does not list gives -1, and
    // the edit is ignored.
    int const role = names.key(roleString.toUtf8(), -1);
    if (role < 0) {
        ECS_LOG_ERROR(WARNING) << "unknown role " << roleString;
        return;
    }
    bool geometryChanged = false;
    bool scheduleChanged = false;
    // One value is applied to each listed row; bad rows are skipped and the rest still change.
    for (QVariant const& entry : rows) {
        int const row = entry.toInt();
        if (!validRow(row)) {
            ECS_LOG_ERROR(WARNING) << "bad index " << row;
            continue;
        }
        applyEdit(row, role, value, geometryChanged, scheduleChanged);
        emit dataChanged(index(row, 0), index(row, 0), {role});
        // A moved waypoint changes both the leg into it and the leg out of it, while a geometry
        // switch changes only its own leg.
        if (role == LatRole || role == LonRole)
            legsChanged(row - 1, row);
        else if (role == LegGeometryRole)
            legsChanged(row, row);
    }
    if (geometryChanged)
        resetRouteCheckStatus();
    // Geometry and schedule edits are drawn, stored and rescheduled once after all rows, not once
    // per row.
    if (geometryChanged || scheduleChanged) {
        updateMainScene();
        saveEditableRoute();
        calculateEditableRoute();
    }
}

void RoutesEditModel::applyEdit(int row, int role, QVariant const& value, bool& geometryChanged, bool& scheduleChanged)
{
    // The caller has already checked the row.
    Waypoint& waypoint = m_route->waypoints[static_cast<std::size_t>(row)];
    // The numeric leg fields share this path. Non-numbers and non-finite values are refused, and
    // an equal value changes nothing. A real change goes to the builder under the given point-data
    // code and marks the geometry as changed.
    auto const setLegValue = [&](double& field, int code) {
        bool isNumber = false;
        double const newValue = value.toDouble(&isNumber);
        if (!isNumber || !std::isfinite(newValue)) {
            ECS_LOG_ERROR(WARNING) << "no number for waypoint " << row << ": " << value.toString();
            return;
        }
        if (fuzzyEqual(field, newValue))
            return;
        field = newValue;
        if (m_builder)
            m_builder->setPointData(static_cast<unsigned>(row), code, newValue);
        geometryChanged = true;
    };
    switch (role) {
    case NameRole:
        if (editText(waypoint.name) != value.toString())
            waypoint.name = value.toString().toStdWString();
        break;
    case LatRole:
    case LonRole:
        applyCoordinate(row, role, value.toString(), geometryChanged);
        break;
    case TurnRadiusRole:
        setLegValue(waypoint.turnRadius, PointTurnRadius);
        break;
    case DevPortRole:
        setLegValue(waypoint.xtdPort, PointXtdPort);
        break;
    case DevStarRole:
        setLegValue(waypoint.xtdStarboard, PointXtdStarboard);
        break;
    case PlannedSpeedRole:
        setLegValue(waypoint.plannedSpeed, PointPlannedSpeed);
        break;
    case LegGeometryRole:
        if (waypoint.legGeometry != value.toInt()) {
            waypoint.legGeometry = value.toInt();
            if (m_builder)
                m_builder->setPointData(static_cast<unsigned>(row), PointRhumbLineLeg, waypoint.legGeometry == 0);
            geometryChanged = true;
        }
        break;
    case IsStreamUpRole:
        waypoint.isStreamUp = value.toBool();
        // An empty role list tells views that every role of the row may have changed.
        emit dataChanged(index(row, 0), index(row, 0), {});
        break;
    case StayTimeRole:
        waypoint.stayTime = value.toInt();
        scheduleChanged = true;
        break;
    case EtdRole:
        // Id 0 is the first row after calculateEditableRoute's numbering; its departure is the
        // route's departure, read from the value as seconds since the epoch.
        if (waypoint.id == 0) {
            m_route->etd = static_cast<std::int64_t>(value.toULongLong());
        } else if (static_cast<std::size_t>(row) < m_schedule.size()) {
            // Whole minutes from the arrival, rounded up; 64-bit, so times after 2038 hold. A
            // departure before the arrival is no stay at all.
            std::int64_t const etd = value.toLongLong();
            std::int64_t const eta = m_schedule[static_cast<std::size_t>(row)].eta;
            // For example, with an arrival at 1000 s and a wanted departure at 1150 s, 150 / 60 =
            // 2, so the stay is 2 × 60 + 60 = 180 s. A departure at 900 s gives -100 / 60 = -1, so
            // -60 + 60 = 0.
            std::int64_t const stay = ((etd - eta) / 60) * 60 + 60;
            waypoint.stayTime = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(stay, 0, std::numeric_limits<std::int32_t>::max()));
        } else {
            ECS_LOG_ERROR(WARNING) << "no schedule for waypoint " << row;
            return;
        }
        scheduleChanged = true;
        break;
    default:
        break;
    }
}

// The text is degrees, "°", minutes, then a blank or apostrophe and the hemisphere letter.
void RoutesEditModel::applyCoordinate(int row, int role, QString const& coordinate, bool& geometryChanged)
{
    Waypoint& waypoint = m_route->waypoints[static_cast<std::size_t>(row)];
    bool const latitude = role == LatRole;
    QChar const hemisphere = coordinate.isEmpty() ? QChar() : coordinate.back();
    // For example, "59°30.5 N" loses its last two characters, and the rest splits at the degree
    // sign into 59 and 30.5, giving 59.5083. A final 'S', or 'W' for longitude, makes the value
    // negative.
    QStringList const parts = coordinate.left(coordinate.size() - 2).split(QChar(0x00B0));
    bool degreesRead = false;
    bool minutesRead = false;
    double const degrees = parts.size() == 2 ? parts[0].toDouble(&degreesRead) : 0.0;
    double const minutes = parts.size() == 2 ? parts[1].toDouble(&minutesRead) : 0.0;
    if (degreesRead && minutesRead) {
        double const limit = latitude ? 90.0 : 180.0;
        double value = degrees + minutes / 60.0;
        // Values at or past 90° latitude or 180° longitude are capped and always written, even
        // when they equal the stored value.
        bool const limited = value >= limit;
        value = std::min(value, limit);
        if (hemisphere == (latitude ? QChar('S') : QChar('W')))
            value = -value;
        double const current = latitude ? waypoint.position.latitude() : waypoint.position.longitude();
        if (!limited && fuzzyEqual(value, current))
            return;
        if (latitude)
            waypoint.position.setLatitude(value);
        else
            waypoint.position.setLongitude(value);
        geometryChanged = true;
    } else {
        ECS_LOG_ERROR(WARNING) << "unreadable position " << coordinate;
    }
    // The builder always gets the waypoint's position, also after unreadable text, so the chart
    // point is set to the stored place again.
    if (m_builder)
        m_builder->movePoint(static_cast<unsigned>(row), waypoint.position);
}

// ---- inserting and deleting waypoints

namespace {

// A leg whose settings a new waypoint can take: one with a planned speed. The last waypoint's leg
// group describes no leg, and a route file leaves it empty (0 kn).
bool isSailedLeg(Waypoint const& waypoint)
{
    return waypoint.plannedSpeed > 0.0;
}

// The leg group of `from` (turn radius to leg geometry) on `to`.
void copyLeg(Waypoint const& from, Waypoint& to)
{
    to.turnRadius = from.turnRadius;
    to.plannedSpeed = from.plannedSpeed;
    to.legValue1 = from.legValue1;
    to.legValue2 = from.legValue2;
    to.xtdPort = from.xtdPort;
    to.xtdStarboard = from.xtdStarboard;
    to.legValue3 = from.legValue3;
    to.isStreamUp = from.isStreamUp;
    to.legGeometry = from.legGeometry;
}

} // namespace

// A waypoint added to a route sails its legs as the route's others do (a route of rhumb lines at
// 10 knots and its cross-track limits is not broken up by great circles at the vessel's economic
// speed): put on a leg it takes that leg, put before the first the first leg, appended the leg
// that ended at the last waypoint, since the last one's own group, which now starts a leg, is
// usually left empty.
Waypoint const* RoutesEditModel::legContinued(unsigned int index) const
{
    // For example, with three waypoints, index 1 or 2 gives the waypoint before it and index 0
    // gives the first. Index 3, an append, gives the last waypoint when it has a speed and the
    // second-to-last otherwise. With a single waypoint, an append takes that waypoint.
    if (!m_route || m_route->waypoints.empty())
        return nullptr;
    std::vector<Waypoint> const& waypoints = m_route->waypoints;
    if (index == 0)
        return &waypoints.front();
    if (index < waypoints.size() || waypoints.size() < 2 || isSailedLeg(waypoints.back()))
        return &waypoints[std::min<std::size_t>(index, waypoints.size()) - 1];
    return &waypoints[waypoints.size() - 2];
}

void RoutesEditModel::sendLegToBuilder(unsigned int index, Waypoint const& waypoint) const
{
    // Requires a non-null m_builder; insertWaypoint checks for it before calling.
    m_builder->setPointData(index, PointXtdPort, waypoint.xtdPort);
    m_builder->setPointData(index, PointXtdStarboard, waypoint.xtdStarboard);
    m_builder->setPointData(index, PointRhumbLineLeg, waypoint.legGeometry == 0);
    m_builder->setPointData(index, PointTurnRadius, waypoint.turnRadius);
    m_builder->setPointData(index, PointPlannedSpeed, waypoint.plannedSpeed);
}

void RoutesEditModel::insertWaypoint(unsigned int index, QGeoCoordinate const& position)
{
    // Chart clicks made during a background computation are ignored.
    if (m_isBusy)
        return;
    if (!m_sdk()) {
        ECS_LOG_ERROR(ERROR) << "sdk manager is nullptr";
        return;
    }
    if (!m_route || !m_builder) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    if (index > m_route->waypoints.size() || !position.isValid()) {
        ECS_LOG_ERROR(WARNING) << "bad index " << index;
        return;
    }
    // In event-mark mode, the click places an event mark for the chosen waypoint instead of a
    // waypoint.
    if (m_eventModel && m_eventModel->waypointIndex() != -1) {
        m_eventModel->createEventPoint(position);
        return;
    }
    // Start values come first, then the vessel values, then the continued leg where it applies;
    // each later step overrides the earlier one.
    Waypoint waypoint;
    waypoint.position = position;
    waypoint.legGeometry = 1;
    waypoint.legValue1 = 5.0;
    waypoint.legValue2 = 2.0;
    waypoint.legValue3 = 0.0;
    if (m_access.vesselSettings && m_access.vesselSettings()) {
        waypoint.turnRadius = vesselSetting(VesselSettings::TURN_RADIUS);
        waypoint.plannedSpeed = vesselSetting(VesselSettings::ECONOMIC_SPEED);
        waypoint.xtdStarboard = vesselSetting(VesselSettings::DEVIATION_STBD);
        waypoint.xtdPort = vesselSetting(VesselSettings::DEVIATION_PORT);
    } else {
        ECS_LOG_ERROR(ERROR) << "VesselSettings is nullptr";
    }
    if (Waypoint const* continued = legContinued(index)) {
        // A leg without speed passes on only its geometry, so the vessel values stay.
        if (isSailedLeg(*continued))
            copyLeg(*continued, waypoint);
        else
            waypoint.legGeometry = continued->legGeometry;
    }
    // An appended waypoint gives the last one a leg: an empty group sails it as the new one does,
    // never at 0 kn.
    bool const lastGetsLeg = index > 0 && index == m_route->waypoints.size() && !isSailedLeg(m_route->waypoints.back());
    if (lastGetsLeg)
        copyLeg(waypoint, m_route->waypoints.back());
    // Every insertion plans the departure from now.
    m_route->etd = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();

    int const row = static_cast<int>(index);
    // Insert signals keep the view's other rows in place rather than resetting the table.
    beginInsertRows(QModelIndex(), row, row);
    m_route->waypoints.insert(m_route->waypoints.begin() + row, waypoint);
    endInsertRows();
    // The leg of the row before now ends at the new waypoint; a former last row also shows the
    // leg settings it was given.
    if (lastGetsLeg)
        emit dataChanged(this->index(row - 1, 0), this->index(row - 1, 0));
    else
        legsChanged(row - 1, row - 1);

    // The builder receives the point first and its leg fields afterwards, at the same index as the
    // table row.
    m_builder->insertPoint(index, waypoint);
    sendLegToBuilder(index, waypoint);
    if (lastGetsLeg)
        sendLegToBuilder(index - 1, m_route->waypoints[index - 1]);
    updateMainScene();

    // Ends with an unchecked status and a new schedule, which also renumbers the ids.
    resetRouteCheckStatus();
    calculateEditableRoute();
}

void RoutesEditModel::btnCreateWpClicked()
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    // Appends at the chart's centre; nothing happens without a chart scene or when the scene
    // cannot give its centre.
    ISDKScene* scene = mainChartScene(m_access.gui ? m_access.gui() : nullptr);
    if (!scene)
        return;
    QGeoCoordinate centre;
    if (!scene->getCenter(centre)) {
        ECS_LOG_ERROR(ERROR) << "failed to get coordinate";
        return;
    }
    insertWaypoint(static_cast<unsigned>(m_route->waypoints.size()), centre);
    calculateEditableRoute();
}

bool RoutesEditModel::btnDeleteWpClicked(QVariantList const& list)
{
    if (!m_route) {
        ECS_LOG_ERROR(WARNING) << "route is nullptr";
        return false;
    }
    // Invalid entries are logged and left out, and duplicates are removed after sorting, so each
    // row is deleted once.
    std::vector<int> rows;
    for (QVariant const& entry : list) {
        int const row = entry.toInt();
        if (validRow(row))
            rows.push_back(row);
        else
            ECS_LOG_ERROR(WARNING) << "bad index " << row;
    }
    // From the last to the first, so that the rows left keep their places.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // A full reset covers any set of rows at once, and the builder gets each deletion at the row's
    // index at that moment.
    beginResetModel();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_route->waypoints.erase(m_route->waypoints.begin() + *row);
        if (m_builder)
            m_builder->deletePoint(static_cast<unsigned>(*row));
    }
    endResetModel();
    updateMainScene();
    resetRouteCheckStatus();
    calculateEditableRoute();
    // The result is the save's; the recalculation has only been started.
    return saveEditableRoute();
}

// ---- chart side

int RoutesEditModel::rowOfWaypoint(std::uint32_t id) const
{
    if (!m_route)
        return -1;
    auto const& waypoints = m_route->waypoints;
    // Looks a waypoint up by its id, not by its position; negative ids never match.
    auto const found = std::find_if(waypoints.begin(), waypoints.end(), [id](Waypoint const& waypoint) {
        return waypoint.id >= 0 && static_cast<std::uint32_t>(waypoint.id) == id;
    });
    return found == waypoints.end() ? -1 : static_cast<int>(found - waypoints.begin());
}

void RoutesEditModel::selectPoint(RouteElement const& element)
{
    // The busy state blocks picking as well.
    if (m_isBusy)
        return;
    if (element.kind == RouteElement::Waypoint) {
        // The view receives the waypoint id as the row to select.
        emit selectWp(static_cast<int>(element.waypointId));
    } else if (element.kind == RouteElement::EventMark) {
        GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
        if (gui && gui->routesListModel)
            gui->routesListModel->setWidgetMode(kEventMarksPage);
        if (m_eventModel) {
            m_eventModel->setWaypointIndex(static_cast<int>(element.waypointId));
            m_eventModel->setSelectedEventPoint(element.eventMarkId);
        }
    }
}

bool RoutesEditModel::movePoint(RouteElement const& element, bool finished)
{
    // While a point is dragged, finished is false: the position, builder and rows are updated and
    // false is returned. Only the final call resets the check, recalculates and saves.
    if (m_isBusy)
        return false;
    if (element.kind == RouteElement::Waypoint) {
        int const row = rowOfWaypoint(element.waypointId);
        if (row < 0)
            return false;
        m_route->waypoints[static_cast<std::size_t>(row)].position = element.position;
        // The builder is addressed by waypoint id here, and the table by row.
        if (m_builder)
            m_builder->movePoint(element.waypointId, element.position);
        updateMainScene();
        // The leg into the waypoint changes with it.
        int const first = std::max(0, row - 1);
        emit dataChanged(index(first, 0), index(row, 0), {LatRole, LonRole, LegDistRole, LegBearRole});
        if (!finished)
            return false;
        resetRouteCheckStatus();
        calculateEditableRoute();
    } else if (element.kind == RouteElement::EventMark) {
        // When the event page does not hold this mark, the route record is changed directly.
        if (!(m_eventModel && m_eventModel->setEventPointPosition(element.eventMarkId, element.position)))
            changeMarkOutsideThePage(element, false);
    }
    // A drag step never saves.
    return finished && saveEditableRoute();
}

bool RoutesEditModel::deletePoint(RouteElement const& element)
{
    if (m_isBusy)
        return false;
    if (element.kind == RouteElement::Waypoint) {
        int const row = rowOfWaypoint(element.waypointId);
        // An id with no waypoint returns before anything is saved.
        if (row < 0)
            return false;
        beginRemoveRows(QModelIndex(), row, row);
        m_route->waypoints.erase(m_route->waypoints.begin() + row);
        endRemoveRows();
        // The row before now leads to the waypoint after the deleted one, or ends the route.
        legsChanged(row - 1, row - 1);
        if (m_builder)
            m_builder->deletePoint(element.waypointId);
        updateMainScene();
        resetRouteCheckStatus();
        calculateEditableRoute();
    } else if (element.kind == RouteElement::EventMark) {
        if (!(m_eventModel && m_eventModel->deleteEventPoint(element.eventMarkId)))
            changeMarkOutsideThePage(element, true);
    }
    return saveEditableRoute();
}

// The event model knows the marks of the waypoint its page shows; a mark of another waypoint (or
// any mark while the page is closed) is moved or deleted in the route record here, so that what
// the chart shows and what is stored stay the same.
void RoutesEditModel::changeMarkOutsideThePage(RouteElement const& element, bool remove)
{
    // A waypoint id that no row has, or a mark id not found under that waypoint, changes nothing
    // in either the record or the builder.
    int const row = rowOfWaypoint(element.waypointId);
    if (row < 0)
        return;
    std::vector<RouteEventMark>& marks = m_route->waypoints[static_cast<std::size_t>(row)].eventMarks;
    auto const found = std::find_if(marks.begin(), marks.end(),
                                    [&element](RouteEventMark const& mark) { return mark.id == element.eventMarkId; });
    if (found == marks.end())
        return;
    if (remove) {
        marks.erase(found);
        if (m_builder)
            m_builder->deleteEventMark(element.eventMarkId);
    } else {
        found->position = element.position;
        if (m_builder)
            m_builder->moveEventMark(element.eventMarkId, element.position);
    }
}

} // namespace velmora::ecs::gui
