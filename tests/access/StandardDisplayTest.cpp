// The standard display: what switching it on writes (in memory only), and that switching it
// off puts every changed value and the operator's preset back.

#include "ChartFixture.h"
#include "LoggedTest.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "gui/StandardDisplay.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QSignalSpy>

using namespace velmora::ecs::settings;
using velmora::ecs::gui::StandardDisplay;

namespace {

// Reads a whole file for byte comparison; a file that cannot be opened yields a fixed marker, so
// two missing files compare equal and a missing file differs from any file with content.
QByteArray fileBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every key of a store with its value.
template <typename Store, typename Key>
QVariantMap allValues(Store const& store)
{
    // Walks every enumerator of Key in the order Qt's meta-enum lists them and stores the store's
    // value under the enumerator's name; Key must be registered with Qt's meta-object system for
    // fromType to find it.
    QVariantMap values;
    QMetaEnum const keys = QMetaEnum::fromType<Key>();
    for (int i = 0; i < keys.keyCount(); ++i)
        values.insert(keys.key(i), store.getSetting(static_cast<Key>(keys.value(i))));
    return values;
}

class StandardDisplayTest : public LoggedTest {
protected:
    // Order matters: the owner's stores load first, the Base and Standard preset files are copied
    // into share/presets before the chart store loads, the chart store gets its scene access
    // before its own loadSettings, and Base is loaded last as the operator's preset that switching
    // off must bring back.
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_owner = makeOwner();
        for (char const* preset : {"Base", "Standard"})
            QFile::copy(QString(ECS_SIM_PRESETS) + "/" + preset + ".json",
                        m_dir.path() + "/share/presets/" + QString(preset) + ".json");
        ASSERT_TRUE(m_owner->loadSettings());
        // The name "main" resolves to m_main, "overview" to m_overview, and any other name to
        // null.
        chart()->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                 [this](QString const& name) -> IScene* {
                                     return name == "main" ? &m_main : name == "overview" ? &m_overview : nullptr;
                                 }});
        ASSERT_TRUE(chart()->loadSettings());
        ASSERT_TRUE(chart()->loadPreset("Base"));
        // Installs the simulated alert manager on the App singleton so the display can remove and
        // re-raise alerts through it; TearDown clears it before the owner is destroyed.
        velmora::ecs::App::GetInstance()->setAlertManager(m_alerts);
    }
    void TearDown() override
    {
        // Cleared first so the singleton keeps no manager from this test when the next one starts.
        velmora::ecs::App::GetInstance()->setAlertManager({});
        m_owner.reset();
        LoggedTest::TearDown();
    }

    ChartSettings* chart() const { return m_owner->chartSettings(); }
    QVariant common(CommonData::E_CommonData key) const { return m_owner->commonData()->getCommonData(key); }
    // Path of one store's saved file; the tests read these files to show what switching on and off
    // did or did not write to disk.
    QString file(QString const& name) const { return QString::fromStdString(m_paths[4]) + "/application-ecs/current_config/" + name; }
    // Snapshot of all four stores, each keyed by store and then by enumerator name, so a single
    // equality compares every setting before and after.
    QVariantMap everything() const
    {
        return {{"ecs", allValues<EcsSettings, EcsSettings::E_EcsSettings>(*m_owner->ecsSettings())},
                {"chart", allValues<ChartSettings, ChartSettings::E_ChartSettings>(*chart())},
                {"targets", allValues<TargetsSettings, TargetsSettings::E_TargetsSettings>(*m_owner->targetsSettings())},
                {"gc", allValues<GroundingCheckSettings, GroundingCheckSettings::E_GroundingCheckSettings>(
                           *m_owner->groundingCheckSettings())}};
    }

    std::unique_ptr<Settings> m_owner;
    TestGui m_gui;
    TestScene m_main;
    TestScene m_overview;
    std::shared_ptr<sim::SimAlertsManager> m_alerts = std::make_shared<sim::SimAlertsManager>();
    // The display reads the owner through a lambda because this member is built before SetUp,
    // while m_owner is still null; each call sees the store that SetUp created.
    StandardDisplay m_display{[this] { return m_owner.get(); }, nullptr};
};

