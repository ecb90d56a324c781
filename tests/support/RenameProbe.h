#pragma once
// Records the permissions a file has at the moment it takes its name (the last step of a QSaveFile
// commit: a rename, or a link for Qt's unnamed temporary files), and makes a chosen rename or
// folder creation fail once, or every folder creation below a folder, and shows a file system as
// full. The program's own rename(), linkat(), mkdir() and statvfs() stand in front of the C
// library's and forward.

#include <QString>

namespace renameprobe {

// The mode bits of the file last renamed or linked onto target, or -1 when none was since the
// last reset.
int modeRenamedOnto(QString const& target);
// How often a file took that name (a rename or a link that succeeded) since the last reset: the
// number of completed saves of a file written through QSaveFile.
int timesRenamedOnto(QString const& target);
void reset();

// The next rename onto `target`, or the next folder creation at `folder`, fails with EIO (once);
// reset() withdraws both.
void failRenameOnto(QString const& target);
void failMkdir(QString const& folder);
// Every folder creation below `folder` fails with `error` until reset(): ENOSPC is a full medium.
void failMkdirsBelow(QString const& folder, int error);
// The file system at `folder` and below reads as having no free block left (statvfs) until
// reset(): a medium that filled up under a write that was not the reader's own.
void fillUp(QString const& folder);

} // namespace renameprobe
