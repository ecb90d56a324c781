#include "SimBridge.h"

#include "SimSystemLogger.h"

#include "SimEncStore.h"
#include "SimInstallation.h"
#include "SimRouteEditor.h"
#include "SimTraffic.h"
#include "SimTransponder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <velmora/InterfaceIds.h>
#include <velmora/event_dispatch/Events.h>

#include <chrono>
#include <algorithm>
#include <utility>

namespace ids = velmora::interface_ids;

namespace sim {

namespace {
// The MMSI programmed into the simulated bridge's AIS transponder.
constexpr unsigned kOwnShipMmsi = 257999000;

// Whether the sensor is one of the AIS sensors, which stand for own ship's transponder.
bool isTransponder(SimSensorManager const& sensors, std::string const& sensorId)
{
    std::vector<velmora::sensors::SensorConfig> configs;
    sensors.getSensorConfigs(configs);
    return std::any_of(configs.begin(), configs.end(), [&sensorId](velmora::sensors::SensorConfig const& config) {
        return config.id == sensorId && config.type == velmora::sensors::AIS;
    });
}

// The sentences the module writes to the AIS sensors reach own ship's transponder: the sensor
// manager tells each accepted write, and the transponder takes it on the application's thread
// (after the writer's call, as over a serial line) for as long as the manager and the engine live.
// The bridge's destructor stops the listening; the receiver goes with the listener.
void listenAsTransponder(SimSensorManager& sensors, std::weak_ptr<SimSensorManager> manager,
                         std::weak_ptr<SimSdkManager> engine, std::weak_ptr<SimLogger> logger)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    std::shared_ptr<QObject> const receiver(new QObject(application), [](QObject* object) { object->deleteLater(); });
    sensors.setSentenceListener([receiver, manager, engine, logger](SimSensorManager::Written const& written) {
        QMetaObject::invokeMethod(
            receiver.get(),
            [manager, engine, logger, sensorId = written.sensorId, content = written.content] {
                std::shared_ptr<SimSensorManager> const sensors = manager.lock();
                std::shared_ptr<SimSdkManager> const chart = engine.lock();
                if (!sensors || !chart || !isTransponder(*sensors, sensorId))
                    return;
                QString reason;
                if (feedTransponder(chart->ais(), content, reason))
                    return;
                if (std::shared_ptr<SimLogger> const alive = logger.lock())
                    alive->log(velmora::logger::WARNING, "transponder sentence refused (" + reason.toStdString()
                                                             + "): " + content.substr(0, 100));
            },
            Qt::QueuedConnection);
    });
}

// The caution that tells the officer a store of the bridge was started anew (its name, a dot and
// this id make its key).
constexpr std::int32_t kStartedAnewAlertId = 3304;

// A store found unusable at start was kept aside and started anew: the log names both files, and
// the officer is told by a caution, since what he recorded before is no longer shown.
void tellStartedAnew(QString const& keptAside, SimLogger& logger, SimAlertsManager& alerts, char const* store,
                     char const* alertName, std::wstring const& text)
{
    if (keptAside.isEmpty())
        return;
    logger.log(velmora::logger::WARNING,
               std::string(store) + ": " + keptAside.toStdString() + "; the store is started anew");
    alerts.raise(std::string(alertName) + "." + std::to_string(kStartedAnewAlertId), kStartedAnewAlertId, 0, text);
}
} // namespace

QStringList const SimBridge::kModuleNames{"logger", "dispatcher", "sdk",     "settings",
                                          "alerts", "markers",    "routes",  "sensors",
                                          "sync",   "logbook",    "navtex",  "radar",
                                          "bridge", "waterlevels"};

bool SimBridge::isKnownWithoutName(QString const& name)
{
    if (kModuleNames.contains(name))
        return true;
    if (!name.startsWith(QLatin1String("sdk:")))
        return false;
    QString const part = name.mid(4);
    return part == QLatin1String("manager") || managerNamed(part).has_value();
}

