// The stand-in chart engine draws what its display groups and its display mode show: soundings
// (viewing group 33010), the names of the aids (texts 23), depth contours and their labels (33020,
// 33022), the depths of dangers (texts 11), scale boundaries (21030), accuracy marks (31010
// with 31011) and the bearings of recommended track legs (texts 51), as the chart display presets,
// the chart objects page and the loupe set them.

#include "SimChartEngine.h"
#include "SimDisplayGroups.h"
#include "TestSupport.h"
#include "TextLayout.h"

#include <QImage>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace scenetest {
namespace {

QImage drawn(sim::SimSdkScene const& scene)
{
    sim::ChartView view = scene.view();
    view.size = QSizeF(400, 300);
    QImage image(400, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    sim::paintChart(painter, view, *scene.chart(), {});
    return image;
}

// The ERBL's bearing and range read in every palette, over the sea alone (radar mode hides the
// chart) and over the chart's land: the label's strongest ink against the plate it stands on.
TEST(StandInPortrayalTest, TheErblLabelReadsInEveryPalette)
{
    sim::SimSdkScene scene;
    scene.setCenter(QGeoCoordinate(60.07, 4.88));
    scene.setScale(150000);
    sim::LayerDrawing erbl;
    erbl.label = QStringLiteral("123.4° 2.50 NM");
    erbl.labelAt = QGeoCoordinate(60.07, 4.88);
    for (sim::Palette palette : {sim::Palette::Day, sim::Palette::Dusk, sim::Palette::Night}) {
        for (bool chartShown : {false, true}) {
            SCOPED_TRACE(testing::Message() << "palette " << int(palette) << ", chart shown " << chartShown);
            sim::ChartView view = scene.view();
            view.size = QSizeF(400, 300);
            view.palette = palette;
            sim::SceneOverlay overlay;
            overlay.chartShown = chartShown;
            QImage image(400, 300, QImage::Format_ARGB32);
            QPainter painter(&image);
            sim::paintChart(painter, view, *scene.chart(), {{2, erbl}}, overlay);
            QRect const box = painter.fontMetrics().boundingRect(erbl.label)
                                  .translated((view.toPixel(erbl.labelAt) + QPointF(8, -8)).toPoint());
            painter.end();
            // The plate is what most of the box shows; the ink, the pixel that stands out most.
            std::map<QRgb, int> counts;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    ++counts[image.pixel(x, y)];
            ASSERT_FALSE(counts.empty());
            QColor const plate(std::max_element(counts.begin(), counts.end(), [](auto const& a, auto const& b) {
                                   return a.second < b.second;
                               })->first);
            double strongest = 0;
            for (auto const& [rgb, count] : counts)
                strongest = std::max(strongest, testsupport::contrastRatio(QColor(rgb), plate));
            EXPECT_GE(strongest, testsupport::kMinimumContrast) << "on " << plate.name().toStdString();
        }
    }
}

// A layer's label (the ERBL's range, a fix's time) that would stand on a target's label moves to
// another corner of its point: its ink and the target's label stay apart.
// Where a layer's label is inked: the day palette's label magenta, which nothing else in these
// pictures is drawn in.
QRect labelInk(QImage const& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor const colour = image.pixelColor(x, y);
            if (colour.red() - colour.green() > 60 && colour.blue() - colour.green() > 60)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// A 400 x 300 view at 1:150 000 with a fix labelled so in its middle (layer 3) and no chart under it.
struct FixPicture {
    explicit FixPicture(QString const& label)
    {
        scene.setCenter(QGeoCoordinate(60.07, 4.88));
        scene.setScale(150000);
        view = scene.view();
        view.size = QSizeF(400, 300);
        fix.label = label;
        fix.labelAt = QGeoCoordinate(60.07, 4.88);
        overlay.chartShown = false;
    }
    // Paints the picture and gives where the fix's label is inked.
    QRect paintedLabel() const
    {
        QImage image(400, 300, QImage::Format_ARGB32);
        QPainter painter(&image);
        sim::paintChart(painter, view, *scene.chart(), {{3, fix}}, overlay);
        painter.end();
        return labelInk(image);
    }
    QPointF point() const { return view.toPixel(fix.labelAt); }

    sim::SimSdkScene scene;
    sim::ChartView view;
    sim::LayerDrawing fix;
    sim::SceneOverlay overlay;
};

TEST(StandInPortrayalTest, ALayersLabelLeavesATargetsLabelInSight)
{
    FixPicture picture(QStringLiteral("09:05 Fix"));
    QPointF const point = picture.point();
    // The target 22 px above the point: its label starts where the fix's label did.
    double const pixelsPerDegree = picture.view.toPixel(QGeoCoordinate(60.08, 4.88)).y() - point.y();
    sim::TargetSymbol target;
    target.id = 5;
    target.position = QGeoCoordinate(60.07 + 0.01 * -22 / pixelsPerDegree, 4.88);
    target.label = QStringLiteral("257223450");
    picture.overlay.targets = {target};
    QRect const ink = picture.paintedLabel();
    // The targets' labels are written 11 px high, not bold.
    QFont font;
    font.setPixelSize(11);
    font.setBold(false);
    QRectF const targetLabel = QFontMetricsF(font).boundingRect(target.label)
                                   .translated(picture.view.toPixel(target.position) + QPointF(12, 14));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_FALSE(QRectF(ink).intersects(targetLabel))
        << "fix label at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_LT(QLineF(QRectF(ink).center(), point).length(), 80);
}

// A fix of own ship's position: its label stands clear of her symbol on the same point, where its
// first letter lay under her rings.
TEST(StandInPortrayalTest, AFixLabelOnOwnShipsPlaceLeavesHerSymbolInSight)
{
    FixPicture picture(QStringLiteral("Visual fix 11:03 (ship by GNSS)"));
    picture.overlay.ownShip = sim::OwnShipDrawing{};
    picture.overlay.ownShip->position = picture.fix.labelAt;
    QRect const ink = picture.paintedLabel();
    QPointF const point = picture.point();
    // Her outer ring (10 px) and its pen.
    QRectF const symbol(point - QPointF(11, 11), QSizeF(22, 22));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_FALSE(QRectF(ink).intersects(symbol))
        << "fix label at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_LT(QLineF(QRectF(ink).center(), point).length(), 150);
}

TEST(StandInPortrayalTest, EachDrawnGroupIsDrawnOnlyWhileItIsShown)
{
    sim::SimSdkScene scene;
    scene.setCenter(QGeoCoordinate(60.07, 4.88));
    scene.setScale(150000);
    struct Case {
        std::vector<char const*> keys;
        bool sim::ChartView::*flag;
    };
    Case const cases[] = {
        {{"viewing_group.33010"}, &sim::ChartView::soundings},
        {{"texts.23"}, &sim::ChartView::names},
        {{"viewing_group.33020"}, &sim::ChartView::depthContours},
        {{"viewing_group.33022"}, &sim::ChartView::contourLabels},
        {{"texts.11"}, &sim::ChartView::importantText},
        {{"viewing_group.21030"}, &sim::ChartView::scaleBoundaries},
        {{"viewing_group.31010", "viewing_group.31011"}, &sim::ChartView::accuracy},
        {{"texts.51"}, &sim::ChartView::legBearings},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.keys.front());
        for (char const* key : c.keys)
            ASSERT_TRUE(scene.showDisplayGroup(key, true));
        QImage const with = drawn(scene);
        EXPECT_TRUE(scene.view().*c.flag);
        // Any one of the keys hidden takes the drawing away.
        for (char const* key : c.keys) {
            ASSERT_TRUE(scene.showDisplayGroup(key, false));
            EXPECT_FALSE(scene.view().*c.flag) << key;
            EXPECT_NE(drawn(scene), with) << key;
            ASSERT_TRUE(scene.showDisplayGroup(key, true));
        }
        EXPECT_EQ(drawn(scene), with);
    }
}

TEST(StandInPortrayalTest, TheDisplayModeDrawsBaseStandardOrAll)
{
    sim::SimSdkScene scene;
    int redraws = 0;
    scene.setChangeHandlers([&] { ++redraws; }, [] {}, [] {});
    ASSERT_TRUE(scene.showDisplayGroup("viewing_group.33010", true));
    ASSERT_TRUE(scene.showDisplayGroup("texts.23", false));
    struct Case {
        int mode;
        bool soundings;
        bool names;
    };
    for (Case const& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{5, true, false}}) {
        SCOPED_TRACE(c.mode);
        int const before = redraws;
        ASSERT_TRUE(scene.setOption(0, c.mode));
        EXPECT_EQ(redraws, before + 1);
        EXPECT_EQ(scene.view().displayMode, c.mode);
        EXPECT_EQ(scene.view().soundings, c.soundings);
        EXPECT_EQ(scene.view().names, c.names);
    }
}

TEST(StandInPortrayalTest, TheTreesHoldEveryKnownKeyOnceInThreeCategories)
{
    sim::SimSdkScene scene;
    std::vector<DisplayGroupsTree> trees;
    ASSERT_TRUE(scene.getDisplayGroupsTrees(trees));
    ASSERT_EQ(trees.size(), 3u);
    std::map<std::wstring, int> seen;
    std::function<void(std::vector<DisplayGroup> const&)> count = [&](std::vector<DisplayGroup> const& groups) {
        for (DisplayGroup const& group : groups) {
            ++seen[group.key];
            count(group.children);
        }
    };
    for (DisplayGroupsTree const& tree : trees)
        count(tree.groups);
    for (QString const& key : sim::displayGroupKeys())
        EXPECT_EQ(seen[key.toStdWString()], 1) << key.toStdString();
    // The keys the standard display, the loupe and the presets switch.
    for (char const* key : {"viewing_group.10000", "viewing_group.31012", "viewing_group.21040", "viewing_group.33022",
                            "texts.51", "viewing_group.101040"})
        EXPECT_EQ(seen[QString(key).toStdWString()], 1) << key;
}

TEST(StandInPortrayalTest, GroupsTheEngineDoesNotKnowLeaveThePictureWhole)
{
    sim::SimSdkScene scene;
    scene.setDisplayGroupsTrees({});
    EXPECT_TRUE(scene.view().soundings);
    EXPECT_TRUE(scene.view().names);
}

} // namespace
} // namespace scenetest
