/*
 * Drives the search-and-rescue page and the person-overboard (POB) mark. The commence point comes
 * from own ship, the stored POB position, a typed entry or a chart pick, and each take records its
 * origin and time for commenceSource. The search area is edited on the chart through the geometry
 * edit layer and the window's interaction state machine, and only saveEditSearchArea commits the
 * edited copy. While nothing is being edited, the SAR layer mirrors the commence point and, for
 * the parallel track pattern only, the area. Activation and deactivation update the POB state in
 * turn across the own ship manager's mark, m_isMOBActive, the ECS settings and the alert.
 */
#include "SARModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"
#include "core/ChartWindow.h"
#include "core/InteractionStates.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "voyage/Routes.h"
#include "vessel/OwnShip.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sdk/ISdk.h>

#include <QDateTime>

#include <ctime>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Layer ids passed to the chart scene's getLayer, followed by the geometry types given to the edit
// layer for a point and for an area.
constexpr int kGeometryEditLayer = 11;
constexpr int kSarLayer = 12;
constexpr int kPointGeometry = 0;
constexpr int kAreaGeometry = 2;
// The pattern type whose route uses the search area. kPatternValues is the length the route
// generator's list must have.
constexpr int kParallelTrack = 2;
constexpr int kPatternValues = 8;
constexpr int kRemoveOwnMob = 1;

using EcsKey = settings::EcsSettings::E_EcsSettings;

// Returns the interaction state machine of chart window 0, or null, with a log, when the GUI, the
// window or the machine is missing. The constructor uses it as the default access.
InteractionStates* windowStateMachine()
{
    GuiShell* gui = App::GetInstance()->GetGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    ChartWindow* window = gui->getWindow(0);
    if (!window) {
        ECS_LOG_ERROR(ERROR) << "window is nullptr";
        return nullptr;
    }
    InteractionStates* machine = window->interactionStates();
    if (!machine)
        ECS_LOG_ERROR(ERROR) << "sm is nullptr";
    return machine;
}

// A value of the generator's list as a number; 0 when it is none.
double number(QVariantList const& list, int index)
{
    // Precondition: index lies inside the list, which btnGenerateRouteClicked ensures by checking
    // the size first. A value that does not convert, such as an empty string, gives 0.
    bool ok = false;
    double const value = list.at(index).toDouble(&ok);
    return ok ? value : 0.0;
}

