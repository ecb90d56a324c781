#pragma once
// Records the permissions a file has at the moment it takes its name (the last step of a QSaveFile
// commit: a rename, or a link for Qt's unnamed temporary files). The program's own rename() and
// linkat() stand in front of the C library's and forward.

#include <QString>

namespace renameprobe {

// The mode bits of the file last renamed or linked onto target, or -1 when none was since the
// last reset.
int modeRenamedOnto(QString const& target);
void reset();

} // namespace renameprobe
