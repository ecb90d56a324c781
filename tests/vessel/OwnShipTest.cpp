// Own ship over the stand-in engine: the engine values and their announcements, the shift of a
// fix from the antenna to the CCRP, the datum check with its alert, the past track and the start.

#include "OwnShipFixture.h"

#include "settings/CommonData.h"

#include <QFile>
#include <QSignalSpy>

#include <climits>

namespace vesseltest {
namespace {

using velmora::ecs::settings::CommonData;
using velmora::sensors::GnssDatumData;

class OwnShipTest : public OwnShipFixture {};

// Only localDatum is set; every other field keeps its default.
std::shared_ptr<GnssDatumData> datum(std::int32_t code)
{
    auto record = std::make_shared<GnssDatumData>();
    record->localDatum = code;
    return record;
}

// start() is never called here, so the engine values read as NaN and the setters below reach
// nothing that would announce.
TEST_F(OwnShipTest, BeforeInitializeEveryEngineValueIsMissingAndNothingIsAnnounced)
{
    QSignalSpy positions(m_ship.get(), &OwnShip::positionChanged);
    QSignalSpy courses(m_ship.get(), &OwnShip::cogChanged);
    for (double value : {m_ship->cog(), m_ship->ctw(), m_ship->hdg(), m_ship->sog(), m_ship->stw(), m_ship->rot(),
                         m_ship->ccrpA(), m_ship->ccrpB(), m_ship->ccrpC(), m_ship->ccrpD(),
                         m_ship->safetyHeight(), m_ship->safetyDepth()})
        EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(m_ship->position().isValid());
    m_ship->SetPosition(60, 25, 0, 0, 0, 0);
    m_ship->setCog(10);
    m_ship->setNoPosition();
    EXPECT_EQ(positions.count(), 0);
    EXPECT_EQ(courses.count(), 0);
    // Before any fix, hdop and offsetX read 99999.
    EXPECT_EQ(m_ship->hdop(), 99999);
    EXPECT_EQ(m_ship->offsetX(), 99999.0f);
}

TEST_F(OwnShipTest, InitializeNamesTheMissingLinkOfTheEngine)
{
    struct Case {
        char const* name;
        std::function<void()> arrange;
        char const* line;
    };
    // Before each case both presence flags are set back to true, so only the link the case removes
    // is missing.
    Case const cases[] = {
        {"no own-ship manager", [this] { m_sdk->setPresent(sim::ManagerKind::Ownship, false); }, "ownShipManager is nullptr"},
        {"no object 0", [this] { m_sdk->ownship().setObjectPresent(0, false); }, "sdk ownship is nullptr"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared per case so contains() only sees this case's start.
        restartCapture();
        m_sdk->setPresent(sim::ManagerKind::Ownship, true);
        m_sdk->ownship().setObjectPresent(0, true);
        c.arrange();
        OwnShip ship(nullptr);
        ship.setSettings(m_owner.get());
        QSignalSpy positions(&ship, &OwnShip::positionChanged);
        ship.initialize();
        EXPECT_TRUE(m_log->contains(4, c.line));
        // Nothing was bound: no position restored, no values pushed.
        EXPECT_EQ(positions.count(), 0);
        // ccrpA stays NaN, which shows no settings values were pushed to the engine.
        EXPECT_TRUE(std::isnan(ship.ccrpA()));
    }
}

TEST_F(OwnShipTest, WithoutASettingsStoreTheStartSaysSoAndGoesOn)
{
    OwnShip ship(nullptr);
    // No setSettings call comes first, so initialize logs the missing store but still binds the
    // engine.
    ship.initialize();
    EXPECT_TRUE(m_log->contains(4, "settings are nullptr"));
    // Still bound to the engine.
    ship.setSog(3);
    EXPECT_EQ(ship.sog(), 3);
}

TEST_F(OwnShipTest, TheLastPositionIsRestoredOnlyWhenItIsACoordinate)
{
    struct Case {
        char const* content;
        bool restored;
    };
    // Only the first pair is a coordinate: a latitude of 99999, a latitude of 95, and a longitude
    // of 99999 are all rejected.
    Case const cases[] = {{R"({"VESSEL_LAST_LAT": 59.5, "VESSEL_LAST_LON": 10.25})", true},
                          {R"({"VESSEL_LAST_LAT": 99999, "VESSEL_LAST_LON": 10.25})", false},
                          {R"({"VESSEL_LAST_LAT": 95.0, "VESSEL_LAST_LON": 10.25})", false},
                          {R"({"VESSEL_LAST_LAT": 59.5, "VESSEL_LAST_LON": 99999})", false}};
    QString const folder = m_dir.filePath("config/application-ecs/current_config");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.content);
        QDir().mkpath(folder);
        QFile file(folder + "/common_data.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        // A fresh Settings reads the file just written, so each case restores from its own
        // content.
        velmora::ecs::settings::Settings owner(m_paths, nullptr);
        ASSERT_TRUE(owner.loadSettings());
        // The engine position is cleared first, so any valid position afterwards can only come
        // from the file.
        engineShip().setPosition(QGeoCoordinate());
        OwnShip ship(nullptr);
        ship.setSettings(&owner);
        QSignalSpy positions(&ship, &OwnShip::positionChanged);
        ship.initialize();
        EXPECT_EQ(positions.count(), c.restored ? 1 : 0);
        EXPECT_EQ(ship.position().isValid(), c.restored);
        if (c.restored) {
            EXPECT_EQ(ship.position(), QGeoCoordinate(59.5, 10.25));
            // positionChanged carries the latitude as its first argument.
            EXPECT_EQ(positions[0][0].toDouble(), 59.5);
        }
    }
}

TEST_F(OwnShipTest, ThePastTrackStartsAtTheRunsFirstFixAndBreaksAtJumps)
{
    // The restored last position stands far from where the run's fixes are.
    QString const folder = m_dir.filePath("config/application-ecs/current_config");
    QDir().mkpath(folder);
    QFile file(folder + "/common_data.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"VESSEL_LAST_LAT": 56.27, "VESSEL_LAST_LON": 37.51})");
    file.close();
    ASSERT_TRUE(m_owner->loadSettings());
    // start() restores the last position from the file, far from the run's fixes.
    start();
    ASSERT_EQ(m_ship->position(), QGeoCoordinate(56.27, 37.51));
    using Track = std::vector<std::vector<QGeoCoordinate>>;
    auto const fix = [this](double lat, double lon) {
        m_ship->SetPosition(lat, lon, 0, 0, 0, 0);
        return QGeoCoordinate(lat, lon);
    };
    QGeoCoordinate const first = fix(60.0, 4.8);
    // The trail begins at the first fix of the run; the restored position is not part of it.
    EXPECT_EQ(engineShip().pastTrack(), (Track{{first}}));

    // Sailing at 10 kn the manoeuvre zone reaches well beyond 11 m: fixes that far apart join the trail.
    m_ship->setCog(0.0);
    m_ship->setHdg(0.0, 0.0);
    m_ship->setSog(10.0);
    QGeoCoordinate const second = fix(60.0001, 4.8);
    QGeoCoordinate const third = fix(60.0002, 4.8);
    EXPECT_EQ(engineShip().pastTrack(), (Track{{first, second, third}}));

    // A fix 5 NM away starts a new segment; the trail goes on from it.
    QGeoCoordinate const jumped = fix(60.0839, 4.8);
    QGeoCoordinate const after = fix(60.0840, 4.8);
    EXPECT_EQ(engineShip().pastTrack(), (Track{{first, second, third}, {jumped, after}}));
    // Even across the break, the ship's position follows the latest fix.
    EXPECT_EQ(m_ship->position(), after);
}

TEST_F(OwnShipTest, AFixIsShiftedFromTheAntennaToTheCcrp)
{
    struct Case {
        char const* name;
        double heading;
        float offsetX;
        float offsetY;
        double dLat;
        double dLon;
    };
    // Metres per degree of longitude at 60° N: 111321.377778 × cos 60° ≈ 55660.7, so 10 m is about
    // 0.00018° of longitude.
    double const lonMetre = 111321.377778 * std::cos(60.0 * M_PI / 180.0);
    // Worked case: 10 m forward at heading 0 moves the fix south by 10/111134.861111 ≈ 0.00009°;
    // at heading 90 the same offset moves it west; a starboard offset at heading 0 also moves it
    // west. Offsets under a metre, a NaN heading, or heading 361 leave the fix as given, and 10.7
    // m shifts like 10 m.
    Case const cases[] = {
        {"offsets under a metre", 0, 0.9f, -0.9f, 0, 0},
        {"10 m forward, heading 0", 0, 10, 0, -10 / 111134.861111, 0},
        {"10 m forward, heading 90", 90, 10, 0, 0, -10 / lonMetre},
        {"10 m to starboard, heading 0", 0, 0, 10, 0, -10 / lonMetre},
        {"10.7 m forward counts as 10", 0, 10.7f, 0, -10 / 111134.861111, 0},
        {"no heading", kNaN, 10, 10, 0, 0},
        {"heading 361", 361, 10, 10, 0, 0},
    };
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_ship->setHdg(c.heading, 0);
        QSignalSpy positions(m_ship.get(), &OwnShip::positionChanged);
        // The last two arguments come back as deltaLat and deltaLon but do not move the fix, as
        // the zero-shift cases show.
        m_ship->SetPosition(60.0, 25.0, c.offsetX, c.offsetY, 0.5, -0.5);
        ASSERT_EQ(positions.count(), 1);
        EXPECT_NEAR(positions[0][0].toDouble(), 60.0 + c.dLat, 1e-10);
        EXPECT_NEAR(positions[0][1].toDouble(), 25.0 + c.dLon, 1e-10);
        EXPECT_NEAR(m_ship->position().latitude(), 60.0 + c.dLat, 1e-10);
        EXPECT_NEAR(m_ship->position().longitude(), 25.0 + c.dLon, 1e-10);
        // The offsets are kept exactly as given, even when they are truncated or ignored for the
        // shift.
        EXPECT_EQ(m_ship->offsetX(), c.offsetX);
        EXPECT_EQ(m_ship->offsetY(), c.offsetY);
        EXPECT_EQ(m_ship->deltaLat(), 0.5);
        EXPECT_EQ(m_ship->deltaLon(), -0.5);
    }
}

TEST_F(OwnShipTest, NoPositionClearsTheFixAndTheOffsets)
{
    start();
    m_ship->SetPosition(60.0, 25.0, 3, 1, 0, 0);
    QSignalSpy positions(m_ship.get(), &OwnShip::positionChanged);
    m_ship->setNoPosition();
    ASSERT_EQ(positions.count(), 1);
    // The cleared fix is announced as a NaN pair, and the offsets go back to 99999.
    EXPECT_TRUE(std::isnan(positions[0][0].toDouble()));
    EXPECT_TRUE(std::isnan(positions[0][1].toDouble()));
    EXPECT_FALSE(m_ship->position().isValid());
    EXPECT_EQ(m_ship->offsetX(), 99999.0f);
    EXPECT_EQ(m_ship->offsetY(), 99999.0f);
}

TEST_F(OwnShipTest, SettersWriteTheirCodeAndAnnounceEveryAcceptedValue)
{
    struct Case {
        char const* name;
        int code;
        std::function<void(double)> set;
        std::function<double()> get;
        QMetaMethod signal;
    };
    auto const signalOf = [](auto pointer) { return QMetaMethod::fromSignal(pointer); };
    // Each setter writes its engine attribute code, and each getter reads back through that same
    // code.
    Case const cases[] = {
        {"cog", 52002, [this](double v) { m_ship->setCog(v); }, [this] { return m_ship->cog(); }, signalOf(&OwnShip::cogChanged)},
        {"sog", 52006, [this](double v) { m_ship->setSog(v); }, [this] { return m_ship->sog(); }, signalOf(&OwnShip::sogChanged)},
        {"rot", 52010, [this](double v) { m_ship->setRot(v); }, [this] { return m_ship->rot(); }, signalOf(&OwnShip::rotChanged)},
        {"ctw", 52003, [this](double v) { m_ship->setCtw(v); }, [this] { return m_ship->ctw(); }, signalOf(&OwnShip::ctwChanged)},
        {"stw", 52007, [this](double v) { m_ship->setStw(v, 0.25); }, [this] { return m_ship->stw(); }, signalOf(&OwnShip::stwChanged)},
        {"hdg", 52004, [this](double v) { m_ship->setHdg(v, 0.5); }, [this] { return m_ship->hdg(); }, signalOf(&OwnShip::hdgChanged)},
    };
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy spy(m_ship.get(), c.signal);
        c.set(12.5);
        // Setting the same value twice is announced twice; with the NaN that makes three signals.
        c.set(12.5);
        EXPECT_EQ(attribute(c.code), 12.5);
        EXPECT_EQ(c.get(), 12.5);
        c.set(kNaN);
        EXPECT_TRUE(std::isnan(c.get()));
        ASSERT_EQ(spy.count(), 3);
        EXPECT_EQ(spy[0][0].toDouble(), 12.5);
        EXPECT_TRUE(std::isnan(spy[2][0].toDouble()));
        // A code the engine refuses is neither announced nor read.
        engineShip().setRefused(c.code, true);
        c.set(7);
        EXPECT_EQ(spy.count(), 3);
        EXPECT_TRUE(std::isnan(c.get()));
        // The refusal is lifted so later cases start with a working engine.
        engineShip().setRefused(c.code, false);
    }
    // The second arguments of setStw and setHdg are kept as deltaStw and deltaHeading.
    EXPECT_EQ(m_ship->deltaStw(), 0.25);
    EXPECT_EQ(m_ship->deltaHeading(), 0.5);
}

