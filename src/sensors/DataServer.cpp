/*
 * Sends ship data out through the sensor manager: a one-second timer checks whether a VDR slot is
 * due, and if so takes a screenshot and, when due, a list of the charts in view, and writes both
 * as files to the first enabled VDR sensor; after each kAisInterval it also writes VSD and SSD
 * sentences to every enabled AIS sensor. Written files stay in m_pendingFiles under their message
 * number until setSensorsWriteStatus reports on them; then the file is deleted and the lost-VDR
 * alert is ended or raised. The screenshot is encoded on the thread pool, with m_shotOpen marking
 * the one in flight, and onShotWritten finishes it on this object's thread. As an event filter it
 * turns operator input into EVE sentences for BNWAS sensors, and on request it sends sentences to
 * BAM sensors and AIS text messages.
 */
#include "DataServer.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/GuiShell.h"
#include "sensors/MasterSlaveHandler.h"
#include "settings/SensorSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <kalvrin/nmea/NmeaData.h>
#include <velmora/bam/IAlertManager.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimerEvent>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace velmora::ecs {

using namespace std::chrono;
using namespace velmora::logger;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

namespace {

constexpr char kScreenshotsFolder[] = "/opt/velmora/orvane/var/screenshots";
constexpr char kGpioService[] = "com.velmora.GPIO";
constexpr std::int32_t kLostVdrAlertId = 3002;
constexpr int kChartsMinimumSpacing = 2; // seconds between two chart lists
constexpr std::int64_t kAisInterval = 300; // seconds between two timer-driven VSD/SSD sends
constexpr int kEtaAttribute = 26;
constexpr int kEditionAttribute = 6;
constexpr int kUpdateAttribute = 7;

// The GPIO service's manager interface; made without introspection, so that no call blocks.
class GpioManagerInterface : public QDBusAbstractInterface {
public:
    // The initial availability is taken from isValid in the constructor; after that the service
    // watcher keeps it up to date.
    explicit GpioManagerInterface(QObject* parent)
        : QDBusAbstractInterface(kGpioService, QStringLiteral("/"), "com.velmora.GPIO.Manager",
                                 QDBusConnection::systemBus(), parent)
    {
    }
};

struct ImageFormat {
    char const* extension;
    char const* mimeType;
};

// Codes 1 to 3 pick PNG, BMP and JPEG; any other value, 0 included, gives ".jpg".
ImageFormat imageFormat(int code)
{
    switch (code) {
    case 1:
        return {".png", "image/png"};
    case 2:
        return {".bmp", "image/x-ms-bmp"};
    case 3:
        return {".jpeg", "image/jpeg"};
    default:
        return {".jpg", "image/jpg"};
    }
}

// The ids of the switched-on sensors of one type, in list order.
std::vector<std::string> enabledSensors(velmora::sensors::ISensorManager const& manager, SensorType type)
{
    // The manager is asked again on each call, so a sensor switched on or off counts from the next
    // call.
    std::vector<SensorConfig> configs;
    manager.getSensorConfigs(configs);
    std::vector<std::string> ids;
    for (SensorConfig const& config : configs) {
        if (config.type == type && config.active)
            ids.push_back(config.id);
    }
    return ids;
}

QDateTime utcOf(system_clock::time_point time)
{
    // The milliseconds are kept, so the file names and the Time-ms header carry them.
    return QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(time.time_since_epoch()).count(), Qt::UTC);
}

