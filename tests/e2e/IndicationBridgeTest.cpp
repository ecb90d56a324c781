// The indication bar's alarm sound button on the simulated bridge: a click silences the alert
// manager, whose alert event turns the button off; a new alert makes it sound again.

#include "BridgeFixture.h"

#include <QuickItems.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using IndicationBridgeTest = BridgeTest;

TEST_F(IndicationBridgeTest, TheSoundButtonSilencesTheAlertsUntilANewAlertSounds)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QQuickWindow* window = session().mainWindow();
    ASSERT_NE(window, nullptr);
    QQuickItem* button = testsupport::findItem(window->contentItem(), "soundButton");
    QQuickItem* image = testsupport::findItem(window->contentItem(), "soundImage");
    ASSERT_TRUE(button && image);
    auto const soundOff = [image] { return image->property("source").toString().endsWith("SoundOff.png"); };
    EXPECT_FALSE(soundOff());

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_TRUE(testsupport::waitFor(soundOff, "sound off shown"));
    EXPECT_TRUE(session().bridge().alerts()->alertsManager()->getStatus()->soundSilenced);
    EXPECT_FALSE(button->isEnabled());

    session().bridge().alerts()->alertsManager()->raise("cpa.1", 3001);
    EXPECT_TRUE(testsupport::waitFor([&] { return !soundOff(); }, "sound on shown"));
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
