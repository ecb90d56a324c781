#pragma once
// The stand-in sensor manager: the configured sensors of the simulated bridge, the manual values
// and the dead-reckoning parameters, and a record of what the module asked it to write.
// Called from any thread; every member is guarded by one mutex.
//
// A configuration from the module (setSensorConfig) is refused, besides while refusals are
// switched on, when its serial device is not one of getSerialDevices (port kind 1), when its
// TCP server or UDP receiver port is the same kind and port of another sensor (kinds 3 and 4),
// or when its address is not a dotted IPv4 address (kinds 0, 2 and 5; for kind 2 also a listen
// address that is given and not one). A sensor's link is established while the sensor sent a
// datum within its timeout.

#include "RecentRecords.h"
#include "SimSensorStore.h"
#include "SimSensorTraces.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sensors/ISensorManager.h>

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class SimEventDispatcher;

class SimSensorManager : public velmora::sensors::ISensorManager {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Reads the sensor configurations of a plain text file, one sensor a line:
    //   type  id  active(true|false)  priority  talker  name [| X Y] [@ PORT]
    // PORT is "serial DEVICE BAUD" (a device of getTTYs), "udp PORT" (received), "tcp-server PORT"
    // or "450 GROUP-ADDRESS PORT" (IEC 61162-450); without it the sensor has no port.
    // Blank lines and lines starting with '#' are ignored. On a line that is not understood,
    // `error` names the file, the line and the reason, and the list is empty.
    static std::vector<velmora::sensors::SensorConfig> readConfigs(std::string const& path,
                                                                   std::string& error);
    // The port of a seed line's "@ PORT" into `config`; the reason when it is not understood.
    static std::string readPort(std::string const& text, velmora::sensors::SensorConfig& config);

    InterfaceInfo const& interfaceInfo() const override;
    void getSensorConfigs(std::vector<velmora::sensors::SensorConfig>& sensors) const override;
    // Stores the configuration of a configured sensor: it goes out as event 20, and a change of the
    // on/off switch has the effects of setSensorActive. Refused for an unknown sensor, or while
    // configuration changes are refused.
    bool setSensorConfig(velmora::sensors::SensorConfig const& config) override;
    void refuseConfigChanges(bool refuse);
    // Keeps the configurations in that file from now on (SimSensorStore), loaded from it, or from
    // the seed list when it is missing or damaged; `error` tells what went wrong.
    void useStore(std::string const& path, std::string const& seedPath, std::string& error);
    // A sensor of an addable type, with the next free id "<type>-<n>", switched off, receiving
    // UDP on the next free port from 10110 where its type has that port kind; refused while
    // refusals are switched on.
    bool addSensor(velmora::sensors::SensorType type, std::string const& name) override;
    // As removeSensor; refused while refusals are switched on.
    bool deleteSensor(std::string const& sensorId) override;
    void getAddableSensorTypes(std::vector<velmora::sensors::SensorType>& types) const override;
    // The types offered to add (every named type at first).
    void setAddableSensorTypes(std::vector<velmora::sensors::SensorType> types);
    std::map<std::string, std::string> getSentenceFormatters(velmora::sensors::SensorType type) const override;
    std::map<std::int32_t, std::string> getPortKinds(velmora::sensors::SensorType type) const override;
    void getSerialDevices(std::vector<std::string>& paths) const override;
    bool getLinkState(std::string const& linkKey) const override;
    void startTraces(std::string const& sensorId,
                     std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback) override;
    void stopTraces(std::string const& sensorId,
                    std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback) override;
    SimSensorTraces& traces() { return m_traces; }
    void networkInterfacesChanged(std::vector<std::pair<std::string, std::string>> const& interfaces) override;
    // Every interface list the module handed over, oldest first.
    std::vector<std::vector<std::pair<std::string, std::string>>> interfaceLists() const;
    std::uint64_t writeSentence(std::string const& sensorId, std::string const& sentence) override;
    std::uint64_t writeFile(std::string const& sensorId, std::string const& path,
                            velmora::sensors::WriteOptions const& options) override;
    // A file (option Binary true) as writeFile, else a sentence kept with its options among the
    // written sentences.
    std::uint64_t writeToSensor(std::string const& sensorId, std::string const& data,
                                velmora::sensors::WriteOptions const& options) override;
    std::vector<std::string> getTalkers() const override;
    std::vector<velmora::sensors::IpInterface> getIpInterfaces() const override;
    // Group n at 239.192.0.(n + 1), port 60001 + n.
    std::map<velmora::sensors::TransmissionGroup, velmora::sensors::NetworkAddress> getTransmissionGroupAddresses() const override;
    // Route exchange on group 29 ("RAUDP1"), every other type on group 0 ("MISC").
    velmora::sensors::NetworkAddress getStandardAddress(velmora::sensors::SensorType type) const override;
    std::string getOwnSfi() const override;
    // This workstation's own SFI ("EC0001" at start).
    void setOwnSfi(std::string const& sfi) override;
    std::string getActiveSensorId(velmora::sensors::SensorType type,
                                  velmora::sensors::SensorDatatype datatype) const override;
    std::string getSensorNameById(std::string const& sensorId) const override;
    velmora::sensors::ManualHeading getManualHeading() const override;
    velmora::sensors::ManualSpeed getManualSpeed() const override;