// A header value without CR, LF or any other control character, which would break the header's
// line structure.
std::string headerValue(std::string const& value)
{
    // Example: "Bridge\r\nA" becomes "BridgeA". Bytes of 0x80 and above are kept, so UTF-8 text
    // passes through unchanged.
    std::string clean;
    std::copy_if(value.begin(), value.end(), std::back_inserter(clean), [](char c) {
        auto const byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
    return clean;
}

// A cell attribute as an integer: 0 when missing or not convertible.
std::int64_t cellNumber(IChartCell const& cell, int attribute)
{
    QVariant value;
    if (!cell.getAttributeValue(attribute, value) || !value.isValid())
        return 0;
    bool ok = false;
    // The integer conversion is tried first; if it fails, a finite double is truncated toward
    // zero, and NaN or infinity gives 0.
    qlonglong const number = value.toLongLong(&ok);
    if (ok)
        return number;
    double const real = value.toDouble(&ok);
    return ok && std::isfinite(real) ? std::int64_t(real) : 0;
}

// The ceiling of a reference-point distance; 0 for NaN.
int ceilingOf(double metres)
{
    // Example: 12.1 m gives 13, and 12.0 m gives 12.
    return std::isnan(metres) ? 0 : int(std::ceil(metres));
}

bool removeFile(std::string const& path)
{
    return QFile::remove(QString::fromStdString(path));
}

} // namespace

// Each accessor reads App when it is called, not at construction, so parts of the application
// created later are still found.
DataServer::DataServer(QObject* parent, Clocks clocks)
    : QObject(parent), m_clocks(std::move(clocks)),
      m_access{[] { return App::GetInstance()->GetSettings(); }, [] { return App::GetInstance()->GetOwnShip(); },
               [] { return App::GetInstance()->GetVoyageProcessor(); },
               [] { return App::GetInstance()->GetMasterSlaveHandler(); },
               [] {
                   gui::GuiShell* gui = App::GetInstance()->GetGui();
                   return gui ? gui->grabScreen() : QImage();
               },
               settings::ChartSceneUpdater::appSceneAccess(),
               [] {
                   gui::GuiShell* gui = App::GetInstance()->GetGui();
                   return gui ? gui->screenGrabber() : std::function<QImage()>();
               }}
{
    // Empty clocks are replaced with the real system and steady clocks, so the rest of the code
    // can call them without checking.
    if (!m_clocks.system)
        m_clocks.system = [] { return system_clock::now(); };
    if (!m_clocks.steady)
        m_clocks.steady = [] { return steady_clock::now(); };
    // All timers start now: the first AIS send waits a full kAisInterval, and the first VDR slot
    // is the next slot boundary after construction.
    m_lastOperatorActionTime = m_clocks.steady();
    m_lastAisTime = m_lastOperatorActionTime;
    m_lastVdrTime = m_clocks.system();
    m_lastChartsTime = m_lastOperatorActionTime;

    // Only this timer's id is handled in timerEvent; it drives both the VDR and the AIS checks.
    m_timerId = startTimer(1000, Qt::CoarseTimer);

    m_gpioWatcher = new QDBusServiceWatcher(kGpioService, QDBusConnection::systemBus(),
                                            QDBusServiceWatcher::WatchForRegistration |
                                                QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    connect(m_gpioWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { m_gpioAvailable = true; });
    connect(m_gpioWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_gpioAvailable = false; });
    m_gpioInterface = new GpioManagerInterface(this);
    // The watcher reports only changes, so the starting value comes from the interface itself.
    m_gpioAvailable = m_gpioInterface->isValid();

    // When the pool task ends, onShotWritten runs on this object's thread and hands the file on.
    connect(&m_shot, &QFutureWatcher<bool>::finished, this, &DataServer::onShotWritten);
}

DataServer::~DataServer()
{
    cleanup();
}

QString DataServer::screenshotsFolder()
{
    return systemPath(QString::fromLatin1(kScreenshotsFolder));
}

void DataServer::cleanup()
{
    // This also runs from the destructor, so a screenshot still in flight is awaited there before
    // its file is removed.
    if (m_shotOpen) {
        // A screenshot being written, or written and not yet handed on, would stay on disk for good.
        m_shot.waitForFinished();
        QFile::remove(m_shotInfo.path);
        m_shotOpen = false;
    }
    // Pending files are deleted even though their write status will never arrive; the same mutex
    // guards every access to m_pendingFiles.
    std::lock_guard lock(m_pendingMutex);
    for (auto const& [number, path] : m_pendingFiles)
        removeFile(path);
    m_pendingFiles.clear();
}

void DataServer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    // On each tick the VDR check comes before the AIS check.
    if (sheduleVDR())
        processVdr();
    processAis();
}

