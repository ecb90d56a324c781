// Settings snapshots for the logbook: when they are written, what they hold, and how a
// refusing or missing logbook is handled. The daily timing runs on a controllable clock.

#include "LoggedTest.h"
#include "SimChartEngine.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "logbook/LogbookSettingsModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"
#include "settings/Settings.h"
#include "logbook/SettingsRecords.h"
#include "voyage/UKCManager.h"

#include <velmora/routes/RouteRecords.h>

#include <QDir>
#include <QSignalSpy>
#include <QTimeZone>

using namespace velmora::ecs::settings;

namespace settingsRecordsTest {

// The settings are loaded before the records are attached. The clock is fixed at 2026-06-01 12:00
// and there is no main scene. The sources are the UKC manager (left out when m_withUkc is false),
// a route that is null until a test sets it, the sensors model and the radar model.
class SettingsRecordsTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_owner = makeOwner();
        ASSERT_TRUE(m_owner->loadSettings());
        // The composition root creates the records as a child of the settings owner.
        m_records = new SettingsRecords(m_owner.get());
        // Registering the records with the owner is what lets setting changes reach them.
        m_owner->setRecords(m_records);
        m_records->setClock([this] { return m_now; });
        m_records->setMainScene([] { return nullptr; });
        m_records->setSources({[this] { return m_withUkc ? &m_ukc : nullptr; }, [this] { return m_route; },
                               [this] { return &m_sensors; }, [this] { return &m_radar; }});
        app()->setLogBook(m_logBook);
    }
    void TearDown() override
    {
        // The logbook is cleared from the App first. Resetting the owner then deletes the records,
        // its child, so m_records must not be used afterwards.
        app()->setLogBook({});
        m_owner.reset();
        LoggedTest::TearDown();
    }
    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }

    // The timeout is invoked directly, and the assert makes sure the timer really was pending.
    static void fire(QTimer const& timer)
    {
        ASSERT_TRUE(timer.isActive());
        QMetaObject::invokeMethod(const_cast<QTimer*>(&timer), "timeout");
    }
    std::vector<LogRecordSettings> records() const { return m_logBook->settingsRecords(); }
    std::vector<int> recordTypes() const
    {
        std::vector<int> types;
        for (auto const& record : records())
            types.push_back(record.recordType);
        return types;
    }
    // Fills a record from the current settings without writing anything to the logbook.
    LogRecordSettings snapshot()
    {
        LogRecordSettings record;
        m_records->getCurrentSettings(&record);
        return record;
    }

    std::unique_ptr<Settings> m_owner;
    SettingsRecords* m_records = nullptr;
    std::shared_ptr<sim::SimLogBook> m_logBook = std::make_shared<sim::SimLogBook>();
    QDateTime m_now{QDate(2026, 6, 1), QTime(12, 0)};
    velmora::ecs::UKCManager m_ukc{nullptr};
    bool m_withUkc = true;
    std::shared_ptr<Route> m_route;
    velmora::ecs::gui::SensorsListModel m_sensors;
    velmora::ecs::gui::RadarSensorSettingsModel m_radar;
};

// A change before onStartup starts no timer. onStartup then writes exactly one type-4 record and
// logs it.
TEST_F(SettingsRecordsTest, ChangesCountOnlyFromTheStartUpRecordOn)
{
    m_owner->ecsSettings()->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 1, false);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());

    m_records->onStartup();
    EXPECT_EQ(recordTypes(), std::vector<int>{4});
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "Actual settings written"));
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
}

// Each palette change restarts the 5 s timer, so more than 4 s remain after every change. The
// three changes give one type-5 record holding the last palette, 0.
TEST_F(SettingsRecordsTest, ABurstOfPaletteChangesGivesOneChangedRecord)
{
    m_records->onStartup();
    for (int palette : {1, 2, 0}) {
        m_owner->ecsSettings()->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, palette, false);
        EXPECT_TRUE(m_records->settingsChangedTimer().isActive());
        EXPECT_EQ(m_records->settingsChangedTimer().interval(), 5000);
        EXPECT_GT(m_records->settingsChangedTimer().remainingTime(), 4000) << "restarted by palette " << palette;
    }
    EXPECT_EQ(recordTypes(), std::vector<int>{4});
    fire(m_records->settingsChangedTimer());
    EXPECT_EQ(recordTypes(), (std::vector<int>{4, 5}));
    EXPECT_EQ(records().back().palette, 0);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
}

