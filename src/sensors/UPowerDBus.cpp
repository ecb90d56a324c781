#include "UPowerDBus.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::ecs::devices {

namespace {

QString const kService = QStringLiteral("org.freedesktop.UPower");
QString const kPath = QStringLiteral("/org/freedesktop/UPower");
QString const kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
// How long one refresh may wait for an answer; the reads keep the older state meanwhile.
constexpr int kTimeoutMs = 2000;

QDBusConnection openBus(QString const& busAddress, QString const& connectionName)
{
    if (busAddress.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(busAddress, connectionName);
}

// A call to the service that does not start it when it is not running.
QDBusMessage serviceCall(QString const& path, QString const& interface, QString const& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setAutoStartService(false);
    return call;
}

QDBusMessage allProperties(QString const& path, QString const& interface)
{
    QDBusMessage call = serviceCall(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << interface;
    return call;
}

upower::PowerDevice powerDevice(QVariantMap const& properties)
{
    upower::PowerDevice device;
    device.type = properties.value(QStringLiteral("Type")).toInt();
    device.state = properties.value(QStringLiteral("State")).toInt();
    double const percentage = properties.value(QStringLiteral("Percentage")).toDouble();
    device.percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0, 100.0) : 0.0;
    device.timeToEmpty = properties.value(QStringLiteral("TimeToEmpty")).toLongLong();
    device.timeToFull = properties.value(QStringLiteral("TimeToFull")).toLongLong();
    return device;
}

} // namespace

UPowerDBus::UPowerDBus(QString const& busAddress)
    : m_connectionName(busAddress.isEmpty() ? QString()
                                            : QStringLiteral("velmora-upower-%1").arg(reinterpret_cast<quintptr>(this)))
    , m_bus(openBus(busAddress, m_connectionName))
{
}

UPowerDBus::~UPowerDBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool UPowerDBus::available()
{
    refresh();
    return m_state.available;
}

bool UPowerDBus::onBattery()
{
    refresh();
    return m_state.onBattery;
}

std::vector<std::string> UPowerDBus::devices()
{
    refresh();
    return m_state.paths;
}

std::optional<upower::PowerDevice> UPowerDBus::device(std::string const& path)
{
    refresh();
    auto const found = m_state.devices.find(path);
    if (found == m_state.devices.end())
        return std::nullopt;
    return found->second;
}

void UPowerDBus::refresh()
{
    if (m_waiting > 0)
        return;
    if (!m_bus.isConnected()) {
        m_state = {};
        return;
    }
    m_next = {};
    ask(allProperties(kPath, kService), [this](QDBusPendingCallWatcher& answer) {
        QDBusPendingReply<QVariantMap> const reply = answer;
        m_next.available = reply.isValid();
        if (reply.isValid())
            m_next.onBattery = reply.value().value(QStringLiteral("OnBattery")).toBool();
    });
    ask(serviceCall(kPath, kService, QStringLiteral("EnumerateDevices")),
        [this](QDBusPendingCallWatcher& answer) { askDevices(answer); });
}

void UPowerDBus::ask(QDBusMessage const& call, std::function<void(QDBusPendingCallWatcher&)> onAnswer)
{
    // Answers arrive through the event loop, never inside asyncCall, so the count cannot drop to 0
    // while a refresh is still sending its calls.
    ++m_waiting;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onAnswer = std::move(onAnswer)](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                onAnswer(*answer);
                answered();
            });
}

void UPowerDBus::askDevices(QDBusPendingCallWatcher& answer)
{
    QDBusPendingReply<QList<QDBusObjectPath>> const reply = answer;
    if (!reply.isValid())
        return;
    for (QDBusObjectPath const& objectPath : reply.value()) {
        std::string const path = objectPath.path().toStdString();
        m_next.paths.push_back(path);
        ask(allProperties(objectPath.path(), kDeviceInterface), [this, path](QDBusPendingCallWatcher& deviceAnswer) {
            QDBusPendingReply<QVariantMap> const properties = deviceAnswer;
            if (properties.isValid() && properties.value().contains(QStringLiteral("Type")))
                m_next.devices[path] = powerDevice(properties.value());
        });
    }
}

void UPowerDBus::answered()
{
    if (--m_waiting > 0)
        return;
    // A service that does not answer has no devices either.
    if (!m_next.available)
        m_next = {};
    m_state = std::move(m_next);
    m_next = {};
}

} // namespace velmora::ecs::devices
