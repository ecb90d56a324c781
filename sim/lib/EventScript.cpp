/*
 * Reads a script of timed events and posts them through the dispatcher. load reads the file with a
 * size cap and hands its text to parse. parse turns each non-blank, non-comment line into a
 * ScriptedEvent and collects per-line errors without stopping, so one script can hold both events
 * and errors. schedule arms one single-shot Qt timer per event, which needs a running Qt event
 * loop to fire.
 */
#include "EventScript.h"

#include "EventPayloads.h"
#include "GuardedPaths.h"
#include "SimEventDispatcher.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <cmath>

namespace sim {

namespace {
// Far more than a week of scripted events takes.
constexpr qint64 kMaxScriptBytes = 16 << 20;
} // namespace

// For example, "1.5" gives 1500 and "0.0004" rounds to 0. Negative values or values above
// kMaxSeconds give no result.
std::optional<int> EventScript::toMilliseconds(QString const& seconds)
{
    bool ok = false;
    double const value = seconds.toDouble(&ok);
    // Written so that NaN fails too.
    if (!ok || !(value >= 0.0 && value <= kMaxSeconds))
        return std::nullopt;
    return static_cast<int>(std::lround(value * 1000.0));
}

EventScript EventScript::parse(QString const& text, QString const& fileName)
{
    EventScript script;
    QStringList const lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString const line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        auto const fail = [&](QString const& reason) {
            // Line numbers are one-based and count blank and comment lines, so they match the
            // file.
            script.errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(reason);
        };
        // Time, id, source and type; the payload is the rest of the line.
        static QRegularExpression const pattern(
            QStringLiteral("^(\\S+)\\s+(\\S+)\\s+(\\S+)(?:\\s+(\\S+)(?:\\s+(.*))?)?$"));
        // For example, "2.5 17 nav int 4" gives 2.5 seconds, id 17, source nav, type int and value
        // "4". Without a type, the payload is "none" with an empty value.
        auto const match = pattern.match(line);
        if (!match.hasMatch()) {
            fail("expected: seconds event-id source [type value]");
            continue;
        }
        bool idOk = false;
        std::optional<int> const afterMs = toMilliseconds(match.captured(1));
        int const eventId = match.captured(2).toInt(&idOk);
        // The time is checked before the id, so a line with both wrong reports only the time.
        if (!afterMs) {
            fail(QStringLiteral("bad time %1: seconds from 0 to %2").arg(match.captured(1)).arg(kMaxSeconds));
            continue;
        }
        if (!idOk) {
            fail("bad event id " + match.captured(2));
            continue;
        }
        QString const type = match.captured(4).isEmpty() ? "none" : match.captured(4);
        ScriptedEvent event;
        event.afterMs = *afterMs;
        event.eventId = eventId;
        event.source = match.captured(3).toStdString();
        QString error;
        if (!parseEventPayload(type, match.captured(5), event.payload, error)) {
            fail(error);
            continue;
        }
        script.events.push_back(std::move(event));
    }
    return script;
}

EventScript EventScript::load(QString const& fileName)
{
    // Read as the bridge reads its own files: a pipe given here would hold the start in its open.
    QByteArray bytes;
    // On failure, the script holds this single error and no events.
    if (velmora::ecs::ReadFailure const failure =
            velmora::ecs::readWholeFile(fileName, velmora::ecs::FileOrigin::Root, kMaxScriptBytes, bytes);
        failure != velmora::ecs::ReadFailure::None) {
        EventScript script;
        script.errors << QStringLiteral("%1: %2").arg(fileName, velmora::ecs::readFailureText(failure));
        return script;
    }
    return parse(QString::fromUtf8(bytes), fileName);
}

void EventScript::schedule(std::shared_ptr<SimEventDispatcher> const& dispatcher) const
{
    // A weak pointer keeps pending timers from holding the dispatcher alive; events due after it
    // is gone are dropped.
    std::weak_ptr<SimEventDispatcher> weak = dispatcher;
    for (auto const& event : events) {
        // Each delay counts from this call, and the lambda copies the event, payload included.
        QTimer::singleShot(event.afterMs, [weak, event] {
            auto alive = weak.lock();
            if (!alive)
                return;
            velmora::event_dispatch::EventIdentity identity;
            // Milliseconds times 1000, so the timestamp is in microseconds since the epoch.
            identity.timestamp = QDateTime::currentMSecsSinceEpoch() * 1000;
            identity.source = event.source;
            alive->send(event.eventId, event.payload, identity);
        });
    }
}

} // namespace sim