bool DataServer::sheduleVDR() const
{
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    settings::SensorSettings* sensor = settings ? settings->sensorSettings() : nullptr;
    if (!sensor)
        return false;
    using Keys = settings::SensorSettings;
    // The store never holds an interval below 1 s, but the rule divides by it.
    std::int64_t const interval = std::max(1, sensor->getSetting(Keys::VDR_ACTIVE_INTERVAL).toInt());
    std::int64_t const shift = sensor->getSetting(Keys::VDR_START_SHIFT).toInt();
    std::int64_t const last = duration_cast<seconds>(m_lastVdrTime.time_since_epoch()).count();
    // Example: interval 60, shift 10 and last slot 1000 give (990/60)+1=17, so next=10+60*17=1030,
    // and the slot fires once the clock reaches 1030 s. m_lastVdrTime only advances when a
    // screenshot is handed on, so after a failed shot the slot stays due on the following ticks.
    std::int64_t const next = shift + interval * ((last - shift) / interval + 1);
    return duration_cast<seconds>(m_clocks.system().time_since_epoch()).count() >= next;
}

bool DataServer::readVdrSettings()
{
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    settings::SensorSettings* sensor = settings ? settings->sensorSettings() : nullptr;
    if (!sensor)
        return false;
    using Keys = settings::SensorSettings;
    try {
        // The settings are read again at every slot, so a change applies from the next slot; an
        // exception leaves any values already read in place.
        m_imageFormat = sensor->getSetting(Keys::VDR_IMAGE_FORMAT).toInt();
        m_vdrSfi = sensor->getSetting(Keys::VDR_SFI).toString().toStdString();
        m_source = headerValue(sensor->getSetting(Keys::DEVICE_NAME).toString().toStdString());
        m_location = headerValue(sensor->getSetting(Keys::LOCATION).toString().toStdString());
        MasterSlaveHandler* handler = m_access.masterSlave ? m_access.masterSlave() : nullptr;
        // Without a master/slave handler the station counts as active.
        m_isActive = handler ? handler->isMaster() : true;
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "readVdrSettings failed: " << error.what();
        return false;
    }
    return true;
}

QString DataServer::makeVdrOutPath() const
{
    QString const folder = screenshotsFolder();
    // Only the last level of the folder is created; a failed mkdir is not checked here, and the
    // later image save then fails.
    if (!QFileInfo::exists(folder)) {
        QFileInfo const info(folder);
        QDir(info.path()).mkdir(info.fileName());
    }
    // The returned path has no extension: the image extension and ".txt" are added to the same
    // base, so both records of one slot share a name in the UTC form yyMMdd,hhmmss,zzz.
    return folder + QLatin1Char('/') + utcOf(m_clocks.system()).toString(QStringLiteral("yyMMdd,hhmmss,zzz"));
}

bool DataServer::shootScreen(QString& path, std::string& mimeType)
{
    ImageFormat const format = imageFormat(m_imageFormat);
    // The extension is added to the caller's path in place, so the stored Shot holds the full file
    // name.
    path += QLatin1String(format.extension);
    mimeType = format.mimeType;
    // Grabbing the screen waits for the display, and encoding a full-screen image takes longer
    // than a frame: the pool does both where it can grab the screen, and the encoding otherwise.
    if (std::function<QImage()> grabber = m_access.screenGrabber ? m_access.screenGrabber() : nullptr) {
        m_shot.setFuture(QtConcurrent::run([grabber = std::move(grabber), path] {
            QImage const image = grabber();
            return !image.isNull() && image.save(path);
        }));
        m_shotOpen = true;
        return true;
    }
    QImage image;
    try {
        image = m_access.grabScreen ? m_access.grabScreen() : QImage();
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "shootScreen failed: " << error.what();
        return false;
    }
    if (image.isNull())
        return false;
    // The image is captured by value, so the task encodes its own copy.
    m_shot.setFuture(QtConcurrent::run([image, path] { return image.save(path); }));
    m_shotOpen = true;
    return true;
}

