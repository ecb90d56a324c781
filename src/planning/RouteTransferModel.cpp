/*
 * Keeps the lists of routes sent to and received from other bridge workstations and drives the
 * exchange through the route sensor. Sending spools an RTZ or RTZP file and writes it to each
 * receiver; the write status triggers an RRT announcement, and RRT answers update the sent
 * entries. Unanswered sent entries time out on a timer. Received files are first listed from their
 * binary events; an RRT announcement with a matching block id then copies the file into the
 * received folder, reads its version and answers Pending. The officer's accept or reject imports
 * or drops the file and answers again. Both lists are kept newest-first, persisted as JSON, and
 * one of them is shown as a table chosen by isReceivedPage.
 */
#include "RouteTransferModel.h"

#include "RoutesListModel.h"
#include "core/CheckedSave.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/GuiShell.h"
#include "core/GuardedPaths.h"
#include "core/JsonFile.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <kalvrin/nmea/NmeaData.h>
#include <velmora/routes/IRoutes.h>
#include <velmora/sensors/ISensorManager.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <filesystem>

using namespace velmora::logger;
using velmora::sensors::MEIProperty;
using velmora::sensors::WriteOption;
using velmora::sensors::WriteOptions;
using kalvrin::nmea::data::NmeaRRT;

namespace velmora::ecs::gui {

namespace {

// Far more than the lists of routes sent and received hold.
constexpr qint64 kMaxListBytes = 16 << 20;

// Every route name conversion between std::wstring and Qt or UTF-8 goes through here, so entries
// and RRT fields are compared in the same encoding.
QString transferText(std::wstring const& wide)
{
    return QString::fromStdWString(wide);
}

std::string utf8(std::wstring const& wide)
{
    return transferText(wide).toStdString();
}

// "N" and the block number in lower-case hexadecimal.
std::string blockIdOf(unsigned int block)
{
    // Example: block 26 gives "N1a". Received entries store this form and announcements are
    // matched against it.
    return "N" + QString::number(block, 16).toStdString();
}

QString localTime(qint64 seconds)
{
    // Time of day first, then the operator's date pattern, in local time.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("hh:mm:ss ")
                                                           + settings::EcsSettings::operatorDatePattern());
}

// The talker field of this workstation's sentences: "$" and the first two letters of its SFI.
std::string talkerOf(sensors::ISensorManager const& manager)
{
    // Takes the first two characters of the own SFI, or fewer if the SFI is shorter.
    return "$" + manager.getOwnSfi().substr(0, 2);
}

// A route file delivered by the network is taken only when it is a regular file (no link) of at
// most the reader's size.
bool isAcceptableFile(QString const& path, QString& reason)
{
    QFileInfo const file(path);
    // Links are refused even when they point at a regular file, so a delivered path cannot
    // redirect the reader elsewhere.
    if (file.isSymLink() || !file.isFile()) {
        reason = QStringLiteral("not a regular file");
        return false;
    }
    if (file.size() > RouteTransferModel::kMaxRouteFileBytes) {
        reason = QStringLiteral("larger than %1 bytes").arg(RouteTransferModel::kMaxRouteFileBytes);
        return false;
    }
    return true;
}

RouteTransferModel::Access transferAccess()
{
    RouteTransferModel::Access access;
    access.gui = [] { return App::GetInstance()->GetGui(); };
    access.sensorManager = [] { return App::GetInstance()->getSensorManager(); };
    access.databaseManager = [] { return App::GetInstance()->getRoutesDatabaseManager(); };
    access.routes = [] { return App::GetInstance()->GetRoutes(); };
    access.voyageProcessor = [] { return App::GetInstance()->GetVoyageProcessor(); };
    access.applicationDataPath = [] {
        settings::Settings* const settings = App::GetInstance()->GetSettings();
        // An empty path makes initialize fail, which then leaves the lists unread.
        return settings ? QString::fromStdString(settings->getAppPaths()[4]) : QString();
    };
    access.sentRoutesFolder = [] { return systemPath(QLatin1String(RouteTransferModel::kSentRoutesFolder)); };
    access.receivedRoutesFolder = [] {
        return systemPath(QLatin1String(RouteTransferModel::kReceivedRoutesFolder));
    };
    // The workstations are known above this layer: the composition root hands them in.
    access.workstationSfis = [] { return QStringList(); };
    access.secondsSinceEpoch = [] { return QDateTime::currentSecsSinceEpoch(); };
    return access;
}

} // namespace

RouteTransferModel::RouteTransferModel(QObject* parent)
    : QAbstractTableModel(parent), m_access(transferAccess()), m_replyTimer(new QTimer(this))
{
    m_replyTimer->setObjectName(QStringLiteral("replyTimer"));
    m_replyTimer->setInterval(kReplyCheckMs);
    connect(m_replyTimer, &QTimer::timeout, this, &RouteTransferModel::checkForRepliesTimeout);
}

