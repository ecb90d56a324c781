/*
 * Turns the two settings, motion mode and chart orientation, into one member operation bound from
 * a 5 by 2 table, and reruns it on each own-ship course, heading or position signal so that the
 * scene's rotation and centre follow the ship. The constructor reads all settings, builds the
 * reset rectangle and subscribes to setting changes before it looks for own ship. Only when own
 * ship exists does it connect the ship's signals and bind the first operation. True-motion
 * operations recentre only when the ship leaves the reset rectangle. Relative-motion operations
 * recentre on every run, shifted by the fixing offset through a pixel-plane projection.
 */
#include "MainSceneMotionModeStrategy.h"

#include "core/Log.h"
#include "core/ecsUtils.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/sdk/ISdk.h>

#include <QQuickItem>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using Key = settings::EcsSettings::E_EcsSettings;

// Point conversions of the engine scene used here.
constexpr int kGeoToPlane = 9;
constexpr int kPlaneToItem = 3;
constexpr int kGeoToPixelPlane = 7;
constexpr int kPixelPlaneToGeo = 6;

// Index of the last voyage parameter that holds the waypoint ending the active leg.
constexpr int kLegEndAttribute = 0;

// A table entry: the name logged when it is selected and the member operation to bind.
struct Operation {
    char const* name;
    bool (MainSceneMotionModeStrategy::*run)();
};

// By orientation (north, course stabilised, course, leg, arbitrary), then motion mode (true, relative).
constexpr Operation kOperations[5][2] = {
    {{"trueMotion_NorthUp", &MainSceneMotionModeStrategy::trueMotion_NorthUp},
     {"relativeMotion_NorthUp", &MainSceneMotionModeStrategy::relativeMotion_NorthUp}},
    {{"trueMotion_CourseStUp", &MainSceneMotionModeStrategy::trueMotion_CourseStUp},
     {"relativeMotion_CourseStUp", &MainSceneMotionModeStrategy::relativeMotion_CourseStUp}},
    {{"trueMotion_CourseUp", &MainSceneMotionModeStrategy::trueMotion_CourseUp},
     {"relativeMotion_CourseUp", &MainSceneMotionModeStrategy::relativeMotion_CourseUp}},
    {{"trueMotion_LegUp", &MainSceneMotionModeStrategy::trueMotion_LegUp},
     {"relativeMotion_LegUp", &MainSceneMotionModeStrategy::relativeMotion_LegUp}},
    {{"trueMotion_Arbitrary", &MainSceneMotionModeStrategy::trueMotion_Arbitrary},
     {"relativeMotion_Arbitrary", &MainSceneMotionModeStrategy::relativeMotion_Arbitrary}},
};

} // namespace

// The settings are read before createResetDisplayRect because the rectangle uses
// m_resetEdgePercent. If the constructor returns before the final selectStrategy, no operation is
// bound and exec only logs an error.
MainSceneMotionModeStrategy::MainSceneMotionModeStrategy(ISDKScene* scene, QObject* parent,
                                                         MotionModeServices services)
    : QObject(parent), m_scene(scene), m_services(std::move(services))
{
    settings::Settings* store = m_services.settings();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::EcsSettings* ecs = store->ecsSettings();
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecs settings is nullptr";
        return;
    }
    m_chartOrientation = ecs->getSetting(Key::CHART_ORIENTATION).toInt();
    m_motionMode = ecs->getSetting(Key::MOTION_MODE).toInt();
    m_fixingOffsetX = ecs->getSetting(Key::FIXING_POSITION_X).toInt();
    m_fixingOffsetY = ecs->getSetting(Key::FIXING_POSITION_Y).toInt();
    m_hdgStabDeviation = ecs->getSetting(Key::RESET_DISPLAY_HDG_STAB_DEVIATION).toInt();
    m_resetEdgePercent = ecs->getSetting(Key::RESET_DISPLAY_EDGE_PERCENT).toInt();
    if (!createResetDisplayRect())
        ECS_LOG_ERROR(WARNING) << "failed to create reset display rect";
    m_tracking = ecs->getSetting(Key::OWNSHIP_TRACKING_ENABLED).toBool();
    // Connected before the own-ship check, so setting changes are still tracked when own ship is
    // missing. The lambda forwards the enum key to the int parameter.
    connect(ecs, &settings::EcsSettings::settingChanged, this,
            [this](Key key, QVariant const& value) { onSettingChanged(key, value); });

    vessel::OwnShip* ownShip = m_services.ownShip();
    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    // All three signals run the same bound operation, which reads the ship's current values
    // itself.
    connect(ownShip, &vessel::OwnShip::cogChanged, this, [this] { exec(); });
    connect(ownShip, &vessel::OwnShip::hdgChanged, this, [this] { exec(); });
    connect(ownShip, &vessel::OwnShip::positionChanged, this, [this] { exec(); });
    // The first operation is bound only once the ship's signals are wired, and nothing runs until
    // one of them fires.
    selectStrategy();
}

