#include "LoggerModel.h"

#include "App.h"
#include "GuardedPaths.h"
#include "GuiLogger.h"
#include "Launcher.h"
#include "Log.h"
#include "SystemPaths.h"
#include "ecsUtils.h"

#include <velmora/application_settings/IApplicationSettings.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

char const kContext[] = "velmora::ecs::gui::LoggerModel";
char const kExportError[] = "An error occurred during logs exporting";
char const kExportErrors[] = "Errors occurred during logs exporting";
char const kExportDone[] = "Export logs succeeded";
char const kNoEntries[] = "The system log holds no entries of the application: nothing exported";

QString text(char const* source)
{
    return QCoreApplication::translate(kContext, source);
}

// What one export needs, copied on the GUI thread.
struct ExportJob {
    QString media;
    QString root; // the system root: "/" on the bridge
    QString logFolder;
    QString stamp;
};

// Whether journalctl's output holds a line of the application: it writes its own notes as lines
// that start with "-- " ("-- No entries --", "-- Boot … --", the journal's time span).
bool holdsEntries(QString const& journalPath)
{
    QFile journal;
    ReadFailure const failure = openForReading(journalPath, journal, FileOrigin::Root, kNoSizeCap);
    if (failure != ReadFailure::None) {
        ECS_LOG(ERROR) << "the system log's copy " << journalPath << " is " << readFailureText(failure);
        return false;
    }
    while (!journal.atEnd()) {
        QByteArray const line = journal.readLine(4096);
        if (!line.trimmed().isEmpty() && !line.startsWith("-- "))
            return true;
    }
    return false;
}

// Runs on a pool thread: the journal into the log folder, then the folder packed onto the medium.
QString exportLogs(ExportJob const& job)
{
    try {
        QString const journalPath = job.logFolder + QStringLiteral("/syslog");
        QDir().mkpath(job.logFolder);
        {
            QFile journal(journalPath);
            if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                ECS_LOG(ERROR) << "Failed to open syslog file for output";
                return text(kExportError);
            }
        }

        Launcher::Command journalctl{QStringLiteral("journalctl"),
                                     QStringList{"-t", "vlm_ecs", "-n", "all", "--no-pager"}};
        journalctl.output = Launcher::Stream::toFile(journalPath);
        journalctl.timeLimitMs = LoggerModel::kJournalTimeoutMs;
        Launcher::Result const journal = Launcher::run(journalctl);
        if (!journal.started || journal.timedOut) {
            ECS_LOG(ERROR) << "journalctl did not finish: "
                           << (journal.started ? QStringLiteral("timed out") : journal.error);
            return text(kExportError);
        }
        bool const journalOk = journal.succeeded();
        if (!journalOk)
            ECS_LOG(ERROR) << "journalctl failed res: " << journal.exitCode;
        if (journalOk && !holdsEntries(journalPath)) {
            ECS_LOG(WARNING) << "the system log holds no entries of the application: the logs were not exported";
            return text(kNoEntries);
        }

        // Packed into a fresh folder of the medium and then given a free name: tar neither
        // replaces an earlier archive nor writes through a link. An argument list: blanks in the
        // medium's path stay part of the path.
        MediumWriter writer(job.media);
        QString const name = QStringLiteral("logs_") + job.stamp + QStringLiteral(".tar.gz");
        auto const withReason = [&writer, &name](QString const& failure) {
            QString const shown = writer.explained(failure, {name});
            ECS_LOG(ERROR) << "the logs were not exported: " << shown;
            return shown;
        };
        if (!writer.isReady()) {
            ECS_LOG(ERROR) << "cannot export the logs: " << writer.failure();
            return withReason(text(kExportError));
        }
        // Named inside the system root: the archive holds the folder's path from there, never
        // where this machine keeps the root.
        Launcher::Command tar{QStringLiteral("tar"), QStringList{"-czf", writer.stagingPath(name), "-C", job.root,
                                                                 QDir(job.root).relativeFilePath(job.logFolder)}};
        tar.timeLimitMs = LoggerModel::kTarTimeoutMs;
        Launcher::Result const packed = Launcher::run(tar);
        bool const finished = packed.started && !packed.timedOut;
        if (!packed.succeeded() || !finished) {
            ECS_LOG(ERROR) << "exportSystemLog failed res: " << (finished ? packed.exitCode : -1);
            return withReason(text(kExportErrors));
        }
        QString const written = writer.place(name);
        if (written.isEmpty()) {
            ECS_LOG(ERROR) << "cannot place the archive on " << job.media;
            return withReason(text(kExportError));
        }
        ECS_LOG(INFO) << "exported the logs to " << written;
        return (journalOk ? text(kExportDone) : text(kExportErrors)) + QLatin1Char(' ') +
               text("File: %1").arg(QFileInfo(written).fileName());
    } catch (...) {
        return text(kExportError);
    }
}

} // namespace

