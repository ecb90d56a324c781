// The route exchange lists: their files, the table the views read, and the list housekeeping.

#include "TransferStation.h"

#include "CapturingLogger.h"
#include "FileSizeLimit.h"
#include "OperatorDateFormat.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace transfertest {
namespace {

using Json = nlohmann::ordered_json;
using velmora::logger::ERROR;
using velmora::logger::TRACE;

// One object of a list file with every key; its file in `folder`.
Json entryObject(std::string const& name, int status, QString const& folder)
{
    std::string const path = (folder + "/" + QString::fromStdString(name) + ".rtz").toStdString();
    return Json{{"RouteName", name},    {"RouteVersion", 3},       {"RouteChangedTime", 0},
                {"IsMonitored", false}, {"SenderSfi", "EC0002"},   {"ReceiverSfi", ""},
                {"TimeSent", 0},        {"TimeReceived", kNow},    {"TransferStatus", status},
                {"PathToFile", path},   {"BlockId", "N1"},         {"MessageId", 0},
                {"IsProcessed", true},  {"IsZipped", false}};
}

void writeFile(QString const& path, std::string const& text)
{
    // The parent folder is created first so that a list file can be placed before the station has
    // made its own folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT_TRUE inside a void helper returns only from this helper; on a failed open the write
    // is skipped and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
}

Json readFile(QString const& path)
{
    QFile file(path);
    // A missing file gives a null Json, whose size() is 0, so size checks made after a save also
    // cover a file that was never written.
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    // With allow_exceptions set to false, text that is not JSON yields a discarded value instead
    // of throwing, and that value compares unequal to any array.
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// RouteName is a wide string; it goes through QString to UTF-8 so that the result compares with
// plain std::string literals.
std::vector<std::string> namesOf(std::deque<RouteTranserStruct> const& entries)
{
    std::vector<std::string> names;
    for (RouteTranserStruct const& entry : entries)
        names.push_back(QString::fromStdWString(entry.RouteName).toStdString());
    return names;
}

// Members are initialised in declaration order, and this order is needed: the temporary folder
// exists before the Station is built from its path, the model reference points into that Station,
// and the tester attaches to the model last.
class RouteTransferListsTest : public CapturedLogTest {
protected:
    // An entry of the received list, or of the sent list, with its file in its spool folder.
    Json entryObject(std::string const& name, int status, bool received = true) const
    {
        // Picks the spool folder that matches the list, so a default entry passes the folder check
        // on load. Tests that need a file elsewhere overwrite PathToFile afterwards.
        return transfertest::entryObject(name, status, received ? m_station.receivedFolder() : m_station.sentFolder());
    }

    testsupport::TempDir m_dir;
    Station m_station{m_dir.path(), "EC0001", {"EC0002"}};
    RouteTransferModel& m_model = m_station.model;
    // The tester checks the model's invariants on every change and reports breaks as warnings, not
    // as test failures.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RouteTransferListsTest, AFreshStartShowsAnEmptyReceivedPage)
{
    // The spy is attached before start so that a change emitted while starting would be counted.
    QSignalSpy waiting(&m_model, &RouteTransferModel::isWaitingReceivedRouteChanged);
    m_station.start();

    // Start creates the lists folder even though no list file exists yet.
    EXPECT_TRUE(QFileInfo(m_station.listsFolder()).isDir());
    EXPECT_TRUE(m_model.isReceivedPage());
    EXPECT_EQ(m_model.rowCount(), 0);
    // The received page has 7 columns and the sent page 8, so switching the page changes the
    // column count the views see.
    EXPECT_EQ(m_model.columnCount(), 7);
    EXPECT_FALSE(m_model.isWaitingReceivedRoute());
    EXPECT_EQ(waiting.count(), 0);
    m_model.setIsReceivedPage(false);
    EXPECT_EQ(m_model.columnCount(), 8);
    // The reply check runs every five seconds from the start.
    auto* timer = m_model.findChild<QTimer*>("replyTimer");
    // The timer is looked up by object name among the model's children; without that name the
    // lookup returns null.
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
}

TEST_F(RouteTransferListsTest, WithoutTheSettingsStoreTheModelDoesNotStart)
{
    // This is a copy of the station's access functions with only the data path changed to an empty
    // QString; the model then logs a null settings object, and initialize returns false.
    RouteTransferModel::Access access = m_station.access();
    access.applicationDataPath = [] { return QString(); };
    m_model.setAccess(access);

    EXPECT_FALSE(m_model.initialize());
    EXPECT_TRUE(m_log->contains(ERROR, "settings is nullptr"));
}

TEST_F(RouteTransferListsTest, ObjectsWithoutAKeyAreDroppedAndTheOthersKeepTheFilesOrder)
{
    // The object is built with every key and then loses one, so it differs from its neighbours
    // only by the missing key.
    Json incomplete = entryObject("second", 1);
    incomplete.erase("IsZipped");
    writeFile(m_station.receivedList(),
              Json::array({entryObject("first", 0), incomplete, entryObject("third", 2)}).dump());
    m_station.start();

    // Only the middle object is dropped, and "first" and "third" keep their order from the file.
    EXPECT_EQ(namesOf(m_model.receivedRoutes()), (std::vector<std::string>{"first", "third"}));
    // The row count equals the received list's length, because a fresh start shows the received
    // page.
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
    // The bounds are tested from both sides: -2 and 6 lie just outside, while -1 and 5 are the
    // inclusive limits. Each name carries its status, so the expected list follows from the kept
    // flags.
    std::vector<Case> const cases{{-2, false}, {-1, true}, {0, true}, {5, true}, {6, false}};
    Json list = Json::array();
    for (Case const& c : cases)
        list.push_back(entryObject("status " + std::to_string(c.status), c.status, false));
    writeFile(m_station.sentList(), list.dump());
    m_station.start();

    std::vector<std::string> expected;
    for (Case const& c : cases) {
        if (c.kept)
            expected.push_back("status " + std::to_string(c.status));
    }
    EXPECT_EQ(namesOf(m_model.sentRoutes()), expected);
}

// Anyone who can write the list files could name any file in them: an entry whose file does not
// resolve into its own list's spool folder is dropped with a warning, and the file is rewritten
// without it.
TEST_F(RouteTransferListsTest, EntriesWhoseFileLiesOutsideTheirSpoolFolderAreDropped)
{
    QString const received = m_station.receivedFolder();
    QString const outside = m_dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(received));
    // "linked" is a folder link inside the received folder. A path through it starts with the
    // received folder's text but resolves outside it.
    ASSERT_TRUE(QFile::link(outside, received + "/linked"));
    // "link.rtz" is a file link whose target lies outside. Its own path sits in the received
    // folder, but it still does not count as inside.
    ASSERT_TRUE(QFile::link(outside + "/victim.rtz", received + "/link.rtz"));
    struct Case {
        std::string name;
        QString path;
        bool kept;
    };
    // Only the plain file directly in the received folder is kept. The other cases cover "..",
    // absolute paths elsewhere, both kinds of link, the other list's folder, a relative path, an
    // empty path and the folder itself.
    std::vector<Case> const cases{
        {"inside", received + "/N1.rtz", true},
        {"back into it by ..", m_station.sentFolder() + "/../receivedRoutes/N2.rtz", false},
        {"elsewhere", outside + "/victim.rtz", false},
        {"climbing out", received + "/../../outside/victim.rtz", false},
        {"through a linked folder", received + "/linked/victim.rtz", false},
        {"a link to elsewhere", received + "/link.rtz", false},
        {"the sent list's folder", m_station.sentFolder() + "/N3.rtz", false},
        {"relative", "N4.rtz", false},
        {"empty", "", false},
        {"the folder itself", received, false},
    };
    Json list = Json::array();
    for (Case const& c : cases) {
        Json entry = entryObject(c.name, 0);
        // Only PathToFile is overwritten, so every entry is otherwise valid and its path alone
        // decides.
        entry["PathToFile"] = c.path.toStdString();
        list.push_back(entry);
    }
    writeFile(m_station.receivedList(), list.dump());
    m_station.start();

    std::vector<std::string> kept;
    for (Case const& c : cases) {
        if (c.kept)
            kept.push_back(c.name);
        else
            EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "entry of " + c.name + " dropped")) << c.name;
    }
    EXPECT_EQ(namesOf(m_model.receivedRoutes()), kept);
    // The rewritten file holds exactly the kept entries, so a dropped entry does not come back on
    // the next start.
    EXPECT_EQ(readFile(m_station.receivedList()).size(), kept.size()) << "the list file is rewritten without them";
}

