#include "EventProcessorEcs.h"

#include <algorithm>
#include <array>

bool EventProcessorEcs::isEventAcceptable(int eventId) const
{
    // 61 and 66: the role changes of the bridge and the data types the master supplies. 65: a
    // person overboard raised or ended on another workstation shows on every bridge display.
    static std::array<int, 33> const accepted{6,  7,  8,  9,  14, 19, 11, 12, 22, 20, 13,
                                              23, 24, 46, 36, 37, 47, 52, 53, 56, 55, 57,
                                              59, 60, 17, 70, 39, 73, 75, 18, 61, 66, 65};
    return std::find(accepted.begin(), accepted.end(), eventId) != accepted.end();
}
