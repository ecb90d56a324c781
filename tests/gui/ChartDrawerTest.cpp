// Diagram items: areas, lines, gaps, ticks and grid painted into an image, the grid lattice, data
// read from a model, and the QML types of "Charts" 1.0.

#include "HarnessTest.h"

#include "core/ChartDrawer.h"
#include "core/IChartModel.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

// A NaN value marks a gap: flatSeries still gives it an X position, and AGapDropsTheAreaToTheAxis
// expects no area around that point.
double const kGap = std::numeric_limits<double>::quiet_NaN();
// The drawer's own fill and the colour render() starts from, so any pixel the drawer leaves alone
// compares equal to this colour.
QColor const kBackground(Qt::white);
QColor const kFill(0, 0, 255);
// flatSeries gives every point this colour for both of its colours, so a drawn curve line shows as
// pure red.
QColor const kLine(255, 0, 0);

// Reports the same intervals as the fixture sets (X 0 to 10, Y −10 to 10), so data read through
// the model lands on the same pixels as data set directly; only the series changes between tests.
class FakeChartModel : public IChartModel {
public:
    QVector<QVector<ChartPoint>> series;
    QVector<QVector<ChartPoint>> getPointsLists() const override { return series; }
    QStringList getLabelsX() const override { return {"a", "b"}; }
    QStringList getLabelsY() const override { return {}; }
    void getIntervalX(double& min, double& max) override { min = 0; max = 10; }
    void getIntervalY(double& min, double& max) override { min = -10; max = 10; }
    void getGradationX(double& step, double& origin, bool& align) override { step = 2; origin = 0; align = false; }
    // The align flag is left as the caller passed it.
    void getGradationY(double& step, double& origin, bool& align) override { step = 5; origin = 0; (void)align; }
    void getAxesPosition(double& yOfXAxis, double& xOfYAxis) override { yOfXAxis = 0; xOfYAxis = 0; }
};

class ChartDrawerTest : public testsupport::Test {
protected:
    ChartDrawer drawer;

    // The drawer is 100 × 101 px over X 0 to 10 and Y −10 to 10, with both axes hidden and a line
    // width of 0, so a test sees only the area fill unless it turns something else on.
    void SetUp() override
    {
        Test::SetUp();
        drawer.setWidth(100);
        drawer.setHeight(101);
        drawer.setFillColor(kBackground);
        drawer.setChartFillColor(kFill);
        drawer.setIntervalX(0, 10);
        drawer.setIntervalY(-10, 10);
        // The X axis line at the value 0: pixel row (101 − 1) − 101 · 0.5 = 49.5.
        drawer.axisX()->setPosition(ChartAxis::CUSTOM);
        drawer.setAxesPosition(0, 0);
        drawer.axisX()->setVisible(false);
        drawer.axisY()->setVisible(false);
        drawer.setLineWidth(0);
    }
    // Paints into an image the same size as the drawer, filled first with the background, so pixel
    // checks need no scene or window.
    QImage render()
    {
        QImage image(100, 101, QImage::Format_ARGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        drawer.paint(&painter);
        return image;
    }
    // Spreads the values evenly over X 0 to 10: x_i = 10·i/(n−1), so three values land at 0, 5 and
    // 10. Callers pass at least two values, because one value would divide by zero.
    static QVector<ChartPoint> flatSeries(QVector<double> const& ys)
    {
        QVector<ChartPoint> points;
        for (int i = 0; i < ys.size(); ++i)
            points << ChartPoint(i * 10.0 / (ys.size() - 1), ys[i], true, kLine, kLine);
        return points;
    }
};

// Value 5 maps to row 24.25 and the axis to row 49.5, so row 35 lies between them, row 10 above
// the curve and row 70 below the axis.
TEST_F(ChartDrawerTest, AreaLiesBetweenTheCurveAndTheXAxis)
{
    drawer.setChartFillType(ChartDrawer::HORIZONTAL_AXIS);
    drawer.setPointList({flatSeries({5, 5, 5})});
    QImage const image = render();
    // The curve at value 5 lies on pixel row 24.25.
    EXPECT_EQ(image.pixelColor(50, 35), kFill);
    EXPECT_EQ(image.pixelColor(50, 10), kBackground);
    EXPECT_EQ(image.pixelColor(50, 70), kBackground);
}

TEST_F(ChartDrawerTest, AGapDropsTheAreaToTheAxis)
{
    drawer.setChartFillType(ChartDrawer::HORIZONTAL_AXIS);
    // Six values land at X 0, 2, 4, 6, 8 and 10. The gap is at X 4, about column 40, and filled
    // columns 10 and 80 on either side show the area resumes after it.
    drawer.setPointList({flatSeries({5, 5, kGap, 5, 5, 5})});
    QImage const image = render();
    EXPECT_EQ(image.pixelColor(10, 35), kFill);
    EXPECT_EQ(image.pixelColor(40, 35), kBackground);
    EXPECT_EQ(image.pixelColor(80, 35), kFill);
}

TEST_F(ChartDrawerTest, LinesOnlyWithALineWidth)
{
    // A fill with zero alpha leaves only a line to look for on row 24, the curve's row.
    drawer.setChartFillType(ChartDrawer::HORIZONTAL_DOWN);
    drawer.setChartFillColor(QColor(0, 0, 255, 0));
    drawer.setPointList({flatSeries({5, 5, 5})});
    EXPECT_NE(render().pixelColor(50, 24), kLine);
    drawer.setLineWidth(3);
    EXPECT_EQ(render().pixelColor(50, 24), kLine);
}

TEST_F(ChartDrawerTest, GridLinesFallOnEveryNthTickOfTheLattice)
{
    // Ticks every 2 units fall about every 20 px. Lines at X 2 and 6, but none at 4 or 8, match
    // the start offset of 2 that GridStartOnTheLattice expects for minimum 0, origin 4 and step 2,
    // with every second tick after it.
    drawer.setGradationX(2, 4, true);
    drawer.axisX()->setVisible(true);
    drawer.grid()->setVisible(true);
    drawer.grid()->setGridType(ChartGrid::VERTICAL);
    drawer.grid()->setColor(Qt::green);
    drawer.grid()->setGradationVer(2);
    QImage const image = render();
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(40, 5), kBackground);
    EXPECT_EQ(image.pixelColor(60, 5), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(80, 5), kBackground);

