#include "UPowerDBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace velmora::ecs::devices {

namespace {

QString const kService = QStringLiteral("org.freedesktop.UPower");
QString const kPath = QStringLiteral("/org/freedesktop/UPower");
QString const kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
constexpr int kTimeoutMs = 500;

} // namespace

bool UPowerDBus::available()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusReply<bool> const registered = bus.interface()->isServiceRegistered(kService);
    return registered.isValid() && registered.value();
}

bool UPowerDBus::onBattery()
{
    return property(kPath, kService, QStringLiteral("OnBattery")).toBool();
}

std::vector<std::string> UPowerDBus::devices()
{
    std::vector<std::string> paths;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return paths;
    QDBusMessage const call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("EnumerateDevices"));
    QDBusReply<QList<QDBusObjectPath>> const reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (!reply.isValid())
        return paths;
    for (QDBusObjectPath const& path : reply.value())
        paths.push_back(path.path().toStdString());
    return paths;
}

std::optional<upower::PowerDevice> UPowerDBus::device(std::string const& path)
{
    QString const objectPath = QString::fromStdString(path);
    QVariant const type = property(objectPath, kDeviceInterface, QStringLiteral("Type"));
    if (!type.isValid())
        return std::nullopt;
    upower::PowerDevice device;
    device.type = type.toInt();
    device.state = property(objectPath, kDeviceInterface, QStringLiteral("State")).toInt();
    device.percentage = property(objectPath, kDeviceInterface, QStringLiteral("Percentage")).toDouble();
    device.timeToEmpty = property(objectPath, kDeviceInterface, QStringLiteral("TimeToEmpty")).toLongLong();
    device.timeToFull = property(objectPath, kDeviceInterface, QStringLiteral("TimeToFull")).toLongLong();
    return device;
}

QVariant UPowerDBus::property(QString const& path, QString const& interface, QString const& name)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << name;
    QDBusReply<QDBusVariant> const reply = bus.call(call, QDBus::Block, kTimeoutMs);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

} // namespace velmora::ecs::devices
