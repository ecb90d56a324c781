/*
 * Keeps an ordered list of alerts under one mutex and lets callers raise, update, acknowledge,
 * silence, end and remove them, either by a string key or by an alert key. Every change is
 * reported through one change callback, which is always called after the lock is released so that
 * it can call back into the manager. The key-based calls are written to a call log that calls()
 * returns and clearCalls() empties. An escalation waits in a list with a due time in milliseconds
 * from now(). It is only checked when getAlerts, query, getFilteredAlerts, standing or
 * raiseWithEscalation run, and it then adds a copy of the source alert under the escalation key.
 * Raise times come from wallSeconds() in seconds, which is a separate clock from the one that
 * drives escalations.
 */
#include "SimSiblings.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>

namespace bam = velmora::bam;

namespace sim {

namespace {

// Two keys are equal when their name and id match; the text given at construction plays no part in
// equality.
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
        // The other key is asked through its virtual interface, so any IAlertKey implementation
        // can match. For example, name L"Depth" with id 7 equals every key whose name is L"Depth"
        // and whose id is 7.
        return other.name() == m_name && other.id() == m_id;
    }

private:
    std::wstring m_text;
    std::wstring m_name;
    std::int32_t m_id;
};

// Wall-clock seconds since the epoch, used as the raise time when no wall clock has been set
// through setWallClock.
std::int64_t systemSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An alert of the stand-in. Its texts and state change under its own lock, since the views read
// them on another thread than the one that raises.
class SimAlert : public bam::IAlert {
public:
    SimAlert(std::string key, std::int32_t id, std::shared_ptr<bam::IAlertKey> alertKey, std::int64_t raiseTime)
        : m_key(std::move(key)), m_id(id), m_alertKey(std::move(alertKey)), m_raiseTime(raiseTime)
    {
    }
    std::string key() const override { return m_key; }
    std::int32_t id() const override { return m_id; }
    // Reads the atomic flag without taking the mutex; takeLocked clears it as the alert leaves the
    // list.
    bool isActive() const override { return m_active; }
    std::shared_ptr<bam::IAlertKey> alertKey() const override { return m_alertKey; }

    // Each getter copies its field inside locked(), so a view on another thread never sees a
    // string half written by setContent.
    std::int32_t getPriority() const override { return locked([](SimAlert const& a) { return a.m_priority; }); }
    bam::AlertState getState() const override { return locked([](SimAlert const& a) { return a.m_state; }); }
    std::string getTitle() const override
    {
        // The title is stored as a wide string and returned converted to UTF-8 through QString.
        return QString::fromStdWString(locked([](SimAlert const& a) { return a.m_title; })).toStdString();
    }
    std::wstring getText() const override { return locked([](SimAlert const& a) { return a.m_text; }); }
    std::int64_t getRaiseTime() const override { return locked([](SimAlert const& a) { return a.m_raiseTime; }); }
    bool isAcknowledged() const override { return locked([](SimAlert const& a) { return a.m_acknowledged; }); }
    bool isSilenced() const override { return locked([](SimAlert const& a) { return a.m_silenced; }); }
    // This is always false here, so the exclusion test in SimListFilter never drops one of these
    // alerts.
    bool isExcluded() const override { return false; }
    void setUserData(std::any const& value) override
    {
        std::lock_guard lock(m_mutex);
        m_userData = value;
    }
    std::any getUserData() const override { return locked([](SimAlert const& a) { return a.m_userData; }); }

