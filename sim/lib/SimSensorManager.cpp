/*
 * Keeps sensor configurations, read from a text file or a store, in m_sensors under m_mutex; every
 * change made through storeConfig, removeSensor or addSensor is persisted and then reported
 * through the Notify callback outside the lock. Writes to sensors are numbered and kept in
 * recent-record lists. Incoming data reaches noteData through SensorDataWatch; noteData stamps
 * per-sensor, per-kind watches that checkDataLoss, checkSources and forgetWatch turn into
 * lost-data events and alerts. Those three and noteData hold m_watchMutex for a whole step and
 * take m_mutex inside it, never the other way round.
 */
#include "SimSensorManager.h"

#include <velmora/InterfaceIds.h>
#include <velmora/event_dispatch/Events.h>

#include "SimEventDispatcher.h"
#include "SimInstallation.h"

#include <QHostAddress>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sim {

using namespace velmora::sensors;

namespace {

// Far more than a screenshot or a chart list the module hands over takes.
constexpr qint64 kMaxWrittenFileBytes = 64 << 20;

// The only device paths a serial port may name: readPort and refusal reject others, and
// getSerialDevices lists exactly these.
std::vector<std::string> const kSerialDevices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3", "/dev/ttyUSB0"};

// Accepts text only if it parses as IPv4 and prints back identically, so a form QHostAddress
// accepts but writes differently is refused.
bool isDottedIpv4(std::string const& text)
{
    QHostAddress address;
    QString const written = QString::fromStdString(text);
    return address.setAddress(written) && address.protocol() == QAbstractSocket::IPv4Protocol
        && address.toString() == written;
}

} // namespace

// Parses the port text after " @ ": serial DEVICE BAUD sets port type 1, tcp-server PORT 3, udp
// PORT 4, and 450 ADDRESS PORT 2. Returns an empty string on success, otherwise the message, with
// config possibly partly filled. Example: "udp 10110" gives port type 4 and port 10110.
std::string SimSensorManager::readPort(std::string const& text, SensorConfig& config)
{
    std::istringstream words(text);
    std::string kind;
    words >> kind;
    std::string rest;
    if (kind == "serial") {
        words >> config.address >> config.baudRate;
        config.portType = 1;
        if (words.fail() || std::find(kSerialDevices.begin(), kSerialDevices.end(), config.address) == kSerialDevices.end())
            return "expected @ serial DEVICE BAUD with a device of the stand-in";
    } else if (kind == "udp" || kind == "tcp-server") {
        words >> config.port;
        config.portType = kind == "udp" ? 4 : 3;
        if (words.fail() || config.port == 0)
            return "expected @ " + kind + " PORT";
    } else if (kind == "450") {
        words >> config.address >> config.port;
        config.portType = 2;
        if (words.fail() || !isDottedIpv4(config.address) || config.port == 0)
            return "expected @ 450 GROUP-ADDRESS PORT";
    } else {
        return "unknown port kind " + kind;
    }
    // Any word left after the port's fields is an error.
    if (words >> rest)
        return "more than a port after @";
    return {};
}

// Reads one sensor per line as type, id, true or false, priority, talker and a name that may end
// in " | X Y" and then " @ PORT". Blank and # lines are skipped; the first bad line makes the
// whole result empty, with error set to path:line and the reason. An unreadable file also gives an
// empty list, while an empty file gives one with no error.
std::vector<SensorConfig> SimSensorManager::readConfigs(std::string const& path, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return {};
    }
    std::vector<SensorConfig> sensors;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        auto const first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        int type = 0;
        std::string active;
        SensorConfig config;
        std::string talker;
        words >> type >> config.id >> active >> config.priority >> talker;
        std::getline(words >> std::ws, config.name);
        if (!config.name.empty() && config.name.back() == '\r')
            config.name.pop_back();
        // "name ... @ PORT": the port the sensor is wired to.
        if (auto const at = config.name.rfind(" @ "); at != std::string::npos) {
            std::string const portError = readPort(config.name.substr(at + 3), config);
            if (!portError.empty()) {
                error = path + ":" + std::to_string(number) + ": " + portError;
                return {};
            }
            config.name.erase(at);
        }
        // "name | X Y": the sensor's place on board, metres from the CCRP.
        if (auto const bar = config.name.rfind(" | "); bar != std::string::npos) {
            std::istringstream place(config.name.substr(bar + 3));
            place >> config.positionX >> config.positionY;
            if (place.fail()) {
                error = path + ":" + std::to_string(number) + ": expected name | X Y";
                return {};
            }
            config.name.erase(bar);
        }
        // A field that failed to parse stops the stream, so the name stays empty; only then is the
        // line rejected here.
        if (words.fail() && config.name.empty()) {
            error = path + ":" + std::to_string(number) +
                    ": expected type id true|false priority talker name";
            return {};
        }
        if (active != "true" && active != "false") {
            error = path + ":" + std::to_string(number) + ": active must be true or false";
            return {};
        }
        config.type = SensorType(type);
        config.active = active == "true";
        // The one talker from the line; linkKey is the id, so getLinkState finds a file-read
        // sensor by its id.
        config.talkers = {talker};
        config.linkKey = config.id;
        sensors.push_back(std::move(config));
    }
    return sensors;
}

// Built once and shared by every call.
InterfaceInfo const& SimSensorManager::interfaceInfo() const
{
    static InterfaceInfo const info{"0", velmora::interface_ids::kSensorManager, "ISensorManager",
                                    "v1.0.0", "simulated ISensorManager", {}};
    return info;
}

void SimSensorManager::getSensorConfigs(std::vector<SensorConfig>& sensors) const
{
    std::lock_guard lock(m_mutex);
    sensors = m_sensors;
}

void SimSensorManager::setSensorConfigs(std::vector<SensorConfig> sensors)
{
    std::lock_guard lock(m_mutex);
    m_sensors = std::move(sensors);
}

void SimSensorManager::setNotify(Notify notify)
{
    std::lock_guard lock(m_mutex);
    m_notify = std::move(notify);
}

