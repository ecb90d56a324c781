#pragma once
// Raises an alert in the stand-in alert manager: the payload of the host's own event 1001 (events
// file payload type "raise-alert"), which the module never receives. The manager then announces
// the new alert with event 11, as the bridge alert management does.

#include "SimSiblings.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <cstdint>
#include <memory>
#include <string>

namespace sim {

struct SampleAlert {
    static constexpr int kEventId = 1001;
    std::int32_t priority = 0; // 0 caution, 1 warning, 2 alarm, 3 emergency alarm
    std::int32_t id = 0;
    std::string key;
    std::wstring text;
};

// Hands the alerts of event 1001 to the manager, on the dispatcher's thread (the manager is
// called from any thread).
class SampleAlertListener : public velmora::event_dispatch::IEventHandler {
public:
    explicit SampleAlertListener(std::weak_ptr<SimAlertsManager> manager) : m_manager(std::move(manager)) {}
    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override { return eventId == SampleAlert::kEventId; }

private:
    std::weak_ptr<SimAlertsManager> const m_manager;
};

} // namespace sim
