/*
 * Each sent event is queued for a worker thread of its own, started by the constructor, which
 * hands it first to the modules' subscribers and then to the bridge's listeners. Observers are
 * instead called at once inside send. One mutex guards the queue, the record of sent events, the
 * three handler lists and the delivering and stopping flags. m_wake wakes the worker and m_idle
 * releases waitUntilIdle. The destructor calls stop, which joins the thread.
 */
#include "SimEventDispatcher.h"

#include <velmora/InterfaceIds.h>

#include <pthread.h>

namespace sim {

// The thread starts here and runs run() at once; m_thread is declared last, so the mutex, queue
// and lists it uses are built before it.
SimEventDispatcher::SimEventDispatcher() : m_thread([this] { run(); }) {}

SimEventDispatcher::~SimEventDispatcher()
{
    stop();
}

InterfaceInfo const& SimEventDispatcher::interfaceInfo() const
{
    static InterfaceInfo const info{"0", velmora::interface_ids::kEventDispatcher,
                                    "IEventDispatcher", "v1.0.0", "simulated event dispatcher",
                                    {}};
    return info;
}

bool SimEventDispatcher::send(int eventId, std::any const& payload,
                              velmora::event_dispatch::EventIdentity const& identity)
{
    // Observers are copied under the lock and called after it is released, so an observer may send
    // or subscribe without deadlocking on m_mutex.
    std::vector<std::weak_ptr<velmora::event_dispatch::IEventHandler>> observers;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        SentEvent event{eventId, identity, payload};
        m_sent.push(event);
        m_queue.push_back(std::move(event));
        // Only the worker waits on m_wake, so waking one thread is enough.
        m_wake.notify_one();
        observers = m_observers;
    }
    for (auto const& weak : observers) {
        if (auto observer = weak.lock(); observer && observer->isEventAcceptable(eventId))
            observer->onEvent(eventId, identity, payload);
    }
    return true;
}

void SimEventDispatcher::subscribe(
    std::weak_ptr<velmora::event_dispatch::IEventHandler> const& handler, int)
{
    std::lock_guard lock(m_mutex);
    m_handlers.push_back(handler);
}

void SimEventDispatcher::listen(std::weak_ptr<velmora::event_dispatch::IEventHandler> const& listener)
{
    std::lock_guard lock(m_mutex);
    m_listeners.push_back(listener);
}

void SimEventDispatcher::observe(std::weak_ptr<velmora::event_dispatch::IEventHandler> const& observer)
{
    std::lock_guard lock(m_mutex);
    m_observers.push_back(observer);
}

void SimEventDispatcher::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // An empty queue alone is not idle: m_delivering covers the event already popped but still
    // being handed out. Stopping releases waiters too, since no delivery will follow.
    m_idle.wait(lock, [this] { return (m_queue.empty() && !m_delivering) || m_stopping; });
}

std::vector<SentEvent> SimEventDispatcher::sentEvents() const
{
    std::lock_guard lock(m_mutex);
    return m_sent.toVector();
}

std::size_t SimEventDispatcher::subscriberCount() const
{
    std::lock_guard lock(m_mutex);
    return m_handlers.size();
}

void SimEventDispatcher::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        m_idle.notify_all();
    }
    // The joinable test makes a second stop, such as the destructor's after an explicit one, do
    // nothing.
    if (m_thread.joinable())
        m_thread.join();
}

void SimEventDispatcher::run()
{
    pthread_setname_np(pthread_self(), "sim-dispatcher");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        // Stopping is checked before the queue, so events still queued at stop are dropped, not
        // delivered.
        if (m_stopping)
            return;
        SentEvent event = std::move(m_queue.front());
        m_queue.pop_front();
        // The lists are copied while locked so handlers run unlocked; a handler added during
        // delivery hears only later events.
        auto handlers = m_handlers;
        handlers.insert(handlers.end(), m_listeners.begin(), m_listeners.end());
        m_delivering = true;
        lock.unlock();
        for (auto const& weak : handlers) {
            if (auto handler = weak.lock()) {
                if (handler->isEventAcceptable(event.eventId))
                    handler->onEvent(event.eventId, event.identity, event.payload);
            }
        }
        lock.lock();
        m_delivering = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

} // namespace sim
