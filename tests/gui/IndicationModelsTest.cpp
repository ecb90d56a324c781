// What the indication bar reads of the models: the status model's AIS display filters, which
// follow the chart and targets settings, and the alarm sound state, which follows the alert
// manager; the alert model silences the alert manager.

#include "SettingsPagesFixture.h"

#include "SimSiblings.h"

#include "alerts/AlertModel.h"
#include "core/App.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SystemStatusModel.h"
#include "settings/TargetsSettings.h"
#include "settings/VesselSettings.h"

#include <QMap>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using velmora::ecs::gui::SystemStatusModel;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::TargetsSettings;
using velmora::ecs::settings::VesselSettings;

// The permanent messages the model shows, as the message line would hold them.
struct MessageLine {
    explicit MessageLine(SystemStatusModel& model)
    {
        QObject::connect(&model, &SystemStatusModel::permanentMessageRequested,
                         [this](QString const& key, QString const& text) { shown[key] = text; });
        QObject::connect(&model, &SystemStatusModel::permanentMessageWithdrawn,
                         [this](QString const& key) { shown.remove(key); });
    }
    QMap<QString, QString> shown;
};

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

    TargetsSettings* targets() const { return m_owner->targetsSettings(); }
    VesselSettings* vessel() const { return m_owner->vesselSettings(); }
    // Starts the model on settings where everything that raises a message is in order.
    void initializeInOrder(velmora::ecs::gui::RadarSensorSettingsModel* radar = nullptr)
    {
        targets()->setSetting(TargetsSettings::AIS_SHOW, true);
        targets()->setSetting(TargetsSettings::ARPA_Show, true);
        ecs()->setSetting(EcsSettings::USER_CHART_OBJECTS_VISIBLE, true);
        ecs()->setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, true);
        ecs()->setSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED, true);
        chart()->setSetting(ChartSettings::SAFETY_DEPTH_INITIALIZED, true);
        chart()->setSetting(ChartSettings::CHART_OBJECTS_VIEW_TYPE, 0);
        vessel()->setSetting(VesselSettings::VESSEL_IS_INITIALIZED, true);
        ASSERT_TRUE(m_status.initialize(m_owner.get(), radar));
        ASSERT_TRUE(m_messages.shown.isEmpty()) << m_messages.shown.keys().join(", ").toStdString();
    }
    void setViewingPeriod(int viewType, QString const& start, QString const& end, QString const& date)
    {
        chart()->setSetting(ChartSettings::CHART_OBJECTS_START_VIEWING_DATE, start);
        chart()->setSetting(ChartSettings::CHART_OBJECTS_END_VIEWING_DATE, end);
        chart()->setSetting(ChartSettings::CHART_OBJECTS_VIEWING_DATE, date);
        chart()->setSetting(ChartSettings::CHART_OBJECTS_VIEW_TYPE, viewType);
    }

    std::shared_ptr<sim::SimAlertsManager> m_alerts = std::make_shared<sim::SimAlertsManager>();
    SystemStatusModel m_status;
    MessageLine m_messages{m_status};
};

QString day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday).toString("dd.MM.yyyy");
}

TEST_F(IndicationModelsTest, AfterStartOnlyTheSwitchedOffTargetLayerIsAnnouncedAndSwitchingItOnRemovesIt)
{
    targets()->setSetting(TargetsSettings::AIS_SHOW, false);
    targets()->setSetting(TargetsSettings::ARPA_Show, true);
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    EXPECT_EQ(m_messages.shown.value("AISLayer"), "AIS layer is disabled");
    EXPECT_FALSE(m_messages.shown.contains("ARPALayer"));
    EXPECT_FALSE(m_status.isAisEnabled());

    targets()->setSetting(TargetsSettings::AIS_SHOW, true);
    EXPECT_FALSE(m_messages.shown.contains("AISLayer"));
    EXPECT_TRUE(m_status.isAisEnabled());
}

