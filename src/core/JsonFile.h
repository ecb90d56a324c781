#pragma once
// Reading the small JSON files of an installation (connection details, listener options, built-in
// defaults). A missing or unreadable file reads as empty; a file that is there but holds no JSON
// object also reads as empty, and says so in the log, so that a damaged file is never taken for an
// absent one without a trace.

#include <QJsonObject>
#include <QString>

namespace velmora::ecs {

// The file's top-level object; empty when the file is missing, unreadable or no JSON object.
QJsonObject readJsonObjectFile(QString const& path);

} // namespace velmora::ecs