int integer(QVariantList const& list, int index)
{
    bool ok = false;
    int const value = list.at(index).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Each access function asks App on every call, so the objects are looked up when used, not when
// the model is made.
SARModel::SARModel(QObject* parent)
    : QObject(parent),
      m_access{[] { return App::GetInstance()->GetOwnShip(); }, [] { return App::GetInstance()->GetSettings(); },
               [] { return App::GetInstance()->GetGui(); }, [] { return App::GetInstance()->GetRoutes(); },
               windowStateMachine}
{
}

SARModel::~SARModel() = default;

void SARModel::setIsMOBActive(bool active)
{
    // Emits only on a real change, so setting the same value twice sends one signal.
    if (m_isMOBActive == active)
        return;
    m_isMOBActive = active;
    emit isMOBActiveChanged(active);
}

// Written from outside, the point is a choice whose source this model does not know.
void SARModel::setCommencePoint(QGeoCoordinate point)
{
    // With an empty origin, commenceSource returns an empty text. Because the point counts as
    // chosen, own ship does not replace it when the page reopens.
    takeCommencePoint(point, QString(), true);
}

void SARModel::setState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// ---- Search and rescue ---------------------------------------------------------------------

ISDKScene* SARModel::mainSdkScene() const
{
    return mainChartScene(m_access.gui ? m_access.gui() : nullptr);
}

// Returns null when there is no scene, and null with a log when the layer is missing or is not an
// SAR layer.
vlm_sdk::ISARLayer* SARModel::getSARLayer() const
{
    ISDKScene* sdk = mainSdkScene();
    if (!sdk)
        return nullptr;
    auto* layer = dynamic_cast<vlm_sdk::ISARLayer*>(sdk->getLayer(kSarLayer));
    if (!layer)
        ECS_LOG_ERROR(ERROR) << "layer is nullptr";
    return layer;
}

IGeometryEditLayer* SARModel::geometryEditLayer(ISDKScene* scene) const
{
    return scene ? dynamic_cast<IGeometryEditLayer*>(scene->getLayer(kGeometryEditLayer)) : nullptr;
}

void SARModel::setActiveState(int state)
{
    // Without a state machine or a scene nothing happens, and m_state keeps its value.
    InteractionStates* machine = m_access.stateMachine ? m_access.stateMachine() : nullptr;
    if (!machine)
        return;
    ISDKScene* scene = mainSdkScene();
    if (!scene)
        return;
    auto const sarLayer = [this] {
        vlm_sdk::ISARLayer* layer = getSARLayer();
        if (!layer)
            ECS_LOG_ERROR(ERROR) << "sar layer is nullptr";
        return layer;
    };
    switch (state) {
    case CommencePoint:
    case SearchArea: {
        // The edit layer is seeded with the current point or area, so editing starts from what is
        // shown.
        IGeometryEditLayer* edit = geometryEditLayer(scene);
        if (!edit)
            return;
        if (state == CommencePoint) {
            edit->setGeometryType(kPointGeometry);
            edit->insertPoint(0, m_commencePoint);
        } else {
            edit->setGeometryType(kAreaGeometry);
            for (std::size_t i = 0; i < m_searchArea.size(); ++i)
                edit->insertPoint(static_cast<unsigned>(i), m_searchArea[i]);
        }
        // If the state machine refuses, the method returns before setState, so m_state still names
        // the previous state.
        if (!machine->activateState(StateTypes::EditGeometry))
            return;
        // The SAR layer is emptied while the edit layer shows the geometry, so only the edit layer
        // draws it.
        if (vlm_sdk::ISARLayer* layer = sarLayer())
            layer->clear();
        break;
    }
    case NotEditing:
        // Leaves the edit state only when a state ordered above NotEditing was active. The SAR
        // layer is then redrawn from the committed area and point.
        if (m_state > NotEditing)
            machine->deactivateState();
        if (vlm_sdk::ISARLayer* layer = sarLayer()) {
            layer->setSearchArea(shownSearchArea());
            layer->setCommencePoint(m_commencePoint);
        }
        break;
    // Any other value is still stored by setState below.
    default:
        break;
    }
    setState(state);
}

std::vector<QGeoCoordinate> SARModel::shownSearchArea() const
{
    // With any other pattern the layer gets an empty list, even when a four-corner area is saved.
    return m_patternType == kParallelTrack ? m_searchArea : std::vector<QGeoCoordinate>();
}

void SARModel::setPatternType(int pattern)
{
    if (pattern == m_patternType)
        return;
    m_patternType = pattern;
    // While the area is edited the edit layer shows it, and a hidden widget shows nothing.
    if (m_state != NotEditing || !m_widgetVisible)
        return;
    // Only the area is resent, since the commence point does not depend on the pattern.
    if (vlm_sdk::ISARLayer* layer = getSARLayer())
        layer->setSearchArea(shownSearchArea());
}

void SARModel::setChangedGeometry(std::vector<QGeoCoordinate> const& points)
{
    // Receives the points the edit layer produced. Outside the two edit states it ignores them.
    switch (m_state) {
    case CommencePoint:
        // An empty list leaves edit mode on, still waiting for a point.
        if (points.empty())
            return;
        // A chart pick counts as chosen, so reopening the page does not replace it with own ship.
        takeCommencePoint(points.front(), tr("Cursor"), true);
        setActiveState(NotEditing);
        if (vlm_sdk::ISARLayer* layer = getSARLayer())
            layer->setCommencePoint(points.front());
        else
            ECS_LOG_ERROR(ERROR) << "sar layer is nullptr";
        break;
    case SearchArea:
        // Held apart from m_searchArea until saveEditSearchArea commits it or cancelEditSearchArea
        // discards it.
        m_editedSearchArea = points;
        break;
    default:
        break;
    }
}

void SARModel::saveEditSearchArea()
{
    // Committed before leaving edit mode, because setActiveState(NotEditing) draws m_searchArea on
    // the SAR layer.
    m_searchArea = m_editedSearchArea;
    setActiveState(NotEditing);
}

void SARModel::cancelEditSearchArea()
{
    // The cancelled edits are dropped: a later "Apply" without changes keeps the saved area.
    m_editedSearchArea = m_searchArea;
    setActiveState(NotEditing);
}

void SARModel::clearSearchArea()
{
    IGeometryEditLayer* edit = geometryEditLayer(mainSdkScene());
    // The edited copy is emptied only when the edit layer reports it cleared. The saved area stays
    // until a save.
    if (edit && edit->clear())
        m_editedSearchArea.clear();
}

void SARModel::onWidgetVisibleChanged(bool visible)
{
    // Hiding clears the SAR layer. Showing redraws it through setActiveState(NotEditing).
    if (visible == m_widgetVisible)
        return;
    m_widgetVisible = visible;
    if (visible) {
        // Reopened later, the page offers own ship's position of now, not of its first opening.
        takeOwnshipUnlessChosen();
        setActiveState(NotEditing);
        emit commenceSourceChanged(); // the day may have turned since it was taken
    } else if (vlm_sdk::ISARLayer* layer = getSARLayer()) {
        layer->clear();
    }
}

QString SARModel::commenceSource() const
{
    // A point with no origin, as set by setCommencePoint, shows no source. A point taken today at
    // 14:05 from own ship gives "Own ship 14:05". A point taken on an earlier day puts the date,
    // in the operator pattern, between the origin and the time.
    if (m_commenceOrigin.isEmpty())
        return {};
    QString const time = m_commenceTaken.toString(QStringLiteral("HH:mm"));
    if (m_commenceTaken.date() == m_clock().date())
        return m_commenceOrigin + QLatin1Char(' ') + time;
    return m_commenceOrigin + QLatin1Char(' ') + m_commenceTaken.toString(settings::EcsSettings::operatorDatePattern())
           + QLatin1Char(' ') + time;
}

void SARModel::takeCommencePoint(QGeoCoordinate const& point, QString const& source, bool chosen)
{
    // Origin, time and the chosen flag are renewed on every take, even when the point is
    // unchanged. So commenceSourceChanged is always sent, while commencePointChanged goes out only
    // when the position differs. Drawing on the SAR layer is left to the caller.
    m_commenceChosen = chosen;
    m_commenceOrigin = source;
    m_commenceTaken = m_clock();
    if (m_commencePoint != point) {
        m_commencePoint = point;
        emit commencePointChanged(point);
    }
    emit commenceSourceChanged();
}

void SARModel::setCommentPointImpl(QGeoCoordinate const& point, QString const& source, bool chosen)
{
    // Also draws the point on the SAR layer, which takeCommencePoint leaves alone.
    takeCommencePoint(point, source, chosen);
    if (vlm_sdk::ISARLayer* layer = getSARLayer())
        layer->setCommencePoint(point);
}

void SARModel::setCommenceFromOwnship()
{
    vessel::OwnShip* ship = m_access.ownShip ? m_access.ownShip() : nullptr;
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    QGeoCoordinate const position = ship->position();
    // A position that is not valid is dropped without a log.
    if (position.isValid())
        setCommentPointImpl(position, tr("Own ship"));
}

bool SARModel::takeOwnshipUnlessChosen()
{
    // Returns false and keeps the point when the operator chose it, while an edit is in progress,
    // or without a valid own ship position. The point it takes stays unchosen, so a later opening
    // refreshes it.
    if (m_commenceChosen || m_state != NotEditing)
        return false;
    vessel::OwnShip* ship = m_access.ownShip ? m_access.ownShip() : nullptr;
    if (!ship || !ship->position().isValid())
        return false;
    takeCommencePoint(ship->position(), tr("Own ship"), false);
    return true;
}

void SARModel::offerOwnshipAsCommencePoint()
{
    if (!takeOwnshipUnlessChosen())
        return;
    // takeOwnshipUnlessChosen does not touch the SAR layer, so the new point is drawn here.
    if (vlm_sdk::ISARLayer* layer = getSARLayer())
        layer->setCommencePoint(m_commencePoint);
}

void SARModel::setCommenceFromEntry(double lat, double lon)
{
    QGeoCoordinate const position(lat, lon);
    // QGeoCoordinate is valid only for latitude within -90..90 and longitude within -180..180, so
    // latitude 95 is dropped without notice.
    if (position.isValid())
        setCommentPointImpl(position, tr("Entered"));
}

void SARModel::setCommenceFromMOB()
{
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::EcsSettings* ecs = settings->ecsSettings();
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecs_settings is nullptr";
        return;
    }
    // Reads the position that storeMob saved. deactivateMOB leaves that position in place, so the
    // last POB position stays available after the mark is removed.
    QGeoCoordinate const position(ecs->getSetting(EcsKey::MOB_LAT).toDouble(),
                                  ecs->getSetting(EcsKey::MOB_LON).toDouble());
    if (position.isValid())
        setCommentPointImpl(position, tr("POB"));
}

