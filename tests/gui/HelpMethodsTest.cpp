// Display units: reads, writes, labels and texts of the unit-aware formatting object, following the
// ECS unit settings as they change.

#include "SettingsPagesFixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtNumeric>

namespace {

using Ecs = velmora::ecs::settings::EcsSettings;

// The formatting object over the real ECS store, every unit key at its first choice to begin with.
class HelpMethodsTest : public guitest::SettingsPagesFixture {
protected:
    // The help object stays null until createHelp runs, and TearDown deletes it.
    QObject* help = nullptr;

    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Every unit key is put back to 0, so each test starts from the first choices whatever
        // earlier tests stored in the real store.
        for (Ecs::E_EcsSettings key : {Ecs::UNITS_DISTANCE, Ecs::UNITS_VESSEL_SPEED, Ecs::UNITS_COURSE_SPEED,
                                       Ecs::UNITS_WIND_SPEED, Ecs::UNITS_SMALL_DISTANCE,
                                       Ecs::UNITS_HORIZONTAL_MEASUREMENTS, Ecs::UNITS_VERTICAL_MEASUREMENTS,
                                       Ecs::UNITS_DEPTH})
            ecs()->setSetting(key, 0, false);
    }
    void TearDown() override
    {
        delete help;
        SettingsPagesFixture::TearDown();
    }
    void createHelp()
    {
        // Tests can set units before calling this, because the help object reads the current
        // settings when it is created.
        help = harness.create("qrc:/common/qml/Settings/Other/HelpMethods.qml");
        ASSERT_TRUE(help);
    }
    // The help function is called with one argument, or with none when the argument is invalid.
    QVariant callHelp(char const* function, QVariant const& argument = {}) { return call(help, function, argument); }
};

TEST_F(HelpMethodsTest, SmallDistancesInCablesOrMetres)
{
    createHelp();
    // A cable is 0.1 NM, or 185.2 m. So 0.05 NM reads as 0.5 cbl, and 92.6 m also reads as 0.5
    // cbl.
    EXPECT_NEAR(callHelp("checkSmallDistanceRead", 0.05).toDouble(), 0.5, 1e-12);
    EXPECT_NEAR(callHelp("checkMetersDistanceRead", 92.6).toDouble(), 0.5, 1e-12);
    EXPECT_EQ(callHelp("unitSmallDistanceLabel").toString(), "cbl");
    ecs()->setSetting(Ecs::UNITS_SMALL_DISTANCE, 1, false);
    // In metres, 0.05 NM × 1852 = 92.6 m. Writing 1852 m back gives 1 NM, so written values are
    // stored in nautical miles.
    EXPECT_NEAR(callHelp("checkSmallDistanceRead", 0.05).toDouble(), 92.6, 1e-9);
    EXPECT_NEAR(callHelp("checkMetersDistanceRead", 92.6).toDouble(), 92.6, 1e-12);
    EXPECT_NEAR(callHelp("checkSmallDistanceWrite", 1852).toDouble(), 1.0, 1e-12);
    EXPECT_EQ(callHelp("unitSmallDistanceLabel").toString(), "m");
}

TEST_F(HelpMethodsTest, UnitsFollowSettingChangesAtOnce)
{
    // These speed units are set before the help object exists. The distance unit is left at 0,
    // which reads in NM.
    ecs()->setSetting(Ecs::UNITS_VESSEL_SPEED, 1, false);
    ecs()->setSetting(Ecs::UNITS_WIND_SPEED, 1, false);
    createHelp();
    EXPECT_EQ(callHelp("unitDistanceLabel").toString(), "NM");
    EXPECT_DOUBLE_EQ(callHelp("checkDistanceRead", 1).toDouble(), 1);
    // A change made after creation applies at once, without creating the help object again.
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, false);
    EXPECT_EQ(callHelp("unitDistanceLabel").toString(), "km");
    EXPECT_NEAR(callHelp("checkDistanceRead", 1).toDouble(), 1.852, 1e-12);
    EXPECT_NEAR(callHelp("checkDistanceWrite", 1.852).toDouble(), 1, 1e-12);

    EXPECT_EQ(callHelp("unitVesselSpeedLabel").toString(), "kn");
    EXPECT_DOUBLE_EQ(callHelp("checkVesselSpeedRead", 10).toDouble(), 10);
    ecs()->setSetting(Ecs::UNITS_VESSEL_SPEED, 0, false);
    EXPECT_EQ(callHelp("unitVesselSpeedLabel").toString(), "km/h");
    // 10 kn × 1.852 = 18.52 km/h.
    EXPECT_NEAR(callHelp("checkVesselSpeedRead", 10).toDouble(), 18.52, 1e-12);

    struct Wind { int unit; char const* label; double read; };
    // 10 kn is 18520 m per hour, which is 18520 / 3600 ≈ 5.144 m/sec.
    for (Wind const& w : {Wind{0, "kn", 10}, Wind{1, "m/sec", 18520.0 / 3600}, Wind{2, "km/h", 18.52}}) {
        ecs()->setSetting(Ecs::UNITS_WIND_SPEED, w.unit, false);
        EXPECT_EQ(callHelp("unitWindSpeedLabel").toString(), w.label);
        EXPECT_NEAR(callHelp("checkWindSpeedRead", 10).toDouble(), w.read, 1e-9);
    }

    EXPECT_EQ(callHelp("unitDepthLabel").toString(), "m");
    ecs()->setSetting(Ecs::UNITS_DEPTH, 1, false);
    EXPECT_EQ(callHelp("unitDepthLabel").toString(), "ft");
    // The 1e-12 tolerance shows that the factor used is exactly 3.2808, not 1 / 0.3048 ≈ 3.28084.
    EXPECT_NEAR(callHelp("checkDepthRead", 1).toDouble(), 3.2808, 1e-12);
    ecs()->setSetting(Ecs::UNITS_HORIZONTAL_MEASUREMENTS, 1, false);
    // Changing the horizontal unit leaves the vertical label as "m", because each label follows
    // only its own key.
    EXPECT_EQ(callHelp("unitVerticalMeasureLabel").toString(), "m");
}

