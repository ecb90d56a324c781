// Where a path from a list or an export really leads: links resolved, also below entries that do
// not exist yet, and free names that never replace an entry.

#include "HostileMedium.h"
#include "RenameProbe.h"
#include "TestSupport.h"
#include "core/DamagedFiles.h"
#include "core/GuardedPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using velmora::ecs::FileOrigin;
using velmora::ecs::freeFilePath;
using velmora::ecs::isLinkFreeBelow;
using velmora::ecs::liesInside;
using velmora::ecs::MediumWriter;
using velmora::ecs::moveToFreeName;
using velmora::ecs::ReadFailure;

// Layout in the temporary folder: spool holds a real sub folder and three links. out leads to the
// sibling outside folder, in leads to spool/sub, and broken leads to a path that never exists.
class GuardedPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder() + "/sub"));
        ASSERT_TRUE(QDir().mkpath(outside()));
        ASSERT_TRUE(QFile::link(outside(), folder() + "/out"));
        ASSERT_TRUE(QFile::link(folder() + "/sub", folder() + "/in"));
        // nowhere is never created, so broken stays dangling: a link whose target a writer could
        // otherwise create.
        ASSERT_TRUE(QFile::link(m_dir.path() + "/nowhere", folder() + "/broken"));
    }
    QString folder() const { return m_dir.path() + "/spool"; }
    QString outside() const { return m_dir.path() + "/outside"; }

    testsupport::TempDir m_dir;
};

