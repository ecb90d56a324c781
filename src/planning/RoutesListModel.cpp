/*
 * Keeps a table of the stored routes for the route list page, one row per route ordered by
 * creation time, and acts on those rows: showing or hiding them on the chart, handing them to the
 * route editor, starting a voyage, checking, exporting and importing. Every outside service is
 * reached through the Access callbacks, which ask the application at each call unless setAccess
 * supplies others. A row's length and arrival time, and the route check, run as pool tasks over a
 * copy of the route and report back to the GUI thread by queued calls; a per-uid generation number
 * discards stale length results. A search thread walks the media roots for route files, sharing a
 * mutex-guarded list and flags with the GUI thread, where a timer polls them. Rows are seeded and
 * follow the store only once initialize has run.
 */
#include "RoutesListModel.h"

#include "RouteTranserStruct.h"

#include "RoutesEditModel.h"
#include "RoutesEncsModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"
#include "core/GuardedPaths.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "voyage/RouteLegs.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// The last column index passed to dataChanged by announce and announceAll, so each notice spans
// the whole row.
constexpr int kColumns = 10;
// The page setWidgetMode is given when the charts of a route are opened.
constexpr int kChartsPage = 4;

QString listText(std::wstring const& value)
{
    return QString::fromStdWString(value);
}

// A named waypoint shows its name; an unnamed one shows its position as latitude and longitude
// text joined by one space.
QVariant waypointText(Waypoint const& waypoint)
{
    if (!waypoint.name.empty())
        return listText(waypoint.name);
    return ecsUtils::latToStr(waypoint.position.latitude()) + QLatin1Char(' ')
        + ecsUtils::lonToStr(waypoint.position.longitude());
}

// Each accessor asks the application when it is called, not when the Access is built, so services
// created after this model are still found.
RoutesListModel::Access listAccess()
{
    RoutesListModel::Access access;
    access.routes = [] { return App::GetInstance()->GetRoutes(); };
    access.gui = [] { return App::GetInstance()->GetGui(); };
    access.sdk = [] { return App::GetInstance()->getSDKManager(); };
    access.voyageProcessor = [] { return App::GetInstance()->GetVoyageProcessor(); };
    access.databaseManager = [] { return App::GetInstance()->getRoutesDatabaseManager(); };
    // Yields null while the application has no settings object, so callers must check the result.
    access.ecsSettings = []() -> settings::EcsSettings* {
        settings::Settings* const all = App::GetInstance()->GetSettings();
        return all ? all->ecsSettings() : nullptr;
    };
    // The operator's date format is kept above this layer: the composition root hands it in.
    access.dateFormat = [] { return QString(); };
    access.media = [] { return ecsUtils::getAvaliableFlashes(); };
    access.searchRoots = [] { return QStringList{systemPath(QLatin1String(ecsUtils::kMediaRoot))}; };
    return access;
}

} // namespace

// m_access is filled before the body runs, so nothing in the body can reach an empty accessor.
RoutesListModel::RoutesListModel(QObject* parent) : QAbstractTableModel(parent), m_access(listAccess())
{
    // With nothrow allocation m_encsModel may be null, so btnChartsByRouteClicked checks it before
    // use.
    m_encsModel = new (std::nothrow) RoutesEncsModel(this);
    m_searchTimer.setInterval(kSearchPollMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &RoutesListModel::pollSearch);
}

RoutesListModel::~RoutesListModel()
{
    // The timer stops first so that pollSearch cannot run while the search thread is being joined
    // and deleted.
    m_searchTimer.stop();
    stopSearchThread();
    // The pool tasks hand their results to this object; none may outlive it.
    for (QFuture<void>& task : m_tasks)
        task.waitForFinished();
}

// Any field left empty in access takes the application default. checkRoute and searchEntry have no
// default here and stay empty: the route check then falls back to Routes::prepareCheck, and the
// search reports no entries.
void RoutesListModel::setAccess(Access access)
{
    Access const defaults = listAccess();
    auto keep = [](auto& field, auto const& fallback) {
        if (!field)
            field = fallback;
    };
    keep(access.routes, defaults.routes);
    keep(access.gui, defaults.gui);
    keep(access.sdk, defaults.sdk);
    keep(access.voyageProcessor, defaults.voyageProcessor);
    keep(access.databaseManager, defaults.databaseManager);
    keep(access.ecsSettings, defaults.ecsSettings);
    keep(access.dateFormat, defaults.dateFormat);
    keep(access.media, defaults.media);
    keep(access.searchRoots, defaults.searchRoots);
    m_access = std::move(access);
}

Routes* RoutesListModel::routes() const
{
    return m_access.routes();
}

GuiShell* RoutesListModel::gui() const
{
    return m_access.gui();
}

// ---- start-up