    void setPositionCorrection(double latitude, double longitude) override;
    void setHeadingCorrection(double heading) override;
    void setSpeedCorrection(double speed) override;
    void getPositionCorrection(double& latitude, double& longitude) const override;
    void getHeadingCorrection(double& heading) const override;
    void getSpeedCorrection(double& speed) const override;
    void setManualPosition(velmora::sensors::ManualPosition const& position) override;
    velmora::sensors::ManualPosition getManualPosition() const override;
    void setManualHeading(velmora::sensors::ManualHeading const& heading) override;
    void setManualSpeed(velmora::sensors::ManualSpeed const& speed) override;
    void setDriftData(velmora::sensors::DriftData const& drift) override;
    velmora::sensors::DriftData getDriftData() const override;
    std::int32_t driftTimerState() const override;
    bool isDeadReckoningActive() const override;

    // The configured sensors the manager hands out.
    void setSensorConfigs(std::vector<velmora::sensors::SensorConfig> sensors);
    // Where the manager's events go (event id, payload); called on the caller's thread.
    using Notify = std::function<void(int eventId, std::any const& payload)>;
    void setNotify(Notify notify);
    // Switches a sensor on or off: its configuration goes out as event 20; a sensor switched off
    // leaves each kind it supplied without a source (event 13). False for an unknown sensor.
    bool setSensorActive(std::string const& sensorId, bool active);
    // Removes a sensor from the configuration: it is announced as deleted (event 22) and its
    // configuration as changed (event 20), and a switched-on sensor leaves each kind it supplied
    // without a source (event 13). False for an unknown sensor.
    bool removeSensor(std::string const& sensorId);
    // Dead reckoning runs while a manual position is in use, or while switched on here.
    void setDeadReckoningActive(bool active);
    // The time the drift timer and the data-loss watch count against (steady clock by default).
    void setClock(Clock clock);