void SARModel::setCommenceFromScene(QGeoCoordinate)
{
    // Nothing calls it: the commence point is picked on the chart through setActiveState(1).
}

double SARModel::getSpeedFromOwnship() const
{
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return 0;
    }
    settings::VesselSettings* vessel = settings->vesselSettings();
    if (!vessel) {
        ECS_LOG_ERROR(ERROR) << "vessel_settings is nullptr";
        return 0;
    }
    // The configured economic speed from the vessel settings, not a measured speed of own ship.
    // Returns 0 when the settings are missing.
    return vessel->getSetting(settings::VesselSettings::ECONOMIC_SPEED).toDouble();
}

QVariantList SARModel::btnGenerateRouteClicked(QVariantList list)
{
    // Returns a pair of a status and the route name, with the name empty on any failure.
    QVariantList const failed{GenerationFailed, QString()};
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    IRoutesManager* generator = sdk ? sdk->routesManager() : nullptr;
    Routes* routes = m_access.routes ? m_access.routes() : nullptr;
    // The list holds: 0 search radius, 1 search width, 2 leg bearing, 3 speed, 4 side, 5 and 6
    // commence latitude and longitude, 7 pattern type. A list of any other length fails before any
    // index is read.
    if (!generator || !routes || list.size() != kPatternValues)
        return failed;

    SARPatternParams params;
    params.patternType = integer(list, 7);
    // Any non-zero side becomes 1.
    params.side = integer(list, 4) != 0 ? 1 : 0;
    // The commence point comes from the list, not from m_commencePoint.
    params.commencePoint = QGeoCoordinate(number(list, 5), number(list, 6));
    params.legBearing = number(list, 2);
    params.speed = number(list, 3);
    params.searchRadius = number(list, 0);
    params.searchWidth = number(list, 1);
    params.searchArea = m_searchArea;
    // A parallel track needs an area of at least three points, that is, a polygon.
    if (params.patternType == kParallelTrack && params.searchArea.size() < 3)
        return {AreaTooSmall, QString()};

    // The key follows the route store's rule: two generations within one second get two keys,
    // so the second never replaces the first.
    auto route = std::make_shared<Route>();
    route->uid = routes->newRouteKey().toStdWString();
    if (!generator->generateSARRoute(params, route))
        return failed;
    // Stamped after generation, in seconds since the epoch. A generated route that the store
    // rejects is dropped and reported as failed.
    route->changedTime = QDateTime::currentSecsSinceEpoch();
    if (!routes->addRoute(route))
        return failed;
    // The pattern is made: the next opening of the page starts from own ship again.
    m_commenceChosen = false;
    return {RouteCreated, QString::fromStdWString(route->name)};
}