    // A gradation of 0 is taken as 1: a line at every tick.
    drawer.grid()->setGradationVer(0);
    EXPECT_EQ(render().pixelColor(40, 5), QColor(Qt::green));
}

// The scale of a diagram too low for all its labels shows every other one rather than piling them
// up; a tall one shows them all, each inside the diagram.
TEST_F(ChartDrawerTest, ScaleLabelsOfALowDiagramAreNeverDrawnOnOneAnother)
{
    drawer.axisY()->setVisible(true);
    drawer.axisY()->setLabelsPosition(ChartAxis::HORIZ_GREATER_SIDE);
    drawer.setGradationY(2, -10, false);
    QStringList labels;
    for (int value = -8; value <= 10; value += 2)
        labels << QStringLiteral("%1 m").arg(value);
    drawer.setLabelsY(labels);
    struct Case { double height; bool all; };
    // The first case is tall enough for all ten labels from −8 to 10. The 60 px case must drop
    // some yet keep more than one.
    for (Case const c : {Case{400, true}, Case{60, false}}) {
        SCOPED_TRACE(c.height);
        drawer.setHeight(c.height);
        QVariantList const boxes = drawer.yLabelBoxes();
        if (c.all)
            EXPECT_EQ(boxes.size(), labels.size());
        else
            EXPECT_GT(boxes.size(), 1);
        // For the tall case this allows every label; for the low case it requires that at least
        // one label be dropped.
        EXPECT_LT(boxes.size(), c.all ? labels.size() + 1 : labels.size());
        for (int i = 0; i < boxes.size(); ++i) {
            QRectF const box = boxes[i].toMap().value("box").toRectF();
            EXPECT_GE(box.top(), 0) << boxes[i].toMap().value("text").toString().toStdString();
            // Half a pixel of slack at the bottom edge.
            EXPECT_LE(box.bottom(), c.height + 0.5);
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(box.intersects(boxes[j].toMap().value("box").toRectF()))
                    << boxes[i].toMap().value("text").toString().toStdString() << " on "
                    << boxes[j].toMap().value("text").toString().toStdString();
        }
    }
}

// A diagram scrolled in a view leaves out a time label that the edge of the view or of the item
// would cut (it read as another time), and draws the one that stands whole in sight.
TEST_F(ChartDrawerTest, TimeLabelsCutByTheViewOrTheItemAreLeftOut)
{
    QColor const labelColour(0, 160, 0);
    drawer.axisX()->setVisible(true);
    drawer.axisX()->setLabelsPosition(ChartAxis::HORIZ_LOWER_SIDE);
    drawer.axisX()->setLabelsColor(labelColour);
    drawer.axisX()->setColor(Qt::black);
    QFont font = drawer.font();
    font.setPixelSize(10);
    drawer.setFont(font);
    // Ticks at 0, 25, 50 and 75 px; the view shows 25 to 75 of the item.
    drawer.setGradationX(2.5, 0, false);
    drawer.setLabelsX({"10:00", "10:01", "10:02", "10:03"});
    drawer.setViewport(QRectF(25, 0, 50, 101));
    // Of the labels at 0, 25, 50 and 75 px, the first two and the last are cut by the item or the
    // view edge at 25 and 75, so only "10:02" at 50 px may remain.
    QVariantList const boxes = drawer.xLabelBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].toMap().value("text").toString(), "10:02");
    QRectF const whole = boxes[0].toMap().value("box").toRectF();
    EXPECT_TRUE(QRectF(25, 0, 50, 101).contains(whole)) << whole.x() << " " << whole.width();
    // What is painted: the label's ink only inside the one label drawn.
    QImage const image = render();
    int inside = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Antialiased glyph edges blend the label's green with the white behind it.
            QColor const pixel = image.pixelColor(x, y);
            // Keeps only pixels whose green beats both red and blue by at least 40, which excludes
            // the white background and the black axis.
            if (pixel.green() < pixel.red() + 40 || pixel.green() < pixel.blue() + 40)
                continue;
            // One pixel of slack around the box lets antialiased glyph edges through.
            EXPECT_TRUE(whole.adjusted(-1, -1, 1, 1).contains(QPointF(x, y))) << "label ink at " << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 0);
}

