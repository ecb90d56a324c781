#pragma once
// The program-wide stand-in NetworkManager of the network test programs: a bus of the program's own
// standing in for the system bus, with python3-dbusmock's NetworkManager on it. Registered as a
// test environment, so that it is up before NetworkManagerQt first reaches for the system bus
// (it binds to the bus of its process once). Programs that use it link ecs_sim_bus.

#include "TestSupport.h"

#include "SimNetworkManager.h"
#include "SimSystemBus.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class NetworkManagerStandIn : public ::testing::Environment {
public:
    void SetUp() override
    {
        bus = std::make_unique<sim::SimSystemBus>(dir.path());
        ASSERT_FALSE(bus->address().isEmpty()) << "the private message bus did not start";
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().toUtf8());
        manager = std::make_unique<sim::SimNetworkManager>(*bus);
        ASSERT_TRUE(manager->started()) << "python3-dbusmock's NetworkManager did not start";
    }
    void TearDown() override
    {
        manager.reset();
        bus.reset();
    }

    TempDir dir;
    std::unique_ptr<sim::SimSystemBus> bus;
    std::unique_ptr<sim::SimNetworkManager> manager;
};

// The program's stand-in, registered at the first call.
inline NetworkManagerStandIn& networkManagerStandIn()
{
    static auto* const standIn =
        static_cast<NetworkManagerStandIn*>(::testing::AddGlobalTestEnvironment(new NetworkManagerStandIn));
    return *standIn;
}

} // namespace testsupport
