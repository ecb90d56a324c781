#pragma once
// Paths that come from stored lists or point at removable media are taken only where they belong:
// a file named in a list must resolve into its own folder, an export must not pass through a
// link placed on the medium, and an export never replaces a file that is already there.
// Stateless; any thread.

#include <QString>

namespace velmora::ecs {

// The path with every link resolved, also where its last parts do not exist (yet); empty for a
// relative path, a path with "." or ".." parts, or one that passes through a broken link.
QString resolvedPath(QString const& path);

// Whether `path` resolves to an entry below `folder` (both resolved as above).
bool liesInside(QString const& path, QString const& folder);

// Whether `path` lies below `root` with no link among the parts below the root: the folders
// between them and the last part itself when it exists. The root itself may be a link.
bool isLinkFreeBelow(QString const& root, QString const& path);

// `fileName` in `folder`, or the first of "<stem>_2.<suffix>", "<stem>_3.<suffix>", … that names
// nothing there (no file, folder or link).
QString freeFilePath(QString const& folder, QString const& fileName);

// Moves `source` into `folder` under `fileName`, numbered as freeFilePath does when the name is
// taken, without ever replacing an entry. The path written, or empty when the move failed.
QString moveToFreeName(QString const& source, QString const& folder, QString const& fileName);

} // namespace velmora::ecs
