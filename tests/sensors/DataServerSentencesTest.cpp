// The data server's sentences: VSD and SSD to the AIS, EVE to the watch alarm, alert sentences to
// the alert management and the AIS text messages.

#include "DataServerFixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

#include <cstdio>
#include <sstream>

namespace {

using namespace datatest;
using vesseltest::VesselSettings;

// The fields of a sentence, its checksum checked.
std::vector<std::string> fieldsOf(std::string const& sentence)
{
    // The checksum is the XOR of every character after the leading '$' or '!' up to the last '*',
    // written as two uppercase hex digits; for "$A,B*" it is 0x41 ^ 0x2C ^ 0x42 = 0x2F, so "2F"
    // must follow.
    auto const star = sentence.rfind('*');
    EXPECT_NE(star, std::string::npos) << sentence;
    unsigned char sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", sum);
    EXPECT_EQ(sentence.substr(star + 1), expected) << sentence;
    std::vector<std::string> fields;
    // The checksum is cut off before splitting; the first field keeps its '$' or '!', and an empty
    // field after a final comma is not returned.
    std::istringstream in(sentence.substr(0, star));
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// Voyage parameters of a tracking step holding only an estimated time of arrival.
class EtaParameters : public IVoyageParameters {
public:
    explicit EtaParameters(QVariant eta) : m_eta(std::move(eta)) {}
    // Only attribute 26 is answered; every other attribute reports no value, so the ETA is the
    // sole parameter the server can read.
    bool getParameter(int attribute, QVariant& value) const override
    {
        if (attribute != 26)
            return false;
        value = m_eta;
        return true;
    }
    // No time to waypoint is ever known, and the list of active event marks is always empty.
    bool getTimeToWaypoint(unsigned int, std::int64_t&) const override { return false; }
    void getActiveEventMarks(std::vector<std::uint64_t>& indexes) const override { indexes.clear(); }

private:
    QVariant m_eta;
};

class SentencesTest : public DataServerTest {
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        // Three AIS (ais-off inactive), two BAM, one BNWAS and a position sensor, replacing the
        // fixture's VDR.
        m_manager->setSensorConfigs({config(SensorType::AIS, "ais-1"), config(SensorType::AIS, "ais-off", false),
                                     config(SensorType::AIS, "ais-2"), config(SensorType::BAM, "bam-1"),
                                     config(SensorType::BAM, "bam-2"), config(SensorType::BNWAS, "bnwas-1"),
                                     config(SensorType::Position, "gnss-1")});
        // These are the values the tests expect back: ship type 70, draught 4.0 and 12 persons in
        // the VSD, call sign and name in the SSD.
        vessel().setSetting(VesselSettings::SHIP_TYPE, 70, false);
        vessel().setSetting(VesselSettings::PEOPLE_ON_BOARD, 12, false);
        vessel().setSetting(VesselSettings::NAVIGATION_STATUS, 0, false);
        vessel().setSetting(VesselSettings::CALL_SIGN, "LA1234", false);
        vessel().setSetting(VesselSettings::SHIP_NAME, "NORD STAR", false);
        vessel().setSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT, 4.0, false);
        vessel().setSetting(VesselSettings::BARGE_DRAUGHT_CURRENT, 0.0, false);
    }
    std::vector<std::string> sentencesTo(std::string const& id) const
    {
        std::vector<std::string> result;
        // Sentences come back in write order, so for an AIS index 0 is its VSD and index 1 its
        // SSD.
        for (auto const& written : m_manager->writtenSentences()) {
            if (written.sensorId == id)
                result.push_back(written.content);
        }
        return result;
    }
    void activateVoyage(QVariant eta)
    {
        auto route = std::make_shared<Route>();
        route->waypoints.resize(2);
        route->waypoints[0].position = QGeoCoordinate(60.0, 5.0);
        route->waypoints[0].name = L"Start";
        route->waypoints[1].position = QGeoCoordinate(60.2, 5.1);
        route->waypoints[1].name = L"Velmholm";
        // setVoyage installs the route at once, without the activation step
        // OnlyAConfirmedVoyageGivesDestinationAndEta goes through; the last waypoint's name is the
        // destination.
        m_voyage.setVoyage(route);
        m_voyage.setLastVoyageParameters(std::make_shared<EtaParameters>(std::move(eta)));
    }
    void setCcrp(double a, double b, double c, double d)
    {
        int code = 52030;
        // The post-increment gives a, b, c and d the consecutive attributes 52030 to 52033.
        for (double value : {a, b, c, d})
            engineShip().setAttribute(static_cast<VesselAttributeCode>(code++), value);
    }
};