SimBridge::SimBridge(BridgeOptions const& options)
    : m_options(options),
      m_logger(std::make_shared<SimLogger>(options.logFile, options.echoLog)),
      m_dispatcher(std::make_shared<SimEventDispatcher>()),
      m_settings(std::make_shared<SimApplicationSettings>(options.rootFolder)),
      m_sdk(std::make_shared<SimSdkWrapper>()),
      m_logbook(std::make_shared<SimLogbook>(QDir(options.rootFolder).filePath("data/logbook.sqlite"))),
      m_alerts(std::make_shared<SimAlertManagerPlugin>(m_journal)),
      m_navtex(std::make_shared<SimNavtex>(options.rootFolder + "/navtex/messages.sqlite")),
      m_sensors(std::make_shared<SimSensorManager>()),
      m_logbookWriter(std::make_shared<SimLogbookWriter>(m_logbook->logBook(), m_sensors))
{
    // The stand-ins' refusals, and those of the installation before them, reach this bridge's log.
    setQtMessageLogger(m_logger);
    installDocumentation(options.rootFolder, QGuiApplication::applicationDisplayName());
    installSampleMedia(options.rootFolder);
    writeRoutesDatabaseConnection(options.rootFolder);
    installChartMedia(options.rootFolder);
    std::vector<std::string> serialDevices;
    m_sensors->getSerialDevices(serialDevices);
    installSerialDevices(options.rootFolder, serialDevices);
    // The host applies its logger settings record whenever it is saved.
    std::weak_ptr<SimLogger> logger = m_logger;
    auto const loggerSettings = m_settings->loggerSettings();
    loggerSettings->onSaved = [logger, record = loggerSettings.get()] {
        if (auto alive = logger.lock())
            alive->setLogSeverity(record->severity, 6);
    };
    m_logger->setLogSeverity(loggerSettings->severity, 6);
    loadSensors();
    // Like the bridge alert management, the alert list announces its changes as alert events.
    // The logbook writes an alarm record for every alert that changes.
    std::weak_ptr<SimEventDispatcher> dispatcher = m_dispatcher;
    std::weak_ptr<SimLogbookWriter> const writer = m_logbookWriter;
    std::weak_ptr<SimAlertsManager> const alerts = m_alerts->alertsManager();
    m_alerts->alertsManager()->setOnChange([dispatcher, writer, alerts](velmora::bam::AlertEventInfo const& info) {
        if (auto alive = dispatcher.lock())
            alive->send(int(velmora::event_dispatch::AlertChanged), info,
                        {velmora::event_dispatch::EventIdentity::empty().timestamp, 0, "alerts"});
        auto const logbook = writer.lock();
        auto const manager = alerts.lock();
        if (logbook && manager)
            logbook->alertsChanged(manager->standing());
    });
    m_dispatcher->listen(m_logbookWriter);
    // Sample alerts of the events file (event 1001) are raised in the alert manager.
    m_sampleAlerts = std::make_shared<SampleAlertListener>(m_alerts->alertsManager());
    m_dispatcher->listen(m_sampleAlerts);
    tellStartedAnew(m_logbook->logBook()->keptAside(), *m_logger, *m_alerts->alertsManager(), "logbook store",
                    "LogbookStartedAnew", L"Logbook started anew: its store could not be opened and is kept aside");
    tellStartedAnew(m_navtex->store()->keptAside(), *m_logger, *m_alerts->alertsManager(), "NAVTEX store",
                    "NavtexStartedAnew",
                    L"NAVTEX messages started anew: their store could not be opened and is kept aside");

    // "sdk:manager" leaves the chart engine without its manager, "sdk:ais" (any manager name)
    // without that manager.
    for (QString const& name : options.without) {
        if (!name.startsWith(QLatin1String("sdk:")))
            continue;
        QString const part = name.mid(4);
        if (part == QLatin1String("manager"))
            m_sdk->dropManager();
        else if (auto kind = managerNamed(part); kind && m_sdk->manager())
            m_sdk->manager()->setPresent(*kind, false);
    }

    offer("logger", ids::kLogger, m_logger);
    offer("dispatcher", ids::kEventDispatcher, m_dispatcher);
    offer("sdk", ids::kSdkWrapper, m_sdk);
    offer("settings", ids::kApplicationSettings, m_settings);
    offer("alerts", ids::kAlertManager, m_alerts);
    auto markers = std::make_shared<SimMarkers>(QDir(options.rootFolder).filePath("data/markers.json"));
    offer("markers", ids::kMarkers, markers);
    auto routes =
        std::make_shared<SimRoutes>(RoutesDatabaseSettings::fromEnvironment(), QStringLiteral(SIM_SAMPLE_ROUTES));
    offer("routes", ids::kRoutes, routes);
    m_sensors->setNotify([dispatcher](int eventId, std::any const& payload) {
        if (auto alive = dispatcher.lock()) {
            auto identity = velmora::event_dispatch::EventIdentity::empty();
            identity.source = "sensors";
            alive->send(eventId, payload, identity);
        }
    });
    m_sensors->setAlerts(m_alerts->alertsManager());
    offer("sensors", ids::kSensorManager, m_sensors);
    // The events file's distress calls (event 1002) come from the DSC radio, sailing or replaying.
    // The events file's recorder outcomes (event 1003) decide the write status of later files.
    m_distressCalls = std::make_shared<HostEventListener<DistressCall>>(
        [dispatcher = std::weak_ptr(m_dispatcher), sensors = std::weak_ptr(m_sensors)](DistressCall const& call) {
            auto const events = dispatcher.lock();
            if (auto const radios = sensors.lock(); events && radios)
                passDistressCall(*events, *radios, call);
        });
    m_recorderWrites = std::make_shared<HostEventListener<RecorderWrites>>(
        [sensors = std::weak_ptr(m_sensors)](RecorderWrites const& writes) {
            if (auto const recorder = sensors.lock())
                recorder->setFileWriteSuccess(writes.success);
        });
    if (!options.without.contains(QStringLiteral("sensors"))) {
        m_dispatcher->listen(m_distressCalls);
        m_dispatcher->listen(m_recorderWrites);
    }
    m_dataWatch = SensorDataWatch::observing(*m_dispatcher, m_sensors);
    m_dataLossCheck.callOnTimeout([sensors = m_sensors] {
        sensors->checkDataLoss();
        sensors->checkDiscrepancies();
    });
    m_dataLossCheck.start(1000);
    if (options.sail && !options.without.contains(QStringLiteral("sensors"))) {
        m_ship = std::make_unique<SimShip>(m_dispatcher, m_sensors, SimChartData::sample());
        // The ship and its pointer belong to the GUI thread; the offset goes there.
        m_shipOffsets = std::make_shared<HostEventListener<ShipOffset>>(
            [ship = QPointer<SimShip>(m_ship.get())](ShipOffset const& offset) {
                QMetaObject::invokeMethod(qApp, [ship, offset] {
                    if (ship)
                        ship->setOffset(offset.bearing, offset.metres);
                }, Qt::QueuedConnection);
            });
        m_dispatcher->listen(m_shipOffsets);
        m_ship->start();
        m_sensors->sensorsPowered();
    }
    auto synchronization = std::make_shared<SimSynchronization>(m_dispatcher);
    if (!options.without.contains(QStringLiteral("sync")))
        m_dispatcher->listen(synchronization);
    offer("sync", ids::kSynchronization, synchronization);
    m_bridgeModule = std::make_shared<SimBridgeModule>(m_dispatcher, !options.backupStation);
    if (!options.without.contains(QStringLiteral("bridge"))) {
        m_dispatcher->listen(m_bridgeModule);
        m_bridgeModule->start();
    }
    offer("bridge", ids::kBridge, m_bridgeModule);
    // The shore water-level data source answers the module's requests on the dispatcher.
    m_waterLevels = std::make_shared<SimWaterLevelSource>(m_dispatcher);
    if (!options.without.contains(QStringLiteral("waterlevels")))
        m_dispatcher->listen(m_waterLevels);
    offer("logbook", ids::kLogbook, m_logbook);
    offer("navtex", ids::kNavtex, m_navtex);
    if (!options.navtexMessages.empty() && !options.without.contains(QStringLiteral("navtex"))) {
        m_navtexReceiver = std::make_unique<SimNavtexReceiver>(m_navtex->store(), m_dispatcher,
                                                               options.navtexMessages);
        m_navtexReceiver->start(1000, 500);
    }
    auto radar = std::make_shared<SimRadar>();
    if (std::shared_ptr<SimSdkManager> const engine = m_sdk->manager()) {
        radar->setTrackedTargets(std::shared_ptr<SimTargetBook>(engine, &engine->arpa().targets()),
                                 std::shared_ptr<SimTargetBook>(engine, &engine->ais().targets()));
        engine->radarOverlay().picture()->setRange([weak = std::weak_ptr<SimRadar>(radar)] {
            std::shared_ptr<SimRadar> const alive = weak.lock();
            return alive ? alive->currentRangeNm() : 0.0;
        });
        // The radar sees the traffic: every target with a known position gives an echo.
        engine->radarOverlay().picture()->setEchoes(
            [traffic = std::weak_ptr<SimTargetBook>(std::shared_ptr<SimTargetBook>(engine, &engine->ais().targets()))] {
                std::vector<QGeoCoordinate> echoes;
                TargetList targets;
                std::shared_ptr<SimTargetBook> const book = traffic.lock();
                if (book && book->list(targets, nullptr)) {
                    for (std::shared_ptr<ITarget> const& target : targets) {
                        QGeoCoordinate position;
                        if (target->getPosition(position) && position.isValid())
                            echoes.push_back(position);
                    }
                }
                return echoes;
            });
        std::weak_ptr<SimOwnship> const ownShip = engine->ownship().ownship(0);
        engine->ais().targets().setObserver([ownShip](QGeoCoordinate& position) {
            std::shared_ptr<SimOwnship> const ship = ownShip.lock();
            return ship && ship->getPosition(position);
        });
        engine->routes().setNotify([dispatcher](int eventId, std::any const& payload) {
            if (auto alive = dispatcher.lock()) {
                auto identity = velmora::event_dispatch::EventIdentity::empty();
                identity.source = "engine";
                alive->send(eventId, payload, identity);
            }
        });
        // The route open for editing, kept below the root folder from one start to the next.
        engine->routes().setRoute(std::make_shared<SimRouteEditor>(
            QDir(options.rootFolder).filePath("data/edited_route.json"),
            std::vector<QGeoCoordinate>{{60.080, 4.800}, {60.090, 4.860}, {60.105, 4.900}, {60.110, 4.950}},
            std::vector<SimEventMark>{{1, 1, QGeoCoordinate(60.0975, 4.880)}}));
        // An edit ends kept when the routes module stores what the chart shows.
        engine->routes().setStoredRoutes([manager = routes->manager()] {
            std::vector<Route> stored;
            std::shared_ptr<IRoutesDatabase> const database = manager->database().lock();
            std::vector<std::wstring> ids;
            if (!database || !database->getRouteIds(ids))
                return stored;
            for (std::wstring const& id : ids) {
                Route route;
                if (database->loadRoute(id, route))
                    stored.push_back(std::move(route));
            }
            return stored;
        });
        TrafficMotion motion;
        auto const started = std::chrono::steady_clock::now();
        motion.clock = [started] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        motion.ownShip = [ownShip](TrafficMotion::OwnShip& state) {
            std::shared_ptr<SimOwnship> const ship = ownShip.lock();
            return ship && ship->motion(state.position, state.course, state.speed);
        };
        engine->ais().setMotion(motion);
        radar->setOwnShip(motion, [ownShip](double& heading) {
            constexpr int kHeading = 52004;
            std::shared_ptr<SimOwnship> const ship = ownShip.lock();
            std::optional<double> const known = ship ? ship->attribute(kHeading) : std::nullopt;
            heading = known.value_or(0.0);
            return known.has_value();
        });
        std::weak_ptr<SimLogger> const logger = m_logger;
        // The SENC store below the root, seeded at first start with the generated S-57 set
        // and the small cells of the preinstalled datasets.
        auto store = std::make_shared<SimEncStore>(options.rootFolder, [logger](QString const& line) {
            if (auto alive = logger.lock())
                alive->log(velmora::logger::WARNING, line.toStdString());
        });
        readChartStore(store, engine);
        engine->manualUpdate().setStorage(options.rootFolder, [logger](QString const& line) {
            if (auto alive = logger.lock())
                alive->log(velmora::logger::WARNING, line.toStdString());
        });
        engine->ais().setLog([logger](std::string const& line) {
            if (auto alive = logger.lock())
                alive->log(velmora::logger::WARNING, line);
        });
        // Own ship's transponder reports her back with what the module last wrote to it.
        engine->ais().setOwnshipTarget(std::make_shared<SimTransponderTarget>(kOwnShipMmsi, motion.ownShip));
        listenAsTransponder(*m_sensors, m_sensors, engine, m_logger);
        // The engine's target alarms, checked every second as the targets move.
        m_targetAlarms = std::make_unique<SimTargetAlarms>(
            m_alerts->alertsManager(),
            std::vector<SimTargetAlarms::Source>{{SimTarget::Ais, engine->ais().book(), engine->ais().properties()},
                                                 {SimTarget::Arpa, engine->arpa().book(), engine->arpa().properties()}});
        m_targetAlarms->start(1000);
        QString error;
        if (options.traffic && !loadTraffic(QStringLiteral(SIM_TRAFFIC), engine->ais().targets(), error, motion))
            m_logger->log(velmora::logger::WARNING, "traffic scenario not loaded: " + error.toStdString());
    }
    offer("radar", ids::kRadar, radar);
    // Entry 6 of the application paths is the data folder.
    radar->setRecordsFolder(QString::fromStdString(m_settings->getApplicationPaths()[6]) + "/RadarRecords");
    m_radar = radar;
    if (options.sail && !options.without.contains(QStringLiteral("radar"))) {
        m_dispatcher->listen(radar);
        radar->start(dispatcher, std::chrono::seconds(2), std::chrono::seconds(1));
    }
}

