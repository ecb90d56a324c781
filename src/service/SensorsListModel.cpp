/*
 * Presents the sensor manager's sensor configurations as a list model, sorted by type and then
 * priority, and carries out the GUI's requests on them: adding, deleting, switching,
 * reprioritizing and editing. Adding, deleting and saving an edit reread the whole list with
 * readSensors, which is a model reset; switching and priority changes update the held row in place
 * and reread only when the manager refuses. Editing runs in order: editDevice sets the edited row
 * and the settings page and starts traces into SensorCallback, whose lines fill three monitors
 * under the callback's monitor lock. getEditableSensorParameters builds the page's map,
 * setEditableSensorParameters checks a returned map into a copy of the configuration before
 * storing it, and editCancel undoes the edit state. Position discrepancy events are kept by sensor
 * id and can move and centre an own-ship symbol on the main scene.
 */
#include "SensorsListModel.h"

#include "core/App.h"
#include "core/ComponentConstants.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "settings/SensorSettings.h"

#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <velmora/logger/SystemLogger.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace velmora::ecs::gui {

namespace {

// The sensor manager of the running App, or null while there is no App instance; callers in this
// file check the result before they use it.
std::shared_ptr<velmora::sensors::ISensorManager> sensorManager()
{
    return App::GetInstance() ? App::GetInstance()->getSensorManager() : nullptr;
}

// The group name for which getSpecifiedIpAndPort answers with the sensor type's standard address
// instead of a transmission group's address.
constexpr char kStandardAddress[] = "Standart";
// setDiscrepansy multiplies the distance from inverseGeodesic by this before sending it.
constexpr double kMetresPerNauticalMile = 1852.0;
// The engine's second own-ship object marks the other sensor's position, shown while the main
// scene's property 1011 is set.
constexpr unsigned kDiscrepancySymbol = 1;
// setShowDiscrepancySensorId sets this property to true when a sensor with a kept position event
// is chosen, and to false when the id is empty.
constexpr PortrayalParameterScene kDiscrepancySymbolShown = PortrayalParameterScene(1011);

// Both the IP text and the port must match. networkSettingName uses this to tell whether a
// sensor's address is the standard one or a group's.
bool sameAddress(velmora::sensors::NetworkAddress const& address, velmora::sensors::SensorConfig const& sensor)
{
    return address.ip == sensor.address && address.port == sensor.port;
}

// The shape of every answer from getSpecifiedIpAndPort, whether or not it succeeds.
QVariantMap addressAnswer(QString const& ip, int port, bool success)
{
    return {{"Ip", ip}, {"Port", port}, {"Success", success}};
}

// A whole number of the map within [low, high]; nothing when missing, not whole or out of range.
std::optional<int> numberIn(QVariantMap const& params, QString const& key, int low, int high)
{
    bool ok = false;
    // A missing key gives an invalid QVariant, whose toInt leaves ok false, so a missing field and
    // a non-numeric field both fail here.
    int const value = params.value(key).toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// A dotted IPv4 address written in full ("239.192.0" would read as 239.192.0.0).
bool isIpv4(QString const& text)
{
    QHostAddress address;
    // An IPv6 text parses but fails the protocol test. Comparing the printed form with the input
    // rejects any text that is not already in the form QHostAddress prints.
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol
        && address.toString() == text;
}

using velmora::ecs::gui::SensorsListModel;

// Why a port field cannot be stored, for the officer; logged too.
QString refusal(QString const& text)
{
    // Returns the same text, so that callers can refuse in one statement with "return
    // refusal(...)".
    ECS_LOG(velmora::logger::INFO) << "sensor settings refused: " << text;
    return text;
}

// An IPv4 address field of the map into `address`; the refusal text otherwise.
QString readAddress(QVariantMap const& params, QString const& key, std::string& address, bool emptyAllowed = false)
{
    // A missing key reads as empty text. Empty text passes only when emptyAllowed is set, as for
    // ListenAddress. On a refusal, address is left untouched.
    QString const text = params.value(key).toString();
    if (!(emptyAllowed && text.isEmpty()) && !isIpv4(text))
        return refusal(SensorsListModel::tr("\"%1\" is no IPv4 address").arg(text));
    address = text.toStdString();
    return {};
}

// A port number field of the map into `port`; the refusal text otherwise. No port is 0: sent to,
// it reaches nobody, and listened on, the system binds a random port the device never sends to.
QString readPortNumber(QVariantMap const& params, QString const& key, std::uint16_t& port)
{
    constexpr int kLowest = 1;
    // For example, "0" or "70000" is refused with a text that quotes the given value. A number in
    // range fits std::uint16_t exactly, so the cast below loses nothing.
    std::optional<int> const number = numberIn(params, key, kLowest, 65535);
    if (!number)
        return refusal(SensorsListModel::tr("The port %1 is not a port from %2 to 65535")
                           .arg(params.value(key).toString())
                           .arg(kLowest));
    port = std::uint16_t(*number);
    return {};
}

// The serial device field of the map into `address`: a device under /dev (below ECS_SYSTEM_ROOT
// when that is set) that is there when the sensor is saved; the refusal text otherwise.
QString readDevicePath(QVariantMap const& params, std::string& address)
{
    QString const path = params.value("Path").toString();
    // The path must already be in normal form. "/dev/../etc/x" cleans to "/etc/x" and
    // "/dev//ttyS0" cleans to "/dev/ttyS0", so both are refused even though they start with /dev/.
    if (!path.startsWith(QLatin1String("/dev/")) || QDir::cleanPath(path) != path)
        return refusal(SensorsListModel::tr("\"%1\" is no device under /dev").arg(path));
    // Existence is checked on the mapped path, but the path is stored as the officer wrote it.
    if (!QFileInfo::exists(systemPath(path)))
        return refusal(SensorsListModel::tr("no device %1").arg(path));
    address = path.toStdString();
    return {};
}

// A serial option within [low, high], or nothing with the option's error text.
std::optional<int> serialOption(QVariantMap const& params, QString const& key, int low, int high, char const* error)
{
    std::optional<int> const value = numberIn(params, key, low, high);
    // Only logs the option's own text; readPort turns any missing option into one combined
    // refusal.
    if (!value)
        ECS_LOG(velmora::logger::INFO) << error;
    return value;
}

// The speeds a serial line of a ship's sensor runs at.
bool isSerialSpeed(int baudRate)
{
    // Only exact matches pass. For example, 9600 is accepted and 10000 is refused.
    static constexpr int kSpeeds[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    return std::find(std::begin(kSpeeds), std::end(kSpeeds), baudRate) != std::end(kSpeeds);
}

// The port fields of the map by port kind; the refusal text when one is unfit.
QString readPort(QVariantMap const& params, velmora::sensors::SensorConfig& sensor)
{
    if (!params.contains("PortType")) {
        // No PortType key stores kind 100. connectionText shows this kind as "No port", and
        // getEditableSensorParameters then leaves out all port fields.
        sensor.portType = 100;
        return {};
    }
    // The kind is stored before it is checked. An unknown kind reaches the default branch and is
    // stored with no other field read.
    sensor.portType = std::int32_t(params.value("PortType").toUInt());
    QString error;
    switch (sensor.portType) {
    // Kind 0, which connectionText shows as a TCP client, needs a remote address and port.
    case 0:
        // The assignment inside the condition keeps the first refusal, so later fields are not
        // read once one field fails.
        if (!(error = readAddress(params, "TcpIP", sensor.address)).isEmpty())
            return error;
        return readPortNumber(params, "TcpPort", sensor.port);
    case 1: {
        if (!(error = readDevicePath(params, sensor.address)).isEmpty())
            return error;
        // The speed is first read over the whole positive int range, so a non-number and an
        // unlisted speed get the same refusal quoting the given text.
        auto const baudRate = numberIn(params, "BaudRate", 1, std::numeric_limits<int>::max());
        if (!baudRate || !isSerialSpeed(*baudRate))
            return refusal(SensorsListModel::tr("%1 baud is not a serial line speed").arg(params.value("BaudRate").toString()));
        // All four options are read before any is checked, so each bad option writes its own log
        // line while the officer sees one refusal.
        auto const bits = serialOption(params, "Bits", 5, 8, "invalid character_size value");
        auto const parity = serialOption(params, "Parity", 0, 2, "invalid parity value");
        auto const stopBits = serialOption(params, "StopBits", 0, 2, "invalid stop_bits value");
        auto const mode = numberIn(params, "Mode", 0, 3);
        if (!bits || !parity || !stopBits || !mode)
            return refusal(SensorsListModel::tr("The serial line's mode, bits, parity or stop bits are not valid"));
        // The serial fields are written only after every check has passed.
        sensor.baudRate = *baudRate;
        sensor.dataBits = *bits;
        sensor.parity = *parity;
        sensor.stopBits = *stopBits;
        sensor.lineMode = *mode;
        return {};
    }
    case 2: {
        // The || chain stops at the first failing field and returns its refusal. ListenAddress
        // alone may be empty.
        if (!(error = readAddress(params, "UdpSenderIP", sensor.address)).isEmpty()
            || !(error = readPortNumber(params, "UdpSenderPort", sensor.port)).isEmpty()
            || !(error = readAddress(params, "ListenAddress", sensor.listenAddress, true)).isEmpty())
            return error;
        // The optional flags keep the sensor's current values when their keys are absent.
        // BinaryMode becomes 1 for any nonzero number, and MEIVersion becomes 1 only for 1 and 2
        // otherwise. getEditableSensorParameters sends MEIVersion as 1 or 0, so a page that sends
        // back 0 stores 2.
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
        return {};
    }
    case 3:
    case 4:
        // Kinds 3 and 4, a TCP server and a UDP receiver, need only a local port, taken from a key
        // chosen by kind. The stored address is left as it was.
        return readPortNumber(params, sensor.portType == 3 ? "TcpSrvPort" : "UdpReceiverPort", sensor.port);
    case 5:
        // Kind 5 reads the same sender address and port as kind 2, without the listen address and
        // flags.
        if (!(error = readAddress(params, "UdpSenderIP", sensor.address)).isEmpty())
            return error;
        return readPortNumber(params, "UdpSenderPort", sensor.port);
    default:
        return {};
    }
}

// The device and channel numbers of an IEC 61162-450 output, 1 to 255.
bool readDeviceAndChannel(QVariantMap const& params, velmora::sensors::SensorConfig& sensor)
{
    // The key is spelt "Chanel", as getEditableSensorParameters writes it. The range starts at 1,
    // so 0 is refused, and 255 fits the std::uint8_t fields exactly.
    std::optional<int> const device = numberIn(params, "Device", 1, 255);
    std::optional<int> const channel = numberIn(params, "Chanel", 1, 255);
    // Only logs; no refusal text is set, so m_lastRefusal stays cleared for this failure.
    if (!device || !channel) {
        ECS_LOG(velmora::logger::INFO) << "invalid device or channel of sensor " << QString::fromStdString(sensor.id);
        return false;
    }
    sensor.device = static_cast<std::uint8_t>(*device);
    sensor.channel = static_cast<std::uint8_t>(*channel);
    return true;
}

// The SFI transmitter's interfaces: "ON;<instance>;<interface key> (<address>)" entries; the
// refusal text for an instance that is no 8-bit number or a key longer than a hardware address.
QString readSfiTransmitters(QVariantMap const& params, velmora::sensors::SensorConfig& sensor)
{
    constexpr int kLongestKey = 17;
    std::vector<velmora::sensors::SfiTransmitterInstance> served;
    for (QString const& entry : params.value("SfiCollisionDetectionConfig").toStringList()) {
        QStringList const parts = entry.split(QLatin1Char(';'));
        if (parts.size() != 3 || parts[0] != QLatin1String("ON"))
            continue;
        bool numeric = false;
        int const instance = parts[1].toInt(&numeric);
        // Unlike the device and channel numbers, the instance may be 0.
        if (!numeric || instance < 0 || instance > 255)
            return refusal(SensorsListModel::tr("The SFI instance %1 is not a number from 0 to 255").arg(parts[1]));
        // Takes the text before the first " (", so the address in parentheses is dropped. A third
        // part without " (" is used whole.
        QString const key = parts[2].section(QStringLiteral(" ("), 0, 0);
        if (key.isEmpty() || key.size() > kLongestKey)
            return refusal(SensorsListModel::tr("The interface key \"%1\" is not 1 to %2 characters long").arg(key).arg(kLongestKey));
        served.push_back({key.toStdString(), std::uint8_t(instance)});
    }
    // Replaces the whole list. A map without the key yields an empty string list, which clears
    // every transmitter.
    sensor.sfiTransmitters = std::move(served);
    return {};
}

// kInsSentence is the formatter as the configuration stores it, and kInsSentenceShown is how the
// page's sentence list names it. readEditSensorSentences and setEditableSensorParameters translate
// between the two.
constexpr char kInsSentence[] = "NSR";
constexpr char kInsSentenceShown[] = "NSR*";

// The sentences an INS sends as well; INS mode leaves them as they are.
bool keptInInsMode(QString const& formatter)
{
    // setInsEnabled leaves entries for these formatters untouched when INS mode is switched on,
    // and switches every other entry except the INS one off.
    static QStringList const kept{"GLL", "DPT", "DTM", "THS", "VBW", "VDR", "VTG", "ZDA"};
    return kept.contains(formatter);
}

// The "t"/"f" flags of the "<formatter>;<enabled>;<crc>" sentence entries and of the
// "<talker>;<enabled>" talker entries.
QString flag(bool on)
{
    return on ? QStringLiteral("t") : QStringLiteral("f");
}

} // namespace

// Static and shared by all instances, and refilled by every constructor. A type missing from it is
// shown as "Unknown type" and is not offered by getAvailableDevices.
std::map<velmora::sensors::SensorType, QString> SensorsListModel::s_typeNames;

namespace {

using velmora::sensors::SensorType;

// Of these types one sensor at most may be configured.
std::set<SensorType> const& singleInstanceTypes()
{
    // Used by canAddSpecificDevice: a type listed here can be added only while no listed sensor
    // has that type.
    static std::set<SensorType> const types{SensorType::BAM, SensorType::BNWAS, SensorType::VDR,
                                            SensorType::RoutesSensor, SensorType::SFITransmitter};
    return types;
}

// Parity 0 to 2 as text. Any other value gives empty text in connectionText.
QString parityText(std::int32_t parity)
{
    switch (parity) {
    case 0: return QStringLiteral("None");
    case 1: return QStringLiteral("Odd");
    case 2: return QStringLiteral("Even");
    default: return {};
    }
}

// 1 reads as "1.5" and 2 as "2"; every other value, 0 included, reads as "1".
QString stopBitsText(std::int32_t stopBits)
{
    switch (stopBits) {
    case 1: return QStringLiteral("1.5");
    case 2: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

QString lineModeText(std::int32_t mode)
{
    static char const* const modes[] = {"232", "422", "485_2W", "485_4W"};
    // Indexes the four mode names. A mode outside 0 to 3 adds nothing, not even the " | Mode: "
    // label.
    return mode >= 0 && mode < 4 ? SensorsListModel::tr(" | Mode: ") + QLatin1String(modes[mode]) : QString();
}

} // namespace

// The trace callback is created here and points back at this model until detach. The two scene
// lambdas look up the GUI and its main scene only when setShowDiscrepancySensorId runs, so neither
// has to exist at construction.
SensorsListModel::SensorsListModel(QObject* parent)
    : QAbstractListModel(parent),
      m_traceCallback(std::make_shared<SensorCallback>(this)),
      m_sceneAccess{[] { return App::GetInstance() ? App::GetInstance()->GetGui() : nullptr; },
                    [](GuiShell& shell) { return qobject_cast<IScene*>(shell.getScene(QStringLiteral("main"), 0)); }}
{
    // Reassigned at every construction, so the names follow the translation loaded at that time.
    s_typeNames = {{SensorType::Position, tr("Position")},
                   {SensorType::Heading, tr("Heading")},
                   {SensorType::AIS, tr("AIS")},
                   {SensorType::Echo, tr("Echo")},
                   {SensorType::ARPA, tr("ARPA")},
                   {SensorType::BAM, tr("BAM")},
                   {SensorType::SpeedLog, tr("Speed Log")},
                   {SensorType::BNWAS, tr("BNWAS")},
                   {SensorType::Pelorus, tr("Pelorus")},
                   {SensorType::VDR, tr("VDR")},
                   {SensorType::RoutesSensor, tr("Routes")},
                   {SensorType::DSCRadio, tr("DSC Radio")},
                   {SensorType::NAVTEX, tr("NAVTEX")},
                   {SensorType::Weather, tr("Weather")},
                   {SensorType::SFITransmitter, tr("SFI Transmitter")}};
}

SensorsListModel::~SensorsListModel()
{
    // No trace may reach the model once it is gone: the traces stop, and a trace already under
    // way finds the callback detached.
    if (std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager(); manager && editing())
        manager->stopTraces(m_sensors[std::size_t(m_editIndex)].id, m_traceCallback);
    // Detach takes the callback's mutex, which each trace holds while it calls into the model, so
    // it waits for a trace in progress to finish. The callback is held by a shared pointer, so any
    // copy the manager keeps stays valid with a null model.
    m_traceCallback->detach();
}

int SensorsListModel::rowCount(QModelIndex const& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_sensors.size());
}

QVariant SensorsListModel::data(QModelIndex const& index, int role) const
{
    // Rows outside the list answer with an empty QVariant for every role.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    velmora::sensors::SensorConfig const& sensor = m_sensors[std::size_t(index.row())];
    switch (role) {
    case TypeRole: return unsigned(sensor.type);
    case NameRole: return QString::fromStdString(sensor.name);
    case PriorityRole: return quint32(sensor.priority);
    // Built anew on every read, including a link state query to the manager.
    case InfoRole: return connectionText(sensor);
    case EnabledRole: return sensor.active;
    case IdRole: return QString::fromStdString(sensor.id);
    default: return {};
    }
}

QHash<int, QByteArray> SensorsListModel::roleNames() const
{
    // The names QML uses for the roles above.
    return {{TypeRole, "typeRole"}, {NameRole, "nameRole"},       {PriorityRole, "priorityRole"},
            {InfoRole, "infoRole"}, {EnabledRole, "enabledRole"}, {IdRole, "idRole"}};
}

QString SensorsListModel::connectionText(velmora::sensors::SensorConfig const& sensor) const
{
    // The link state text is computed on every call, but it is returned only in the default
    // branch, for a port kind that none of the cases names.
    QString kind;
    if (std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager())
        kind = manager->getLinkState(sensor.linkKey) ? tr("Established") : tr("Not established");
    QString const address = QString::fromStdString(sensor.address);
    switch (sensor.portType) {
    case 0:
        return tr("TCP client") + tr(" | IP: %1 | Port: %2").arg(address).arg(sensor.port);
    case 1:
        // QString::arg fills the lowest remaining number first: the address, speed and bits take
        // %1 to %3, and the three-text arg fills %4, %5 and %6. Since %6 comes first in the text,
        // the mode follows the port kind, for example "COM port | Mode: 232 | TTY-Port: /dev/ttyS0
        // | Speed: 9600 | Bits: 8 | Parity: None | Stop bits: 1".
        return tr("COM port")
            + tr("%6 | TTY-Port: %1 | Speed: %2 | Bits: %3 | Parity: %4 | Stop bits: %5")
                  .arg(address)
                  .arg(sensor.baudRate)
                  .arg(sensor.dataBits)
                  .arg(parityText(sensor.parity), stopBitsText(sensor.stopBits), lineModeText(sensor.lineMode));
    case 2:
        return QStringLiteral("61162-450") + tr(" | IP: %1 | Port: %2").arg(address).arg(sensor.port);
    case 3:
        return tr("TCP server") + tr(" | Port: %1").arg(sensor.port);
    case 4:
        return tr("UDP receive") + tr(" | Port: %1").arg(sensor.port);
    case 5:
        return tr("UDP send") + tr(" | IP: %1 | Port: %2").arg(address).arg(sensor.port);
    case 100:
        return tr("No port");
    default:
        return kind;
    }
}

void SensorsListModel::setSensorSettings(settings::SensorSettings* settings)
{
    // May stay unset. Reading the VDR keys then uses defaults, and saving an edit skips them.
    m_sensorSettings = settings;
}

void SensorsListModel::initialize()
{
    readSensors();
}

void SensorsListModel::readSensors()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    // Without a manager the held list is left as it is.
    if (!manager)
        return;
    std::vector<velmora::sensors::SensorConfig> sensors;
    manager->getSensorConfigs(sensors);
    setSensors(std::move(sensors));
}

void SensorsListModel::portConnectionStatusChanged(std::string const&)
{
}

// Heading and speed log events send their one difference. Position events send the second
// position, followed by azimuth and scaled distance when inverseGeodesic succeeds. Any other kind,
// or an event without a difference, still emits the signal with an empty list.
void SensorsListModel::setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const& event)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG(velmora::logger::ERROR) << "sensor manager is nullptr";
        return;
    }
    QVariantList values;
    // May be null; the switch below then takes the UnknownSensorType branch.
    auto const* difference = event.difference.get();
    // The chosen source itself disagrees with nobody.
    auto const fromChosen = [&](SensorType type, velmora::sensors::SensorDatatype datatype) {
        return manager->getActiveSensorId(type, datatype) == event.sensorId;
    };
    switch (difference ? difference->kind() : SensorType::UnknownSensorType) {
    case SensorType::Heading:
        if (fromChosen(SensorType::Heading, velmora::sensors::Course))
            return;
        if (auto const* heading = dynamic_cast<velmora::sensors::HeadingDifference const*>(difference))
            values = {heading->difference};
        break;
    case SensorType::SpeedLog:
        if (fromChosen(SensorType::SpeedLog, velmora::sensors::STW))
            return;
        if (auto const* speed = dynamic_cast<velmora::sensors::SpeedTroughWaterDifference const*>(difference))
            values = {speed->difference};
        break;
    case SensorType::Position:
        if (fromChosen(SensorType::Position, velmora::sensors::LatLon))
            return;
        // Only position events are kept, by sensor id, before the cast, so that
        // processShowDiscrepancy and setShowDiscrepancySensorId can place the symbol later.
        m_discrepancies[event.sensorId] = event;
        if (auto const* position = dynamic_cast<velmora::sensors::PositionDifference const*>(difference)) {
            values = {position->secondLatitude, position->secondLongitude};
            double distance = 0.0;
            double azimuth = 0.0;
            double backAzimuth = 0.0;
            std::shared_ptr<ISdkManager> const sdk = App::GetInstance() ? App::GetInstance()->getSDKManager() : nullptr;
            // Measures from the first to the third position of the event. When there is no SDK
            // manager or the call fails, only the two coordinates are sent.
            if (sdk && sdk->inverseGeodesic(QGeoCoordinate(position->firstLatitude, position->firstLongitude),
                                            QGeoCoordinate(position->thirdLatitude, position->thirdLongitude),
                                            distance, azimuth, backAzimuth))
                values << azimuth << distance * kMetresPerNauticalMile;
        }
        // Repositions the symbol of whichever sensor is being shown, not only the one this event
        // came from.
        processShowDiscrepancy();
        break;
    default:
        break;
    }
    emit sensorDiscrepancyChanged(QString::fromStdString(event.sensorId), values);
}

