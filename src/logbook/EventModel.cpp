/*
 * Keeps the logbook's event marks as a table and adds new ones in a chain that moves between
 * threads. addEventMark fixes the time on the GUI thread, and a pool task reads own ship and
 * checks the store. drawAndShoot then runs on the GUI thread: it puts the mark on the chart and,
 * if the setting asks for it, recentres the scene for a screenshot. A second pool task inserts the
 * record and removes the drawn mark if that fails. External dependencies come through the Services
 * callbacks, which appServices binds to the application object, and old screenshots are purged
 * when the model is built.
 */
#include "EventModel.h"
#include "StandartPositionModel.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/EchoSounderDiagramModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// The root-relative screenshot folder. Records store paths under this prefix, and the machine's
// copy of the folder is reached through systemPath.
constexpr char kScreenshotFolder[] = "/opt/velmora/orvane/var/screenshots/";
// The file-name stem of a screenshot. deleteMarksOlderThan90Days only matches names of this shape.
constexpr char kScreenshotTimeFormat[] = "dd_MM_yyyy_hh_mm_ss";
constexpr int kEventColumnCount = 5;
// Converts metres per second to knots. markOf divides by it and cellText multiplies by it.
constexpr double kKnotsPerMetreSecond = 1.944;
constexpr std::size_t kShortNameLength = 8;

// Only date/time and coordinates start visible. setColumnVisibility overwrites these keys or adds
// new ones.
QVariantMap defaultEventColumns()
{
    return {{QStringLiteral("dateTime"), true},      {QStringLiteral("timeZone"), false},
            {QStringLiteral("coords"), true},        {QStringLiteral("cog"), false},
            {QStringLiteral("sog"), false},          {QStringLiteral("hdt"), false},
            {QStringLiteral("number"), false},       {QStringLiteral("wingRot"), false},
            {QStringLiteral("circulation"), false},  {QStringLiteral("rotation"), false},
            {QStringLiteral("hdop"), false},         {QStringLiteral("depth"), false},
            {QStringLiteral("modeIndicator"), false}};
}

bool isNotAvailable(double value)
{
    constexpr double kMissing = LogRecordOperationalMark::kNotAvailable;
    // Matches the missing marker within a relative tolerance of 1e-12 times the marker, not by
    // exact equality.
    return std::abs(value - kMissing) <= 1e-12 * kMissing;
}

QString oneDecimal(double value)
{
    // Fixed notation with one decimal, so 12.34 becomes "12.3".
    return QString::number(value, 'f', 1);
}

// The current time as a store update stamps it: UTC milliseconds and the standard zone offset.
struct Stamp {
    // Milliseconds since the epoch, in UTC.
    std::int64_t ms;
    // Zone offset in minutes.
    std::int32_t zone;
};

std::int32_t standardOffsetMinutes(QDateTime const& utc)
{
    // standardTimeOffset leaves daylight saving out and counts seconds, so 10800 becomes 180
    // minutes.
    return std::int32_t(QTimeZone::systemTimeZone().standardTimeOffset(utc) / 60);
}

Stamp stampNow(QDateTime const& utc)
{
    return {utc.toMSecsSinceEpoch(), standardOffsetMinutes(utc)};
}

std::optional<std::string> utf8(std::optional<QString> const& text)
{
    // An empty optional stays empty instead of becoming an empty string.
    return text ? std::optional<std::string>(text->toUtf8().toStdString()) : std::nullopt;
}

QString fromUtf8(std::optional<std::string> const& text)
{
    // An empty optional gives an empty QString. The size is passed explicitly, so the text does
    // not depend on a terminator.
    return text ? QString::fromUtf8(text->data(), int(text->size())) : QString();
}

