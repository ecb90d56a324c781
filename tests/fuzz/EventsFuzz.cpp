// The simulated bridge's events file (ecs-host --events).

#include "FuzzSupport.h"

#include "EventScript.h"

#include <cstdlib>

// Any bytes, valid UTF-8 or not, are parsed as an events file; whatever the text says, parse must
// leave every event's afterMs at zero or more.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<int>(size));
    sim::EventScript const script = sim::EventScript::parse(text, "events.txt");
    for (sim::ScriptedEvent const& event : script.events) {
        if (event.afterMs < 0)
            std::abort();
    }
    return 0;
}
