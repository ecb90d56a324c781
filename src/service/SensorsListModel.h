#pragma once
// The sensor configuration list. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sensors/SensorRecords.h>

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace velmora::ecs::gui {

class SensorsListModel : public QAbstractListModel {
    Q_OBJECT
public:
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

private:
    std::vector<velmora::sensors::SensorConfig> m_sensors;
};

} // namespace velmora::ecs::gui