TEST_F(ChartDrawerTest, GridStartOnTheLattice)
{
    struct Case { double min; double origin; double step; double offset; int count; };
    // Each case gives min, origin, step, the expected offset and the expected count. For min 5,
    // origin 0 and step 2, the next lattice point is 6, so the offset is 1; for min 6 the offset
    // is 0.
    for (Case const& c : {Case{0, 0, 2, 0, 0}, Case{0, 4, 2, 2, 2}, Case{5, 0, 2, 1, 3}, Case{6, 0, 2, 0, 3},
                          Case{0, 5, 2, 1, 3}}) {
        int count = 0;
        EXPECT_DOUBLE_EQ(ChartDrawer::calculateGridStartNormal(c.min, c.origin, c.step, count), c.offset)
            << c.min << " " << c.origin;
        EXPECT_EQ(count, c.count) << c.min << " " << c.origin;
    }
}

TEST_F(ChartDrawerTest, AnEmptyIntervalDrawsNothing)
{
    // A zero-width X interval (3 to 3) leaves nothing to scale, so even a visible axis and data
    // must leave the image blank.
    drawer.setIntervalX(3, 3);
    drawer.setGradationX(1, 0, true);
    drawer.axisX()->setVisible(true);
    drawer.setPointList({flatSeries({5, 5, 5})});
    // The spy is attached after all the setup calls, so the single emission it counts comes from
    // the render itself.
    QSignalSpy painted(&drawer, &ChartDrawer::dataChanged);
    QImage const image = render();
    EXPECT_EQ(painted.count(), 1);
    QImage blank(100, 101, QImage::Format_ARGB32);
    blank.fill(kBackground);
    EXPECT_EQ(image, blank);
}

TEST_F(ChartDrawerTest, DataComesFromTheCurrentModelOnItsSignals)
{
    FakeChartModel model;
    model.series = {flatSeries({5, 5, 5})};
    // An empty X interval means the set data draws nothing until the model's interval is read.
    drawer.setIntervalX(0, 0);
    drawer.setChartFillType(ChartDrawer::HORIZONTAL_AXIS);
    QSignalSpy modelChanged(&drawer, &ChartDrawer::modelChanged);
    drawer.setModel(&model);
    // Setting the same model again must not signal a second change.
    drawer.setModel(&model);
    EXPECT_EQ(modelChanged.count(), 1);
    // Attaching the model alone does not pull its data; the render stays blank until the model's
    // signals arrive.
    EXPECT_EQ(render().pixelColor(50, 35), kBackground);
    emit model.intervalsChanged(false);
    emit model.dataChanged(true);
    EXPECT_EQ(render().pixelColor(50, 35), kFill);

    // After detaching, the model's signals are ignored and the drawer keeps the last data read, so
    // emptying the series changes nothing on screen.
    drawer.setModel(nullptr);
    model.series = {};
    emit model.dataChanged(true);
    EXPECT_EQ(render().pixelColor(50, 35), kFill);
}

using ChartsQmlTest = guitest::HarnessTest;

TEST_F(ChartsQmlTest, DiagramTypesAreCreatableInQml)
{
    // Registers the module so the QML file below can import "Charts 1.0". The file is written to a
    // temporary folder and loaded from disk.
    ChartDrawer::registerQmlTypes();
    testsupport::TempDir folder;
    QFile file(folder.filePath("Diagram.qml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick 2.15\nimport Charts 1.0\n"
               "ChartDrawer {\n    width: 200; height: 100\n    chartFillType: ChartDrawer.VERTICAL_AXIS\n"
               "    axisX.position: ChartAxis.MINIMUM\n    grid.gridType: ChartGrid.HORIZONTAL\n"
               "    chartFillColor: styles.bottomWidget.colorChartFill\n}\n");
    file.close();
    QObject* diagram = harness.create(QUrl::fromLocalFile(file.fileName()).toString());
    ASSERT_TRUE(diagram);
    auto* drawer = qobject_cast<ChartDrawer*>(diagram);
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->chartFillType(), ChartDrawer::VERTICAL_AXIS);
    EXPECT_EQ(drawer->axisX()->position(), ChartAxis::MINIMUM);
    EXPECT_EQ(drawer->grid()->gridType(), ChartGrid::HORIZONTAL);
    // The fill colour comes from the styles object the harness exposes, so this checks that the
    // style binding took effect.
    EXPECT_EQ(drawer->chartFillColor(), QColor("#B090C0CC"));
}

} // namespace