void RouteTransferModel::setAccess(Access access)
{
    // Empty fields fall back to the defaults, so callers may replace only the collaborators they
    // need.
    Access const defaults = transferAccess();
    auto keep = [](auto& field, auto const& fallback) {
        if (!field)
            field = fallback;
    };
    keep(access.gui, defaults.gui);
    keep(access.sensorManager, defaults.sensorManager);
    keep(access.databaseManager, defaults.databaseManager);
    keep(access.routes, defaults.routes);
    keep(access.voyageProcessor, defaults.voyageProcessor);
    keep(access.applicationDataPath, defaults.applicationDataPath);
    keep(access.sentRoutesFolder, defaults.sentRoutesFolder);
    keep(access.receivedRoutesFolder, defaults.receivedRoutesFolder);
    keep(access.workstationSfis, defaults.workstationSfis);
    keep(access.secondsSinceEpoch, defaults.secondsSinceEpoch);
    m_access = std::move(access);
}

// These accessors resolve the collaborator on each call, so results may be null and every caller
// checks them.
std::shared_ptr<sensors::ISensorManager> RouteTransferModel::sensorManager() const
{
    return m_access.sensorManager();
}

std::shared_ptr<IRoutesDatabaseManager> RouteTransferModel::databaseManager() const
{
    return m_access.databaseManager();
}

Routes* RouteTransferModel::routes() const
{
    return m_access.routes();
}

GuiShell* RouteTransferModel::gui() const
{
    return m_access.gui();
}

voyage::VoyageProcessor* RouteTransferModel::voyageProcessor() const
{
    return m_access.voyageProcessor();
}

QString RouteTransferModel::sentFolder() const
{
    return m_access.sentRoutesFolder();
}

QString RouteTransferModel::receivedFolder() const
{
    return m_access.receivedRoutesFolder();
}

qint64 RouteTransferModel::now() const
{
    return m_access.secondsSinceEpoch();
}

// ---- start-up and the list files

bool RouteTransferModel::initialize()
{
    // The list files live in "routes_plugin" under this path, separate from the spool folders
    // holding route files.
    QString const dataPath = m_access.applicationDataPath();
    if (dataPath.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    m_folder = dataPath + QLatin1String("/routes_plugin");
    if (!QDir().mkpath(m_folder))
        ECS_LOG_ERROR(ERROR) << "cannot create " << m_folder;
    // Both lists are loaded before the timer starts, so the first time-out check sees the saved
    // sent entries.
    readJson(true);
    readJson(false);
    // UniqueConnection keeps a repeated initialize from showing each message twice.
    if (GuiShell* const shell = gui(); shell && shell->routesListModel)
        connect(this, &RouteTransferModel::showInfo, shell->routesListModel, &RoutesListModel::showInfo,
                Qt::UniqueConnection);
    m_replyTimer->start();
    // Restores the waiting flag from received entries that were still pending at the last save.
    checkForWaitingRoutes();
    return true;
}

QString RouteTransferModel::listFile(bool received) const
{
    return m_folder + (received ? QLatin1String("/receivedRoutes.json") : QLatin1String("/sentRoutes.json"));
}

bool RouteTransferModel::readJson(bool received)
{
    QString const path = listFile(received);
    // A list refused (named in the log) reads as no list of routes, as a damaged one.
    QByteArray bytes;
    // Only an empty folder or a missing file returns false and keeps the list in memory; any other
    // read failure continues and parses whatever bytes it has.
    if (m_folder.isEmpty() || readRootFile(path, kMaxListBytes, bytes) == ReadFailure::Missing)
        return false;
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // array, so the list ends up empty and the error is logged.
    nlohmann::ordered_json const document = nlohmann::ordered_json::parse(bytes.toStdString(), nullptr, false);
    beginResetModel();
    std::deque<RouteTranserStruct>& entries = list(received);
    // The list is cleared within a model reset, so the view never sees rows from both the old and
    // the new contents.
    entries.clear();
    bool dropped = false;
    if (document.is_array()) {
        for (nlohmann::ordered_json const& object : document) {
            std::optional<RouteTranserStruct> entry = jsonToRTStruct(object);
            // Entries that fail jsonToRTStruct are skipped silently, without marking the file for
            // rewriting.
            if (!entry)
                continue;
            // The list file may have been edited: an entry whose file lies elsewhere would have
            // the model read or delete any file on the machine.
            if (!isSpooled(received, entry->PathToFile)) {
                ECS_LOG_ERROR(WARNING) << "entry of " << transferText(entry->RouteName) << " dropped from "
                                       << path << ": its file " << entry->PathToFile
                                       << " lies outside " << spoolFolder(received);
                dropped = true;
                continue;
            }
            entries.push_back(std::move(*entry));
        }
    } else {
        ECS_LOG_ERROR(ERROR) << path << " is not a list of routes";
    }
    endResetModel();
    // Rewriting the file makes the removal of outside-path entries permanent, so they are not
    // reported again at the next start.
    if (dropped)
        saveJson(received);
    return true;
}

bool RouteTransferModel::saveJson(bool received)
{
    if (m_folder.isEmpty())
        return false;
    // Entries are written in list order, newest first, as insertFront keeps them.
    nlohmann::ordered_json document = nlohmann::ordered_json::array();
    for (RouteTranserStruct const& entry : list(received))
        document.push_back(rtstructToJson(entry));
    // Paths and SFIs come from the network and need not be UTF-8: such bytes are replaced.
    QByteArray const bytes =
        QByteArray::fromStdString(document.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Writing goes through saveFileChecked, and its result is the only failure reported to
    // callers.
    return saveFileChecked(listFile(received), bytes);
}

// ---- table

int RouteTransferModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shownList().size());
}

