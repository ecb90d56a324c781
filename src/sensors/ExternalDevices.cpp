#include "ExternalDevices.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "sensors/UPower.h"
#include "sensors/UpdateCheck.h"
#include "service/SensorsListModel.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <NetworkManagerQt/ActiveConnection>
#include <NetworkManagerQt/Connection>
#include <NetworkManagerQt/ConnectionSettings>
#include <NetworkManagerQt/Device>
#include <NetworkManagerQt/Manager>
#include <NetworkManagerQt/WirelessSetting>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

namespace velmora::ecs::devices {

namespace {

constexpr int kBatteryPollMs = 1000;
constexpr double kBrightnessStep = 0.1;
constexpr double kBrightnessMin = 0.2;
constexpr double kBrightnessMax = 2.0;
constexpr int kBrightnessSaveDelayMs = 500;

ExternalDevices::ButtonTargets applicationTargets()
{
    auto gui = [] { return App::GetInstance() ? App::GetInstance()->GetGui() : nullptr; };
    return {[] {
                settings::Settings* owner = App::GetInstance() ? App::GetInstance()->GetSettings() : nullptr;
                return owner ? owner->ecsSettings() : nullptr;
            },
            [gui] {
                if (gui::GuiShell* shell = gui())
                    emit shell->openWidget(QStringLiteral("OffDialog"));
            },
            [gui] {
                if (gui::GuiShell* shell = gui())
                    shell->processDisplayBright();
            }};
}

ExternalDevices::SensorSources applicationSources()
{
    return {[]() -> gui::SensorsListModel* {
                App* app = App::GetInstance();
                gui::GuiShell* shell = app ? app->GetGui() : nullptr;
                return shell ? shell->sensorsListModel : nullptr;
            },
            []() -> sensorsProc::Sensors* { return App::GetInstance() ? App::GetInstance()->GetSensors() : nullptr; },
            []() -> MasterSlaveHandler* {
                return App::GetInstance() ? App::GetInstance()->GetMasterSlaveHandler() : nullptr;
            }};
}

// Whether the list holds an enabled sensor of that kind.
bool hasEnabled(std::vector<velmora::sensors::SensorConfig> const& sensors, velmora::sensors::SensorType type)
{
    return std::any_of(sensors.begin(), sensors.end(),
                       [type](auto const& sensor) { return sensor.type == type && sensor.active; });
}

// Whether the master workstation supplies any of those kinds of data; a missing entry is false.
bool fromMaster(sensorsProc::Sensors::Availability const& availability,
                std::initializer_list<velmora::sensors::SensorDatatype> types)
{
    return std::any_of(types.begin(), types.end(), [&availability](auto type) {
        auto const found = availability.find(type);
        return found != availability.end() && found->second;
    });
}

// The brightness one step on. A sum that lies within rounding error of a whole tenth is that tenth,
// so that the steps neither drift (1.9000000000000008) nor miss the bounds; a value that is not
// on a tenth (written by hand) steps by the plain sum.
double steppedBrightness(double value, double step)
{
    double const tenths = (value + step) * 10.0;
    double const whole = std::round(tenths);
    return std::abs(tenths - whole) < 1e-6 ? whole / 10.0 : value + step;
}

// A battery time as "hh. mm.": hours keep counting past a day (at least two digits); an unknown
// (negative) time reads as none.
QString batteryTime(long long seconds)
{
    seconds = std::max(seconds, 0LL);
    return QStringLiteral("%1. %2.")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ExternalDevices::ExternalDevices(QObject* parent, QString powerBus)
    : QObject(parent)
    , m_powerBus(std::move(powerBus))
    , m_buttons(applicationTargets())
    , m_sources(applicationSources())
    , m_batteryInfo(tr("Battery is not available"))
{
    m_brightnessSave.setSingleShot(true);
    m_brightnessSave.setInterval(kBrightnessSaveDelayMs);
    connect(&m_brightnessSave, &QTimer::timeout, this, &ExternalDevices::saveBrightness);
    m_batteryTimer.setInterval(kBatteryPollMs);
    connect(&m_batteryTimer, &QTimer::timeout, this, &ExternalDevices::updateBatteryInfo);
    m_updateCheck = new UpdateCheck(this);
    connect(m_updateCheck, &UpdateCheck::finished, this, &ExternalDevices::checkUpdatesFinished);
}

void ExternalDevices::checkUpdates()
{
    m_updateCheck->start();
}

ExternalDevices::~ExternalDevices()
{
    m_batteryTimer.stop();
    // A step still waiting for its save is not lost when the module goes.
    saveBrightness();
}

void ExternalDevices::saveBrightness()
{
    m_brightnessSave.stop();
    if (m_unsavedBrightness)
        m_unsavedBrightness->saveSettings();
    m_unsavedBrightness = nullptr;
}

void ExternalDevices::startPowerControl()
{
    if (m_power)
        return;
    m_power = std::make_unique<UPower>(m_powerBus, nullptr);
    connect(m_power.get(), &UPower::deviceAdded, this, [this](UPowerDevice* device) {
        if (device->type() == UPowerDevice::TypeBattery && !m_battery)
            m_battery = device;
    });
    connect(m_power.get(), &UPower::deviceRemoved, this, [this](UPowerDevice* device) {
        if (device == m_battery)
            m_battery = nullptr;
    });
    m_power->start();
}

bool ExternalDevices::initialize()
{
    startPowerControl();
    m_batteryTimer.start();
    initializeWifiWatching();
    if (gui::SensorsListModel* list = m_sources.list ? m_sources.list() : nullptr) {
        connect(list, &gui::SensorsListModel::sensorsListChanged, this, &ExternalDevices::checkSensors,
                Qt::UniqueConnection);
        connect(list, &gui::SensorsListModel::sensorSwithed, this, &ExternalDevices::checkSensors,
                Qt::UniqueConnection);
    }
    if (sensorsProc::Sensors* processor = m_sources.processor ? m_sources.processor() : nullptr)
        connect(processor, &sensorsProc::Sensors::dataFromMasterAvaliableChanged, this,
                &ExternalDevices::checkSensors, Qt::UniqueConnection);
    checkSensors();
    return true;
}

void ExternalDevices::checkSensors()
{
    using namespace velmora::sensors;
    gui::SensorsListModel* list = m_sources.list ? m_sources.list() : nullptr;
    if (!list)
        return;
    std::vector<SensorConfig> const sensors = list->getSensors();
    MasterSlaveHandler* masterSlave = m_sources.masterSlave ? m_sources.masterSlave() : nullptr;
    if (!masterSlave || masterSlave->isMaster()) {
        setIsAisAvailable(hasEnabled(sensors, AIS));
        setIsEchoAvailable(hasEnabled(sensors, Echo));
        setIsArpaAvailable(hasEnabled(sensors, ARPA));
    } else {
        sensorsProc::Sensors* processor = m_sources.processor ? m_sources.processor() : nullptr;
        if (!processor)
            return;
        sensorsProc::Sensors::Availability const master = processor->getDataFromMasetrAvaliable();
        // Radar targets data alone (15) does not make ARPA available.
        setIsArpaAvailable(
            fromMaster(master, {RadarParameters, RadarTargetInfo, RadarTargetPosition, RadarTargetsMessage})
            || hasEnabled(sensors, ARPA));
        setIsAisAvailable(fromMaster(master, {AisTargetsData}) || hasEnabled(sensors, AIS));
        setIsEchoAvailable(fromMaster(master, {Depth, WaterTemperature}) || hasEnabled(sensors, Echo));
    }
    setIsCompasAvailable(hasEnabled(sensors, Heading));
    setIsUswStationAvailable(hasEnabled(sensors, DSCRadio));
    setIsWeatherDeviceAvailable(hasEnabled(sensors, Weather));
}

void ExternalDevices::onReceivedSignalFromExternalButton(QString const& text)
{
    if (text == QLatin1String("PWR_PRESSED")) {
        if (m_buttons.openOffDialog)
            m_buttons.openOffDialog();
        return;
    }
    double step = 0.0;
    if (text == QLatin1String("BRIGHT_UP"))
        step = kBrightnessStep;
    else if (text == QLatin1String("BRIGHT_DOWN"))
        step = -kBrightnessStep;
    else
        return;

    using Ecs = settings::EcsSettings;
    Ecs* ecs = m_buttons.ecs ? m_buttons.ecs() : nullptr;
    if (!ecs)
        return;
    std::optional<Ecs::E_EcsSettings> key;
    switch (ecs->getSetting(Ecs::SYSTEM_DISPLAY_PALETTE).toInt()) {
    case 0: key = Ecs::SYSTEM_DISPLAY_BRIGHT_DAY; break;
    case 1: key = Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK; break;
    case 2: key = Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT; break;
    default: break;
    }
    if (key) {
        double const value = steppedBrightness(ecs->getSetting(*key).toDouble(), step);
        if (value >= kBrightnessMin && value <= kBrightnessMax) {
            // Held or repeated presses save once, after the last one.
            ecs->setSetting(*key, value, false);
            m_unsavedBrightness = ecs;
            m_brightnessSave.start();
        }
    }
    if (m_buttons.applyBrightness)
        m_buttons.applyBrightness();
}

void ExternalDevices::externalConnectionOpened(QString source)
{
    if (std::find(m_externalConnections.begin(), m_externalConnections.end(), source) != m_externalConnections.end())
        return;
    m_externalConnections.push_back(source);
    emit externalNetworkConnectionOpened(source);
}

void ExternalDevices::externalConnectionClosed(QString source)
{
    m_externalConnections.erase(std::remove(m_externalConnections.begin(), m_externalConnections.end(), source),
                                m_externalConnections.end());
    if (m_externalConnections.empty())
        emit externalNetworkConnectionClosed(source);
}

void ExternalDevices::initializeWifiWatching()
{
    ECS_LOG(velmora::logger::TRACE) << "Wi-Fi watching";
    onWirelessEnabledChanged(NetworkManager::isWirelessEnabled());
    onNetworkDeviceAction(QString());
    onNetworkConnectionAction(QString());
    NetworkManager::Notifier* notifier = NetworkManager::notifier();
    if (!notifier)
        return;
    connect(notifier, &NetworkManager::Notifier::wirelessEnabledChanged, this, &ExternalDevices::onWirelessEnabledChanged);
    connect(notifier, &NetworkManager::Notifier::wirelessHardwareEnabledChanged, this,
            &ExternalDevices::onWirelessEnabledChanged);
    connect(notifier, &NetworkManager::Notifier::deviceAdded, this, &ExternalDevices::onNetworkDeviceAction);
    connect(notifier, &NetworkManager::Notifier::deviceRemoved, this, &ExternalDevices::onNetworkDeviceAction);
    connect(notifier, &NetworkManager::Notifier::activeConnectionAdded, this,
            &ExternalDevices::onNetworkConnectionAction);
    connect(notifier, &NetworkManager::Notifier::activeConnectionRemoved, this,
            &ExternalDevices::onNetworkConnectionAction);
}

void ExternalDevices::setNetworkingEnabled(bool enabled) const
{
    ECS_LOG(velmora::logger::TRACE) << "networking " << (enabled ? 1 : 0);
    NetworkManager::setNetworkingEnabled(enabled);
}

void ExternalDevices::setWirelessEnabled(bool enabled) const
{
    ECS_LOG(velmora::logger::TRACE) << "Wi-Fi " << (enabled ? 1 : 0);
    // The library's own setter waits for the answer: the property is set without waiting here.
    QDBusMessage const set = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"))
        << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("WirelessEnabled")
        << QVariant::fromValue(QDBusVariant(enabled));
    QDBusConnection::systemBus().asyncCall(set);
}

// Hardware and software switch both come here. Wi-Fi works only while both are on, so the flag
// is read from the two switches, whichever spoke.
void ExternalDevices::onWirelessEnabledChanged(bool state)
{
    ECS_LOG(velmora::logger::TRACE) << "Wi-Fi switched " << (state ? 1 : 0);
    setIsWifiEnabled(NetworkManager::isWirelessHardwareEnabled() && NetworkManager::isWirelessEnabled());
}

void ExternalDevices::onNetworkDeviceAction(QString uni)
{
    ECS_LOG(velmora::logger::TRACE) << "network device " << uni;
    setIsWifiExist(checkWifiDeviceExistence());
}

void ExternalDevices::onNetworkConnectionAction(QString path)
{
    ECS_LOG(velmora::logger::TRACE) << "network connection " << path;
    auto check = [this] {
        QString info;
        setIsWifiConnected(checkWifiDeviceConnection(info));
        setWifiInfo(info);
    };
    check();
    // NetworkManagerQt announces the removal of the last active connection before it drops it from
    // its list: ask again once the notification is over, or the console stays "connected".
    if (!path.isEmpty())
        QMetaObject::invokeMethod(this, check, Qt::QueuedConnection);
}

bool ExternalDevices::checkWifiDeviceExistence() const
{
    NetworkManager::Device::List const devices = NetworkManager::networkInterfaces();
    return std::any_of(devices.begin(), devices.end(),
                       [](auto const& device) { return device && device->type() == NetworkManager::Device::Wifi; });
}

bool ExternalDevices::checkWifiDeviceConnection(QString& info) const
{
    for (NetworkManager::ActiveConnection::Ptr const& active : NetworkManager::activeConnections()) {
        if (!active || active->type() != NetworkManager::ConnectionSettings::Wireless)
            continue;
        NetworkManager::Connection::Ptr const connection = active->connection();
        NetworkManager::ConnectionSettings::Ptr const settings = connection ? connection->settings() : nullptr;
        auto const wireless = settings ? settings->setting(NetworkManager::Setting::Wireless)
                                             .dynamicCast<NetworkManager::WirelessSetting>()
                                       : NetworkManager::WirelessSetting::Ptr();
        if (wireless) {
            QByteArray const ssid = wireless->ssid();
            // Up to the first zero byte.
            info = QString::fromUtf8(ssid.constData(), static_cast<int>(qstrnlen(ssid.constData(), ssid.size())));
            if (info.isEmpty())
                info = tr("Hidden SSID");
        }
        return true;
    }
    info = tr("Not connected");
    return false;
}

QVariantMap ExternalDevices::getBatteryInfoQML() const
{
    return {{QStringLiteral("serviceAvailable"), m_serviceAvailable},
            {QStringLiteral("isBatteryExist"), m_battery != nullptr},
            {QStringLiteral("onBattery"), m_onBattery},
            {QStringLiteral("info"), m_batteryInfo},
            {QStringLiteral("state"), m_batteryState},
            {QStringLiteral("percentage"), m_batteryPercentage}};
}

void ExternalDevices::updateBatteryInfo()
{
    bool changed = false;
    bool const available = m_power && m_power->available();
    if (available != m_serviceAvailable) {
        m_serviceAvailable = available;
        if (!available) {
            m_batteryInfo = tr("Service is not available");
            emit batteryInfoChanged();
            return;
        }
        changed = true;
    } else if (!available) {
        return;
    }

    m_power->update();
    if (m_power->onBattery() != m_onBattery) {
        m_onBattery = m_power->onBattery();
        changed = true;
        if (!m_battery) {
            m_batteryInfo = tr("Battery is not available");
            emit batteryInfoChanged();
            return;
        }
    } else if (!m_battery) {
        if (changed)
            emit batteryInfoChanged();
        return;
    }

    m_battery->update();
    if (m_battery->state() != m_batteryState) {
        m_batteryState = m_battery->state();
        changed = true;
    }
    if (m_battery->percentage() != m_batteryPercentage) {
        m_batteryPercentage = m_battery->percentage();
        changed = true;
    }
    QString const text = batteryText(m_batteryPercentage, m_battery->timeToEmpty(), m_battery->timeToFull());
    if (text != m_batteryInfo) {
        m_batteryInfo = text;
        changed = true;
    }
    if (changed)
        emit batteryInfoChanged();
}

QString ExternalDevices::batteryText(int percentage, long long timeToEmpty, long long timeToFull) const
{
    QString text = QString::number(percentage);
    if (m_batteryState == UPowerDevice::StateCharging)
        text += tr(", time to full charge: ") + batteryTime(timeToFull);
    else if (m_batteryState == UPowerDevice::StateDischarging)
        text += tr(", left: ") + batteryTime(timeToEmpty);
    return text;
}

void ExternalDevices::setIsCompasAvailable(bool newIsCompasAvailable)
{
    if (newIsCompasAvailable == m_isCompasAvailable)
        return;
    m_isCompasAvailable = newIsCompasAvailable;
    emit isCompasAvailableChanged(newIsCompasAvailable);
}

void ExternalDevices::setIsAisAvailable(bool isAisAvailable)
{
    if (isAisAvailable == m_isAisAvailable)
        return;
    m_isAisAvailable = isAisAvailable;
    emit isAisAvailableChanged(isAisAvailable);
}

void ExternalDevices::setIsEchoAvailable(bool isEchoAvailable)
{
    if (isEchoAvailable == m_isEchoAvailable)
        return;
    m_isEchoAvailable = isEchoAvailable;
    emit isEchoAvailableChanged(isEchoAvailable);
}

void ExternalDevices::setIsArpaAvailable(bool isArpaAvailable)
{
    if (isArpaAvailable == m_isArpaAvailable)
        return;
    m_isArpaAvailable = isArpaAvailable;
    emit isArpaAvailableChanged(isArpaAvailable);
}

void ExternalDevices::setIsUswStationAvailable(bool isUswStationAvailable)
{
    if (isUswStationAvailable == m_isUswStationAvailable)
        return;
    m_isUswStationAvailable = isUswStationAvailable;
    emit isUswStationAvailableChanged(isUswStationAvailable);
}

void ExternalDevices::setIsWeatherDeviceAvailable(bool newIsWeatherDeviceAvailable)
{
    if (newIsWeatherDeviceAvailable == m_isWeatherDeviceAvailable)
        return;
    m_isWeatherDeviceAvailable = newIsWeatherDeviceAvailable;
    emit isWeatherDeviceAvailableChanged(newIsWeatherDeviceAvailable);
}

void ExternalDevices::setIsWifiExist(bool newIsWifiExist)
{
    if (newIsWifiExist == m_isWifiExist)
        return;
    m_isWifiExist = newIsWifiExist;
    emit isWifiExistChanged(newIsWifiExist);
}

void ExternalDevices::setIsWifiEnabled(bool newIsWifiEnabled)
{
    if (newIsWifiEnabled == m_isWifiEnabled)
        return;
    m_isWifiEnabled = newIsWifiEnabled;
    emit isWifiEnabledChanged(newIsWifiEnabled);
}

void ExternalDevices::setIsWifiConnected(bool isWifiConnected)
{
    if (isWifiConnected == m_isWifiConnected)
        return;
    m_isWifiConnected = isWifiConnected;
    emit isWifiConnectedChanged(isWifiConnected);
}

void ExternalDevices::setWifiInfo(QString newWifiInfo)
{
    if (newWifiInfo == m_wifiInfo)
        return;
    m_wifiInfo = newWifiInfo;
    emit wifiInfoChanged(newWifiInfo);
}

} // namespace velmora::ecs::devices