void RoutesListModel::initialize()
{
    // An empty format leaves m_dateFormat as it stands, so the default accessor, which returns an
    // empty string, never clears a format.
    QString const format = m_access.dateFormat();
    if (!format.isEmpty())
        m_dateFormat = format;
    if (settings::EcsSettings* const ecs = m_access.ecsSettings()) {
        connect(ecs, &settings::EcsSettings::settingChanged, this,
                [this](settings::EcsSettings::E_EcsSettings key, QVariant const&) {
                    if (key == settings::EcsSettings::UNITS_DATE_FORMAT)
                        onDateFormatChanged();
                });
    }
    // Existing routes go through onRouteAdded before routeAdded is connected. Because onRouteAdded
    // skips a uid that already has a row, a route also announced later is not listed twice.
    if (Routes* const store = routes()) {
        // A copy of the store's list is walked, so rows added during the loop cannot invalidate
        // the iteration.
        std::vector<std::shared_ptr<Route>> const existing = *store->getRoutes();
        for (std::shared_ptr<Route> const& route : existing) {
            if (route)
                onRouteAdded(listText(route->uid));
        }
        connect(store, &Routes::routeAdded, this, &RoutesListModel::onRouteAdded);
        connect(store, &Routes::routeDeleted, this, &RoutesListModel::onRouteDeleted);
        // After the store resets every check status, all rows redraw their danger column; no row
        // is added or removed.
        connect(store, &Routes::allRoutesCheckStatusReseted, this, [this] { announceAll({DangerRole}); });
    } else {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
    }
    GuiShell* const shell = gui();
    if (shell && shell->routesEditModel) {
        // The editor's cancel and load signals switch the page: cancel goes to page 0, a loaded
        // route to page 1.
        connect(shell->routesEditModel, &RoutesEditModel::cancelEditRouteSignal, this, [this] { setWidgetMode(0); });
        connect(shell->routesEditModel, &RoutesEditModel::routeLoaded, this, [this] { setWidgetMode(1); });
    }
    setIsRoute450TransferLogicEnabled(false);
}

// Reads the format again and redraws the two columns that format dates, across every row.
void RoutesListModel::onDateFormatChanged()
{
    QString const format = m_access.dateFormat();
    if (!format.isEmpty())
        m_dateFormat = format;
    announceAll({EtdRole, EtaRole});
}

// ---- table

int RoutesListModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RoutesListModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RoutesListModel::data(QModelIndex const& index, int role) const
{
    // validRow also guards rows a view may still ask about after a removal, so a stale index
    // yields an empty value.
    if (!index.isValid() || !validRow(index.row()))
        return {};
    WidgetRoute const& row = m_rows[static_cast<std::size_t>(index.row())];
    if (!row.route)
        return {};
    Route const& route = *row.route;
    // Seconds since the epoch are shown in local time with the set date format plus hours and
    // minutes; a value of 0 is shown as the no-date text by each caller.
    auto dateText = [this](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(m_dateFormat + QStringLiteral(" hh:mm"));
    };
    switch (role) {
    case NameRole: return listText(route.name);
    case DistanceRole: return row.distance;
    case TimeRole: return 0;
    case FromRole: return route.waypoints.empty() ? QVariant() : waypointText(route.waypoints.front());
    case ToRole: return route.waypoints.empty() ? QVariant() : waypointText(route.waypoints.back());
    case UidRole: return listText(route.uid);
    // A row counts as shown when the operator showed it or when it is the route of the running
    // voyage, which is drawn regardless.
    case ShowRole: return row.isShown || isMonitored(route);
    case DangerRole: return static_cast<int>(route.checkStatus);
    case EtaRole: return row.eta == 0 ? QString::fromLatin1(kNoDateText) : dateText(row.eta);
    case EtdRole: return route.etd == 0 ? QString::fromLatin1(kNoDateText) : dateText(route.etd);
    case VersionRole: return static_cast<int>(route.version);
    case TimeChangedRole: return route.changedTime == 0 ? tr("N/D") : dateText(route.changedTime);
    default: return {};
    }
}

QHash<int, QByteArray> RoutesListModel::roleNames() const
{
    return {{NameRole, "NameRole"},       {DistanceRole, "DistanceRole"}, {TimeRole, "TimeRole"},
            {FromRole, "FromRole"},       {ToRole, "ToRole"},             {UidRole, "UidRole"},
            {ShowRole, "ShowRole"},       {DangerRole, "DangerRole"},     {EtaRole, "EtaRole"},
            {EtdRole, "EtdRole"},         {VersionRole, "VersionRole"},   {TimeChangedRole, "TimeChangedRole"}};
}

// A linear search comparing wide uids; -1 is returned when no row holds that uid, which announce
// and applyDistanceEta treat as nothing to do.
int RoutesListModel::rowOf(QString const& uid) const
{
    std::wstring const key = uid.toStdWString();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].route && m_rows[i].route->uid == key)
            return static_cast<int>(i);
    }
    return -1;
}

// Logs and yields null for a row outside the list and for a row whose route pointer is empty.
std::shared_ptr<Route> RoutesListModel::listedRouteOf(int row) const
{
    if (!validRow(row)) {
        ECS_LOG_ERROR(ERROR) << "route index invalid";
        return nullptr;
    }
    std::shared_ptr<Route> const route = m_rows[static_cast<std::size_t>(row)].route;
    if (!route)
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
    return route;
}

// Both members are null when either the store or the route is missing, so callers test both.
std::pair<Routes*, std::shared_ptr<Route>> RoutesListModel::storedRouteOf(int row) const
{
    Routes* const store = routes();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return {};
    }
    std::shared_ptr<Route> const route = listedRouteOf(row);
    if (!route)
        return {};
    return {store, route};
}

void RoutesListModel::announce(int row, QVector<int> const& roles)
{
    // Rows outside the list, including -1 from rowOf, are ignored instead of emitting a bad range.
    if (validRow(row))
        emit dataChanged(index(row, 0), index(row, kColumns - 1), roles);
}