// Orientation, motion mode and tracking rebind the operation. The operations read the deviation
// and the fixing offsets at each run, so these values are only stored. A new edge percent rebuilds
// the reset rectangle. No case here runs the operation.
void MainSceneMotionModeStrategy::onSettingChanged(int key, QVariant const& value)
{
    switch (key) {
    case Key::CHART_ORIENTATION:
        m_chartOrientation = value.toInt();
        selectStrategy();
        break;
    case Key::MOTION_MODE:
        m_motionMode = value.toInt();
        selectStrategy();
        break;
    case Key::OWNSHIP_TRACKING_ENABLED:
        m_tracking = value.toBool();
        selectStrategy();
        break;
    case Key::RESET_DISPLAY_EDGE_PERCENT:
        m_resetEdgePercent = value.toInt();
        if (!createResetDisplayRect())
            ECS_LOG_ERROR(WARNING) << "failed to create reset display rect";
        break;
    case Key::RESET_DISPLAY_HDG_STAB_DEVIATION:
        m_hdgStabDeviation = value.toInt();
        break;
    case Key::FIXING_POSITION_X:
        m_fixingOffsetX = value.toInt();
        break;
    case Key::FIXING_POSITION_Y:
        m_fixingOffsetY = value.toInt();
        break;
    default:
        break;
    }
}

// Values outside the table leave the previously bound operation in place and still return true.
// For example, orientation 3 with mode 1 binds relativeMotion_LegUp.
bool MainSceneMotionModeStrategy::selectStrategy()
{
    if (!m_scene)
        return false;
    if ((m_motionMode != 0 && m_motionMode != 1) || m_chartOrientation < 0 || m_chartOrientation > 4)
        return true;
    Operation const& operation = kOperations[m_chartOrientation][m_motionMode];
    // Binds the member pointer to this object; exec ignores the bool the operation returns.
    m_currentStrategy = [this, run = operation.run] { return (this->*run)(); };
    ECS_LOG_ERROR(DEBUG) << operation.name;
    return true;
}

void MainSceneMotionModeStrategy::exec()
{
    if (!m_scene) {
        ECS_LOG_ERROR(ERROR) << "Failed execution motion mode strategy, scene is nullptr";
        return;
    }
    if (!m_currentStrategy) {
        ECS_LOG_ERROR(ERROR) << "Failed execution motion mode strategy, current strategy is nullptr";
        return;
    }
    m_currentStrategy();
}

// The rectangle is inset by the edge percentage on every side. For example, a 1000 by 600 item at
// 10 percent gives part 0.1 and the rectangle (100, 60, 800, 480). It uses the item's size at the
// time of the call, which is why sceneResized calls it again.
bool MainSceneMotionModeStrategy::createResetDisplayRect()
{
    if (!m_services.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return false;
    }
    QQuickItem* item = m_services.sceneItem(QStringLiteral("main"));
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "mainScene is nullptr";
        return false;
    }
    double const width = item->width();
    double const height = item->height();
    double const part = m_resetEdgePercent / 100.0;
    m_resetDisplayRect = QRectF(width * part, height * part, width - 2 * width * part, height - 2 * height * part);
    return true;
}

// The geographic point goes through two engine conversions into item pixels, with longitude as x
// and latitude as y. An invalid position counts as inside, so no recentre happens. A failed
// conversion counts as outside, so the caller recentres.
bool MainSceneMotionModeStrategy::isOwnshipOutOfResetBorder(vessel::OwnShip* ownShip)
{
    QGeoCoordinate const position = ownShip->position();
    if (!position.isValid())
        return false;
    QPointF pixel(position.longitude(), position.latitude());
    if (!m_scene->convertPoint(kGeoToPlane, pixel) || !m_scene->convertPoint(kPlaneToItem, pixel))
        return true;
    return !m_resetDisplayRect.contains(pixel);
}

bool MainSceneMotionModeStrategy::getProjectionForRelativeMotion(double latitude, double longitude, double angle,
                                                                 QGeoCoordinate& centre)
{
    return projectionForRelativeMotion(m_scene, QPoint(m_fixingOffsetX, m_fixingOffsetY), latitude, longitude,
                                       angle, centre);
}