void DataServer::processVdr()
{
    try {
        std::shared_ptr<velmora::sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
        if (!manager)
            return;
        std::vector<std::string> const vdrs = enabledSensors(*manager, velmora::sensors::VDR);
        // When no VDR is enabled, the alert is removed rather than raised, since there is no
        // recorder to lose.
        if (vdrs.empty() || vdrs.front().empty()) {
            terminateVdrAlert();
            return;
        }
        std::string const& vdrId = vdrs.front();
        // The result is not checked; if reading fails, the previous values are used.
        readVdrSettings();
        QString const basePath = makeVdrOutPath();
        steady_clock::time_point const now = m_clocks.steady();
        ECS_LOG(TRACE) << "VDR sent";

        // The screenshot of the last slot is still being written: it is this slot's.
        if (!m_shotOpen) {
            // The slot time is taken now, but it becomes m_lastVdrTime only once the file has been
            // handed to the recorder.
            Shot shot{basePath, {}, vdrId, m_clocks.system()};
            if (shootScreen(shot.path, shot.mimeType))
                m_shotInfo = std::move(shot);
        }
        // The chart list is considered on every due slot, whether or not a screenshot was started.
        sendChartsList(manager, vdrId, basePath, now);
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "processVdr failed: " << error.what();
    }
}

void DataServer::onShotWritten()
{
    if (!m_shotOpen)
        return; // removed by the clean-up already
    m_shotOpen = false;
    // A future without a result counts as a failed write, just like a false result.
    bool const written = m_shot.future().resultCount() > 0 && m_shot.result();
    if (!written) {
        ECS_LOG_ERROR(ERROR) << "shootScreen failed: " << m_shotInfo.path;
        QFile::remove(m_shotInfo.path);
        emit screenshotDone(false);
        return;
    }
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager) {
        QFile::remove(m_shotInfo.path);
        emit screenshotDone(false);
        return;
    }
    // The slot time, not the time the write finished, becomes the last VDR time, so the next slot
    // is computed from when the shot was taken.
    sendVdrFile(manager, m_shotInfo.vdrId, m_shotInfo.path.toStdString(), m_shotInfo.mimeType, true);
    m_lastVdrTime = m_shotInfo.slotTime;
    emit screenshotDone(true);
}

void DataServer::sendChartsList(std::shared_ptr<velmora::sensors::ISensorManager> const& manager,
                                std::string const& vdrId, QString const& basePath, steady_clock::time_point now)
{
    // With kChartsMinimumSpacing at 2 s, a list sent at t=100 blocks every call up to and
    // including t=102.
    if (m_lastChartsTime + seconds(kChartsMinimumSpacing) >= now)
        return;
    std::string const text = makeChartsUsedInfo();
    // An unchanged list is sent again only after m_chartsResendInterval; a changed one is sent as
    // soon as the spacing allows.
    if (text == m_lastChartsInfo && m_lastChartsTime + seconds(m_chartsResendInterval) >= now)
        return;
    QString const path = basePath + QLatin1String(".txt");
    QFile file(path);
    bool const written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.flush();
    file.close();
    if (!written) {
        // A file that is not there cannot reach the recorder; the next slot tries again.
        ECS_LOG_ERROR(ERROR) << "Cannot write the chart list " << path;
        QFile::remove(path);
        return;
    }
    sendVdrFile(manager, vdrId, path.toStdString(), "text/plain", false);
    m_lastChartsInfo = text;
    m_lastChartsTime = now;
}

std::string DataServer::makeChartsUsedInfo() const
{
    try {
        gui::GuiShell* gui = m_access.scenes.gui ? m_access.scenes.gui() : nullptr;
        if (!gui) {
            ECS_LOG_ERROR(ERROR) << "gui is nullptr";
            return {};
        }
        IScene* scene = m_access.scenes.sceneItem ? m_access.scenes.sceneItem(QStringLiteral("main")) : nullptr;
        if (!scene) {
            ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
            return {};
        }
        ISDKScene* sdkScene = scene->sdkScene();
        if (!sdkScene) {
            ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
            return {};
        }
        std::shared_ptr<IChartsInView> const info = sdkScene->chartsInView();
        if (!info) {
            ECS_LOG_ERROR(ERROR) << "info is nullptr";
            return {};
        }
        std::vector<QGeoCoordinate> positions;
        ChartCells cells;
        info->list(positions, cells);
        // The text is key=value lines ended by CRLF; cells are numbered from 1, and null cells are
        // skipped without using up a number.
        std::string text = "identifier=VDRI\r\nidentifier.version=1.0\r\n";
        unsigned number = 0;
        for (auto const& cell : cells) {
            if (!cell)
                continue;
            QString name;
            cell->getName(name);
            std::string const prefix = "chart.chart" + std::to_string(++number);
            text += prefix + "=" + name.toStdString() + "\r\n";
            text += prefix + ".edition=" + std::to_string(std::uint32_t(cellNumber(*cell, kEditionAttribute))) + "\r\n";
            text += prefix + ".update=" + std::to_string(std::uint32_t(cellNumber(*cell, kUpdateAttribute))) + "\r\n";
        }
        return text;
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "makeChartsUsedInfo failed: " << error.what();
        return {};
    }
}

