// What the indication bar reads of the models: the status model's AIS display filters, which
// follow the chart and targets settings, and the alarm sound state, which follows the alert
// manager; the alert model silences the alert manager.

#include "SettingsPagesFixture.h"

#include "SimSiblings.h"

#include "alerts/AlertModel.h"
#include "core/App.h"
#include "service/SystemStatusModel.h"

#include <QSignalSpy>

namespace {

using velmora::ecs::gui::SystemStatusModel;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::TargetsSettings;

class IndicationModelsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        loadChartWithoutScenes();
        velmora::ecs::App::GetInstance()->setAlertManager(m_alerts);
    }
    void TearDown() override
    {
        velmora::ecs::App::GetInstance()->setAlertManager({});
        SettingsPagesFixture::TearDown();
    }

    std::shared_ptr<sim::SimAlertsManager> m_alerts = std::make_shared<sim::SimAlertsManager>();
    SystemStatusModel m_status;
};

TEST_F(IndicationModelsTest, FilterFlagsAreReadAtInitializationAndFollowTheirChartKeys)
{
    struct Case {
        char const* property;
        ChartSettings::E_ChartSettings key;
    };
    Case const cases[] = {{"filterAisClassA", ChartSettings::AIS_SHOW_A_CLASS_TARGETS},
                          {"filterAisClassB", ChartSettings::AIS_SHOW_B_CLASS_TARGETS},
                          {"isAisShowSleepingTargetsEnabled", ChartSettings::AIS_SHOW_SLEEPING_TARGETS}};
    chart()->setSetting(ChartSettings::AIS_SHOW_B_CLASS_TARGETS, false);
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    EXPECT_TRUE(m_status.filterAisClassA());
    EXPECT_FALSE(m_status.filterAisClassB());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.property);
        for (bool value : {false, true, false}) {
            chart()->setSetting(c.key, value);
            EXPECT_EQ(m_status.property(c.property).toBool(), value);
        }
    }
}

TEST_F(IndicationModelsTest, AsmAndAtonFlagsHoldOnlyWhileEveryKeyOfTheirGroupIsOn)
{
    struct Case {
        char const* property;
        ChartSettings::E_ChartSettings first;
        ChartSettings::E_ChartSettings last;
    };
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    for (Case const& c : {Case{"isAisASMFullShow", ChartSettings::AIS_SHOW_ASM, ChartSettings::AIS_SHOW_ASM_SignalStation},
                          Case{"filterAtons", ChartSettings::AIS_SHOW_BASE_STATION, ChartSettings::AIS_SHOW_VIRT_ATONS}}) {
        SCOPED_TRACE(c.property);
        for (int key = c.first; key <= c.last; ++key)
            chart()->setSetting(ChartSettings::E_ChartSettings(key), true);
        EXPECT_TRUE(m_status.property(c.property).toBool());
        for (int key : {int(c.first), (c.first + c.last) / 2, int(c.last)}) {
            chart()->setSetting(ChartSettings::E_ChartSettings(key), false);
            EXPECT_FALSE(m_status.property(c.property).toBool()) << key;
            chart()->setSetting(ChartSettings::E_ChartSettings(key), true);
            EXPECT_TRUE(m_status.property(c.property).toBool()) << key;
        }
    }
}

TEST_F(IndicationModelsTest, AutoActivationFollowsTheTargetsSettingAndAnnouncesOnlyChanges)
{
    TargetsSettings* targets = m_owner->targetsSettings();
    targets->setSetting(TargetsSettings::AIS_AUTOACTIVATION, true);
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    EXPECT_TRUE(m_status.isAisAutoActivationEnabled());
    QSignalSpy changed(&m_status, &SystemStatusModel::isAisAutoActivationEnabledChanged);
    targets->setSetting(TargetsSettings::AIS_AUTOACTIVATION, false);
    targets->setSetting(TargetsSettings::AIS_AUTOACTIVATION, false);
    EXPECT_FALSE(m_status.isAisAutoActivationEnabled());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(IndicationModelsTest, WithoutSettingsTheModelDoesNotInitialize)
{
    EXPECT_FALSE(m_status.initialize(nullptr));
}

TEST_F(IndicationModelsTest, MuteAllSilencesTheAlertManagerAndTheStatusFollowsOnTheNextAlertEvent)
{
    velmora::ecs::gui::AlertModel alerts;
    QSignalSpy silenced(&m_status, &SystemStatusModel::isAlertsSilencedChanged);
    alerts.muteAll();
    EXPECT_TRUE(m_alerts->getStatus()->soundSilenced);
    EXPECT_FALSE(m_status.isAlertsSilenced());
    m_status.alertsChanged();
    EXPECT_TRUE(m_status.isAlertsSilenced());
    // A new alert sounds again.
    m_alerts->raise("cpa.1", 3001);
    m_status.alertsChanged();
    EXPECT_FALSE(m_status.isAlertsSilenced());
    EXPECT_EQ(silenced.count(), 2);
}

TEST_F(IndicationModelsTest, WithoutAnAlertManagerNothingIsSilencedAndTheStatusStays)
{
    velmora::ecs::App::GetInstance()->setAlertManager({});
    velmora::ecs::gui::AlertModel alerts;
    alerts.muteAll();
    m_status.setIsAlertsSilenced(true);
    m_status.alertsChanged();
    EXPECT_TRUE(m_status.isAlertsSilenced());
    EXPECT_FALSE(m_alerts->getStatus()->soundSilenced);
}

} // namespace
