/*
 * Tests the Archiver end to end on real files in a fresh temporary folder. archiveDirectory writes
 * tar or gzipped tar, listArchive and readArchiveFile read single entries, and extractArchive
 * restores a tree from a path or from an already open descriptor. Archives come either from the
 * Archiver itself or from writeArchive over TestEntry lists, so hostile names, links, modes and
 * sizes can be fed in. readEntries reads results back through libarchive without going through the
 * Archiver. After each call, lastResult holds the status, error number, message and refusal
 * details, and failed runs must leave no archive or target folder behind.
 */
#include "AllocationProbe.h"
#include "HostileMedium.h"
#include "OrdinaryUser.h"
#include "TestArchives.h"
#include "TestSupport.h"
#include "core/Archiver.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <tuple>

namespace {

// One archive entry as libarchive reports it. type holds the AE_IF* file type, mode holds only the
// permission bits, and target holds the link text or an empty string.
struct ArchivedEntry {
    std::string name;
    int type;
    int mode;
    std::string target;
    long long mtime;
    // Compares all five fields at once through std::tie, so an entry matches only when name, type,
    // mode, link target and mtime all agree.
    bool operator==(ArchivedEntry const& o) const
    {
        return std::tie(name, type, mode, target, mtime)
               == std::tie(o.name, o.type, o.mode, o.target, o.mtime);
    }
};

// Lets gtest print an entry when a comparison fails. The mode is printed in octal, and std::dec
// restores decimal for the mtime that follows.
std::ostream& operator<<(std::ostream& out, ArchivedEntry const& e)
{
    return out << "{" << e.name << " type " << e.type << " mode " << std::oct << e.mode << std::dec
               << " -> '" << e.target << "' mtime " << e.mtime << "}";
}

// Every entry of an archive as libarchive reads it, with the archive's format name.
std::vector<ArchivedEntry> readEntries(QString const& path, std::string* formatName = nullptr)
{
    // When the file can't be opened this stays empty, so a missing archive and an empty archive
    // look the same to the caller.
    std::vector<ArchivedEntry> entries;
    archive* reader = archive_read_new();
    // Every filter is enabled so that gzipped archives are read too, not only plain tar.
    archive_read_support_filter_all(reader);
    archive_read_support_format_all(reader);
    if (archive_read_open_filename(reader, QFile::encodeName(path).constData(), 8192) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            char const* target = archive_entry_symlink_utf8(entry);
            // archive_entry_symlink_utf8 gives null for anything that isn't a symlink, and that is
            // stored as "".
            entries.push_back({archive_entry_pathname_utf8(entry), int(archive_entry_filetype(entry)),
                               int(archive_entry_perm(entry)), target ? target : "",
                               (long long)archive_entry_mtime(entry)});
            // This is set again after each header, so it ends up holding the format reported while
            // reading the last entry.
            if (formatName)
                *formatName = archive_format_name(reader);
        }
    }
    archive_read_free(reader);
    return entries;
}

// Creates any missing parent folders first, so callers can write deep paths in one call.
void writeFile(QString const& path, QByteArray const& data, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT in this void helper returns only from the helper, and gtest still records
    // the failure against the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
    file.close();
    // An empty permission set means the umask default is kept. Otherwise the permissions are set
    // after close so that restrictive modes can't block the write.
    if (permissions)
        file.setPermissions(permissions);
}

QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Archiver takes wide strings, so every path and entry name passes through here.
std::wstring w(QString const& text)
{
    return text.toStdWString();
}

