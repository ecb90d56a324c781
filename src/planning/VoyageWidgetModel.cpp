/*
 * Feeds a list view with one row per waypoint of the route the voyage processor holds while a
 * voyage is active, and gives the engine's latest voyage parameters (steered waypoint, cross-track
 * distance, distances, times, ETA) to the view as figures. The processor's signals drive it: a new
 * parameter set is stored with the moment it arrived, and every getter reads it through
 * attribute(), which withholds the figures measured from own ship's position while that position
 * is lost. Leg lengths and courses are measured again on each query, and depths come from a pool
 * task tagged with a generation so that a stale list is dropped. Services supplies the
 * collaborators; the processor and the settings are taken from them only by initialize(), while
 * the other services are called on each read.
 */
#include "VoyageWidgetModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"
#include "voyage/WheelOver.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::ecs::gui {

namespace {

using namespace velmora::logger;
using EcsKey = settings::EcsSettings::E_EcsSettings;

// Codes of the engine's voyage parameters read here.
enum Attribute : int {
    SteeredWaypoint = 0,    // index of the waypoint steered to
    CrossTrackDistance = 2, // NM, starboard positive
    DistanceToEnd = 3,      // NM
    EtaAtEnd = 6,           // milliseconds since the epoch, unsigned
    DistanceToWheelOver = 7, // NM
    CurrentLegCourse = 11,  // degrees
    MsToNextWaypoint = 13,
    MsToEnd = 25,
    NextLegCourse = 29,     // degrees
    NextLegLength = 30,     // NM
};

// The getters' "no figure": doubleAttribute turns a missing, non-numeric or non-finite engine
// value into no value, and the getters then fall back to this or to 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The engine measures these from own ship's position: once it is lost they are a past ship's.
bool fromOwnShipsPosition(int code)
{
    // The other codes read here (steered waypoint, both leg courses, next leg length) stay
    // readable while the position is lost.
    switch (code) {
    case CrossTrackDistance:
    case DistanceToEnd:
    case EtaAtEnd:
    case DistanceToWheelOver:
    case MsToNextWaypoint:
    case MsToEnd:
        return true;
    default:
        return false;
    }
}

// Each service looks up the application on every call, so a missing application or own ship gives
// nullptr, an invalid coordinate or NaN. `now` is left empty, so onVoyageParametersChanged takes
// the current time.
VoyageWidgetModel::Services applicationServices()
{
    VoyageWidgetModel::Services services;
    services.voyageProcessor = []() -> voyage::VoyageProcessor* {
        App* app = App::GetInstance();
        return app ? app->GetVoyageProcessor() : nullptr;
    };
    services.settings = []() -> settings::Settings* {
        App* app = App::GetInstance();
        return app ? app->GetSettings() : nullptr;
    };
    services.ownShipPosition = [] {
        App* app = App::GetInstance();
        vessel::OwnShip* ship = app ? app->GetOwnShip() : nullptr;
        return ship ? ship->position() : QGeoCoordinate();
    };
    services.ownShipSpeed = [] {
        App* app = App::GetInstance();
        vessel::OwnShip* ship = app ? app->GetOwnShip() : nullptr;
        return ship ? ship->sog() : kNaN;
    };
    services.sdkManager = []() -> std::shared_ptr<ISdkManager> {
        App* app = App::GetInstance();
        return app ? app->getSDKManager() : nullptr;
    };
    return services;
}

} // namespace

VoyageWidgetModel::VoyageWidgetModel(QObject* parent)
    : QAbstractListModel(parent), m_services(applicationServices())
{
    // The type is registered so the parameter pointer can travel through queued signal
    // connections.
    qRegisterMetaType<IVoyageParametersSP>("IVoyageParametersSP");
}

void VoyageWidgetModel::setServices(Services services)
{
    m_services = std::move(services);
}

