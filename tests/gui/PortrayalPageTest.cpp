// The chart portrayal page's under-keel clearance block: the entered safety values only while UKC
// management is off, the water level and its duration stored, the countdown and the safety depth
// in force shown.

#include "SettingsPagesFixture.h"

#include "voyage/UKCManager.h"

namespace {

using velmora::ecs::UKCManager;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;

class PortrayalPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        loadChartWithoutScenes();
        harness.engine()->rootContext()->setContextProperty("UKCManager", &m_ukc);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("UKCManager", nullptr);
        SettingsPagesFixture::TearDown();
    }

    UKCManager m_ukc{nullptr};
};

TEST_F(PortrayalPageTest, TheEnteredSafetyValuesAreOfferedOnlyWhileUkcManagementIsOff)
{
    m_ukc.setSafetyDepth(6.5);
    ASSERT_NE(createPage("OrvaneSettingsPages/Portrayal.qml"), nullptr);
    EXPECT_FALSE(visible("fieldSafetyDepth"));
    EXPECT_FALSE(visible("fieldSafetyContour"));
    EXPECT_TRUE(visible("fieldWaterLevel"));
    QObject* calculated = child("labelCalculatedSafetyDepth");
    ASSERT_TRUE(testsupport::waitFor([&] { return calculated->property("text").toString() == "6.5"; },
                                     "the safety depth in force shown"));
    EXPECT_EQ(child("labelTimeRemaining")->property("text").toString(), "not started: no water level entered");
    // Only the ECDIS switches management.
    EXPECT_FALSE(enabled("comboBoxUkcManagement"));
    EXPECT_EQ(child("comboBoxUkcManagement")->property("currentIndex"), 1);

    m_ukc.setUkcEnabled(false);
    EXPECT_TRUE(visible("fieldSafetyDepth"));
    EXPECT_TRUE(visible("fieldSafetyContour"));
    EXPECT_EQ(child("comboBoxUkcManagement")->property("currentIndex"), 0);
    EXPECT_EQ(child("fieldSafetyDepthBox")->property("displayValue"), "30.0");
    QMetaObject::invokeMethod(child("fieldSafetyContourBox"), "commitText", Q_ARG(QVariant, "7.5"));
    EXPECT_DOUBLE_EQ(chart()->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble(), 7.5);
}

TEST_F(PortrayalPageTest, WaterLevelAndDurationAreStored)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Portrayal.qml"), nullptr);
    QMetaObject::invokeMethod(child("fieldWaterLevelBox"), "commitText", Q_ARG(QVariant, "-1.5"));
    EXPECT_DOUBLE_EQ(ecs()->getSetting(EcsSettings::EXCEEDING_WATER_LEVEL).toDouble(), -1.5);
    QMetaObject::invokeMethod(child("fieldWaterLevelDurationBox"), "commitText", Q_ARG(QVariant, "45"));
    EXPECT_EQ(ecs()->getSetting(EcsSettings::WATER_LEVEL_DURATION).toInt(), 45);
    EXPECT_TRUE(ecs()->getSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED).toBool());
}

// No countdown runs until a water level is entered: the page says so instead of "0 min" beside the
// duration; once it runs the page counts down from the duration.
TEST_F(PortrayalPageTest, TheTimeRemainingSaysWhetherTheCountdownRunsAndCountsDownFromTheDuration)
{
    std::int64_t now = 1'700'000'000;
    m_ukc.setClock([&now] { return now; });
    ASSERT_NE(createPage("OrvaneSettingsPages/Portrayal.qml"), nullptr);
    QObject* remaining = child("labelTimeRemaining");
    ASSERT_TRUE(testsupport::waitFor([&] { return !remaining->property("text").toString().isEmpty(); }, "the first reading"));
    EXPECT_EQ(remaining->property("text").toString(), "not started: no water level entered");

    m_ukc.setSettings(m_owner.get());
    m_ukc.initialize();
    QMetaObject::invokeMethod(child("fieldWaterLevelBox"), "commitText", Q_ARG(QVariant, "0.5"));
    ASSERT_EQ(ecs()->getSetting(EcsSettings::WATER_LEVEL_DURATION).toInt(), 60);
    m_ukc.restartWLcontrol(60);
    EXPECT_TRUE(testsupport::waitFor([&] { return remaining->property("text").toString() == "60 min"; }, "a full hour"));
    now += 25 * 60;
    EXPECT_TRUE(testsupport::waitFor([&] { return remaining->property("text").toString() == "35 min"; }, "35 minutes left"));
}

// Three wheel notches over the water level box, which the officer has not clicked into, scroll the
// page and leave the water level, its countdown and the safety depth as they were; clicked into,
// the box takes the wheel and the page stays.
TEST_F(PortrayalPageTest, TheWheelScrollsThePageOverABoxNotClickedIntoAndStepsTheBoxClickedInto)
{
    // A panel at its lowest, which shows a part of the page.
    harness.view()->resize(900, 200);
    harness.root()->setSize(QSizeF(900, 200));
    ASSERT_NE(createPage("OrvaneSettingsPages/Portrayal.qml"), nullptr);
    QQuickItem* page = scrollingPageOf("fieldWaterLevelBox");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testsupport::waitFor(
        [page] { return page->property("contentHeight").toReal() > page->height(); }, "the page laid out"));
    QObject* box = child("fieldWaterLevelBox");
    QString const shown = box->property("displayValue").toString();
    double const level = ecs()->getSetting(EcsSettings::EXCEEDING_WATER_LEVEL).toDouble();
    double const width = qobject_cast<QQuickItem*>(box)->width();
    for (int notch = 0; notch < 3; ++notch)
        wheel("fieldWaterLevelBox", -120, width / 2);
    EXPECT_TRUE(testsupport::waitFor(
        [page] { return page->property("contentY").toReal() > 0 && !page->property("moving").toBool(); },
        "the page to scroll"));
    EXPECT_EQ(box->property("displayValue").toString(), shown);
    EXPECT_DOUBLE_EQ(ecs()->getSetting(EcsSettings::EXCEEDING_WATER_LEVEL).toDouble(), level);
    EXPECT_FALSE(ecs()->getSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED).toBool());

    page->setProperty("contentY", 0);
    click("fieldWaterLevelBox");
    wheel("fieldWaterLevelBox", 120, width / 2);
    EXPECT_NEAR(ecs()->getSetting(EcsSettings::EXCEEDING_WATER_LEVEL).toDouble(), level + 0.1, 1e-9);
    EXPECT_EQ(box->property("displayValue").toString(), QString::number(level + 0.1, 'f', 1));
    EXPECT_EQ(page->property("contentY").toReal(), 0.0);
    EXPECT_FALSE(page->property("moving").toBool());
}

} // namespace
