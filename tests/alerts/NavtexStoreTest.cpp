// The simulated NAVTEX module: its store, the position recognition and the sample messages.

#include "HostileMedium.h"
#include "SimNavtex.h"
#include "SimEventDispatcher.h"
#include "SimNavtexReceiver.h"
#include "TestSupport.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <map>
#include <set>

namespace {

// Builds a valid message; the store tests vary only its code, frequency, time and body.
velmora::NavtexMessage message(std::string code, int frequency, std::int64_t time, std::string body)
{
    velmora::NavtexMessage m;
    m.code = std::move(code);
    m.frequency = frequency;
    m.dateTime = time;
    m.valid = true;
    m.body = std::move(body);
    return m;
}

// Each test gets a fresh temporary directory, and the store file lies in a navtex folder inside
// it.
class NavtexStoreTest : public testsupport::Test {
protected:
    QString file() const { return m_dir.filePath("navtex/messages.sqlite"); }
    testsupport::TempDir m_dir;
};

// A pipe or a link (to a file or a device outside the root) in the store's place is never opened
// nor followed: kept aside under the module's damaged-file name, and the store started anew.
TEST_F(NavtexStoreTest, AStoreThatCannotBeOpenedIsKeptAsideAndStartedAnew)
{
    for (auto const kind : {testsupport::HostileEntry::NamedPipe, testsupport::HostileEntry::LinkToOutsideFile,
                            testsupport::HostileEntry::LinkToDevice}) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        // A new outside directory for each kind, listed before the store opens so that any write
        // made through a link would show.
        testsupport::TempDir outside;
        // Clears the path, which the previous pass may have filled, so the hostile entry can be
        // planted.
        QFile::remove(file());
        ASSERT_TRUE(testsupport::plantHostileEntry(file(), kind, outside.path()));
        std::map<QString, QString> const outsideBefore = testsupport::entriesBelow(outside.path());
        sim::SimNavtexStore store(file());
        // keptAside names the path, the reason and the new name the entry was given; a pipe and a
        // link give different reasons.
        EXPECT_TRUE(store.keptAside().startsWith(file() + (kind == testsupport::HostileEntry::NamedPipe
                                                               ? " is not a regular file, kept as "
                                                               : " is a link, kept as ")
                                                 + file() + ".damaged-"))
            << store.keptAside().toStdString();
        // The new store works and holds only the message received here.
        ASSERT_TRUE(store.receive(message("KA01", 2, 1000, "FIRST")));
        std::vector<velmora::NavtexMessageHeader> headers;
        ASSERT_TRUE(store.getHeaders(headers));
        EXPECT_EQ(headers.size(), 1u);
        EXPECT_EQ(testsupport::entriesBelow(outside.path()), outsideBefore);
    }
}

TEST_F(NavtexStoreTest, ReceivedMessagesSurviveARestartWithTheirReadMarks)
{
    std::uint32_t first = 0;
    {
        sim::SimNavtexStore store(file());
        ASSERT_TRUE(store.receive(message("KA01", 2, 1000, "FIRST")));
        ASSERT_TRUE(store.receive(message("LB02", 1, 2000, "SECOND")));
        std::vector<velmora::NavtexMessageHeader> headers;
        ASSERT_TRUE(store.getHeaders(headers));
        ASSERT_EQ(headers.size(), 2u);
        // The index taken in the first session still names the same message after the restart.
        first = headers[0].index;
        EXPECT_TRUE(store.markAsRead(first));
    }
    sim::SimNavtexStore store(file());
    std::vector<velmora::NavtexMessageHeader> headers;
    ASSERT_TRUE(store.getHeaders(headers));
    ASSERT_EQ(headers.size(), 2u);
    // Headers come back in the order the messages were received, with read mark, frequency code
    // and time kept.
    EXPECT_EQ(headers[0].code, "KA01");
    EXPECT_FALSE(headers[0].unread);
    EXPECT_EQ(headers[1].code, "LB02");
    EXPECT_EQ(headers[1].frequency, 1);
    EXPECT_EQ(headers[1].dateTime, 2000);
    EXPECT_TRUE(headers[1].unread);
    velmora::NavtexMessage read;
    ASSERT_TRUE(store.getMessage(first, read));
    EXPECT_EQ(read.body, "FIRST");
}

