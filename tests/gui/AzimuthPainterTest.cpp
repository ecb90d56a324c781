// The azimuth scale and range rings of radar mode: where the degree labels stand for each chart
// orientation, the ticks of range 0, the ring labels in each unit, and nothing without a heading.

#include "CapturingLogger.h"
#include "TestSupport.h"
#include "gui/DynamicPainter.h"
#include "vessel/OwnShip.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QTextItem>

#include <cmath>
#include <limits>

using velmora::ecs::gui::AzimuthPicture;
using velmora::ecs::gui::DynamicPainter;

namespace {

// A paint device that keeps what was drawn on it: texts with their positions, lines and ellipses.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating any primitive, so the texts, lines and
    // ellipses reach the overrides below as the painter made them.
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    // Both return true so a QPainter opened on the device becomes active and passes its drawing
    // on.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(QPaintEngineState const&) override {}
    // drawPixmap is pure virtual in QPaintEngine, so it must be overridden even though nothing
    // here records pixmaps.
    void drawPixmap(QRectF const&, QPixmap const&, QRectF const&) override {}
    Type type() const override { return User; }
    // Keeps each text item with the point the painter passed for it, in drawing order.
    void drawTextItem(QPointF const& p, QTextItem const& item) override { texts.emplace_back(item.text(), p); }
    // Lines are appended in drawing order, which lets the tests pick ticks by index, such as
    // lines[5] for the sixth tick drawn.
    void drawLines(QLineF const* lines, int count) override { this->lines.insert(this->lines.end(), lines, lines + count); }
    // Only the bounding rectangle is kept; the ring tests read its width and centre.
    void drawEllipse(QRectF const& rect) override { ellipses.push_back(rect); }
    void drawPolygon(QPointF const*, int, PolygonDrawMode) override {}

    // draw() never clears the record, so a test that draws more than once calls this first or sees
    // the earlier drawing too.
    void forget()
    {
        texts.clear();
        lines.clear();
        ellipses.clear();
    }

    std::vector<std::pair<QString, QPointF>> texts;
    std::vector<QLineF> lines;
    std::vector<QRectF> ellipses;
};

// An 800 x 600 device at 96 dpi whose only engine is the recorder, so painting on it stores
// everything and produces no pixels.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 800;
        case PdmHeight: return 600;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Derived from QPaintDevice's own scale so that the scaled ratio agrees with the plain
        // ratio of 1 above.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 1;
        }
    }
    // Mutable because paintEngine() is const and still has to hand out a non-const engine.
    mutable RecordingEngine engine;
};

class AzimuthPainterTest : public CapturedLogTest {
protected:
    // Own ship at (400, 300), 100 pixels per mile.
    static AzimuthPicture picture(double range, int orientation = 0, double heading = 0)
    {
        // The fractional position is deliberate: the tests expect ticks and ring centres at
        // exactly (400, 300), so the painter must drop the fractions.
        AzimuthPicture picture;
        picture.ownShip = QPointF(400.7, 300.2);
        // At 100 pixels per mile a range of 1.0 places the ticks' inner edge 100 pixels from own
        // ship.
        picture.pixelsPerNm = 100;
        picture.range = range;
        picture.chartOrientation = orientation;
        picture.heading = heading;
        return picture;
    }
    // The painter is destroyed on return, which ends painting before the caller reads the engine.
    RecordingEngine const& draw(AzimuthPicture const& picture)
    {
        QPainter painter(&m_device);
        picture.paint(painter);
        return m_device.engine;
    }
    // The centre of a degree label (its text is drawn from the left of the 40 x 20 box).
    QPointF labelAt(QString const& text) const
    {
        for (auto const& [drawn, at] : m_device.engine.texts)
            if (drawn == text)
                return at;
        ADD_FAILURE() << "no label " << text.toStdString();
        return {};
    }
    // Ring labels carry a unit after a space, as in "0.60 NM", while degree figures are digits
    // only, so the space is what separates the two.
    std::vector<QString> ringLabels() const
    {
        std::vector<QString> labels;
        for (auto const& [drawn, at] : m_device.engine.texts)
            if (drawn.contains(' '))
                labels.push_back(drawn);
        return labels;
    }

    RecordingDevice m_device;
};

