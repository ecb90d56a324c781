// The radio station on the simulated bridge: a distress call the radio passes on raises its alarm,
// shows the SOS banner and the target on both chart scenes, and the alarm comes back after a
// restart from the targets file; the module's release takes the alarm away.

#include "BridgeFixture.h"

#include <QuickItems.h>

#include <QFile>

#include <map>

namespace {

constexpr std::uint64_t kVesselInDistress = 257223450;

class RadioStationBridgeTest : public BridgeTest {
protected:
    bool distressAlarmStands()
    {
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.key == "USW" + std::to_string(kVesselInDistress) + ".3097")
                return alert.priority == 2 && alert.title == L"Vessel 257223450 SOS"
                    && alert.text == L"Vessel 257223450 Sinking";
        }
        return false;
    }
    sim::SceneFBO* scene(char const* name) { return session().mainWindow()->findChild<sim::SceneFBO*>(name); }
    bool distressDrawnOn(char const* name)
    {
        sim::SceneFBO* item = scene(name);
        if (!item)
            return false;
        std::map<int, sim::LayerDrawing> const drawings = item->simScene().layerDrawings();
        for (sim::TargetMark const& mark : drawings.at(14).targets) {
            if (mark.mmsi == kVesselInDistress)
                return mark.distress;
        }
        return false;
    }
    QString targetsFile() const { return m_root.path() + "/config/usw_radiostation/uswTargets.json"; }
};

TEST_F(RadioStationBridgeTest, ADistressCallRaisesItsAlarmAndComesBackAfterARestart)
{
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_NE(session().bridge().ship(), nullptr);
    session().bridge().ship()->passDistressCall();
    ASSERT_TRUE(testsupport::waitFor([this] { return distressAlarmStands(); }, "the distress alarm", 60000));
    EXPECT_TRUE(distressDrawnOn("main"));
    EXPECT_TRUE(distressDrawnOn("overview"));
    QQuickItem* banner = testsupport::findItem(session().mainWindow()->contentItem(), "sosBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    ASSERT_TRUE(QFile::exists(targetsFile()));
    session().stop();
    // The module's release takes its distress alarms from the alert manager.
    EXPECT_FALSE(distressAlarmStands()) << "the alarm outlived the module";
    m_session.reset();

    // Without the radio's call the file brings the alarm back.
    start();
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_TRUE(testsupport::waitFor([this] { return distressAlarmStands(); }, "the restored alarm"));
    EXPECT_TRUE(distressDrawnOn("main"));
    EXPECT_TRUE(distressDrawnOn("overview"));
}

} // namespace