namespace {

// The kinds of data a sensor of that type supplies on the simulated bridge.
std::vector<SensorDatatype> kindsOf(SensorType type)
{
    switch (type) {
    case Position:
        return {LatLon, DateTime, Datum, CogSog, Hdop};
    case Heading:
        return {Course, ROT};
    case SpeedLog:
        return {STW};
    case Echo:
        return {Depth, WaterTemperature};
    case AIS:
        return {OwnshipData, AisTargetsData};
    case Weather:
        return {Anemometer};
    default:
        return {};
    }
}

} // namespace

// Empty when the type does not supply the datatype or no sensor of the type is active; otherwise
// the active sensor with the lowest priority number, the earlier one in m_sensors on a tie.
std::string SimSensorManager::getActiveSensorId(SensorType type, SensorDatatype datatype) const
{
    std::vector<SensorDatatype> const kinds = kindsOf(type);
    if (std::find(kinds.begin(), kinds.end(), datatype) == kinds.end())
        return {};
    std::lock_guard lock(m_mutex);
    SensorConfig const* best = nullptr;
    for (SensorConfig const& sensor : m_sensors) {
        if (sensor.type == type && sensor.active && (!best || sensor.priority < best->priority))
            best = &sensor;
    }
    return best ? best->id : std::string();
}

// Already in the wanted state returns true with no notification. The change goes through
// storeConfig as not from the module, so neither refusal() nor m_refuseConfigChanges applies.
bool SimSensorManager::setSensorActive(std::string const& sensorId, bool active)
{
    SensorConfig changed;
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_sensors.begin(), m_sensors.end(),
                                        [&](SensorConfig const& s) { return s.id == sensorId; });
        if (found == m_sensors.end())
            return false;
        if (found->active == active)
            return true;
        changed = *found;
    }
    changed.active = active;
    return storeConfig(changed, false);
}

bool SimSensorManager::setSensorConfig(SensorConfig const& config)
{
    return storeConfig(config, true);
}

void SimSensorManager::refuseConfigChanges(bool refuse)
{
    std::lock_guard lock(m_mutex);
    m_refuseConfigChanges = refuse;
}

// Replaces the stored config with the same id and persists it. A change from the module is refused
// first when changes are refused or refusal() objects; an unknown id fails either way.
bool SimSensorManager::storeConfig(SensorConfig const& config, bool fromModule)
{
    bool switched = false;
    Notify notify;
    {
        std::lock_guard lock(m_mutex);
        if (fromModule && (m_refuseConfigChanges || !refusal(config).empty()))
            return false;
        auto const found = std::find_if(m_sensors.begin(), m_sensors.end(),
                                        [&](SensorConfig const& s) { return s.id == config.id; });
        if (found == m_sensors.end())
            return false;
        switched = found->active != config.active;
        *found = config;
        persist();
        notify = m_notify;
    }
    // Event 20 carries the new config on every accepted change, whether or not the active flag
    // moved.
    if (notify)
        notify(20, config);
    if (!switched)
        return true;
    // A sensor that stops has lost its data (event 23) until it is back (event 24).
    for (SensorDatatype const kind : notify ? kindsOf(config.type) : std::vector<SensorDatatype>()) {
        if (!config.active)
            notify(13, SwitchSensor{config.type, kind, config.id, std::string()});
        notify(config.active ? 24 : 23, SensorTrouble{config.name, 0, kind, std::string()});
    }
    // forgetWatch and checkSources take m_watchMutex and then m_mutex, so they run only after
    // m_mutex is released above.
    if (!config.active) {
        forgetWatch(config.id);
        checkSources(false);
    }
    return true;
}

// Erases and persists the sensor, then sends event 22 and event 20 with the removed config; an
// active sensor also gets event 13 per kind, and its watches and the sourceless check are redone.
bool SimSensorManager::removeSensor(std::string const& sensorId)
{
    SensorConfig removed;
    Notify notify;
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_sensors.begin(), m_sensors.end(),
                                        [&](SensorConfig const& s) { return s.id == sensorId; });
        if (found == m_sensors.end())
            return false;
        removed = *found;
        m_sensors.erase(found);
        persist();
        notify = m_notify;
    }
    if (notify) {
        notify(22, SensorInfo{removed.type, sensorId});
        notify(20, removed);
    }
    if (removed.active) {
        for (SensorDatatype const kind : notify ? kindsOf(removed.type) : std::vector<SensorDatatype>())
            notify(13, SwitchSensor{removed.type, kind, sensorId, std::string()});
        forgetWatch(sensorId);
        checkSources(false);
    }
    return true;
}

// Only an active, configured sensor is written to, and m_refuseWrites refuses all; 0 means not
// written. m_lastNumber is pre-incremented and shared by sentences and files, so numbers start at
// 1 and never repeat between the two lists.
std::uint64_t SimSensorManager::record(RecentRecords<Written>& list, std::string const& sensorId,
                                       std::string const& content, WriteOptions const& options)
{
    std::lock_guard lock(m_mutex);
    bool const known = std::any_of(m_sensors.begin(), m_sensors.end(),
                                   [&](SensorConfig const& s) { return s.id == sensorId && s.active; });
    if (!known || m_refuseWrites)
        return 0;
    list.push({++m_lastNumber, sensorId, content, options, {}});
    return m_lastNumber;
}

std::uint64_t SimSensorManager::writeSentence(std::string const& sensorId, std::string const& sentence)
{
    std::uint64_t const number = record(m_sentences, sensorId, sentence);
    if (number == 0)
        return 0;
    // The listener is copied under the lock and called outside it, so it may call back into the
    // manager.
    SentenceListener listener;
    {
        std::lock_guard lock(m_mutex);
        listener = m_sentenceListener;
    }
    if (listener)
        listener(Written{number, sensorId, sentence, {}, {}});
    return number;
}

void SimSensorManager::setSentenceListener(SentenceListener listener)
{
    std::lock_guard lock(m_mutex);
    m_sentenceListener = std::move(listener);
}