QString withSlash(QString folder)
{
    // Adding the slash lets a file name be appended to the folder directly.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

EventModel::Services EventModel::appServices()
{
    Services services;
    // Runs on the pool thread and returns false when the application has no own ship.
    services.readOwnShip = [](OwnShipReading& reading) {
        App* app = App::GetInstance();
        vessel::OwnShip* ship = app->GetOwnShip();
        if (!ship)
            return false;
        reading.position = ship->position();
        reading.cog = ship->cog();
        reading.sog = ship->sog();
        reading.hdop = ship->hdop();
        reading.hdg = ship->hdg();
        reading.gnssMode = ship->gnssModeIndicator();
        // Depth stays NaN when there is no echo sounder model, and markOf then leaves the record's
        // depth empty.
        reading.depth = std::numeric_limits<double>::quiet_NaN();
        GuiShell* gui = app->GetGui();
        if (gui && gui->echoSounderDiagramModel)
            reading.depth = gui->echoSounderDiagramModel->getDepthFromVibrator();
        return true;
    };
    services.scenes = settings::ChartSceneUpdater::appSceneAccess();
    // Shared by both settings getters. It logs each time the settings object is absent.
    auto const settingsStore = []() -> settings::Settings* {
        settings::Settings* settings = App::GetInstance()->GetSettings();
        if (!settings)
            ECS_LOG_ERROR(ERROR) << "settings nullptr";
        return settings;
    };
    services.chartSettings = [settingsStore]() -> settings::ChartSettings* {
        settings::Settings* settings = settingsStore();
        return settings ? settings->chartSettings() : nullptr;
    };
    services.ecsSettings = [settingsStore]() -> settings::EcsSettings* {
        settings::Settings* settings = settingsStore();
        return settings ? settings->ecsSettings() : nullptr;
    };
    services.message = [](QString const& text, int seconds) {
        if (GuiShell* gui = App::GetInstance()->GetGui())
            gui->addMessage(text, seconds);
        else
            ECS_LOG_ERROR(ERROR) << "gui is nullptr";
    };
    services.shootScreen = [](QString const& file) {
        GuiShell* gui = App::GetInstance()->GetGui();
        // Returns false when there is no GUI, so shootAndInsert logs a failure and inserts the
        // record without a path.
        return gui && gui->shootScreen(file);
    };
    services.nowUtc = [] { return QDateTime::currentDateTimeUtc(); };
    return services;
}

EventModel::EventModel(QObject* parent, Services services)
    : LogbookTable(
          QStringLiteral("EventModel refresh"),
          [](ILogBook& store, LogbookRequest const& request, std::vector<LogRecordOperationalMark>& out) {
              // The store reports a count, but it is discarded; only the rows in out are used.
              std::uint64_t count = 0;
              return store.getOperationalMarks(request.from, request.to, out, count);
          },
          parent),
      m_services(std::move(services)), m_visibilityColumns(defaultEventColumns()),
      m_screenshotFolder(withSlash(systemPath(QString::fromLatin1(kScreenshotFolder))))
{
    // Runs on the constructing thread before the model is used, and takes time in proportion to
    // the number of files in the folder.
    deleteMarksOlderThan90Days(m_screenshotFolder, QDate::currentDate());
}

EventModel::~EventModel()
{
    // The pool is waited for first because its tasks capture this and queue calls back to it. They
    // must finish before the base's workers are stopped and the object goes.
    m_pool.waitForDone();
    stopWorkers();
}

int EventModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kEventColumnCount;
}

QVariant EventModel::data(QModelIndex const& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return cellText(records()[std::size_t(index.row())], role);
}

QVariant EventModel::cellText(LogRecordOperationalMark const& record, int role)
{
    // Gives "N/D" for an empty optional and otherwise formats the value.
    auto const orNd = [](auto const& value, auto format) -> QVariant {
        return value ? QVariant(format(*value)) : QVariant(tr("N/D"));
    };
    auto const integerOneDecimal = [](std::int32_t value) { return oneDecimal(double(value)); };
    switch (role) {
    case NameRole: return fromUtf8(record.name);
    case DateTimeRole:
        // Shown in local time with the operator's date pattern followed by the time of day.
        return QDateTime::fromMSecsSinceEpoch(record.time, Qt::LocalTime).toString(settings::EcsSettings::operatorDatePattern() + QStringLiteral(" hh:mm:ss"));
    case TimeZoneRole: return timeZoneText(record.timeZoneOffset);
    case LatRole: return isNotAvailable(record.latitude) ? tr("N/D") : ecsUtils::latToStr(record.latitude);
    case LonRole: return isNotAvailable(record.longitude) ? tr("N/D") : ecsUtils::lonToStr(record.longitude);
    case CogRole: return oneDecimal(record.cog);
    // Speed is stored in m/s and shown in knots: 5.0 × 1.944 = 9.72 → "9.7". NaN gives the number
    // -1, not text.
    case SogRole: return std::isnan(record.sog) ? QVariant(-1) : QVariant(oneDecimal(record.sog * kKnotsPerMetreSecond));
    case HdtRole: return orNd(record.hdg, oneDecimal);
    case NumberRole: return QVariant::fromValue(std::uint32_t(record.number));
    case WingRotRole: return orNd(record.wingRot, integerOneDecimal);
    case CirculationRole: return orNd(record.circulation, integerOneDecimal);
    // A missing rotation gives -1, not the "N/D" used by the other optional fields.
    case RotationRole: return record.rotation ? QVariant(integerOneDecimal(*record.rotation)) : QVariant(-1);
    // This checks the marker by exact equality, unlike the latitude and longitude checks.
    case HdopRole: return record.hdop == LogRecordOperationalMark::kNotAvailable ? tr("N/D") : oneDecimal(record.hdop);
    case DepthRole: return orNd(record.depth, oneDecimal);
    case ModeIndicatorRole: return modeText(record.gnssMode);
    default: return {};
    }
}

