// The AIS information panel's model over the stand-in chart engine: the selected target's map by
// kind of station, the texts of coded values from the engine's vessel dictionary, the device and
// TCPA texts, and the AIS manager's deactivation and AtoN queries.

#include "TargetsFixture.h"

#include "SimDictionaries.h"
#include "vessel/TargetsTableModel.h"
#include "vessel/AisModel.h"

#include <QDateTime>
#include <QGeoCoordinate>

namespace vesseltest {
namespace {

using velmora::ecs::gui::AisModel;
using velmora::ecs::gui::TargetsTableModel;

// Fixture that binds one AisModel to the fixture's targets collection, so every query below reads
// whichever target is selected there at the moment of the call.
class AisModelTest : public TargetsFixture {
protected:
    // The base SetUp runs first so that m_targets is in place before its pointer is handed to the
    // model. A model that never gets setTargets answers -1 and an empty map and logs an error, as
    // the second test shows with a fresh AisModel.
    void SetUp() override
    {
        TargetsFixture::SetUp();
        m_model.setTargets(m_targets.get());
    }
    // An AIS target of that kind, selected.
    std::shared_ptr<sim::SimTarget> select(int kind, unsigned long mmsi = 273000001)
    {
        // Adds an AIS target under the given MMSI, stores the kind under 52101 and the MMSI again
        // as an int under 52100, then makes it the selection. The default 273000001 is the value
        // the vessel test reads back under "mmsi".
        std::shared_ptr<sim::SimTarget> target = ais().add(sim::SimTarget::Ais, mmsi);
        target->setAttribute(52101, kind);
        target->setAttribute(52100, static_cast<int>(mmsi));
        m_targets->selectTarget(target);
        return target;
    }
    // QMap keeps its keys in ascending order, so the tests that compare against this list sort
    // their expected keys first.
    QStringList keys() const { return m_model.getSelectedTargetData().keys(); }