TEST_F(OwnShipTest, RmsIsAnnouncedOnARealChangeAndHdopNever)
{
    start();
    QSignalSpy rms(m_ship.get(), &OwnShip::rmsChanged);
    m_ship->setRMS(0);
    m_ship->setRMS(1.0);
    m_ship->setRMS(1.0 + 1e-13);
    m_ship->setRMS(1.5);
    m_ship->setRMS(kNaN);
    m_ship->setRMS(kNaN);
    // Four of the six calls are announced: 0 is not, the 1e-13 nudge counts as no change, and each
    // NaN is announced, which leaves 1.0, 1.5, NaN, NaN.
    ASSERT_EQ(rms.count(), 4);
    EXPECT_EQ(rms[0][0].toDouble(), 1.0);
    EXPECT_EQ(rms[1][0].toDouble(), 1.5);

    m_ship->setHdop(1.2);
    EXPECT_EQ(m_ship->hdop(), 1.2);
}

TEST_F(OwnShipTest, IndicatorsFlagAndTalkerAreAnnouncedOnlyWhenTheyChange)
{
    QSignalSpy gnss(m_ship.get(), &OwnShip::gnssModeIndicatorChanged);
    QSignalSpy compass(m_ship.get(), &OwnShip::compassModeIndicatorChanged);
    QSignalSpy magnetic(m_ship.get(), &OwnShip::isHdgMagneticChanged);
    QSignalSpy talker(m_ship.get(), &OwnShip::talkerChanged);
    EXPECT_EQ(m_ship->gnssModeIndicator(), velmora::sensors::NoModeIndicator);
    // The second pass repeats the same values, so each signal fires only once.
    for (int i = 0; i < 2; ++i) {
        m_ship->setGnssModeIndicator(velmora::sensors::Differential);
        m_ship->setCompassModeIndicator(velmora::sensors::Autonomous);
        m_ship->setIsHdgMagnetic(true);
        m_ship->setTalker("GP");
    }
    EXPECT_EQ(gnss.count(), 1);
    EXPECT_EQ(compass.count(), 1);
    EXPECT_EQ(magnetic.count(), 1);
    EXPECT_EQ(talker.count(), 1);
    EXPECT_EQ(m_ship->gnssModeIndicator(), velmora::sensors::Differential);
    EXPECT_EQ(m_ship->getCompassModeIndicator(), velmora::sensors::Autonomous);
    EXPECT_TRUE(m_ship->getIsHdgMagnetic());
}

