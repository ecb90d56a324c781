// The radar settings on the simulated bridge: the radar module's three radars reach the radar
// settings model on the GUI thread, an edit goes out as event 48 and comes back confirmed as 57,
// and the overlay switch makes the chart engine draw and remove the radar picture.

#include "BridgeFixture.h"
#include "EmitterThread.h"
#include "SimChartEngine.h"

#include <QTest>

namespace {

// Setting keys passed to getSetting and setSetting along with a radar number.
constexpr int kChannelRejected = 1015;
constexpr int kFilterGain = 1032;
constexpr int kRangeNm = 1053;
constexpr int kRangeUp = 1054;
constexpr int kRangeUpEnabled = 1056;

// Fixture whose SetUp starts the bridge with its radar and agrees to the licence. It then keeps
// the settings model, the simulated radar and the main scene item that all three tests use.
class RadarSettingsBridgeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        start({}, true);
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        m_model = contextObject("RadarSensorSettingsModel");
        ASSERT_NE(m_model, nullptr);
        m_radar = session().bridge().radar();
        ASSERT_NE(m_radar, nullptr);
        m_main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
        ASSERT_NE(m_main, nullptr);
    }

    // Reads the model's radar names through invokeMethod. A failed call leaves the list empty,
    // which waitForThreeRadars treats as not yet arrived.
    QStringList names()
    {
        QStringList result;
        QMetaObject::invokeMethod(m_model, "getRadarsNames", Q_RETURN_ARG(QStringList, result));
        return result;
    }
    QVariantList ids()
    {
        QVariantList result;
        QMetaObject::invokeMethod(m_model, "getRadarIds", Q_RETURN_ARG(QVariantList, result));
        return result;
    }
    // Returns an invalid QVariant if the call fails, so a comparison with a value is then false.
    QVariant setting(int radar, int key)
    {
        QVariant result;
        QMetaObject::invokeMethod(m_model, "getSetting", Q_RETURN_ARG(QVariant, result), Q_ARG(int, radar),
                                  Q_ARG(int, key));
        return result;
    }
    void edit(int radar, int key, QVariant const& value)
    {
        // A failed ASSERT here returns only from edit and does not stop the test; the waits that
        // follow then time out.
        ASSERT_TRUE(QMetaObject::invokeMethod(m_model, "setSetting", Q_ARG(int, radar), Q_ARG(int, key),
                                              Q_ARG(QVariant, value)));
    }
    // The confirmations (event 57) the radar module sent for this radar and key.
    std::vector<QVariant> confirmed(int radar, int key) const
    {
        std::vector<QVariant> values;
        // Scans every event the dispatcher has sent, in sending order, so back() is the latest
        // confirmation.
        for (auto const& event : m_session->bridge().dispatcher()->sentEvents()) {
            if (event.eventId != 57)
                continue;
            // std::any_cast throws std::bad_any_cast if an event 57 carries a payload of another
            // type.
            auto const message = std::any_cast<RadarSettingMsg>(event.payload);
            if (message.radarId == radar && message.key == key)
                values.push_back(message.value);
        }
        return values;
    }
    ::testing::AssertionResult waitForThreeRadars()
    {
        // The names must match all three, in this order; three names in another order keep the
        // wait going.
        return testsupport::waitFor(
            [&] { return names() == QStringList{"ONWA radar", "X-band radar", "S-band radar"}; },
            "the radar module's three radars", 30000);
    }

    QObject* m_model = nullptr;
    std::shared_ptr<sim::SimRadar> m_radar;
    sim::SceneFBO* m_main = nullptr;
};

