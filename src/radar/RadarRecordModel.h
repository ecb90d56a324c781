#pragma once
// The radar recordings kept on the workstation: one row per "*.db" file of the records folder,
// newest first. Asks the radar module to start and stop recording the current radar (events 71
// and 72) and follows its confirmations (73 and 75, through the event processor). Selected rows
// can be deleted or copied to a removable medium.
//
// Threads: lives on the GUI thread. Each export runs on its own thread, one after another (the
// export lock), on a copy of the selection and of the records folder; it emits
// exportProcessChanged and isExportingChanged from there. The destructor waits for every export.

#include <QAbstractListModel>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::ecs::gui {

class GuiShell;

class RadarRecordModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording WRITE setIsRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(bool refreshWhenRecording READ refreshWhenRecording WRITE setRefreshWhenRecording NOTIFY
                   refreshWhenRecordingChanged)
    Q_PROPERTY(bool allSelected READ allSelected WRITE setAllSelected NOTIFY allSelectedChanged)
    Q_PROPERTY(bool isExporting READ isExporting WRITE setIsExporting NOTIFY isExportingChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, SizeRole, SelectedRole };
    // The folder of the recordings, below the data folder and on the medium.
    static constexpr char kRecordsFolder[] = "RadarRecords";
    static int const kStartRecordingEvent = 71;
    static int const kStopRecordingEvent = 72;

    // The records folder below the host's data folder; none without the settings store.
    explicit RadarRecordModel(QObject* parent = nullptr);
    RadarRecordModel(QString recordsFolder, QObject* parent);
    ~RadarRecordModel() override;

    // Where the GUI shell is found (App's by default): its radar settings model and status line.
    void setGuiAccess(std::function<GuiShell*()> gui) { m_gui = std::move(gui); }

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isRecording() const { return m_isRecording; }
    bool refreshWhenRecording() const { return m_refreshWhenRecording; }
    bool allSelected() const { return m_allSelected; }
    bool isExporting() const { return m_isExporting; }
    bool isSelected() const { return m_isSelected; }
    void setIsRecording(bool recording);
    void setRefreshWhenRecording(bool refresh);
    void setAllSelected(bool all);
    void setIsExporting(bool exporting);
    void setIsSelected(bool selected);

    Q_INVOKABLE void startRecord(bool compression);
    Q_INVOKABLE void stopRecord();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void deleteSelectedRecords();
    Q_INVOKABLE void setSelection(int index, bool selection);
    Q_INVOKABLE void selectAll();
    // Copies the selected records to the folder "RadarRecords" of `media`, which must be one of the
    // listed removable media; returns at once.
    Q_INVOKABLE void exportSelected(QString media);

    // A radar recording started into that file (event 73).
    virtual void recordingStarted(std::string const& file);
    // The radar recording stopped (event 75).
    virtual void recordingStopped();

signals:
    void isRecordingChanged();
    void refreshWhenRecordingChanged();
    void allSelectedChanged();
    void isExportingChanged();
    void exportProcessChanged(QString text);
    void isSelectedChanged();

private:
    struct Export {
        std::thread thread;
        std::shared_ptr<std::atomic_bool> done;
    };

    void refreshRecord();
    void updateSelectionFlags();
    QString pathOf(QString const& name) const;
    void asyncExport(QString media, QString recordsFolder, QStringList selection);
    void joinFinishedExports();

    std::function<GuiShell*()> m_gui;
    QString const m_recordsFolder;
    QStringList m_fileNames;
    QStringList m_selection;
    QString m_recordedFile;
    bool m_isRecording = false;
    bool m_refreshWhenRecording = false;
    bool m_allSelected = false;
    std::atomic_bool m_isExporting{false};
    bool m_isSelected = false;
    QTimer m_refreshTimer;
    std::mutex m_exportLock;
    std::list<Export> m_exports; // GUI thread
};

} // namespace velmora::ecs::gui