TEST_F(OwnShipTest, ADatumOtherThanWgs84RaisesTheDatumAlertUntilAWgs84OrEmptyRecordEndsIt)
{
    QSignalSpy good(m_ship.get(), &OwnShip::datumChanged);
    QSignalSpy records(m_ship.get(), &OwnShip::gnssDataChanged);
    auto const sk42 = datum(5);
    // The talker is put in front of the alert texts, separated by two blanks.
    m_ship->setDatumData(sk42, "GP");
    ASSERT_EQ(good.count(), 1);
    EXPECT_FALSE(good[0][0].toBool());
    EXPECT_EQ(records.count(), 1);
    // With an alert manager present, the first non-WGS-84 record produces a createAlertKey call
    // followed by a raise call.
    auto const calls = m_alerts->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "createAlertKey");
    EXPECT_EQ(calls[0].name, L"Different geodetic datum");
    EXPECT_EQ(calls[0].id, 3005);
    EXPECT_EQ(calls[1].operation, "raise");
    EXPECT_EQ(calls[1].id, 3005);
    EXPECT_EQ(calls[1].priority, 1);
    EXPECT_EQ(calls[1].category, 0);
    EXPECT_EQ(calls[1].title, L"Invaild datum");
    EXPECT_EQ(calls[1].text, L"GP  different geodetic datum");
    EXPECT_EQ(calls[1].displayText, L"GP  Datum deviation");
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    EXPECT_EQ(m_ship->datumName(), "SK-42");

    // The same record again changes nothing.
    m_ship->setDatumData(sk42, "GP");
    EXPECT_EQ(records.count(), 1);
    EXPECT_EQ(m_alerts->calls().size(), 2u);

    for (auto const& record : {datum(0), datum(3), datum(INT_MAX), datum(4), std::shared_ptr<GnssDatumData>()}) {
        m_ship->setDatumData(record, "");
        // Codes 0 and INT_MAX and a null record count as good and end the alert; codes 3 and 4
        // raise it again.
        bool const ok = !record || record->localDatum == 0 || record->localDatum == INT_MAX;
        EXPECT_EQ(good.last()[0].toBool(), ok);
        EXPECT_EQ(m_alerts->standing().empty(), ok);
        EXPECT_EQ(m_alerts->calls().back().operation, ok ? "end" : "raise");
    }
    // With an empty talker the texts begin with one blank.
    m_ship->setDatumData(datum(1), "");
    EXPECT_EQ(m_alerts->calls().back().text, L" different geodetic datum");
    // Seven records: the first, the five in the loop, and this one; the repeated record is not
    // counted.
    EXPECT_EQ(records.count(), 7);
}