void RoutesListModel::announceAll(QVector<int> const& roles)
{
    // An empty table emits nothing, since index(rowCount() - 1, ...) would be invalid.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), roles);
}

// ---- following the route store

void RoutesListModel::onRouteAdded(QString uid)
{
    Routes* const store = routes();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return;
    }
    std::shared_ptr<Route> route;
    // A uid the store cannot resolve, or one resolving to null, adds no row.
    if (!store->getRoute(uid, route) || !route)
        return;
    if (uid.contains(QStringLiteral("EditableRoute"))) {
        // An unfinished edit of the route editor is not listed: the editor takes it up again.
        GuiShell* const shell = gui();
        if (!shell)
            ECS_LOG_ERROR(ERROR) << "gui nullptr";
        else if (!shell->routesEditModel)
            ECS_LOG_ERROR(ERROR) << "route edit model nullptr";
        else
            shell->routesEditModel->setEditRoute(route);
        return;
    }
    // A uid already listed adds no second row, which keeps initialize's seeding and later signals
    // from duplicating.
    if (rowOf(uid) >= 0)
        return;
    // Rows stay in ascending creation time. lower_bound places a new route before any row with an
    // equal time: with rows created at 10, 20 and 30 a route created at 20 goes to row 1. Rows
    // with a null route compare as not less, so the search stops at them.
    auto const at = std::lower_bound(m_rows.begin(), m_rows.end(), route->createdTime,
                                     [](WidgetRoute const& row, std::int64_t created) {
                                         return row.route && row.route->createdTime < created;
                                     });
    int const row = static_cast<int>(at - m_rows.begin());
    beginInsertRows(QModelIndex(), row, row);
    WidgetRoute added;
    added.route = route;
    m_rows.insert(at, added);
    endInsertRows();
    // The new row starts with zero length and arrival until the pool task reports back.
    calculateRouteDistanceEta(row);
}

void RoutesListModel::onRouteDeleted(QString uid)
{
    if (!routes()) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return;
    }
    int const row = rowOf(uid);
    if (row < 0)
        return;
    // A shown route is hidden on the chart while its row still exists, because btnHideRouteClicked
    // finds the route through the row.
    if (m_rows[static_cast<std::size_t>(row)].isShown)
        btnHideRouteClicked(row);
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Dropping the generation makes any length result still in flight for this uid miss in
    // applyDistanceEta, since generations start at 1 and a missing entry reads as 0.
    m_distanceGenerations.remove(uid);
}

// ---- the route on the chart

// The engine's route manager and the route of a row, for showing and hiding; logs what is missing.
std::pair<IRoutesManager*, std::shared_ptr<Route>> RoutesListModel::chartRouteOf(int row) const
{
    if (!validRow(row)) {
        ECS_LOG_ERROR(ERROR) << "index invalid";
        return {};
    }
    // The engine is fetched once so that the manager and the logged checks refer to the same
    // instance.
    std::shared_ptr<ISdkManager> const sdk = m_access.sdk();
    IRoutesManager* const manager = sdk ? sdk->routesManager() : nullptr;
    std::shared_ptr<Route> const route = m_rows[static_cast<std::size_t>(row)].route;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk manager is nullptr";
        return {};
    }
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "route Manager is nullptr";
        return {};
    }
    if (!route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return {};
    }
    return {manager, route};
}

void RoutesListModel::btnShowRouteClicked(int row)
{
    // Every failure is logged by chartRouteOf, so this only returns.
    auto const [manager, route] = chartRouteOf(row);
    if (!manager || !route)
        return;
    if (!manager->showRoute(route)) {
        ECS_LOG_ERROR(ERROR) << "failed to add showed route";
        return;
    }
    // isShown changes only after the engine accepted the route, so the flag never claims a route
    // the chart refused.
    m_rows[static_cast<std::size_t>(row)].isShown = true;
    announce(row, {ShowRole});
    // The whole route comes into view, a search pattern as much as a long passage, not only its
    // first waypoint.
    std::vector<QGeoCoordinate> points;
    // Every waypoint goes into the fit, so the view frames the whole route rather than a single
    // point.
    for (Waypoint const& waypoint : route->waypoints)
        points.push_back(waypoint.position);
    if (!points.empty() && !fitMainChartTo(gui(), points))
        ECS_LOG(WARNING) << "route not brought into view";
}

bool RoutesListModel::isMonitored(Route const& route) const
{
    // An empty voyageProcessor accessor or a null processor counts as no voyage, so the result is
    // false.
    voyage::VoyageProcessor* const processor = m_access.voyageProcessor ? m_access.voyageProcessor() : nullptr;
    if (!processor || !processor->isVoyageActivated())
        return false;
    std::shared_ptr<Route> const voyage = processor->getVoyage();
    // The match is on uid, so a copy of the route, such as the one in the editor, still counts as
    // monitored.
    return voyage && voyage->uid == route.uid;
}

// The shown state depends on the voyage, so every row's show column is redrawn when the voyage
// changes.
void RoutesListModel::onVoyageChanged()
{
    announceAll({ShowRole});
}