// ---- Person overboard ----------------------------------------------------------------------

bool SARModel::isOwnShipPositionValid() const
{
    // A missing own ship counts as no valid position.
    vessel::OwnShip* ship = m_access.ownShip ? m_access.ownShip() : nullptr;
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    return ship->position().isValid();
}

bool SARModel::addMobImpl(QGeoCoordinate const& position) const
{
    // Places the mark through the own ship manager. Returns false when either the SDK manager or
    // the own ship manager is missing.
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (!sdk)
        return false;
    IOwnshipManager* manager = sdk->ownshipManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "ownship manager is nullptr";
        return false;
    }
    return manager->addMob(position);
}

void SARModel::sendMobEvent(double lat, double lon, bool active) const
{
    std::shared_ptr<event_dispatch::IEventDispatcher> const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher)
        return;
    // The identity starts empty and only its source is filled. Receivers get a MobEvent inside
    // std::any and must cast to that type.
    event_dispatch::EventIdentity identity = event_dispatch::EventIdentity::empty();
    identity.source = kEventSource;
    dispatcher->send(event_dispatch::ManOverboard, std::any(MobEvent{lat, lon, active}), identity);
}

void SARModel::storeMob(bool active, double lat, double lon, bool withPosition) const
{
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    if (!ecs)
        return;
    // The active flag is always written, the position only when withPosition is set, so a
    // deactivation keeps the last position.
    ecs->setSetting(EcsKey::MOB_ACTIVE, active, true);
    if (!withPosition)
        return;
    ecs->setSetting(EcsKey::MOB_LAT, lat, true);
    ecs->setSetting(EcsKey::MOB_LON, lon, true);
}