TEST_F(OwnShipTest, WithoutAnAlertManagerADatumIsStoredAndAnnouncedOnly)
{
    // With no alert manager, no datumChanged is emitted either, but the record is still stored and
    // gnssDataChanged still fires.
    app()->setAlertManager({});
    QSignalSpy good(m_ship.get(), &OwnShip::datumChanged);
    QSignalSpy records(m_ship.get(), &OwnShip::gnssDataChanged);
    auto const record = datum(5);
    m_ship->setDatumData(record, "GP");
    EXPECT_EQ(good.count(), 0);
    ASSERT_EQ(records.count(), 1);
    EXPECT_EQ(m_ship->getDatumData(), record);
    EXPECT_TRUE(m_alerts->calls().empty());
}

TEST_F(OwnShipTest, DatumNamesFollowTheirCodes)
{
    // Before any record, the name is empty.
    EXPECT_EQ(m_ship->datumName(), "");
    std::pair<std::int32_t, char const*> const cases[] = {{0, "WGS-84"}, {1, "WGS-72"}, {2, "SGS-85"}, {3, "PZ-90"},
                                                          {4, "User."},  {5, "SK-42"},  {7, ""},       {INT_MAX, ""}};
    for (auto const& [code, name] : cases) {
        m_ship->setDatumData(datum(code), "");
        EXPECT_EQ(m_ship->datumName(), name) << code;
    }
}

