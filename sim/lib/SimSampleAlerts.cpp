/*
 * Forwards each event-1001 payload holding a SampleAlert to the manager while it still exists;
 * other payloads are ignored.
 */
#include "SimSampleAlerts.h"

namespace sim {

void SampleAlertListener::onEvent(int, velmora::event_dispatch::EventIdentity const&, std::any const& payload)
{
    auto const* alert = std::any_cast<SampleAlert>(&payload);
    std::shared_ptr<SimAlertsManager> const manager = m_manager.lock();
    if (alert && manager)
        manager->raise(alert->key, alert->id, alert->priority, alert->text);
}

} // namespace sim
