/*
 * Client of the UPower power service on D-Bus, split so that the GUI thread never blocks. A Bus
 * object on a worker thread makes every blocking call, and onWorker posts each result back to the
 * client. Each result is tagged with a generation, and init and deinit raise that generation, so
 * answers requested before them count as stale. Bus::init fills a Reading, from which onInitRead
 * decides availability and whether to retry by timer. Devices are kept by object path; addDevice
 * creates and announces them, onDeviceRemoved announces them and frees them later.
 */
#include "UPower.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace {

using velmora::logger::DEBUG;
using velmora::logger::TRACE;
using velmora::logger::WARNING;

// The well-known service name, its manager object path and the interface of each power device.
QString const kService = QStringLiteral("org.freedesktop.UPower");
QString const kPath = QStringLiteral("/org/freedesktop/UPower");
QString const kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
// How long one call may wait for the service; also about the longest the destructor waits.
constexpr int kCallTimeoutMs = 500;
// Interval of m_retry, used when the bus gave no answer or the version came back empty.
constexpr int kRetryMs = 2000;

// A call to the service that does not start it when it is not running.
QDBusMessage serviceCall(QString const& path, QString const& interface, QString const& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    // A call to a service that is not running fails instead of activating it.
    call.setAutoStartService(false);
    return call;
}

QDBusMessage allProperties(QString const& path, QString const& interface)
{
    // Properties.GetAll with the interface name answers with a map of all that interface's
    // properties.
    QDBusMessage call = serviceCall(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << interface;
    return call;
}

UPowerDevice::Values deviceValues(QVariantMap const& properties)
{
    UPowerDevice::Values values;
    // A missing key yields an invalid variant, so its field becomes 0; a map without "Percentage"
    // gives 0.0.
    values.type = properties.value(QStringLiteral("Type")).toUInt();
    values.state = properties.value(QStringLiteral("State")).toUInt();
    values.percentage = properties.value(QStringLiteral("Percentage")).toDouble();
    values.timeToEmpty = static_cast<qint64>(properties.value(QStringLiteral("TimeToEmpty")).toULongLong());
    values.timeToFull = static_cast<qint64>(properties.value(QStringLiteral("TimeToFull")).toULongLong());
    return values;
}

// The device as Qt's debug stream writes an object ("UPowerDevice(0x…)"), for the log.
QString described(UPowerDevice const* device)
{
    QString text;
    QDebug(&text).nospace() << device;
    return text;
}

} // namespace

// What one initialisation read of the service gave.
struct UPower::Reading {
    // Fields left at their defaults show how far the reading got before it returned.
    bool connected = false;
    bool registered = false; // the service holds its name on the bus
    bool askTimedOut = false; // the bus did not answer whether it does
    QString version;
    bool isLid = false;
    bool listed = false; // "EnumerateDevices" answered
    QString listError;
    // Each listed path with its properties, or nullopt when that device's GetAll failed.
    std::vector<std::pair<QDBusObjectPath, std::optional<UPowerDevice::Values>>> devices;
};

// The worker's side: the bus connection, the service watcher and the blocking calls, each waiting
// at most kCallTimeoutMs. It stops between calls when the client is going.
class UPower::Bus : public QObject {
public:
    Bus(QString address, std::atomic_bool const& stopping)
        : m_address(std::move(address))
        , m_stopping(stopping)
    {
    }
    ~Bus() override
    {
        // Only a private connection opened by address is closed; the shared system bus is left
        // open.
        if (m_connection && !m_address.isEmpty())
            QDBusConnection::disconnectFromBus(m_connection->name());
    }

