// Picking on the main scene: the turned pick square, the objects kept, the object menu's entries
// in the engine's order, and what choosing an entry does.

#include "SceneFixture.h"

#include <QTransform>

namespace scenetest {
namespace {

using ObjectAttributes = std::map<int, QVariant>;

class PickingTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        start();
    }
    velmora::ecs::gui::ViewingState* viewing() const
    {
        // Returns the machine's ViewingState, looked up among its direct children.
        return m_machine->findChildren<velmora::ecs::gui::ViewingState*>(QString(), Qt::FindDirectChildrenOnly).first();
    }
    // An object placed on the main scene at an item point, by default a few pixels from kAt.
    std::shared_ptr<sim::SimChartObject> place(int kind, int code, ObjectAttributes attributes = {},
                                               std::shared_ptr<ITarget> target = {}, QPointF at = kAt + QPointF(3, -2))
    {
        // The object sits at the geographic point under pixel at. The default, 3 right and 2 up
        // from kAt, falls well inside the pick square.
        auto object = std::make_shared<sim::SimChartObject>(kind, code, mainScene().view().toGeo(at),
                                                            std::move(attributes), std::move(target));
        mainScene().placeObject(object);
        return object;
    }
    // The entries of the object menu opened by a click at kAt; empty when none opened.
    QStringList menuAfterClick()
    {
        QSignalSpy menus(m_window.get(), &VLMWindow::showObjectSelectionMenu);
        click(m_main, kAt.toPoint());
        // A single kept object acts at once and opens no menu, so an empty list also covers that
        // case.
        if (menus.isEmpty())
            return {};
        EXPECT_EQ(menus.count(), 1);
        // The menu's first argument is the click point and its second the entry texts.
        EXPECT_EQ(menus.at(0).at(0).toPointF(), kAt);
        return menus.at(0).at(1).toStringList();
    }

    static inline QPointF const kAt{500, 260};
};

TEST_F(PickingTest, ThePickSquareIsTurnedWithTheScene)
{
    m_gui.setScaleFactor(1.5);
    // The half side is read only when the machine starts, so the new scale factor needs a fresh
    // machine.
    delete m_machine;
    start();   // the half side is fixed at the start: 20 × 1.5
    ASSERT_EQ(viewing()->pickHalfSize(), 30u);
    for (double rotation : {0.0, 30.0}) {
        SCOPED_TRACE(rotation);
        mainScene().setRotation(rotation);
        QGeoCoordinate cornerA;
        QGeoCoordinate cornerB;
        // The square is built around the exact click point and returned as two geographic corners.
        ASSERT_TRUE(viewing()->createRectangleGeometry(m_main, QPointF(200.7, 100.2), cornerA, cornerB));
        QTransform turn;
        // The upright corners are the click's ±30 offsets with the fractions dropped, so 230.7
        // becomes 230 and 70.2 becomes 70. They are turned about the unrounded click point and
        // rounded to whole pixels before conversion.
        turn.translate(200.7, 100.2).rotate(rotation).translate(-200.7, -100.2);
        QGeoCoordinate const upperRight = mainScene().view().toGeo(turn.map(QPointF(230, 70)).toPoint());
        QGeoCoordinate const lowerLeft = mainScene().view().toGeo(turn.map(QPointF(170, 130)).toPoint());
        // cornerA is the upper right corner and cornerB the lower left, in the turned frame.
        EXPECT_NEAR(cornerA.latitude(), upperRight.latitude(), 1e-9);
        EXPECT_NEAR(cornerA.longitude(), upperRight.longitude(), 1e-9);
        EXPECT_NEAR(cornerB.latitude(), lowerLeft.latitude(), 1e-9);
        EXPECT_NEAR(cornerB.longitude(), lowerLeft.longitude(), 1e-9);
    }
}

TEST_F(PickingTest, ATurnedSceneIsPickedInTheSquareTheOfficerSees)
{
    // 26 pixels right of the click: outside the square of half side 20 on an upright scene; on a
    // scene turned by 45 degrees the square, turned with it, reaches 28 pixels along its diagonals.
    struct Case {
        double rotation;
        int edits;
    };
    // At 0 and 90 degrees the square is upright and misses the object. At ±45 its corner reaches
    // 20√2, about 28.3 pixels, which is past 26.
    for (Case const c : {Case{0, 0}, Case{45, 1}, Case{-45, 1}, Case{90, 0}}) {
        SCOPED_TRACE(c.rotation);
        // Each case rebuilds the fixture, so the object placed by one case is gone in the next.
        SetUp();
        mainScene().setRotation(c.rotation);
        place(1000, 100002, {{1000002, 1}}, {}, kAt + QPointF(26, 0));
        // A single point of interest inside the square opens its edit widget directly.
        QSignalSpy edits(m_window.get(), &VLMWindow::showPoiEditWidget);
        click(m_main, kAt.toPoint());
        EXPECT_EQ(edits.count(), c.edits);
        TearDown();
    }
}