TEST_F(AzimuthPainterTest, NorthUpPutsZeroAboveOwnShipAndNinetyToItsRight)
{
    draw(picture(1.0));
    QPointF const zero = labelAt("0");
    QPointF const ninety = labelAt("90");
    QPointF const oneEighty = labelAt("180");
    // The labels stand at the range plus 40 pixels.
    EXPECT_NEAR(zero.x(), 400, 12);
    EXPECT_NEAR(zero.y(), 300 - 140, 12);
    // The wider tolerance on x allows for the two-digit figure being drawn from its left.
    EXPECT_NEAR(ninety.x(), 400 + 140, 20);
    EXPECT_NEAR(ninety.y(), 300, 12);
    EXPECT_GT(oneEighty.y(), 300 + 120);
    // One figure every 10 degrees gives 36 texts, and without rings no ring label is added.
    EXPECT_EQ(m_device.engine.texts.size(), 36u);
    // One tick per degree.
    EXPECT_EQ(m_device.engine.lines.size(), 360u);
    EXPECT_TRUE(m_device.engine.ellipses.empty()) << "no rings unless asked";
}

TEST_F(AzimuthPainterTest, AnotherOrientationTurnsTheScaleWithTheHeading)
{
    // For each orientation, the figure expected directly above own ship when the heading is 30.
    struct Case {
        int orientation;
        char const* above;
    };
    for (Case const c : {Case{1, "30"}, Case{2, "30"}, Case{3, "30"}, Case{0, "0"}}) {
        // The device is shared by every case, so each case starts from an empty record.
        m_device.engine.forget();
        draw(picture(1.0, c.orientation, 30.0));
        QPointF const above = labelAt(c.above);
        EXPECT_NEAR(above.x(), 400, 12) << c.orientation;
        EXPECT_NEAR(above.y(), 160, 12) << c.orientation;
    }
}

TEST_F(AzimuthPainterTest, RangeZeroDrawsTheTicksFromOwnShipAndNoRing)
{
    AzimuthPicture zero = picture(0.0);
    zero.rangeRings = true;
    // With range 0 and a factor of 1.5, the expected tick lengths are 20 x 1.5 = 30, 15 x 1.5 =
    // 22.5, which truncates to 22, and 10 x 1.5 = 15.
    zero.scaleFactor = 1.5;
    draw(zero);
    auto const& lines = m_device.engine.lines;
    ASSERT_EQ(lines.size(), 360u);
    for (QLineF const& line : lines)
        EXPECT_EQ(line.p1(), QPointF(400, 300));
    // Tick lengths 20, 15 and 10 times the factor, truncated.
    EXPECT_NEAR(lines[0].length(), 30, 1e-9);
    EXPECT_NEAR(lines[5].length(), 22, 1e-9);
    EXPECT_NEAR(lines[1].length(), 15, 1e-9);
    // The 40-pixel label offset is scaled too: 40 x 1.5 = 60 above own ship.
    EXPECT_NEAR(labelAt("0").y(), 300 - 60, 12);
    // Rings were asked for, but a range of 0 leaves no room for them.
    EXPECT_TRUE(m_device.engine.ellipses.empty());
    EXPECT_TRUE(ringLabels().empty());
}

TEST_F(AzimuthPainterTest, RingsAtFifthsOfTheRangeWithTheirDistances)
{
    struct Case {
        double range;
        int smallUnit;
        int unit;
        std::vector<QString> labels;
    };
    // Every ring in the range's unit.
    Case const cases[] = {
        {3.0, 1, 0, {"0.60 NM", "1.20 NM", "1.80 NM", "2.40 NM"}},
        {0.5, 0, 0, {"1.00 cbl", "2.00 cbl", "3.00 cbl", "4.00 cbl"}},
        {6.0, 1, 1, {"2.22 km", "4.44 km", "6.67 km", "8.89 km"}},
        {5.0, 0, 0, {"1.00 NM", "2.00 NM", "3.00 NM", "4.00 NM"}}, // a ring of exactly 1 NM
        {2.5, 1, 0, {"0.50 NM", "1.00 NM", "1.50 NM", "2.00 NM"}},
    };
    for (Case const& c : cases) {
        m_device.engine.forget();
        AzimuthPicture rings = picture(c.range);
        // A scale of 300 pixels leaves every label room.
        rings.pixelsPerNm = 300 / c.range;
        rings.rangeRings = true;
        rings.smallDistanceUnit = c.smallUnit;
        rings.distanceUnit = c.unit;
        draw(rings);
        EXPECT_EQ(ringLabels(), c.labels) << c.range;
        // The fifth ring would lie on the range itself, and four ellipses are expected.
        ASSERT_EQ(m_device.engine.ellipses.size(), 4u);
        EXPECT_NEAR(m_device.engine.ellipses[0].width(), 2 * 300.0 / 5, 1e-9);
        EXPECT_EQ(m_device.engine.ellipses[3].center(), QPointF(400, 300));
    }
}

