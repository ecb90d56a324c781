#include "SimSiblings.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace bam = velmora::bam;

namespace sim {

namespace {

class SimAlertKey : public bam::IAlertKey {
public:
    SimAlertKey(std::wstring text, std::wstring name, std::int32_t id)
        : m_text(std::move(text)), m_name(std::move(name)), m_id(id)
    {
    }
    std::wstring name() const override { return m_name; }
    std::int32_t id() const override { return m_id; }
    bool isEqual(bam::IAlertKey const& other) const override
    {
        return other.name() == m_name && other.id() == m_id;
    }

private:
    std::wstring m_text;
    std::wstring m_name;
    std::int32_t m_id;
};

class SimAlert : public bam::IAlert {
public:
    SimAlert(std::string key, std::int32_t id, std::shared_ptr<bam::IAlertKey> alertKey = {})
        : m_key(std::move(key)), m_id(id), m_alertKey(std::move(alertKey))
    {
    }
    std::string key() const override { return m_key; }
    std::int32_t id() const override { return m_id; }
    bool isActive() const override { return m_active; }
    std::shared_ptr<bam::IAlertKey> alertKey() const override { return m_alertKey; }

    void setInactive() { m_active = false; }
    std::int32_t priority = 0;
    std::int32_t category = 0;
    std::wstring title;
    std::wstring text;
    std::wstring displayText;

private:
    std::string const m_key;
    std::int32_t const m_id;
    std::shared_ptr<bam::IAlertKey> const m_alertKey;
    std::atomic<bool> m_active{true};
};

// The list key of a keyed alert: its name in UTF-8, a dot and its id.
std::string listKey(bam::IAlertKey const& key)
{
    return QString::fromStdWString(key.name()).toStdString() + "." + std::to_string(key.id());
}

bool sameKey(std::shared_ptr<bam::IAlert> const& alert, bam::IAlertKey const& key)
{
    auto const alertKey = alert->alertKey();
    return alertKey && alertKey->isEqual(key);
}

AlertCall keyCall(char const* operation, std::shared_ptr<bam::IAlertKey> const& key)
{
    AlertCall call;
    call.operation = operation;
    if (key) {
        call.name = key->name();
        call.id = key->id();
    }
    return call;
}

} // namespace

std::vector<std::shared_ptr<bam::IAlert>> SimAlertsManager::getAlerts(std::string const& filter) const
{
    checkEscalations();
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<bam::IAlert>> alerts;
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

std::shared_ptr<bam::AlertsStatus const> SimAlertsManager::getStatus() const
{
    std::lock_guard lock(m_mutex);
    auto status = std::make_shared<bam::AlertsStatus>();
    status->soundSilenced = m_silenced;
    return status;
}

bool SimAlertsManager::raiseAlert(std::shared_ptr<bam::IAlert> const& alert)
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

std::shared_ptr<bam::IAlertKey> SimAlertsManager::createAlertKey(std::wstring const& text,
                                                                 std::wstring const& name, std::int32_t id)
{
    auto key = std::make_shared<SimAlertKey>(text, name, id);
    record(keyCall("createAlertKey", key));
    return key;
}

bool SimAlertsManager::raiseLocked(std::shared_ptr<bam::IAlertKey> const& key, std::int32_t priority,
                                   std::int32_t category, std::wstring const& title, std::wstring const& text,
                                   std::wstring const& displayText)
{
    auto found = std::find_if(m_alerts.begin(), m_alerts.end(),
                              [&key](auto const& alert) { return sameKey(alert, *key); });
    if (found == m_alerts.end()) {
        m_alerts.push_back(std::make_shared<SimAlert>(listKey(*key), key->id(), key));
        found = std::prev(m_alerts.end());
        m_silenced = false;
    } else {
        auto const& standing = static_cast<SimAlert const&>(**found);
        if (standing.priority == priority && standing.category == category && standing.title == title && standing.text == text
            && standing.displayText == displayText)
            return false;
    }
    auto& alert = static_cast<SimAlert&>(**found);
    alert.priority = priority;
    alert.category = category;
    alert.title = title;
    alert.text = text;
    alert.displayText = displayText;
    return true;
}

bool SimAlertsManager::raise(std::shared_ptr<bam::IAlertKey> const& key, std::int32_t priority,
                             std::int32_t category, std::wstring const& title, std::wstring const& text,
                             std::wstring const& displayText)
{
    AlertCall call = keyCall("raise", key);
    call.priority = priority;
    call.category = category;
    call.title = title;
    call.text = text;
    call.displayText = displayText;
    record(call);
    if (!key)
        return false;
    bool changedList = false;
    {
        std::lock_guard lock(m_mutex);
        changedList = raiseLocked(key, priority, category, title, text, displayText);
    }
    if (changedList)
        changed();
    return true;
}

bool SimAlertsManager::raiseWithEscalation(std::shared_ptr<bam::IAlertKey> const& key, std::int32_t priority,
                                           std::int32_t category, std::wstring const& title,
                                           std::wstring const& text, std::wstring const& displayText,
                                           std::int32_t escalationCategory, std::int64_t escalationMs,
                                           std::shared_ptr<bam::IAlertKey> const& escalationKey)
{
    AlertCall call = keyCall("raiseWithEscalation", key);
    call.priority = priority;
    call.category = category;
    call.title = title;
    call.text = text;
    call.displayText = displayText;
    call.escalationCategory = escalationCategory;
    call.escalationMs = escalationMs;
    if (escalationKey) {
        call.escalationName = escalationKey->name();
        call.escalationId = escalationKey->id();
    }
    record(call);
    if (!key || !escalationKey || escalationMs < 0)
        return false;
    bool changedList = false;
    {
        std::lock_guard lock(m_mutex);
        changedList = raiseLocked(key, priority, category, title, text, displayText);
        bool const pending = std::any_of(m_escalations.begin(), m_escalations.end(),
                                         [&key](Escalation const& e) { return e.key->isEqual(*key); });
        if (!pending)
            m_escalations.push_back({key, escalationKey, now() + escalationMs});
    }
    if (changedList)
        changed();
    checkEscalations();
    return true;
}

bool SimAlertsManager::takeLocked(std::shared_ptr<bam::IAlertKey> const& key)
{
    m_escalations.erase(std::remove_if(m_escalations.begin(), m_escalations.end(),
                                       [&key](Escalation const& e) { return e.key->isEqual(*key); }),
                        m_escalations.end());
    auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                    [&key](auto const& alert) { return sameKey(alert, *key); });
    if (found == m_alerts.end())
        return false;
    static_cast<SimAlert&>(**found).setInactive();
    m_alerts.erase(found);
    return true;
}

bool SimAlertsManager::take(char const* operation, std::shared_ptr<bam::IAlertKey> const& key)
{
    record(keyCall(operation, key));
    if (!key)
        return false;
    bool taken = false;
    {
        std::lock_guard lock(m_mutex);
        taken = takeLocked(key);
    }
    if (taken)
        changed();
    return taken;
}

bool SimAlertsManager::end(std::shared_ptr<bam::IAlertKey> const& key)
{
    return take("end", key);
}

bool SimAlertsManager::remove(std::shared_ptr<bam::IAlertKey> const& key)
{
    return take("remove", key);
}

std::shared_ptr<bam::IAlert> SimAlertsManager::query(std::shared_ptr<bam::IAlertKey> const& key) const
{
    record(keyCall("query", key));
    checkEscalations();
    if (!key)
        return {};
    std::lock_guard lock(m_mutex);
    auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                    [&key](auto const& alert) { return sameKey(alert, *key); });
    return found == m_alerts.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<bam::IAlert>> SimAlertsManager::getFilteredAlerts(
    std::shared_ptr<bam::IAlertFilter> const& filter) const
{
    record(keyCall("getFilteredAlerts", nullptr));
    checkEscalations();
    std::vector<std::shared_ptr<bam::IAlert>> standing;
    {
        std::lock_guard lock(m_mutex);
        standing = m_alerts;
    }
    // The filter is the caller's code: asked without the lock.
    std::vector<std::shared_ptr<bam::IAlert>> passed;
    for (auto const& alert : standing) {
        if (!filter || filter->isAllowed(alert))
            passed.push_back(alert);
    }
    return passed;
}

bool SimAlertsManager::escalateLocked() const
{
    bool escalated = false;
    std::int64_t const time = now();
    for (auto it = m_escalations.begin(); it != m_escalations.end();) {
        if (it->due > time) {
            ++it;
            continue;
        }
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                        [&it](auto const& alert) { return sameKey(alert, *it->key); });
        if (found != m_alerts.end()) {
            auto const& source = static_cast<SimAlert const&>(**found);
            auto const& escalationKey = it->escalationKey;
            bool const standing = std::any_of(m_alerts.begin(), m_alerts.end(), [&escalationKey](auto const& alert) {
                return sameKey(alert, *escalationKey);
            });
            if (!standing) {
                auto alert = std::make_shared<SimAlert>(listKey(*escalationKey), escalationKey->id(), escalationKey);
                alert->priority = source.priority;
                alert->title = source.title;
                alert->text = source.text;
                alert->displayText = source.displayText;
                m_alerts.push_back(std::move(alert));
                escalated = true;
            }
        }
        it = m_escalations.erase(it);
    }
    return escalated;
}

