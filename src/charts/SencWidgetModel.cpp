/*
 * Drives the chart data page. The constructor builds the tree, journal and update-history models
 * and wires their signals, and loadDatasets refills the tree from the SENC manager.
 * btnScanEncsClicked starts a pool task that walks each medium under the media root, checking
 * folders with the engine and listing archives. Each hit is reported under m_foundMutex and tagged
 * with a scan number; cancelSearch or a new scan moves that number on, which silences older walks.
 * installCharts accepts only a path the current scan reported and runs the engine's install on the
 * pool. processChartInstallResult then turns the result into lines, a summary, a GUI signal and a
 * logbook record, while btnReportClicked fetches a report on the pool and exportReport prints the
 * kept one as a PDF.
 */
#include "SencWidgetModel.h"

#include "charts/JournalTable.h"
#include "charts/ManualUpdateEngine.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "core/App.h"
#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "core/PdfPrinting.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/logbook/ILogbook.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtConcurrent>

#include "core/Archiver.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// A medium whose search takes longer is left with a line saying so: a few crafted catalogues must
// not keep the installation page busy for minutes. Listing a large archive fits well within it.
constexpr std::chrono::seconds kMediumScanBudget{30};

// The default scan clock reads the monotonic clock in milliseconds, so a wall-clock change during
// a walk neither ends a medium's budget early nor extends it.
std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

// The child models are parented to this model, so Qt deletes them with it. The budget and clock
// default to the 30 s constant and steadyNow until setMediumScanBudget replaces them.
SencWidgetModel::SencWidgetModel(QObject* parent)
    : QObject(parent),
      m_tree(new SencTreeModel(this)),
      m_journal(new JournalTable(this)),
      m_updates(new SencUpdateListModel(this)),
      m_mediumScanBudget(kMediumScanBudget),
      m_scanClock(steadyNow)
{
    // These are the texts for the result codes the operator sees. resultText gives an empty string
    // for any code not listed here, and only the not-up-to-date text takes the cell name for %1.
    m_resultTexts = {
        {InstallSignatureInvalid, tr("SSE 09 - ENC Signature is invalid")},
        {InstallCrcIncorrect, tr("SSE 16 - ENC CRC value is incorrect. Contact your data supplier as ENC(s) may be "
                                 "corrupted or missing data")},
        {InstallNonSequentialUpdate,
         tr("SSE 23 - Non sequential update. Previous update(s) missing, try reloading from the base media. If the "
            "problem persists contact your data supplier.")},
        {InstallSignatureFormatIncorrect, tr("SSE 24 - ENC Signature format incorrect, contact your data supplier")},
        {InstallNotUpToDate, tr("SSE 27 - ENC %1 is not up to date. A New Edition, Re-issue or Update for this cell is "
                                "missing and therefore MUST NOT be used for Primary NAVIGATION")},
        {InstallCellCancelled,
         tr("Cell has been cancelled and may not be up to date. Do not use for primary navigation.")},
        {InstallAlreadyInstalled, tr("Cell already installed")},
    };
    // Rejected updates change the installed data, so the tree is reloaded from the engine.
    connect(m_updates, &SencUpdateListModel::updatesRejected, this, &SencWidgetModel::loadDatasets);
    DatasetUpdateRecordsModel* records = m_updates->GetUpdateRecordsModel();
    // A drawing change in the update records redraws the cell those records belong to in the tree.
    connect(records, &DatasetUpdateRecordsModel::cellDrawingChanged, m_tree,
            [this, records] { m_tree->refreshCellDrawing(records->cell()); });
    if (m_tree) {
        // A deletion from the tree takes the same result path as an installation, but is recorded
        // as ChartDeletion.
        connect(m_tree, &SencTreeModel::chartDeleted, this, [this](QString ds, ChartInstallationResults res) {
            processChartInstallResult(ds, res, ChartDeletion);
        });
    }
}

SencWidgetModel::~SencWidgetModel()
{
    // The pool tasks hold this model: end the scan and let both finish before it goes. What they
    // queued for the GUI thread is dropped with the model.
    cancelSearch();
    // Every walk left in m_scans is awaited. Each one checks the scan number between entries, but
    // one may still sit inside an engine call until that call returns.
    for (QFuture<void>& scan : m_scans)
        scan.waitForFinished();
    // The installation and the report task have no cancel, so the destructor blocks until the
    // engine call each one makes has returned.
    m_installation.waitForFinished();
    m_reportTask.waitForFinished();
}

