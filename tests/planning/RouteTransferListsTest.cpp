// The route exchange lists: their files, the table the views read, and the list housekeeping.

#include "TransferStation.h"

#include "CapturingLogger.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace transfertest {
namespace {

using Json = nlohmann::ordered_json;
using velmora::logger::ERROR;
using velmora::logger::TRACE;

// One object of a list file with every key.
Json entryObject(std::string const& name, int status)
{
    return Json{{"RouteName", name},    {"RouteVersion", 3},       {"RouteChangedTime", 0},
                {"IsMonitored", false}, {"SenderSfi", "EC0002"},   {"ReceiverSfi", ""},
                {"TimeSent", 0},        {"TimeReceived", kNow},    {"TransferStatus", status},
                {"PathToFile", "/x"},   {"BlockId", "N1"},         {"MessageId", 0},
                {"IsProcessed", true},  {"IsZipped", false}};
}

void writeFile(QString const& path, std::string const& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
}

Json readFile(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

std::vector<std::string> namesOf(std::deque<RouteTranserStruct> const& entries)
{
    std::vector<std::string> names;
    for (RouteTranserStruct const& entry : entries)
        names.push_back(QString::fromStdWString(entry.RouteName).toStdString());
    return names;
}

class RouteTransferListsTest : public CapturedLogTest {
protected:
    testsupport::TempDir m_dir;
    Station m_station{m_dir.path(), "EC0001", {"EC0002"}};
    RouteTransferModel& m_model = m_station.model;
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RouteTransferListsTest, AFreshStartShowsAnEmptyReceivedPage)
{
    QSignalSpy waiting(&m_model, &RouteTransferModel::isWaitingReceivedRouteChanged);
    m_station.start();

    EXPECT_TRUE(QFileInfo(m_station.listsFolder()).isDir());
    EXPECT_TRUE(m_model.isReceivedPage());
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_model.columnCount(), 7);
    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
    EXPECT_EQ(waiting.count(), 0);
    m_model.setIsReceivedPage(false);
    EXPECT_EQ(m_model.columnCount(), 8);
    // The reply check runs every five seconds from the start.
    auto* timer = m_model.findChild<QTimer*>("replyTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
}

TEST_F(RouteTransferListsTest, WithoutTheSettingsStoreTheModelDoesNotStart)
{
    RouteTransferModel::Access access = m_station.access();
    access.applicationDataPath = [] { return QString(); };
    m_model.setAccess(access);

    EXPECT_FALSE(m_model.initialize());
    EXPECT_TRUE(m_log->contains(ERROR, "settings is nullptr"));
}

TEST_F(RouteTransferListsTest, ObjectsWithoutAKeyAreDroppedAndTheOthersKeepTheFilesOrder)
{
    Json incomplete = entryObject("second", 1);
    incomplete.erase("IsZipped");
    writeFile(m_station.receivedList(),
              Json::array({entryObject("first", 0), incomplete, entryObject("third", 2)}).dump());
    m_station.start();

    EXPECT_EQ(namesOf(m_model.receivedRoutes()), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(m_model.index(1, 0).data(RouteTransferModel::RouteNameRole).toString(), "third");
    EXPECT_TRUE(m_model.isWaitingReceivedRoute()) << "the first waits for the operator";
}

TEST_F(RouteTransferListsTest, OnlyStatusesFromMinusOneToFiveAreRead)
{
    struct Case {
        int status;
        bool kept;
    };
    std::vector<Case> const cases{{-2, false}, {-1, true}, {0, true}, {5, true}, {6, false}};
    Json list = Json::array();
    for (Case const& c : cases)
        list.push_back(entryObject("status " + std::to_string(c.status), c.status));
    writeFile(m_station.sentList(), list.dump());
    m_station.start();

    std::vector<std::string> expected;
    for (Case const& c : cases) {
        if (c.kept)
            expected.push_back("status " + std::to_string(c.status));
    }
    EXPECT_EQ(namesOf(m_model.sentRoutes()), expected);
}

TEST_F(RouteTransferListsTest, AFileThatIsNotAListEmptiesTheList)
{
    writeFile(m_station.receivedList(), R"({"RouteName": "lonely"})");
    m_station.start();

    EXPECT_TRUE(m_model.receivedRoutes().empty());
}

TEST_F(RouteTransferListsTest, TheFourteenKeysAreWrittenInTheirOrderAndSixtyFourBitValuesComeBack)
{
    Json announced = entryObject("announced", 0);
    announced["MessageId"] = RouteTranserStruct::kAnnounced;
    announced["TimeSent"] = 4102444800LL; // 2100-01-01, beyond 32-bit seconds
    announced["RouteChangedTime"] = -1;
    Json pending = entryObject("pending", 0);
    pending["MessageId"] = 12;
    writeFile(m_station.sentList(), Json::array({entryObject("removed", 1), announced, pending}).dump());
    m_station.start();
    m_model.setIsReceivedPage(false);
    m_model.removeRoute(0); // saves the list

    Json const saved = readFile(m_station.sentList());
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 2u);
    std::vector<std::string> keys;
    for (auto const& item : saved[0].items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"RouteName", "RouteVersion", "RouteChangedTime", "IsMonitored",
                                              "SenderSfi", "ReceiverSfi", "TimeSent", "TimeReceived",
                                              "TransferStatus", "PathToFile", "BlockId", "MessageId",
                                              "IsProcessed", "IsZipped"}));