    void setInactive() { m_active = false; }
    // A new alert: a caution needs nothing of the operator, the others wait for acknowledgement.
    void setContent(std::int32_t priority, std::int32_t category, std::wstring title, std::wstring text,
                    std::wstring displayText)
    {
        std::lock_guard lock(m_mutex);
        m_priority = priority;
        m_category = category;
        m_title = std::move(title);
        m_text = std::move(text);
        m_displayText = std::move(displayText);
    }
    void startUnacknowledged()
    {
        std::lock_guard lock(m_mutex);
        m_state = m_priority == 0 ? bam::Normal : bam::Unacknowledged;
        // Both flags are cleared so that an escalated alert starts without an earlier
        // acknowledgement or silence; for a new alert they are already false.
        m_acknowledged = false;
        m_silenced = false;
    }
    // raiseLocked uses this to decide between "no event" and an update; the raise time and the
    // state are not compared.
    bool sameContent(std::int32_t priority, std::int32_t category, std::wstring const& title,
                     std::wstring const& text, std::wstring const& displayText) const
    {
        std::lock_guard lock(m_mutex);
        return m_priority == priority && m_category == category && m_title == title && m_text == text &&
               m_displayText == displayText;
    }
    // True when the alert was waiting for acknowledgement.
    bool acknowledge()
    {
        std::lock_guard lock(m_mutex);
        // A silenced alert can still be acknowledged. Normal or already acknowledged alerts return
        // false, so a repeated acknowledge sends no second event.
        if (m_state != bam::Unacknowledged && m_state != bam::Silenced)
            return false;
        m_state = bam::Acknowledged;
        m_acknowledged = true;
        return true;
    }
    // True when the alert was sounding.
    bool silence()
    {
        std::lock_guard lock(m_mutex);
        // Only a sounding alert can be silenced; alerts that are silenced, acknowledged or Normal
        // are left unchanged.
        if (m_state != bam::Unacknowledged)
            return false;
        m_state = bam::Silenced;
        m_silenced = true;
        return true;
    }
    // The source's fields are copied under the source's lock, and that lock is released before
    // setContent takes this alert's lock. The two mutexes are never held together, so no order
    // between them has to be kept.
    void copyContent(SimAlert const& source)
    {
        std::int32_t priority = 0;
        std::int32_t category = 0;
        std::wstring title;
        std::wstring text;
        std::wstring displayText;
        {
            std::lock_guard lock(source.m_mutex);
            priority = source.m_priority;
            category = source.m_category;
            title = source.m_title;
            text = source.m_text;
            displayText = source.m_displayText;
        }
        setContent(priority, category, title, text, displayText);
    }
    // Takes every field under one lock, so the snapshot cannot mix an old title with a new text.
    StandingAlert standing() const
    {
        std::lock_guard lock(m_mutex);
        return {m_key, m_id, m_priority, m_title, m_text, m_displayText, m_category, m_state};
    }

private:
    // Runs f on this alert under the mutex and returns its result by value. The return type
    // follows f, so a wstring is copied before the lock is released.
    template <typename F>
    auto locked(F f) const -> decltype(f(*this))
    {
        std::lock_guard lock(m_mutex);
        return f(*this);
    }

    std::string const m_key;
    std::int32_t const m_id;
    std::shared_ptr<bam::IAlertKey> const m_alertKey;
    // Atomic because isActive reads it without the mutex.
    std::atomic<bool> m_active{true};
    // Mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    // Set once at construction from wallSeconds(), in seconds.
    std::int64_t m_raiseTime = 0;
    std::int32_t m_priority = 0;
    std::int32_t m_category = 0;
    std::wstring m_title;
    std::wstring m_text;
    std::wstring m_displayText;
    bam::AlertState m_state = bam::Normal;
    bool m_acknowledged = false;
    bool m_silenced = false;
    std::any m_userData;
};

// The filter of the alert list: every alert that is not excluded and whose state is at least
// property 3 (an AlertState).
class SimListFilter : public bam::IAlertFilter {
public:
    bool setProperty(unsigned id, std::any const& value) override
    {
        if (id != 3)
            return false;
        // A value of any other type is refused and the stored bound stays unchanged.
        if (auto const* state = std::any_cast<bam::AlertState>(&value)) {
            m_lowest = *state;
            return true;
        }
        return false;
    }
    bool getProperty(unsigned id, std::any& value) const override
    {
        if (id != 3)
            return false;
        value = bam::AlertState(m_lowest.load());
        return true;
    }
    bool isAllowed(std::shared_ptr<bam::IAlert> const& alert) const override
    {
        // A null alert is never allowed. The state is compared with the stored bound as an enum
        // value.
        return alert && !alert->isExcluded() && alert->getState() >= m_lowest;
    }

private:
    // Kept as an atomic int so that setProperty and isAllowed may run on different threads without
    // a lock.
    std::atomic<int> m_lowest{bam::Normal};
};

