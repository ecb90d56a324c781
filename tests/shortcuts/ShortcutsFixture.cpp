/*
 * Provides the shared fixture for shortcut tests, which runs one full application per suite on
 * simulated SDK, logbook, event dispatcher and logger, rooted in a temporary folder.
 * SetUpTestSuite builds that world and waits for the GUI's scenesReady signal, and
 * TearDownTestSuite takes it down in reverse. SetUp records where the shared log stands, so
 * loggedSince counts only the current test's lines. Mounted media folders are listed per test and
 * removed in TearDown.
 */
#include "ShortcutsFixture.h"

#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimSiblings.h"

#include "core/Log.h"
#include "core/Resources.h"
#include "gui/GuiBase.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace shortcutstest {

using velmora::ecs::gui::ShortcutsManager;
using velmora::ecs::gui::ShortcutTourHandlersBuilder;

namespace {
std::shared_ptr<sim::SimSdkWrapper> s_sdk;
std::shared_ptr<sim::SimLogbook> s_logbook;
std::shared_ptr<sim::SimEventDispatcher> s_dispatcher;
} // namespace

testsupport::TempDir* ShortcutsTest::s_root = nullptr;
std::shared_ptr<sim::SimLogger> ShortcutsTest::s_logger;

Probe::Probe(int id, int key, unsigned int modifiers, std::vector<int>* runs, bool hidden)
    : ShortcutHandler({key, modifiers, id, 0}, id), m_runs(runs), m_hidden(hidden)
{
}

QString Probe::getDescription() const
{
    // handlerId is the id given to the constructor, so probe 7 describes itself as "probe 7".
    return QStringLiteral("probe %1").arg(handlerId);
}

void ShortcutsTest::SetUpTestSuite()
{
    velmora::ecs::registerResources();
    s_root = new testsupport::TempDir;
    // The temporary root is exported before Initialize, which runs later in this method.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(s_root->path()));
    sim::SceneFBO::registerQmlType();
    s_logger = std::make_shared<sim::SimLogger>(QString(), false);
    velmora::logger::LOG::m_logger = s_logger;
    s_sdk = std::make_shared<sim::SimSdkWrapper>();
    s_logbook = std::make_shared<sim::SimLogbook>();
    s_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    app().setSdkManager(s_sdk->manager());
    app().setLogBook(s_logbook->logBook());
    app().setEventDispatcher(s_dispatcher);

    velmora::application_settings::ApplicationPaths paths;
    char const* const folders[] = {"install", "cache", "temp", "users", "config", "presets", "data", "logs"};
    // Each slot of paths gets the subfolder of the root named at the same position in folders,
    // created on disk before Initialize reads it.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        paths[i] = s_root->filePath(folders[i]).toStdString();
        QDir().mkpath(QString::fromStdString(paths[i]));
    }
    app().Initialize(velmora::ecs::App::Selka_ECS, paths);
    ASSERT_NE(app().GetGui(), nullptr);
    QSignalSpy ready(app().GetGui(), &velmora::ecs::gui::GuiBase::scenesReady);
    // Waits up to 20 s unless the signal already fired during Initialize.
    ASSERT_TRUE(ready.count() > 0 || ready.wait(20000)) << "scenesReady";
}

void ShortcutsTest::TearDownTestSuite()
{
    // Release comes first, then deferred deletions are flushed while the dispatcher still runs,
    // and the dispatcher is stopped before the shared objects are dropped.
    app().Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s_dispatcher->stop();
    s_dispatcher.reset();
    s_logbook.reset();
    s_sdk.reset();
    velmora::logger::LOG::m_logger.reset();
    s_logger.reset();
    qunsetenv("ECS_SYSTEM_ROOT");
    delete s_root;
    s_root = nullptr;
}

void ShortcutsTest::SetUp()
{
    testsupport::Test::SetUp();
    // Index of the first log line written by this test, used as the start of loggedSince's scan.
    m_firstLine = s_logger->lines().size();
}

void ShortcutsTest::TearDown()
{
    for (QString const& medium : m_mounted)
        QDir(medium).removeRecursively();
    testsupport::Test::TearDown();
}

QString ShortcutsTest::userDir()
{
    return app().GetSettings()->getCurrentUserDir();
}

QString ShortcutsTest::mountMedium(QString const& name)
{
    QString const medium = root() + "/media/" + name;
    QDir().mkpath(medium);
    m_mounted << medium;
    return medium;
}

std::unique_ptr<ShortcutsManager> ShortcutsTest::makeManager(QString const& fileName) const
{
    // Removes any saved file of that name in the user folder, so each new manager starts without
    // one.
    QFile::remove(userDir() + fileName);
    return std::make_unique<ShortcutsManager>(nullptr, fileName, std::make_shared<ShortcutTourHandlersBuilder>());
}

std::size_t ShortcutsTest::loggedSince(int severity, std::string const& fragment) const
{
    auto const lines = s_logger->lines();
    std::size_t count = 0;
    for (std::size_t i = m_firstLine; i < lines.size(); ++i) {
        if (lines[i].severity == severity && lines[i].text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

QByteArray ShortcutsTest::readFile(QString const& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ShortcutsTest::writeFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    // A failed open ends only this helper, with the path in the message.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace shortcutstest
