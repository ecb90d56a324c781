// Sending routes to other workstations: the route file to the route sensor, its announcement
// once delivered, the receivers' answers, the spooled file and the reply time-out.

#include "TransferStation.h"

#include "CapturingLogger.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace transfertest {
namespace {

using velmora::logger::ERROR;
using velmora::logger::TRACE;

// The engine's voyage state with the number of the next waypoint (attribute 0).
class NextWaypoint : public IVoyageParameters {
public:
    // Keeps the value that getParameter hands back for attribute 0, such as QVariant(4) or
    // QVariant("next") in the announcement test.
    explicit NextWaypoint(QVariant next) : m_next(std::move(next)) {}
    // Answers only attribute 0, copying the kept value into `value`; every other code returns
    // false and leaves `value` untouched.
    bool getParameter(int code, QVariant& value) const override
    {
        if (code != 0)
            return false;
        value = m_next;
        return true;
    }
    // No time to any waypoint is ever known, and no event marks are ever reported, so only
    // attribute 0 carries data.
    bool getTimeToWaypoint(unsigned int, std::int64_t&) const override { return false; }
    void getActiveEventMarks(std::vector<std::uint64_t>&) const override {}

private:
    QVariant m_next;
};

// Builds a successful write report from "routes-1" for one earlier write. The model matches
// `messageNumber` against an entry's MessageId, and the announcement takes its block id from
// `block`.
sensors::SensorWriteStatus delivered(std::uint64_t messageNumber, unsigned int block)
{
    sensors::SensorWriteStatus status;
    status.sensorId = "routes-1";
    status.messageNumber = messageNumber;
    status.success = true;
    // The block number goes into the report's properties, so the announcement's block identifier
    // can be derived from it (255 gives "Nff").
    status.properties[sensors::MEIProperty::BlockNumber] = block;
    return status;
}

// Counts the top-level elements of the saved list, one per entry when the file holds an array of
// entries. A file that cannot be opened counts as 0.
std::size_t savedEntries(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Parsing without exceptions keeps a malformed file from throwing out of the test.
    return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false).size();
}