QString EventModel::modeText(std::int32_t mode)
{
    // The track's texts; a mark shows "not valid", "estimated" and unknown letters as N/D.
    QString const text = mode == 'V' || mode == 'e' ? QString() : StandartPositionModel::navModeText(mode);
    // navModeText's empty result for a letter it does not know also becomes N/D.
    return text.isEmpty() ? tr("N/D") : text;
}

QHash<int, QByteArray> EventModel::roleNames() const
{
    return {{NameRole, "nameRole"},
            {DateTimeRole, "dateTimeRole"},
            {TimeZoneRole, "timeZoneRole"},
            {LatRole, "latRole"},
            {LonRole, "lonRole"},
            {CogRole, "cogRole"},
            {SogRole, "sogRole"},
            {HdtRole, "hdtRole"},
            {NumberRole, "numberRole"},
            {WingRotRole, "wingRotRole"},
            {CirculationRole, "circulationRole"},
            {RotationRole, "rotationRole"},
            {HdopRole, "hdopRole"},
            {DepthRole, "depthRole"},
            {ModeIndicatorRole, "modeIndicatorRole"}};
}

LogRecordOperationalMark EventModel::markOf(OwnShipReading const& ship, QDateTime const& utc, QString const& datePattern)
{
    LogRecordOperationalMark record;
    record.time = utc.toMSecsSinceEpoch();
    record.timeZoneOffset = standardOffsetMinutes(utc);
    record.recordId = 0;
    record.number = 0;
    // The store numbers the mark only when it is inserted, after it is drawn: a name from the
    // local time of the press keeps the chart and the logbook from showing a nameless mark.
    record.name = tr("Event %1").arg(utc.toLocalTime().toString(datePattern + QStringLiteral(" HH:mm:ss"))).toStdString();
    record.latitude = ship.position.latitude();
    record.longitude = ship.position.longitude();
    record.cog = ship.cog;
    record.hdop = ship.hdop;
    // The reading is in knots and is stored in m/s: 9.72 / 1.944 = 5.0.
    record.sog = ship.sog / kKnotsPerMetreSecond;
    // A NaN heading leaves hdg empty, so the table shows N/D.
    if (!std::isnan(ship.hdg))
        record.hdg = ship.hdg;
    static constexpr char kStoredModes[] = "ADEFMNPRSV";
    // The range check comes first because strchr with code 0 would match the string's terminator
    // and report a hit.
    bool const known = ship.gnssMode > 0 && ship.gnssMode < 128
                       && std::strchr(kStoredModes, char(ship.gnssMode)) != nullptr;
    // A code outside the stored letters is kept as kNoGnssMode.
    record.gnssMode = known ? ship.gnssMode : kNoGnssMode;
    if (!std::isnan(ship.depth))
        record.depth = ship.depth;
    return record;
}

QString EventModel::shortName(QString const& name)
{
    // "Event 1" has 7 characters and is returned unchanged. "Event 12" has 8 and becomes "Event
    // 12...".
    if (std::size_t(name.size()) < kShortNameLength)
        return name;
    return name.left(int(kShortNameLength)) + QStringLiteral("...");
}

