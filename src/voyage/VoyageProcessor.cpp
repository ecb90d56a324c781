// Runs route monitoring for own ship: starting, restarting and stopping a voyage in the chart
// engine's routes manager, then tracking it and raising its alerts. Engine calls run on the global
// thread pool. A failure to reach or use the routes manager is posted back through
// reportTaskFailure to onTaskFailed on the application thread, while onVoyageActivated and
// onVoyageDeactivated take the engine's results. m_statusProcessing is set while a call is in
// flight, and a save of the monitored route made meanwhile waits in m_pendingStoredRoute. One
// one-second timer first retries the route active at the last shutdown, then drives trackVoyage.
// The Services bundle supplies settings, own ship, route lookup and messages, defaulting to the
// application's.
#define ECS_LOG_TAG "Voyage/Voyage"
#include "VoyageProcessor.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "settings/CommonData.h"
#include "settings/EcsSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/RouteLegs.h"
#include "voyage/Routes.h"
#include "voyage/WheelOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace velmora::ecs::voyage {

std::string const VoyageProcessor::kTurnAlertMnemonic = "TurnCourse";
std::string const VoyageProcessor::kTwolAlertMnemonic = "TwolIn";
std::string const VoyageProcessor::kXTDErrorMnemonic = "XTDError";
std::string const VoyageProcessor::kXTDPredictErrorMnemonic = "XTDPredictError";
// Event-mark key names are this prefix followed by the mark id; clearAlerts recognises them by
// that shape.
QString const VoyageProcessor::kActiveEventMarkMnemonic = QStringLiteral("ActiveVoyageEvent_");

namespace {
QString startText(char const* text)
{
    // Translated in the QObject context, so these texts come from that context's catalogue.
    return QCoreApplication::translate("QObject", text);
}

constexpr int kMessageSeconds = 15;
// Waypoints closer than this are the same waypoint of two versions of a route.
constexpr double kSamePositionMetres = 1.0;
// Tries made to resume the route active at the last shutdown before giving up.
constexpr int kStartUpAttempts = 3;
constexpr int kXtdAlertId = 3024;
constexpr int kCautionAlertId = 3026;
constexpr int kWarningAlertId = 3028;
// Priorities handed to the alerts manager when raising.
constexpr int kCaution = 0;
constexpr int kWarning = 1;
constexpr int kAlarm = 2;

using logger::ERROR;
using logger::INFO;
using logger::TRACE;

std::wstring wide(QString const& text)
{
    return text.toStdWString();
}

// An attribute of the voyage state: missing unless the engine gives a value of that type.
template <typename T>
std::optional<T> attribute(IVoyageParameters const& parameters, int code)
{
    QVariant value;
    // A failed lookup and a value of another type both give nullopt, so callers treat a missing
    // attribute and an unusable one alike.
    if (!parameters.getParameter(code, value) || !value.canConvert<T>())
        return std::nullopt;
    return value.value<T>();
}

QString course(double degrees)
{
    return ecsUtils::bearingText(degrees, 1);
}

std::shared_ptr<ISdkManager> sdkManager()
{
    return App::GetInstance()->getSDKManager();
}

// The engine's routes manager for a pool task; logs what is missing.
IRoutesManager* routesManagerFor(std::shared_ptr<ISdkManager> const& sdk)
{
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "SDK manager is nullptr";
        return nullptr;
    }
    IRoutesManager* routes = sdk->routesManager();
    if (!routes)
        ECS_LOG_ERROR(ERROR) << "route manager is nullptr";
    return routes;
}

VoyageProcessor::Services applicationServices()
{
    VoyageProcessor::Services services;
    // Each lambda asks the application anew on every call, so the services follow its current
    // objects.
    services.settings = [] { return App::GetInstance()->GetSettings(); };
    services.ownShip = [] { return App::GetInstance()->GetOwnShip(); };
    services.findRoute = [](QString const& uid, std::shared_ptr<Route>& route) {
        Routes* routes = App::GetInstance()->GetRoutes();
        // True only when the route store exists, the lookup succeeds and it yields a non-null
        // route.
        return routes && routes->getRoute(uid, route) && route;
    };
    services.showMessage = [](QString const& text, int seconds) {
        gui::GuiShell* gui = App::GetInstance()->GetGui();
        if (gui)
            gui->addMessage(text, seconds);
        // Reports whether a GUI was there to show the text.
        return gui != nullptr;
    };
    services.showNotice = [](QString const& text) {
        gui::GuiShell* gui = App::GetInstance()->GetGui();
        if (gui)
            gui->showInformation(text);
        return gui != nullptr;
    };
    return services;
}
} // namespace