std::uint64_t SimSensorManager::writeFile(std::string const& sensorId, std::string const& path,
                                          WriteOptions const& options)
{
    // Read as the module reads its files: a pipe in the file's place is never opened.
    QByteArray const bytes = readBridgeFile(QString::fromStdString(path), kMaxWrittenFileBytes);
    std::uint64_t const number = record(m_files, sensorId, path, options);
    if (number == 0)
        return 0;
    Notify notify;
    bool success = true;
    {
        std::lock_guard lock(m_mutex);
        // Searched from the newest end, where the record just pushed sits.
        auto const written = std::find_if(m_files.rbegin(), m_files.rend(),
                                          [number](Written const& w) { return w.number == number; });
        // Only the newest kKeptCopies records keep their bytes: each write frees the copy just
        // beyond that window, so with 3 kept and 5 records, index 1 is emptied.
        written->copy = bytes.toStdString();
        // Swapped out rather than cleared: a cleared string keeps its buffer, and a bridge that
        // writes a screenshot every few seconds would keep every one of them.
        if (m_files.size() > kKeptCopies)
            std::string().swap(m_files[m_files.size() - kKeptCopies - 1].copy);
        notify = m_notify;
        // m_fileWriteSuccess only changes the reported status; the write is recorded either way.
        // The block number is the write number modulo 256, so write 257 reports block 1.
        success = m_fileWriteSuccess;
    }
    if (notify)
        notify(18, SensorWriteStatus{sensorId, success ? "written" : "not written", number, success,
                                     {{MEIProperty::BlockNumber, static_cast<unsigned int>(number % 256)}}});
    return number;
}

std::uint64_t SimSensorManager::writeToSensor(std::string const& sensorId, std::string const& data,
                                              WriteOptions const& options)
{
    // A Binary option holding bool true sends data as a file path through writeFile; an absent
    // option, false, or a value of another type writes data as a sentence, and unlike
    // writeSentence calls no sentence listener.
    auto const binary = options.find(WriteOption::Binary);
    bool const* isFile = binary == options.end() ? nullptr : std::any_cast<bool>(&binary->second);
    if (isFile && *isFile)
        return writeFile(sensorId, data, options);
    return record(m_sentences, sensorId, data, options);
}

void SimSensorManager::setRefuseWrites(bool refuse)
{
    std::lock_guard lock(m_mutex);
    m_refuseWrites = refuse;
}

void SimSensorManager::setFileWriteSuccess(bool success)
{
    std::lock_guard lock(m_mutex);
    m_fileWriteSuccess = success;
}

std::vector<SimSensorManager::Written> SimSensorManager::writtenSentences() const
{
    std::lock_guard lock(m_mutex);
    return m_sentences.toVector();
}

std::vector<SimSensorManager::Written> SimSensorManager::writtenFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_files.toVector();
}

std::size_t SimSensorManager::writtenSentenceCount() const
{
    std::lock_guard lock(m_mutex);
    return m_sentences.pushed();
}

std::size_t SimSensorManager::writtenFileCount() const
{
    std::lock_guard lock(m_mutex);
    return m_files.pushed();
}

std::vector<velmora::sensors::IpInterface> SimSensorManager::getIpInterfaces() const
{
    return {{"02:00:5e:10:00:01", "192.168.10.11"}, {"02:00:5e:10:00:02", "172.16.0.11"}};
}

namespace {
// Groups 0 to 38; routes sensors use group 29 and every other type group 0.
constexpr std::int32_t kTransmissionGroups = 39;
constexpr std::int32_t kMiscGroup = 0;
constexpr std::int32_t kRaudp1Group = 29;

// Group g maps to last octet g+1 and port 60001+g: group 29 gives octet 30 and port 60030.
velmora::sensors::NetworkAddress groupAddress(std::int32_t group)
{
    return {"239.192.0." + std::to_string(group + 1), static_cast<std::uint16_t>(60001 + group)};
}
} // namespace

std::map<TransmissionGroup, velmora::sensors::NetworkAddress> SimSensorManager::getTransmissionGroupAddresses() const
{
    std::map<TransmissionGroup, velmora::sensors::NetworkAddress> groups;
    for (std::int32_t group = 0; group < kTransmissionGroups; ++group)
        groups.emplace(TransmissionGroup(group), groupAddress(group));
    return groups;
}

velmora::sensors::NetworkAddress SimSensorManager::getStandardAddress(velmora::sensors::SensorType type) const
{
    return groupAddress(type == velmora::sensors::RoutesSensor ? kRaudp1Group : kMiscGroup);
}

std::string SimSensorManager::getOwnSfi() const
{
    std::lock_guard lock(m_mutex);
    return m_ownSfi;
}

void SimSensorManager::setOwnSfi(std::string const& sfi)
{
    std::lock_guard lock(m_mutex);
    m_ownSfi = sfi;
}

// Talkers of active sensors only, each once in first-seen order; the wildcard "*" is never listed.
std::vector<std::string> SimSensorManager::getTalkers() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> talkers;
    for (SensorConfig const& sensor : m_sensors) {
        if (!sensor.active)
            continue;
        for (std::string const& talker : sensor.talkers) {
            if (talker != "*" && std::find(talkers.begin(), talkers.end(), talker) == talkers.end())
                talkers.push_back(talker);
        }
    }
    return talkers;
}

// Empty for an unknown id.
std::string SimSensorManager::getSensorNameById(std::string const& sensorId) const
{
    std::lock_guard lock(m_mutex);
    auto const found = std::find_if(m_sensors.begin(), m_sensors.end(),
                                    [&](SensorConfig const& s) { return s.id == sensorId; });
    return found == m_sensors.end() ? std::string() : found->name;
}

ManualHeading SimSensorManager::getManualHeading() const
{
    std::lock_guard lock(m_mutex);
    return m_manualHeading;
}