// What the entries' files are used for: rejecting and accepting delete them, a delivery report
// deletes the spooled file. None of it reaches a file outside the spool folders, also when the
// file in the folder is swapped for a link after the list was read.
TEST_F(RouteTransferListsTest, DecisionsAndReportsNeverTouchAFileOutsideTheSpoolFolders)
{
    QString const outside = m_dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(m_station.receivedFolder()));
    QString const victim = outside + "/victim.rtz";
    // A real route file lies outside the spool folders. The checks below show it still exists
    // after every operation.
    ASSERT_TRUE(sim::rtz::writeFile(victim, *makeRoute(L"1", L"Victim", 1, kNow), false));
    QString const spooled = m_station.receivedFolder() + "/N1.rtz";
    // A real route file is spooled inside the received folder, so the "swapped" entry passes the
    // folder check when loaded.
    ASSERT_TRUE(sim::rtz::writeFile(spooled, *makeRoute(L"1", L"Spooled", 1, kNow), false));

    Json named = entryObject("named", 0);
    // This entry points outside from the start and is dropped on load.
    named["PathToFile"] = victim.toStdString();
    Json swapped = entryObject("swapped", 0);
    swapped["PathToFile"] = spooled.toStdString();
    writeFile(m_station.receivedList(), Json::array({named, swapped}).dump());
    // A sent entry for message 5 that is still unprocessed also points outside; the sent list
    // drops it on load, so the later report for message 5 finds no entry.
    Json announced = entryObject("announced", 0, false);
    announced["PathToFile"] = victim.toStdString();
    announced["IsProcessed"] = false;
    announced["MessageId"] = 5;
    announced["ReceiverSfi"] = "EC0002";
    writeFile(m_station.sentList(), Json::array({announced}).dump());
    m_station.start();
    ASSERT_EQ(namesOf(m_model.receivedRoutes()), std::vector<std::string>{"swapped"});
    EXPECT_TRUE(m_model.sentRoutes().empty());

    // Replacing the spooled file with a link after loading makes the stored path resolve outside
    // at the moment it is used.
    ASSERT_TRUE(QFile::remove(spooled));
    ASSERT_TRUE(QFile::link(victim, spooled));
    // Accepting through the link fails, and the import reads nothing.
    EXPECT_FALSE(m_model.acceptRoute(0));
    EXPECT_TRUE(m_station.routes.getRoutes()->empty()) << "nothing imported through the link";
    // Rejecting the same row also returns false instead of deleting through the link.
    EXPECT_FALSE(m_model.rejectRoute(0));
    sensors::SensorWriteStatus report;
    report.messageNumber = 5;
    report.success = true;
    // A successful delivery report for message 5 would delete a spooled file, but no entry with
    // that message is left.
    m_model.updateSendRouteStatus(report);

    EXPECT_TRUE(QFile::exists(victim));
}