// Keyed by the start result; onVoyageActivated looks each result up here, and a result with no
// entry shows no message.
std::map<int, QString> const kVoyageStartTexts{
    {0, startText("Successful start of the route")},
    {1, startText("Failed to activate route: Internal error")},
    {2, startText("Failed to activate route: Internal error")},
    {3, startText("Failed to activate route: Incorrect route geometry")},
    {4, startText("Failed to activate route: Turning radius is out of limit")},
    {5, startText("Failed to activate route: Empty route")},
    {6, startText("Failed to activate route: Invalid arguments")},
    {7, startText("Failed to activate route: Another route activated")},
    {8, startText("Failed to activate route: No ship position")},
    {9, startText("Failed to activate route: No ownship speed")},
    {10, startText("Failed to activate route: No ownship course")},
    {11, startText("Failed to activate route: Uninitialized")},
    {12, startText("Failed to activate route: Cannot find route")},
    {13, startText("Failed to activate route: Internal error")},
    {14, startText("Failed to activate route: Tracking mode enabled")},
};

VoyageProcessor::VoyageProcessor(QObject* parent) : QObject(parent), m_services(applicationServices())
{
    // Registration lets IVoyageParametersSP travel through queued signal connections.
    qRegisterMetaType<IVoyageParametersSP>("IVoyageParametersSP");
    // The one-second interval serves both the start-up attempts and the tracking ticks.
    m_timer.setInterval(1000);
}

VoyageProcessor::~VoyageProcessor() = default;

void VoyageProcessor::setServices(Services services)
{
    m_services = std::move(services);
}

void VoyageProcessor::setOwnShip(vessel::OwnShip* ownShip)
{
    // Replaces only the own-ship service. The pointer is captured as given, without taking
    // ownership.
    m_services.ownShip = [ownShip] { return ownShip; };
}

vessel::OwnShip* VoyageProcessor::ownShip() const
{
    return m_services.ownShip ? m_services.ownShip() : nullptr;
}

bool VoyageProcessor::showMessage(QString const& text)
{
    // False when no message service is set or it had no GUI to show on.
    return m_services.showMessage && m_services.showMessage(text, kMessageSeconds);
}

void VoyageProcessor::initialize()
{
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
    using Key = settings::EcsSettings::E_EcsSettings;
    auto const onRouteAlertSettingChanged = [this](Key key, QVariant const& value) {
        if (key == Key::ROUTE_ALERT_TIME_TO_TURN)
            m_timeToTurnSeconds = value.toInt();
        else if (key == Key::ROUTE_ALERT_TIME_TO_TURN_IS_WARNING)
            m_turnAlertIsWarning = value.toBool();
        else if (key == Key::ROUTE_ALERT_TIME_DEVIATION_ERROR)
            m_deviationMinutes = value.toInt();
    };
    // Each key's present value is applied once before the handler is connected, so the members
    // hold the settings from the start and then follow later changes.
    for (Key key : {Key::ROUTE_ALERT_TIME_TO_TURN, Key::ROUTE_ALERT_TIME_TO_TURN_IS_WARNING,
                    Key::ROUTE_ALERT_TIME_DEVIATION_ERROR})
        onRouteAlertSettingChanged(key, ecs->getSetting(key));
    connect(ecs, &settings::EcsSettings::settingChanged, this, onRouteAlertSettingChanged);

    // m_alerts is assigned before clearAlerts and the key creation, which both go through
    // alerts().
    m_alerts = App::GetInstance()->getAlertsManager();
    // Voyage alerts left in the manager are removed before this run's keys are made.
    clearAlerts();
    if (std::shared_ptr<bam::IAlertsManager> manager = alerts()) {
        // The cross-track keys are made once and reused by every voyage.
        if (!m_xtdKey)
            m_xtdKey = manager->createAlertKey({}, wide(QString::fromStdString(kXTDErrorMnemonic)), kXtdAlertId);
        if (!m_predictedXtdKey)
            m_predictedXtdKey = manager->createAlertKey({}, wide(QString::fromStdString(kXTDPredictErrorMnemonic)),
                                                        kCautionAlertId);
    }
    // Runs before the grounding-check settings are read, so a missing grounding store does not
    // stop the start-up resume.
    activateRouteOnStart();

    settings::GroundingCheckSettings* groundCheck = settings->groundingCheckSettings();
    if (!groundCheck) {
        ECS_LOG_ERROR(ERROR) << "gcSettings is nullptr";
        return;
    }
    using GcKey = settings::GroundingCheckSettings::E_GroundingCheckSettings;
    auto const onCatzocInputChanged = [this](GcKey key, QVariant const& value) {
        if (key == GcKey::ALERT_USE_CATZOC_MANUAL_INPUT)
            m_catzocManualInput = value.toBool();
        else if (key == GcKey::ALERT_CATZOC_MANUAL_INPUT_VALUE)
            m_catzocManualValue = value.toDouble();
    };
    for (GcKey key : {GcKey::ALERT_USE_CATZOC_MANUAL_INPUT, GcKey::ALERT_CATZOC_MANUAL_INPUT_VALUE})
        onCatzocInputChanged(key, groundCheck->getSetting(key));
    connect(groundCheck, &settings::GroundingCheckSettings::settingChanged, this, onCatzocInputChanged);
}

