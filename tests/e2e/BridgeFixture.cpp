/*
 * Sets up the bridge test fixture. Each test gets a temporary root, exported as ECS_SYSTEM_ROOT,
 * and, when the server binaries are present, a PostgreSQL server shared by the whole program whose
 * address is exported before any module starts. start() builds the HostSession, and TearDown stops
 * it. The other helpers work through that running session: they find items in its main window and
 * objects published to its QML context, open settings pages through the settings model, and drive
 * NMEA replays through the bridge's replay and dispatcher. session() and every helper built on it
 * need start() to have run first.
 */
#include "BridgeFixture.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <PostgresServer.h>
#include <QuickItems.h>

#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QTest>

namespace {

// The routes module's database for every bridge of this test program: a private server, started
// once and stopped with the application. Without server binaries the module finds no database.
void startRoutesDatabase()
{
    // The lambda runs once per process because its result is a function-local static. A failed
    // start is remembered too, so later tests neither try again nor export the variables.
    static bool const started = [] {
        auto* server = new testsupport::PostgresServer;
        QString reason;
        if (!server->start(reason)) {
            qInfo("bridge tests: no routes database: %s", qPrintable(reason));
            delete server;
            return false;
        }
        // The server goes into a static because qAddPostRoutine takes a plain function pointer and
        // its lambda cannot capture. It is deleted when QCoreApplication is destroyed, after every
        // test has run.
        static testsupport::PostgresServer* s_server = server;
        qAddPostRoutine([] { delete s_server; });
        // The variables are set before any session exists, so every module started later in the
        // program sees the same database.
        qputenv("ECS_ROUTES_DB_HOST", server->host().toUtf8());
        qputenv("ECS_ROUTES_DB_PORT", QByteArray::number(server->port()));
        qputenv("ECS_ROUTES_DB_USER", server->user().toUtf8());
        return true;
    }();
    Q_UNUSED(started);
}

} // namespace

void BridgeTest::SetUp()
{
    testsupport::Test::SetUp();
    startRoutesDatabase();
    // Each test points the module at its own temporary root. TearDown unsets the variable again.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
}

void BridgeTest::TearDown()
{
    // stop() runs before the reset and before ECS_SYSTEM_ROOT is unset, so the module shuts down
    // while its root is still named.
    if (m_session)
        m_session->stop();
    m_session.reset();
    qunsetenv("ECS_SYSTEM_ROOT");
    testsupport::Test::TearDown();
}

sim::HostSession& BridgeTest::start(QStringList const& without, bool sail, bool backupStation)
{
    sim::BridgeOptions options;
    options.rootFolder = m_root.path();
    options.echoLog = false;
    options.without = without;
    options.sail = sail;
    options.backupStation = backupStation;
    QElapsedTimer clock;
    clock.start();
    m_session = std::make_unique<sim::HostSession>(options, QStringLiteral(ECS_MODULE_PATH), clock);
    // EXPECT rather than ASSERT: a failed start records the error string, but the session is still
    // returned to the caller.
    EXPECT_TRUE(m_session->start()) << m_session->errorString().toStdString();
    return *m_session;
}

QObject* BridgeTest::contextObject(char const* name)
{
    QQuickWindow* window = session().mainWindow();
    // A missing window, a missing context, or a property that is absent or not a QObject all end
    // in null.
    QQmlContext* context = window ? QQmlEngine::contextForObject(window) : nullptr;
    return context ? context->contextProperty(name).value<QObject*>() : nullptr;
}