TEST_F(HelpMethodsTest, CourseAndCoordinateTexts)
{
    createHelp();
    struct Case { char const* function; QVariant argument; char const* expected; };
    for (Case const& c : {Case{"toCourseFormat", 5, "005.0°"}, Case{"toCourseFormat", 45.25, "045.3°"},
                          Case{"toCourseFormat", 9.96, "010.0°"}, Case{"toCourseFormat", 359.96, "000.0°"},
                          // Bearings come in negative or past a turn; they read within 0-360, rounded
                          // and then wrapped, never 360.
                          Case{"toCourseFormat", -6.3, "353.7°"}, Case{"toCourseFormat", -73.0, "287.0°"},
                          Case{"toCourseFormat", -15.8, "344.2°"}, Case{"toCourseFormat", -0.04, "000.0°"},
                          Case{"toCourseFormat", 359.95, "000.0°"}, Case{"toCourseFormat", 359.94, "359.9°"},
                          Case{"toCourseFormat", 0, "000.0°"}, Case{"toCourseFormat", 720, "000.0°"},
                          Case{"toCourseFormat", 360, "000.0°"}, Case{"toCourseFormat", 725.5, "005.5°"},
                          Case{"toCourseFormat", "text", "N/D"}, Case{"toCourseFormat", QVariant(), "N/D"},
                          Case{"latToString", 59.5, "59°30.000'N"}, Case{"latToString", -5.25, "05°15.000'S"},
                          Case{"latToString", -0.5, "00°30.000'S"}, Case{"latToString", 0, "00°00.000'N"},
                          Case{"latToString", 59.999999, "60°00.000'N"},
                          // Rounded once to the thousandth of a minute shown.
                          Case{"latToString", 0.123456, "00°07.407'N"}, Case{"latToString", -0.000001, "00°00.000'N"},
                          Case{"latToString", 59.99999934, "60°00.000'N"}, Case{"lonToString", 4.60, "004°36.000'E"},
                          Case{"lonToString", 30.25, "030°15.000'E"}, Case{"lonToString", -5.5, "005°30.000'W"},
                          Case{"lonToString", -0.25, "000°15.000'W"}}) {
        // Some worked examples: -6.3 + 360 = 353.7. 359.96 rounds to 360.0 and then wraps to
        // 000.0. 725.5 - 720 = 5.5. For latitude, 0.123456° × 60 = 7.40736', which shows as
        // 07.407. 59.999999° rounds up to 60.000' and carries into 60°00.000'. -0.000001 rounds to
        // zero and is shown as N.
        QVariant result;
        // call treats an invalid QVariant as no argument, so a null argument is passed by a direct
        // invocation with an explicit QVariant().
        if (c.argument.isValid())
            result = callHelp(c.function, c.argument);
        else
            QMetaObject::invokeMethod(help, c.function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, QVariant()));
        EXPECT_EQ(result.toString(), c.expected) << c.function << " " << c.argument.toString().toStdString();
    }
    // A course is valid from 0 to 360, with both ends included.
    EXPECT_TRUE(callHelp("isCourseValid", 360).toBool());
    EXPECT_FALSE(callHelp("isCourseValid", 360.1).toBool());
    EXPECT_FALSE(callHelp("isCourseValid", -0.1).toBool());
}

TEST_F(HelpMethodsTest, DistanceTextsInTheOperatorsUnit)
{
    createHelp();
    struct Case { int unit; QVariant miles; int decimals; char const* expected; };
    // Worked examples: 2.25 NM × 1.852 = 4.167 km, which reads "4.2 km". 1 NM is 1.852 km, which
    // reads "1.85 km" with two decimals. A numeric string, NaN or infinity gives "N/D" just as a
    // null value does.
    for (Case const& c : {Case{0, 7.96, 1, "8.0 NM"}, Case{0, 7.7, 1, "7.7 NM"}, Case{0, 2.25, 2, "2.25 NM"},
                          Case{0, 0, 1, "0.0 NM"}, Case{1, 2.25, 1, "4.2 km"}, Case{1, 1, 2, "1.85 km"},
                          // No number is no value, in the one text every view writes for it.
                          Case{0, QVariant(), 1, "N/D"}, Case{0, "7.7", 1, "N/D"},
                          Case{1, qQNaN(), 1, "N/D"}, Case{0, qInf(), 1, "N/D"}}) {
        ecs()->setSetting(Ecs::UNITS_DISTANCE, c.unit, false);
        QVariant result;
        // distanceText takes two arguments, but call passes at most one, so it is invoked
        // directly.
        QMetaObject::invokeMethod(help, "distanceText", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, c.miles),
                                  Q_ARG(QVariant, c.decimals));
        EXPECT_EQ(result.toString(), c.expected) << c.unit << " " << c.miles.toString().toStdString();
    }
}

} // namespace