// ---- Activation ----

bool VoyageProcessor::activateVoyage(std::shared_ptr<Route> route, unsigned int waypointIndex)
{
    if (m_voyage || !route)
        return false;
    // The route is copied, so later edits to the stored route do not change the monitored one.
    // While m_voyage is set, further calls return false.
    m_voyage = std::make_shared<Route>(*route);
    setIsVoyageStatusProcessing(true);
    QPointer<VoyageProcessor> const self(this);
    // The processor is held through a QPointer because the task may finish after it is destroyed.
    // Only a missing routes manager is reported from here.
    QtConcurrent::run(QThreadPool::globalInstance(), [self, voyage = m_voyage, waypointIndex] {
        IRoutesManager* routes = routesManagerFor(sdkManager());
        if (routes) {
            routes->startVoyage(voyage, waypointIndex);
            return;
        }
        reportTaskFailure(self, TaskFailure::Start);
    });
    return true;
}

bool VoyageProcessor::deactivateVoyage()
{
    // Returns true in every case; a refused stop reaches onTaskFailed.
    setIsVoyageStatusProcessing(true);
    QPointer<VoyageProcessor> const self(this);
    QtConcurrent::run(QThreadPool::globalInstance(), [self] {
        std::shared_ptr<ISdkManager> const sdk = sdkManager();
        IRoutesManager* routes = routesManagerFor(sdk);
        // A stop the engine refuses ends no voyage (event 37 does not come).
        if (routes && routes->stopVoyage())
            return;
        reportTaskFailure(self, TaskFailure::Stop);
    });
    return true;
}

void VoyageProcessor::restartVoyage(unsigned int waypointIndex)
{
    // The flag makes onVoyageDeactivated ignore the stop half of the restart.
    m_restartInProgress = true;
    setIsVoyageStatusProcessing(true);
    QPointer<VoyageProcessor> const self(this);
    QtConcurrent::run(QThreadPool::globalInstance(), [self, voyage = m_voyage, waypointIndex] {
        std::shared_ptr<ISdkManager> const sdk = sdkManager();
        IRoutesManager* routes = routesManagerFor(sdk);
        if (routes && routes->stopVoyage()) {
            routes->startVoyage(voyage, waypointIndex);
            return;
        }
        reportTaskFailure(self, TaskFailure::Restart);
    });
}

void VoyageProcessor::followStoredRoute(QString const& uid)
{
    followReplacedRoute(uid, uid);
}

void VoyageProcessor::followReplacedRoute(QString const& replaced, QString const& replacement)
{
    // Only the running voyage with a matching uid is followed; a change to any other route is
    // ignored.
    if (!m_voyage || !m_voyageActivated || replaced.toStdWString() != m_voyage->uid)
        return;
    if (m_statusProcessing) {
        // Only the latest pair is kept; it is taken up when the call in flight ends.
        m_pendingStoredRoute = {replaced, replacement};
        return;
    }
    std::shared_ptr<Route> stored;
    if (!m_services.findRoute || !m_services.findRoute(replacement, stored) || !stored)
        return;
    // The index is computed before m_voyage is replaced, because steeringIndexIn reads the old
    // route's waypoints.
    unsigned int const waypointIndex = steeringIndexIn(*stored);
    ECS_LOG(TRACE) << "Voyage " << replaced << " follows the stored route " << replacement << " from waypoint "
                   << waypointIndex;
    m_voyage = std::make_shared<Route>(*stored);
    // Its waypoint indexes are those of the route replaced.
    m_lastParameters.reset();
    m_followingStoredRoute = true;
    // restartVoyage captures m_voyage, so it must run after the copy above.
    restartVoyage(waypointIndex);
    emit voyageRouteChanged();
}

unsigned int VoyageProcessor::steeringIndexIn(Route const& stored) const
{
    std::optional<int> const steered = m_lastParameters ? attribute<int>(*m_lastParameters, 0) : std::nullopt;
    // A value missing, or outside the old route's waypoints, falls through to the nearest leg end.
    if (steered && *steered >= 0 && static_cast<std::size_t>(*steered) < m_voyage->waypoints.size()) {
        QGeoCoordinate const& target = m_voyage->waypoints[static_cast<std::size_t>(*steered)].position;
        // The first waypoint ends no leg; of two at the same place (a round voyage), the one
        // nearer in the order.
        std::optional<std::size_t> same;
        for (std::size_t i = 1; i < stored.waypoints.size(); ++i) {
            if (stored.waypoints[i].position.distanceTo(target) >= kSamePositionMetres)
                continue;
            auto const apart = [&](std::size_t index) { return std::abs(static_cast<long>(index) - *steered); };
            // Example: the old route steered to 3, and the stored route has that position at 3 and
            // at 7. Index 3 wins, apart 0 against 4. On equal distances the lower index stays,
            // since only a strictly smaller distance replaces it.
            if (!same || apart(i) < apart(*same))
                same = i;
        }
        if (same)
            return static_cast<unsigned int>(*same);
    }
    vessel::OwnShip* const ship = ownShip();
    std::optional<unsigned> const nearest = ship ? nearestLegEnd(stored.waypoints, ship->position()) : std::nullopt;
    // Without own ship or a nearest leg end, the voyage restarts from waypoint 0.
    return nearest.value_or(0);
}

