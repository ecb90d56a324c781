#pragma once
// The sensor configuration list. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sensors/SensorRecords.h>

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantMap>

#include <string>
#include <vector>

namespace velmora::ecs::gui {

class SensorsListModel : public QAbstractListModel {
    Q_OBJECT
    // The settings page of the edited sensor; empty while no sensor is edited.
    Q_PROPERTY(QString settingsPage READ settingsPage NOTIFY settingsPageChanged)
public:
    static constexpr char kRouteSensorPage[] = "qrc:/common/qml/Settings/DeviceSettingsPage/RouteSensor.qml";

    // Roles the views read of a row.
    enum Role { EnabledRole = Qt::UserRole + 5 };

    explicit SensorsListModel(QObject* parent = nullptr);

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Called once by the GUI shell after the chart scenes exist: reads the list.
    void initialize();
    // Reads the configured sensors from the sensor manager and sorts them; without a sensor
    // manager the list stays as it is.
    Q_INVOKABLE void readSensors();
    // Sets the enabled flag of the sensor in that row and hands its configuration to the sensor
    // manager; when accepted, the row changes and sensorSwithed is emitted. A row outside the list,
    // or no sensor manager, does nothing; a refused change stays in the row until the next read.
    Q_INVOKABLE void setSensorActive(int row, bool active);

    // Opens the settings page of the sensor in that row; -1 closes it (editCancel). Only the route
    // exchange sensor (type 12) has a page so far: other rows, rows outside the list, or no sensor
    // manager do nothing.
    Q_INVOKABLE void editDevice(int row);
    Q_INVOKABLE void editCancel();
    // The edited sensor's parameters as its page shows them; empty while no sensor is edited.
    Q_INVOKABLE QVariantMap getEditableSensorParameters() const;
    // Applies the page's parameters to the edited sensor and hands it to the sensor manager; true
    // when accepted (the list is then read again). Values out of range are refused whole.
    Q_INVOKABLE bool setEditableSensorParameters(QVariantMap const& params);
    // "Ip", "Port" and "Success" of a transmission group by name, or with "Standart" of the
    // standard address of the edited sensor's type; "127.0.0.1", 2002 and false when unknown.
    Q_INVOKABLE QVariantMap getSpecifiedIpAndPort(QString const& groupName) const;
    // The names of the IEC 61162-450 transmission groups in group order.
    Q_INVOKABLE QStringList getTransmissionGroups() const;
    // The edited sensor's formatted sentence trace, oldest line first.
    Q_INVOKABLE QStringList getFormatedMonitor() const { return m_formatedMonitor; }

    QString settingsPage() const { return m_settingsPage; }
    int editIndex() const { return m_editIndex; }

    // A discrepancy between two sensors of one data type (event 17).
    virtual void setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const& event);
    // A port connection status (event 19).
    virtual void portConnectionStatusChanged(std::string const& status);

    // The configured sensors, sorted by sensor type, then priority.
    std::vector<velmora::sensors::SensorConfig> const& getSensors() const { return m_sensors; }
    // Copies of the configured sensors of one type, in the list's order.
    std::vector<velmora::sensors::SensorConfig> getSpecificSensors(velmora::sensors::SensorType type) const;
    // Takes the sensor manager's list of configured sensors and sorts it.
    void setSensors(std::vector<velmora::sensors::SensorConfig> sensors);

signals:
    void sensorsListChanged();
    // A sensor was switched on or off.
    void sensorSwithed();
    // The parameters of a sensor were changed.
    void sensorParametersChanged();
    void settingsPageChanged();
    void monitorFormatedChanged();

private:
    void setSettingsPage(QString const& page);
    bool editing() const { return m_editIndex >= 0 && m_editIndex < rowCount(); }
    // The name of the transmission group or standard address that the sensor's address matches.
    QString networkSettingName(velmora::sensors::SensorConfig const& sensor) const;

    std::vector<velmora::sensors::SensorConfig> m_sensors;
    int m_editIndex = -1;
    QString m_settingsPage;
    QStringList m_formatedMonitor;
};

} // namespace velmora::ecs::gui
