/*
 * Connects the dead-reckoning panel to the App's sensor manager. The setters and getters pass
 * corrections, manual position, heading, speed and drift straight through to the manager, and they
 * log and do nothing when it is missing. Each sensor datum first runs prepareEP, which keeps the
 * DR and EP mode alerts and the drift-timer status line in step with the manager; the datum is
 * then re-emitted as course, speed or position. m_mode remembers which mode alert was raised last,
 * so alerts change only when the mode changes, and the two alert keys are created on first use and
 * then reused.
 */
#include "DeadReconingModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/sensors/ISensorManager.h>

#include <cstdlib>

namespace velmora::ecs::gui {

namespace {

std::shared_ptr<sensors::ISensorManager> sensorManager()
{
    return App::GetInstance()->getSensorManager();
}

// The sensor manager, or null after an error line naming the calling operation.
std::shared_ptr<sensors::ISensorManager> sensorManagerFor(char const* function, int line)
{
    auto manager = sensorManager();
    if (!manager)
        logger::LOG(logger::ERROR) << "[" ECS_LOG_TAG "] " << __FILE__ << ":" << line << " " << function
                                   << "()  sensor manager is nullptr";
    return manager;
}

// The drift as the status line shows it: "045.0°, 1.5 kn".
QString driftText(sensors::DriftData const& drift)
{
    // The direction is padded to five characters and the speed to three, each with one decimal, so
    // 45 and 1.5 give "045.0°, 1.5 kn".
    return DeadReconingModel::tr("%1°, %2 kn")
        .arg(drift.direction, 5, 'f', 1, QLatin1Char('0'))
        .arg(drift.speed, 3, 'f', 1, QLatin1Char('0'));
}

} // namespace

DeadReconingModel::DeadReconingModel(GuiShell* gui) : QObject(gui), m_gui(gui) {}

QVariantList DeadReconingModel::getCorrections()
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return {};
    double latitude = 0.0;
    double longitude = 0.0;
    double heading = 0.0;
    double speed = 0.0;
    manager->getPositionCorrection(latitude, longitude);
    manager->getHeadingCorrection(heading);
    manager->getSpeedCorrection(speed);
    // The order is latitude, longitude, heading, speed; each value starts at 0.0 before the
    // manager is asked.
    return {latitude, longitude, heading, speed};
}

void DeadReconingModel::setPositionCorrection(double lat, double lon)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    manager->setPositionCorrection(lat, lon);
}

void DeadReconingModel::setHDGCorrection(double hdg)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    manager->setHeadingCorrection(hdg);
}

void DeadReconingModel::setSpeedCorrection(double speed)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    manager->setSpeedCorrection(speed);
}

QVariantList DeadReconingModel::getManualParameters()
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return {};
    sensors::ManualPosition const position = manager->getManualPosition();
    sensors::ManualHeading const heading = manager->getManualHeading();
    sensors::ManualSpeed const speed = manager->getManualSpeed();
    sensors::DriftData const drift = manager->getDriftData();
    // Eleven values in a fixed order, so callers must read them by index: position flag, latitude,
    // longitude, heading flag, heading, speed flag, speed, drift flag, drift speed, drift
    // direction, timer.
    return {position.enabled, position.latitude, position.longitude,
            heading.enabled,  heading.heading,   speed.enabled,
            speed.speed,      drift.enabled,     drift.speed,
            drift.direction,  drift.timer};
}

void DeadReconingModel::setManualPosition(double lat, double lon, bool enabled)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    // The braces fill ManualPosition's members in declaration order.
    manager->setManualPosition({lat, lon, enabled});
}

void DeadReconingModel::setManualHeading(double course, bool enabled)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    manager->setManualHeading({course, enabled});
}

void DeadReconingModel::setManualSTW(double speed, bool enabled)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    manager->setManualSpeed({speed, enabled});
}

void DeadReconingModel::setDriftData(double speed, double course, double timeout, bool enabled)
{
    auto const manager = sensorManagerFor(__func__, __LINE__);
    if (!manager)
        return;
    // The parameters arrive as speed then course but go into the braces as enabled, course, speed,
    // timeout; the signal then lets the panel reread the drift settings.
    manager->setDriftData({enabled, course, speed, timeout});
    emit driftParametersChanged();
}

void DeadReconingModel::onSensorDataReceived(sensors::SensorDataEvent event)
{
    // Runs for every datum of any type before the datum is re-emitted, so the mode alerts follow
    // the manager even for data this switch ignores.
    prepareEP();
    switch (event.datatype) {
    case sensors::Course:
        // A payload whose type does not match the data type is dropped without a signal.
        if (auto const heading = std::dynamic_pointer_cast<sensors::CompassHeading>(event.data))
            emit courseReceived(heading->heading);
        break;
    case sensors::STW:
        if (auto const speed = std::dynamic_pointer_cast<sensors::SpeedTroughWater>(event.data))
            emit speedRecetived(speed->speed);
        break;
    case sensors::LatLon:
        if (auto const position = std::dynamic_pointer_cast<sensors::GnssLatLon>(event.data))
            emit positionReceived(position->latitude, position->longitude);
        break;
    default:
        break;
    }
}