void VoyageProcessor::endUnfollowedVoyage(QString const& reason)
{
    QString const name = m_voyage ? QString::fromStdWString(m_voyage->name) : QString();
    endVoyageSaying(tr("Route monitoring stopped: the saved route \"%1\" could not be monitored.").arg(name), reason);
}

void VoyageProcessor::endVoyageSaying(QString text, QString const& reason)
{
    // The reason follows the text after a space; an empty reason adds nothing.
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    ECS_LOG(INFO) << text;
    showMessage(text);
    endVoyage();
}

bool VoyageProcessor::voyageRouteStored() const
{
    std::shared_ptr<Route> stored;
    return m_voyage && m_services.findRoute && m_services.findRoute(QString::fromStdWString(m_voyage->uid), stored)
           && stored;
}

void VoyageProcessor::reportTaskFailure(QPointer<VoyageProcessor> const& processor, TaskFailure failure)
{
    // Posted with a queued call on the application object, so onTaskFailed runs on its thread. A
    // processor destroyed meanwhile leaves the QPointer null and the call is skipped.
    QMetaObject::invokeMethod(qApp, [processor, failure] {
        if (processor)
            processor->onTaskFailed(failure);
    }, Qt::QueuedConnection);
}

void VoyageProcessor::onTaskFailed(TaskFailure failure)
{
    switch (failure) {
    case TaskFailure::Start:
        // Dropping the copy lets activateVoyage accept another start. During start-up the failure
        // uses up one attempt.
        m_voyage.reset();
        if (m_startUpActivation)
            --m_startUpAttemptsLeft;
        break;
    case TaskFailure::Restart:
        m_restartInProgress = false;
        if (std::exchange(m_followingStoredRoute, false)) {
            // The engine keeps what it had, the route as it was before the save: stored no more.
            endUnfollowedVoyage(tr("The chart engine did not restart the voyage."));
            return;
        }
        // The engine kept the voyage it had: it stays active with its route.
        break;
    case TaskFailure::Stop:
        // The stop asked before the monitored route was deleted: the engine keeps its voyage, but
        // the bridge monitors no route that is not stored.
        if (m_voyageActivated && !voyageRouteStored()) {
            QString const name = m_voyage ? QString::fromStdWString(m_voyage->name) : QString();
            endVoyageSaying(tr("Route monitoring stopped: the route \"%1\" is no longer stored.").arg(name),
                            tr("The chart engine did not stop the voyage."));
            return;
        }
        break;
    }
    // The early returns above went through endVoyage, which clears the busy state and the pending
    // save itself.
    setIsVoyageStatusProcessing(false);
    takeUpPendingStoredRoute();
}

void VoyageProcessor::takeUpPendingStoredRoute()
{
    // A save or replacement of the monitored route while the engine was busy: the voyage still runs.
    if (auto const pending = std::exchange(m_pendingStoredRoute, {}); !pending.second.isEmpty())
        followReplacedRoute(pending.first, pending.second);
}

void VoyageProcessor::onVoyageActivated(StartVoyageResult result)
{
    // Both flags are read before they are reset, because the failure path below depends on them.
    bool const wasRestart = m_restartInProgress;
    bool const followedStoredRoute = std::exchange(m_followingStoredRoute, false);
    m_restartInProgress = false;
    setIsVoyageStatusProcessing(false);
    if (result == VoyageStarted) {
        m_startUpActivation = false;
        setIsVoyageActivated(true);
        startTrackingVoyage();
        if (m_voyage)
            storeActiveRoute(QString::fromStdWString(m_voyage->uid), QString::fromStdWString(m_voyage->name));
        takeUpPendingStoredRoute();
        return;
    }
    auto const text = kVoyageStartTexts.find(result);
    // A failed restart onto a stored route ends the running voyage, with the start text as the
    // reason.
    if (wasRestart && followedStoredRoute && m_voyageActivated) {
        endUnfollowedVoyage(text != kVoyageStartTexts.end() ? text->second : QString());
        return;
    }
    if (text != kVoyageStartTexts.end())
        showMessage(text->second);
    if (m_startUpActivation)
        --m_startUpAttemptsLeft;
    if (m_voyageActivated) {
        // After a restart the engine has ended the old voyage and refused the new start; a
        // refusal nobody asked for leaves the running voyage alone.
        if (wasRestart)
            endVoyage();
        return;
    }
    // Emitted directly because the state is already false, and setIsVoyageActivated would not
    // announce the failed start.
    emit isVoyageActivatedChanged(false);
    m_voyage.reset();
}