class RouteTransferSendingTest : public CapturedLogTest {
protected:
    // The two routes are added before start() so that the list model sees them when it
    // initializes. Fedje (version 3) is added first and Hellisoy (version 5) second.
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_station.addRoute(L"100", L"Fedje", 3);
        m_station.addRoute(L"101", L"Hellisoy", 5);
        m_station.start();
        // The model is switched off its received page before any test uses it.
        m_model.setIsReceivedPage(false);
    }

    // Sends the route of that row to the receivers; the message numbers of the writes.
    std::vector<std::uint64_t> send(int row, QStringList const& receivers, bool zipped = false)
    {
        // Remembering how many files were already written lets the helper return only this call's
        // writes. With one earlier write and two receivers, it returns the numbers at indices 1
        // and 2.
        std::size_t const before = m_station.sensors->writtenFiles().size();
        m_model.sendRouteToReceivers(row, receivers, zipped);
        std::vector<std::uint64_t> numbers;
        auto const files = m_station.sensors->writtenFiles();
        for (std::size_t i = before; i < files.size(); ++i)
            numbers.push_back(files[i].number);
        return numbers;
    }

    QString spooled(QString const& name, bool zipped = false) const
    {
        // Follows FileRoutesManager::spoolRoute's naming: Fedje becomes "<sentFolder>/Fedje.rtz",
        // or "Fedje.rtzp" when zipped.
        return m_station.sentFolder() + "/" + name + (zipped ? ".rtzp" : ".rtz");
    }

    // Members are built in declaration order, so the temporary folder exists before the station is
    // built inside it.
    testsupport::TempDir m_dir;
    // The station's own SFI is EC0001, and EC0002 and EC0003 are the only peers it hears answers
    // from.
    Station m_station{m_dir.path(), "EC0001", {"EC0002", "EC0003"}};
    RouteTransferModel& m_model = m_station.model;
    // In Warning mode, a model that breaks the item-model contract logs warnings instead of
    // aborting the test.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RouteTransferSendingTest, TwoReceiversGetTheFileAndTwoEntriesTheSecondOnTop)
{
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    std::vector<std::uint64_t> const numbers = send(m_station.rowOf(L"Fedje"), {"EC0002", "EC0003"});

    ASSERT_EQ(numbers.size(), 2u);
    auto const files = m_station.sensors->writtenFiles();
    // Each receiver gets its own write, in the order given, so the last two writes go to EC0002
    // and then EC0003.
    for (std::size_t i = 0; i < 2; ++i) {
        sensors::WriteOptions const& options = files[files.size() - 2 + i].options;
        // The written content is compared with the spool path, so the write hands the sensor the
        // spooled file rather than the route itself.
        EXPECT_EQ(files[files.size() - 2 + i].content, spooled("Fedje").toStdString());
        EXPECT_TRUE(option<bool>(options, sensors::WriteOption::Binary));
        EXPECT_EQ(option<std::vector<std::string>>(options, sensors::WriteOption::DestinationSfis),
                  std::vector<std::string>{i == 0 ? "EC0002" : "EC0003"});
        EXPECT_EQ(option<std::string>(options, sensors::WriteOption::MimeType), "application/xml");
        EXPECT_EQ(option<std::vector<std::string>>(options, sensors::WriteOption::Headers),
                  std::vector<std::string>{"RTZ/1.0\r\n"});
    }
    ASSERT_EQ(m_model.sentRoutes().size(), 2u);
    EXPECT_EQ(inserted.count(), 2);
    // The newest entry sits at row 0, so EC0003, sent second, is on top and carries the second
    // message number.
    RouteTranserStruct const& top = m_model.sentRoutes()[0];
    EXPECT_EQ(top.ReceiverSfi, "EC0003");
    EXPECT_EQ(top.MessageId, numbers[1]);
    EXPECT_EQ(top.TransferStatus, 0);
    EXPECT_EQ(top.RouteVersion, 3);
    EXPECT_EQ(top.TimeSent, kNow);
    EXPECT_FALSE(top.IsProcessed);
    EXPECT_EQ(m_model.sentRoutes()[1].ReceiverSfi, "EC0002");
    EXPECT_EQ(savedEntries(m_station.sentList()), 2u);
    EXPECT_TRUE(QFile::exists(spooled("Fedje")));
    // Row 0 of the model reads the same top entry through its role.
    EXPECT_EQ(m_model.index(0, 0).data(RouteTransferModel::ReceiverNameRole).toString(), "EC0003");
}

TEST_F(RouteTransferSendingTest, AZippedSendSpoolsRtzpAndSaysSo)
{
    // Zipping changes the extension, the MIME type and the header line together.
    send(m_station.rowOf(L"Hellisoy"), {"EC0002"}, true);

    auto const files = m_station.sensors->writtenFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].content, spooled("Hellisoy", true).toStdString());
    EXPECT_EQ(option<std::string>(files[0].options, sensors::WriteOption::MimeType), "application/zip");
    EXPECT_EQ(option<std::vector<std::string>>(files[0].options, sensors::WriteOption::Headers),
              std::vector<std::string>{"RTZP/1.0\r\n"});
    EXPECT_TRUE(QFile::exists(spooled("Hellisoy", true)));
}

