/*
 * Checks which engine calls each setting key sends to the main and overview test scenes when the
 * key is set without saving. apply notes the journal length of both scenes, sets the key and
 * returns only the calls added since then. callsSince turns these calls into Call records, which
 * expectCalls compares field by field. A table maps the plain keys to a parameter number and says
 * whether the overview receives it too. Further tests cover keys that send nothing, keys with
 * their own calls, the event marks layer, the ASM mask, the viewing dates, the fixed-scale message
 * and a missing main scene.
 */
#include "ChartFixture.h"

#include <QDate>

namespace {

// Only the fields the tests compare: the operation name and its two arguments.
struct Call {
    std::string operation;
    QVariant first;
    QVariant second;
};

// The calls journaled since `from`, as comparable records.
std::vector<Call> callsSince(std::vector<sim::EngineCall> const& calls, std::size_t from)
{
    std::vector<Call> result;
    for (std::size_t i = from; i < calls.size(); ++i)
        result.push_back({calls[i].operation, calls[i].first, calls[i].second});
    return result;
}

void expectCalls(std::vector<Call> const& actual, std::vector<Call> const& expected,
                 std::string const& what)
{
    // ASSERT_EQ returns from this helper when the sizes differ, so the loop never indexes past the
    // end of `actual`.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].operation, expected[i].operation) << what << " call " << i;
        EXPECT_EQ(actual[i].first, expected[i].first) << what << " call " << i;
        EXPECT_EQ(actual[i].second, expected[i].second) << what << " call " << i;
    }
}

class ChartSceneUpdateTest : public ChartFixture {
protected:
    // Sets the key without saving and answers the calls each scene received for it.
    std::pair<std::vector<Call>, std::vector<Call>> apply(ChartSettings::E_ChartSettings key,
                                                          QVariant const& value)
    {
        // Starting points are taken before the call, so calls from the fixture set-up or from
        // earlier settings are not counted.
        std::size_t const mainFrom = mainCalls().size();
        std::size_t const overviewFrom = overviewCalls().size();
        m_settings->setSetting(key, value, false);
        return {callsSince(mainCalls(), mainFrom), callsSince(overviewCalls(), overviewFrom)};
    }
};

// One plain key: the engine parameter it sets, and whether the overview scene receives the same
// setProperty.
struct ParameterRow {
    ChartSettings::E_ChartSettings key;
    int parameter;
    bool overviewToo;
};

