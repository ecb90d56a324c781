// The root window in-process: chart orientation, cursor position, the chart cell under own ship,
// the scene information, best scale and palette.

#include "FakeChartCell.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"

#include "settings/ChartSettings.h"
#include "settings/CommonData.h"
#include "settings/EcsSettings.h"
#include "radar/RadarSensorSettingsModel.h"
#include "scene/ObjInfoTreeModel.h"
#include "service/SensorsListModel.h"
#include "service/SystemStatusModel.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <RenameProbe.h>
#include <SimChartData.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

using velmora::ecs::settings::EcsSettings;

namespace {

// Builds a fake chart cell with a default attribute set whose values come back in the first
// logbook record checked below: 3, 2, the two millisecond stamps, 60.1 and 4.9. Passing a smaller
// map leaves some attributes unreadable, as the warning test does.
std::shared_ptr<IChartCell> cell(QString const& name, std::map<int, QVariant> attributes = {
                                                          {6, 3}, {7, 2}, {8, 1700000000123ULL},
                                                          {9, 1600000000999ULL}, {43, 60.1}, {44, 4.9}})
{
    return std::make_shared<testsupport::FakeChartCell>(name, std::move(attributes), 1);
}

// Keeps the cell names in logbook order, so a test can cut off the records written before it
// started and compare the rest as one vector.
std::vector<std::string> cellNames(std::vector<LogRecordEnc> const& records)
{
    std::vector<std::string> names;
    for (auto const& record : records)
        names.push_back(record.cellName);
    return names;
}

} // namespace

TEST_F(MainWindowTest, ChartOrientationSteps)
{
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    velmora::ecs::voyage::VoyageProcessor* voyage = app().GetVoyageProcessor();
    struct Case {
        int current;
        bool voyageActive;
        int expected;
    };
    // Each row is the setting before the step, whether a voyage is active, and the setting after
    // one step. Without a voyage the steps cycle 0, 1, 2, 0. With a voyage, 2 goes on to 3 and 3
    // wraps to 0. A value past the cycle, such as 4, lands on 1 either way.
    Case const cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 0}, {2, true, 3},
                          {3, true, 0},  {4, false, 1}, {4, true, 1}};
    for (Case const& c : cases) {
        // The voyage state is set before the orientation, so the step sees the row's voyage state
        // and not the one left by the previous row.
        voyage->setVoyageActivated(c.voyageActive);
        ecs->setSetting(EcsSettings::CHART_ORIENTATION, c.current, false);
        window().checkoutChartOrientation();
        EXPECT_EQ(ecs->getSetting(EcsSettings::CHART_ORIENTATION).toInt(), c.expected)
            << "from " << c.current << (c.voyageActive ? " with" : " without") << " a voyage";
    }
    // Ending the voyage while the leg is up turns the chart north up.
    voyage->setVoyageActivated(true);
    // Orientation 3 is reached with a voyage active, so that switching the voyage off afterwards
    // is what must move the setting.
    ecs->setSetting(EcsSettings::CHART_ORIENTATION, 3, false);
    voyage->setVoyageActivated(false);
    EXPECT_EQ(ecs->getSetting(EcsSettings::CHART_ORIENTATION).toInt(), 0);
}

TEST_F(MainWindowTest, CursorPositionGivesBearingAndDistanceFromOwnShip)
{
    app().GetOwnShip()->SetPosition(0, 0, 0, 0, 0, 0);
    QSignalSpy spy(&window(), &velmora::ecs::gui::VLMWindow::cursorGeoPositionChanged);
    // Own ship sits at 0,0, and the cursor is one degree of latitude due north of her. The bearing
    // is therefore 0 and the distance about 60 nautical miles, since one degree of latitude is
    // about 60 miles.
    window().setCursorGeoPosition(QGeoCoordinate(1, 0));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QGeoCoordinate>(), QGeoCoordinate(1, 0));
    EXPECT_NEAR(spy.at(0).at(1).toDouble(), 0.0, 1e-6);
    EXPECT_NEAR(spy.at(0).at(2).toDouble(), 60.0, 0.5);

    // Her position lost under a pointer that stays: no bearing or distance from her, told at once;
    // and again once she has one.
    app().GetOwnShip()->setNoPosition();
    // Losing the position emits at once without any cursor move. It carries the same coordinate
    // but NaN for bearing and distance, so the display must treat NaN as no value.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<QGeoCoordinate>(), QGeoCoordinate(1, 0));
    EXPECT_TRUE(std::isnan(spy.at(1).at(1).toDouble())) << spy.at(1).at(1).toDouble();
    EXPECT_TRUE(std::isnan(spy.at(1).at(2).toDouble())) << spy.at(1).at(2).toDouble();
    app().GetOwnShip()->SetPosition(0, 0, 0, 0, 0, 0);
    // Getting a position back emits a third time with the distance restored.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_NEAR(spy.at(2).at(2).toDouble(), 60.0, 0.5);
}