QString EventModel::screenshotFile(QString const& folder, QDateTime const& utc)
{
    // Converting to UTC makes the name independent of the time spec of the QDateTime passed in.
    QString const stem = withSlash(folder) + utc.toUTC().toString(QLatin1String(kScreenshotTimeFormat));
    QString file = stem + QStringLiteral(".png");
    // isSymLink catches a dangling link that exists() reports as absent, so no link is written
    // through. If stem.png and stem_2.png exist, the result is stem_3.png.
    for (int n = 2; QFileInfo::exists(file) || QFileInfo(file).isSymLink(); ++n)
        file = stem + QStringLiteral("_%1.png").arg(n);
    return file;
}

void EventModel::deleteMarksOlderThan90Days(QString const& folder, QDate const& today)
{
    QDir const dir(folder);
    if (!dir.exists())
        return;
    // The optional "_n" group also matches the suffixed names that screenshotFile makes. Files
    // with any other name are left alone.
    static QRegularExpression const kScreenshotName(
        QStringLiteral("^\\d{2}_\\d{2}_\\d{4}_\\d{2}_\\d{2}_\\d{2}(_\\d+)?\\.png$"));
    for (QFileInfo const& file : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (file.isSymLink() || !kScreenshotName.match(file.fileName()).hasMatch())
            continue;
        // daysTo counts midnights. A file last modified 90 days before today is kept, and one
        // modified 91 days before is deleted.
        if (file.lastModified().date().daysTo(today) <= kKeptScreenshotDays)
            continue;
        // A failed delete is logged, and the loop goes on to the next file.
        if (!QFile::remove(file.absoluteFilePath()))
            ECS_LOG_ERROR(ERROR) << "failed to delete screenshot" << file.absoluteFilePath().toStdString();
    }
}

QString EventModel::screenshotUrl(QString const& path) const
{
    if (path.isEmpty())
        return {};
    // The record names the file from the root of the system (what the logbook's export shows).
    QString const machinePath = systemPath(path);
    QFileInfo const file(machinePath);
    // A link is refused even when it points into the screenshot folder.
    if (file.isSymLink())
        return {};
    QString const folder = QFileInfo(m_screenshotFolder).canonicalFilePath();
    QString const canonical = file.canonicalFilePath();
    // The canonical folder is empty when the folder does not exist. The parent must equal the
    // folder exactly, so files in subfolders are refused too.
    if (folder.isEmpty() || canonical.isEmpty() || !file.isFile() || QFileInfo(canonical).absolutePath() != folder)
        return {};
    return QStringLiteral("file:") + machinePath;
}

// Adding a mark: own ship and the store's state on the pool, then drawing and the screenshot on the GUI
// thread, then the insert on the pool again.
void EventModel::addEventMark()
{
    // The mark's time is the moment of the press, taken on the GUI thread. A test can replace
    // nowUtc.
    QDateTime const utc = m_services.nowUtc ? m_services.nowUtc() : QDateTime::currentDateTimeUtc();
    // Read here because markOf runs on the pool, and the pattern must be read on the GUI thread.
    QString const datePattern = settings::EcsSettings::operatorDatePattern();
    m_pool.start([this, utc, datePattern] { readOwnShipAndGo(utc, datePattern); });
}

void EventModel::readOwnShipAndGo(QDateTime utc, QString datePattern)
{
    OwnShipReading ship;
    // Each failed check logs and ends the chain silently. Only an invalid position reaches the
    // operator as a message.
    if (!m_services.readOwnShip || !m_services.readOwnShip(ship)) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "External logbook is nullptr";
        return;
    }
    if (!m_services.scenes.gui || !m_services.scenes.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    if (!store->isOpen()) {
        ECS_LOG_ERROR(ERROR) << "Logbook database is not open";
        return;
    }
    if (!ship.position.isValid()) {
        ECS_LOG_ERROR(ERROR) << "Coordinates invalid";
        // The message goes through a queued call so that it is shown on the GUI thread.
        QMetaObject::invokeMethod(
            this, [this] { showMessage(tr("Event was not added.\nCoordinates missed")); }, Qt::QueuedConnection);
        return;
    }
    LogRecordOperationalMark const record = markOf(ship, utc, datePattern);
    // The record and the time are copied into the queued lambda, so nothing on the pool thread is
    // shared with it.
    QMetaObject::invokeMethod(
        this, [this, record, utc] { drawAndShoot(record, utc); }, Qt::QueuedConnection);
}