TEST_F(PickingTest, ChartFeaturesAloneDoNothing)
{
    // Centred on the sample chart's first aid, which lies inside a depth area.
    ASSERT_FALSE(mainScene().chart()->aids().empty());
    mainScene().setCenter(mainScene().chart()->aids().front().position);
    std::list<std::shared_ptr<IChartObject>> found;
    // getObjectsFromScene does return chart objects at this point.
    ASSERT_TRUE(viewing()->getObjectsFromScene(m_main, QPointF(400, 300), found));
    ASSERT_FALSE(found.empty());
    QSignalSpy menus(m_window.get(), &VLMWindow::showObjectSelectionMenu);
    QSignalSpy edits(m_window.get(), &VLMWindow::showPoiEditWidget);
    QSignalSpy events(m_window.get(), &VLMWindow::showEventEditWidget);
    click(m_main, QPoint(400, 300));
    // None of the chart objects found is kept, so no menu, edit or event widget opens.
    EXPECT_EQ(menus.count() + edits.count() + events.count(), 0);
}

TEST_F(PickingTest, OneKeptObjectActsAtOnce)
{
    place(1, 8197, {{56102, 12u}, {116, "Crew change"}, {158, "Pilot on board"}});
    QSignalSpy menus(m_window.get(), &VLMWindow::showObjectSelectionMenu);
    QSignalSpy events(m_window.get(), &VLMWindow::showEventEditWidget);
    click(m_main, kAt.toPoint());
    EXPECT_EQ(menus.count(), 0);
    // With one kept event mark no menu opens. The event editor gets the click point, the mark's
    // number and both texts.
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).toPointF(), kAt);
    EXPECT_EQ(events.at(0).at(1).toInt(), 12);
    EXPECT_EQ(events.at(0).at(2).toString(), "Crew change");
    EXPECT_EQ(events.at(0).at(3).toString(), "Pilot on board");
}

TEST_F(PickingTest, OverlappingTargetsAreOfferedInTheEnginesOrder)
{
    place(2, 52004, {}, std::make_shared<TestTarget>(0, 273345120));
    place(2, 52004, {}, std::make_shared<TestTarget>(1, 0, 7));
    // The entries keep the order in which the engine found the targets.
    EXPECT_EQ(menuAfterClick(), QStringList({"AIS target 273345120", "ARPA target 7"}));
}

TEST_F(PickingTest, MenuEntries)
{
    struct Case {
        char const* name;
        std::function<void()> arrange;
        QStringList entries;
    };
    // An unnamed point of interest or event shows its number followed by a blank, and a named one
    // shows its name. A target of unknown type and a track point with an empty index list make no
    // entry.
    Case const cases[] = {
        {"an unnamed point of interest ends with a blank",
         [this] { place(1000, 100002, {{1000002, 5}}); }, {"POI 5 "}},
        {"a named point of interest",
         [this] { place(1000, 100002, {{1000002, 5}, {1000010, "Fuel berth"}}); }, {"POI Fuel berth"}},
        {"an event mark", [this] { place(1, 8197, {{56102, 4u}, {116, "Noon"}}); }, {"Event Noon"}},
        {"an unnamed event mark", [this] { place(1, 8197, {{56102, 4u}}); }, {"Event 4 "}},
        {"an alert", [this] { place(1000, 100046, {{56001, QVariantList{17}}}); }, {"Alert"}},
        {"a track point", [this] { place(1, 58006, {{56001, QVariantList{31}}}); }, {"Track point 31"}},
        {"a radio station and an ARPA target without number",
         [this] {
             place(2, 52004, {}, std::make_shared<TestTarget>(2, 4711));
             place(2, 52004, {}, std::make_shared<TestTarget>(1, 0));
         },
         {"USW target 4711", "ARPA target"}},
        {"a target of unknown type and a track point without index are left out",
         [this] {
             place(2, 52004, {}, std::make_shared<TestTarget>(3, 1));
             place(1, 58006, {{56001, QVariantList{}}});
             place(1000, 100010, {{56001, QVariantList{2}}});
         },
         {"Alert"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        // Each case brings a second object so that a menu opens.
        place(1000, 100002, {{1000002, 99}, {1000010, "Second"}});
        // The second point of interest is placed last, so it comes last in the menu.
        QStringList expected = c.entries;
        expected << "POI Second";
        EXPECT_EQ(menuAfterClick(), expected);
        TearDown();
    }
}

TEST_F(PickingTest, ChoosingATargetKeepsTheOfferAndAnEventMarkClearsIt)
{
    place(2, 52004, {}, std::make_shared<TestTarget>(0, 211000001));
    place(1, 8197, {{56102, 3u}, {116, "Noon"}});
    ASSERT_EQ(menuAfterClick().size(), 2);
    QSignalSpy events(m_window.get(), &VLMWindow::showEventEditWidget);
    // Index 0 hands the target over and keeps the offer, so index 1 still opens the event mark's
    // editor.
    emit m_window->objectSelectionMenuSelected(0);
    // The target was handed to the targets; the offer stays for another choice.
    emit m_window->objectSelectionMenuSelected(1);
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).toPointF(), kAt);
    // No error so far, because both choices were in range.
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "index invalid"));
    // The choice is forgotten: the menu's signal no longer reaches the state.
    emit m_window->objectSelectionMenuSelected(0);
    EXPECT_EQ(events.count(), 1);
    viewing()->onObjectSelected(0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "index invalid"));
}