TEST_F(StandardDisplayTest, SwitchingOnWritesTheStandardValuesInMemoryOnly)
{
    // Two alerts under the lost keys and one under the cpa key; after switching on only cpa.1
    // remains.
    m_alerts->raise("lost.1", 3052);
    m_alerts->raise("cpa.1", 3001);
    m_alerts->raise("lost.2", 3052);
    // The saved files are captured first, so the last three checks show that switching on changed
    // values in memory without saving them.
    QByteArray const ecsFile = fileBytes(file("ecs.json"));
    QByteArray const targetsFile = fileBytes(file("targets.json"));
    QByteArray const gcFile = fileBytes(file("groundingCheck.json"));
    QSignalSpy changed(&m_display, &StandardDisplay::enabledChanged);

    ASSERT_TRUE(m_display.setEnabled(true));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(m_display.isEnabled());
    // Switching on remembers the operator's preset, Base, in the common data and makes Standard
    // the current preset.
    EXPECT_EQ(common(CommonData::PREVIOUS_PRESET).toString(), "Base");
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString(), "Standard");
    EXPECT_EQ(chart()->getSetting(ChartSettings::OWNSHIP_PAST_TRACK_LENGTH), 43200);
    EXPECT_EQ(m_owner->targetsSettings()->getSetting(TargetsSettings::AIS_CPA), 4.0);
    EXPECT_EQ(m_owner->groundingCheckSettings()->getSetting(GroundingCheckSettings::ALERT_PRIORITY), 1);
    EXPECT_EQ(m_owner->ecsSettings()->getSetting(EcsSettings::SYSTEM_DISPLAY_BRIGHT_NIGHT), 0.2);
    std::vector<std::pair<QString, bool>> shown;
    // Collects every showDisplayGroup call the main scene's journal recorded as a name and on/off
    // pair; the finds below do not depend on call order or on any other groups shown.
    for (auto const& call : m_main.sim().journal().calls()) {
        if (call.operation == "showDisplayGroup")
            shown.emplace_back(call.first.toString(), call.second.toBool());
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::pair<QString, bool>{"viewing_group.21010", true}), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::pair<QString, bool>{"viewing_group.31010", false}), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::pair<QString, bool>{"texts.50", true}), shown.end());
    // An empty key asks for all current alerts, as alertKeys below also does.
    auto const alerts = m_alerts->getAlerts(std::string());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->key(), "cpa.1");
    EXPECT_EQ(fileBytes(file("ecs.json")), ecsFile);
    EXPECT_EQ(fileBytes(file("targets.json")), targetsFile);
    EXPECT_EQ(fileBytes(file("groundingCheck.json")), gcFile);
}

TEST_F(StandardDisplayTest, SwitchingOffPutsEverythingBack)
{
    // Operator values that differ from what the standard display writes are set before the
    // snapshot, so restoring them shows up in the comparison.
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DEPTH, 2);
    chart()->setSetting(ChartSettings::OWNSHIP_PAST_TRACK_LENGTH, 600);
    QVariantMap const before = everything();
    QByteArray const chartFile = fileBytes(file("chart.json"));

    ASSERT_TRUE(m_display.setEnabled(true));
    // A save of the chart store for another reason while the standard display is on.
    chart()->setSetting(ChartSettings::EVENTS, chart()->getSetting(ChartSettings::EVENTS), true);
    QSignalSpy changed(&m_display, &StandardDisplay::enabledChanged);
    ASSERT_TRUE(m_display.setEnabled(false));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_display.isEnabled());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString(), "Base");
    // Compared as parsed JSON, so a difference in key order or formatting between the two saves
    // does not fail the test.
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes(file("chart.json"))), QJsonDocument::fromJson(chartFile));
}

TEST_F(StandardDisplayTest, AnOperatorChangeDuringTheStandardDisplayStays)
{
    // The distance unit is remembered so it can be shown restored, while the depth unit is changed
    // by the operator during the standard display.
    int const distanceUnits = m_owner->ecsSettings()->getSetting(EcsSettings::UNITS_DISTANCE).toInt();
    ASSERT_TRUE(m_display.setEnabled(true));
    // An operator change made while the display is on must survive switching off, while the values
    // the display changed return to the operator's.
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DEPTH, 2);
    ASSERT_TRUE(m_display.setEnabled(false));
    EXPECT_EQ(m_owner->ecsSettings()->getSetting(EcsSettings::UNITS_DEPTH), 2);
    EXPECT_EQ(m_owner->ecsSettings()->getSetting(EcsSettings::UNITS_DISTANCE), distanceUnits);
    // The file the operator's save wrote holds the operator's values again.
    EcsSettings reloaded(file(""), nullptr);
    ASSERT_TRUE(reloaded.loadSettings());
    EXPECT_EQ(reloaded.getSetting(EcsSettings::UNITS_DISTANCE), distanceUnits);
    EXPECT_EQ(reloaded.getSetting(EcsSettings::UNITS_DEPTH), 2);
}

TEST_F(StandardDisplayTest, SwitchingOnTwiceKeepsTheOperatorsPreset)
{
    QVariantMap const before = everything();
    // The second switch-on must not replace the remembered Base with Standard; otherwise switching
    // off would load Standard again.
    ASSERT_TRUE(m_display.setEnabled(true));
    ASSERT_TRUE(m_display.setEnabled(true));
    EXPECT_EQ(common(CommonData::PREVIOUS_PRESET).toString(), "Base");
    ASSERT_TRUE(m_display.setEnabled(false));
    EXPECT_EQ(everything(), before);
}

