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

namespace {

class SimAlert : public velmora::bam::IAlert {
public:
    SimAlert(std::string key, std::int32_t id) : m_key(std::move(key)), m_id(id) {}
    std::string key() const override { return m_key; }
    std::int32_t id() const override { return m_id; }

private:
    std::string m_key;
    std::int32_t m_id;
};

} // namespace

std::vector<std::shared_ptr<velmora::bam::IAlert>> SimAlertsManager::getAlerts(std::string const& filter) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<velmora::bam::IAlert>> alerts;
    for (auto const& alert : m_alerts) {
        if (alert->key().find(filter) != std::string::npos)
            alerts.push_back(alert);
    }
    return alerts;
}

bool SimAlertsManager::removeAlert(std::string const& key)
{
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                        [&key](auto const& alert) { return alert->key() == key; });
        if (found == m_alerts.end())
            return false;
        m_alerts.erase(found);
    }
    changed();
    return true;
}

void SimAlertsManager::silenceAll()
{
    {
        std::lock_guard lock(m_mutex);
        m_silenced = true;
    }
    changed();
}

std::shared_ptr<velmora::bam::AlertsStatus const> SimAlertsManager::getStatus() const
{
    std::lock_guard lock(m_mutex);
    auto status = std::make_shared<velmora::bam::AlertsStatus>();
    status->soundSilenced = m_silenced;
    return status;
}

bool SimAlertsManager::raiseAlert(std::shared_ptr<velmora::bam::IAlert> const& alert)
{
    if (!alert)
        return false;
    {
        std::lock_guard lock(m_mutex);
        auto const key = alert->key();
        if (std::any_of(m_alerts.begin(), m_alerts.end(),
                        [&key](auto const& standing) { return standing->key() == key; }))
            return false;
        m_alerts.push_back(alert);
    }
    changed();
    return true;
}

void SimAlertsManager::raise(std::string const& key, std::int32_t id)
{
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                        [&key](auto const& alert) { return alert->key() == key; });
        if (found != m_alerts.end())
            m_alerts.erase(found);
        m_alerts.push_back(std::make_shared<SimAlert>(key, id));
        m_silenced = false;
    }
    changed();
}

void SimAlertsManager::setOnChange(std::function<void()> onChange)
{
    std::lock_guard lock(m_mutex);
    m_onChange = std::move(onChange);
}

void SimAlertsManager::changed()
{
    std::function<void()> onChange;
    {
        std::lock_guard lock(m_mutex);
        onChange = m_onChange;
    }
    if (onChange)
        onChange();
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

