// The radar overlay switch and the current radar of the radar settings model: what the radar
// module is told and what the followers are told.

#include "LoggedTest.h"
#include "SimEventDispatcher.h"
#include "core/App.h"
#include "radar/RadarSensorSettingsModel.h"

#include <QSignalSpy>

using velmora::ecs::gui::RadarSensorSettingsModel;

namespace {

// The simulated dispatcher is set on the App singleton, so events the model sends are recorded for
// sentToRadar().
class RadarLayerTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        app()->setEventDispatcher(m_dispatcher);
    }
    void TearDown() override
    {
        // The dispatcher is taken off the app before it is stopped.
        app()->setEventDispatcher({});
        m_dispatcher->stop();
        LoggedTest::TearDown();
    }
    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }

    // The settings the radar module was sent, as (radar id, key, value).
    std::vector<std::tuple<int, int, QVariant>> sentToRadar() const
    {
        std::vector<std::tuple<int, int, QVariant>> sent;
        for (auto const& event : m_dispatcher->sentEvents()) {
            if (event.eventId != RadarSensorSettingsModel::kSettingToRadarEvent)
                continue;
            // Only the setting-to-radar event is kept, and its payload is taken as a
            // RadarSettingMsg.
            auto const message = std::any_cast<RadarSettingMsg>(event.payload);
            sent.emplace_back(message.radarId, message.key, message.value);
        }
        return sent;
    }

    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    RadarSensorSettingsModel m_model;
};

TEST_F(RadarLayerTest, SwitchingTheOverlayTellsTheRadarModuleAndTheFollowers)
{
    QSignalSpy saved(&m_model, &RadarSensorSettingsModel::settingSaved);
    QSignalSpy changed(&m_model, &RadarSensorSettingsModel::isRadarLayerOnChanged);
    EXPECT_FALSE(m_model.isRadarLayerOn());

    m_model.setIsRadarLayerOn(true);
    EXPECT_TRUE(m_model.isRadarLayerOn());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first(), true);
    // One switch gives two settingSaved signals carrying the same (-1, 1002, true) triple, but
    // only one event to the radar module. The common entry -1 then reads OverlayOn as true.
    ASSERT_EQ(saved.count(), 2);
    for (auto const& signal : saved)
        EXPECT_EQ(signal, (QVariantList{-1, 1002, true}));
    EXPECT_EQ(sentToRadar(), (std::vector<std::tuple<int, int, QVariant>>{{-1, 1002, true}}));
    EXPECT_EQ(m_model.getSetting(-1, RadarSensorSettingsModel::OverlayOn), true);

    // Setting the same value again sends no signal and no event.
    m_model.setIsRadarLayerOn(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(saved.count(), 2);
    EXPECT_EQ(sentToRadar().size(), 1u);
}

TEST_F(RadarLayerTest, WithoutTheRadarModuleTheSwitchStillTakesEffect)
{
    // Without a dispatcher the switch still takes effect, with one settingSaved instead of two and
    // an error in the log.
    app()->setEventDispatcher({});
    QSignalSpy saved(&m_model, &RadarSensorSettingsModel::settingSaved);
    m_model.setIsRadarLayerOn(true);
    EXPECT_TRUE(m_model.isRadarLayerOn());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.first(), (QVariantList{-1, 1002, true}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "evDisp is nullptr"));
}

TEST_F(RadarLayerTest, TheSettingsMapChoosesTheRadarAndTheOverlay)
{
    struct Case {
        char const* name;
        QVariantMap common;
        int currentRadar;
        bool overlay;
    };
    // The current radar and the overlay are read from the common entry -1. A null RadarCurrentId,
    // or no common entry at all, gives -1 and an overlay that is off.
    Case const cases[] = {
        {"radar 1 shown", {{"RadarCurrentId", 1}, {"OverlayOn", true}}, 1, true},
        {"radar 0 hidden", {{"RadarCurrentId", 0}, {"OverlayOn", false}}, 0, false},
        {"no radar", {{"RadarCurrentId", QVariant()}}, -1, false},
        {"nothing common", {}, -1, false},
    };
    for (Case const& c : cases) {
        // Radar 0 is always present; the common entry is added only when the case has one.
        RadarSettingsMap map{{0, {{"DisplayedName", "X-band"}}}};
        if (!c.common.isEmpty())
            map.insert(-1, c.common);
        m_model.setSettingsMap(map);
        EXPECT_EQ(m_model.currentRadarIndex(), c.currentRadar) << c.name;
        EXPECT_EQ(m_model.isRadarLayerOn(), c.overlay) << c.name;
    }
}

TEST_F(RadarLayerTest, ARadarSettingIsAnnouncedOnlyWhenItChanges)
{
    QSignalSpy saved(&m_model, &RadarSensorSettingsModel::settingSaved);
    // Storing the same value twice announces it once. The current radar is not sent to the radar
    // module.
    m_model.setRadarSetting({-1, RadarSensorSettingsModel::RadarCurrentId, 2});
    m_model.setRadarSetting({-1, RadarSensorSettingsModel::RadarCurrentId, 2});
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.first(), (QVariantList{-1, 1006, 2}));
    EXPECT_EQ(m_model.getSetting(-1, RadarSensorSettingsModel::RadarCurrentId), 2);
    EXPECT_TRUE(sentToRadar().empty());
}

} // namespace