void SensorsListModel::processShowDiscrepancy()
{
    auto const shown = m_discrepancies.find(m_showDiscrepancySensorId.toStdString());
    // Nothing happens while no sensor is chosen or while no position event is kept for the chosen
    // one.
    if (m_showDiscrepancySensorId.isEmpty() || shown == m_discrepancies.end())
        return;
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance() ? App::GetInstance()->getSDKManager() : nullptr;
    IOwnshipManager* const ownships = sdk ? sdk->ownshipManager() : nullptr;
    // The symbol is held weakly by the own-ship manager. An expired pointer locks to null and
    // nothing is moved.
    std::shared_ptr<IOwnship> const symbol = ownships ? ownships->getOwnship(kDiscrepancySymbol).lock() : nullptr;
    if (!symbol)
        return;
    if (auto const* position = dynamic_cast<velmora::sensors::PositionDifference const*>(shown->second.difference.get()))
        symbol->setPosition(QGeoCoordinate(position->thirdLatitude, position->thirdLongitude));
}

void SensorsListModel::setShowDiscrepancySensorId(QString const& id)
{
    // Choosing the same id again changes nothing and sends no signal.
    if (id == m_showDiscrepancySensorId)
        return;
    m_showDiscrepancySensorId = id;
    // The signal goes out before the scene is reached, so the chosen id changes even when a scene
    // lookup below fails.
    emit showDiscrepancySensorIdChanged(id);
    GuiShell* const shell = m_sceneAccess.gui();
    if (!shell) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "gui is nullptr";
        return;
    }
    IScene* const item = m_sceneAccess.mainScene(*shell);
    if (!item) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "main scene is nullptr";
        return;
    }
    ISDKScene* const scene = item->sdkScene();
    if (!scene) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "sdk scene is nullptr";
        return;
    }
    // An empty id hides the symbol and keeps no scene centre.
    if (id.isEmpty()) {
        scene->setProperty(kDiscrepancySymbolShown, false);
        return;
    }
    auto const shown = m_discrepancies.find(id.toStdString());
    // An id with no kept position event stops here, before the property and the centre are set.
    if (shown == m_discrepancies.end())
        return;
    // Shows the symbol, centres the scene on the third position and then places the symbol there.
    scene->setProperty(kDiscrepancySymbolShown, true);
    if (auto const* position = dynamic_cast<velmora::sensors::PositionDifference const*>(shown->second.difference.get()))
        scene->setCenter(QGeoCoordinate(position->thirdLatitude, position->thirdLongitude));
    processShowDiscrepancy();
}