void VoyageWidgetModel::initialize()
{
    // Drops the earlier processor's connections so that calling initialize again never connects
    // the same slots twice.
    if (m_processor)
        disconnect(m_processor, nullptr, this, nullptr);
    m_processor = m_services.voyageProcessor ? m_services.voyageProcessor() : nullptr;
    if (m_processor) {
        connect(m_processor, &voyage::VoyageProcessor::voyageParametersChanged, this,
                &VoyageWidgetModel::onVoyageParametersChanged);
        connect(m_processor, &voyage::VoyageProcessor::isVoyageActivatedChanged, this,
                &VoyageWidgetModel::onVoyageActivated);
        connect(m_processor, &voyage::VoyageProcessor::voyageRouteChanged, this,
                &VoyageWidgetModel::onVoyageRouteChanged);
    } else {
        // Without a processor heldRoute() is always null: the model has no rows and every route
        // figure falls back. The settings are still connected below.
        ECS_LOG_ERROR(ERROR) << "voyage processor is nullptr";
    }

    settings::Settings* settings = m_services.settings ? m_services.settings() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::EcsSettings* ecs = settings->ecsSettings();
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecs settings is nullptr";
        return;
    }
    // A direct connection: onEcsSettingChanged runs in the emitting thread, at the time of the
    // emit.
    connect(ecs, &settings::EcsSettings::settingChanged, this,
            [this](EcsKey key, QVariant const& value) { onEcsSettingChanged(key, value); }, Qt::DirectConnection);
    // An integer code that EcsSettings::datePattern turns into a date pattern for the schedule and
    // ETA texts.
    m_dateFormat = ecs->getSetting(EcsKey::UNITS_DATE_FORMAT).toInt();
}

void VoyageWidgetModel::onEcsSettingChanged(int key, QVariant const& value)
{
    switch (key) {
    case EcsKey::UNITS_DISTANCE:
    case EcsKey::UNITS_DEPTH:
    case EcsKey::UNITS_VESSEL_SPEED:
        // The stored numbers stay the same; the reset makes the views ask for every row again, so
        // they can show the values in the new units.
        beginResetModel();
        endResetModel();
        break;
    case EcsKey::UNITS_DATE_FORMAT:
        // No reset is needed: the new format applies from the next read of the ETD and ETA texts
        // or of etaDate.
        m_dateFormat = value.toInt();
        break;
    default:
        break;
    }
}

std::shared_ptr<Route> VoyageWidgetModel::heldRoute() const
{
    // A route counts only while the voyage is activated, so rowCount is 0 and the route getters
    // give their empty values at any other time.
    if (!m_processor || !m_processor->isVoyageActivated())
        return nullptr;
    return m_processor->getVoyage();
}

// ---- rows ----

int VoyageWidgetModel::rowCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    std::shared_ptr<Route> const route = heldRoute();
    return route ? int(route->waypoints.size()) : 0;
}

QHash<int, QByteArray> VoyageWidgetModel::roleNames() const
{
    return {
        {StartDistanceRole, "StartDistanceRole"},
        {DistanceRole, "DistanceRole"},
        {SpeedRole, "SpeedRole"},
        {DepthRole, "DepthRole"},
        {CourseRole, "CourseRole"},
        {NameRole, "NameRole"},
        {EtdRole, "EtdRole"},
        {EtaRole, "EtaRole"},
        {StayTimeRole, "StayTimeRole"},
        {DiffCourseRole, "DiffCourseRole"},
    };
}

std::optional<LegMeasure> VoyageWidgetModel::leg(Route const& route, std::size_t index) const
{
    // The last waypoint starts no leg, and an empty route has none. With 3 waypoints leg(0) and
    // leg(1) exist, and leg(2) gives nullopt.
    if (index + 1 >= route.waypoints.size())
        return std::nullopt;
    std::shared_ptr<ISdkManager> const engine = m_services.sdkManager ? m_services.sdkManager() : nullptr;
    return measureLeg(route.waypoints[index], route.waypoints[index + 1], engine.get());
}

