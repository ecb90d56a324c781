#pragma once
// The host's event dispatcher: events carry an identity and a payload in a std::any.

#include <velmora/interface_manager/IBaseInterface.h>

#include <velmora/event_dispatch/AnyCast.h>
#include <velmora/event_dispatch/Events.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace velmora::event_dispatch {

struct EventIdentity {
    std::int64_t timestamp = 0; // microseconds since the epoch of the system clock
    std::int32_t number = 0;
    std::string source;         // name of the sender

    // Now on the system clock, number 0, no source.
    static EventIdentity empty()
    {
        auto const since = std::chrono::system_clock::now().time_since_epoch();
        return {std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 1000, 0, {}};
    }
};

// Where a handler wants its events delivered; an empty one means the dispatcher's own thread.
class ISynchronizationContext {
public:
    virtual ~ISynchronizationContext() = default;
};

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void onEvent(int eventId, EventIdentity const& identity, std::any const& payload) = 0;
    virtual std::shared_ptr<ISynchronizationContext> getSynchronizationContext() const = 0;
    virtual bool isEventAcceptable(int eventId) const = 0;
};

class IEventDispatcher : public ISharedInterface {
public:
    virtual bool send(int eventId, std::any const& payload, EventIdentity const& identity) = 0;
    virtual void subscribe(std::weak_ptr<IEventHandler> const& handler, int mode) = 0;
};

} // namespace velmora::event_dispatch