ManualSpeed SimSensorManager::getManualSpeed() const
{
    std::lock_guard lock(m_mutex);
    return m_manualSpeed;
}

void SimSensorManager::setPositionCorrection(double latitude, double longitude)
{
    std::lock_guard lock(m_mutex);
    m_latitudeCorrection = latitude;
    m_longitudeCorrection = longitude;
}

void SimSensorManager::setHeadingCorrection(double heading)
{
    std::lock_guard lock(m_mutex);
    m_headingCorrection = heading;
}

void SimSensorManager::setSpeedCorrection(double speed)
{
    std::lock_guard lock(m_mutex);
    m_speedCorrection = speed;
}

void SimSensorManager::getPositionCorrection(double& latitude, double& longitude) const
{
    std::lock_guard lock(m_mutex);
    latitude = m_latitudeCorrection;
    longitude = m_longitudeCorrection;
}

void SimSensorManager::getHeadingCorrection(double& heading) const
{
    std::lock_guard lock(m_mutex);
    heading = m_headingCorrection;
}

void SimSensorManager::getSpeedCorrection(double& speed) const
{
    std::lock_guard lock(m_mutex);
    speed = m_speedCorrection;
}

void SimSensorManager::setManualPosition(ManualPosition const& position)
{
    std::lock_guard lock(m_mutex);
    m_manualPosition = position;
}

ManualPosition SimSensorManager::getManualPosition() const
{
    std::lock_guard lock(m_mutex);
    return m_manualPosition;
}

void SimSensorManager::setManualHeading(ManualHeading const& heading)
{
    std::lock_guard lock(m_mutex);
    m_manualHeading = heading;
}

void SimSensorManager::setManualSpeed(ManualSpeed const& speed)
{
    std::lock_guard lock(m_mutex);
    m_manualSpeed = speed;
}

void SimSensorManager::setDriftData(DriftData const& drift)
{
    std::lock_guard lock(m_mutex);
    // The timer starts again with every new drift.
    m_drift = drift;
    m_driftStarted = m_clock();
}

DriftData SimSensorManager::getDriftData() const
{
    std::lock_guard lock(m_mutex);
    return m_drift;
}

// Seconds relative to the timer's end: the timer is in hours, so 0.5 gives 1800 s; after 600 s the
// state is -1200, after 2000 s it is 200. It is clamped to at least minus the full timer and at
// most one day; a disabled drift, or a timer not above 0, gives kDriftTimerOff.
std::int32_t SimSensorManager::driftTimerState() const
{
    std::lock_guard lock(m_mutex);
    if (!m_drift.enabled || !(m_drift.timer > 0.0))
        return kDriftTimerOff;
    auto const elapsed = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - m_driftStarted);
    auto const total = std::llround(m_drift.timer * 3600.0);
    return std::int32_t(std::clamp<long long>(elapsed.count() - total, -total, 86400));
}

// An enabled manual position counts as dead reckoning whatever the flag.
bool SimSensorManager::isDeadReckoningActive() const
{
    std::lock_guard lock(m_mutex);
    return m_deadReckoning || m_manualPosition.enabled;
}

void SimSensorManager::setDeadReckoningActive(bool active)
{
    std::lock_guard lock(m_mutex);
    m_deadReckoning = active;
}

// Every time the manager measures comes from m_clock, so a replaced clock moves watches, drift and
// link state together.
void SimSensorManager::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

namespace {

// A fix outside ±90 latitude or ±180 longitude, or with either not-valid mode indicator, is
// ignored by the watch.
bool isValidFix(GnssLatLon const& fix)
{
    return fix.latitude >= -90.0 && fix.latitude <= 90.0 && fix.longitude >= -180.0 && fix.longitude <= 180.0
        && fix.modeIndicator != NotValid && fix.modeIndicator != DataNotValid;
}

} // namespace

namespace {

// The kinds the data-loss watch follows, each with the quantity its alarm names (none: no alarm).
struct WatchedKind {
    SensorType type;
    SensorDatatype kind;
    wchar_t const* quantity;
};
// Position appears twice, so a position sensor is watched for both LatLon and CogSog; ROT is
// watched but never alarms.
WatchedKind const kWatchedKinds[] = {
    {Position, LatLon, L"Position"}, {Position, CogSog, L"COG/SOG"}, {Heading, Course, L"Heading"},
    {Heading, ROT, nullptr},         {SpeedLog, STW, L"Speed"},      {Echo, Depth, L"Depth"},
};

// Looked up by datatype alone; null for a kind the watch does not follow.
WatchedKind const* watchedKind(SensorDatatype kind)
{
    auto const found = std::find_if(std::begin(kWatchedKinds), std::end(kWatchedKinds),
                                    [kind](WatchedKind const& watched) { return watched.kind == kind; });
    return found == std::end(kWatchedKinds) ? nullptr : found;
}

// The alert identifier of the sensor manager's lost-data alarms.
constexpr std::int32_t kDataLostAlertId = 3001;
constexpr std::int32_t kAlarmPriority = 2;

// One mnemonic per sensor and kind, the kind written as its number, so each loss is raised and
// ended on its own key.
std::wstring lossMnemonic(std::string const& sensorId, SensorDatatype kind)
{
    return L"SensorDataLost_" + QString::fromStdString(sensorId).toStdWString() + L"_" + std::to_wstring(kind);
}

// One per kind, whatever the sensor, for the no-active-sensor alarm.
std::wstring noSensorMnemonic(SensorDatatype kind)
{
    return L"NoSensor_" + std::to_wstring(kind);
}

// Only for kinds with a quantity; callers check that before calling.
std::wstring lostText(WatchedKind const& watched, std::string const& sensorName)
{
    return std::wstring(watched.quantity) + L" lost: " + QString::fromStdString(sensorName).toStdWString();
}

} // namespace

void SimSensorManager::setAlerts(std::weak_ptr<velmora::bam::IAlertsManager> alerts)
{
    std::lock_guard lock(m_mutex);
    m_alerts = std::move(alerts);
}