// Every key here becomes exactly one setProperty with its own parameter; rows with overviewToo
// false reach the main scene only.
ParameterRow const kParameters[] = {
    {ChartSettings::SHALLOW_CONTOUR, 0, true},
    {ChartSettings::SAFETY_CONTOUR, 2, false},
    {ChartSettings::DEEP_CONTOUR, 1, true},
    {ChartSettings::SAFETY_DEPTH, 3, false},
    {ChartSettings::COLOR_MODE, 7, true},
    {ChartSettings::SYMBOL_SIZE, 9, true},
    {ChartSettings::SYMBOLIZED_BOUNDARIES, 6, true},
    {ChartSettings::PAPER_CHART_SYMBOLS, 5, true},
    {ChartSettings::DANGER_SYMBOL, 31, false},
    {ChartSettings::SCAMIN, 16, true},
    {ChartSettings::FULL_LIGHT_LINES, 13, false},
    {ChartSettings::SHALLOW_PATTERN, 4, false},
    {ChartSettings::LAT_LON_GRID, 18, false},
    {ChartSettings::DONT_USE_AIO_HATCHES, 62, false},
    {ChartSettings::NATIONAL_LANGUAGE, 48, false},
    {ChartSettings::DANGER_IN_SHALLOW_WATERS, 10, false},
    {ChartSettings::SAFE_HAZARDS_SHOWN, 34, false},
    {ChartSettings::SAFE_DEPTHS_SHOWN, 35, false},
    {ChartSettings::USE_PERIODIC_ATTRIBUTES, 15, false},
    {ChartSettings::HIGHLIGHT_DATE_DEPENDENT_OBJECTS, 47, false},
    {ChartSettings::OWNSHIP_PAST_TRACK, 1006, false},
    {ChartSettings::OWNSHIP_PAST_TRACK_LENGTH, 1010, false},
    {ChartSettings::OWNSHIP_PAST_TRACK_TIME_LABELS, 1007, false},
    {ChartSettings::OWNSHIP_PAST_TRACK_TIME_LABELS_STEP, 1008, false},
    {ChartSettings::OWNSHIP_VELOCITY_VECTOR_OVER_GROUND, 1001, false},
    {ChartSettings::OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER, 1002, false},
    {ChartSettings::OWNSHIP_PATH_PREDICTOR, 1005, false},
    {ChartSettings::OWNSHIP_TRUE_SCALE_OUTLINE, 1000, false},
    {ChartSettings::OWNSHIP_HDG_LINE, 1033, false},
    {ChartSettings::OWNSHIP_AUX_HDG_LINE, 1068, false},
    {ChartSettings::AIS_TRUE_SCALE_OUTLINE, 3003, false},
    {ChartSettings::AIS_MMSI_LABEL, 3014, false},
    {ChartSettings::AIS_PATH_PREDICTOR, 3010, false},
    {ChartSettings::AIS_DATA_LABEL, 3015, false},
    {ChartSettings::AIS_PAST_TRACK, 3011, false},
    {ChartSettings::AIS_PAST_TRACK_LENGTH, 3013, false},
    {ChartSettings::AIS_PAST_TRACK_INTERVAL, 3012, false},
    {ChartSettings::AIS_VELOCITY_VECTOR_OVER_GROUND, 3006, false},
    {ChartSettings::AIS_RELATIVE_VECTOR, 3036, false},
    {ChartSettings::AIS_FILTER_ENABLED, 3034, false},
    {ChartSettings::AIS_FILTER_VISIBILITY_BY_RANGE, 3030, false},
    {ChartSettings::AIS_FILTER_VISIBLE_RADIUS, 3031, false},
    {ChartSettings::AIS_SHOW_ACTIVATION_MARK, 3001, false},
    {ChartSettings::AIS_SHOW_DANGER_MARK, 3002, false},
    {ChartSettings::AIS_SHOW_SLEEPING_TARGETS, 3022, false},
    {ChartSettings::AIS_SHOW_BASE_STATION, 3016, false},
    {ChartSettings::AIS_SHOW_SAR_AIR, 3017, false},
    {ChartSettings::AIS_SHOW_SART, 3018, false},
    {ChartSettings::AIS_SHOW_REAL_ATONS, 3019, false},
    {ChartSettings::AIS_SHOW_VIRT_ATONS, 3020, false},
    {ChartSettings::AIS_SHOW_SYNTHETIC_TARGETS, 3039, false},
    {ChartSettings::AIS_SHOW_A_CLASS_TARGETS, 3024, false},
    {ChartSettings::AIS_SHOW_B_CLASS_TARGETS, 3025, false},
    {ChartSettings::ARPA_PAST_TRACK, 2004, false},
    {ChartSettings::ARPA_PAST_TRACK_INTERVAL, 2005, false},
    {ChartSettings::ARPA_PAST_TRACK_LENGTH, 2006, false},
    {ChartSettings::ARPA_VELOCITY_VECTOR_OVER_GROUND, 2000, false},
    {ChartSettings::ARPA_RELATIVE_VECTOR, 2012, false},
    {ChartSettings::ARPA_ASSOCIATED_AS_AIS, 2007, false},
};

TEST_F(ChartSceneUpdateTest, EveryTableKeySetsItsParameterOnItsScenesWithTheValueAsGiven)
{
    for (auto const& row : kParameters) {
        std::string const name = ChartSettings::keyName(row.key).toStdString();
        // Values keep their type: a double as from the file, a bool as from a view.
        for (QVariant const& value : {QVariant(12.5), QVariant(true)}) {
            // For example, SHALLOW_CONTOUR set to 12.5 gives setProperty(0, 12.5) on both scenes.
            // SAFETY_CONTOUR gives setProperty(2, 12.5) on the main scene only.
            auto const [main, overview] = apply(row.key, value);
            expectCalls(main, {{"setProperty", row.parameter, value}}, name + " main");
            std::vector<Call> expectedOverview;
            if (row.overviewToo)
                expectedOverview.push_back({"setProperty", row.parameter, value});
            expectCalls(overview, expectedOverview, name + " overview");
        }
    }
}

TEST_F(ChartSceneUpdateTest, KeysKeptForOtherComponentsLeaveTheScenesAlone)
{
    // These keys are stored for other parts of the program; setting them, even to 99, sends no
    // call to either scene.
    for (auto key : {ChartSettings::SAFETY_DEPTH_INITIALIZED, ChartSettings::SCAMAX,
                     ChartSettings::CHART_OBJECTS_CURRENT_PRESET,
                     ChartSettings::AIS_VELOCITY_VECTOR_LENGTH,
                     ChartSettings::AIS_VELOCITY_VECTOR_TIME_MARK_STEP,
                     ChartSettings::AIS_SHOW_ACTIVATED_TARGETS,
                     ChartSettings::ARPA_VELOCITY_VECTOR_LENGTH,
                     ChartSettings::ARPA_VELOCITY_VECTOR_TIME_MARK_STEP}) {
        auto const [main, overview] = apply(key, 99);
        std::string const name = ChartSettings::keyName(key).toStdString();
        expectCalls(main, {}, name);
        expectCalls(overview, {}, name);
    }
}

