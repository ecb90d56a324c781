#pragma once
// The single entry of sensor data into the application. Each datum is filtered for a slave
// workstation (a kind the master supplies is taken from the master only), announced to the
// views and applied by its kind to own ship, the GNSS time, the echo sounder, the chart engine's
// AIS and ARPA targets, the route transfer, the radio station and the AIS text messages.
//
// Threads: the event processor hands every datum over to the GUI thread, so every operation,
// the availability map and the master flag belong to the GUI thread; signals reach their
// receivers directly.

#include "core/RaisedAlert.h"

#include <velmora/sensors/SensorRecords.h>

#include <QMetaType>
#include <QObject>

#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>

class UswRadioStationHandler;
namespace velmora::bam { class IAlertKey; }
namespace velmora::ecs {
class MasterSlaveHandler;
namespace settings { class Settings; class VesselSettings; }
namespace gui { class GuiShell; class EchoSounderDiagramModel; }
namespace vessel { class OwnShip; }
} // namespace velmora::ecs

namespace velmora::ecs::sensorsProc {

class Sensors : public QObject {
    Q_OBJECT
public:
    using Availability = std::unordered_map<velmora::sensors::SensorDatatype, bool>;

    // The components the data go to; the application's by default.
    struct Access {
        std::function<vessel::OwnShip*()> ownShip;
        std::function<gui::GuiShell*()> gui;
        std::function<settings::Settings*()> settings;
        std::function<UswRadioStationHandler*()> radioStation;
        std::function<MasterSlaveHandler*()> masterSlave;
    };

    explicit Sensors(QObject* parent);
    void setAccess(Access access) { m_access = std::move(access); }

    // Injects the manual heading and speed, takes the vessel settings (and from them the operator's
    // RMS while it stands in for the sensor's) and the master flag, and resets the availability.
    // Returns true.
    bool initialize();

    // One datum (event 14, and the manual data of initialize).
    virtual void setData(velmora::sensors::SensorDataEvent const& event);
    // A kind of data changed its source (event 13); an empty source clears what it fed.
    virtual void setSensorSwitched(velmora::sensors::SwitchSensor const& info);
    // A sensor configuration changed (event 20).
    virtual void setSensorConfigChanged(velmora::sensors::SensorConfig const& config);
    // Whether the master workstation supplies data of that kind (event 66).
    virtual void setDataFromMasterAvaliable(velmora::sensors::SensorDatatype type, bool available);
    // The master workstation is gone: what it supplied is cleared.
    void setNoDataFromMaster();
    Availability getDataFromMasetrAvaliable() const { return m_fromMaster; }
    // How many data were refused for values no sensor can measure (a latitude beyond 90, a speed
    // beyond 102.2 kn, an infinity, a sentence longer than the standard allows, ...).
    std::uint64_t refusedData() const { return m_refused; }

signals:
    void sensorDataReceived(velmora::sensors::SensorDataEvent const& event);
    void sensorConfigChanged(velmora::sensors::SensorConfig const& config);
    void sensorSwitched(velmora::sensors::SwitchSensor const& switchInfo);
    void dataFromMasterAvaliableChanged();

private:
    bool filterData(bool fromMaster, velmora::sensors::SensorDatatype type) const;
    static bool isCRCValid(velmora::sensors::SensorDataEvent const& event);
    void injectManualData();
    void applyData(velmora::sensors::SensorDataEvent const& event, std::string const& sourceName);
    void refuse(velmora::sensors::SensorDataEvent const& event);
    void applyManualRms();
    void clearKind(velmora::sensors::SensorDatatype type);
    void updateHdopAlert(double hdop);
    gui::EchoSounderDiagramModel* echoModel() const;
    void setCurrentEchoSounder(std::string const& sensorId) const;

    Access m_access;
    settings::VesselSettings* m_vesselSettings = nullptr;
    bool m_isMaster = false;
    Availability m_fromMaster;
    std::shared_ptr<velmora::bam::IAlertKey> m_hdopAlertKey;
    RaisedAlert m_hdopAlert;
    std::uint64_t m_refused = 0;
    std::set<velmora::sensors::SensorDatatype> m_refusedKinds;
};

} // namespace velmora::ecs::sensorsProc

Q_DECLARE_METATYPE(velmora::sensors::SensorDataEvent)
Q_DECLARE_METATYPE(velmora::sensors::SwitchSensor)
Q_DECLARE_METATYPE(velmora::sensors::SensorConfig)
