// The simulated bridge's traffic scenario file: targets with their attributes and id flags, and a
// file that cannot be used.

#include "SimSiblings.h"
#include "SimTargetLifetime.h"
#include "SimTraffic.h"
#include "TestSupport.h"

#include <QFile>

#include <limits>

namespace {

// Writes scenario text into a temporary directory and loads it into the fixture's own AIS book.
// The clock is advanced by the test by hand.
class TrafficScenarioTest : public testsupport::Test {
protected:
    // Every call writes the same file name, so each scenario overwrites the last one. EXPECT is
    // used here because gtest's ASSERT macros cannot sit in a function that returns a value.
    QString write(QByteArray const& text) const
    {
        QString const path = m_dir.path() + "/traffic.json";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Motion by a clock the test sets in m_seconds.
    sim::TrafficMotion clocked()
    {
        sim::TrafficMotion motion;
        // The lambda reads m_seconds each time the clock is asked, so a test moves time by
        // assigning m_seconds without reloading the scenario.
        motion.clock = [this] { return m_seconds; };
        return motion;
    }

    testsupport::TempDir m_dir;
    sim::SimTargetBook m_ais;
    // Starting at zero means loaded targets are read at the positions given in the file.
    double m_seconds = 0.0;
};

TEST_F(TrafficScenarioTest, TargetsJoinTheBookWithTheirAttributesAndFlags)
{
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 257112340, "kind": 2, "name": "NORDVIK", "callSign": "LAXN3", "latitude": 60.12, "longitude": 4.86, "course": 215.5},
        {"mmsi": 992571001, "kind": 7, "name": "CARDINAL", "latitude": 60.1, "longitude": 4.78, "lost": true},
        {"mmsi": 257445670, "kind": 2, "latitude": 60.15, "longitude": 5.05, "synthetic": true},
        {"mmsi": 257556780, "kind": 2, "latitude": 60.0, "longitude": 5.1, "asm": true}]})"),
                                 m_ais, error))
        << error.toStdString();
    ASSERT_EQ(m_ais.size(), 4u);
    std::shared_ptr<sim::SimTarget> vessel = m_ais.target(257112340);
    ASSERT_TRUE(vessel);
    QVariant value;
    // The name given in the file reads back through code 52043, and the course of 215.5 through
    // 52002.
    ASSERT_TRUE(vessel->getAttributeValue(52043, value));
    EXPECT_EQ(value.toString(), "NORDVIK");
    ASSERT_TRUE(vessel->getAttributeValue(52002, value));
    EXPECT_DOUBLE_EQ(value.toDouble(), 215.5);
    QGeoCoordinate position;
    ASSERT_TRUE(vessel->getPosition(position));
    EXPECT_DOUBLE_EQ(position.latitude(), 60.12);
    // The file's "lost": true is read back as a true value.
    ASSERT_TRUE(m_ais.target(992571001)->getAttributeValue(52060, value));
    EXPECT_TRUE(value.toBool());
    // The synthetic flag puts bit 61 into the id the book stores, and the asm flag puts bit 62, so
    // neither of these targets is found by its bare MMSI.
    EXPECT_TRUE(m_ais.target((1UL << 61) | 257445670));
    EXPECT_TRUE(m_ais.target((1UL << 62) | 257556780));
}

TEST_F(TrafficScenarioTest, DistanceAndBearingAreMeasuredFromOwnShipUnlessGiven)
{
    QGeoCoordinate ownShip;
    // The observer copies own ship's position and returns false while that position is invalid.
    // This is what makes the measured attributes unavailable until own ship is known.
    m_ais.setObserver([&ownShip](QGeoCoordinate& position) {
        position = ownShip;
        return ownShip.isValid();
    });
    std::shared_ptr<sim::SimTarget> target = m_ais.add(sim::SimTarget::Ais, 992571001);
    target->setPosition(QGeoCoordinate(60.1, 5.0));
    QVariant value;
    EXPECT_FALSE(target->getAttributeValue(52046, value)); // own ship's position unknown
    ownShip = QGeoCoordinate(60.0, 5.0);
    ASSERT_TRUE(target->getAttributeValue(52046, value));
    EXPECT_NEAR(value.toDouble(), 6.01, 0.01); // 0.1 degrees of latitude at 60 N
    ASSERT_TRUE(target->getAttributeValue(52044, value));
    // The target lies due north of own ship, so its bearing is 0.
    EXPECT_NEAR(value.toDouble(), 0.0, 1e-6);
    // A value set on the target takes precedence over the measured one.
    target->setAttribute(52046, 2.5);
    ASSERT_TRUE(target->getAttributeValue(52046, value));
    EXPECT_DOUBLE_EQ(value.toDouble(), 2.5);
}

