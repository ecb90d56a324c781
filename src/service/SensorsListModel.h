#pragma once
// The sensor configuration list ("SensorsSettings"): the sensors the sensor manager serves,
// sorted by type and priority; adding, deleting, switching and prioritising them; the editor of
// one sensor; and the live sentence monitors of the edited sensor.
// View model; lives on the GUI thread. The monitors alone are also written from the sensor
// manager's threads (through SensorCallback), under the monitor lock.

#include <velmora/sensors/ISensorManager.h>
#include <velmora/sensors/SensorRecords.h>

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace velmora::ecs::settings {
class SensorSettings;
}

class IScene;

namespace velmora::ecs::gui {

class GuiShell;
class SensorsListModel;

// Hands the edited sensor's sentence traces to the model's monitors. Called on the sensor
// manager's threads. It holds the model's monitor lock, which thus lives as long as the sensor
// manager holds the callback; the model clears the callback's pointer under that lock before it
// goes, so a trace under way finishes first and no later trace reaches it.
class SensorCallback : public velmora::sensors::ISensorTraceCallback {
public:
    explicit SensorCallback(SensorsListModel* model) : m_model(model) {}

    void sortedTrace(std::map<std::string, std::pair<std::chrono::system_clock::time_point, std::string>> const& sentences) override;
    void formatedTrace(std::string const& sentence) override;
    void rawTrace(std::vector<char> const& bytes) override;
    void detach();
    // Recursive: a trace holds it while the model's monitor takes it again.
    std::recursive_mutex& monitorLock() { return m_mutex; }

    // Bytes outside 0x20-0x7E as "\xHH", the rest as they stand.
    static QString escaped(char const* bytes, std::size_t size);

private:
    std::recursive_mutex m_mutex;
    SensorsListModel* m_model; // guarded by m_mutex
};

class SensorsListModel : public QAbstractListModel {
    Q_OBJECT
    // The page the sensor settings area shows: the device list, or the edited sensor's page.
    Q_PROPERTY(QString settingsPage READ settingsPage WRITE setSettingsPage NOTIFY settingsPageChanged)
    // The editor's sentence list: "<formatter>;<on>;<crc>" with "t" or "f", "NSR*" for the INS
    // status sentence.
    Q_PROPERTY(QStringList editSensorSentences READ editSensorSentences WRITE setEditSensorSentences NOTIFY editSensorSentencesChanged)
    // The sensor whose position discrepancy the main chart shows; empty for none.
    Q_PROPERTY(QString showDiscrepancySensorId READ showDiscrepancySensorId WRITE setShowDiscrepancySensorId NOTIFY showDiscrepancySensorIdChanged)
    // The editor's talker list: "<talker>;<on>".
    Q_PROPERTY(QStringList editSensorTalkers READ editSensorTalkers WRITE setEditSensorTalkers NOTIFY editSensorTalkersChanged)
public:
    static constexpr char kDevicesListPage[] = "qrc:/common/qml/Settings/DeviceSettingsPage/DevicesList.qml";
    static constexpr char kSensorPage[] = "qrc:/common/qml/Settings/DeviceSettingsPage/Sensor.qml";
    static constexpr char kRouteSensorPage[] = "qrc:/common/qml/Settings/DeviceSettingsPage/RouteSensor.qml";
    static constexpr char kVdrSensorPage[] = "qrc:/common/qml/Settings/DeviceSettingsPage/VdrSensor.qml";
    static constexpr char kSfiTransmitterPage[] = "qrc:/common/qml/Settings/DeviceSettingsPage/SfiTransmitter.qml";
    // The line monitors keep the newest lines only.
    static constexpr int kMonitorLines = 128;

    enum Role {
        TypeRole = Qt::UserRole + 1,
        NameRole,
        PriorityRole,
        InfoRole,
        EnabledRole,
        IdRole,
    };