TEST_F(IndicationModelsTest, EachSwitchedOffLayerShowsItsMessageUntilItIsSwitchedOnAgain)
{
    velmora::ecs::gui::RadarSensorSettingsModel radar;
    radar.setIsRadarLayerOn(true);
    initializeInOrder(&radar);
    struct Case {
        char const* key;
        char const* text;
        std::function<void(bool)> switchLayer;
    };
    Case const cases[] = {
        {"AISLayer", "AIS layer is disabled",
         [this](bool on) { targets()->setSetting(TargetsSettings::AIS_SHOW, on); }},
        {"ARPALayer", "ARPA layer is disabled",
         [this](bool on) { targets()->setSetting(TargetsSettings::ARPA_Show, on); }},
        {"UserChartLayer", "User chart layer is disabled",
         [this](bool on) { ecs()->setSetting(EcsSettings::USER_CHART_OBJECTS_VISIBLE, on); }},
        {"RadarLayer", "Radar layer is disabled", [&radar](bool on) { radar.setIsRadarLayerOn(on); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        c.switchLayer(false);
        EXPECT_EQ(m_messages.shown, (QMap<QString, QString>{{c.key, c.text}}));
        c.switchLayer(true);
        EXPECT_TRUE(m_messages.shown.isEmpty());
    }
}

TEST_F(IndicationModelsTest, WithoutARadarSettingsModelTheRadarLayerIsNeverAnnounced)
{
    initializeInOrder();
    m_status.checkLayers();
    EXPECT_FALSE(m_messages.shown.contains("RadarLayer"));
}

TEST_F(IndicationModelsTest, UninitialisedWaterLevelAndSafetyDepthSwapWithTheUkcManagementSwitch)
{
    ecs()->setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, true);
    ecs()->setSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED, false);
    chart()->setSetting(ChartSettings::SAFETY_DEPTH_INITIALIZED, false);
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    EXPECT_EQ(m_messages.shown.value("wllInitialize"), "The water level is not initialized!");
    EXPECT_FALSE(m_messages.shown.contains("safetyInitialize"));

    ecs()->setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, false);
    EXPECT_FALSE(m_messages.shown.contains("wllInitialize"));
    EXPECT_EQ(m_messages.shown.value("safetyInitialize"),
              "UKC management is disabled, but the safety depth is not initialized!");

    chart()->setSetting(ChartSettings::SAFETY_DEPTH_INITIALIZED, true);
    EXPECT_FALSE(m_messages.shown.contains("safetyInitialize"));
    ecs()->setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, true);
    EXPECT_TRUE(m_messages.shown.contains("wllInitialize"));
    ecs()->setSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED, true);
    EXPECT_FALSE(m_messages.shown.contains("wllInitialize"));
    EXPECT_FALSE(m_messages.shown.contains("safetyInitialize"));
}

TEST_F(IndicationModelsTest, AnUninitialisedVesselIsAnnouncedUntilItsDimensionsAreSet)
{
    initializeInOrder();
    vessel()->setSetting(VesselSettings::VESSEL_IS_INITIALIZED, false);
    EXPECT_EQ(m_messages.shown.value("vesselInitialize"), "Ownship is not initialized! Setup vessel dimensions!");
    vessel()->setSetting(VesselSettings::VESSEL_IS_INITIALIZED, true);
    EXPECT_FALSE(m_messages.shown.contains("vesselInitialize"));
}

