#pragma once
// The bridge alert management module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <memory>
#include <string>

namespace velmora::bam {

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