// Distance and bearing are worked out together and kept until the target or own ship moves: a
// table that reads both from a target many times costs one measurement, and a move is never missed.
TEST_F(TrafficScenarioTest, DistanceAndBearingAreWorkedOutOnceUntilTheTargetOrOwnShipMoves)
{
    QGeoCoordinate ownShip(60.0, 5.0);
    m_ais.setObserver([&ownShip](QGeoCoordinate& position) {
        position = ownShip;
        return ownShip.isValid();
    });
    std::shared_ptr<sim::SimTarget> target = m_ais.add(sim::SimTarget::Ais, 992571001);
    target->setPosition(QGeoCoordinate(60.1, 5.0));
    auto const read = [&target](int code) {
        QVariant value;
        EXPECT_TRUE(target->getAttributeValue(code, value));
        return value.toDouble();
    };
    // Six reads over three rounds must cost one measurement, which the target's counter records.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(read(52046), 6.01, 0.01);
        EXPECT_NEAR(read(52044), 0.0, 1e-6);
    }
    EXPECT_EQ(target->measurements(), 1);

    target->setPosition(QGeoCoordinate(60.0, 5.2)); // due east, about six miles
    // 0.2 degrees of longitude at 60 N is 0.2 * 60 * cos 60 = 6 miles. The start bearing of the
    // geodesic between two points on one parallel is just under 90.
    EXPECT_NEAR(read(52044), 89.9, 0.1);
    EXPECT_NEAR(read(52046), 6.0, 0.1);
    EXPECT_EQ(target->measurements(), 2);

    ownShip = QGeoCoordinate(60.0, 5.3); // own ship passes the target: now it lies due west
    EXPECT_NEAR(read(52044), 270.0, 0.1);
    // 0.1 degrees of longitude at 60 N is about 3 miles.
    EXPECT_NEAR(read(52046), 3.0, 0.1);
    // Own ship moving with the target still forces a fresh measurement.
    EXPECT_EQ(target->measurements(), 3);
}

TEST_F(TrafficScenarioTest, TargetsWithASpeedSailOnTheirCourses)
{
    // The clock is the first member of the braced TrafficMotion passed to loadTraffic, and the
    // second is left empty.
    double seconds = 0.0;
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 257112340, "kind": 2, "latitude": 60.0, "longitude": 5.0, "course": 90.0, "speed": 6.0},
        {"mmsi": 2570001, "kind": 4, "latitude": 60.1, "longitude": 5.0}]})"),
                                 m_ais, error, {[&seconds] { return seconds; }, {}}))
        << error.toStdString();
    seconds = 600; // ten minutes at six knots: one nautical mile east
    QGeoCoordinate moved;
    ASSERT_TRUE(m_ais.target(257112340)->getPosition(moved));
    // Qt measures on a sphere, the targets sail on the ellipsoid: a few metres apart.
    EXPECT_NEAR(QGeoCoordinate(60.0, 5.0).distanceTo(moved), 1852.0, 10.0);
    EXPECT_NEAR(QGeoCoordinate(60.0, 5.0).azimuthTo(moved), 90.0, 0.1);
    QGeoCoordinate station;
    ASSERT_TRUE(m_ais.target(2570001)->getPosition(station));
    // The station has no speed in the file, so it stays exactly where it was placed.
    EXPECT_EQ(station, QGeoCoordinate(60.1, 5.0));
}