void EventModel::drawAndShoot(LogRecordOperationalMark record, QDateTime utc)
{
    settings::ChartSettings* chart = m_services.chartSettings ? m_services.chartSettings() : nullptr;
    if (!chart) {
        ECS_LOG_ERROR(ERROR) << "chartSettings nullptr";
        return;
    }
    // Turns the chart's event layer on so that the new mark is visible.
    chart->setSetting(settings::ChartSettings::EVENTS, true, true);
    // The mark is drawn before the record exists, and insertFailed removes it if the insert fails.
    // The return value is ignored.
    addMarkToSdk(record);
    settings::EcsSettings* ecs = m_services.ecsSettings ? m_services.ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecsSettings nullptr";
        // From here on, every early exit still inserts the record. Only a missing chart settings
        // object drops the mark entirely.
        insert(record);
        return;
    }
    if (!ecs->getSetting(settings::EcsSettings::EVENT_MARKS_SAVE_SCREENSHOT).toBool()) {
        insert(record);
        return;
    }
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_services.scenes);
    if (!scene) {
        insert(record);
        return;
    }
    // The screenshot shows the mark; the officer's view comes back once it is taken.
    QGeoCoordinate viewed;
    // If getCenter fails, viewed stays invalid and the officer's view is not restored.
    if (!scene->getCenter(viewed))
        viewed = QGeoCoordinate();
    scene->setCenter(QGeoCoordinate(record.latitude, record.longitude));
    // The grab waits kScreenshotPauseMs (500 ms) after recentring. The lambda holds copies of the
    // record, the time and the saved centre.
    QTimer::singleShot(kScreenshotPauseMs, this, [this, record, utc, viewed] {
        shootAndInsert(record, utc);
        if (!viewed.isValid())
            return;
        // The main scene is looked up again, because it can change during the pause.
        if (ISDKScene* main = settings::ChartSceneUpdater::mainScene(m_services.scenes))
            main->setCenter(viewed);
    });
}

void EventModel::shootAndInsert(LogRecordOperationalMark record, QDateTime utc)
{
    // mkpath also creates any missing parent folders.
    if (!QFileInfo::exists(m_screenshotFolder))
        QDir().mkpath(m_screenshotFolder);
    QString const file = screenshotFile(m_screenshotFolder, utc);
    // Named from the root of the system, as the record is read on the bridge and in the logbook's
    // export: never where this machine keeps the system.
    if (m_services.shootScreen && m_services.shootScreen(file))
        record.screenshotPath = (QLatin1String(kScreenshotFolder) + QFileInfo(file).fileName()).toUtf8().toStdString();
    else
        ECS_LOG_ERROR(ERROR) << "failed to make screenshot";
    // The record is inserted whether or not the shot succeeded; without a shot it has no
    // screenshotPath.
    insert(record);
}

void EventModel::insert(LogRecordOperationalMark record)
{
    // The store is accessed on the pool thread, and both outcomes are queued back to the GUI
    // thread.
    m_pool.start([this, record] {
        std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
        if (store && store->insertOperationalMark(record)) {
            QMetaObject::invokeMethod(this, [this] { showMessage(tr("Added event")); }, Qt::QueuedConnection);
            return;
        }
        ECS_LOG_ERROR(ERROR) << "insert failed";
        QMetaObject::invokeMethod(this, [this, record] { insertFailed(record); }, Qt::QueuedConnection);
    });
}

void EventModel::insertFailed(LogRecordOperationalMark const& record)
{
    // The mark drawn before the insert would stand on the chart without a record behind it.
    if (auto* layer = logbookLayer<IEventMarksLayer>(m_services.scenes, kEventMarksLayer))
        layer->removeMark(record);
    showMessage(tr("Event was not added."));
}

void EventModel::showMessage(QString const& text)
{
    // With no message callback, messages are silently dropped.
    if (m_services.message)
        m_services.message(text, kMessageSeconds);
}

bool EventModel::addMarkToSdk(LogRecordOperationalMark const& record)
{
    auto* layer = logbookLayer<IEventMarksLayer>(m_services.scenes, kEventMarksLayer);
    return layer && layer->addMark(record);
}

bool EventModel::updateSdkMark(LogRecordOperationalMark const& record)
{
    auto* layer = logbookLayer<IEventMarksLayer>(m_services.scenes, kEventMarksLayer);
    return layer && layer->updateMark(record);
}

LogRecordOperationalMark const* EventModel::row(int row) const
{
    // A bounds check for the public accessors. The pointer stays valid only until the records
    // change.
    if (row < 0 || std::size_t(row) >= records().size())
        return nullptr;
    return &records()[std::size_t(row)];
}

