#pragma once
// Answers of NetworkManager handled when they arrive, never waited for on the GUI thread, and the
// device list shared by the network models.

#include <QDBusPendingCallWatcher>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>

#include <functional>

namespace velmora::ecs::gui {

// "ok" or "error" for the log line of an answered request.
inline char const* replyOutcome(QDBusPendingCall const& reply)
{
    return reply.isError() ? "error" : "ok";
}

// Calls done with the answer once it arrives, while context lives.
inline void whenNetworkManagerAnswers(QObject* context, QDBusPendingCall const& call,
                                      std::function<void(QDBusPendingCall const& reply)> done)
{
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        if (done)
            done(*watcher);
    });
}

// The row of the first listed device whose object path is uni, or -1; read under the mutex.
template <typename DeviceList>
int rowOfDevice(QMutex& mutex, DeviceList const& devices, QString const& uni)
{
    QMutexLocker const lock(&mutex);
    for (int row = 0; row < devices.size(); ++row) {
        if (devices.at(row)->uni() == uni)
            return row;
    }
    return -1;
}

// Takes the device whose object path is uni out of the list, between the model's announcements:
// begin(row) before and end() after. False when no such device is listed.
template <typename DeviceList, typename Begin, typename End>
bool takeDeviceRow(QMutex& mutex, DeviceList& devices, QString const& uni, Begin begin, End end)
{
    int const row = rowOfDevice(mutex, devices, uni);
    if (row < 0)
        return false;
    begin(row);
    {
        QMutexLocker const lock(&mutex);
        devices.removeAt(row);
    }
    end();
    return true;
}

} // namespace velmora::ecs::gui