TEST_F(TrafficScenarioTest, CpaAndTcpaComeFromTheRelativeMotion)
{
    sim::TrafficMotion::OwnShip ownShip;
    sim::TrafficMotion motion;
    // The own-ship callback hands out position, course and speed, and reports failure while the
    // position is invalid.
    motion.ownShip = [&ownShip](sim::TrafficMotion::OwnShip& state) {
        state = ownShip;
        return ownShip.position.isValid();
    };
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 257112340, "kind": 2, "latitude": 60.0, "longitude": 5.0}]})"), m_ais, error, motion))
        << error.toStdString();
    std::shared_ptr<sim::SimTarget> target = m_ais.target(257112340);
    QVariant value;
    // Before own ship is known, the CPA attribute (52049) is unavailable.
    EXPECT_FALSE(target->getAttributeValue(52049, value)); // own ship's position unknown

    struct Case {
        char const* name;
        QGeoCoordinate ownShip;
        double ownCourse, ownSpeed;
        double targetCourse, targetSpeed;
        double cpa, tcpa;
    };
    // Own ship six miles south of the target (0.1 degrees of latitude is 6.01 miles at 60 N).
    QGeoCoordinate const south(59.9, 5.0);
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Head-on: 6.01 miles closing at 12 knots takes 0.5008 h, which is 30.05 min. Same course and
    // speed: there is no relative motion, so CPA is the present 6.01 and TCPA is 0. Passed: own
    // ship stopped and the target opening at 6 knots reached its CPA 60.1 min ago. Crossing:
    // relative velocity (12 E, -12 N) gives TCPA = 6.01*12/288 h = 15.02 min and CPA =
    // 6.01*12/16.97 = 4.25.
    Case const cases[] = {
        {"head-on, own ship stopped", south, nan, nan, 180.0, 12.0, 0.0, 30.05},
        {"both heading north at the same speed", south, 0.0, 10.0, 0.0, 10.0, 6.01, 0.0},
        {"target moving away: passed", south, 0.0, 0.0, 0.0, 6.0, 6.01, -60.1},
        {"crossing ahead", south, 0.0, 12.0, 90.0, 12.0, 4.25, 15.02},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ownShip = {c.ownShip, c.ownCourse, c.ownSpeed};
        // Course and speed set on the target replace the file's values before each case is read.
        target->setAttribute(52002, c.targetCourse);
        target->setAttribute(52006, c.targetSpeed);
        ASSERT_TRUE(target->getAttributeValue(52049, value));
        EXPECT_NEAR(value.toDouble(), c.cpa, 0.02);
        ASSERT_TRUE(target->getAttributeValue(52050, value));
        EXPECT_NEAR(value.toDouble(), c.tcpa, 0.1);
    }
}

TEST_F(TrafficScenarioTest, AFileThatCannotBeUsedIsRefusedWithItsReason)
{
    struct Case {
        char const* name;
        QByteArray text;
    };
    // The three texts are not JSON, lack an MMSI, and carry a ten-digit MMSI.
    Case const cases[] = {
        {"not JSON", "targets: none"},
        {"MMSI missing", R"({"targets": [{"kind": 2, "latitude": 60, "longitude": 5}]})"},
        {"MMSI too long", R"({"targets": [{"mmsi": 2571123401, "kind": 2}]})"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // Each refusal must come with a non-empty reason.
        EXPECT_FALSE(sim::loadTraffic(write(c.text), m_ais, error));
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    // A path with no file is refused too. Its reason is not checked.
    EXPECT_FALSE(sim::loadTraffic(m_dir.path() + "/missing.json", m_ais, error));
}

TEST_F(TrafficScenarioTest, ARadarTrackOnAVesselFollowsHerAndOneOnAnAidToNavigationStays)
{
    double seconds = 0.0;
    sim::TrafficMotion motion;
    motion.clock = [&seconds] { return seconds; };
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 257112340, "kind": 2, "latitude": 60.0, "longitude": 5.0, "course": 0.0, "speed": 12.0},
        {"mmsi": 992571001, "kind": 7, "latitude": 60.2, "longitude": 5.0}]})"),
                                 m_ais, error, motion))
        << error.toStdString();
    auto arpa = std::make_shared<sim::SimTargetBook>();
    // The fixture's book is shared with a deleter that does nothing, so the radar can hold it
    // without deleting a member of the fixture.
    auto echoes = std::shared_ptr<sim::SimTargetBook>(&m_ais, [](sim::SimTargetBook*) {});
    sim::SimRadar radar;
    // Acquired tracks go into the arpa book, and echoes are looked for among the AIS targets.
    radar.setTrackedTargets(arpa, echoes);
    ClickedPosInfo onVessel{};
    // The click is 0.002 degrees of latitude north of the vessel, inside the 0.3 search radius.
    onVessel.latitude = 60.002;
    onVessel.longitude = 5.0;
    onVessel.searchRadius = 0.3;
    ClickedPosInfo onAton = onVessel;
    onAton.latitude = 60.2; // an aid to navigation gives a fixed echo
    ASSERT_TRUE(radar.acquireTrackerTarget(-1, onVessel));
    ASSERT_TRUE(radar.acquireTrackerTarget(-1, onAton));
    // Tracks are numbered 1 and 2 in the order they were acquired.
    std::shared_ptr<sim::SimTarget> const track = arpa->target(1);
    std::shared_ptr<sim::SimTarget> const still = arpa->target(2);
    ASSERT_TRUE(track && still);

    seconds = 1800; // half an hour at 12 knots: 6 miles north
    QGeoCoordinate position;
    ASSERT_TRUE(track->getPosition(position));
    EXPECT_NEAR(QGeoCoordinate(60.0, 5.0).distanceTo(position) / 1852.0, 6.0, 0.02);
    QVariant value;
    ASSERT_TRUE(track->getAttributeValue(52006, value));
    // The track reports the vessel's speed of 12 knots from the file.
    EXPECT_DOUBLE_EQ(value.toDouble(), 12.0);
    ASSERT_TRUE(track->getAttributeValue(52070, value));
    EXPECT_EQ(value.toInt(), 1);
    ASSERT_TRUE(still->getPosition(position));
    EXPECT_DOUBLE_EQ(position.latitude(), 60.2);

    // Cancelling where the vessel is now drops her track.
    ClickedPosInfo cancel = onVessel;
    // At 1800 s the vessel has reached 60.1, six miles north, so cancelling there finds her track.
    cancel.latitude = 60.1;
    EXPECT_TRUE(radar.cancelTrackerTarget(-1, cancel));
    EXPECT_FALSE(arpa->target(1));
}

