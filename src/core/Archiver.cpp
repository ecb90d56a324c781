/*
 * Lists, reads, extracts and builds archives through libarchive. Each operation switches only its
 * own thread to a UTF-8 locale while it runs. Archives are opened by path through openForReading
 * as medium files and then read by descriptor. openReader rewinds that descriptor, so extraction
 * can read one open file twice: first to check every entry, then to write. Extraction confines
 * every path to the canonical target and caps entries and bytes. It rechecks links once they are
 * on disk and removes what it made when it fails. Failures are kept in m_lastResult through
 * setLastResult.
 */
#include "Archiver.h"

#include "GuardedPaths.h"

#include <archive.h>
#include <archive_entry.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Block size for reading archives, for reading one entry into memory and for copying files into a
// new archive.
constexpr std::size_t kBlockSize = 8192;
// A single file read into memory by readArchiveFile; larger files are refused.
constexpr std::size_t kMaxReadSize = std::size_t(1) << 30;
// What one extraction may write, generous for chart media (several full sets of cells with their
// updates): beyond these an archive is taken as damaged or hostile and refused.
constexpr std::uint64_t kMaxExtractedBytes = std::uint64_t(64) << 30;
// Checked by both extraction passes: the first stops counting one header past it, and the second
// refuses the entry that goes past it.
constexpr std::uint64_t kMaxEntries = 1000000;
// Chart data compresses a few times over; an archive that grows a hundredfold past the first
// 16 MiB is a compression bomb.
constexpr std::uint64_t kMaxExpansionRatio = 100;
// Every archive may expand to at least this much, however small it is, so small archives are not
// refused by the ratio alone.
constexpr std::uint64_t kRatioFreeBytes = std::uint64_t(16) << 20;
constexpr int kNoSuchEntry = 2;    // ENOENT
constexpr int kIoError = 5;        // EIO
constexpr int kRefusedEntry = 1;   // EPERM
// Reported by list_t when a path's bytes are not valid UTF-8.
constexpr int kIllegalByteSequence = 84;

