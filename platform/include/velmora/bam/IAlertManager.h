#pragma once
// The bridge alert management module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::bam {

// The key under which a function raises, ends and removes its alert: a name and an alert id.
class IAlertKey {
public:
    virtual ~IAlertKey() = default;
    virtual std::wstring name() const = 0;
    virtual std::int32_t id() const = 0;
    virtual bool isEqual(IAlertKey const& other) const = 0;
};

// One alert of the manager.
class IAlert {
public:
    virtual ~IAlert() = default;
    // The manager's key of this alert.
    virtual std::string key() const = 0;
    // The alert identifier (for example 3052, the lost target).
    virtual std::int32_t id() const = 0;
    // Whether the alert's condition still stands (not ended).
    virtual bool isActive() const = 0;
    // The key it was raised under; empty for an alert raised without one.
    virtual std::shared_ptr<IAlertKey> alertKey() const = 0;
};

// Properties of an object handed to the manager.
class IProperties {
public:
    virtual ~IProperties() = default;
    virtual bool setProperty(unsigned id, std::any const& value) = 0;
    virtual bool getProperty(unsigned id, std::any& value) const = 0;
};

// Chooses the alerts a caller asks for.
class IAlertFilter : public IProperties {
public:
    virtual bool isAllowed(std::shared_ptr<IAlert> const& alert) const = 0;
};

// An alert of the manager changed (event 11).
struct AlertEventInfo {
    std::int32_t reason = 0; // the manager's change reason
    std::shared_ptr<IAlert> alert;
};

// The manager's overall state.
struct AlertsStatus {
    bool soundSilenced = false; // the audible signal of the alerts is silenced
};

class IAlertsManager {
public:
    virtual ~IAlertsManager() = default;
    // The alerts whose key contains `filter`; all of them for an empty filter.
    virtual std::vector<std::shared_ptr<IAlert>> getAlerts(std::string const& filter) const = 0;
    // Removes the alert of that key; false when there is none.
    virtual bool removeAlert(std::string const& key) = 0;
    // Silences the audible signal of every active alert.
    virtual void silenceAll() = 0;
    // The manager's current state; empty when it has none to give.
    virtual std::shared_ptr<AlertsStatus const> getStatus() const = 0;
    // Raises again an alert that getAlerts listed, as it stood; false for a null alert or when an
    // alert of its key stands already.
    virtual bool raiseAlert(std::shared_ptr<IAlert> const& alert) = 0;

    // Keyed alerts. A function makes its key once and raises the alert again at every evaluation
    // while its condition lasts.
    virtual std::shared_ptr<IAlertKey> createAlertKey(std::wstring const& text, std::wstring const& name,
                                                      std::int32_t id) = 0;
    // Priority: 0 caution, 1 warning, 2 alarm, 3 emergency alarm.
    virtual bool raise(std::shared_ptr<IAlertKey> const& key, std::int32_t priority, std::int32_t category,
                       std::wstring const& title, std::wstring const& text,
                       std::wstring const& displayText) = 0;
    // As raise; unless ended first, the alert of escalationKey stands after escalationMs.
    virtual bool raiseWithEscalation(std::shared_ptr<IAlertKey> const& key, std::int32_t priority,
                                     std::int32_t category, std::wstring const& title,
                                     std::wstring const& text, std::wstring const& displayText,
                                     std::int32_t escalationCategory, std::int64_t escalationMs,
                                     std::shared_ptr<IAlertKey> const& escalationKey) = 0;
    // The condition is gone.
    virtual bool end(std::shared_ptr<IAlertKey> const& key) = 0;
    // The alert is taken away.
    virtual bool remove(std::shared_ptr<IAlertKey> const& key) = 0;
    // The standing alert of the key; empty when none stands.
    virtual std::shared_ptr<IAlert> query(std::shared_ptr<IAlertKey> const& key) const = 0;
    // The alerts that pass the filter.
    virtual std::vector<std::shared_ptr<IAlert>> getFilteredAlerts(std::shared_ptr<IAlertFilter> const& filter) const = 0;
};

class IAlertManagerPlugin : public ISharedInterface {
public:
    // Talker identifier of the sentences sent on this module's behalf.
    virtual void setTalkerId(std::string const& talkerId) = 0;
    virtual std::weak_ptr<IAlertsManager> getAlertsManager() = 0;
};

} // namespace velmora::bam