// Uses lstat, so a link reports its own mode and not its target's. The mask 07777 keeps setuid,
// setgid and sticky bits as well as rwx, and the result is -1 when the path is missing.
int modeOf(QString const& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Each test gets its own temporary folder and Archiver. lastResult always describes the Archiver's
// most recent call.
class ArchiverTest : public testsupport::Test {
protected:
    testsupport::TempDir m_tmp;
    Archiver m_archiver;
};

TEST_F(ArchiverTest, RoundTripKeepsTreeContentsLinksAndPermissions)
{
    QString const source = m_tmp.filePath("source");
    // Non-ASCII folder and file names check that UTF-8 names survive archiving, listing and
    // restoring.
    QString const nested = source + QString::fromUtf8("/a folder/Überfahrt ñ");
    writeFile(nested + QString::fromUtf8("/Kurs 航线.txt"), "course 042");
    writeFile(source + "/empty.dat", "");
    writeFile(source + "/private.key", "secret",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // 3 * 8192 + 17 = 24593 bytes, more than three 8192-byte blocks. The position-dependent
    // pattern makes any shifted or repeated block show up as a mismatch.
    QByteArray big(3 * 8192 + 17, 'x');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31 % 251);
    writeFile(source + "/a folder/big.bin", big);
    // A relative link to a sibling file; it must come back pointing at the restored empty.dat.
    ASSERT_TRUE(QFile::link("empty.dat", source + "/top-link"));
    // From "a folder/Überfahrt ñ", the target "../big.bin" resolves to "a folder/big.bin".
    ASSERT_TRUE(QFile::link("../big.bin", nested + "/nested-link"));

    for (bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "tar.gz" : "tar");
        QString const archivePath = m_tmp.filePath(gzip ? "backup.tar.gz" : "backup.tar");
        QString const target = m_tmp.filePath(gzip ? "restored-gz" : "restored");
        // The same tree is archived once as plain tar and once gzipped, and every check runs for
        // both.
        ASSERT_EQ(m_archiver.archiveDirectory(w(source), w(archivePath), gzip, {}), 0);

        std::vector<std::wstring> files;
        EXPECT_EQ(m_archiver.listArchive(w(archivePath), files), 0);
        std::sort(files.begin(), files.end());
        // Only regular files are listed: the folders and both links are absent. The list is sorted
        // first, so the listing order doesn't matter.
        std::vector<std::wstring> const expectedFiles{
            L"a folder/big.bin", w(QString::fromUtf8("a folder/Überfahrt ñ/Kurs 航线.txt")),
            L"empty.dat", L"private.key"};
        EXPECT_EQ(files, expectedFiles);

        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(m_archiver.readArchiveFile(w(archivePath), L"a folder/big.bin", bytes), 0);
        // readArchiveFile appends one zero byte after the file's content, so 24593 bytes of data
        // come back as 24594.
        ASSERT_EQ(bytes.size(), std::size_t(big.size()) + 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<char const*>(bytes.data()), big.size()), big);
        EXPECT_EQ(bytes.back(), 0);

        ASSERT_EQ(m_archiver.extractArchive(w(archivePath), w(target), {}), 0)
            << m_archiver.lastResult().message;
        QString const restoredNested = target + QString::fromUtf8("/a folder/Überfahrt ñ");
        EXPECT_EQ(readFile(restoredNested + QString::fromUtf8("/Kurs 航线.txt")), "course 042");
        EXPECT_EQ(readFile(target + "/a folder/big.bin"), big);
        EXPECT_TRUE(QFileInfo::exists(target + "/empty.dat"));
        // ReadOwner | WriteOwner | ReadGroup written at the start comes back as 0640.
        EXPECT_EQ(modeOf(target + "/private.key"), 0640);
        EXPECT_EQ(QFileInfo(target + "/top-link").symLinkTarget(),
                  QFileInfo(target + "/empty.dat").absoluteFilePath());
        // Reading through the restored nested link must give big.bin's bytes, which shows the
        // relative target was kept.
        EXPECT_EQ(readFile(restoredNested + "/nested-link"), big);
    }
}

