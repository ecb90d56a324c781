// The indication bar: what each indicator shows, what a click on it does, the held press, the
// alarm sound button and the scale box in radar mode. The bar sits in a stand-in main window with
// a stand-in chart scene; the settings owner is real, the models it does not own are stand-ins
// that record the calls they receive.

#include "SettingsPagesFixture.h"

#include "service/SystemStatusModel.h"
#include "voyage/UKCManager.h"

#include <QQmlPropertyMap>

namespace {

using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::GroundingCheckSettings;
using velmora::ecs::settings::TargetsSettings;

// The calls that the stand-ins received, in order.
class CallLog : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void add(QString const& call) { calls << call; }
    QStringList calls;
};

class FakeSettingsMenu : public QObject {
    Q_OBJECT
public:
    explicit FakeSettingsMenu(CallLog& log) : m_log(log) {}
    Q_INVOKABLE void changeNode(QString const& id) { m_log.add("changeNode " + id); }

private:
    CallLog& m_log;
};

class FakePresets : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString getCurrentPreset() const { return current; }
    QString current = "Standard display";
};

class FakeAlerts : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void muteAll() { ++muted; }
    int muted = 0;
};

// The main window as the bar sees it: the basement records what it is asked to show, the chart
// scene reports `current` as its scale.
QByteArray const kWindow = R"(
import QtQuick 2.15
import "qrc:/common/qml/Settings/Other"
import "qrc:/Selka/qml/TopIndication"

Item {
    id: sdkView
    width: 1000
    height: 54
    function showBasementWidget(name, forceOpen) { CallLog.add("showBasementWidget " + name + " " + forceOpen) }
    HelpMethods { id: helpMethods }
    QtObject {
        id: mainScene
        objectName: "mainScene"
        property real current: 25000
        signal sceneScaleChanged()
        function sceneScale() { return current }
    }
    TopIndication {
        objectName: "topIndication"
        width: parent.width
        scene: mainScene
    }
}
)";

class TopIndicationTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        loadChartWithoutScenes();
        ASSERT_TRUE(m_status.initialize(m_owner.get()));
        m_radar.insert("isRadarModeOn", false);
        m_radar.insert("range", 0.0);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("CallLog", &m_log);
        context->setContextProperty("SettingsModel", &m_menu);
        context->setContextProperty("SystemStatusModel", &m_status);
        context->setContextProperty("UKCManager", &m_ukc);
        context->setContextProperty("AlertModel", &m_alerts);
        context->setContextProperty("RadarModeMng", &m_radar);
        context->setContextProperty("ChartObjectsModel", &m_presets);

        QQmlComponent component(harness.engine());
        component.setData(kWindow, QUrl());
        QObject* window = component.beginCreate(QQmlEngine::contextForObject(harness.root()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        qobject_cast<QQuickItem*>(window)->setParentItem(harness.root());
        component.completeCreate();
        m_page = window;
    }
    void TearDown() override
    {
        SettingsPagesFixture::TearDown();
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name :
             {"CallLog", "SystemStatusModel", "UKCManager", "AlertModel", "RadarModeMng", "ChartObjectsModel"})
            context->setContextProperty(name, nullptr);
    }

    GroundingCheckSettings* groundCheck() const { return m_owner->groundingCheckSettings(); }
    TargetsSettings* targets() const { return m_owner->targetsSettings(); }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    // The opacity of an indicator's content: 1 when its condition holds, 0.5 otherwise.
    double contentOpacity(char const* name) const
    {
        auto* frame = qobject_cast<QQuickItem*>(child(name));
        return frame ? frame->property("target").value<QQuickItem*>()->opacity() : -1;
    }
    QQuickItem* scaleBoxText() const { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), "scaleText"); }

    CallLog m_log;
    FakeSettingsMenu m_menu{m_log};
    velmora::ecs::gui::SystemStatusModel m_status;
    velmora::ecs::UKCManager m_ukc{nullptr};
    FakeAlerts m_alerts;
    FakePresets m_presets;
    QQmlPropertyMap m_radar;
};

