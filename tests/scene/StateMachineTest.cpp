// The state machine: its start, its switches with their one-deep memory and their announcements,
// the fourteen states with their cursors, and the events of both scenes reaching the current state.

#include "SceneFixture.h"

#include "scene/IState.h"

namespace scenetest {
namespace {

// Adds nothing to SceneFixture; it only gives these tests their own suite name, and each test
// builds its machine either by hand or through start().
class StateMachineTest : public SceneFixture {};

TEST_F(StateMachineTest, StartCreatesTheFourteenStatesAndEntersTheViewingStateOnce)
{
    auto* machine = new StateMachine(m_window.get(), services());
    // Before initialize() the current type is 0, a value no state has, since the states run from 1
    // to 14.
    EXPECT_EQ(machine->getCurrentStateType(), 0);
    // The spy is connected before initialize(), so it catches the one announcement the start
    // makes, which is the entering of state 1.
    QSignalSpy changes(machine, &StateMachine::stateChanged);
    ASSERT_TRUE(machine->initialize());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
    EXPECT_EQ(machine->getCurrentStateType(), 1);
    // findChildren<ViewingState*> counts only the direct children that cast to ViewingState, so a
    // count of 14 holds only if the machine parented all fourteen states itself and every one of
    // them derives from the viewing state.
    EXPECT_EQ(machine->findChildren<velmora::ecs::gui::ViewingState*>(QString(), Qt::FindDirectChildrenOnly).size(), 14);
}

TEST_F(StateMachineTest, EveryStateHasItsTypeAndCursor)
{
    StateMachine* machine = start();
    // The cursor table is indexed by type - 1. For example, type 3 takes cursors[2],
    // "cursor_fix_pos.png", and type 8 takes cursors[7], the marker cursor.
    QString const cursors[] = {"cursor_cross.png",   "cursor_cross.png",  "cursor_fix_pos.png", "cursor_measure.png",
                               "cursor_zoom.png",    "cursor_frame.png",  "cursor_lens.png",    "cursor_marker.png",
                               "cursor_zoom.png",    "cursor_geo.png",    "cursor_cross.png",   "cursor_frame.png",
                               "cursor_frame.png",   "cursor_arpa_add.png"};
    for (StateType type = 1; type <= 14; ++type) {
        SCOPED_TRACE(type);
        // createState hands a fresh state to the caller, and unique_ptr deletes it at the end of
        // each pass. The fourteen states the machine made at its start are separate objects and
        // are not touched.
        std::unique_ptr<velmora::ecs::gui::IState> state(machine->createState(type));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getStateType(), type);
        EXPECT_EQ(state->getCursorFileName(), cursors[type - 1]);
        // Every cursor is drawn for every palette.
        for (char const* folder : {"Day/", "Dusk/", "Night/"})
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/common/images/CursorIcons/") + folder + cursors[type - 1]));
    }
}

TEST_F(StateMachineTest, SwitchSequences)
{
    // One call on the machine, with what it must return, the type that is current afterwards, and
    // the exact stateChanged values it emits. The type field is read for Activate only.
    struct Step {
        enum { Activate, Deactivate } operation;
        StateType type;           // for Activate
        bool result;
        StateType current;        // afterwards
        std::vector<int> emitted; // stateChanged values of this step
    };
    struct Case {
        char const* name;
        std::vector<Step> steps;
    };
    // Every case starts from a new machine in state 1. deactivateState goes back to the state that
    // was left last and remembers the one it leaves, so repeated returns swap two states: 1 to 2,
    // back to 1, then to 2 again. A refused activation keeps the memory. Two activations in a row
    // keep only the last departure, so after 4 and then 5 the returns go 5 to 4 to 5 and never
    // reach 1. Activating the current state, or returning right after the start, succeeds without
    // any signal.
    Case const cases[] = {
        {"activating the current state", {{Step::Activate, 1, true, 1, {}}}},
        {"no state 0", {{Step::Activate, 0, false, 1, {}}}},
        {"no state 15", {{Step::Activate, 15, false, 1, {}}}},
        {"return right after the start", {{Step::Deactivate, 0, true, 1, {}}}},
        {"there and back and there again",
         {{Step::Activate, 2, true, 2, {2}}, {Step::Deactivate, 0, true, 1, {1}}, {Step::Deactivate, 0, true, 2, {2}}}},
        {"a failed switch keeps the memory",
         {{Step::Activate, 4, true, 4, {4}}, {Step::Activate, 15, false, 4, {}}, {Step::Deactivate, 0, true, 1, {1}}}},
        {"the memory is one deep",
         {{Step::Activate, 4, true, 4, {4}}, {Step::Activate, 5, true, 5, {5}}, {Step::Deactivate, 0, true, 4, {4}},
          {Step::Deactivate, 0, true, 5, {5}}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's machine is deleted so that start() gives this case a machine that
        // has just entered state 1.
        delete m_machine;
        StateMachine* machine = start();
        for (Step const& step : c.steps) {
            // A new spy for each step, so that emitted holds only this step's signals.
            QSignalSpy changes(machine, &StateMachine::stateChanged);
            bool const result = step.operation == Step::Activate ? machine->activateState(step.type)
                                                                 : machine->deactivateState();
            EXPECT_EQ(result, step.result);
            EXPECT_EQ(machine->getCurrentStateType(), step.current);
            std::vector<int> emitted;
            for (auto const& arguments : changes)
                emitted.push_back(arguments.at(0).toInt());
            EXPECT_EQ(emitted, step.emitted);
        }
    }
}

TEST_F(StateMachineTest, UnknownStatesAreNamedInTheLog)
{
    StateMachine* machine = start();
    // These types lie below, just above and well above the range 1 to 14. Each must make creation
    // return null with a warning, and activation return false with an error.
    for (StateType type : {0, 15, 20}) {
        SCOPED_TRACE(type);
        // The capture restarts before each call, so each log check sees only the lines of the call
        // just made.
        restartCapture();
        EXPECT_EQ(machine->createState(type), nullptr);
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "Unknown state"));
        restartCapture();
        EXPECT_FALSE(machine->activateState(type));
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "State not found"));
    }
}

