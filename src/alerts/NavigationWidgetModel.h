#pragma once
// The navigation data panel. View model; lives on the GUI thread.
// For every datum the sensor data processor passes on it tells the panels which sensor delivers
// it and how far it can be trusted, and keeps the last word of each, so that a panel made later
// (the navigation data page) shows what the side column shows; it keeps the operator's position
// RMS entry, the HDOP flag, the area name and distance mark texts, relays the odometer, stores
// the panel's cell order and keeps the sensor troubles that are active (events 23 and 24) worded
// for the panel.
// The event processor hands the troubles over to the GUI thread, so the list needs no lock.

#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/SensorRecords.h>

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <list>
#include <map>
#include <optional>

namespace velmora::ecs {
namespace settings { class Settings; }
namespace vessel { class OwnShip; class Odometer; }
namespace sensorsProc { class Sensors; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class NavigationWidgetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isHdopGood READ isHdopGood WRITE setIsHdopGood NOTIFY isHdopGoodChanged)
public:
    enum E_NavDataRoles {
        COG_ROLE = 0,
        HDG_ROLE = 1,
        SOG_ROLE = 2,
        STW_ROLE = 3,
        DPT_ROLE = 4,
        POS_ROLE = 5,
        ROT_ROLE = 6,
        WL_ROLE = 7,
        RIV_ROLE = 8,
        WIND_ROLE = 9,
    };
    Q_ENUM(E_NavDataRoles)
    enum E_DataTypeState { DataState_Normal = 0, DataState_Warning = 1, DataState_Error = 2 };
    Q_ENUM(E_DataTypeState)

    // The components the model reads; the application's by default.
    struct Access {
        std::function<vessel::OwnShip*()> ownShip;
        std::function<settings::Settings*()> settings;
        std::function<sensorsProc::Sensors*()> sensors;
    };

    explicit NavigationWidgetModel(QObject* parent = nullptr);
    void setAccess(Access access) { m_access = std::move(access); }

    // Connects the odometer and the sensor data processor; called once both scenes exist.
    void initialize();
    void setAreaName(QString const& name);
    void setDistMark(DistanceMarkInfo const& info);

    // A sensor trouble began (event 23); an equal one already listed is ignored.
    virtual void sensorStatusAdded(velmora::sensors::SensorTrouble const& trouble);
    // A sensor trouble ended (event 24); one not listed is ignored.
    virtual void sensorStatusRemoved(velmora::sensors::SensorTrouble const& trouble);
    // The name of a data type; "Unknown type" for a number without one.
    QString translateSensorDatatype(velmora::sensors::SensorDatatype const& type) const;

    bool isHdopGood() const { return m_isHdopGood; }

    Q_INVOKABLE QString areaName() const { return m_areaName; }
    Q_INVOKABLE QString distanceMark() const { return m_distanceMark; }
    // The operator texts of the listed troubles, in arrival order; a kind without a text is left out.
    Q_INVOKABLE QStringList sensorsStatusList() const;
    Q_INVOKABLE QString getActiveSensorName(E_NavDataRoles role) const;
    // The odometer's distances; -1 without own ship or odometer.
    Q_INVOKABLE double getTripDistance() const;
    Q_INVOKABLE double getTotalDistance() const;
    // What the signals told of a role so far, for a panel made later: "sensorState", "sensorName"
    // (the active sensor's until a signal named one), "dataState" and "info".
    Q_INVOKABLE QVariantMap cellState(E_NavDataRoles role) const;
    // The position RMS state the last skpStateChanged told, for a panel made later.
    Q_INVOKABLE E_DataTypeState skpState() const { return m_skpState; }

public slots:
    void saveNavDataOrderAndVisible(QVariantList navData);
    void onSensorConfigChanged(velmora::sensors::SensorConfig config);
    void onSensorSwitched(velmora::sensors::SwitchSensor switchInfo);
    void onSensorDataReceived(velmora::sensors::SensorDataEvent event);
    void setSKP(double skp, bool from_sensor);
    void setIsHdopGood(bool isHdopGood);

signals:
    void areaNameChanged(QString name);
    void distanceMarkChanged(QString distanceMark);
    void odometerDistanceChanged(double tripDistance, double totalDistance);
    void dataTypeSensorChanged(E_NavDataRoles role, E_DataTypeState status, QString name);
    void dataTypeDataChanged(E_NavDataRoles role, E_DataTypeState status, QString info = QString());
    void skpStateChanged(E_DataTypeState state);
    void isHdopGoodChanged(bool isHdopGood);
    void sensorsStatusChanged();

private:
    // Own ship's odometer; null (and logged) without own ship or odometer.
    vessel::Odometer* odometer() const;
    QString sensorName(velmora::sensors::SensorDataEvent const& event) const;
    void markSourceChanged(E_NavDataRoles role, bool keepDataText);
    // Each keeps what it tells the panels, then emits its signal.
    void announceSensor(E_NavDataRoles role, E_DataTypeState state, QString const& name);
    void announceData(E_NavDataRoles role, E_DataTypeState state, QString const& info = QString());
    void announceSkpState(E_DataTypeState state);
    void onGeneralData(velmora::sensors::SensorDataEvent const& event, QString const& name, bool checksumOk);
    void onPosition(velmora::sensors::SensorDataEvent const& event, QString const& name, bool checksumOk);
    void onCogSog(velmora::sensors::SensorDataEvent const& event, QString const& name, bool checksumOk);
    void onHeading(velmora::sensors::SensorDataEvent const& event, QString const& name, bool checksumOk);
    void onStw(velmora::sensors::SensorDataEvent const& event, QString const& name, bool checksumOk);
    void onWind(velmora::sensors::SensorDataEvent const& event, QString const& name, bool checksumOk);

    // What a role's cell shows, as the signals told it.
    struct Cell {
        E_DataTypeState sensorState = DataState_Normal;
        std::optional<QString> sensorName; // none until a signal names the sensor
        E_DataTypeState dataState = DataState_Normal;
        QString info;
    };

    Access m_access;
    std::map<E_NavDataRoles, Cell> m_cells;
    E_DataTypeState m_skpState = DataState_Normal;
    QString m_areaName;
    QString m_distanceMark;
    bool m_isHdopGood = true;
    std::list<velmora::sensors::SensorTrouble> m_troubles;
};

} // namespace velmora::ecs::gui
