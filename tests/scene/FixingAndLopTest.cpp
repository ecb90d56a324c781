// The fixing-position state (where own ship is held in relative motion) and the LOP state
// (charted objects as references for lines of position).

#include "MotionFixture.h"
#include "StandInScene.h"
#include "scene/LOPState.h"

namespace scenetest {
namespace {

// Every test starts with the state machine already running, because SetUp calls start() after the
// motion fixture is set up. The helpers then read back what the fixing state and the LOP state
// hand out.
class FixingAndLopTest : public MotionFixture {
protected:
    void SetUp() override
    {
        MotionFixture::SetUp();
        start();
    }
    // Puts the two stored settings together as one point. This is the offset the fixing state
    // writes when the main scene is clicked.
    QPointF fixingPosition() const
    {
        return {ecs().getSetting(EcsSettings::FIXING_POSITION_X).toDouble(),
                ecs().getSetting(EcsSettings::FIXING_POSITION_Y).toDouble()};
    }
    // Keeps the names in the order the observation model holds its candidates, so a comparison
    // also checks that order.
    std::vector<QString> candidateNames() const
    {
        std::vector<QString> names;
        for (auto const& candidate : m_observations.objectsUnderCursor())
            names.push_back(candidate.name);
        return names;
    }
};

TEST_F(FixingAndLopTest, AClickOnTheMainSceneStoresTheOffsetFromTheCentreAndEndsTheState)
{
    m_main->setSize(QSizeF(1000, 800));
    struct Case {
        QPoint click;
        QPointF stored;
    };
    // On the 1000 x 800 scene the centre is (500, 400). The stored x is click.x minus 500, and the
    // stored y is 400 minus click.y, so y grows upward: (600, 300) gives (100, 100) and (250, 700)
    // gives (-250, -300). The state is activated again on each round because a click ends it.
    for (Case const& c : {Case{{600, 300}, {100, 100}}, Case{{500, 400}, {0, 0}}, Case{{250, 700}, {-250, -300}}}) {
        ASSERT_TRUE(m_machine->activateState(3));
        click(m_main, c.click);
        EXPECT_EQ(fixingPosition(), c.stored);
        EXPECT_EQ(m_machine->getCurrentStateType(), 1);
    }
    // Reloading the settings from storage shows that the last offset was written out, not only
    // kept in memory.
    ASSERT_TRUE(m_owner->loadSettings());
    EXPECT_EQ(fixingPosition(), QPointF(-250, -300)) << "saved at once";
}

TEST_F(FixingAndLopTest, TheOverviewAndTheRightButtonDoNothingInTheFixingState)
{
    // Seeding 7 and 8 makes any write by the state show up as a change.
    ecs().setSetting(EcsSettings::FIXING_POSITION_X, 7, false);
    ecs().setSetting(EcsSettings::FIXING_POSITION_Y, 8, false);
    ASSERT_TRUE(m_machine->activateState(3));
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_overview, QPoint(100, 100));
    click(m_main, QPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(m_machine->getCurrentStateType(), 3);
    EXPECT_EQ(fixingPosition(), QPointF(7, 8));
    EXPECT_TRUE(menus.isEmpty());
}

TEST_F(FixingAndLopTest, ALopClickHandsThePositionAndTheReferenceObjectsInTheEnginesOrder)
{
    // With the centre away from the sample chart, the first click finds nothing charted, so only
    // the Cursor entry comes back.
    mainScene().setCenter(QGeoCoordinate(58.5, 2.5));   // open water, off the sample chart
    ASSERT_TRUE(m_machine->activateState(12));
    QPoint const at(400, 300);
    QSignalSpy changes(&m_observations, &velmora::ecs::gui::ObservationModel::objectsUnderCursorChanged);

    click(m_main, at);
    ASSERT_EQ(changes.count(), 1);
    ASSERT_EQ(m_observations.objectsUnderCursor().size(), 1u);
    auto const& cursor = m_observations.objectsUnderCursor().front();
    EXPECT_EQ(cursor.name, "Cursor");
    EXPECT_LT(cursor.position.distanceTo(mainScene().view().toGeo(at)), 0.01);

    // Objects of reference classes need a name and a cell; other classes are not offered.
    struct Placed {
        int code;
        char const* name;
        bool inCell;
    };
    // Every object sits 2, 3 pixels from the click. "Unnamed" gets no attribute 116, "Cell-less"
    // gets no cell, and the code 17 buoy is named and in a cell yet is still expected to be left
    // out.
    for (Placed const& p : {Placed{75, "Light", true}, Placed{17, "Buoy", true}, Placed{74, "Unnamed", true},
                            Placed{74, "Cell-less", false}, Placed{74, "Church", true}}) {
        std::map<int, QVariant> attributes;
        if (QLatin1String(p.name) != QLatin1String("Unnamed"))
            attributes[116] = QString::fromLatin1(p.name);
        auto object = std::make_shared<sim::SimChartObject>(
            sim::SimChartObject::kFeatureKind, p.code, mainScene().view().toGeo(QPointF(at) + QPointF(2, 3)), attributes);
        if (p.inCell)
            object->setCell(mainScene().chart()->cells().front());
        mainScene().placeObject(object);
    }
    click(m_main, at);
    // The cursor entry comes first, and the charted objects follow in the order the engine returns
    // them.
    EXPECT_EQ(candidateNames(), (std::vector<QString>{"Cursor", "Light", "Church"}));
    EXPECT_EQ(m_machine->getCurrentStateType(), 12) << "the state lasts until the model leaves it";

    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, at, Qt::RightButton);
    EXPECT_EQ(menus.count(), 1) << "a right click acts as in the viewing state";
}

// A scene item whose engine scene cannot convert points.
class OffChartScene : public sim::SimSdkScene {
public:
    // Refuses every conversion, so findInfo can never turn the given point into a position.
    bool convertPoint(int, QPointF&) const override { return false; }
};
using OffChartItem = testsupport::StandInScene<OffChartScene>;

TEST_F(FixingAndLopTest, APositionOffTheChartIsLoggedAndHandsNothing)
{
    auto* lop = m_machine->findChild<velmora::ecs::gui::LOPState*>();
    ASSERT_NE(lop, nullptr);
    OffChartItem scene;
    QSignalSpy changes(&m_observations, &velmora::ecs::gui::ObservationModel::objectsUnderCursorChanged);
    lop->findInfo(&scene, QPointF(10, 10));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to convert coordinates"));
    EXPECT_TRUE(changes.isEmpty());

    // With the model pointer cleared, a lookup on the real main scene has nowhere to hand its
    // result, and it logs an error instead.
    m_gui.observationModel = nullptr;
    lop->findInfo(m_main, QPointF(10, 10));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "model nullptr"));
}

} // namespace
} // namespace scenetest
