#pragma once
// Tar (optionally gzip-compressed) and zip archives over libarchive: listing, reading one file,
// extracting into a folder and packing a folder. Paths are wide strings, one code point per
// character. Every operation is synchronous and returns a status: 0 on success, libarchive's
// negative status or kOwnFailure otherwise; failures are also kept as the last result.
//
// Archives come from removable media: one named by its path is read only when it is a regular
// file, opened without following a link as its last part and without waiting (a named pipe in its
// place would hold the reader in the open for good, a device read without end); the last result
// then says why not. A caller that names the file to the officer opens it so itself and hands over
// the descriptor.
//
// Extraction writes nothing outside its target folder:
// absolute paths, "..", links leading outside (or any link, when asked), hard links and device
// nodes are refused. It has
// limits on the bytes written (also against the archive's own size) and on the entry count, and
// a failed extraction removes what it created.
//
// Threads: an object belongs to one caller at a time; there is no shared state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QFile;

// Entry index (from 1), entry count, bytes in this step, entry size, entry path (UTF-8).
using ArchiveProgress =
    std::function<void(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::string const&)>;

class Archiver {
public:
    // Why an extraction refused an entry, for whoever names it to the officer.
    enum class Refusal { None, NoPath, AbsolutePath, DotDot, HardLink, Link, LinkWithoutTarget, LinkOutside, Special };

    struct Result {
        std::int32_t status = 0;
        std::int32_t error = 0; // system error number; 0 when libarchive reported the failure
        std::string message;
        Refusal refusal = Refusal::None; // of the first refused entry
        std::string refusedEntry;        // its path in the archive (UTF-8)
    };

    // The class's own failure status, beside libarchive's -20, -25 and -30.
    static constexpr int kOwnFailure = -35;

    // Appends the paths of the regular files in the archive.
    int listArchive(std::wstring const& archivePath, std::vector<std::wstring>& entries);
    // The same from an archive file the caller has opened and checked (read from its start; the
    // descriptor stays open).
    int listArchive(int descriptor, std::vector<std::wstring>& entries);
    // Replaces data with the contents of the regular file entryPath followed by one zero byte.
    int readArchiveFile(std::wstring const& archivePath, std::wstring const& entryPath,
                        std::vector<std::uint8_t>& data);
    // Whether an extraction takes links that stay inside the target folder, or none at all.
    enum class Links { InsideOnly, Refused };
    // Unpacks the archive below targetFolder (created when missing). A refused entry fails the
    // whole archive before anything is written, each named in the last result's message (one a
    // line); a header or data error, a truncated archive, a limit reached or a failed close makes
    // the result a failure too and removes what the extraction created. Extracted folders are
    // always open to their owner.
    int extractArchive(std::wstring const& archivePath, std::wstring const& targetFolder,
                       ArchiveProgress progress, Links links = Links::InsideOnly);
    // The same from an archive file the caller has opened and checked, as listArchive takes it.
    int extractArchive(int descriptor, std::wstring const& targetFolder, ArchiveProgress progress,
                       Links links = Links::InsideOnly);
    // Writes the folder's tree as GNU tar (gzip-compressed when asked), a folder before its
    // contents, links as link entries. A failed run leaves no archive file behind.
    int archiveDirectory(std::wstring const& folder, std::wstring const& archivePath, bool gzip,
                         ArchiveProgress progress);

    Result lastResult() const { return m_lastResult; }
    int setLastResult(int status, int error, std::string const& message);

private:
    // The archive named by `archivePath` opened into `file` as above: its descriptor, or -1 with
    // the reason as the last result.
    int openArchive(std::wstring const& archivePath, QFile& file);

    Result m_lastResult;
};