// Language and turn radius are not watched, while the current draught is.
TEST_F(SettingsRecordsTest, WatchedAndUnwatchedKeys)
{
    m_records->onStartup();
    m_owner->ecsSettings()->setSetting(EcsSettings::SYSTEM_LANGUAGE, "de", false);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
    m_owner->vesselSettings()->setSetting(VesselSettings::TURN_RADIUS, 0.7, false);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());

    m_owner->vesselSettings()->setSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT, 6.5, false);
    EXPECT_TRUE(m_records->settingsChangedTimer().isActive());
}

// Only the "ze" value of the echo sounder in use (7) is recorded and watched. A change of another
// parameter, or of another sounder, starts no timer.
TEST_F(SettingsRecordsTest, EchoSounderParametersCountOnlyWhenTheTransducerOffsetChanges)
{
    EchoSettings* echo = m_owner->echoSettings();
    echo->setSetting(EchoSettings::CURRENT_ECHOSOUNDER, 7);
    QVariantMap parameters = EchoSettings::defaultParameters();
    parameters["ze"] = 1.25;
    echo->modifyParameters("7", parameters);
    m_records->onStartup();
    EXPECT_EQ(records().back().transducerOffsetCwl, 1.25);

    parameters["sentIndex"] = 1;
    echo->modifyParameters("7", parameters);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
    // Another echo sounder than the one in use changes nothing recorded.
    echo->modifyParameters("3", QVariantMap{{"ze", 9.0}});
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());

    parameters["ze"] = 1.5;
    echo->modifyParameters("7", parameters);
    EXPECT_TRUE(m_records->settingsChangedTimer().isActive());
    fire(m_records->settingsChangedTimer());
    EXPECT_EQ(records().back().transducerOffsetCwl, 1.5);
}

// The daily record is due 3 s after local midnight. At 23:59:58 that is 2 s + 3 s = 5000 ms, and
// at 00:00:01 it is 2000 ms. At exactly 00:00:03 it is a full day (86,400,000 ms), not 0. At 12:00
// it is 12 h + 3 s = 43,203,000 ms.
TEST_F(SettingsRecordsTest, DailyRecordThreeSecondsAfterLocalMidnight)
{
    struct Case {
        QTime now;
        int expectedMs;
    };
    for (Case const& c : {Case{QTime(23, 59, 58), 5000}, Case{QTime(0, 0, 1), 2000},
                          Case{QTime(0, 0, 3), 86400000}, Case{QTime(12, 0), 43203000}}) {
        EXPECT_EQ(SettingsRecords::msecsToDailyRecord(QDateTime(QDate(2026, 6, 1), c.now)), c.expectedMs)
            << c.now.toString().toStdString();
    }

    m_now = QDateTime(QDate(2026, 6, 1), QTime(23, 59, 58));
    // Setting the clock plans the daily timer again from the new time.
    m_records->setClock([this] { return m_now; });
    EXPECT_EQ(m_records->plannedLoggingTimer().interval(), 5000);
    m_now = QDateTime(QDate(2026, 6, 2), QTime(0, 0, 3));
    // Firing writes a type-4 record at the clock's time, with the standard time offset in minutes,
    // and arms the timer for the next 24 h.
    fire(m_records->plannedLoggingTimer());
    ASSERT_EQ(recordTypes(), std::vector<int>{4});
    EXPECT_EQ(records().back().time, m_now.toMSecsSinceEpoch());
    EXPECT_EQ(records().back().timeZoneOffset, QTimeZone::systemTimeZone().standardTimeOffset(m_now) / 60);
    EXPECT_TRUE(m_records->plannedLoggingTimer().isActive());
    EXPECT_EQ(m_records->plannedLoggingTimer().interval(), 86400000);
}