TEST_F(StandardDisplayTest, APreviousPresetThatNoLongerLoadsKeepsTheDisplayOn)
{
    ASSERT_TRUE(m_display.setEnabled(true));
    // Points the remembered preset at a name for which no preset file was copied, so loading it at
    // switch-off fails.
    m_owner->commonData()->setCommonData(CommonData::PREVIOUS_PRESET, "Removed");
    QSignalSpy changed(&m_display, &StandardDisplay::enabledChanged);
    // The failed switch-off returns false, leaves the display on, emits no change and logs the
    // error.
    EXPECT_FALSE(m_display.setEnabled(false));
    EXPECT_TRUE(m_display.isEnabled());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to load prev preset"));
}

// Keys of all current alerts, sorted so that comparisons do not depend on the order in which the
// manager returns them.
std::vector<std::string> alertKeys(sim::SimAlertsManager const& alerts)
{
    std::vector<std::string> keys;
    for (auto const& alert : alerts.getAlerts(std::string()))
        keys.push_back(alert->key());
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST_F(StandardDisplayTest, SwitchingOffRaisesTheRemovedLostTargetAlertsAgain)
{
    m_alerts->raise("lost.1", 3052);
    m_alerts->raise("cpa.1", 3001);
    m_alerts->raise("lost.2", 3052);
    // The original alert object is kept so that later checks can show switching off raises that
    // same object again rather than a new one.
    auto const lost1 = m_alerts->getAlerts("lost.1").front();

    ASSERT_TRUE(m_display.setEnabled(true));
    EXPECT_EQ(alertKeys(*m_alerts), std::vector<std::string>{"cpa.1"});
    // Switched on again, nothing more is lost; a lost target reported anew under its key stays.
    ASSERT_TRUE(m_display.setEnabled(true));
    // lost.2 is reported anew while the display is on; at switch-off this new alert stays and the
    // removed one is not raised over it.
    m_alerts->raise("lost.2", 3052);
    auto const lost2Anew = m_alerts->getAlerts("lost.2").front();

    ASSERT_TRUE(m_display.setEnabled(false));
    EXPECT_EQ(alertKeys(*m_alerts), (std::vector<std::string>{"cpa.1", "lost.1", "lost.2"}));
    EXPECT_EQ(m_alerts->getAlerts("lost.1").front(), lost1);
    EXPECT_EQ(m_alerts->getAlerts("lost.2").front(), lost2Anew);

    // Once put back, a later switch-off raises nothing again.
    m_alerts->removeAlert("lost.1");
    ASSERT_TRUE(m_display.setEnabled(true));
    ASSERT_TRUE(m_display.setEnabled(false));
    EXPECT_EQ(alertKeys(*m_alerts), (std::vector<std::string>{"cpa.1", "lost.2"}));
}

TEST_F(StandardDisplayTest, WithoutTheAlertManagerAtSwitchOffTheLossIsReported)
{
    m_alerts->raise("lost.1", 3052);
    ASSERT_TRUE(m_display.setEnabled(true));
    // With the manager gone at switch-off nothing can be raised again, yet switching off still
    // succeeds and logs the loss.
    velmora::ecs::App::GetInstance()->setAlertManager({});
    ASSERT_TRUE(m_display.setEnabled(false));
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "lost target alerts not restored"));
}

TEST_F(StandardDisplayTest, TheRadarOverlayIsSwitchedOffAndBack)
{
    using velmora::ecs::gui::RadarSensorSettingsModel;
    RadarSensorSettingsModel radar;
    m_display.setRadarAccess([&radar] { return &radar; });
    // Each case gives the overlay's state before switching on, whether the operator turns it on
    // while the display is on, and the state expected after switching off.
    struct Case {
        char const* name;
        bool before;
        bool operatorSwitchesOnMeanwhile;
        bool after;
    };
    Case const cases[] = {
        {"on before", true, false, true},
        {"off before", false, false, false},
        {"switched on by the operator meanwhile", false, true, true},
    };
    // The cases share the same radar model and display, and each ends with the display switched
    // off, so the next case starts from an off display.
    for (Case const& c : cases) {
        radar.setIsRadarLayerOn(c.before);
        ASSERT_TRUE(m_display.setEnabled(true)) << c.name;
        // Switching on turns the overlay off in every case, whatever its state before.
        EXPECT_FALSE(radar.isRadarLayerOn()) << c.name;
        if (c.operatorSwitchesOnMeanwhile)
            radar.setIsRadarLayerOn(true);
        ASSERT_TRUE(m_display.setEnabled(false)) << c.name;
        // An overlay that was on before is switched back on, one that was off stays off, and one
        // the operator turned on meanwhile stays on.
        EXPECT_EQ(radar.isRadarLayerOn(), c.after) << c.name;
    }
}

} // namespace
