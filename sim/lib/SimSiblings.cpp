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

bool SimLogBook::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool SimLogBook::insertEnc(LogRecordEnc const& record)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || m_failInserts)
        return false;
    m_encRecords.push_back(record);
    m_encRecords.back().recordId = m_encRecords.size();
    return true;
}

void SimLogBook::setOpen(bool open)
{
    std::lock_guard lock(m_mutex);
    m_open = open;
}

bool SimLogBook::insertSettingsActual(LogRecordSettingsActual const& record)
{
    return storeSettings(record);
}

bool SimLogBook::insertSettingsChanged(LogRecordSettingsChanged const& record)
{
    return storeSettings(record);
}

bool SimLogBook::storeSettings(LogRecordSettings const& record)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || m_failInserts)
        return false;
    m_settingsRecords.push_back(record);
    m_settingsRecords.back().recordId = m_settingsRecords.size();
    return true;
}

void SimLogBook::setFailInserts(bool fail)
{
    std::lock_guard lock(m_mutex);
    m_failInserts = fail;
}

std::vector<LogRecordSettings> SimLogBook::settingsRecords() const
{
    std::lock_guard lock(m_mutex);
    return m_settingsRecords;
}

std::vector<LogRecordEnc> SimLogBook::encRecords() const
{
    std::lock_guard lock(m_mutex);
    return m_encRecords;
}

InterfaceInfo const& SimLogbook::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kLogbook, "ILogbookPlugin");
    return info;
}

InterfaceInfo const& SimNavtex::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kNavtex, "INavtexPlugin");
    return info;
}

InterfaceInfo const& SimRadar::interfaceInfo() const
{
    static InterfaceInfo const info = makeInfo(ids::kRadar, "IRadarPlugin");
    return info;
}

} // namespace sim

