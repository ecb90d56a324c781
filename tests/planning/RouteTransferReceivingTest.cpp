// Receiving routes from other workstations: the delivered file, the sender's announcement, the
// operator's decision and the answers, and what the network may not do.

#include "TransferStation.h"

#include "CapturingLogger.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>

namespace transfertest {
namespace {

using velmora::logger::ERROR;
using velmora::logger::TRACE;

// Unlike the list tests, the model is started in SetUp, so every test begins with empty lists.
// This station knows two bridge workstations.
class RouteTransferReceivingTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        // The base class setup runs before the station starts.
        CapturedLogTest::SetUp();
        m_station.start();
    }

    // A file from EC0002 announced as `name`; its entry is then row 0.
    void receive(std::wstring const& name, unsigned int block = 1, std::int32_t version = 7,
                 std::int64_t changedTime = kNow - 7200)
    {
        // The block number becomes the block id as "N" plus its hex digits, so block 1 gives "N1",
        // 10 gives "Na" and 11 gives "Nb".
        m_station.deliverRoute("EC0002", block, name, version, changedTime);
        m_station.hearAnnouncement("EC0002", "N" + QString::number(block, 16).toStdString(),
                                   QString::fromStdWString(name).toStdString());
    }

    // The answers this station sent, as letters.
    std::string answers() const
    {
        std::string letters;
        for (Station::Sentence const& sentence : m_station.sentences())
            letters += sentence.rrt ? sentence.rrt->intendedAppStatus : '?';
        return letters;
    }

    std::vector<std::wstring> storedNames()
    {
        std::vector<std::wstring> names;
        for (auto const& route : *m_station.routes.getRoutes())
            names.push_back(route->name);
        return names;
    }

    testsupport::TempDir m_dir;
    Station m_station{m_dir.path(), "EC0001", {"EC0002", "EC0003"}};
    RouteTransferModel& m_model = m_station.model;
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RouteTransferReceivingTest, TheMimeTypeTellsAZippedFile)
{
    struct Case {
        std::string mime;
        bool zipped;
    };
    // Only "application/zip" and the plain "zip" mark a file as zipped; "application/x-zip" does
    // not.
    std::vector<Case> const cases{{"application/zip", true}, {"application/xml", false}, {"zip", true},
                                  {"application/x-zip", false}, {"xml", false}};
    for (Case const& c : cases) {
        // The same path is written fresh for each case. Each delivery adds an entry at row 0, the
        // row checked below.
        QString const path = m_station.incoming() + "/file";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        m_station.deliver(path, "EC0002", c.mime, 3);
        ASSERT_FALSE(m_model.receivedRoutes().empty());
        EXPECT_EQ(m_model.receivedRoutes()[0].IsZipped, c.zipped) << c.mime;
    }
}

TEST_F(RouteTransferReceivingTest, ADeliveredFileWaitsForItsAnnouncement)
{
    QString const path = m_station.deliverRoute("EC0002", 10, L"Fedje");

    ASSERT_EQ(m_model.receivedRoutes().size(), 1u);
    RouteTranserStruct const& entry = m_model.receivedRoutes()[0];
    // Before its announcement, an arrived file has status -1 and is not processed, so it does not
    // make the model wait.
    EXPECT_EQ(entry.TransferStatus, -1);
    // Block 10 gives the id "Na".
    EXPECT_EQ(entry.BlockId, "Na");
    EXPECT_EQ(entry.SenderSfi, "EC0002");
    EXPECT_EQ(entry.PathToFile, path.toStdString());
    EXPECT_EQ(entry.TimeReceived, kNow);
    EXPECT_FALSE(entry.IsProcessed);
    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
    EXPECT_FALSE(QFile::exists(m_station.receivedList())) << "the arrival does not save the list";
    EXPECT_TRUE(m_log->contains(ERROR, "GET ROUTE  FROM SFI EC0002"));
}

