// The web views on the simulated bridge while the host is as hostile to fork() as a busy one: a
// fork handler armed after the start that keeps every forked child from going on, and threads busy
// on SQLite. The chart data report, a Help manual and the route print preview each show their
// document, and the GUI thread is never kept from its event loop for long: a web engine that
// started its helper processes now, by fork() on the GUI thread, would hang there for good.

#include "BridgeFixture.h"

#include <GuiThreadWatch.h>
#include <HostileProcess.h>
#include <QuickItems.h>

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

class WebViewsBridgeTest : public BridgeTest {
protected:
    QQuickItem* root() { return session().mainWindow()->contentItem(); }
    QQuickItem* item(char const* name)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] { return (found = testsupport::findItem(root(), name)) != nullptr; }, name));
        return found;
    }
    void clicked(char const* name)
    {
        QQuickItem* button = item(name);
        ASSERT_NE(button, nullptr) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }
    void openWidget(char const* name)
    {
        QObject* gui = contextObject("Gui");
        ASSERT_NE(gui, nullptr);
        QMetaObject::invokeMethod(gui, "openWidget", Q_ARG(QString, QString::fromLatin1(name)));
    }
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

    // The chart data report: Charts panel, report icon.
    openWidget("SencWidget");
    clicked("sencReportButton");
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

    // The print preview of the route list: Routes panel, print button.
    openWidget("Routes");
    clicked("routesPrintButton");
    QQuickItem* preview = item("printPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(shows(preview, QString(), "ROUTE LIST"));

    EXPECT_LT(watch.longestBlockMs(), 1000) << "the GUI thread was kept from its event loop ("
                                            << watch.longestBusyMs() << " ms of it at work)";
}

} // namespace
