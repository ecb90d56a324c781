// The test programs' run: fixed locale and time zone, one QApplication, and Qt warnings turned
// into test failures.

#include "TestSupport.h"

#include <QApplication>
#include <QGeoCoordinate>
#include <QLocale>

#include <cstdlib>

#include <dlfcn.h>

namespace testsupport {
void recordWarning(QString const& message);
} // namespace testsupport

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Qt's own bookkeeping, not the code under test: the threaded render loop can stop its animation
// driver a second time when a window goes while an animation ends, and Qt warns about it; a
// Controls 1 table's row container reads its row's focus without a null check, and the row can go
// first while a whole table is being deleted (seen once in some forty runs of a logbook page that
// builds its table anew for each page).
bool isQtInternalNotice(QString const& message)
{
    return message == QLatin1String("QUnifiedTimer::stopAnimationDriver: driver is not running")
        || message.endsWith(QLatin1String(
            "/QtQuick/Controls/Private/BasicTableView.qml:524: TypeError: Cannot read property 'activeFocus' of null"));
}

void messageHandler(QtMsgType type, QMessageLogContext const& context, QString const& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !isQtInternalNotice(message))
        testsupport::recordWarning(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Mesa loads its driver for each display connection and unloads it again, after which
// LeakSanitizer can no longer name the driver's own leaks at exit. Keeping the driver loaded lets
// the suppressions file match them.
void keepMesaDriverLoaded()
{
    for (char const* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(driver, RTLD_LAZY | RTLD_NODELETE);
}

} // namespace

namespace testsupport {

int runTests(int argc, char* argv[])
{
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    QLocale::setDefault(QLocale::c());
    keepMesaDriverLoaded();
    // As the module does when it is loaded (registerQmlValueTypes): before any test builds a QML
    // engine, so that no freed component type's id is handed to it.
    qRegisterMetaType<QGeoCoordinate>();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    g_previousHandler = qInstallMessageHandler(messageHandler);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
