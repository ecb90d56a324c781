#pragma once
// Model of the log settings page: the host logger's type and severity (kept in the host's shared
// logger settings record), the live view of the module's log lines through a child logger, and
// the export of the application's journal and log folder onto a removable medium.
//
// Threads: created and called on the GUI thread. newLogRecord is emitted on the thread that wrote
// the line (queued to the page). The export runs on the global thread pool with a copy of what it
// needs and reports back through a watcher on the GUI thread.

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>

namespace velmora::application_settings { class LoggerSettings; }

namespace velmora::ecs::gui {

class GuiLogger;

class LoggerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged FINAL)
    Q_PROPERTY(bool isWatching READ isWatching NOTIFY isWatchingChanged FINAL)
public:
    // The application's log folder; the journal is written into it as "syslog" before packing.
    static constexpr char kLogFolder[] = "/opt/velmora/orvane/var/log";
    static constexpr int kJournalTimeoutMs = 30000;
    static constexpr int kTarTimeoutMs = 600000;

    explicit LoggerModel(QObject* parent);
    ~LoggerModel() override;

    Q_INVOKABLE QString getLoggerType() const;
    Q_INVOKABLE int getLoggerSeverity() const;
    Q_INVOKABLE void setLoggerType(QString const& type);
    Q_INVOKABLE void setLoggerSeverity(int severity);
    Q_INVOKABLE void log(int severity, QString const& msg);
    Q_INVOKABLE void exportSystemLog(QString const& media);
    Q_INVOKABLE void watchSystemlog();
    Q_INVOKABLE void stopWatchingSystemlog();

    bool isBusy() const { return m_busy; }
    bool isWatching() const;

signals:
    void isBusyChanged();
    void newLogRecord(QString rec);
    void isWatchingChanged();
    // Information for the operator about the export ("Exporting logs...", its result).
    void showInfo(QString const& text);

private:
    std::shared_ptr<application_settings::LoggerSettings> loggerSettings() const;
    void setBusy(bool busy);
    void exportFinished();

    bool m_busy = false;
    std::shared_ptr<GuiLogger> m_guiLogger;
    QFutureWatcher<QString> m_export;
};

} // namespace velmora::ecs::gui