// libarchive converts names with the calling thread's locale. The operations switch only their
// own thread to UTF-8, so that names are read and written the same way whatever the host's
// process locale is.
class Utf8ThreadLocale {
public:
    // When newlocale fails, m_locale stays null and the thread keeps the locale it had for the
    // whole operation.
    Utf8ThreadLocale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    // The previous locale is put back before the UTF-8 one is freed, since a locale must not be
    // freed while a thread still uses it.
    ~Utf8ThreadLocale()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    Utf8ThreadLocale(Utf8ThreadLocale const&) = delete;
    Utf8ThreadLocale& operator=(Utf8ThreadLocale const&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

// Deleters so that readers, writers and entries are freed on every return path, early failures
// included.
struct ReaderRelease {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
struct WriterRelease {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
struct EntryRelease {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using Reader = std::unique_ptr<archive, ReaderRelease>;
using Writer = std::unique_ptr<archive, WriterRelease>;
using Entry = std::unique_ptr<archive_entry, EntryRelease>;

std::string toUtf8(std::wstring const& text)
{
    return QString::fromStdWString(text).toUtf8().toStdString();
}

std::wstring fromUtf8(std::string const& text)
{
    return QString::fromUtf8(text.data(), int(text.size())).toStdWString();
}

// Invalid bytes decode to replacement characters, so the round trip differs from the input exactly
// when the bytes are not valid UTF-8.
bool isUtf8(std::string const& text)
{
    QByteArray const bytes(text.data(), int(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Empty when there is no object or libarchive holds no message.
std::string errorText(archive* object)
{
    char const* text = object ? archive_error_string(object) : nullptr;
    return text ? text : std::string();
}

// On failure, reader is null and status and error say why.
struct OpenedReader {
    Reader reader;
    int status = ARCHIVE_OK;
    std::string error;
};

// Every filter and format, the open file read from its start; blocks of kBlockSize bytes.
OpenedReader openReader(int descriptor)
{
    OpenedReader opened;
    opened.reader.reset(archive_read_new());
    if (!opened.reader) {
        opened.status = ARCHIVE_FAILED;
        return opened;
    }
    archive* reader = opened.reader.get();
    int status = archive_read_support_filter_all(reader);
    if (status == ARCHIVE_OK) {
        status = archive_read_support_format_all(reader);
        // Each open first rewinds the descriptor, so a later pass can read the same open file from
        // its start again; a failed seek counts as ARCHIVE_FATAL.
        if (status >= ARCHIVE_OK)
            status = ::lseek(descriptor, 0, SEEK_SET) == 0 ? archive_read_open_fd(reader, descriptor, kBlockSize)
                                                           : ARCHIVE_FATAL;
    }
    // Any status but ARCHIVE_OK drops the reader: positive statuses become ARCHIVE_FAILED, and
    // negative ones, ARCHIVE_WARN included, are kept as they are.
    if (status != ARCHIVE_OK) {
        opened.error = errorText(reader);
        opened.reader.reset();
        opened.status = status > ARCHIVE_OK ? ARCHIVE_FAILED : status;
        if (status == ARCHIVE_WARN)
            opened.status = ARCHIVE_WARN;
    }
    return opened;
}

bool hasDotDot(std::string const& path)
{
    // Any ".." component counts, even one that stays inside: "a/../b" is refused like "../b".
    for (auto const& part : fs::path(path))
        if (part == "..")
            return true;
    return false;
}

// True when the link target, taken relative to the link's folder, stays inside the tree.
bool linkStaysInside(std::string const& linkPath, std::string const& target)
{
    // The link's own folders seed a stack that ".." pops. Link "a/b/l" with target "../../x"
    // empties the stack [a, b] and then holds [x], so it stays inside; "../../../x" pops an empty
    // stack and is outside.
    std::vector<std::string> stack;
    for (auto const& part : fs::path(linkPath).parent_path())
        if (!part.empty() && part != ".")
            stack.push_back(part.string());
    for (auto const& part : fs::path(target)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (stack.empty())
                return false;
            stack.pop_back();
        } else {
            stack.push_back(part.string());
        }
    }
    return true;
}

bool isWithin(fs::path const& path, fs::path const& folder)
{
    // Equal paths give "." and count as within. An empty result, as for a relative path against an
    // absolute folder, does not count, and neither does any result starting with "..".
    fs::path const relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Why an entry may not be extracted; None when it may.
Archiver::Refusal refusalOf(archive_entry* entry, char const* name, Archiver::Links links)
{
    using Refusal = Archiver::Refusal;
    // Checked in order, and the first failing check names the refusal: a missing or empty name, a
    // leading '/', any "..", a hard link, then the file type. Regular files and folders pass.
    // Links pass only when allowed and when their relative target stays inside. Everything else is
    // Special.
    if (!name || !*name)
        return Refusal::NoPath;
    if (name[0] == '/')
        return Refusal::AbsolutePath;
    if (hasDotDot(name))
        return Refusal::DotDot;
    if (archive_entry_hardlink(entry))
        return Refusal::HardLink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return Refusal::None;
    case AE_IFLNK: {
        if (links == Archiver::Links::Refused)
            return Refusal::Link;
        char const* target = archive_entry_symlink_utf8(entry);
        if (!target || !*target)
            return Refusal::LinkWithoutTarget;
        if (target[0] == '/' || !linkStaysInside(name, target))
            return Refusal::LinkOutside;
        return Refusal::None;
    }
    default:
        return Refusal::Special;
    }
}

// The text that refuse appends to each refusal message; None has no text and yields an empty
// string.
char const* describe(Archiver::Refusal refusal)
{
    switch (refusal) {
    case Archiver::Refusal::None:
        break;
    case Archiver::Refusal::NoPath:
        return "no usable path";
    case Archiver::Refusal::AbsolutePath:
        return "absolute path";
    case Archiver::Refusal::DotDot:
        return "\"..\" in the path";
    case Archiver::Refusal::HardLink:
        return "hard link";
    case Archiver::Refusal::Link:
        return "link";
    case Archiver::Refusal::LinkWithoutTarget:
        return "link without a target";
    case Archiver::Refusal::LinkOutside:
        return "link leading outside the target folder";
    case Archiver::Refusal::Special:
        return "device, pipe or socket";
    }
    return "";
}

int worse(int current, int status)
{
    // libarchive statuses grow more severe as they fall, so the lower one is the worse:
    // ARCHIVE_WARN (-20) against ARCHIVE_FATAL (-30) gives ARCHIVE_FATAL.
    return status < current ? status : current;
}

// The bytes an extraction may write for an archive of that size.
std::uint64_t extractionAllowance(std::uint64_t archiveSize)
{
    // The size test keeps the multiplication from overflowing. A 100 KiB archive gives about 9.8
    // MiB by ratio, which is raised to 16 MiB. A 100 MiB archive gives about 9.8 GiB. A 1 GiB
    // archive is past the test and goes straight to 64 GiB.
    std::uint64_t const byRatio =
        archiveSize > kMaxExtractedBytes / kMaxExpansionRatio ? kMaxExtractedBytes : archiveSize * kMaxExpansionRatio;
    return std::min(kMaxExtractedBytes, std::max(kRatioFreeBytes, byRatio));
}

// The folders between the target and the path that do not exist yet, outermost first.
std::vector<fs::path> missingFolders(fs::path const& target, fs::path const& path)
{
    std::vector<fs::path> missing;
    std::error_code error;
    // Walks up from the path's folder and stops at the target, at the first folder that exists, or
    // when the walk leaves the target. For target /t and path /t/a/b/f, with /t/a present, the
    // result is [/t/a/b]. symlink_status makes a dangling link count as existing.
    for (fs::path folder = path.parent_path(); folder != target && isWithin(folder, target);
         folder = folder.parent_path()) {
        if (fs::exists(fs::symlink_status(folder, error)))
            break;
        missing.insert(missing.begin(), folder);
    }
    return missing;
}

// Removes what a failed extraction created, newest first: the whole target when the extraction
// made it, else each created path whose folder still resolves inside the target (links are
// removed themselves, never followed).
void removeCreated(fs::path const& target, bool targetCreated, std::vector<fs::path> const& created)
{
    std::error_code error;
    // A target made by this extraction is removed as a whole, with everything in it.
    if (targetCreated) {
        fs::remove_all(target, error);
        return;
    }
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        // The folder is resolved on disk, so a path whose folder now leads outside through a link
        // is left alone.
        fs::path const folder = fs::weakly_canonical(it->parent_path(), error);
        if (!error && (folder == target || isWithin(folder, target)))
            fs::remove_all(*it, error);
    }
}

} // namespace

// Directory listing over a recursive or flat iterator: the paths below the folder in iteration
// order, or an empty list and the error.
struct Impl {
    // Uses the non-throwing constructor and increment, so a failure ends the loop with error set
    // instead of throwing.
    template <typename Iterator>
    static std::vector<std::wstring> list_t(std::wstring const& folder, std::error_code& error)
    {
        std::vector<std::wstring> paths;
        Iterator it(fs::path(toUtf8(folder)), error);
        for (; !error && it != Iterator(); it.increment(error)) {
            std::string const path = it->path().native();
            // One name that is not valid UTF-8 fails the whole listing, since it could not be
            // turned into a wide string and back.
            if (!isUtf8(path)) {
                error = std::error_code(kIllegalByteSequence, std::generic_category());
                break;
            }
            paths.push_back(fromUtf8(path));
        }
        if (error)
            paths.clear();
        return paths;
    }
};

int Archiver::setLastResult(int status, int error, std::string const& message)
{
    // Also clears the refusal and the refused entry; returns the status so that callers can return
    // it in one step.
    m_lastResult = Result{status, error, message, Refusal::None, {}};
    return status;
}

int Archiver::openArchive(std::wstring const& archivePath, QFile& file)
{
    using velmora::ecs::ReadFailure;
    // The descriptor belongs to file and is valid only while file stays open, which is why each
    // caller keeps its QFile alive across the reading call. A failure is mapped to kNoSuchEntry,
    // kIoError or kRefusedEntry, and -1 is returned.
    ReadFailure const failure = velmora::ecs::openForReading(
        QString::fromStdWString(archivePath), file, velmora::ecs::FileOrigin::Medium, velmora::ecs::kNoSizeCap);
    if (failure == ReadFailure::None)
        return file.handle();
    int const error = failure == ReadFailure::Missing       ? kNoSuchEntry
                      : failure == ReadFailure::Unreadable ? kIoError
                                                                  : kRefusedEntry;
    setLastResult(kOwnFailure, error, velmora::ecs::readFailureText(failure).toStdString());
    return -1;
}

int Archiver::listArchive(std::wstring const& archivePath, std::vector<std::wstring>& entries)
{
    QFile file;
    int const descriptor = openArchive(archivePath, file);
    // The local QFile keeps the descriptor open for the inner call.
    return descriptor < 0 ? m_lastResult.status : listArchive(descriptor, entries);
}

int Archiver::listArchive(int descriptor, std::vector<std::wstring>& entries)
{
    Utf8ThreadLocale const utf8;
    OpenedReader opened = openReader(descriptor);
    if (!opened.reader)
        return opened.status;
    archive* reader = opened.reader.get();
    int status = ARCHIVE_OK;
    archive_entry* entry = nullptr;
    // Only regular files are listed. The loop ends at the first header that is not ARCHIVE_OK, end
    // of archive included, and the result is the status of the last skip.
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) == AE_IFREG) {
            if (wchar_t const* name = archive_entry_pathname_w(entry))
                entries.emplace_back(name);
        }
        status = archive_read_data_skip(reader);
        if (status < ARCHIVE_OK)
            break;
    }
    return status;
}

int Archiver::readArchiveFile(std::wstring const& archivePath, std::wstring const& entryPath,
                              std::vector<std::uint8_t>& data)
{
    QFile file;
    int const descriptor = openArchive(archivePath, file);
    if (descriptor < 0)
        return m_lastResult.status;
    Utf8ThreadLocale const utf8;
    OpenedReader opened = openReader(descriptor);
    if (!opened.reader)
        return opened.status;
    archive* reader = opened.reader.get();
    int status = ARCHIVE_OK;
    bool found = false;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        wchar_t const* name = archive_entry_pathname_w(entry);
        // Only the first regular file whose wide name equals entryPath exactly is read; every
        // other entry is skipped.
        if (archive_entry_filetype(entry) != AE_IFREG || !name || entryPath != name) {
            status = archive_read_data_skip(reader);
        } else {
            found = true;
            // Grown by what arrives: the header's size may claim anything.
            data.clear();
            // A header claiming more than kMaxReadSize (1 GiB) is refused before any read. An
            // entry without a size is read until its data ends, still within the cap.
            bool complete = !archive_entry_size_is_set(entry) || archive_entry_size(entry) <= la_int64_t(kMaxReadSize);
            std::vector<std::uint8_t> block(kBlockSize);
            while (complete) {
                la_ssize_t const n = archive_read_data(reader, block.data(), block.size());
                if (n == 0)
                    break;
                if (n < 0 || data.size() + std::size_t(n) > kMaxReadSize) {
                    complete = false;
                    break;
                }
                data.insert(data.end(), block.begin(), block.begin() + n);
            }
            // When the header carries a size, the bytes read must match it exactly.
            if (complete && archive_entry_size_is_set(entry))
                complete = la_int64_t(data.size()) == archive_entry_size(entry);
            if (complete) {
                // The result ends in one zero byte past the entry's bytes: a 10-byte entry gives
                // an 11-byte vector.
                data.push_back(0);
                status = ARCHIVE_OK;
            } else {
                data.clear();
                status = setLastResult(kOwnFailure, kIoError, "invalid archive data size");
            }
        }
        if (status < ARCHIVE_OK)
            break;
    }
    // ARCHIVE_OK with nothing found means the archive was read to its end without a match.
    if (status == ARCHIVE_OK && !found)
        return setLastResult(kOwnFailure, kNoSuchEntry, "no such file o directory");
    return status;
}

int Archiver::extractArchive(std::wstring const& archivePath, std::wstring const& targetFolder,
                             ArchiveProgress progress, Links links)
{
    QFile file;
    int const descriptor = openArchive(archivePath, file);
    return descriptor < 0 ? m_lastResult.status : extractArchive(descriptor, targetFolder, progress, links);
}

int Archiver::extractArchive(int descriptor, std::wstring const& targetFolder, ArchiveProgress progress, Links links)
{
    Utf8ThreadLocale const utf8;
    Writer disk(archive_write_disk_new());
    if (!disk)
        return setLastResult(ARCHIVE_FAILED, 0, {});
    // No owners, ACLs or file flags from a foreign medium; links and ".." are checked by
    // libarchive as well as below.
    int const options = ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                        | ARCHIVE_EXTRACT_SECURE_NODOTDOT;
    int status = archive_write_disk_set_options(disk.get(), options);
    if (status == ARCHIVE_OK)
        status = archive_write_disk_set_standard_lookup(disk.get());
    if (status != ARCHIVE_OK)
        return setLastResult(status, 0, errorText(disk.get()));

    // The target without links in its own path, so that the link checks see the real folders.
    std::error_code error;
    // targetCreated is taken before create_directories, so a target that already existed is never
    // removed on failure.
    fs::path const requestedTarget(toUtf8(targetFolder));
    bool const targetCreated = !fs::exists(fs::symlink_status(requestedTarget, error));
    fs::create_directories(requestedTarget, error);
    // canonical resolves links in the target's own path; on any error the extraction stops before
    // a reader is opened.
    fs::path const target = error ? fs::path() : fs::canonical(requestedTarget, error);
    if (error)
        return setLastResult(kOwnFailure, error.value(), error.message());

    // The result only ever gets worse, through fail.
    int result = ARCHIVE_OK;
    std::string messages; // every failure, one a line
    Refusal firstRefusal = Refusal::None;
    std::string firstRefused;
    auto fail = [&](int failed, int errorNumber, std::string const& message) {
        result = worse(result, failed);
        if (!message.empty())
            messages += (messages.empty() ? "" : "\n") + message;
        // setLastResult clears the refusal fields, so they are written back after it.
        setLastResult(result, errorNumber, messages);
        m_lastResult.refusal = firstRefusal;
        m_lastResult.refusedEntry = firstRefused;
    };
    auto refuse = [&](std::string const& name, Refusal refusal) {
        // Only the first refusal and its entry are kept in m_lastResult; every refusal still adds
        // a message line.
        if (firstRefusal == Refusal::None) {
            firstRefusal = refusal;
            firstRefused = name;
        }
        fail(kOwnFailure, kRefusedEntry, "refused archive entry \"" + name + "\": " + describe(refusal));
    };
    // The paths this extraction made, in order, for the clean-up after a failure.
    std::vector<fs::path> created;
    auto finish = [&](int closed) {
        if (closed < ARCHIVE_OK)
            fail(closed, 0, errorText(disk.get()));
        // On failure, what this call created is removed; a successful extraction keeps everything.
        if (result < ARCHIVE_OK)
            removeCreated(target, targetCreated, created);
        return result;
    };

    struct stat opened {};
    // A failed fstat counts the archive as empty, which leaves the 16 MiB minimum allowance.
    std::uint64_t const archiveSize = ::fstat(descriptor, &opened) == 0 ? std::uint64_t(opened.st_size) : 0;
    std::uint64_t const allowance = extractionAllowance(archiveSize);
    // A first pass counts the entries and refuses the whole archive for any entry it may not
    // hold, before anything is written.
    std::uint64_t count = 0;
    {
        OpenedReader first = openReader(descriptor);
        if (!first.reader) {
            setLastResult(first.status, 0, first.error);
        } else {
            archive_entry* entry = nullptr;
            // Stops once kMaxEntries + 1 headers are counted. Refused entries are only recorded,
            // never written, and the scan goes on so that all of them are reported.
            while (count <= kMaxEntries && archive_read_next_header(first.reader.get(), &entry) == ARCHIVE_OK) {
                ++count;
                char const* name = archive_entry_pathname_utf8(entry);
                Refusal const refusal = refusalOf(entry, name, links);
                if (refusal != Refusal::None)
                    refuse(name ? name : "", refusal);
            }
        }
    }
    if (count > kMaxEntries)
        fail(kOwnFailure, kRefusedEntry, "archive refused: more than " + std::to_string(kMaxEntries) + " entries");
    // Any refusal, or too many entries, ends the extraction here before anything is written;
    // finish still removes the target when this call made it.
    if (result < ARCHIVE_OK)
        return finish(ARCHIVE_OK);

    // A second reader over the same descriptor, which openReader rewinds.
    OpenedReader second = openReader(descriptor);
    if (!second.reader) {
        fail(second.status, 0, second.error);
        return finish(ARCHIVE_OK);
    }
    archive* reader = second.reader.get();

    auto report = [&](std::uint64_t index, std::uint64_t bytes, std::uint64_t size,
                      std::string const& path) {
        // progress receives the entry's index, the first pass's entry count, the bytes of this
        // step, the entry's size and its full path.
        if (progress)
            progress(index, count, bytes, size, path);
    };
    std::string const tooLarge = "archive refused: it expands to more than " + std::to_string(allowance)
                                 + " bytes";

    std::vector<fs::path> extractedLinks;
    std::uint64_t extracted = 0; // bytes written by the finished entries
    bool stopped = false;
    std::uint64_t index = 0;
    archive_entry* entry = nullptr;
    int header = ARCHIVE_OK;
    while (!stopped && (header = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
        ++index;
        char const* name = archive_entry_pathname_utf8(entry);
        // Checked again as the entries are read a second time; a refused entry is skipped but
        // makes the whole extraction fail.
        Refusal const refusal = refusalOf(entry, name, links);
        if (refusal != Refusal::None) {
            refuse(name ? name : "", refusal);
            continue;
        }
        // A missing or negative header size counts as 0.
        la_int64_t const size = archive_entry_size(entry) > 0 ? archive_entry_size(entry) : 0;
        // extracted stays within allowance while the loop runs, so the subtraction does not wrap.
        // With a 16 MiB allowance and 10 MiB already written, an entry claiming 8 MiB is refused
        // because only 6 MiB is left.
        if (index > kMaxEntries || std::uint64_t(size) > allowance - extracted) {
            fail(kOwnFailure, kRefusedEntry, index > kMaxEntries ? "archive refused: too many entries" : tooLarge);
            break;
        }
        // name has no leading '/' and no "..", so the joined path stays under the canonical
        // target.
        fs::path const fullPath = target / name;
        archive_entry_set_pathname_utf8(entry, fullPath.c_str());
        // Set-user-ID, set-group-ID and world-write bits are stripped from every entry.
        mode_t perm = archive_entry_perm(entry) & ~(S_ISUID | S_ISGID | S_IWOTH);
        if (archive_entry_filetype(entry) == AE_IFDIR)
            perm |= S_IRWXU; // the installer must be able to enter, list and clean up every folder
        archive_entry_set_perm(entry, perm);
        report(index, 0, 0, fullPath.string());

        // Recorded before the header is written, so that a folder or file this entry makes is
        // removed if the extraction later fails; paths that existed before are not recorded.
        for (fs::path const& folder : missingFolders(target, fullPath))
            created.push_back(folder);
        if (!fs::exists(fs::symlink_status(fullPath, error)))
            created.push_back(fullPath);
        int const written = archive_write_header(disk.get(), entry);
        if (written < ARCHIVE_OK)
            fail(written, 0, errorText(disk.get()));
        std::uint64_t extent = 0; // the end of the furthest block written to this entry
        // Data is copied even after a warning; an entry whose header size is 0 has no data read.
        if (written >= ARCHIVE_WARN && size > 0) {
            void const* block = nullptr;
            std::size_t blockSize = 0;
            la_int64_t offset = 0;
            for (;;) {
                int const read = archive_read_data_block(reader, &block, &blockSize, &offset);
                if (read == ARCHIVE_EOF) {
                    report(index, 0, std::uint64_t(size), fullPath.string());
                    break;
                }
                if (read < ARCHIVE_OK) {
                    fail(read, 0, errorText(reader));
                    break;
                }
                // extent is the furthest byte reached, counted by offset: a 4 KiB block at offset
                // 1 MiB counts as 1 MiB + 4 KiB even with nothing written before it.
                extent = std::max(extent, std::uint64_t(std::max<la_int64_t>(offset, 0)) + blockSize);
                // Going past the allowance stops the whole extraction, not just this entry.
                if (extent > allowance - extracted) {
                    fail(kOwnFailure, kRefusedEntry, tooLarge);
                    stopped = true;
                    break;
                }
                report(index, blockSize, std::uint64_t(size), fullPath.string());
                la_ssize_t const put = archive_write_data_block(disk.get(), block, blockSize, offset);
                if (put < ARCHIVE_OK) {
                    fail(int(put), 0, errorText(disk.get()));
                    break;
                }
            }
        }
        // An entry counts at least its header size, even when fewer bytes arrived.
        extracted += std::max(extent, std::uint64_t(size));
        int const finished = archive_write_finish_entry(disk.get());
        if (finished < ARCHIVE_OK)
            fail(finished, 0, errorText(disk.get()));
        // Written links are kept for the check made after all entries are in place.
        if (written >= ARCHIVE_WARN && archive_entry_filetype(entry) == AE_IFLNK)
            extractedLinks.push_back(fullPath);
        report(index, std::uint64_t(size), std::uint64_t(size), fullPath.string());
    }
    // A positive status other than end of archive counts as ARCHIVE_FATAL.
    if (header != ARCHIVE_OK && header != ARCHIVE_EOF) // a damaged or truncated archive
        fail(header < ARCHIVE_OK ? header : ARCHIVE_FATAL, 0, errorText(reader));

    // Links checked once more as the disk resolves them now that every entry is in place: an
    // earlier link can make a later one lead outside.
    for (fs::path const& link : extractedLinks) {
        // weakly_canonical follows the links now on disk. A link that resolves outside the target,
        // or that cannot be resolved, is removed and refused.
        fs::path const resolved = fs::weakly_canonical(link, error);
        if (error || !(resolved == target || isWithin(resolved, target))) {
            fs::remove(link, error);
            refuse(link.lexically_relative(target).string(), Refusal::LinkOutside);
        }
    }

    // The close status joins the result, and finish removes what was made if anything failed.
    return finish(archive_write_close(disk.get()));
}

int Archiver::archiveDirectory(std::wstring const& folder, std::wstring const& archivePath,
                               bool gzip, ArchiveProgress progress)
{
    Utf8ThreadLocale const utf8;
    std::error_code error;
    // Every path under the folder is listed recursively before anything is written; an unlistable
    // or non-UTF-8 path fails at once.
    std::vector<std::wstring> const paths = Impl::list_t<fs::recursive_directory_iterator>(folder, error);
    if (error)
        return setLastResult(kOwnFailure, error.value(), error.message());

    Writer writer(archive_write_new());
    if (!writer)
        return ARCHIVE_FAILED;
    // GNU tar format, gzip-compressed when asked, written straight to archivePath.
    int status = archive_write_set_format_gnutar(writer.get());
    if (status >= ARCHIVE_OK && gzip)
        status = archive_write_add_filter_gzip(writer.get());
    if (status >= ARCHIVE_OK)
        status = archive_write_open_filename_w(writer.get(), archivePath.c_str());
    if (status < ARCHIVE_OK)
        return setLastResult(status, 0, errorText(writer.get()));

    // A trailing separator is dropped: "/data/charts/" gives base "/data/charts", so
    // "/data/charts/a/b" is named "a/b".
    fs::path base = fs::path(toUtf8(folder)).lexically_normal();
    if (!base.has_filename() && base.has_parent_path())
        base = base.parent_path();

    std::uint64_t const count = paths.size();
    std::uint64_t index = 0;
    for (std::wstring const& widePath : paths) {
        fs::path const path(toUtf8(widePath));
        // status follows links to their target, while symlink_status looks at the link itself; a
        // link is archived as a link even when it leads to a file or folder.
        fs::file_status const followed = fs::status(path, error);
        bool const isLink = fs::is_symlink(fs::symlink_status(path, error));
        bool const isFile = fs::is_regular_file(followed);
        bool const isFolder = fs::is_directory(followed);
        // Pipes, sockets and devices are left out and not counted in index, so index may end below
        // count.
        if (!isFile && !isFolder && !isLink)
            continue;
        ++index;
        std::uintmax_t size = 0;
        if (isFile && !isLink) {
            size = fs::file_size(path, error);
            if (error) {
                status = setLastResult(kOwnFailure, error.value(), error.message());
                break;
            }
        }
        std::string const fullPath = path.string();
        // Relative to base, with '/' separators.
        std::string const name = path.lexically_relative(base).generic_string();

        Entry entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.c_str());
        if (isLink) {
            // Relative to the link's own folder, so that the extracted link leads to the same file.
            fs::path const resolved = fs::weakly_canonical(path, error);
            fs::path const linkFolder = fs::weakly_canonical(path.parent_path(), error);
            // The target is the resolved path relative to the link's resolved folder: a link in
            // "/data/charts/a" to "/data/charts/x" is stored as "../x".
            std::string const target = resolved.lexically_relative(linkFolder).generic_string();
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_symlink_utf8(entry.get(), target.c_str());
            archive_entry_set_perm(entry.get(), 0777);
        } else {
            archive_entry_set_filetype(entry.get(), isFile ? AE_IFREG : AE_IFDIR);
            if (isFile)
                archive_entry_set_size(entry.get(), la_int64_t(size));
            // Only the permission bits of the followed file are kept, not its type bits.
            archive_entry_set_perm(entry.get(), mode_t(followed.permissions()) & 07777);
        }

        int const written = archive_write_header(writer.get(), entry.get());
        if (written < ARCHIVE_OK) {
            status = setLastResult(written, 0, errorText(writer.get()));
            break;
        }
        // Links and folders carry no data.
        if (!isFile || isLink)
            continue;

        // Swapped for a pipe since it was listed, it would hold the archive in its open: read as
        // every file is.
        QFile file;
        // Opened anew by path, with Root as its origin.
        if (velmora::ecs::openForReading(QString::fromStdString(fullPath), file, velmora::ecs::FileOrigin::Root,
                                         velmora::ecs::kNoSizeCap)
            != velmora::ecs::ReadFailure::None) {
            status = setLastResult(kOwnFailure, kIoError, "cant read file " + fullPath);
            break;
        }
        // Exactly the size in the header, even when the file changes meanwhile.
        std::vector<char> block(kBlockSize);
        std::uintmax_t remaining = size;
        // Exactly the header's size is copied, in blocks of at most kBlockSize; a short read fails
        // the archive.
        while (remaining > 0 && status >= ARCHIVE_OK) {
            std::size_t const wanted = std::size_t(std::min<std::uintmax_t>(remaining, kBlockSize));
            qint64 const got = file.read(block.data(), qint64(wanted));
            if (got != qint64(wanted)) {
                status = setLastResult(kOwnFailure, kIoError, "cant read file " + fullPath);
            } else if (archive_write_data(writer.get(), block.data(), std::size_t(got)) != la_ssize_t(got)) {
                status = setLastResult(kOwnFailure, kIoError, "cant write data to archive");
            } else {
                remaining -= got;
                if (progress)
                    progress(index, count, got, size, name);
            }
        }
        if (status < ARCHIVE_OK)
            break;
    }

    // A failed close is a failed archive: a full medium must never pass for a good backup.
    int const closed = archive_write_close(writer.get());
    // A close failure replaces only a status that was still good.
    if (closed < ARCHIVE_OK && status >= ARCHIVE_OK)
        status = setLastResult(closed, 0, errorText(writer.get()));
    writer.reset();
    // Any status but ARCHIVE_OK, warnings included, deletes the partial archive.
    if (status != ARCHIVE_OK)
        fs::remove(fs::path(toUtf8(archivePath)), error);
    return status;
}
