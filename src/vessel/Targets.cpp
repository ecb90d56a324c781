/*
 * Keeps the operator's target selection across AIS, ARPA and radio-station targets, and sets the
 * engine's selection marks to match it. It also offers AIS activation at the clicked target,
 * resets past tracks and sends radar tracker requests built from a clicked position. The selection
 * lives in m_selectedTarget behind m_selectionMutex. selectTarget removes the old mark through
 * clearSelection, stores the new target through selectTargetInt (which emits targetSelected with
 * the type and a 32-bit id) and then marks it through the handler for its type. Settings, own
 * ship, radio station and scene come from explicit setters or else from App. The constructor
 * starts a worker thread running asyncProcessTargets, and stopWatch (also run by the destructor)
 * stops and joins it.
 */
#include "Targets.h"

#include "OwnShip.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "RadioStationTargets.h"
#include "settings/Settings.h"

#include <velmora/radar/IRadarPlugin.h>
#include <velmora/sdk/ISdk.h>

#include <QGeoCoordinate>
#include <QPointF>
#include <QtQml>

#include <cmath>
#include <set>

using namespace velmora::logger;

namespace velmora::ecs::vessel {

namespace {
// An attribute read from an AIS target that the engine reports active; onAISClicked makes its
// offer for such a target only when this attribute reads true.
constexpr int kActivatedAttribute = 52411;
// Point conversion of a scene from geographic (x longitude, y latitude) to screen pixels.
constexpr int kGeoToScreen = 5;

// The 32-bit form of a target id under which the views know a target.
int foidOf(unsigned long id)
{
    // Keeps the low 32 bits and reinterprets them as a signed int. For example, 4294967301 (2^32 +
    // 5) gives 5, and 4294967295 gives -1.
    return static_cast<int>(static_cast<std::uint32_t>(id));
}
} // namespace

Targets::Targets(QObject* parent)
    : QObject(parent), m_app(App::GetInstance()), m_sceneAccess(settings::ChartSceneUpdater::appSceneAccess())
{
    // Registration happens once per process even when several instances are built. As an
    // uncreatable type, QML can refer to it but cannot construct it.
    static std::once_flag registered;
    std::call_once(registered, [] { qmlRegisterUncreatableType<Targets>("vlm.targets", 1, 0, "Targets", QString()); });
    // The worker is started last, after every member is initialised, because it runs on this
    // object.
    m_worker = std::make_unique<std::thread>(&Targets::asyncProcessTargets, this);
}

Targets::~Targets()
{
    // The worker runs on this object, so it must be joined before the members are destroyed.
    stopWatch();
}

void Targets::stopWatch()
{
    {
        // m_running is changed under the worker mutex before the notify, so a worker that checks
        // it under the same mutex and then waits on m_wakeUp cannot miss the change.
        std::lock_guard lock(m_workerMutex);
        m_running = false;
    }
    m_wakeUp.notify_all();
    // On a second call the thread is already joined and no longer joinable, so nothing happens.
    if (m_worker && m_worker->joinable())
        m_worker->join();
}

settings::Settings* Targets::settingsStore() const
{
    // An explicitly set store takes precedence, then App's; the result is null when neither
    // exists.
    if (settings::Settings* settings = m_settings)
        return settings;
    return m_app ? m_app->GetSettings() : nullptr;
}

OwnShip* Targets::ownShip() const
{
    if (m_ownShip)
        return m_ownShip;
    return m_app ? m_app->GetOwnShip() : nullptr;
}

RadioStationTargets* Targets::radioStation() const
{
    if (m_radioStation)
        return m_radioStation;
    return m_app ? m_app->radioStationTargets() : nullptr;
}

ISDKScene* Targets::mainSdkScene(char const* noScene) const
{
    // noScene is the caller's own log text for a missing main scene item.
    if (!m_sceneAccess.gui || !m_sceneAccess.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* scene = m_sceneAccess.sceneItem ? m_sceneAccess.sceneItem(QStringLiteral("main")) : nullptr;
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << noScene;
        return nullptr;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return sdkScene;
}

std::shared_ptr<ISdkManager> Targets::sdkManager() const
{
    return m_app ? m_app->getSDKManager() : nullptr;
}

// The sdk out-parameter holds the engine, so the returned manager stays alive while the caller
// uses it.
IAisManager* Targets::aisManager(std::shared_ptr<ISdkManager>& sdk) const
{
    sdk = sdkManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return nullptr;
    }
    IAisManager* ais = sdk->getAisManager();
    if (!ais)
        ECS_LOG_ERROR(ERROR) << "ais sdk is nullptr";
    return ais;
}

std::shared_ptr<ITarget> Targets::getSelectedTarget() const
{
    std::lock_guard lock(m_selectionMutex);
    return m_selectedTarget;
}

// Returns the selected target's type (the codes handled below: 0 AIS, 1 ARPA, 2 radio station), or
// -1 when nothing is selected.
int Targets::isTargetSelected() const
{
    std::shared_ptr<ITarget> const selected = getSelectedTarget();
    return selected ? selected->getType() : -1;
}

// The target is stored under the lock, and the signal is emitted after the lock is released. A
// target whose getId fails is stored, but no signal is emitted.
void Targets::selectTargetInt(std::shared_ptr<ITarget> target)
{
    {
        std::lock_guard lock(m_selectionMutex);
        m_selectedTarget = target;
    }
    if (!target) {
        emit targetSelected(-1, 0);
        return;
    }
    unsigned long id = 0;
    if (target->getId(id))
        emit targetSelected(target->getType(), foidOf(id));
}

// Compares shared pointers by object identity, so only that same object is cleared, not an equal
// target.
void Targets::dropSelectionIf(std::shared_ptr<ITarget> const& checked)
{
    {
        std::lock_guard lock(m_selectionMutex);
        if (m_selectedTarget != checked)
            return;
        m_selectedTarget.reset();
    }
    emit targetSelected(-1, 0);
}

// Removes the engine mark through the manager for the selected type and then drops the selection.
// It returns false, keeping the selection, when there is no sdk, no selection, no id, a missing
// manager or type -1. Other types drop the selection without removing a mark.
bool Targets::clearSelection()
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return false;
    }
    std::shared_ptr<ITarget> const selected = getSelectedTarget();
    unsigned long id = 0;
    if (!selected || !selected->getId(id))
        return false;
    switch (selected->getType()) {
    case 1:
        if (IArpaManager* arpa = sdk->getArpaManager()) {
            arpa->setTargetSelected(id, false);
            break;
        }
        ECS_LOG_ERROR(ERROR) << "arpa_sdk is nullptr";
        return false;
    case 0:
        if (IAisManager* ais = sdk->getAisManager()) {
            ais->setTargetSelected(id, false);
            break;
        }
        ECS_LOG_ERROR(ERROR) << "ais sdk is nullptr";
        return false;
    case 2:
        if (RadioStationTargets* handler = radioStation()) {
            handler->setTargetSelection(selected, false);
            break;
        }
        ECS_LOG_ERROR(ERROR) << "uswHandler is nullptr";
        return false;
    case -1:
        return false;
    default:
        break;
    }
    selectTargetInt(nullptr);
    return true;
}