TEST_F(MainWindowTest, OneLogbookRecordPerChangeOfCellEvenAfterAFailedInsert)
{
    std::size_t const before = logbook().encRecords().size();
    // Both cells use the default attributes, so only their names differ between records.
    auto const a = cell("XA1CELL");
    auto const b = cell("XB2CELL");
    // Trace: a records, a again changes nothing but still returns true, and b records. Closed, a
    // fails and b stays the last cell. The failed insert of a is not taken as the new last cell,
    // so the retry of a records. The final a repeats and adds nothing. That gives three records in
    // total.
    EXPECT_TRUE(window().writeEncUnderOwnship(a));
    EXPECT_TRUE(window().writeEncUnderOwnship(a));
    EXPECT_TRUE(window().writeEncUnderOwnship(b));

    // A closed logbook records nothing and keeps the last cell.
    logbook().setOpen(false);
    EXPECT_FALSE(window().writeEncUnderOwnship(a));
    // Exactly one message of this text since the given point, so a second attempt while closed
    // must not log again.
    EXPECT_EQ(loggedSince(4, "LogBook is closed"), 1u);
    logbook().setOpen(true);

    // A failed insert is tried again on the next run.
    logbook().setFailInserts(true);
    EXPECT_FALSE(window().writeEncUnderOwnship(a));
    logbook().setFailInserts(false);
    EXPECT_TRUE(window().writeEncUnderOwnship(a));
    EXPECT_TRUE(window().writeEncUnderOwnship(a));

    auto const records = logbook().encRecords();
    // Only the records written here are counted, since the fixture's logbook may already hold
    // records from earlier tests.
    ASSERT_EQ(records.size(), before + 3);
    std::vector<std::string> const names{records[before].cellName, records[before + 1].cellName,
                                         records[before + 2].cellName};
    EXPECT_EQ(names, (std::vector<std::string>{"XA1CELL", "XB2CELL", "XA1CELL"}));
    LogRecordEnc const& first = records[before];
    EXPECT_EQ(first.recordType, 8);
    EXPECT_EQ(first.updateNumber, 2u);
    EXPECT_EQ(first.edition, 3u);
    // The stamps 1700000000123 and 1600000000999 come back as whole seconds, so the millisecond
    // part is dropped, not rounded.
    EXPECT_EQ(first.updateDate, 1700000000u);
    EXPECT_EQ(first.issueDate, 1600000000u);
    EXPECT_DOUBLE_EQ(first.latitude, 60.1);
    EXPECT_DOUBLE_EQ(first.longitude, 4.9);
    // The record time is the wall clock at writing, in milliseconds, allowed to be up to a minute
    // off now.
    EXPECT_NEAR(first.time, QDateTime::currentMSecsSinceEpoch(), 60000);
}