int RouteTransferModel::columnCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    // The sent page has one more column than the received page; switching pages resets the model
    // so views pick up the new count.
    return m_isReceivedPage ? 7 : 8;
}

QVariant RouteTransferModel::data(QModelIndex const& index, int role) const
{
    std::deque<RouteTranserStruct> const& entries = shownList();
    // Rows past the shown list, or an invalid index, yield an empty variant for every role.
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= entries.size())
        return {};
    RouteTranserStruct const& entry = entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RouteNameRole:
        return transferText(entry.RouteName);
    case RouteVersionRole:
        return entry.RouteVersion;
    case RouteTimeChangedRole:
        // A changed time of 0 means the route file has not been read yet, as for a received file
        // before its announcement, and is shown as "N/D".
        return entry.RouteChangedTime == 0 ? tr("N/D") : localTime(entry.RouteChangedTime);
    case SenderNameRole:
        return QString::fromStdString(entry.SenderSfi);
    case ReceiverNameRole:
        return QString::fromStdString(entry.ReceiverSfi);
    case StatusRole:
        return entry.TransferStatus;
    case TimeSentRole:
        return localTime(entry.TimeSent);
    case TimeReceivedRole:
        return localTime(entry.TimeReceived);
    case IsMonitoredRole:
        return entry.IsMonitored;
    default:
        return {};
    }
}

QHash<int, QByteArray> RouteTransferModel::roleNames() const
{
    return {{RouteNameRole, "RouteNameRole"},     {RouteVersionRole, "RouteVersionRole"},
            {RouteTimeChangedRole, "RouteTimeChangedRole"}, {SenderNameRole, "SenderNameRole"},
            {ReceiverNameRole, "ReceiverNameRole"}, {StatusRole, "StatusRole"},
            {TimeSentRole, "TimeSentRole"},       {TimeReceivedRole, "TimeReceivedRole"},
            {IsMonitoredRole, "IsMonitoredRole"}};
}

void RouteTransferModel::insertFront(bool received, RouteTranserStruct entry)
{
    // Row insertion is reported only for the list on screen; the hidden list changes silently and
    // is picked up by the reset when the page switches.
    bool const shown = received == m_isReceivedPage;
    if (shown)
        beginInsertRows({}, 0, 0);
    list(received).push_front(std::move(entry));
    if (shown)
        endInsertRows();
}

void RouteTransferModel::announceRows(bool received, int row, int column)
{
    // A negative row covers all rows and a negative column all columns. Example: (true, 3, 4)
    // marks only cell (3, 4) of the received page.
    if (received != m_isReceivedPage || list(received).empty())
        return;
    int const last = static_cast<int>(list(received).size()) - 1;
    int const firstRow = row < 0 ? 0 : row;
    int const lastRow = row < 0 ? last : row;
    int const firstColumn = column < 0 ? 0 : column;
    int const lastColumn = column < 0 ? columnCount() - 1 : column;
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}

// ---- properties and list housekeeping

void RouteTransferModel::setIsReceivedPage(bool isReceivedPage)
{
    if (isReceivedPage == m_isReceivedPage)
        return;
    // The row and column counts both change with the page, so a full reset is needed rather than a
    // dataChanged.
    beginResetModel();
    m_isReceivedPage = isReceivedPage;
    endResetModel();
    emit isReceivedPageChanged(m_isReceivedPage);
}

void RouteTransferModel::setIsWaitingReceivedRoute(bool isWaitingReceivedRoute)
{
    if (isWaitingReceivedRoute == m_isWaitingReceivedRoute)
        return;
    m_isWaitingReceivedRoute = isWaitingReceivedRoute;
    emit isWaitingReceivedRouteChanged(m_isWaitingReceivedRoute);
}

void RouteTransferModel::setReceiversNames(QStringList receiversNames)
{
    if (receiversNames == m_receiversNames)
        return;
    m_receiversNames = std::move(receiversNames);
    emit receiversNamesChanged(m_receiversNames);
}

void RouteTransferModel::removeRoute(int index)
{
    // Removes only the list entry; any spooled file for it stays in place.
    std::deque<RouteTranserStruct>& entries = list(m_isReceivedPage);
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        ECS_LOG(TRACE) << "bad index";
        return;
    }
    beginRemoveRows({}, index, index);
    entries.erase(entries.begin() + index);
    endRemoveRows();
    saveJson(m_isReceivedPage);
    // The removed entry may have been the only waiting one, so the flag is recomputed.
    checkForWaitingRoutes();
}