    explicit SensorsListModel(QObject* parent = nullptr);
    ~SensorsListModel() override;

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Called once by the GUI shell after the chart scenes exist: reads the list.
    void initialize();
    // The module's own sensor settings, where a VDR's output keys live; none leaves them at
    // their defaults.
    void setSensorSettings(settings::SensorSettings* settings);

    // The configured sensors, sorted by sensor type, then priority; valid until the next read.
    std::vector<velmora::sensors::SensorConfig> const& getSensors() const { return m_sensors; }
    // Copies of the configured sensors of one type, in the list's order.
    std::vector<velmora::sensors::SensorConfig> getSpecificSensors(velmora::sensors::SensorType type) const;
    // Takes a list of configured sensors and sorts it (the edited sensor stays edited).
    void setSensors(std::vector<velmora::sensors::SensorConfig> sensors);

    // A port's connection status (event 19): the rows read the link states when shown.
    virtual void portConnectionStatusChanged(std::string const& status);
    // A discrepancy between two sensors of one data type (event 17), handed to the GUI thread by
    // the event processor: the values go to the sensor's row (sensorDiscrepancyChanged), a
    // position discrepancy is kept for the chart.
    virtual void setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const& event);
    // Moves the chart's discrepancy symbol (own-ship object 1) to the chosen sensor's position.
    void processShowDiscrepancy();
    // Where the main scene is found: the GUI shell, then its "main" scene (App's by default).
    struct SceneAccess {
        std::function<GuiShell*()> gui;
        std::function<IScene*(GuiShell& shell)> mainScene;
    };
    void setSceneAccess(SceneAccess access) { m_sceneAccess = std::move(access); }
    QString showDiscrepancySensorId() const { return m_showDiscrepancySensorId; }

    QString settingsPage() const { return m_settingsPage; }
    void setSettingsPage(QString const& page);
    int editIndex() const { return m_editIndex; }
    QStringList editSensorSentences() const { return m_editSensorSentences; }
    void setEditSensorSentences(QStringList const& sentences);
    QStringList editSensorTalkers() const { return m_editSensorTalkers; }
    void setEditSensorTalkers(QStringList const& talkers);
    // Fills the sentence list with every sentence the edited sensor's type can receive.
    void readEditSensorSentences();

public slots:
    // Reads the configured sensors from the sensor manager and sorts them; without a sensor
    // manager the list stays as it is.
    void readSensors();
    // The name of a sensor type; "Unknown type" for a type without one.
    QString getSensorTypeText(int type) const;
    // The names of the types that may be added; an index into it is an index for
    // canAddSpecificDevice and addDevice.
    QStringList getAvailableDevices();
    // False for a type of which one sensor at most may be configured and one is.
    bool canAddSpecificDevice(int index) const;
    void addDevice(int index);
    // Switches the sensor off and deletes it.
    void deleteSensor(int row);
    // Inverts the enabled flag, with a line in the system log.
    void switchSensor(int row);
    // Sets the enabled flag. A refused change reads the list again.
    void setSensorActive(int row, bool active);
    void setSensorPriority(QString const& id, int priority);

    // Opens the settings page of the sensor in that row and starts its traces; -1 closes it.
    void editDevice(int row);
    // Stops the traces, empties the monitors and shows the device list.
    void editCancel();
    // The edited sensor's parameters as its page shows them (and its sentence list read anew);
    // empty while no sensor is edited.
    QVariantMap getEditableSensorParameters();
    // Applies the page's parameters to the edited sensor and hands it to the sensor manager; true
    // when accepted (the list is then read again). Values out of range are refused whole.
    bool setEditableSensorParameters(QVariantMap const& params);
    // Why the last change was refused (a value out of range, or the sensor manager's refusal), for
    // the officer; empty after a change that was taken.
    Q_INVOKABLE QString lastRefusal() const { return m_lastRefusal; }
    // "Ip", "Port" and "Success" of a transmission group by name, or with "Standart" of the
    // standard address of the edited sensor's type; "127.0.0.1", 2002 and false when unknown.
    QVariantMap getSpecifiedIpAndPort(QString const& groupName) const;
    // The names of the IEC 61162-450 transmission groups in group order.
    QStringList getTransmissionGroups() const;
    // Rewrites the first sentence entry containing `sentence` (crc only counts when enabled).
    void setSentenceEnabled(QString const& sentence, bool enabled, bool crc, bool notify);
    // INS mode: the INS status sentence on and every sentence an INS does not send off; off
    // restores the list as it was.
    void setInsEnabled(bool enabled);
    void setTalkerEnabled(QString const& talker, bool enabled);
    // Moves a talker up (increase) or down by one; its new index.
    int changeTalkerPriority(int index, bool increase);
    void addTalker(QString const& talker);
    bool deleteTalker(int index);
    QStringList getRegularTalkers() const;
    // Chooses the sensor whose position discrepancy the chart shows (centred there); the empty
    // id hides the symbol.
    void setShowDiscrepancySensorId(QString const& id);