// The expectations trace the conversions. MOTION_MODE 1 records trueMotion false and 0 records
// true. RMS_FROM_SENSOR true gives 'a' and false gives 'm'. A CATZOC value is present only with
// manual input.
TEST_F(SettingsRecordsTest, RecordValuesFollowTheirSettings)
{
    EcsSettings* ecs = m_owner->ecsSettings();
    VesselSettings* vessel = m_owner->vesselSettings();
    GroundingCheckSettings* groundingCheck = m_owner->groundingCheckSettings();
    TargetsSettings* targets = m_owner->targetsSettings();

    ecs->setSetting(EcsSettings::SYSTEM_SOUND, false, false);
    ecs->setSetting(EcsSettings::MOTION_MODE, 1, false);
    ecs->setSetting(EcsSettings::CHART_ORIENTATION, 2, false);
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, true, false);
    vessel->setSetting(VesselSettings::VESSEL_CCRP_C, 3.5, false);
    groundingCheck->setSetting(GroundingCheckSettings::ALERT_USE_CATZOC_MANUAL_INPUT, false, false);
    groundingCheck->setSetting(GroundingCheckSettings::DISTANCE_LENGTH_VALUE, 2.0, false);
    groundingCheck->setSetting(GroundingCheckSettings::DISTANCE_TIME_VALUE, 2.5, false);
    targets->setSetting(TargetsSettings::AIS_AUTOACTIVATION_RADIUS, 0.5, false);
    m_owner->commonData()->setCommonData(CommonData::SCENES_SCALES, QVariantMap{{"overview", 90000.0}});

    LogRecordSettings record = snapshot();
    EXPECT_EQ(record.sound, false);
    EXPECT_EQ(record.trueMotion, false);
    EXPECT_EQ(record.orientation, 2);
    EXPECT_EQ(record.rmsInputMode, 'a');
    EXPECT_EQ(record.ccrpToPort, 3.5);
    EXPECT_EQ(record.catzocInputMode, 'a');
    EXPECT_FALSE(record.catzocValue.has_value());
    // 2.0 NM × 1.852 = 3.704 km, 2.5 min × 60 = 150 s and 0.5 NM × 1.852 = 0.926 km. A scale only
    // under "overview" records none.
    EXPECT_DOUBLE_EQ(record.hazardDetectionDistance.value_or(0), 3.704);
    EXPECT_EQ(record.hazardDetectionTime, 150);
    EXPECT_DOUBLE_EQ(record.targetActivationDistance.value_or(0), 0.926);
    EXPECT_FALSE(record.scale.has_value());
    EXPECT_FALSE(record.waterArea.has_value());
    EXPECT_EQ(record.radarImage, false);

    ecs->setSetting(EcsSettings::SYSTEM_SOUND, true, false);
    ecs->setSetting(EcsSettings::MOTION_MODE, 0, false);
    vessel->setSetting(VesselSettings::RMS_FROM_SENSOR, false, false);
    groundingCheck->setSetting(GroundingCheckSettings::ALERT_USE_CATZOC_MANUAL_INPUT, true, false);
    groundingCheck->setSetting(GroundingCheckSettings::ALERT_CATZOC_MANUAL_INPUT_VALUE, 3, false);
    m_owner->commonData()->setCommonData(CommonData::SCENES_SCALES, QVariantMap{{"main", 25000.9}});

    record = snapshot();
    EXPECT_EQ(record.sound, true);
    EXPECT_EQ(record.trueMotion, true);
    EXPECT_EQ(record.rmsInputMode, 'm');
    EXPECT_EQ(record.catzocInputMode, 'm');
    EXPECT_EQ(record.catzocValue, 3.0);
    // Only the "main" scale is taken, and 25000.9 is cut to 25000.
    EXPECT_EQ(record.scale, 25000);
}

// A refused insert logs an error and stores nothing.
TEST_F(SettingsRecordsTest, ARefusingOrMissingLogbook)
{
    m_logBook->setFailInserts(true);
    m_records->onPlannedSettingsLogging();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "Cannot write actual settings"));
    EXPECT_TRUE(records().empty());

    // With no logbook, a change writes nothing and logs nothing, and the daily timer keeps
    // running.
    app()->setLogBook({});
    auto const linesBefore = m_log->lines().size();
    m_records->onSettingsChanged();
    EXPECT_EQ(m_log->lines().size(), linesBefore);
    EXPECT_TRUE(m_records->plannedLoggingTimer().isActive());
}

