// The stand-in chart engine draws what its display groups show: soundings with "Soundings"
// (viewing group 33010) and the names of the aids with "Names" (texts 23), as the chart display
// presets and the loupe set them.

#include "SimChartEngine.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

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

TEST(StandInPortrayalTest, SoundingsAndNamesAreDrawnOnlyWhileTheirGroupsAreShown)
{
    sim::SimSdkScene scene;
    scene.setCenter(QGeoCoordinate(60.07, 4.88));
    scene.setScale(150000);
    struct Case {
        char const* key;
        bool sim::ChartView::*flag;
    };
    for (Case const& c : {Case{"viewing_group.33010", &sim::ChartView::soundings},
                          Case{"texts.23", &sim::ChartView::names}}) {
        SCOPED_TRACE(c.key);
        scene.showDisplayGroup("viewing_group.33010", false);
        scene.showDisplayGroup("texts.23", false);
        QImage const without = drawn(scene);
        EXPECT_FALSE(scene.view().*c.flag);
        ASSERT_TRUE(scene.showDisplayGroup(c.key, true));
        EXPECT_TRUE(scene.view().*c.flag);
        EXPECT_NE(drawn(scene), without) << "the group adds to the picture";
        scene.showDisplayGroup(c.key, false);
        EXPECT_EQ(drawn(scene), without);
    }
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
