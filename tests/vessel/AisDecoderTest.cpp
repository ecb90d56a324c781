// The stand-in AIS receiver: sentences of the public AIS message examples decoded field by field,
// multi-part messages joined by sequence id and channel, refused sentences, and vessels heard
// joining the AIS manager's targets.

#include "SimAisDecoder.h"
#include "SimChartEngine.h"
#include "TestSupport.h"

#include <cmath>

namespace {

using sim::ais::Decoder;
using sim::ais::Report;

// Type 1, MMSI 366053209: restricted in her ability to manoeuvre, stopped, COG 219.3, HDG 1.
constexpr char kType1[] = "!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C";
// Type 1, MMSI 477553000: moored at 47°34.97'N 122°20.75'W, COG 51, HDG 181.
constexpr char kType1Moored[] = "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C";
// Type 5 in two parts: EVER DIADEM, 3FOF8, IMO 9134270, ship type 70, bound for NEW YORK.
constexpr char kType5Part1[] =
    "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C";
constexpr char kType5Part2[] = "!AIVDM,2,2,1,A,88888888880,2*25";
// Type 24 parts A and B of MMSI 271041815: PROGUY, ship type 60, TC6163.
constexpr char kType24A[] = "!AIVDM,1,1,,A,H42O55i18tMET00000000000000,2*6D";
constexpr char kType24B[] = "!AIVDM,1,1,,A,H42O55lti4hhhilD3nink000?050,0*40";
// Packed by field widths: type 18 (8.4 kn, COG 123.4, HDG 122 at 60.05 N 4.9 E), type 19 with
// every motion field "not available", type 27 (11 kn, COG 270 at 33.5 S 4.95 E).
constexpr char kType18[] = "!AIVDM,1,1,,B,B3nGOH00E85Vph8UiS1=8u?7P000,0*02";
constexpr char kType19[] = "!AIVDM,1,1,,A,C3nGOH@3wk?8mP=18D3Q3wv0J2TB2LL;0BB000000000BPH210RP,0*31";
constexpr char kType27[] = "!AIVDM,1,1,,A,K3n30V80;VeRv5hp,0*6C";
// Packed by field widths: aid-to-navigation reports (type 21) of a real south cardinal mark, VELM
// S CARDINAL at 60.03 N 4.76 E, and a virtual wreck mark, WRECK MARK at 60.04 N 4.77 E; position
// reports (type 1, status 14 active) of an AIS-SART (MMSI 970999001) and an AIS MOB (972123001).
constexpr char kType21Real[] = "!AIVDM,1,1,,A,E>jUfOJ;2V6h9h1Pa24W0V00000@:qA0A;;b000000N000,4*75";
constexpr char kType21Virtual[] = "!AIVDM,1,1,,A,E>jV22L;a2QUh6Pa5P000000000@:rfhA;GH000000N010,4*73";
constexpr char kSartActive[] = "!AIVDM,1,1,,A,1>N14nNP00PEgVPREwp>4?v00000,0*05";
constexpr char kMobActive[] = "!AIVDM,1,1,,A,1>O5cNNP00PEgVPREwp>4?v00000,0*77";

Report decodeOne(std::string const& sentence)
{
    Decoder decoder;
    Report report;
    QString reason;
    EXPECT_EQ(decoder.add(sentence, report, reason), Decoder::Outcome::Decoded) << reason.toStdString();
    return report;
}

TEST(AisDecoderTest, PositionReportsGiveTheirFields)
{
    struct Case {
        char const* sentence;
        int type;
        unsigned mmsi;
        double latitude, longitude;
        std::optional<double> speed, course;
        std::optional<int> heading, status;
    };
    Case const cases[] = {
        {kType1, 1, 366053209, 37.802118, -122.341618, 0.0, 219.3, 1, 3},
        {kType1Moored, 1, 477553000, 47.582833, -(122 + 20.75 / 60), 0.0, 51.0, 181, 5},
        {kType18, 18, 258334560, 60.05, 4.9, 8.4, 123.4, 122, std::nullopt},
        {kType27, 27, 257999000, -33.5, 4.95, 11.0, 270.0, std::nullopt, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.sentence);
        Report const report = decodeOne(c.sentence);
        EXPECT_EQ(report.messageType, c.type);
        EXPECT_EQ(report.mmsi, c.mmsi);
        ASSERT_TRUE(report.position.isValid());
        EXPECT_NEAR(report.position.latitude(), c.latitude, 1e-6);
        EXPECT_NEAR(report.position.longitude(), c.longitude, 1e-6);
        ASSERT_EQ(report.speed.has_value(), c.speed.has_value());
        EXPECT_NEAR(report.speed.value_or(0), c.speed.value_or(0), 1e-9);
        ASSERT_EQ(report.course.has_value(), c.course.has_value());
        EXPECT_NEAR(report.course.value_or(0), c.course.value_or(0), 1e-9);
        EXPECT_EQ(report.heading, c.heading);
        EXPECT_EQ(report.navigationalStatus, c.status);
    }
}

TEST(AisDecoderTest, StaticReportsGiveNamesTypesAndDimensions)
{
    Decoder decoder;
    Report report;
    QString reason;
    ASSERT_EQ(decoder.add(kType5Part1, report, reason), Decoder::Outcome::Pending);
    ASSERT_EQ(decoder.add(kType5Part2, report, reason), Decoder::Outcome::Decoded) << reason.toStdString();
    EXPECT_EQ(report.messageType, 5);
    EXPECT_EQ(report.mmsi, 351759000u);
    EXPECT_EQ(report.imo, 9134270u);
    EXPECT_EQ(report.callSign, QString("3FOF8"));
    EXPECT_EQ(report.name, QString("EVER DIADEM"));
    EXPECT_EQ(report.destination, QString("NEW YORK"));
    EXPECT_EQ(report.shipType, 70);
    EXPECT_EQ(report.toBow, 225);
    EXPECT_EQ(report.toStern, 70);
    EXPECT_EQ(report.toPort, 1);
    EXPECT_EQ(report.toStarboard, 31);
    EXPECT_NEAR(report.draught.value_or(0), 12.2, 1e-9);
    EXPECT_FALSE(report.position.isValid());

    Report const partA = decodeOne(kType24A);
    EXPECT_EQ(partA.mmsi, 271041815u);
    EXPECT_EQ(partA.name, QString("PROGUY"));
    EXPECT_FALSE(partA.shipType);
    Report const partB = decodeOne(kType24B);
    EXPECT_EQ(partB.shipType, 60);
    EXPECT_EQ(partB.callSign, QString("TC6163"));
    EXPECT_EQ(partB.toStern, 15);
    EXPECT_EQ(partB.toStarboard, 5);
    EXPECT_FALSE(partB.name);

    Report const extended = decodeOne(kType19);
    EXPECT_EQ(extended.mmsi, 258334561u);
    EXPECT_EQ(extended.name, QString("MARIANNE II"));
    EXPECT_EQ(extended.shipType, 37);
    EXPECT_EQ(extended.toBow, 6);
    EXPECT_FALSE(extended.position.isValid()); // 181 E, 91 N: not available
    EXPECT_FALSE(extended.speed);
    EXPECT_FALSE(extended.course);
    EXPECT_FALSE(extended.heading);
    EXPECT_TRUE(extended.classB());
}

TEST(AisDecoderTest, PartsAreJoinedBySequenceIdAndChannel)
{
    Decoder decoder;
    Report report;
    QString reason;
    // The same message's first part on the other channel and under another sequence id does not
    // disturb the one under way.
    std::string const otherChannel = "!AIVDM,2,1,1,B,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0";
    std::string const otherSequence = "!AIVDM,2,1,7,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0";
    ASSERT_EQ(decoder.add(kType5Part1, report, reason), Decoder::Outcome::Pending);
    ASSERT_EQ(decoder.add(otherChannel, report, reason), Decoder::Outcome::Pending);
    ASSERT_EQ(decoder.add(otherSequence, report, reason), Decoder::Outcome::Pending);
    ASSERT_EQ(decoder.add(kType5Part2, report, reason), Decoder::Outcome::Decoded) << reason.toStdString();
    EXPECT_EQ(report.name, QString("EVER DIADEM"));
    // A second part alone, or again after its message was finished, is refused.
    EXPECT_EQ(decoder.add(kType5Part2, report, reason), Decoder::Outcome::Rejected);
    EXPECT_EQ(reason, "part 2 of 2 without the parts before it");
    // A new first part replaces an unfinished one under the same key.
    ASSERT_EQ(decoder.add("!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn22222222,0", report, reason),
              Decoder::Outcome::Pending);
    ASSERT_EQ(decoder.add(kType5Part1, report, reason), Decoder::Outcome::Pending);
    EXPECT_EQ(decoder.add(kType5Part2, report, reason), Decoder::Outcome::Decoded);
}

TEST(AisDecoderTest, MalformedSentencesAreRefusedWithTheReason)
{
    struct Case {
        char const* sentence;
        Decoder::Outcome outcome;
        char const* reason;
    };
    Case const cases[] = {
        {"$GPGGA,120000,6003.00,N,00454.00,E,1,08,0.9,10.0,M,,,,", Decoder::Outcome::Rejected,
         "not an AIVDM or AIVDO sentence"},
        {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5D", Decoder::Outcome::Rejected, "wrong checksum"},
        {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*", Decoder::Outcome::Rejected, "wrong checksum"},
        {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa", Decoder::Outcome::Rejected, "6 fields instead of 7"},
        {"!AIVDM,0,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0", Decoder::Outcome::Rejected, "impossible part numbers"},
        {"!AIVDM,2,3,,B,15M67FC000G?ufbE`FepT@3n00Sa,0", Decoder::Outcome::Rejected, "impossible part numbers"},
        {"!AIVDM,1,1,,B,,0", Decoder::Outcome::Rejected, "impossible payload, sequence id or channel"},
        {"!AIVDM,1,1,12,B,15M67FC000G?ufbE`FepT@3n00Sa,0", Decoder::Outcome::Rejected,
         "impossible payload, sequence id or channel"},
        {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00S~,0", Decoder::Outcome::Rejected,
         "payload outside the six-bit armour"},
        {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,6", Decoder::Outcome::Rejected,
         "payload outside the six-bit armour"},
        {"!AIVDM,1,1,,B,15M67F,0", Decoder::Outcome::Rejected, "payload too short for a message"},
        {"!AIVDM,1,1,,B,15M67FC000G?ufbE`Fep,0", Decoder::Outcome::Rejected,
         "message 1 of 120 bits, at least 168 needed"},
        {"!AIVDM,1,1,,B,10000000000000000000000000000,0", Decoder::Outcome::Rejected, "message 1 without an MMSI"},
        {"!AIVDM,1,1,,A,H42O55t18tMET00000000000000,2", Decoder::Outcome::Rejected,
         "message 24 with part number 3 of 160 bits"},
        // Sound, but of a type the receiver does not follow (4, a base station report).
        {"!AIVDM,1,1,,A,403OviQuMGCqWrRO9>E6fE700@GO,0", Decoder::Outcome::Unsupported, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.sentence);
        Decoder decoder;
        Report report;
        QString reason;
        EXPECT_EQ(decoder.add(c.sentence, report, reason), c.outcome);
        EXPECT_EQ(reason, c.reason);
    }
}

// An AIS manager whose vessels heard sail by a clock the test sets.
struct ClockedAis {
    ClockedAis()
    {
        sim::TrafficMotion motion;
        motion.clock = [this] { return seconds; };
        ais.setMotion(motion);
    }
    double seconds = 0;
    sim::SimAisManager ais;
};

TEST(AisDecoderTest, VesselsHeardJoinTheAisManagerAndSailOn)
{
    ClockedAis clocked;
    sim::SimAisManager& ais = clocked.ais;
    double& seconds = clocked.seconds;
    std::vector<std::string> logged;
    ais.setLog([&logged](std::string const& line) { logged.push_back(line); });

    EXPECT_TRUE(ais.addSentences({kType18, kType24A}));
    std::shared_ptr<sim::SimTarget> const target = ais.targets().target(258334560);
    ASSERT_TRUE(target);
    QVariant value;
    ASSERT_TRUE(target->getAttributeValue(sim::SimTarget::Mmsi, value));
    EXPECT_EQ(value.toInt(), 258334560);
    ASSERT_TRUE(target->getAttributeValue(sim::SimTarget::StationKind, value));
    EXPECT_EQ(value.toInt(), 3); // class B, as the engine codes it
    ASSERT_TRUE(target->getAttributeValue(52006, value));
    EXPECT_DOUBLE_EQ(value.toDouble(), 8.4);
    QGeoCoordinate position;
    ASSERT_TRUE(target->getPosition(position));
    EXPECT_NEAR(position.latitude(), 60.05, 1e-6);
    seconds = 600; // ten minutes: lost, but not yet gone
    ASSERT_TRUE(target->getPosition(position));
    EXPECT_NEAR(QGeoCoordinate(60.05, 4.9).distanceTo(position) / 1852.0, 8.4 / 6, 0.01);
    // A new fix restarts the sailing from where the vessel reported herself.
    EXPECT_TRUE(ais.addSentences({kType18}));
    ASSERT_TRUE(target->getPosition(position));
    EXPECT_NEAR(position.latitude(), 60.05, 1e-6);

    // The name of the other vessel joins her target; a static report alone gives no position.
    std::shared_ptr<sim::SimTarget> const named = ais.targets().target(271041815);
    ASSERT_TRUE(named);
    ASSERT_TRUE(named->getAttributeValue(52043, value));
    EXPECT_EQ(value.toString(), "PROGUY");
    EXPECT_FALSE(named->getPosition(position));
    EXPECT_TRUE(logged.empty());

    EXPECT_FALSE(ais.addSentences({"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5D", kType1}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "AIS sentence refused (wrong checksum): !AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5D");
    EXPECT_TRUE(ais.targets().target(366053209)); // the sound sentence after it is taken
    EXPECT_EQ(ais.targets().size(), 3u);
}

// Stations join as the kinds their reports and MMSI tell: aids to navigation by their report (real
// or virtual, with name and position), SART and MOB devices by their MMSI, vessels by their class.
TEST(AisDecoderTest, StationsJoinAsTheKindsTheirReportsAndMmsiTell)
{
    ClockedAis clocked;
    sim::SimAisManager& ais = clocked.ais;
    EXPECT_TRUE(ais.addSentences({kType21Real, kType21Virtual, kSartActive, kMobActive, kType1, kType18}));
    struct Case {
        unsigned long mmsi;
        int kind;
        char const* name;
        double latitude, longitude;
    };
    Case const cases[] = {
        {992571005, sim::SimTarget::Aton, "VELM S CARDINAL", 60.03, 4.76},
        {992576009, sim::SimTarget::VirtualAton, "WRECK MARK", 60.04, 4.77},
        {970999001, sim::SimTarget::SartDevice, "", 60.02, 4.75},
        {972123001, sim::SimTarget::SartDevice, "", 60.02, 4.75},
        {366053209, sim::SimTarget::ClassA, "", 37.802118, -122.341618},
        {258334560, sim::SimTarget::ClassB, "", 60.05, 4.9},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mmsi);
        std::shared_ptr<sim::SimTarget> const target = ais.targets().target(c.mmsi);
        ASSERT_TRUE(target);
        QVariant value;
        ASSERT_TRUE(target->getAttributeValue(sim::SimTarget::StationKind, value));
        EXPECT_EQ(value.toInt(), c.kind);
        EXPECT_EQ(target->getAttributeValue(52043, value) ? value.toString() : QString(), c.name);
        QGeoCoordinate position;
        ASSERT_TRUE(target->getPosition(position));
        EXPECT_NEAR(position.latitude(), c.latitude, 1e-6);
        EXPECT_NEAR(position.longitude(), c.longitude, 1e-6);
    }
    QVariant status;
    ASSERT_TRUE(ais.targets().target(970999001)->getAttributeValue(52102, status));
    EXPECT_EQ(status.toInt(), 14);
}

TEST(AisDecoderTest, StaticAndVoyageDataAreStoredOnTheVesselsTarget)
{
    ClockedAis clocked;
    sim::SimAisManager& ais = clocked.ais;
    EXPECT_TRUE(ais.addSentences({kType5Part1, kType5Part2, kType1Moored}));
    std::shared_ptr<sim::SimTarget> const voyage = ais.targets().target(351759000);
    ASSERT_TRUE(voyage);
    struct Expected {
        int code;
        QVariant value;
    };
    for (Expected const& expected : std::vector<Expected>{{52109, 9134270u},
                                                         {52110, "3FOF8"},
                                                         {52043, "EVER DIADEM"},
                                                         {52111, 70},
                                                         {52117, "NEW YORK"},
                                                         {52035, 12.2},
                                                         {52030, 225},
                                                         {52031, 70},
                                                         {52032, 1},
                                                         {52033, 31}}) {
        QVariant value;
        ASSERT_TRUE(voyage->getAttributeValue(expected.code, value)) << expected.code;
        EXPECT_EQ(value.toString(), expected.value.toString()) << expected.code;
    }
    // The moored vessel's position report carries her navigational status (5, moored).
    std::shared_ptr<sim::SimTarget> const moored = ais.targets().target(477553000);
    ASSERT_TRUE(moored);
    QVariant status;
    ASSERT_TRUE(moored->getAttributeValue(52102, status));
    EXPECT_EQ(status.toInt(), 5);
    // Not available in a report is not stored: the class B report has no status.
    EXPECT_TRUE(ais.addSentences({kType18}));
    EXPECT_FALSE(ais.targets().target(258334560)->getAttributeValue(52102, status));
}

TEST(AisDecoderTest, ASilentVesselIsLostAndThenLeavesTheManager)
{
    ClockedAis clocked;
    sim::SimAisManager& ais = clocked.ais;
    double& seconds = clocked.seconds;
    EXPECT_TRUE(ais.addSentences({kType1}));
    std::shared_ptr<ITarget> target;
    QVariant lost;
    struct Step {
        double at;
        bool known;
        bool lost;
    };
    for (Step const step : {Step{359.9, true, false}, Step{360.0, true, true}, Step{719.9, true, true},
                            Step{720.0, false, false}}) {
        seconds = step.at;
        target.reset();
        EXPECT_EQ(ais.getTarget(366053209, target), step.known) << step.at;
        if (step.known) {
            ASSERT_TRUE(target->getAttributeValue(52060, lost));
            EXPECT_EQ(lost.toBool(), step.lost) << step.at;
        }
    }
    TargetList all;
    ASSERT_TRUE(ais.getTargets(all, nullptr));
    EXPECT_TRUE(all.empty());
    // Heard again, she joins afresh and is not lost.
    EXPECT_TRUE(ais.addSentences({kType1}));
    ASSERT_TRUE(ais.getTarget(366053209, target));
    ASSERT_TRUE(target->getAttributeValue(52060, lost));
    EXPECT_FALSE(lost.toBool());
}

} // namespace