void SensorsListModel::setSensors(std::vector<velmora::sensors::SensorConfig> sensors)
{
    // Orders by type, then by ascending priority within a type. std::sort is not stable, so
    // sensors with equal type and priority have no fixed order between them.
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
        // The edited sensor is gone after the new reading, so its traces are stopped by the kept
        // id. The edit index is cleared before editCancel, which reaches the sensor through
        // m_editIndex, so that it does not name whichever sensor now sits at the old row.
        if (found == m_sensors.end()) {
            if (std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager())
                manager->stopTraces(editedId, m_traceCallback);
            m_editIndex = -1;
            editCancel();
        } else {
            // The edited sensor's new row after the sort.
            m_editIndex = int(found - m_sensors.begin());
        }
    }
    emit sensorsListChanged();
}

QString SensorsListModel::getSensorTypeText(int type) const
{
    auto const found = s_typeNames.find(SensorType(type));
    // A type with no name in s_typeNames reads as "Unknown type".
    return found == s_typeNames.end() ? tr("Unknown type") : found->second;
}

QStringList SensorsListModel::getAvailableDevices()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager)
        return {};
    std::vector<SensorType> offered;
    manager->getAddableSensorTypes(offered);
    QStringList names;
    // Rebuilt on each call, with types that have no name dropped from both lists. The returned
    // names therefore line up with m_availableTypes, and canAddSpecificDevice and addDevice take
    // indexes into the list from the last call.
    m_availableTypes.clear();
    for (SensorType const type : offered) {
        auto const named = s_typeNames.find(type);
        if (named == s_typeNames.end())
            continue;
        m_availableTypes.push_back(type);
        names << named->second;
    }
    return names;
}

