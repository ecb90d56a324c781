/*
 * Declares the plugin that implements both the host's application interface and the event-handler
 * interface. It holds the interface manager and the dispatcher as shared owners.
 */
#pragma once
// The module object the host holds: requests the sibling modules' interfaces, hands them to the
// application object and passes the dispatcher's events to the event processor.

#include "IApplicationEcs.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/interface_manager/IBaseInterface.h>

#include <memory>
#include <string>

class EventProcessorEcs;

namespace velmora::ecs {
class App;
}

// enable_shared_from_this lets acceptInterfaceManager subscribe a weak pointer to itself. Copying
// is deleted because the object owns a raw processor pointer.
class EcsPlugin : public IApplicationEcs,
                  public velmora::event_dispatch::IEventHandler,
                  public std::enable_shared_from_this<EcsPlugin> {
public:
    EcsPlugin();
    ~EcsPlugin() override;
    EcsPlugin(EcsPlugin const&) = delete;
    EcsPlugin& operator=(EcsPlugin const&) = delete;

    InterfaceInfo const& interfaceInfo() const override;
    void acceptInterfaceManager(
        std::shared_ptr<velmora::interface_manager::IInterfaceManager> const& manager) override;
    void interfaceIsRegistered(std::string const& id) override;
    void allInterfacesIsRegistered() override;

    // Called on the dispatcher's thread.
    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext>
    getSynchronizationContext() const override;
    bool isEventAcceptable(int eventId) const override;

private:
    template <typename I>
    std::weak_ptr<I> requestInterface(char const* interfaceId) const;

    // Set by acceptInterfaceManager. While it is null, allInterfacesIsRegistered does nothing.
    std::shared_ptr<velmora::interface_manager::IInterfaceManager> m_interfaceManager;
    std::shared_ptr<velmora::event_dispatch::IEventDispatcher> m_eventDispatcher;
    // Owned: created in the constructor and deleted in the destructor.
    EventProcessorEcs* m_eventProcessor = nullptr;
    // Not owned. The destructor calls its Release and then clears this pointer.
    velmora::ecs::App* m_app = nullptr;
};