// The list key of a keyed alert: its name in UTF-8, a dot and its id.
std::string listKey(bam::IAlertKey const& key)
{
    // For example, name L"Depth" with id 7 gives "Depth.7".
    return QString::fromStdWString(key.name()).toStdString() + "." + std::to_string(key.id());
}

// An alert without an alert key, for instance one added through raiseAlert, never matches any key.
bool sameKey(std::shared_ptr<bam::IAlert> const& alert, bam::IAlertKey const& key)
{
    auto const alertKey = alert->alertKey();
    return alertKey && alertKey->isEqual(key);
}

// A null key leaves the name and id at the AlertCall defaults; only the operation is filled in.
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

// Matches by substring, so an empty filter returns every alert, and "Depth.1" also returns
// "Depth.12". Due escalations run first, so their new alerts are included.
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

// Only the first alert whose key is exactly equal is removed. The event is sent after the lock is
// released, because the mutex is not recursive and the callback may call back into the manager.
bool SimAlertsManager::removeAlert(std::string const& key)
{
    std::shared_ptr<bam::IAlert> taken;
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                        [&key](auto const& alert) { return alert->key() == key; });
        if (found == m_alerts.end())
            return false;
        taken = *found;
        m_alerts.erase(found);
    }
    changed(bam::AlertRemoved, taken);
    return true;
}

void SimAlertsManager::silenceAll()
{
    std::vector<std::shared_ptr<bam::IAlert>> silenced;
    {
        std::lock_guard lock(m_mutex);
        // The flag is set even when nothing is sounding; a later raise of a new alert clears it
        // again.
        m_silenced = true;
        for (auto const& alert : m_alerts) {
            auto const sim = std::dynamic_pointer_cast<SimAlert>(alert);
            if (sim && sim->silence())
                silenced.push_back(alert);
        }
    }
    // When nothing was silenced, one event with a null alert is still sent so that listeners see
    // the request.
    if (silenced.empty())
        changed(bam::AlertSilenced, nullptr);
    for (auto const& alert : silenced)
        changed(bam::AlertSilenced, alert);
}

std::shared_ptr<bam::AlertsStatus const> SimAlertsManager::getStatus() const
{
    std::lock_guard lock(m_mutex);
    auto status = std::make_shared<bam::AlertsStatus>();
    // Only the silenced flag is reported; every other status field keeps its default.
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
        // An alert whose key is already listed is refused and the listed alert is left untouched;
        // an accepted alert keeps its own state.
        if (std::any_of(m_alerts.begin(), m_alerts.end(),
                        [&key](auto const& standing) { return standing->key() == key; }))
            return false;
        m_alerts.push_back(alert);
    }
    changed(bam::AlertRaised, alert);
    return true;
}

// Replaces any alert with the same string key by a fresh one, which has a new raise time, an empty
// title, the text used as both text and display text, and a key object whose name is the whole key
// string.
void SimAlertsManager::raise(std::string const& key, std::int32_t id, std::int32_t priority, std::wstring const& text)
{
    std::shared_ptr<SimAlert> raised;
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                        [&key](auto const& alert) { return alert->key() == key; });
        if (found != m_alerts.end())
            m_alerts.erase(found);
        raised = std::make_shared<SimAlert>(
            key, id, std::make_shared<SimAlertKey>(L"", QString::fromStdString(key).toStdWString(), id), wallSeconds());
        raised->setContent(priority, 0, {}, text, text);
        raised->startUnacknowledged();
        m_alerts.push_back(raised);
        // A newly raised alert sounds again, so the manager-wide silenced flag is cleared.
        m_silenced = false;
    }
    changed(bam::AlertRaised, raised);
}

std::shared_ptr<bam::IAlertKey> SimAlertsManager::createAlertKey(std::wstring const& text,
                                                                 std::wstring const& name, std::int32_t id)
{
    auto key = std::make_shared<SimAlertKey>(text, name, id);
    // Every created key is logged, including keys that are never raised.
    record(keyCall("createAlertKey", key));
    return key;
}