void RouteTransferModel::removeAllRoutes()
{
    beginResetModel();
    list(m_isReceivedPage).clear();
    endResetModel();
    saveJson(m_isReceivedPage);
    checkForWaitingRoutes();
}

void RouteTransferModel::checkForWaitingRoutes()
{
    // Waiting means at least one received entry still has status 0, i.e. announced and awaiting
    // the officer's accept or reject.
    setIsWaitingReceivedRoute(std::any_of(m_received.begin(), m_received.end(),
                                          [](RouteTranserStruct const& entry) { return entry.TransferStatus == 0; }));
}

// ---- the route sensor and the peers

QString RouteTransferModel::getCurrentRouteSensorId() const
{
    std::shared_ptr<sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensorManager is nulltpr";
        return {};
    }
    std::vector<sensors::SensorConfig> configs;
    manager->getSensorConfigs(configs);
    // The first active route sensor in configuration order is the one used; further active ones
    // are ignored.
    auto const found = std::find_if(configs.begin(), configs.end(), [](sensors::SensorConfig const& config) {
        return config.type == sensors::RoutesSensor && config.active;
    });
    return found == configs.end() ? QString() : QString::fromStdString(found->id);
}

std::string RouteTransferModel::workingRouteSensor() const
{
    QString const sensorId = getCurrentRouteSensorId();
    // An empty id is logged here so each caller can just return.
    if (sensorId.isEmpty())
        ECS_LOG_ERROR(ERROR) << "No working route sensor";
    return sensorId.toStdString();
}

bool RouteTransferModel::isActiveRouteSensor()
{
    return !getCurrentRouteSensorId().isEmpty();
}

bool RouteTransferModel::isBridgeWorkstation(std::string const& sfi) const
{
    return m_access.workstationSfis().contains(QString::fromStdString(sfi));
}

QString RouteTransferModel::spoolFolder(bool received) const
{
    return received ? receivedFolder() : sentFolder();
}

bool RouteTransferModel::isSpooled(bool received, std::string const& path) const
{
    // The check is made on the path stored in the entry against the spool folder of that list.
    return liesInside(QString::fromStdString(path), spoolFolder(received));
}

bool RouteTransferModel::removeSpooledFile(bool received, std::string const& path) const
{
    if (!isSpooled(received, path)) {
        ECS_LOG_ERROR(WARNING) << "failed to remove route: " << path << " lies outside " << spoolFolder(received);
        return false;
    }
    std::error_code error;
    std::filesystem::path const file = std::filesystem::u8path(path);
    // symlink_status treats a dangling link as existing, so it is removed instead of reported as
    // already gone; a path that does not exist at all counts as removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return true;
    // remove deletes a link itself and not its target.
    if (!std::filesystem::remove(file, error) || error) {
        ECS_LOG_ERROR(ERROR) << "failed to remove route";
        return false;
    }
    return true;
}

// ---- sending

void RouteTransferModel::sendRouteToReceivers(int routeIndex, QStringList receiversList, bool isZip)
{
    GuiShell* const shell = gui();
    std::shared_ptr<IRoutesDatabaseManager> const database = databaseManager();
    std::shared_ptr<sensors::ISensorManager> const manager = sensorManager();
    if (!shell || !database || !manager) {
        ECS_LOG_ERROR(ERROR) << "Gui or routesDbManager or sensorManager is nullptr";
        return;
    }
    if (!shell->routesListModel) {
        ECS_LOG_ERROR(ERROR) << "RouteListModel is nullptr";
        return;
    }
    std::shared_ptr<Route> route;
    if (!shell->routesListModel->getRouteByIndex(routeIndex, route) || !route) {
        ECS_LOG_ERROR(ERROR) << "Failed to get route";
        return;
    }
    // The name becomes a file name in the spool folder and a field of the RRT sentence.
    static QRegularExpression const plain(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9_]+")));
    QString const name = transferText(route->name);
    if (!plain.match(name).hasMatch()) {
        ECS_LOG_ERROR(ERROR) << "route name \"" << name << "\" cannot be sent: only letters a-z, digits and _";
        return;
    }
    QString const folder = sentFolder();
    QDir().mkpath(folder);
    // The file is spooled once for all receivers; each write below sends the same path.
    if (!database->spoolRoute(*route, folder, isZip)) {
        ECS_LOG_ERROR(ERROR) << "Failed to create temp route rtz";
        return;
    }
    std::string const sensorId = workingRouteSensor();
    if (sensorId.empty())
        return;
    // The file written to each receiver is taken to be folder/name plus ".rtzp" or ".rtz".
    std::string const path = (folder + QLatin1Char('/') + name + (isZip ? ".rtzp" : ".rtz")).toStdString();
    for (QString const& receiver : receiversList) {
        std::string const sfi = receiver.toStdString();
        WriteOptions const options{
            {WriteOption::Binary, true},
            {WriteOption::DestinationSfis, std::vector<std::string>{sfi}},
            {WriteOption::MimeType, std::string(isZip ? "application/zip" : "application/xml")},
            {WriteOption::Headers, std::vector<std::string>{isZip ? "RTZP/1.0\r\n" : "RTZ/1.0\r\n"}},
        };
        // A message number of 0 marks a failed write: that receiver gets no entry. The number is
        // kept so updateSendRouteStatus can match the write status later.
        std::uint64_t const messageId = manager->writeToSensor(sensorId, path, options);
        if (messageId == 0)
            continue;
        ECS_LOG(TRACE) << "SEND ROUTE: " << name << " TO SFI: " << sfi << " msg id: " << messageId;
        RouteTranserStruct entry;
        entry.TransferStatus = 0;
        entry.RouteName = route->name;
        entry.RouteVersion = route->version;
        entry.RouteChangedTime = route->changedTime;
        entry.ReceiverSfi = sfi;
        entry.TimeSent = now();
        entry.PathToFile = path;
        entry.IsProcessed = false;
        entry.MessageId = messageId;
        // One entry per receiver, each at the top of the sent list, with status 0 and not yet
        // processed.
        insertFront(false, std::move(entry));
    }
    // Saved once after all writes, even if no write succeeded.
    saveJson(false);
}