TEST_F(IndicationModelsTest, TheDisplayIsTimeConditionalWhenItsDateOrPeriodDoesNotHoldToday)
{
    struct Case {
        char const* what;
        int viewType;
        QString start, end, date;
        bool conditional;
    };
    Case const cases[] = {
        {"today's view", 0, day(-5), day(-3), day(-4), false},
        {"date of today", 1, {}, {}, day(0), false},
        {"date of yesterday", 1, {}, {}, day(-1), true},
        {"unreadable date", 1, {}, {}, "31.02.2026", true},
        {"empty date", 1, {}, {}, "", true},
        {"period holding today", 2, day(-1), day(1), {}, false},
        {"period of today alone", 2, day(0), day(0), {}, false},
        {"period ended yesterday", 2, day(-7), day(-1), {}, true},
        {"period starting tomorrow", 2, day(1), day(7), {}, true},
        {"period with an unreadable end", 2, day(-1), "soon", {}, true},
        {"unknown view type", 3, day(-7), day(-1), day(-1), false},
    };
    initializeInOrder();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        setViewingPeriod(c.viewType, c.start, c.end, c.date);
        EXPECT_EQ(m_status.isEncsTimeConditional(), c.conditional);
        EXPECT_EQ(m_status.isENCTimeConditional(), c.conditional);
        EXPECT_EQ(m_messages.shown.value("TimeConditional"), c.conditional ? "Display time conditional" : "");
    }
}

TEST_F(IndicationModelsTest, ATimeConditionalDisplayIsAnnouncedAtStart)
{
    setViewingPeriod(2, day(-7), day(-1), {});
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    EXPECT_TRUE(m_status.isENCTimeConditional());
    EXPECT_EQ(m_messages.shown.value("TimeConditional"), "Display time conditional");
}

TEST_F(IndicationModelsTest, TheHeadingRefreshesTheAnchorWatchOnlyWhileTheWatchIsOn)
{
    double const lost = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* what;
        QVariantList before;
        double heading;
        QVariantList after;
    };
    Case const cases[] = {
        {"heading lost during a watch", {true, true}, lost, {true, false}},
        {"heading back during a watch", {true, false}, 12.5, {true, true}},
        {"heading lost without a watch", {false, true}, lost, {false, true}},
        {"heading without a watch", {false, false}, 12.5, {false, false}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_status.onAnchorWatchEnabledChanged(c.before[0].toBool(), c.before[1].toBool());
        ASSERT_EQ(m_status.isAnchorWatchEnabled(), c.before);
        QSignalSpy changed(&m_status, &SystemStatusModel::isAnchorWatchEnabledChanged);
        m_status.onHeadingChanged(c.heading);
        EXPECT_EQ(m_status.isAnchorWatchEnabled(), c.after);
        EXPECT_EQ(changed.count(), c.before == c.after ? 0 : 1);
    }
}

TEST_F(IndicationModelsTest, FilterSwitchAndTargetVectorFollowTheirChartKeys)
{
    chart()->setSetting(ChartSettings::AIS_FILTER_ENABLED, true);
    chart()->setSetting(ChartSettings::AIS_RELATIVE_VECTOR, false);
    chart()->setSetting(ChartSettings::AIS_VELOCITY_VECTOR_LENGTH, 6);
    chart()->setSetting(ChartSettings::AIS_VELOCITY_VECTOR_TIME_MARK_STEP, 1);
    ASSERT_TRUE(m_status.initialize(m_owner.get()));
    EXPECT_TRUE(m_status.isAisFilterEnabled());
    EXPECT_EQ(m_status.targetVectorType(), 1);
    EXPECT_EQ(m_status.targetVectorLength(), 6);
    EXPECT_EQ(m_status.targetVectorStep(), 1);

    QSignalSpy sleeping(&m_status, &SystemStatusModel::isAisShowSleepingTargetsEnabledChanged);
    chart()->setSetting(ChartSettings::AIS_FILTER_ENABLED, false);
    chart()->setSetting(ChartSettings::AIS_RELATIVE_VECTOR, true);
    chart()->setSetting(ChartSettings::AIS_VELOCITY_VECTOR_LENGTH, 12);
    EXPECT_FALSE(m_status.isAisFilterEnabled());
    EXPECT_EQ(m_status.targetVectorType(), 2);
    EXPECT_EQ(m_status.targetVectorLength(), 12);
    EXPECT_TRUE(sleeping.isEmpty());
}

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