// The caller must hold m_mutex. The method returns the event to send once the caller has unlocked,
// or nullopt when nothing changed.
std::optional<bam::AlertEventInfo> SimAlertsManager::raiseLocked(std::shared_ptr<bam::IAlertKey> const& key,
                                                                  std::int32_t priority, std::int32_t category,
                                                                  std::wstring const& title, std::wstring const& text,
                                                                  std::wstring const& displayText)
{
    auto found = std::find_if(m_alerts.begin(), m_alerts.end(),
                              [&key](auto const& alert) { return sameKey(alert, *key); });
    std::shared_ptr<SimAlert> alert = found == m_alerts.end() ? nullptr : std::dynamic_pointer_cast<SimAlert>(*found);
    if (!alert) {
        // A matching alert that is not a SimAlert cannot be updated in place, so it is dropped and
        // replaced by a new one.
        if (found != m_alerts.end())
            m_alerts.erase(found);
        alert = std::make_shared<SimAlert>(listKey(*key), key->id(), key, wallSeconds());
        alert->setContent(priority, category, title, text, displayText);
        alert->startUnacknowledged();
        m_alerts.push_back(alert);
        m_silenced = false;
        return bam::AlertEventInfo{bam::AlertRaised, alert};
    }
    // Raising again with identical content produces no event at all.
    if (alert->sameContent(priority, category, title, text, displayText))
        return std::nullopt;
    alert->setContent(priority, category, title, text, displayText);
    // The state and raise time are kept on an update, so an alert that was already acknowledged
    // stays acknowledged.
    return bam::AlertEventInfo{bam::AlertUpdated, alert};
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
    // The call is recorded before the null-key check, so refused calls also appear in the call
    // log.
    record(call);
    if (!key)
        return false;
    std::optional<bam::AlertEventInfo> event;
    {
        std::lock_guard lock(m_mutex);
        event = raiseLocked(key, priority, category, title, text, displayText);
    }
    if (event)
        changed(event->reason, event->alert);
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
    // A negative delay or a missing escalation key is refused, but only after the call has been
    // recorded.
    if (!key || !escalationKey || escalationMs < 0)
        return false;
    std::optional<bam::AlertEventInfo> event;
    {
        std::lock_guard lock(m_mutex);
        event = raiseLocked(key, priority, category, title, text, displayText);
        // Only one escalation per key is pending at a time, and a repeated raise does not move its
        // due time. For example, a raise at t=0 with a delay of 5000 and another at t=3000 with a
        // delay of 5000 still escalate at 5000.
        bool const pending = std::any_of(m_escalations.begin(), m_escalations.end(),
                                         [&key](Escalation const& e) { return e.key->isEqual(*key); });
        if (!pending)
            m_escalations.push_back({key, escalationKey, now() + escalationMs});
    }
    if (event)
        changed(event->reason, event->alert);
    // Runs after the lock is released. With escalationMs 0 the due time equals now(), the `due >
    // time` test fails, and the alert escalates at once.
    checkEscalations();
    return true;
}

std::shared_ptr<bam::IAlert> SimAlertsManager::takeLocked(std::shared_ptr<bam::IAlertKey> const& key)
{
    // Pending escalations of the key are dropped even when no alert is found, so an ended alert
    // never escalates later.
    m_escalations.erase(std::remove_if(m_escalations.begin(), m_escalations.end(),
                                       [&key](Escalation const& e) { return e.key->isEqual(*key); }),
                        m_escalations.end());
    auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                    [&key](auto const& alert) { return sameKey(alert, *key); });
    if (found == m_alerts.end())
        return nullptr;
    std::shared_ptr<bam::IAlert> taken = *found;
    // Only SimAlerts are marked inactive; any other alert is just erased.
    if (auto const sim = std::dynamic_pointer_cast<SimAlert>(taken))
        sim->setInactive();
    m_alerts.erase(found);
    return taken;
}