TEST_F(ArchiverTest, WritesGnuTarWithEachFolderBeforeItsContents)
{
    QString const source = m_tmp.filePath("source");
    writeFile(source + "/sub/file.txt", "abc", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                  | QFile::ReadOther);
    ASSERT_TRUE(QFile::link("sub/file.txt", source + "/link"));
    // The folder already exists; its mode is narrowed to 0700 only after the file inside has been
    // written.
    QDir(source + "/sub").mkpath(".");
    QFile::setPermissions(source + "/sub", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A named pipe is passed over (never opened, which would block) but counts for progress.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + "/pipe").constData(), 0600), 0);
    QString const archivePath = m_tmp.filePath("out.tar");
    // Each progress call is recorded as (index, count, bytes done, size, relative path).
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::string>> calls;
    ASSERT_EQ(m_archiver.archiveDirectory(w(source), w(archivePath), false,
                                          [&](std::uint64_t i, std::uint64_t n, std::uint64_t bytes,
                                              std::uint64_t size, std::string const& p) {
                                              calls.emplace_back(i, n, bytes, size, p);
                                          }),
              0);
    // The callback fires once, for the one file with content. The count of 4 covers sub,
    // sub/file.txt, link and the pipe, and bytes done and size are both the 3 bytes of "abc".
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<1>(calls[0]), 4u);
    EXPECT_EQ(std::get<2>(calls[0]), 3u);
    EXPECT_EQ(std::get<3>(calls[0]), 3u);
    EXPECT_EQ(std::get<4>(calls[0]), "sub/file.txt");

    std::string format;
    std::vector<ArchivedEntry> entries = readEntries(archivePath, &format);
    // Read back with libarchive, not the Archiver, to check what was actually written to disk.
    EXPECT_EQ(format, "GNU tar format");
    auto position = [&](std::string const& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](ArchivedEntry const& e) { return e.name == name; })
               - entries.begin();
    };
    // Three entries: the pipe is left out of the archive even though it counted for progress.
    ASSERT_EQ(entries.size(), 3u);
    // Tar names a folder with a closing "/".
    ASSERT_LT(position("sub/"), 3);
    ASSERT_LT(position("sub/file.txt"), 3);
    ASSERT_LT(position("link"), 3);
    EXPECT_LT(position("sub/"), position("sub/file.txt"));
    // Modes come from the files, and mtime is 0 in every entry written.
    EXPECT_EQ(entries[position("sub/")], (ArchivedEntry{"sub/", AE_IFDIR, 0700, "", 0}));
    EXPECT_EQ(entries[position("sub/file.txt")], (ArchivedEntry{"sub/file.txt", AE_IFREG, 0644, "", 0}));
    EXPECT_EQ(entries[position("link")], (ArchivedEntry{"link", AE_IFLNK, 0777, "sub/file.txt", 0}));
}

TEST_F(ArchiverTest, EmptyFolderGivesAnEmptyArchive)
{
    QString const source = m_tmp.filePath("empty");
    QDir().mkpath(source);
    QString const archivePath = m_tmp.filePath("empty.tar");
    ASSERT_EQ(m_archiver.archiveDirectory(w(source), w(archivePath), false, {}), 0);
    EXPECT_TRUE(QFileInfo::exists(archivePath));
    std::vector<std::wstring> files;
    EXPECT_EQ(m_archiver.listArchive(w(archivePath), files), 0);
    EXPECT_TRUE(files.empty());
}