namespace {

// The SENC manager and the chart engine that owns it; the missing one is logged with its text.
struct SencEngine {
    std::shared_ptr<ISdkManager> sdk;
    ISencManager* senc = nullptr;
};

// Looks up the SDK and then its SENC manager, logging noSdk or noSenc at the first missing step.
// Callers test only senc, which is null in both failure cases.
SencEngine sencEngine(char const* noSdk, char const* noSenc)
{
    SencEngine engine{sdkManager(), nullptr};
    if (!engine.sdk) {
        ECS_LOG_ERROR(ERROR) << noSdk;
        return engine;
    }
    engine.senc = engine.sdk->sencManager();
    if (!engine.senc)
        ECS_LOG_ERROR(ERROR) << noSenc;
    return engine;
}

} // namespace

// Logs the same text whether the SDK or its SENC manager is missing, and then loads nothing.
void SencWidgetModel::initialize()
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    ISencManager* senc = sdk ? sdk->sencManager() : nullptr;
    if (!senc) {
        ECS_LOG_ERROR(ERROR) << "sencManager is nullptr";
        return;
    }
    loadDatasetsFrom(*senc);
}

void SencWidgetModel::loadDatasets()
{
    // Without a tree there is nothing to fill, so no engine lookup is made.
    if (!m_tree)
        return;
    SencEngine const engine = sencEngine("sdkManager is nullptr", "sencManager is nullptr");
    if (engine.senc)
        loadDatasetsFrom(*engine.senc);
}

void SencWidgetModel::loadDatasetsFrom(ISencManager& senc)
{
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    // A failed query leaves the tree as it was; a successful but empty list is still handed to the
    // tree.
    if (m_tree && senc.getDatasets(datasets))
        m_tree->setDatasets(datasets);
}

void SencWidgetModel::prepareDatasetUpdateHistory(QModelIndex const& index)
{
    if (!m_tree || !m_updates)
        return;
    TreeNode* node = m_tree->getNodeByIndex(index);
    // Dataset rows carry no cell pointer, so only a cell row reaches the update history.
    if (!node || !node->cellPtr())
        return;
    m_updates->prepareDatasetUpdateHistory(node->cellPtr());
}

namespace {

// Stores the value and emits the given notify signal only on a change, so a repeated write wakes
// no binding. changed is a pointer to a member signal, emitted on model.
template <typename Signal>
void setFlag(SencWidgetModel* model, bool& stored, bool value, Signal changed)
{
    if (stored == value)
        return;
    stored = value;
    emit (model->*changed)();
}

} // namespace

void SencWidgetModel::setIsReportLoading(bool loading)
{
    setFlag(this, m_isReportLoading, loading, &SencWidgetModel::isReportLoadingChanged);
}

void SencWidgetModel::setIsSearching(bool searching)
{
    setFlag(this, m_isSearching, searching, &SencWidgetModel::isSearchingChanged);
}

void SencWidgetModel::setIsInstalling(bool installing)
{
    setFlag(this, m_isInstalling, installing, &SencWidgetModel::isInstallingChanged);
}

// ---- media scan ----

QString SencWidgetModel::mediaRoot()
{
    return systemPath(QString::fromLatin1(ecsUtils::kMediaRoot));
}

QString SencWidgetModel::shownPath(QString const& path)
{
    return ecsUtils::shownMediaPath(path);
}

// Each press clears the found list and takes a new scan number under one lock. From then on only
// this scan's paths can be installed, and any older walk still running stops reporting.
void SencWidgetModel::btnScanEncsClicked()
{
    // A second press while searching is ignored. After a cancel the flag is false at once, so a
    // new scan may start while the old walk is still running.
    if (m_isSearching)
        return;
    unsigned scan = 0;
    {
        std::lock_guard lock(m_foundMutex);
        m_found.clear();
        scan = ++m_scanNumber;
    }
    setIsSearching(true);
    // Finished futures are pruned, so the list holds only walks that may still run, which are the
    // ones the destructor must wait for.
    m_scans.erase(std::remove_if(m_scans.begin(), m_scans.end(), [](QFuture<void> const& f) { return f.isFinished(); }),
                  m_scans.end());
    // The task captures this; the destructor's wait keeps the model alive until the task returns.
    m_scans << QtConcurrent::run([this, scan] {
        try {
            searchCharts({mediaRoot()}, scan);
        } catch (...) {
            // A failure inside the walk ends the search; what was reported stays reported.
        }
        // The end of the walk is queued back to the GUI thread, and the check drops it if the scan
        // was cancelled or replaced. Example: scan 3 is cancelled (number becomes 4) and scan 5
        // starts; scan 3's end then sees 5 and leaves the flag alone.
        QMetaObject::invokeMethod(
            this, [this, scan] {
                if (isCurrentScan(scan))
                    setIsSearching(false);
            },
            Qt::QueuedConnection);
    });
}

