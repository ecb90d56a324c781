#pragma once
// The master and slave handler, the workstation nodes model and the synchronisation model of a
// GUI shell, over the stand-in sensor manager (own SFI "EC1234"), a dispatcher that keeps what
// is sent and, when a test hands one over, a bridge module whose online nodes the test sets.

#include "../vessel/OwnShipFixture.h"

#include "SimEventDispatcher.h"
#include "SimSensorManager.h"
#include "app/Wiring.h"
#include "gui/MessagesModel.h"
#include "sensors/DataServer.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/SyncModel.h"
#include "service/SystemInfoModel.h"
#include "settings/SensorSettings.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace workstationstest {

using velmora::deviceNodes::Node;
using velmora::ecs::MasterSlaveHandler;
using velmora::ecs::gui::DeviceNodesSettings;
using velmora::ecs::gui::SyncModel;
using velmora::ecs::settings::SensorSettings;

// A bridge module whose online nodes the test sets.
class FixtureBridge : public IBridgeModule {
public:
    InterfaceInfo const& interfaceInfo() const override
    {
        static InterfaceInfo const info{};
        return info;
    }
    bool getOnlineNodes(std::map<std::string, NodeInfo>& nodes) override
    {
        for (NodeInfo const& node : online)
            nodes[node.id] = node;
        return answers;
    }
    std::vector<NodeInfo> online;
    bool answers = true;
};

inline NodeInfo peer(std::string id = "ecdis-2", bool master = false, std::int64_t syncFlags = 3)
{
    NodeInfo node;
    node.id = std::move(id);
    node.sfi = "EC0002";
    node.name = L"ECDIS.2";
    node.placement = L"Bridge wing";
    node.ips = {"192.0.2.12", "198.51.100.12"};
    node.isMaster = master;
    node.syncFlags = syncFlags;
    node.hwid = "5f3a-0002";
    return node;
}

inline BridgeEvent bridgeEvent(std::int32_t type, bool flag = false, NodeInfo node = {})
{
    BridgeEvent event;
    event.type = type;
    event.flag = flag;
    event.node = std::move(node);
    return event;
}

class WorkstationsTest : public vesseltest::OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        // The SFI file lies in the test's folder.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_dir.filePath("root")));
        m_manager->setOwnSfi("EC1234");
        app()->setSensorManager(m_manager);
        app()->setEventDispatcher(m_dispatcher);
        velmora::ecs::wiring::followTalker(*systemInfo(), &m_server);
        velmora::ecs::wiring::handInNodeInfoSender(*systemInfo(), &m_handler);
        m_handler.setSettings(m_owner.get());
        m_handler.setGui(&m_gui);
        nodes()->setSettings(m_owner.get());
        nodes()->setMasterSlaveHandler(&m_handler);
        m_tester = std::make_unique<QAbstractItemModelTester>(nodes());
    }
    void TearDown() override
    {
        m_tester.reset();
        m_dispatcher->stop();
        app()->setEventDispatcher({});
        app()->setSensorManager({});
        app()->setBridgeModule({});
        qunsetenv("ECS_SYSTEM_ROOT");
        OwnShipFixture::TearDown();
    }

    DeviceNodesSettings* nodes() const { return m_gui.deviceNodesSettings; }
    SyncModel* sync() const { return m_gui.syncModel; }
    velmora::ecs::gui::SystemInfoModel* systemInfo() const { return m_gui.systemInfoModel; }
    SensorSettings& sensorSettings() const { return *m_owner->sensorSettings(); }
    void withBridge() { app()->setBridgeModule(m_bridge); }

    // The events sent so far with that id.
    std::vector<sim::SentEvent> sent(int eventId) const
    {
        m_dispatcher->waitUntilIdle();
        std::vector<sim::SentEvent> events;
        for (sim::SentEvent const& event : m_dispatcher->sentEvents()) {
            if (event.eventId == eventId)
                events.push_back(event);
        }
        return events;
    }
    std::vector<BridgeEvent> sentBridgeEvents() const
    {
        std::vector<BridgeEvent> events;
        for (sim::SentEvent const& event : sent(61))
            events.push_back(std::any_cast<BridgeEvent>(event.payload));
        return events;
    }
    QVariant role(int row, int role) const { return nodes()->index(row).data(role); }
    // The texts shown in the message strip during the test.
    QStringList shownMessages() const
    {
        QStringList texts;
        for (auto const& arguments : m_shown)
            texts << arguments.at(0).toString();
        return texts;
    }

    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    std::shared_ptr<FixtureBridge> m_bridge = std::make_shared<FixtureBridge>();
    velmora::ecs::DataServer m_server{nullptr};
    MasterSlaveHandler m_handler{nullptr};
    QSignalSpy m_shown{m_gui.messagesModel, &velmora::ecs::gui::MessagesModel::showMessage};
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace workstationstest