TEST_F(RouteTransferReceivingTest, AFileWithoutTheSendersSfiIsNotTaken)
{
    // The event is built by hand so that its properties can be left out or given the wrong type.
    auto data = std::make_shared<sensors::BinaryFileData>();
    data->path = (m_station.incoming() + "/file.rtz").toStdString();
    data->properties[sensors::MEIProperty::MimeType] = std::string("application/xml");
    data->properties[sensors::MEIProperty::BlockNumber] = 1u;
    // The first delivery has no sender property at all.
    m_model.addNewReceivedRoute(sensors::SensorBinaryDataEvent{data, "routes-1"});
    // A property of the wrong type counts as missing.
    data->properties[sensors::MEIProperty::SenderSfi] = 2u;
    m_model.addNewReceivedRoute(sensors::SensorBinaryDataEvent{data, "routes-1"});

    EXPECT_TRUE(m_model.receivedRoutes().empty());
    EXPECT_TRUE(m_log->contains(ERROR, "failed to read MEI properties"));
}

TEST_F(RouteTransferReceivingTest, FilesAreTakenOnlyFromTheBridgesWorkstationsAndOnlyRegularOnes)
{
    QString const foreign = m_station.deliverRoute("XX9999", 1, L"Fedje");
    // XX9999 is not one of the bridge workstations, so its file is refused.
    EXPECT_TRUE(m_log->contains(ERROR, "route file from XX9999 refused"));

    QString const link = m_station.incoming() + "/link.rtz";
    // A link is placed in the incoming folder from a bridge workstation, but it points to the
    // refused file and is not a regular file.
    ASSERT_TRUE(QFile::link(foreign, link));
    m_station.deliver(link, "EC0002", "application/xml", 2);
    // The incoming folder itself is delivered; as a folder, it is not a regular file either.
    m_station.deliver(m_station.incoming(), "EC0002", "application/xml", 3);
    QString const big = m_station.incoming() + "/big.rtz";
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is one byte over the size limit.
    ASSERT_TRUE(file.resize(RouteTransferModel::kMaxRouteFileBytes + 1));
    file.close();
    m_station.deliver(big, "EC0002", "application/xml", 4);

    EXPECT_TRUE(m_model.receivedRoutes().empty());
    EXPECT_TRUE(m_log->contains(ERROR, "refused: not a regular file"));
    EXPECT_TRUE(m_log->contains(ERROR, "refused: larger than"));
    EXPECT_TRUE(QFile::exists(foreign) && QFile::exists(big)) << "refused files are left alone";
}

