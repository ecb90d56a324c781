// The radar image range control: the range in the operator's distance unit, following a change of
// the unit, and arrows that only announce a click while they are enabled.

#include "SettingsPagesFixture.h"

#include <QSignalSpy>

namespace {

using velmora::ecs::settings::EcsSettings;

// Opens the range control with the given initial properties and reads the text it shows.
class RadarDistanceScaleTest : public guitest::SettingsPagesFixture {
protected:
    void open(QVariantMap properties)
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarDistanceScale.qml"), properties);
        ASSERT_NE(m_page, nullptr);
    }
    // The text holds the value with two decimals and the unit on a second line, as in "3.00\nNM".
    QString shown() const { return child("radarRangeValue")->property("text").toString(); }
};

TEST_F(RadarDistanceScaleTest, RangeInMilesOrKilometresFollowsTheUnit)
{
    struct Case {
        double nm;
        char const* miles;
        char const* kilometres;
    };
    // Kilometres are nautical miles times 1.852, shown to two decimals: 3 gives 5.556, shown
    // "5.56"; 0.125 shows "0.13" in miles and 0.2315, shown "0.23", in kilometres; 24 gives
    // 44.448, shown "44.45".
    for (Case const& c : {Case{3.0, "3.00\nNM", "5.56\nkm"}, Case{0.125, "0.13\nNM", "0.23\nkm"},
                          Case{24.0, "24.00\nNM", "44.45\nkm"}, Case{0.0, "0.00\nNM", "0.00\nkm"}}) {
        // The previous case leaves kilometres chosen, so each control is opened with miles chosen
        // first.
        ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 0);
        open({{"value", c.nm}});
        EXPECT_EQ(shown(), c.miles) << c.nm;
        ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
        EXPECT_EQ(shown(), c.kilometres) << c.nm;
        // Clearing m_page after deleting keeps the next open and the teardown from touching the
        // deleted control.
        delete m_page;
        m_page = nullptr;
    }
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    // 6 nautical miles times 1.852 is 11.112, shown "11.11".
    open({{"value", 6.0}});
    EXPECT_EQ(shown(), "11.11\nkm") << "a control made while kilometres are chosen";
    EXPECT_EQ(child("radarRangeLabel")->property("text").toString(), "Radar image range");
}

TEST_F(RadarDistanceScaleTest, EnabledArrowsAnnounceTheirClickAndChangeNothing)
{
    open({{"value", 1.5}});
    QSignalSpy up(m_page, SIGNAL(upClicked()));
    QSignalSpy down(m_page, SIGNAL(downClicked()));
    // The up arrow is drawn as the down arrow rotated by 180 degrees.
    EXPECT_EQ(child("radarRangeUp")->property("rotation").toReal(), 180.0) << "the up arrow is the open arrow turned";
    EXPECT_EQ(child("radarRangeDown")->property("rotation").toReal(), 0.0);

    click("radarRangeUp");
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 0);
    click("radarRangeDown");
    EXPECT_EQ(down.count(), 1);
    // A click only emits the signal; the value and its text stay as opened.
    EXPECT_EQ(m_page->property("value").toDouble(), 1.5);
    EXPECT_EQ(shown(), "1.50\nNM");
}

TEST_F(RadarDistanceScaleTest, DisabledArrowIsFadedAndSilent)
{
    // The property names are spelt as the control declares them. A disabled arrow is drawn at half
    // opacity and a click on it emits nothing.
    open({{"value", 24.0}, {"upEnablded", false}});
    QSignalSpy up(m_page, SIGNAL(upClicked()));
    QSignalSpy down(m_page, SIGNAL(downClicked()));
    EXPECT_EQ(child("radarRangeUp")->property("opacity").toReal(), 0.5);
    EXPECT_EQ(child("radarRangeDown")->property("opacity").toReal(), 1.0);
    click("radarRangeUp");
    EXPECT_EQ(up.count(), 0);

    // The arrows follow their flags on a live control without reopening it.
    m_page->setProperty("downEnablded", false);
    EXPECT_EQ(child("radarRangeDown")->property("opacity").toReal(), 0.5);
    click("radarRangeDown");
    EXPECT_EQ(down.count(), 0);

    m_page->setProperty("upEnablded", true);
    EXPECT_EQ(child("radarRangeUp")->property("opacity").toReal(), 1.0);
    click("radarRangeUp");
    EXPECT_EQ(up.count(), 1);
}

} // namespace