TEST_F(SentencesTest, VsdThenSsdToEachEnabledAis)
{
    EXPECT_TRUE(m_server->sendDataToAis());
    for (std::string const id : {"ais-1", "ais-2"}) {
        auto const sentences = sentencesTo(id);
        // Each enabled AIS gets exactly a VSD, then an SSD.
        ASSERT_EQ(sentences.size(), 2u) << id;
        EXPECT_EQ(fieldsOf(sentences[0]), (std::vector<std::string>{"$ECVSD", "70", "4.0", "12", "", "", "0", "0",
                                                                    "0", "0"}));
        EXPECT_EQ(fieldsOf(sentences[1])[0], "$ECSSD");
        EXPECT_EQ(fieldsOf(sentences[1])[1], "LA1234");
        EXPECT_EQ(fieldsOf(sentences[1])[2], "NORD STAR");
        EXPECT_EQ(fieldsOf(sentences[1])[7], "1");
        EXPECT_EQ(fieldsOf(sentences[1])[8], "EC");
    }
    EXPECT_TRUE(sentencesTo("ais-off").empty());
    // Message numbers run on across sensors: ais-1 gets 1 and 2, then ais-2 gets 3 and 4.
    EXPECT_TRUE(m_log->contains(0, "written to ais-1 msg# 1, 2"));
    EXPECT_TRUE(m_log->contains(0, "written to ais-2 msg# 3, 4"));
}

TEST_F(SentencesTest, WithoutAnEnabledAisNothingIsBuilt)
{
    m_manager->setSensorConfigs({config(SensorType::AIS, "ais-off", false)});
    // A list with no enabled AIS still counts as success, and nothing is written.
    EXPECT_TRUE(m_server->sendDataToAis());
    EXPECT_TRUE(m_manager->writtenSentences().empty());
    app()->setSensorManager({});
    // With no sensor manager in the app the call fails and logs at level 4.
    EXPECT_FALSE(m_server->sendDataToAis());
    EXPECT_TRUE(m_log->contains(4, "sensorManager is nullptr"));
}

TEST_F(SentencesTest, VoyageGivesDestinationAndEta)
{
    struct Case {
        char const* name;
        QVariant eta; // invalid: no voyage
        std::vector<std::string> fields;
    };
    // 2026-12-09 14:30:00 UTC
    std::int64_t const eta = 1796826600;
    // An ETA as qint64 and as decimal text give the same fields; an ETA of 0 keeps the destination
    // but leaves the ETA fields empty or 0.
    Case const cases[] = {
        {"no voyage", QVariant(), {"", "", "0", "0"}},
        {"64-bit eta", QVariant(qint64(eta)), {"Velmholm", "143000.00", "9", "12"}},
        {"eta as text", QVariant(QString::number(eta)), {"Velmholm", "143000.00", "9", "12"}},
        {"no eta", QVariant(qint64(0)), {"Velmholm", "", "0", "0"}},
    };
    // The cases share one fixture and nothing clears a voyage, so "no voyage" must stay first.
    for (Case const& c : cases) {
        if (c.eta.isValid())
            activateVoyage(c.eta);
        m_manager->setSensorConfigs({config(SensorType::AIS, "ais-1")});
        std::size_t const before = m_manager->writtenSentences().size();
        ASSERT_TRUE(m_server->sendDataToAis()) << c.name;
        // Index before is the first sentence of this round, the VSD, whose fields 4 to 7 carry
        // destination and ETA.
        auto const fields = fieldsOf(m_manager->writtenSentences()[before].content);
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 4, fields.begin() + 8), c.fields) << c.name;
    }
}

