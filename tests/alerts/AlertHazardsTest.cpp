// The hazards behind a grounding-check alert: the list built from the check's alert objects with
// names from the engine's catalogue or OBJNAM, information from NINFOM or INFORM and the engine's
// alert priority, sorted by priority; the highlight on the main scene and its failure lines.

#include "WaterpostsFixture.h"

#include "SimChartEngine.h"
#include "alerts/AlertModel.h"
#include "voyage/GroundingCheck.h"
#include "voyage/GroundingCheckBase.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using velmora::ecs::GroundingCheck;
using velmora::ecs::GroundingCheckBase;
using velmora::ecs::gui::AlertHazard;
using velmora::ecs::gui::AlertModel;

// S-57 class codes: wreck, obstruction, underwater rock.
constexpr int kWreck = 159;
constexpr int kObstruction = 86;
constexpr int kRock = 153;

// Builds a simulated chart object of the given class with the given attributes and a single point,
// which is why the first test expects exactly one point per hazard.
std::shared_ptr<IChartObject> feature(int classCode, std::map<int, QVariant> attributes)
{
    return std::make_shared<sim::SimChartObject>(classCode, std::move(attributes),
                                                 std::vector<QGeoCoordinate>{QGeoCoordinate(60.1, 4.9)});
}

// An object the engine gives no class code.
class UnclassifiedObject : public sim::SimChartObject {
public:
    // Carries a name and a priority, so its only reason to be left out is the missing class code.
    UnclassifiedObject() : SimChartObject(0, {{116, "Nameless"}, {56004, 2}}, {QGeoCoordinate(60, 5)}) {}
    // Reports that there is no class code, which makes the model skip the object.
    bool getClassCode(int&) const override { return false; }
};

