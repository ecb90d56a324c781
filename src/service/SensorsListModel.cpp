#include "SensorsListModel.h"

#include "core/App.h"
#include "core/ComponentConstants.h"
#include "core/Log.h"

#include <velmora/sensors/ISensorManager.h>

#include <QHostAddress>

#include <algorithm>
#include <iterator>
#include <optional>

namespace velmora::ecs::gui {

namespace {

std::shared_ptr<velmora::sensors::ISensorManager> sensorManager()
{
    return App::GetInstance() ? App::GetInstance()->getSensorManager() : nullptr;
}

constexpr char kStandardAddress[] = "Standart";
constexpr std::int32_t kIec61162_450Port = 2;

bool sameAddress(velmora::sensors::NetworkAddress const& address, velmora::sensors::SensorConfig const& sensor)
{
    return address.ip == sensor.address && address.port == sensor.port;
}

QVariantMap addressAnswer(QString const& ip, int port, bool success)
{
    return {{"Ip", ip}, {"Port", port}, {"Success", success}};
}

// A whole number of the map within [low, high]; nothing when missing, not whole or out of range.
std::optional<int> numberIn(QVariantMap const& params, QString const& key, int low, int high)
{
    bool ok = false;
    int const value = params.value(key).toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// A dotted IPv4 address written in full ("239.192.0" would read as 239.192.0.0).
bool isIpv4(QString const& text)
{
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol
        && address.toString() == text;
}

// The port fields of the map for an IEC 61162-450 port; false (with a log line) when one is unfit.
bool readNetworkPort(QVariantMap const& params, velmora::sensors::SensorConfig& sensor)
{
    QString const address = params.value("UdpSenderIP").toString();
    QString const listen = params.value("ListenAddress").toString();
    std::optional<int> const port = numberIn(params, "UdpSenderPort", 0, 65535);
    if (!isIpv4(address) || !port || (!listen.isEmpty() && !isIpv4(listen))) {
        ECS_LOG(velmora::logger::INFO) << "invalid network address of sensor " << QString::fromStdString(sensor.id);
        return false;
    }
    sensor.address = address.toStdString();
    sensor.port = static_cast<std::uint16_t>(*port);
    sensor.listenAddress = listen.toStdString();
    if (params.contains("BinaryMode"))
        sensor.binaryMode = params.value("BinaryMode").toInt() != 0 ? 1 : 0;
    if (params.contains("MEIVersion"))
        sensor.meiVersion = params.value("MEIVersion").toInt() == 1 ? 1 : 2;
    if (params.contains("CheckSfi"))
        sensor.checkSfi = params.value("CheckSfi").toBool();
    if (params.contains("CheckTagCrc"))
        sensor.checkTagCrc = params.value("CheckTagCrc").toBool();
    if (params.contains("TagPedantic"))
        sensor.tagPedantic = params.value("TagPedantic").toBool();
    return true;
}

} // namespace

SensorsListModel::SensorsListModel(QObject* parent) : QAbstractListModel(parent) {}

int SensorsListModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_sensors.size());
}

QVariant SensorsListModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    if (role == EnabledRole)
        return m_sensors[std::size_t(index.row())].active;
    return {};
}

QHash<int, QByteArray> SensorsListModel::roleNames() const
{
    return {{EnabledRole, "enabledRole"}};
}

void SensorsListModel::initialize()
{
    readSensors();
}

void SensorsListModel::readSensors()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager)
        return;
    std::vector<velmora::sensors::SensorConfig> sensors;
    manager->getSensorConfigs(sensors);
    setSensors(std::move(sensors));
}

void SensorsListModel::setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const&)
{
}

void SensorsListModel::portConnectionStatusChanged(std::string const&)
{
}

void SensorsListModel::setSensors(std::vector<velmora::sensors::SensorConfig> sensors)
{
    std::sort(sensors.begin(), sensors.end(), [](auto const& a, auto const& b) {
        return a.type != b.type ? a.type < b.type : a.priority < b.priority;
    });
    // The edited sensor keeps its page across a new reading, found again by its id.
    std::string const editedId = editing() ? m_sensors[std::size_t(m_editIndex)].id : std::string();
    beginResetModel();
    m_sensors = std::move(sensors);
    endResetModel();
    if (!editedId.empty()) {
        auto const found = std::find_if(m_sensors.begin(), m_sensors.end(),
                                        [&](auto const& sensor) { return sensor.id == editedId; });
        if (found == m_sensors.end())
            editCancel();
        else
            m_editIndex = int(found - m_sensors.begin());
    }
    emit sensorsListChanged();
}

void SensorsListModel::setSensorActive(int row, bool active)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager || row < 0 || row >= rowCount())
        return;
    velmora::sensors::SensorConfig& sensor = m_sensors[std::size_t(row)];
    sensor.active = active;
    if (!manager->setSensorConfig(sensor))
        return;
    QModelIndex const changed = index(row);
    emit dataChanged(changed, changed);
    emit sensorSwithed();
}

std::vector<velmora::sensors::SensorConfig> SensorsListModel::getSpecificSensors(velmora::sensors::SensorType type) const
{
    std::vector<velmora::sensors::SensorConfig> found;
    std::copy_if(m_sensors.begin(), m_sensors.end(), std::back_inserter(found),
                 [type](auto const& sensor) { return sensor.type == type; });
    return found;
}

