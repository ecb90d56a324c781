#pragma once
// Equipment around the console as the views see it: the battery, Wi-Fi and the hardware buttons.
// Lives on the GUI thread; the battery is polled there once a second. The power service answers a
// poll from its last reading and starts the next one in the background: a change shows up a poll later.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>

namespace velmora::upower { class IUPower; }
namespace velmora::ecs::settings { class EcsSettings; }

namespace velmora::ecs::devices {

class ExternalDevices : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isWifiExist READ isWifiExist WRITE setIsWifiExist NOTIFY isWifiExistChanged)
    Q_PROPERTY(bool isWifiEnabled READ isWifiEnabled WRITE setIsWifiEnabled NOTIFY isWifiEnabledChanged)
    Q_PROPERTY(bool isWifiConnected READ isWifiConnected WRITE setIsWifiConnected NOTIFY isWifiConnectedChanged)
    Q_PROPERTY(QString wifiInfo READ wifiInfo WRITE setWifiInfo NOTIFY wifiInfoChanged)
public:
    // power: the system's power service; without one the battery is reported as not available.
    explicit ExternalDevices(QObject* parent, std::shared_ptr<upower::IUPower> power = {});
    ~ExternalDevices() override;
    bool initialize();

    // What the hardware buttons act on: the ECS settings, the shut-down dialog and the monitor's
    // brightness. By default the application's settings owner and GUI shell.
    struct ButtonTargets {
        std::function<settings::EcsSettings*()> ecs;
        std::function<void()> openOffDialog;
        std::function<void()> applyBrightness;
    };
    void setButtonTargets(ButtonTargets targets) { m_buttons = std::move(targets); }

    // The text of a hardware button signal (event 60): "PWR_PRESSED" opens the shut-down dialog,
    // "BRIGHT_UP" and "BRIGHT_DOWN" step the current palette's brightness by 0.1 within 0.2 to 2.0.
    virtual void onReceivedSignalFromExternalButton(QString const& text);

    bool isWifiExist() const { return m_isWifiExist; }
    bool isWifiEnabled() const { return m_isWifiEnabled; }
    bool isWifiConnected() const { return m_isWifiConnected; }
    QString wifiInfo() const { return m_wifiInfo; }

    // "serviceAvailable", "isBatteryExist", "onBattery", "info", "state" and "percentage".
    Q_INVOKABLE QVariantMap getBatteryInfoQML() const;

public slots:
    void setIsWifiExist(bool isWifiExist);
    void setIsWifiEnabled(bool isWifiEnabled);
    void setIsWifiConnected(bool isWifiConnected);
    void setWifiInfo(QString const& wifiInfo);
    // One battery poll: reads the service and announces a change.
    void updateBatteryInfo();

signals:
    void isWifiExistChanged(bool isWifiExist);
    void isWifiEnabledChanged(bool isWifiEnabled);
    void isWifiConnectedChanged(bool isWifiConnected);
    void wifiInfoChanged(QString wifiInfo);
    void batteryInfoChanged();

private:
    // Keeps the first battery the service lists while it stays listed; false when there is none.
    bool holdBattery();
    QString batteryText(int percentage, long long timeToEmpty, long long timeToFull) const;

    std::shared_ptr<upower::IUPower> m_power;
    ButtonTargets m_buttons;
    QTimer m_batteryTimer;
    bool m_serviceAvailable = false;
    bool m_onBattery = false;
    int m_batteryState = 0;
    int m_batteryPercentage = 0;
    QString m_batteryInfo;
    std::string m_batteryPath;

    bool m_isWifiExist = false;
    bool m_isWifiEnabled = false;
    bool m_isWifiConnected = false;
    QString m_wifiInfo;
};

} // namespace velmora::ecs::devices
