// The route alarms settings page: the two alert times shown from the settings and written back at
// once, each kept in its range.

#include "SettingsPagesFixture.h"

#include "settings/EcsSettings.h"

namespace {

using velmora::ecs::settings::EcsSettings;

class RouteAlarmsPageTest : public guitest::SettingsPagesFixture {
protected:
    // Hands the text to the spin box's QML commitText method in one call. invokeMethod returns
    // false, which fails the expectation, if the box has no such method.
    void enter(char const* box, QString const& text)
    {
        EXPECT_TRUE(QMetaObject::invokeMethod(child(box), "commitText", Q_ARG(QVariant, text)));
    }
};

TEST_F(RouteAlarmsPageTest, TheAlertTimesAreShownAndStoredAtOnceWithinTheirRanges)
{
    // The settings are written before the page is created, so the boxes must show them on load.
    ecs()->setSetting(EcsSettings::ROUTE_ALERT_TIME_DEVIATION_ERROR, 12);
    ecs()->setSetting(EcsSettings::ROUTE_ALERT_TIME_TO_TURN, 240);
    ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/RoutesAlarms.qml"), nullptr);
    EXPECT_EQ(child("spinBoxTimeToXtd")->property("displayValue").toString(), "12");
    EXPECT_EQ(child("spinBoxTimeToTurn")->property("displayValue").toString(), "240");

    struct Case {
        char const* box;
        EcsSettings::E_EcsSettings key;
        char const* entered;
        int stored;
    };
    // Out-of-range entries are stored as the nearer end: time to XTD is kept within 1..60 and time
    // to turn within 10..1800. 45.6 rounds to 46. Each case checks both the stored setting and the
    // box's display text.
    for (Case const& c : {Case{"spinBoxTimeToXtd", EcsSettings::ROUTE_ALERT_TIME_DEVIATION_ERROR, "25", 25},
                          Case{"spinBoxTimeToXtd", EcsSettings::ROUTE_ALERT_TIME_DEVIATION_ERROR, "0", 1},
                          Case{"spinBoxTimeToXtd", EcsSettings::ROUTE_ALERT_TIME_DEVIATION_ERROR, "61", 60},
                          Case{"spinBoxTimeToTurn", EcsSettings::ROUTE_ALERT_TIME_TO_TURN, "90", 90},
                          Case{"spinBoxTimeToTurn", EcsSettings::ROUTE_ALERT_TIME_TO_TURN, "5", 10},
                          Case{"spinBoxTimeToTurn", EcsSettings::ROUTE_ALERT_TIME_TO_TURN, "2000", 1800},
                          Case{"spinBoxTimeToTurn", EcsSettings::ROUTE_ALERT_TIME_TO_TURN, "45.6", 46}}) {
        SCOPED_TRACE(std::string(c.box) + " " + c.entered);
        enter(c.box, c.entered);
        EXPECT_EQ(ecs()->getSetting(c.key).toInt(), c.stored);
        EXPECT_EQ(child(c.box)->property("displayValue").toString(), QString::number(c.stored));
    }
}

TEST_F(RouteAlarmsPageTest, TheRowsAreLabelledWithTheirUnits)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Alarms/RoutesAlarms.qml"), nullptr);
    QStringList texts;
    // Collects the text of every descendant item that has one, so labels are found wherever they
    // sit in the page.
    for (QQuickItem* item : qobject_cast<QQuickItem*>(m_page)->findChildren<QQuickItem*>()) {
        QString const text = item->property("text").toString();
        if (!text.isEmpty())
            texts << text;
    }
    for (char const* expected : {"Time to XTD", "min", "Time to turn", "sec"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
}

} // namespace