TEST_F(OwnShipTest, ResetPastTrackClearsBothEngineObjects)
{
    start();
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    m_ship->SetPosition(60.1, 25.0, 0, 0, 0, 0);
    // Object 1 gets its own fix so that clearing both objects can be checked.
    engineShip(1).setPosition(QGeoCoordinate(1, 1));
    ASSERT_EQ(engineShip().pastTrack().size(), 1u);
    ASSERT_EQ(engineShip().pastTrack()[0].size(), 2u);
    m_ship->resetPastTrack();
    EXPECT_TRUE(engineShip().pastTrack().empty());
    EXPECT_TRUE(engineShip(1).pastTrack().empty());

    m_ship->SetPosition(60.2, 25.0, 0, 0, 0, 0);
    // When object 1 is missing, the reset still clears object 0 and only logs the missing one.
    m_sdk->ownship().setObjectPresent(1, false);
    m_ship->resetPastTrack();
    EXPECT_TRUE(engineShip().pastTrack().empty());
    EXPECT_TRUE(m_log->contains(4, "sdk second ownship is nullptr"));
}

TEST_F(OwnShipTest, TheManoeuvreZoneSweepsThreeSecondsOfRunWidenedByTheUncertainty)
{
    struct Case {
        char const* name;
        double cog, hdg, sog, stw;
        int accuracy;
        double rms;
        bool answered;
        double width, length;
    };
    // run10 = 10 kn × 3 s × 0.514444 = 15.43332 m, so the straight-ahead width is 15.43332 + 6 (C
    // + D) and the length is 20 (A + B) + 15.43332.
    double const run10 = 10 * 3 * 0.514444;
    double const s30 = std::sin(30 * M_PI / 180), c30 = std::cos(30 * M_PI / 180);
    // With a drift of 30° the hull footprint turns: width adds 6cos30 + 20sin30 and length adds
    // 20cos30 + 6sin30 to the run. Drifts of 150 and −30 give the same values; a missing SOG falls
    // back to the 5 kn STW; a missing heading means no drift; accuracy 3 with RMS 4 adds 5 to both
    // sizes.
    Case const cases[] = {
        {"straight ahead", 0, 0, 10, kNaN, 0, 0, true, 21.43332, 35.43332},
        {"drift 30", 30, 0, 10, kNaN, 0, 0, true, run10 + 6 * c30 + 20 * s30, 20 * c30 + 6 * s30 + run10},
        {"drift 150", 150, 0, 10, kNaN, 0, 0, true, run10 + 6 * c30 + 20 * s30, 20 * c30 + 6 * s30 + run10},
        {"drift -30", 330, 0, 10, kNaN, 0, 0, true, run10 + 6 * c30 + 20 * s30, 20 * c30 + 6 * s30 + run10},
        {"speed through water", 0, 0, kNaN, 5, 0, 0, true, 5 * 3 * 0.514444 + 6, 20 + 5 * 3 * 0.514444},
        {"uncertainty", 0, 0, 10, kNaN, 3, 4, true, 21.43332 + 5, 35.43332 + 5},
        {"course only", 0, kNaN, 10, kNaN, 0, 0, true, 21.43332, 35.43332},
        {"no course", kNaN, kNaN, 10, 5, 0, 0, false, -1, -1},
        {"no speed", 0, 0, kNaN, kNaN, 0, 0, false, -1, -1},
    };
    vessel().setSetting(VesselSettings::VESSEL_CCRP_A, 10);
    vessel().setSetting(VesselSettings::VESSEL_CCRP_B, 10);
    vessel().setSetting(VesselSettings::VESSEL_CCRP_C, 3);
    vessel().setSetting(VesselSettings::VESSEL_CCRP_D, 3);
    vessel().setSetting(VesselSettings::BARGE_IS_EXIST, false);
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_ship->setCog(c.cog);
        m_ship->setHdg(c.hdg, 0);
        m_ship->setSog(c.sog);
        m_ship->setStw(c.stw, 0);
        m_ship->setRMS(c.rms);
        // The outputs start at −1, so the unanswered cases show they are left untouched when the
        // call returns false.
        double width = -1;
        double length = -1;
        EXPECT_EQ(m_ship->getManeurZoneWidth(c.accuracy, width), c.answered);
        EXPECT_EQ(m_ship->getManeurZoneLength(c.accuracy, length), c.answered);
        EXPECT_NEAR(width, c.width, 1e-4);
        EXPECT_NEAR(length, c.length, 1e-4);
    }
}

} // namespace
} // namespace vesseltest