std::string DataServer::makeHeader(bool withActive) const
{
    QDateTime const now = utcOf(m_clocks.system());
    std::string header = "VDRI/1.0\r\n";
    header += "Time: " + QLocale::c().toString(now, QStringLiteral("ddd, d MMM yyyy hh:mm:ss")).toStdString() + "\r\n";
    header += "Time-ms: " + now.toString(QStringLiteral("zzz")).toStdString() + "\r\n";
    if (!m_source.empty())
        header += "Source: " + m_source + "\r\n";
    if (!m_location.empty())
        header += "Location: " + m_location + "\r\n";
    if (withActive)
        header += std::string("Active: ") + (m_isActive ? "yes" : "no") + "\r\n";
    // Removes the CRLF after the last line; the Time lines are always present, so the header is
    // never shorter than two characters.
    header.resize(header.size() - 2);
    return header;
}

void DataServer::sendVdrFile(std::shared_ptr<velmora::sensors::ISensorManager> const& manager,
                             std::string const& sensorId, std::string const& path, std::string const& mimeType,
                             bool withActive)
{
    using velmora::sensors::WriteOption;
    velmora::sensors::WriteOptions const options{
        {WriteOption::Binary, true},
        {WriteOption::DestinationSfis, std::vector<std::string>{m_vdrSfi}},
        {WriteOption::MimeType, mimeType},
        {WriteOption::Headers, std::vector<std::string>{makeHeader(withActive)}},
    };
    // Message number 0 means the manager refused the file; any other number is the key under which
    // its write status comes back.
    std::uint64_t const number = manager->writeFile(sensorId, path, options);
    if (number == 0) {
        // The recorder will not get this record: the bridge must hear of it.
        ECS_LOG_ERROR(WARNING) << "VDR file refused by " << sensorId << ": " << path;
        removeFile(path);
        processVdrAlert(false);
        return;
    }
    std::string replaced;
    {
        std::lock_guard lock(m_pendingMutex);
        // If a number still pending is used again for a different path, the older file is deleted
        // so that it does not stay on disk.
        std::string& entry = m_pendingFiles[number];
        if (entry != path)
            replaced.swap(entry);
        entry = path;
    }
    if (!replaced.empty())
        removeFile(replaced);
}

void DataServer::setSensorsWriteStatus(velmora::sensors::SensorWriteStatus const& status)
{
    std::string path;
    {
        std::lock_guard lock(m_pendingMutex);
        // Statuses whose numbers are not pending, such as those for sentences or for files already
        // handled, are ignored and leave the alert alone.
        auto const found = m_pendingFiles.find(status.messageNumber);
        if (found == m_pendingFiles.end())
            return;
        path = found->second;
        m_pendingFiles.erase(found);
    }
    removeFile(path);
    // Every reported file result either ends the lost-VDR alert or raises it.
    processVdrAlert(status.success);
}

void DataServer::processVdrAlert(bool success) const
{
    std::shared_ptr<velmora::bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    if (!alerts)
        return;
    // The same key is built for raise, end and remove, so all three act on one alert.
    auto const key = alerts->createAlertKey(L"", L"lostVDR", kLostVdrAlertId);
    if (success)
        alerts->end(key);
    else
        alerts->raise(key, 0, 1, L"Lost VDR", L"Lost VDR", tr("Lost VDR").toStdWString());
}