void SensorsListModel::editDevice(int row)
{
    if (row < -1 || row >= rowCount() || !sensorManager())
        return;
    if (row == -1) {
        editCancel();
        return;
    }
    if (m_sensors[std::size_t(row)].type != velmora::sensors::RoutesSensor)
        return;
    m_editIndex = row;
    setSettingsPage(QString::fromLatin1(kRouteSensorPage));
}

void SensorsListModel::editCancel()
{
    m_editIndex = -1;
    m_formatedMonitor.clear();
    setSettingsPage(QString());
}

void SensorsListModel::setSettingsPage(QString const& page)
{
    if (page == m_settingsPage)
        return;
    m_settingsPage = page;
    emit settingsPageChanged();
}

QStringList SensorsListModel::getTransmissionGroups() const
{
    QStringList names;
    for (auto const& [group, name] : kTransmissionGroupNames)
        names << name;
    return names;
}

QString SensorsListModel::networkSettingName(velmora::sensors::SensorConfig const& sensor) const
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    velmora::sensors::NetworkAddress const standard = manager ? manager->getStandardAddress(sensor.type)
                                                              : velmora::sensors::NetworkAddress{};
    if (sameAddress(standard, sensor))
        return tr("Defaults");
    if (manager) {
        for (auto const& [group, address] : manager->getTransmissionGroupAddresses()) {
            if (sameAddress(address, sensor)) {
                auto const name = kTransmissionGroupNames.find(group);
                return name == kTransmissionGroupNames.end() ? QString() : name->second;
            }
        }
    }
    return tr("Manual");
}

QVariantMap SensorsListModel::getEditableSensorParameters() const
{
    if (!editing())
        return {};
    velmora::sensors::SensorConfig const& sensor = m_sensors[std::size_t(m_editIndex)];
    QStringList interfaces;
    if (std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager()) {
        for (velmora::sensors::IpInterface const& networkInterface : manager->getIpInterfaces())
            interfaces << QString::fromStdString(networkInterface.address);
    }
    return {{"PortType", sensor.portType},
            {"BinaryMode", sensor.binaryMode},
            {"MEIVersion", sensor.meiVersion == 1 ? 1 : 0},
            {"Device", int(sensor.device)},
            {"Chanel", int(sensor.channel)},
            {"UdpSenderIP", QString::fromStdString(sensor.address)},
            {"UdpSenderPort", int(sensor.port)},
            {"ListenAddress", QString::fromStdString(sensor.listenAddress)},
            {"CheckTagCrc", sensor.checkTagCrc},
            {"TagPedantic", sensor.tagPedantic},
            {"AvailableIpInterfaces", interfaces},
            {"TransmissionGroups", getTransmissionGroups()},
            {"TrGroupName", networkSettingName(sensor)}};
}

bool SensorsListModel::setEditableSensorParameters(QVariantMap const& params)
{
    if (!editing())
        return false;
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG(velmora::logger::ERROR) << "SensorManager is nullptr";
        return false;
    }
    velmora::sensors::SensorConfig sensor = m_sensors[std::size_t(m_editIndex)];
    sensor.portType = params.contains("PortType") ? std::int32_t(params.value("PortType").toUInt()) : 100;
    if (sensor.portType == kIec61162_450Port && !readNetworkPort(params, sensor))
        return false;
    if (sensor.type == velmora::sensors::RoutesSensor) {
        std::optional<int> const device = numberIn(params, "Device", 1, 255);
        std::optional<int> const channel = numberIn(params, "Chanel", 1, 255);
        if (!device || !channel) {
            ECS_LOG(velmora::logger::INFO) << "invalid device or channel of sensor " << QString::fromStdString(sensor.id);
            return false;
        }
        sensor.device = static_cast<std::uint8_t>(*device);
        sensor.channel = static_cast<std::uint8_t>(*channel);
    }
    if (!manager->setSensorConfig(sensor))
        return false;
    readSensors();
    emit sensorParametersChanged();
    return true;
}

QVariantMap SensorsListModel::getSpecifiedIpAndPort(QString const& groupName) const
{
    QVariantMap const unknown = addressAnswer(QStringLiteral("127.0.0.1"), 2002, false);
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!editing() || !manager) {
        ECS_LOG(velmora::logger::ERROR) << "no edited sensor or no sensor manager for the address of " << groupName;
        return unknown;
    }
    if (groupName == QLatin1String(kStandardAddress)) {
        velmora::sensors::NetworkAddress const standard =
            manager->getStandardAddress(m_sensors[std::size_t(m_editIndex)].type);
        return addressAnswer(QString::fromStdString(standard.ip), standard.port, true);
    }
    auto const named = std::find_if(kTransmissionGroupNames.begin(), kTransmissionGroupNames.end(),
                                    [&](auto const& group) { return group.second == groupName; });
    if (named == kTransmissionGroupNames.end())
        return unknown;
    auto const groups = manager->getTransmissionGroupAddresses();
    auto const address = groups.find(named->first);
    if (address == groups.end())
        return unknown;
    return addressAnswer(QString::fromStdString(address->second.ip), address->second.port, true);
}

} // namespace velmora::ecs::gui