TEST_F(TopIndicationTest, VectorLengthAndTimeMarkReadInSecondsBelowAMinuteAndInWholeMinutesAbove)
{
    struct Case {
        int seconds;
        char const* text;
    };
    for (Case const& c : {Case{30, "30 sec."}, Case{59, "59 sec."}, Case{60, "1 min."}, Case{90, "1 min."},
                          Case{360, "6 min."}}) {
        SCOPED_TRACE(c.seconds);
        chart()->setSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH, c.seconds);
        chart()->setSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP, c.seconds);
        EXPECT_EQ(text("vectorLength"), c.text);
        EXPECT_EQ(text("vectorStep"), c.text);
    }
}

TEST_F(TopIndicationTest, VectorKindsFollowTheChartSettings)
{
    chart()->setSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_OVER_GROUND, false);
    chart()->setSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER, true);
    EXPECT_FALSE(child("vectorTrue")->property("enabled").toBool());
    EXPECT_TRUE(child("vectorRelative")->property("enabled").toBool());
    chart()->setSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_OVER_GROUND, true);
    EXPECT_TRUE(child("vectorTrue")->property("enabled").toBool());
}

TEST_F(TopIndicationTest, AClickOpensTheSettingsPageThatGovernsTheIndicator)
{
    struct Case {
        char const* indicator;
        char const* node;
    };
    for (Case const& c : {Case{"indicatorAsm", "AisFilter"}, Case{"indicatorAtons", "AisFilter"},
                          Case{"indicatorClassA", "AisFilter"}, Case{"indicatorClassB", "AisFilter"},
                          Case{"vectorIndicator", "TargetsPortrayal"}, Case{"waterLevelIndicator", "ChartsPortrayal"},
                          Case{"indicatorGcAreas", "GcFilter"}, Case{"indicatorGcSafetyContour", "GcFilter"},
                          Case{"indicatorGcHazards", "GcFilter"}}) {
        SCOPED_TRACE(c.indicator);
        m_log.calls.clear();
        click(c.indicator);
        EXPECT_EQ(m_log.calls, (QStringList{"showBasementWidget Settings true", QString("changeNode ") + c.node}));
    }
}