TEST_F(NavtexStoreTest, TheSameMessageIsStoredOnce)
{
    sim::SimNavtexStore store(file());
    EXPECT_TRUE(store.receive(message("KA01", 2, 1000, "TEXT")));
    // An identical message is refused with false; a different frequency makes it a separate
    // message, stored again.
    EXPECT_FALSE(store.receive(message("KA01", 2, 1000, "TEXT")));
    EXPECT_TRUE(store.receive(message("KA01", 3, 1000, "TEXT")));
}

TEST_F(NavtexStoreTest, OperationsOnAMessageThatIsGoneFail)
{
    sim::SimNavtexStore store(file());
    ASSERT_TRUE(store.receive(message("KA01", 2, 1000, "TEXT")));
    std::vector<velmora::NavtexMessageHeader> headers;
    store.getHeaders(headers);
    // After the deletion every operation on that index fails, a second delete included.
    ASSERT_TRUE(store.deleteMessage(headers[0].index));
    velmora::NavtexMessage gone;
    EXPECT_FALSE(store.getMessage(headers[0].index, gone));
    EXPECT_FALSE(store.markAsRead(headers[0].index));
    EXPECT_FALSE(store.deleteMessage(headers[0].index));
}

TEST_F(NavtexStoreTest, TextIsStoredAsGivenNotAsSql)
{
    sim::SimNavtexStore store(file());
    // Quotes and SQL text in the body come back byte for byte and leave the table in place.
    std::string const body = "IT'S'); DROP TABLE messages; --";
    ASSERT_TRUE(store.receive(message("KA01", 2, 1000, body)));
    std::vector<velmora::NavtexMessageHeader> headers;
    ASSERT_TRUE(store.getHeaders(headers));
    ASSERT_EQ(headers.size(), 1u);
    velmora::NavtexMessage read;
    ASSERT_TRUE(store.getMessage(headers[0].index, read));
    EXPECT_EQ(read.body, body);
}

