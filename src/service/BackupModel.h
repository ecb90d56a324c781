#pragma once
// The backup page's list of archives and its commands: forwards them to the Backup component,
// lists the archives it reports (newest first), turns its statuses into the page's busy flags and
// signals, and asks for a reboot after a successful restore. Lives on the GUI thread; the
// component's signals arrive queued.

#include "Backup.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace velmora::ecs::gui {

class BackupModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool inProgress READ inProgress WRITE setInProgress NOTIFY inProgressChanged)
    Q_PROPERTY(bool searchInProgress READ searchInProgress WRITE setSearchInProgress NOTIFY searchInProgressChanged)
public:
    // NameRole: the archive's file name, which the row shows (never the machine path).
    enum Roles { CreationTimeRole = Qt::UserRole + 1, FileRole, VersionRole, NameRole };

    struct BackupStruct {
        QString file;
        int version = 0;
        QDateTime creationTime; // as the name gives it (UTC), shown without a zone conversion
    };

    explicit BackupModel(QObject* parent);

    // Connects to App's backup component; false without it.
    bool initialize();
    bool connectTo(Backup* backup);
    // The operator's date pattern, and the reboot request sent after a successful restore.
    void setDateFormat(std::function<QString()> dateFormat) { m_dateFormat = std::move(dateFormat); }
    void setRebootRequest(std::function<void()> request) { m_requestReboot = std::move(request); }
    // Holds the settings stores' saves from the start of a restore: released when it failed,
    // kept after a success until the restart, so that the module never writes its state over
    // the restored files.
    void setSettingsSaveHold(std::function<void(bool)> hold) { m_holdSettingsSaves = std::move(hold); }

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool inProgress() const { return m_inProgress; }
    void setInProgress(bool value);
    bool searchInProgress() const { return m_searchInProgress; }
    void setSearchInProgress(bool value);

    // The mounted removable media by the names the officer sees (ecsUtils::mediaNames).
    Q_INVOKABLE QStringList getExportMedia() const;
    Q_INVOKABLE bool exportBackup(int index, QString const& path);
    Q_INVOKABLE bool startSearchBackupOnMedia();
    Q_INVOKABLE void stopSearchBackupOnMedia();
    // False when no backup could start (another run under way, no paths); the page says so.
    Q_INVOKABLE bool makeBackup();
    Q_INVOKABLE bool deleteBackup(int index);
    Q_INVOKABLE void restoreBackup(int index);

signals:
    void backupStatusChangedSignal(int status);
    // With why a refused restore was refused, after a failure (empty when no reason is known).
    void restoreStatusChangedSignal(int status, QString reason);
    // With the name the archive got on the medium, after a success; with what the officer reads
    // of a failure (empty when no reason is known).
    void exportStatusChangedSignal(int status, QString file, QString reason);
    void searchStatusChangedSignal(int status);
    void inProgressChanged();
    void searchInProgressChanged();

public slots:
    void onBackupStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void onRestoreStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void onExportStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void onSearchStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void onBackupFound(QFileInfo const& file);

private:
    bool hasRow(int index) const { return index >= 0 && index < int(m_items.size()); }

    Backup* m_backup = nullptr;
    std::vector<BackupStruct> m_items;
    QString m_exportedName; // of the export that reports next
    QString m_exportFailure; // of the export that reports next
    QString m_restoreRefusal; // of the restore that reports next
    bool m_inProgress = false;
    bool m_searchInProgress = false;
    std::function<QString()> m_dateFormat;
    std::function<void()> m_requestReboot;
    std::function<void(bool)> m_holdSettingsSaves;
};

} // namespace velmora::ecs::gui
