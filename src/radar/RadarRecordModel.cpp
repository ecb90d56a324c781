/*
 * Lists the recording files of a records folder, drives the radar module's recording through the
 * event dispatcher, and copies selected files to a removable medium on worker threads. refresh
 * rebuilds the list newest first and clears the selection; refresh, setSelection and selectAll all
 * end in updateSelectionFlags, which keeps isSelected and allSelected in step. startRecord and
 * stopRecord only send events; recordingStarted and recordingStopped set isRecording, run the
 * one-second size refresh and show or remove the status message. Each export takes the folder and
 * selection by value and is joined later by joinFinishedExports or the destructor.
 */
#include "RadarRecordModel.h"

#include "RadarSensorSettingsModel.h"
#include "core/App.h"
#include "core/GuiShell.h"
#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "settings/Settings.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <pthread.h>

#include <filesystem>
#include <tuple>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// While recording, the recorded file's row is re-announced at this period so its shown size
// follows the growing file.
int const kRefreshMs = 1000;
// The data folder among the host's application paths.
std::size_t const kDataFolderEntry = 6;
// The same key has to be used to add and to remove the recording message from the shell's
// permanent messages.
QString const kRecordingMessageKey = QStringLiteral("RadarRecord");

// Empty when there is no app, no settings, or a path list too short or with an empty data entry;
// refresh then only logs.
QString recordsFolderOfHost()
{
    App* app = App::GetInstance();
    settings::Settings* settings = app ? app->GetSettings() : nullptr;
    if (!settings)
        return {};
    auto const& paths = settings->getAppPaths();
    if (paths.size() <= kDataFolderEntry || paths[kDataFolderEntry].empty())
        return {};
    return QString::fromStdString(paths[kDataFolderEntry]) + QDir::separator() +
           QLatin1String(RadarRecordModel::kRecordsFolder);
}

// Without a dispatcher the event is dropped with no message.
void sendToRadar(int eventId, std::any const& payload)
{
    if (auto const dispatcher = App::GetInstance()->getEventDispatcher())
        dispatcher->send(eventId, payload, event_dispatch::EventIdentity::empty());
}

std::filesystem::path fsPath(QString const& path)
{
    return std::filesystem::path(path.toStdString());
}

} // namespace

// Delegates with the host's records folder, which may be empty.
RadarRecordModel::RadarRecordModel(QObject* parent) : RadarRecordModel(recordsFolderOfHost(), parent) {}

RadarRecordModel::RadarRecordModel(QString recordsFolder, QObject* parent)
    : QAbstractListModel(parent),
      m_gui([] { return App::GetInstance()->GetGui(); }),
      m_recordsFolder(std::move(recordsFolder))
{
    m_refreshTimer.setInterval(kRefreshMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &RadarRecordModel::refreshRecord);
}

RadarRecordModel::~RadarRecordModel()
{
    // Waits for every export thread, finished or still copying, since each uses this object's lock
    // and signals.
    for (Export& running : m_exports)
        running.thread.join();
}

// --- Rows ---

int RadarRecordModel::rowCount(QModelIndex const&) const
{
    return m_fileNames.size();
}

QVariant RadarRecordModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() >= m_fileNames.size())
        return {};
    QString const& name = m_fileNames.at(index.row());
    switch (role) {
    case NameRole: return name;
    case SizeRole: {
        // The size is read from disk at each query, so refreshRecord only has to signal a change;
        // a file deleted since the last refresh gives no size.
        QFileInfo const file(pathOf(name));
        if (!file.exists())
            return {};
        // A fixed English locale with two decimals and IEC units: 1536 bytes shows as 1.50 KiB.
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .formattedDataSize(file.size(), 2, QLocale::DataSizeIecFormat);
    }
    case SelectedRole: return m_selection.contains(name);
    default: return false;
    }
}

QHash<int, QByteArray> RadarRecordModel::roleNames() const
{
    return {{NameRole, "NameRole"}, {SizeRole, "SizeRole"}, {SelectedRole, "SelectedRole"}};
}

// --- Properties ---

