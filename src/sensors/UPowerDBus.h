#pragma once
// The power service "org.freedesktop.UPower" on the system D-Bus, read without the GUI thread ever
// waiting for it.
//
// The reads answer at once from the service's last known state. Every read asks a worker thread to
// read the service again unless it is still doing so; the worker asks with short blocking calls and
// hands the whole new state back to the GUI thread. A caller that polls therefore sees the service as
// it was at its previous poll (or older while the service is slow to answer), and nothing at all
// (not available) until the first reading is back. Without a bus the service is not available.
//
// Threads: the object and its state belong to the GUI thread; the worker owns the bus connection and
// gets nothing but its own copies.

#include <velmora/upower/IUPower.h>

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <map>

namespace velmora::ecs::devices {

class UPowerDBus : public QObject, public upower::IUPower {
public:
    // How long one call may wait for the service; also the longest the destructor waits for the worker.
    static constexpr int kDefaultTimeoutMs = 500;

    // busAddress: a D-Bus address to reach the service on; empty for the system bus.
    explicit UPowerDBus(QString const& busAddress = {}, int timeoutMs = kDefaultTimeoutMs);
    ~UPowerDBus() override;

    bool available() override;
    bool onBattery() override;
    std::vector<std::string> devices() override;
    std::optional<upower::PowerDevice> device(std::string const& path) override;

private:
    struct State {
        bool available = false;
        bool onBattery = false;
        std::vector<std::string> paths;
        std::map<std::string, upower::PowerDevice> devices;
    };
    class Reader;

    void refresh();

    QThread m_thread;
    Reader* m_reader = nullptr; // lives in m_thread; deleted once the thread has ended
    std::atomic_bool m_stopping{false}; // set on the GUI thread, read by the worker
    State m_state;
    bool m_reading = false;
};

} // namespace velmora::ecs::devices
