#pragma once
// The bridge alert management module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::bam {

class IAlert;

// An alert of the manager changed (event 11).
struct AlertEventInfo {
    std::int32_t reason = 0; // the manager's change reason
    std::shared_ptr<IAlert> alert;
};

class IAlertsManager {
public:
    virtual ~IAlertsManager() = default;
};

class IAlertManagerPlugin : public ISharedInterface {
public:
    // Talker identifier of the sentences sent on this module's behalf.
    virtual void setTalkerId(std::string const& talkerId) = 0;
    virtual std::weak_ptr<IAlertsManager> getAlertsManager() = 0;
};

} // namespace velmora::bam