// An empty text ends the alert on that key instead of raising it; with the alerts manager gone
// nothing happens. The weak pointer is locked under m_mutex, but the manager is called outside it.
void SimSensorManager::soundAlarm(std::wstring const& mnemonic, std::wstring const& title, std::wstring const& text)
{
    std::shared_ptr<velmora::bam::IAlertsManager> alerts;
    {
        std::lock_guard lock(m_mutex);
        alerts = m_alerts.lock();
    }
    if (!alerts)
        return;
    std::shared_ptr<velmora::bam::IAlertKey> const key = alerts->createAlertKey(L"", mnemonic, kDataLostAlertId);
    if (text.empty())
        alerts->end(key);
    else
        alerts->raise(key, kAlarmPriority, 0, title, text, text);
}

// Any event with a sensor id and data refreshes m_lastHeard for getLinkState and feeds traces
// before the watch filters: only valid data of a watched kind, and for LatLon a GnssLatLon fix in
// range, goes further.
void SimSensorManager::noteData(SensorDataEvent const& event)
{
    if (event.sensorId.empty() || !event.data)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_lastHeard[event.sensorId] = m_clock();
    }
    if (!event.data->sentence.empty())
        m_traces.deliver(event.sensorId, event.data->formatter, event.data->sentence);
    WatchedKind const* watched = watchedKind(event.datatype);
    auto const* fix = event.datatype == LatLon ? dynamic_cast<GnssLatLon const*>(event.data.get()) : nullptr;
    if (!watched || !event.data->isValid() || (event.datatype == LatLon && (!fix || !isValidFix(*fix))))
        return;
    std::lock_guard step(m_watchMutex);
    std::string name;
    Notify notify;
    bool returned = false;
    bool sourceBack = false;
    {
        std::lock_guard lock(m_mutex);
        // The fix is kept even when the sensor turns out unknown, inactive or of another type, for
        // checkDiscrepancies.
        if (fix)
            m_lastFix[event.sensorId] = {fix->latitude, fix->longitude, m_clock()};
        auto const sensor = std::find_if(m_sensors.begin(), m_sensors.end(),
                                         [&](SensorConfig const& s) { return s.id == event.sensorId; });
        // Data from an unknown or inactive sensor, or one of the wrong type for the kind, creates
        // no watch.
        if (sensor == m_sensors.end() || !sensor->active || sensor->type != watched->type)
            return;
        // The watch entry is created on first valid data; data arriving after a loss ends that
        // loss.
        KindWatch& watch = m_watch[{event.sensorId, event.datatype}];
        watch.lastValid = m_clock();
        watch.delivered = true;
        returned = std::exchange(watch.lost, false);
        // The sensor speaks: what it never delivered it does not supply, unless already lost.
        for (auto other = m_watch.begin(); other != m_watch.end();) {
            // Example: a position sensor seeded by watchFromPowerOn for LatLon and CogSog that
            // sends only LatLon loses its CogSog watch here, so checkDataLoss never reports CogSog
            // for it unless CogSog arrives later.
            bool const unsupplied =
                other->first.first == event.sensorId && !other->second.delivered && !other->second.lost;
            other = unsupplied ? m_watch.erase(other) : std::next(other);
        }
        // Valid data of a kind clears it from the sourceless list, ending its no-sensor alarm
        // below.
        if (auto const found = std::find(m_sourceless.begin(), m_sourceless.end(), event.datatype);
            found != m_sourceless.end()) {
            m_sourceless.erase(found);
            sourceBack = true;
        }
        name = sensor->name;
        notify = m_notify;
    }
    // Events and alarms follow outside m_mutex, still under m_watchMutex so no check runs in
    // between.
    if (returned && notify)
        notify(24, SensorTrouble{name, 0, event.datatype, std::string()});
    if (returned && watched->quantity)
        soundAlarm(lossMnemonic(event.sensorId, event.datatype), {}, {});
    if (sourceBack && watched->quantity)
        soundAlarm(noSensorMnemonic(event.datatype), {}, {});
}

void SimSensorManager::sensorsPowered()
{
    std::lock_guard lock(m_mutex);
    // From now on watchFromPowerOn seeds watches, so sensors that never speak can be reported
    // lost.
    m_powered = true;
    // The power-on is the watch's first look: a first check long after it is late.
    if (!m_lastCheck)
        m_lastCheck = m_clock();
}

// Runs under m_mutex from checkDataLoss. Each active sensor with no watch entry at all gets one
// per watched kind of its type, timed from now, so a sensor silent since power-on is lost after
// its timeout; a sensor with any entry left is not seeded again.
void SimSensorManager::watchFromPowerOn(std::chrono::steady_clock::time_point now)
{
    if (!m_powered)
        return;
    for (SensorConfig const& sensor : m_sensors) {
        bool const watched = std::any_of(m_watch.begin(), m_watch.end(),
                                         [&](auto const& entry) { return entry.first.first == sensor.id; });
        if (!sensor.active || watched)
            continue;
        for (WatchedKind const& kind : kWatchedKinds) {
            if (kind.type == sensor.type)
                m_watch[{sensor.id, kind.kind}].lastValid = now;
        }
    }
}