void Targets::selectTarget(std::shared_ptr<ITarget> target)
{
    // A null target drops the stored selection without removing any engine mark.
    if (!target) {
        selectTargetInt(nullptr);
        return;
    }
    emit setAISActivateVisible(false, 0, 0, 0, false);
    // Clicking the target that is already selected toggles it off. If that clear fails, the code
    // falls through and selects the target again.
    if (target->isEqual(getSelectedTarget()) && clearSelection())
        return;
    clearSelection();
    selectTargetInt(target);
    switch (target->getType()) {
    case 0: onAISClicked(true); break;
    case 1: onArpaClicked(true); break;
    case 2: onUSWClicked(true); break;
    default: break;
    }
}

// Always marks the selected target in the AIS manager. In quiet mode it stops there; otherwise it
// shows the activation offer at the target's screen point for the selected target.
void Targets::onAISClicked(bool quiet)
{
    std::shared_ptr<ISdkManager> sdk;
    IAisManager* ais = aisManager(sdk);
    if (!ais)
        return;
    std::shared_ptr<ITarget> const selected = getSelectedTarget();
    unsigned long id = 0;
    if (!selected || !selected->getId(id))
        return;
    ais->setTargetSelected(id, true);
    ais->onTargetSelected(id);
    if (quiet)
        return;

    bool active = false;
    if (!ais->getTargetActivation(id, active))
        return;
    ISDKScene* scene = mainSdkScene("main scene is nullptr");
    QGeoCoordinate position;
    if (!scene || !selected->getPosition(position))
        return;
    QPointF point(position.longitude(), position.latitude());
    if (!scene->convertPoint(kGeoToScreen, point))
        return;
    int const x = static_cast<int>(point.x());
    int const y = static_cast<int>(point.y());
    int const foid = foidOf(id);
    if (active) {
        QVariant activated;
        if (!selected->getAttributeValue(kActivatedAttribute, activated) || !activated.canConvert<bool>()
            || !activated.toBool())
            return;
    }
    // Records the full id behind the offered 32-bit id so that setTargetActive can act on it.
    m_offeredId = id;
    m_offeredFoid = foid;
    m_offerMade = true;
    emit setAISActivateVisible(!active, x, y, foid, true);
}

