// Each store's own rules and reactions: side rules of setSetting, chart engine pushes, derived
// flags, the VDR start shift, echo-sounder records and events, common data writing.

#include "SettingsFixture.h"
#include "settings/CommonData.h"
#include "settings/EchoSettings.h"
#include "settings/EcsSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "settings/SensorSettings.h"
#include "settings/Settings.h"
#include "settings/TargetsSettings.h"
#include "settings/VesselSettings.h"

#include "SimSensorManager.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <cmath>
#include <thread>
#include <limits>

using namespace velmora::ecs::settings;
using namespace settingstest;

namespace {

// Adds nothing to the fixture; it only gives these cases their own suite name.
class StoreRulesTest : public SettingsFixture {};

// Turns each journal call into a pair of an int key and its value, so a call can be compared with
// std::make_pair(key, value).
std::vector<std::pair<int, QVariant>> calls(sim::EngineJournal const& journal)
{
    std::vector<std::pair<int, QVariant>> result;
    for (auto const& call : journal.calls())
        result.emplace_back(call.first.toInt(), call.second);
    return result;
}

TEST_F(StoreRulesTest, EcsWaterLevelMarksTheLevelAsEnteredFirst)
{
    EcsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    // The spy is created after loading, so it sees only the signals from the setSetting below.
    QSignalSpy spy(&store, &EcsSettings::settingChanged);
    store.setSetting(EcsSettings::WATER_LEVEL_DURATION, 30);
    // Two signals: WATER_LEVEL_IS_INITIALIZED = true comes before the duration itself, and both
    // end up saved.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(EcsSettings::WATER_LEVEL_IS_INITIALIZED));
    EXPECT_EQ(spy.at(0).at(1), QVariant(true));
    EXPECT_EQ(spy.at(1).at(0).toInt(), int(EcsSettings::WATER_LEVEL_DURATION));
    QJsonObject const saved = readJson(file("ecs.json"));
    EXPECT_EQ(saved.value("WATER_LEVEL_DURATION").toInt(), 30);
    EXPECT_TRUE(saved.value("WATER_LEVEL_IS_INITIALIZED").toBool());
    // The saved file holds 62 top-level keys; adding or removing an ecs key changes this count.
    EXPECT_EQ(saved.size(), 62);
}

TEST_F(StoreRulesTest, EcsHandsLanguageUserObjectsAndOverlayColourToTheEngine)
{
    EcsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    // Loading pushes the language once, the manual update flag once and the radar overlay colour
    // once.
    auto const language = m_engine->journal().calls();
    ASSERT_EQ(language.size(), 1u);
    EXPECT_EQ(language[0].first.toString(), "ru-RU");
    ASSERT_EQ(m_engine->manualUpdate().journal().calls().size(), 1u);
    EXPECT_EQ(m_engine->manualUpdate().journal().calls()[0].first, QVariant(true));
    auto const overlay = m_engine->radarOverlay().journal().calls();
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0].first.toInt(), -1);
    EXPECT_EQ(overlay[0].second, (QVariantList{1028, 0.0}));

    // With the manual update object gone, setting USER_CHART_OBJECTS_VISIBLE logs a level-4
    // message and still saves the value.
    m_engine->setManualUpdatePresent(false);
    store.setSetting(EcsSettings::USER_CHART_OBJECTS_VISIBLE, false);
    EXPECT_TRUE(m_log->contains(4, "user objects is nullptr"));
    EXPECT_FALSE(readJson(file("ecs.json")).value("USER_CHART_OBJECTS_VISIBLE").toBool());
}

TEST_F(StoreRulesTest, VesselDimensionsMarkTheVesselInitialisedOnce)
{
    VesselSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    QSignalSpy spy(&store, &VesselSettings::settingChanged);
    store.setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    store.setSetting(VesselSettings::VESSEL_CCRP_A, 12);
    store.setSetting(VesselSettings::VESSEL_CCRP_B, 13);
    QList<int> keys;
    for (auto const& args : spy)
        keys.append(args.at(0).toInt());
    // VESSEL_IS_INITIALIZED follows only the first dimension set; setting CCRP_A and CCRP_B
    // afterwards does not emit it again.
    EXPECT_EQ(keys, (QList<int>{VesselSettings::VESSEL_CLEARENCE, VesselSettings::VESSEL_IS_INITIALIZED,
                                VesselSettings::VESSEL_CCRP_A, VesselSettings::VESSEL_CCRP_B}));
    EXPECT_TRUE(readJson(file("vessel.json")).value("VESSEL_IS_INITIALIZED").toBool());
}