// The processor holds the route from the request on; the engine's confirmation makes it the voyage
// the other ships hear of.
TEST_F(SentencesTest, OnlyAConfirmedVoyageGivesDestinationAndEta)
{
    auto route = std::make_shared<Route>();
    route->waypoints.resize(2);
    route->waypoints[0].position = QGeoCoordinate(60.0, 5.0);
    route->waypoints[1].position = QGeoCoordinate(60.2, 5.1);
    route->waypoints[1].name = L"Velmholm";
    m_voyage.setLastVoyageParameters(std::make_shared<EtaParameters>(QVariant(qint64(1796826600))));
    // activateVoyage only requests the route: getVoyage already returns it, yet the AIS is told no
    // destination.
    ASSERT_TRUE(m_voyage.activateVoyage(route, 0));
    ASSERT_TRUE(m_voyage.getVoyage());
    m_manager->setSensorConfigs({config(SensorType::AIS, "ais-1")});
    auto destinationAndEta = [&] {
        std::size_t const before = m_manager->writtenSentences().size();
        EXPECT_TRUE(m_server->sendDataToAis());
        auto const fields = fieldsOf(m_manager->writtenSentences().at(before).content);
        return std::vector<std::string>(fields.begin() + 4, fields.begin() + 8);
    };
    EXPECT_EQ(destinationAndEta(), (std::vector<std::string>{"", "", "0", "0"})) << "while the engine has not answered";

    // The engine's VoyageStarted answer is what makes destination and ETA appear.
    m_voyage.onVoyageActivated(VoyageStarted);
    EXPECT_EQ(destinationAndEta(), (std::vector<std::string>{"Velmholm", "143000.00", "9", "12"}));
}

TEST_F(SentencesTest, DraughtIsTheLargerOfShipAndBarge)
{
    vessel().setSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT, 3.2, false);
    vessel().setSetting(VesselSettings::BARGE_DRAUGHT_CURRENT, 3.5, false);
    ASSERT_TRUE(m_server->sendDataToAis());
    // With the ship at 3.2 and the barge at 3.5, the VSD draught field is 3.5.
    EXPECT_EQ(fieldsOf(sentencesTo("ais-1")[0])[2], "3.5");
}

TEST_F(SentencesTest, ReferencePointDistancesAreRoundedUp)
{
    // The four values feed SSD fields 3 to 6 in order: 12.1 rounds up to 13, 30.0 stays 30, 4.5
    // becomes 5 and NaN is sent as 0.
    setCcrp(12.1, 30.0, 4.5, vesseltest::kNaN);
    ASSERT_TRUE(m_server->sendDataToAis());
    auto const fields = fieldsOf(sentencesTo("ais-1")[1]);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 3, fields.begin() + 7),
              (std::vector<std::string>{"13", "30", "5", "0"}));
}

TEST_F(SentencesTest, AShipNameWithReservedCharactersKeepsTheSentenceIntact)
{
    vessel().setSetting(VesselSettings::SHIP_NAME, "STAR, NORTH*2", false);
    vessel().setSetting(VesselSettings::CALL_SIGN, "LA!1", false);
    // Each ',', '*' and '!' becomes '^' and two hex digits, as in "LA!1" to "LA^211", so the SSD
    // keeps its 9 fields.
    ASSERT_TRUE(m_server->sendDataToAis());
    auto const fields = fieldsOf(sentencesTo("ais-1")[1]);
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(fields[1], "LA^211");
    EXPECT_EQ(fields[2], "STAR^2C NORTH^2A2");
    EXPECT_EQ(fields[8], "EC");
}

TEST_F(SentencesTest, ARefusedWriteAnswersFalseAndIsLogged)
{
    m_manager->setRefuseWrites(true);
    // One refused write makes the whole call false, but every AIS is still tried: the errors name
    // both ais-1 and ais-2.
    EXPECT_FALSE(m_server->sendDataToAis());
    EXPECT_TRUE(m_log->contains(4, "VSD written error to ais-1"));
    EXPECT_TRUE(m_log->contains(4, "SSD written error to ais-2"));
    // A refused write is logged with message numbers 0.
    EXPECT_TRUE(m_log->contains(0, "written to ais-2 msg# 0, 0"));
}