TEST_F(SettingsRecordsTest, DisplayGroupsOfTheMainScene)
{
    // The stand-in scene has the engine's three categories: standard, other and texts. Switched
    // off in the first and third count as excluded, switched on in the second as added.
    sim::SimSdkScene scene;
    m_records->setMainScene([&scene] { return &scene; });
    LogRecordSettings record = snapshot();
    ASSERT_TRUE(record.groupsExcludedFromStandard.has_value());
    EXPECT_EQ(*record.groupsExcludedFromStandard,
              (std::vector<std::string>{"viewing_group.31012", "viewing_group.33010", "texts.23",
                                        "texts.50"}));
    EXPECT_EQ(record.groupsAddedToStandard, std::vector<std::string>{"viewing_group.27070"});
    EXPECT_FALSE(m_log->contains(velmora::logger::FATAL, "less than three display group trees"));

    // With fewer categories the record still takes what there is, and says so.
    std::vector<DisplayGroupsTree> trees;
    // Dropping the last tree removes the text groups from the excluded list, and a FATAL line
    // reports fewer than three trees.
    ASSERT_TRUE(scene.getDisplayGroupsTrees(trees));
    trees.pop_back();
    scene.setDisplayGroupsTrees(trees);
    record = snapshot();
    ASSERT_TRUE(record.groupsExcludedFromStandard.has_value());
    EXPECT_EQ(*record.groupsExcludedFromStandard,
              (std::vector<std::string>{"viewing_group.31012", "viewing_group.33010"}));
    EXPECT_EQ(record.groupsAddedToStandard, std::vector<std::string>{"viewing_group.27070"});
    EXPECT_TRUE(m_log->contains(velmora::logger::FATAL, "less than three display group trees"));

    // Without a scene both group lists are absent rather than empty.
    m_records->setMainScene([] { return nullptr; });
    record = snapshot();
    EXPECT_FALSE(record.groupsExcludedFromStandard.has_value());
    EXPECT_FALSE(record.groupsAddedToStandard.has_value());
}

TEST_F(SettingsRecordsTest, FlatteningKeepsDepthFirstOrder)
{
    DisplayGroup const root{L"root", L"", true,
                            {{L"a", L"", false, {{L"a1", L"", true, {}}}}, {L"b", L"", true, {}}}};
    std::vector<DisplayGroup> list;
    // The root itself is left out. Its descendants come in depth-first order, each copied without
    // children.
    SettingsRecords::treeToVec(root, list, true);
    std::vector<std::wstring> keys;
    for (auto const& group : list) {
        keys.push_back(group.key);
        EXPECT_TRUE(group.children.empty());
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"a", L"a1", L"b"}));
}

TEST_F(SettingsRecordsTest, ChartDisplayValuesAreRecordedAndWatched)
{
    ChartSettings* chart = m_owner->chartSettings();
    m_records->onStartup();
    // The latitude/longitude grid is not watched, while SCAMIN, safety contour and object view
    // type are.
    chart->setSetting(ChartSettings::LAT_LON_GRID, true, false);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
    chart->setSetting(ChartSettings::SCAMIN, true, false);
    // The recorded safety contour comes from the UKC manager, so it is set there to the same
    // value.
    m_ukc.setSafetyContour(12.5);
    chart->setSetting(ChartSettings::SAFETY_CONTOUR, 12.5, false);
    chart->setSetting(ChartSettings::CHART_OBJECTS_VIEW_TYPE, 1, false);
    fire(m_records->settingsChangedTimer());
    LogRecordSettings const record = records().back();
    EXPECT_EQ(record.recordType, 5);
    EXPECT_EQ(record.scamin, true);
    // conditionalTime is expected true with object view type 1.
    EXPECT_EQ(record.conditionalTime, true);
    EXPECT_EQ(record.safetyContour, 12.5);
}

TEST_F(SettingsRecordsTest, SafetyValuesInForceComeFromTheUkcManager)
{
    m_ukc.setSafetyContour(10.0);
    m_ukc.setSafetyDepth(6.5);
    m_ukc.setWaterLevel(1.5);
    LogRecordSettings record = snapshot();
    EXPECT_EQ(record.safetyContour, 10.0);
    EXPECT_EQ(record.safetyDepth, 6.5);
    EXPECT_EQ(record.waterLevelCorrection, 1.5);
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "ukc manager is nullptr"));

    // Without a UKC manager the three safety values are absent and an error is logged. The draught
    // still comes from the vessel settings.
    m_withUkc = false;
    record = snapshot();
    EXPECT_FALSE(record.safetyContour.has_value());
    EXPECT_FALSE(record.safetyDepth.has_value());
    EXPECT_FALSE(record.waterLevelCorrection.has_value());
    EXPECT_TRUE(record.currentDraught.has_value());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "ukc manager is nullptr"));
}