// Marks each watched, active, not yet lost kind lost once it has been silent longer than its
// sensor's timeout in milliseconds, then logs, sends event 23 and raises the loss alarm. A loss is
// reported once, until noteData sees the kind again.
void SimSensorManager::checkDataLoss()
{
    struct Lost {
        SensorConfig sensor;
        SensorDatatype kind;
        long long silentMs; // since its last valid datum (or since the watch began)
    };
    std::lock_guard step(m_watchMutex);
    std::vector<Lost> lost;
    long long lastLookMs = 0;
    Notify notify;
    {
        std::lock_guard lock(m_mutex);
        auto const now = m_clock();
        // A check more than kLateCheck after the previous one resets every checked watch's
        // lastValid to now, so that round reports no loss.
        bool const late = m_lastCheck && now - *m_lastCheck > kLateCheck;
        auto const sinceLastLook = m_lastCheck ? now - *m_lastCheck : std::chrono::steady_clock::duration{};
        m_lastCheck = now;
        watchFromPowerOn(now);
        for (auto& [key, watch] : m_watch) {
            auto const sensor = std::find_if(m_sensors.begin(), m_sensors.end(),
                                             [&](SensorConfig const& s) { return s.id == key.first; });
            if (watch.lost || sensor == m_sensors.end() || !sensor->active)
                continue;
            // The silence measured across the hold-up is the bridge's own, not the sensor's.
            if (late)
                watch.lastValid = now;
            if (now - watch.lastValid <= std::chrono::milliseconds(sensor->timeout))
                continue;
            watch.lost = true;
            lost.push_back({*sensor, key.second,
                            std::chrono::duration_cast<std::chrono::milliseconds>(now - watch.lastValid).count()});
        }
        notify = m_notify;
        if (!lost.empty())
            lastLookMs = std::chrono::duration_cast<std::chrono::milliseconds>(sinceLastLook).count();
    }
    for (Lost const& loss : lost) {
        qInfo("sensor manager stand-in: %s lost its data of kind %d: silent for %lld ms (the watch "
              "looked %lld ms before)",
              loss.sensor.name.c_str(), int(loss.kind), loss.silentMs, lastLookMs);
        if (notify) {
            // getActiveSensorId locks m_mutex, so this runs after it is released; a lost sensor
            // stays active and may still be the chosen one, which then gets event 13.
            notify(23, SensorTrouble{loss.sensor.name, 0, loss.kind, std::string()});
            // The kind's source fell silent: no sensor supplies it now.
            if (getActiveSensorId(loss.sensor.type, loss.kind) == loss.sensor.id)
                notify(13, SwitchSensor{loss.sensor.type, loss.kind, loss.sensor.id, std::string()});
        }
        // watched is never null: every m_watch key comes from noteData after watchedKind
        // succeeded, or from kWatchedKinds in watchFromPowerOn.
        if (WatchedKind const* watched = watchedKind(loss.kind); watched->quantity)
            soundAlarm(lossMnemonic(loss.sensor.id, loss.kind), std::wstring(watched->quantity) + L" lost",
                       lostText(*watched, loss.sensor.name));
    }
}

// Drops every watch of the sensor and ends the loss alarm for each kind that was lost; kinds not
// lost have no alarm to end.
void SimSensorManager::forgetWatch(std::string const& sensorId)
{
    std::lock_guard step(m_watchMutex);
    std::vector<SensorDatatype> lost;
    {
        std::lock_guard lock(m_mutex);
        for (auto watch = m_watch.begin(); watch != m_watch.end();) {
            if (watch->first.first != sensorId) {
                ++watch;
                continue;
            }
            if (watch->second.lost)
                lost.push_back(watch->first.second);
            watch = m_watch.erase(watch);
        }
    }
    for (SensorDatatype const kind : lost)
        soundAlarm(lossMnemonic(sensorId, kind), {}, {});
}

// For each watched kind whose type has configured sensors but none active, records the kind as
// sourceless and, when it has a quantity, alarms naming the sensor with the lowest priority
// number; a type with no sensors at all is skipped. Without announce a kind already known is not
// reported again; with it every such kind is reported and event 13 with an empty id is sent.
void SimSensorManager::checkSources(bool announce)
{
    struct Sourceless {
        WatchedKind const* watched;
        std::string sensorName;
    };
    std::lock_guard step(m_watchMutex);
    std::vector<Sourceless> sourceless;
    Notify notify;
    {
        std::lock_guard lock(m_mutex);
        for (WatchedKind const& watched : kWatchedKinds) {
            SensorConfig const* first = nullptr;
            bool switchedOn = false;
            for (SensorConfig const& sensor : m_sensors) {
                if (sensor.type != watched.type)
                    continue;
                switchedOn = switchedOn || sensor.active;
                if (!first || sensor.priority < first->priority)
                    first = &sensor;
            }
            if (!first || switchedOn)
                continue;
            bool const known =
                std::find(m_sourceless.begin(), m_sourceless.end(), watched.kind) != m_sourceless.end();
            if (!known)
                m_sourceless.push_back(watched.kind);
            if (!known || announce)
                sourceless.push_back({&watched, first->name});
        }
        notify = m_notify;
    }
    for (Sourceless const& kind : sourceless) {
        if (announce && notify)
            notify(13, SwitchSensor{kind.watched->type, kind.watched->kind, std::string(), std::string()});
        if (kind.watched->quantity)
            soundAlarm(noSensorMnemonic(kind.watched->kind), std::wstring(kind.watched->quantity) + L" lost",
                       lostText(*kind.watched, kind.sensorName));
    }
}

// Announces every sourceless kind at start, even those already known.
void SimSensorManager::moduleStarted()
{
    checkSources(true);
}

namespace {

// Every type the module names; types 9, 10 and 16 are not sensors of this bridge.
std::vector<SensorType> const kNamedTypes{Position, Heading, AIS, Echo, ARPA, BAM, SpeedLog, BNWAS, Pelorus,
                                          VDR, RoutesSensor, DSCRadio, NAVTEX, Weather, SFITransmitter};

// A short name of the type for new ids ("position-3").
std::string idStem(SensorType type)
{
    static std::map<SensorType, std::string> const stems{
        {Position, "position"}, {Heading, "heading"}, {AIS, "ais"},       {Echo, "echo"},
        {ARPA, "arpa"},         {BAM, "bam"},         {SpeedLog, "log"},  {BNWAS, "bnwas"},
        {Pelorus, "pelorus"},   {VDR, "vdr"},         {RoutesSensor, "routes"}, {DSCRadio, "dsc"},
        {NAVTEX, "navtex"},     {Weather, "weather"}, {SFITransmitter, "sfi"}};
    // A type without a stem gets ids such as sensor-1.
    auto const found = stems.find(type);
    return found == stems.end() ? "sensor" : found->second;
}

} // namespace

