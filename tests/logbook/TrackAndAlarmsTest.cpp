// The track and alarms tables of the logbook: their cell texts, the column choice kept in the
// common data, the track and alarm symbols on the chart, the sailed distance, and the rows that
// the chart's picks select.

#include "LogbookSceneFixture.h"
#include "logbook/LogBookAlertModel.h"
#include "logbook/StandartPositionModel.h"
#include "settings/CommonData.h"

#include <QAbstractItemModelTester>

using logbooktest::LogbookSceneTest;
using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::LogBookAlertModel;
using velmora::ecs::gui::StandartPositionModel;
using velmora::ecs::settings::CommonData;

namespace trackAndAlarmsTest {

// Builds a track record with only its time and position set. A std::nullopt latitude or longitude
// gives a point without a position, which the tests below expect to be listed but neither drawn,
// measured nor picked.
LogRecordTrack trackPoint(std::int64_t time, std::optional<double> lat, std::optional<double> lon)
{
    LogRecordTrack record;
    record.time = time;
    record.latitude = lat;
    record.longitude = lon;
    return record;
}

// Builds an alarm whose category, id and text are fixed, so records differ only in time, position,
// priority and state. The defaults 'A' and 'V' read as icon code "25" and state "Raised" below.
// LogRecordAlarm::kNoPosition in both coordinates makes an alarm without a position.
LogRecordAlarm alarm(std::int64_t time, double lat, double lon, char priority = 'A', char state = 'V')
{
    LogRecordAlarm record;
    record.time = time;
    record.latitude = lat;
    record.longitude = lon;
    record.priority = priority;
    record.state = state;
    record.category = 'B';
    record.alertId = 3015;
    record.text = "Crossing safety contour";
    return record;
}

class TrackTableTest : public LogbookSceneTest {
protected:
    void SetUp() override
    {
        LogbookSceneTest::SetUp();
        // The app is pointed at this test's simulated SDK before the model is built, and TearDown
        // points it away only after the model is gone.
        App::GetInstance()->setSdkManager(m_sdk.manager());
        // The model keeps its column choice in m_common, so a second model built on the same data
        // sees that choice.
        m_model = std::make_unique<StandartPositionModel>(&m_common, nullptr, sceneAccess());
        // The tester watches every signal the model emits for the whole test and fails on breaches
        // of the Qt item-model rules.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get());
    }
    void TearDown() override
    {
        // The tester holds a pointer to the model, so it is destroyed first.
        m_tester.reset();
        m_model.reset();
        App::GetInstance()->setSdkManager({});
        LogbookSceneTest::TearDown();
    }
    // Three points a minute apart of which the middle one has no longitude.
    void seedGap()
    {
        // Rows are listed newest first, so the point without a longitude lands in row 1, between
        // the two positioned points.
        ASSERT_TRUE(m_store->insertTrack({trackPoint(kDay + 60'000, 60.10, 4.80), trackPoint(kDay + 120'000, 60.11, std::nullopt),
                                          trackPoint(kDay + 180'000, 60.12, 4.82)}));
    }
    double distance()
    {
        // The spy is set up before the call, so an emission made during the call is caught too.
        QSignalSpy calculated(m_model.get(), &StandartPositionModel::trackDistanceCalculated);
        // The call only reports that the calculation started. The value arrives through
        // trackDistanceCalculated, and waitFor polls until exactly one emission.
        EXPECT_TRUE(m_model->calculateTrackDistance());
        EXPECT_TRUE(waitFor([&] { return calculated.count() == 1; }, "the distance"));
        // Gives -1 when no signal came, so the caller's comparison fails instead of reading an
        // empty spy.
        return calculated.isEmpty() ? -1 : calculated.first().first().toDouble();
    }

    testsupport::TempDir m_dir;
    // Declared after m_dir, so the temporary directory exists before the common data is rooted in
    // it. The path is passed with a trailing slash.
    CommonData m_common{m_dir.path() + "/", nullptr};
    sim::SimSdkWrapper m_sdk;
    std::unique_ptr<StandartPositionModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};


TEST_F(TrackTableTest, CellTextsAsTheOfficerReadsThem)
{
    // 14 hours after kDay. The time cell below reads 14:00:00 even with an offset of -90 minutes,
    // so it shows the stored time, not a shifted one.
    LogRecordTrack record = trackPoint(kDay + 14 * 3'600'000, 60.5, std::nullopt);
    record.sog = 5.0;
    record.stw = std::nullopt;
    record.hdg = 123.45;
    record.bladeRotation = 12;
    record.gnssMode = 'X';
    record.timeZoneOffset = -90;
    auto const cell = [&](int role) { return StandartPositionModel::cellText(record, role); };
    EXPECT_EQ(cell(StandartPositionModel::LonRole).toString(), "N/D");
    EXPECT_NE(cell(StandartPositionModel::LatRole).toString(), "N/D");
    // The stored 5.0 reads 9.7: the cell scales by about 1.944 (the metres-a-second to knots
    // factor, 5 × 1.944 = 9.72) and keeps one decimal.
    EXPECT_EQ(cell(StandartPositionModel::SpeedRole).toString(), "9.7");
    // A missing speed through water gives the number -1, not the text "N/D" that other missing
    // values get.
    EXPECT_EQ(cell(StandartPositionModel::StwRole), QVariant(-1));
    // One decimal with a degree sign: 123.45 reads 123.5°.
    EXPECT_EQ(cell(StandartPositionModel::HdgRole).toString(), "123.5°");
    // Revolutions a minute, under a title that names them: no degree sign.
    EXPECT_EQ(cell(StandartPositionModel::BladeRotationRole).toString(), "12.0");
    // Courses and headings read within 0-360; a blade angle is not a bearing.
    record.hdg = -6.3;
    record.cog = 360.0;
    record.bladeRotation = -12;
    // -6.3 wraps by adding 360 and reads 353.7°.
    EXPECT_EQ(cell(StandartPositionModel::HdgRole).toString(), "353.7°");
    // 360 wraps to 0.0. The course cell carries no degree sign.
    EXPECT_EQ(cell(StandartPositionModel::CogRole).toString(), "0.0");
    EXPECT_EQ(cell(StandartPositionModel::BladeRotationRole).toString(), "-12.0");
    // No reversal was set, so the cell reads "N/D".
    EXPECT_EQ(cell(StandartPositionModel::BladeReversalRole).toString(), "N/D");
    // 'X' is not a known mode and gives an empty text, unlike '0', which gives "N/D" below.
    EXPECT_EQ(cell(StandartPositionModel::NavModeRole).toString(), "");
    // -90 minutes is written as signed hours and minutes.
    EXPECT_EQ(cell(StandartPositionModel::TimeZoneRole).toString(), "-01:30");
    EXPECT_EQ(cell(StandartPositionModel::TimeRole).toString(), "14:00:00");
    EXPECT_EQ(cell(StandartPositionModel::DateRole).toString(), "05.03.2024");
    EXPECT_EQ(cell(StandartPositionModel::CrcRole).toString(), "N/D");
    record.timeZoneOffset = 0;
    // A zero offset carries no sign.
    EXPECT_EQ(cell(StandartPositionModel::TimeZoneRole).toString(), "00:00");
    // Mode letters are case-sensitive: 'e' and 'E' read differently.
    for (auto [mode, text] : {std::pair{'0', "N/D"}, {'e', "Estimated"}, {'V', "Not valid"}, {'E', "Dead Reckoning"}}) {
        record.gnssMode = mode;
        EXPECT_EQ(cell(StandartPositionModel::NavModeRole).toString(), text);
    }
}

TEST_F(TrackTableTest, PointsWithoutAPositionAreNeitherMeasuredNorPicked)
{
    seedGap();
    refreshed(*m_model);
    // The point without a position still takes a row.
    ASSERT_EQ(m_model->rowCount(), 3);
    // Newest first: 4.82, the gap, 4.80. A gap is not bridged.
    EXPECT_DOUBLE_EQ(distance(), 0.0);

    QSignalSpy selected(m_model.get(), &StandartPositionModel::selectRow);
    // Index 1 is the point without a position and selects nothing. Index 2, the oldest point,
    // selects row 2.
    m_model->highlightTrackPoint(1);
    m_model->highlightTrackPoint(2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().toInt(), 2);
}

TEST_F(TrackTableTest, DistanceAddsTheLegsBetweenPositionedNeighbours)
{
    ASSERT_TRUE(m_store->insertTrack({trackPoint(kDay + 60'000, 60.0, 5.0), trackPoint(kDay + 120'000, 60.1, 5.0),
                                      trackPoint(kDay + 180'000, 60.2, 5.0)}));
    refreshed(*m_model);
    // Two legs of a tenth of a degree of latitude: about 6 NM each.
    EXPECT_NEAR(distance(), 12.03, 0.01);
}

TEST_F(TrackTableTest, ShowingAnEmptyListChangesNothing)
{
    refreshed(*m_model);
    // Showing an empty list is refused: visibility stays off and the model never turns busy.
    m_model->setObjectsVisibility(true);
    EXPECT_FALSE(m_model->isObjectsVisible());
    EXPECT_FALSE(m_model->isBusy());
    // The track layer was never asked to draw.
    EXPECT_TRUE(trackLayer().journal().calls("setTrack").empty());
}

TEST_F(TrackTableTest, TheTrackIsDrawnWithTimeMarksAndUntickingThemHidesIt)
{
    // The time-mark choice is stored as a visibility column and made before the points exist, so
    // the first drawing already carries it.
    m_model->setVisibilityColumn("cbTimeMarks", true);
    seedGap();
    refreshed(*m_model);
    afterWorkers(*m_model, [&] { m_model->setObjectsVisibility(true); });
    EXPECT_TRUE(m_model->isObjectsVisible());
    // Only the two positioned points are drawn.
    EXPECT_EQ(trackLayer().points().size(), 2u);
    EXPECT_TRUE(trackLayer().timeMarks());

    // Unticking time marks while the track is shown hides the whole track and empties the layer,
    // not just the marks.
    afterWorkers(*m_model, [&] { m_model->setVisibilityColumn("cbTimeMarks", false); });
    EXPECT_FALSE(m_model->isObjectsVisible());
    EXPECT_TRUE(trackLayer().points().empty());
}

TEST_F(TrackTableTest, ShowOnEncBringsTheTrackIntoViewInItsOwnColour)
{
    seedGap();
    refreshed(*m_model);
    afterWorkers(*m_model, [&] { m_model->setObjectsVisibility(true); });
    // Centred between the positioned points (60.10, 4.80) and (60.12, 4.82).
    auto const centres = m_main.sim().journal().calls("setCenter");
    // Exactly one centring happens per showing.
    ASSERT_EQ(centres.size(), 1u);
    QGeoCoordinate const centre = centres[0].first.value<QGeoCoordinate>();
    EXPECT_NEAR(centre.latitude(), 60.11, 1e-9);
    EXPECT_NEAR(centre.longitude(), 4.81, 1e-9);
    // The logbook track layer is drawn with the track stroke.
    EXPECT_EQ(m_main.sim().layerDrawings()[sim::SimSdkScene::kLogbookTrackLayer].stroke,
              sim::LayerDrawing::Stroke::Track);
}

TEST_F(TrackTableTest, TheColumnChoiceSurvivesARestart)
{
    // Defaults: time marks are off and the HDOP column is on.
    EXPECT_FALSE(m_model->timeMarks());
    EXPECT_TRUE(m_model->visibilityColumns().value("cbHDOP").toBool());
    m_model->setVisibilityColumn("cbHDOP", false);
    m_model->setVisibilityColumn("cbTimeMarks", true);
    // A new model on the same common data stands for a restart and reads back both changes.
    StandartPositionModel restarted(&m_common, nullptr, sceneAccess());
    EXPECT_FALSE(restarted.visibilityColumns().value("cbHDOP").toBool());
    // A column that was never changed keeps its default.
    EXPECT_TRUE(restarted.visibilityColumns().value("cbNavMode").toBool());
    EXPECT_TRUE(restarted.timeMarks());
    // Without common data the defaults hold and nothing stored is read.
    StandartPositionModel withoutStore(nullptr, nullptr, sceneAccess());
    EXPECT_TRUE(withoutStore.visibilityColumns().value("cbHDOP").toBool());
    EXPECT_FALSE(withoutStore.timeMarks());
}


class AlarmsTableTest : public LogbookSceneTest {
protected:
    void SetUp() override
    {
        LogbookSceneTest::SetUp();
        // The alarm model gets no common data.
        m_model = std::make_unique<LogBookAlertModel>(nullptr, sceneAccess());
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get());
    }
    void TearDown() override
    {
        m_tester.reset();
        m_model.reset();
        LogbookSceneTest::TearDown();
    }
    std::unique_ptr<LogBookAlertModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};


TEST_F(AlarmsTableTest, IconCodes)
{
    struct Case {
        char priority;
        char state;
        char const* code;
    };
    // Each code is a priority digit followed by a state digit, and an unknown priority or state
    // drops its digit. For example, 'A','V' gives "25", 'Z','S' gives "4", 'A' with state 0 gives
    // "2", and 'Z','Q' gives an empty code.
    Case const cases[] = {{'A', 'V', "25"}, {'C', 'N', "00"}, {'C', 'S', "04"}, {'W', 'O', "11"}, {'W', 'U', "13"},
                          {'A', 'A', "22"}, {'E', 'N', "30"}, {'W', 'Q', "1"},  {'Z', 'O', "1"},  {'Z', 'S', "4"},
                          {'Z', 'Q', ""},   {'A', 0, "2"}};
    for (Case const& c : cases)
        EXPECT_EQ(LogBookAlertModel::iconCode(c.priority, c.state), c.code) << c.priority << c.state;
}

TEST_F(AlarmsTableTest, EachRecordSaysWhatChanged)
{
    struct Case {
        char state;
        char const* text;
    };
    // States outside the known six, such as 'Q' or 0, give an empty text.
    Case const cases[] = {{'V', "Raised"},    {'A', "Acknowledged"}, {'S', "Silenced"},
                          {'U', "Rectified"}, {'N', "Ended"},        {'O', "Responsibility transferred"},
                          {'Q', ""},          {0, ""}};
    for (Case const& c : cases) {
        LogRecordAlarm record;
        record.state = c.state;
        EXPECT_EQ(LogBookAlertModel::cellText(record, LogBookAlertModel::StateRole).toString(), c.text) << c.state;
    }
}

TEST_F(AlarmsTableTest, CellTextsAndDateSections)
{
    // One hour into kDay, without a position, with the default priority and state.
    m_store->insertAlarm(alarm(kDay + 3'600'000, LogRecordAlarm::kNoPosition, LogRecordAlarm::kNoPosition));
    // A day and two hours after kDay, so this is the newer record and takes row 0.
    LogRecordAlarm second = alarm(kDay + 86'400'000 + 7'200'000, 60.1, 4.85, 'C', 'N');
    second.timeZoneOffset = -60;
    m_store->insertAlarm(second);
    refreshed(*m_model);
    ASSERT_EQ(m_model->rowCount(), 2);
    auto const cell = [&](int row, int role) { return m_model->data(m_model->index(row, 0), role).toString(); };
    // Newest first.
    EXPECT_EQ(cell(0, LogBookAlertModel::DateRole), "06.03.2024");
    EXPECT_EQ(cell(1, LogBookAlertModel::DateRole), "05.03.2024");
    // The UTC cell keeps 02:00:00 despite the -60 minute offset.
    EXPECT_EQ(cell(0, LogBookAlertModel::UtcRole), "02:00:00");
    EXPECT_EQ(cell(0, LogBookAlertModel::TimeZoneRole), "-01:00");
    // An alarm built without an offset reads as zero.
    EXPECT_EQ(cell(1, LogBookAlertModel::TimeZoneRole), "00:00");
    // kNoPosition in both coordinates reads "N/D".
    EXPECT_EQ(cell(1, LogBookAlertModel::LatRole), "N/D");
    EXPECT_EQ(cell(1, LogBookAlertModel::LonRole), "N/D");
    EXPECT_NE(cell(0, LogBookAlertModel::LatRole), "N/D");
    // The type cell holds the icon code: 'C','N' gives "00", and the defaults give "25".
    EXPECT_EQ(cell(0, LogBookAlertModel::TypeRole), "00");
    EXPECT_EQ(cell(1, LogBookAlertModel::TypeRole), "25");
    EXPECT_EQ(cell(1, LogBookAlertModel::CategoryRole), "B");
    // The id comes back as a number, not as text.
    EXPECT_EQ(m_model->data(m_model->index(1, 0), LogBookAlertModel::IdRole), QVariant(3015));
    EXPECT_EQ(cell(1, LogBookAlertModel::DescrRole), "Crossing safety contour");
}

TEST_F(AlarmsTableTest, ShowOnEncWithAnEmptyTableDoesNothing)
{
    refreshed(*m_model);
    QSignalSpy busy(m_model.get(), &LogBookAlertModel::busyChanged);
    m_model->setObjectsVisibility(true);
    // Lets queued emissions land before the spy is checked for silence.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_model->isObjectsVisible());
    EXPECT_TRUE(busy.isEmpty());
    EXPECT_TRUE(alertsLayer().journal().calls("setAlarms").empty());
}

TEST_F(AlarmsTableTest, PicksSelectRowsAndCentringNeedsAPosition)
{
    m_store->insertAlarm(alarm(kDay + 3'600'000, LogRecordAlarm::kNoPosition, LogRecordAlarm::kNoPosition));
    m_store->insertAlarm(alarm(kDay + 7'200'000, 60.1, 4.85));
    refreshed(*m_model);
    QSignalSpy selected(m_model.get(), &LogBookAlertModel::selectRow);
    // 2 is past the two rows, and 0xFFFFFFFF and 0x80000001 name no row either. Only 0x100000001
    // picks one.
    for (quint64 index : {quint64(2), quint64(0xFFFFFFFFull), quint64(0x80000001ull), quint64(0x100000001ull)})
        m_model->highlightAlert(index);
    ASSERT_EQ(selected.count(), 1); // the last: its lower 32 bits read 1
    EXPECT_EQ(selected.first().first().toInt(), 1);

    // Row 0 holds the positioned alarm, but its symbol is not shown yet.
    m_model->centerByAlarm(0); // hidden: nothing
    EXPECT_EQ(centrings(), 0u);
    afterWorkers(*m_model, [&] { m_model->setObjectsVisibility(true); });
    // Only the alarm with a position gets a symbol, keyed by its row, 0.
    ASSERT_EQ(alertsLayer().symbols().size(), 1u);
    EXPECT_EQ(alertsLayer().symbols()[0].first, 0);
    m_model->centerByAlarm(1); // no position
    EXPECT_EQ(centrings(), 0u);
    // Now that it is shown and positioned, the alarm is centred once.
    m_model->centerByAlarm(0);
    EXPECT_EQ(centrings(), 1u);

    // A refresh while they are shown switches them off.
    afterWorkers(*m_model, [&] { refreshed(*m_model); });
    EXPECT_FALSE(m_model->isObjectsVisible());
    EXPECT_TRUE(alertsLayer().symbols().empty());
}

} // namespace trackAndAlarmsTest