bool MainSceneMotionModeStrategy::projectionForRelativeMotion(ISDKScene* scene, QPoint offset, double latitude,
                                                              double longitude, double angle, QGeoCoordinate& centre)
{
    double const x = offset.x();
    double const y = offset.y();
    // The offset's bearing in degrees, measured clockwise from straight up because x is passed
    // first to atan2; the constant converts radians to degrees. For example, offset (100, 0) gives
    // atan2(100, 0) = 90 degrees and length 100.
    double const bearing = ecsUtils::normalizeAngle(std::atan2(x, y) * 57.29577951308232);
    double const length = std::sqrt(x * x + y * y);
    QPointF ship(longitude, latitude);
    if (!scene->convertPoint(kGeoToPixelPlane, ship))
        return false;
    // The offset is turned by the extra angle, and the centre is placed that far from the ship in
    // the opposite direction. For example, offset (100, 0) with angle 0 gives a turn of 90
    // degrees, sin 1 and cos 0, so the centre point is (ship.x - 100, ship.y).
    double const turn = (bearing + angle) * 0.017453292519943295;
    QPointF point(ship.x() - length * std::sin(turn), ship.y() - length * std::cos(turn));
    if (!scene->convertPoint(kPixelPlaneToGeo, point))
        return false;
    // The converted point again carries longitude in x and latitude in y.
    centre.setLatitude(point.y());
    centre.setLongitude(point.x());
    return true;
}

// __FILE__ and __LINE__ point at this helper. Only the name passed in identifies the caller, and
// each operation supplies it through __func__.
vessel::OwnShip* MainSceneMotionModeStrategy::ownShipFor(char const* operation) const
{
    vessel::OwnShip* ownShip = m_services.ownShip();
    if (!ownShip)
        LOG(ERROR) << "[" ECS_LOG_TAG "] " << __FILE__ << ":" << __LINE__ << " " << operation
                   << "()  ownship is nullptr";
    return ownShip;
}

double MainSceneMotionModeStrategy::steeringAngle(vessel::OwnShip const& ownShip)
{
    double const heading = ownShip.hdg();
    if (!std::isnan(heading))
        return heading;
    double const course = ownShip.cog();
    return std::isnan(course) ? 0.0 : course;
}

bool MainSceneMotionModeStrategy::stabilisationPasses(double angle, double& difference) const
{
    // Taken without wrapping: a heading that crosses south re-rotates once.
    difference = std::abs(ecsUtils::normalizeAngle180(angle) - ecsUtils::normalizeAngle180(-m_scene->rotation()));
    // For example, an angle of 30 with the scene rotated to -15 gives a difference of 15. That
    // passes a deviation of 10 but not a deviation of 20.
    return difference > static_cast<double>(m_hdgStabDeviation);
}

double MainSceneMotionModeStrategy::legBearing() const
{
    // Without a voyage the leg-up operation stays bound and shows north up for the run, so that
    // the leg comes back as soon as a voyage is active.
    voyage::VoyageProcessor* voyage = m_services.voyage ? m_services.voyage() : nullptr;
    if (!voyage || !voyage->isVoyageActivated())
        return 0.0;
    std::shared_ptr<Route> const route = voyage->getVoyage();
    std::shared_ptr<IVoyageParameters> const parameters = voyage->lastVoyageParameters();
    if (!route || !parameters)
        return 0.0;
    // The voyage getter is a std::function that may be empty, which is why it is tested before the
    // call.
    QVariant value;
    if (!parameters->getParameter(kLegEndAttribute, value))
        return 0.0;
    bool ok = false;
    unsigned const legEnd = value.toUInt(&ok);
    // The parameter is the index of the leg's end waypoint, so the leg runs from legEnd - 1 to
    // legEnd. For example, with three waypoints, legEnd 2 gives the azimuth from waypoint 1 to
    // waypoint 2, while 0 or 3 give 0.
    if (!ok || legEnd < 1 || legEnd >= route->waypoints.size())
        return 0.0;
    return route->waypoints[legEnd - 1].position.azimuthTo(route->waypoints[legEnd].position);
}

// Tracking, a valid position and leaving the reset rectangle are all required. The centre then
// jumps to the ship itself, not to the fixing offset.
void MainSceneMotionModeStrategy::recentreInTrueMotion(vessel::OwnShip* ownShip)
{
    QGeoCoordinate const position = ownShip->position();
    if (m_tracking && position.isValid() && isOwnshipOutOfResetBorder(ownShip))
        m_scene->setCenter(position);
}