    // Creates the watcher, whose signals go to the client; false when the bus is not connected.
    bool watch(UPower* client)
    {
        QDBusConnection const& bus = connection();
        if (!bus.isConnected())
            return false;
        // Parented to the Bus, so it lives on the worker and dies with it.
        auto* watcher = new QDBusServiceWatcher(
            kService, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
        // The client lives on the GUI thread, so these auto connections queue the slots there.
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, client, &UPower::onServiceRegistered);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, client, &UPower::onServiceUnregistered);
        return true;
    }

    // The version and lid; when the version is there, also the subscription to the device signals
    // (delivered to the client) and the devices the service lists.
    Reading init(UPower* client)
    {
        Reading reading;
        QDBusConnection bus = connection();
        reading.connected = bus.isConnected();
        if (!reading.connected)
            return reading;
        // Asked of the bus daemon, not of UPower, so the answer comes even while UPower is absent.
        QDBusMessage const ask =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"))
            << kService;
        QDBusReply<bool> const registered = bus.call(ask, QDBus::Block, kCallTimeoutMs);
        QDBusError::ErrorType const error = registered.error().type();
        // Only a missing answer leads to a retry; any other error just leaves registered false.
        reading.askTimedOut = error == QDBusError::NoReply || error == QDBusError::Timeout;
        reading.registered = registered.isValid() && registered.value();
        // Checked between calls, so a stopping client waits for at most the one call under way.
        if (!reading.registered || m_stopping)
            return reading;
        QDBusReply<QVariantMap> const properties = bus.call(allProperties(kPath, kService), QDBus::Block, kCallTimeoutMs);
        if (properties.isValid()) {
            reading.version = properties.value().value(QStringLiteral("DaemonVersion")).toString();
            reading.isLid = properties.value().value(QStringLiteral("LidIsPresent")).toBool();
        }
        // An empty version ends the reading here; onInitRead then retries.
        if (reading.version.isEmpty() || m_stopping)
            return reading;

        // Subscribed once per Bus, so a later init after the service returns reuses the
        // subscription.
        if (!m_subscribed) {
            m_subscribed = bus.connect(kService, kPath, kService, QStringLiteral("DeviceAdded"), client,
                                       SLOT(onDeviceAdded(QDBusObjectPath)))
                && bus.connect(kService, kPath, kService, QStringLiteral("DeviceRemoved"), client,
                               SLOT(onDeviceRemoved(QDBusObjectPath)));
        }
        QDBusMessage const answer =
            bus.call(serviceCall(kPath, kService, QStringLiteral("EnumerateDevices")), QDBus::Block, kCallTimeoutMs);
        // An error reply or an empty one; listError joins the error name and message.
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            reading.listError = answer.errorName() + answer.errorMessage();
            return reading;
        }
        reading.listed = true;
        QList<QDBusObjectPath> paths;
        // The first argument wraps an array of object paths, demarshalled into paths.
        answer.arguments().constFirst().value<QDBusArgument>() >> paths;
        for (QDBusObjectPath const& path : std::as_const(paths)) {
            if (m_stopping)
                break;
            // One blocking call per device; stopping cuts the list short.
            reading.devices.emplace_back(path, device(path));
        }
        return reading;
    }

    // All of a device's properties; none when the device cannot be read.
    std::optional<UPowerDevice::Values> device(QDBusObjectPath const& path)
    {
        QDBusConnection const& bus = connection();
        if (!bus.isConnected())
            return std::nullopt;
        QDBusReply<QVariantMap> const properties =
            bus.call(allProperties(path.path(), kDeviceInterface), QDBus::Block, kCallTimeoutMs);
        if (!properties.isValid())
            return std::nullopt;
        return deviceValues(properties.value());
    }

    // "OnBattery" and "LidIsClosed"; none when the service does not answer.
    std::optional<std::pair<bool, bool>> power()
    {
        QDBusConnection const& bus = connection();
        if (!bus.isConnected())
            return std::nullopt;
        QDBusReply<QVariantMap> const properties = bus.call(allProperties(kPath, kService), QDBus::Block, kCallTimeoutMs);
        if (!properties.isValid())
            return std::nullopt;
        return std::make_pair(properties.value().value(QStringLiteral("OnBattery")).toBool(),
                              properties.value().value(QStringLiteral("LidIsClosed")).toBool());
    }

private:
    // Opened on the worker thread, so that not even connecting waits on the GUI thread.
    QDBusConnection const& connection()
    {
        // Opened on first use, which is always on the worker, since every Bus method is invoked
        // there.
        if (!m_connection) {
            m_connection = m_address.isEmpty()
                               ? QDBusConnection::systemBus()
                               : QDBusConnection::connectToBus(
                                     m_address, QStringLiteral("velmora-upower-%1").arg(reinterpret_cast<quintptr>(this)));
        }
        return *m_connection;
    }

    QString const m_address;
    std::atomic_bool const& m_stopping;
    std::optional<QDBusConnection> m_connection;
    bool m_subscribed = false;
};

UPower::UPower(QObject* parent)
    : UPower(QString(), parent)
{
}