TEST_F(StoreRulesTest, TargetsPushEveryEngineKeyAtTheFirstLoad)
{
    TargetsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    auto const ais = calls(m_engine->ais().journal());
    auto const arpa = calls(m_engine->arpa().journal());
    // The first load pushes 15 calls to the AIS manager and 9 to the ARPA manager.
    ASSERT_EQ(ais.size(), 15u);
    ASSERT_EQ(arpa.size(), 9u);
    EXPECT_EQ(ais[2].first, 2014);
    EXPECT_EQ(arpa.back().first, 2064);

    // A reload of an unchanged file sends nothing.
    store.loadSettings();
    EXPECT_EQ(m_engine->ais().journal().calls().size(), 15u);
}

TEST_F(StoreRulesTest, TargetsPushAfterSavingAndToEachManagerOnItsOwn)
{
    TargetsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    double cpaInFileWhenPushed = 0;
    // The handler reads the file when the signal fires. Finding 2 there shows the file is already
    // saved by the time settingChanged is emitted.
    QObject::connect(&store, &TargetsSettings::settingChanged, [&] {
        cpaInFileWhenPushed = readJson(file("targets.json")).value("AIS_CPA").toDouble();
    });
    store.setSetting(TargetsSettings::AIS_CPA, 2);
    EXPECT_EQ(cpaInFileWhenPushed, 2);
    // The same key and value pair goes to both managers.
    EXPECT_EQ(calls(m_engine->ais().journal()).back(), std::make_pair(2014, QVariant(2)));
    EXPECT_EQ(calls(m_engine->arpa().journal()).back(), std::make_pair(2014, QVariant(2)));

    // Keys the engine does not know reach no manager.
    size_t const aisBefore = m_engine->ais().journal().calls().size();
    size_t const arpaBefore = m_engine->arpa().journal().calls().size();
    store.setSetting(TargetsSettings::AIS_SART_ALERT, false);
    EXPECT_EQ(m_engine->ais().journal().calls().size(), aisBefore);
    EXPECT_EQ(m_engine->arpa().journal().calls().size(), arpaBefore);

    // Without an ARPA manager the AIS manager still gets its keys.
    m_engine->setArpaPresent(false);
    // With the ARPA manager absent, the AIS manager still gets its keys. The level-4 log line
    // shows the missing ARPA manager was noticed rather than skipped in silence.
    store.setSetting(TargetsSettings::AIS_AUTOACTIVATION_RADIUS, 3.0);
    EXPECT_EQ(calls(m_engine->ais().journal()).back(), std::make_pair(2017, QVariant(3.0)));
    store.setSetting(TargetsSettings::AIS_TCPA, 360);
    EXPECT_TRUE(m_log->contains(4, "Arpa manager is nullptr"));
    EXPECT_EQ(calls(m_engine->ais().journal()).back(), std::make_pair(2015, QVariant(360)));

    // And without an AIS manager the ARPA manager does.
    m_engine->setArpaPresent(true);
    m_engine->setAisPresent(false);
    store.setSetting(TargetsSettings::ARPA_Show, false);
    // With the AIS manager absent, the ARPA manager still receives ARPA_Show.
    EXPECT_EQ(calls(m_engine->arpa().journal()).back(), std::make_pair(0, QVariant(false)));
}

