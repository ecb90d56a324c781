// Column widths per table and user: file round trip, first use, damaged files and refused paths.

#include "core/Log.h"
#include "gui/TableViewManager.h"

#include "CapturingLogger.h"
#include "HostileMedium.h"

#include <TestSupport.h>

#include <QDir>
#include <QFile>

#include <memory>

using velmora::ecs::gui::TableViewManager;

namespace {

// CapturedLogTest supplies m_log, which records every log line written during a test.
class TableViewManagerTest : public CapturedLogTest {
protected:
    testsupport::TempDir temp;
    QString userFolder = temp.path() + "/users/navigator/";
    // The folder callback captures this and returns the current userFolder, so reassigning that
    // member later moves the manager to another folder.
    TableViewManager manager{nullptr, [this] { return userFolder; }};

    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // Only the user folder is made; the TableViewConfig folder inside it is left for the
        // manager or writeWidthsFile to create.
        QDir().mkpath(userFolder);
    }
    QString widthsFile(QString const& table) const { return userFolder + "TableViewConfig/" + table + ".json"; }
    void writeWidthsFile(QString const& table, QByteArray const& content)
    {
        QDir().mkpath(userFolder + "TableViewConfig");
        QFile file(widthsFile(table));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Checks the captured log for a line at level 4 containing the given text.
    bool logged(char const* text) const { return m_log->contains(4, text); }
};

TEST_F(TableViewManagerTest, WidthsRoundTripInTheDocumentedLayout)
{
    manager.setColumnsWidth("RoutesTable", {120, 5, 80});
    EXPECT_EQ(manager.getColumnsWidth("RoutesTable"), (QVector<int>{120, 5, 80}));
    QFile file(widthsFile("RoutesTable"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const content = file.readAll();
    // The file is indented by four spaces, with keys in sorted order and a closing newline.
    EXPECT_EQ(content, "{\n    \"columnWidths\": [\n        120,\n        5,\n        80\n    ],\n"
                       "    \"version\": \"1.0\"\n}\n");
    // A second write replaces the earlier widths, including their count: three widths become two.
    manager.setColumnsWidth("RoutesTable", {60, 70});
    EXPECT_EQ(manager.getColumnsWidth("RoutesTable"), (QVector<int>{60, 70}));
    EXPECT_TRUE(m_log->lines().empty());
}

// A table's first opening finds no widths file, before or after another table made the folder:
// nothing to report.
TEST_F(TableViewManagerTest, FirstUseOfATableLogsNothing)
{
    EXPECT_TRUE(manager.getColumnsWidth("TargetsTable").isEmpty());
    manager.setColumnsWidth("RoutesTable", {100});
    EXPECT_TRUE(manager.getColumnsWidth("TargetsTable").isEmpty());
    EXPECT_TRUE(m_log->lines().empty());
}

// Unlike a missing file, one that is there and cannot be read (a folder in its place, or a pipe
// whose open would wait for a writer for ever) is named, and the table keeps its declared widths.
TEST_F(TableViewManagerTest, AWidthsFileThatCannotBeReadIsAnError)
{
    // A folder is made at the file's path for one table and a named pipe for the other; both
    // exist, but neither is a regular file.
    ASSERT_TRUE(QDir().mkpath(widthsFile("TargetsTable")));
    writeWidthsFile("MarkersTable", "");
    ASSERT_TRUE(testsupport::makeSpecialFile(widthsFile("MarkersTable"), testsupport::SpecialFile::NamedPipe));
    for (char const* table : {"TargetsTable", "MarkersTable"}) {
        // Neither table gets widths, and each failure is logged as a warning naming the exact
        // path.
        EXPECT_TRUE(manager.getColumnsWidth(table).isEmpty()) << table;
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING,
                                    (widthsFile(table) + " is not a regular file, not read").toStdString()))
            << table;
    }
}

TEST_F(TableViewManagerTest, FirstResizeCreatesTheFolderWhenTheUserFolderExists)
{
    manager.setColumnsWidth("MarkersTable", {100});
    EXPECT_TRUE(QFile::exists(widthsFile("MarkersTable")));

    // This user folder does not exist; the manager does not create it, writes nothing and logs the
    // path it could not write.
    userFolder = temp.path() + "/users/nobody/";
    manager.setColumnsWidth("MarkersTable", {100});
    EXPECT_FALSE(QDir(userFolder).exists());
    EXPECT_TRUE(logged(("Cannot write the column widths file " + userFolder + "TableViewConfig/MarkersTable.json").toStdString().c_str()));
}

TEST_F(TableViewManagerTest, DamagedFilesGiveNoWidths)
{
    // Each case gives the file content, the widths expected back and the log text expected, or
    // null when nothing may be logged.
    struct Case { char const* content; QVector<int> widths; char const* message; };
    for (Case const& c : {
             // Entries that are not numbers are dropped and fractions are cut: [100, "x", 50.7]
             // gives 100 and 50.
             Case{"{\"columnWidths\": [100, \"x\", 50.7], \"version\": \"1.0\"}", {100, 50}, nullptr},
             Case{"{\"columnWidths\": [10, 20], \"version\": \"2.0\"}", {10, 20}, nullptr},
             Case{"{\"columnWidths\": 3}", {}, "The column widths file holds no column widths: "},
             Case{"[120, 5, 80]", {}, "The column widths file holds no column widths: "},
             Case{"{\"version\": \"1.0\"}", {}, "The column widths file holds no column widths: "},
             Case{"columns 120 5 80", {}, "The column widths file is not JSON: "},
             Case{"", {}, "The column widths file is not JSON: "},
         }) {
        SCOPED_TRACE(c.content);
        // The same file is rewritten for each case, so no earlier case leaves anything behind.
        writeWidthsFile("RoutesTable", c.content);
        EXPECT_EQ(manager.getColumnsWidth("RoutesTable"), c.widths);
        if (c.message)
            EXPECT_TRUE(logged(c.message));
        else
            EXPECT_TRUE(m_log->lines().empty());
    }
}

TEST_F(TableViewManagerTest, NothingWithoutASettingsOwnerOrUserFolder)
{
    // With no folder callback and with a callback that returns an empty string, nothing is stored,
    // nothing is read back and nothing is logged.
    TableViewManager withoutOwner(nullptr, {});
    withoutOwner.setColumnsWidth("RoutesTable", {1, 2});
    EXPECT_TRUE(withoutOwner.getColumnsWidth("RoutesTable").isEmpty());
    EXPECT_FALSE(QDir(userFolder + "TableViewConfig").exists());

    TableViewManager withoutFolder(nullptr, [] { return QString(); });
    withoutFolder.setColumnsWidth("RoutesTable", {1, 2});
    EXPECT_TRUE(withoutFolder.getColumnsWidth("RoutesTable").isEmpty());
    // An empty folder must not make writes land relative to the working directory.
    EXPECT_FALSE(QDir("TableViewConfig").exists());
    EXPECT_TRUE(m_log->lines().empty());
}

TEST_F(TableViewManagerTest, IdentifiersThatLeaveTheFolderAreRefused)
{
    // An identifier that climbs out of the folder is refused on writing and reading, and no file
    // appears above the user folder.
    manager.setColumnsWidth("../../escaped", {1, 2});
    EXPECT_FALSE(QFile::exists(userFolder + "escaped.json"));
    EXPECT_FALSE(QFile::exists(temp.path() + "/users/escaped.json"));
    EXPECT_TRUE(logged("Table identifier is not a file name: ../../escaped"));
    EXPECT_TRUE(manager.getColumnsWidth("../../escaped").isEmpty());

    // An empty identifier is accepted and stored as a file named only ".json".
    manager.setColumnsWidth("", {7});
    EXPECT_TRUE(QFile::exists(userFolder + "TableViewConfig/.json"));
    EXPECT_EQ(manager.getColumnsWidth(""), QVector<int>{7});
}

} // namespace