    AisModel m_model;
};

TEST_F(AisModelTest, NothingSelectedGivesNoTypeAndAnEmptyMap)
{
    // With nothing selected the type reads -1 and the map is empty, and no error is checked for
    // here.
    EXPECT_EQ(m_model.getSelectedTargetType(), -1);
    EXPECT_TRUE(m_model.getSelectedTargetData().isEmpty());
}

TEST_F(AisModelTest, WithoutTheTargetSelectionBothCallsSayItAndGiveTheEmptyResult)
{
    // This model is never given setTargets. Each getter logs its own error line and still returns
    // its empty result instead of failing.
    AisModel model;
    EXPECT_EQ(model.getSelectedTargetType(), -1);
    EXPECT_TRUE(model.getSelectedTargetData().isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "getSelectedTargetType()  targets is nullptr"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "getSelectedTargetData()  targets is nullptr"));
}

TEST_F(AisModelTest, KindsWithoutAMapGiveAnEmptyMap)
{
    // Kinds 0 and 12 still report their kind, but no map is built for them. The selection is
    // cleared each round so that the next select starts from no selection.
    for (int kind : {0, 12}) {
        select(kind);
        EXPECT_EQ(m_model.getSelectedTargetType(), kind);
        EXPECT_TRUE(m_model.getSelectedTargetData().isEmpty()) << kind;
        m_targets->selectTarget(nullptr);
    }
}

// Only the keys whose attributes were set appear, and the unset ones are missing rather than
// empty. Status 5 reads "Moored" under the label "Nav.status". TCPA 12.5 is 12 whole minutes plus
// 0.5 × 60 = 30 seconds, which gives "12min 30sec".
TEST_F(AisModelTest, AVesselMapHoldsOnlyTheKeysTheTargetCanTell)
{
    std::shared_ptr<sim::SimTarget> vessel = select(2);
    vessel->setAttribute(52043, QStringLiteral("NORDIC STAR"));
    vessel->setAttribute(52049, 1.25);
    vessel->setAttribute(52102, 5);
    vessel->setAttribute(52050, 12.5);
    vessel->setAttribute(52103, true);
    vessel->setPosition(QGeoCoordinate(59.5, 24.25));

    QVariantMap const map = m_model.getSelectedTargetData();
    EXPECT_EQ(map.value("name").toString(), "NORDIC STAR");
    EXPECT_DOUBLE_EQ(map.value("cpa").toDouble(), 1.25);
    EXPECT_EQ(map.value("mmsi").toInt(), 273000001);
    EXPECT_TRUE(map.value("acc").toBool());
    EXPECT_EQ(map.value("stsnam").toString(), "Nav.status");
    EXPECT_EQ(map.value("sts").toString(), "Moored");
    EXPECT_EQ(map.value("tcpa").toString(), "12min 30sec");
    EXPECT_EQ(map.value("coords").value<QGeoCoordinate>(), QGeoCoordinate(59.5, 24.25));
    // Each listed key must be missing from the map, because this target has no attribute that
    // could supply it.
    for (char const* absent : {"cog", "sog", "hdg", "rot", "callsign", "raim", "msg"})
        EXPECT_FALSE(map.contains(absent)) << absent;
}

// In the first case the 970 prefix wins over status 14 and gives "AIS-SART", not "AIS-SART
// active". Without a matching prefix, status 14 gives "AIS-SART active" and status 9 gives "N/D".
// With no status and no matching prefix, "sts" is left invalid or absent, and "stsnam" still reads
// "Type of device".
TEST_F(AisModelTest, DevicesTakeTheirKindFromTheMmsiOrElseTheNavigationalStatus)
{
    struct Case {
        unsigned long mmsi;
        QVariant status;
        QVariant expected;
    } const cases[] = {
        {970123456, 14, QStringLiteral("AIS-SART")},
        {972123456, {}, QStringLiteral("AIS MOB")},
        {974123456, {}, QStringLiteral("EPIRB-AIS")},
        {0, 14, QStringLiteral("AIS-SART active")},
        {0, 9, QStringLiteral("N/D")},
        {0, {}, {}},
        {273000002, {}, {}},
    };
    for (Case const& c : cases) {
        // A case MMSI of 0 is added under 1. The next line then writes the case's raw value into
        // 52100, so the model reads 0 there.
        std::shared_ptr<sim::SimTarget> device = select(6, c.mmsi == 0 ? 1 : c.mmsi);
        device->setAttribute(52100, static_cast<int>(c.mmsi));
        device->setAttribute(52102, c.status);
        QVariantMap const map = m_model.getSelectedTargetData();
        EXPECT_EQ(map.value("stsnam").toString(), "Type of device") << c.mmsi;
        // QMap::value on a missing key returns an invalid QVariant, so an expected {} passes
        // whether "sts" is absent or stored invalid.
        EXPECT_EQ(map.value("sts"), c.expected) << c.mmsi;
        m_targets->selectTarget(nullptr);
    }
}

TEST_F(AisModelTest, AVesselWhoseStatusHasNoTextReadsNoData)
{
    // A vessel whose status code has no dictionary text reads "N/D" in the map, rather than the
    // empty string that getNavigationalStatusString gives for a code without text.
    select(3)->setAttribute(52102, 10);
    EXPECT_EQ(m_model.getSelectedTargetData().value("sts").toString(), "N/D");
}

// The AIS page writes CPA and TCPA as the targets table does: a closest point already passed
// (a negative TCPA) reads "---" for both.
TEST_F(AisModelTest, CpaAndTcpaReadAsTheTargetsTableWritesThem)
{
    // TCPA minutes are split into whole minutes and rounded seconds, and a carry moves 60 seconds
    // into the minutes. For example, 4.999 min is 4 min 59.94 s, which rounds to 60 s and reads
    // "5min 0sec". Likewise 59.995 reads "60min 0sec". Zero is not negative and reads "0min 0sec".
    struct Case {
        double tcpa;
        QVariant cpa;
        char const* text;
    } const cases[] = {
        {12.5, 1.25, "12min 30sec"}, {4.999, 1.25, "5min 0sec"}, {59.995, 1.25, "60min 0sec"},
        {0.0, 1.25, "0min 0sec"},    {-3.25, "---", "---"},      {-0.5, "---", "---"},
    };
    // One vessel is reused and its CPA is set only once, so the change from 1.25 to "---" in the
    // cases comes from the sign of the TCPA alone.
    std::shared_ptr<sim::SimTarget> vessel = select(2);
    vessel->setAttribute(52049, 1.25);
    for (Case const& c : cases) {
        vessel->setAttribute(52050, c.tcpa);
        QVariantMap const map = m_model.getSelectedTargetData();
        EXPECT_EQ(map.value("tcpa").toString(), c.text) << c.tcpa;
        EXPECT_EQ(map.value("cpa"), c.cpa) << c.tcpa;
    }
}

TEST_F(AisModelTest, EachKindOfStationHasItsOwnKeys)
{
    // Gives every listed code a value of the type the map expects, plus status 0, 52127 set to 6
    // and a position. Every kind is then equally filled, so any missing key comes from the kind
    // and not from a missing attribute.
    auto fillAll = [](sim::SimTarget& target) {
        for (int code : {52002, 52004, 52006, 52010, 52044, 52046, 52049, 52050, 52119, 52120})
            target.setAttribute(code, 1.0);
        for (int code : {52043, 52110})
            target.setAttribute(code, QStringLiteral("X"));
        for (int code : {52103, 52107, 52413, 52130})
            target.setAttribute(code, true);
        target.setAttribute(52102, 0);
        target.setAttribute(52127, 6);
        target.setPosition(QGeoCoordinate(59.5, 24.25));
    };
    struct Case {
        int kind;
        std::vector<char const*> keys;
    } const cases[] = {
        {4, {"name", "brg", "dist", "mmsi", "callsign", "acc", "raim", "coords"}},
        {5, {"name", "brg", "dist", "cog", "sog", "hdg", "rot", "mmsi", "acc", "raim", "msg", "alt", "altSrc", "coords"}},
        {9, {"name", "cpa", "brg", "dist", "cog", "sog", "hdg", "rot", "mmsi", "callsign", "acc", "raim", "msg",
             "coords", "stsnam", "sts", "tcpa"}},
        {8, {"name", "brg", "dist", "cog", "sog", "hdg", "rot", "mmsi", "callsign", "acc", "raim", "msg", "virt",
             "type", "coords"}},
    };
    for (Case const& c : cases) {
        fillAll(*select(c.kind));
        QStringList expected;
        for (char const* key : c.keys)
            expected << key;
        // Sorted to match the ascending key order that keys() returns.
        expected.sort();
        EXPECT_EQ(keys(), expected) << c.kind;
        m_targets->selectTarget(nullptr);
    }
}

TEST_F(AisModelTest, AnAtonStatusPageAddsItsOwnKeys)
{
    struct Case {
        int page;
        QString pageStr;
        QStringList added;
    } const cases[] = {
        {5, "Mobile AtoN, movement", {"dir", "mon"}},
        {7, "Light, racon, health", {"hlth", "light", "racon"}},
        {6, "Reserved", {}},
    };
    for (Case const& c : cases) {
        // Each round uses MMSI 992761001, which is the value the AIS manager reports as AtoN. With
        // 52127 at 2, the type reads "RACON" on every page, and 52144 comes back as "page".
        std::shared_ptr<sim::SimTarget> aton = select(7, 992761001);
        aton->setAttribute(52127, 2);
        aton->setAttribute(52144, c.page);
        aton->setAttribute(52145, false);
        aton->setAttribute(52146, 2);
        aton->setAttribute(52132, 2);
        aton->setAttribute(52133, 1);
        aton->setAttribute(52134, 0);
        QVariantMap const map = m_model.getSelectedTargetData();
        EXPECT_EQ(map.value("type").toString(), "RACON");
        EXPECT_EQ(map.value("page").toInt(), c.page);
        EXPECT_EQ(map.value("pageStr").toString(), c.pageStr);
        QStringList added;
        // Gathers only the five page-dependent keys that appear, so the keys common to every page
        // do not disturb the comparison.
        for (char const* key : {"dir", "mon", "racon", "light", "hlth"}) {
            if (map.contains(key))
                added << key;
        }
        added.sort();
        EXPECT_EQ(added, c.added) << c.page;
        // On page 5 the values set above read "Unmonitored" and "South". On page 7 they read
        // "RACON operational". Page 6 is "Reserved" and adds nothing.
        if (c.page == 5) {
            EXPECT_EQ(map.value("mon").toString(), "Unmonitored");
            EXPECT_EQ(map.value("dir").toString(), "South");
        }
        if (c.page == 7) {
            EXPECT_EQ(map.value("racon").toString(), "RACON operational");
        }
        m_targets->selectTarget(nullptr);
    }
}

TEST_F(AisModelTest, CodedValueTextsComeFromTheVesselDictionary)
{
    // The two lookups fall back differently. A navigational status without text gives "", while an
    // AtoN status without text gives "N/D".
    EXPECT_EQ(m_model.getNavigationalStatusString(1), "At anchor");
    EXPECT_EQ(m_model.getNavigationalStatusString(9), "");
    EXPECT_EQ(m_model.getAtoNStatusString(52134, 1), "Alarm");
    EXPECT_EQ(m_model.getAtoNStatusString(52134, 2), "N/D");
    EXPECT_EQ(m_model.getAtoNTypeString(31), "Light vessel / LANBY / rigs");

    // The engine's dictionaries are swapped without re-binding the model, and the results change.
    // This shows that each call looks them up afresh. With empty dictionaries the texts fall back,
    // the ship types come back empty, and nothing is logged.
    m_sdk->setDictionaries(std::make_shared<sim::SimDictionaries>(nullptr, nullptr));
    EXPECT_EQ(m_model.getNavigationalStatusString(1), "");
    EXPECT_EQ(m_model.getAtoNTypeString(31), "N/D");
    EXPECT_TRUE(m_model.getVisibleShipTypes().isEmpty());
    EXPECT_TRUE(m_log->lines().empty());
}

TEST_F(AisModelTest, VisibleShipTypesAreTheCodesUpTo99ThatHaveAText)
{
    // Each key is a decimal code from 0 to 99 that has a non-empty text. Code 10 has no text and
    // is left out, and 100 is out of range.
    QVariantMap const types = m_model.getVisibleShipTypes();
    ASSERT_FALSE(types.isEmpty());
    for (QString const& key : types.keys()) {
        bool ok = false;
        int const code = key.toInt(&ok);
        EXPECT_TRUE(ok && code >= 0 && code <= 99) << key.toStdString();
        EXPECT_FALSE(types.value(key).toString().isEmpty()) << key.toStdString();
    }
    EXPECT_EQ(types.value("30").toString(), "Fishing");
    EXPECT_FALSE(types.contains("10"));
    EXPECT_FALSE(types.contains("100"));
}

TEST_F(AisModelTest, AtonByMmsiAsksTheAisManager)
{
    // The answer comes from the AIS manager reached through the app's SDK manager. Once that
    // manager is cleared, every MMSI answers false, including the one that answered true before.
    EXPECT_TRUE(m_model.isAisAtonByMmsi(992761001));
    EXPECT_FALSE(m_model.isAisAtonByMmsi(273000001));
    app()->setSdkManager({});
    EXPECT_FALSE(m_model.isAisAtonByMmsi(0));
    EXPECT_FALSE(m_model.isAisAtonByMmsi(992761001));
}

TEST_F(AisModelTest, DeactivatingAllTargetsSwitchesThemOffOrSaysItWasRefused)
{
    // On success, 52411 is switched off on the selected vessel with no log line. When the AIS
    // manager refuses, the attribute stays true and an error is logged. With no SDK manager at
    // all, a different error names it.
    std::shared_ptr<sim::SimTarget> vessel = select(2);
    vessel->setAttribute(52411, true);
    m_model.deactivateAllAisTargets();
    QVariant active;
    ASSERT_TRUE(vessel->getAttributeValue(52411, active));
    EXPECT_FALSE(active.toBool());
    EXPECT_TRUE(m_log->lines().empty());

    vessel->setAttribute(52411, true);
    m_sdk->ais().setDeactivationRefused(true);
    m_model.deactivateAllAisTargets();
    ASSERT_TRUE(vessel->getAttributeValue(52411, active));
    EXPECT_TRUE(active.toBool());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "deactivate all ais targets failed"));

    // Capture restarts before the last step, so the final check sees only the line from the
    // missing SDK manager.
    restartCapture();
    app()->setSdkManager({});
    m_model.deactivateAllAisTargets();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sdk manager is nullptr"));
}

