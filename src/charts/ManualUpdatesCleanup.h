#pragma once
// The periodic clean-up of manual updates: every object whose last edit lies more than three
// months back is removed from the chart engine. A pass whose removals were refused is retried
// after a second, with a fresh list, until more than ten removals in all were refused.
//
// Threads: run() is the whole task of one clean-up, on a pool thread; it touches no state but its
// own and reaches the engine through the application object.

#include <cstdint>
#include <functional>
#include <memory>

class ISdkManager;

namespace velmora::ecs::gui {

class ManualUpdatesCleanup {
public:
    // Three months of 30.4375 days.
    static constexpr std::int64_t kMaxAgeMs = 7'889'400'000;
    static constexpr int kMaxRefusals = 10;
    static constexpr int kRetrySleepMs = 1000;

    // The clock, the sleep and the engine, by default the system's and App's.
    struct Services {
        std::function<std::int64_t()> nowMs;
        std::function<void(int ms)> sleepMs;
        std::function<std::shared_ptr<ISdkManager>()> sdk;
    };
    static Services defaultServices();

    // One clean-up task: passes until one removes all it should or too many were refused.
    static void run(Services const& services);

private:
    enum class Pass { Done, Retry };
    static Pass pass(Services const& services, int& refusals);
};

} // namespace velmora::ecs::gui