TEST_F(ChartSceneUpdateTest, SpecialKeysMakeTheirOwnCalls)
{
    struct Case {
        ChartSettings::E_ChartSettings key;
        QVariant value;
        std::vector<Call> main;
        std::vector<Call> overview;
    };
    // One length or time-mark step fans out to three parameters on the main scene in a fixed
    // order. PORTRAYAL_STYLE is an option on both scenes, and FIX_CHART_SCALE is option 2 on the
    // main scene only.
    Case const cases[] = {
        {ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH,
         480,
         {{"setProperty", 1003, 480}, {"setProperty", 3007, 480}, {"setProperty", 2001, 480}},
         {}},
        {ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP,
         30.0,
         {{"setProperty", 1004, 30.0}, {"setProperty", 3009, 30.0}, {"setProperty", 2003, 30.0}},
         {}},
        {ChartSettings::PORTRAYAL_STYLE, 1, {{"setOption", 5, 1}}, {{"setOption", 5, 1}}},
        {ChartSettings::FIX_CHART_SCALE, 50000.0, {{"setOption", 2, 50000.0}}, {}},
    };
    for (auto const& c : cases) {
        auto const [main, overview] = apply(c.key, c.value);
        std::string const name = ChartSettings::keyName(c.key).toStdString();
        expectCalls(main, c.main, name + " main");
        expectCalls(overview, c.overview, name + " overview");
    }
}

TEST_F(ChartSceneUpdateTest, EventMarksLayerIsShownOrHiddenOnTheMainSceneOnly)
{
    int const eventMarks = 7;
    // Both scenes get the layer, so the test can check that the overview's layer stays visible.
    for (TestScene* scene : {m_main.get(), m_overview.get()})
        ASSERT_TRUE(scene->sim().createCustomLayer(eventMarks));
    auto const visible = [eventMarks](TestScene& scene) {
        return scene.sim().layerDrawings().at(eventMarks).visible;
    };
    m_settings->setSetting(ChartSettings::EVENTS, false, false);
    EXPECT_FALSE(visible(*m_main));
    EXPECT_TRUE(visible(*m_overview));
    // 1.0 counts as true and shows the main layer again.
    m_settings->setSetting(ChartSettings::EVENTS, 1.0, false);
    EXPECT_TRUE(visible(*m_main));
}

TEST_F(ChartSceneUpdateTest, AsmMaskCombinesTheShownMessageKinds)
{
    // Turns on every sub-key from TidalWindow through SignalStation before the overall switch is
    // set.
    for (int key = ChartSettings::AIS_SHOW_ASM_TidalWindow;
         key <= ChartSettings::AIS_SHOW_ASM_SignalStation; ++key)
        m_settings->setSetting(static_cast<ChartSettings::E_ChartSettings>(key), true, false);
    // Reads the mask as the second argument of the main scene's last call.
    auto const lastMask = [this] { return mainCalls().back().second.toUInt(); };

    // The overall switch sends parameter 3038; with every sub-key on, the mask is 0x7FF.
    EXPECT_EQ(apply(ChartSettings::AIS_SHOW_ASM, true).first.back().first, QVariant(3038));
    EXPECT_EQ(lastMask(), 0x7FFu);

    m_settings->setSetting(ChartSettings::AIS_SHOW_ASM, false, false);
    // Turning the overall switch off sends a zero mask.
    EXPECT_EQ(lastMask(), 0u);
    // With the layers off as a whole, every sub-key change sends an empty mask.
    m_settings->setSetting(ChartSettings::AIS_SHOW_ASM_Wind, true, false);
    EXPECT_EQ(lastMask(), 0u);

    // Clears every sub-key, so the next mask holds only the kinds that are set after this.
    for (int key = ChartSettings::AIS_SHOW_ASM_TidalWindow;
         key <= ChartSettings::AIS_SHOW_ASM_SignalStation; ++key)
        m_settings->setSetting(static_cast<ChartSettings::E_ChartSettings>(key), false, false);
    m_settings->setSetting(ChartSettings::AIS_SHOW_ASM_Wind, true, false);
    // 1.0 counts as on, so both Wind and Routing add their bits to the mask.
    m_settings->setSetting(ChartSettings::AIS_SHOW_ASM_Routing, 1.0, false);
    auto const [main, overview] = apply(ChartSettings::AIS_SHOW_ASM, true);
    // Only the bits of the two sub-keys that are on remain, giving 0x208, and only the main scene
    // gets it.
    expectCalls(main, {{"setProperty", 3038, 0x208u}}, "mask");
    expectCalls(overview, {}, "overview");
}

