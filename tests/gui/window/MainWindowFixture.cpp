#include "MainWindowFixture.h"

#include "SimMaintenanceTool.h"

#include "core/Log.h"
#include "core/Resources.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>

testsupport::TempDir* MainWindowTest::s_root = nullptr;
std::shared_ptr<sim::SimLogger> MainWindowTest::s_logger;
std::shared_ptr<sim::SimSdkWrapper> MainWindowTest::s_sdk;
std::shared_ptr<sim::SimLogbook> MainWindowTest::s_logbook;
std::shared_ptr<sim::SimEventDispatcher> MainWindowTest::s_dispatcher;

void MainWindowTest::SetUpTestSuite()
{
    velmora::ecs::registerResources();
    s_root = new testsupport::TempDir;
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(s_root->path()));
    // The loudspeaker's volume command, as the bridge installs it: a window without one tells the
    // officer that the volume is not known, a message the tests of the message widgets do not expect.
    ASSERT_TRUE(sim::installVolumeCommand(s_root->path(), std::nullopt));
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
    char const* const folders[] = {"install", "cache", "temp", "users",
                                   "config",  "presets", "data", "logs"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        paths[i] = s_root->filePath(folders[i]).toStdString();
        QDir().mkpath(QString::fromStdString(paths[i]));
    }
    app().Initialize(velmora::ecs::App::Selka_ECS, paths);
    ASSERT_NE(shell(), nullptr);
    QSignalSpy ready(shell(), &velmora::ecs::gui::GuiBase::scenesReady);
    bool const isReady = ready.count() > 0 || ready.wait(120000);
    if (!isReady) {
        for (auto const& line : s_logger->lines()) {
            if (line.severity >= 4)
                ADD_FAILURE() << line.text;
        }
    }
    ASSERT_TRUE(isReady) << "scenesReady";
}

void MainWindowTest::TearDownTestSuite()
{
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

void MainWindowTest::SetUp()
{
    testsupport::Test::SetUp();
    m_firstLine = s_logger->lines().size();
    // Each test starts with the pointer over the middle of the chart, not where the last one left
    // it: a menu sliding in under a resting pointer opens the tooltip of the button it brings there.
    QTest::mouseMove(&window(), QPoint(window().width() / 2, window().height() / 2));
}

velmora::ecs::gui::VLMWindow& MainWindowTest::window()
{
    return *static_cast<velmora::ecs::gui::VLMWindow*>(shell()->getWindow(0));
}

sim::SceneFBO& MainWindowTest::scene(char const* name)
{
    return *window().findChild<sim::SceneFBO*>(name);
}

QQuickItem* MainWindowTest::item(char const* name)
{
    QQuickItem* found = findItem(window().contentItem(), name);
    // The dialogs and floating windows are made the first time they are wanted.
    if (!found)
        found = testsupport::madeItem(&window(), name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QQuickItem* MainWindowTest::openMenu()
{
    // The request toggles the menu: a menu an earlier test left open, or still fading out, would be
    // closed by it, and a click raced the fading.
    QQuickItem* menu = item("menuWidget");
    auto const opened = [menu] { return menu->property("state").toString() == QLatin1String("opened"); };
    EXPECT_TRUE(testsupport::waitFor([&] { return opened() || !menu->isVisible(); }, "the menu at rest"));
    if (!opened())
        emit shell()->openMenu();
    EXPECT_TRUE(testsupport::waitFor([&] { return opened() && menu->opacity() == 1.0; }, "menu opened"));
    return menu;
}

void MainWindowTest::click(QQuickItem* target)
{
    // The place is read from the last frame's layout: let a layout still pending (a strip the last
    // test hid, a page that slid) reach a frame first, which on a busy machine can come late.
    EXPECT_TRUE(nextFrame(10000)) << "a frame before the click";
    QPoint const centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    // The pointer moves to the target before it clicks, as a hand's would, by way of the chart, so
    // that what it hovered last is left first.
    QTest::mouseMove(&window(), QPoint(window().width() / 2, window().height() / 2));
    QTest::mouseMove(&window(), centre);
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, centre);
}

bool MainWindowTest::nextFrame(int timeoutMs)
{
    QSignalSpy framed(&window(), &QQuickWindow::frameSwapped);
    window().update();
    return framed.wait(timeoutMs);
}

std::size_t MainWindowTest::loggedSince(int severity, std::string const& fragment) const
{
    auto const lines = s_logger->lines();
    std::size_t count = 0;
    for (std::size_t i = m_firstLine; i < lines.size(); ++i) {
        if (lines[i].severity == severity && lines[i].text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

::testing::AssertionResult MainWindowTest::collectSceneInfo()
{
    // Results of runs that ended before the caller's changes may still wait in the queue, more
    // than one when a busy machine kept the event loop from them: they are taken in first, and
    // not counted. One run may still be in flight from before; runs never overlap, so of the
    // three counted the last two started after the changes.
    QCoreApplication::sendPostedEvents(&window(), QEvent::MetaCall);
    QSignalSpy collected(&window(), &velmora::ecs::gui::VLMWindow::sceneInfoCollected);
    return testsupport::waitFor(
        [&collected] {
            window().asyncCollectSceneInfo();
            return collected.count() >= 3;
        },
        "three scene-information runs");
}
