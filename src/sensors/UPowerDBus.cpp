#include "UPowerDBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace velmora::ecs::devices {

namespace {

QString const kService = QStringLiteral("org.freedesktop.UPower");
QString const kPath = QStringLiteral("/org/freedesktop/UPower");
QString const kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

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
    device.percentage = properties.value(QStringLiteral("Percentage")).toDouble();
    device.timeToEmpty = properties.value(QStringLiteral("TimeToEmpty")).toLongLong();
    device.timeToFull = properties.value(QStringLiteral("TimeToFull")).toLongLong();
    return device;
}

} // namespace

// Reads the service on the worker thread: one call for the service's properties, one for its device
// list and one per device, each waiting at most the time-out; it stops between calls when asked to.
class UPowerDBus::Reader : public QObject {
public:
    Reader(QString busAddress, int timeoutMs, std::atomic_bool const& stopping)
        : m_busAddress(std::move(busAddress))
        , m_timeoutMs(timeoutMs)
        , m_stopping(stopping)
    {
    }
    ~Reader() override
    {
        if (m_bus && !m_busAddress.isEmpty())
            QDBusConnection::disconnectFromBus(m_bus->name());
    }

    State read()
    {
        State state;
        QDBusConnection const& bus = connection();
        if (!bus.isConnected())
            return state;
        QDBusReply<QVariantMap> const service = bus.call(allProperties(kPath, kService), QDBus::Block, m_timeoutMs);
        if (!service.isValid() || m_stopping)
            return state;
        state.available = true;
        state.onBattery = service.value().value(QStringLiteral("OnBattery")).toBool();
        QDBusReply<QList<QDBusObjectPath>> const paths =
            bus.call(serviceCall(kPath, kService, QStringLiteral("EnumerateDevices")), QDBus::Block, m_timeoutMs);
        if (!paths.isValid())
            return state;
        for (QDBusObjectPath const& path : paths.value()) {
            if (m_stopping)
                break;
            state.paths.push_back(path.path().toStdString());
            QDBusReply<QVariantMap> const properties =
                bus.call(allProperties(path.path(), kDeviceInterface), QDBus::Block, m_timeoutMs);
            if (properties.isValid() && properties.value().contains(QStringLiteral("Type")))
                state.devices[state.paths.back()] = powerDevice(properties.value());
        }
        return state;
    }

private:
    // Opened on the worker thread at the first reading, so that not even connecting waits on the GUI thread.
    QDBusConnection const& connection()
    {
        if (!m_bus) {
            m_bus = m_busAddress.isEmpty()
                        ? QDBusConnection::systemBus()
                        : QDBusConnection::connectToBus(
                              m_busAddress, QStringLiteral("velmora-upower-%1").arg(reinterpret_cast<quintptr>(this)));
        }
        return *m_bus;
    }

    QString const m_busAddress;
    int const m_timeoutMs;
    std::atomic_bool const& m_stopping;
    std::optional<QDBusConnection> m_bus;
};

UPowerDBus::UPowerDBus(QString const& busAddress, int timeoutMs)
{
    m_reader = new Reader(busAddress, timeoutMs, m_stopping);
    m_thread.setObjectName(QStringLiteral("UPowerReader"));
    m_reader->moveToThread(&m_thread);
    m_thread.start();
}

// Waits for a reading under way to end: at most one call's time-out, as the reader stops between calls.
UPowerDBus::~UPowerDBus()
{
    m_stopping = true;
    m_thread.quit();
    m_thread.wait();
    delete m_reader;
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
    if (m_reading)
        return;
    m_reading = true;
    QMetaObject::invokeMethod(
        m_reader,
        [this, reader = m_reader] {
            State state = reader->read();
            // Dropped with its event when the object is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, state = std::move(state)]() mutable {
                    m_state = std::move(state);
                    m_reading = false;
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace velmora::ecs::devices
