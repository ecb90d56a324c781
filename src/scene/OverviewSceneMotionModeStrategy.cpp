/*
 * Turns own ship's course, own ship's position and the interaction state into the overview scene's
 * rotation and centre. The constructor connects three sources: the state machine's stateChanged,
 * changes to the tracking setting, and own ship's course, heading and position signals. Each of
 * the own-ship signals calls exec, which runs the one action that setAction stored. Tracking and
 * the loupe mode therefore replace each other. Entering the loupe saves the scene's display mode
 * and group visibility so that leaving it can restore them.
 */
#include "OverviewSceneMotionModeStrategy.h"

#include "IState.h"
#include "MainSceneMotionModeStrategy.h"
#include "StateMachine.h"

#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <velmora/sdk/ISdk.h>

#include <QQuickItem>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using Key = settings::EcsSettings::E_EcsSettings;

constexpr int kDisplayModeOption = 0;
constexpr int kLoupeDisplayMode = 5;
// The display groups the overview does not show in the loupe.
char const* const kLoupeHiddenGroups[] = {"viewing_group.21040", "viewing_group.21030", "viewing_group.31010",
                                          "viewing_group.31011", "viewing_group.31030", "texts.51"};

// Walks from the settings store to its ECS part and logs whichever link is null. Callers skip
// their settings work when the result is null.
settings::EcsSettings* ecsSettingsOf(MotionModeServices const& services)
{
    settings::Settings* store = services.settings();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return nullptr;
    }
    settings::EcsSettings* ecs = store->ecsSettings();
    if (!ecs)
        ECS_LOG_ERROR(ERROR) << "ecs settings is nullptr";
    return ecs;
}

} // namespace

// Each missing service stops the wiring at the point where it is checked. Without the GUI or the
// state machine nothing is connected. Without ECS settings own ship is not connected either, so no
// signal here ever calls exec. turnOnTrack does nothing until own ship has a valid position, and
// exec retries it later.
OverviewSceneMotionModeStrategy::OverviewSceneMotionModeStrategy(ISDKScene* scene, QObject* parent,
                                                                 MotionModeServices services)
    : QObject(parent), m_scene(scene), m_services(std::move(services))
{
    if (!m_services.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    StateMachine* machine = m_services.stateMachine();
    if (!machine) {
        ECS_LOG_ERROR(ERROR) << "stateMachine is nullptr";
        return;
    }
    connect(machine, &StateMachine::stateChanged, this, &OverviewSceneMotionModeStrategy::onStateChanged);
    settings::EcsSettings* ecs = ecsSettingsOf(m_services);
    if (!ecs)
        return;
    if (ecs->getSetting(Key::OVERVIEW_OWNSHIP_TRACKING_ENABLED).toBool())
        turnOnTrack();
    connect(ecs, &settings::EcsSettings::settingChanged, this,
            [this](Key key, QVariant const& value) { onSettingChanged(key, value); });
    vessel::OwnShip* ownShip = m_services.ownShip();
    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    connect(ownShip, &vessel::OwnShip::cogChanged, this, [this] { exec(); });
    connect(ownShip, &vessel::OwnShip::hdgChanged, this, [this] { exec(); });
    connect(ownShip, &vessel::OwnShip::positionChanged, this, [this] { exec(); });
}

bool OverviewSceneMotionModeStrategy::isTracking() const
{
    return m_actionKind == Action::Track;
}

// Keeps m_actionKind and m_action in step. None is the only kind with no callable, so exec's empty
// check on m_action amounts to a None check.
void OverviewSceneMotionModeStrategy::setAction(Action action)
{
    m_actionKind = action;
    switch (action) {
    case Action::None: m_action = nullptr; break;
    case Action::Track: m_action = [this] { return ownship_track(); }; break;
    case Action::Loupe: m_action = [this] { return loupe(); }; break;
    }
}

// Does the same lookup as ecsSettingsOf but logs nothing, so the check that exec makes on each
// own-ship change adds no log line when a link is null.
bool OverviewSceneMotionModeStrategy::trackingWanted() const
{
    settings::Settings* store = m_services.settings();
    settings::EcsSettings* ecs = store ? store->ecsSettings() : nullptr;
    return ecs && ecs->getSetting(Key::OVERVIEW_OWNSHIP_TRACKING_ENABLED).toBool();
}

// The loupe state swaps in the loupe action without a reset. Any other state first restores what
// the loupe changed, then goes north up with no action, then restarts tracking if the setting asks
// for it.
void OverviewSceneMotionModeStrategy::onStateChanged(int type)
{
    if (type == StateTypes::Loupe) {
        if (m_scene)
            enterLoupe();
        return;
    }
    if (m_inLoupe)
        leaveLoupe();
    resetOverview();
    // The tracking the setting asks for goes on in every state but the loupe.
    if (trackingWanted())
        turnOnTrack();
}

void OverviewSceneMotionModeStrategy::enterLoupe()
{
    // Saving only on the first entry stops a repeated enterLoupe from recording the loupe's own
    // look as the pre-loupe one. Only values the scene could report are saved.
    if (!m_inLoupe) {
        QVariant mode;
        m_displayModeBeforeLoupe.reset();
        if (m_scene->getOption(kDisplayModeOption, mode))
            m_displayModeBeforeLoupe = mode;
        m_groupsBeforeLoupe.clear();
        for (char const* key : kLoupeHiddenGroups) {
            bool visible = false;
            if (m_scene->getDisplayGroupVisibility(key, visible))
                m_groupsBeforeLoupe.push_back({key, visible});
        }
    }
    m_inLoupe = true;
    m_scene->setOption(kDisplayModeOption, kLoupeDisplayMode);
    for (char const* key : kLoupeHiddenGroups)
        m_scene->showDisplayGroup(key, false);
    setAction(Action::Loupe);
}

void OverviewSceneMotionModeStrategy::leaveLoupe()
{
    // The flag is cleared even when there is no scene. Groups whose visibility could not be read
    // stay hidden after the loupe ends.
    m_inLoupe = false;
    if (!m_scene)
        return;
    if (m_displayModeBeforeLoupe)
        m_scene->setOption(kDisplayModeOption, *m_displayModeBeforeLoupe);
    for (HiddenGroup const& group : m_groupsBeforeLoupe)
        m_scene->showDisplayGroup(group.key, group.visible);
    m_displayModeBeforeLoupe.reset();
    m_groupsBeforeLoupe.clear();
}

void OverviewSceneMotionModeStrategy::onSettingChanged(int key, QVariant const& value)
{
    if (key != Key::OVERVIEW_OWNSHIP_TRACKING_ENABLED)
        return;
    if (value.toBool())
        turnOnTrack();
    else
        resetOverview();
}

void OverviewSceneMotionModeStrategy::exec()
{
    // turnOnTrack leaves the action at None while own ship has no valid position, so each own-ship
    // signal retries until tracking starts; this never happens while m_inLoupe is set.
    if (m_actionKind == Action::None && !m_inLoupe && trackingWanted())
        turnOnTrack();
    if (!m_action)
        return;
    if (!m_scene) {
        ECS_LOG_ERROR(ERROR) << "Failed execution motion mode strategy, scene is nullptr";
        return;
    }
    // The action may replace itself (a lost course switches tracking off).
    std::function<bool()> const action = m_action;
    action();
}

void OverviewSceneMotionModeStrategy::resetOverview()
{
    if (!m_scene) {
        ECS_LOG_ERROR(ERROR) << "Failed execution motion mode strategy, scene is nullptr";
        return;
    }
    m_scene->setRotation(0);
    setAction(Action::None);
}

// Worked example: with cog 90 the scene turns to −90 (course up) and m_courseTracked is true. A
// NaN course gives rotation 0 and false, so ownship_track waits for the first course instead of
// ending the tracking.
void OverviewSceneMotionModeStrategy::turnOnTrack()
{
    vessel::OwnShip* ownShip = m_services.ownShip();
    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    QGeoCoordinate const position = ownShip->position();
    if (!position.isValid())
        return;
    if (!m_scene) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return;
    }
    m_scene->setCenter(position);
    double const course = ownShip->cog();
    m_courseTracked = !std::isnan(course);
    m_scene->setRotation(m_courseTracked ? -course : 0.0);
    setAction(Action::Track);
}

