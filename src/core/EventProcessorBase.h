#pragma once
// Routes each dispatcher event to the one component operation that owns its matter.

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <any>

class EventProcessorBase {
public:
    virtual ~EventProcessorBase() = default;
    // Always answers true; failures are logged.
    bool ProcessEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                      std::any const& payload);
    virtual bool isEventAcceptable(int eventId) const = 0;
};
