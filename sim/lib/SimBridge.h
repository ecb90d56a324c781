#pragma once
// The simulated bridge: the host's interface manager with every stand-in module behind its
// identifier. A module left out answers its request with an empty reference.

#include "HostEventListener.h"
#include "HostJournal.h"
#include "SimApplicationSettings.h"
#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimLogger.h"
#include "NmeaReplay.h"
#include "SimNavtex.h"
#include "SimNavtexReceiver.h"
#include "SimWaterLevelSource.h"
#include "SimShip.h"
#include "SimLogbookWriter.h"
#include "SimBridgeModule.h"
#include "SimSampleAlerts.h"
#include "SimSiblings.h"
#include "SimScheduler.h"
#include "SimTargetAlarms.h"

#include <velmora/interface_manager/IBaseInterface.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace sim {

struct BridgeOptions {
    QString rootFolder;      // the eight application folders live below it
    QString logFile;         // empty: stderr only
    bool echoLog = true;     // write log lines to stderr
    QStringList without;     // module names left out (see kModuleNames)
    // Messages the NAVTEX receiver takes one after another once the event loop runs.
    std::vector<velmora::NavtexMessage> navtexMessages;
    bool sail = false;       // the simulated ship sails and its sensors publish
    // The traffic scenario's vessels sail in the AIS manager; off for a replay, which shows only
    // what its capture holds.
    bool traffic = true;
    bool backupStation = false; // the bridge module starts with the second workstation as master
    // The SENC store is read once startChartStoreReading() is called (the host calls it when its
    // start-up is over), not as soon as the event loop runs.
    bool chartStoreOnRequest = false;
};

class SimBridge : public velmora::interface_manager::IInterfaceManager {
public:
    // Names accepted by BridgeOptions::without.
    static QStringList const kModuleNames;
    // A module name, or "sdk:manager" or "sdk:" and a chart engine manager's name.
    static bool isKnownWithoutName(QString const& name);

    explicit SimBridge(BridgeOptions const& options);
    ~SimBridge() override;

    std::weak_ptr<IBaseInterface> request(std::string const& interfaceId,
                                          std::string const& requesterId) override;
    // The identifiers of the sibling modules present, for the registration notices.
    std::vector<std::string> registeredIds() const;

    HostJournal& journal() { return m_journal; }
    std::shared_ptr<SimLogger> logger() const { return m_logger; }
    std::shared_ptr<SimEventDispatcher> dispatcher() const { return m_dispatcher; }
    std::shared_ptr<SimApplicationSettings> applicationSettings() const { return m_settings; }
    std::shared_ptr<SimSdkWrapper> chartEngine() const { return m_sdk; }
    std::shared_ptr<SimAlertManagerPlugin> alerts() const { return m_alerts; }
    std::shared_ptr<SimLogbook> logbook() const { return m_logbook; }
    std::shared_ptr<SimNavtexStore> navtex() const { return m_navtex->store(); }
    std::shared_ptr<SimSensorManager> sensorManager() const { return m_sensors; }
    std::shared_ptr<SimBridgeModule> bridgeModule() const { return m_bridgeModule; }
    std::shared_ptr<SimWaterLevelSource> waterLevels() const { return m_waterLevels; }
    // The simulated ship when it sails, else null.
    SimShip* ship() const { return m_ship.get(); }
    std::shared_ptr<SimRadar> radar() const { return m_radar; }
    // Replays an NMEA capture at that many lines a second instead of sailing the ship; false with
    // `error` when the capture cannot be read.
    bool startReplay(QString const& path, double linesPerSecond, QString& error);
    // The replay, when one runs.
    NmeaReplay const* replay() const { return m_replay.get(); }
    // Starts reading the SENC store when it waits for this (BridgeOptions::chartStoreOnRequest);
    // once only. Application's thread.
    void startChartStoreReading();

private:
    // The bridge's sensors, from the sensor list in sim/data.
    void loadSensors();
    template <typename T>
    void offer(char const* name, char const* id, std::shared_ptr<T> const& module);
    // Seeds and reads the SENC store, on a thread of its own when the bridge is made on the
    // application's thread, and hands it to the engine's SENC manager.
    void readChartStore(std::shared_ptr<SimEncStore> const& store, std::shared_ptr<SimSdkManager> const& engine);

    BridgeOptions m_options;
    HostJournal m_journal;
    std::shared_ptr<SimLogger> m_logger;
    std::shared_ptr<SimEventDispatcher> m_dispatcher;
    std::shared_ptr<SimApplicationSettings> m_settings;
    std::shared_ptr<SimSdkWrapper> m_sdk;
    std::shared_ptr<SimLogbook> m_logbook;
    std::shared_ptr<SimAlertManagerPlugin> m_alerts;
    std::shared_ptr<SimNavtex> m_navtex;
    std::unique_ptr<SimNavtexReceiver> m_navtexReceiver;
    std::shared_ptr<SimSensorManager> m_sensors;
    // What the logbook module writes by itself: track, alarms and sentences.
    std::shared_ptr<SimLogbookWriter> m_logbookWriter;
    std::shared_ptr<SimBridgeModule> m_bridgeModule;
    std::shared_ptr<SimWaterLevelSource> m_waterLevels;
    std::unique_ptr<SimShip> m_ship;
    std::shared_ptr<HostEventListener<ShipOffset>> m_shipOffsets;
    std::shared_ptr<SampleAlertListener> m_sampleAlerts;
    std::shared_ptr<HostEventListener<DistressCall>> m_distressCalls;
    std::shared_ptr<HostEventListener<RecorderWrites>> m_recorderWrites;
    // The sensor manager's data-loss watch: every datum, and a check every second.
    std::shared_ptr<SensorDataWatch> m_dataWatch;
    QTimer m_dataLossCheck;
    std::unique_ptr<NmeaReplay> m_replay;
    // The chart engine's target alarms; null without the engine's manager.
    std::unique_ptr<SimTargetAlarms> m_targetAlarms;
    std::map<std::string, std::shared_ptr<IBaseInterface>> m_modules;
    // Where the SENC store's reader hands the store over (application's thread), the reader, and
    // what starts it until it has started.
    std::unique_ptr<QObject> m_chartStoreReceiver;
    std::thread m_chartStoreReader;
    std::function<void()> m_startChartStoreReader;
    // Announces the radar's settings once the module listens; last, its thread stops first.
    std::shared_ptr<SimRadar> m_radar;
};

} // namespace sim