TEST_F(MainWindowTest, ACellShowsTheSameEditionAndUpdateInTheObjectTreeAndInItsLogbookRecord)
{
    std::shared_ptr<IChartCell> sample;
    // The sample chart data is searched by name. If two cells shared the name, the last one would
    // win.
    for (auto const& cell : sim::SimChartData::sample()->cells())
        if (cell->data().name == "VM3SOUND")
            sample = cell;
    ASSERT_NE(sample, nullptr);
    std::size_t const before = logbook().encRecords().size();
    ASSERT_TRUE(window().writeEncUnderOwnship(sample));
    auto const records = logbook().encRecords();
    ASSERT_EQ(records.size(), before + 1);

    velmora::ecs::gui::ObjInfoTreeModel tree(nullptr);
    ObjectInspectorInfo info;
    info.cells = {sample};
    tree.setObjectInfo(info);
    // Reads the first child under the map node with role 259. This is the summary line that the
    // object tree shows for the cell.
    QString const summary = tree.index(0, 0, tree.getMapNodeIndex()).data(259).toString();
    EXPECT_TRUE(summary.startsWith(QString("Edition number: %1 | Update number: %2 | ")
                                       .arg(records.back().edition)
                                       .arg(records.back().updateNumber)))
        << summary.toStdString();
    // Pinning the values to 4 and 7 stops the comparison above from passing on two empty or zero
    // readings.
    EXPECT_EQ(records.back().edition, 4u);
    EXPECT_EQ(records.back().updateNumber, 7u);
}

TEST_F(MainWindowTest, UnreadableAttributesAreWarnedAndNamelessCellsRecordedAsNd)
{
    std::size_t const before = logbook().encRecords().size();
    // Only the update number and position are given. The edition and issue date each log one
    // warning, the edition is recorded as 0, and the record is still written.
    EXPECT_TRUE(window().writeEncUnderOwnship(cell("XC3CELL", {{7, 1}, {43, 1.0}, {44, 2.0}})));
    EXPECT_EQ(loggedSince(3, "failed to get edition"), 1u);
    EXPECT_EQ(loggedSince(3, "failed to get issue date"), 1u);
    // A nameless cell is recorded as "n/d". The second nameless cell counts as no change, so the
    // two calls add a single record.
    EXPECT_TRUE(window().writeEncUnderOwnship(cell(QString())));
    EXPECT_TRUE(window().writeEncUnderOwnship(cell(QString())));
    auto const records = logbook().encRecords();
    ASSERT_EQ(records.size(), before + 2);
    EXPECT_EQ(records[before].edition, 0u);
    EXPECT_EQ(records[before].updateNumber, 1u);
    EXPECT_EQ(records[before + 1].cellName, "n/d");
}