TEST_F(RouteTransferReceivingTest, TheAnnouncementTakesOverItsOwnFileOnly)
{
    QString const first = m_station.deliverRoute("EC0002", 10, L"First");
    // The second file comes later with version 9 and its own change time; as the newest arrival it
    // is row 0.
    QString const second = m_station.deliverRoute("EC0002", 11, L"Second", 9, kNow - 60);
    ASSERT_EQ(m_model.receivedRoutes()[0].BlockId, "Nb");
    QSignalSpy waiting(&m_model, &RouteTransferModel::isWaitingReceivedRouteChanged);

    // The announcement names block Nb, so only the second file's entry is taken over; 'M' is the
    // route status sent with it.
    m_station.hearAnnouncement("EC0002", "Nb", "Second", 'M');

    RouteTranserStruct const& taken = m_model.receivedRoutes()[0];
    EXPECT_EQ(taken.TransferStatus, 0);
    EXPECT_TRUE(taken.IsProcessed);
    EXPECT_TRUE(taken.IsMonitored);
    EXPECT_EQ(taken.RouteName, L"Second");
    // The version and change time are the ones passed with the delivered file.
    EXPECT_EQ(taken.RouteVersion, 9);
    EXPECT_EQ(taken.RouteChangedTime, kNow - 60);
    QString const stored = QString::fromStdString(taken.PathToFile);
    EXPECT_EQ(QFileInfo(stored).absolutePath(), m_station.receivedFolder());
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_FALSE(QFile::exists(second)) << "the delivered file is moved";
    EXPECT_TRUE(QFile::exists(first));
    // The first file's entry keeps waiting for its own announcement.
    EXPECT_EQ(m_model.receivedRoutes()[1].TransferStatus, -1);
    EXPECT_TRUE(m_model.isWaitingReceivedRoute());
    // Taking over the entry flips the waiting flag once, from false to true.
    EXPECT_EQ(waiting.count(), 1);
    EXPECT_TRUE(m_model.isRouteMonitored(0));
    EXPECT_FALSE(m_model.isRouteMonitored(1));
    // Unlike an arrival, a taken-over announcement saves the received list.
    EXPECT_TRUE(QFile::exists(m_station.receivedList()));
    EXPECT_TRUE(m_log->contains(ERROR, "GET RRT WITH INFO ABOUT Second FROM SFI EC0002"));

    // The answer 'P' goes to the sender, naming the route.
    std::vector<Station::Sentence> const sentences = m_station.sentences();
    ASSERT_EQ(sentences.size(), 1u);
    ASSERT_TRUE(sentences[0].rrt);
    EXPECT_EQ(sentences[0].rrt->intendedAppStatus, 'P');
    EXPECT_EQ(sentences[0].rrt->transferStatus, 'A');
    // The answer echoes the route status 'M' from the announcement.
    EXPECT_EQ(sentences[0].rrt->routeStatus, 'M');
    EXPECT_EQ(sentences[0].rrt->routeName, "Second");
    EXPECT_EQ(sentences[0].rrt->routeVersion, "9");
    // The answer goes only to the sender.
    EXPECT_EQ(option<std::vector<std::string>>(sentences[0].options, sensors::WriteOption::DestinationSfis),
              std::vector<std::string>{"EC0002"});
    // The default of true is passed, so a missing Binary option would fail this check; the answer
    // is a text sentence.
    EXPECT_FALSE(option<bool>(sentences[0].options, sensors::WriteOption::Binary, true));
}

TEST_F(RouteTransferReceivingTest, ARepeatedOrStrangersAnnouncementChangesNothing)
{
    receive(L"Fedje", 5);
    RouteTranserStruct const before = m_model.receivedRoutes()[0];
    restartCapture();

    // Same sender and block, but the entry was already taken over, so it does not match again.
    m_station.hearAnnouncement("EC0002", "N5", "Other");
    EXPECT_TRUE(m_log->contains(TRACE, "Failed to find received route with given block id and sfi"));
    // EC0003 is a bridge workstation but has no entry with block N5, so nothing changes and
    // nothing is sent.
    m_station.hearAnnouncement("EC0003", "N5", "Other");
    m_station.hearAnnouncement("XX9999", "N5", "Other");
    EXPECT_TRUE(m_log->contains(ERROR, "RRT from XX9999 ignored"));

    EXPECT_EQ(m_model.receivedRoutes()[0].RouteName, before.RouteName);
    EXPECT_EQ(m_model.receivedRoutes()[0].PathToFile, before.PathToFile);
    // Only the answer to the first announcement was sent.
    EXPECT_EQ(answers(), "P");
}