void Targets::onArpaClicked(bool)
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return;
    }
    IArpaManager* arpa = sdk->getArpaManager();
    if (!arpa) {
        ECS_LOG_ERROR(ERROR) << "arpa_sdk is nullptr";
        return;
    }
    std::shared_ptr<ITarget> const selected = getSelectedTarget();
    unsigned long id = 0;
    if (!selected || !selected->getId(id))
        return;
    arpa->setTargetSelected(id, true);
    arpa->onTargetSelected(id);
}

void Targets::onUSWClicked(bool)
{
    RadioStationTargets* handler = radioStation();
    if (!handler) {
        ECS_LOG_ERROR(ERROR) << "uswHandler is nullptr";
        return;
    }
    std::shared_ptr<ITarget> const selected = getSelectedTarget();
    unsigned long id = 0;
    if (selected && selected->getId(id))
        handler->setTargetSelection(selected, true);
}

void Targets::setTargetActive(int foid, bool active)
{
    std::shared_ptr<ISdkManager> sdk;
    IAisManager* ais = aisManager(sdk);
    if (!ais)
        return;
    // The views know a target by its id cut to 32 bits, which loses the synthetic and ASM flags:
    // the answer to an offer acts on the full id the offer was made for.
    unsigned long id = m_offerMade && foid == m_offeredFoid
        ? m_offeredId
        : static_cast<unsigned long>(static_cast<std::int64_t>(foid));
    // When no offer matches, the int is widened back by sign extension; for example, foid 5 gives
    // id 5.
    ais->setTargetActivation(id, active);
}

// AIS tracks are reset first. If the ARPA manager is missing, those resets remain done and the
// method returns false.
bool Targets::resetTargetsPastTrack()
{
    std::shared_ptr<ISdkManager> sdk;
    IAisManager* ais = aisManager(sdk);
    if (!ais)
        return false;
    TargetList targets;
    ais->getTargets(targets, nullptr);
    for (std::shared_ptr<ITarget> const& target : targets)
        target->resetPastTrack();
    IArpaManager* arpa = sdk->getArpaManager();
    if (!arpa) {
        ECS_LOG_ERROR(ERROR) << "arpa sdk is nullptr";
        return false;
    }
    targets.clear();
    arpa->getTargets(targets, nullptr);
    for (std::shared_ptr<ITarget> const& target : targets)
        target->resetPastTrack();
    return true;
}