    // Read back by a new start of the model.
    RouteTransferModel again;
    again.setAccess(m_station.access());
    ASSERT_TRUE(again.initialize());
    ASSERT_EQ(again.sentRoutes().size(), 2u);
    RouteTranserStruct const& first = again.sentRoutes()[0];
    EXPECT_EQ(first.MessageId, RouteTranserStruct::kAnnounced);
    EXPECT_EQ(first.TimeSent, 4102444800LL);
    EXPECT_EQ(first.RouteChangedTime, -1);
    EXPECT_EQ(again.sentRoutes()[1].MessageId, 12u);
}

TEST_F(RouteTransferListsTest, NumbersThatAreNotWholeOrOutOfRangeReadAsZero)
{
    Json odd = entryObject("odd", 1);
    odd["RouteVersion"] = 4294967296LL; // beyond 32 bits
    odd["TimeReceived"] = 1.5;
    odd["MessageId"] = "12";
    odd["IsZipped"] = "yes";
    writeFile(m_station.receivedList(), Json::array({odd}).dump());
    m_station.start();

    ASSERT_EQ(m_model.receivedRoutes().size(), 1u);
    RouteTranserStruct const& entry = m_model.receivedRoutes()[0];
    EXPECT_EQ(entry.RouteVersion, 0);
    EXPECT_EQ(entry.TimeReceived, 0);
    EXPECT_EQ(entry.MessageId, 0u);
    EXPECT_FALSE(entry.IsZipped);
}

TEST_F(RouteTransferListsTest, TheTableShowsTimesAndNotSetChangeTimes)
{
    Json changed = entryObject("changed", 1);
    changed["RouteChangedTime"] = kNow;
    changed["TimeSent"] = 0;
    changed["IsMonitored"] = true;
    writeFile(m_station.receivedList(), Json::array({entryObject("never changed", 0), changed}).dump());
    m_station.start();

    QModelIndex const never = m_model.index(0, 0);
    QModelIndex const row = m_model.index(1, 3);
    EXPECT_EQ(never.data(RouteTransferModel::RouteTimeChangedRole).toString(), "N/D");
    EXPECT_EQ(row.data(RouteTransferModel::RouteTimeChangedRole).toString(), "22:13:20 14.11.2023");
    EXPECT_EQ(row.data(RouteTransferModel::TimeSentRole).toString(), "00:00:00 01.01.1970");
    EXPECT_EQ(row.data(RouteTransferModel::TimeReceivedRole).toString(), "22:13:20 14.11.2023");
    EXPECT_EQ(row.data(RouteTransferModel::SenderNameRole).toString(), "EC0002");
    EXPECT_EQ(row.data(RouteTransferModel::StatusRole).toInt(), 1);
    EXPECT_TRUE(row.data(RouteTransferModel::IsMonitoredRole).toBool());
    EXPECT_FALSE(row.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_model.data(m_model.index(1, 0).siblingAtRow(2), RouteTransferModel::StatusRole).isValid());
    EXPECT_EQ(m_model.roleNames().value(RouteTransferModel::RouteTimeChangedRole), "RouteTimeChangedRole");
}