void SencWidgetModel::cancelSearch()
{
    // Only the number moves on. Paths found so far stay in m_found, and so stay installable, until
    // the next scan clears them.
    unsigned scan = 0;
    {
        std::lock_guard lock(m_foundMutex);
        scan = ++m_scanNumber;
    }
    // Called on the GUI thread, the page is free at once; the walk may still wait for the engine.
    QMetaObject::invokeMethod(
        this, [this, scan] {
            if (isCurrentScan(scan))
                setIsSearching(false);
        },
        Qt::AutoConnection);
}

// Runs on the calling thread with the current number rather than a new one. It neither clears the
// found list nor stops a running walk, and its hits join those of the current scan.
void SencWidgetModel::searchFile(SearchType type, QStringList const& folders)
{
    if (type != SearchCharts)
        return;
    try {
        searchCharts(folders, m_scanNumber);
    } catch (...) {
        // A failure inside the walk ends the search; what was reported stays reported.
    }
}

// The walk reads both values on a pool thread without the lock, so they are set only while no scan
// runs.
void SencWidgetModel::setMediumScanBudget(std::chrono::milliseconds budget, ScanClock clock)
{
    m_mediumScanBudget = budget;
    m_scanClock = std::move(clock);
}

namespace {

// Only what lies below a folder, without the dot entries (which would hand the start folder's
// parent to the engine) and without symbolic links.
constexpr QDir::Filters kWalked = QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;

// Returns the absolute, cleaned path that reportHit stores. refuseInstallation looks up
// QDir::cleanPath of its argument, so a path given in another form does not match.
QString cleanPath(QFileInfo const& info)
{
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

// Each start folder is listed one level deep. Folders go to searchMedium, each with its own
// budget, and plain files are inspected as possible archives. Any false answer ends the whole
// walk.
void SencWidgetModel::searchCharts(QStringList const& folders, unsigned scan)
{
    SencEngine const engine = sencEngine("searchCharts: sdk is nullptr", "searchCharts: senc manager is nullptr");
    if (!engine.senc)
        return;
    ISencManager* senc = engine.senc;
    for (QString const& folder : folders) {
        if (!isCurrentScan(scan))
            return;
        // Each folder directly below the start folder is a medium, searched within its own time.
        QDirIterator media(folder, kWalked);
        while (media.hasNext()) {
            media.next();
            if (!isCurrentScan(scan))
                return;
            QFileInfo const info = media.fileInfo();
            bool const goOn = info.isDir() ? searchMedium(*senc, cleanPath(info), scan)
                                           : inspectEntry(*senc, cleanPath(info), false, scan);
            if (!goOn)
                return;
        }
    }
}

// Checks the medium folder itself first, then every entry below it recursively, testing the budget
// before each entry.
bool SencWidgetModel::searchMedium(ISencManager& senc, QString const& medium, unsigned scan)
{
    // The start time comes from m_scanClock, so a clock set through setMediumScanBudget drives the
    // budget.
    std::chrono::milliseconds const started = m_scanClock();
    if (!inspectEntry(senc, medium, true, scan))
        return false;
    QDirIterator it(medium, kWalked, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!isCurrentScan(scan))
            return false;
        QFileInfo const info = it.fileInfo();
        // Example: with the 30 s budget, an entry reached 30 000 ms after the start ends this
        // medium with one skipped line.
        if (m_scanClock() - started >= m_mediumScanBudget) {
            // One substitution for all three: a folder named "%3" stays as it is.
            QString const line = tr("%1: not searched from %2 on: the search of one medium may take %3 s")
                                     .arg(shownPath(medium), QDir(medium).relativeFilePath(cleanPath(info)),
                                          QString::number(std::chrono::duration_cast<std::chrono::seconds>(m_mediumScanBudget).count()));
            skipEntry(line, scan);
            // Returns true, not false: only this medium is cut short, and the walk goes on to the
            // next one.
            return true;
        }
        // Subfolders of the medium are also checked by the engine, while files count only as
        // possible archives.
        if (!inspectEntry(senc, cleanPath(info), info.isDir(), scan))
            return false;
    }
    return true;
}

// Returns false only when the scan is no longer current. An unrecognised or unreadable entry
// returns true, so the walk goes on.
bool SencWidgetModel::inspectEntry(ISencManager& senc, QString const& path, bool isFolder, unsigned scan)
{
    {
        std::lock_guard lock(m_foundMutex);
        // A path already reported in this scan is not checked again, for example when overlapping
        // start folders reach it twice.
        if (m_found.contains(path))
            return true;
    }
    if (isFolder) {
        std::shared_ptr<IChartSourceInfo> info;
        // A folder the engine cannot check is passed over without a line.
        if (!senc.checkFolder(path.toStdWString(), info))
            return true;
        // checkFolder may take long, so the number is read again and a cancel during the call
        // drops the result.
        if (!isCurrentScan(scan))
            return false;
        // Kind 0, or no info at all, means nothing was recognised, and nothing is reported.
        int const kind = info ? info->kind() : 0;
        if (kind != 0)
            reportHit(path, kindText(kind), encryptionText(info->encryption()), scan);
        return true;
    }
    // completeSuffix takes everything after the first dot, so "charts.tar.gz" gives "tar.gz" and
    // matches. The test is a case-insensitive substring match, so "ZIP" matches too.
    QString const suffix = QFileInfo(path).completeSuffix();
    if (!suffix.contains("tar", Qt::CaseInsensitive) && !suffix.contains("zip", Qt::CaseInsensitive))
        return true;
    // Listed as a regular file, but it may have been swapped since: it is read only as one.
    QFile archive;
    // A missing file, gone since the listing, is skipped without a line; any other read failure
    // becomes a skipped line.
    if (ReadFailure const failure = openForReading(path, archive, FileOrigin::Medium, kNoSizeCap);
        failure != ReadFailure::None) {
        if (failure != ReadFailure::Missing)
            skipEntry(shownPath(path) + QStringLiteral(": ") + readFailureText(failure), scan);
        return true;
    }
    std::vector<std::wstring> entries;
    // The listing reads through the handle just opened, so the file that was checked is the one
    // listed.
    Archiver().listArchive(archive.handle(), entries);
    for (std::wstring const& entry : entries) {
        if (!isCurrentScan(scan))
            return false;
        QString const name = QString::fromStdWString(entry);
        // One matching entry name is enough: the archive is reported once, with fixed kind and
        // encryption texts.
        if (name.contains("CATALOG.031") || name.contains("senc")) {
            reportHit(path, QStringLiteral("Archive"), QStringLiteral("Unknown"), scan);
            break;
        }
    }
    return true;
}

// The line is logged whatever the scan, but shown only for the current one. The check sits under
// the lock, so a cancel cannot slip in between the check and the emit.
void SencWidgetModel::skipEntry(QString const& line, unsigned scan)
{
    ECS_LOG_ERROR(WARNING) << "searchCharts: " << line;
    std::lock_guard lock(m_foundMutex);
    if (isCurrentScan(scan))
        emit searchSkipped(line);
}

void SencWidgetModel::reportHit(QString const& path, QString const& kind, QString const& encryption, unsigned scan)
{
    // Under the lock that a cancel and a new scan take: a cancelled walk reports nothing, and a
    // hit is sent before the cancel's end of the scan reaches the views. (The views are
    // connected across threads: no slot runs under this lock.)
    std::lock_guard lock(m_foundMutex);
    if (!isCurrentScan(scan))
        return;
    // The stored path is what refuseInstallation later requires, so only sources reported in this
    // scan can be installed.
    m_found << path;
    emit fileFounded(SearchCharts, path, kind, encryption);
}

// Any code not listed gives an empty string.
QString SencWidgetModel::kindText(int kind)
{
    switch (kind) {
    case 1: return tr("ENC");
    case 2: return tr("AIO");
    case 3: return tr("ENC AIO");
    case 4: return tr("SENC");
    case 5: return tr("ENC SENC");
    case 6: return tr("AIO SENC");
    case 7: return tr("ENC AIO SENC");
    case 8: return tr("AML v.2");
    case 16: return tr("AML v.3");
    default: return {};
    }
}

// Any code not listed gives an empty string.
QString SencWidgetModel::encryptionText(int encryption)
{
    switch (encryption) {
    case 0: return tr("Unknown");
    case 1: return tr("Unencrypted");
    case 2: return tr("Encrypted");
    default: return {};
    }
}

// ---- installation ----

namespace {

// The dataset name rule of the installation page's dialog.
bool isDatasetName(QString const& name)
{
    // The rule is compiled once and shared. A name must have 1 to 40 characters from the listed
    // ranges, digits, underscore and hyphen, so spaces, dots and slashes are refused.
    static QRegularExpression const rule(QStringLiteral("^[A-Za-z\\x{0410}-\\x{044F}\\x{0401}\\x{0451}0-9_-]{1,40}$"));
    return rule.match(name).hasMatch();
}

bool isAtOrBelow(QString const& path, QString const& folder)
{
    // Compares whole path segments: "/media/usb" holds "/media/usb/a" but not "/media/usb2", and
    // an empty folder holds nothing.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + "/"));
}

} // namespace

bool SencWidgetModel::refuseInstallation(QString const& path, QString const& dsName) const
{
    // Returns true to refuse and logs the reason; the first failing check decides.
    if (!isDatasetName(dsName)) {
        ECS_LOG_ERROR(ERROR) << "installCharts: not a dataset name: " << dsName;
        return true;
    }
    // A null tree skips both the protection check and the master check.
    if (m_tree && m_tree->lockedToModify(dsName)) {
        ECS_LOG_ERROR(ERROR) << "installCharts: the dataset is protected: " << dsName;
        return true;
    }
    if (m_tree && !m_tree->isMasterWorkstation()) {
        ECS_LOG_ERROR(ERROR) << "installCharts: only the master workstation installs charts";
        return true;
    }
    // canonicalFilePath resolves links and is empty for a path that no longer exists, so a
    // vanished source is refused.
    QString const canonical = QFileInfo(path).canonicalFilePath();
    QString const media = QFileInfo(mediaRoot()).canonicalFilePath();
    bool reported = false;
    {
        std::lock_guard lock(m_foundMutex);
        reported = m_found.contains(QDir::cleanPath(path));
    }
    // The source must have been reported, must still exist, and must lie strictly below the media
    // root. Example: with root /media, /media/usb/ENC_ROOT passes, while /media itself and /etc
    // are refused.
    if (!reported || canonical.isEmpty() || !isAtOrBelow(canonical, media) || canonical == media) {
        ECS_LOG_ERROR(ERROR) << "installCharts: not a chart source of the media scan: " << path;
        return true;
    }
    return false;
}

bool SencWidgetModel::installCharts(QString path, QString dsName)
{
    // The checks and the flag happen on the calling thread before the task starts, so a second
    // call returns false until finishInstallation clears the flag.
    if (m_isInstalling || refuseInstallation(path, dsName))
        return false;
    setIsInstalling(true);
    // Path and name are captured by value for the pool thread.
    m_installation = QtConcurrent::run([this, path, dsName] { runInstallation(path, dsName); });
    return true;
}

// Runs on the pool thread; everything the views see goes back through notify or queued calls.
void SencWidgetModel::runInstallation(QString const& path, QString const& dsName)
{
    SencEngine const engine = sencEngine("Sdk manager nullptr", "Senc manager nullptr");
    ISencManager* senc = engine.senc;
    if (!senc) {
        notify(tr("Installation failed, internal error."));
        // With no engine, false skips the reload and the finished event, since no start event was
        // sent.
        QMetaObject::invokeMethod(this, [this] { finishInstallation(false); }, Qt::QueuedConnection);
        return;
    }
    // The start event goes out before the engine call; the finished event follows from
    // finishInstallation on the GUI thread.
    sendInstallationEvent(false);
    ChartInstallationResults results;
    // Presetting InstallNoResult means an engine that sets no dataset result is not read as
    // InstallSuccess.
    results.datasetResult = InstallNoResult;
    bool const installed = senc->install(path.toStdWString(), dsName.toStdWString(), results);
    if (!installed)
        notify(tr("Installation failed (see installation log)."));
    // The result is still processed when install returned false; accepted false then makes the
    // lines an error whatever the codes say.
    processChartInstallResult(dsName, results, ChartInstallation, installed);
    // The reload and the flag reset are queued to the GUI thread, behind the results already
    // queued there.
    QMetaObject::invokeMethod(this, [this] { finishInstallation(true); }, Qt::QueuedConnection);
}

void SencWidgetModel::finishInstallation(bool sendEvent)
{
    // The reload runs on the GUI thread, where the tree lives.
    if (sendEvent) {
        loadDatasets();
        sendInstallationEvent(true);
    }
    setIsInstalling(false);
}

void SencWidgetModel::sendInstallationEvent(bool finished)
{
    App* app = App::GetInstance();
    auto const dispatcher = app ? app->getEventDispatcher() : nullptr;
    // Without the app or its dispatcher the event is dropped with no log.
    if (!dispatcher)
        return;
    dispatcher->send(event_dispatch::EncInstallation, std::any(std::pair<unsigned long, bool>(1, finished)),
                     event_dispatch::EventIdentity::empty());
}

void SencWidgetModel::notify(QString const& message)
{
    // With AutoConnection the emit is direct on this object's thread and queued from the pool, so
    // the signal reaches the views on the object's thread.
    QMetaObject::invokeMethod(this, [this, message] { emit showInfo(message); }, Qt::AutoConnection);
}

// ---- results ----

bool SencWidgetModel::isInstallationResultError(InstallationResult code)
{
    // Success, deletion success, a cancelled cell and an already-installed cell are never errors.
    // Any other code up to 46 is an error, and any code above 46 is not.
    switch (code) {
    case InstallSuccess:
    case DeleteSuccess:
    case InstallCellCancelled:
    case InstallAlreadyInstalled:
        return false;
    default:
        return code <= 46;
    }
}

QString SencWidgetModel::getInstallationMessageText(bool warnings, bool errors)
{
    if (errors && warnings)
        return tr("The installation passed with errors and warnings (see installation log).");
    if (errors)
        return tr("The installation passed with errors (see installation log).");
    if (warnings)
        return tr("The installation passed with warnings (see installation log).");
    return tr("The installation was successful.");
}

QString SencWidgetModel::resultText(InstallationResult code, QString const& name) const
{
    // Keys are the codes' int values. An unlisted code gives an empty text, which callers leave
    // out.
    auto const found = m_resultTexts.find(code);
    if (found == m_resultTexts.end())
        return {};
    // Only InstallNotUpToDate fills %1 with the name; the other texts are returned as stored.
    return code == InstallNotUpToDate ? found->second.arg(name) : found->second;
}

namespace {

// The edition of the named cell installed in the named dataset, when the engine can tell.
std::optional<std::uint32_t> installedEdition(QString const& ds, QString const& cellName)
{
    // Searches the engine's datasets for the one named ds and its cell named cellName; any failed
    // query gives no value.
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    ISencManager* senc = sdk ? sdk->sencManager() : nullptr;
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    if (!senc || !senc->getDatasets(datasets))
        return std::nullopt;
    for (auto const& dataset : datasets) {
        QString name;
        if (!dataset || !dataset->getName(name) || name != ds)
            continue;
        ChartCells cells;
        if (!dataset->getCells({}, cells))
            return std::nullopt;
        for (auto const& cell : cells) {
            QString cellText;
            if (!cell || !cell->getName(cellText) || cellText != cellName)
                continue;
            QVariant value;
            // Attribute 6 is read as an unsigned number, and a value that does not convert gives 0
            // rather than no value.
            if (!cell->getAttributeValue(6, value))
                return std::nullopt;
            bool ok = false;
            uint const edition = value.toUInt(&ok);
            return ok ? edition : 0U;
        }
        // The first dataset with the name decides: if it lacks the cell, there is no value, even
        // if a later dataset has it.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Success returns at once and leaves the flags alone. Otherwise the cell sets warnings or errors
// but never clears either, so flags gathered over earlier cells stay set.
QString SencWidgetModel::cellLine(QString const& ds, CellInstallationResult const& cell, bool& warnings,
                                  bool& errors) const
{
    QString const name = QString::fromStdWString(cell.cellName);
    QString const edition = QString::number(cell.editionNumber);
    QString const update = QString::number(cell.updateNumber);
    if (cell.result == InstallSuccess)
        return tr("Cell %1 edition %2 update %3 installed without warnings and errors.").arg(name, edition, update);
    bool const error = isInstallationResultError(cell.result);
    QString detail;
    // An edition mismatch names the update's edition and, where the engine can tell, the installed
    // edition it expected.
    if (cell.result == InstallEditionMismatch) {
        detail += " " + tr("Incorrect Edition Number %1 of update").arg(edition);
        if (std::optional<std::uint32_t> const installed = installedEdition(ds, name))
            detail += " " + tr("expecting:") + " " + QString::number(*installed);
    }
    // InstallNoResult follows the engine's withWarnings flag; any other code is a warning unless
    // it counts as an error. Example: InstallAlreadyInstalled is no error, so the line reads
    // "installed with warnings" followed by "Cell already installed".
    bool const warning = cell.result == InstallNoResult ? cell.withWarnings : !error;
    QString line;
    if (warning) {
        line = tr("Cell %1 edition %2 update %3 installed with warnings.").arg(name, edition, update);
        warnings = true;
    } else {
        line = tr("Cell %1 edition %2 update %3 not installed.").arg(name, edition, update);
        errors = true;
    }
    QString const text = resultText(cell.result, name);
    if (!text.isEmpty())
        detail += " " + text;
    return line + detail;
}

QStringList SencWidgetModel::installationLines(QString const& ds, ChartInstallationResults const& results,
                                               bool accepted, bool& warnings, bool& errors) const
{
    QStringList lines;
    // A non-success dataset code or a refused call replaces the plain header line with an error or
    // warning line.
    if (results.datasetResult != InstallSuccess || !accepted) {
        // A refused call is an error even when the engine's code would make it a warning.
        errors = !accepted || isInstallationResultError(results.datasetResult);
        // Here both flags are assigned, not added to, and before the cells run, so the cells can
        // only add to them afterwards.
        warnings = !errors;
        QString line = errors ? tr("An error occurred while installing dataset %1.").arg(ds)
                              : tr("A warning occurred while installing dataset %1.").arg(ds);
        // The dataset code's text is added if it is listed; a refused call that still reports
        // InstallSuccess gets none.
        QString const text = results.datasetResult == InstallSuccess ? QString() : resultText(results.datasetResult, ds);
        if (!text.isEmpty())
            line += " " + text;
        lines << line;
    } else {
        // The journal and its export show records without their dataset otherwise.
        lines << tr("Installation into dataset %1.").arg(ds);
    }
    for (CellInstallationResult const& cell : results.cells)
        lines << cellLine(ds, cell, warnings, errors);
    // The engine's messages follow the cell lines unchanged.
    for (std::string const& message : results.messages)
        lines << QString::fromStdString(message);
    return lines;
}

void SencWidgetModel::processChartInstallResult(QString const& ds, ChartInstallationResults const& results,
                                                InstallActions action, bool accepted)
{
    // An installation yields lines, a summary, a GUI signal and a journal record. A deletion
    // yields one line and a summary, and any other action is ignored.
    if (action == ChartInstallation) {
        bool warnings = false;
        bool errors = false;
        QStringList const lines = installationLines(ds, results, accepted, warnings, errors);
        notify(getInstallationMessageText(warnings, errors));
        // The lines are captured by value, so the signal carries its own copy to the GUI thread.
        QMetaObject::invokeMethod(this, [this, lines] { emit installationResults(lines); }, Qt::AutoConnection);
        writeInstallationResultToLogbook(action, lines);
        return;
    }
    if (action != ChartDeletion)
        return;
    bool const deleted = results.datasetResult == DeleteSuccess;
    QString line;
    if (results.cells.empty()) {
        line = deleted ? tr("Dataset %1 successfully deleted").arg(ds)
                       : tr("An error occurred while deleting dataset %1").arg(ds);
    } else {
        // When there are cells, the line names only the last one.
        QString const cell = QString::fromStdWString(results.cells.back().cellName);
        line = deleted ? tr("Cell %1 successfully deleted from dataset %2").arg(cell, ds)
                       : tr("An error occurred while deleting cell %1 from dataset %2").arg(cell, ds);
    }
    notify(deleted ? tr("Charts successfully deleted") : tr("An error occurred while deleting chart. (see installation log)"));
    writeInstallationResultToLogbook(action, {line});
}

QByteArray SencWidgetModel::journalText(QStringList const& lines)
{
    return QJsonDocument(QJsonObject::fromVariantMap({{QStringLiteral("results"), lines}}))
        .toJson(QJsonDocument::Compact);
}

void SencWidgetModel::writeInstallationResultToLogbook(InstallActions action, QStringList const& lines)
{
    App* app = App::GetInstance();
    std::shared_ptr<ILogBook> const logbook = app ? app->getLogBook() : nullptr;
    if (!logbook) {
        ECS_LOG_ERROR(ERROR) << "logbook is nullptr";
        return;
    }
    // The time is stored as UTC milliseconds, with the zone offset in minutes beside it.
    QDateTime const now = QDateTime::currentDateTimeUtc();
    LogRecordEncInstall record;
    record.time = static_cast<std::uint64_t>(now.toMSecsSinceEpoch());
    // standardTimeOffset leaves daylight saving out and returns seconds; dividing by 60 gives
    // minutes, so 7200 becomes 120.
    record.timeZoneOffset = QTimeZone::systemTimeZone().standardTimeOffset(now) / 60;
    record.recordId = 0;
    record.action = action;
    record.text = journalText(lines).toStdString();
    if (!logbook->insertEncInstall(record))
        ECS_LOG_ERROR(ERROR) << "insert failed";
}

// ---- the report

namespace {

// The widget's scroll-bar style for the report page's web view.
QString const kReportCss = QStringLiteral(
    "<head><style type=\"text/css\">"
    "::-webkit-scrollbar {width: 24px;}"
    "::-webkit-scrollbar-track {-webkit-box-shadow: inset 0 0 6px rgba(0,0,0,0.3);border-radius: 0px;"
    "background-color: #F8F8F8;}"
    "::-webkit-scrollbar-thumb {height: 24px;background-color: #0A4649;border-radius: 0px;}"
    "</style></head>");

} // namespace

void SencWidgetModel::btnReportClicked(bool full)
{
    // A press while a report loads is ignored. The flag is cleared on the GUI thread whichever way
    // the task ends.
    if (m_isReportLoading)
        return;
    setIsReportLoading(true);
    m_reportTask = QtConcurrent::run([this, full] {
        std::shared_ptr<ISdkManager> const sdk = sdkManager();
        ISencManager* const senc = sdk ? sdk->sencManager() : nullptr;
        // Without an SDK nothing is logged; without a SENC manager it is. In both cases the flag
        // is cleared and no reportReceived is sent.
        if (!senc) {
            if (sdk)
                ECS_LOG_ERROR(ERROR) << "senc manager nullptr";
            QMetaObject::invokeMethod(this, [this] { setIsReportLoading(false); }, Qt::QueuedConnection);
            return;
        }
        std::vector<std::wstring> skipped;
        // The preinstalled datasets are passed to the engine as the skipped list.
        for (QString const& name : App::getPreinstalledDatasets())
            skipped.push_back(name.toStdWString());
        SencReport report;
        // 0 asks for the full report and 1 for the short one, matching isReportFull's test of type
        // 0.
        bool const valid = senc->getReport(full ? 0 : 1, skipped, report);
        // The report is captured by copy, so it outlives the task's own variable.
        QMetaObject::invokeMethod(
            this, [this, valid, report] { finishReport(valid, report); }, Qt::QueuedConnection);
    });
}

void SencWidgetModel::finishReport(bool valid, SencReport const& report)
{
    // A refused request keeps the report the page shows.
    if (valid)
        m_report = report;
    setIsReportLoading(false);
    // The signal carries validity, so the page can tell a refused request from a new report.
    emit reportReceived(valid);
}

QString SencWidgetModel::getReportHtml() const
{
    return addReportCss(QString::fromStdWString(m_report.html));
}

QString SencWidgetModel::addReportCss(QString const& html)
{
    QString const tag = QStringLiteral("<html>");
    // The search is case-sensitive, so "<HTML>" leaves the text unchanged. Example: "<html><body>"
    // becomes "<html><head>…</head><body>".
    int const at = html.indexOf(tag, 0, Qt::CaseSensitive);
    if (at < 0)
        return html;
    // The const argument is copied before the insert.
    return QString(html).insert(at + tag.size(), kReportCss);
}

QString SencWidgetModel::reportFileName(SencReport const& report)
{
    // fromMSecsSinceEpoch gives local time, shown as hours, minutes, day, month and two-digit
    // year. Type 0 is named full, and any other type short.
    QString const time = QDateTime::fromMSecsSinceEpoch(report.time).toString(QStringLiteral("hh_mm_dd_MM_yy"));
    return QStringLiteral("senc_report_") + time + QLatin1Char('_') + (report.type == 0 ? tr("full") : tr("short"))
        + QStringLiteral(".pdf");
}

void SencWidgetModel::exportReport(QString path)
{
    // Ignored while an export runs or while a report is loading.
    if (m_exports.running() || m_isReportLoading)
        return;
    QString failure;
    std::unique_ptr<QPrinter> printer = mediumPdfPrinter(path, ecsUtils::getAvaliableFlashes(),
                                                         reportFileName(m_report), QPrinter::HighResolution, failure);
    // When no printer can be made for the chosen medium, the page only hears that the export
    // failed.
    if (!printer) {
        emit showInfo(tr("Export failed."));
        return;
    }
    // The kept report is printed without the scroll-bar style. The printer moves into m_exports,
    // and the callback reports a failure or the written file's name.
    m_exports.start(this, QStringLiteral("SencReport print"), std::move(printer),
                    QString::fromStdWString(m_report.html), true, [this](QString const& failed, QString const& written) {
                        if (!failed.isEmpty()) {
                            ECS_LOG_ERROR(ERROR) << "report export failed: " << failed.toStdString();
                            emit showInfo(tr("Export failed."));
                            return;
                        }
                        emit showInfo(tr("Export completed.") + QLatin1Char(' ')
                                      + tr("File: %1").arg(QFileInfo(written).fileName()));
                    });
}

} // namespace velmora::ecs::gui