// A ring label stays inside the scale, clear of its ticks and degree figures; a label with no
// room there is left out rather than written over them.
TEST_F(AzimuthPainterTest, RingLabelsStayClearOfTheDegreeFigures)
{
    // The boxes are estimated with a 16-pixel font, so the check holds only while the painter's
    // text is no larger than this.
    QFont font;
    font.setPixelSize(16);
    QFontMetricsF const metrics(font);
    for (double const range : {3.0, 1.5, 1.0}) {
        SCOPED_TRACE(range);
        m_device.engine.forget();
        AzimuthPicture rings = picture(range);
        rings.rangeRings = true;
        draw(rings);
        std::vector<QRectF> figures;
        std::vector<QRectF> labels;
        for (auto const& [text, at] : m_device.engine.texts) {
            // The font metrics' box is relative to the text origin, so translating it by the
            // recorded point places it where the text was drawn.
            QRectF const box = metrics.boundingRect(text).translated(at);
            (text.contains(' ') ? labels : figures).push_back(box);
        }
        EXPECT_EQ(figures.size(), 36u);
        EXPECT_FALSE(labels.empty());
        // The ticks start at the range, which is range x 100 pixels here.
        double const radius = range * 100;
        for (QRectF const& label : labels) {
            for (QRectF const& figure : figures)
                EXPECT_FALSE(label.intersects(figure)) << label.x() << "," << label.y();
            // Every corner must lie within the ticks' inner circle, with one pixel of slack.
            for (QPointF const corner : {label.topLeft(), label.topRight(), label.bottomLeft(), label.bottomRight()})
                EXPECT_LT(std::hypot(corner.x() - 400, corner.y() - 300), radius + 1) << "inside the ticks";
        }
    }
}

TEST_F(AzimuthPainterTest, WithoutAHeadingNothingIsDrawn)
{
    // A ship made without a parent starts with no heading, which the assertion below confirms.
    velmora::ecs::vessel::OwnShip ship(nullptr);
    ASSERT_TRUE(std::isnan(ship.hdg()));
    DynamicPainter item;
    item.setOwnShipAccess([&ship] { return &ship; });
    item.setRange(3.0);
    item.setIsRRVisible(true);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A copy of the untouched image, used to show that painting changed no pixel.
    QImage const blank = image;
    {
        QPainter painter(&image);
        item.paint(&painter);
    }
    EXPECT_EQ(image, blank);
    // The item gives up on the missing heading before it looks for a scene, so no complaint about
    // the scene is logged.
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "scene is nullptr")) << "not looked up";

    // Without own ship the item says so and draws nothing either.
    DynamicPainter lost;
    lost.setOwnShipAccess([] { return nullptr; });
    QPainter painter(&image);
    lost.paint(&painter);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "ownship is nullptr"));
    EXPECT_EQ(image, blank);
}

TEST_F(AzimuthPainterTest, OnlyARealRangeChangeAsksForARepaint)
{
    DynamicPainter item;
    QSignalSpy ranges(&item, &DynamicPainter::rangeChanged);
    QSignalSpy factors(&item, &DynamicPainter::scaleFactorChanged);
    item.setRange(3.0);
    // A change of 1e-14 counts as no change: no signal is emitted and the stored range stays 3.0.
    item.setRange(3.0 + 1e-14);
    // Setting 1.0 emits nothing, so 1.0 is already the item's factor and only 1.25 counts.
    item.setScaleFactor(1.0);
    item.setScaleFactor(1.25);
    EXPECT_EQ(ranges.count(), 1);
    EXPECT_EQ(factors.count(), 1);
    EXPECT_DOUBLE_EQ(item.range(), 3.0);
}

} // namespace