QVariant VoyageWidgetModel::data(QModelIndex const& index, int role) const
{
    std::shared_ptr<Route> const route = heldRoute();
    // The strip asks for row -1 while no waypoint is selected: no row outside the route.
    if (!route || !index.isValid() || index.row() < 0 || std::size_t(index.row()) >= route->waypoints.size())
        return {};
    std::size_t const row = std::size_t(index.row());
    std::size_t const count = route->waypoints.size();
    Waypoint const& waypoint = route->waypoints[row];
    bool const firstOrLast = row == 0 || row + 1 == count;
    switch (role) {
    case StartDistanceRole: {
        // The distance from the start is the sum of the legs before the row: row 2 is leg 0 plus
        // leg 1, and row 0 is 0. One unmeasurable leg gives an empty value rather than a partial
        // sum.
        double miles = 0.0;
        for (std::size_t i = 0; i < row; ++i) {
            std::optional<LegMeasure> const measured = leg(*route, i);
            if (!measured)
                return {};
            miles += ecsUtils::convertMetersToNm(measured->lengthMetres);
        }
        return miles;
    }
    case DistanceRole:
        if (std::optional<LegMeasure> const measured = leg(*route, row))
            return ecsUtils::convertMetersToNm(measured->lengthMetres);
        return {};
    case SpeedRole:
        // The planned speed belongs to the leg the waypoint starts; the last one starts none.
        if (row + 1 == count)
            return {};
        return waypoint.plannedSpeed;
    case DepthRole:
        // The depth list is empty or short until the depth task delivers it; such rows read 0.
        return row < m_depths.size() ? m_depths[row] : 0.0;
    case CourseRole:
        if (std::optional<LegMeasure> const measured = leg(*route, row))
            return measured->initialBearing;
        return {};
    case NameRole:
        return QString::fromStdWString(waypoint.name);
    case EtdRole:
        return scheduleText(index.row(), true);
    case EtaRole:
        return scheduleText(index.row(), false);
    case StayTimeRole:
        // The first and last waypoints have no stay, shown as -1.
        return firstOrLast ? -1 : waypoint.stayTime;
    case DiffCourseRole: {
        if (firstOrLast)
            return 0;
        std::optional<LegMeasure> const in = leg(*route, row - 1);
        std::optional<LegMeasure> const out = leg(*route, row);
        if (!in || !out)
            return {};
        // The turn at the waypoint is the outgoing leg's initial bearing minus the incoming one's:
        // in at 30 and out at 75 gives 45.
        return out->initialBearing - in->initialBearing;
    }
    default:
        return {};
    }
}

QVariant VoyageWidgetModel::scheduleText(int row, bool departure) const
{
    std::int64_t milliseconds = 0;
    // Row 0 has no arrival time, and neither does any row without parameters, with the position
    // lost, or when the engine gives no time to that waypoint.
    if (row == 0 || !m_parameters || positionLost() || !m_parameters->getTimeToWaypoint(unsigned(row), milliseconds))
        return tr("N/D");
    // Counted from the moment the parameters arrived, not from now. With parameters at 12:00 and
    // 5,400,000 ms to the waypoint the ETA is 13:30; a stay of 600 s makes the ETD 13:40.
    QDateTime time = m_parametersAt.addMSecs(milliseconds);
    if (departure) {
        std::shared_ptr<Route> const route = heldRoute();
        time = time.addSecs(route ? route->waypoints[std::size_t(row)].stayTime : 0);
    }
    return time.toString(settings::EcsSettings::datePattern(m_dateFormat) + QStringLiteral(" hh:mm"));
}

// ---- voyage parameters ----

std::optional<QVariant> VoyageWidgetModel::attribute(int code) const
{
    QVariant value;
    // No value without parameters, for an own-ship figure while the position is lost, when the
    // engine lacks the code, or when its value is invalid.
    if (!m_parameters || (fromOwnShipsPosition(code) && positionLost()) || !m_parameters->getParameter(code, value)
        || !value.isValid())
        return std::nullopt;
    return value;
}

QGeoCoordinate VoyageWidgetModel::ownShipPosition() const
{
    return m_services.ownShipPosition ? m_services.ownShipPosition() : QGeoCoordinate();
}

bool VoyageWidgetModel::positionLost() const
{
    return !ownShipPosition().isValid();
}

