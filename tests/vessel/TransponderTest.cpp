// The simulated bridge's AIS transponder: own ship's AIS target carries the static and voyage data
// of the last SSD and VSD sentences it was given and own ship's motion; sentences it cannot use
// are refused with the reason.

#include "SimChartEngine.h"
#include "SimTransponder.h"
#include "TestSupport.h"

#include <kalvrin/nmea/NmeaData.h>

namespace {

using sim::SimTransponderTarget;
using Outcome = SimTransponderTarget::Outcome;

// Builds a serialized VSD sentence with fixed ship type 70, draught 7.4, 21 persons on board and
// status 5. Destination and ETA come from the caller.
std::string voyageData(std::string const& destination, std::string const& eta, int day, int month)
{
    kalvrin::nmea::data::NmeaVSD vsd;
    vsd.talker = "$EC";
    vsd.shipType = 70;
    vsd.draught = 7.4;
    vsd.personsOnBoard = 21;
    vsd.destination = destination;
    vsd.etaTime = eta;
    vsd.etaDay = day;
    vsd.etaMonth = month;
    vsd.navigationalStatus = 5;
    return vsd.serialize();
}

// Builds a serialized SSD sentence with the given call sign and name and the dimensions 120, 30, 8
// and 12.
std::string staticData(std::string const& callSign, std::string const& name)
{
    kalvrin::nmea::data::NmeaSSD ssd;
    ssd.talker = "$EC";
    ssd.callSign = callSign;
    ssd.name = name;
    ssd.a = 120;
    ssd.b = 30;
    ssd.c = 8;
    ssd.d = 12;
    ssd.sourceIdentifier = "EC";
    return ssd.serialize();
}

class TransponderTest : public testsupport::Test {
protected:
    // An attribute the target cannot give comes back as an invalid QVariant, so an absent value is
    // tested with isValid.
    QVariant attribute(int code) const
    {
        QVariant value;
        return m_target.getAttributeValue(code, value) ? value : QVariant();
    }
    // The reason is cleared first, so a reason left by an earlier refusal cannot pass for this
    // call's reason.
    Outcome take(std::string const& sentence)
    {
        m_reason.clear();
        return m_target.take(sentence, m_reason);
    }

