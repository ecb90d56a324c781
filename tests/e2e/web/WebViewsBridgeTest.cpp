// The web views on the simulated bridge while the host is as hostile to fork() as a busy one: a
// fork handler armed after the start that keeps every forked child from going on, and threads busy
// on SQLite. The chart data report, a Help manual and the route print preview each show their
// document, and the GUI thread is never kept from its event loop for long: a web engine that
// started its helper processes now, by fork() on the GUI thread, would hang there for good.
//
// And as root with the engine's sandbox on, where the engine is not started with the module: the
// report and the preview say why they show nothing, and the host lives on.

#include "WebViewsFixture.h"

#include <GuiThreadWatch.h>
#include <HostileProcess.h>

#include <QDateTime>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

// Ends the program with a message when the GUI thread stood still for a minute: a GUI thread that
// waits for a hung child never comes back to say so itself.
class HangWatchdog {
public:
    HangWatchdog()
    {
        m_tick.start(100);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_lastTick = now(); });
        m_thread = std::thread([this] {
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (now() - m_lastTick > 60000) {
                    std::fputs("WebViewsBridgeTest: the GUI thread hung for a minute\n", stderr);
                    std::_Exit(1);
                }
            }
        });
    }
    ~HangWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    static qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

    QTimer m_tick;
    std::atomic<qint64> m_lastTick{now()};
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};

class WebViewsBridgeTest : public WebViewsTest {
protected:
    // The text of the document a web view shows, read in the embedder's own script world (the
    // report's own scripts are off); `world` is the report view's extra argument.
    QString shownText(QObject* view, QString const& world)
    {
        // The read's context and answer are the view's until the answer is in: an answer that comes
        // after the read gave up (a loaded machine's renderer is slow) still finds them.
        auto* context = new QQmlContext(QQmlEngine::contextForObject(view), view);
        auto* answer = new QQmlPropertyMap(view);
        answer->insert(QStringLiteral("text"), QVariant());
        context->setContextProperty(QStringLiteral("answer"), answer);
        QQmlExpression read(context, view,
                            "runJavaScript(\"document.body ? document.body.innerText : ''\", " + world
                                + "function(result) { answer.text = String(result) })");
        read.evaluate();
        EXPECT_FALSE(read.hasError()) << read.error().toString().toStdString();
        bool const answered = testsupport::waitFor(
            [answer] { return answer->value(QStringLiteral("text")).isValid(); }, "the page's answer", 5000);
        QString const text = answer->value(QStringLiteral("text")).toString();
        if (answered) {
            delete context;
            delete answer;
        }
        return text;
    }
    bool shows(QObject* view, QString const& world, QString const& expected)
    {
        return testsupport::waitFor([&] { return view && shownText(view, world).contains(expected); },
                                    "the web view's document", 60000);
    }
};

// Unsets QTWEBENGINE_DISABLE_SANDBOX while it lives.
class SandboxOn {
public:
    SandboxOn() { qunsetenv(kVariable); }
    ~SandboxOn()
    {
        if (m_wasSet)
            qputenv(kVariable, m_value);
    }
    SandboxOn(SandboxOn const&) = delete;
    SandboxOn& operator=(SandboxOn const&) = delete;

private:
    static constexpr char const* kVariable = "QTWEBENGINE_DISABLE_SANDBOX";
    bool const m_wasSet = qEnvironmentVariableIsSet(kVariable);
    QByteArray const m_value = qgetenv(kVariable);
};

// First in the program: once a test has started the engine, a view made later finds it running
// and no longer starts it, which ends the host as root.
TEST_F(WebViewsBridgeTest, AsRootWithTheSandboxOnTheWebViewsSayWhyTheyShowNothingAndTheHostLives)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the engine's sandbox runs for an ordinary user";
    SandboxOn const sandbox;
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    expectEachSaysWhy("The web engine does not start as root with its sandbox on. Start the bridge with the "
                      "environment variable QTWEBENGINE_DISABLE_SANDBOX=1 set, or not as root.");
    EXPECT_EQ(logged(velmora::logger::ERROR, "web engine not started: its sandbox does not run as root").size(), 1u);
    EXPECT_TRUE(session().mainWindow()->isVisible());
}

TEST_F(WebViewsBridgeTest, TheWebViewsShowTheirDocumentsWithoutForkingTheHost)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    testsupport::SqliteLoad const load(m_root.path());
    ASSERT_TRUE(testsupport::waitFor([&] { return load.statements() > 100; }, "the SQLite threads at work"));
    testsupport::ForkTrap const trap;
    testsupport::GuiThreadWatch const watch;
    HangWatchdog const watchdog;

    openReport();
    QQuickItem* reportView = item("reportView");
    ASSERT_NE(reportView, nullptr);
    EXPECT_TRUE(shows(reportView->property("item").value<QObject*>(), "1, ", "Update Status Report"));

    // A Help manual.
    clicked("buttonHelpBar");
    clicked("manualButton0");
    QQuickItem* manual = item("manualText");
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(testsupport::waitFor(
        [manual] { return manual->property("text").toString().contains("An operator's guide"); }, "the manual's page"));

    openPrintPreview();
    QQuickItem* preview = item("printPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(shows(preview, QString(), "ROUTE LIST"));

    EXPECT_LT(watch.longestBlockMs(), 1000) << "the GUI thread was kept from its event loop ("
                                            << watch.longestBusyMs() << " ms of it at work)";
}

} // namespace