void SARModel::raiseMobAlert()
{
    std::shared_ptr<bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    if (!alerts)
        return;
    // The alert key is made once and reused, so rectifyMobAlert ends the same alert that was
    // raised.
    if (!m_mobAlertKey)
        m_mobAlertKey = alerts->createAlertKey(L"", L"POB", kMobAlertId);
    if (!alerts->raise(m_mobAlertKey, 2, 1, L"POB", L"Person over board", tr("Person overboard").toStdWString()))
        ECS_LOG_ERROR(ERROR) << "failed to raise mob alarm";
}

void SARModel::rectifyMobAlert()
{
    std::shared_ptr<bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    // Without a key, this model raised no alert, so there is nothing to end.
    if (!alerts || !m_mobAlertKey)
        return;
    if (!alerts->end(m_mobAlertKey))
        ECS_LOG_ERROR(ERROR) << "failed to rectify mob alarm";
}

bool SARModel::activateMOB()
{
    if (m_isMOBActive)
        return false;
    vessel::OwnShip* ship = m_access.ownShip ? m_access.ownShip() : nullptr;
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    QGeoCoordinate const position = ship->position();
    // The mark comes first. If the own ship manager refuses it, no event, flag, stored state or
    // alert follows.
    if (!addMobImpl(position))
        return false;
    sendMobEvent(position.latitude(), position.longitude(), true);
    setIsMOBActive(true);
    storeMob(true, position.latitude(), position.longitude(), true);
    raiseMobAlert();
    return true;
}

bool SARModel::activateMOB(double lat, double lon)
{
    if (m_isMOBActive)
        return false;
    // Unlike the own ship overload, this one sends no ManOverboard event.
    if (!addMobImpl(QGeoCoordinate(lat, lon)))
        return false;
    setIsMOBActive(true);
    storeMob(true, lat, lon, true);
    raiseMobAlert();
    return true;
}

bool SARModel::deactivateMOB()
{
    if (!m_isMOBActive)
        return false;
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (!sdk)
        return false;
    IOwnshipManager* manager = sdk->ownshipManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "Ownship is nullptr";
        return false;
    }
    // If the mark cannot be removed, the POB stays active in every respect.
    if (!manager->removeMob(kRemoveOwnMob))
        return false;
    setIsMOBActive(false);
    sendMobEvent(0, 0, false);
    // The alarm ends with the mark, whatever becomes of the stored state: a person recovered
    // leaves no standing alarm.
    rectifyMobAlert();
    // By this point the mark, flag, event and alert are already off. A false return here does not
    // mean the POB is still active; only the stored flag stays set.
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    if (!settings->ecsSettings()) {
        ECS_LOG_ERROR(ERROR) << "ecs settings is nullptr";
        return false;
    }
    storeMob(false, 0, 0, false);
    return true;
}

void SARModel::initialize()
{
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "Failed to initialize";
        return;
    }
    // Restores a POB left active in the settings, such as after a restart. The mark is placed
    // again at the stored position and the alert is raised, but no event is sent and nothing is
    // written back.
    if (!ecs->getSetting(EcsKey::MOB_ACTIVE).toBool())
        return;
    QGeoCoordinate const position(ecs->getSetting(EcsKey::MOB_LAT).toDouble(),
                                  ecs->getSetting(EcsKey::MOB_LON).toDouble());
    // If the mark cannot be placed, the model stays inactive while the stored flag remains set.
    if (!addMobImpl(position))
        return;
    setIsMOBActive(true);
    raiseMobAlert();
}

} // namespace velmora::ecs::gui
