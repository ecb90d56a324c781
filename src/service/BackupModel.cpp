/*
 * Connects the backup page's list model to the Backup component and turns that component's queued
 * signals into rows, busy flags and page signals. Commands go to the component, which refuses by
 * returning false; results come back later through the connected slots. The exported name, an
 * export failure or a restore refusal is held in a member until the matching status is handled,
 * then cleared. Found archives are inserted by their time, newest first, in whatever order they
 * arrive.
 */
#include "BackupModel.h"

#include "core/App.h"
#include "core/ecsUtils.h"
#include "settings/EcsSettings.h"

namespace velmora::ecs::gui {

BackupModel::BackupModel(QObject* parent) : QAbstractListModel(parent) {}

bool BackupModel::initialize()
{
    App* app = App::GetInstance();
    // Without an App instance connectTo gets null and the model reports false.
    return connectTo(app ? app->GetBackup() : nullptr);
}

// Queued, not blocking: the component waits for its jobs when it goes, and a job blocked on the
// GUI thread would never end.
bool BackupModel::connectTo(Backup* backup)
{
    if (!backup)
        return false;
    m_backup = backup;
    // backupFound carries a QFileInfo across threads, so the type must be registered for the
    // queued connection.
    qRegisterMetaType<QFileInfo>();
    connect(backup, &Backup::backupStatusChanged, this, &BackupModel::onBackupStatusChanged, Qt::QueuedConnection);
    connect(backup, &Backup::restoreStatusChanged, this, &BackupModel::onRestoreStatusChanged, Qt::QueuedConnection);
    connect(backup, &Backup::exportStatusChanged, this, &BackupModel::onExportStatusChanged, Qt::QueuedConnection);
    connect(
        backup, &Backup::backupExported, this, [this](QString const& name) { m_exportedName = name; },
        Qt::QueuedConnection);
    connect(
        backup, &Backup::exportFailed, this, [this](QString const& reason) { m_exportFailure = reason; },
        Qt::QueuedConnection);
    connect(
        backup, &Backup::restoreRefused, this, [this](QString const& reason) { m_restoreRefusal = reason; },
        Qt::QueuedConnection);
    connect(backup, &Backup::searchStatusChanged, this, &BackupModel::onSearchStatusChanged, Qt::QueuedConnection);
    connect(backup, &Backup::backupFound, this, &BackupModel::onBackupFound, Qt::QueuedConnection);
    return true;
}

int BackupModel::rowCount(QModelIndex const& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant BackupModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    BackupStruct const& item = m_items[std::size_t(index.row())];
    switch (role) {
    case CreationTimeRole: {
        // An unset format function and one that returns an empty pattern both fall back to the
        // operator's date pattern.
        QString const dateFormat = m_dateFormat ? m_dateFormat() : QString();
        // The archive's name holds UTC time, which the row says rather than pass it off as local.
        QString const pattern = dateFormat.isEmpty() ? settings::EcsSettings::operatorDatePattern() : dateFormat;
        return item.creationTime.toString("hh:mm " + pattern)
               + QStringLiteral(" UTC");
    }
    case FileRole:
        return item.file;
    case VersionRole:
        return item.version;
    case NameRole:
        return QFileInfo(item.file).fileName();
    default:
        return {};
    }
}

QHash<int, QByteArray> BackupModel::roleNames() const
{
    return {{CreationTimeRole, "CreationTimeRole"}, {FileRole, "FileRole"}, {VersionRole, "VersionRole"},
            {NameRole, "NameRole"}};
}

void BackupModel::setInProgress(bool value)
{
    if (m_inProgress == value)
        return;
    m_inProgress = value;
    emit inProgressChanged();
}

void BackupModel::setSearchInProgress(bool value)
{
    if (m_searchInProgress == value)
        return;
    m_searchInProgress = value;
    emit searchInProgressChanged();
}

QStringList BackupModel::getExportMedia() const
{
    return ecsUtils::mediaNames();
}

bool BackupModel::exportBackup(int index, QString const& path)
{
    if (!m_backup || !hasRow(index))
        return false;
    // The busy flag is set only when the component accepted the export; onExportStatusChanged
    // clears it when the export ends.
    bool const started = m_backup->exportBackup(m_items[std::size_t(index)].file, path);
    if (started)
        setInProgress(true);
    return started;
}

bool BackupModel::startSearchBackupOnMedia()
{
    if (!m_backup || !m_backup->startSearchBackup())
        return false;
    // The search's first findings are queued and arrive after the list is emptied.
    beginResetModel();
    m_items.clear();
    endResetModel();
    setSearchInProgress(true);
    return true;
}

void BackupModel::stopSearchBackupOnMedia()
{
    if (m_backup)
        m_backup->stopSearchBackup();
}

bool BackupModel::makeBackup()
{
    // All four parts are always requested; false means the component refused the backup.
    return m_backup && m_backup->makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
}

bool BackupModel::deleteBackup(int index)
{
    // The row goes only after the component has removed the file, so a refused delete leaves the
    // list unchanged.
    if (!m_backup || !hasRow(index) || !m_backup->deleteBackup(m_items[std::size_t(index)].file))
        return false;
    beginResetModel();
    m_items.erase(m_items.begin() + index);
    endResetModel();
    return true;
}

void BackupModel::restoreBackup(int index)
{
    if (!m_backup || !hasRow(index))
        return;
    // Before the run starts: its first file may be replaced before its start is heard here.
    if (m_holdSettingsSaves)
        m_holdSettingsSaves(true);
    // A refused restore sends no status, so nothing else would release the hold set just above.
    if (!m_backup->restoreBackup(m_items[std::size_t(index)].file) && m_holdSettingsSaves)
        m_holdSettingsSaves(false);
}

void BackupModel::onBackupStatusChanged(Backup::BackupStatus status)
{
    setInProgress(status == Backup::Started);
    emit backupStatusChangedSignal(status);
}

void BackupModel::onRestoreStatusChanged(Backup::BackupStatus status)
{
    setInProgress(status == Backup::Started);
    // On success the hold is kept and only the reboot is requested, so saves stay held until the
    // restart.
    if (status == Backup::Failed && m_holdSettingsSaves)
        m_holdSettingsSaves(false);
    if (status == Backup::Succeeded && m_requestReboot)
        m_requestReboot();
    // The refusal is passed only with a failure and is cleared at any end, so it cannot reach the
    // next restore's report.
    QString const reason = status == Backup::Failed ? m_restoreRefusal : QString();
    if (status != Backup::Started)
        m_restoreRefusal.clear();
    emit restoreStatusChangedSignal(status, reason);
}

void BackupModel::onExportStatusChanged(Backup::BackupStatus status)
{
    // Started is ignored because the busy flag was already set when the export was accepted.
    if (status == Backup::Started)
        return;
    setInProgress(false);
    QString const file = status == Backup::Succeeded ? m_exportedName : QString();
    QString const reason = status == Backup::Failed ? m_exportFailure : QString();
    m_exportedName.clear();
    m_exportFailure.clear();
    emit exportStatusChangedSignal(status, file, reason);
}

void BackupModel::onSearchStatusChanged(Backup::BackupStatus status)
{
    // The search's busy flag was set in startSearchBackupOnMedia, so only the end is handled here.
    if (status == Backup::Started)
        return;
    setSearchInProgress(false);
    emit searchStatusChangedSignal(status);
}

void BackupModel::onBackupFound(QFileInfo const& file)
{
    Backup::ArchiveName const name = Backup::parseArchiveName(file.fileName());
    // Files whose names do not parse as archives are never listed.
    if (!name.isValid())
        return;
    // Finds the first row older than the new archive. Example: rows at 12:00 and 10:00 and a new
    // one at 11:00 give row 1. A new archive with the same time as an existing row goes after it.
    auto const before = std::find_if(m_items.begin(), m_items.end(),
                                     [&](BackupStruct const& item) { return item.creationTime < name.created; });
    int const row = int(before - m_items.begin());
    beginInsertRows({}, row, row);
    m_items.insert(before, {file.absoluteFilePath(), name.version, name.created});
    endInsertRows();
}

} // namespace velmora::ecs::gui
