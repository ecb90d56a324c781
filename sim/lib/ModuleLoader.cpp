/*
 * Drives the module library's C entry points through dlopen, dlsym and dlclose. open maps the
 * library and resolves all five symbols, create calls the first four, connect hands the interface
 * manager to the module, and unload undoes all of it; the destructor calls unload. Every failure
 * leaves its text in m_error for errorString.
 */
#include "ModuleLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <dlfcn.h>

namespace sim {

ModuleLoader::~ModuleLoader()
{
    unload();
}

bool ModuleLoader::open(QString const& libraryPath)
{
    // Kept mapped after dlclose: Qt keeps the module's QML types and resources registered.
    m_handle = dlopen(QFile::encodeName(libraryPath).constData(),
                      RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        m_error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    auto resolve = [this](char const* name) {
        // All five names are resolved even after one is missing, so m_error names the last symbol
        // that was not found.
        void* symbol = dlsym(m_handle, name);
        if (!symbol)
            m_error = QStringLiteral("missing entry point %1").arg(QLatin1String(name));
        return symbol;
    };
    initInterface = reinterpret_cast<InitInterface>(resolve("initInterface"));
    getInterface = reinterpret_cast<GetInterface>(resolve("getInterface"));
    getInterfaceInfo = reinterpret_cast<GetInterfaceInfo>(resolve("getInterfaceInfo"));
    getInterfacePriority = reinterpret_cast<GetInterfacePriority>(resolve("getInterfacePriority"));
    finiInterface = reinterpret_cast<FiniInterface>(resolve("finiInterface"));
    return initInterface && getInterface && getInterfaceInfo && getInterfacePriority &&
           finiInterface;
}

bool ModuleLoader::create()
{
    // Only valid after open returned true: the pointers are called without a check.
    initInterface();
    if (!getInterface(m_module)) {
        m_error = QStringLiteral("the module offered no interface");
        return false;
    }
    getInterfaceInfo(m_info);
    m_priority = getInterfacePriority();
    return true;
}

void ModuleLoader::connect(
    std::shared_ptr<velmora::interface_manager::IInterfaceManager> const& manager,
    std::vector<std::string> const& registeredIds)
{
    m_module->acceptInterfaceManager(manager);
    for (auto const& id : registeredIds)
        m_module->interfaceIsRegistered(id);
    m_module->allInterfacesIsRegistered();
}

void ModuleLoader::unload()
{
    // The host's reference goes before finiInterface, so the module's end is not left to the host.
    m_module.reset();
    if (finiInterface) {
        finiInterface();
        // The module's objects are deleted by the event loop once it lets go of them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // After one call the pointer, handle and module are all cleared, so a second unload (stop,
    // then the destructor) does nothing.
    finiInterface = nullptr;
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace sim
