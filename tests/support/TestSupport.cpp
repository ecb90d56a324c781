#include "TestSupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <mutex>
#include <vector>

namespace testsupport {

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
