#include "DeviceNodesSettings.h"

#include "core/App.h"
#include "core/Log.h"
#include "sensors/MasterSlaveHandler.h"
#include "service/SystemInfoModel.h"
#include "settings/SensorSettings.h"
#include "settings/Settings.h"

#include <velmora/sensors/ISensorManager.h>

#include <algorithm>
#include <map>

namespace velmora::ecs::gui {

using namespace velmora::logger;
using deviceNodes::Node;

namespace {

QString orNotDefined(QString const& text)
{
    return text.isEmpty() ? DeviceNodesSettings::tr("N/D") : text;
}

QString addressLine(std::vector<std::string> const& ips)
{
    QString line;
    for (std::string const& address : ips)
        line += QString::fromStdString(address) + QStringLiteral(", ");
    return line;
}

} // namespace

DeviceNodesSettings::DeviceNodesSettings(QObject* parent) : QAbstractListModel(parent) {}

void DeviceNodesSettings::setSettings(settings::Settings* settings)
{
    m_settings = settings;
}

void DeviceNodesSettings::setMasterSlaveHandler(MasterSlaveHandler* handler)
{
    m_handler = handler;
}

void DeviceNodesSettings::setSystemInfoModel(SystemInfoModel* model)
{
    m_systemInfo = model;
}

bool DeviceNodesSettings::initialize()
{
    if (!m_settings || !m_settings->sensorSettings() || !m_handler || !m_systemInfo)
        return false;
    std::map<std::string, NodeInfo> online;
    if (!m_handler->getOnlineNodes(online)) {
        ECS_LOG_ERROR(ERROR) << "failed to get online nodes";
        // The other nodes stay as they are; this workstation shows at once, not at the next
        // change of its name or role (a lone workstation would otherwise show an empty page).
        updateSelfNode();
    } else {
        std::vector<Node> nodes;
        for (auto const& [key, info] : online) {
            nodes.push_back(Node{info.id, info.name, info.placement, info.sfi, info.ips, info.isMaster,
                                 std::uint64_t(info.syncFlags), info.hwid});
            ECS_LOG(INFO) << "online node:" << QString::fromStdString(key);
        }
        setNodes(nodes);
    }
    settings::SensorSettings* store = m_settings->sensorSettings();
    connect(store, &settings::SensorSettings::settingChanged, this,
            [this](settings::SensorSettings::E_SensorSettings key, QVariant const&) {
                if (key == settings::SensorSettings::DEVICE_NAME || key == settings::SensorSettings::LOCATION)
                    updateSelfNode();
            });
    connect(m_handler, &MasterSlaveHandler::isMasterChanged, this, &DeviceNodesSettings::updateSelfNode);
    connect(m_systemInfo, &SystemInfoModel::sfiTalkerChanged, this, &DeviceNodesSettings::updateSelfNode);
    connect(m_systemInfo, &SystemInfoModel::sfiChanged, this, &DeviceNodesSettings::updateSelfNode);
    return true;
}

int DeviceNodesSettings::rowCount(QModelIndex const&) const
{
    return int(m_nodes.size());
}

QVariant DeviceNodesSettings::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    Node const& node = m_nodes[std::size_t(index.row())];
    switch (role) {
    case NameRole:
        return orNotDefined(QString::fromStdWString(node.name));
    case PlacementRole:
        return orNotDefined(QString::fromStdWString(node.placement));
    case MasterRole:
        return node.master;
    case SfiRole:
        return orNotDefined(QString::fromStdString(node.sfi));
    case IdRole:
        return QString::fromStdString(node.id);
    case IpsRole:
        return addressLine(node.ips);
    default:
        return {};
    }
}

QHash<int, QByteArray> DeviceNodesSettings::roleNames() const
{
    return {{NameRole, "nameRole"}, {PlacementRole, "placementRole"}, {MasterRole, "masterRole"},
            {SfiRole, "sfiRole"},   {IdRole, "idRole"},               {IpsRole, "ipsRole"}};
}

bool DeviceNodesSettings::getNode(int index, Node& node) const
{
    if (index < 0 || index >= rowCount())
        return false;
    node = m_nodes[std::size_t(index)];
    return true;
}

bool DeviceNodesSettings::getMasterNode(Node& node) const
{
    auto const found = std::find_if(m_nodes.begin(), m_nodes.end(), [](Node const& n) { return n.master; });
    if (found == m_nodes.end())
        return false;
    node = *found;
    return true;
}

bool DeviceNodesSettings::setNodeInfo(Node const& node)
{
    auto const found =
        std::find_if(m_nodes.begin(), m_nodes.end(), [&node](Node const& n) { return n.id == node.id; });
    if (found == m_nodes.end())
        return false;
    *found = node;
    announceAllRows();
    return true;
}

void DeviceNodesSettings::setNewMaster(std::string const& id)
{
    for (Node& node : m_nodes)
        node.master = node.id == id;
    updateSelfNode();
    announceAllRows();
}

void DeviceNodesSettings::setNodes(std::vector<Node> const& nodes)
{
    beginResetModel();
    m_nodes = nodes;
    replaceSelfNode();
    endResetModel();
}

void DeviceNodesSettings::updateSelfNode()
{
    if (!m_handler || !m_settings || !m_settings->sensorSettings() || !m_systemInfo)
        return;
    beginResetModel();
    replaceSelfNode();
    endResetModel();
}

void DeviceNodesSettings::replaceSelfNode()
{
    if (!m_handler || !m_settings || !m_settings->sensorSettings() || !m_systemInfo)
        return;
    settings::SensorSettings const* store = m_settings->sensorSettings();
    Node self;
    self.name = store->getSetting(settings::SensorSettings::DEVICE_NAME).toString().toStdWString();
    self.placement = store->getSetting(settings::SensorSettings::LOCATION).toString().toStdWString();
    self.sfi = m_systemInfo->sfi().toStdString();
    self.master = m_handler->isMaster();
    auto const found = std::find_if(m_nodes.begin(), m_nodes.end(), [](Node const& n) { return n.id.empty(); });
    if (found == m_nodes.end())
        m_nodes.push_back(self);
    else
        *found = self;
}

void DeviceNodesSettings::announceAllRows()
{
    if (!m_nodes.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

QStringList DeviceNodesSettings::getNodeNamesAndSfies(bool isIgnoringThisSfi)
{
    QStringList entries;
    for (Node const& node : m_nodes) {
        if (isIgnoringThisSfi && node.id.empty())
            continue;
        entries << QString::fromStdWString(node.name) + QLatin1Char(';') + QString::fromStdString(node.sfi);
    }
    return entries;
}

QStringList DeviceNodesSettings::getRegularTalkers()
{
    QStringList talkers;
    if (auto const manager = App::GetInstance()->getSensorManager()) {
        for (std::string const& talker : manager->getTalkers())
            talkers << QString::fromStdString(talker);
    }
    return talkers;
}

void DeviceNodesSettings::giveMaster(int index)
{
    if (index < 0 || index >= rowCount() || !m_handler)
        return;
    m_handler->giveMaster(m_nodes[std::size_t(index)].id);
}

} // namespace velmora::ecs::gui