TEST_F(RouteTransferListsTest, RemovingARowOutsideTheListSaysBadIndexAndChangesNothing)
{
    Json list = Json::array();
    for (int i = 0; i < 5; ++i)
        list.push_back(entryObject("route " + std::to_string(i), 1));
    writeFile(m_station.receivedList(), list.dump());
    m_station.start();

    for (int const index : {5, -1}) {
        restartCapture();
        QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
        m_model.removeRoute(index);
        EXPECT_TRUE(m_log->contains(TRACE, "bad index")) << index;
        EXPECT_EQ(removed.count(), 0);
        EXPECT_EQ(m_model.rowCount(), 5);
        EXPECT_EQ(readFile(m_station.receivedList()).size(), 5u);
    }
}

TEST_F(RouteTransferListsTest, RemovingTheOnlyWaitingRouteEndsTheWaitOnce)
{
    writeFile(m_station.receivedList(),
              Json::array({entryObject("done", 1), entryObject("waiting", 0), entryObject("rejected", 2)}).dump());
    m_station.start();
    ASSERT_TRUE(m_model.isWaitingReceivedRoute());
    QSignalSpy waiting(&m_model, &RouteTransferModel::isWaitingReceivedRouteChanged);

    m_model.removeRoute(1);

    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_FALSE(waiting.at(0).at(0).toBool());
    EXPECT_EQ(namesOf(m_model.receivedRoutes()), (std::vector<std::string>{"done", "rejected"}));
    EXPECT_EQ(readFile(m_station.receivedList()).size(), 2u) << "the list is saved";
}

TEST_F(RouteTransferListsTest, RemoveAllEmptiesOnlyTheShownList)
{
    writeFile(m_station.receivedList(), Json::array({entryObject("received", 0)}).dump());
    writeFile(m_station.sentList(), Json::array({entryObject("sent", 0)}).dump());
    m_station.start();
    m_model.setIsReceivedPage(false);

    m_model.removeAllRoutes();

    EXPECT_TRUE(m_model.sentRoutes().empty());
    EXPECT_EQ(readFile(m_station.sentList()), Json::array());
    EXPECT_EQ(m_model.receivedRoutes().size(), 1u);
    EXPECT_TRUE(m_model.isWaitingReceivedRoute());
}

TEST_F(RouteTransferListsTest, SwitchingToTheShownPageAgainSignalsNothing)
{
    m_station.start();
    QSignalSpy page(&m_model, &RouteTransferModel::isReceivedPageChanged);
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);

    m_model.setIsReceivedPage(true);
    EXPECT_EQ(page.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    m_model.setIsReceivedPage(false);
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(RouteTransferListsTest, TheReceiversListChangesOnlyWithADifferentList)
{
    QSignalSpy changed(&m_model, &RouteTransferModel::receiversNamesChanged);
    m_model.setReceiversNames({"Bridge;EC0002"});
    m_model.setReceiversNames({"Bridge;EC0002"});
    m_model.setReceiversNames({"Bridge;EC0002", "Wing;EC0003"});

    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m_model.receiversNames(), (QStringList{"Bridge;EC0002", "Wing;EC0003"}));
}

} // namespace
} // namespace transfertest