void RoutesListModel::btnHideRouteClicked(int row)
{
    auto const [manager, route] = chartRouteOf(row);
    if (!manager || !route)
        return;
    // A route drawn only because its voyage runs is not hidden; one the operator also showed is
    // hidden and stays visible through ShowRole while the voyage runs.
    if (isMonitored(*route) && !m_rows[static_cast<std::size_t>(row)].isShown) {
        ECS_LOG(INFO) << "the active route stays drawn while the voyage runs";
        return;
    }
    if (!manager->hideRoute(route)) {
        ECS_LOG_ERROR(ERROR) << "failed to hide route";
        return;
    }
    m_rows[static_cast<std::size_t>(row)].isShown = false;
    announce(row, {ShowRole});
}

// ---- editing, creating, deleting

void RoutesListModel::btnEditRouteClicked(int row)
{
    if (!routes()) {
        ECS_LOG_ERROR(ERROR) << "routes nullptr";
        return;
    }
    if (!validRow(row)) {
        ECS_LOG_ERROR(ERROR) << "invalid index";
        return;
    }
    GuiShell* const shell = gui();
    if (!shell) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    if (!shell->routesEditModel) {
        ECS_LOG_ERROR(ERROR) << "route edit model nullptr";
        return;
    }
    shell->routesEditModel->setEditRoute(m_rows[static_cast<std::size_t>(row)].route);
}

// The new route is not in the store; it goes only to the editor, which owns saving it.
void RoutesListModel::btnCreateRouteClicked()
{
    if (!routes()) {
        ECS_LOG_ERROR(ERROR) << "routes nullptr";
        return;
    }
    GuiShell* const shell = gui();
    if (!shell) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    if (!shell->routesEditModel) {
        ECS_LOG_ERROR(ERROR) << "route edit model nullptr";
        return;
    }
    auto route = std::make_shared<Route>();
    route->name = tr("New route").toStdWString();
    shell->routesEditModel->setEditRoute(route);
}

void RoutesListModel::btnDeleteRouteClicked(int row)
{
    auto const [store, route] = storedRouteOf(row);
    if (!store || !route)
        return;
    // The voyage on this route ends first, so the voyage processor no longer refers to a route
    // about to leave the store.
    if (isMonitored(*route)) {
        ECS_LOG(INFO) << "the voyage of route " << listText(route->uid) << " ends before the route is deleted";
        m_access.voyageProcessor()->deactivateVoyage();
    }
    // The row is not removed here; onRouteDeleted removes it when the store reports the deletion
    // through routeDeleted.
    if (!store->deleteRoute(listText(route->uid)))
        ECS_LOG_ERROR(ERROR) << "routesDb delete failed";
}

bool RoutesListModel::isRouteMonitored(int row) const
{
    return validRow(row) && m_rows[static_cast<std::size_t>(row)].route
           && isMonitored(*m_rows[static_cast<std::size_t>(row)].route);
}

// Matches by uid over the listed rows, so a uid with no row yields false even when a voyage runs
// on it.
bool RoutesListModel::isRouteKeyMonitored(QString const& uid) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [&](WidgetRoute const& row) {
        return row.route && listText(row.route->uid) == uid && isMonitored(*row.route);
    });
}

// ---- the voyage

bool RoutesListModel::btnActivateRouteClicked(int row)
{
    if (!validRow(row)) {
        ECS_LOG_ERROR(ERROR) << "index invalid";
        return false;
    }
    voyage::VoyageProcessor* const processor = m_access.voyageProcessor();
    if (!processor) {
        ECS_LOG_ERROR(ERROR) << "voyage processor is nullptr";
        return false;
    }
    return processor->activateVoyage(m_rows[static_cast<std::size_t>(row)].route, 0);
}

bool RoutesListModel::btnDeactivateRouteClicked()
{
    voyage::VoyageProcessor* const processor = m_access.voyageProcessor();
    if (!processor) {
        ECS_LOG_ERROR(ERROR) << "voyageProcessor is nullptr";
        return false;
    }
    return processor->deactivateVoyage();
}

void RoutesListModel::btnChartsByRouteClicked(int row)
{
    if (!m_encsModel) {
        ECS_LOG_ERROR(ERROR) << "encs model nullptr";
        return;
    }
    if (!validRow(row)) {
        ECS_LOG_ERROR(ERROR) << "invalid index";
        return;
    }
    // The charts model is given the route before the page switches, so the page opens with its
    // data already set.
    m_encsModel->setRoute(m_rows[static_cast<std::size_t>(row)].route);
    setWidgetMode(kChartsPage);
}

// ---- the route check

QStringList RoutesListModel::getOffCheckSettings(int index) const
{
    std::shared_ptr<Route> const route = listedRouteOf(index);
    if (!route)
        return {};
    // Filters missing from the route's map are not listed and count as on; only filters stored as
    // false are reported off.
    QStringList off;
    // In code order, so that the list reads the same every time.
    for (GroundCheckFilters const code : kGroundCheckFilterCodes) {
        auto const found = route->checkSettings.filters.find(code);
        if (found != route->checkSettings.filters.end() && !found->second)
            off << Routes::getTrStringFromHazard(code);
    }
    // The buoy check is kept apart from the filter map and is reported off with its own text.
    if (!route->checkSettings.isNeedBouyCheck)
        off << tr("Safe Water Buoys");
    return off;
}