TEST_F(ArchiverTest, MissingFolderFailsAndCreatesNoFile)
{
    QString const archivePath = m_tmp.filePath("none.tar");
    // The gzip flag is set here, so even a compressed archive isn't created when the source folder
    // is missing.
    EXPECT_EQ(m_archiver.archiveDirectory(w(m_tmp.filePath("missing")), w(archivePath), true, {}), -35);
    EXPECT_EQ(m_archiver.lastResult().status, -35);
    // Error 2 is ENOENT, which matches the message below.
    EXPECT_EQ(m_archiver.lastResult().error, 2);
    EXPECT_EQ(m_archiver.lastResult().message, "No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(archivePath));
}

TEST_F(ArchiverTest, UnreadableFileFailsAndLeavesNoArchive)
{
    QString const source = m_tmp.filePath("source");
    // The file has write permission only, so an ordinary user can't read it.
    writeFile(source + "/locked.txt", "x", QFile::WriteOwner);
    QString const archivePath = m_tmp.filePath("out.tar");
    // Root reads every file: the archiver runs as an ordinary user would.
    testsupport::OrdinaryUser const user(m_tmp.path());
    ASSERT_TRUE(user.isOrdinary());
    EXPECT_EQ(m_archiver.archiveDirectory(w(source), w(archivePath), false, {}), -35);
    EXPECT_EQ(m_archiver.lastResult().message, "cant read file " + (source + "/locked.txt").toStdString());
    EXPECT_FALSE(QFileInfo::exists(archivePath));
}

TEST_F(ArchiverTest, ReadsTarGzAndZipWrittenElsewhere)
{
    std::vector<TestEntry> const entries{{"charts", AE_IFDIR, "", "", 0755},
                                         {"charts/CATALOG.031", AE_IFREG, "catalog", "", 0644},
                                         {"charts/ENC/cell.000", AE_IFREG, "cell", "", 0644}};
    for (Format format : {Format::TarGz, Format::Zip}) {
        QString const path = m_tmp.filePath(format == Format::Zip ? "media.zip" : "media.tar.gz");
        writeArchive(path, entries, format);
        std::vector<std::wstring> files;
        EXPECT_EQ(m_archiver.listArchive(w(path), files), 0);
        // Unlike the round trip, this list isn't sorted: the entries must come back in archive
        // order, and the "charts" folder is left out.
        EXPECT_EQ(files, (std::vector<std::wstring>{L"charts/CATALOG.031", L"charts/ENC/cell.000"}));

        // Starts non-empty, so the test proves the buffer is replaced and not appended to.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(m_archiver.readArchiveFile(w(path), L"charts/CATALOG.031", bytes), 0);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("catalog") + '\0');

        // Names are matched with case: "catalog" in lower case finds nothing.
        EXPECT_EQ(m_archiver.readArchiveFile(w(path), L"charts/catalog.031", bytes), -35);
        EXPECT_EQ(m_archiver.lastResult().error, 2);
        EXPECT_EQ(m_archiver.lastResult().message, "no such file o directory");
    }
}

TEST_F(ArchiverTest, NotAnArchiveListsNothing)
{
    QString const path = m_tmp.filePath("notes.tar");
    writeFile(path, "these are no archive headers");
    std::vector<std::wstring> files;
    // Plain text isn't an archive. Listing fails and leaves the list empty, and a missing file
    // fails as well.
    EXPECT_LT(m_archiver.listArchive(w(path), files), 0);
    EXPECT_TRUE(files.empty());
    EXPECT_LT(m_archiver.listArchive(w(m_tmp.filePath("missing.zip")), files), 0);
}

// What stands at the archive's path instead of a regular file.
enum class InPlaceOfTheArchive { NamedPipe, Device, Link };

// One parameter set: the kind of file to place, and the message lastResult must carry for it.
struct NotARegularArchiveCase {
    InPlaceOfTheArchive kind;
    char const* message;
};

// Runs the ArchiverTest fixture once for each NotARegularArchiveCase.
class NotARegularArchive : public ArchiverTest, public ::testing::WithParamInterface<NotARegularArchiveCase> {};

// An archive named by its path is read only when it is a regular file: a named pipe in its place
// held the reader in the open until someone wrote to it, a device read without end, and a link
// read whatever it led to. Listing, reading a file and extracting refuse it at once and say why.
TEST_P(NotARegularArchive, IsRefusedAtOnceWithTheReason)
{
    InPlaceOfTheArchive const kind = GetParam().kind;
    // A device file may not be creatable where the test runs; the helper returns a reason, and the
    // case is then skipped.
    if (kind == InPlaceOfTheArchive::Device) {
        if (QString const why = testsupport::specialFileUnavailable(testsupport::SpecialFile::Device); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    QString const good = m_tmp.filePath("good.tar");
    writeArchive(good, {{"charts/CATALOG.031", AE_IFREG, "catalogue", "", 0644}}, Format::Tar);
    QString const path = m_tmp.filePath("charts.tar");
    if (kind == InPlaceOfTheArchive::Link) {
        // The link leads to a valid archive, so the refusal can only come from the path being a
        // link.
        ASSERT_TRUE(QFile::link(good, path));
    } else {
        ASSERT_TRUE(testsupport::makeSpecialFile(path, kind == InPlaceOfTheArchive::NamedPipe
                                                           ? testsupport::SpecialFile::NamedPipe
                                                           : testsupport::SpecialFile::Device));
    }

    std::vector<std::wstring> files;
    EXPECT_EQ(m_archiver.listArchive(w(path), files), Archiver::kOwnFailure);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(m_archiver.lastResult().message, GetParam().message);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(m_archiver.readArchiveFile(w(path), L"charts/CATALOG.031", bytes), Archiver::kOwnFailure);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(m_archiver.lastResult().message, GetParam().message);
    QString const target = m_tmp.filePath("target");
    EXPECT_EQ(m_archiver.extractArchive(w(path), w(target), {}), Archiver::kOwnFailure);
    EXPECT_EQ(m_archiver.lastResult().message, GetParam().message);
    // The refused extraction doesn't even create the target folder.
    EXPECT_FALSE(QFileInfo::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularArchive,
                         ::testing::Values(NotARegularArchiveCase{InPlaceOfTheArchive::NamedPipe,
                                                                  "not a regular file, not read"},
                                           NotARegularArchiveCase{InPlaceOfTheArchive::Device,
                                                                  "not a regular file, not read"},
                                           NotARegularArchiveCase{InPlaceOfTheArchive::Link, "a link, not read"}),
                         [](auto const& info) {
                             switch (info.param.kind) {
                             case InPlaceOfTheArchive::NamedPipe: return "NamedPipe";
                             case InPlaceOfTheArchive::Device: return "Device";
                             case InPlaceOfTheArchive::Link: break;
                             }
                             return "Link";
                         });

TEST_F(ArchiverTest, ExtractionReportsProgressPerEntryAndBlock)
{
    QString const path = m_tmp.filePath("p.tar");
    writeArchive(path, {{"d", AE_IFDIR, "", "", 0755}, {"d/f", AE_IFREG, "0123456789", "", 0644}},
                 Format::Tar);
    QString const target = m_tmp.filePath("t");
    // Progress reports absolute canonical paths, with a closing "/" for folders, so the expected
    // path is built from the temporary folder's canonical form.
    std::string const d = QFileInfo(m_tmp.path()).canonicalFilePath().toStdString() + "/t/d/";
    using Call = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::string>;
    std::vector<Call> calls;
    ASSERT_EQ(m_archiver.extractArchive(w(path), w(target),
                                        [&](std::uint64_t i, std::uint64_t n, std::uint64_t bytes,
                                            std::uint64_t size, std::string const& p) {
                                            calls.emplace_back(i, n, bytes, size, p);
                                        }),
              0);
    // The folder d is reported twice with no bytes. The file f is reported as (0,0), then (10,10),
    // then (0,10), then (10,10): its 10 bytes are counted in two rounds, and the size is known
    // after the first one.
    std::vector<Call> const expected{{1, 2, 0, 0, d},           {1, 2, 0, 0, d},
                                     {2, 2, 0, 0, d + "f"},    {2, 2, 10, 10, d + "f"},
                                     {2, 2, 0, 10, d + "f"},   {2, 2, 10, 10, d + "f"}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ArchiverTest, HostileArchiveWritesNothingOutsideTheTarget)
{
    QString const path = m_tmp.filePath("hostile.tar");
    // Covers dot-dot escapes, absolute names, links out of the target, a hard link, a character
    // device, and a pair of links that only escape together. ok.txt also carries setuid and
    // world-write.
    std::vector<TestEntry> const entries{
        {"ok.txt", AE_IFREG, "fine", "", 04777},
        {"../escaped.txt", AE_IFREG, "dotdot", "", 0644},
        {"sub/../../escaped2.txt", AE_IFREG, "dotdot", "", 0644},
        {m_tmp.filePath("absolute.txt").toStdString(), AE_IFREG, "absolute", "", 0644},
        {"out", AE_IFLNK, "", "..", 0777},
        {"out/through-link.txt", AE_IFREG, "via link", "", 0644},
        {"abs", AE_IFLNK, "", "/etc", 0777},
        {"sub/up", AE_IFLNK, "", "../../x", 0777},
        {"hard", AE_IFREG, "", "/etc/passwd", 0644},
        {"null", AE_IFCHR, "", "", 0666},
        // Inside on its own, outside once "d" becomes a link to the target itself.
        {"late", AE_IFLNK, "", "d/..", 0777},
        {"d", AE_IFLNK, "", ".", 0777},
    };
    writeArchive(path, entries, Format::Tar);
    QString const target = m_tmp.filePath("target");
    // A file already in the target, which the failed extraction must leave untouched.
    writeFile(target + "/mine.txt", "the operator's own");

    int const status = m_archiver.extractArchive(w(path), w(target), {});
    EXPECT_EQ(status, -35);
    // The error here is 1, not the 2 of a missing file.
    EXPECT_EQ(m_archiver.lastResult().error, 1);
    // Every refused entry is reported, one a line, before anything is written: "late", which only
    // leads outside once the others are in place, is then never written at all.
    QStringList const reported = QString::fromStdString(m_archiver.lastResult().message).split('\n');
    // Eight entries are refused. ok.txt, out/through-link.txt, late and d produce no line.
    QStringList const refused{"../escaped.txt", "sub/../../escaped2.txt", m_tmp.filePath("absolute.txt"),
                              "out", "abs", "sub/up", "hard", "null"};
    EXPECT_EQ(reported.size(), refused.size()) << m_archiver.lastResult().message;
    for (QString const& name : refused)
        EXPECT_EQ(reported.filter("refused archive entry \"" + name + "\"").size(), 1) << name.toStdString();

    // QDir::System also lists special files and dangling links, so a device or a broken link
    // written outside would show up here.
    QStringList const outside = QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    EXPECT_EQ(outside, (QStringList{"hostile.tar", "target"}));
    // The failed extraction took back what it wrote and left the folder's own file.
    QStringList const inside = QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // ok.txt isn't here, because everything the extraction wrote was removed again.
    EXPECT_EQ(inside, (QStringList{"mine.txt"}));
    EXPECT_EQ(readFile(target + "/mine.txt"), "the operator's own");
}

TEST_F(ArchiverTest, ALinkThatLeadsOutsideOnlyOnceExtractedIsTakenBack)
{
    QString const path = m_tmp.filePath("late.tar");
    // Inside on its own, outside once "d" becomes a link to the target itself.
    writeArchive(path, {{"late", AE_IFLNK, "", "d/..", 0777}, {"d", AE_IFLNK, "", ".", 0777}}, Format::Tar);
    QString const target = m_tmp.filePath("target");
    EXPECT_EQ(m_archiver.extractArchive(w(path), w(target), {}), -35);
    EXPECT_EQ(m_archiver.lastResult().message, "refused archive entry \"late\": link leading outside the target folder");
    // The target folder, made by the extraction itself, is removed with what was written into it.
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A backup's restore takes files and folders only: any link, even one that stays inside, refuses
// the whole archive before anything is written, naming the entry.
TEST_F(ArchiverTest, ArchivesWithoutLinksRefuseEveryLinkBeforeWritingAnything)
{
    QString const path = m_tmp.filePath("links.tar");
    writeArchive(path,
                 {{"Configs/application-ecs/current_config/ecs.json", AE_IFREG, "{}", "", 0644},
                  {"Configs/application-ecs/current_config/common_data.json", AE_IFLNK, "", "../../../escape.json", 0777},
                  {"Charts/enc_storage/ESC", AE_IFLNK, "", "../geodatabase", 0777}},
                 Format::Tar);
    QString const target = m_tmp.filePath("target");
    // Links::Refused rejects links by kind, whatever they point to.
    EXPECT_EQ(m_archiver.extractArchive(w(path), w(target), {}, Archiver::Links::Refused), -35);
    EXPECT_EQ(QString::fromStdString(m_archiver.lastResult().message).split('\n'),
              (QStringList{"refused archive entry \"Configs/application-ecs/current_config/common_data.json\": link",
                           "refused archive entry \"Charts/enc_storage/ESC\": link"}));
    // Besides the full message, the first refused entry is exposed on its own as its refusal kind
    // and name.
    EXPECT_EQ(m_archiver.lastResult().refusal, Archiver::Refusal::Link) << "the first refused entry, for the officer";
    EXPECT_EQ(m_archiver.lastResult().refusedEntry, "Configs/application-ecs/current_config/common_data.json");
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing written";
    // The same archive without the option: its links stay inside and are taken.
    EXPECT_EQ(m_archiver.extractArchive(w(path), w(target), {}), 0) << m_archiver.lastResult().message;
}

// An archive the caller opened and checked is read from its start, whatever was read of it before,
// and both passes of the extraction read it whole.
TEST_F(ArchiverTest, AnOpenedArchiveIsExtractedFromItsStart)
{
    QString const path = m_tmp.filePath("opened.tar");
    writeArchive(path, {{"Configs/a.json", AE_IFREG, "{\"a\":1}", "", 0644}, {"Configs/b.json", AE_IFREG, "{}", "", 0644}},
                 Format::Tar);
    QFile opened(path);
    // Unbuffered keeps QFile from reading ahead, so the descriptor's offset is exactly what ::read
    // leaves.
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    char head[100];
    // Moves the descriptor 100 bytes into the first tar header. Extraction must rewind, or the
    // headers would be misread.
    ASSERT_EQ(::read(opened.handle(), head, sizeof head), ssize_t(sizeof head));
    QString const target = m_tmp.filePath("target");
    ASSERT_EQ(m_archiver.extractArchive(opened.handle(), w(target), {}), 0) << m_archiver.lastResult().message;
    EXPECT_EQ(readFile(target + "/Configs/a.json"), "{\"a\":1}");
    EXPECT_EQ(readFile(target + "/Configs/b.json"), "{}");
    EXPECT_EQ(m_archiver.lastResult().refusal, Archiver::Refusal::None);
}

TEST_F(ArchiverTest, EntriesOfAGoodArchiveAreSafeAndOpenToTheirOwner)
{
    QString const path = m_tmp.filePath("modes.tar");
    writeArchive(path,
                 {{"ok.txt", AE_IFREG, "fine", "", 04777},
                  {"locked", AE_IFDIR, "", "", 0},
                  {"locked/inner", AE_IFDIR, "", "", 0500},
                  {"locked/inner/cell.000", AE_IFREG, "cell", "", 0444}},
                 Format::Tar);
    QString const target = m_tmp.filePath("target");
    ASSERT_EQ(m_archiver.extractArchive(w(path), w(target), {}), 0) << m_archiver.lastResult().message;
    // setuid and world-write are dropped; folders are open to their owner.
    EXPECT_EQ(modeOf(target + "/ok.txt"), 0775);
    // A folder stored with mode 0 or 0500 comes back as 0700, which is why the file inside can
    // still be read.
    EXPECT_EQ(modeOf(target + "/locked"), 0700);
    EXPECT_EQ(modeOf(target + "/locked/inner"), 0700);
    EXPECT_EQ(readFile(target + "/locked/inner/cell.000"), "cell");
    // Removal only works because the owner can now write to every folder.
    EXPECT_TRUE(QDir(target).removeRecursively());
}

TEST_F(ArchiverTest, ACompressionBombIsRefusedAndLeavesNothing)
{
    for (Format format : {Format::TarGz, Format::Zip}) {
        SCOPED_TRACE(format == Format::Zip ? "zip" : "tar.gz");
        QString const path = m_tmp.filePath(format == Format::Zip ? "bomb.zip" : "bomb.tar.gz");
        // 64 MiB of zeros pack into a few dozen kilobytes.
        writeArchive(path, {{"charts", AE_IFDIR, "", "", 0755},
                            {"charts/README", AE_IFREG, "chart media", "", 0644},
                            {"charts/zeros.bin", AE_IFREG, std::string(64 << 20, '\0'), "", 0644}},
                     format);
        // The archive is under 1 MiB (1 << 20), so the refusal must rest on the expanded size, not
        // the file's size.
        ASSERT_LT(QFileInfo(path).size(), 1 << 20);
        QString const target = m_tmp.filePath("bomb");
        EXPECT_EQ(m_archiver.extractArchive(w(path), w(target), {}), -35);
        EXPECT_NE(m_archiver.lastResult().message.find("archive refused: it expands to more than 16777216 bytes"),
                  std::string::npos)
            << m_archiver.lastResult().message;
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(ArchiverTest, AHeaderClaimingAGibibyteAllocatesNothingOfThatSize)
{
    QString const path = m_tmp.filePath("liar.tar");
    writeArchive(path, {{"small.txt", AE_IFREG, "small", "", 0644}}, Format::Tar);
    // The size field of the first header (12 octal digits at 124) now claims 1 GiB.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Octal 10000000000 is 8^10 = 1073741824 bytes, far more than the 5 bytes that follow the
    // header.
    bytes.replace(124, 12, QByteArray("10000000000") + '\0');
    int sum = 0;
    // Tar's checksum is taken with its own 8-byte field filled with spaces. It is the unsigned sum
    // of all 512 header bytes, stored as six octal digits, a NUL and a space.
    bytes.replace(148, 8, QByteArray(8, ' '));
    for (int i = 0; i < 512; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    bytes.replace(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
    file.seek(0);
    file.write(bytes);
    file.close();

    // The probe records the largest single allocation from here on, when the build provides one.
    allocationprobe::reset();
    std::vector<std::uint8_t> data{1, 2, 3};
    EXPECT_EQ(m_archiver.readArchiveFile(w(path), L"small.txt", data), -35);
    EXPECT_EQ(m_archiver.lastResult().message, "invalid archive data size");
    // The buffer started as {1, 2, 3} and is emptied on failure.
    EXPECT_TRUE(data.empty());
    if (allocationprobe::available()) {
        // Nothing close to the claimed size is allocated: the largest block stays under 1 MiB.
        EXPECT_LT(allocationprobe::largestSinceReset(), std::size_t(1) << 20);
    }

    QString const target = m_tmp.filePath("liar");
    EXPECT_LT(m_archiver.extractArchive(w(path), w(target), {}), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ArchiverTest, TruncatedArchiveIsAFailure)
{
    QString const source = m_tmp.filePath("source");
    // 200000 bytes of a position-dependent pattern, so that gzip can't shrink it to almost nothing
    // and half of the file really cuts into the data.
    QByteArray data(200000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7919) % 253);
    writeFile(source + "/data.bin", data);
    QString const archivePath = m_tmp.filePath("cut.tar.gz");
    ASSERT_EQ(m_archiver.archiveDirectory(w(source), w(archivePath), true, {}), 0);
    QFile file(archivePath);
    // Cuts the gzipped archive to half its length.
    ASSERT_TRUE(file.resize(file.size() / 2));

    EXPECT_LT(m_archiver.extractArchive(w(archivePath), w(m_tmp.filePath("t")), {}), 0);
    EXPECT_LT(m_archiver.lastResult().status, 0);
    // The partial file is taken back with the folder the extraction made.
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath("t")));
}

} // namespace