void VoyageProcessor::onVoyageDeactivated()
{
    // The stop half of a restart also deactivates; the voyage continues through the start that
    // follows.
    if (m_restartInProgress)
        return;
    endVoyage();
}

void VoyageProcessor::endVoyage()
{
    m_followingStoredRoute = false;
    m_pendingStoredRoute = {};
    setIsVoyageStatusProcessing(false);
    stopTrackingVoyage();
    setIsVoyageActivated(false);
    m_voyage.reset();
    m_lastParameters.reset();
    // Clearing the stored id stops the next start from resuming this voyage.
    storeActiveRoute({}, {});
    // m_alerts is refreshed before the voyage alerts are removed.
    m_alerts = App::GetInstance()->getAlertsManager();
    removeVoyageAlerts();
}

void VoyageProcessor::storeActiveRoute(QString const& uid, QString const& name)
{
    settings::Settings* settings = m_services.settings ? m_services.settings() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::CommonData* common = settings->commonData();
    if (!common) {
        ECS_LOG_ERROR(ERROR) << "commonData is nullptr";
        return;
    }
    common->setCommonData(settings::CommonData::ACTIVATED_ROUTE_ID, uid);
    common->setCommonData(settings::CommonData::ACTIVATED_ROUTE_NAME, name);
}

void VoyageProcessor::activateRouteOnStart()
{
    settings::Settings* settings = m_services.settings ? m_services.settings() : nullptr;
    settings::CommonData* common = settings ? settings->commonData() : nullptr;
    if (!common)
        return;
    QString const uid = common->getCommonData(settings::CommonData::ACTIVATED_ROUTE_ID).toString();
    if (uid.isEmpty())
        return;
    ECS_LOG(TRACE) << "Voyage " << uid << " is active";
    m_startUpActivation = true;
    m_startUpAttemptsLeft = kStartUpAttempts;
    m_startUpRouteMissing = false;
    // Dropping this object's earlier connections keeps a single handler on the shared timer.
    m_timer.disconnect(this);
    // Each tick makes one attempt, until tracking starts or endStartUpActivation stops the timer.
    connect(&m_timer, &QTimer::timeout, this, [this, uid] { activateOnStartAttempt(uid); });
    m_timer.start();
}

void VoyageProcessor::activateOnStartAttempt(QString const& uid)
{
    // No attempt is made while a start is in flight; its result decides the next step.
    if (m_statusProcessing)
        return;
    // Example: with three attempts and the route missing every tick, the count goes 3, 2, 1, 0
    // over three ticks, and the fourth tick gives up. A failed start counts down through
    // onTaskFailed or onVoyageActivated instead.
    if (m_startUpAttemptsLeft <= 0) {
        ECS_LOG(TRACE) << "Failed to activate voyage " << uid;
        // A route no longer stored is told where the officer reads it, not in a message that
        // folds away while the start-up notices cover the window.
        if (!m_startUpRouteMissing)
            showMessage(tr("Failed to activate existing route"));
        else if (m_services.showNotice)
            m_services.showNotice(missingStartUpRouteText());
        endStartUpActivation();
        setIsVoyageActivated(false);
        return;
    }
    ECS_LOG(TRACE) << "Try to activate voyage " << uid << " attempt " << m_startUpAttemptsLeft;
    std::shared_ptr<Route> route;
    // Recomputed at every attempt, so the give-up text reflects only the last attempt.
    m_startUpRouteMissing = !m_services.findRoute || !m_services.findRoute(uid, route) || !route;
    if (m_startUpRouteMissing) {
        --m_startUpAttemptsLeft;
        return;
    }
    activateVoyage(route, 0);
}

QString VoyageProcessor::missingStartUpRouteText() const
{
    settings::Settings* settings = m_services.settings ? m_services.settings() : nullptr;
    settings::CommonData* common = settings ? settings->commonData() : nullptr;
    QString const name =
        common ? common->getCommonData(settings::CommonData::ACTIVATED_ROUTE_NAME).toString() : QString();
    // Kept since the route's name is stored with its key; an older record has the key alone.
    if (name.isEmpty())
        return tr("Failed to activate existing route: the route monitored before the last shutdown is no longer "
                  "stored. Route monitoring is off.");
    return tr("Failed to activate existing route: the route \"%1\" monitored before the last shutdown is no "
              "longer stored. Route monitoring is off.")
        .arg(name);
}

void VoyageProcessor::endStartUpActivation()
{
    m_startUpActivation = false;
    // Stops the retries and detaches their handler from the shared timer.
    m_timer.stop();
    m_timer.disconnect(this);
}

// ---- Tracking ----