std::optional<double> VoyageWidgetModel::doubleAttribute(int code) const
{
    std::optional<QVariant> const value = attribute(code);
    bool ok = false;
    double const number = value ? value->toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<qint64> VoyageWidgetModel::integerAttribute(int code) const
{
    std::optional<QVariant> const value = attribute(code);
    bool ok = false;
    qint64 const number = value ? value->toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<int> VoyageWidgetModel::steeredWaypoint() const
{
    std::optional<QVariant> const value = attribute(SteeredWaypoint);
    bool ok = false;
    int const index = value ? value->toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return index;
}

double VoyageWidgetModel::distanceToEnd() const
{
    return doubleAttribute(DistanceToEnd).value_or(kNaN);
}

int VoyageWidgetModel::wpIndex() const
{
    // 0 when no parameters have come; -1 when they lack the steered waypoint. Otherwise this is
    // the waypoint the current leg starts from: steered waypoint 3 gives 2.
    if (!m_parameters)
        return 0;
    std::optional<int> const steered = steeredWaypoint();
    return steered ? *steered - 1 : -1;
}

int VoyageWidgetModel::nextWpIndex() const
{
    return steeredWaypoint().value_or(0);
}

double VoyageWidgetModel::xtd() const
{
    // This check gives NaN while the position is lost. Without it the withheld value would read as
    // 0, the same as having no parameters.
    if (m_parameters && positionLost())
        return kNaN;
    return doubleAttribute(CrossTrackDistance).value_or(0.0);
}

// The member pointer picks which limit is read, from the waypoint that starts the current leg.
// Steered waypoint 1 reads waypoint 0; steered waypoint 0, or an index past the route, gives NaN.
double VoyageWidgetModel::limitOfCurrentLeg(double Waypoint::*limit) const
{
    std::optional<int> const steered = steeredWaypoint();
    std::shared_ptr<Route> const route = heldRoute();
    if (!steered || !route)
        return kNaN;
    int const start = *steered - 1;
    if (start < 0 || std::size_t(start) >= route->waypoints.size())
        return kNaN;
    return route->waypoints[std::size_t(start)].*limit;
}

double VoyageWidgetModel::xtdPort() const
{
    return limitOfCurrentLeg(&Waypoint::xtdPort);
}

double VoyageWidgetModel::xtdStbd() const
{
    return limitOfCurrentLeg(&Waypoint::xtdStarboard);
}

double VoyageWidgetModel::currentLagDirection() const
{
    std::optional<double> const course = doubleAttribute(CurrentLegCourse);
    return course ? ecsUtils::normalizeAngle(*course) : kNaN;
}

double VoyageWidgetModel::nextLagDirection() const
{
    std::optional<double> const course = doubleAttribute(NextLegCourse);
    return course ? ecsUtils::normalizeAngle(*course) : kNaN;
}

double VoyageWidgetModel::distanceToWOL() const
{
    return doubleAttribute(DistanceToWheelOver).value_or(kNaN);
}

int VoyageWidgetModel::secsToNextPoint() const
{
    // -1 while the position is lost, 0 when the figure is missing. Milliseconds are cut to whole
    // seconds: 90,500 ms gives 90.
    if (m_parameters && positionLost())
        return -1;
    return int(integerAttribute(MsToNextWaypoint).value_or(0) / 1000);
}

int VoyageWidgetModel::secsToEnd() const
{
    if (m_parameters && positionLost())
        return -1;
    return int(integerAttribute(MsToEnd).value_or(0) / 1000);
}

int VoyageWidgetModel::secsToWOL() const
{
    // The distance as every figure measured from own ship's position is read: none while it is lost.
    double const knots = m_services.ownShipSpeed ? m_services.ownShipSpeed() : kNaN;
    std::optional<qint64> const seconds = voyage::secondsToWheelOver(doubleAttribute(DistanceToWheelOver), knots);
    if (!seconds)
        return -1;
    // Capped at the largest int so that a long wait cannot wrap to a negative number.
    return int(std::min<qint64>(*seconds, std::numeric_limits<int>::max()));
}

std::optional<QDateTime> VoyageWidgetModel::routeEta() const
{
    std::optional<QVariant> const value = attribute(EtaAtEnd);
    bool ok = false;
    quint64 const milliseconds = value ? value->toULongLong(&ok) : 0;
    // 0 is the records' "not set"; beyond the range of a signed count there is no date.
    if (!ok || milliseconds == 0 || milliseconds > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    QDateTime const eta = QDateTime::fromMSecsSinceEpoch(qint64(milliseconds));
    if (!eta.isValid())
        return std::nullopt;
    return eta;
}

QString VoyageWidgetModel::etaTime() const
{
    std::optional<QDateTime> const eta = routeEta();
    // Only the clock time; etaDate gives the date of the same moment.
    return eta ? eta->toString(QStringLiteral("hh:mm")) : tr("N/D");
}

QString VoyageWidgetModel::etaDate() const
{
    std::optional<QDateTime> const eta = routeEta();
    return eta ? eta->toString(settings::EcsSettings::datePattern(m_dateFormat)) : tr("N/D");
}

double VoyageWidgetModel::nextLegDistance() const
{
    return doubleAttribute(NextLegLength).value_or(kNaN);
}

double VoyageWidgetModel::bearingToNextWp() const
{
    std::optional<int> const steered = steeredWaypoint();
    std::shared_ptr<Route> const route = heldRoute();
    // The steered waypoint here indexes the waypoint itself, not the start of a leg. A lost
    // position gives NaN through the validity check below.
    if (!steered || !route || *steered < 0 || std::size_t(*steered) >= route->waypoints.size())
        return kNaN;
    QGeoCoordinate const ship = ownShipPosition();
    QGeoCoordinate const& waypoint = route->waypoints[std::size_t(*steered)].position;
    if (!ship.isValid() || !waypoint.isValid())
        return kNaN;
    return ship.azimuthTo(waypoint);
}

// ---- route values ----

double VoyageWidgetModel::voyageDistance() const
{
    std::shared_ptr<Route> const route = heldRoute();
    // 0 without a route; NaN when any leg cannot be measured. Metres are summed and converted to
    // nautical miles once.
    if (!route)
        return 0.0;
    double metres = 0.0;
    for (std::size_t i = 0; i + 1 < route->waypoints.size(); ++i) {
        std::optional<LegMeasure> const measured = leg(*route, i);
        if (!measured)
            return kNaN;
        metres += measured->lengthMetres;
    }
    return ecsUtils::convertMetersToNm(metres);
}

double VoyageWidgetModel::maxSpeed() const
{
    std::shared_ptr<Route> const route = heldRoute();
    double largest = 0.0;
    if (route) {
        // The last waypoint is skipped, as in SpeedRole: its speed belongs to no leg.
        for (std::size_t i = 0; i + 1 < route->waypoints.size(); ++i)
            largest = std::max(largest, route->waypoints[i].plannedSpeed);
    }
    return largest;
}

double VoyageWidgetModel::maxDepth() const
{
    // The depths are kept only while a route is held; until the task delivers them the list is
    // empty and this gives 0.
    if (!heldRoute())
        return 0.0;
    double largest = 0.0;
    for (double const depth : m_depths)
        largest = std::max(largest, depth);
    return largest;
}

QStringList VoyageWidgetModel::getWpList() const
{
    QStringList list;
    std::shared_ptr<Route> const route = heldRoute();
    if (!route)
        return list;
    for (std::size_t i = 0; i < route->waypoints.size(); ++i) {
        QString const name = QString::fromStdWString(route->waypoints[i].name);
        // An unnamed waypoint is listed by its number from 1: index 0 gives "1".
        list << (name.isEmpty() ? QString::number(i + 1) : name);
    }
    return list;
}

QString VoyageWidgetModel::voyageName() const
{
    std::shared_ptr<Route> const route = heldRoute();
    return route ? QString::fromStdWString(route->name) : tr("Unknown");
}

int VoyageWidgetModel::voyageCheckStatus() const
{
    std::shared_ptr<Route> const route = heldRoute();
    return route ? route->checkStatus : 0;
}

QString VoyageWidgetModel::destination() const
{
    std::shared_ptr<Route> const route = heldRoute();
    // "Unknown" also when the last waypoint has no name.
    if (!route || route->waypoints.empty() || route->waypoints.back().name.empty())
        return tr("Unknown");
    return QString::fromStdWString(route->waypoints.back().name);
}

void VoyageWidgetModel::newWaypointSelected(uint wpIndex)
{
    if (!m_processor) {
        ECS_LOG_ERROR(ERROR) << "voyage processor is nullptr";
        return;
    }
    if (!m_processor->isVoyageActivated()) {
        ECS_LOG_ERROR(ERROR) << "voyage is not active";
        return;
    }
    // The processor restarts the active voyage from the chosen waypoint.
    m_processor->restartVoyage(wpIndex);
}

// ---- the processor's signals ----

void VoyageWidgetModel::onVoyageParametersChanged(IVoyageParametersSP params)
{
    m_parameters = std::move(params);
    // The base for every schedule time in scheduleText; the Services clock, when set, replaces the
    // system clock.
    m_parametersAt = m_services.now ? m_services.now() : QDateTime::currentDateTime();
    announceParameters();
}

void VoyageWidgetModel::announceParameters()
{
    emit voyageParametersChanged();
    int const rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {EtdRole, EtaRole});
}

void VoyageWidgetModel::onOwnShipPositionChanged()
{
    bool const lost = positionLost();
    // The views are told only when the lost state changes, not on every fix.
    if (lost == m_positionLost)
        return;
    m_positionLost = lost;
    // The engine computes no new voyage state without a position: the views are told now that
    // the figures of the last one no longer hold, and again when the position is back.
    if (m_parameters)
        announceParameters();
}

void VoyageWidgetModel::onVoyageActivated(bool isActive)
{
    // A depth task still running for the earlier state now carries a stale generation, and
    // applyDepths drops its result.
    ++m_depthGeneration;
    // The rows follow the held route either way; the views also hide at the end.
    beginResetModel();
    m_depths.clear();
    // On activation the last parameters are kept; they are dropped only when the voyage ends here
    // or its route changes.
    if (!isActive)
        m_parameters.reset();
    endResetModel();
    emit voyageParametersChanged();
    if (isActive)
        startDepthTask();
}

void VoyageWidgetModel::onVoyageRouteChanged()
{
    // The old parameters describe the previous route. A held route means the voyage is still
    // active, so the rows are rebuilt and depths are computed again.
    m_parameters.reset();
    onVoyageActivated(heldRoute() != nullptr);
}

void VoyageWidgetModel::startDepthTask()
{
    std::shared_ptr<Route> const route = heldRoute();
    if (!route)
        return;
    quint64 const generation = m_depthGeneration;
    // The QPointer lets the queued result be dropped if the model is gone. The service function is
    // copied so that the task never reads m_services.
    QPointer<VoyageWidgetModel> const self(this);
    std::function<std::shared_ptr<ISdkManager>()> const engine = m_services.sdkManager;
    QtConcurrent::run(QThreadPool::globalInstance(), [self, generation, route, engine] {
        std::shared_ptr<ISdkManager> const sdk = engine ? engine() : nullptr;
        IRoutesManager* routes = sdk ? sdk->routesManager() : nullptr;
        if (!routes)
            return;
        // The task's own list: the GUI thread gets it whole, never half-written.
        std::vector<double> depths;
        if (!routes->calculateRouteDepths(route, depths))
            return;
        // Queued on the application object, so applyDepths runs on the GUI thread.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, depths = std::move(depths)]() mutable {
                if (self)
                    self->applyDepths(generation, std::move(depths));
            },
            Qt::QueuedConnection);
    });
}

void VoyageWidgetModel::applyDepths(quint64 generation, std::vector<double> depths)
{
    // A list of an earlier voyage, or one that ended meanwhile.
    if (generation != m_depthGeneration || !heldRoute())
        return;
    m_depths = std::move(depths);
    int const rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {DepthRole});
}

} // namespace velmora::ecs::gui