bool RouteTransferModel::createRrtSentence(RouteTranserStruct const& entry, QString& sentence) const
{
    std::shared_ptr<sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensorManager is nullptr";
        return false;
    }
    voyage::VoyageProcessor* const voyage = voyageProcessor();
    if (!voyage) {
        ECS_LOG_ERROR(ERROR) << "voyageprocessor is nullptr";
        return false;
    }
    std::shared_ptr<Route> const active = voyage->getVoyage();
    // Stays 0 unless the last voyage parameters hold a number in parameter 0.
    unsigned int nextWaypoint = 0;
    if (IVoyageParametersSP const parameters = voyage->lastVoyageParameters()) {
        QVariant value;
        bool isNumber = false;
        if (parameters->getParameter(0, value)) {
            int const number = value.toInt(&isNumber);
            if (isNumber)
                nextWaypoint = static_cast<unsigned int>(number);
        }
    }
    NmeaRRT rrt;
    rrt.talker = talkerOf(*manager);
    rrt.routeName = utf8(entry.RouteName);
    rrt.routeVersion = std::to_string(entry.RouteVersion);
    // Only the route the voyage is following gets a current waypoint and status 'M'; any other
    // route is sent as 'A' with no waypoint.
    bool const isActive = active && active->name == entry.RouteName;
    if (isActive)
        rrt.currentWaypoint = std::to_string(nextWaypoint);
    rrt.routeStatus = isActive ? 'M' : 'A';
    std::string const serialized = rrt.serialize();
    if (serialized.empty())
        return false;
    sentence = QString::fromStdString(serialized);
    return true;
}

void RouteTransferModel::updateSendRouteStatus(sensors::SensorWriteStatus const& status)
{
    // Failed writes and writes without a message number are ignored, leaving the entry unprocessed
    // until its reply times out.
    if (!status.success || status.messageNumber == 0)
        return;
    std::shared_ptr<sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensorManager is nulltpr";
        return;
    }
    auto const found = std::find_if(m_sent.begin(), m_sent.end(), [&](RouteTranserStruct const& entry) {
        // IsProcessed keeps a repeated status for the same message from announcing the route
        // twice.
        return entry.MessageId == status.messageNumber && !entry.IsProcessed;
    });
    if (found == m_sent.end())
        return;
    QString sentence;
    if (!createRrtSentence(*found, sentence)) {
        ECS_LOG_ERROR(ERROR) << "Failed to create RRT";
        return;
    }
    // The block number of the file write becomes the RRT block identifier, e.g. block 26 gives
    // "N1a", so the receiver can pair this sentence with the file.
    unsigned int const block = sensors::getMEIProperty(status.properties, MEIProperty::BlockNumber, 0u);
    WriteOptions const options{
        {WriteOption::Binary, false},
        {WriteOption::DestinationSfis, std::vector<std::string>{found->ReceiverSfi}},
        {WriteOption::BlockIdentifier, blockIdOf(block)},
    };
    ECS_LOG(TRACE) << "SOMETHING: " << block;
    std::string const sensorId = workingRouteSensor();
    if (sensorId.empty())
        return;
    if (manager->writeToSensor(sensorId, sentence.toStdString(), options) == 0) {
        ECS_LOG_ERROR(ERROR) << "Failed to send RRT";
        return;
    }
    ECS_LOG(TRACE) << "SEND RRT FOR ROUTE " << transferText(found->RouteName) << " TO SFI " << found->ReceiverSfi;
    found->TransferStatus = 0;
    found->IsProcessed = true;
    // The all-ones value marks the entry as announced; checkRouteToDelete counts only entries
    // without it as still awaiting.
    found->MessageId = RouteTranserStruct::kAnnounced;
    announceRows(false, static_cast<int>(found - m_sent.begin()));
    // Called after this entry is marked, so it does not count itself as still awaiting the file.
    checkRouteToDelete(*found);
    saveJson(false);
}