TEST_F(TrafficScenarioTest, ATargetSilentForItsLostTimeReadsLost)
{
    double seconds = 0.0;
    sim::TrafficMotion motion;
    motion.clock = [&seconds] { return seconds; };
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 992571003, "kind": 7, "latitude": 60.04, "longitude": 4.86, "lostAfter": 20}]})"),
                                 m_ais, error, motion))
        << error.toStdString();
    std::shared_ptr<sim::SimTarget> const aton = m_ais.target(992571003);
    QVariant value;
    // With lostAfter 20, the target is not lost at 19.9 s and is lost at exactly 20 s: the bound
    // is inclusive.
    seconds = 19.9;
    ASSERT_TRUE(aton->getAttributeValue(52060, value));
    EXPECT_FALSE(value.toBool());
    seconds = 20.0;
    ASSERT_TRUE(aton->getAttributeValue(52060, value));
    EXPECT_TRUE(value.toBool());
    // Heard again, it is found.
    std::dynamic_pointer_cast<sim::SailingTarget>(aton)->fix(QGeoCoordinate(60.04, 4.86));
    ASSERT_TRUE(aton->getAttributeValue(52060, value));
    EXPECT_FALSE(value.toBool());
}

TEST_F(TrafficScenarioTest, ATargetSilentForItsGoneTimeLeavesTheBook)
{
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 992571003, "kind": 7, "latitude": 60.04, "longitude": 4.86, "lostAfter": 20, "goneAfter": 60},
        {"mmsi": 257112340, "kind": 2, "latitude": 60.12, "longitude": 4.86, "lostAfter": 20}]})"),
                                 m_ais, error, clocked()))
        << error.toStdString();
    unsigned long aton = 992571003;
    // The aid is marked before it goes, to show that leaving the book also clears the mark.
    ASSERT_TRUE(m_ais.mark(aton, true));
    m_seconds = 59.9;
    EXPECT_EQ(m_ais.size(), 2u);
    // At exactly goneAfter, 60 s, the aid leaves: find fails and the selection set is empty.
    m_seconds = 60.0;
    std::shared_ptr<ITarget> found;
    EXPECT_FALSE(m_ais.find(aton, found));
    EXPECT_TRUE(m_ais.selected().empty());
    TargetList all;
    ASSERT_TRUE(m_ais.list(all, nullptr));
    ASSERT_EQ(all.size(), 1u); // without a gone time a target stays, lost
    QVariant lost;
    ASSERT_TRUE(all[0]->getAttributeValue(52060, lost));
    EXPECT_TRUE(lost.toBool());
}

// The bridge's own scenario is quiet: its aids to navigation and SART keep reporting, so none of
// them ever reads as lost (the module would raise "Lost target" for one near own ship).
TEST_F(TrafficScenarioTest, TheBridgesScenarioLosesNoAidAndNoSart)
{
    QString error;
    // The bridge's real scenario is loaded and sampled at times up to two hours, well past the
    // lost times used in these tests.
    ASSERT_TRUE(sim::loadTraffic(QStringLiteral(SIM_TRAFFIC_FILE), m_ais, error, clocked())) << error.toStdString();
    int watched = 0;
    for (double seconds : {0.0, 25.0, 70.0, 700.0, 7200.0}) {
        m_seconds = seconds;
        TargetList all;
        ASSERT_TRUE(m_ais.list(all, nullptr));
        for (std::shared_ptr<ITarget> const& target : all) {
            QVariant kind;
            QVariant lost;
            unsigned long id = 0;
            ASSERT_TRUE(target->getId(id));
            ASSERT_TRUE(target->getAttributeValue(sim::SimTarget::StationKind, kind)) << id;
            // Only SART devices and aids to navigation, real or virtual, are checked. Other kinds
            // are skipped.
            if (kind.toInt() != sim::SimTarget::SartDevice && kind.toInt() != sim::SimTarget::Aton
                && kind.toInt() != sim::SimTarget::VirtualAton)
                continue;
            ++watched;
            // The lost attribute must be either unavailable or false.
            EXPECT_FALSE(target->getAttributeValue(52060, lost) && lost.toBool()) << id << " at " << seconds << " s";
        }
    }
    EXPECT_GT(watched, 0) << "the scenario has aids and a SART";
}