bool SensorsListModel::canAddSpecificDevice(int index) const
{
    // An index outside the last offered list is never addable.
    if (index < 0 || index >= int(m_availableTypes.size()))
        return false;
    SensorType const type = m_availableTypes[std::size_t(index)];
    // A type not in the single-instance set is always addable. A single-instance type, for example
    // BNWAS, is addable only while no held sensor has that type.
    return singleInstanceTypes().count(type) == 0
        || std::none_of(m_sensors.begin(), m_sensors.end(), [type](auto const& sensor) { return sensor.type == type; });
}

void SensorsListModel::addDevice(int index)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager || index < 0 || index >= int(m_availableTypes.size()))
        return;
    SensorType const type = m_availableTypes[std::size_t(index)];
    auto const named = s_typeNames.find(type);
    // The sensor starts with its type's translated name. The fallback "sensor" is used only for a
    // type with no name.
    std::string const name = named == s_typeNames.end() ? std::string("sensor") : named->second.toStdString();
    // A refused add is neither reported nor followed by a reread.
    if (!manager->addSensor(type, name))
        return;
    ECS_LOG(velmora::logger::TRACE) << "ADDED SENSOR: " << QString::fromStdString(name);
    readSensors();
}

void SensorsListModel::deleteSensor(int row)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager || row < 0 || row >= rowCount())
        return;
    // Kept unchanged so that a failed delete can restore the sensor.
    velmora::sensors::SensorConfig const kept = m_sensors[std::size_t(row)];
    velmora::sensors::SensorConfig disabled = kept;
    disabled.active = false;
    // The sensor is switched off before it is deleted. The result of this store is not checked.
    manager->setSensorConfig(disabled);
    if (manager->deleteSensor(disabled.id)) {
        ECS_LOG(velmora::logger::TRACE) << "sensor removed: " << QString::fromStdString(disabled.id);
    } else {
        // The sensor stays as it was, switched on again if it was on.
        if (kept.active)
            manager->setSensorConfig(kept);
        refuse(tr("The sensor manager did not delete the sensor \"%1\"").arg(shownName(kept)));
    }
    // Rereads in either case, so the list shows the manager's state.
    readSensors();
}