void SimAlertsManager::checkEscalations() const
{
    bool escalated = false;
    {
        std::lock_guard lock(m_mutex);
        escalated = escalateLocked();
    }
    if (escalated)
        changed();
}

std::vector<AlertCall> SimAlertsManager::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void SimAlertsManager::clearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<StandingAlert> SimAlertsManager::standing() const
{
    checkEscalations();
    std::lock_guard lock(m_mutex);
    std::vector<StandingAlert> alerts;
    for (auto const& alert : m_alerts) {
        StandingAlert entry{alert->key(), alert->id(), 0, {}, {}, {}};
        if (auto const* keyed = dynamic_cast<SimAlert const*>(alert.get())) {
            entry.priority = keyed->priority;
            entry.category = keyed->category;
            entry.title = keyed->title;
            entry.text = keyed->text;
            entry.displayText = keyed->displayText;
        }
        alerts.push_back(std::move(entry));
    }
    return alerts;
}

void SimAlertsManager::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

std::int64_t SimAlertsManager::now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SimAlertsManager::record(AlertCall call) const
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void SimAlertsManager::setOnChange(std::function<void()> onChange)
{
    std::lock_guard lock(m_mutex);
    m_onChange = std::move(onChange);
}

void SimAlertsManager::changed() const
{
    std::function<void()> onChange;
    {
        std::lock_guard lock(m_mutex);
        onChange = m_onChange;
    }
    if (onChange)
        onChange();
}

} // namespace sim
