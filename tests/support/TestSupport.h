#pragma once
// Shared aids of the test programs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

namespace testsupport {

// Runs every test of the program inside one QApplication, with a fixed locale and time zone and Qt
// warnings recorded. The shared main calls it; a program that needs an application attribute set
// before the application exists has a main of its own that sets it and then calls this.
int runTests(int argc, char* argv[]);

// Runs the event loop until the condition holds; fails with what it waited for on time-out.
::testing::AssertionResult waitFor(std::function<bool()> const& condition, char const* what,
                                   int timeoutMs = 30000);

// The processes below `ancestor` (its children, theirs...) that have not ended, with their command
// names.
QMap<qint64, QString> runningDescendants(qint64 ancestor);
// True when the process has ended (gone, or a zombie nobody reaped yet).
bool processEnded(qint64 pid);

// A temporary folder that deletes itself; every file a test writes lives below it.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString filePath(QString const& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Records a signal like QSignalSpy, but in the test's own thread: each emission is queued to it.
// For signals sent from worker threads: a QSignalSpy runs on the sender's thread, so a worker
// still emitting into it when the test lets it go writes into freed memory. Queued emissions
// that have not arrived when this record goes are dropped with it. The signal's argument types
// must be registered meta types.
class QueuedSpy : public QList<QList<QVariant>> {
public:
    template <typename Sender, typename Signal>
    QueuedSpy(Sender const* sender, Signal signal)
    {
        QObject::connect(
            sender, signal, &m_context,
            [this](auto const&... arguments) { append(QList<QVariant>{QVariant::fromValue(arguments)...}); },
            Qt::QueuedConnection);
    }

private:
    QObject m_context;
};

// Qt warnings (QML warnings among them) fail the running test unless it declares them here.
void expectWarning(QRegularExpression const& pattern);
// Warnings seen since the test started that no expectation matched.
QStringList unexpectedWarnings();
void resetWarnings();

// Base fixture: a test fails when Qt warned during it without the test expecting it.
class Test : public ::testing::Test {
protected:
    void SetUp() override { resetWarnings(); }
    void TearDown() override
    {
        EXPECT_TRUE(unexpectedWarnings().isEmpty())
            << "unexpected Qt warnings:\n" << unexpectedWarnings().join('\n').toStdString();
    }
};

} // namespace testsupport