void VoyageProcessor::startTrackingVoyage()
{
    // Clearing the start-up flag here means later start failures no longer use up attempts.
    stopTrackingVoyage();
    m_startUpActivation = false;
    m_timer.disconnect(this);
    // Replaces any start-up attempt handler, so no further attempt runs once tracking begins.
    connect(&m_timer, &QTimer::timeout, this, &VoyageProcessor::trackVoyage);
    m_timer.start();
}

void VoyageProcessor::stopTrackingVoyage()
{
    if (m_timer.isActive())
        m_timer.stop();
}

int VoyageProcessor::catzocAccuracy(int catzoc, bool manualInput, double manualValue)
{
    static constexpr int kAccuracy[] = {0, 5, 20, 50, 500, 500};
    // Example: catzoc 3 with manual input on and 35.7 returns 35. Catzoc 2 returns 20 whatever the
    // input. Values outside 0 to 5 with manual input off, such as 6, return 1000.
    if (catzoc > 2 && manualInput)
        return static_cast<int>(manualValue);
    if (catzoc >= 0 && catzoc <= 5)
        return kAccuracy[catzoc];
    return 1000;
}

std::shared_ptr<VoyagePredictParameters> VoyageProcessor::getPredictParameters() const
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk nullptr";
        return {};
    }
    IGroundCheckManager* groundCheck = sdk->groundCheckManager();
    if (!groundCheck) {
        ECS_LOG_ERROR(ERROR) << "gc nullptr";
        return {};
    }
    vessel::OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
        return {};
    }
    // Stays 6 when getCatzoc gives nothing, which leads to 1000 unless manual input is on.
    int catzoc = 6;
    std::shared_ptr<IChartObject> area;
    groundCheck->getCatzoc(ship->position(), area, catzoc);
    int const accuracy = catzocAccuracy(catzoc, m_catzocManualInput, m_catzocManualValue);

    auto prediction = std::make_shared<VoyagePredictParameters>();
    double length = 0.0;
    // Zone length and width keep their defaults when own ship cannot give them for this accuracy.
    if (ship->getManeurZoneLength(accuracy, length))
        prediction->maneurZoneLength = length;
    double width = 0.0;
    if (ship->getManeurZoneWidth(accuracy, width))
        prediction->maneurZoneWidth = width;
    // SOG when known, else STW. Example: 12 at 6 deviation minutes gives a predicted run of 1.2 in
    // the speed's distance unit; with both unknown, the run keeps its default.
    double const speed = std::isnan(ship->sog()) ? ship->stw() : ship->sog();
    if (!std::isnan(speed))
        prediction->predictedRun = speed * m_deviationMinutes / 60.0;
    prediction->cog = ship->cog();
    prediction->heading = ship->hdg();
    prediction->position = ship->position();
    return prediction;
}

void VoyageProcessor::trackVoyage()
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk)
        return;
    IRoutesManager* routes = sdk->routesManager();
    if (!routes) {
        ECS_LOG_ERROR(ERROR) << "routes manager is nullptr";
        return;
    }
    // m_lastParameters is filled in place. On failure nothing is emitted and the alerts keep their
    // state for this tick.
    if (!routes->calculateVoyageParameters(getPredictParameters(), m_lastParameters))
        return;
    // The same parameters are later read by steeringIndexIn when a stored route replaces the
    // voyage.
    emit voyageParametersChanged(m_lastParameters);
    processTurningAlerts(m_lastParameters);
    processXTDErrorAlerts(m_lastParameters);
    processActiveEventMarks(m_lastParameters);
}

bool VoyageProcessor::findEventMark(unsigned int index, RouteEventMark& mark) const
{
    if (!m_voyage)
        return false;
    unsigned int count = 0;
    for (Waypoint const& waypoint : m_voyage->waypoints) {
        // Marks are counted across waypoints in order. Example: with 2, 0 and 3 marks, index 3
        // skips the first two, finds none at the second waypoint, and returns mark 1 of the third.
        // The check after adding keeps index - count from going below zero.
        if (index - count < waypoint.eventMarks.size()) {
            mark = waypoint.eventMarks[index - count];
            return true;
        }
        count += static_cast<unsigned int>(waypoint.eventMarks.size());
        if (count > index)
            return false;
    }
    return false;
}

// ---- Alerts ----

std::shared_ptr<bam::IAlertKey> VoyageProcessor::turnKey(bam::IAlertsManager& manager,
                                                         std::string const& mnemonic) const
{
    // The identifier follows the setting at the moment the key is made, so a changed setting
    // applies to the next key.
    return manager.createAlertKey({}, wide(QString::fromStdString(mnemonic)),
                                  m_turnAlertIsWarning ? kWarningAlertId : kCautionAlertId);
}

