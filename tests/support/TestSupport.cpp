#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <mutex>
#include <vector>

namespace testsupport {

namespace {

// The fields of /proc/PID/stat after the name ("pid (name) state ppid ...": the name may hold
// blanks and parentheses), and the name; empty when the process is gone.
QList<QByteArray> processStat(qint64 pid, QString* name = nullptr)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    QByteArray const line = stat.readAll();
    int const nameStart = line.indexOf('(');
    int const nameEnd = line.lastIndexOf(')');
    if (nameStart < 0 || nameEnd < nameStart)
        return {};
    if (name)
        *name = QString::fromLocal8Bit(line.mid(nameStart + 1, nameEnd - nameStart - 1));
    return line.mid(nameEnd + 2).split(' ');
}

} // namespace

QMap<qint64, QString> runningDescendants(qint64 ancestor)
{
    struct Process {
        qint64 parent;
        QString name;
    };
    QMap<qint64, Process> running;
    for (QString const& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        qint64 const pid = entry.toLongLong(&number);
        QString name;
        QList<QByteArray> const fields = number ? processStat(pid, &name) : QList<QByteArray>();
        if (fields.size() >= 2 && fields.at(0) != "Z")
            running.insert(pid, {fields.at(1).toLongLong(), name});
    }
    QMap<qint64, QString> descendants;
    QList<qint64> parents{ancestor};
    while (!parents.isEmpty()) {
        qint64 const parent = parents.takeFirst();
        for (auto process = running.cbegin(); process != running.cend(); ++process) {
            if (process->parent == parent && !descendants.contains(process.key())) {
                descendants.insert(process.key(), process->name);
                parents.append(process.key());
            }
        }
    }
    return descendants;
}

bool processEnded(qint64 pid)
{
    QList<QByteArray> const fields = processStat(pid);
    return fields.isEmpty() || fields.at(0) == "Z";
}

namespace {
std::mutex g_warningsMutex;
std::vector<QRegularExpression> g_expected;
QStringList g_unexpected;
} // namespace

::testing::AssertionResult waitFor(std::function<bool()> const& condition, char const* what,
                                   int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure()
                   << "timed out after " << timeoutMs << " ms waiting for: " << what;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return ::testing::AssertionSuccess();
}

TempDir::TempDir()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

void expectWarning(QRegularExpression const& pattern)
{
    std::lock_guard lock(g_warningsMutex);
    g_expected.push_back(pattern);
}

QStringList unexpectedWarnings()
{
    std::lock_guard lock(g_warningsMutex);
    return g_unexpected;
}

// Called by the message handler of the test main.
void recordWarning(QString const& message)
{
    std::lock_guard lock(g_warningsMutex);
    for (auto const& pattern : g_expected) {
        if (pattern.match(message).hasMatch())
            return;
    }
    g_unexpected << message;
}

void resetWarnings()
{
    std::lock_guard lock(g_warningsMutex);
    g_expected.clear();
    g_unexpected.clear();
}

} // namespace testsupport