// A zero offset skips the projection. If the projection fails, the ship is centred directly
// instead of the view being left where it was.
void MainSceneMotionModeStrategy::centreInRelativeMotion(QGeoCoordinate const& position, double angle)
{
    if (m_fixingOffsetX == 0 && m_fixingOffsetY == 0) {
        m_scene->setCenter(position);
        return;
    }
    QGeoCoordinate centre;
    if (getProjectionForRelativeMotion(position.latitude(), position.longitude(), angle, centre))
        m_scene->setCenter(centre);
    else
        m_scene->setCenter(position);
}

// The rotation does not depend on the ship, so it is set even when tracking is off or own ship is
// missing.
bool MainSceneMotionModeStrategy::trueMotion_NorthUp()
{
    m_scene->setRotation(0);
    if (!m_tracking)
        return true;
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    recentreInTrueMotion(ownShip);
    return true;
}

// The rotation follows the steering angle only once the drift exceeds the deviation; smaller
// changes leave the chart still.
bool MainSceneMotionModeStrategy::trueMotion_CourseStUp()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    double const angle = steeringAngle(*ownShip);
    double difference = 0;
    if (stabilisationPasses(angle, difference))
        m_scene->setRotation(-angle);
    if (!m_tracking)
        return true;
    recentreInTrueMotion(ownShip);
    return true;
}

bool MainSceneMotionModeStrategy::trueMotion_CourseUp()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    m_scene->setRotation(-steeringAngle(*ownShip));
    if (!m_tracking)
        return true;
    recentreInTrueMotion(ownShip);
    return true;
}

// The tracking test is left to recentreInTrueMotion. With an invalid position, neither the
// rotation nor the centre changes.
bool MainSceneMotionModeStrategy::trueMotion_LegUp()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    if (!ownShip->position().isValid())
        return true;
    m_scene->setRotation(-legBearing());
    recentreInTrueMotion(ownShip);
    return true;
}

// Changes neither the rotation nor the centre.
bool MainSceneMotionModeStrategy::trueMotion_Arbitrary()
{
    return true;
}

// With tracking on, this recentres on every run, not only at the reset border. The projection
// angle is 0 because the chart is not rotated.
bool MainSceneMotionModeStrategy::relativeMotion_NorthUp()
{
    m_scene->setRotation(0);
    if (!m_tracking)
        return true;
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    QGeoCoordinate const position = ownShip->position();
    if (!position.isValid())
        return true;
    centreInRelativeMotion(position, 0);
    return true;
}

// The projection uses the difference just measured when the chart was turned, and 0 when it was
// not.
bool MainSceneMotionModeStrategy::relativeMotion_CourseStUp()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    double const angle = steeringAngle(*ownShip);
    QGeoCoordinate const position = ownShip->position();
    if (!position.isValid())
        return true;
    double difference = 0;
    bool const passed = stabilisationPasses(angle, difference);
    if (passed)
        m_scene->setRotation(-angle);
    if (!m_tracking)
        return true;
    centreInRelativeMotion(position, passed ? difference : 0.0);
    return true;
}

bool MainSceneMotionModeStrategy::relativeMotion_CourseUp()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    turnUpAndHold(*ownShip, steeringAngle(*ownShip));
    return true;
}

bool MainSceneMotionModeStrategy::relativeMotion_LegUp()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    turnUpAndHold(*ownShip, legBearing());
    return true;
}

// The rotation is set before centring so that the value read back from the scene is the new one.
// The projection angle is the bearing minus the magnitude of that rotation; for example, bearing
// 40 with the scene reporting -40 gives angle 0.
void MainSceneMotionModeStrategy::turnUpAndHold(vessel::OwnShip const& ownShip, double bearing)
{
    m_scene->setRotation(-bearing);
    if (!m_tracking)
        return;
    double const rotation = m_scene->rotation();
    QGeoCoordinate const position = ownShip.position();
    if (position.isValid())
        centreInRelativeMotion(position, bearing - std::abs(rotation));
}

// Keeps whatever rotation the scene has and ignores m_tracking, centring with angle 0.
bool MainSceneMotionModeStrategy::relativeMotion_Arbitrary()
{
    vessel::OwnShip* ownShip = ownShipFor(__func__);
    if (!ownShip)
        return false;
    QGeoCoordinate const position = ownShip->position();
    if (!position.isValid())
        return true;
    centreInRelativeMotion(position, 0);
    return true;
}

} // namespace velmora::ecs::gui