UPower::UPower(QString const& busAddress, QObject* parent)
    : QObject(parent)
{
    registerTypes();
    // Single-shot: onInitRead restarts it after each failed try and init stops it.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &UPower::init);

    m_bus = new Bus(busAddress, m_stopping);
    m_thread.setObjectName(QStringLiteral("UPowerBus"));
    // Moved before the thread starts, so every functor invoked on it runs on the worker.
    m_bus->moveToThread(&m_thread);
    m_thread.start();
    // The watcher lives with the connection, on the worker.
    QMetaObject::invokeMethod(m_bus, [this, bus = m_bus] {
        if (!bus->watch(this)) {
            QMetaObject::invokeMethod(
                this, [] { ECS_LOG_ERROR(WARNING) << "System DBus not connected. UPower not available."; },
                Qt::QueuedConnection);
        }
    });
}

UPower::~UPower()
{
    // The flag comes first so the worker returns between calls; Bus is deleted only after its
    // thread has ended.
    m_stopping = true;
    m_thread.quit();
    m_thread.wait();
    delete m_bus;
}

template <typename Work, typename Answer>
void UPower::onWorker(Work work, Answer answer)
{
    // The generation is captured when the work is sent: an init at generation 3 whose answer
    // arrives after stop raised it to 4 is passed current false.
    QMetaObject::invokeMethod(m_bus, [this, generation = m_generation, work = std::move(work),
                                      answer = std::move(answer)]() mutable {
        auto result = work();
        // Dropped with its event when the client is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, generation, answer = std::move(answer), result = std::move(result)]() mutable {
                answer(generation == m_generation, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void UPower::registerTypes()
{
    // One registration lets D-Bus demarshal the paths, the other lets queued calls carry them.
    qDBusRegisterMetaType<QDBusObjectPath>();
    qRegisterMetaType<QDBusObjectPath>();
}

void UPower::start()
{
    // True only after a successful init; start while an init is pending begins a new one and drops
    // the old answer.
    if (m_available) {
        ECS_LOG_ERROR(TRACE) << "UPower already running.";
        return;
    }
    ECS_LOG_ERROR(TRACE) << "Starting the upower.";
    init();
}

void UPower::stop()
{
    ECS_LOG_ERROR(TRACE) << "Stop the upower.";
    if (m_available)
        deinit();
    else
        ECS_LOG_ERROR(TRACE) << "UPower already stopped.";
}

void UPower::init()
{
    ECS_LOG_ERROR(TRACE) << "UPower Initializing";
    // A pending retry would start a second init.
    m_retry.stop();
    // Answers already on their way become stale.
    ++m_generation;
    onWorker([bus = m_bus, this] { return bus->init(this); },
             [this](bool current, Reading reading) {
                 if (current)
                     onInitRead(reading);
             });
}

void UPower::onInitRead(Reading const& reading)
{
    // The checks follow the order in which Bus::init returns early.
    if (!reading.connected) {
        ECS_LOG_ERROR(WARNING) << "System DBus not connected. UPower not available.";
        setAvailable(false);
        return;
    }
    if (reading.askTimedOut) {
        // No answer says nothing about the service: it may be there already, and then no
        // registration comes to start the client.
        ECS_LOG_ERROR(WARNING) << "The bus did not say whether UPower runs. Asking again in 2 seconds...";
        setAvailable(false);
        m_retry.start();
        return;
    }
    // No retry here: when the service registers, the watcher calls init.
    if (!reading.registered) {
        ECS_LOG_ERROR(WARNING) << "Invalid DBus upower interface. UPower not available.";
        setAvailable(false);
        return;
    }
    ECS_LOG_ERROR(TRACE) << "DBus interface created successfully";
    ECS_LOG_ERROR(TRACE) << "Reading initial properties...";
    // Stored even when empty, so an empty version also clears the last one.
    setVersion(reading.version);
    setIsLid(reading.isLid);
    if (m_version.isEmpty()) {
        ECS_LOG_ERROR(WARNING)
            << "Could not read initial properties. The UPower might not be initialized yet. Reinitializing in 2 seconds...";
        setAvailable(false);
        m_retry.start();
        return;
    }
    // Devices are announced before the client counts as available.
    loadDevices(reading);
    setAvailable(true);
    ECS_LOG_ERROR(TRACE) << "UPower initialized successfully.";
}

void UPower::loadDevices(Reading const& reading)
{
    ECS_LOG_ERROR(TRACE) << "Get available devices";
    // A failed listing is logged; the client still becomes available, with no devices.
    if (!reading.listed) {
        ECS_LOG_ERROR(WARNING) << reading.listError;
        return;
    }
    for (auto const& [path, values] : reading.devices) {
        // A DeviceAdded answer may have added the path first; it is kept once.
        if (m_devices.contains(path))
            ECS_LOG_ERROR(WARNING) << "Device" << path.path() << "already added.";
        else
            addDevice(path, values);
    }
}

void UPower::deinit()
{
    // The raised generation drops pending init, device and power answers.
    m_retry.stop();
    ++m_generation;
    // keys() returns a copy, so removing entries while looping is allowed.
    for (QDBusObjectPath const& path : m_devices.keys())
        onDeviceRemoved(path);
    // Only the version is cleared; isLid, onBattery and lidIsClosed keep their last values.
    setVersion(QString());
    setAvailable(false);
    ECS_LOG_ERROR(TRACE) << "UPower deinitialized.";
}

void UPower::onServiceRegistered()
{
    ECS_LOG_ERROR(TRACE) << "DBus service registered and available.";
    // Also runs while available; devices already known are skipped by loadDevices.
    init();
}

void UPower::onServiceUnregistered()
{
    ECS_LOG_ERROR(WARNING) << "DBus service unregistered.";
    deinit();
}

void UPower::onDeviceAdded(QDBusObjectPath deviceObjectPath)
{
    // The check is repeated when the answer comes, as a listing may add the path meanwhile.
    if (m_devices.contains(deviceObjectPath)) {
        ECS_LOG_ERROR(WARNING) << "Device" << deviceObjectPath.path() << "already added.";
        return;
    }
    // Announced once its type is known, so that the battery can be told from the others.
    onWorker([bus = m_bus, deviceObjectPath] { return bus->device(deviceObjectPath); },
             [this, deviceObjectPath](bool current, std::optional<UPowerDevice::Values> values) {
                 if (!current)
                     return;
                 if (m_devices.contains(deviceObjectPath))
                     ECS_LOG_ERROR(WARNING) << "Device" << deviceObjectPath.path() << "already added.";
                 else
                     addDevice(deviceObjectPath, values);
             });
}

void UPower::addDevice(QDBusObjectPath const& path, std::optional<UPowerDevice::Values> const& values)
{
    // Parented to the client, so it is freed with the client unless removed before.
    auto* device = new UPowerDevice(path, this);
    if (values) {
        device->m_client = this;
        device->setType(values->type);
        device->setValues(*values);
    } else {
        ECS_LOG_ERROR(WARNING) << "Invalid DBus device interface" << path.path();
    }
    // Stored before the signal, so receivers already find it in devices().
    m_devices.insert(path, device);
    ECS_LOG_ERROR(DEBUG) << "[+] " << described(device);
    emit deviceAdded(device);
}

void UPower::onDeviceRemoved(QDBusObjectPath deviceObjectPath)
{
    // take returns null for an unknown path and removes a known one.
    UPowerDevice* device = m_devices.take(deviceObjectPath);
    if (!device) {
        ECS_LOG_ERROR(WARNING) << "Unknown device removed:" << deviceObjectPath.path();
        return;
    }
    ECS_LOG_ERROR(DEBUG) << "[-] " << described(device);
    emit deviceRemoved(device);
    // Freed once every receiver of the announcement has let go of it.
    device->deleteLater();
}

bool UPower::update()
{
    // true means a reading runs or was started, not that the values are new.
    if (!m_available)
        return false;
    // One reading at a time; a call while one is pending starts none.
    if (!m_reading) {
        m_reading = true;
        onWorker([bus = m_bus] { return bus->power(); },
                 [this](bool current, std::optional<std::pair<bool, bool>> power) {
                     // Cleared even for a stale answer, else no later update could read again.
                     m_reading = false;
                     // A failed reading keeps the previous values.
                     if (current && power) {
                         m_onBattery = power->first;
                         m_lidIsClosed = power->second;
                     }
                 });
    }
    return true;
}

void UPower::readDevice(UPowerDevice* device)
{
    if (device->m_reading)
        return;
    device->m_reading = true;
    onWorker([bus = m_bus, path = device->objectPath()] { return bus->device(path); },
             [device = QPointer<UPowerDevice>(device)](bool, std::optional<UPowerDevice::Values> values) {
                 if (!device)
                     return;
                 device->m_reading = false;
                 if (values)
                     device->setValues(*values);
             });
}

void UPower::setAvailable(bool available)
{
    // Plain setters that store the value and emit nothing.
    m_available = available;
}

void UPower::setIsLid(bool isLid)
{
    m_isLid = isLid;
}

void UPower::setVersion(QString const& version)
{
    m_version = version;
}
