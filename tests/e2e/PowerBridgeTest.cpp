// The shut-down dialog's buttons on the simulated bridge: "Turn off" asks the host to end,
// "Reboot" has the host release the module and start it again.

#include "BridgeFixture.h"

#include <QuickItems.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture that adds one helper to BridgeTest: click, which goes from the power button press to a
// click on a named button of the shut-down dialog. Each test calls start itself before clicking.
class PowerBridgeTest : public BridgeTest {
protected:
    // Opens the shut-down dialog with the power button and clicks one of its buttons.
    ::testing::AssertionResult click(char const* button)
    {
        // A failed licence agreement is returned unchanged, so the caller's ASSERT_TRUE prints its
        // message and not a later timeout.
        if (auto const agreed = agreeToLicence(); !agreed)
            return agreed;
        // The press goes through the bridge's dispatcher as an ExternalButton event with the text
        // "PWR_PRESSED" and the source "buttons".
        velmora::event_dispatch::EventIdentity identity;
        identity.source = "buttons";
        session().bridge().dispatcher()->send(int(velmora::event_dispatch::ExternalButton),
                                              std::string("PWR_PRESSED"), identity);
        // On timeout, waitFor's failure names "the shut-down dialog", and click passes that
        // failure up without clicking.
        if (auto const shown = testsupport::waitFor([this] { return offDialogShown(); }, "the shut-down dialog");
            !shown)
            return shown;
        QQuickWindow* window = session().mainWindow();
        QQuickItem* item = testsupport::findItem(window->contentItem(), button);
        if (!item)
            return ::testing::AssertionFailure() << "no " << button;
        // The click waits until shownWhole holds for the item, so that the point computed below
        // lies on the item as it finally stands.
        if (auto const opened = testsupport::waitFor([item] { return testsupport::shownWhole(item); },
                                                     "the button shown whole");
            !opened)
            return opened;
        // Clicks the item's centre: half its width and height in item coordinates, mapped to the
        // scene and rounded to whole pixels for QTest. A 120 by 40 button is hit at its own point
        // (60, 20).
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PowerBridgeTest, TurnOffAsksTheHostToEnd)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    // Both spies are made before the click, so they count the signals that the click causes.
    QSignalSpy turnOff(&session(), &sim::HostSession::turnOffRequested);
    QSignalSpy restarted(&session(), &sim::HostSession::restarted);
    ASSERT_TRUE(click("turnOffButton"));
    // Turning off must emit turnOffRequested once, log exit request 2 once and never emit
    // restarted.
    ASSERT_TRUE(testsupport::waitFor([&turnOff] { return turnOff.count() == 1; }, "the turn-off request"));
    EXPECT_EQ(logger().linesContaining("host: exit request 2 (turn off): the bridge turns off").size(), 1u);
    EXPECT_EQ(restarted.count(), 0);
}

TEST_F(PowerBridgeTest, RebootStartsTheModuleAgainOnANewBridge)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    // The first bridge's logger is kept because after the restart session().bridge() is a new
    // bridge with its own logger. The exit line is looked for in this old log, and the start line
    // in logger().
    std::shared_ptr<sim::SimLogger> const firstLog = session().bridge().logger();
    QSignalSpy turnOff(&session(), &sim::HostSession::turnOffRequested);
    QSignalSpy restarted(&session(), &sim::HostSession::restarted);
    ASSERT_TRUE(click("rebootButton"));
    // A restart is given up to 60000 ms, far more than the other waits.
    ASSERT_TRUE(testsupport::waitFor([&restarted] { return restarted.count() == 1; }, "the restart", 60000));
    // The first argument of the single restarted emission must be true.
    EXPECT_TRUE(restarted.at(0).at(0).toBool());
    EXPECT_EQ(firstLog->linesContaining("host: exit request 1 (reboot): the module restarts").size(), 1u);
    EXPECT_EQ(logger().linesContaining("host: the module started again").size(), 1u);
    ASSERT_TRUE(waitForScenesReady()) << "the module started anew";
    ASSERT_NE(session().mainWindow(), nullptr);
    EXPECT_NE(session().bridge().logger(), firstLog) << "a new bridge";
    EXPECT_EQ(turnOff.count(), 0);
    // The new module hears the dispatcher: the power button opens its shut-down dialog again.
    ASSERT_TRUE(click("cancelButton"));
    // The cancel button must close the dialog again, which shows that the restarted module's
    // dialog answers its own buttons.
    EXPECT_TRUE(testsupport::waitFor([this] { return !offDialogShown(); }, "the dialog closed"));
}

} // namespace