// A target that counts how often it is asked whether it has left its manager.
class CountingTarget : public sim::SimTarget {
public:
    CountingTarget(unsigned long id, int& asked) : SimTarget(Ais, id), m_asked(asked) {}
    // Counts only queries of the left-manager code, and passes every code to the base class.
    bool getAttributeValue(int code, QVariant& value) const override
    {
        if (code == sim::lifetime::kLeftManager)
            ++m_asked;
        return SimTarget::getAttributeValue(code, value);
    }

private:
    // A reference to the test's counter, so the count can be read while the target itself is owned
    // by the book.
    int& m_asked;
};

TEST_F(TrafficScenarioTest, AnAddAsksNothingOfTheTargetsAlreadyInTheBook)
{
    int asked = 0;
    for (unsigned long id = 1; id <= 1000; ++id)
        m_ais.add(std::make_shared<CountingTarget>(id, asked));
    // The counter is zeroed after the book is filled, so only the queries made by the last add are
    // counted.
    asked = 0;
    m_ais.add(std::make_shared<CountingTarget>(1001, asked));
    EXPECT_EQ(asked, 0) << "an add must not sweep the whole book";
    EXPECT_NE(m_ais.target(500), nullptr);
    EXPECT_NE(m_ais.target(1001), nullptr);
    EXPECT_EQ(m_ais.target(1002), nullptr);
}

TEST_F(TrafficScenarioTest, ATargetThatLeftIsLetGoAtTheSweepAfterItsInterval)
{
    // The book sweeps on its own steady clock, set here from epoch. That clock is separate from
    // the scenario clock in m_seconds.
    auto now = std::chrono::steady_clock::time_point{};
    m_ais.setClock([&now] { return now; });
    QString error;
    ASSERT_TRUE(sim::loadTraffic(write(R"({"targets": [
        {"mmsi": 992571003, "kind": 7, "latitude": 60.04, "longitude": 4.86, "goneAfter": 60},
        {"mmsi": 257112340, "kind": 1, "latitude": 60.12, "longitude": 4.86}]})"),
                                 m_ais, error, clocked()))
        << error.toStdString();
    // A weak pointer lets the test see when the book releases its last reference, without keeping
    // the target alive itself.
    std::weak_ptr<sim::SimTarget> const gone = m_ais.target(992571003);
    ASSERT_FALSE(gone.expired());
    m_seconds = 60.0;
    // Lookup hides the target from the moment it leaves, even though the book still holds it.
    EXPECT_EQ(m_ais.target(992571003), nullptr) << "not found from the moment it left";
    EXPECT_EQ(m_ais.size(), 1u);

    // One second short of the sweep interval, an add does not release the target.
    now += sim::SimTargetBook::kSweepInterval - std::chrono::seconds(1);
    m_ais.add(sim::SimTarget::Ais, 211000001);
    EXPECT_FALSE(gone.expired()) << "kept until the sweep is due";

    // Once the interval has passed, the next add sweeps: it releases the departed target and keeps
    // every present one.
    now += std::chrono::seconds(1);
    m_ais.add(sim::SimTarget::Ais, 211000002);
    EXPECT_TRUE(gone.expired()) << "let go at the sweep";
    EXPECT_NE(m_ais.target(257112340), nullptr);
    EXPECT_NE(m_ais.target(211000001), nullptr);
    EXPECT_NE(m_ais.target(211000002), nullptr);
    EXPECT_EQ(m_ais.size(), 3u);

    // Adding the same MMSI after the sweep makes a new target that can be found.
    m_ais.add(sim::SimTarget::Ais, 992571003);
    EXPECT_NE(m_ais.target(992571003), nullptr) << "heard again, it joins anew";
}

} // namespace
