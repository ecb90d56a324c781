// The water-level diagram: intervals, gradations, labels and points from the selected post's
// readings, the ruler's value and the current value.

#include "WaterpostsFixture.h"
#include "alerts/WaterpostController.h"
#include "core/ChartDrawer.h"

#include <QDateTime>
#include <QQuickItem>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace waterpoststest;
using velmora::ecs::gui::WaterpostController;
using velmora::logger::ERROR;

namespace waterpostControllerTest {

// A diagram item whose data the test reads back.
class InspectedDrawer : public ChartDrawer {
public:
    // Exposes the data the controller hands to ChartDrawer, so the tests can read it back.
    Interval intervalX() const { return m_intervalX; }
    Interval intervalY() const { return m_intervalY; }
    Gradation gradationX() const { return m_gradationX; }
    Gradation gradationY() const { return m_gradationY; }
    double xOfYAxis() const { return m_xOfYAxis; }
    QStringList labelsX() const { return m_labelsX; }
    QStringList labelsY() const { return m_labelsY; }
    Series series() const { return m_series; }
};

// Seconds since 1970 of a local time today... of a fixed day.
qint64 localTime(int hour, int minute, int dayOffset = 0)
{
    // Interpreted in the TZ zone the fixture sets. dayOffset moves the same wall-clock time to
    // another day.
    return QDateTime(QDate(2026, 6, 15).addDays(dayOffset), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch();
}


class WaterpostControllerTest : public WaterpostsTest {
protected:
    void SetUp() override
    {
        // A zone of whole hours off UTC, as on the Baltic in winter.
        m_oldZone = qgetenv("TZ");
        // POSIX inverts the sign, so EET-2 means UTC+2 with no daylight-saving rule. tzset makes
        // the C library reread TZ before any local time is converted.
        qputenv("TZ", "EET-2");
        tzset();
        WaterpostsTest::SetUp();
        m_now = localTime(12, 0);
        // The controller finds the diagram under the root by this object name, and the error
        // logged when the diagram is missing names it.
        m_drawer.setObjectName("waterpostChart");
        m_drawer.setParentItem(&m_root);
        m_drawer.setWidth(600);
        m_drawer.setChartFillColor(QColor("#3080C0"));
        m_controller = std::make_unique<WaterpostController>(m_model.get(), nullptr);
        // The controller finds its root through this lambda, so each test decides what it sees.
        m_controller->setRootLookup([this] { return &m_root; });
        m_model->setPosts({post(L"P1", L"Pier", 0.0)});
        // Post P1 is selected, so marks given for P1 reach the diagram.
        m_model->postSelected(0);
    }
    void TearDown() override
    {
        // The controller is destroyed before the base fixture tears down, because it was given the
        // model's raw pointer. TZ is restored last.
        m_controller.reset();
        WaterpostsTest::TearDown();
        // isNull tells an unset TZ apart from an empty one, so the environment is restored
        // exactly.
        if (m_oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldZone);
        tzset();
    }
    void give(std::vector<WaterMark> marks)
    {
        // Sends marks for P1 with the last mark's time as the update time, or 0 when there are
        // none.
        m_model->setWaterMarks({L"P1", static_cast<std::uint32_t>(marks.empty() ? 0 : marks.back().time), marks});
    }

    QByteArray m_oldZone;
    QQuickItem m_root;
    InspectedDrawer m_drawer;
    std::unique_ptr<WaterpostController> m_controller;
};

TEST_F(WaterpostControllerTest, ThreeReadingsMakeTheDiagram)
{
    give({{localTime(10, 0), 1.0}, {localTime(10, 30), 3.0}, {localTime(11, 0), 2.0}});
    EXPECT_DOUBLE_EQ(m_drawer.intervalX().min, double(localTime(10, 0)));
    EXPECT_DOUBLE_EQ(m_drawer.intervalX().max, double(localTime(11, 0)));
    // Levels are plotted relative to the lowest one. With a range of 2, level 1.0 goes to 0.2,
    // level 3.0 to 2.2, and the top of the interval is 2.4.
    EXPECT_NEAR(m_drawer.intervalY().min, -0.44, 1e-12);
    EXPECT_NEAR(m_drawer.intervalY().max, 2.4, 1e-12);
    // Six labels in steps of range / 5 = 0.4, from the lowest level up to the highest.
    EXPECT_EQ(m_drawer.labelsY(), (QStringList{"1.0", "1.4", "1.8", "2.2", "2.6", "3.0"}));
    ASSERT_FALSE(m_drawer.labelsX().isEmpty());
    EXPECT_EQ(m_drawer.labelsX().first(), "11:00");
    EXPECT_DOUBLE_EQ(m_drawer.gradationX().step, 3600.0);
    // Hour gridlines start at the first whole hour inside the interval.
    EXPECT_DOUBLE_EQ(m_drawer.gradationX().origin, double(localTime(11, 0)));
    EXPECT_NEAR(m_drawer.gradationY().step, 0.4, 1e-12);
    EXPECT_NEAR(m_drawer.gradationY().origin, 0.2, 1e-12);
    ASSERT_EQ(m_drawer.series().size(), 1);
    ASSERT_EQ(m_drawer.series()[0].size(), 3);
    // Level 1.0 (the lowest) sits a tenth of the range above the X axis.
    EXPECT_NEAR(m_drawer.series()[0][0].y(), 0.2, 1e-12);
    EXPECT_NEAR(m_drawer.series()[0][1].y(), 2.2, 1e-12);
    EXPECT_TRUE(m_drawer.series()[0][2].connected());
    EXPECT_EQ(m_drawer.series()[0][2].lineColor(), QColor("#3080C0"));
    // The current value is the last reading, with one decimal.
    EXPECT_EQ(m_controller->dataUpdate(), "2.0");
}

TEST_F(WaterpostControllerTest, TheRulerTakesTheNearestReadingAndTheLaterOneAtHalfway)
{
    // A width of 600 px spans 10:00 to 11:00, so each pixel is 6 s.
    give({{localTime(10, 0), 1.0}, {localTime(10, 30), 3.0}, {localTime(11, 0), 2.0}});
    struct Case {
        double x;
        char const* value;
    } const cases[] = {
        {0, "1.0"},       // at the first mark
        {-50, "1.0"},     // before it
        {150, "3.0"},     // 10:15, halfway: the later mark
        {149, "1.0"},     // just before halfway
        {300, "3.0"},     // 10:30
        {451, "2.0"},     // past 10:45
        {600, "2.0"},     // at the last mark
    };
    for (Case const& c : cases)
        EXPECT_EQ(m_controller->rulerMoved(c.x), c.value) << "x " << c.x;
}

TEST_F(WaterpostControllerTest, WithoutReadingsTheLastDayOnAScaleOfZeroToTen)
{
    give({});
    qint64 const now = QDateTime::currentSecsSinceEpoch();
    // Compared with the real clock, so a 5 s tolerance covers the time taken by the test.
    EXPECT_NEAR(m_drawer.intervalX().max, double(now), 5);
    EXPECT_DOUBLE_EQ(m_drawer.intervalX().max - m_drawer.intervalX().min, 86400.0);
    EXPECT_NEAR(m_drawer.intervalY().min, -2.2, 1e-12);
    EXPECT_NEAR(m_drawer.intervalY().max, 12.0, 1e-12);
    EXPECT_EQ(m_drawer.labelsY(), (QStringList{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
    // Step 0 means no Y gridlines, while the labels still run from 0 to 10 in steps of 2.
    EXPECT_EQ(m_drawer.gradationY().step, 0.0);
    // One label for each hour of the 24-hour day.
    EXPECT_EQ(m_drawer.labelsX().size(), 24);
    ASSERT_EQ(m_drawer.series().size(), 1);
    EXPECT_TRUE(m_drawer.series()[0].isEmpty());
    EXPECT_EQ(m_controller->dataUpdate(), "N/D");
    EXPECT_EQ(m_controller->rulerMoved(300), "N/D");
}

TEST_F(WaterpostControllerTest, MidnightPlacesTheAxis)
{
    qint64 const midnight = localTime(0, 0, 1);
    // The readings span 23:20 to 02:00 of the next day. There is no whole hour before midnight, so
    // the first label is 00:00.
    give({{localTime(23, 20), 1.0}, {midnight + 2 * 3600, 1.5}});
    ASSERT_FALSE(m_drawer.labelsX().isEmpty());
    EXPECT_EQ(m_drawer.labelsX().first(), "00:00");
    EXPECT_EQ(m_drawer.labelsX(), (QStringList{"00:00", "01:00", "02:00"}));
    // The Y axis sits at midnight.
    EXPECT_DOUBLE_EQ(m_drawer.xOfYAxis(), double(midnight));
}

TEST_F(WaterpostControllerTest, NegativeLevelsRunFromTheLowestToTheHighest)
{
    // The range is 2 as in the first test, so the interval top and the position of the lowest
    // point match those numbers.
    give({{localTime(10, 0), -3.0}, {localTime(11, 0), -1.0}, {localTime(12, 0), -2.0}});
    EXPECT_EQ(m_drawer.labelsY(), (QStringList{"-3.0", "-2.6", "-2.2", "-1.8", "-1.4", "-1.0"}));
    EXPECT_NEAR(m_drawer.intervalY().max, 2.4, 1e-12);
    EXPECT_NEAR(m_drawer.series()[0][0].y(), 0.2, 1e-12);
    EXPECT_EQ(m_controller->dataUpdate(), "-2.0");
}

TEST_F(WaterpostControllerTest, OneLevelStillGivesTheDiagramHeight)
{
    // A zero range still gives an interval with positive height, and the labels start at the one
    // level.
    give({{localTime(10, 0), 2.0}, {localTime(11, 0), 2.0}});
    EXPECT_GT(m_drawer.intervalY().max, m_drawer.intervalY().min);
    EXPECT_EQ(m_drawer.labelsY().first(), "2.0");
}

TEST_F(WaterpostControllerTest, WithoutTheDiagramItemNothingChangesAndItIsLogged)
{
    // Neither controller can find the diagram when the marks arrive.
    m_controller->setRootLookup([] { return nullptr; });
    WaterpostController lonely(m_model.get(), nullptr);
    lonely.setRootLookup([] { return nullptr; });
    give({{localTime(10, 0), 1.0}, {localTime(11, 0), 2.0}});
    // The error is logged and names the object that was looked for.
    EXPECT_TRUE(m_log->contains(ERROR, "waterpostChart"));
    EXPECT_EQ(lonely.dataUpdate(), "N/D");
    // Found later, the item is kept.
    lonely.setRootLookup([this] { return &m_root; });
    EXPECT_EQ(lonely.getView(), &m_drawer);
    lonely.setRootLookup([] { return nullptr; });
    EXPECT_EQ(lonely.getView(), &m_drawer);
}

// Readings at t = 0 and 2^40 s do not reach the diagram; readings that still span long (set
// straight into the model) get a bounded number of hourly labels.
TEST_F(WaterpostControllerTest, ExtremeTimesNeverStretchTheDiagram)
{
    give({{0, 1.0}, {localTime(10, 0), 2.0}, {localTime(11, 0), 3.0}, {qint64(1) << 40, 4.0}});
    // The readings at 0 and at 2^40 s are dropped, so the interval covers 10:00 to 11:00 with the
    // single label 11:00.
    EXPECT_DOUBLE_EQ(m_drawer.intervalX().min, double(localTime(10, 0)));
    EXPECT_DOUBLE_EQ(m_drawer.intervalX().max, double(localTime(11, 0)));
    EXPECT_EQ(m_drawer.labelsX().size(), 1);

    // Set straight into the model, these marks span a year, yet the hourly labels stay capped at 7
    // × 24 = 168.
    m_model->setMarks({{localTime(10, 0, -365), 1.0}, {localTime(10, 0), 2.0}});
    EXPECT_LE(m_drawer.labelsX().size(), 7 * 24);
    EXPECT_FALSE(m_drawer.labelsX().isEmpty());
}

} // namespace waterpostControllerTest
