#pragma once
// Answers of NetworkManager handled when they arrive, never waited for on the GUI thread.

#include <QDBusPendingCallWatcher>
#include <QObject>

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

} // namespace velmora::ecs::gui