bool RouteTransferModel::checkRouteToDelete(RouteTranserStruct const& entry)
{
    if (!databaseManager()) {
        ECS_LOG_ERROR(ERROR) << "routeDbManager is nullptr";
        return false;
    }
    // Receivers of the same route version share one spooled file, so it is deleted only when no
    // entry for that name, version and changed time still waits for its announcement.
    bool const awaited = std::any_of(m_sent.begin(), m_sent.end(), [&](RouteTranserStruct const& other) {
        return other.MessageId != RouteTranserStruct::kAnnounced && other.RouteName == entry.RouteName &&
               other.RouteVersion == entry.RouteVersion && other.RouteChangedTime == entry.RouteChangedTime;
    });
    if (!awaited && !removeSpooledFile(false, entry.PathToFile))
        return false;
    return true;
}

void RouteTransferModel::readRrtSentention(sensors::SensorDataEvent const& event)
{
    auto const rrt = std::dynamic_pointer_cast<sensors::RouteSentenceRRT>(event.data);
    if (!rrt) {
        ECS_LOG(TRACE) << "not an RRT sentence";
        return;
    }
    std::string const blockId = sensors::getMEIProperty(rrt->properties, MEIProperty::BlockIdentifier, std::string());
    std::string const sfi = sensors::getMEIProperty(rrt->properties, MEIProperty::SenderSfi, std::string());
    if (sfi.empty()) {
        ECS_LOG_ERROR(ERROR) << "No sfi with rrt sentence";
        return;
    }
    if (!isBridgeWorkstation(sfi)) {
        ECS_LOG_ERROR(ERROR) << "RRT from " << sfi << " ignored: not a workstation of the bridge";
        return;
    }
    // An RRT with no block identifier answers a route sent from here; one with a block id
    // announces a file sent to here.
    if (blockId.empty())
        readAnswer(*rrt, sfi);
    else
        readAnnouncement(*rrt, sfi, blockId);
}

void RouteTransferModel::readAnswer(sensors::RouteSentenceRRT const& rrt, std::string const& sfi)
{
    ECS_LOG(ERROR) << "GET RRT WITH ANSWER ABOUT " << rrt.routeName << " FROM SFI " << sfi;
    // The deque is newest-first, so the most recent send of that route and version to this SFI is
    // the one updated.
    auto const found = std::find_if(m_sent.begin(), m_sent.end(), [&](RouteTranserStruct const& entry) {
        return utf8(entry.RouteName) == rrt.routeName && std::to_string(entry.RouteVersion) == rrt.routeVersion &&
               entry.ReceiverSfi == sfi;
    });
    if (found == m_sent.end()) {
        ECS_LOG_ERROR(ERROR) << "failed to find sent route with given sfi and route name";
        return;
    }
    int const row = static_cast<int>(found - m_sent.begin());
    // Set before the status checks, so even an error or an unknown answer stops the reply time-out
    // for this entry.
    found->IsAnswered = true;
    if (rrt.transferStatus == 'E') {
        found->TransferStatus = 4;
        announceRows(false, row);
        return;
    }
    // An intended-application status outside the four known ones leaves the status unchanged but
    // still saves the answered flag.
    switch (rrt.intendedAppStatus) {
    case NmeaRRT::Pending:
        found->TransferStatus = 0;
        break;
    case NmeaRRT::Accepted:
        found->TransferStatus = 1;
        break;
    case NmeaRRT::Rejected:
        found->TransferStatus = 2;
        break;
    case NmeaRRT::NotAccepted:
        found->TransferStatus = 3;
        break;
    default:
        break;
    }
    announceRows(false, row);
    saveJson(false);
    checkForWaitingRoutes();
}

void RouteTransferModel::checkForRepliesTimeout()
{
    qint64 const current = now();
    bool changed = false;
    for (RouteTranserStruct& entry : m_sent) {
        // Strictly greater: an entry sent at 1000 with a timeout of T times out at 1000 + T + 1,
        // not at 1000 + T.
        if (entry.TransferStatus == 0 && !entry.IsAnswered && current - entry.TimeSent > kReplyTimeoutSeconds) {
            entry.TransferStatus = 5;
            changed = true;
        }
    }
    if (!changed)
        return;
    saveJson(false);
    // Without a row, every row of the sent page is refreshed, since several entries may have
    // changed.
    announceRows(false);
}

// ---- receiving