TEST_F(StoreRulesTest, GroundingCheckFlagsFollowTheAreaGroups)
{
    GroundingCheckSettings store(folder(), nullptr);
    // The spy is created before loading, so a signal emitted during the load would be counted.
    // None is, because the flag stays false.
    QSignalSpy special(&store, &GroundingCheckSettings::specalAreasFullCheckChanged);
    ASSERT_TRUE(store.loadSettings());
    EXPECT_FALSE(store.specalAreasFullCheck());
    EXPECT_FALSE(store.userAreaFullCheck());
    EXPECT_EQ(special.count(), 0);

    store.setSetting(GroundingCheckSettings::FILTER_PARTICULARLY_SENSITIVE_SEA_AREA, true);
    store.setSetting(GroundingCheckSettings::FILTER_SUBMARINE_TRANSIT_LANE, true);
    store.setSetting(GroundingCheckSettings::FILTER_AREAS_WITH_SPECIAL_CONDITIONS, false);
    // setSetting alone does not recompute the flag; calcSpecialAndUserAreasChecked does.
    EXPECT_FALSE(store.specalAreasFullCheck());
    store.calcSpecialAndUserAreasChecked();
    // It is called twice but emits once, since the second call finds no change.
    store.calcSpecialAndUserAreasChecked();
    EXPECT_TRUE(store.specalAreasFullCheck());
    ASSERT_EQ(special.count(), 1);
    EXPECT_EQ(special.at(0).at(0), QVariant(true));

    // A load brings the flag back in line with the file.
    store.setSetting(GroundingCheckSettings::FILTER_CAUTION_AREA, false);
    // Setting FILTER_CAUTION_AREA leaves the flag as it was; only the reload below recomputes it
    // from the file.
    EXPECT_TRUE(store.specalAreasFullCheck());
    ASSERT_TRUE(store.loadSettings());
    EXPECT_FALSE(store.specalAreasFullCheck());
}

TEST_F(StoreRulesTest, SensorDeviceNumberSetsTheStartShift)
{
    auto const manager = std::make_shared<sim::SimSensorManager>();
    // The start shift is derived only while a sensor manager is attached. The end of this test
    // shows that without one, a log line appears and the shift keeps its value.
    app()->setSensorManager(manager);
    SensorSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    QSignalSpy spy(&store, &SensorSettings::settingChanged);

    store.setSetting(SensorSettings::DEVICE_NAME, "ECDIS.2");
    // Two signals: DEVICE_NAME first, then the derived VDR_START_SHIFT. "ECDIS.2" gives a shift of
    // 12, which is saved.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), int(SensorSettings::VDR_START_SHIFT));
    EXPECT_EQ(readJson(file("sensors.json")).value("VDR_START_SHIFT").toInt(), 12);

    // Set without saving, the derived shift is not saved either.
    store.setSetting(SensorSettings::DEVICE_NAME, ".1", false);
    // ".1" gives a shift of 8 in memory, while the file still holds "ECDIS.2".
    EXPECT_EQ(store.getSetting(SensorSettings::VDR_START_SHIFT).toInt(), 8);
    EXPECT_EQ(readJson(file("sensors.json")).value("DEVICE_NAME").toString(), "ECDIS.2");

    store.setSetting(SensorSettings::DEVICE_NAME, "A.B.1");
    // A name with more than one dot, "A.B.1", produces the level-5 log line.
    EXPECT_TRUE(m_log->contains(5, "loadDefaultSettingsForEcdis not executed"));

    app()->setSensorManager({});
    store.setSetting(SensorSettings::DEVICE_NAME, "ECDIS.2");
    EXPECT_TRUE(m_log->contains(4, "sensor manager is nullptr"));
    EXPECT_EQ(store.getSetting(SensorSettings::VDR_START_SHIFT).toInt(), 8);
}

TEST_F(StoreRulesTest, SensorLoadRepairsTheNameAndClampsTheVdrCycle)
{
    // Starts from the default sensors file in the resources, with a name lacking its number and
    // values out of range.
    QJsonObject content = readJson(":/common/defaults_settings/sensors.json");
    content.insert("DEVICE_NAME", "ECDIS");
    content.insert("VDR_ACTIVE_INTERVAL", 0);
    content.insert("VDR_START_SHIFT", 40);
    writeJson(file("sensors.json"), content);

    SensorSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    // On load, "ECDIS" becomes "ECDIS.1", an interval of 0 becomes 1 and a shift of 40 becomes 14.
    // The repaired name and interval are written back to the file.
    EXPECT_EQ(store.getSetting(SensorSettings::DEVICE_NAME).toString(), "ECDIS.1");
    EXPECT_EQ(store.getSetting(SensorSettings::VDR_ACTIVE_INTERVAL).toInt(), 1);
    EXPECT_EQ(store.getSetting(SensorSettings::VDR_START_SHIFT).toInt(), 14);
    QJsonObject const saved = readJson(file("sensors.json"));
    EXPECT_EQ(saved.value("DEVICE_NAME").toString(), "ECDIS.1");
    EXPECT_EQ(saved.value("VDR_ACTIVE_INTERVAL").toInt(), 1);

    store.setSetting(SensorSettings::VDR_ACTIVE_INTERVAL, 99);
    // The interval is capped at 15, and a shift of -3 is raised to 0.
    EXPECT_EQ(store.getSetting(SensorSettings::VDR_ACTIVE_INTERVAL).toInt(), 15);
    store.setSetting(SensorSettings::VDR_START_SHIFT, -3);
    EXPECT_EQ(store.getSetting(SensorSettings::VDR_START_SHIFT).toInt(), 0);
}

