/*
 * Feeds WindQmlModel from anemometer data and from own ship's heading and speed through the water.
 * Sensor data arrive through sensorDataReceived and are stored per wind reference, together with
 * the time each reference was last seen. Each arrival or ship change runs updateData. It shows the
 * datum of the selected reference, or derives true or theoretical wind from the latest relative
 * datum. A repeating expiry timer drops references that have not been seen for kExpiryMs. Any
 * change in the set of references recomputes the available types and switches the shown type to
 * the first of true, relative and theoretical. initialize must run first, since it makes every
 * connection.
 */
#include "WindModelController.h"

#include "core/App.h"
#include "core/ecsUtils.h"
#include "sensors/Sensors.h"
#include "vessel/OwnShip.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace velmora::ecs::gui {

namespace {

using velmora::sensors::AnemometerData;
using Types = WindQmlModel::WindTypes;

// Anemometer reference -> the type shown, searched from the front.
std::vector<std::pair<AnemometerData::WindType, Types>> const kWindTypes{
    {AnemometerData::TrueWind, WindQmlModel::WIND_TRUE},
    {AnemometerData::TrueMagneticWind, WindQmlModel::WIND_TRUE},
    {AnemometerData::RelativeWind, WindQmlModel::WIND_RELATIVE},
    {AnemometerData::TheoreticalWind, WindQmlModel::WIND_THEORETICAL},
};

// Maps a reference by the first matching row, so TrueWind and TrueMagneticWind both give
// WIND_TRUE; a reference not in the table gives WIND_UNKNOWN.
Types displayType(int reference)
{
    for (auto const& [from, to] : kWindTypes) {
        if (from == reference)
            return to;
    }
    return WindQmlModel::WIND_UNKNOWN;
}

// Equality as qFuzzyCompare tests it, exact against zero.
bool fuzzyEqual(double x, double y)
{
    // With y = 0 the bound min(|x|, 0) is 0, so isZero(1e-300) is false and only 0.0 or -0.0 pass.
    return std::fabs(x - y) * 1e12 <= std::min(std::fabs(x), std::fabs(y));
}
bool isZero(double x) { return fuzzyEqual(x, 0.0); }

// Heading and speed through the water start as NaN, which marks them unknown until own ship
// reports them.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The default access asks App for own ship and the sensor processor on each call; the clock gives
// milliseconds since the epoch, the unit of kExpiryMs.
WindModelController::WindModelController(WindQmlModel* model, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_access{[] { return App::GetInstance()->GetOwnShip(); }, [] { return App::GetInstance()->GetSensors(); }},
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_heading(kNaN),
      m_stw(kNaN)
{
    // Only the interval is set here; the timer starts with the first anemometer datum.
    m_expiryTimer.setInterval(kExpiryMs);
}

bool WindModelController::initialize()
{
    // A missing sensor processor or own ship is skipped without error, which is why this returns
    // true in every case.
    if (sensorsProc::Sensors* sensors = m_access.sensors()) {
        connect(sensors, &sensorsProc::Sensors::sensorDataReceived, this, &WindModelController::sensorDataReceived);
        connect(sensors, &sensorsProc::Sensors::sensorSwitched, this, &WindModelController::sensorSwitched);
    }
    if (vessel::OwnShip* ship = m_access.ownShip()) {
        connect(ship, &vessel::OwnShip::stwChanged, this, [this](double stw) {
            m_stw = stw;
            updateData();
        });
        connect(ship, &vessel::OwnShip::hdgChanged, this, [this](double heading) {
            m_heading = heading;
            updateData();
            if (std::isnan(heading) && m_model)
                m_model->setNordAngle(WindQmlModel::kNoAngle);
        });
    }
    connect(&m_expiryTimer, &QTimer::timeout, this, &WindModelController::timeout);
    // A shown type chosen in the view reselects the reference and redraws.
    if (m_model) {
        connect(m_model, &WindQmlModel::displayWindTypeChanged, this,
                [this](WindQmlModel::WindTypes type) { displayWindTypeChanged(type); });
    }
    return true;
}

// Example: 10 m/s gives 10 × 3600 / 1852 ≈ 19.44 kn, and 18.52 km/h gives 10 kn; any other unit
// passes through unchanged.
double WindModelController::speedInKnots(AnemometerData const& datum)
{
    switch (datum.unit) {
    case AnemometerData::MetresPerSecond:
        return datum.speed * 3600.0 / 1852.0;
    case AnemometerData::KilometresPerHour:
        return datum.speed / 1.852;
    default:
        return datum.speed;
    }
}

void WindModelController::sensorDataReceived(velmora::sensors::SensorDataEvent event)
{
    // Data of other sensor types, and anemometer events whose payload is not AnemometerData, are
    // ignored.
    if (event.datatype != velmora::sensors::Anemometer)
        return;
    if (auto datum = std::dynamic_pointer_cast<AnemometerData>(event.data))
        updateWindData(datum);
}

void WindModelController::sensorSwitched(velmora::sensors::SwitchSensor sw)
{
    // An empty current sensor id for the anemometer stops the timer and marks the wind
    // unavailable; the stored data are kept.
    if (sw.datatype == velmora::sensors::Anemometer && sw.currentSensorId.empty()) {
        m_expiryTimer.stop();
        if (m_model)
            m_model->setWindAvailable(false);
    }
    updateData();
}

void WindModelController::updateWindData(std::shared_ptr<AnemometerData> const& datum)
{
    auto const now = static_cast<std::uint64_t>(m_clock());
    // isNew holds for a reference never seen or already dropped by timeout, so the available types
    // are recomputed only when the set of references grows.
    bool const isNew = m_lastSeen.count(datum->reference) == 0;
    m_lastSeen[datum->reference] = now;
    m_latest[datum->reference] = datum;
    // start() is called only when the timer is idle, so a steady stream of data does not restart
    // its period.
    if (!m_expiryTimer.isActive())
        m_expiryTimer.start();
    if (m_model)
        m_model->setWindAvailable(true);
    // updateData runs first with the current selection; updateAvailableTypes may then switch the
    // selection and run it again.
    updateData();
    if (isNew)
        updateAvailableTypes();
}

void WindModelController::timeout()
{
    auto const now = static_cast<std::uint64_t>(m_clock());
    bool removed = false;
    // An entry seen at time t is dropped on the first tick after t + 5000 ms, so with the
    // repeating timer a reference goes between 5 and 10 s after its last datum. Only m_lastSeen is
    // pruned; m_latest keeps the last datum.
    for (auto it = m_lastSeen.begin(); it != m_lastSeen.end();) {
        if (now > it->second + kExpiryMs) {
            it = m_lastSeen.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        updateAvailableTypes();
}

void WindModelController::updateAvailableTypes()
{
    QSet<Types> types;
    for (auto const& entry : m_lastSeen) {
        if (entry.first == AnemometerData::RelativeWind) {
            // True, relative and theoretical wind all follow from relative wind.
            types << displayType(AnemometerData::TrueWind) << displayType(AnemometerData::RelativeWind)
                  << displayType(AnemometerData::TheoreticalWind);
        } else {
            types << displayType(entry.first);
        }
    }
    if (!m_model)
        return;
    m_model->setAvailableWindTypes(types);
    // The first of true, relative and theoretical wind that is available is shown.
    for (Types const preferred : {WindQmlModel::WIND_TRUE, WindQmlModel::WIND_RELATIVE, WindQmlModel::WIND_THEORETICAL}) {
        // The shown type is reset on every change of the set, replacing a type chosen in the view.
        // Example: recent TheoreticalWind data alone give {WIND_THEORETICAL}; once RelativeWind is
        // added, all three are available and WIND_TRUE is shown.
        if (types.contains(preferred)) {
            displayWindTypeChanged(preferred);
            return;
        }
    }
}

void WindModelController::displayWindTypeChanged(int type)
{
    // The reference is the first table row whose shown type matches, so WIND_TRUE selects
    // TrueWind. An unmatched type such as WIND_UNKNOWN leaves kNoReference, and updateData then
    // only refreshes the north angle.
    m_selectedReference = kNoReference;
    for (auto const& [from, to] : kWindTypes) {
        if (to == type) {
            m_selectedReference = from;
            break;
        }
    }
    updateData();
}

void WindModelController::updateData()
{
    if (!m_model)
        return;
    // The north mark turns opposite to the heading because the rose is drawn bow up; a NaN heading
    // sends kNoAngle.
    m_model->setNordAngle(std::isnan(m_heading) ? WindQmlModel::kNoAngle : ecsUtils::normalizeAngle(-m_heading));
    auto latest = [this](int reference) -> AnemometerData const* {
        // The int reference is cast back to WindType for the lookup; a missing entry yields null.
        auto const found = m_latest.find(WindType(reference));
        return found == m_latest.end() ? nullptr : found->second.get();
    };
    switch (m_selectedReference) {
    // These two are shown only from data of their own reference; nothing is derived for them.
    case AnemometerData::TrueMagneticWind:
    case AnemometerData::RelativeWind:
        if (AnemometerData const* datum = latest(m_selectedReference))
            calcWind(*datum);
        break;
    case AnemometerData::TrueWind:
    case AnemometerData::TheoreticalWind:
        // True and theoretical wind use a datum of their own reference when there is one, and
        // otherwise derive it from the latest relative datum.
        if (AnemometerData const* datum = latest(m_selectedReference))
            calcWind(*datum);
        else if (AnemometerData const* relative = latest(AnemometerData::RelativeWind))
            calcRelativeWind(*relative);
        break;
    default:
        break;
    }
}

void WindModelController::calcWind(AnemometerData const& datum)
{
    m_model->setWindInfo({speedInKnots(datum), datum.angle, displayType(datum.reference)});
}

void WindModelController::calcRelativeWind(AnemometerData const& datum)
{
    WindQmlModel::WindInfo info;
    double speed = 0.0;
    double direction = 0.0;
    // Deriving needs both heading and speed through the water; until both are known, a default
    // WindInfo is sent.
    bool const shipKnown = !std::isnan(m_heading) && !std::isnan(m_stw);
    switch (m_selectedReference) {
    case AnemometerData::RelativeWind:
        m_model->setWindInfo({speedInKnots(datum), datum.angle, WindQmlModel::WIND_RELATIVE});
        break;
    case AnemometerData::TrueWind:
        if (shipKnown && calcTrueWind(&datum, m_heading, m_stw, speed, direction))
            info = {speed, direction, WindQmlModel::WIND_TRUE};
        m_model->setWindInfo(info);
        break;
    case AnemometerData::TheoreticalWind:
        // Theoretical wind is the derived true wind turned back relative to the bow: a direction
        // of 165 with heading 30 shows 135.
        if (!shipKnown)
            m_model->setWindInfo(info);
        else if (calcTrueWind(&datum, m_heading, m_stw, speed, direction))
            m_model->setWindInfo(
                {speed, ecsUtils::normalizeAngle(direction - m_heading), WindQmlModel::WIND_THEORETICAL});
        break;
    default:
        break;
    }
}

bool WindModelController::calcTrueWind(AnemometerData const* datum, double heading, double stw, double& speed,
                                       double& direction)
{
    if (!datum)
        return false;
    double const s = speedInKnots(*datum);
    // The apparent wind's angle off the bow, converted from degrees to radians.
    double const angle = datum->angle * M_PI / 180.0;
    double const v = stw;
    // Law of cosines. With s = 10 kn from 90° and v = 10 kn, speed = √200 ≈ 14.14 kn; from dead
    // ahead with s = 10 and v = 6 it is 4 kn. max() keeps rounding from producing a negative root.
    speed = std::sqrt(std::max(0.0, s * s + v * v - 2.0 * s * v * std::cos(angle)));
    // The wind over the ground comes from the apparent wind less the ship's own headwind; its
    // angle off the bow follows from the two components, so it turns aft as the ship speeds up.
    double offBow = std::atan2(s * std::sin(angle), s * std::cos(angle) - v) * 180.0 / M_PI;
    // With no wind over the ground, atan2 gives no meaningful bearing, so the direction becomes
    // the heading.
    if (isZero(speed))
        offBow = 0.0;
    // For the 90° example, atan2(10, 0 − 10) = 135° off the bow, so with heading 30 the direction
    // is 165.
    direction = ecsUtils::normalizeAngle(heading + offBow);
    return true;
}

} // namespace velmora::ecs::gui
