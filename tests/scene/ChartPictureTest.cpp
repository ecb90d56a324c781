// A scene's picture keeps the chart it painted and paints it again only when the view or the
// chart changed; what moves over the chart (own ship, targets, layers) is painted over the kept
// chart, and the picture is the same as the chart and everything over it painted in one go.

#include "SimChartPicture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace scenetest {
namespace {

// A harbour view with own ship, two targets, a route line with its label and a hidden area.
struct Scene {
    sim::ChartView view;
    std::shared_ptr<sim::SimChartData const> chart = sim::SimChartData::sample();
    std::map<int, sim::LayerDrawing> layers;
    sim::SceneOverlay overlay;

    Scene()
    {
        view.centre = QGeoCoordinate(60.07, 4.88);
        view.scale = 50000;
        view.size = QSizeF(480, 320);
        sim::OwnShipDrawing ship;
        ship.position = QGeoCoordinate(60.07, 4.88);
        ship.heading = 45;
        overlay.ownShip = ship;
        for (std::uint64_t id : {211000001u, 211000002u}) {
            sim::TargetSymbol target;
            target.id = id;
            target.position = QGeoCoordinate(60.06 + 0.005 * double(id % 10), 4.86);
            target.cog = 90;
            target.sog = 8;
            overlay.targets.push_back(target);
        }
        sim::LayerDrawing route;
        route.polyline = {QGeoCoordinate(60.05, 4.84), QGeoCoordinate(60.08, 4.90)};
        route.label = QStringLiteral("WP1");
        route.labelAt = QGeoCoordinate(60.05, 4.84);
        layers[7] = route;
        overlay.hiddenChart = {QPolygonF({QPointF(4.89, 60.08), QPointF(4.92, 60.08), QPointF(4.92, 60.09)})};
    }

    // Everything painted with one painter, as a scene was painted before it kept its chart.
    QImage inOneGo() const
    {
        QImage image(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        sim::paintChart(painter, view, *chart, layers, overlay);
        return image;
    }
    QImage const& paint(sim::ChartPicture& picture) const { return picture.paint(view, chart, layers, overlay); }
};

struct ChangeCase {
    char const* name;
    std::function<void(Scene&)> change;
    bool chartPaintedAgain;
};

void PrintTo(ChangeCase const& c, std::ostream* os) { *os << c.name; }

class ChartPictureTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChartPictureTest, AChangeRepaintsTheChartOnlyWhenTheChartOrItsViewChanged)
{
    Scene scene;
    sim::ChartPicture picture;
    QImage const before = scene.paint(picture);
    ASSERT_EQ(picture.chartPaints(), 1);

    GetParam().change(scene);
    QImage const after = scene.paint(picture);
    EXPECT_EQ(picture.chartPaints(), GetParam().chartPaintedAgain ? 2 : 1);
    EXPECT_NE(after, before) << "the change is in the picture";
    EXPECT_EQ(after, scene.inOneGo()) << "the same picture as painted in one go";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChartPictureTest,
    ::testing::Values(
        ChangeCase{"OwnShipMoves", [](Scene& s) { s.overlay.ownShip->position = QGeoCoordinate(60.072, 4.885); },
                   false},
        ChangeCase{"OwnShipTurns", [](Scene& s) { s.overlay.ownShip->heading = 120; }, false},
        ChangeCase{"ATargetMoves", [](Scene& s) { s.overlay.targets[0].position = QGeoCoordinate(60.075, 4.87); },
                   false},
        ChangeCase{"ARouteLabelChanges", [](Scene& s) { s.layers[7].label = QStringLiteral("WP2"); }, false},
        ChangeCase{"TheViewPans", [](Scene& s) { s.view.centre = QGeoCoordinate(60.08, 4.88); }, true},
        ChangeCase{"TheScaleChanges", [](Scene& s) { s.view.scale = 200000; }, true},
        ChangeCase{"ThePaletteChanges", [](Scene& s) { s.view.palette = sim::Palette::Night; }, true},
        ChangeCase{"TheSizeChanges", [](Scene& s) { s.view.size = QSizeF(500, 320); }, true},
        ChangeCase{"SoundingsAreHidden", [](Scene& s) { s.view.soundings = false; }, true},
        ChangeCase{"TheHiddenAreaGoes", [](Scene& s) { s.overlay.hiddenChart.clear(); }, true}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(ChartPictureSameTest, ThePictureIsTheOneThatPaintingInOneGoGives)
{
    struct Case {
        char const* name;
        std::function<void(Scene&)> setUp;
    };
    Case const cases[] = {
        {"with soundings", [](Scene&) {}},
        // Without soundings the labels are written in the painter's own font.
        {"at an overview scale", [](Scene& s) { s.view.scale = 500000; }},
        {"nothing over the chart", [](Scene& s) {
             s.layers.clear();
             s.overlay = {};
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.setUp(scene);
        sim::ChartPicture picture;
        EXPECT_EQ(scene.paint(picture), scene.inOneGo());
        EXPECT_EQ(scene.paint(picture), scene.inOneGo()) << "and again from the kept chart";
        EXPECT_EQ(picture.chartPaints(), 1);
    }
}

// A target symbol is placed anew only when the target moved, its vector changed or the view
// changed; from its kept place otherwise, and the picture stays the one painting in one go gives.
TEST(ChartPictureTargetsTest, ATargetIsPlacedAnewOnlyWhenItOrTheViewChanged)
{
    struct Case {
        char const* name;
        std::function<void(Scene&)> change;
        int placedAnew;
    };
    Case const cases[] = {
        {"nothing changes", [](Scene&) {}, 0},
        {"own ship moves", [](Scene& s) { s.overlay.ownShip->position = QGeoCoordinate(60.072, 4.885); }, 0},
        {"a target moves", [](Scene& s) { s.overlay.targets[0].position = QGeoCoordinate(60.075, 4.87); }, 1},
        {"a target turns", [](Scene& s) { s.overlay.targets[1].cog = 200; }, 1},
        {"a target speeds up", [](Scene& s) { s.overlay.targets[1].sog = 15; }, 1},
        {"the vector time changes", [](Scene& s) { s.overlay.targets[0].vectorSeconds = 720; }, 1},
        {"the view pans", [](Scene& s) { s.view.centre = QGeoCoordinate(60.08, 4.88); }, 2},
        {"the scale changes", [](Scene& s) { s.view.scale = 25000; }, 2},
        {"the chart turns", [](Scene& s) { s.view.rotation = 30; }, 2},
        {"the size changes", [](Scene& s) { s.view.size = QSizeF(500, 320); }, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        sim::ChartPicture picture;
        scene.paint(picture);
        ASSERT_EQ(picture.targetProjections(), 2);
        c.change(scene);
        QImage const after = scene.paint(picture);
        EXPECT_EQ(picture.targetProjections(), 2 + c.placedAnew);
        EXPECT_EQ(after, scene.inOneGo()) << "the same picture as painted in one go";
    }
}

} // namespace
} // namespace scenetest