bool SimBridge::startReplay(QString const& path, double linesPerSecond, QString& error)
{
    m_ship.reset();
    std::weak_ptr<SimLogger> logger = m_logger;
    m_replay = std::make_unique<NmeaReplay>(m_dispatcher, m_sensors, [logger](std::string const& line) {
        if (auto alive = logger.lock())
            alive->log(velmora::logger::WARNING, line);
    });
    if (!m_replay->load(path, error)) {
        m_replay.reset();
        return false;
    }
    m_replay->start(linesPerSecond);
    m_sensors->sensorsPowered();
    return true;
}

void SimBridge::loadSensors()
{
    std::string error;
    if (m_options.rootFolder.isEmpty())
        m_sensors->setSensorConfigs(SimSensorManager::readConfigs(SIM_SENSORS, error));
    else
        m_sensors->useStore(QDir(m_options.rootFolder).filePath("config/sensor_manager/sensors.json").toStdString(),
                            SIM_SENSORS, error);
    if (!error.empty())
        m_logger->log(velmora::logger::ERROR, "sensor manager: " + error);
    // The product family's system log: the lines go to the bridge's log.
    std::weak_ptr<SimLogger> logger = m_logger;
    system_logger::install(std::make_shared<SimSystemLogger>([logger](SimSystemLogger::Line const& line) {
        if (auto alive = logger.lock())
            alive->log(velmora::logger::INFO, "system log: " + line.text);
    }));
}