QString SensorsListModel::shownName(velmora::sensors::SensorConfig const& sensor)
{
    // Falls back to the id when the name is empty.
    return QString::fromStdString(sensor.name.empty() ? sensor.id : sensor.name);
}

void SensorsListModel::refuse(QString const& text)
{
    // Logs at WARNING level, keeps the text for the page to read and signals it.
    ECS_LOG(velmora::logger::WARNING) << text;
    m_lastRefusal = text;
    emit requestFailed(text);
}

bool SensorsListModel::storeRow(velmora::sensors::ISensorManager& manager, std::size_t row)
{
    if (manager.setSensorConfig(m_sensors[row]))
        return true;
    // The caller has already changed the held row. On refusal, rereading replaces the list, and
    // with it that change, by the manager's configurations.
    readSensors();
    return false;
}

void SensorsListModel::switchSensor(int row)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager || row < 0 || row >= rowCount())
        return;
    velmora::sensors::SensorConfig& sensor = m_sensors[std::size_t(row)];
    // Toggled in place before it is stored. A refused store rereads the list, which undoes the
    // toggle.
    sensor.active = !sensor.active;
    bool const switchedOn = sensor.active;
    QString const name = shownName(sensor);
    if (!storeRow(*manager, std::size_t(row))) {
        refuse(switchedOn ? tr("The sensor manager did not switch on the sensor \"%1\"").arg(name)
                          : tr("The sensor manager did not switch off the sensor \"%1\"").arg(name));
        return;
    }
    // On success nothing was reread, so the row still holds the same sensor.
    std::string const shown = m_sensors[std::size_t(row)].name.empty() ? m_sensors[std::size_t(row)].id
                                                                       : m_sensors[std::size_t(row)].name;
    // Only switching writes this system log line, for example "SNS-CHN - Sensor 'Gyro' enabled".
    // setSensorActive writes none.
    system_logger::impl().write(LOG_NOTICE, "SNS-CHN - Sensor '" + shown + "' "
                                                + (m_sensors[std::size_t(row)].active ? "enabled" : "disabled"));
    QModelIndex const changed = index(row);
    emit dataChanged(changed, changed);
    emit sensorSwithed();
}

void SensorsListModel::setSensorActive(int row, bool active)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager || row < 0 || row >= rowCount())
        return;
    // Stores the given state even when it equals the current one.
    m_sensors[std::size_t(row)].active = active;
    QString const name = shownName(m_sensors[std::size_t(row)]);
    if (!storeRow(*manager, std::size_t(row))) {
        refuse(active ? tr("The sensor manager did not switch on the sensor \"%1\"").arg(name)
                      : tr("The sensor manager did not switch off the sensor \"%1\"").arg(name));
        return;
    }
    QModelIndex const changed = index(row);
    emit dataChanged(changed, changed);
    emit sensorSwithed();
}

void SensorsListModel::setSensorPriority(QString const& id, int priority)
{
    // A negative priority is ignored without a message.
    if (priority < 0)
        return;
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG(velmora::logger::ERROR) << "SensorManager is nullptr";
        return;
    }
    std::string const wanted = id.toStdString();
    QString refusedName;
    // Every held sensor with the id is updated and stored. refusedName keeps the name of the last
    // store that failed and stays null when none failed.
    for (velmora::sensors::SensorConfig& sensor : m_sensors) {
        if (sensor.id != wanted)
            continue;
        sensor.priority = std::uint64_t(priority);
        if (!manager->setSensorConfig(sensor)) {
            ECS_LOG(velmora::logger::ERROR) << "Can't change sensor prior;";
            refusedName = shownName(sensor);
        }
    }
    if (refusedName.isNull())
        return;
    // Rereads before refusing, so the list already shows the manager's priorities when the signal
    // goes out.
    readSensors();
    refuse(tr("The sensor manager did not change the priority of the sensor \"%1\"").arg(refusedName));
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
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    // Row -1 cancels editing; any other row outside the list is ignored.
    if (row < -1 || row >= rowCount() || !manager)
        return;
    if (row == -1) {
        editCancel();
        return;
    }
    velmora::sensors::SensorConfig const& sensor = m_sensors[std::size_t(row)];
    char const* page = nullptr;
    switch (sensor.type) {
    case SensorType::VDR: page = kVdrSensorPage; break;
    case SensorType::RoutesSensor: page = kRouteSensorPage; break;
    case SensorType::SFITransmitter: page = kSfiTransmitterPage; break;
    // Any other type outside 0 to 15, or equal to 11 or 12, gets no page, and editing does not
    // start.
    default:
        if (sensor.type >= 0 && sensor.type <= 15 && sensor.type != 11 && sensor.type != 12)
            page = kSensorPage;
    }
    if (!page) {
        ECS_LOG(velmora::logger::TRACE) << "Bad sensor type";
        return;
    }
    // The edit index is set before settingsPageChanged is emitted, so anything answering that
    // signal finds the sensor being edited. Traces start last.
    m_editIndex = row;
    setSettingsPage(QString::fromLatin1(page));
    manager->startTraces(sensor.id, m_traceCallback);
}

void SensorsListModel::editCancel()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    // Stops the traces of the sensor being edited, by the id of its row.
    if (manager && editing())
        manager->stopTraces(m_sensors[std::size_t(m_editIndex)].id, m_traceCallback);
    {
        // Cleared under the same lock that appendToMonitor and the getters take.
        std::lock_guard lock(m_traceCallback->monitorLock());
        m_formatedMonitor.clear();
        m_rawMonitor.clear();
        m_sortMonitor.clear();
    }
    m_editIndex = -1;
    setEditSensorSentences({});
    setEditSensorTalkers({});
    // Ends back on the devices list page.
    setSettingsPage(QString::fromLatin1(kDevicesListPage));
}

void SensorsListModel::setSettingsPage(QString const& page)
{
    // The same page sends no signal.
    if (page == m_settingsPage)
        return;
    m_settingsPage = page;
    emit settingsPageChanged();
}

void SensorsListModel::appendToMonitor(QStringList& monitor, QString const& line)
{
    std::lock_guard lock(m_traceCallback->monitorLock());
    // Drops the oldest lines until there is room, then appends. With kMonitorLines lines held,
    // exactly one is removed.
    while (monitor.size() >= kMonitorLines)
        monitor.removeFirst();
    monitor.append(line);
}

void SensorsListModel::appendToFormatedMonitor(QString const& line)
{
    appendToMonitor(m_formatedMonitor, line);
    // The signal goes out after the monitor lock is released. It is still called while the
    // callback's mutex is held.
    emit monitorFormatedChanged();
}

