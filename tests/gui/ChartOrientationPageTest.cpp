// The "Navigational" settings page: chart orientation ("By route" only during a voyage, shown as
// "By N" without one while the store keeps it), motion mode with the fixing row in relative motion,
// the fixing buttons and the two reset limits.

#include "FakeVoyage.h"
#include "SettingsPagesFixture.h"

namespace {

using guitest::FakeVoyageProcessor;
using velmora::ecs::settings::EcsSettings;

class ChartOrientationPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The page reads the context property "VoyageProcessor", so the fake is installed before
        // any test calls page() and the page's bindings find it when it loads.
        harness.engine()->rootContext()->setContextProperty("VoyageProcessor", &m_processor);
    }
    void TearDown() override
    {
        // The page is deleted before "VoyageProcessor" is cleared and before the base TearDown
        // runs, so the page never outlives the fake it was bound to.
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("VoyageProcessor", nullptr);
        SettingsPagesFixture::TearDown();
    }
    QObject* page() { return createPage("OrvaneSettingsPages/Navigation.qml"); }
    QObject* orientation() const { return child("comboBoxChartOrientation"); }
    QString shownOrientation() const { return orientation()->property("displayText").toString(); }
    // Asks the combo box whether the row at this index can be chosen; index 3, "By route", is
    // enabled only while the fake voyage is active.
    bool offered(int index) const { return call(orientation(), "itemEnabled", index).toBool(); }
    QVariant stored(EcsSettings::E_EcsSettings key) const { return ecs()->getSetting(key); }
    // "Set" and "Reset" share the object name buttonSetFixedPosition, so the button is picked by
    // its text; when no text matches, a failure is recorded and nullptr returned.
    QObject* button(char const* text) const
    {
        for (QObject* candidate : m_page->findChildren<QObject*>("buttonSetFixedPosition")) {
            if (candidate->property("text").toString() == text)
                return candidate;
        }
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }

    FakeVoyageProcessor m_processor;
};

TEST_F(ChartOrientationPageTest, ByRouteIsShownAndOfferedOnlyDuringAVoyage)
{
    // The value 3 is stored before the page exists, so the page opens with "By route" in the store
    // and no voyage running.
    ecs()->setSetting(EcsSettings::CHART_ORIENTATION, 3);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(shownOrientation(), "By N");
    EXPECT_EQ(stored(EcsSettings::CHART_ORIENTATION).toInt(), 3);
    EXPECT_FALSE(offered(3));
    for (int always : {0, 1, 2})
        EXPECT_TRUE(offered(always)) << always;

    // Starting a voyage shows "By route" from the same stored 3, and stopping it returns to "By
    // N"; the store still holds 3 afterwards, so the page only hides the value and never rewrites
    // it.
    m_processor.setActive(true);
    EXPECT_TRUE(offered(3));
    EXPECT_EQ(shownOrientation(), "By route");
    m_processor.setActive(false);
    EXPECT_FALSE(offered(3));
    EXPECT_EQ(shownOrientation(), "By N");
    EXPECT_EQ(stored(EcsSettings::CHART_ORIENTATION).toInt(), 3);
}

TEST_F(ChartOrientationPageTest, ChoicesAreStoredAndStoredValuesShown)
{
    ASSERT_NE(page(), nullptr);
    struct Case {
        int chosen;
        char const* shown;
    };
    for (Case const c : {Case{1, "CRS STAB"}, Case{2, "By course"}, Case{0, "By N"}}) {
        // Invoking activated acts as the operator's choice, which the page writes to the store.
        // The list ends on 0 so that the outside write of 2 below is a real change.
        QMetaObject::invokeMethod(orientation(), "activated", Q_ARG(int, c.chosen));
        EXPECT_EQ(stored(EcsSettings::CHART_ORIENTATION).toInt(), c.chosen);
        EXPECT_EQ(shownOrientation(), c.shown);
    }
    // A change made elsewhere is shown.
    ecs()->setSetting(EcsSettings::CHART_ORIENTATION, 2);
    EXPECT_EQ(shownOrientation(), "By course");

    QMetaObject::invokeMethod(child("comboBoxMotionMode"), "activated", Q_ARG(int, 1));
    EXPECT_EQ(stored(EcsSettings::MOTION_MODE).toInt(), 1);
}