TEST_F(RadarSettingsBridgeTest, TheRadarsArriveOnTheGuiThreadAndAnEditIsConfirmed)
{
    EmitterThread listWatch;
    // DirectConnection runs onSignal in the thread that emits radarsListChanged. That lets
    // listWatch tell whether the signal was emitted off the GUI thread.
    ASSERT_TRUE(QObject::connect(m_model, SIGNAL(radarsListChanged()), &listWatch, SLOT(onSignal()),
                                 Qt::DirectConnection));
    ASSERT_TRUE(waitForThreeRadars());
    // A new map from the radar module: the radar refuses this station's channel.
    m_radar->rejectChannel(2, true);
    // The refusal is seen only once radar 2's kChannelRejected setting reads true in the model.
    ASSERT_TRUE(testsupport::waitFor([&] { return setting(2, kChannelRejected) == true; }, "the refusal", 10000));
    // The refusal must have come through radarsListChanged at least once, and never from another
    // thread.
    EXPECT_GT(listWatch.calls, 0);
    EXPECT_EQ(listWatch.offGuiThread, 0);
    EXPECT_EQ(m_model->property("currentRadarIndex"), 1);
    EXPECT_EQ(setting(0, 1018), 5);

    edit(1, kFilterGain, 60);
    // The gain of 60 for radar 1 is checked three ways: in the confirmation, in the simulated
    // radar's own FilterGain and in the model.
    ASSERT_TRUE(testsupport::waitFor([&] { return !confirmed(1, kFilterGain).empty(); }, "the gain confirmed", 10000));
    EXPECT_EQ(confirmed(1, kFilterGain).back(), 60);
    EXPECT_EQ(m_radar->settings().value(1).value("FilterGain"), 60);
    EXPECT_EQ(setting(1, kFilterGain), 60);

    // A range step is the radar module's: the model learns the new range from its confirmation.
    edit(1, kRangeUp, QVariant());
    // The step is sent with an empty QVariant. The model's range reaches 6.0 only through the
    // radar module's confirmation, not from the edit itself.
    ASSERT_TRUE(testsupport::waitFor([&] { return setting(1, kRangeNm) == 6.0; }, "the range one step up", 10000));
    EXPECT_EQ(setting(1, kRangeUpEnabled), true);

    // A confirmation the radar module drops leaves the value the station sent.
    m_radar->dropConfirmations(1);
    // Confirmations are counted before the edit so the check below proves that none was added.
    std::size_t const before = confirmed(1, kFilterGain).size();
    edit(1, kFilterGain, 70);
    ASSERT_TRUE(testsupport::waitFor([&] { return m_radar->settings().value(1).value("FilterGain") == 70; },
                                     "the gain applied", 10000));
    // waitUntilIdle lets the dispatcher finish sending. Without it, a late confirmation could
    // arrive after the count.
    m_session->bridge().dispatcher()->waitUntilIdle();
    EXPECT_EQ(confirmed(1, kFilterGain).size(), before);
    // With no confirmation, the model keeps the 70 the station sent.
    EXPECT_EQ(setting(1, kFilterGain), 70);
}

TEST_F(RadarSettingsBridgeTest, TheOverlaySwitchDrawsAndRemovesTheRadarPicture)
{
    ASSERT_TRUE(waitForThreeRadars());
    EXPECT_FALSE(m_main->simScene().radarPicture());

    // The picture is read right after setProperty, with no wait, so it must be set during the
    // property change. Its range is 3.0.
    m_model->setProperty("isRadarLayerOn", true);
    std::optional<sim::RadarPicture> const picture = m_main->simScene().radarPicture();
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->rangeNm, 3.0);
    EXPECT_TRUE(picture->centre.isValid());
    // The radar module learns of the overlay through the settings under radar -1, key OverlayOn.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_radar->settings().value(-1).value("OverlayOn") == true; },
                                     "the radar module told", 10000));

    m_model->setProperty("isRadarLayerOn", false);
    EXPECT_FALSE(m_main->simScene().radarPicture());
    ASSERT_TRUE(testsupport::waitFor([&] { return m_radar->settings().value(-1).value("OverlayOn") == false; },
                                     "the radar module told", 10000));

    // The overlay shortcut switches the same way.
    QTest::keyClick(session().mainWindow(), Qt::Key_Q, Qt::AltModifier);
    // Each Alt+Q toggles the picture, so the second press must remove what the first drew.
    EXPECT_TRUE(testsupport::waitFor([&] { return m_main->simScene().radarPicture().has_value(); },
                                     "the picture switched on by the shortcut", 5000));
    QTest::keyClick(session().mainWindow(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(testsupport::waitFor([&] { return !m_main->simScene().radarPicture(); },
                                     "the picture switched off by the shortcut", 5000));
}

TEST_F(RadarSettingsBridgeTest, AddingAndDeletingARadarFollowTheRadarModule)
{
    ASSERT_TRUE(waitForThreeRadars());
    // Adding brings a fourth radar, named "ONWA KRA-1007 3" by the radar module.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_model, "addNewRadar", Q_ARG(int, 5)));
    ASSERT_TRUE(testsupport::waitFor([&] { return names().size() == 4; }, "the fourth radar", 10000));
    EXPECT_EQ(names().back(), "ONWA KRA-1007 3");

    ASSERT_TRUE(QMetaObject::invokeMethod(m_model, "deleteRadar", Q_ARG(int, 0)));
    ASSERT_TRUE(testsupport::waitFor([&] { return names().size() == 3; }, "the first radar gone", 10000));
    EXPECT_EQ(names().front(), "X-band radar");
    // The radars keep their ids, the current one among them.
    EXPECT_EQ(ids(), (QVariantList{1, 2, 3}));
    // Deleting radar 0 leaves ids 1, 2 and 3, and the current index stays at 1.
    EXPECT_EQ(m_model->property("currentRadarIndex"), 1);

    // The next full map leaves the overlay as the officer left it: off.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_model, "addNewRadar", Q_ARG(int, 3)));
    ASSERT_TRUE(testsupport::waitFor([&] { return names().size() == 4; }, "another radar", 10000));
    // The next radar takes id 4, after the ids already in use.
    EXPECT_EQ(ids(), (QVariantList{1, 2, 3, 4}));
    EXPECT_FALSE(m_model->property("isRadarLayerOn").toBool());
    EXPECT_FALSE(m_main->simScene().radarPicture());
    // The overlay stays off in the model, in the scene and in the radar module's OverlayOn.
    EXPECT_EQ(m_radar->settings().value(-1).value("OverlayOn"), false);
}

} // namespace