// The announced name is the sender's text: it never makes the path of the stored file.
TEST_F(RouteTransferReceivingTest, TheStoredFileIsNamedInsideTheFolderWhateverTheAnnouncedName)
{
    QDir().mkpath(m_dir.path() + "/etc");
    // A file outside the spool folders holds known content, checked at the end.
    QFile victim(m_dir.path() + "/etc/victim.rtz");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();

    // Two announcements carry a name that climbs out of the folder, on blocks 1 and 2.
    receive(L"../../etc/victim", 1);
    receive(L"../../etc/victim", 2);
    m_station.deliverRoute("EC0002", 3, L"Third");
    // The delivered path does not exist, so it adds no entry; three entries remain.
    m_station.deliver(m_station.incoming() + "/../" + "x", "EC0002", "application/xml", 4); // no such file
    // Block 3 is announced under a name other than the file's.
    m_station.hearAnnouncement("EC0002", "N3", "Same");

    QStringList stored;
    for (RouteTranserStruct const& entry : m_model.receivedRoutes())
        stored << QString::fromStdString(entry.PathToFile);
    ASSERT_EQ(stored.size(), 3);
    for (QString const& path : stored)
        EXPECT_EQ(QFileInfo(path).absolutePath(), m_station.receivedFolder()) << path.toStdString();
    // Both entries announced with the same name still get separate files.
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), 3) << "each entry has a file of its own";
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "keep");
    // Rows run newest first, so row 1 is block 2. Its name keeps the sender's text, though that
    // text never became a path.
    EXPECT_EQ(m_model.receivedRoutes()[1].RouteName, L"../../etc/victim");
}

TEST_F(RouteTransferReceivingTest, AFileThatCannotBeReadLeavesTheEntryUnprocessedAndUnanswered)
{
    QString const path = m_station.incoming() + "/broken.rtz";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<not a route");
    file.close();
    m_station.deliver(path, "EC0002", "application/xml", 1);

    // The file cannot be read as a route, so the announcement cannot take the entry over.
    m_station.hearAnnouncement("EC0002", "N1", "Broken");

    EXPECT_TRUE(m_log->contains(ERROR, "Failed to read rtz file"));
    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, -1);
    EXPECT_FALSE(m_model.receivedRoutes()[0].IsProcessed);
    EXPECT_EQ(answers(), "");
}

TEST_F(RouteTransferReceivingTest, AcceptingImportsTheRouteAndAnswersA)
{
    receive(L"Fedje");
    QString const stored = QString::fromStdString(m_model.receivedRoutes()[0].PathToFile);
    QSignalSpy info(&m_model, &RouteTransferModel::showInfo);
    QSignalSpy listInfo(&m_station.list, &RoutesListModel::showInfo);

    // An empty string means no route on board matches the received one.
    EXPECT_EQ(m_model.isRouteExistInSystem(0), "");
    EXPECT_TRUE(m_model.acceptRoute(0));

    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 1);
    EXPECT_EQ(storedNames(), std::vector<std::wstring>{L"Fedje"});
    // After a successful import, the spooled file is deleted.
    EXPECT_FALSE(QFile::exists(stored));
    // P answered the announcement, and A answers the acceptance.
    EXPECT_EQ(answers(), "PA");
    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "Import successful");
    EXPECT_EQ(listInfo.count(), 1) << "the route list's message strip shows it";
    // The imported route now equals the received one.
    EXPECT_FALSE(m_model.isRouteExistInSystem(0).isEmpty());
}

TEST_F(RouteTransferReceivingTest, AcceptingWithModeTwoImportsACopy)
{
    receive(L"R");
    // Mode 2 imports under a new name, the received name with "_copy" added.
    EXPECT_TRUE(m_model.acceptRoute(0, QString(), 2));

    EXPECT_EQ(storedNames(), std::vector<std::wstring>{L"R_copy"});
    EXPECT_EQ(answers(), "PA");
}