    // The data-loss watch. Each watched kind (position, COG/SOG, heading, rate of turn, speed
    // through the water, depth) that a switched-on sensor has delivered as valid (a position also a
    // possible latitude and longitude) is lost once no valid datum of it came for the sensor's
    // timeout: checkDataLoss announces the trouble (event 23); when the sensor is the kind's source
    // the kind is left without one (event 13), so that the module stops showing the old value; and
    // the kind's alarm sounds, its text naming the quantity and the sensor ("Position lost: GNSS
    // receiver"; rate of turn has none). The next valid datum ends the trouble (event 24) and the
    // alarm. noteData takes every datum sent to the module as it is sent, on the sender's thread
    // (the time a sensor spoke, not the time the dispatcher delivered it), for the link states and
    // the traces as well; the bridge calls checkDataLoss every second, on the GUI thread. Deciding
    // that a kind is lost or back and raising or ending its alarm are one step, so that an alarm
    // never stands while its data are live.
    // Once the sensors are powered, a switched-on sensor that has delivered no valid datum of a
    // watched kind is watched from its switch-on (or from the power-on) all the same: silent for its
    // timeout, it loses every watched kind of its type. Once it speaks, the kinds it never delivered
    // are no longer watched, as it does not supply them (a standby receiver's fixes without COG/SOG).
    // A check that comes more than kLateCheck after the one before (the first: after the power-on)
    // finds the bridge itself held up (the host stopped, or starved of the processor): it takes no
    // sensor for silent then, and gives every sensor its whole timeout again from that check on.
    static constexpr std::chrono::milliseconds kLateCheck{2500};
    void noteData(velmora::sensors::SensorDataEvent const& event);
    void checkDataLoss();
    // The sensors have a source behind them from now on (the simulated ship sails, a capture is
    // replayed); before, only what was delivered is watched.
    void sensorsPowered();
    // Where the alarms go (the bridge alert management); none: no alarms.
    void setAlerts(std::weak_ptr<velmora::bam::IAlertsManager> alerts);
    // The module's start-up is over: each watched kind of a type whose configured sensors are all
    // switched off is left without a source (event 13) and its alarm sounds, naming the sensor of
    // the type that comes first by priority. Such an alarm ends with the kind's next valid datum;
    // switching off or removing the last switched-on sensor of a type sounds it as well.
    void moduleStarted();
    // Compares the latest fix of every switched-on position sensor with the chosen source's
    // (both within their timeout) and announces each that differs as a position discrepancy
    // (event 17 with a PositionDifference: first the chosen fix, second and third the other's).
    // The bridge calls it every second.
    void checkDiscrepancies();

    // What the module asked to write and the manager accepted (the newest, see RecentRecords). A
    // write to a sensor that is not configured and switched on, or while writes are refused, is
    // answered 0 and not kept.
    struct Written {
        std::uint64_t number;
        std::string sensorId;
        std::string content; // the sentence, or the file's path
        velmora::sensors::WriteOptions options;
        std::string copy; // the file's bytes as they were at the write (the last kKeptCopies files)
    };
    static constexpr std::size_t kKeptCopies = 8;
    std::vector<Written> writtenSentences() const;
    // Told of each sentence the manager accepted, on the writer's thread, after the write.
    using SentenceListener = std::function<void(Written const& written)>;
    void setSentenceListener(SentenceListener listener);
    std::vector<Written> writtenFiles() const;
    // How many sentences and files were accepted in all, kept or not.
    std::size_t writtenSentenceCount() const;
    std::size_t writtenFileCount() const;
    // Refuses every write (message number 0) while set.
    void setRefuseWrites(bool refuse);
    // The outcome the write status (event 18) reports for each accepted file, sent through the
    // notify right after the write (so it reaches the module later); true by default. The report
    // carries the transfer's block number (the message number modulo 256) as MEI property 10.
    void setFileWriteSuccess(bool success);

private:
    // Stores a configuration of a known sensor and announces it (from the module: unless refused).
    bool storeConfig(velmora::sensors::SensorConfig const& config, bool fromModule);
    // Why a configuration from the module is refused; empty when it is fit. Under the mutex.
    std::string refusal(velmora::sensors::SensorConfig const& config) const;
    // Writes the configurations to the store, when there is one. Under the mutex.
    void persist();

    std::uint64_t record(RecentRecords<Written>& list, std::string const& sensorId,
                         std::string const& content, velmora::sensors::WriteOptions const& options = {});

