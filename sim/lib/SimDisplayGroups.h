#pragma once
// The stand-in engine's display groups: every viewing-group and text-group key the module's
// label table knows, in the engine's three trees, in this order:
//   0 "viewing_groups" (the dialog's "Standard"): the groups 10000, 31010 (with 31011 and
//     31012) and 33010 first, then the viewing groups from 10000 to 29999 and the depth
//     contours with their labels (33020 to 33022); all shown.
//   1 "other_groups" ("Other"): 27070 (shown), 27080 and 31030 first, then every other viewing
//     group; hidden.
//   2 "texts" ("Text"): texts 11 (shown), 23 and 50 first, then every other text group; shown.
// Within a tree a five-digit group whose number ends in 000 holds the groups of its thousand
// that follow it (33000 holds 33010 to 33060). The labels are the engine's own short codes
// ("VG 33010", "TX 24"); the first groups keep the names they had before.

#include <velmora/sdk/ISdk.h>

#include <QStringList>

#include <vector>

namespace sim {

// The text-group keys, then the viewing-group keys, each in ascending order.
QStringList displayGroupKeys();
std::vector<DisplayGroupsTree> standInDisplayGroupsTrees();

} // namespace sim