TEST_F(RouteTransferSendingTest, WithoutAWorkingRouteSensorNothingIsSent)
{
    // Runs once with no route sensor and once with a route sensor that is present but inactive.
    // restartCapture clears the log for each pass.
    for (bool const present : {false, true}) {
        restartCapture();
        m_station.setRouteSensor(present, false);
        EXPECT_FALSE(m_model.isActiveRouteSensor());

        send(m_station.rowOf(L"Fedje"), {"EC0002"});

        EXPECT_TRUE(m_log->contains(ERROR, "No working route sensor"));
        // The route is spooled before the sensor is checked, so the file exists even though
        // nothing was sent.
        EXPECT_TRUE(QFile::exists(spooled("Fedje"))) << "the file was spooled first";
        EXPECT_TRUE(m_model.sentRoutes().empty());
    }
    // Only a route sensor that is both present and active makes the model report an active sensor,
    // with id "routes-1".
    m_station.setRouteSensor(true, true);
    EXPECT_TRUE(m_model.isActiveRouteSensor());
    EXPECT_EQ(m_model.getCurrentRouteSensorId(), "routes-1");
}

TEST_F(RouteTransferSendingTest, ARefusedWriteSkipsThatReceiverAndTheListIsStillSaved)
{
    // With refused writes, no entry is added, yet the list file is still written, and it holds 0
    // entries.
    m_station.sensors->setRefuseWrites(true);
    send(m_station.rowOf(L"Fedje"), {"EC0002"});

    EXPECT_TRUE(m_model.sentRoutes().empty());
    EXPECT_TRUE(QFile::exists(m_station.sentList()));
    EXPECT_EQ(savedEntries(m_station.sentList()), 0u);
}