void VoyageProcessor::processTurningAlerts(IVoyageParametersSP parameters)
{
    std::shared_ptr<bam::IAlertsManager> const manager = alerts();
    if (!manager || !parameters)
        return;
    std::optional<bool> const wheelOverReached = attribute<bool>(*parameters, 17);
    // With no value for this attribute, both turn alerts stay as they are.
    if (!wheelOverReached)
        return;
    int const priority = m_turnAlertIsWarning ? kWarning : kCaution;
    if (*wheelOverReached) {
        // Raised once per wheel-over; the key stays until the ship is past the line.
        if (m_turnKey)
            return;
        if (m_approachingTurnKey) {
            manager->remove(m_approachingTurnKey);
            m_approachingTurnKey.reset();
        }
        std::optional<double> const legCourse = attribute<double>(*parameters, 11);
        if (!legCourse)
            return;
        m_turnKey = turnKey(*manager, kTurnAlertMnemonic);
        // The alert strip shows the text: the abbreviation of the title is spelt out there.
        QString const title = QStringLiteral("WOL: %1").arg(course(*legCourse));
        manager->raise(m_turnKey, priority, 0, wide(title),
                       wide(tr("Wheel-over line: turn on course %1°").arg(course(*legCourse))),
                       wide(tr("Turn on course %1").arg(course(*legCourse))));
        return;
    }
    // Whenever the line is not reached, the turn alert is ended and its key dropped, so the next
    // line raises a new one.
    manager->end(m_turnKey);
    m_turnKey.reset();
    // The time to the line, as the Route page reads it: the waypoint lies beyond it by the turn.
    vessel::OwnShip* const ship = ownShip();
    std::optional<qint64> const toLine =
        secondsToWheelOver(*parameters, ship ? ship->sog() : std::numeric_limits<double>::quiet_NaN());
    std::optional<int> const steeredTo = attribute<int>(*parameters, 0);
    std::optional<int> const lastWaypoint = attribute<int>(*parameters, 21);
    if (!toLine || !steeredTo || !lastWaypoint)
        return;
    // Example: with 300 s set, 300 s to the line ends the approaching alert and 299 s keeps it.
    if (*toLine >= m_timeToTurnSeconds) {
        manager->end(m_approachingTurnKey);
        m_approachingTurnKey.reset();
        return;
    }
    // No approaching alert when steeredTo equals lastWaypoint; an alert already standing is left
    // as is.
    if (*steeredTo == *lastWaypoint)
        return;
    std::optional<double> const nextCourse = attribute<double>(*parameters, 29);
    if (!nextCourse)
        return;
    if (!m_approachingTurnKey)
        m_approachingTurnKey = turnKey(*manager, kTwolAlertMnemonic);
    // Raised again at every tick while it stands, so that the minutes it names stay those left to
    // the line (whole minutes begun; the manager announces only a changed text). Under a minute
    // still reads "1 min".
    qint64 const minutesLeft = std::max<qint64>(1, *toLine / 60 + (*toLine % 60 != 0));
    QString const minutes = QString::number(minutesLeft);
    QString const title = QStringLiteral("WOL: %1, %2 min").arg(course(*nextCourse), minutes);
    manager->raise(m_approachingTurnKey, priority, 0, wide(title),
                   wide(tr("Wheel-over line in %2 min: next course %1°").arg(course(*nextCourse), minutes)),
                   wide(tr("Turn on course: %1° in %2 min").arg(course(*nextCourse), minutes)));
}

void VoyageProcessor::processXTDErrorAlerts(IVoyageParametersSP parameters)
{
    std::shared_ptr<bam::IAlertsManager> const manager = alerts();
    if (!manager || !parameters)
        return;
    std::optional<bool> const within = attribute<bool>(*parameters, 36);
    if (!within)
        return;
    if (!*within) {
        // Outside the limit, the alarm is raised on each tick and the predicted caution is ended,
        // so only the alarm stands.
        manager->raise(m_xtdKey, kAlarm, 0, L"XTD Limit Err.", L"XTD Limit Error", wide(tr("XTD Limit error")));
        manager->end(m_predictedXtdKey);
        return;
    }
    manager->end(m_xtdKey);
    std::optional<bool> const predictedWithin = attribute<bool>(*parameters, 37);
    if (!predictedWithin)
        return;
    if (*predictedWithin) {
        manager->end(m_predictedXtdKey);
        return;
    }
    // query keeps the caution from being raised again on each tick while it stands. The text names
    // the set deviation minutes, not a computed time.
    if (manager->query(m_predictedXtdKey))
        return;
    QString const minutes = QString::number(m_deviationMinutes);
    manager->raise(m_predictedXtdKey, kCaution, 0, L"XTD Limit", wide(QStringLiteral("XTD Limit: %1 min.").arg(minutes)),
                   wide(tr("XTD Limit error in %1 min.").arg(minutes)));
}