// The angle passed to the projection is the course minus the magnitude of the rotation the scene
// reports. If the scene reports the −30 just set for course 30, the angle is 30 − 30 = 0. When the
// projection fails, the centre is own ship itself.
bool OverviewSceneMotionModeStrategy::ownship_track()
{
    vessel::OwnShip* ownShip = m_services.ownShip();
    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    double course = ownShip->cog();
    if (std::isnan(course)) {
        // Before the first course of this tracking (start-up: the heading comes first) the
        // overview follows north up; a course that is lost ends the tracking.
        if (m_courseTracked) {
            settings::EcsSettings* ecs = ecsSettingsOf(m_services);
            if (!ecs)
                return false;
            ecs->setSetting(Key::OVERVIEW_OWNSHIP_TRACKING_ENABLED, false, true);
            return true;
        }
        course = 0.0;
    } else {
        m_courseTracked = true;
    }
    m_scene->setRotation(-course);
    double const rotation = m_scene->rotation();
    QGeoCoordinate const position = ownShip->position();
    // The rotation has already been applied when this returns false.
    if (!position.isValid())
        return false;
    QGeoCoordinate centre;
    if (getProjectionForRelativeMotion(position.latitude(), position.longitude(), course - std::abs(rotation), centre))
        m_scene->setCenter(centre);
    else
        m_scene->setCenter(position);
    return true;
}

bool OverviewSceneMotionModeStrategy::loupe()
{
    vessel::OwnShip* ownShip = m_services.ownShip();
    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    double const course = ownShip->cog();
    m_scene->setRotation(std::isnan(course) ? 0.0 : -course);
    return true;
}

// The offset is minus a third of the item's height, truncated toward zero: heights 600 and 601
// both give −200. Until this runs both offsets are 0, and tracking keeps own ship at the centre.
void OverviewSceneMotionModeStrategy::sceneResized()
{
    if (!m_services.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    QQuickItem* item = m_services.sceneItem(QStringLiteral("overview"));
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return;
    }
    m_ownShipOffsetX = 0;
    m_ownShipOffsetY = static_cast<int>(-item->height() / 3.0);
}

bool OverviewSceneMotionModeStrategy::getProjectionForRelativeMotion(double latitude, double longitude, double angle,
                                                                     QGeoCoordinate& centre)
{
    return MainSceneMotionModeStrategy::projectionForRelativeMotion(
        m_scene, QPoint(m_ownShipOffsetX, m_ownShipOffsetY), latitude, longitude, angle, centre);
}

} // namespace velmora::ecs::gui