TEST_F(AisModelTest, TheDetailedInfoPageOpensOnTheTargetsTable)
{
    // The table is set up in this order: targets, radio handler, initialize, the selection, then
    // refresh. After that it holds one row, and the row is selected before the model is bound to
    // the table.
    TargetsTableModel table(nullptr);
    table.setTargets(m_targets.get());
    table.setRadioStationHandler(&m_radio);
    table.initialize(nullptr);
    select(2);
    table.refresh();
    ASSERT_EQ(table.rowCount(), 1);
    table.setSelectedRow(0);
    // The spy is created before the model call, so only the emission caused by
    // openTargetDetailedInfoPage is counted. Afterwards the table is in mode 1.
    QSignalSpy detailed(&table, &TargetsTableModel::targetDetailedInfoChanged);
    m_model.setTargetsTable(&table);
    m_model.openTargetDetailedInfoPage();
    EXPECT_EQ(table.mode(), 1);
    EXPECT_EQ(detailed.count(), 1);
}

TEST_F(AisModelTest, WithoutTheShellTheDetailedInfoPageSaysWhatIsMissing)
{
    // With neither the GUI nor a targets table, both missing pieces are logged from one call
    // rather than only the first one.
    m_model.openTargetDetailedInfoPage();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "targets table is nullptr"));
}

