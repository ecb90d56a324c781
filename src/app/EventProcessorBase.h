#pragma once
// Routes each dispatcher event to the one component operation that owns its matter.
//
// Threads: ProcessEvent runs on the dispatcher's thread. It decodes the payload there (the
// exact-type copy and the cast-failure lines), then hands the component call, with its own copy
// of the record, to the GUI thread, where components and models live. Deliveries run in the
// order the events arrived; the receivers are looked up and tested when the delivery runs.

#include "EventTargets.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <any>
#include <functional>

class EventProcessorBase {
public:
    // One component call, run on the GUI thread against the receivers found there.
    using Delivery = std::function<void(velmora::ecs::EventTargets const&)>;

    virtual ~EventProcessorBase() = default;
    // Always answers true; failures are logged. Never throws.
    virtual bool ProcessEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                              std::any const& payload);
    virtual bool isEventAcceptable(int eventId) const = 0;

protected:
    // Queues the delivery on the application object's thread (the GUI thread).
    virtual void deliver(Delivery delivery);

private:
    void route(int eventId, velmora::event_dispatch::EventIdentity const& identity,
               std::any const& payload);
};