void RadarRecordModel::setIsRecording(bool recording)
{
    if (recording == m_isRecording)
        return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

void RadarRecordModel::setRefreshWhenRecording(bool refresh)
{
    if (refresh == m_refreshWhenRecording)
        return;
    m_refreshWhenRecording = refresh;
    emit refreshWhenRecordingChanged();
}

void RadarRecordModel::setAllSelected(bool all)
{
    if (all == m_allSelected)
        return;
    m_allSelected = all;
    emit allSelectedChanged();
}

// Also called by the export thread.
void RadarRecordModel::setIsExporting(bool exporting)
{
    // exchange tests and stores in one atomic step, so from either thread the signal fires once
    // per real change.
    if (m_isExporting.exchange(exporting) != exporting)
        emit isExportingChanged();
}

void RadarRecordModel::setIsSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    emit isSelectedChanged();
}

// --- Recording ---

void RadarRecordModel::startRecord(bool compression)
{
    GuiShell* gui = m_gui();
    RadarSensorSettingsModel* radars = gui ? gui->radarSensorSettingsModel : nullptr;
    if (!radars)
        return;
    int const radarId = radars->currentRadarIndex();
    // -1 means no current radar; the user learns it through the export message signal.
    if (radarId == -1) {
        emit exportProcessChanged(tr("No radar is active: choose a radar in the radar list, then start the record."));
        return;
    }
    // The payload is a (radar index, compression) tuple; no state changes until recordingStarted
    // arrives.
    sendToRadar(kStartRecordingEvent, std::tuple<int, bool>(radarId, compression));
}

void RadarRecordModel::stopRecord()
{
    sendToRadar(kStopRecordingEvent, 0);
}

void RadarRecordModel::recordingStarted(std::string const& file)
{
    m_recordedFile = QString::fromStdString(file);
    setIsRecording(true);
    // The timer runs only between the radar's start and stop confirmations.
    m_refreshTimer.start();
    if (GuiShell* gui = m_gui())
        gui->addPermanentMessage(kRecordingMessageKey, tr("Radar image is recording"));
    // Reloads the list so the new file appears; this also clears the selection.
    refresh();
}

void RadarRecordModel::recordingStopped()
{
    m_recordedFile.clear();
    setIsRecording(false);
    m_refreshTimer.stop();
    if (GuiShell* gui = m_gui())
        gui->removePermanentMessage(kRecordingMessageKey);
}

// The file being written grows: its row shows the new size.
void RadarRecordModel::refreshRecord()
{
    if (!m_refreshWhenRecording)
        return;
    // The list holds bare names, so the row is found by file name; a file not yet listed is
    // skipped.
    int const row = m_fileNames.indexOf(QFileInfo(m_recordedFile).fileName());
    if (row < 0)
        return;
    // An empty role list marks every role changed, so the view re-reads the size.
    emit dataChanged(index(row), index(row), {});
}

// --- List and selection ---

void RadarRecordModel::refresh()
{
    if (m_recordsFolder.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "records dir path is empty";
        return;
    }
    // A full reset, since the names and their order may change; the old selection's names may no
    // longer exist.
    beginResetModel();
    m_selection.clear();
    // QDir::Time puts the most recently modified file first.
    m_fileNames = QDir(m_recordsFolder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Time);
    endResetModel();
    updateSelectionFlags();
}

void RadarRecordModel::setSelection(int index, bool selection)
{
    if (index < 0 || index >= m_fileNames.size())
        return;
    QString const& name = m_fileNames.at(index);
    // Duplicates are kept out so the size comparison in updateSelectionFlags stays exact.
    if (selection && !m_selection.contains(name))
        m_selection << name;
    else if (!selection)
        m_selection.removeOne(name);
    updateSelectionFlags();
    emit dataChanged(this->index(index), this->index(index), {});
}

void RadarRecordModel::selectAll()
{
    beginResetModel();
    // Toggles: with every row selected it clears, otherwise it selects every row; the reset makes
    // every row's SelectedRole re-read.
    if (m_allSelected)
        m_selection.clear();
    else
        m_selection = m_fileNames;
    updateSelectionFlags();
    endResetModel();
}