TEST_F(MainWindowTest, SceneInformationFollowsTheCentreAndOwnShip)
{
    ISDKScene* main = scene("main").sdkScene();
    // 12000 is the compilation scale of the harbour cell, so the ratio checked below is exactly 1.
    main->setScale(12000);
    velmora::ecs::vessel::OwnShip* ownShip = app().GetOwnShip();
    std::size_t const before = logbook().encRecords().size();

    // Centre and own ship over the harbour cell, drawn at its own scale.
    main->setCenter(QGeoCoordinate(60.10, 4.95));
    ownShip->SetPosition(60.10, 4.95, 0, 0, 0, 0);
    ASSERT_TRUE(collectSceneInfo());
    auto info = window().sceneInfo();
    // The harbour cell is unofficial, so its name also appears as the sse27 cell name.
    EXPECT_EQ(info.encInUse.value_or("?"), "VM5ORVK2");
    EXPECT_EQ(info.sse27EncName.value_or("?"), "VM5ORVK2");
    EXPECT_EQ(info.encUnderOwnshipOfficial, std::optional<bool>(false));
    ASSERT_TRUE(info.overScale);
    EXPECT_FALSE(info.overScale->first); // a ratio of exactly 1 is no overscale
    EXPECT_DOUBLE_EQ(info.overScale->second, 1.0);
    EXPECT_EQ(info.screenLatAbove85, std::optional<bool>(false));
    ASSERT_TRUE(info.betterScale);
    EXPECT_FALSE(info.betterScale->available);
    // With nothing better available, the scale is that of the cell in use: 12000 here, 45000 for
    // the sound cell below.
    EXPECT_EQ(info.betterScale->scale, 12000);
    EXPECT_EQ(info.areaName.value_or("?"), "Velm Sound");
    ASSERT_TRUE(info.distanceMark);
    EXPECT_EQ(info.distanceMark->name, "Velm Sound fairway");

    // Still in the same cell: no new record. Then into the sound cell: one more.
    ASSERT_TRUE(collectSceneInfo());
    main->setScale(50000);
    ownShip->SetPosition(60.00, 4.60, 0, 0, 0, 0);
    main->setCenter(QGeoCoordinate(60.00, 4.60));
    ASSERT_TRUE(collectSceneInfo());
    auto const cells = cellNames(logbook().encRecords());
    // Exactly the harbour cell and then the sound cell were recorded in this test, in that order.
    EXPECT_EQ(std::vector<std::string>(cells.begin() + before, cells.end()),
              (std::vector<std::string>{"VM5ORVK2", "VM4VELM1"}));
    info = window().sceneInfo();
    EXPECT_EQ(info.encInUse.value_or("?"), "VM4VELM1");
    // The sound cell is official, so no sse27 name is given and the value is empty rather than
    // absent.
    EXPECT_EQ(info.sse27EncName.value_or("?"), "");
    EXPECT_EQ(info.encUnderOwnshipOfficial, std::optional<bool>(true));
    ASSERT_TRUE(info.betterScale);
    EXPECT_FALSE(info.betterScale->available);
    EXPECT_EQ(info.betterScale->scale, 45000);

    // The sound cell drawn over the harbour: a larger-scale chart is there.
    main->setCenter(QGeoCoordinate(60.10, 4.95));
    ASSERT_TRUE(collectSceneInfo());
    info = window().sceneInfo();
    EXPECT_EQ(info.encInUse.value_or("?"), "VM4VELM1");
    ASSERT_TRUE(info.betterScale);
    EXPECT_TRUE(info.betterScale->available);
    EXPECT_EQ(info.betterScale->cellName, "VM5ORVK2");
    EXPECT_EQ(info.betterScale->scale, 12000);

    // Zoomed in beyond the harbour cell: overscale.
    main->setCenter(QGeoCoordinate(60.10, 4.90));
    main->setScale(5000);
    ASSERT_TRUE(collectSceneInfo());
    info = window().sceneInfo();
    ASSERT_TRUE(info.overScale);
    EXPECT_TRUE(info.overScale->first);
    // Worked: 12000 / 5000 = 2.4. The status model shows this as "2.40".
    EXPECT_DOUBLE_EQ(info.overScale->second, 12000.0 / 5000.0);

    // Off the charts: nothing in use.
    main->setCenter(QGeoCoordinate(61.5, 3.0));
    main->setScale(50000);
    ASSERT_TRUE(collectSceneInfo());
    info = window().sceneInfo();
    // Off the charts the values are present but empty, which the value_or default of "?" tells
    // apart from unset.
    EXPECT_EQ(info.encInUse.value_or("?"), "");
    EXPECT_EQ(info.sse27EncName.value_or("?"), "");
}

TEST_F(MainWindowTest, SceneInformationReachesTheStatusModelAndItsMessages)
{
    using velmora::ecs::gui::SystemStatusModel;
    SystemStatusModel* status = shell()->systemStatusModel;
    ASSERT_NE(status, nullptr);
    ISDKScene* main = scene("main").sdkScene();
    // The messages are read again at each check, because each collection can add or withdraw them.
    auto const messages = [] { return shell()->permanentMessages(); };

    // Over the harbour at 1:50 000: the sound cell in use, the harbour cell available.
    main->setScale(50000);
    main->setCenter(QGeoCoordinate(60.10, 4.95));
    ASSERT_TRUE(collectSceneInfo());
    EXPECT_EQ(status->encInUse(), "VM4VELM1");
    EXPECT_TRUE(status->isEncUnderOwnshipOfficial());
    // The better-scale text is the cell name, a space, and the scale as 1:N.
    EXPECT_EQ(status->isBetterScaleAvailableInfo(), "VM5ORVK2 1:12000");
    EXPECT_EQ(status->overScaledInfo(), "");
    EXPECT_FALSE(messages().contains("LookPaperChart"));
    EXPECT_FALSE(messages().contains("SSE_27"));

    // Zoomed in: the outdated, unofficial harbour cell, overscaled.
    main->setScale(5000);
    ASSERT_TRUE(collectSceneInfo());
    EXPECT_EQ(status->encInUse(), "VM5ORVK2");
    EXPECT_FALSE(status->isEncUnderOwnshipOfficial());
    EXPECT_EQ(status->overScaledInfo(), "2.40");
    EXPECT_EQ(status->isBetterScaleAvailableInfo(), "");
    // At 1:5000 the harbour cell is in use. Its not-up-to-date warning is keyed SSE_27 and names
    // the cell with an "ENC." prefix.
    EXPECT_TRUE(messages().value("SSE_27").contains("ENC.VM5ORVK2 is not up to date"));

    // Off the charts: the paper chart message, and the outdated cell's message goes.
    main->setScale(50000);
    main->setCenter(QGeoCoordinate(61.5, 3.0));
    ASSERT_TRUE(collectSceneInfo());
    EXPECT_EQ(status->encInUse(), "");
    EXPECT_EQ(messages().value("LookPaperChart"), "No ENC, use paper chart");
    // Leaving the charts withdraws the outdated-cell message along with showing the paper chart
    // one.
    EXPECT_FALSE(messages().contains("SSE_27"));

    // Back on a chart: the paper chart message goes.
    main->setCenter(QGeoCoordinate(60.00, 4.60));
    ASSERT_TRUE(collectSceneInfo());
    EXPECT_EQ(status->encInUse(), "VM4VELM1");
    EXPECT_FALSE(messages().contains("LookPaperChart"));
}