// Route names become spool file names: only plain names go out, whatever the page checked.
TEST_F(RouteTransferSendingTest, ARouteNameThatIsNotAPlainNameIsNotSent)
{
    // Covers path separators, a space, non-ASCII letters and an empty name. Every route uses key
    // 200 and is deleted after each pass, so the next pass can add it again.
    for (std::wstring const name : {L"../../etc/passwd", L"Fedje north", L"Берген", L""}) {
        m_station.addRoute(L"200", name);
        restartCapture();
        int const row = m_station.rowOfKey("200");
        ASSERT_GE(row, 0);
        send(row, {"EC0002"});
        EXPECT_TRUE(m_log->contains(ERROR, "cannot be sent"));
        m_station.routes.deleteRoute("200");

        EXPECT_TRUE(m_station.sensors->writtenFiles().empty()) << QString::fromStdWString(name).toStdString();
        // Hidden entries are included because an empty name would spool a file named ".rtz".
        EXPECT_TRUE(QDir(m_station.sentFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        // Spooled from "<root>/spool/sentRoutes", the name "../../etc/passwd" would land at
        // "<root>/etc/passwd.rtz"; that file must not exist.
        EXPECT_FALSE(QFile::exists(m_dir.path() + "/etc/passwd.rtz"));
    }
    EXPECT_TRUE(m_model.sentRoutes().empty());
}

TEST_F(RouteTransferSendingTest, TheDeliveryReportsBlockNumberNamesTheAnnouncement)
{
    struct Case {
        unsigned int block;
        std::string blockId;
    };
    // The block id is "N" followed by the block number in lowercase hex: 255 gives "Nff", 0 gives
    // "N0" and 10 gives "Na".
    for (Case const& c : {Case{255, "Nff"}, Case{0, "N0"}, Case{10, "Na"}}) {
        // Each pass sends Fedje again, and the newest entry is at index 0, so sentRoutes()[0] is
        // always this pass's entry.
        std::vector<std::uint64_t> const numbers = send(m_station.rowOf(L"Fedje"), {"EC0002"});
        ASSERT_EQ(numbers.size(), 1u);
        // The capture is restarted after the send, so the log checked below holds only what the
        // announcement wrote.
        restartCapture();

        m_model.updateSendRouteStatus(delivered(numbers[0], c.block));

        std::vector<Station::Sentence> const sentences = m_station.sentences();
        ASSERT_FALSE(sentences.empty());
        sensors::WriteOptions const& options = sentences.back().options;
        EXPECT_EQ(option<std::string>(options, sensors::WriteOption::BlockIdentifier), c.blockId);
        // The fallback passed here is true, so the check only succeeds when Binary was explicitly
        // set to false.
        EXPECT_FALSE(option<bool>(options, sensors::WriteOption::Binary, true));
        EXPECT_EQ(option<std::vector<std::string>>(options, sensors::WriteOption::DestinationSfis),
                  std::vector<std::string>{"EC0002"});
        ASSERT_TRUE(sentences.back().rrt);
        EXPECT_EQ(sentences.back().rrt->talker, "EC");
        EXPECT_EQ(sentences.back().rrt->routeName, "Fedje");
        EXPECT_EQ(sentences.back().rrt->routeVersion, "3");
        RouteTranserStruct const& entry = m_model.sentRoutes()[0];
        EXPECT_TRUE(entry.IsProcessed);
        // Once announced, the entry's MessageId becomes kAnnounced, so a later report carrying the
        // old number no longer matches it.
        EXPECT_EQ(entry.MessageId, RouteTranserStruct::kAnnounced);
        EXPECT_TRUE(m_log->contains(TRACE, "SEND RRT FOR ROUTE Fedje TO SFI EC0002"));
    }
}

TEST_F(RouteTransferSendingTest, AReportThatFailedOrMatchesNoEntryAnnouncesNothing)
{
    std::vector<std::uint64_t> const numbers = send(m_station.rowOf(L"Fedje"), {"EC0002"});
    ASSERT_EQ(numbers.size(), 1u);
    // Covers three reports: a failed report for the real number, a number 100 higher and the
    // number 0. None of them may announce anything or release the file.
    sensors::SensorWriteStatus failed = delivered(numbers[0], 1);
    failed.success = false;

    m_model.updateSendRouteStatus(failed);
    m_model.updateSendRouteStatus(delivered(numbers[0] + 100, 1));
    m_model.updateSendRouteStatus(delivered(0, 1));

    EXPECT_TRUE(m_station.sensors->writtenSentences().empty());
    EXPECT_FALSE(m_model.sentRoutes()[0].IsProcessed);
    EXPECT_TRUE(QFile::exists(spooled("Fedje")));
}

TEST_F(RouteTransferSendingTest, TheActiveRouteIsAnnouncedAsMonitoredWithItsNextWaypoint)
{
    // Fedje becomes the active voyage route, and the voyage parameters give 4 as its next
    // waypoint.
    auto active = makeRoute(L"100", L"Fedje", 3, kNow);
    m_station.voyage.setVoyage(active);
    m_station.voyage.setLastVoyageParameters(std::make_shared<NextWaypoint>(QVariant(4)));
    struct Case {
        int row;
        char status;
        std::string waypoint;
    };
    // The active route (Fedje) is announced with status 'M' and waypoint "4". Any other route
    // (Hellisoy) gets status 'A' and an empty waypoint.
    for (Case const& c : {Case{0, 'M', "4"}, Case{1, 'A', ""}}) {
        RouteTranserStruct entry;
        entry.RouteName = c.row == 0 ? L"Fedje" : L"Hellisoy";
        QString sentence;
        ASSERT_TRUE(m_model.createRrtSentence(entry, sentence));
        auto const rrt = sim::decodeRrt(sentence.toStdString());
        ASSERT_TRUE(rrt) << sentence.toStdString();
        EXPECT_EQ(rrt->routeStatus, c.status);
        EXPECT_EQ(rrt->currentWaypoint, c.waypoint);
    }
    // A next waypoint that is no number counts as 0.
    m_station.voyage.setLastVoyageParameters(std::make_shared<NextWaypoint>(QVariant("next")));
    RouteTranserStruct entry;
    entry.RouteName = L"Fedje";
    QString sentence;
    ASSERT_TRUE(m_model.createRrtSentence(entry, sentence));
    // With QVariant("next") as the next waypoint, the announcement carries "0".
    EXPECT_EQ(sim::decodeRrt(sentence.toStdString())->currentWaypoint, "0");
}

TEST_F(RouteTransferSendingTest, WithoutTheVoyageProcessorNoAnnouncementIsMadeAndTheFileStays)
{
    RouteTransferModel::Access access = m_station.access();
    // The voyage processor lookup now returns null, so creating the announcement fails.
    access.voyageProcessor = [] { return nullptr; };
    m_model.setAccess(access);
    std::vector<std::uint64_t> const numbers = send(m_station.rowOf(L"Fedje"), {"EC0002"});

    m_model.updateSendRouteStatus(delivered(numbers[0], 1));

    EXPECT_TRUE(m_log->contains(ERROR, "voyageprocessor is nullptr"));
    EXPECT_TRUE(m_log->contains(ERROR, "Failed to create RRT"));
    EXPECT_FALSE(m_model.sentRoutes()[0].IsProcessed);
    // The entry keeps its original message number and stays unprocessed, and the spooled file
    // stays too.
    EXPECT_EQ(m_model.sentRoutes()[0].MessageId, numbers[0]);
    EXPECT_TRUE(QFile::exists(spooled("Fedje")));
}

TEST_F(RouteTransferSendingTest, EachAnswerSetsTheStatusOfTheReceiversEntry)
{
    struct Case {
        char answer;
        char transfer;
        int status;
    };
    // In turn, each from the status the one before left.
    std::vector<Case> const cases{{'A', 'A', 1}, {'P', 'A', 0}, {'V', 'A', 2}, {'N', 'A', 3},
                                  {'A', 'E', 4}, {'X', 'A', 4}, {'A', 'A', 1}};
    send(m_station.rowOf(L"Fedje"), {"EC0002"});
    for (Case const& c : cases) {
        QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
        m_station.hearAnswer("EC0002", "Fedje", "3", c.answer, c.transfer);
        EXPECT_EQ(m_model.sentRoutes()[0].TransferStatus, c.status) << c.answer << c.transfer;
        // Exactly one dataChanged is expected per answer, even for X, which leaves the status
        // unchanged.
        EXPECT_EQ(changed.count(), 1);
    }
    // The answer is logged at ERROR level with this text.
    EXPECT_TRUE(m_log->contains(ERROR, "GET RRT WITH ANSWER ABOUT Fedje FROM SFI EC0002"));
}

TEST_F(RouteTransferSendingTest, ARejectionAfterTheTimeOutStillCounts)
{
    send(m_station.rowOf(L"Fedje"), {"EC0002"});
    // At 16 seconds after the send, the time-out check sets status 5.
    m_station.clock = kNow + 16;
    m_model.checkForRepliesTimeout();
    ASSERT_EQ(m_model.sentRoutes()[0].TransferStatus, 5);

    m_station.hearAnswer("EC0002", "Fedje", "3", 'V');

    // A rejection heard after the time-out replaces 5 with 2.
    EXPECT_EQ(m_model.sentRoutes()[0].TransferStatus, 2);
}

TEST_F(RouteTransferSendingTest, AnAnswerMustNameTheRouteItsVersionAndTheReceiver)
{
    send(m_station.rowOf(L"Fedje"), {"EC0002"});
    struct Case {
        std::string sfi;
        std::string name;
        std::string version;
    };
    // Each case breaks the match in one field. "03" is not "3", so versions compare as text.
    // EC0003 was never sent Fedje. "fedje" shows that route names compare case-sensitively.
    for (Case const& c : {Case{"EC0002", "Fedje", "03"}, Case{"EC0003", "Fedje", "3"}, Case{"EC0002", "fedje", "3"}}) {
        restartCapture();
        m_station.hearAnswer(c.sfi, c.name, c.version, 'A');
        EXPECT_TRUE(m_log->contains(ERROR, "failed to find sent route with given sfi and route name")) << c.version;
        EXPECT_EQ(m_model.sentRoutes()[0].TransferStatus, 0);
    }
}

TEST_F(RouteTransferSendingTest, AnswersFromOutsideTheBridgeAreNotHeard)
{
    send(m_station.rowOf(L"Fedje"), {"EC0002"});
    // XX9999 is not a peer of this station, and an empty SFI is rejected with its own message.
    // Neither answer changes the entry.
    m_station.hearAnswer("XX9999", "Fedje", "3", 'A');
    m_station.hearAnswer("", "Fedje", "3", 'A');

    EXPECT_TRUE(m_log->contains(ERROR, "RRT from XX9999 ignored"));
    EXPECT_TRUE(m_log->contains(ERROR, "No sfi with rrt sentence"));
    EXPECT_EQ(m_model.sentRoutes()[0].TransferStatus, 0);
}

TEST_F(RouteTransferSendingTest, TheSpooledFileStaysUntilTheLastReceiverIsAnnounced)
{
    // Both receivers' entries use the same spooled Fedje.rtz.
    std::vector<std::uint64_t> const numbers = send(m_station.rowOf(L"Fedje"), {"EC0002", "EC0003"});
    ASSERT_EQ(numbers.size(), 2u);

    m_model.updateSendRouteStatus(delivered(numbers[0], 1));
    EXPECT_TRUE(QFile::exists(spooled("Fedje")));
    // The file is removed only after the second entry has also been announced.
    m_model.updateSendRouteStatus(delivered(numbers[1], 2));
    EXPECT_FALSE(QFile::exists(spooled("Fedje")));
}

// Announced entries read back with the all-ones message id after a restart, so they no longer
// hold the spooled file of a later send of the same route.
TEST_F(RouteTransferSendingTest, AfterARestartAnnouncedEntriesDoNotKeepALaterSendsFile)
{
    std::vector<std::uint64_t> numbers = send(m_station.rowOf(L"Fedje"), {"EC0002"});
    m_model.updateSendRouteStatus(delivered(numbers[0], 1));
    ASSERT_FALSE(QFile::exists(spooled("Fedje")));

    // The restarted model shares the station's access, so it reads the same list file and spool
    // folder.
    RouteTransferModel restarted;
    restarted.setAccess(m_station.access());
    ASSERT_TRUE(restarted.initialize());
    ASSERT_EQ(restarted.sentRoutes().size(), 1u);
    EXPECT_EQ(restarted.sentRoutes()[0].MessageId, RouteTranserStruct::kAnnounced);
    // The new send to EC0003 becomes entry 0 with a real message number, while the announced entry
    // moves to index 1.
    restarted.sendRouteToReceivers(m_station.rowOf(L"Fedje"), {"EC0003"});
    ASSERT_TRUE(QFile::exists(spooled("Fedje")));
    // Delivering the new entry's report removes the file, so the old announced entry no longer
    // holds it.
    restarted.updateSendRouteStatus(delivered(restarted.sentRoutes()[0].MessageId, 2));

    EXPECT_FALSE(QFile::exists(spooled("Fedje")));
}

TEST_F(RouteTransferSendingTest, OnlyUnansweredEntriesTimeOutAfterFifteenSeconds)
{
    // The three sends are at kNow, kNow+1 and kNow. When checked at kNow+16 they are 16, 15 and 16
    // seconds old.
    send(m_station.rowOf(L"Fedje"), {"EC0002"}); // answered 'P' below
    m_station.clock = kNow + 1;
    send(m_station.rowOf(L"Hellisoy"), {"EC0002"}); // 15 s old at the check
    m_station.clock = kNow;
    send(m_station.rowOf(L"Fedje"), {"EC0003"}); // 16 s old at the check
    m_station.hearAnswer("EC0002", "Fedje", "3", 'P');
    // Newest first: [0] is Fedje to EC0003, [1] is Hellisoy and [2] is Fedje to EC0002.
    ASSERT_EQ(m_model.sentRoutes().size(), 3u);
    // The reply check is driven by a child timer named "replyTimer"; invoking its timeout signal
    // runs the check as the timer would.
    auto* timer = m_model.findChild<QTimer*>("replyTimer");
    ASSERT_NE(timer, nullptr);

    m_station.clock = kNow + 16;
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    QMetaObject::invokeMethod(timer, "timeout");

    EXPECT_EQ(m_model.sentRoutes()[0].TransferStatus, 5) << "EC0003, 16 s without answer";
    // At exactly 15 seconds the entry does not time out, so the limit must be exceeded.
    EXPECT_EQ(m_model.sentRoutes()[1].TransferStatus, 0) << "15 s";
    EXPECT_EQ(m_model.sentRoutes()[2].TransferStatus, 0) << "answered: waits for the receiver's operator";
    EXPECT_EQ(m_model.index(0, 0).data(RouteTransferModel::StatusRole).toInt(), 5);
    // Only one entry changed, so only one dataChanged is expected.
    EXPECT_EQ(changed.count(), 1);
    // A later answer still counts.
    m_station.hearAnswer("EC0003", "Fedje", "3", 'A');
    EXPECT_EQ(m_model.sentRoutes()[0].TransferStatus, 1);
}

// The receiver's answer is kept with the entry in the list file: after a restart an entry that
// was answered 'P' still waits for the receiver's operator instead of timing out.
TEST_F(RouteTransferSendingTest, AnAnswerStillHoldsOffTheTimeOutAfterARestart)
{
    send(m_station.rowOf(L"Fedje"), {"EC0002"});
    send(m_station.rowOf(L"Hellisoy"), {"EC0003"}); // never answered
    // The 'P' answer is saved in the list file before the model is rebuilt from it.
    m_station.hearAnswer("EC0002", "Fedje", "3", 'P');

    RouteTransferModel restarted;
    restarted.setAccess(m_station.access());
    ASSERT_TRUE(restarted.initialize());
    ASSERT_EQ(restarted.sentRoutes().size(), 2u);
    m_station.clock = kNow + 16;
    restarted.checkForRepliesTimeout();

    // After the restart, the entries read back newest first: Hellisoy at index 0 and Fedje at
    // index 1.
    EXPECT_EQ(restarted.sentRoutes()[0].TransferStatus, 5) << "Hellisoy, never answered";
    EXPECT_EQ(restarted.sentRoutes()[1].TransferStatus, 0) << "Fedje, answered 'P' before the restart";
}

// A list file written before the answer was kept has no "IsAnswered": its entries read as not
// answered and time out as before.
TEST_F(RouteTransferSendingTest, AnOlderListFileReadsAsNotAnswered)
{
    send(m_station.rowOf(L"Fedje"), {"EC0002"});
    m_station.hearAnswer("EC0002", "Fedje", "3", 'P');
    QFile file(m_station.sentList());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An ordered_json keeps the keys in the file's order when the list is rewritten.
    nlohmann::ordered_json list = nlohmann::ordered_json::parse(file.readAll().toStdString());
    file.close();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0].value("IsAnswered", false));
    // Removing the key makes the entry look like one saved before IsAnswered existed.
    list[0].erase("IsAnswered");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(list.dump(4)));
    file.close();

    RouteTransferModel restarted;
    restarted.setAccess(m_station.access());
    ASSERT_TRUE(restarted.initialize());
    ASSERT_EQ(restarted.sentRoutes().size(), 1u);
    // A missing IsAnswered reads as false, so the entry times out to 5 even though it was answered
    // 'P'.
    EXPECT_FALSE(restarted.sentRoutes()[0].IsAnswered);
    m_station.clock = kNow + 16;
    restarted.checkForRepliesTimeout();
    EXPECT_EQ(restarted.sentRoutes()[0].TransferStatus, 5);
}

} // namespace
} // namespace transfertest