bool SimAlertsManager::take(char const* operation, std::shared_ptr<bam::IAlertKey> const& key)
{
    record(keyCall(operation, key));
    if (!key)
        return false;
    std::shared_ptr<bam::IAlert> taken;
    {
        std::lock_guard lock(m_mutex);
        taken = takeLocked(key);
    }
    if (!taken)
        return false;
    // Only the operation text "end" reports Rectified; any other operation, such as "remove",
    // reports Removed.
    changed(std::strcmp(operation, "end") == 0 ? bam::AlertRectified : bam::AlertRemoved, taken);
    return true;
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
    // Recorded and escalations checked before the null test; a null key returns an empty pointer.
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
        // The list is copied under the lock; the shared alerts themselves are not copied.
        standing = m_alerts;
    }
    // The filter is the caller's code: asked without the lock.
    std::vector<std::shared_ptr<bam::IAlert>> passed;
    for (auto const& alert : standing) {
        // A null filter lets every alert through.
        if (!filter || filter->isAllowed(alert))
            passed.push_back(alert);
    }
    return passed;
}

// The caller must hold m_mutex. Every due entry is erased whether or not it produced an alert.
// Nothing is added when the source alert is gone, when it is not a SimAlert, or when an alert with
// the escalation key already stands. The source alert itself stays in the list.
std::vector<std::shared_ptr<bam::IAlert>> SimAlertsManager::escalateLocked() const
{
    std::vector<std::shared_ptr<bam::IAlert>> escalated;
    std::int64_t const time = now();
    for (auto it = m_escalations.begin(); it != m_escalations.end();) {
        if (it->due > time) {
            ++it;
            continue;
        }
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(),
                                        [&it](auto const& alert) { return sameKey(alert, *it->key); });
        if (found != m_alerts.end()) {
            auto const source = std::dynamic_pointer_cast<SimAlert>(*found);
            auto const& escalationKey = it->escalationKey;
            bool const standing = std::any_of(m_alerts.begin(), m_alerts.end(), [&escalationKey](auto const& alert) {
                return sameKey(alert, *escalationKey);
            });
            if (!standing && source) {
                auto alert = std::make_shared<SimAlert>(listKey(*escalationKey), escalationKey->id(), escalationKey,
                                                        wallSeconds());
                alert->copyContent(*source);
                // The copy gets a new raise time and a fresh state: Unacknowledged, or Normal when
                // the copied priority is 0.
                alert->startUnacknowledged();
                m_alerts.push_back(alert);
                escalated.push_back(std::move(alert));
            }
        }
        // erase returns the next entry, so the loop neither skips nor revisits an entry.
        it = m_escalations.erase(it);
    }
    return escalated;
}

// Readers call this first, so escalation happens lazily when the alerts are read. Events are sent
// once the lock is released.
void SimAlertsManager::checkEscalations() const
{
    std::vector<std::shared_ptr<bam::IAlert>> escalated;
    {
        std::lock_guard lock(m_mutex);
        escalated = escalateLocked();
    }
    for (auto const& alert : escalated)
        changed(bam::AlertEscalated, alert);
}

std::vector<AlertCall> SimAlertsManager::calls() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the log may keep growing while the caller reads it.
    return m_calls.toVector();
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
        // Alerts that are not SimAlerts get an empty title and display text and category 0, since
        // IAlert does not expose them.
        if (auto const* sim = dynamic_cast<SimAlert const*>(alert.get()))
            alerts.push_back(sim->standing());
        else
            alerts.push_back(StandingAlert{alert->key(), alert->id(), alert->getPriority(), {}, alert->getText(), {}, 0,
                                           alert->getState()});
    }
    return alerts;
}

void SimAlertsManager::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

// Returns the injected clock's value when one is set, otherwise steady-clock milliseconds, so
// changes to the wall clock do not shift escalation due times.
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
    // The call log is guarded by the same mutex as the alert list.
    m_calls.push(std::move(call));
}

void SimAlertsManager::setOnChange(std::function<void(bam::AlertEventInfo const&)> onChange)
{
    std::lock_guard lock(m_mutex);
    m_onChange = std::move(onChange);
}