TEST_F(MainWindowTest, EchoSoundersFollowTheSensorList)
{
    using velmora::ecs::settings::EchoSettings;
    using velmora::sensors::SensorConfig;
    EchoSettings* echo = app().GetSettings()->echoSettings();
    velmora::ecs::gui::SensorsListModel* sensors = shell()->sensorsListModel;
    ASSERT_NE(sensors, nullptr);
    auto const sounder = [](char const* id, char const* name, bool enabled) {
        SensorConfig config;
        config.type = velmora::sensors::Echo;
        config.id = id;
        config.name = name;
        config.active = enabled;
        return config;
    };
    SensorConfig gnss;
    gnss.type = velmora::sensors::Position;
    gnss.id = "GP1";
    gnss.name = "Bridge GNSS";
    gnss.active = true;
    // Two sounders and a position sensor. The GNSS is given echo parameters below only to check
    // that a non-sounder record is dropped.
    sensors->setSensors({sounder("ES1", "Fore sounder", true), sounder("ES2", "Aft sounder", true), gnss});
    echo->modifyParameters("ES1", {{"sentIndex", 0}});
    echo->modifyParameters("ES2", {{"sentIndex", 1}});
    echo->modifyParameters("GP1", {{"sentIndex", 0}});

    // The sensor list read again without the aft sounder: its record and the stray one go.
    sensors->setSensors({sounder("ES1", "Fore sounder", true), gnss});
    // The list without ES2 removes ES2's parameters, and GP1's parameters go because GP1 is not an
    // echo sensor, so only ES1 is kept.
    EXPECT_EQ(echo->getSetting(EchoSettings::ECHOSOUNDERS_PARAMS).toMap().keys(), QStringList{"ES1"});

    // The sounder in use is named, and its depth sentence goes to the logbook module.
    std::size_t const sent = s_dispatcher->sentEvents().size();
    echo->modifyParameters("ES1", {{"sentIndex", 1}});
    echo->setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "ES1");
    EXPECT_EQ(echo->getCurrentEchoName(), "Fore sounder");
    auto const events = s_dispatcher->sentEvents();
    ASSERT_GT(events.size(), sent);
    // The last event sent carries the current sounder's sentIndex, 1 as set just before. The event
    // id is compared as the code sends it.
    EXPECT_EQ(events.back().eventId, 58);
    EXPECT_EQ(std::any_cast<int>(events.back().payload), 1);

    // A disabled sounder names nothing.
    sensors->setSensors({sounder("ES1", "Fore sounder", false), gnss});
    EXPECT_EQ(echo->getCurrentEchoName(), "");
    // Clears the sensor list and the current sounder, so later tests in the shared fixture start
    // with no sounder.
    sensors->setSensors({});
    echo->setSetting(EchoSettings::CURRENT_ECHOSOUNDER, -1);
}