void RouteTransferModel::addNewReceivedRoute(sensors::SensorBinaryDataEvent const& event)
{
    if (!event.data) {
        ECS_LOG_ERROR(ERROR) << "failed to read MEI properties";
        return;
    }
    sensors::MEIProperties const& properties = event.data->properties;
    std::string const mime = sensors::getMEIProperty(properties, MEIProperty::MimeType, std::string());
    unsigned int const block = sensors::getMEIProperty(properties, MEIProperty::BlockNumber, 0u);
    std::string const sfi = sensors::getMEIProperty(properties, MEIProperty::SenderSfi, std::string());
    // Both mime type and sender are required; a block number that is absent reads as 0.
    if (mime.empty() || sfi.empty()) {
        ECS_LOG_ERROR(ERROR) << "failed to read MEI properties";
        return;
    }
    if (!isBridgeWorkstation(sfi)) {
        ECS_LOG_ERROR(ERROR) << "route file from " << sfi << " refused: not a workstation of the bridge";
        return;
    }
    QString reason;
    if (!isAcceptableFile(QString::fromStdString(event.data->path), reason)) {
        ECS_LOG_ERROR(ERROR) << "route file " << event.data->path << " from " << sfi << " refused: " << reason;
        return;
    }
    std::size_t const slash = mime.rfind('/');
    RouteTranserStruct entry;
    entry.BlockId = blockIdOf(block);
    // Only the subtype after the last '/' is compared, e.g. "application/zip" is zipped and
    // "application/xml" is not.
    entry.IsZipped = (slash == std::string::npos ? mime : mime.substr(slash + 1)) == "zip";
    entry.SenderSfi = sfi;
    entry.PathToFile = event.data->path;
    entry.IsProcessed = false;
    entry.TimeReceived = now();
    // The name is still empty at this point (status -1, not yet announced); the RRT announcement
    // supplies it later.
    std::wstring const name = entry.RouteName;
    // The new entry is kept in memory only; it first reaches the list file when its announcement
    // is processed.
    insertFront(true, std::move(entry));
    ECS_LOG(ERROR) << "GET ROUTE " << transferText(name) << " FROM SFI " << sfi;
}

QString RouteTransferModel::receivedFilePath(RouteTranserStruct const& entry) const
{
    QDir const folder(receivedFolder());
    QString stem = QString::fromStdString(entry.SenderSfi + "_" + entry.BlockId);
    // Characters other than letters, digits, '_' and '-' become '_', e.g. "AB 12" and "N1a" give
    // "AB_12_N1a.rtz".
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    QString const extension = entry.IsZipped ? QStringLiteral(".rtzp") : QStringLiteral(".rtz");
    QString path = folder.filePath(stem + extension);
    // Existing names and links are skipped by numbering: "AB12_N1a_1.rtz", then "_2", and so on.
    for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder.filePath(stem + QLatin1Char('_') + QString::number(n) + extension);
    QString const inside = QFileInfo(folder.absolutePath()).canonicalFilePath() + QLatin1Char('/');
    QString const resolved = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() + QLatin1Char('/');
    // The target's parent folder must resolve to the same canonical folder; otherwise an empty
    // path is returned and the copy is refused.
    return resolved == inside ? path : QString();
}

void RouteTransferModel::readAnnouncement(sensors::RouteSentenceRRT const& rrt, std::string const& sfi,
                                          std::string const& blockId)
{
    ECS_LOG(ERROR) << "GET RRT WITH INFO ABOUT " << rrt.routeName << " FROM SFI " << sfi;
    std::shared_ptr<IRoutesDatabaseManager> const database = databaseManager();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "routeDbManager is nullptr";
        return;
    }
    QDir().mkpath(receivedFolder());
    auto const found = std::find_if(m_received.begin(), m_received.end(), [&](RouteTranserStruct const& entry) {
        // Matches only an entry not yet announced, so a repeated announcement for the same block
        // does nothing.
        return entry.BlockId == blockId && entry.SenderSfi == sfi && !entry.IsProcessed;
    });
    if (found == m_received.end()) {
        ECS_LOG(TRACE) << "Failed to find received route with given block id and sfi";
        return;
    }
    QString const delivered = QString::fromStdString(found->PathToFile);
    QString const target = receivedFilePath(*found);
    QString reason;
    // The delivered file is checked again, because it may have changed since the binary event
    // listed it.
    if (!isAcceptableFile(delivered, reason)) {
        ECS_LOG(TRACE) << "failed to copy route file: " << delivered << " " << reason;
        return;
    }
    if (target.isEmpty() || !copyFileAsRead(delivered, FileOrigin::Root, target)) {
        ECS_LOG(TRACE) << "failed to copy route file";
        return;
    }
    // The delivered original is removed only after the copy into the received folder has
    // succeeded.
    QFile::remove(delivered);
    std::int32_t version = 0;
    std::int64_t changedTime = 0;
    // Version and changed time come from the copied file, not from the RRT, which carries the
    // version only as text.
    if (!database->readRouteFile(target, found->IsZipped, version, changedTime)) {
        ECS_LOG_ERROR(ERROR) << "Failed to read rtz file";
        return;
    }
    found->RouteVersion = version;
    found->RouteChangedTime = changedTime;
    found->PathToFile = target.toStdString();
    found->RouteName = QString::fromStdString(rrt.routeName).toStdWString();
    found->TransferStatus = 0;
    found->IsProcessed = true;
    found->IsMonitored = rrt.routeStatus == 'M';
    // The sender is told the file arrived and awaits a decision before the row and the list file
    // are updated.
    sendAnswerRrt(*found, NmeaRRT::Pending);
    announceRows(true);
    saveJson(true);
    checkForWaitingRoutes();
}

