#pragma once
// The bridge alert management module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::bam {

// One alert of the manager.
class IAlert {
public:
    virtual ~IAlert() = default;
    // The manager's key of this alert.
    virtual std::string key() const = 0;
    // The alert identifier (for example 3052, the lost target).
    virtual std::int32_t id() const = 0;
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
};

class IAlertManagerPlugin : public ISharedInterface {
public:
    // Talker identifier of the sentences sent on this module's behalf.
    virtual void setTalkerId(std::string const& talkerId) = 0;
    virtual std::weak_ptr<IAlertsManager> getAlertsManager() = 0;
};

} // namespace velmora::bam