TEST(SystemStatusModelTest, StatusTextsAndTheLatitudeMessage)
{
    using velmora::ecs::gui::SystemStatusModel;
    SystemStatusModel model;
    QStringList shown;
    QStringList withdrawn;
    QObject::connect(&model, &SystemStatusModel::permanentMessageRequested,
                     [&shown](QString const& key, QString const&) { shown << key; });
    QObject::connect(&model, &SystemStatusModel::permanentMessageWithdrawn,
                     [&withdrawn](QString const& key) { withdrawn << key; });
    QSignalSpy overscaleSpy(&model, &SystemStatusModel::overScaledInfoChanged);

    // The factor is shown with two decimals when overscaled. Setting the same pair again emits no
    // second change, so the spy count stays at 1.
    model.setOverScaleInfo(true, 2.345);
    EXPECT_EQ(model.overScaledInfo(), "2.35");
    model.setOverScaleInfo(true, 2.345);
    EXPECT_EQ(overscaleSpy.count(), 1);
    // Not overscaled empties the text whatever the ratio is.
    model.setOverScaleInfo(false, 0.5);
    EXPECT_EQ(model.overScaledInfo(), "");

    model.setBetterScaleInfo(true, "XY5CELL", 8000);
    EXPECT_EQ(model.isBetterScaleAvailableInfo(), "XY5CELL 1:8000");
    model.setBetterScaleInfo(false, "XY5CELL", 8000);
    EXPECT_EQ(model.isBetterScaleAvailableInfo(), "");

    // The first chart-in-use value counts even when empty; repeats ask nothing more.
    model.setEncInUse("");
    model.setEncInUse("");
    model.setIsScreenLatAbove85(true);
    model.setIsScreenLatAbove85(true);
    model.setIsScreenLatAbove85(false);
    // Two true calls show latAbove85 once, and the change to false withdraws it once.
    EXPECT_EQ(shown, (QStringList{"LookPaperChart", "latAbove85"}));
    EXPECT_EQ(withdrawn, QStringList{"latAbove85"});
}

TEST_F(MainWindowTest, TheRadarOverlayStateReachesTheMainSceneAtLoad)
{
    auto const calls = scene("main").simScene().journal().calls("setProperty");
    // Looks in the scene journal for the first setProperty call with key 61 and compares its value
    // with the radar layer state held by the settings model.
    auto const overlay = std::find_if(calls.begin(), calls.end(), [](auto const& call) { return call.first.toInt() == 61; });
    ASSERT_NE(overlay, calls.end());
    EXPECT_EQ(overlay->second, QVariant(shell()->radarSensorSettingsModel->isRadarLayerOn()));
}

TEST_F(MainWindowTest, BestScaleOfASceneItem)
{
    scene("main").sdkScene()->setCenter(QGeoCoordinate(60.00, 4.60));
    // At this centre the sound cell is the chart, and its 45000 is the best scale.
    EXPECT_EQ(window().getSceneBestScale(&scene("main")), 45000.0);
    QObject notAScene;
    // An object that is not a scene item gives NaN and logs one message, instead of failing.
    EXPECT_TRUE(std::isnan(window().getSceneBestScale(&notAScene)));
    EXPECT_EQ(loggedSince(4, "iscene nullptr"), 1u);
}

TEST_F(MainWindowTest, PaletteAndNavmarineTargetsReachTheScenes)
{
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 2, false);
    EXPECT_EQ(scene("main").simScene().view().palette, sim::Palette::Night);
    // The palette change reaches the overview scene too, not only the main one.
    EXPECT_EQ(scene("overview").simScene().view().palette, sim::Palette::Night);
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 0, false);
    EXPECT_EQ(scene("main").simScene().view().palette, sim::Palette::Day);

    ecs->setSetting(EcsSettings::NAVMARINE_TARGETS_SHOW, false, false);
    // Layer 14 of the main scene follows the show setting both ways.
    EXPECT_FALSE(scene("main").simScene().layerDrawings().at(14).visible);
    ecs->setSetting(EcsSettings::NAVMARINE_TARGETS_SHOW, true, false);
    EXPECT_TRUE(scene("main").simScene().layerDrawings().at(14).visible);
}