void SensorsListModel::appendToRawMonitor(QString const& line)
{
    appendToMonitor(m_rawMonitor, line);
    emit monitorRawChanged();
}

void SensorsListModel::setToSortMonitor(QStringList const& lines)
{
    {
        std::lock_guard lock(m_traceCallback->monitorLock());
        // An identical list changes nothing and sends no signal.
        if (lines == m_sortMonitor)
            return;
        m_sortMonitor = lines;
    }
    emit monitorSortChanged();
}

QStringList SensorsListModel::getFormatedMonitor() const
{
    // Returns a copy taken under the lock, so the caller's list does not change under it.
    std::lock_guard lock(m_traceCallback->monitorLock());
    return m_formatedMonitor;
}

QStringList SensorsListModel::getRawMonitor() const
{
    std::lock_guard lock(m_traceCallback->monitorLock());
    return m_rawMonitor;
}

QStringList SensorsListModel::getSortMonitor() const
{
    std::lock_guard lock(m_traceCallback->monitorLock());
    return m_sortMonitor;
}

QString SensorCallback::escaped(char const* bytes, std::size_t size)
{
    QString text;
    text.reserve(int(size));
    for (std::size_t i = 0; i < size; ++i) {
        auto const byte = static_cast<unsigned char>(bytes[i]);
        // Printable ASCII from 0x20 to 0x7E is copied as is. Every other byte becomes \x and two
        // upper-case hex digits, so "$GP" followed by CR LF reads "$GP\x0D\x0A".
        if (byte >= 0x20 && byte <= 0x7E)
            text += QLatin1Char(char(byte));
        else
            text += QStringLiteral("\\x") + QString::number(unsigned(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
    return text;
}

void SensorCallback::formatedTrace(std::string const& sentence)
{
    // Holding the mutex across the model call makes detach wait for this trace. After detach the
    // model is null and the trace is dropped.
    std::lock_guard lock(m_mutex);
    if (m_model)
        m_model->appendToFormatedMonitor(escaped(sentence.data(), sentence.size()));
}

void SensorCallback::rawTrace(std::vector<char> const& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_model)
        m_model->appendToRawMonitor(escaped(bytes.data(), bytes.size()));
}

void SensorCallback::sortedTrace(
    std::map<std::string, std::pair<std::chrono::system_clock::time_point, std::string>> const& sentences)
{
    // The sentences arrive as a map, so the lines come out ordered by sentence name.
    std::lock_guard lock(m_mutex);
    if (!m_model)
        return;
    QStringList lines;
    for (auto const& [name, entry] : sentences) {
        // Cut to whole seconds and shown in local time, for example "12:00:05 " followed by the
        // escaped sentence.
        auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(entry.first.time_since_epoch());
        QString const time = QDateTime::fromSecsSinceEpoch(seconds.count()).toLocalTime().toString(QStringLiteral("hh:mm:ss"));
        lines << time + QLatin1Char(' ') + escaped(entry.second.data(), entry.second.size());
    }
    // The whole list replaces the sorted monitor. An identical list sends no signal.
    m_model->setToSortMonitor(lines);
}

void SensorCallback::detach()
{
    std::lock_guard lock(m_mutex);
    // Every later trace finds the model null and does nothing.
    m_model = nullptr;
}

QStringList SensorsListModel::getTransmissionGroups() const
{
    QStringList names;
    // Names in the iteration order of kTransmissionGroupNames; getSpecifiedIpAndPort maps a name
    // back to its group.
    for (auto const& [group, name] : kTransmissionGroupNames)
        names << name;
    return names;
}

QString SensorsListModel::networkSettingName(velmora::sensors::SensorConfig const& sensor) const
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    // Without a manager, a default-constructed address is compared and no group is searched.
    velmora::sensors::NetworkAddress const standard = manager ? manager->getStandardAddress(sensor.type)
                                                              : velmora::sensors::NetworkAddress{};
    // The standard address is checked first. A group with the same address and port is therefore
    // never named for a sensor at the standard address.
    if (sameAddress(standard, sensor))
        return tr("Defaults");
    if (manager) {
        for (auto const& [group, address] : manager->getTransmissionGroupAddresses()) {
            if (sameAddress(address, sensor)) {
                auto const name = kTransmissionGroupNames.find(group);
                // A group the manager lists but kTransmissionGroupNames does not name reads as
                // empty text.
                return name == kTransmissionGroupNames.end() ? QString() : name->second;
            }
        }
    }
    return tr("Manual");
}

QVariantMap SensorsListModel::getEditableSensorParameters()
{
    // With no sensor being edited, the page gets an empty map.
    if (!editing())
        return {};
    // The sentence entries are rebuilt from the manager each time the page asks.
    readEditSensorSentences();
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    velmora::sensors::SensorConfig const& sensor = m_sensors[std::size_t(m_editIndex)];
    auto const typeName = s_typeNames.find(sensor.type);
    QVariantMap params{{"Name", QString::fromStdString(sensor.name)},
                       {"SensorType", int(sensor.type)},
                       {"Type", typeName == s_typeNames.end() ? QStringLiteral("sensor") : typeName->second},
                       {"Priority", int(sensor.priority)},
                       {"Timeout", int(sensor.timeout / 1000)},
                       {"PosX", sensor.positionX},
                       {"PosY", sensor.positionY},
                       {"diffCorr", sensor.differentialReceiver},
                       {"StrictParsing", sensor.strictParsing},
                       {"DataRecording", sensor.dataRecording},
                       {"RSTA", sensor.targetAssociation},
                       {"PortType", sensor.portType},
                       {"BinaryMode", sensor.binaryMode},
                       {"MEIVersion", sensor.meiVersion == 1 ? 1 : 0},
                       {"Device", int(sensor.device)},
                       {"Chanel", int(sensor.channel)}};
    if (sensor.type == SensorType::VDR) {
        // Without the settings object, the VDR keys are sent with fixed defaults.
        settings::SensorSettings const* vdr = m_sensorSettings;
        using Key = settings::SensorSettings;
        params.insert("VDR_IMAGE_FORMAT", vdr ? vdr->getSetting(Key::VDR_IMAGE_FORMAT).toInt() : 0);
        params.insert("VDR_SFI", vdr ? vdr->getSetting(Key::VDR_SFI).toString() : QStringLiteral("VR0001"));
        params.insert("VDR_ACTIVE_INTERVAL", vdr ? vdr->getSetting(Key::VDR_ACTIVE_INTERVAL).toInt() : 15);
        params.insert("VDR_START_SHIFT", vdr ? vdr->getSetting(Key::VDR_START_SHIFT).toInt() : 10);
    }
    // Kind 100 has no port fields at all.
    if (sensor.portType != 100) {
        QString const address = QString::fromStdString(sensor.address);
        // IP carries the stored address only for kinds 0 and 5; other kinds send the loopback
        // text.
        params.insert("IP", sensor.portType == 0 || sensor.portType == 5 ? address : QStringLiteral("127.0.0.1"));
        params.insert("Port", int(sensor.port));
        QVariantList ports;
        QStringList ttys;
        if (manager) {
            QStringList interfaces;
            QStringList transmitters;
            // Each of the manager's interfaces gives an address for the list and a transmitter
            // entry matched by hardware address. A served interface reads "ON;<instance>;<key>
            // (<ip>)" and the rest read "OFF;0;<key> (<ip>)", which readSfiTransmitters parses
            // back keeping only the ON entries.
            for (velmora::sensors::IpInterface const& networkInterface : manager->getIpInterfaces()) {
                QString const ip = QString::fromStdString(networkInterface.address);
                QString const key = QString::fromStdString(networkInterface.hardwareAddress);
                interfaces << ip;
                auto const served = std::find_if(sensor.sfiTransmitters.begin(), sensor.sfiTransmitters.end(),
                                                 [&](auto const& t) { return t.interfaceKey == networkInterface.hardwareAddress; });
                bool const on = served != sensor.sfiTransmitters.end();
                transmitters << QStringLiteral("%1;%2;%3 (%4)").arg(on ? "ON" : "OFF").arg(on ? int(served->instance) : 0).arg(key, ip);
            }
            params.insert("AvailableIpInterfaces", interfaces);
            params.insert("SfiCollisionDetectionConfig", transmitters);
            // Only the port kinds are sent; their names are not used.
            for (auto const& [kind, name] : manager->getPortKinds(sensor.type))
                ports << kind;
            std::vector<std::string> paths;
            manager->getSerialDevices(paths);
            for (std::string const& path : paths)
                ttys << QString::fromStdString(path);
        }
        params.insert("AvailablePorts", ports);
        params.insert("TTYs", ttys);
        // A serial sensor shows its stored device. Other kinds offer the first serial device, or
        // empty text when there is none.
        params.insert("Path", sensor.portType == 1 ? address : ttys.value(0));
        params.insert("BaudRate", sensor.baudRate);
        params.insert("Bits", sensor.dataBits);
        params.insert("Parity", sensor.parity);
        params.insert("StopBits", sensor.stopBits);
        params.insert("Mode", sensor.lineMode);
        params.insert("CheckSfi", sensor.checkSfi);
        params.insert("CheckTagCrc", sensor.checkTagCrc);
        params.insert("TagPedantic", sensor.tagPedantic);
        params.insert("TransmissionGroups", getTransmissionGroups());
        // The UDP fields are filled from the same address and port whatever the kind, so a page
        // switching kinds starts from the current values.
        params.insert("UdpSenderIP", address);
        params.insert("UdpSenderPort", int(sensor.port));
        params.insert("ListenAddress", QString::fromStdString(sensor.listenAddress));
        params.insert("TrGroupName", networkSettingName(sensor));
        params.insert("isPosition", sensor.type == SensorType::Position);
    }
    QStringList talkers;
    for (std::string const& talker : sensor.talkers)
        talkers << QString::fromStdString(talker);
    // Saved by splitting on commas, keeping only parts exactly two characters long.
    params.insert("Talkers", talkers.join(QLatin1Char(',')));
    // True when the sensor holds the stored INS formatter; setInsEnabled then drives the page's
    // INS mode.
    params.insert("is_ins", std::any_of(sensor.sentences.begin(), sensor.sentences.end(),
                                        [](auto const& sentence) { return sentence.formatter == kInsSentence; }));
    return params;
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
    // A copy: until the manager accepts it, neither the list nor the manager changes, so every
    // early return leaves both as they were.
    velmora::sensors::SensorConfig sensor = m_sensors[std::size_t(m_editIndex)];
    // Cleared so that a false return with empty text means a check that only logs, or a refusal by
    // the manager.
    m_lastRefusal.clear();
    if (QString const refused = readPort(params, sensor); !refused.isEmpty()) {
        m_lastRefusal = refused;
        return false;
    }
    // Routes and VDR sensors take only device and channel, and SFI transmitters take only their
    // interfaces. Name, priority, timeout and sentences change only for the other types.
    switch (sensor.type) {
    case SensorType::RoutesSensor:
    case SensorType::VDR:
        if (!readDeviceAndChannel(params, sensor))
            return false;
        break;
    case SensorType::SFITransmitter:
        if (QString const refused = readSfiTransmitters(params, sensor); !refused.isEmpty()) {
            m_lastRefusal = refused;
            return false;
        }
        break;
    default: {
        std::optional<int> const priority = numberIn(params, "Priority", 0, std::numeric_limits<int>::max());
        // The bound keeps the timeout times 1000 within int range. A timeout of 30 becomes 30000.
        std::optional<int> const timeout = numberIn(params, "Timeout", 0, std::numeric_limits<int>::max() / 1000);
        if (!priority || !timeout) {
            ECS_LOG(velmora::logger::INFO) << "invalid priority or timeout of sensor " << QString::fromStdString(sensor.id);
            return false;
        }
        // Taken as given, even when empty; shownName then falls back to the id.
        sensor.name = params.value("Name").toString().toStdString();
        sensor.priority = std::uint64_t(*priority);
        sensor.timeout = std::uint32_t(*timeout) * 1000;
        sensor.positionX = params.value("PosX").toFloat();
        sensor.positionY = params.value("PosY").toFloat();
        sensor.strictParsing = params.value("StrictParsing").toBool();
        sensor.differentialReceiver = params.value("diffCorr").toBool();
        sensor.talkers.clear();
        // Spaces are not trimmed. "GP,GN, HE" keeps GP and GN and drops " HE", which is three
        // characters long.
        for (QString const& talker : params.value("Talkers").toString().split(QLatin1Char(','))) {
            if (talker.size() == 2)
                sensor.talkers.push_back(talker.toStdString());
        }
        sensor.sentences.clear();
        // Entries are "<shown formatter>;<enabled>;<crc>". Entries of another shape and entries
        // whose enabled flag is "f" are dropped, the shown INS name is mapped back to the stored
        // one, and "GGA;t;f" stores GGA without a CRC check.
        for (QString const& entry : m_editSensorSentences) {
            QStringList const fields = entry.split(QLatin1Char(';'));
            if (fields.size() != 3 || fields[1] == QLatin1String("f"))
                continue;
            QString const formatter = fields[0] == QLatin1String(kInsSentenceShown) ? QString::fromLatin1(kInsSentence) : fields[0];
            sensor.sentences.push_back({formatter.toStdString(), fields[2] == QLatin1String("t")});
        }
    }
    }
    // These two flags are read for every type, and only when their keys are present.
    if (params.contains("DataRecording"))
        sensor.dataRecording = params.value("DataRecording").toBool();
    if (params.contains("RSTA"))
        sensor.targetAssociation = params.value("RSTA").toBool();
    // A refusal by the manager returns false without a text and leaves the list as it was.
    if (!manager->setSensorConfig(sensor))
        return false;
    // The VDR's own keys are stored only once the sensor manager took the configuration.
    settings::SensorSettings* vdr = m_sensorSettings;
    if (sensor.type == SensorType::VDR && vdr) {
        using Key = settings::SensorSettings;
        vdr->setSetting(Key::VDR_IMAGE_FORMAT, params.value("VDR_IMAGE_FORMAT").toInt(), false);
        vdr->setSetting(Key::VDR_SFI, params.value("VDR_SFI").toString(), false);
        vdr->setSetting(Key::VDR_ACTIVE_INTERVAL, params.value("VDR_ACTIVE_INTERVAL").toInt(), false);
        vdr->setSetting(Key::VDR_START_SHIFT, params.value("VDR_START_SHIFT").toInt(), false);
        // The four keys are set first and then saved together by one saveSettings call.
        vdr->saveSettings();
    }
    // Rereads so the list, including the edited row, shows what the manager now holds.
    readSensors();
    emit sensorParametersChanged();
    return true;
}

void SensorsListModel::readEditSensorSentences()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG(velmora::logger::ERROR) << "SensorManager is nullptr";
        return;
    }
    // Checked after the manager check, so a missing manager is logged even when nothing is being
    // edited.
    if (!editing())
        return;
    velmora::sensors::SensorConfig const& sensor = m_sensors[std::size_t(m_editIndex)];
    QStringList sentences;
    // One entry for each formatter the manager offers for the type: "<name>;f;f" when the sensor
    // does not hold it, and "<name>;t;<crc>" when it does. A held sentence that is not offered
    // does not appear, and setEditableSensorParameters rebuilds the sentences from this list
    // alone.
    for (auto const& [formatter, description] : manager->getSentenceFormatters(sensor.type)) {
        QString const shown = formatter == kInsSentence ? QString::fromLatin1(kInsSentenceShown) : QString::fromStdString(formatter);
        auto const held = std::find_if(sensor.sentences.begin(), sensor.sentences.end(),
                                       [&](auto const& sentence) { return sentence.formatter == formatter; });
        sentences << (held == sensor.sentences.end() ? shown + QStringLiteral(";f;f")
                                                     : shown + QStringLiteral(";t;") + flag(held->checkCrc));
    }
    setEditSensorSentences(sentences);
}