TEST_F(StoreRulesTest, EchoSendsTheDepthSentenceOfTheCurrentEchoSounder)
{
    auto const dispatcher = attachDispatcher();
    EchoSettings store(folder(), nullptr);
    QSignalSpy spy(&store, &EchoSettings::settingChanged);
    ASSERT_TRUE(store.loadSettings());
    EXPECT_EQ(spy.count(), 8); // the null ECHOSOUNDERS_PARAMS is passed over
    // initialize sends event 58 with -1, since no echo sounder is selected yet.
    store.initialize();
    // No echo sounder yet: -1.
    EXPECT_EQ(sentInts(58), std::vector<int>{-1});

    store.modifyParameters("E1", {{"sentIndex", 1}});
    store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "E1");
    store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "E1"); // unchanged: nothing
    store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "");
    // After initialize's -1 come three more events: -1 from modifyParameters while nothing is
    // selected, 1 from selecting "E1", nothing from selecting "E1" again, and -1 from the empty
    // name.
    EXPECT_EQ(sentInts(58), (std::vector<int>{-1, -1, 1, -1}));
    EXPECT_EQ(readJson(file("echo.json")).value("ECHOSOUNDERS_PARAMS").toObject().value("E1").toObject().value("sentIndex").toInt(), 1);

    // A sensor id in the file is the echo sounder in use, not a damaged value.
    store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "E1");
    EchoSettings reloaded(folder(), nullptr);
    ASSERT_TRUE(reloaded.loadSettings());
    EXPECT_EQ(reloaded.getSetting(EchoSettings::CURRENT_ECHOSOUNDER).toString(), "E1");
    // Reloaded, "E1" is kept as it is, and nothing is reported as restored.
    EXPECT_TRUE(reloaded.getRestoredSettings().isEmpty());
}

TEST_F(StoreRulesTest, EchoSetOnTheDispatcherThreadSendsFromTheGuiThread)
{
    auto const dispatcher = attachDispatcher();
    EchoSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    store.modifyParameters("E2", {{"sentIndex", 1}});
    store.initialize();
    // Set from another thread; the event is sent later from the GUI thread, so the test polls
    // until the second event arrives.
    std::thread worker([&] { store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "E2"); });
    worker.join();
    EXPECT_TRUE(testsupport::waitFor([&] { return sentInts(58).size() == 2; }, "event 58"));
    EXPECT_EQ(sentInts(58).back(), 1);
}

TEST_F(StoreRulesTest, EchoPrunesRecordsOfRemovedEchoSounders)
{
    EchoSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    QList<EchoSettings::EchoSounder> sounders{{"A", "Deep", true}, {"B", "Shallow", false}};
    store.setEchoSounderSource([&] { return sounders; });
    for (char const* id : {"A", "B", "C"})
        store.modifyParameters(id, EchoSettings::defaultParameters());
    // "C" has no entry in the echo-sounder source, so its record is removed, while "A" and "B" are
    // kept.
    store.rewriteSensors();
    EXPECT_EQ(store.getSetting(EchoSettings::ECHOSOUNDERS_PARAMS).toMap().keys(), (QStringList{"A", "B"}));

    store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "B");
    EXPECT_EQ(store.getCurrentEchoName(), ""); // disabled
    store.setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "A");
    EXPECT_EQ(store.getCurrentEchoName(), "Deep");
    // An unknown id gets the default parameters.
    EXPECT_EQ(store.getParameters("X"), EchoSettings::defaultParameters());
}