TEST_F(MainWindowTest, FixingTheScaleTakesTheCompilationScaleAtTheCentre)
{
    using velmora::ecs::settings::ChartSettings;
    ChartSettings* chart = app().GetSettings()->chartSettings();
    ISDKScene* main = scene("main").sdkScene();
    // Walks the setOption calls newest first and returns the value of the latest one with option
    // 2. It returns -1 if there is none, so an unsent option is told apart from 0.
    auto const fixedOnScene = [this] {
        auto const calls = scene("main").simScene().journal().calls("setOption");
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->first.toInt() == 2)
                return it->second.toDouble();
        }
        return -1.0;
    };

    main->setScale(12000);
    main->setCenter(QGeoCoordinate(60.10, 4.95));
    // Fixing takes the compilation scale of the cell at the centre, 12000 here, and not merely the
    // current view scale.
    EXPECT_TRUE(window().setChartFixScaleEnabled(true));
    EXPECT_EQ(chart->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 12000.0);
    EXPECT_EQ(fixedOnScene(), 12000.0);

    // Over no chart nothing changes.
    main->setCenter(QGeoCoordinate(61.5, 3.0));
    // With no chart at the centre the call returns false, and the stored scale of 12000 is left as
    // it was.
    EXPECT_FALSE(window().setChartFixScaleEnabled(true));
    EXPECT_EQ(chart->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 12000.0);

    EXPECT_TRUE(window().setChartFixScaleEnabled(false));
    // Unfixing stores 0 and sends 0 to the scene. Doing it twice still returns true and keeps 0.
    EXPECT_EQ(chart->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 0.0);
    EXPECT_EQ(fixedOnScene(), 0.0);
    EXPECT_TRUE(window().setChartFixScaleEnabled(false));
    EXPECT_EQ(chart->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 0.0);
}

TEST_F(MainWindowTest, ScreenScalingFileValuesAndFallbacks)
{
    velmora::ecs::gui::GuiBase* gui = shell();
    QString const file = s_root->filePath("opt/velmora/orvane/var/graphic.json");
    QDir().mkpath(QFileInfo(file).absolutePath());
    struct Case {
        QByteArray content;
        double scaleFactor;
        int borderPos;
    };
    // Rows with dpi 85 and a usable factor give that factor, so the scale factor is dpi / 85 times
    // the screen factor. An unusable file gives 0.8, and a dpi of 96.5 counts as missing, giving
    // 1.0 with factor 1. Factors are clamped to 0.5 to 2.5, and a dpi of 2e9 is clamped to 600.
    // Text after a NUL byte is ignored. The border position follows the dpi alone: 16 for every
    // dpi-85 row whatever the factor.
    Case const cases[] = {
        {R"({"dpi": 85, "screenFactor": 0.8})", 0.8, 16},
        {R"({"dpi": 96.5, "screenFactor": 1})", 1.0, 16},   // a dpi that is not whole counts as missing
        {R"({"dpi": 1, "screenFactor": -2})", 0.8, 16},
        {"not json", 0.8, 16},
        // Out of range: brought into the range the interface offers instead of filling the memory.
        {R"({"dpi": 85, "screenFactor": 1000})", 2.5, 16},
        {R"({"dpi": 85, "screenFactor": 0.01})", 0.5, 16},
        {R"({"dpi": 2e9, "screenFactor": 1})", 600.0 / 85.0, 107},
        {QByteArray(R"({"dpi": 96, "screenFactor": 1})") + '\0' + "garbage", 96.0 / 85.0, 18},
    };
    for (Case const& c : cases) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        // The file is read again on each call, so each row is checked on its own content.
        gui->initializeScreen();
        EXPECT_NEAR(gui->scaleFactor(), c.scaleFactor, 1e-9) << c.content.constData();
        EXPECT_EQ(gui->scaleBarRightBorderPos(), c.borderPos) << c.content.constData();
    }

    // The same factor again writes nothing.
    QFile::remove(file);
    // Removing the file first makes any write visible: the same factor must not recreate it, while
    // a new factor does.
    gui->setScreenFactor(gui->screenFactor());
    EXPECT_FALSE(QFileInfo::exists(file));
    gui->setScreenFactor(0.5);
    EXPECT_TRUE(QFileInfo::exists(file));
    // The dpi of 96 from the last row is still in force after the file is gone: 96 / 85 * 0.5.
    EXPECT_NEAR(gui->scaleFactor(), 96.0 / 85.0 * 0.5, 1e-9);
}

