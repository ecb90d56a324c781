#pragma once
// Reading the bridge's own files below the root, among them the small JSON files of an installation
// (connection details, listener options, built-in defaults). A missing or unreadable file reads as
// empty; a file that is there but refused or holds no JSON object also reads as empty, and says so
// in the log, so that a damaged file is never taken for an absent one without a trace.

#include "GuardedPaths.h"

#include <QJsonObject>
#include <QString>

namespace velmora::ecs {

// One of the bridge's own files, read whole as every file is (readWholeFile, GuardedPaths.h): None
// and its bytes, or why not. A file that is there and refused (no regular file, larger than
// `maxSize`, unreadable) is named in the log; the caller treats it as a damaged one.
ReadFailure readRootFile(QString const& path, qint64 maxSize, QByteArray& bytes);

// The file's top-level object; empty when the file is missing, unreadable or no JSON object.
QJsonObject readJsonObjectFile(QString const& path);

} // namespace velmora::ecs