LoggerModel::LoggerModel(QObject* parent)
    : QObject(parent), m_guiLogger(std::make_shared<GuiLogger>(this))
{
    connect(&m_export, &QFutureWatcher<QString>::finished, this, &LoggerModel::exportFinished);
}

LoggerModel::~LoggerModel()
{
    // Detach the live view only when it is ours: another module's child stays attached.
    if (auto logger = LOG::m_logger.lock()) {
        if (logger->getChild().lock() == m_guiLogger)
            logger->setChild({});
    }
    m_guiLogger->detach();
}

std::shared_ptr<application_settings::LoggerSettings> LoggerModel::loggerSettings() const
{
    return App::GetInstance()->m_loggerSettings.lock();
}

QString LoggerModel::getLoggerType() const
{
    auto const record = loggerSettings();
    return record ? QString::fromStdString(record->loggerType) : QStringLiteral("syslog");
}

int LoggerModel::getLoggerSeverity() const
{
    auto const record = loggerSettings();
    return record ? record->severity : 2;
}

void LoggerModel::setLoggerType(QString const& type)
{
    if (type != QLatin1String("syslog") && type != QLatin1String("console")) {
        ECS_LOG(WARNING) << "Unknown logger type: " << type;
        return;
    }
    if (auto record = loggerSettings()) {
        record->loggerType = type.toStdString();
        record->save();
    }
}

void LoggerModel::setLoggerSeverity(int severity)
{
    // A value outside the range would make the host drop every line.
    if (severity < TRACE || severity > ALERT) {
        ECS_LOG(WARNING) << "Unknown log severity: " << severity;
        return;
    }
    if (auto record = loggerSettings()) {
        record->severity = severity;
        record->save();
    }
    if (auto logger = LOG::m_logger.lock())
        logger->setLogSeverity(severity, ALERT);
}

void LoggerModel::log(int severity, QString const& msg)
{
    if (severity >= TRACE && severity <= WARNING)
        ECS_LOG(severity) << msg;
}

bool LoggerModel::isWatching() const
{
    auto const logger = LOG::m_logger.lock();
    return logger && logger->getChild().lock();
}

void LoggerModel::watchSystemlog()
{
    if (isWatching())
        return;
    if (auto logger = LOG::m_logger.lock()) {
        logger->setChild(m_guiLogger);
        emit isWatchingChanged();
    }
}

void LoggerModel::stopWatchingSystemlog()
{
    if (!isWatching())
        return;
    if (auto logger = LOG::m_logger.lock()) {
        logger->setChild({});
        emit isWatchingChanged();
    }
}

void LoggerModel::exportSystemLog(QString const& media)
{
    if (m_busy) {
        ECS_LOG(WARNING) << "An export of the logs is already running";
        return;
    }
    // Only a medium that the export dialog offers: a listed removable medium. One that cannot be
    // written is told by the writer, with the reason when it is read-only.
    QString const medium = ecsUtils::listedMedium(media);
    if (medium.isEmpty()) {
        ECS_LOG(ERROR) << "Unable to export syslog to the specified path: " << media;
        emit showInfo(ecsUtils::isVanishedMedium(media) ? MediumWriter::notThere(text(kExportError)) : text(kExportError));
        return;
    }
    setBusy(true);
    emit showInfo(text("Exporting logs..."));
    ExportJob const job{medium, systemPath(QStringLiteral("/")), systemPath(QLatin1String(kLogFolder)),
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"))};
    m_export.setFuture(QtConcurrent::run(exportLogs, job));
}

void LoggerModel::exportFinished()
{
    emit showInfo(m_export.result());
    setBusy(false);
}

void LoggerModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit isBusyChanged();
}

} // namespace velmora::ecs::gui