TEST_F(TopIndicationTest, APressHeldForTheHoldTimeClicksNothingAndTheIndicatorGrowsBack)
{
    auto* indicator = qobject_cast<QQuickItem*>(child("indicatorClassA"));
    ASSERT_NE(indicator, nullptr);
    auto* content = indicator->property("target").value<QQuickItem*>();
    QPoint const centre = indicator->mapToScene(QPointF(indicator->width() / 2, indicator->height() / 2)).toPoint();
    QTest::mousePress(harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(testsupport::waitFor([&] { return qFuzzyCompare(content->scale(), 0.8); }, "indicator shrunk"));
    ASSERT_TRUE(testsupport::waitFor([&] { return indicator->property("hold").toBool(); }, "the indicator held"));
    QTest::mouseRelease(harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(m_log.calls.isEmpty()) << m_log.calls.join(", ").toStdString();
    EXPECT_TRUE(testsupport::waitFor([&] { return qFuzzyCompare(content->scale(), 1.0); }, "indicator grown back"));
    EXPECT_FALSE(indicator->property("hold").toBool());
    // The next short press is a click again.
    click(indicator);
    EXPECT_EQ(m_log.calls.size(), 2);
}

TEST_F(TopIndicationTest, AisFilterIndicatorsAreDimmedWhileTheirFilterIsOff)
{
    struct Case {
        char const* indicator;
        ChartSettings::E_ChartSettings key;
    };
    for (Case const& c : {Case{"indicatorAsm", ChartSettings::AIS_SHOW_ASM_Weather},
                          Case{"indicatorAtons", ChartSettings::AIS_SHOW_SART},
                          Case{"indicatorClassA", ChartSettings::AIS_SHOW_A_CLASS_TARGETS},
                          Case{"indicatorClassB", ChartSettings::AIS_SHOW_B_CLASS_TARGETS},
                          Case{"indicatorSleepingTargets", ChartSettings::AIS_SHOW_SLEEPING_TARGETS}}) {
        SCOPED_TRACE(c.indicator);
        chart()->setSetting(c.key, true);
        EXPECT_DOUBLE_EQ(contentOpacity(c.indicator), 1.0);
        chart()->setSetting(c.key, false);
        EXPECT_DOUBLE_EQ(contentOpacity(c.indicator), 0.5);
        chart()->setSetting(c.key, true);
    }
}

TEST_F(TopIndicationTest, AutoActivationAndSleepingTargetsClicksNegateTheirSettings)
{
    bool const autoActivation = targets()->getSetting(TargetsSettings::AIS_AUTOACTIVATION).toBool();
    click("indicatorAutoActivation");
    EXPECT_EQ(targets()->getSetting(TargetsSettings::AIS_AUTOACTIVATION).toBool(), !autoActivation);
    EXPECT_EQ(m_status.isAisAutoActivationEnabled(), !autoActivation);
    click("indicatorAutoActivation");
    EXPECT_EQ(targets()->getSetting(TargetsSettings::AIS_AUTOACTIVATION).toBool(), autoActivation);

    bool const sleeping = chart()->getSetting(ChartSettings::AIS_SHOW_SLEEPING_TARGETS).toBool();
    click("indicatorSleepingTargets");
    EXPECT_EQ(chart()->getSetting(ChartSettings::AIS_SHOW_SLEEPING_TARGETS).toBool(), !sleeping);
    EXPECT_DOUBLE_EQ(contentOpacity("indicatorSleepingTargets"), sleeping ? 0.5 : 1.0);
    EXPECT_TRUE(m_log.calls.isEmpty());
}

TEST_F(TopIndicationTest, AreasIndicatorIsAtFullOpacityOnlyWhenBothAreaChecksAreComplete)
{
    for (bool user : {false, true}) {
        for (bool special : {false, true}) {
            SCOPED_TRACE(QString("user %1, special %2").arg(user).arg(special).toStdString());
            groundCheck()->setUserAreaFullCheck(user);
            groundCheck()->setSpecalAreasFullCheck(special);
            EXPECT_DOUBLE_EQ(contentOpacity("indicatorGcAreas"), user && special ? 1.0 : 0.5);
        }
    }
}

TEST_F(TopIndicationTest, GroundingCheckIndicatorsFollowAndToggleTheirSettings)
{
    groundCheck()->setSetting(GroundingCheckSettings::DRAW_SECTOR, false);
    groundCheck()->setSetting(GroundingCheckSettings::FILTER_SAFETY_CONTOUR, true);
    groundCheck()->setSetting(GroundingCheckSettings::FILTER_NAVIGATIONAL_HAZARDS, false);
    EXPECT_DOUBLE_EQ(contentOpacity("indicatorGcSector"), 0.5);
    EXPECT_DOUBLE_EQ(contentOpacity("indicatorGcSafetyContour"), 1.0);
    EXPECT_DOUBLE_EQ(contentOpacity("indicatorGcHazards"), 0.5);
    click("indicatorGcSector");
    EXPECT_TRUE(groundCheck()->getSetting(GroundingCheckSettings::DRAW_SECTOR).toBool());
    EXPECT_DOUBLE_EQ(contentOpacity("indicatorGcSector"), 1.0);
    click("indicatorGcSector");
    EXPECT_FALSE(groundCheck()->getSetting(GroundingCheckSettings::DRAW_SECTOR).toBool());
}

TEST_F(TopIndicationTest, SoundButtonShowsTheOffImageAndIgnoresClicksWhileAlertsAreSilenced)
{
    m_status.setIsAlertsSilenced(true);
    EXPECT_TRUE(child("soundImage")->property("source").toString().endsWith("/Day/SoundOff.png"));
    click("soundButton");
    EXPECT_EQ(m_alerts.muted, 0);

    m_status.setIsAlertsSilenced(false);
    EXPECT_TRUE(child("soundImage")->property("source").toString().endsWith("/Day/SoundOn.png"));
    click("soundButton");
    EXPECT_EQ(m_alerts.muted, 1);
    EXPECT_TRUE(child("soundButton")->property("activeFocus").toBool());
}

TEST_F(TopIndicationTest, ImagesFollowThePalette)
{
    for (auto const& [palette, folder] : {std::pair{1, "/Dusk/"}, std::pair{2, "/Night/"}, std::pair{0, "/Day/"}}) {
        harness.setPalette(palette);
        EXPECT_TRUE(child("soundImage")->property("source").toString().contains(folder)) << folder;
        EXPECT_EQ(child("soundImage")->property("status").toInt(), 1) << "image ready in " << folder;
    }
}

TEST_F(TopIndicationTest, SafetyDepthAndWaterLevelFollowTheUkcManagerInTheChosenUnits)
{
    m_ukc.setSafetyDepth(12.34);
    m_ukc.setWaterLevel(-0.25);
    EXPECT_EQ(text("safetyDepth"), "12.3 m");
    EXPECT_EQ(text("waterLevel"), "-0.3 m");
    // Depths are converted and labelled in the depth unit, whatever the vertical measurement unit.
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_VERTICAL_MEASUREMENTS, 0);
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_DEPTH, 1);
    EXPECT_EQ(text("safetyDepth"), "40.5 ft");
    EXPECT_EQ(text("waterLevel"), "-0.8 ft");
    m_ukc.setUkcEnabled(false);
    EXPECT_FALSE(child("ukcSeparator")->property("visible").toBool());
}