TEST_F(RouteTransferListsTest, AFileThatIsNotAListEmptiesTheList)
{
    // A single object instead of an array gives an empty list, even though the object has a name.
    writeFile(m_station.receivedList(), R"({"RouteName": "lonely"})");
    m_station.start();

    EXPECT_TRUE(m_model.receivedRoutes().empty());
}

TEST_F(RouteTransferListsTest, TheKeysAreWrittenInTheirOrderAndSixtyFourBitValuesComeBack)
{
    Json announced = entryObject("announced", 0, false);
    announced["MessageId"] = RouteTranserStruct::kAnnounced;
    announced["TimeSent"] = 4102444800LL; // 2100-01-01, beyond 32-bit seconds
    // Minus one has to survive the save and reload, so signed values are written as signed.
    announced["RouteChangedTime"] = -1;
    Json pending = entryObject("pending", 0, false);
    pending["MessageId"] = 12;
    // The entry "removed" is row 0 and goes first. Removing it triggers the save that the key
    // checks read.
    writeFile(m_station.sentList(), Json::array({entryObject("removed", 1, false), announced, pending}).dump());
    m_station.start();
    // removeRoute addresses the shown list, so the page is switched to the sent list first.
    m_model.setIsReceivedPage(false);
    m_model.removeRoute(0); // saves the list

    Json const saved = readFile(m_station.sentList());
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 2u);
    std::vector<std::string> keys;
    // items() on an ordered_json walks the keys in file order, so this checks the order the writer
    // uses.
    for (auto const& item : saved[0].items())
        keys.push_back(item.key());
    // "IsAnswered" comes last although none of the input objects had it, so the writer adds it to
    // every entry.
    EXPECT_EQ(keys, (std::vector<std::string>{"RouteName", "RouteVersion", "RouteChangedTime", "IsMonitored",
                                              "SenderSfi", "ReceiverSfi", "TimeSent", "TimeReceived",
                                              "TransferStatus", "PathToFile", "BlockId", "MessageId",
                                              "IsProcessed", "IsZipped", "IsAnswered"}));

    // Read back by a new start of the model.
    RouteTransferModel again;
    // A second model with the same access reads the file the first one saved.
    again.setAccess(m_station.access());
    ASSERT_TRUE(again.initialize());
    ASSERT_EQ(again.sentRoutes().size(), 2u);
    RouteTranserStruct const& first = again.sentRoutes()[0];
    EXPECT_EQ(first.MessageId, RouteTranserStruct::kAnnounced);
    EXPECT_EQ(first.TimeSent, 4102444800LL);
    EXPECT_EQ(first.RouteChangedTime, -1);
    // The expected value is unsigned because MessageId compares as an unsigned number.
    EXPECT_EQ(again.sentRoutes()[1].MessageId, 12u);
}

