#include "MasterSlaveHandler.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/Sensors.h"
#include "settings/SensorSettings.h"
#include "settings/Settings.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sensors/ISensorManager.h>

#include <algorithm>
#include <any>
#include <chrono>

namespace velmora::ecs {

using namespace velmora::logger;

namespace {

constexpr int kMessageSeconds = 15;

deviceNodes::Node toNode(NodeInfo const& info)
{
    deviceNodes::Node node;
    node.id = info.id;
    node.name = info.name;
    node.placement = info.placement;
    node.sfi = info.sfi;
    node.ips = info.ips;
    node.master = info.isMaster;
    node.syncFlags = std::uint64_t(info.syncFlags);
    node.hwid = info.hwid;
    return node;
}

std::int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MasterSlaveHandler::MasterSlaveHandler(QObject* parent) : QObject(parent) {}

void MasterSlaveHandler::setSettings(settings::Settings* settings)
{
    m_settings = settings;
}

void MasterSlaveHandler::setGui(gui::GuiShell* gui)
{
    m_gui = gui;
}

void MasterSlaveHandler::setSensors(sensorsProc::Sensors* sensors)
{
    m_sensors = sensors;
}

void MasterSlaveHandler::initialize()
{
    sendNodeInfoToBridgeModule();
    if (m_settings && m_settings->sensorSettings()) {
        settings::SensorSettings* store = m_settings->sensorSettings();
        connect(store, &settings::SensorSettings::settingChanged, store,
                [this](settings::SensorSettings::E_SensorSettings key, QVariant const& value) {
                    onNodeSettingChanged(key, value);
                },
                Qt::DirectConnection);
    }
    // A workstation without a bridge module is alone on the bridge: nobody else can be master.
    if (App::GetInstance()->bridgeModule().expired()) {
        ECS_LOG(INFO) << "no bridge module: this workstation is master";
        m_isMaster = true;
    }
    emit isMasterChanged(m_isMaster);
}

void MasterSlaveHandler::setIsMaster(bool isMaster)
{
    if (m_isMaster == isMaster)
        return;
    m_isMaster = isMaster;
    emit isMasterChanged(isMaster);
}

void MasterSlaveHandler::setIsWaitingForMaster(bool isWaitingForMaster)
{
    if (m_isWaitingForMaster == isWaitingForMaster)
        return;
    m_isWaitingForMaster = isWaitingForMaster;
    emit isWaitingForMasterChanged(isWaitingForMaster);
}

void MasterSlaveHandler::onNodeSettingChanged(int setting, QVariant const&)
{
    if (setting == settings::SensorSettings::DEVICE_NAME || setting == settings::SensorSettings::LOCATION)
        sendNodeInfoToBridgeModule();
}

void MasterSlaveHandler::send(BridgeEvent const& event)
{
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher)
        return;
    auto identity = event_dispatch::EventIdentity::empty();
    identity.source = kSource;
    dispatcher->send(event_dispatch::BridgeEventReceived, std::any(event), identity);
}

void MasterSlaveHandler::sendType(std::int32_t type, bool flag)
{
    BridgeEvent event;
    event.type = type;
    event.flag = flag;
    send(event);
}

void MasterSlaveHandler::sendNodeInfoToBridgeModule()
{
    auto const manager = App::GetInstance()->getSensorManager();
    if (!manager || !m_settings || !App::GetInstance()->getEventDispatcher())
        return;
    settings::SensorSettings* store = m_settings->sensorSettings();
    if (!store)
        return;
    BridgeEvent event;
    event.type = NodeInfoUpdate;
    event.flag = true;
    event.node.timestamp = steadyNow();
    event.node.sfi = manager->getOwnSfi();
    event.node.name = store->getSetting(settings::SensorSettings::DEVICE_NAME).toString().toStdWString();
    event.node.placement = store->getSetting(settings::SensorSettings::LOCATION).toString().toStdWString();
    event.node.isMaster = true;
    send(event);
}

void MasterSlaveHandler::requestForMaster()
{
    ECS_LOG(DEBUG) << "Sent request for master";
    sendType(MasterRequest);
}

void MasterSlaveHandler::takeMaster()
{
    sendType(TakeMaster);
}

void MasterSlaveHandler::replyMasterRequest(bool isAccepted)
{
    m_requestPending = false;
    sendType(MasterRequestReply, isAccepted);
}

void MasterSlaveHandler::giveMaster(std::string const& id)
{
    // Only another workstation of the list can take the role: an empty or unknown id would leave
    // the bridge without a master.
    gui::DeviceNodesSettings* model = m_gui ? m_gui->deviceNodesSettings : nullptr;
    bool listed = false;
    for (int row = 0; model && !id.empty() && row < model->rowCount(); ++row) {
        deviceNodes::Node node;
        listed = listed || (model->getNode(row, node) && node.id == id);
    }
    if (!listed) {
        ECS_LOG_ERROR(WARNING) << "master role not given to unlisted node: " << QString::fromStdString(id);
        return;
    }
    BridgeEvent event;
    event.type = GiveMaster;
    event.flag = true;
    event.node.timestamp = steadyNow();
    event.node.id = id;
    event.node.isMaster = true;
    send(event);
}

bool MasterSlaveHandler::setNodes(std::vector<NodeInfo> const& nodes)
{
    if (!m_gui || !m_gui->deviceNodesSettings)
        return false;
    std::vector<deviceNodes::Node> converted;
    for (NodeInfo const& info : nodes) {
        for (std::string const& address : info.ips)
            ECS_LOG(TRACE) << QString::fromStdString(info.sfi) << " ip: " << QString::fromStdString(address);
        converted.push_back(toNode(info));
    }
    m_gui->deviceNodesSettings->setNodes(converted);
    return true;
}

bool MasterSlaveHandler::getOnlineNodes(std::map<std::string, NodeInfo>& nodes)
{
    auto const bridge = App::GetInstance()->bridgeModule().lock();
    if (!bridge) {
        ECS_LOG_ERROR(ERROR) << "bridge is nullptr";
        return false;
    }
    return bridge->getOnlineNodes(nodes);
}

bool MasterSlaveHandler::isOnlineNode(std::string const& id)
{
    if (App::GetInstance()->bridgeModule().expired())
        return true;
    std::map<std::string, NodeInfo> online;
    if (!getOnlineNodes(online))
        return false;
    return std::any_of(online.begin(), online.end(),
                       [&id](auto const& entry) { return !id.empty() && entry.second.id == id; });
}

void MasterSlaveHandler::handleBridgeEvent(BridgeEvent const& event, std::string const& source)
{
    if (!m_gui)
        return;
    QString const from = QString::fromStdString(source);
    switch (event.type) {
    case NoMaster:
        ECS_LOG(DEBUG) << "wait_for_master event" << "  address: " << QString::fromStdString(event.node.id);
        ECS_LOG(INFO) << "role change: no master, from " << from;
        onNoMaster();
        break;
    case Heartbeat:
        ECS_LOG(DEBUG) << "node:" << QString::fromStdString(event.node.sfi) << " sent heartbeat";
        for (NodeInfo const& node : event.nodes)
            ECS_LOG(DEBUG) << "node online:" << QString::fromStdString(node.sfi);
        setNodes(event.nodes);
        break;
    case NodeOffline:
        ECS_LOG(DEBUG) << "node:" << QString::fromStdString(event.node.sfi) << " offline";
        setNodes(event.nodes);
        break;
    case MasterAssigned:
        // Assigned to this workstation, the event names it; otherwise it must name a listed node.
        if (!event.flag && !isOnlineNode(event.node.id)) {
            ECS_LOG_ERROR(WARNING) << "master assigned to unknown node dropped: "
                                   << QString::fromStdString(event.node.id) << " from " << from;
            break;
        }
        ECS_LOG(INFO) << "role change: master " << QString::fromStdString(event.node.id)
                      << (event.flag ? " (this workstation)" : "") << ", from " << from;
        onMasterAssigned(event);
        break;
    case MasterLost:
        ECS_LOG(INFO) << "role change: master lost, from " << from;
        onNoMaster();
        break;
    case MasterRequest:
        if (m_isMaster && !m_requestPending) {
            m_requestPending = true;
            emit masterRequestReceived(QString::fromStdWString(event.node.name),
                                       QString::fromStdString(event.node.sfi));
        }
        break;
    case MasterRequestReply:
        if (!event.flag)
            m_gui->addMessage(tr("Transfer of the Master rights denied"), kMessageSeconds);
        break;
    case MasterRequestTimeout:
        if (m_isMaster) {
            m_requestPending = false;
            emit masterRequestReceived(QString(), QString());
        } else {
            m_gui->addMessage(tr("No response from master regarding rights transfer."), kMessageSeconds);
        }
        break;
    case NodeInfoUpdate:
        if (!isOnlineNode(event.node.id)) {
            ECS_LOG_ERROR(WARNING) << "information of unknown node dropped: "
                                   << QString::fromStdString(event.node.id) << " from " << from;
            break;
        }
        onNodeInfo(event.node);
        break;
    default:
        break;
    }
}

void MasterSlaveHandler::onNoMaster()
{
    setIsWaitingForMaster(true);
    m_gui->addPermanentMessage(m_lostMasterMessageId, tr("There is no master in the network."));
    if (m_sensors)
        m_sensors->setNoDataFromMaster();
    if (m_gui->deviceNodesSettings)
        m_gui->deviceNodesSettings->setNewMaster({});
}

void MasterSlaveHandler::onMasterAssigned(BridgeEvent const& event)
{
    setIsWaitingForMaster(false);
    m_gui->removePermanentMessage(m_lostMasterMessageId);
    setIsMaster(event.flag);
    if (event.flag)
        m_gui->addMessage(tr("«Master» role assigned to this workstation"), kMessageSeconds);
    if (m_gui->deviceNodesSettings)
        m_gui->deviceNodesSettings->setNewMaster(event.node.id);
}

void MasterSlaveHandler::onNodeInfo(NodeInfo const& node)
{
    if (m_gui->deviceNodesSettings)
        m_gui->deviceNodesSettings->setNodeInfo(toNode(node));
}

} // namespace velmora::ecs