TEST_F(StoreRulesTest, EchoChecksOffsetsAgainstTheDesignedDraught)
{
    velmora::application_settings::ApplicationPaths paths;
    paths[4] = m_dir.path().toStdString();
    paths[5] = m_dir.path().toStdString();
    // checkZeZk reads the designed draught from the owner's vessel store, so the full owner is
    // loaded here.
    Settings owner(paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    QSignalSpy info(owner.echoSettings(), &EchoSettings::showInfo);
    QString const equal = QString::fromUtf8("ΔZ<sub>t-wl</sub> + ΔZ<sub>K</sub> = Construction waterline draft");
    QString const unequal = QString::fromUtf8("ΔZ<sub>t-wl</sub> + ΔZ<sub>K</sub> ≠ Construction waterline draft");
    struct Case {
        double draught, ze, zk;
        QString text;
    };
    // 1.0 + 2.5 equals the draught of 3.5, but not 3.6; zero against zero also counts as equal.
    Case const cases[] = {{3.5, 1.0, 2.5, equal}, {3.6, 1.0, 2.5, unequal}, {0, 0, 0, equal}};
    for (Case const& c : cases) {
        // Passing false sets the draught without saving it.
        owner.vesselSettings()->setSetting(VesselSettings::VESSEL_DRAUGHT_DESIGNED_WATERLINE, c.draught, false);
        owner.echoSettings()->checkZeZk(c.ze, c.zk);
        ASSERT_FALSE(info.isEmpty());
        EXPECT_EQ(info.takeLast().at(0).toString(), c.text);
    }

    // A store without an owner and outside a running application does nothing.
    EchoSettings alone(folder(), nullptr);
    QSignalSpy none(&alone, &EchoSettings::showInfo);
    alone.checkZeZk(1.0, 2.5);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(StoreRulesTest, CommonDataIsWrittenOnlyWhenAValueChanged)
{
    CommonData store(folder(), nullptr);
    ASSERT_TRUE(store.loadCommonData());
    QByteArray const copied = readBytes(file("common_data.json"));
    store.saveIfChanged();
    // A save with nothing changed leaves the file byte for byte as it was.
    EXPECT_EQ(readBytes(file("common_data.json")), copied);

    // Setting the value already held does not count as a change.
    store.setCommonData(CommonData::PREVIOUS_PRESET, "Standard"); // same value
    store.saveIfChanged();
    EXPECT_EQ(readBytes(file("common_data.json")), copied);

    store.setCommonData(CommonData::ACTIVATED_ROUTE_ID, "r1");
    // setCommonData does not write the file; only saveIfChanged does.
    EXPECT_EQ(readJson(file("common_data.json")).value("ACTIVATED_ROUTE_ID").toString(), "");
    store.saveIfChanged();
    EXPECT_EQ(readJson(file("common_data.json")).value("ACTIVATED_ROUTE_ID").toString(), "r1");
}

TEST_F(StoreRulesTest, CommonDataKeepsOnlyFinitePositions)
{
    CommonData store(folder(), nullptr);
    ASSERT_TRUE(store.loadCommonData());
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // A latitude of 99999, NaN values and an infinite longitude are all rejected, so the position
    // loaded from the defaults stays in place.
    store.storeLastOwnShipPosition(99999, 10.0);
    store.storeLastOwnShipPosition(nan, nan);
    store.setCommonData(CommonData::VESSEL_LAST_LON, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(store.getCommonData(CommonData::VESSEL_LAST_LAT).toDouble(), 56.265835);
    EXPECT_DOUBLE_EQ(store.getCommonData(CommonData::VESSEL_LAST_LON).toDouble(), 37.505725);
    // A valid pair is stored, and saveIfChanged writes it to the file.
    store.storeLastOwnShipPosition(59.5, 10.25);
    store.saveIfChanged();
    QJsonObject const saved = readJson(file("common_data.json"));
    EXPECT_EQ(saved.value("VESSEL_LAST_LAT").toDouble(), 59.5);
    EXPECT_EQ(saved.value("VESSEL_LAST_LON").toDouble(), 10.25);
}

} // namespace