void DataServer::terminateVdrAlert() const
{
    std::shared_ptr<velmora::bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    if (alerts)
        alerts->remove(alerts->createAlertKey(L"", L"lostVDR", kLostVdrAlertId));
}

void DataServer::processAis()
{
    steady_clock::time_point const now = m_clocks.steady();
    // The send happens only when strictly more than kAisInterval has passed.
    if (now - m_lastAisTime <= seconds(kAisInterval))
        return;
    // The time advances before the send, so a failed send waits a full interval before the next
    // try.
    m_lastAisTime = now;
    bool const sent = sendDataToAis();
    ECS_LOG(TRACE) << "Ais data sent " << (sent ? "successful" : "failed");
}

bool DataServer::sendDataToAis() const
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensorManager is nullptr";
        return false;
    }
    std::vector<std::string> const ais = enabledSensors(*manager, velmora::sensors::AIS);
    // With no AIS sensor enabled there is nothing to send, and that counts as success.
    if (ais.empty())
        return true;
    settings::Settings* settings = m_access.settings ? m_access.settings() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    settings::VesselSettings* vessel = settings->vesselSettings();
    if (!vessel) {
        ECS_LOG_ERROR(ERROR) << "vessel settings is nullptr";
        return false;
    }
    using Keys = settings::VesselSettings;

    kalvrin::nmea::data::NmeaVSD vsd;
    vsd.talker = "$" + talker;
    vsd.shipType = vessel->getSetting(Keys::SHIP_TYPE).toInt();
    vsd.personsOnBoard = vessel->getSetting(Keys::PEOPLE_ON_BOARD).toInt();
    vsd.navigationalStatus = vessel->getSetting(Keys::NAVIGATION_STATUS).toInt();
    vsd.regionalFlags = 0;
    std::int64_t eta = 0;
    // The processor holds the route from the request on; only a voyage the engine confirmed is
    // announced to the other ships.
    voyage::VoyageProcessor* processor = m_access.voyage ? m_access.voyage() : nullptr;
    if (processor && processor->isVoyageActivated()) {
        if (std::shared_ptr<Route> const route = processor->getVoyage()) {
            if (!route->waypoints.empty())
                vsd.destination = QString::fromStdWString(route->waypoints.back().name).toStdString();
            if (std::shared_ptr<IVoyageParameters> const parameters = processor->lastVoyageParameters()) {
                QVariant value;
                if (parameters->getParameter(kEtaAttribute, value))
                    eta = value.toLongLong();
            }
        }
    }
    // An ETA of 0 means none is known, and the VSD ETA fields keep their defaults.
    if (eta != 0) {
        QDateTime const arrival = QDateTime::fromSecsSinceEpoch(eta, Qt::UTC);
        vsd.etaTime = arrival.toString(QStringLiteral("hhmmss.zz")).toStdString();
        vsd.etaDay = arrival.date().day();
        vsd.etaMonth = arrival.date().month();
    }
    // The larger of the vessel's current draught and the barge's current draught is reported.
    vsd.draught = std::max(vessel->getSetting(Keys::VESSEL_DRAUGHT_CURRENT).toDouble(),
                           vessel->getSetting(Keys::BARGE_DRAUGHT_CURRENT).toDouble());
    std::string const vsdText = vsd.serialize();

    kalvrin::nmea::data::NmeaSSD ssd;
    ssd.talker = "$" + talker;
    ssd.callSign = vessel->getSetting(Keys::CALL_SIGN).toString().toStdString();
    ssd.name = vessel->getSetting(Keys::SHIP_NAME).toString().toStdString();
    if (vessel::OwnShip* ship = m_access.ownShip ? m_access.ownShip() : nullptr) {
        ssd.a = ceilingOf(ship->ccrpA());
        ssd.b = ceilingOf(ship->ccrpB());
        ssd.c = ceilingOf(ship->ccrpC());
        ssd.d = ceilingOf(ship->ccrpD());
    }
    ssd.dte = '1';
    ssd.sourceIdentifier = talker;
    std::string const ssdText = ssd.serialize();
    if (vsdText.empty())
        ECS_LOG_ERROR(ERROR) << "VSD cannot be built from the vessel settings";
    if (ssdText.empty())
        ECS_LOG_ERROR(ERROR) << "SSD cannot be built from the vessel settings";

    // If either sentence cannot be built, the result is false, but the other sentence is still
    // written to each sensor.
    bool allWritten = !vsdText.empty() && !ssdText.empty();
    for (std::string const& id : ais) {
        std::uint64_t const vsdNumber = vsdText.empty() ? 0 : manager->writeSentence(id, vsdText);
        std::uint64_t const ssdNumber = ssdText.empty() ? 0 : manager->writeSentence(id, ssdText);
        if (vsdNumber == 0)
            ECS_LOG(ERROR) << "VSD written error to " << id;
        if (ssdNumber == 0)
            ECS_LOG(ERROR) << "SSD written error to " << id;
        allWritten = allWritten && vsdNumber != 0 && ssdNumber != 0;
        ECS_LOG(TRACE) << "written to " << id << " msg# " << vsdNumber << ", " << ssdNumber;
    }
    return allWritten;
}

