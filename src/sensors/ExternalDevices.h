#pragma once
// Equipment around the console as the views see it: which kinds of sensors are available (and so
// which side-panel pages are offered), the battery, Wi-Fi and the hardware buttons.
// Lives on the GUI thread; the battery is polled there once a second. The power service client answers
// a poll from its last reading and starts the next one in the background: a change shows up a poll later.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class UPower;
class UPowerDevice;
namespace velmora::ecs::settings { class EcsSettings; }
namespace velmora::ecs::gui { class SensorsListModel; }
namespace velmora::ecs::sensorsProc { class Sensors; }
namespace velmora::ecs { class MasterSlaveHandler; }

namespace velmora::ecs::devices {

class UpdateCheck;

class ExternalDevices : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCompasAvailable READ isCompasAvailable WRITE setIsCompasAvailable NOTIFY isCompasAvailableChanged)
    Q_PROPERTY(bool isAisAvailable READ isAisAvailable WRITE setIsAisAvailable NOTIFY isAisAvailableChanged)
    Q_PROPERTY(bool isEchoAvailable READ isEchoAvailable WRITE setIsEchoAvailable NOTIFY isEchoAvailableChanged)
    Q_PROPERTY(bool isArpaAvailable READ isArpaAvailable WRITE setIsArpaAvailable NOTIFY isArpaAvailableChanged)
    Q_PROPERTY(bool isUswStationAvailable READ isUswStationAvailable WRITE setIsUswStationAvailable
                   NOTIFY isUswStationAvailableChanged)
    Q_PROPERTY(bool isWeatherDeviceAvailable READ isWeatherDeviceAvailable WRITE setIsWeatherDeviceAvailable
                   NOTIFY isWeatherDeviceAvailableChanged)
    Q_PROPERTY(bool isWifiExist READ isWifiExist WRITE setIsWifiExist NOTIFY isWifiExistChanged)
    Q_PROPERTY(bool isWifiEnabled READ isWifiEnabled WRITE setIsWifiEnabled NOTIFY isWifiEnabledChanged)
    Q_PROPERTY(bool isWifiConnected READ isWifiConnected WRITE setIsWifiConnected NOTIFY isWifiConnectedChanged)
    Q_PROPERTY(QString wifiInfo READ wifiInfo WRITE setWifiInfo NOTIFY wifiInfoChanged)
public:
    // powerBus: a D-Bus address to find the power service on instead of the system bus.
    explicit ExternalDevices(QObject* parent, QString powerBus = {});
    ~ExternalDevices() override;
    // Starts the battery poll, follows the sensor configuration list and the data the master
    // workstation supplies, and checks the sensors once. Returns true.
    bool initialize();
    // Creates and starts the power service client, taking the first battery it announces; the
    // poll timer is started by initialize.
    void startPowerControl();
    // One battery poll (the timer's, every second): reads the client and announces a change.
    void updateBatteryInfo();
    // Follows NetworkManager's Wi-Fi switch, devices and active connections; started by initialize.
    void initializeWifiWatching();
    // NetworkManager's switches for all networking and for Wi-Fi; the bar follows their change
    // notices. Not reachable from QML.
    void setNetworkingEnabled(bool enabled) const;
    void setWirelessEnabled(bool enabled) const;
    // Whether NetworkManager knows a Wi-Fi device.
    bool checkWifiDeviceExistence() const;
    // Whether a wireless connection is active; info becomes its network's name ("Hidden SSID" when
    // it has none) or "Not connected".
    bool checkWifiDeviceConnection(QString& info) const;

    // Where the sensor availability is read from: the GUI shell's sensor configuration list, the
    // sensor data processor and the master and slave handler. By default the application's own.
    // A missing list or processor makes the check do nothing; a missing handler counts as master.
    struct SensorSources {
        std::function<gui::SensorsListModel*()> list;
        std::function<sensorsProc::Sensors*()> processor;
        std::function<MasterSlaveHandler*()> masterSlave;
    };
    void setSensorSources(SensorSources sources) { m_sources = std::move(sources); }

    // What the hardware buttons act on: the ECS settings, the shut-down dialog and the monitor's
    // brightness. By default the application's settings owner and GUI shell.
    struct ButtonTargets {
        std::function<settings::EcsSettings*()> ecs;
        std::function<void()> openOffDialog;
        std::function<void()> applyBrightness;
    };
    void setButtonTargets(ButtonTargets targets) { m_buttons = std::move(targets); }

    // The text of a hardware button signal (event 60): "PWR_PRESSED" opens the shut-down dialog,
    // "BRIGHT_UP" and "BRIGHT_DOWN" step the current palette's brightness by 0.1 within 0.2 to 2.0;
    // the new value is applied at once and saved once the presses stop.
    virtual void onReceivedSignalFromExternalButton(QString const& text);

    bool isCompasAvailable() const { return m_isCompasAvailable; }
    bool isAisAvailable() const { return m_isAisAvailable; }
    bool isEchoAvailable() const { return m_isEchoAvailable; }
    bool isArpaAvailable() const { return m_isArpaAvailable; }
    bool isUswStationAvailable() const { return m_isUswStationAvailable; }
    bool isWeatherDeviceAvailable() const { return m_isWeatherDeviceAvailable; }
    bool isWifiExist() const { return m_isWifiExist; }
    bool isWifiEnabled() const { return m_isWifiEnabled; }
    bool isWifiConnected() const { return m_isWifiConnected; }
    QString wifiInfo() const { return m_wifiInfo; }

    // "serviceAvailable", "isBatteryExist", "onBattery", "info", "state" and "percentage".
    Q_INVOKABLE QVariantMap getBatteryInfoQML() const;
    // Starts the maintenance tool's update check; its end comes as checkUpdatesFinished. A check
    // asked for while one runs is refused.
    Q_INVOKABLE void checkUpdates();

