#pragma once
// The simulated bridge's event dispatcher: a thread of its own with a FIFO queue. Each event is
// delivered to every subscribed handler whose isEventAcceptable accepts it, on that thread.
// Observers hear an event as it is sent, on the sender's thread, however far behind the queue is.

#include "RecentRecords.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

struct SentEvent {
    int eventId;
    velmora::event_dispatch::EventIdentity identity;
    std::any payload;
};

class SimEventDispatcher : public velmora::event_dispatch::IEventDispatcher {
public:
    SimEventDispatcher();
    ~SimEventDispatcher() override;

    InterfaceInfo const& interfaceInfo() const override;
    bool send(int eventId, std::any const& payload,
              velmora::event_dispatch::EventIdentity const& identity) override;
    void subscribe(std::weak_ptr<velmora::event_dispatch::IEventHandler> const& handler,
                   int mode) override;

    // Blocks until every event queued so far has been delivered.
    void waitUntilIdle();
    // The events sent so far, in order (the newest, see RecentRecords; for inspection by tests).
    std::vector<SentEvent> sentEvents() const;
    // The subscriptions of the modules (the bridge's own listeners not counted).
    std::size_t subscriberCount() const;
    // A listener of the bridge itself (the stand-in sibling modules), served after the modules'
    // subscribers.
    void listen(std::weak_ptr<velmora::event_dispatch::IEventHandler> const& listener);
    // A handler of the bridge itself that hears each event it accepts as it is sent, on the
    // sender's thread, once the event is queued: for what must be known at the moment the event
    // comes about (a sensor that speaks), not when the dispatcher gets round to it. Its onEvent
    // must not block the sender.
    void observe(std::weak_ptr<velmora::event_dispatch::IEventHandler> const& observer);
    void stop();

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<SentEvent> m_queue;
    RecentRecords<SentEvent> m_sent;
    std::vector<std::weak_ptr<velmora::event_dispatch::IEventHandler>> m_handlers;
    std::vector<std::weak_ptr<velmora::event_dispatch::IEventHandler>> m_listeners;
    std::vector<std::weak_ptr<velmora::event_dispatch::IEventHandler>> m_observers;
    bool m_delivering = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace sim
