// The main window frame on the simulated bridge, loaded from the real module: every bar and button
// is there, no QML warning is logged (the fixture fails on any), and operator messages posted from
// the dispatcher's side reach the view.

#include "BridgeFixture.h"

#include <QuickItems.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <functional>
#include <memory>

namespace {

using MainWindowBridgeTest = BridgeTest;

TEST_F(MainWindowBridgeTest, TheWholeFrameLoadsWithoutAWarning)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQuickWindow* window = session().mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "EcsWindow");

    QQuickItem* bar = testsupport::findItem(window->contentItem(), "singleActWidget");
    QQuickItem* menu = testsupport::findItem(window->contentItem(), "menuWidget");
    ASSERT_TRUE(bar && menu);
    auto const countButtons = [](QQuickItem* root) {
        int count = 0;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                count += child->property("isRemote").isValid() && child->property("hold").isValid();
                walk(child);
            }
        };
        walk(root);
        return count;
    };
    EXPECT_EQ(countButtons(bar), 16); // fifteen actions and the menu button
    EXPECT_EQ(countButtons(menu), 14);
    for (char const* name : {"main", "overview", "topIndication", "basement", "stackOverview", "cursorWidget",
                             "messageWidget", "permanentMessageWidget", "offDialog", "radialMenu",
                             "aisActivateButton", "eventMarkEdit", "anchorWatchDialog", "voyageWidget",
                             "virtualKeyboard", "routeChannelWidget", "groundCheckWidget", "sosBanner",
                             "navtexWindow", "windowOsc", "dialogLicense"})
        EXPECT_NE(testsupport::findItem(window->contentItem(), name), nullptr) << name;
}

TEST_F(MainWindowBridgeTest, TheLicenceAgreementBlocksTheWindowUntilAgreed)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQuickWindow* window = session().mainWindow();
    QQuickItem* dialog = testsupport::findItem(window->contentItem(), "dialogLicense");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::waitFor([dialog] { return dialog->isVisible(); }, "agreement shown at start"));
    for (char const* region : {"blur_main", "blur_rightLayout", "blur_topIndication", "blur_singleActWidget"})
        EXPECT_NE(testsupport::findItem(window->contentItem(), region), nullptr) << region;
    ASSERT_TRUE(agreeToLicence());
    EXPECT_EQ(testsupport::findItem(window->contentItem(), "blur_main"), nullptr);
}

TEST_F(MainWindowBridgeTest, AMessageFromAnotherThreadIsShown)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQuickWindow* window = session().mainWindow();
    QQmlContext* context = QQmlEngine::contextForObject(window);
    QObject* gui = context->contextProperty("Gui").value<QObject*>();
    ASSERT_NE(gui, nullptr);
    std::unique_ptr<QThread> worker(QThread::create([gui] {
        QMetaObject::invokeMethod(gui, "addMessage", Qt::DirectConnection, Q_ARG(QString, "Position source lost"),
                                  Q_ARG(int, 30));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    QQuickItem* widget = testsupport::findItem(window->contentItem(), "messageWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(testsupport::waitFor([widget] { return widget->isVisible(); }, "message shown"));
    EXPECT_EQ(testsupport::findItem(window->contentItem(), "messageText")->property("text").toString(), "Position source lost");
}

} // namespace
