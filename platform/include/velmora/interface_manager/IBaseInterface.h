#pragma once
// Identity record and base interfaces shared by every module the host loads.

#include <memory>
#include <string>
#include <vector>

namespace velmora::interface_manager {
class IInterfaceManager;
}

// A module's identity record: five texts and one list of texts.
struct InterfaceInfo {
    std::string kind;
    std::string id;
    std::string name;
    std::string version;
    std::string description;
    std::vector<std::string> tags;
};

// Base of every module interface the host hands out.
class IBaseInterface {
public:
    virtual ~IBaseInterface() = default;
    virtual InterfaceInfo const& interfaceInfo() const = 0;
    virtual void acceptInterfaceManager(
        std::shared_ptr<velmora::interface_manager::IInterfaceManager> const& manager) = 0;
    virtual void interfaceIsRegistered(std::string const& id) = 0;
    virtual void allInterfacesIsRegistered() = 0;
};

// Base of the sibling modules' interfaces: the registration calls do nothing.
class ISharedInterface : public IBaseInterface {
public:
    void acceptInterfaceManager(
        std::shared_ptr<velmora::interface_manager::IInterfaceManager> const&) override {}
    void interfaceIsRegistered(std::string const&) override {}
    void allInterfacesIsRegistered() override {}
};

namespace velmora::interface_manager {

// The host's registry of module interfaces, looked up by identifier.
class IInterfaceManager {
public:
    virtual ~IInterfaceManager() = default;
    virtual std::weak_ptr<IBaseInterface> request(std::string const& interfaceId,
                                                  std::string const& requesterId) = 0;
};

} // namespace velmora::interface_manager
