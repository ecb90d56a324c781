#pragma once
// The client of the power service "org.freedesktop.UPower" on the system D-Bus: whether the service
// is there, whether the machine runs on battery, its lid, and its power devices.
//
// start() initialises the client: it reads the service's version (asking again every 2 s while the
// service answers with an empty one, or while the bus does not answer whether the service is
// there), subscribes to the service's "DeviceAdded" and "DeviceRemoved" and announces every
// device it lists with deviceAdded. A watcher on the bus initialises the client
// again when the service comes back and announces every device removed when it goes.
//
// The GUI thread never waits for the service: every call to the bus runs on the client's worker
// thread, which hands its readings back by queued calls. So the getters answer from the last reading:
// update() and UPowerDevice::update() start a new reading (one at a time) whose values show at the
// next poll. A reading that comes back after the client was stopped or initialised again is dropped.
//
// Threads: the client, its devices and all their state belong to the GUI thread; the worker owns
// the bus connection and the watcher and works on copies only.

#include "sensors/UPowerDevice.h"

#include <QDBusObjectPath>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <optional>

class UPower : public QObject {
    Q_OBJECT
public:
    explicit UPower(QObject* parent = nullptr);
    // busAddress: a D-Bus address to find the service on instead of the system bus (the simulated
    // bridge and the tests run a bus of their own).
    UPower(QString const& busAddress, QObject* parent);
    ~UPower() override;

    bool available() const { return m_available; }
    bool onBattery() const { return m_onBattery; }
    bool isLid() const { return m_isLid; }
    bool lidIsClosed() const { return m_lidIsClosed; }
    QString version() const { return m_version; }
    QList<UPowerDevice*> devices() const { return m_devices.values(); }

signals:
    void deviceAdded(UPowerDevice*);
    void deviceRemoved(UPowerDevice*);

public slots:
    void start();
    void stop();
    bool update();

private slots:
    void onServiceRegistered();
    void onServiceUnregistered();
    void onDeviceAdded(QDBusObjectPath deviceObjectPath);
    void onDeviceRemoved(QDBusObjectPath deviceObjectPath);

private:
    friend class UPowerDevice;
    class Bus;
    struct Reading;

    void init();
    void deinit();
    void loadDevices(Reading const& reading);
    void registerTypes();
    void setAvailable(bool available);
    void setIsLid(bool isLid);
    void setVersion(QString const& version);

    void onInitRead(Reading const& reading);
    // Creates the device with the values read when it appeared and announces it.
    // A device that could not be read keeps type 0 and zero values.
    void addDevice(QDBusObjectPath const& path, std::optional<UPowerDevice::Values> const& values);
    void readDevice(UPowerDevice* device);
    // Runs the work on the worker thread; its answer comes back here unless the client was
    // initialised or stopped again meanwhile.
    template <typename Work, typename Answer>
    void onWorker(Work work, Answer answer);

    QThread m_thread;
    Bus* m_bus = nullptr; // lives in m_thread; deleted once the thread has ended
    std::atomic_bool m_stopping{false}; // set on the GUI thread, read by the worker between calls
    quint64 m_generation = 0;
    QTimer m_retry;
    bool m_reading = false;

    bool m_available = false;
    bool m_onBattery = false;
    bool m_lidIsClosed = false;
    bool m_isLid = false;
    QString m_version;
    QHash<QDBusObjectPath, UPowerDevice*> m_devices;
};