void SensorsListModel::setEditSensorSentences(QStringList const& sentences)
{
    // An unchanged list leaves the INS backup and the INS state untouched as well.
    if (sentences == m_editSensorSentences)
        return;
    m_editSensorSentences = sentences;
    m_insBackup = sentences;
    // The shown INS name begins with the stored formatter's three characters, so this comparison
    // finds the shown entry.
    auto const ins = std::find_if(m_insBackup.begin(), m_insBackup.end(),
                                  [](QString const& entry) { return entry.left(3) == QLatin1String(kInsSentence); });
    if (ins != m_insBackup.end()) {
        QStringList const fields = ins->split(QLatin1Char(';'));
        // Records whether INS was on and keeps a backup with the INS entry switched off and its
        // CRC flag kept. "NSR*;t;t" sets m_insEnabled and is backed up as "NSR*;f;t", so leaving
        // INS mode later restores the list with INS off.
        if (fields.size() == 3) {
            m_insEnabled = fields[1] == QLatin1String("t");
            *ins = fields[0] + QStringLiteral(";f;") + fields[2];
        }
    }
    emit editSensorSentencesChanged();
}

void SensorsListModel::setEditSensorTalkers(QStringList const& talkers)
{
    if (talkers == m_editSensorTalkers)
        return;
    m_editSensorTalkers = talkers;
    emit editSensorTalkersChanged();
}