TEST_F(SettingsRecordsTest, TheActiveRouteGivesItsNameAndHazardDistanceInKilometres)
{
    struct Case {
        std::int32_t minDistance;
        double km;
    };
    // The minimum distance is in metres and is recorded in kilometres: 9260 / 1000 = 9.26. The
    // wide route name is recorded as UTF-8.
    for (Case const& c : {Case{0, 0.0}, Case{999, 0.999}, Case{1500, 1.5}, Case{9260, 9.26}}) {
        m_route = std::make_shared<Route>();
        m_route->name = L"Tromsø – Hammerfest";
        m_route->checkSettings.minDistance = c.minDistance;
        LogRecordSettings const record = snapshot();
        EXPECT_DOUBLE_EQ(record.permissibleDistanceToProhibitedAreas.value_or(-1), c.km) << c.minDistance;
        EXPECT_EQ(record.activatedRoute, std::string(u8"Tromsø – Hammerfest"));
    }
    // Without an active route, neither the name nor the distance is recorded.
    m_route.reset();
    LogRecordSettings const record = snapshot();
    EXPECT_FALSE(record.permissibleDistanceToProhibitedAreas.has_value());
    EXPECT_FALSE(record.activatedRoute.has_value());
}

TEST_F(SettingsRecordsTest, SensorOffsetsOfTheFirstSensorsOfEachKind)
{
    using velmora::sensors::SensorConfig;
    using velmora::sensors::SensorType;
    // positionX is recorded as the along value and positionY as the across value.
    auto const sensor = [](SensorType type, bool enabled, std::uint64_t priority, float x, float y) {
        SensorConfig config;
        config.type = type;
        config.id = "id";
        config.active = enabled;
        config.priority = priority;
        config.positionX = x;
        config.positionY = y;
        return config;
    };
    using Pair = std::optional<std::pair<double, double>>;
    // Along and across must be set together; a half-set pair fails the test.
    auto const pair = [](std::optional<double> along, std::optional<double> across) -> Pair {
        if (along.has_value() != across.has_value())
            ADD_FAILURE() << "half a pair";
        return along ? Pair({*along, *across}) : std::nullopt;
    };
    struct Case {
        char const* name;
        std::vector<SensorConfig> sensors;
        Pair gps1, gps2, radar1, radar2, transducer;
    };
    // Position sensors fill gps1 and then gps2, and ARPA sensors fill radar1 and then radar2.
    // Enabled sensors come before disabled ones whatever their priority, and among enabled ones
    // the smaller priority comes first. Only the first echo sounder is recorded, and kind 1 gives
    // nothing.
    Case const cases[] = {
        {"no sensors", {}, {}, {}, {}, {}, {}},
        {"one position sensor", {sensor(velmora::sensors::Position, true, 0, 1.5f, -2.25f)}, {{1.5, -2.25}}, {}, {}, {}, {}},
        {"an enabled sensor before a disabled one of a smaller priority",
         {sensor(velmora::sensors::Position, false, 1, 9.0f, 9.0f), sensor(velmora::sensors::Position, true, 2, 4.0f, 0.5f)},
         {{4.0, 0.5}}, {{9.0, 9.0}}, {}, {}, {}},
        {"by priority among the enabled ones",
         {sensor(velmora::sensors::ARPA, true, 5, 3.0f, 0.0f), sensor(velmora::sensors::ARPA, true, 1, 12.0f, -1.0f),
          sensor(velmora::sensors::ARPA, true, 9, 7.0f, 7.0f)},
         {}, {}, {{12.0, -1.0}}, {{3.0, 0.0}}, {}},
        {"the first echo sounder; other kinds give nothing",
         {sensor(velmora::sensors::Echo, true, 1, -30.5f, 0.25f), sensor(velmora::sensors::Echo, true, 2, 8.0f, 8.0f),
          sensor(SensorType(1), true, 0, 5.0f, 5.0f)},
         {}, {}, {}, {}, {{-30.5, 0.25}}},
    };
    for (Case const& c : cases) {
        m_sensors.setSensors(c.sensors);
        LogRecordSettings const r = snapshot();
        EXPECT_EQ(pair(r.gps1Along, r.gps1Across), c.gps1) << c.name;
        EXPECT_EQ(pair(r.gps2Along, r.gps2Across), c.gps2) << c.name;
        EXPECT_EQ(pair(r.radar1Along, r.radar1Across), c.radar1) << c.name;
        EXPECT_EQ(pair(r.radar2Along, r.radar2Across), c.radar2) << c.name;
        EXPECT_EQ(pair(r.transducerAlong, r.transducerAcross), c.transducer) << c.name;
    }
}