    sim::TrafficMotion::OwnShip m_ship;
    bool m_shipKnown = true;
    // Own ship's state is read through this lambda on each query, so later changes to m_ship or
    // m_shipKnown are seen at once. The members it reads are declared before it.
    SimTransponderTarget m_target{257999000, [this](sim::TrafficMotion::OwnShip& ship) {
                                      ship = m_ship;
                                      return m_shipKnown;
                                  }};
    QString m_reason;
};

TEST_F(TransponderTest, VoyageAndStaticDataComeFromTheLastSentences)
{
    // Before any sentence, only the MMSI given at construction is available.
    EXPECT_EQ(attribute(52100).toInt(), 257999000);
    EXPECT_FALSE(attribute(52043).isValid());
    ASSERT_EQ(take(voyageData("BERGEN, NO", "073000.00", 5, 11)), Outcome::Taken) << m_reason.toStdString();
    ASSERT_EQ(take(staticData("LAXQ5", "VELMORA STAR")), Outcome::Taken) << m_reason.toStdString();
    struct Expected {
        int code;
        QVariant value;
    };
    // The ETA time 073000.00 appears as 7 and 30, and day 5 and month 11 as 5 and 11.
    for (Expected const& expected : std::vector<Expected>{{52111, 70},
                                                          {52035, 7.4},
                                                          {52117, "BERGEN, NO"}, // the comma came escaped
                                                          {52113, 11},
                                                          {52114, 5},
                                                          {52115, 7},
                                                          {52116, 30},
                                                          {52102, 5},
                                                          {52110, "LAXQ5"},
                                                          {52043, "VELMORA STAR"},
                                                          {52030, 120},
                                                          {52031, 30},
                                                          {52032, 8},
                                                          {52033, 12}})
        EXPECT_EQ(attribute(expected.code), expected.value) << expected.code;

    // Without an ETA the data server sends day and month 0 ("not available") and no time.
    ASSERT_EQ(take(voyageData("", "", 0, 0)), Outcome::Taken);
    // Day and month 0 make both ETA date attributes unavailable.
    EXPECT_FALSE(attribute(52113).isValid());
    EXPECT_FALSE(attribute(52114).isValid());
    EXPECT_EQ(attribute(52117), "BERGEN, NO"); // a null field keeps the value
    // The next report replaces what the last one said.
    ASSERT_EQ(take(staticData("LAXQ6", "NORDSTJERNE")), Outcome::Taken);
    // The newer SSD replaces the call sign outright.
    EXPECT_EQ(attribute(52110), "LAXQ6");
}

TEST_F(TransponderTest, MotionIsOwnShips)
{
    m_ship.position = QGeoCoordinate(60.1, 4.9);
    m_ship.course = 42.5;
    m_ship.speed = 11.2;
    QGeoCoordinate position;
    ASSERT_TRUE(m_target.getPosition(position));
    EXPECT_EQ(position, QGeoCoordinate(60.1, 4.9));
    EXPECT_DOUBLE_EQ(attribute(52002).toDouble(), 42.5);
    EXPECT_DOUBLE_EQ(attribute(52006).toDouble(), 11.2);
    // A NaN speed makes the speed attribute unavailable.
    m_ship.speed = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(attribute(52006).isValid());
    // When own ship is unknown, position and course are unavailable too.
    m_shipKnown = false;
    EXPECT_FALSE(m_target.getPosition(position));
    EXPECT_FALSE(attribute(52002).isValid());
}

TEST_F(TransponderTest, SentencesItCannotUseAreRefusedWithTheReason)
{
    struct Case {
        std::string sentence;
        Outcome outcome;
        char const* reason;
    };
    // Replacing the character at index 8, inside the call sign, changes the sum while the stated
    // checksum stays the same.
    std::string corrupted = staticData("LAXQ5", "VELMORA STAR");
    corrupted[8] = 'B';
    // Malformed sentences are refused with a reason, while sentences of other types are ignored
    // with an empty reason.
    for (Case const& refused : std::vector<Case>{
             {corrupted, Outcome::Refused, "wrong checksum"},
             {"$ECSSD,LAXQ5,VELMORA STAR,120,30,8,12,1", Outcome::Refused, "7 fields instead of 8"},
             {"$ECVSD,70,7.4,21,BERGEN^2,073000.00,5,11,5,0", Outcome::Refused, "broken escape in \"BERGEN^2\""},
             {"$ECVSD,70,7.4,21,BERGEN^2", Outcome::Refused, "4 fields instead of 9"},
             {"$ECEVE,120000.00,TAG,ALARM", Outcome::Ignored, ""},
             {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C", Outcome::Ignored, ""}}) {
        EXPECT_EQ(take(refused.sentence), refused.outcome) << refused.sentence;
        EXPECT_EQ(m_reason, refused.reason) << refused.sentence;
    }
    // None of the refused sentences may have set the call sign.
    EXPECT_FALSE(attribute(52110).isValid());
}

TEST(TransponderManagerTest, SentencesReachOwnShipsTargetOnlyWhenItIsATransponders)
{
    sim::SimAisManager ais;
    QString reason;
    // With no own-ship target set, feeding succeeds and does nothing.
    EXPECT_TRUE(sim::feedTransponder(ais, staticData("LAXQ5", "VELMORA STAR"), reason)); // no own ship: nothing
    auto const transponder = std::make_shared<SimTransponderTarget>(257999000, nullptr);
    ais.setOwnshipTarget(transponder);
    EXPECT_TRUE(sim::feedTransponder(ais, staticData("LAXQ5", "VELMORA STAR"), reason));
    // A refused sentence makes feeding return false and hands back the target's reason.
    EXPECT_FALSE(sim::feedTransponder(ais, "$ECSSD,LAXQ6,X,1,2,3,4,1", reason));
    EXPECT_EQ(reason, "7 fields instead of 8");
    std::shared_ptr<ITarget> ownShip;
    ASSERT_TRUE(ais.getOwnshipTarget(ownShip));
    QVariant value;
    ASSERT_TRUE(ownShip->getAttributeValue(52110, value));
    // The call sign from the earlier accepted SSD is still there.
    EXPECT_EQ(value, "LAXQ5");
}

} // namespace