// Loading happens before the lock is taken; the loaded list then replaces m_sensors, and error
// carries whatever load reported.
void SimSensorManager::useStore(std::string const& path, std::string const& seedPath, std::string& error)
{
    auto store = std::make_unique<SimSensorStore>(path);
    std::vector<SensorConfig> sensors = store->load(seedPath, error);
    std::lock_guard lock(m_mutex);
    m_store = std::move(store);
    m_sensors = std::move(sensors);
}

// Called with m_mutex held after each change; a failed save is only logged, and the change stays
// in memory.
void SimSensorManager::persist()
{
    std::string error;
    if (m_store && !m_store->save(m_sensors, error))
        qWarning("sensor manager stand-in: %s", error.c_str());
}

// The reason a module-made config is refused, empty if accepted. Port type 1 needs a known serial
// device; 3 and 4 refuse a port used by another sensor of the same port type, so a TCP server and
// a UDP receiver may share 10110; 0 and 5 need a dotted IPv4 address; 2 needs one and a listen
// address that is empty or dotted IPv4; others pass.
std::string SimSensorManager::refusal(SensorConfig const& config) const
{
    switch (config.portType) {
    case 1:
        if (std::find(kSerialDevices.begin(), kSerialDevices.end(), config.address) == kSerialDevices.end())
            return "unknown serial device " + config.address;
        return {};
    case 3:
    case 4: {
        bool const taken = std::any_of(m_sensors.begin(), m_sensors.end(), [&](SensorConfig const& other) {
            return other.id != config.id && other.portType == config.portType && other.port == config.port;
        });
        return taken ? "port " + std::to_string(config.port) + " in use" : std::string();
    }
    case 0:
    case 5:
        return isDottedIpv4(config.address) ? std::string() : "invalid address " + config.address;
    case 2:
        if (!isDottedIpv4(config.address))
            return "invalid address " + config.address;
        if (!config.listenAddress.empty() && !isDottedIpv4(config.listenAddress))
            return "invalid listen address " + config.listenAddress;
        return {};
    default:
        return {};
    }
}

// Refused when changes are refused or the type is not addable. The id is the type's stem with the
// smallest free number: with position-1 and position-3 present, the new one is position-2.
bool SimSensorManager::addSensor(SensorType type, std::string const& name)
{
    SensorConfig added;
    Notify notify;
    {
        std::lock_guard lock(m_mutex);
        std::vector<SensorType> const& addable = m_addableTypes.empty() ? kNamedTypes : m_addableTypes;
        if (m_refuseConfigChanges || std::find(addable.begin(), addable.end(), type) == addable.end())
            return false;
        added.type = type;
        added.name = name;
        for (int number = 1; added.id.empty(); ++number) {
            std::string const id = idStem(type) + "-" + std::to_string(number);
            if (std::none_of(m_sensors.begin(), m_sensors.end(), [&](SensorConfig const& s) { return s.id == id; }))
                added.id = id;
        }
        added.linkKey = added.id;
        // A new sensor listens on the next free UDP port from 10110 where its type has ports.
        if (getPortKinds(type).count(4)) {
            added.portType = 4;
            added.port = 10110;
            while (std::any_of(m_sensors.begin(), m_sensors.end(), [&](SensorConfig const& s) {
                return s.portType == 4 && s.port == added.port;
            }))
                ++added.port;
        }
        // The new sensor comes last among its type.
        for (SensorConfig const& sensor : m_sensors) {
            // One past the highest priority number of its type; the first of a type keeps the
            // default priority.
            if (sensor.type == type)
                added.priority = std::max(added.priority, sensor.priority + 1);
        }
        m_sensors.push_back(added);
        persist();
        notify = m_notify;
    }
    if (notify)
        notify(20, added);
    return true;
}

// Refused while config changes are refused; otherwise removeSensor does the rest.
bool SimSensorManager::deleteSensor(std::string const& sensorId)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_refuseConfigChanges)
            return false;
    }
    return removeSensor(sensorId);
}

// An empty addable list stands for every named type.
void SimSensorManager::getAddableSensorTypes(std::vector<SensorType>& types) const
{
    std::lock_guard lock(m_mutex);
    types = m_addableTypes.empty() ? kNamedTypes : m_addableTypes;
}

void SimSensorManager::setAddableSensorTypes(std::vector<SensorType> types)
{
    std::lock_guard lock(m_mutex);
    m_addableTypes = std::move(types);
}

// Sentence formatter to description, per type; an empty map for types not listed, such as Pelorus
// or VDR.
std::map<std::string, std::string> SimSensorManager::getSentenceFormatters(SensorType type) const
{
    static std::map<SensorType, std::map<std::string, std::string>> const formatters{
        {Position, {{"DTM", "datum"}, {"GGA", "fix"}, {"GLL", "position"}, {"GNS", "fix"}, {"GSA", "DOP"},
                    {"NSR", "navigation status"}, {"RMC", "minimum data"}, {"VTG", "course and speed"},
                    {"ZDA", "time and date"}}},
        {Heading, {{"HCR", "heading correction"}, {"HDG", "magnetic heading"}, {"HDT", "true heading"},
                   {"NSR", "navigation status"}, {"ROT", "rate of turn"}, {"THS", "true heading"},
                   {"VDO", "own vessel"}, {"VHW", "water speed and heading"}}},
        {SpeedLog, {{"NSR", "navigation status"}, {"VBW", "dual ground and water speed"},
                    {"VHW", "water speed and heading"}, {"VLW", "distance"}}},
        {Echo, {{"DBT", "depth below transducer"}, {"DPT", "depth"}, {"MTW", "water temperature"}}},
        {AIS, {{"ABK", "acknowledgement"}, {"VDM", "targets"}, {"VDO", "own vessel"}}},
        {ARPA, {{"OSD", "own ship data"}, {"RSD", "radar system data"}, {"TLB", "target label"},
                {"TLL", "target position"}, {"TTD", "tracked targets"}, {"TTM", "tracked target"}}},
        {BAM, {{"ACN", "alert command"}, {"ALC", "cyclic alert list"}, {"ALF", "alert"}, {"HBT", "heartbeat"}}},
        {BNWAS, {{"ALF", "alert"}, {"EVE", "event"}}},
        {DSCRadio, {{"DSC", "call"}, {"DSE", "expansion"}}},
        {NAVTEX, {{"NRM", "receiver mask"}, {"NRX", "message"}}},
        {Weather, {{"MTW", "water temperature"}, {"MWD", "wind direction and speed"}, {"MWV", "wind speed and angle"}}},
    };
    auto const found = formatters.find(type);
    return found == formatters.end() ? std::map<std::string, std::string>() : found->second;
}

