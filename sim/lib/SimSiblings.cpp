#include "SimSiblings.h"

#include "SimEventDispatcher.h"
#include "SimScheduler.h"

#include <algorithm>

#include <velmora/InterfaceIds.h>

namespace ids = velmora::interface_ids;

namespace sim {

namespace {
InterfaceInfo makeInfo(char const* id, char const* name)
{
    // The given id and name, with a fixed "0" first field, version "v1.0.0", a description of
    // "simulated " plus the name, and an empty last member.
    return InterfaceInfo{"0", id, name, "v1.0.0", std::string("simulated ") + name, {}};
}
} // namespace

InterfaceInfo const& SimAlertManagerPlugin::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kAlertManager, "IAlertManagerPlugin");
    return info;
}

void SimAlertManagerPlugin::setTalkerId(std::string const& talkerId)
{
    m_journal.record("setTalkerId " + talkerId);
    m_talkerId = talkerId;
}

std::weak_ptr<velmora::bam::IAlertsManager> SimAlertManagerPlugin::getAlertsManager()
{
    m_journal.record("getAlertsManager");
    return m_manager;
}

InterfaceInfo const& SimMarkers::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kMarkers, "IMarkers");
    return info;
}

InterfaceInfo const& SimRoutes::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kRoutes, "IRoutes");
    return info;
}

SimSynchronization::SimSynchronization(std::weak_ptr<SimEventDispatcher> dispatcher,
                                       std::chrono::milliseconds duration)
    : m_dispatcher(std::move(dispatcher)), m_duration(duration), m_scheduler(std::make_unique<SimScheduler>())
{
}

SimSynchronization::~SimSynchronization() = default;

InterfaceInfo const& SimSynchronization::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kSynchronization, "ISynchronizationPlugin");
    return info;
}

bool SimSynchronization::isEventAcceptable(int eventId) const
{
    return eventId == velmora::event_dispatch::SyncRequest;
}

void SimSynchronization::onEvent(int eventId, velmora::event_dispatch::EventIdentity const&,
                                 std::any const& payload)
{
    // The pointer form of any_cast yields null when the payload is not an int; such events are
    // ignored.
    auto const* type = std::any_cast<int>(&payload);
    if (eventId != velmora::event_dispatch::SyncRequest || !type)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(*type);
    }
    // Status 1 is sent synchronously, inside onEvent. The final status reads m_fails when the
    // delay ends, not when the request arrived.
    report(1);
    m_scheduler->after(m_duration, [this] { report(m_fails ? 3 : 2); });
}

void SimSynchronization::report(std::int32_t status)
{
    // If the dispatcher no longer exists, the status is dropped without error.
    if (auto dispatcher = m_dispatcher.lock()) {
        velmora::sync::SyncProcessStatusStruct progress;
        progress.status = status;
        auto identity = velmora::event_dispatch::EventIdentity::empty();
        identity.source = "sync";
        dispatcher->send(velmora::event_dispatch::SyncStatusChanged, std::any(progress), identity);
    }
}

std::vector<int> SimSynchronization::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the caller may read it while requests keep arriving.
    return m_requests;
}

InterfaceInfo const& SimLogbook::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kLogbook, "ILogbookPlugin");
    return info;
}

InterfaceInfo const& SimRadar::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kRadar, "IRadarPlugin");
    return info;
}

} // namespace sim