void DataServer::sendDataToBam(std::string const& sentence) const
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return;
    for (std::string const& id : enabledSensors(*manager, velmora::sensors::BAM)) {
        std::uint64_t const number = manager->writeSentence(id, sentence);
        if (number != 0)
            ECS_LOG(TRACE) << "written to " << id << " msg# " << number;
        else
            ECS_LOG(ERROR) << "Error written to " << id;
    }
}

bool DataServer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        registerOperatorAction();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DataServer::registerOperatorAction()
{
    steady_clock::time_point const now = m_clocks.steady();
    // Input is reported at most once per m_operatorActionInterval; events inside that window are
    // dropped, not queued.
    if (now - m_lastOperatorActionTime <= seconds(m_operatorActionInterval))
        return;
    m_lastOperatorActionTime = now;
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return;
    for (std::string const& id : enabledSensors(*manager, velmora::sensors::BNWAS)) {
        kalvrin::nmea::data::NmeaEVE eve;
        eve.talker = "$" + talker;
        // Each BNWAS sensor gets a sentence stamped with the current time.
        eve.setTime(m_clocks.system());
        eve.tagCode = m_eveTag;
        eve.description = m_eveText;
        std::string const sentence = eve.serialize();
        if (sentence.empty()) {
            ECS_LOG(ERROR) << "EVE cannot be built with the talker " << talker;
            continue;
        }
        ECS_LOG(TRACE) << "BNWAS: " << sentence;
        std::uint64_t const number = manager->writeSentence(id, sentence);
        if (number == 0)
            ECS_LOG(ERROR) << "Error written BNWAS";
        ECS_LOG(TRACE) << "written to " << id << " msg# " << number;
    }
}

bool DataServer::sendAisTextMessage(std::string const& sensorId, AISChannel channel, bool broadcast,
                                    bool safetyRelated, bool flag, unsigned int mmsi, std::string const& text,
                                    unsigned long& messageNumber, unsigned char& sequentialId) const
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return false;
    std::string sentence;
    if (broadcast) {
        kalvrin::nmea::data::NmeaBBM bbm;
        // The sequential id comes from the freshly made sentence object and is passed back to the
        // caller with the message number.
        sequentialId = bbm.sequentialId;
        bbm.talker = "!" + talker;
        bbm.channel = int(channel);
        // Broadcasts use AIS message 14 for safety-related text and 8 otherwise; addressed
        // messages below use 12 and 6.
        bbm.messageId = safetyRelated ? 14 : 8;
        bbm.text = text;
        sentence = bbm.serialize();
    } else {
        kalvrin::nmea::data::NmeaABM abm;
        sequentialId = abm.sequentialId;
        abm.talker = "!" + talker;
        abm.channel = int(channel);
        abm.messageId = safetyRelated ? 12 : 6;
        abm.mmsi = mmsi;
        abm.encapsulated = flag;
        abm.text = text;
        sentence = abm.serialize();
    }
    if (sentence.empty())
        return false;
    // A message number of 0 means the sentence was not accepted, and the call reports failure.
    messageNumber = manager->writeSentence(sensorId, sentence);
    return messageNumber != 0;
}

} // namespace velmora::ecs