void SensorsListModel::setSentenceEnabled(QString const& sentence, bool enabled, bool crc, bool notify)
{
    // Matches the first entry that contains the text, for example "VTG" matches "VTG;f;f". The CRC
    // flag is forced off with the sentence, so enabled false with crc true writes "VTG;f;f".
    auto const entry = std::find_if(m_editSensorSentences.begin(), m_editSensorSentences.end(),
                                    [&](QString const& text) { return text.contains(sentence); });
    if (entry != m_editSensorSentences.end())
        *entry = sentence + QLatin1Char(';') + flag(enabled) + QLatin1Char(';') + flag(enabled && crc);
    // With notify false, a caller can change several entries and signal once.
    if (notify)
        emit editSensorSentencesChanged();
}

void SensorsListModel::setInsEnabled(bool enabled)
{
    if (enabled == m_insEnabled)
        return;
    m_insEnabled = enabled;
    // Entering INS mode backs up the list, switches the INS entry on with its CRC flag kept, and
    // switches every entry outside the kept set off. "GGA;t;t" becomes "GGA;f;f", while "VTG;t;f"
    // stays as it is.
    if (enabled) {
        m_insBackup = m_editSensorSentences;
        for (QString& entry : m_editSensorSentences) {
            QStringList const fields = entry.split(QLatin1Char(';'));
            if (fields.size() != 3)
                continue;
            if (fields[0] == QLatin1String(kInsSentenceShown))
                entry = fields[0] + QStringLiteral(";t;") + fields[2];
            else if (!keptInInsMode(fields[0]))
                entry = fields[0] + QStringLiteral(";f;f");
        }
    } else {
        // Leaving INS mode restores the list from the last backup, so changes made while in INS
        // mode are lost.
        m_editSensorSentences = m_insBackup;
    }
    emit editSensorSentencesChanged();
}

void SensorsListModel::setTalkerEnabled(QString const& talker, bool enabled)
{
    // Matches the first entry that contains the talker text and rewrites it as "<talker>;<t|f>".
    // The signal is sent even when no entry matched.
    auto const entry = std::find_if(m_editSensorTalkers.begin(), m_editSensorTalkers.end(),
                                    [&](QString const& text) { return text.contains(talker); });
    if (entry != m_editSensorTalkers.end())
        *entry = talker + QLatin1Char(';') + flag(enabled);
    emit editSensorTalkersChanged();
}

int SensorsListModel::changeTalkerPriority(int index, bool increase)
{
    // Index 0 is the highest priority, so increasing moves an entry towards the front. An
    // out-of-range index, or a move past either end, returns the index unchanged and sends no
    // signal.
    if (index < 0 || index >= m_editSensorTalkers.size() || (index == 0 && increase)
        || (index + 1 == m_editSensorTalkers.size() && !increase))
        return index;
    // For example, with three talkers, raising index 2 moves it to 1 and returns 1.
    int const to = increase ? index - 1 : index + 1;
    m_editSensorTalkers.move(index, to);
    emit editSensorTalkersChanged();
    return to;
}

void SensorsListModel::addTalker(QString const&)
{
}

bool SensorsListModel::deleteTalker(int)
{
    return false;
}

QStringList SensorsListModel::getRegularTalkers() const
{
    return {};
}

QVariantMap SensorsListModel::getSpecifiedIpAndPort(QString const& groupName) const
{
    // Every failing case below returns this same map with Success false.
    QVariantMap const unknown = addressAnswer(QStringLiteral("127.0.0.1"), 2002, false);
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!editing() || !manager) {
        ECS_LOG(velmora::logger::ERROR) << "no edited sensor or no sensor manager for the address of " << groupName;
        return unknown;
    }
    // The standard name answers with the edited sensor type's standard address.
    if (groupName == QLatin1String(kStandardAddress)) {
        velmora::sensors::NetworkAddress const standard =
            manager->getStandardAddress(m_sensors[std::size_t(m_editIndex)].type);
        return addressAnswer(QString::fromStdString(standard.ip), standard.port, true);
    }
    // The shown group name is first turned back into its group key, then looked up in the
    // manager's current addresses. A name unknown to either gives the failure map.
    auto const named = std::find_if(kTransmissionGroupNames.begin(), kTransmissionGroupNames.end(),
                                    [&](auto const& group) { return group.second == groupName; });
    if (named == kTransmissionGroupNames.end())
        return unknown;
    auto const groups = manager->getTransmissionGroupAddresses();
    auto const address = groups.find(velmora::sensors::TransmissionGroup(named->first));
    if (address == groups.end())
        return unknown;
    return addressAnswer(QString::fromStdString(address->second.ip), address->second.port, true);
}

} // namespace velmora::ecs::gui