class AlertHazardsTest : public waterpoststest::WaterpostsTest {
protected:
    // The catalogue is removed so names come from OBJNAM unless a case installs one; the hazard
    // sources are lambdas that read the fixture's members when called, so tests can change
    // m_checkBase, m_objects and the GUI and scene flags after SetUp.
    void SetUp() override
    {
        WaterpostsTest::SetUp();
        m_sdk->setDictionaries(nullptr);
        m_alertModel.setHazardSources({[this]() -> GroundingCheckBase* { return m_checkBase; },
                                       [this](GroundingCheck const&) { return m_objects; },
                                       [this] { return m_sdk; },
                                       {[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
                                        [this](QString const& name) -> IScene* {
                                            return name == "main" && m_withScene ? &m_main : nullptr;
                                        }}});
    }
    // Each call builds the list anew from the current sources; the model also keeps it as the list
    // that highlightHazard rows refer to.
    QVariantList hazards() { return m_alertModel.getAlertHazards(); }
    static AlertHazard at(QVariantList const& list, int row) { return list.at(row).value<AlertHazard>(); }

    GroundingCheck m_check{nullptr};
    // Kept apart from m_check so a test can point it at null or at a base that is not a
    // GroundingCheck.
    GroundingCheckBase* m_checkBase = &m_check;
    std::vector<std::shared_ptr<IChartObject>> m_objects;
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    AlertModel m_alertModel;
};

TEST_F(AlertHazardsTest, HazardsAreSortedByTheirEnginePriority)
{
    // Given out of order, with one object lacking a priority; the list must come out with
    // priorities 0, 1, 2, 3, the missing one counting as 0.
    m_objects = {feature(kWreck, {{116, "Three"}, {56004, 3}}), feature(kWreck, {{116, "One"}, {56004, 1}}),
                 feature(kWreck, {{116, "Zero"}}), feature(kWreck, {{116, "Two"}, {56004, 2}})};
    QVariantList const list = hazards();
    ASSERT_EQ(list.size(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(at(list, row).alertPriority, row);
    // Row 0 holds the same shared object that was passed in, the one without a priority.
    EXPECT_EQ(at(list, 0).object, m_objects[2]);
    EXPECT_EQ(at(list, 0).name, "Zero");
    EXPECT_EQ(at(list, 1).name, "One");
    EXPECT_EQ(at(list, 2).name, "Two");
    EXPECT_EQ(at(list, 3).name, "Three");
    EXPECT_EQ(at(list, 0).points.size(), 1u);
}

TEST_F(AlertHazardsTest, EachObjectGivesItsNameInformationAndPriority)
{
    struct Case {
        char const* what;
        std::map<int, QVariant> attributes;
        bool catalogue;
        char const* name;
        char const* info;
        int priority;
    };
    Case const cases[] = {
        {"OBJNAM without a catalogue", {{116, "Skarvane"}}, false, "Skarvane", "", 0},
        {"the catalogue's class name wins over OBJNAM", {{116, "Skarvane"}}, true, "Wreck", "", 0},
        {"NINFOM wins over INFORM", {{300, "national"}, {102, "general"}}, false, "", "national", 0},
        {"an empty NINFOM leaves INFORM", {{300, ""}, {102, "general"}}, false, "", "general", 0},
        {"INFORM alone", {{102, "general"}}, false, "", "general", 0},
        {"a priority given as the text 2", {{56004, "2"}}, false, "", "", 2},
        {"a priority text that is no number", {{56004, "high"}}, false, "", "", 0},
        {"an integer priority", {{56004, 3}}, false, "", "", 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh SimSdkManager supplies a catalogue; with it the name is the class name Wreck
        // even when OBJNAM is set, while className stays empty in every case.
        m_sdk->setDictionaries(c.catalogue ? sim::SimSdkManager().dictionaries() : nullptr);
        m_objects = {feature(kWreck, c.attributes)};
        QVariantList const list = hazards();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(at(list, 0).name, c.name);
        EXPECT_EQ(at(list, 0).info, c.info);
        EXPECT_EQ(at(list, 0).alertPriority, c.priority);
        EXPECT_TRUE(at(list, 0).className.isEmpty());
    }
}

TEST_F(AlertHazardsTest, AnObjectWithoutAClassCodeIsLeftOut)
{
    m_objects = {std::make_shared<UnclassifiedObject>(), feature(kRock, {{116, "Flua"}})};
    QVariantList const list = hazards();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(at(list, 0).name, "Flua");
}

// First shows that these objects give one hazard, so the empty lists below come from the missing
// check alone.
TEST_F(AlertHazardsTest, WithoutAGroundingCheckTheListIsEmptyAndSaysWhy)
{
    m_objects = {feature(kWreck, {{116, "Skarvane"}})};
    ASSERT_EQ(hazards().size(), 1);
    GroundingCheckBase base(nullptr);
    struct Case {
        GroundingCheckBase* check;
        char const* line;
    };
    // One case has no base at all, the other a base that is not a GroundingCheck; each must log
    // its own line.
    for (Case const& c : {Case{nullptr, "grounding check base is nullptr"}, Case{&base, "grounding check is nullptr"}}) {
        SCOPED_TRACE(c.line);
        m_checkBase = c.check;
        // The log capture is restarted so that each case's line is checked only against what that
        // case logged.
        restartCapture();
        EXPECT_TRUE(hazards().isEmpty());
        EXPECT_TRUE(m_log->contains(4, c.line));
        // The list the page refers to is empty too: a highlight does nothing.
        m_alertModel.highlightHazard(0);
        EXPECT_EQ(m_main.sim().highlighted(), nullptr);
    }
}

TEST_F(AlertHazardsTest, AHazardIsHighlightedOnTheMainSceneUntilCleared)
{
    // The obstruction has priority 2 and the wreck 1, so after sorting row 0 is the wreck,
    // m_objects[1], and row 1 is the obstruction, m_objects[0].
    m_objects = {feature(kObstruction, {{56004, 2}}), feature(kWreck, {{56004, 1}})};
    QVariantList const list = hazards();
    m_alertModel.highlightHazard(1);
    EXPECT_EQ(m_main.sim().highlighted(), m_objects[0]);
    m_alertModel.highlightHazard(0);
    EXPECT_EQ(m_main.sim().highlighted(), m_objects[1]);
    restartCapture();
    // With two hazards, row 2 is one past the end: it is ignored without a log line and the
    // previous highlight stays.
    m_alertModel.highlightHazard(2);
    EXPECT_EQ(m_main.sim().highlighted(), m_objects[1]) << "a row equal to the count does nothing";
    EXPECT_TRUE(m_log->lines().empty());
    m_alertModel.clearHighlightHazard();
    EXPECT_EQ(m_main.sim().highlighted(), nullptr);
    // Clearing reaches the engine exactly once, leaving nothing highlighted.
    EXPECT_EQ(m_main.sim().journal().calls("clearHighlight").size(), 1u);
}

// The main scene without its engine scene.
class EmptyScene : public waterpoststest::MainScene {
public:
    ISDKScene* sdkScene() override { return nullptr; }
};

TEST_F(AlertHazardsTest, AMissingLinkToTheMainSceneIsLogged)
{
    // Builds the list so that row 0 exists and each failure below comes from the broken link, not
    // from an empty list.
    m_objects = {feature(kWreck, {})};
    hazards();
    EmptyScene empty;
    struct Case {
        bool gui;
        bool scene;
        IScene* main;
        char const* line;
    };
    // Each case breaks one link: no GUI, no main scene, or a main scene without its engine scene.
    Case const cases[] = {{false, true, &m_main, "gui nullptr"},
                          {true, false, &m_main, "scene nullptr"},
                          {true, true, &empty, "sdkScene nullptr"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        m_withGui = c.gui;
        m_withScene = c.scene;
        // The sources are set again for each case so the scene lambda returns this case's main
        // scene; c is captured by reference and stays valid for the loop iteration in which the
        // lambda is used.
        m_alertModel.setHazardSources(
            {[this]() -> GroundingCheckBase* { return m_checkBase; }, [this](GroundingCheck const&) { return m_objects; },
             [this] { return m_sdk; },
             {[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
              [this, &c](QString const& name) -> IScene* { return name == "main" && m_withScene ? c.main : nullptr; }}});
        // Both highlighting and clearing must log the broken link.
        for (auto const& call : {std::function<void()>([this] { m_alertModel.highlightHazard(0); }),
                                 std::function<void()>([this] { m_alertModel.clearHighlightHazard(); })}) {
            restartCapture();
            call();
            EXPECT_TRUE(m_log->contains(4, c.line));
        }
        // The fixture's real main scene never received a highlight in any of the cases.
        EXPECT_EQ(m_main.sim().highlighted(), nullptr);
    }
}

} // namespace
