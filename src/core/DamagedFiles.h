#pragma once
// A stored file that the module refuses is kept for the service engineer before a fresh one takes
// its place: beside it, under its name followed by ".damaged-" and the time (UTC).

#include "GuardedPaths.h"

#include <QString>

namespace velmora::ecs {

// Moves the entry (a file, a folder or a link) aside; the new path, or empty when it stays.
QString moveDamagedAside(QString const& path);
// Copies a readable regular file aside; the copy's path, or empty when no copy could be made. A
// file that is not regular is never opened: why it was refused goes to `refused` (when given),
// for the caller to name in its log. Writes no log line itself: the simulated bridge's stand-ins
// keep their stores aside with these functions too.
QString keepDamagedCopy(QString const& path, ReadFailure* refused = nullptr);
// Whether a file name is that of an entry kept aside.
bool isDamagedName(QString const& fileName);

} // namespace velmora::ecs
