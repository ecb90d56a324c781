#pragma once
// The largest single heap allocation since the last reset, seen through AddressSanitizer's
// allocation hook (available only in a build with AddressSanitizer).

#include <cstddef>

namespace allocationprobe {

// False in a build without AddressSanitizer, where nothing is seen.
bool available();
void reset();
std::size_t largestSinceReset();

} // namespace allocationprobe
