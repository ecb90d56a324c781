#pragma once
// Paths that come from stored lists or point at removable media are taken only where they belong:
// a file named in a list must resolve into its own folder, an export must not pass through a
// link placed on the medium, an export never replaces a file that is already there, and only
// regular files are read, from a medium and below the root alike.
// Stateless; any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QTemporaryDir;

namespace velmora::ecs {

// The path with every link resolved, also where its last parts do not exist (yet); empty for a
// relative path, a path with "." or ".." parts, or one that passes through a broken link.
QString resolvedPath(QString const& path);

// Whether `path` resolves to an entry below `folder` (both resolved as above).
bool liesInside(QString const& path, QString const& folder);

// Whether `path` lies below `root` with no link among the parts below the root: the folders
// between them and the last part itself when it exists. The root itself may be a link.
bool isLinkFreeBelow(QString const& root, QString const& path);

// Why a file was not opened for reading.
enum class ReadFailure { None, Missing, Link, NotRegularFile, TooLarge, Unreadable };

// Where a file to be read lies: on a removable medium, where a link as its last part is refused,
// or among the bridge's own files below the root, where an installation may have placed one.
enum class FileOrigin { Medium, Root };

// No cap on a file's size: for a reader that streams it and bounds what it takes itself.
inline constexpr qint64 kNoSizeCap = -1;

// The one way to open a file for reading, into `file` (not open yet): the entry is looked at
// first, and only a regular file (of a medium: not through a link) is opened at all, without
// waiting; what was opened must still be that file. A named pipe would hold the reader in the
// kernel's open until someone writes to it, and a device may do anything on its open and reads
// without end while its size reads 0. A file larger than `maxSize` bytes is refused on its real
// size. The folders on the way are the caller's to check.
ReadFailure openForReading(QString const& path, QFile& file, FileOrigin origin, qint64 maxSize);
// What a line naming the file says after its name: "missing", "a link, not read", …
QString readFailureText(ReadFailure failure);

// The whole of a file, opened as openForReading does: None and its bytes, or why not (no bytes).
// A file that is there and refused is the caller's to name in its log and to treat as a damaged
// one: the module's readers of the bridge's own files do both through readRootFile (JsonFile.h).
ReadFailure readWholeFile(QString const& path, FileOrigin origin, qint64 maxSize, QByteArray& bytes);
// Copies the file at `source`, opened as openForReading does (streamed: no cap), into a new file
// at `target`, never replacing an entry there. False when the source was refused or could not be
// read (why in `refused`, when given), or the copy was not written whole; a partial copy is removed.
bool copyFileAsRead(QString const& source, FileOrigin origin, QString const& target, ReadFailure* refused = nullptr);

// A path on the removable media as the officer sees it: below the media root ("usb0",
// "usb0/charts/CELL.000"); a path elsewhere by its last part. Never a machine path.
QString shownMediaPath(QString const& path);

// `fileName` in `folder`, or the first of "<stem>_2.<suffix>", "<stem>_3.<suffix>", … that names
// nothing there (no file, folder or link).
QString freeFilePath(QString const& folder, QString const& fileName);

// Moves `source` into `folder` under `fileName`, numbered as freeFilePath does when the name is
// taken, without ever replacing an entry. The path written, or empty when the move failed.
QString moveToFreeName(QString const& source, QString const& folder, QString const& fileName);

// The one way to write onto a medium. The files are written into a fresh private folder that the
// writer makes in the destination folder (the medium itself or a folder below it, reached without
// following a link), and each then gets its name there by moveToFreeName: nothing is written
// through a link put on the medium, and nothing is replaced. Whatever was not placed goes with the
// writer. The medium is one that ecsUtils::listedMedium accepted. Any thread; one owner at a time.
//
// A medium with no room left is the one failure the officer can mend himself, so the writer says
// when it was the reason, whoever wrote into its folder.
class MediumWriter {
public:
    // `folder` is `medium` or lies below it; its missing folders are made one level at a time.
    MediumWriter(QString const& medium, QString const& folder);
    explicit MediumWriter(QString const& medium) : MediumWriter(medium, medium) {}
    ~MediumWriter();
    MediumWriter(MediumWriter const&) = delete;
    MediumWriter& operator=(MediumWriter const&) = delete;

    // False when the folders could not be made or reached without a link; failure() says why.
    bool isReady() const { return m_staging != nullptr; }
    QString const& failure() const { return m_failure; }
    QString const& folder() const { return m_folder; }
    // Where files are written before they are placed, and where the file `fileName` goes.
    QString stagingFolder() const;
    QString stagingPath(QString const& fileName) const;

    // Gives the written file `fileName` a free name in the folder: its path there, or empty.
    QString place(QString const& fileName);
    // Places every file written into the staging folder (links and folders stay behind), in
    // name order; false when there was none or one could not be placed.
    bool placeAll();
    // The names of the files placed, in the order placed: what the officer is told.
    QStringList const& placedNames() const { return m_placed; }

    // After a write failed, here or in the staging folder by whoever was handed it: whether the
    // medium had no room for it. Either one of the writer's own calls failed with ENOSPC or
    // EDQUOT, or the medium's file system has no free block or file entry left.
    bool isFull() const;
    // Whether the failure has a reason the officer can mend himself: the medium is full, it is
    // read-only (a call failed with EROFS, or it is mounted so), or it is no longer there (taken
    // out after it was chosen).
    bool hasReason() const;
    bool isReadOnly() const;
    bool isGone() const;
    // What the officer reads of a failed write: `failure`, followed by "The medium is full:
    // <names> not written", "The medium is read-only: …" or "The medium is no longer there: …" as
    // hasReason() tells. Without names, those of the files left in the staging folder, and with
    // none there "…: nothing written".
    QString explained(QString const& failure, QStringList const& notWritten = {}) const;
    // `failure` followed by "The medium is no longer there: …", for a medium that went before a
    // writer was made for it (one chosen in a dialog and no longer listed).
    static QString notThere(QString const& failure, QStringList const& notWritten = {});

private:
    QString m_medium;
    QString m_folder;
    QString m_failure;
    int m_error = 0; // of the writer's own last failed call on the medium
    std::unique_ptr<QTemporaryDir> m_staging;
    QStringList m_placed;
};

} // namespace velmora::ecs