TEST_F(RouteTransferReceivingTest, OverwritingReplacesTheExistingRouteOnlyAfterASuccessfulImport)
{
    // The route on board has the same name, version and change time that receive uses by default,
    // so it matches with uid "100".
    m_station.addRoute(L"100", L"Fedje", 7, kNow - 7200);
    receive(L"Fedje");
    QString const existing = m_model.isRouteExistInSystem(0);
    ASSERT_EQ(existing, "100");

    // With imports refused, overwriting sets status 3 and the old route stays.
    m_station.files->refuseImport = true;
    EXPECT_TRUE(m_model.acceptRoute(0, existing, 1));
    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 3);
    std::shared_ptr<Route> kept;
    EXPECT_TRUE(m_station.routes.getRoute("100", kept)) << "a failed import keeps the route on board";

    m_station.files->refuseImport = false;
    // A fresh delivery on block 2 becomes row 0, so the same row index is accepted again.
    receive(L"Fedje", 2);
    EXPECT_TRUE(m_model.acceptRoute(0, existing, 1));
    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 1);
    // Only after a successful import is the old route removed and replaced.
    EXPECT_FALSE(m_station.routes.getRoute("100", kept));
    EXPECT_EQ(storedNames(), std::vector<std::wstring>{L"Fedje"});
}

TEST_F(RouteTransferReceivingTest, AFailedImportStillEndsTheDecision)
{
    receive(L"Fedje");
    QString const stored = QString::fromStdString(m_model.receivedRoutes()[0].PathToFile);
    m_station.files->refuseImport = true;
    QSignalSpy info(&m_model, &RouteTransferModel::showInfo);

    EXPECT_TRUE(m_model.acceptRoute(0));

    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 3);
    // A failed import answers N after the P.
    EXPECT_EQ(answers(), "PN");
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "Import failure");
    // The spooled file is deleted even when the import fails.
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
}

TEST_F(RouteTransferReceivingTest, RefusedDecisionsChangeNothing)
{
    receive(L"Fedje");
    struct Case {
        int index;
        QString uid;
        int mode;
        char const* line;
    };
    // A uid with mode 0 counts as bad usage. Index 1 is past the only row, and -1 lies before it.
    for (Case const& c : {Case{0, "100", 0, "bad function usage"}, Case{1, "", 0, "bad index"},
                          Case{-1, "", 2, "bad index"}}) {
        restartCapture();
        EXPECT_FALSE(m_model.acceptRoute(c.index, c.uid, c.mode));
        EXPECT_TRUE(m_log->contains(ERROR, c.line)) << c.line;
    }
    EXPECT_FALSE(m_model.acceptRoute(0, QString(), 3)) << "no such mode";
    EXPECT_FALSE(m_model.rejectRoute(1));
    // Queries with rows out of range give an empty uid or false instead of failing.
    EXPECT_EQ(m_model.isRouteExistInSystem(4), "");
    EXPECT_FALSE(m_model.isRouteMonitored(-1));

    // No refused call changed the entry's status or deleted its file.
    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_model.receivedRoutes()[0].PathToFile)));
    EXPECT_TRUE(storedNames().empty());
    EXPECT_EQ(answers(), "P");
}

TEST_F(RouteTransferReceivingTest, RejectingOnTheSentPageStillAddressesTheReceivedList)
{
    receive(L"Fedje");
    QString const stored = QString::fromStdString(m_model.receivedRoutes()[0].PathToFile);
    m_model.setIsReceivedPage(false);

    // The index always addresses the received list, whichever page is shown.
    EXPECT_TRUE(m_model.rejectRoute(0));

    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 2);
    EXPECT_FALSE(QFile::exists(stored));
    // A rejection answers V after the P.
    EXPECT_EQ(answers(), "PV");
    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
    EXPECT_TRUE(storedNames().empty());
}

TEST_F(RouteTransferReceivingTest, WithoutARouteSensorTheAnswerIsOnlyLogged)
{
    receive(L"Fedje");
    m_station.setRouteSensor(false);

    // Without a route sensor, the rejection still succeeds and sets status 2; only sending the
    // answer fails.
    EXPECT_TRUE(m_model.rejectRoute(0));

    EXPECT_TRUE(m_log->contains(ERROR, "No working route sensor"));
    EXPECT_EQ(m_model.receivedRoutes()[0].TransferStatus, 2);
}

} // namespace
} // namespace transfertest