void RouteTransferModel::sendAnswerRrt(RouteTranserStruct const& entry, char answer)
{
    std::shared_ptr<sensors::ISensorManager> const manager = sensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensorManager is nulltpr";
        return;
    }
    NmeaRRT rrt;
    rrt.talker = talkerOf(*manager);
    rrt.routeName = utf8(entry.RouteName);
    rrt.routeVersion = std::to_string(entry.RouteVersion);
    rrt.routeStatus = entry.IsMonitored ? 'M' : 'A';
    rrt.transferStatus = 'A';
    // The answer character is passed straight through as the RRT intended-application status.
    rrt.intendedAppStatus = static_cast<NmeaRRT::IntendedAppStatus>(answer);
    WriteOptions const options{
        {WriteOption::Binary, false},
        {WriteOption::DestinationSfis, std::vector<std::string>{entry.SenderSfi}},
    };
    std::string const sentence = rrt.serialize();
    if (sentence.empty()) {
        ECS_LOG_ERROR(ERROR) << "Failed to create RRT";
        return;
    }
    std::string const sensorId = workingRouteSensor();
    if (sensorId.empty())
        return;
    if (manager->writeToSensor(sensorId, sentence, options) == 0)
        ECS_LOG_ERROR(ERROR) << "sending error";
}

bool RouteTransferModel::acceptRoute(int index, QString dublicateUid, int saveMode)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_received.size()) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return false;
    }
    // Mode 0 imports as is and must not name a route to replace; mode 1 replaces the route
    // dublicateUid; mode 2 imports under the name with "_copy" added.
    if (saveMode == 0 && !dublicateUid.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "bad function usage";
        return false;
    }
    Routes* const store = routes();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return false;
    }
    if (saveMode < 0 || saveMode > 2)
        return false;
    RouteTranserStruct& entry = m_received[static_cast<std::size_t>(index)];
    // The stored path may have been edited in the list file, so it is checked before it is given
    // to the importer.
    if (!isSpooled(true, entry.PathToFile)) {
        ECS_LOG_ERROR(WARNING) << "route file " << entry.PathToFile << " not imported: it lies outside "
                               << receivedFolder();
        return false;
    }
    QString const path = QString::fromStdString(entry.PathToFile);
    QString const newName = saveMode == 2 ? transferText(entry.RouteName) + QLatin1String("_copy") : QString();
    QString refusal;
    QString importedKey;
    bool const imported = store->importRoute(path, entry.IsZipped, newName, &refusal, &importedKey);
    // The route it replaces goes only once the received one is in: a failed import keeps it.
    if (imported && saveMode == 1) {
        // The officer was asked as for a deletion when it is the monitored route: the voyage takes
        // up the route received, as after a save, and never keeps a route that is not stored.
        if (voyage::VoyageProcessor* const voyage = voyageProcessor())
            voyage->followReplacedRoute(dublicateUid, importedKey);
        if (!store->deleteRoute(dublicateUid))
            ECS_LOG_ERROR(ERROR) << "failed to delete the replaced route " << dublicateUid;
    }
    // A failed import is recorded as status 3, not compatible, and answered as not accepted.
    entry.TransferStatus = imported ? 1 : 3;
    announceRows(true, index, 4);
    // The spooled file goes whether or not the import succeeded; if it cannot be removed, nothing
    // is saved and no answer is sent.
    if (!removeSpooledFile(true, entry.PathToFile))
        return false;
    saveJson(true);
    sendAnswerRrt(entry, imported ? NmeaRRT::Accepted : NmeaRRT::NotAccepted);
    checkForWaitingRoutes();
    // The importer's refusal text, when given, is appended to the failure message.
    emit showInfo(imported            ? tr("Import successful")
                  : refusal.isEmpty() ? tr("Import failure")
                                      : tr("Import failure") + QStringLiteral(": ") + refusal);
    return true;
}

bool RouteTransferModel::rejectRoute(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_received.size()) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return false;
    }
    // Both managers are required before anything changes, so a reject without a sensor never marks
    // the row rejected.
    if (!databaseManager() || !sensorManager()) {
        ECS_LOG_ERROR(ERROR) << "sensorManager or routeDbManager is nullptr";
        return false;
    }
    RouteTranserStruct& entry = m_received[static_cast<std::size_t>(index)];
    // Status 2 is shown at once, before the file removal that can still fail.
    entry.TransferStatus = 2;
    announceRows(true, index, 4);
    if (!removeSpooledFile(true, entry.PathToFile))
        return false;
    saveJson(true);
    sendAnswerRrt(entry, NmeaRRT::Rejected);
    checkForWaitingRoutes();
    return true;
}

QString RouteTransferModel::isRouteExistInSystem(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_received.size()) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return {};
    }
    GuiShell* const shell = gui();
    if (!shell || !shell->routesListModel)
        return {};
    // The check is delegated to the routes list model; an empty result also comes back when the
    // GUI or that model is missing.
    return shell->routesListModel->checkIfRouteExist(m_received[static_cast<std::size_t>(index)]);
}

bool RouteTransferModel::isRouteMonitored(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_received.size()) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return false;
    }
    // The monitored flag comes from the sender's announcement: route status 'M' in its RRT.
    return m_received[static_cast<std::size_t>(row)].IsMonitored;
}

} // namespace velmora::ecs::gui