TEST_F(ChartSceneUpdateTest, ViewingDatesFollowTheViewType)
{
    struct Case {
        QVariant viewType;
        QString viewing, start, end;
        QVariant first, last;
    };
    // View type 0 sends 0 for both dates, whatever the strings say. Type 1 sends the viewing date,
    // in dd.MM.yyyy, for both ends. Type 2 sends the start and end dates. A string that is empty
    // or cannot be parsed becomes an invalid QDate.
    Case const cases[] = {
        {0, "05.03.2024", "", "", 0, 0},
        {0.0, "", "", "", 0, 0},
        {1, "05.03.2024", "", "", QDate(2024, 3, 5), QDate(2024, 3, 5)},
        {1.0, "5 March", "", "", QDate(), QDate()},
        {2, "", "", "31.12.2024", QDate(), QDate(2024, 12, 31)},
        {2, "", "01.01.2024", "31.12.2024", QDate(2024, 1, 1), QDate(2024, 12, 31)},
    };
    for (auto const& c : cases) {
        // The dates are set before apply, so apply counts only the calls caused by the view type
        // change.
        m_settings->setSetting(ChartSettings::CHART_OBJECTS_VIEWING_DATE, c.viewing, false);
        m_settings->setSetting(ChartSettings::CHART_OBJECTS_START_VIEWING_DATE, c.start, false);
        m_settings->setSetting(ChartSettings::CHART_OBJECTS_END_VIEWING_DATE, c.end, false);
        // The int and double forms of the same view type must behave alike.
        auto const [main, overview] = apply(ChartSettings::CHART_OBJECTS_VIEW_TYPE, c.viewType);
        std::string const what = c.viewType.toString().toStdString() + " " + c.viewing.toStdString() +
                                 " " + c.start.toStdString();
        expectCalls(main, {{"setProperty", 22, c.first}, {"setProperty", 23, c.last}}, what);
        expectCalls(overview, {}, what);
    }
}

TEST_F(ChartSceneUpdateTest, FixedScaleShowsAndRemovesThePermanentMessage)
{
    struct Case {
        QVariant value;
        QString message; // empty: no message
    };
    // A whole-number scale is shown without decimals and a fractional one keeps them. 0 and an
    // invalid QVariant remove the message, and the invalid value still reaches setOption as 0.0.
    Case const cases[] = {
        {25000, "Chart scale fix is enabled. Scale: 1:25000"},
        {1234567.0, "Chart scale fix is enabled. Scale: 1:1234567"},
        {0.0, ""},
        {2500.5, "Chart scale fix is enabled. Scale: 1:2500.5"},
        {QVariant(), ""},
    };
    for (auto const& c : cases) {
        m_settings->setSetting(ChartSettings::FIX_CHART_SCALE, c.value, false);
        EXPECT_EQ(mainCalls().back().operation, "setOption");
        EXPECT_EQ(mainCalls().back().second, QVariant(c.value.toDouble()));
        if (c.message.isEmpty())
            EXPECT_TRUE(m_gui.permanentMessages().isEmpty()) << c.value.toString().toStdString();
        else
            EXPECT_EQ(m_gui.permanentMessages().value("fixScale"), c.message);
    }
}

// A scene whose setOption always reports failure.
class RefusingScene : public sim::SimSdkScene {
public:
    bool setOption(int, QVariant const&) override { return false; }
};

TEST_F(ChartSceneUpdateTest, FixedScaleRefusedByTheSceneLeavesTheMessageAsItWas)
{
    m_settings->setSetting(ChartSettings::FIX_CHART_SCALE, 25000, false);
    // The main scene is swapped after 25000 was applied, so the refused change to 0 must leave the
    // earlier message in place.
    m_main = std::make_unique<TestScene>(std::make_unique<RefusingScene>());
    m_settings->setSetting(ChartSettings::FIX_CHART_SCALE, 0, false);
    EXPECT_EQ(m_gui.permanentMessages().value("fixScale"),
              "Chart scale fix is enabled. Scale: 1:25000");
}

TEST_F(ChartSceneUpdateTest, MissingMainSceneSkipsBothScenesWithALogLine)
{
    // Without the main scene, the overview receives nothing either, and a level 4 line is logged.
    m_main.reset();
    auto const overviewBefore = overviewCalls().size();
    m_settings->setSetting(ChartSettings::SHALLOW_CONTOUR, 2.0, false);
    EXPECT_EQ(overviewCalls().size(), overviewBefore);
    EXPECT_TRUE(m_logger->contains(4, "sdkScene()  scene is nullptr"));

    // With the GUI also off, the logged reason becomes the missing GUI.
    m_withGui = false;
    m_settings->setSetting(ChartSettings::PORTRAYAL_STYLE, 1, false);
    EXPECT_EQ(overviewCalls().size(), overviewBefore);
    EXPECT_TRUE(m_logger->contains(4, "gui is nullptr"));
}

} // namespace