    // The monitors of the edited sensor. Any thread.
    void appendToFormatedMonitor(QString const& line);
    void appendToRawMonitor(QString const& line);
    void setToSortMonitor(QStringList const& lines);
    QStringList getFormatedMonitor() const;
    QStringList getRawMonitor() const;
    QStringList getSortMonitor() const;

signals:
    void settingsPageChanged();
    void editSensorSentencesChanged();
    void editSensorTalkersChanged();
    void sensorsListChanged();
    // A sensor was switched on or off.
    void sensorSwithed();
    // The parameters of a sensor were changed.
    void sensorParametersChanged();
    // Emitted on the thread that changed the monitor.
    void monitorFormatedChanged();
    void monitorRawChanged();
    void monitorSortChanged();
    // Heading or speed: [difference]; position: [latitude, longitude, azimuth, metres].
    void sensorDiscrepancyChanged(QString id, QVariantList value);
    void showDiscrepancySensorIdChanged(QString showDiscrepancySensorId);
    // The sensor manager refused a delete, a switch or a priority change; the row shows again
    // what it holds. For the page to tell the officer.
    void requestFailed(QString text);

private:
    bool editing() const { return m_editIndex >= 0 && m_editIndex < rowCount(); }
    static QString shownName(velmora::sensors::SensorConfig const& sensor);
    void refuse(QString const& text);
    // The connection text of a row: link state, port kind and its parameters.
    QString connectionText(velmora::sensors::SensorConfig const& sensor) const;
    // Hands a changed row to the sensor manager; on refusal the list is read again so that the
    // rows show what the sensor manager holds.
    bool storeRow(velmora::sensors::ISensorManager& manager, std::size_t row);
    // The name of the transmission group or standard address that the sensor's address matches.
    QString networkSettingName(velmora::sensors::SensorConfig const& sensor) const;
    void appendToMonitor(QStringList& monitor, QString const& line);

    static std::map<velmora::sensors::SensorType, QString> s_typeNames;

    // Created first and kept for the model's whole life: its lock guards the three monitors.
    std::shared_ptr<SensorCallback> m_traceCallback;
    int m_editIndex = -1;
    QString m_lastRefusal;
    std::vector<velmora::sensors::SensorConfig> m_sensors;
    std::vector<velmora::sensors::SensorType> m_availableTypes;
    QString m_settingsPage = QString::fromLatin1(kDevicesListPage);
    QStringList m_editSensorSentences;
    QStringList m_insBackup; // the sentence list with the INS status sentence off
    bool m_insEnabled = false;
    QStringList m_rawMonitor;
    QStringList m_formatedMonitor;
    QStringList m_sortMonitor;
    QStringList m_editSensorTalkers;
    QPointer<settings::SensorSettings> m_sensorSettings;
    std::map<std::string, velmora::sensors::SensorDataDifferenceEvent> m_discrepancies; // by sensor id
    QString m_showDiscrepancySensorId;
    SceneAccess m_sceneAccess;
};

} // namespace velmora::ecs::gui