TEST_F(ChartOrientationPageTest, RelativeMotionAddsTheFixingRow)
{
    // Motion mode 0 is set before the page loads, so the fixing row starts hidden and then follows
    // each store change in both directions.
    ecs()->setSetting(EcsSettings::MOTION_MODE, 0);
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(visible("fixedBindingCaption"));
    EXPECT_FALSE(visible("fixedBindingButtons"));
    ecs()->setSetting(EcsSettings::MOTION_MODE, 1);
    EXPECT_TRUE(visible("fixedBindingCaption"));
    EXPECT_TRUE(visible("fixedBindingButtons"));
    // The motion mode combo box follows the store as well, not only the fixing row.
    EXPECT_EQ(child("comboBoxMotionMode")->property("currentIndex").toInt(), 1);
    ecs()->setSetting(EcsSettings::MOTION_MODE, 0);
    EXPECT_FALSE(visible("fixedBindingCaption"));
    EXPECT_EQ(child("comboBoxMotionMode")->property("currentIndex").toInt(), 0);
}

TEST_F(ChartOrientationPageTest, SetClosesTheSettingsForTheFixingStateAndResetClearsThePoint)
{
    ecs()->setSetting(EcsSettings::MOTION_MODE, 1);
    ecs()->setSetting(EcsSettings::FIXING_POSITION_X, 0.25);
    ecs()->setSetting(EcsSettings::FIXING_POSITION_Y, -0.5);
    ASSERT_NE(page(), nullptr);
    // Set closes the settings once and asks the chart for state 3, while the stored fixing point
    // stays at 0.25.
    click(button("Set"));
    EXPECT_EQ(harness.evaluate("sdkView.basement.closed").toInt(), 1);
    EXPECT_EQ(harness.evaluate("sdkView.chartStates").toList(), QVariantList{3});
    EXPECT_DOUBLE_EQ(stored(EcsSettings::FIXING_POSITION_X).toDouble(), 0.25);

    // Reset sets both coordinates to 0.0, and the closed count stays 1, so Reset does not close
    // the settings again.
    click(button("Reset"));
    EXPECT_DOUBLE_EQ(stored(EcsSettings::FIXING_POSITION_X).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(stored(EcsSettings::FIXING_POSITION_Y).toDouble(), 0.0);
    EXPECT_EQ(harness.evaluate("sdkView.basement.closed").toInt(), 1);
}

TEST_F(ChartOrientationPageTest, TheResetLimitsStayInTheirRanges)
{
    ASSERT_NE(page(), nullptr);
    struct Case {
        char const* box;
        EcsSettings::E_EcsSettings key;
        char const* entered;
        int stored;
    };
    // Edge percent is clamped to 10..75 and heading deviation to 0..45; an in-range entry is
    // stored as typed. For example, "80" is stored as 75 and "-3" as 0.
    Case const cases[] = {
        {"spinBoxReset", EcsSettings::RESET_DISPLAY_EDGE_PERCENT, "5", 10},
        {"spinBoxReset", EcsSettings::RESET_DISPLAY_EDGE_PERCENT, "80", 75},
        {"spinBoxReset", EcsSettings::RESET_DISPLAY_EDGE_PERCENT, "40", 40},
        {"spinBoxCourseStReset", EcsSettings::RESET_DISPLAY_HDG_STAB_DEVIATION, "-3", 0},
        {"spinBoxCourseStReset", EcsSettings::RESET_DISPLAY_HDG_STAB_DEVIATION, "50", 45},
        {"spinBoxCourseStReset", EcsSettings::RESET_DISPLAY_HDG_STAB_DEVIATION, "12", 12},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.entered);
        // commitText receives the entry as a string inside a QVariant, the way typed text arrives,
        // so the box does the parsing and clamping itself.
        QMetaObject::invokeMethod(child(c.box), "commitText", Q_ARG(QVariant, QString::fromLatin1(c.entered)));
        EXPECT_EQ(stored(c.key).toInt(), c.stored);
    }
}

} // namespace
