#pragma once
// The host's own events (ids from 1000, given by the events file): the stand-ins take them, the
// module never receives them. One listener for each: it hands the payload of its type to a
// function, on the dispatcher's thread; a payload of another type is dropped.

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <any>
#include <functional>
#include <memory>
#include <utility>

namespace sim {

template <class Payload>
class HostEventListener : public velmora::event_dispatch::IEventHandler {
public:
    explicit HostEventListener(std::function<void(Payload const&)> take) : m_take(std::move(take)) {}
    void onEvent(int, velmora::event_dispatch::EventIdentity const&, std::any const& payload) override
    {
        if (auto const* value = std::any_cast<Payload>(&payload))
            m_take(*value);
    }
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override { return eventId == Payload::kEventId; }

private:
    std::function<void(Payload const&)> const m_take;
};

} // namespace sim