void DeadReconingModel::prepareEP()
{
    auto const manager = sensorManager();
    auto const alerts = App::GetInstance()->getAlertsManager();
    // If any part is missing, the whole update is skipped, including the drift status line.
    if (!manager || !m_gui || !alerts)
        return;
    std::shared_ptr<bam::IAlertKey> const drKey = alertKey(*alerts, Mode::DeadReckoning);
    std::shared_ptr<bam::IAlertKey> const epKey = alertKey(*alerts, Mode::EstimatedPosition);
    sensors::DriftData const drift = manager->getDriftData();
    // DR off ends any standing mode alert; DR on with drift raises EP and ends DR; DR on without
    // drift raises DR and ends EP. The m_mode checks make each alert rise once per change rather
    // than once per datum.
    if (!manager->isDeadReckoningActive()) {
        endStandingModeAlerts(*alerts, drKey, epKey);
    } else if (drift.enabled && m_mode != Mode::EstimatedPosition) {
        m_mode = Mode::EstimatedPosition;
        alerts->raise(epKey, 0, 1, L"EP activated", L"EP mode activated",
                      tr("The DR mode with drift calculation is activated").toStdWString());
        alerts->end(drKey);
    } else if (!drift.enabled && m_mode != Mode::DeadReckoning) {
        m_mode = Mode::DeadReckoning;
        alerts->raise(drKey, 0, 1, L"DR activated", L"DR mode activated",
                      tr("The DR mode without drift calculation is activated").toStdWString());
        alerts->end(epKey);
    }
    // While drift is enabled its line is refreshed on every datum; otherwise the line is removed.
    if (drift.enabled)
        showDriftTimer(manager->driftTimerState(), drift);
    else
        m_gui->removePermanentMessage(kElapsedMessageKey);
}

// Data arrive several times a second: the mode alerts are ended when the mode goes off, not on
// every datum. Only the first datum asks the alert manager whether one still stands from before.
void DeadReconingModel::endStandingModeAlerts(bam::IAlertsManager& alerts,
                                              std::shared_ptr<bam::IAlertKey> const& drKey,
                                              std::shared_ptr<bam::IAlertKey> const& epKey)
{
    if (m_mode == Mode::DeadReckoning) {
        alerts.end(drKey);
    } else if (m_mode == Mode::EstimatedPosition) {
        alerts.end(epKey);
    } else if (!m_standingLookedUp) {
        for (auto const& key : {drKey, epKey}) {
            if (alerts.query(key))
                alerts.end(key);
        }
    }
    // The flag is set on every path, so the query runs at most once.
    m_standingLookedUp = true;
    m_mode = Mode::None;
}

void DeadReconingModel::showDriftTimer(std::int32_t state, sensors::DriftData drift)
{
    QString const key = QString::fromLatin1(kElapsedMessageKey);
    // kDriftTimerOff is checked first, so it takes precedence over the ranges below. Below -300
    // the line is hidden, from -300 to -1 it counts down, and 0 or above means the time ran out.
    // For example, -125 shows "02:05".
    if (state == sensors::ISensorManager::kDriftTimerOff) {
        m_gui->addPermanentMessage(key, tr("The drift timer (%1) is disabled").arg(driftText(drift)));
    } else if (state < -300) {
        m_gui->removePermanentMessage(key);
    } else if (state < 0) {
        int const left = -state;
        m_gui->addPermanentMessage(key, tr("The time of drift calculation (%1) expires after %2: %3")
                                            .arg(driftText(drift))
                                            .arg(left / 60, 2, 10, QLatin1Char('0'))
                                            .arg(left % 60, 2, 10, QLatin1Char('0')));
    } else {
        // Drift is switched off in the manager, keeping its last values; the countdown line is
        // removed and driftDisabled is emitted.
        drift.enabled = false;
        if (auto const manager = sensorManager())
            manager->setDriftData(drift);
        m_gui->addMessage(tr("Drift calculating (%1) has been discontinued").arg(driftText(drift)), 30);
        m_gui->removePermanentMessage(key);
        emit driftDisabled();
    }
}

// Both alerts share the id 3119; made once, reused for every datum.
std::shared_ptr<bam::IAlertKey> const& DeadReconingModel::alertKey(bam::IAlertsManager& alerts, Mode mode)
{
    bool const drift = mode == Mode::EstimatedPosition;
    // mode picks the cached key by reference, so the created key is stored in m_epKey or m_drKey
    // and later calls return it.
    std::shared_ptr<bam::IAlertKey>& key = drift ? m_epKey : m_drKey;
    if (!key)
        key = alerts.createAlertKey(L"", drift ? L"ep" : L"dr", 3119);
    return key;
}

} // namespace velmora::ecs::gui