TEST_F(PickingTest, AlertsAndTrackPointsAreHighlightedInTheOpenLogbookOnly)
{
    place(1000, 100020, {{56001, QVariantList{8}}});
    place(1, 58006, {{56001, QVariantList{42}}});
    ASSERT_EQ(menuAfterClick(), QStringList({"Alert", "Track point 42"}));
    // With the logbook closed, both choices do nothing and the offer stays.
    emit m_window->objectSelectionMenuSelected(0);
    emit m_window->objectSelectionMenuSelected(1);
    // Closed logbook: nothing changes and the offer stays.
    EXPECT_TRUE(m_alertsHighlighted.empty());
    EXPECT_TRUE(m_pointsHighlighted.empty());
    m_logbookOpen = true;
    // With the logbook open, track point 42 is highlighted and the offer is dropped, so the next
    // choice does nothing.
    emit m_window->objectSelectionMenuSelected(1);
    EXPECT_EQ(m_pointsHighlighted, std::vector<unsigned long>{42});
    // That choice was acted on and forgotten.
    emit m_window->objectSelectionMenuSelected(0);
    EXPECT_TRUE(m_alertsHighlighted.empty());
    // A new click builds a new offer, in which index 0 highlights alert 8.
    click(m_main, kAt.toPoint());
    emit m_window->objectSelectionMenuSelected(0);
    EXPECT_EQ(m_alertsHighlighted, std::vector<unsigned long>{8});
}

TEST_F(PickingTest, WithoutLogbookViewsAnAlertIsNamedInTheLog)
{
    velmora::ecs::gui::StateServices without = services();
    // The services lack a logbook view, and the machine must be rebuilt to take them.
    without.logbook = {};
    delete m_machine;
    m_machine = new StateMachine(m_window.get(), without);
    ASSERT_TRUE(m_machine->initialize());
    place(1000, 100020, {{56001, QVariantList{8}}});
    // The single alert acts at once and, with no logbook view, names the missing model in the
    // error log.
    click(m_main, kAt.toPoint());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "logbookModel nullptr"));
}

TEST_F(PickingTest, AnOutOfRangeChoiceIsRefused)
{
    place(1000, 100002, {{1000002, 1}});
    place(1000, 100002, {{1000002, 2}});
    ASSERT_EQ(menuAfterClick().size(), 2);
    QSignalSpy edits(m_window.get(), &VLMWindow::showPoiEditWidget);
    // Index 2 lies past the two entries, so it is refused with an error. The offer stays, and
    // index 1 then opens point of interest 2.
    emit m_window->objectSelectionMenuSelected(2);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "index invalid"));
    EXPECT_EQ(edits.count(), 0);
    emit m_window->objectSelectionMenuSelected(1);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(1).toInt(), 2);
}

TEST_F(PickingTest, LeavingTheStateWithdrawsTheMenu)
{
    place(1000, 100002, {{1000002, 1}});
    place(1000, 100002, {{1000002, 2}});
    ASSERT_EQ(menuAfterClick().size(), 2);
    QSignalSpy closes(m_window.get(), &VLMWindow::closeObjectSelectionMenu);
    QSignalSpy edits(m_window.get(), &VLMWindow::showPoiEditWidget);
    // Entering state 4 closes the open menu once, and a later choice from it opens nothing.
    m_machine->activateState(4);
    EXPECT_EQ(closes.count(), 1);
    emit m_window->objectSelectionMenuSelected(0);
    EXPECT_EQ(edits.count(), 0);
}

} // namespace
} // namespace scenetest
