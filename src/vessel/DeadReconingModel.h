#pragma once
// The "DR/manual input" settings page's model: hands the operator's manual position, heading,
// speed through water, drift and corrections to the sensor manager, which computes dead
// reckoning, and reads them back; re-emits the live heading, STW and position for the page; and
// on every sensor datum watches the sensor manager's dead-reckoning state, raising the DR and EP
// mode alerts and keeping the drift timer's status-line message.
// GUI thread only (the processor's data reach it through a queued connection).

#include <velmora/sensors/SensorRecords.h>

#include <QObject>
#include <QVariantList>

#include <memory>

namespace velmora::bam { class IAlertKey; class IAlertsManager; }

namespace velmora::ecs::gui {

class GuiShell;

class DeadReconingModel : public QObject {
    Q_OBJECT
public:
    // The GUI shell creates the model as its child; the shell shows its messages.
    explicit DeadReconingModel(GuiShell* gui);

    // The dead-reckoning mode last announced to the operator.
    enum class Mode { None = 0, EstimatedPosition = 1, DeadReckoning = 2 };

    static constexpr char const* kElapsedMessageKey = "ep_elapsed_key";

public slots:
    // {latitude, longitude, heading, speed} corrections; empty without a sensor manager.
    QVariantList getCorrections();
    void setPositionCorrection(double lat, double lon);
    void setHDGCorrection(double hdg);
    void setSpeedCorrection(double speed);
    void onSensorDataReceived(velmora::sensors::SensorDataEvent event);
    // {position on, latitude, longitude, heading on, heading, STW on, STW, drift on, drift speed,
    // drift direction, drift timer}; empty without a sensor manager.
    QVariantList getManualParameters();
    void setManualPosition(double lat, double lon, bool enabled);
    void setManualHeading(double course, bool enabled);
    void setManualSTW(double speed, bool enabled);
    void setDriftData(double speed, double course, double timeout, bool enabled);

signals:
    void positionReceived(double lat, double lon);
    void courseReceived(double course);
    void speedRecetived(double speed);
    void driftParametersChanged();
    void driftDisabled();

private:
    void prepareEP();
    void endStandingModeAlerts(bam::IAlertsManager& alerts, std::shared_ptr<bam::IAlertKey> const& drKey,
                               std::shared_ptr<bam::IAlertKey> const& epKey);
    void showDriftTimer(std::int32_t state, velmora::sensors::DriftData drift);
    std::shared_ptr<velmora::bam::IAlertKey> const& alertKey(bam::IAlertsManager& alerts, Mode mode);

    GuiShell* m_gui;
    Mode m_mode = Mode::None;
    // Whether the alert manager was asked for mode alerts standing from before this model.
    bool m_standingLookedUp = false;
    std::shared_ptr<velmora::bam::IAlertKey> m_drKey;
    std::shared_ptr<velmora::bam::IAlertKey> m_epKey;
};

} // namespace velmora::ecs::gui