void RoutesListModel::btnCheckRouteClicked(int row)
{
    // A null route is refused here because the copy below dereferences it.
    if (!validRow(row) || !m_rows[static_cast<std::size_t>(row)].route) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return;
    }
    // The check reads its own copy: the listed route may change on the GUI thread meanwhile.
    auto const copy = std::make_shared<Route>(*m_rows[static_cast<std::size_t>(row)].route);
    // Every start is paired with stopCheckRoute in finishCheck, which also runs when the check
    // fails or throws.
    emit startCheckRoute();
    // What the check reads of the window and the safety values is taken here, on the GUI thread.
    RouteCheck const check = m_access.checkRoute ? m_access.checkRoute : RouteCheck(Routes::prepareCheck(false));
    runTask([this, copy, check] {
        std::vector<std::shared_ptr<WaypointCheckResult>> results;
        bool checked = false;
        try {
            // A thrown exception leaves checked false, so the operator sees the error message
            // rather than a success.
            checked = check(copy, results);
        } catch (std::exception const& error) {
            ECS_LOG_ERROR(ERROR) << "route check failed: " << error.what();
        }
        QString const message = checked
            ? tr("Route") + QStringLiteral(" \"") + listText(copy->name).toHtmlEscaped() + QStringLiteral("\" ")
                + tr("checked.")
            : tr("An error occurred while checking the route.");
        // finishCheck runs on this object's thread, and receives the uid rather than a row because
        // rows may move while the check runs.
        QMetaObject::invokeMethod(
            this, [this, uid = listText(copy->uid), message, checked] { finishCheck(uid, message, checked); },
            Qt::QueuedConnection);
    });
}

void RoutesListModel::runTask(std::function<void()> task)
{
    // Finished futures are pruned first, so m_tasks grows only with the tasks still running, which
    // the destructor waits for.
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](QFuture<void> const& f) { return f.isFinished(); }),
                  m_tasks.end());
    m_tasks.push_back(QtConcurrent::run(std::move(task)));
}

void RoutesListModel::finishCheck(QString const& uid, QString const& message, bool checked)
{
    // rowOf may give -1 when the route was deleted meanwhile, and announce then does nothing; the
    // message and stop signal still go out.
    if (checked)
        announce(rowOf(uid), {DangerRole});
    emit showInfo(message);
    emit stopCheckRoute();
}

// Returns -1 for a row outside the list, 0 for a listed row without a route or a clear route, 1
// for a route not checked yet, and 2 for any other check status.
int RoutesListModel::getRouteCheckStatus(int index) const
{
    std::shared_ptr<Route> const route = listedRouteOf(index);
    if (!route)
        return validRow(index) ? 0 : -1;
    switch (route->checkStatus) {
    case RouteNotChecked: return 1;
    case RouteClear: return 0;
    default: return 2;
    }
}

void RoutesListModel::resetAllRoutesCheckStatus()
{
    // A full reset is used instead of dataChanged, so views reload every row.
    beginResetModel();
    for (WidgetRoute const& row : m_rows) {
        if (row.route)
            row.route->checkStatus = RouteNotChecked;
    }
    endResetModel();
}

// ---- departure time, length and arrival

void RoutesListModel::setRouteEtd(int index, QVariant time)
{
    // Non-numeric and negative times are refused before anything is stored; 0 is accepted and
    // means no departure time.
    auto const [store, route] = storedRouteOf(index);
    if (!store || !route)
        return;
    bool ok = false;
    qint64 const seconds = time.toLongLong(&ok);
    if (!ok || seconds < 0) {
        ECS_LOG_ERROR(ERROR) << "invalid departure time";
        return;
    }
    route->etd = seconds;
    // The new time is saved to the store before the view is told, and the arrival is recomputed
    // only after a successful save.
    if (!store->saveRoute(listText(route->uid))) {
        ECS_LOG_ERROR(ERROR) << "failed to save route";
        return;
    }
    announce(index, {EtdRole});
    calculateRouteDistanceEta(index);
}

qint64 RoutesListModel::getRouteEtd(int index) const
{
    if (!validRow(index) || !m_rows[static_cast<std::size_t>(index)].route)
        return 0;
    return m_rows[static_cast<std::size_t>(index)].route->etd;
}

void RoutesListModel::calculateRouteDistanceEta(int row)
{
    if (!validRow(row) || !m_rows[static_cast<std::size_t>(row)].route)
        return;
    // The task reads a const copy, so edits to the listed route on the GUI thread cannot race with
    // the measurement.
    auto const copy = std::make_shared<Route const>(*m_rows[static_cast<std::size_t>(row)].route);
    QString const uid = listText(copy->uid);
    // Each request for a uid gets a larger generation, and only the latest one for that uid is
    // applied, so a slow earlier result never overwrites a newer one.
    quint64 const generation = ++m_nextGeneration;
    m_distanceGenerations.insert(uid, generation);
    // The shared pointer to the engine is captured, keeping it alive for the whole task.
    std::shared_ptr<ISdkManager> const engine = m_access.sdk();
    runTask([this, copy, uid, generation, engine] {
        DistanceEta const result = computeDistanceEta(*copy, engine.get());
        QMetaObject::invokeMethod(
            this, [this, uid, generation, result] { applyDistanceEta(uid, generation, result); },
            Qt::QueuedConnection);
    });
}

