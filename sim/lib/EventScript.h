#pragma once
// Timed events for the simulated bridge, read from a text file a person can write:
//
//   # seconds after start   event id   source   payload type   payload
//   2.5                     60         buttons  string         BRIGHT_UP
//   3                       42         routes   none
//
// The payload types and how each is written are listed in README.md (EventPayloads.h builds
// them). Blank lines and lines starting with '#' are ignored.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace sim {

class SimEventDispatcher;

struct ScriptedEvent {
    int afterMs = 0;
    int eventId = 0;
    std::string source;
    std::any payload;
};

struct EventScript {
    std::vector<ScriptedEvent> events;
    QStringList errors; // "file:line: reason" for each line that was not understood

    // The longest time a script or --quit-after may name: a week.
    static constexpr int kMaxSeconds = 7 * 24 * 3600;
    // The milliseconds of a time in seconds: a finite number from 0 to kMaxSeconds, else nothing.
    static std::optional<int> toMilliseconds(QString const& seconds);

    static EventScript parse(QString const& text, QString const& fileName);
    static EventScript load(QString const& fileName);
    // Sends each event through the dispatcher at its time, counted from now.
    void schedule(std::shared_ptr<SimEventDispatcher> const& dispatcher) const;
};

} // namespace sim