void VoyageProcessor::processActiveEventMarks(IVoyageParametersSP parameters)
{
    std::shared_ptr<bam::IAlertsManager> const manager = alerts();
    if (!manager || !parameters)
        return;
    std::vector<std::uint64_t> active;
    parameters->getActiveEventMarks(active);
    for (std::uint64_t const flatIndex : active) {
        // The flat index is narrowed to 32 bits to match findEventMark and the map key.
        auto const index = static_cast<std::uint32_t>(flatIndex);
        RouteEventMark mark;
        // A mark that already holds a key is skipped, so each active mark is raised once. A failed
        // key or raise leaves no entry and is tried again next tick.
        if (!findEventMark(index, mark) || m_eventMarkKeys.count(index))
            continue;
        std::shared_ptr<bam::IAlertKey> key =
            manager->createAlertKey({}, wide(kActiveEventMarkMnemonic + QString::number(mark.id)), kWarningAlertId);
        if (!key) {
            ECS_LOG_ERROR(ERROR) << "Failed to create voyage event mark alert key";
            continue;
        }
        QString const description = QString::fromStdWString(mark.description);
        if (!manager->raise(key, kWarning, 1, L"Event point", L"Event point: " + mark.description,
                            wide(tr("Event point: %1").arg(description)))) {
            ECS_LOG_ERROR(ERROR) << "Failed to raise voyage event mark alert";
            continue;
        }
        m_eventMarkKeys.emplace(index, std::move(key));
    }
    // Marks no longer reported active have their alerts ended and their keys dropped, so a mark
    // that becomes active again is raised anew.
    for (auto entry = m_eventMarkKeys.begin(); entry != m_eventMarkKeys.end();) {
        if (std::find(active.begin(), active.end(), std::uint64_t(entry->first)) != active.end()) {
            ++entry;
            continue;
        }
        manager->end(entry->second);
        entry = m_eventMarkKeys.erase(entry);
    }
}

void VoyageProcessor::clearAlerts()
{
    std::shared_ptr<bam::IAlertsManager> const manager = alerts();
    if (!manager)
        return;
    std::string const mnemonics[] = {kTurnAlertMnemonic, kTwolAlertMnemonic, kXTDErrorMnemonic,
                                     kXTDPredictErrorMnemonic};
    for (std::shared_ptr<bam::IAlert> const& alert : manager->getAlerts(std::string())) {
        std::shared_ptr<bam::IAlertKey> const key = alert ? alert->alertKey() : nullptr;
        if (!key) {
            ECS_LOG_ERROR(ERROR) << "failed to get key";
            continue;
        }
        QString const mnemonic = QString::fromStdWString(key->name());
        bool const voyageAlert = std::find(std::begin(mnemonics), std::end(mnemonics), mnemonic.toStdString())
                                 != std::end(mnemonics);
        // Example: "ActiveVoyageEvent_7" splits on '_' into exactly two parts.
        bool const eventMarkAlert = mnemonic.contains(kActiveEventMarkMnemonic) && mnemonic.split('_').size() == 2;
        if (voyageAlert || eventMarkAlert)
            manager->remove(key);
    }
}

void VoyageProcessor::removeVoyageAlerts()
{
    std::shared_ptr<bam::IAlertsManager> const manager = alerts();
    if (!manager)
        return;
    // Both cross-track keys are kept after removal, since initialize creates them only once; turn
    // and event-mark keys are recreated as needed.
    for (auto const* key : {&m_approachingTurnKey, &m_turnKey, &m_xtdKey, &m_predictedXtdKey})
        manager->remove(*key);
    // A turn key kept into the next voyage would read as its alert standing and hold back that
    // voyage's first turn alerts.
    m_approachingTurnKey.reset();
    m_turnKey.reset();
    for (auto const& entry : m_eventMarkKeys)
        manager->remove(entry.second);
    m_eventMarkKeys.clear();
}

// ---- Properties ----

void VoyageProcessor::setIsVoyageActivated(bool newIsVoyageActivated)
{
    if (newIsVoyageActivated == m_voyageActivated)
        return;
    m_voyageActivated = newIsVoyageActivated;
    emit isVoyageActivatedChanged(newIsVoyageActivated);
}

void VoyageProcessor::setIsVoyageStatusProcessing(bool newIsVoyageStatusProcessing)
{
    if (newIsVoyageStatusProcessing == m_statusProcessing)
        return;
    m_statusProcessing = newIsVoyageStatusProcessing;
    emit isVoyageStatusProcessingChanged();
}

void VoyageProcessor::setVoyage(std::shared_ptr<Route const> const& route)
{
    // The route is copied. A null route clears the last parameters and marks no voyage active.
    // Tracking is not started here.
    m_voyage = route ? std::make_shared<Route>(*route) : nullptr;
    if (!m_voyage)
        m_lastParameters.reset();
    setIsVoyageActivated(m_voyage != nullptr);
}

void VoyageProcessor::setLastVoyageParameters(IVoyageParametersSP parameters)
{
    m_lastParameters = std::move(parameters);
}

} // namespace velmora::ecs::voyage
