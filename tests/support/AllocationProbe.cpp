/*
 * Records the size of the largest single allocation since the last reset, by installing sanitizer
 * malloc hooks when built with AddressSanitizer. Without it, available() is false and
 * largestSinceReset() stays 0.
 */
#include "AllocationProbe.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ECS_ALLOCATION_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ECS_ALLOCATION_HOOK 1
#endif
#endif

#ifdef ECS_ALLOCATION_HOOK
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(void const volatile*, std::size_t),
                                                         void (*onFree)(void const volatile*));
#endif

namespace {

std::atomic<std::size_t> s_largest{0};

[[maybe_unused]] void onMalloc(void const volatile*, std::size_t size)
{
    std::size_t seen = s_largest.load(std::memory_order_relaxed);
    // Raises the maximum without a lock: a failed exchange reloads seen, and the loop stops once
    // size is no larger than it.
    while (size > seen && !s_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

[[maybe_unused]] void onFree(void const volatile*) {}

} // namespace

namespace allocationprobe {

bool available()
{
#ifdef ECS_ALLOCATION_HOOK
    return true;
#else
    return false;
#endif
}

void reset()
{
#ifdef ECS_ALLOCATION_HOOK
    // The static local installs the hooks only once, on the first reset.
    static bool const installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    (void)installed;
#endif
    s_largest.store(0);
}

std::size_t largestSinceReset()
{
    return s_largest.load();
}

} // namespace allocationprobe
