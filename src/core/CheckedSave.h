#pragma once
// Every file the module keeps is replaced as a whole: the new content goes to a temporary file
// beside it, which takes the old file's place only once every byte is on the disk. A full disk, a
// file-size limit or an I/O error leaves the old file as it was.
//
// QSaveFile alone is not enough: its commit() renames a temporary file whose buffered tail could
// not be written (a failed flush on close is not reported), so a full disk would leave a truncated
// file in the old one's place while the save reports success.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace velmora::ecs {

// Why a save failed: whether the temporary file could be opened at all, and the system's reason.
struct SaveError {
    bool opened = false;
    QString reason;
};

// Replaces the file at `path` by `bytes`; false (and why in `error`, when given) when it could
// not, in which case the old file is untouched. A link at `path` is refused (the reason names it):
// a settings file is never saved through a link. Given `permissions` are set before the content is
// written, so that the file never has others.
bool saveFileChecked(QString const& path, QByteArray const& bytes, SaveError* error = nullptr,
                     QFileDevice::Permissions permissions = {});

} // namespace velmora::ecs
