#pragma once
// Shared aids of the test programs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace testsupport {

// Runs every test of the program inside one QApplication, with a fixed locale and time zone and Qt
// warnings recorded. The shared main calls it; a program that needs an application attribute set
// before the application exists has a main of its own that sets it and then calls this.
int runTests(int argc, char* argv[]);

// Runs the event loop until the condition holds; fails with what it waited for on time-out.
::testing::AssertionResult waitFor(std::function<bool()> const& condition, char const* what,
                                   int timeoutMs = 30000);

// A temporary folder that deletes itself; every file a test writes lives below it.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString filePath(QString const& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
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