// Sums leg lengths and, with a departure time, walks the timeline. Each leg's hours are its length
// in nautical miles divided by the planned speed of the waypoint it starts from, and the stay at
// the next waypoint is added before the following leg. With departure at 1000 s, a 10 nm leg at 10
// kn arrives at 4600 s, and a 600 s stay moves the next departure to 5200 s.
RoutesListModel::DistanceEta RoutesListModel::computeDistanceEta(Route const& route, ISdkManager const* engine)
{
    DistanceEta result;
    std::vector<Waypoint> const& points = route.waypoints;
    double metres = 0.0;
    qint64 time = route.etd;
    bool timed = route.etd != 0 && points.size() > 1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        std::optional<LegMeasure> const leg = measureLeg(points[i], points[i + 1], engine);
        // A leg that cannot be measured ends the work with valid false, and applyDistanceEta then
        // logs and keeps the old values.
        if (!leg)
            return result;
        metres += leg->lengthMetres;
        double const speed = points[i].plannedSpeed;
        if (!timed)
            continue;
        // A zero, negative or non-finite speed stops the timeline for the rest of the route while
        // the distance is still summed, and the arrival ends as 0.
        if (!(speed > 0.0) || !std::isfinite(speed)) {
            timed = false;
            continue;
        }
        double const hours = ecsUtils::convertMetersToNm(leg->lengthMetres) / speed;
        qint64 const arrival = time + static_cast<qint64>(hours * 3600.0);
        result.eta = arrival;
        time = arrival + points[i + 1].stayTime;
    }
    result.valid = true;
    result.distance = ecsUtils::convertMetersToNm(metres);
    // A route with no departure time, fewer than two waypoints, or a leg without a usable speed
    // reports no arrival.
    if (!timed)
        result.eta = 0;
    return result;
}

void RoutesListModel::applyDistanceEta(QString const& uid, quint64 generation, DistanceEta result)
{
    // Results from a superseded request, or for a uid whose row was deleted, are dropped here.
    if (m_distanceGenerations.value(uid) != generation)
        return;
    // The entry is removed once its result arrives, so the map holds only requests still in
    // flight.
    m_distanceGenerations.remove(uid);
    // The row is looked up by uid because insertions and deletions may have moved it since the
    // request.
    int const row = rowOf(uid);
    if (row < 0)
        return;
    if (!result.valid) {
        ECS_LOG_ERROR(ERROR) << "failed to measure the legs of route " << uid;
        return;
    }
    WidgetRoute& target = m_rows[static_cast<std::size_t>(row)];
    target.distance = result.distance;
    target.eta = result.eta;
    announce(row, {EtaRole, DistanceRole});
}

// ---- names and look-ups

QString RoutesListModel::getRouteNameByIndex(int index) const
{
    if (!validRow(index)) {
        ECS_LOG_ERROR(ERROR) << "invalid index";
        return tr("N/D");
    }
    std::shared_ptr<Route> const route = m_rows[static_cast<std::size_t>(index)].route;
    if (!route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return tr("N/D");
    }
    return listText(route->name);
}

bool RoutesListModel::isValidRouteNameByIndex(int index) const
{
    std::shared_ptr<Route> const route = listedRouteOf(index);
    if (!route)
        return false;
    // The anchored pattern makes the whole name match, so only ASCII letters, digits and
    // underscores pass and an empty name fails: "Route_1" passes, while "Route 1" and "Маршрут"
    // fail.
    static QRegularExpression const latin(QRegularExpression::anchoredPattern(QStringLiteral("([a-zA-Z0-9_]+)")));
    return latin.match(listText(route->name)).hasMatch();
}

// Yields the first free name: "New route", or when that is taken "New route 1", then "New route 2"
// and so on, compared against the listed rows only.
QString RoutesListModel::newRouteName() const
{
    QString const base = tr("New route");
    auto taken = [this](QString const& name) {
        std::wstring const wide = name.toStdWString();
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [&wide](WidgetRoute const& row) { return row.route && row.route->name == wide; });
    };
    QString candidate = base;
    for (int n = 1; taken(candidate); ++n)
        candidate = base + QLatin1Char(' ') + QString::number(n);
    return candidate;
}

// Returns true for any row inside the list even when its route pointer is null, so callers must
// still check route.
bool RoutesListModel::getRouteByIndex(int index, std::shared_ptr<Route>& route) const
{
    if (!validRow(index)) {
        ECS_LOG_ERROR(ERROR) << "invalid index";
        return false;
    }
    route = m_rows[static_cast<std::size_t>(index)].route;
    return true;
}

// A listed route counts as the same as the transfer only when its name, version and change time
// all match; the first such row's uid is returned, or an empty string.
QString RoutesListModel::checkIfRouteExist(RouteTranserStruct const& transfer) const
{
    for (WidgetRoute const& row : m_rows) {
        Route const* route = row.route.get();
        if (route && route->name == transfer.RouteName && route->version == transfer.RouteVersion &&
            route->changedTime == transfer.RouteChangedTime)
            return QString::fromStdWString(route->uid);
    }
    return {};
}

void RoutesListModel::selectedRouteChanged(int) {}

// ---- pages and plain properties

void RoutesListModel::setWidgetMode(int newWidgetMode)
{
    // Pages run from 0 to kLastPage; a value outside that range is logged and ignored.
    if (newWidgetMode < 0 || newWidgetMode > kLastPage) {
        ECS_LOG_ERROR(ERROR) << "no route page " << newWidgetMode;
        return;
    }
    // Setting the current page again emits nothing, so listeners see only real changes.
    if (newWidgetMode == m_widgetMode)
        return;
    m_widgetMode = newWidgetMode;
    emit widgetModeChanged(m_widgetMode);
}