TEST_F(NavtexStoreTest, AFrequencyWithoutAFilterAcceptsEverything)
{
    sim::SimNavtexStore store(file());
    velmora::NavtexFilter filter;
    // With no filter set, getFilter succeeds and lists all 24 transmitter letters from A to X and
    // all 12 subject letters from A to L.
    ASSERT_TRUE(store.getFilter(3, filter));
    EXPECT_EQ(std::string(filter.transmitters.begin(), filter.transmitters.end()), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(std::string(filter.subjects.begin(), filter.subjects.end()), "ABCDEFGHIJKL");
}

TEST_F(NavtexStoreTest, FiltersAreKeptPerFrequencyAndDecideWhatIsReceived)
{
    {
        sim::SimNavtexStore store(file());
        // The filter is set in one session and read in the next, so it is kept in the file.
        ASSERT_TRUE(store.setFilter(2, velmora::NavtexFilter{{'K'}, {'A', 'D'}}));
    }
    sim::SimNavtexStore store(file());
    velmora::NavtexFilter filter;
    ASSERT_TRUE(store.getFilter(2, filter));
    EXPECT_EQ(filter.transmitters, (std::list<char>{'K'}));
    EXPECT_EQ(filter.subjects, (std::list<char>{'A', 'D'}));

    // Frequency 2 takes only transmitter K with subjects A or D: KA01 passes, KB02 fails on its
    // subject and LA03 on its transmitter. LB04 on frequency 1, which has no filter, passes.
    EXPECT_TRUE(store.receive(message("KA01", 2, 1, "")));
    EXPECT_FALSE(store.receive(message("KB02", 2, 2, "")));
    EXPECT_FALSE(store.receive(message("LA03", 2, 3, "")));
    EXPECT_TRUE(store.receive(message("LB04", 1, 4, "")));
}

TEST_F(NavtexStoreTest, TheReceiverAnnouncesEachStoredMessageWithEvent70)
{
    auto store = std::make_shared<sim::SimNavtexStore>(file());
    // Only frequency 1 is filtered, to transmitter L and subject A.
    ASSERT_TRUE(store->setFilter(1, velmora::NavtexFilter{{'L'}, {'A'}}));
    auto dispatcher = std::make_shared<sim::SimEventDispatcher>();
    // Of the four messages, the first KA01 and LA02 are stored; KB01 is filtered out and the
    // repeated KA01 is a duplicate, so exactly two announcements are expected.
    sim::SimNavtexReceiver receiver(store, dispatcher,
                                    {message("KA01", 2, 1000, "STORED"), message("KB01", 1, 2000, "FILTERED OUT"),
                                     message("KA01", 2, 1000, "STORED"), message("LA02", 1, 3000, "STORED")});
    receiver.start(0, 10);
    std::vector<velmora::NavtexMessageHeader> headers;
    // Once two events have arrived, the short wait and waitUntilIdle give a third, wrong
    // announcement time to appear before the count is checked.
    ASSERT_TRUE(testsupport::waitFor([&] { return dispatcher->sentEvents().size() == 2; }, "two announcements"));
    QTest::qWait(100);
    dispatcher->waitUntilIdle();
    std::vector<sim::SentEvent> const sent = dispatcher->sentEvents();
    ASSERT_EQ(sent.size(), 2u);
    for (sim::SentEvent const& event : sent) {
        // Each announcement is event 70 from source navtex and carries no payload.
        EXPECT_EQ(event.eventId, 70);
        EXPECT_FALSE(event.payload.has_value());
        EXPECT_EQ(event.identity.source, "navtex");
    }
    ASSERT_TRUE(store->getHeaders(headers));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].code, "KA01");
    EXPECT_EQ(headers[1].code, "LA02");
    dispatcher->stop();
}

struct PositionCase {
    char const* text;
    std::vector<std::pair<double, double>> expected;
};

TEST(NavtexPositionsTest, RecognisesTheFormsOfWarnings)
{
    // Positions are degrees and minutes joined by a dash, a space, a degree sign or nothing.
    // 59-12.3N gives 59 + 12.3/60 = 59.205; S and W give negative values, so 33-52.0S gives -(33 +
    // 52/60) ≈ -33.86667. Minutes of 72, a latitude of 95 or a latitude with no longitude give
    // nothing, and numbers without hemisphere letters are not positions.
    PositionCase const cases[] = {
        {"WRECK IN 59-12.3N 018-45.6E.", {{59.205, 18.76}}},
        {"WRECK IN 5912.3N 01845.6E.", {{59.205, 18.76}}},
        {"NEAR 60 06.7N 004 52.8E", {{60.11166667, 4.88}}},
        {"AT 59°12.3'N 018°45.6'E", {{59.205, 18.76}}},
        {"AREA 60-05.0N 004-45.0E, 60-01.0N 004-55.0E.", {{60.08333333, 4.75}, {60.01666667, 4.91666667}}},
        {"SOUTH AND WEST 33-52.0S 151-12.5W", {{-33.86666667, -151.20833333}}},
        {"59-12N 018-45E", {{59.2, 18.75}}},
        {"NO POSITION 120630 UTC DEC 26", {}},
        {"MINUTES OUT OF RANGE 59-72.0N 018-45.0E", {}},
        {"LATITUDE OUT OF RANGE 95-12.0N 018-45.0E", {}},
        {"LATITUDE WITHOUT LONGITUDE 59-12.3N ONLY", {}},
        {"", {}},
    };
    for (PositionCase const& c : cases) {
        std::vector<QGeoCoordinate> const found = sim::findNavtexPositions(QString::fromUtf8(c.text));
        // The count is asserted first, so a text that gives the wrong number of positions stops
        // before the expected list is indexed.
        ASSERT_EQ(found.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].latitude(), c.expected[i].first, 1e-6) << c.text;
            EXPECT_NEAR(found[i].longitude(), c.expected[i].second, 1e-6) << c.text;
        }
    }
}