TEST_F(TopIndicationTest, RadarModeSwapsTheScaleBoxAndRestoresItWithTheCurrentScale)
{
    ASSERT_NE(scaleBoxText(), nullptr);
    QString const before = scaleBoxText()->property("text").toString();
    m_radar.insert("isRadarModeOn", true);
    EXPECT_EQ(scaleBoxText(), nullptr);
    EXPECT_NE(testsupport::findItem(qobject_cast<QQuickItem*>(m_page), "rangeBox"), nullptr);
    // The range box: no range yet, then the range in the distance unit, and the preset below.
    EXPECT_EQ(text("rangeText"), "N/D");
    m_radar.insert("range", 1.5);
    EXPECT_EQ(text("rangeText"), "1.50 NM");
    EXPECT_EQ(text("rangePreset"), "Standard display");
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_DISTANCE, 1);
    m_radar.insert("range", 3.0);
    EXPECT_EQ(text("rangeText"), "5.56 km");

    // The scene's scale changes while the box is away.
    child("mainScene")->setProperty("current", 90000);
    m_radar.insert("isRadarModeOn", false);
    ASSERT_NE(scaleBoxText(), nullptr);
    EXPECT_EQ(before, "1 : 25 000");
    EXPECT_EQ(scaleBoxText()->property("text").toString(), "1 : 90 000");
    EXPECT_EQ(testsupport::findItem(qobject_cast<QQuickItem*>(m_page), "rangeBox"), nullptr);
}

TEST_F(TopIndicationTest, TheScaleBoxShowsTheChartStatusLines)
{
    auto const shown = [this](char const* name) { return visible(name) ? text(name) : QString("(hidden)"); };
    // At start: no status yet, no chart in use, the preset cut beside the status lines.
    EXPECT_EQ(shown("overscaleText"), "(hidden)");
    EXPECT_EQ(shown("largerScaleText"), "(hidden)");
    EXPECT_EQ(shown("mapInfoText"), "No ENC");
    EXPECT_EQ(shown("presetText"), "Standard...");

    m_status.setOverScaleInfo(true, 3.0);
    m_status.setBetterScaleInfo(true, "VM5ORVK2", 12000);
    m_status.setEncInUse("VM4VELM1");
    EXPECT_EQ(shown("overscaleText"), "X3.00");
    EXPECT_EQ(shown("largerScaleText"), "Larger scale avbl");
    EXPECT_EQ(shown("mapInfoText"), "VM4VELM1");

    m_status.setIsEncUnderOwnshipOfficial(false);
    EXPECT_EQ(shown("mapInfoText"), "VM4VELM1 Unofficial ENC");
    // Off the chart an unofficial flag left from the last cell says nothing.
    m_status.setEncInUse("");
    EXPECT_EQ(shown("mapInfoText"), "No ENC");

    m_status.setOverScaleInfo(false, 0.5);
    m_status.setBetterScaleInfo(false, "", 45000);
    EXPECT_EQ(shown("overscaleText"), "(hidden)");
    EXPECT_EQ(shown("largerScaleText"), "(hidden)");

    // The preset name is read again when the current preset changes; a short one stays whole.
    m_presets.current = "Base";
    chart()->setSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET, "Base");
    EXPECT_EQ(shown("presetText"), "Base");
}

} // namespace

#include "TopIndicationTest.moc"