TEST_F(MainWindowTest, ScreenScalingFileIsReplacedWholeOrNotAtAll)
{
    velmora::ecs::gui::GuiBase* gui = shell();
    QString const file = s_root->filePath("opt/velmora/orvane/var/graphic.json");
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The fixture is shared, so the factor is saved here and restored at the end.
    double const before = gui->screenFactor();
    for (double factor : {1.2, 1.3}) {
        renameprobe::reset();
        gui->setScreenFactor(factor);
        // The new file took the name only when complete: a kill before leaves the old one.
        EXPECT_NE(renameprobe::modeRenamedOnto(file), -1);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The file read after each save holds that save's factor, for both 1.2 and 1.3.
        EXPECT_DOUBLE_EQ(QJsonDocument::fromJson(written.readAll()).object().value("screenFactor").toDouble(), factor);
    }
    gui->setScreenFactor(before);
}

// On a full disk the screen scaling file keeps the values of before whole; the next save writes.
TEST_F(MainWindowTest, OnAFullDiskTheScreenScalingFileKeepsTheValuesOfBefore)
{
    velmora::ecs::gui::GuiBase* gui = shell();
    QString const file = s_root->filePath("opt/velmora/orvane/var/graphic.json");
    QDir().mkpath(QFileInfo(file).absolutePath());
    double const before = gui->screenFactor();
    gui->setScreenFactor(1.2);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The bytes after the successful 1.2 save are what must survive the failed save.
    QByteArray const kept = written.readAll();
    written.close();
    {
        // The size limit applies only inside this block. The 1.3 save cannot write its file here,
        // and the limit is lifted when the block ends.
        testsupport::FileSizeLimit const full(8);
        ASSERT_TRUE(full.isSet());
        gui->setScreenFactor(1.3);
    }
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), kept);
    written.close();
    // Any name starting with graphic.json plus at least one more character, hidden or not, would
    // be a leftover from the failed save.
    EXPECT_TRUE(QDir(QFileInfo(file).absolutePath()).entryList({"graphic.json?*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file is left beside it";
    // After the limit is gone, the next save writes normally. So the failed save left no state
    // that blocks later writes.
    gui->setScreenFactor(1.4);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_DOUBLE_EQ(QJsonDocument::fromJson(written.readAll()).object().value("screenFactor").toDouble(), 1.4);
    written.close();
    gui->setScreenFactor(before);
}

TEST_F(MainWindowTest, SceneCentreIsStoredWithThreeDecimalsPerScene)
{
    using velmora::ecs::settings::CommonData;
    CommonData* common = app().GetSettings()->commonData();
    shell()->scenePositionChanged("main", QGeoCoordinate(54.0, 10.0));
    shell()->scenePositionChanged("overview", QGeoCoordinate(59.91234, 10.75046));
    QVariantMap const positions = common->getCommonData(CommonData::SCENES_POSITION).toMap();
    // Each scene's centre is stored under its name as lat;lon with three decimals. 59.91234
    // becomes 59.912 and 10.75046 becomes 10.750.
    EXPECT_EQ(positions.value("overview").toString(), "59.912;10.750");
    EXPECT_EQ(positions.value("main").toString(), "54.000;10.000");
    // Scales are kept per scene in a separate map beside the positions.
    shell()->sceneScaleChanged("overview", 25000);
    EXPECT_EQ(common->getCommonData(CommonData::SCENES_SCALES).toMap().value("overview").toDouble(),
              25000.0);
}

TEST_F(MainWindowTest, ShootScreenSavesThePicture)
{
    QString const file = s_root->filePath("shot.png");
    EXPECT_TRUE(shell()->shootScreen(file));
    QImage const picture(file);
    EXPECT_FALSE(picture.isNull());
    // A path whose folder does not exist returns false, and the folder is not created.
    EXPECT_FALSE(shell()->shootScreen(s_root->filePath("missing/folder/shot.png")));
}