public slots:
    void setIsCompasAvailable(bool newIsCompasAvailable);
    void setIsAisAvailable(bool isAisAvailable);
    void setIsEchoAvailable(bool isEchoAvailable);
    void setIsArpaAvailable(bool isArpaAvailable);
    void setIsUswStationAvailable(bool isUswStationAvailable);
    void setIsWeatherDeviceAvailable(bool newIsWeatherDeviceAvailable);
    void setIsWifiExist(bool newIsWifiExist);
    void setIsWifiEnabled(bool newIsWifiEnabled);
    void setIsWifiConnected(bool isWifiConnected);
    void setWifiInfo(QString newWifiInfo);
    // Which kinds of sensors are available: an enabled sensor of the kind in the configuration
    // list, or on a slave workstation for ARPA, AIS and echo sounder also the master's data.
    void checkSensors();
    // A remote connection ("VNC", "SSH", "FW", ...) opened or closed. The opened signal comes once
    // per newly opened source, the closed signal when no external connection remains.
    void externalConnectionOpened(QString source);
    void externalConnectionClosed(QString source);

private slots:
    // NetworkManager's notifications: each makes the model ask NetworkManager again.
    void onWirelessEnabledChanged(bool state);
    void onNetworkDeviceAction(QString uni);
    void onNetworkConnectionAction(QString path);

signals:
    void isCompasAvailableChanged(bool isCompasAvailable);
    void isAisAvailableChanged(bool isAisAvailable);
    void isEchoAvailableChanged(bool isEchoAvailable);
    void isArpaAvailableChanged(bool isArpaAvailable);
    void isUswStationAvailableChanged(bool isUswStationAvailable);
    void isWeatherDeviceAvailableChanged(bool isWeatherDeviceAvailable);
    void isWifiExistChanged(bool isWifiExist);
    void isWifiEnabledChanged(bool isWifiEnabled);
    void isWifiConnectedChanged(bool isWifiConnected);
    void wifiInfoChanged(QString wifiInfo);
    void checkUpdatesFinished(int exitCode, int exitStatus);
    void batteryInfoChanged();
    void externalNetworkConnectionOpened(QString source);
    void externalNetworkConnectionClosed(QString source);

private:
    QString batteryText(int percentage, long long timeToEmpty, long long timeToFull) const;
    // Writes the brightness that the buttons changed, once their presses have stopped.
    void saveBrightness();

    QString const m_powerBus;
    std::unique_ptr<UPower> m_power;
    UPowerDevice* m_battery = nullptr; // the client's; dropped when the client withdraws it
    UpdateCheck* m_updateCheck = nullptr;
    ButtonTargets m_buttons;
    SensorSources m_sources;
    QTimer m_batteryTimer;
    // A burst of brightness presses is saved once, this long after its last press.
    QTimer m_brightnessSave;
    QPointer<settings::EcsSettings> m_unsavedBrightness;
    bool m_serviceAvailable = false;
    bool m_onBattery = false;
    int m_batteryState = 0;
    int m_batteryPercentage = 0;
    QString m_batteryInfo;

    // The open external connections in the order they were opened.
    std::vector<QString> m_externalConnections;

    bool m_isCompasAvailable = false;
    bool m_isAisAvailable = false;
    bool m_isEchoAvailable = false;
    bool m_isArpaAvailable = false;
    bool m_isUswStationAvailable = false;
    bool m_isWeatherDeviceAvailable = false;
    bool m_isWifiExist = false;
    bool m_isWifiEnabled = false;
    bool m_isWifiConnected = false;
    QString m_wifiInfo;
};

} // namespace velmora::ecs::devices
