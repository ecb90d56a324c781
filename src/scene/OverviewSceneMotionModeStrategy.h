#pragma once
// What the overview scene does when own ship moves: with overview tracking on it follows own ship
// course up by course over ground, own ship a third of the scene height below the centre; while
// the loupe is the interaction state it shows the loupe's display mode course up (the loupe state
// moves it); otherwise it stands north up. Entering the loupe changes the overview's display mode
// and hides six display groups; leaving it puts back what the overview showed before.
//
// Threads: GUI thread only; own ship's signals arrive through automatic connections.

#include "MotionModeServices.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ISDKScene;

namespace velmora::ecs::gui {

class OverviewSceneMotionModeStrategy : public QObject {
    Q_OBJECT
public:
    OverviewSceneMotionModeStrategy(ISDKScene* scene, QObject* parent,
                                    MotionModeServices services = MotionModeServices::fromApp());

    // Runs the action, if there is one; starts the tracking the setting asks for once own ship has
    // a position.
    void exec();
    // North up, no action.
    void resetOverview();
    // Starts following own ship (nothing without a valid own-ship position).
    void turnOnTrack();
    bool ownship_track();
    bool loupe();
    // Own ship's place: the centre, a third of the overview's height down.
    void sceneResized();
    bool getProjectionForRelativeMotion(double latitude, double longitude, double angle, QGeoCoordinate& centre);

    int ownShipOffsetY() const { return m_ownShipOffsetY; }
    bool isTracking() const;

private:
    // What runs on own-ship changes: nothing, the tracking or the loupe mode.
    enum class Action { None, Track, Loupe };

    void onStateChanged(int type);
    void onSettingChanged(int key, QVariant const& value);
    bool trackingWanted() const;
    void setAction(Action action);
    void enterLoupe();
    void leaveLoupe();

    struct HiddenGroup {
        std::string key;
        bool visible = false;
    };

    ISDKScene* const m_scene;
    MotionModeServices m_services;
    std::function<bool()> m_action;
    Action m_actionKind = Action::None;
    int m_ownShipOffsetX = 0;
    int m_ownShipOffsetY = 0;
    bool m_inLoupe = false;
    bool m_courseTracked = false;   // the tracking has had a course over ground
    // What the loupe changed, to be put back when it ends.
    std::optional<QVariant> m_displayModeBeforeLoupe;
    std::vector<HiddenGroup> m_groupsBeforeLoupe;
};

} // namespace velmora::ecs::gui