TEST(NavtexPositionsTest, ParseAppendsToTheList)
{
    sim::SimNavtexStore store(QString{});
    std::vector<QGeoCoordinate> list{QGeoCoordinate(1, 2)};
    // parseCoordinates returns true and adds the position it found after the entry the list
    // already held.
    EXPECT_TRUE(store.parseCoordinates("59-12.3N 018-45.6E", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], QGeoCoordinate(1, 2));
    EXPECT_NEAR(list[1].latitude(), 59.205, 1e-9);
}

TEST(NavtexSamplesTest, TheSampleMessagesAreReadWithoutErrors)
{
    // The sample file used by the simulated receiver must parse with no errors.
    sim::NavtexSamples const samples = sim::NavtexSamples::load(sim::SimNavtexReceiver::sampleFile());
    EXPECT_TRUE(samples.errors.isEmpty()) << samples.errors.join('\n').toStdString();
    // At least six messages, three stations and four subjects, and exactly the on-air frequency
    // codes 1 to 3. The code's first letter is taken as the station and its second as the subject.
    ASSERT_GE(samples.messages.size(), 6u);
    std::set<char> stations, subjects;
    std::set<int> frequencies;
    for (auto const& m : samples.messages) {
        stations.insert(m.code[0]);
        subjects.insert(m.code[1]);
        frequencies.insert(m.frequency);
    }
    EXPECT_GE(stations.size(), 3u);
    EXPECT_GE(subjects.size(), 4u);
    EXPECT_EQ(frequencies, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(samples.messages[0].code, "KA01");
    EXPECT_EQ(samples.messages[0].dateTime, 1797057000); // 2026-12-12 06:30 UTC
    // rfind at position 0 checks that the body starts with this date-time line and its newline.
    EXPECT_EQ(samples.messages[0].body.rfind("120630 UTC DEC 26\n", 0), 0u);
}

TEST(NavtexSamplesTest, ALineNotUnderstoodIsReportedWithItsNumber)
{
    struct Case {
        char const* text;
        char const* error;
    } const cases[] = {
        {"MESSAGE 600 2026-12-12T06:30Z valid\nZCZC KA01\nNNNN\n", "f:1: unknown frequency 600"},
        {"MESSAGE 518 yesterday valid\n", "f:1: bad time yesterday"},
        {"# c\nMESSAGE 518 2026-12-12T06:30Z fine\n", "f:2: status must be valid or invalid, not fine"},
        {"MESSAGE 518 2026-12-12T06:30Z valid\nZCZC K1\n", "f:2: expected ZCZC and a code such as KA01"},
        {"HELLO\n", "f:1: expected MESSAGE"},
        {"MESSAGE 518 2026-12-12T06:30Z valid\nZCZC KA01\nTEXT\n", "f: the last message does not end with NNNN"},
    };
    for (Case const& c : cases) {
        // f serves as the file name, so errors read name:line: text. Lines count from 1 and
        // include the comment line; the missing NNNN is reported with no line number.
        sim::NavtexSamples const samples = sim::NavtexSamples::parse(QString::fromUtf8(c.text), "f");
        // Each text gives exactly one error; a bad MESSAGE line is not also reported as a message
        // that lacks NNNN.
        EXPECT_EQ(samples.errors, QStringList{QString::fromUtf8(c.error)}) << c.text;
    }
}

} // namespace