TEST_F(AisModelTest, OwnShipsAisDataIsWhatTheTransponderReportsBack)
{
    // Until the AIS manager holds an own-ship target, the map is empty and "failed to get ownship"
    // is logged.
    EXPECT_TRUE(m_model.getAisOwnshipData().isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to get ownship"));

    auto ownship = std::make_shared<sim::SimTarget>(sim::SimTarget::Ais, 273999001);
    ownship->setAttribute(52100, 273999001);
    ownship->setAttribute(52109, 9074729);
    ownship->setAttribute(52043, QStringLiteral("VELMORA"));
    ownship->setAttribute(52117, QStringLiteral("TALLINN"));
    ownship->setAttribute(52006, 12.5);
    ownship->setAttribute(52030, 20);
    ownship->setAttribute(52033, 7);
    ownship->setAttribute(52035, 6.5);
    ownship->setPosition(QGeoCoordinate(59.5, 24.25));
    m_sdk->ais().setOwnshipTarget(ownship);
    // Only the values that were set appear. For example, "ccrpA" is 20 and "ccrpD" is 7, while
    // "ccrpB" and every unset value are missing.
    QVariantMap map = m_model.getAisOwnshipData();
    EXPECT_EQ(map.value("mmsi").toUInt(), 273999001u);
    EXPECT_EQ(map.value("imo").toUInt(), 9074729u);
    EXPECT_EQ(map.value("name").toString(), "VELMORA");
    EXPECT_EQ(map.value("dest").toString(), "TALLINN");
    EXPECT_DOUBLE_EQ(map.value("sog").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(map.value("lat").toDouble(), 59.5);
    EXPECT_EQ(map.value("ccrpA").toInt(), 20);
    EXPECT_EQ(map.value("ccrpD").toInt(), 7);
    for (char const* absent : {"src", "callsign", "cog", "hdg", "rot", "navStatus", "shipType", "ccrpB", "timeArrival"})
        EXPECT_FALSE(map.contains(absent)) << absent;

    struct Case {
        int device;
        char const* text;
    } const devices[] = {{0, "N/D"}, {1, "N/D"}, {2, "GPS"}, {10, "Internal GNSS"}, {15, "N/D"}};
    for (Case const& c : devices) {
        ownship->setAttribute(52112, c.device);
        EXPECT_EQ(m_model.getAisOwnshipData().value("src").toString(), c.text) << c.device;
    }

    // Three of the four arrival parts still give no "timeArrival". Once the fourth is set to 30,
    // the values 11, 5, 7 and 30 give the zero-padded "05.11 07:30".
    ownship->setAttribute(52113, 11);
    ownship->setAttribute(52114, 5);
    ownship->setAttribute(52115, 7);
    EXPECT_FALSE(m_model.getAisOwnshipData().contains("timeArrival"));
    ownship->setAttribute(52116, 30);
    EXPECT_EQ(m_model.getAisOwnshipData().value("timeArrival").toString(), "05.11 07:30");
}

// Adds scene access to the model: a GUI getter that returns the fixture's m_gui, and a scene
// lookup that answers only for "main".
class AisRendezvousTest : public AisModelTest {
protected:
    void SetUp() override
    {
        AisModelTest::SetUp();
        m_model.setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                [this](QString const& name) -> IScene* { return name == "main" ? &m_main : nullptr; }});
    }
    // Builds a fixed solution at (59.75, 24.5), 600 s to go, distance 2.5, with a name. The
    // firstValue argument is stored as targetId, and it is the value that decides centring when
    // nothing is found.
    static RendezvousInfo solution(bool found, std::uint64_t firstValue = 0)
    {
        RendezvousInfo info;
        info.targetId = firstValue;
        info.found = found;
        info.point = QGeoCoordinate(59.75, 24.5);
        info.time = 1700000000;
        info.timeToGo = 600;
        info.distance = 2.5;
        info.name = L"NORDIC STAR";
        return info;
    }
    // Reads the centre of the main scene, so the tests can check whether centring moved it.
    QGeoCoordinate center()
    {
        QGeoCoordinate position;
        m_main.sim().getCenter(position);
        return position;
    }
};