void RoutesListModel::setPrevWidgetMode(int prevWidgetMode)
{
    if (prevWidgetMode < 0 || prevWidgetMode > kLastPage) {
        ECS_LOG_ERROR(ERROR) << "no route page " << prevWidgetMode;
        return;
    }
    if (prevWidgetMode == m_prevWidgetMode)
        return;
    m_prevWidgetMode = prevWidgetMode;
    emit prevWidgetModeChanged();
}

void RoutesListModel::setExportRouteId(int exportRouteId)
{
    if (exportRouteId == m_exportRouteId)
        return;
    m_exportRouteId = exportRouteId;
    emit exportRouteIdChanged(m_exportRouteId);
}

void RoutesListModel::setIsRoute450TransferLogicEnabled(bool enabled)
{
    if (enabled == m_transferLogicEnabled)
        return;
    m_transferLogicEnabled = enabled;
    emit isRoute450TransferLogicEnabledChanged(m_transferLogicEnabled);
}

void RoutesListModel::setImportRoutePathes(QStringList pathes)
{
    if (pathes == m_importRoutePathes)
        return;
    m_importRoutePathes = pathes;
    emit importRoutePathesChanged(m_importRoutePathes);
}

void RoutesListModel::setMediaDirs(QStringList dirs)
{
    if (dirs == m_mediaDirs)
        return;
    m_mediaDirs = dirs;
    emit mediaDirsChanged();
}

// ---- route files on removable media

void RoutesListModel::btnScanMedia()
{
    // Replaces the list of media with the ones currently available; setMediaDirs emits only when
    // the list changed.
    setMediaDirs(m_access.media());
}

void RoutesListModel::btnScanRoutesClicked()
{
    // A search already running is left alone; a new one starts only after stopSearchThread has
    // joined and deleted the previous thread.
    if (m_searchThread)
        return;
    // The old results and flags are cleared before the thread starts, so the first poll cannot
    // publish files from an earlier search.
    setImportRoutePathes({});
    {
        std::lock_guard lock(m_foundMutex);
        m_found.clear();
    }
    m_searchFailed = false;
    // The flag is set before the thread starts; the thread clears it when it ends, and that is
    // what pollSearch waits for.
    m_searching = true;
    // The roots are fetched here on the GUI thread and handed to the thread by value.
    QStringList const roots = m_access.searchRoots();
    m_searchThread = QThread::create([this, roots] { searchMedia(roots); });
    m_searchThread->setObjectName(QStringLiteral("RoutesListM search"));
    m_searchThread->start();
    m_searchTimer.start();
    emit startImportRoutesSearching();
}

// Search thread. Touches only the flags and the found-file list.
void RoutesListModel::searchMedia(QStringList const& roots)
{
    try {
        for (QString const& root : roots) {
            // The stop flag is read between roots and between entries, so stopSearchThread's wait
            // returns soon after it clears the flag.
            if (!m_searching)
                return;
            QFileInfo const rootInfo(root);
            // A missing or unreadable root marks the search as failed but does not stop the other
            // roots from being searched.
            if (!rootInfo.isDir() || !rootInfo.isReadable()) {
                m_searchFailed = true;
                continue;
            }
            // Hidden files and folders are left out, and links: only regular files are read from a
            // medium (a link there may stand for a pipe or a device).
            QDirIterator entries(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                 QDirIterator::Subdirectories);
            while (entries.hasNext()) {
                if (!m_searching)
                    return;
                QString const path = entries.next();
                if (m_access.searchEntry)
                    m_access.searchEntry(path);
                QFileInfo const info = entries.fileInfo();
                // Folders are walked into but not listed, and every entry whose path contains
                // /media/mmcblk is passed over.
                if (info.isDir() || path.contains(QLatin1String("/media/mmcblk")))
                    continue;
                // The match is on the text .rtz anywhere in the name, case-insensitive, so both
                // ".rtz" and ".rtzp" files are found; btnImportRouteClicked then tells them apart
                // by suffix.
                if (info.fileName().contains(QLatin1String(".rtz"), Qt::CaseInsensitive)) {
                    std::lock_guard lock(m_foundMutex);
                    m_found << info.absoluteFilePath();
                }
            }
        }
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "route search failed: " << error.what();
        m_searchFailed = true;
    }
    // Clearing the flag at the end, also after an exception, lets pollSearch see that the search
    // is over.
    m_searching = false;
}

void RoutesListModel::pollSearch()
{
    // Once the thread has ended by itself, it is joined and deleted, the end is announced, and the
    // operator is told whether any root failed.
    if (!m_searching && m_searchThread) {
        stopSearchThread();
        emit stopImportRoutesSearching();
        emit showInfo(m_searchFailed ? tr("Route search failed") : tr("Route Search Succeeded"));
    }
    // The list is copied under the lock and published outside it, so the search thread is never
    // held up by the view's update.
    QStringList found;
    {
        std::lock_guard lock(m_foundMutex);
        found = m_found;
    }
    setImportRoutePathes(found);
}

void RoutesListModel::stopSearchThread()
{
    // Clearing the flag first makes the thread leave its loop, so the wait below does not last the
    // whole walk.
    m_searching = false;
    if (!m_searchThread)
        return;
    m_searchThread->wait();
    delete m_searchThread;
    m_searchThread = nullptr;
}

void RoutesListModel::btnCancelScanRoutesClicked()
{
    // The timer stops before the thread is joined, so pollSearch cannot run against a thread being
    // deleted.
    m_searchTimer.stop();
    stopSearchThread();
}