TEST_F(SentencesTest, ASentenceThatCannotBeBuiltIsNotWritten)
{
    // Ship type 300 lets no VSD be built; the call fails, yet the SSDs are written and no empty
    // sentence goes out.
    vessel().setSetting(VesselSettings::SHIP_TYPE, 300, false);
    EXPECT_FALSE(m_server->sendDataToAis());
    for (auto const& written : m_manager->writtenSentences()) {
        EXPECT_FALSE(written.content.empty());
        EXPECT_EQ(written.content.substr(0, 6), "$ECSSD");
    }
}

TEST_F(SentencesTest, TheTimerSendsToTheAisEveryFiveMinutes)
{
    // Each send writes a VSD and SSD pair, so half the count is the number of sends.
    auto vsdCount = [this] { return sentencesTo("ais-1").size() / 2; };
    // Exactly 300 s after construction nothing is sent; at 301 s the first send happens.
    tickAt(kMinuteStart + 300);
    EXPECT_EQ(vsdCount(), 0u);
    tickAt(kMinuteStart + 301);
    EXPECT_EQ(vsdCount(), 1u);
    EXPECT_TRUE(m_log->contains(0, "Ais data sent successful"));
    // The new talker shows in later sentences; at 500 s only 199 s have passed since the last
    // send, and at 602 s 301 s have.
    m_server->talker = "II";
    tickAt(kMinuteStart + 500);
    EXPECT_EQ(vsdCount(), 1u);
    tickAt(kMinuteStart + 602);
    ASSERT_EQ(vsdCount(), 2u);
    EXPECT_EQ(sentencesTo("ais-1")[2].substr(0, 6), "$IIVSD");
}

TEST_F(SentencesTest, OperatorActionsAreMouseMovesKeysAndTouches)
{
    // The filter is installed on a plain QObject, while eventFilter is still called directly.
    QObject window;
    window.installEventFilter(m_server.get());
    QPointF const point(10, 10);
    QTouchEvent::TouchPoint const touchPoint;
    struct Case {
        char const* name;
        std::function<std::unique_ptr<QEvent>()> make;
        bool action;
    };
    Case const cases[] = {
        {"mouse move", [&] { return std::make_unique<QMouseEvent>(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier); }, true},
        {"key press", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); }, true},
        {"touch begin", [] { return std::make_unique<QTouchEvent>(QEvent::TouchBegin); }, true},
        {"touch update", [] { return std::make_unique<QTouchEvent>(QEvent::TouchUpdate); }, true},
        {"touch end", [] { return std::make_unique<QTouchEvent>(QEvent::TouchEnd); }, true},
        {"touch cancel", [] { return std::make_unique<QTouchEvent>(QEvent::TouchCancel); }, true},
        {"button press", [&] { return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier); }, false},
        {"button release", [&] { return std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier); }, false},
        {"key release", [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier); }, false},
        {"wheel", [] { return std::make_unique<QEvent>(QEvent::Wheel); }, false},
    };
    // The first event comes 16 s after construction and each later one 16 s on, so the 15 s limit
    // checked in OneOperatorActionEventEveryFifteenSeconds never holds one back.
    std::int64_t now = kMinuteStart + 16;
    for (Case const& c : cases) {
        setNow(now);
        std::size_t const before = sentencesTo("bnwas-1").size();
        auto const event = c.make();
        // eventFilter always answers false, so the event still reaches its target.
        EXPECT_FALSE(m_server->eventFilter(&window, event.get())) << c.name << ": never consumed";
        // Mouse moves, key presses and all four touch phases each send one EVE to the BNWAS;
        // button presses and releases, key releases and wheel events send none.
        EXPECT_EQ(sentencesTo("bnwas-1").size(), before + (c.action ? 1 : 0)) << c.name;
        now += 16;
    }
}