// Keys are the portType values that refusal and readPort use.
std::map<std::int32_t, std::string> SimSensorManager::getPortKinds(SensorType type) const
{
    switch (type) {
    case Pelorus:
        return {{100, "no port"}};
    case VDR:
    case RoutesSensor:
    case SFITransmitter:
        return {{2, "61162-450"}};
    case BNWAS:
        return {{1, "serial"}, {2, "61162-450"}};
    default:
        return {{0, "TCP client"}, {1, "serial"}, {2, "61162-450"}, {3, "TCP server"},
                {4, "UDP receiver"}, {5, "UDP sender"}};
    }
}

void SimSensorManager::getSerialDevices(std::vector<std::string>& paths) const
{
    paths = kSerialDevices;
}

// The first sensor whose linkKey matches is used, and an empty key never matches; the link is up
// only while that sensor is active and was heard within its timeout.
bool SimSensorManager::getLinkState(std::string const& linkKey) const
{
    std::lock_guard lock(m_mutex);
    auto const sensor = std::find_if(m_sensors.begin(), m_sensors.end(),
                                     [&](SensorConfig const& s) { return !linkKey.empty() && s.linkKey == linkKey; });
    if (sensor == m_sensors.end() || !sensor->active)
        return false;
    auto const heard = m_lastHeard.find(sensor->id);
    return heard != m_lastHeard.end() && m_clock() - heard->second <= std::chrono::milliseconds(sensor->timeout);
}

void SimSensorManager::startTraces(std::string const& sensorId,
                                   std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback)
{
    m_traces.start(sensorId, callback);
}

void SimSensorManager::stopTraces(std::string const& sensorId,
                                  std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback)
{
    m_traces.stop(sensorId, callback);
}

void SimSensorManager::networkInterfacesChanged(std::vector<std::pair<std::string, std::string>> const& interfaces)
{
    std::lock_guard lock(m_mutex);
    // Every call is appended, so interfaceLists returns the history in call order.
    m_interfaceLists.push_back(interfaces);
}

std::vector<std::vector<std::pair<std::string, std::string>>> SimSensorManager::interfaceLists() const
{
    std::lock_guard lock(m_mutex);
    return m_interfaceLists;
}

// Compares each other active Position sensor's fresh fix with the chosen LatLon source's fresh fix
// and sends event 17 for each that differs exactly; fresh means newer than that sensor's timeout.
// No fresh reference means no events.
void SimSensorManager::checkDiscrepancies()
{
    // Called before m_mutex is taken, since getActiveSensorId locks it itself.
    std::string const chosen = getActiveSensorId(Position, LatLon);
    std::vector<SensorDataDifferenceEvent> differences;
    Notify notify;
    {
        std::lock_guard lock(m_mutex);
        auto const now = m_clock();
        auto freshFix = [&](SensorConfig const& sensor) -> Fix const* {
            auto const fix = m_lastFix.find(sensor.id);
            bool const fresh = fix != m_lastFix.end() && now - fix->second.time <= std::chrono::milliseconds(sensor.timeout);
            return sensor.type == Position && sensor.active && fresh ? &fix->second : nullptr;
        };
        auto const source = std::find_if(m_sensors.begin(), m_sensors.end(),
                                         [&](SensorConfig const& s) { return s.id == chosen; });
        Fix const* reference = source == m_sensors.end() ? nullptr : freshFix(*source);
        for (SensorConfig const& sensor : m_sensors) {
            Fix const* other = sensor.id == chosen || !reference ? nullptr : freshFix(sensor);
            if (!other || (other->latitude == reference->latitude && other->longitude == reference->longitude))
                continue;
            auto difference = std::make_shared<PositionDifference>();
            difference->firstLatitude = reference->latitude;
            difference->firstLongitude = reference->longitude;
            // The reference is the first position; the other sensor's fix fills both the second
            // and third.
            difference->secondLatitude = difference->thirdLatitude = other->latitude;
            difference->secondLongitude = difference->thirdLongitude = other->longitude;
            differences.push_back({LatLon, difference, sensor.id});
        }
        notify = m_notify;
    }
    if (!notify)
        return;
    for (SensorDataDifferenceEvent const& difference : differences)
        notify(17, difference);
}

// The watch holds the manager weakly, so observing does not keep it alive, and events after its
// end are dropped in onEvent.
std::shared_ptr<SensorDataWatch> SensorDataWatch::observing(SimEventDispatcher& dispatcher,
                                                           std::weak_ptr<SimSensorManager> manager)
{
    auto watch = std::make_shared<SensorDataWatch>(std::move(manager));
    dispatcher.observe(watch);
    return watch;
}

void SensorDataWatch::onEvent(int eventId, velmora::event_dispatch::EventIdentity const&, std::any const& payload)
{
    // Only SensorDataReceived events with a SensorDataEvent payload reach noteData, and only while
    // the manager exists.
    auto const* event = std::any_cast<SensorDataEvent>(&payload);
    auto const manager = m_manager.lock();
    if (eventId == velmora::event_dispatch::SensorDataReceived && event && manager)
        manager->noteData(*event);
}

bool SensorDataWatch::isEventAcceptable(int eventId) const
{
    return eventId == velmora::event_dispatch::SensorDataReceived;
}

} // namespace sim