// The callback is copied under the lock and called outside it. It may call back into the manager,
// and a setOnChange made during the call does not affect the running callback.
void SimAlertsManager::changed(std::int32_t reason, std::shared_ptr<bam::IAlert> const& alert) const
{
    std::function<void(bam::AlertEventInfo const&)> onChange;
    {
        std::lock_guard lock(m_mutex);
        onChange = m_onChange;
    }
    if (onChange)
        onChange(bam::AlertEventInfo{reason, alert});
}

std::int64_t SimAlertsManager::wallSeconds() const
{
    // Seconds, used only for raise times; this clock is separate from now().
    return m_wallClock ? m_wallClock() : systemSeconds();
}

void SimAlertsManager::setWallClock(Clock seconds)
{
    std::lock_guard lock(m_mutex);
    m_wallClock = std::move(seconds);
}

std::shared_ptr<bam::IAlertFilter> SimAlertsManager::createFilter(int kind, int scope)
{
    // Only kind 1 with scope 1 gives a filter; every other combination returns null.
    if (kind != 1 || scope != 1)
        return nullptr;
    return std::make_shared<SimListFilter>();
}

// Sorted by higher priority first, then alerts still waiting (Unacknowledged, Silenced or
// Rectified), then the later raise time. For example, A (priority 2, acknowledged, raised 100), B
// (priority 2, unacknowledged, raised 50) and C (priority 1, raised 200) come out as B, A, C.
std::deque<std::shared_ptr<bam::IAlert>> SimAlertsManager::getAlerts(std::shared_ptr<bam::IAlertFilter> const& filter) const
{
    checkEscalations();
    std::vector<std::shared_ptr<bam::IAlert>> standing;
    {
        std::lock_guard lock(m_mutex);
        standing = m_alerts;
    }
    // Newest last in the list: reversed, a stable sort keeps the newer of equal raise times first.
    std::reverse(standing.begin(), standing.end());
    struct Entry {
        std::shared_ptr<bam::IAlert> alert;
        std::int32_t priority;
        bool unacknowledged;
        std::int64_t raised;
    };
    std::vector<Entry> entries;
    // The filter is the caller's code: asked without the lock.
    for (auto const& alert : standing) {
        if (filter && !filter->isAllowed(alert))
            continue;
        // Each alert's state, priority and raise time are read by separate locked calls, so they
        // may come from different moments.
        bam::AlertState const state = alert->getState();
        entries.push_back({alert, alert->getPriority(),
                           state == bam::Unacknowledged || state == bam::Silenced || state == bam::Rectified,
                           alert->getRaiseTime()});
    }
    std::stable_sort(entries.begin(), entries.end(), [](Entry const& a, Entry const& b) {
        if (a.priority != b.priority)
            return a.priority > b.priority;
        if (a.unacknowledged != b.unacknowledged)
            return a.unacknowledged;
        return a.raised > b.raised;
    });
    std::deque<std::shared_ptr<bam::IAlert>> alerts;
    for (Entry& entry : entries)
        alerts.push_back(std::move(entry.alert));
    return alerts;
}

bool SimAlertsManager::acknowledge(std::shared_ptr<bam::IAlertKey> const& key)
{
    record(keyCall("acknowledge", key));
    if (!key)
        return false;
    std::shared_ptr<SimAlert> acknowledged;
    {
        std::lock_guard lock(m_mutex);
        // The first SimAlert with a matching key decides the outcome. The loop stops there even
        // when its acknowledge returns false, so later alerts with the same key are not tried.
        for (auto const& alert : m_alerts) {
            auto const sim = std::dynamic_pointer_cast<SimAlert>(alert);
            auto const alertKey = alert->alertKey();
            if (sim && alertKey && alertKey->isEqual(*key)) {
                if (sim->acknowledge())
                    acknowledged = sim;
                break;
            }
        }
    }
    if (!acknowledged)
        return false;
    // The event is sent only when the state actually changed to Acknowledged.
    changed(bam::AlertAcknowledged, acknowledged);
    return true;
}

} // namespace sim