    mutable std::mutex m_mutex;
    std::string m_ownSfi = "EC0001";
    std::vector<velmora::sensors::SensorConfig> m_sensors;
    RecentRecords<Written> m_sentences;
    RecentRecords<Written> m_files;
    std::uint64_t m_lastNumber = 0;
    bool m_refuseWrites = false;
    bool m_refuseConfigChanges = false;
    bool m_fileWriteSuccess = true;

    double m_latitudeCorrection = 0.0;
    double m_longitudeCorrection = 0.0;
    double m_headingCorrection = 0.0;
    double m_speedCorrection = 0.0;
    velmora::sensors::ManualPosition m_manualPosition;
    velmora::sensors::ManualHeading m_manualHeading;
    velmora::sensors::ManualSpeed m_manualSpeed;
    velmora::sensors::DriftData m_drift;
    std::chrono::steady_clock::time_point m_driftStarted;
    bool m_deadReckoning = false;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    Notify m_notify;
    SentenceListener m_sentenceListener;
    // Announces the kinds left without any switched-on sensor and sounds their alarms; with
    // `announce` also those already known.
    void checkSources(bool announce);
    // Sounds (or ends, with an empty text) the alarm under that mnemonic.
    void soundAlarm(std::wstring const& mnemonic, std::wstring const& title, std::wstring const& text);
    // Ends the data-loss alarms of a sensor and forgets what it delivered (switched off, removed).
    void forgetWatch(std::string const& sensorId);

    // Watches every switched-on sensor of the powered sensors that has none yet, from now. Under
    // both mutexes.
    void watchFromPowerOn(std::chrono::steady_clock::time_point now);

    struct KindWatch {
        std::chrono::steady_clock::time_point lastValid; // or the start of the watch
        bool lost = false;
        bool delivered = false; // a valid datum came since the watch began
    };
    // Taken before m_mutex by every step of the data-loss watch, around its decision and the
    // alarm raised or ended with it.
    mutable std::mutex m_watchMutex;
    std::map<std::pair<std::string, velmora::sensors::SensorDatatype>, KindWatch> m_watch; // by sensor id and kind
    bool m_powered = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastCheck;
    std::vector<velmora::sensors::SensorDatatype> m_sourceless; // watched kinds without a sensor, alarm sounding
    std::weak_ptr<velmora::bam::IAlertsManager> m_alerts;
    std::map<std::string, std::chrono::steady_clock::time_point> m_lastHeard; // by sensor id
    struct Fix {
        double latitude;
        double longitude;
        std::chrono::steady_clock::time_point time;
    };
    std::map<std::string, Fix> m_lastFix; // by sensor id
    std::unique_ptr<SimSensorStore> m_store;
    std::vector<velmora::sensors::SensorType> m_addableTypes;
    std::vector<std::vector<std::pair<std::string, std::string>>> m_interfaceLists;
    SimSensorTraces m_traces; // own thread and lock
};

// Hands every sensor datum to the manager's data-loss watch as it is sent.
class SensorDataWatch : public velmora::event_dispatch::IEventHandler {
public:
    explicit SensorDataWatch(std::weak_ptr<SimSensorManager> manager) : m_manager(std::move(manager)) {}
    // A watch that observes the dispatcher's sends: it hears a sensor when it speaks, however far
    // behind the dispatcher's deliveries are. Observed while the returned watch lives.
    static std::shared_ptr<SensorDataWatch> observing(SimEventDispatcher& dispatcher,
                                                      std::weak_ptr<SimSensorManager> manager);
    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity, std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override;

private:
    std::weak_ptr<SimSensorManager> const m_manager;
};

// Whether the stand-in recorder takes the files written to it from now on: the payload of the
// host's own event 1003 (events file payload type "recorder-writes"), which the module never
// receives.
struct RecorderWrites {
    static constexpr int kEventId = 1003;
    bool success = true;
};

} // namespace sim
