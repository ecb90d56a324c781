#pragma once
// Keeps the main chart scene on own ship as the operator's motion mode (true or relative motion)
// and chart orientation (north, course stabilised, course, leg up or arbitrary) ask. Each pair of
// the two settings binds one of ten operations, which runs on every change of own ship's course
// over ground, heading or position: it sets the scene rotation and, where tracking is on, the
// scene centre. A new selection or setting takes effect at the next own-ship change.
//
// Threads: GUI thread only; own ship's signals arrive through automatic connections.

#include "MotionModeServices.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QPoint>
#include <QRectF>

#include <functional>

class ISDKScene;

namespace velmora::ecs::gui {

class MainSceneMotionModeStrategy : public QObject {
    Q_OBJECT
public:
    MainSceneMotionModeStrategy(ISDKScene* scene, QObject* parent,
                                MotionModeServices services = MotionModeServices::fromApp());

    // Binds the operation of the current motion mode and orientation; false only without a scene.
    bool selectStrategy();
    // Runs the bound operation once.
    void exec();
    // The area inside the edge band of the main scene item; false when the item is missing.
    bool createResetDisplayRect();
    bool sceneResized() { return createResetDisplayRect(); }
    // True when own ship's pixel lies outside the reset rectangle (or cannot be found).
    bool isOwnshipOutOfResetBorder(vessel::OwnShip* ownShip);
    // The centre that draws own ship at the fixing offset turned clockwise by angle degrees.
    bool getProjectionForRelativeMotion(double latitude, double longitude, double angle, QGeoCoordinate& centre);
    // The same for any offset (x to the right, y upward, item pixels); shared with the overview.
    static bool projectionForRelativeMotion(ISDKScene* scene, QPoint offset, double latitude, double longitude,
                                            double angle, QGeoCoordinate& centre);

    bool trueMotion_NorthUp();
    bool trueMotion_CourseStUp();
    bool trueMotion_CourseUp();
    bool trueMotion_LegUp();
    bool trueMotion_Arbitrary();
    bool relativeMotion_NorthUp();
    bool relativeMotion_CourseStUp();
    bool relativeMotion_CourseUp();
    bool relativeMotion_LegUp();
    bool relativeMotion_Arbitrary();

    QRectF resetDisplayRect() const { return m_resetDisplayRect; }

private:
    void onSettingChanged(int key, QVariant const& value);
    // Own ship, or null with the error logged under the operation's name.
    vessel::OwnShip* ownShipFor(char const* operation) const;
    // Heading, else course over ground, else 0.
    static double steeringAngle(vessel::OwnShip const& ownShip);
    // The difference between the steering angle and the bearing up now; passes above the deviation.
    bool stabilisationPasses(double angle, double& difference) const;
    // The bearing of the active leg; 0 without a voyage or a usable leg.
    double legBearing() const;
    void recentreInTrueMotion(vessel::OwnShip* ownShip);
    void centreInRelativeMotion(QGeoCoordinate const& position, double angle);
    // Relative motion with a bearing up: rotates, then holds own ship at the fixing offset.
    void turnUpAndHold(vessel::OwnShip const& ownShip, double bearing);

    ISDKScene* const m_scene;
    MotionModeServices m_services;
    std::function<bool()> m_currentStrategy;
    int m_motionMode = 0;
    int m_chartOrientation = 0;
    bool m_tracking = false;
    int m_hdgStabDeviation = 10;
    int m_resetEdgePercent = 10;
    QRectF m_resetDisplayRect;
    int m_fixingOffsetX = 0;
    int m_fixingOffsetY = 0;
};

} // namespace velmora::ecs::gui