void RadarRecordModel::updateSelectionFlags()
{
    setIsSelected(!m_selection.isEmpty());
    // An empty list has nothing selected, so the page offers no "Deselect all" on it.
    setAllSelected(!m_fileNames.isEmpty() && m_fileNames.size() == m_selection.size());
}

void RadarRecordModel::deleteSelectedRecords()
{
    // Failed removals are ignored; the refresh that follows shows whatever remains and clears the
    // selection.
    for (QString const& name : qAsConst(m_selection))
        QFile::remove(pathOf(name));
    refresh();
}

QString RadarRecordModel::pathOf(QString const& name) const
{
    return m_recordsFolder + QDir::separator() + name;
}

// --- Export ---

void RadarRecordModel::exportSelected(QString media)
{
    // The export uses this returned path, not the argument; an empty result refuses it before any
    // thread starts.
    QString const medium = ecsUtils::listedMedium(media);
    if (medium.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "Export refused: not a listed removable medium: " << media;
        emit exportProcessChanged(tr("An error occurred while exporting."));
        return;
    }
    // Finished threads are reaped before a new one is added, so the list does not grow with each
    // export.
    joinFinishedExports();
    setIsExporting(true);
    // Shared with the thread so the GUI thread can tell a finished export without blocking on
    // join.
    auto done = std::make_shared<std::atomic_bool>(false);
    // Copies of the folder and selection keep later refreshes or selection changes from affecting
    // the running copy.
    std::thread worker([this, done, medium, folder = m_recordsFolder, selection = m_selection] {
        asyncExport(medium, folder, selection);
        *done = true;
    });
    m_exports.push_back({std::move(worker), std::move(done)});
}

void RadarRecordModel::joinFinishedExports()
{
    for (auto running = m_exports.begin(); running != m_exports.end();) {
        if (*running->done) {
            running->thread.join();
            running = m_exports.erase(running);
        } else {
            ++running;
        }
    }
}

// Export thread.
void RadarRecordModel::asyncExport(QString media, QString recordsFolder, QStringList selection)
{
    // Thread names are limited to 16 bytes with the terminator, hence the cut to 15 characters.
    pthread_setname_np(pthread_self(), QStringLiteral("RadarRecordM export").left(15).toUtf8().constData());
    // Held for the whole export, so a second export waits until the first one ends.
    std::lock_guard lock(m_exportLock);
    // Each copy is made in a fresh folder of the records folder and then given a free name there.
    MediumWriter writer(media, media + QDir::separator() + QLatin1String(kRecordsFolder));
    // Nothing is copied when the medium folder cannot be prepared; the directory failure is added
    // only when the medium is not full.
    if (!writer.isReady()) {
        QString const shown = writer.explained(tr("An error occurred while exporting."), selection);
        ECS_LOG_ERROR(ERROR) << "radar record export refused: " << writer.failure() << ": " << shown;
        emit exportProcessChanged(writer.isFull() ? shown : shown + QLatin1Char(' ') + tr("Failed to create directory"));
        setIsExporting(false);
        return;
    }
    QStringList notWritten;
    for (QString const& name : selection) {
        std::error_code error;
        // copy_file reports through error_code rather than throwing; on a copy error place is not
        // called, and an empty placed name also counts as a failure.
        std::filesystem::copy_file(fsPath(recordsFolder + QDir::separator() + name), fsPath(writer.stagingPath(name)),
                                   error);
        if (error || writer.place(name).isEmpty()) {
            ECS_LOG_ERROR(ERROR) << "radar record export of " << name << " failed: " << error.message();
            notWritten << name;
        }
    }
    // The names actually placed are listed even when other files failed.
    QString const files = writer.placedNames().isEmpty()
                              ? QString()
                              : QLatin1Char(' ') + tr("File: %1").arg(writer.placedNames().join(QStringLiteral(", ")));
    QString shown = tr("Export completed successfully.");
    if (!notWritten.isEmpty()) {
        shown = writer.explained(tr("An error occurred while exporting a file."), notWritten);
        ECS_LOG_ERROR(ERROR) << "radar record export: " << shown;
    }
    emit exportProcessChanged(shown + files);
    // isExporting is cleared only after the final message is emitted.
    setIsExporting(false);
}

} // namespace velmora::ecs::gui
