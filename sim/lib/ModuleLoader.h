#pragma once
// Loads the module library by path and drives it through its five entry points in the order a
// host does: initInterface, getInterface, getInterfaceInfo, getInterfacePriority,
// acceptInterfaceManager, the registration notices, allInterfacesIsRegistered; finiInterface and
// dlclose at the end.

#include <velmora/interface_manager/IBaseInterface.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace sim {

class ModuleLoader {
public:
    using InitInterface = void (*)();
    using GetInterface = bool (*)(std::shared_ptr<IBaseInterface>&);
    using GetInterfaceInfo = void (*)(InterfaceInfo&);
    using GetInterfacePriority = int (*)();
    using FiniInterface = void (*)();

    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(ModuleLoader const&) = delete;
    ModuleLoader& operator=(ModuleLoader const&) = delete;

    // Opens the library and resolves the entry points; false with errorString() on failure.
    bool open(QString const& libraryPath);
    // initInterface, getInterface, getInterfaceInfo and getInterfacePriority.
    bool create();
    // acceptInterfaceManager, a notice per registered module, allInterfacesIsRegistered.
    void connect(std::shared_ptr<velmora::interface_manager::IInterfaceManager> const& manager,
                 std::vector<std::string> const& registeredIds);
    // Drops the host's reference, calls finiInterface and closes the library.
    void unload();

    QString errorString() const { return m_error; }
    std::shared_ptr<IBaseInterface> module() const { return m_module; }
    InterfaceInfo const& info() const { return m_info; }
    int priority() const { return m_priority; }

    InitInterface initInterface = nullptr;
    GetInterface getInterface = nullptr;
    GetInterfaceInfo getInterfaceInfo = nullptr;
    GetInterfacePriority getInterfacePriority = nullptr;
    FiniInterface finiInterface = nullptr;

private:
    void* m_handle = nullptr;
    QString m_error;
    std::shared_ptr<IBaseInterface> m_module;
    InterfaceInfo m_info;
    int m_priority = 0;
};

} // namespace sim