TEST_F(AisRendezvousTest, TimeToGoText)
{
    struct Case {
        std::uint64_t seconds;
        char const* text;
    } const cases[] = {{45, "45s"},           {60, "60s"},           {61, "1m 1sec"},
                       {3600, "60m 0sec"},    {3659, "60m 59sec"},   {3660, "1h 1m"}};
    for (Case const& c : cases)
        EXPECT_EQ(AisModel::rendezvousTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(AisRendezvousTest, AFoundSolutionIsDrawnAnnouncedAndShown)
{
    // Layer 15 must exist for the solution to be drawn and the signal to be sent, as the test
    // without the layer shows.
    ASSERT_TRUE(m_main.sim().createCustomLayer(15));
    QSignalSpy received(&m_model, &AisModel::rendezvousInfoReceived);
    m_model.setRendezvousInfo(solution(true));
    ASSERT_EQ(received.count(), 1);
    EXPECT_TRUE(received.at(0).at(0).toBool());
    EXPECT_EQ(m_main.sim().layerDrawings()[15].label, "NORDIC STAR");

    QVariantMap const map = m_model.getRendezvousInfo();
    EXPECT_DOUBLE_EQ(map.value("CPA").toDouble(), 2.5);
    // 600 s to go falls in the minutes-and-seconds range and reads "10m 0sec". The date is local
    // time in the "hh:mm dd.MM.yyyy" format.
    EXPECT_EQ(map.value("TCPA").toString(), "10m 0sec");
    EXPECT_EQ(map.value("DateTime").toString(),
              QDateTime::fromSecsSinceEpoch(1700000000).toLocalTime().toString("hh:mm dd.MM.yyyy"));
    EXPECT_DOUBLE_EQ(map.value("LAT").toDouble(), 59.75);
    EXPECT_DOUBLE_EQ(map.value("LON").toDouble(), 24.5);
    EXPECT_FALSE(map.value("HAS_WARNING").toBool());
    EXPECT_EQ(map.value("SHIP_NAME").toString(), "NORDIC STAR");

    // Centring moves the main scene to within 1 m of the rendezvous point.
    EXPECT_TRUE(m_model.centerToRendezvous());
    EXPECT_LT(center().distanceTo(QGeoCoordinate(59.75, 24.5)), 1.0);
}

TEST_F(AisRendezvousTest, BothWarningValuesMarkAnUnsafePoint)
{
    struct Case {
        std::int32_t first;
        std::int32_t second;
        bool warning;
    } const cases[] = {{1, 0, false}, {0, 3, false}, {2, 7, true}};
    for (Case const& c : cases) {
        RendezvousInfo info = solution(true);
        info.firstWarning = c.first;
        info.secondWarning = c.second;
        m_model.setRendezvousInfo(info);
        EXPECT_EQ(m_model.getRendezvousInfo().value("HAS_WARNING").toBool(), c.warning) << c.first << " " << c.second;
    }
}

TEST_F(AisRendezvousTest, ASolutionNotFoundEmptiesTheMapAndCentresOnlyWithAFirstValue)
{
    ASSERT_TRUE(m_main.sim().createCustomLayer(15));
    QSignalSpy received(&m_model, &AisModel::rendezvousInfoReceived);
    // A solution that is not found still sends the signal, with false, and empties the map. With
    // targetId 0, centring fails without moving the scene or logging anything. With targetId 5,
    // centring goes to the stored point even though the map stays empty.
    m_model.setRendezvousInfo(solution(true));
    m_model.setRendezvousInfo(solution(false));
    ASSERT_EQ(received.count(), 2);
    EXPECT_FALSE(received.at(1).at(0).toBool());
    EXPECT_TRUE(m_model.getRendezvousInfo().isEmpty());
    restartCapture();
    QGeoCoordinate const before = center();
    EXPECT_FALSE(m_model.centerToRendezvous());
    EXPECT_EQ(center(), before);
    EXPECT_TRUE(m_log->lines().empty());

    m_model.setRendezvousInfo(solution(false, 5));
    EXPECT_TRUE(m_model.getRendezvousInfo().isEmpty());
    EXPECT_TRUE(m_model.centerToRendezvous());
    EXPECT_LT(center().distanceTo(QGeoCoordinate(59.75, 24.5)), 1.0);
}

TEST_F(AisRendezvousTest, WithoutTheLayerTheSolutionIsKeptButNotAnnounced)
{
    QSignalSpy received(&m_model, &AisModel::rendezvousInfoReceived);
    // Without layer 15 the solution is stored and readable, but no signal is sent and nothing is
    // logged.
    m_model.setRendezvousInfo(solution(true));
    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(m_model.getRendezvousInfo().value("SHIP_NAME").toString(), "NORDIC STAR");
    EXPECT_TRUE(m_log->lines().empty());

    AisModel withoutShell;
    // The GUI getter returns null and the scene lookup is an empty std::function. The setter logs
    // "gui is nullptr" and still stores the solution, but centring fails.
    withoutShell.setSceneAccess({[]() -> velmora::ecs::gui::GuiBase* { return nullptr; }, {}});
    withoutShell.setRendezvousInfo(solution(true));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
    EXPECT_EQ(withoutShell.getRendezvousInfo().value("TCPA").toString(), "10m 0sec");
    EXPECT_FALSE(withoutShell.centerToRendezvous());
}

} // namespace
} // namespace vesseltest