void BridgeTest::startCapture(QString const& fileName, std::string const& capture, double linesPerSecond)
{
    // The capture lives under the test root and goes away with it. Because ASSERT_ in a void
    // helper leaves only this helper, replayCapture wraps the call in ASSERT_NO_FATAL_FAILURE.
    QFile file(m_root.filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(capture.c_str());
    file.close();
    QString error;
    ASSERT_TRUE(session().bridge().startReplay(file.fileName(), linesPerSecond, error)) << error.toStdString();
}

void BridgeTest::replayCapture(QString const& fileName, std::string const& capture, double linesPerSecond)
{
    ASSERT_NO_FATAL_FAILURE(startCapture(fileName, capture, linesPerSecond));
    // Waits first for the replay to hand out its last line, then for the dispatcher to go idle, so
    // the test can read the module's state right after.
    ASSERT_TRUE(testsupport::waitFor([this] { return session().bridge().replay()->finished(); }, "the replay's end"));
    session().bridge().dispatcher()->waitUntilIdle();
}

namespace {

// A child of a node of the settings tree by its name, or null.
QObject* settingsChild(QObject* node, QString const& name)
{
    // Both calls go through the meta-object system. A node without these invokables therefore
    // yields null, and getChild's SettingsNode* return needs the type-named return argument.
    uint count = 0;
    if (!node || !QMetaObject::invokeMethod(node, "getChildrenCount", Q_RETURN_ARG(uint, count)))
        return nullptr;
    for (uint i = 0; i < count; ++i) {
        QObject* found = nullptr;
        QMetaObject::invokeMethod(node, "getChild", QReturnArgument<QObject*>("SettingsNode*", found), Q_ARG(uint, i));
        if (found && found->property("name").toString() == name)
            return found;
    }
    return nullptr;
}

} // namespace

bool BridgeTest::openSettingsPage(QString const& group, QString const& page)
{
    QObject* gui = contextObject("Gui");
    QObject* menu = contextObject("SettingsModel");
    if (!gui || !menu)
        return false;
    QMetaObject::invokeMethod(gui, "openWidget", Q_ARG(QString, QStringLiteral("Settings")));
    QObject* root = nullptr;
    QMetaObject::invokeMethod(menu, "getRootNode", QReturnArgument<QObject*>("SettingsNode*", root));
    // A null root or group passes through settingsChild as null, so a missing group or page ends
    // in false.
    QObject* node = settingsChild(settingsChild(root, group), page);
    // changeNode expects a SettingsNode*, so the node's address is passed under that type name.
    return node && QMetaObject::invokeMethod(menu, "changeNode", QGenericArgument("SettingsNode*", &node));
}

std::vector<sim::LoggedLine> BridgeTest::logged(int severity, std::string const& fragment)
{
    std::vector<sim::LoggedLine> found;
    for (auto const& line : logger().linesContaining(fragment)) {
        if (line.severity == severity)
            found.push_back(line);
    }
    return found;
}

::testing::AssertionResult BridgeTest::waitForScenesReady()
{
    // Polls for up to 60 s. The scenes count as ready once the session holds a time for them.
    return testsupport::waitFor([this] { return m_session->scenesReadyAfterMs().has_value(); },
                                "scenesReady", 60000);
}

::testing::AssertionResult BridgeTest::agreeToLicence()
{
    QQuickWindow* window = m_session->mainWindow();
    if (!window)
        return ::testing::AssertionFailure() << "no main window";
    // The window makes the agreement only to show it.
    QQuickItem* dialog = testsupport::findItem(window->contentItem(), "dialogLicense");
    // With no dialog, or a hidden one, there is nothing to agree to, and that counts as success.
    if (!dialog || !dialog->isVisible())
        return ::testing::AssertionSuccess();
    QQuickItem* agree = testsupport::findItem(window->contentItem(), "licenseAgree");
    if (!agree)
        return ::testing::AssertionFailure() << "no licence agreement";
    // Waits for the dialog to be fully faded in before clicking, so the click lands on a visible
    // button.
    auto const result = testsupport::waitFor([dialog] { return dialog->opacity() > 0.99; }, "agreement shown");
    if (!result)
        return result;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      agree->mapToScene(QPointF(agree->width() / 2, agree->height() / 2)).toPoint());
    return testsupport::waitFor([dialog] { return !dialog->isVisible(); }, "agreement closed");
}

bool BridgeTest::offDialogShown()
{
    // Without a session or window there is no dialog, hence false.
    QQuickWindow* window = m_session ? m_session->mainWindow() : nullptr;
    QQuickItem* dialog = window ? testsupport::findItem(window->contentItem(), "offDialog") : nullptr;
    return dialog && dialog->isVisible();
}

QQuickItem* BridgeTest::openMainMenu()
{
    QQuickWindow* window = m_session ? m_session->mainWindow() : nullptr;
    QQuickItem* menu = window ? testsupport::findItem(window->contentItem(), "menuWidget") : nullptr;
    if (menu)
        QMetaObject::invokeMethod(menu, "open");
    return menu;
}

QString BridgeTest::configFolder() const
{
    // Tests write stored files such as common_data.json here before calling start().
    return m_root.filePath("config/application-ecs/current_config");
}
