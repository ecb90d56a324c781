#include "SimSiblings.h"

#include <algorithm>

#include <velmora/InterfaceIds.h>

namespace ids = velmora::interface_ids;

namespace sim {

namespace {
InterfaceInfo makeInfo(char const* id, char const* name)
{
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

InterfaceInfo const& SimSynchronization::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kSynchronization, "ISynchronizationPlugin");
    return info;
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

