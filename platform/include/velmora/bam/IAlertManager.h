#pragma once
// The bridge alert management module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <any>
#include <cstdint>
#include <deque>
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

// Where an alert stands in its life.
enum AlertState : std::int32_t {
    Normal = 0,                    // needs nothing of the operator (a caution, or acknowledged and gone)
    ResponsibilityTransferred = 1, // taken over by another station
    Acknowledged = 2,              // acknowledged while its condition lasts
    Rectified = 3,                 // the condition is gone, the alert was never acknowledged
    Silenced = 4,                  // unacknowledged, the audible signal silenced
    Unacknowledged = 5,            // active and unacknowledged
};

// Why the manager announced a change of an alert (event 11).
enum AlertChangedReason : std::int32_t {
    AlertRaised = 0,         // a new alert, or one raised anew
    AlertUpdated = 1,        // raised again with other texts; the state did not change
    AlertRectified = 2,      // the condition is gone (the alert may stay until acknowledged)
    AlertRemoved = 3,        // the alert left the list
    AlertEscalated = 4,      // an escalation fell due
    AlertAcknowledged = 5,   // acknowledged by the operator
    AlertSilenced = 6,       // the audible signal was silenced
    AlertReactivated = 7,    // a rectified alert's condition came back
    AlertTransferred = 8,    // responsibility transferred to another station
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

    // 0 caution, 1 warning, 2 alarm, 3 emergency alarm.
    virtual std::int32_t getPriority() const = 0;
    virtual AlertState getState() const = 0;
    // UTF-8.
    virtual std::string getTitle() const = 0;
    virtual std::wstring getText() const = 0;
    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t getRaiseTime() const = 0;
    virtual bool isAcknowledged() const = 0;
    virtual bool isSilenced() const = 0;
    // Kept by the manager but not shown to the operator.
    virtual bool isExcluded() const = 0;
    // One value a user of the manager keeps in the alert; the manager only stores it.
    virtual void setUserData(std::any const& value) = 0;
    virtual std::any getUserData() const = 0;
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

    // A filter of the manager's own making; (1, 1) makes the filter of the alert list, whose
    // property 3 (an AlertState) sets the state from which alerts are listed.
    virtual std::shared_ptr<IAlertFilter> createFilter(int kind, int scope) = 0;
    // The alerts the filter allows (it is asked for every alert), the most dangerous first.
    virtual std::deque<std::shared_ptr<IAlert>> getAlerts(std::shared_ptr<IAlertFilter> const& filter) const = 0;
    // Acknowledges the alert of that key; false when none stands. The change is announced later,
    // never from inside this call.
    virtual bool acknowledge(std::shared_ptr<IAlertKey> const& key) = 0;
};

class IAlertManagerPlugin : public ISharedInterface {
public:
    // Talker identifier of the sentences sent on this module's behalf.
    virtual void setTalkerId(std::string const& talkerId) = 0;
    virtual std::weak_ptr<IAlertsManager> getAlertsManager() = 0;
};

} // namespace velmora::bam