TEST_F(SettingsRecordsTest, ChangedSensorParametersGiveAChangedRecord)
{
    m_records->onStartup();
    // A change of sensor parameters starts the changed-settings timer.
    emit m_sensors.sensorParametersChanged();
    EXPECT_TRUE(m_records->settingsChangedTimer().isActive());
}

TEST_F(SettingsRecordsTest, TheRadarImageNeedsTheOverlayAndAChosenRadar)
{
    m_radar.setSettingsMap({{-1, {{"RadarCurrentId", 0}, {"OverlayOn", true}}}});
    m_records->onStartup();
    EXPECT_EQ(records().back().radarImage, true);

    // Hiding the overlay changes the image; the radar's own settings do not count.
    emit m_radar.settingSaved(0, velmora::ecs::gui::RadarSensorSettingsModel::OverlayOn, false);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
    m_radar.setIsRadarLayerOn(false);
    ASSERT_TRUE(m_records->settingsChangedTimer().isActive());
    fire(m_records->settingsChangedTimer());
    EXPECT_EQ(records().back().radarImage, false);

    // No radar chosen: the overlay alone gives no image and no record; choosing one gives both.
    emit m_radar.settingSaved(-1, velmora::ecs::gui::RadarSensorSettingsModel::RadarCurrentId, QVariant());
    m_radar.setIsRadarLayerOn(true);
    EXPECT_FALSE(m_records->settingsChangedTimer().isActive());
    emit m_radar.settingSaved(-1, velmora::ecs::gui::RadarSensorSettingsModel::RadarCurrentId, 1);
    ASSERT_TRUE(m_records->settingsChangedTimer().isActive());
    fire(m_records->settingsChangedTimer());
    EXPECT_EQ(records().back().radarImage, true);

    // The radar module's settings map leaving no radar chosen takes the image away too.
    m_radar.setSettingsMap({{-1, {{"RadarCurrentId", -1}, {"OverlayOn", true}}}});
    ASSERT_TRUE(m_records->settingsChangedTimer().isActive());
    fire(m_records->settingsChangedTimer());
    EXPECT_EQ(records().back().radarImage, false);
}


TEST_F(SettingsRecordsTest, TheSettingsHistoryShowsTheWrittenRecordsInTheirRows)
{
    EcsSettings* ecs = m_owner->ecsSettings();
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 0, false);
    ecs->setSetting(EcsSettings::SYSTEM_SOUND, true, false);
    m_owner->vesselSettings()->setSetting(VesselSettings::RMS_FROM_SENSOR, false, false);
    m_records->onStartup();
    // The changed record is a minute later than the startup record.
    m_now = m_now.addSecs(60);
    ecs->setSetting(EcsSettings::SYSTEM_SOUND, false, false);
    m_owner->vesselSettings()->setSetting(VesselSettings::RMS_FROM_SENSOR, true, false);
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 2, false);
    fire(m_records->settingsChangedTimer());
    ASSERT_EQ(recordTypes(), (std::vector<int>{4, 5}));

    velmora::ecs::gui::LogbookSettingsModel history(nullptr);
    QSignalSpy shown(&history, &velmora::ecs::gui::LogbookSettingsModel::resetTable);
    qint64 const from = m_now.addDays(-1).toSecsSinceEpoch();
    // The query spans a day either side of the records, in seconds, so both are returned.
    history.refresh(QString::number(from), QString::number(from + 2 * 86400), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return shown.count() >= 1 && !history.isBusy(); }, "the history"));
    ASSERT_EQ(history.columnCount(), 3);
    // Role 257 + n reads record n. Record 0 is the changed one and record 1 the startup one.
    auto text = [&](int row, int record) { return history.data(history.index(row, 0), 257 + record).toString(); };
    struct Row { int row; char const* changed; char const* startup; };
    // Row 17 shows the palette (2 is Night, 0 is Day), row 18 the sound, and row 40 the RMS input
    // (sensor is Auto, manual is Manual). Row 22 is N/D in both records.
    for (Row const& r : {Row{0, "Changed", "At startup"}, Row{17, "Night", "Day"}, Row{18, "Off", "On"},
                         Row{40, "Auto", "Manual"}, Row{22, "N/D", "N/D"}})
        EXPECT_EQ(std::make_pair(text(r.row, 0), text(r.row, 1)), std::make_pair(QString(r.changed), QString(r.startup)))
            << "row " << r.row;
}

} // namespace settingsRecordsTest