TEST_F(StateMachineTest, WithoutAWindowTheMachineDoesNotStart)
{
    // The machine sits on the stack with a null window. initialize() must refuse it, log the
    // reason, and leave the current type at 0.
    StateMachine machine(nullptr, services());
    EXPECT_FALSE(machine.initialize());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "window is nullptr"));
    EXPECT_EQ(machine.getCurrentStateType(), 0);
}

TEST_F(StateMachineTest, EventsOfBothScenesReachTheCurrentStateOnlyOnceStarted)
{
    // Before the start no handler is installed: nothing zooms.
    wheel(m_overview, QPointF(150, 100), QPoint(0, 120));
    EXPECT_TRUE(zooms(m_overview->simScene()).empty());

    // start() installs the handlers. From here on, a wheel on either scene reaches the current
    // state, which is 1.
    start();
    wheel(m_overview, QPointF(150, 100), QPoint(0, 120));
    // The two scenes get opposite wheel directions, and each one records exactly one zoom of its
    // own.
    wheel(m_main, QPointF(400, 300), QPoint(0, -120));
    ASSERT_EQ(zooms(m_overview->simScene()).size(), 1u);
    ASSERT_EQ(zooms(mainScene()).size(), 1u);
    // The derived states keep the viewing behaviour for what they do not replace.
    m_machine->activateState(14);
    // The overview's zoom count goes from 1 to 2, so state 14 passed the wheel on to the viewing
    // behaviour it inherits.
    wheel(m_overview, QPointF(150, 100), QPoint(0, 120));
    EXPECT_EQ(zooms(m_overview->simScene()).size(), 2u);
}

TEST_F(StateMachineTest, TheMachineGoneTheScenesNoLongerCallIt)
{
    start();
    // Deleting the machine must unhook it from both scenes. The wheel below then finds no handler,
    // and the main scene records no zoom.
    delete m_machine;
    m_machine = nullptr;
    wheel(m_main, QPointF(400, 300), QPoint(0, 120));
    EXPECT_TRUE(zooms(mainScene()).empty());
}

} // namespace
} // namespace scenetest