bool RoutesListModel::btnImportRouteClicked(int row)
{
    // row indexes the found route files, not the route list.
    if (row < 0 || row >= m_importRoutePathes.size()) {
        ECS_LOG_ERROR(ERROR) << "import route index invalid";
        return false;
    }
    Routes* const store = routes();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return false;
    }
    QString const path = m_importRoutePathes.at(row);
    // The ".rtzp" suffix, checked case-insensitively, selects the zipped import; any other found
    // file is read as a plain route file.
    bool const zipped = path.endsWith(QLatin1String(".rtzp"), Qt::CaseInsensitive);
    QString refusal;
    if (store->importRoute(path, zipped, QString(), &refusal)) {
        emit showInfo(tr("Import succeeded"));
        return true;
    }
    // The store's reason, when it gives one, is appended to the failure message.
    emit showInfo(refusal.isEmpty() ? tr("Import failure") : tr("Import failure") + QStringLiteral(": ") + refusal);
    return false;
}

namespace {

// Turns each path into the form ecsUtils::shownMediaPath gives for display, keeping order and
// count, so a shown name's position is also its index for import or export.
QStringList shownMediaPaths(QStringList const& paths)
{
    QStringList names;
    for (QString const& path : paths)
        names << ecsUtils::shownMediaPath(path);
    return names;
}

} // namespace

QStringList RoutesListModel::importRouteNames() const
{
    return shownMediaPaths(m_importRoutePathes);
}

QStringList RoutesListModel::mediaNames() const
{
    return shownMediaPaths(m_mediaDirs);
}

namespace {

// Whether the routes module's file holds a route: not empty, and the routes module reads it back.
// A medium that filled up under the write leaves a short or empty file, also where the write was
// reported done.
bool holdsRoute(IRoutesDatabaseManager& manager, QFileInfo const& file)
{
    // A size of zero or less is refused before parsing, which catches a file cut short by a full
    // medium.
    if (file.size() <= 0) {
        ECS_LOG_ERROR(ERROR) << "the routes module's file " << file.fileName() << " is empty";
        return false;
    }
    std::int32_t version = 0;
    std::int64_t changeTime = 0;
    // The file must read back as a route; the version and change time it yields are not used here.
    if (!manager.readRouteFile(file.filePath(), false, version, changeTime)) {
        ECS_LOG_ERROR(ERROR) << "the routes module's file " << file.fileName() << " does not read back as a route";
        return false;
    }
    return true;
}

// What the officer is told of the route file written onto the medium, or of why none was.
QString exportWithoutReplacing(IRoutesDatabaseManager& manager, QString const& medium, Route const& route)
{
    // The routes module names the file and would write over one of the same name (two routes
    // of one name, or names that its file naming makes equal): it writes into a fresh folder on
    // the medium, and the file moves from there to a name that is free.
    MediumWriter writer(medium);
    QString written;
    // A writer that could not prepare its staging folder skips the export, and the message below
    // then comes from writer.explained.
    if (!writer.isReady()) {
        ECS_LOG_ERROR(ERROR) << "cannot write onto " << medium << ": " << writer.failure();
    } else if (!manager.exportRoute(writer.stagingFolder(), route, 0)) {
        ECS_LOG_ERROR(ERROR) << "the routes module did not write the route file";
    } else {
        QFileInfoList const files =
            QDir(writer.stagingFolder()).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
        if (files.isEmpty()) {
            ECS_LOG_ERROR(ERROR) << "the routes module wrote no route file";
        } else if (holdsRoute(manager, files.first())) {
            // place returns the final path on the medium, or an empty string when no free name
            // could be used.
            written = writer.place(files.first().fileName());
            if (written.isEmpty())
                ECS_LOG_ERROR(ERROR) << "cannot place " << files.first().fileName() << " on " << medium;
        }
    }
    // A non-empty written path is the single sign of success; every failure above reaches the
    // explained failure text instead.
    if (!written.isEmpty()) {
        ECS_LOG(INFO) << "route " << QString::fromStdWString(route.name) << " exported to " << written;
        return RoutesListModel::tr("Export succeeded.") + QLatin1Char(' ') +
               RoutesListModel::tr("File: %1").arg(QFileInfo(written).fileName());
    }
    QString const shown = writer.explained(RoutesListModel::tr("Export failed."));
    ECS_LOG_ERROR(ERROR) << "route " << QString::fromStdWString(route.name) << " not exported: " << shown;
    return shown;
}

} // namespace

void RoutesListModel::btnExportRouteClicked(int row, int routeIndex)
{
    // row indexes the media list and routeIndex the route list; both are checked before anything
    // is written.
    if (row < 0 || row >= m_mediaDirs.size()) {
        ECS_LOG_ERROR(ERROR) << "media dirs index invalid";
        return;
    }
    if (!validRow(routeIndex) || !m_rows[static_cast<std::size_t>(routeIndex)].route) {
        ECS_LOG_ERROR(ERROR) << "route index invalid";
        return;
    }
    std::shared_ptr<IRoutesDatabaseManager> const manager = m_access.databaseManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "routes db manager invalid";
        return;
    }
    // The export result, success or failure, always reaches the operator as one info message.
    emit showInfo(exportWithoutReplacing(*manager, m_mediaDirs.at(row),
                                         *m_rows[static_cast<std::size_t>(routeIndex)].route));
}

} // namespace velmora::ecs::gui