TEST_F(SentencesTest, OneOperatorActionEventEveryFifteenSeconds)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    setNow(kMinuteStart + 15);
    // Exactly 15 s after construction no event is sent; a null watched object is accepted.
    m_server->eventFilter(nullptr, &key);
    EXPECT_TRUE(sentencesTo("bnwas-1").empty()) << "not before 15 s after construction";
    std::int64_t const t = kMinuteStart + 20;
    // At 20.5 s an event is sent, at 30.5 s it is held back (only 10 s later), and at 36.5 s one
    // is sent (16 s later).
    for (std::int64_t at : {t, t + 10, t + 16}) {
        setNow(at, 500);
        m_server->eventFilter(nullptr, &key);
    }
    auto const sentences = sentencesTo("bnwas-1");
    ASSERT_EQ(sentences.size(), 2u);
    // The time field is the set system clock as hhmmss.ss, here 20.5 s after kMinuteStart.
    EXPECT_EQ(fieldsOf(sentences[0]), (std::vector<std::string>{"$ECEVE", "125620.50", "ECDIS", "OPERATOR ACTION"}));
    EXPECT_EQ(fieldsOf(sentences[1])[1], "125636.50");
    EXPECT_TRUE(m_log->contains(0, "BNWAS: $ECEVE,125620.50,ECDIS,OPERATOR ACTION*"));
}

TEST_F(SentencesTest, AlertSentencesGoUnchangedToEveryEnabledBam)
{
    std::string const sentence = "$ECALF,1,1,0,124304.50,A,W,A,,192,1,1,0,LOST TARGET*14";
    // The sentence is not rebuilt: each enabled BAM receives the same string and no other sensor
    // gets anything.
    m_server->sendDataToBam(sentence);
    EXPECT_EQ(sentencesTo("bam-1"), std::vector<std::string>{sentence});
    EXPECT_EQ(sentencesTo("bam-2"), std::vector<std::string>{sentence});
    EXPECT_EQ(m_manager->writtenSentences().size(), 2u);
    m_manager->setRefuseWrites(true);
    m_server->sendDataToBam(sentence);
    // After refused writes, an error naming the BAM is logged at level 4.
    EXPECT_TRUE(m_log->contains(4, "Error written to bam-2"));
}

TEST_F(SentencesTest, AisTextMessages)
{
    unsigned long number = 77;
    unsigned char sequence = 99;
    // MMSI 0 with the first two flags set; number and sequence are read back after the call.
    ASSERT_TRUE(m_server->sendAisTextMessage("ais-1", velmora::ecs::AISChannel::A, true, true, false, 0, "SAFETY",
                                             number, sequence));
    auto fields = fieldsOf(sentencesTo("ais-1").back());
    EXPECT_EQ(fields[0], "!ECBBM");
    EXPECT_EQ(fields[3], std::to_string(sequence));
    EXPECT_EQ(fields[5], "14");
    // number comes back as the number the manager gave the written sentence.
    EXPECT_EQ(number, m_manager->writtenSentences().back().number);

    ASSERT_TRUE(m_server->sendAisTextMessage("ais-1", velmora::ecs::AISChannel::B, false, false, false, 211000001,
                                             "HELLO", number, sequence));
    fields = fieldsOf(sentencesTo("ais-1").back());
    // Naming MMSI 211000001 turns the message into an ABM, with that MMSI in field 4.
    EXPECT_EQ(fields[0], "!ECABM");
    EXPECT_EQ(fields[4], "211000001");
    EXPECT_EQ(fields[5], "2");
    EXPECT_EQ(fields[6], "6");

    m_manager->setRefuseWrites(true);
    EXPECT_FALSE(m_server->sendAisTextMessage("ais-1", velmora::ecs::AISChannel::A, false, true, false, 211000001,
                                              "HELLO", number, sequence));
    // On a refused write the call fails and number is reset to 0.
    EXPECT_EQ(number, 0u);
    m_manager->setRefuseWrites(false);
    EXPECT_FALSE(m_server->sendAisTextMessage("ais-1", velmora::ecs::AISChannel::A, true, true, false, 0, "{}",
                                              number, sequence))
        << "a text outside the six-bit set builds no sentence";
}

} // namespace