void EventModel::centerByMark(int row)
{
    LogRecordOperationalMark const* mark = this->row(row);
    if (!mark)
        return;
    if (ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_services.scenes))
        scene->setCenter(QGeoCoordinate(mark->latitude, mark->longitude));
}

QString EventModel::getScreenshotPath(int row)
{
    LogRecordOperationalMark const* mark = this->row(row);
    return mark ? fromUtf8(mark->screenshotPath) : QString();
}

QString EventModel::getMarkDescription(int row)
{
    LogRecordOperationalMark const* mark = this->row(row);
    return mark ? fromUtf8(mark->description) : QString();
}

QString EventModel::getMarkShortName(int row)
{
    LogRecordOperationalMark const* mark = this->row(row);
    return mark ? shortName(fromUtf8(mark->name)) : QString();
}

bool EventModel::setMarkName(int row, QString name)
{
    // Changes only the name. The description passes as nullopt and keeps its current value.
    return updateRow(row, std::move(name), std::nullopt);
}

bool EventModel::setMarkDescription(int row, QString description)
{
    return updateRow(row, std::nullopt, std::move(description));
}

bool EventModel::updateRow(int row, std::optional<QString> name, std::optional<QString> description)
{
    if (!this->row(row))
        return false;
    std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "update failed";
        return false;
    }
    LogRecordOperationalMark& mark = editableRecords()[std::size_t(row)];
    Stamp const now = stampNow(m_services.nowUtc ? m_services.nowUtc() : QDateTime::currentDateTimeUtc());
    // A field passed as nullopt keeps the row's current value, so the store always receives both
    // fields.
    std::optional<std::string> const newName = name ? utf8(name) : mark.name;
    std::optional<std::string> const newDescription = description ? utf8(description) : mark.description;
    // The store may rewrite recordId. It is copied into the row only after a successful update.
    std::uint64_t recordId = mark.recordId;
    // The store is updated first, and the cached row changes only if that succeeds.
    if (!store->updateOperationalMark(now.ms, now.zone, mark.number, newName, newDescription, recordId)) {
        ECS_LOG_ERROR(ERROR) << "update failed";
        return false;
    }
    mark.recordId = recordId;
    mark.name = newName;
    mark.description = newDescription;
    emit dataChanged(index(row, 0), index(row, kEventColumnCount - 1), {NameRole});
    // true needs both the store update and the chart layer update. false can mean the store has
    // already changed.
    return updateSdkMark(mark);
}

// Addresses a mark by its number, not by its row, and does not touch the cached rows. The chart
// gets the record re-read from the store.
bool EventModel::updateMark(int number, QString name, QString text)
{
    std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "update failed";
        return false;
    }
    Stamp const now = stampNow(m_services.nowUtc ? m_services.nowUtc() : QDateTime::currentDateTimeUtc());
    // The record id that the update writes back is ignored here.
    std::uint64_t scratchId = 0;
    if (!store->updateOperationalMark(now.ms, now.zone, number, utf8(name), utf8(text), scratchId)) {
        ECS_LOG_ERROR(ERROR) << "update failed";
        return false;
    }
    LogRecordOperationalMark stored;
    if (!store->getOperationalMarkByNumber(number, stored)) {
        ECS_LOG_ERROR(ERROR) << "update failed";
        return false;
    }
    return updateSdkMark(stored);
}

void EventModel::setColumnVisibility(QString column, bool visible)
{
    // QVariantMap::insert replaces the value of an existing key and adds a key it does not know.
    m_visibilityColumns.insert(column, visible);
    emit visibilityColumnsChanged();
}

void EventModel::setObjectsVisibility(bool visible)
{
    if (visible == m_objectsVisible)
        return;
    m_objectsVisible = visible;
    auto* layer = logbookLayer<IEventMarksLayer>(m_services.scenes, kEventMarksLayer);
    // The rows are copied at the time of the call, so the worker never sees later changes. shown
    // false passes an empty vector, which clears the marks; with no layer the worker returns
    // false.
    startShowWorker(QStringLiteral("EventModel show"), [layer, rows = records()](bool shown) {
        if (!layer)
            return false;
        layer->setMarks(shown ? rows : std::vector<LogRecordOperationalMark>{});
        return true;
    });
}

} // namespace velmora::ecs::gui
