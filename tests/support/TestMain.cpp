// Main of every test program: fixed locale and time zone, one QApplication, and Qt warnings
// turned into test failures.

#include "TestSupport.h"

#include <QApplication>
#include <QLocale>

#include <cstdlib>

namespace testsupport {
void recordWarning(QString const& message);
} // namespace testsupport

namespace {

QtMessageHandler g_previousHandler = nullptr;

void messageHandler(QtMsgType type, QMessageLogContext const& context, QString const& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        testsupport::recordWarning(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    g_previousHandler = qInstallMessageHandler(messageHandler);
    return RUN_ALL_TESTS();
}