// Fills info with the clicked position, its geodesic distance from own ship and its bearings; the
// relative bearing is the true bearing minus the heading, folded by normalizeAngle. It fails on a
// NaN heading. sceneScale stays 0 when scale() does not set it.
bool Targets::createTrackerData(QGeoCoordinate const& pos, double searchRadius, ClickedPosInfo& info) const
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk)
        return false;
    OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "component is nullptr";
        return false;
    }
    ISDKScene* scene = mainSdkScene("scene is nullptr");
    if (!scene)
        return false;
    double sceneScale = 0;
    scene->scale(sceneScale);
    QGeoCoordinate const shipPosition = ship->position();
    double const heading = ship->hdg();
    if (std::isnan(heading)) {
        ECS_LOG_ERROR(ERROR) << "hdg is not valid";
        return false;
    }
    double distance = 0;
    double azimuthFrom = 0;
    double azimuthTo = 0;
    if (!sdk->inverseGeodesic(QGeoCoordinate(shipPosition.latitude(), shipPosition.longitude()),
                              QGeoCoordinate(pos.latitude(), pos.longitude()), distance, azimuthFrom, azimuthTo)) {
        ECS_LOG_ERROR(ERROR) << "failed to calculate inverse gc";
        return false;
    }
    info.latitude = pos.latitude();
    info.longitude = pos.longitude();
    info.distance = distance;
    info.trueBearing = ecsUtils::normalizeAngle(azimuthFrom);
    info.relativeBearing = ecsUtils::normalizeAngle(info.trueBearing - ecsUtils::normalizeAngle(heading));
    info.sceneScale = sceneScale;
    info.searchRadius = searchRadius;
    return true;
}

bool Targets::aquireTrackerTarget(QGeoCoordinate const& pos, double searchRadius)
{
    // Snapshots the existing track ids so that the track created by the request can be recognised
    // afterwards.
    std::set<unsigned long> known;
    for (std::shared_ptr<ITarget> const& track : arpaTracks()) {
        unsigned long id = 0;
        if (track->getId(id))
            known.insert(id);
    }
    if (!sendTrackerRequest(&IRadarPlugin::acquireTrackerTarget, pos, searchRadius))
        return false;
    // The officer acquires a track to watch it: its card shows at once.
    for (std::shared_ptr<ITarget> const& track : arpaTracks()) {
        unsigned long id = 0;
        // Selects the first track whose id was not in the snapshot. When no new id appears,
        // nothing is selected, but the method still returns true.
        if (track->getId(id) && !known.count(id)) {
            selectTarget(track);
            break;
        }
    }
    return true;
}

TargetList Targets::arpaTracks() const
{
    TargetList tracks;
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    // The list is empty without an sdk or an ARPA manager.
    if (IArpaManager* arpa = sdk ? sdk->getArpaManager() : nullptr)
        arpa->getTargets(tracks, nullptr);
    return tracks;
}

bool Targets::cancelTrackerTarget(QGeoCoordinate const& pos, double searchRadius)
{
    return sendTrackerRequest(&IRadarPlugin::cancelTrackerTarget, pos, searchRadius);
}

bool Targets::sendTrackerRequest(TrackerRequest request, QGeoCoordinate const& pos, double searchRadius)
{
    std::shared_ptr<IRadarPlugin> const radar = m_app ? m_app->getRadarPlugin() : nullptr;
    if (!radar) {
        ECS_LOG_ERROR(ERROR) << "radarPlugin in nullptr";
        return false;
    }
    ClickedPosInfo info;
    if (!createTrackerData(pos, searchRadius, info))
        return false;
    // request is a pointer to an IRadarPlugin member, so acquire and cancel share this path. It
    // fails without a radar plugin or when createTrackerData fails.
    return ((*radar).*request)(-1, info);
}

} // namespace velmora::ecs::vessel