void SimBridge::readChartStore(std::shared_ptr<SimEncStore> const& store, std::shared_ptr<SimSdkManager> const& engine)
{
    auto const read = [store] {
        seedEncStore(*store, {"Chart1", "OVERVIEW", "OVERVIEW_15", "OVERVIEW_50", "OVERVIEW_RIVER",
                              "razazaz_objects.db3", "OVERVIEW_50m"});
        store->load();
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        read();
        engine->senc().setStore(store);
        return;
    }
    // Reading the cells with GDAL takes a while: the bridge starts meanwhile, and the SENC manager
    // takes the store on the application's thread once it is read (until then it lists the bundled
    // datasets only). The destructor waits for the reader; the receiver goes with the bridge, and
    // with it a hand-over not yet delivered.
    // A host starts the reader after its start-up (BridgeOptions::chartStoreOnRequest): the first
    // read loads GDAL, whose libraries hold the dynamic loader's lock for tens of milliseconds, and
    // every thread the start-up starts and every library it loads meanwhile would wait for them.
    m_chartStoreReceiver = std::make_unique<QObject>();
    m_startChartStoreReader = [this, read, store, weakEngine = std::weak_ptr<SimSdkManager>(engine)] {
        m_chartStoreReader = std::thread([read, store, weakEngine, receiver = m_chartStoreReceiver.get()] {
            read();
            QMetaObject::invokeMethod(receiver, [store, weakEngine] {
                if (std::shared_ptr<SimSdkManager> const alive = weakEngine.lock())
                    alive->senc().setStore(store);
            }, Qt::QueuedConnection);
        });
    };
    if (!m_options.chartStoreOnRequest)
        startChartStoreReading();
}

void SimBridge::startChartStoreReading()
{
    if (std::function<void()> const start = std::exchange(m_startChartStoreReader, {}))
        start();
}

SimBridge::~SimBridge()
{
    if (m_chartStoreReader.joinable())
        m_chartStoreReader.join();
    m_sensors->setSentenceListener({});
    m_dispatcher->stop();
}

template <typename T>
void SimBridge::offer(char const* name, char const* id, std::shared_ptr<T> const& module)
{
    if (!m_options.without.contains(QString::fromLatin1(name)))
        m_modules[id] = module;
}

std::weak_ptr<IBaseInterface> SimBridge::request(std::string const& interfaceId,
                                                 std::string const& requesterId)
{
    m_journal.record("request " + interfaceId + " by " + requesterId);
    auto const found = m_modules.find(interfaceId);
    if (found == m_modules.end())
        return {};
    return found->second;
}

std::vector<std::string> SimBridge::registeredIds() const
{
    std::vector<std::string> idsPresent;
    for (auto const& [id, module] : m_modules)
        idsPresent.push_back(id);
    return idsPresent;
}

} // namespace sim