TEST_F(GuardedPathsTest, APathLiesInsideOnlyWhereItsLinksLead)
{
    struct Case {
        QString path;
        bool inside;
    };
    // Each path must lie strictly below the folder once its links are resolved, even when its tail
    // does not exist yet. Paths with . or .. segments are refused even where they would resolve
    // inside, as /./a.rtz and /sub/.. show, while repeated slashes are accepted. The folder
    // itself, a relative path, an empty path and the sibling spoolx are all outside.
    std::vector<Case> const cases{
        {folder() + "/a.rtz", true},
        {folder() + "/not/made/yet.rtz", true},
        {folder() + "/in/a.rtz", true},
        {folder() + "//sub///a.rtz", true},
        {folder() + "/out/a.rtz", false},
        {folder() + "/out/not/made/yet.rtz", false},
        {folder() + "/out", false},
        {folder() + "/broken", false},
        {folder() + "/broken/a.rtz", false},
        {folder() + "/../outside/a.rtz", false},
        {folder() + "/./a.rtz", false},
        {folder() + "/sub/..", false},
        {folder(), false},
        {folder() + "x/a.rtz", false},
        {"spool/a.rtz", false},
        {"", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(liesInside(c.path, folder()), c.inside) << c.path.toStdString();
    // The folder argument is resolved too: outside/a.rtz lies inside spool/out because out leads
    // to outside.
    EXPECT_TRUE(liesInside(outside() + "/a.rtz", folder() + "/out")) << "a linked folder is where it leads";
}

TEST_F(GuardedPathsTest, NoLinkMayLieBelowTheRoot)
{
    struct Case {
        QString path;
        bool linkFree;
    };
    // isLinkFreeBelow(root, path) holds only when path is strictly below root and no component
    // between them is a link, dangling links included. A .. segment fails even when it leads back
    // into the root.
    std::vector<Case> const cases{
        {folder() + "/sub/a.txt", true},
        {folder() + "/new/a.txt", true},
        {folder() + "/out/a.txt", false},
        {folder() + "/in", false},
        {folder() + "/broken", false},
        {folder() + "/../spool/sub/a.txt", false},
        {folder(), false},
        {outside() + "/a.txt", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(isLinkFreeBelow(folder(), c.path), c.linkFree) << c.path.toStdString();
    EXPECT_TRUE(isLinkFreeBelow(folder() + "/out", folder() + "/out/a.txt")) << "the root itself may be a link";
}

TEST_F(GuardedPathsTest, ATakenNameIsNumberedAndNeverReplaced)
{
    QString const sub = folder() + "/sub";
    // freeFilePath returns the first name not taken; while sub is empty, that is the name itself.
    EXPECT_EQ(freeFilePath(sub, "Route.rtz"), sub + "/Route.rtz");
    for (char const* name : {"Route.rtz", "Route_2.rtz", "logs_1.tar.gz"}) {
        QFile file(sub + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // A dangling link still takes its name. Route_3.rtz points at the absent outside/x, so the
    // next free name is Route_4.rtz, and the numbering never writes through the link.
    ASSERT_TRUE(QFile::link(outside() + "/x", sub + "/Route_3.rtz"));
    EXPECT_EQ(freeFilePath(sub, "Route.rtz"), sub + "/Route_4.rtz");
    // The number goes before the whole .tar.gz, and the existing _1 is not read as a counter:
    // logs_1.tar.gz becomes logs_1_2.tar.gz, with numbering starting at 2.
    EXPECT_EQ(freeFilePath(sub, "logs_1.tar.gz"), sub + "/logs_1_2.tar.gz");
    EXPECT_EQ(freeFilePath(sub, "README"), sub + "/README");

    QString const source = m_dir.path() + "/new.rtz";
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    file.close();
    // moveToFreeName takes the same free name freeFilePath gives. Route.rtz keeps its own content,
    // and outside/x is still not created through Route_3.rtz.
    EXPECT_EQ(moveToFreeName(source, sub, "Route.rtz"), sub + "/Route_4.rtz");
    QFile kept(sub + "/Route.rtz");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_FALSE(QFileInfo::exists(outside() + "/x"));
    // A source that does not exist gives an empty path.
    EXPECT_EQ(moveToFreeName(m_dir.path() + "/missing.rtz", sub, "Route.rtz"), QString());
}

// The one way onto a medium: files written in the writer's own folder take free names, whatever
// the medium holds under those names, and nothing is left behind but the files placed.
class MediumWriterTest : public ::testing::TestWithParam<testsupport::PlantedLink> {
protected:
    testsupport::TempDir m_dir;
    testsupport::HostileMedium m_medium{m_dir.path() + "/media/STICK", m_dir.path() + "/outside"};
};

TEST_P(MediumWriterTest, FilesTakeFreeNamesBesideLinksAndNothingOutsideChanges)
{
    // Links are planted under the three names the writer would otherwise take, one link kind per
    // run: either to a file outside the medium or dangling.
    m_medium.plant({"export/report.txt", "export/report_2.txt", "export/data.sqlite"}, GetParam());
    {
        // The writer's folder is export on the medium. Files are written to staging paths first
        // and reach their final names only in placeAll.
        MediumWriter writer(m_medium.medium(), m_medium.medium() + "/export");
        ASSERT_TRUE(writer.isReady()) << writer.failure().toStdString();
        for (QString const name : {"report.txt", "data.sqlite"}) {
            QFile file(writer.stagingPath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
        ASSERT_TRUE(writer.placeAll());
        // report.txt, report_2.txt and data.sqlite are all links, so the files land at
        // report_3.txt and data_2.sqlite. The names come back in name order here, not in write
        // order.
        EXPECT_EQ(writer.placedNames(), (QStringList{"data_2.sqlite", "report_3.txt"}));
    }
    // Checked after the writer is destroyed: nothing outside the medium changed, and only the two
    // placed files remain, so the staging folder and its contents are gone.
    EXPECT_EQ(m_medium.damage().toStdString(), "");
    EXPECT_EQ(m_medium.files(), (QStringList{"export/data_2.sqlite", "export/report_3.txt"}));
    QFile placed(m_medium.medium() + "/export/report_3.txt");
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), "report.txt");
}

// Runs once per link kind, and each run is named after its kind through nameOf.
INSTANTIATE_TEST_SUITE_P(Links, MediumWriterTest,
                         ::testing::Values(testsupport::PlantedLink::ToOutsideFile, testsupport::PlantedLink::Dangling),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

TEST_F(GuardedPathsTest, AWriterNeverMakesItsFolderThroughALink)
{
    // "out" leads outside, "broken" nowhere: neither is followed to make the folder.
    for (QString const& folder : {folder() + "/out", folder() + "/out/deeper", folder() + "/broken/made"}) {
        // The loop variable shadows the member folder(), hence this->folder() for the medium root.
        // Each target needs a link on its way, so the writer is not ready and gives no staging
        // path.
        MediumWriter const writer(this->folder(), folder);
        EXPECT_FALSE(writer.isReady()) << folder.toStdString();
        EXPECT_TRUE(writer.stagingPath("a.txt").isEmpty());
    }
    // Nothing was made through the links: outside stays empty, and the dangling target nowhere
    // still does not exist.
    EXPECT_TRUE(QDir(outside()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/nowhere"));

    {
        // Two levels that do not exist yet are made below the medium, since no link lies on the
        // way.
        MediumWriter writer(folder(), folder() + "/new/level");
        ASSERT_TRUE(writer.isReady()) << writer.failure().toStdString();
        EXPECT_TRUE(QFileInfo(writer.stagingFolder()).isDir());
        EXPECT_FALSE(writer.placeAll()) << "nothing was written";
        // place refuses a name with .. that would leave the staging folder, and answers an empty
        // path.
        EXPECT_TRUE(writer.place("../escape.txt").isEmpty());
    }
    EXPECT_TRUE(QDir(folder() + "/new/level").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the writer's own folder goes with it";
}

// A medium that refuses the writer's folder for want of room is said to be full, with the files
// it did not take; any other refusal, or a failed write on a medium with room, keeps the failure's
// own words.
TEST_F(GuardedPathsTest, AWriterSaysWhenTheMediumIsFull)
{
    struct Case {
        int error;
        QString shown;
    };
    // ENOSPC and EDQUOT both count as full. EROFS gives a reason of its own without being full.
    // EIO has no reason, so explained returns the caller's words alone, just as it does for a
    // ready writer.
    std::vector<Case> const cases{
        {ENOSPC, "Not exported. The medium is full: a.txt, b.txt not written"},
        {EDQUOT, "Not exported. The medium is full: a.txt, b.txt not written"},
        {EROFS, "Not exported. The medium is read-only: a.txt, b.txt not written"},
        {EIO, "Not exported."},
        {0, "Not exported."},
    };
    for (Case const& c : cases) {
        // Every mkdir below spool fails with the given errno while the writer is built. reset
        // follows at once, so later steps see a normal file system; a zero error injects nothing.
        if (c.error != 0)
            renameprobe::failMkdirsBelow(folder(), c.error);
        MediumWriter const writer(folder());
        renameprobe::reset();
        EXPECT_EQ(writer.isReady(), c.error == 0) << c.error;
        EXPECT_EQ(writer.isFull(), c.error == ENOSPC || c.error == EDQUOT) << c.error;
        EXPECT_EQ(writer.hasReason(), c.error == ENOSPC || c.error == EDQUOT || c.error == EROFS) << c.error;
        EXPECT_EQ(writer.explained("Not exported.", {"a.txt", "b.txt"}), c.shown) << c.error;
    }
    // A medium taken out after it was chosen: nothing is made where it was.
    QString const gone = folder() + "/taken-out";
    // A medium path that does not exist is reported as no longer there, and the writer does not
    // create it.
    MediumWriter const goneWriter(gone);
    EXPECT_FALSE(goneWriter.isReady());
    EXPECT_TRUE(goneWriter.hasReason());
    EXPECT_EQ(goneWriter.explained("Not exported.", {"a.txt"}), "Not exported. The medium is no longer there: a.txt not written");
    // With no file names, the tail reads nothing written instead of a list.
    EXPECT_EQ(goneWriter.explained("Not exported."), "Not exported. The medium is no longer there: nothing written");
    EXPECT_FALSE(QFileInfo::exists(gone));
    // The same empty-list wording, checked under the full-medium reason.
    renameprobe::failMkdirsBelow(folder(), ENOSPC);
    MediumWriter const nothingNamed(folder());
    renameprobe::reset();
    EXPECT_EQ(nothingNamed.explained("Not exported."), "Not exported. The medium is full: nothing written");
}

// Every open of one entry (a file, a pipe, a device node), as the kernel reports it, while the
// watch lives; the watch itself opens nothing.
class OpenWatch {
public:
    // A nonblocking inotify queue with one IN_OPEN watch. If either call fails, isWatching is
    // false and the test stops there. inotify_add_watch follows a link, so the watch is on the
    // entry the path leads to.
    explicit OpenWatch(QString const& path) : m_queue(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_queue >= 0)
            m_watch = ::inotify_add_watch(m_queue, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch()
    {
        // Closing the queue also drops its watch.
        if (m_queue >= 0)
            ::close(m_queue);
    }
    // Copies are deleted because the object owns the queue descriptor, which two copies would
    // close twice.
    OpenWatch(OpenWatch const&) = delete;
    OpenWatch& operator=(OpenWatch const&) = delete;

    bool isWatching() const { return m_watch >= 0; }
    // Drains whatever events are queued. With IN_NONBLOCK an empty queue makes read fail with
    // EAGAIN instead of waiting, so the answer is false when no open happened. A second call sees
    // only opens that came after the first.
    bool sawAnOpen() const
    {
        char events[4096];
        return ::read(m_queue, events, sizeof events) > 0;
    }

private:
    int m_queue = -1;
    int m_watch = -1;
};

// The one way to open a file for reading: the entry is looked at before anything is opened, so a
// pipe (whose open would wait for a writer) or a device node (whose open may do anything) on a
// medium or below the root is never opened at all; a medium's link is refused, the root's followed
// to what it leads to; a file larger than the cap is refused on its real size.
TEST_F(GuardedPathsTest, OnlyARegularFileWithinItsCapIsEverOpened)
{
    QByteArray const content = "0123456789";
    QString const regular = m_dir.path() + "/regular.json";
    QString const pipe = m_dir.path() + "/pipe.json";
    QString const device = m_dir.path() + "/device.json";
    auto const write = [&content](QString const& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    ASSERT_TRUE(write(regular));
    ASSERT_TRUE(testsupport::makeSpecialFile(pipe, testsupport::SpecialFile::NamedPipe));
    // Device nodes can be made only where specialFileUnavailable reports nothing. Otherwise the
    // cases marked needsRoot are skipped, and neither the device file nor the link to it exists.
    bool const devices = testsupport::specialFileUnavailable(testsupport::SpecialFile::Device).isEmpty();
    if (devices) {
        ASSERT_TRUE(testsupport::makeSpecialFile(device, testsupport::SpecialFile::Device));
        ASSERT_TRUE(QFile::link(device, m_dir.path() + "/to-device.json"));
    }
    ASSERT_TRUE(QFile::link(regular, m_dir.path() + "/to-regular.json"));
    ASSERT_TRUE(QFile::link(pipe, m_dir.path() + "/to-pipe.json"));

    // cap is a size limit in bytes and includes its bound: the 10-byte content passes a cap of 10
    // and is TooLarge at 9. The 1 << 20 caps exceed the content, so only the entry's type can
    // refuse it.
    struct Case {
        char const* name;
        QString path;
        QString watched; // what the path leads to
        FileOrigin origin;
        qint64 cap;
        ReadFailure expected;
        bool needsRoot = false;
    };
    qint64 const none = velmora::ecs::kNoSizeCap;
    // A file from a medium refuses any link, even one to a regular file. Below the root a link is
    // followed, and the target's type decides. The missing-file case watches the regular file and
    // expects no open there.
    std::vector<Case> const cases{
        {"a regular file of a medium", regular, regular, FileOrigin::Medium, none, ReadFailure::None},
        {"a regular file of the root", regular, regular, FileOrigin::Root, 10, ReadFailure::None},
        {"a file larger than the cap", regular, regular, FileOrigin::Root, 9, ReadFailure::TooLarge},
        {"a pipe on a medium", pipe, pipe, FileOrigin::Medium, none, ReadFailure::NotRegularFile},
        {"a pipe below the root", pipe, pipe, FileOrigin::Root, 1 << 20, ReadFailure::NotRegularFile},
        {"a device node on a medium", device, device, FileOrigin::Medium, none, ReadFailure::NotRegularFile, true},
        {"a device node below the root", device, device, FileOrigin::Root, 1 << 20, ReadFailure::NotRegularFile,
         true},
        {"a link on a medium", m_dir.path() + "/to-regular.json", regular, FileOrigin::Medium, none,
         ReadFailure::Link},
        {"a link below the root", m_dir.path() + "/to-regular.json", regular, FileOrigin::Root, none,
         ReadFailure::None},
        {"a link to a pipe below the root", m_dir.path() + "/to-pipe.json", pipe, FileOrigin::Root, none,
         ReadFailure::NotRegularFile},
        {"a link to a device node below the root", m_dir.path() + "/to-device.json", device, FileOrigin::Root, none,
         ReadFailure::NotRegularFile, true},
        {"a folder", folder(), folder(), FileOrigin::Root, none, ReadFailure::NotRegularFile},
        {"a missing file", m_dir.path() + "/missing.json", regular, FileOrigin::Medium, none, ReadFailure::Missing},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !devices)
            continue; // only root makes a device node
        // The watch is set before the call, so any open of the target during the call is queued.
        OpenWatch const watch(c.watched);
        ASSERT_TRUE(watch.isWatching());
        QFile file;
        EXPECT_EQ(velmora::ecs::openForReading(c.path, file, c.origin, c.cap), c.expected);
        EXPECT_EQ(file.isOpen(), c.expected == ReadFailure::None);
        if (c.expected == ReadFailure::None) {
            EXPECT_EQ(file.readAll(), content);
        }
        file.close();
        EXPECT_EQ(watch.sawAnOpen(), c.expected == ReadFailure::None) << "what is refused is never opened";

        // bytes starts non-empty to show that a refusal empties the buffer instead of leaving its
        // old content.
        QByteArray bytes = "stale";
        EXPECT_EQ(velmora::ecs::readWholeFile(c.path, c.origin, c.cap, bytes), c.expected);
        EXPECT_EQ(bytes, c.expected == ReadFailure::None ? content : QByteArray());
    }
}

// A refused file is kept for the service engineer only when it is a regular file: the copy of a
// pipe in its place would wait in the pipe's open for ever.
TEST_F(GuardedPathsTest, OnlyARegularFileIsKeptAsADamagedCopy)
{
    QString const pipe = folder() + "/shortcuts.json";
    ASSERT_TRUE(testsupport::makeSpecialFile(pipe, testsupport::SpecialFile::NamedPipe));
    // keepDamagedCopy checks the entry's type first, so the pipe is refused with an empty path and
    // the watch sees no open.
    OpenWatch const watch(pipe);
    EXPECT_EQ(velmora::ecs::keepDamagedCopy(pipe), QString());
    EXPECT_FALSE(watch.sawAnOpen());

    QString const regular = folder() + "/sensors.json";
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"damaged\"");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QString const copy = velmora::ecs::keepDamagedCopy(regular);
    // The copy's file name is one isDamagedName accepts, and its bytes match the damaged source.
    ASSERT_TRUE(velmora::ecs::isDamagedName(QFileInfo(copy).fileName())) << copy.toStdString();
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"damaged\"");
    QFileDevice::Permissions const others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(copy).permissions() & others, QFileDevice::Permissions()) << "the copy is the owner's alone";
    // QDir::System lists special files as well, so a copy made of the pipe would show up here too.
    // Exactly one damaged copy, the regular file's, must exist.
    QStringList const entries = QDir(folder()).entryList({"*.damaged-*"}, QDir::AllEntries | QDir::System);
    EXPECT_EQ(entries, QStringList{QFileInfo(copy).fileName()});
}

} // namespace