// On a full disk the list file keeps its entries of before whole; the next save writes the list.
TEST_F(RouteTransferListsTest, OnAFullDiskTheListFileKeepsItsEntriesOfBefore)
{
    // The file is written indented and compared byte for byte below, so any rewrite of it would
    // show.
    writeFile(m_station.sentList(),
              Json::array({entryObject("first", 1, false), entryObject("second", 1, false)}).dump(4));
    QFile file(m_station.sentList());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const before = file.readAll();
    file.close();
    m_station.start();
    m_model.setIsReceivedPage(false);
    {
        // The limit lasts only for this block. The removal inside it cannot save, and the later
        // removal runs without the limit.
        testsupport::FileSizeLimit const full(8);
        ASSERT_TRUE(full.isSet());
        m_model.removeRoute(0);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed save left the old bytes untouched.
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Listing the list file's name followed by "*", hidden files included, catches a temporary
    // file left beside it.
    EXPECT_EQ(QDir(QFileInfo(m_station.sentList()).absolutePath()).entryList({QFileInfo(m_station.sentList()).fileName() + "*"}, QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(m_station.sentList()).fileName()})
        << "no temporary file is left beside it";

    // The first removal still took effect in memory, so this removes "second". The save now writes
    // the whole current list, which is empty.
    m_model.removeRoute(0);
    EXPECT_EQ(readFile(m_station.sentList()), Json::array());
}

TEST_F(RouteTransferListsTest, NumbersThatAreNotWholeOrOutOfRangeReadAsZero)
{
    Json odd = entryObject("odd", 1);
    // 4294967296 is 2^32, one past the largest unsigned 32-bit value.
    odd["RouteVersion"] = 4294967296LL; // beyond 32 bits
    odd["TimeReceived"] = 1.5;
    odd["MessageId"] = "12";
    // A fraction, a number given as a string and a bool given as a string all read as zero or
    // false. Unlike a missing key, they keep the entry.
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
    // A change time of 0 stays on "never changed" and shows as "N/D"; this entry gets a real time.
    changed["RouteChangedTime"] = kNow;
    changed["TimeSent"] = 0;
    changed["IsMonitored"] = true;
    writeFile(m_station.receivedList(), Json::array({entryObject("never changed", 0), changed}).dump());
    m_station.start();

    QModelIndex const never = m_model.index(0, 0);
    // Column 3 is used on purpose: the roles answer for the row whatever the column.
    QModelIndex const row = m_model.index(1, 3);
    EXPECT_EQ(never.data(RouteTransferModel::RouteTimeChangedRole).toString(), "N/D");
    EXPECT_EQ(row.data(RouteTransferModel::RouteTimeChangedRole).toString(), "22:13:20 14.11.2023");
    // A TimeSent of 0 is formatted as a time, so only the change time has the not-set text.
    EXPECT_EQ(row.data(RouteTransferModel::TimeSentRole).toString(), "00:00:00 01.01.1970");
    EXPECT_EQ(row.data(RouteTransferModel::TimeReceivedRole).toString(), "22:13:20 14.11.2023");
    EXPECT_EQ(row.data(RouteTransferModel::SenderNameRole).toString(), "EC0002");
    EXPECT_EQ(row.data(RouteTransferModel::StatusRole).toInt(), 1);
    EXPECT_TRUE(row.data(RouteTransferModel::IsMonitoredRole).toBool());
    // Only the model's own roles carry data; the display role gives an invalid QVariant.
    EXPECT_FALSE(row.data(Qt::DisplayRole).isValid());
    // A sibling past the last row is an invalid index, so data gives an invalid QVariant instead
    // of reading past the list.
    EXPECT_FALSE(m_model.data(m_model.index(1, 0).siblingAtRow(2), RouteTransferModel::StatusRole).isValid());
    EXPECT_EQ(m_model.roleNames().value(RouteTransferModel::RouteTimeChangedRole), "RouteTimeChangedRole");
}

TEST_F(RouteTransferListsTest, TimesFollowTheOfficersDateFormat)
{
    Json changed = entryObject("changed", 1);
    changed["RouteChangedTime"] = kNow;
    writeFile(m_station.receivedList(), Json::array({changed}).dump());
    m_station.start();
    QModelIndex const row = m_model.index(0, 0);
    // From the expected strings, format 0 shows day.month.year, format 1 year.month.day, and
    // format 2 month.day.year, always after the time.
    for (auto const& [format, shown] : {std::pair{0, "22:13:20 14.11.2023"}, std::pair{1, "22:13:20 2023.11.14"},
                                        std::pair{2, "22:13:20 11.14.2023"}}) {
        // The helper object lives for one pass of the loop, and both times on the row must follow
        // the format it sets.
        testsupport::OperatorDateFormat const officer(format);
        EXPECT_EQ(row.data(RouteTransferModel::RouteTimeChangedRole).toString(), shown) << format;
        EXPECT_EQ(row.data(RouteTransferModel::TimeReceivedRole).toString(), shown) << format;
    }
}

TEST_F(RouteTransferListsTest, RemovingARowOutsideTheListSaysBadIndexAndChangesNothing)
{
    Json list = Json::array();
    // All five entries have status 1, so none of them waits and the removal cannot change the
    // waiting flag.
    for (int i = 0; i < 5; ++i)
        list.push_back(entryObject("route " + std::to_string(i), 1));
    writeFile(m_station.receivedList(), list.dump());
    m_station.start();

    // Index 5 is one past the last row and -1 lies before the first; both are refused.
    for (int const index : {5, -1}) {
        // The capture restarts for each index, so its "bad index" line must come from that
        // removal.
        restartCapture();
        QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
        m_model.removeRoute(index);
        EXPECT_TRUE(m_log->contains(TRACE, "bad index")) << index;
        EXPECT_EQ(removed.count(), 0);
        EXPECT_EQ(m_model.rowCount(), 5);
        // The list file keeps its five entries, so a refused removal does not save.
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
    // The flag changes once, and the signal carries its new value, false.
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_FALSE(waiting.at(0).at(0).toBool());
    EXPECT_EQ(namesOf(m_model.receivedRoutes()), (std::vector<std::string>{"done", "rejected"}));
    EXPECT_EQ(readFile(m_station.receivedList()).size(), 2u) << "the list is saved";
}

TEST_F(RouteTransferListsTest, RemoveAllEmptiesOnlyTheShownList)
{
    writeFile(m_station.receivedList(), Json::array({entryObject("received", 0)}).dump());
    writeFile(m_station.sentList(), Json::array({entryObject("sent", 0, false)}).dump());
    m_station.start();
    m_model.setIsReceivedPage(false);

    // The sent page is shown, so only the sent list is emptied and saved.
    m_model.removeAllRoutes();

    EXPECT_TRUE(m_model.sentRoutes().empty());
    EXPECT_EQ(readFile(m_station.sentList()), Json::array());
    EXPECT_EQ(m_model.receivedRoutes().size(), 1u);
    // The received entry with status 0 is untouched and still sets the waiting flag.
    EXPECT_TRUE(m_model.isWaitingReceivedRoute());
}

TEST_F(RouteTransferListsTest, SwitchingToTheShownPageAgainSignalsNothing)
{
    m_station.start();
    QSignalSpy page(&m_model, &RouteTransferModel::isReceivedPageChanged);
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);

    // A fresh start already shows the received page, so setting it again emits neither signal.
    m_model.setIsReceivedPage(true);
    EXPECT_EQ(page.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    // Switching the page resets the model because the rows now come from the other list.
    m_model.setIsReceivedPage(false);
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(RouteTransferListsTest, TheReceiversListChangesOnlyWithADifferentList)
{
    QSignalSpy changed(&m_model, &RouteTransferModel::receiversNamesChanged);
    m_model.setReceiversNames({"Bridge;EC0002"});
    // An equal list emits nothing; only the first and third calls count.
    m_model.setReceiversNames({"Bridge;EC0002"});
    m_model.setReceiversNames({"Bridge;EC0002", "Wing;EC0003"});

    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m_model.receiversNames(), (QStringList{"Bridge;EC0002", "Wing;EC0003"}));
}

} // namespace
} // namespace transfertest
