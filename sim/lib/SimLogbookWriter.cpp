/*
 * Turns the bridge's sensor events and alert lists into logbook records queued on the store.
 * onEvent queues a raw-sentence record for each published sentence and folds each valid reading
 * into m_latest. When a position arrives at least 950 ms after the last track record, onEvent
 * writes a new one from m_latest. alertsChanged compares the standing alerts with m_alerts and
 * writes records only for alerts that are new, changed or gone. Both paths run under m_mutex, and
 * every record takes its time and zone offset from stamp, whose clock setClock can replace.
 */
#include "SimLogbookWriter.h"
#include "SimSiblings.h"

#include <velmora/event_dispatch/Events.h>
#include <velmora/sensors/SensorRecords.h>

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cmath>
#include <set>

namespace sim {

namespace sensors = velmora::sensors;

namespace {

// The logbook keeps speeds in metres per second; its tables multiply by 1.944 to show knots.
constexpr double kKnotsPerMetrePerSecond = 1.944;
// A position 950 ms or more after the last track record writes the next one; e.g. with the last at
// 10000 ms, a fix at 10960 ms writes and one at 10940 ms does not.
constexpr std::int64_t kTrackPeriodMs = 1000;
constexpr std::int64_t kTrackJitterMs = 50;

// Alert codes of the bridge alert management as the logbook's letters.
char priorityLetter(std::int32_t priority)
{
    // Indexed by priority 0 to 3, e.g. 2 gives 'A'; any other value gives '?'.
    static char const letters[] = {'C', 'W', 'A', 'E'}; // caution, warning, alarm, emergency
    return priority >= 0 && priority < 4 ? letters[priority] : '?';
}

// The state an alert went into as the logbook's letter. A standing alert in the normal state (a
// caution, which waits for nothing) is logged as raised: N marks an alert that ended.
char stateLetter(velmora::bam::AlertState state)
{
    switch (state) {
    case velmora::bam::ResponsibilityTransferred: return 'O';
    case velmora::bam::Acknowledged: return 'A';
    case velmora::bam::Rectified: return 'U';
    case velmora::bam::Silenced: return 'S';
    case velmora::bam::Normal:
    case velmora::bam::Unacknowledged: return 'V';
    }
    // Reached only for a state value that no case names; it is logged as raised.
    return 'V';
}

char categoryLetter(std::int32_t category)
{
    // Categories 0, 1 and 2 become 'A', 'B' and 'C'; any other value gives '?'.
    return category >= 0 && category < 3 ? char('A' + category) : '?';
}

std::string utf8(std::wstring const& text)
{
    return QString::fromStdWString(text).toStdString();
}

} // namespace

SimLogbookWriter::SimLogbookWriter(std::shared_ptr<SimLogBook> store,
                                   std::shared_ptr<sensors::ISensorManager> sensors)
    : m_store(std::move(store)), m_sensors(std::move(sensors))
{
}

std::shared_ptr<velmora::event_dispatch::ISynchronizationContext>
SimLogbookWriter::getSynchronizationContext() const
{
    return {}; // on the dispatcher's thread
}

bool SimLogbookWriter::isEventAcceptable(int eventId) const
{
    return eventId == velmora::event_dispatch::SensorDataReceived;
}

void SimLogbookWriter::setClock(std::function<std::int64_t()> clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

std::int64_t SimLogbookWriter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void SimLogbookWriter::stamp(LogRecordBase& record) const
{
    record.time = now();
    QDateTime const at = QDateTime::fromMSecsSinceEpoch(record.time);
    // Qt gives the standard offset in seconds, without daylight saving; divided by 60 the record
    // holds minutes, e.g. 7200 s gives 120.
    record.timeZoneOffset = QTimeZone::systemTimeZone().standardTimeOffset(at) / 60;
}

void SimLogbookWriter::onEvent(int eventId, velmora::event_dispatch::EventIdentity const&,
                               std::any const& payload)
{
    auto const* event = std::any_cast<sensors::SensorDataEvent>(&payload);
    if (eventId != velmora::event_dispatch::SensorDataReceived || !event || !event->data)
        return;
    sensors::SensorData const& data = *event->data;
    std::lock_guard lock(m_mutex);

    // The raw record is queued before the validity check, so a sentence is logged even when its
    // reading is invalid and leaves the track untouched.
    if (!data.sentence.empty() && event->published) {
        LogRecordRawSensorData raw;
        stamp(raw);
        raw.sensorId = event->sensorId;
        raw.dataType = std::int32_t(event->datatype);
        raw.content = data.sentence;
        if (m_sensors) {
            std::vector<sensors::SensorConfig> configs;
            m_sensors->getSensorConfigs(configs);
            // The scan has no break, so when two configs share the id the last one's name,
            // priority and active flag win; with no match or no sensor manager these fields keep
            // their defaults.
            for (sensors::SensorConfig const& config : configs) {
                if (config.id == event->sensorId) {
                    raw.sensorName = config.name;
                    raw.priority = config.priority;
                    raw.active = config.active;
                }
            }
        }
        m_store->queue(std::move(raw));
    }

    if (!data.isValid())
        return;
    // Readings other than a position only update m_latest; they reach the logbook with the next
    // track record that a position triggers.
    LogRecordTrack& t = m_latest;
    if (auto const* position = dynamic_cast<sensors::GnssLatLon const*>(&data)) {
        t.latitude = position->latitude;
        t.longitude = position->longitude;
        t.gnssMode = std::int32_t(position->modeIndicator);
        std::int64_t const time = now();
        // The ship's positions come a second apart, give or take the timers' jitter.
        if (m_lastTrack == 0 || time - m_lastTrack >= kTrackPeriodMs - kTrackJitterMs)
            writeTrackLocked(time);
    } else if (auto const* cogSog = dynamic_cast<sensors::GnssCogSog const*>(&data)) {
        t.cog = double(cogSog->cog);
        // Divided by 1.944 into the logbook's metres per second, e.g. 9.72 becomes 5.0.
        t.sog = double(cogSog->sog) / kKnotsPerMetrePerSecond;
    } else if (auto const* hdop = dynamic_cast<sensors::GnssHdop const*>(&data)) {
        t.hdop = double(hdop->hdop);
    } else if (auto const* rms = dynamic_cast<sensors::GnssDeviation const*>(&data)) {
        t.rms = double(rms->deviation);
    } else if (auto const* heading = dynamic_cast<sensors::CompassHeading const*>(&data)) {
        // A missing heading keeps the previous one rather than storing the no-course value.
        if (heading->heading != sensors::kNoCourse)
            t.hdg = heading->heading;
    } else if (auto const* stw = dynamic_cast<sensors::SpeedTroughWater const*>(&data)) {
        t.stw = stw->speed / kKnotsPerMetrePerSecond;
    } else if (auto const* rot = dynamic_cast<sensors::RateOfTurn const*>(&data)) {
        t.rot = rot->rate;
    } else if (auto const* depth = dynamic_cast<sensors::EchoDepth const*>(&data)) {
        // The DBT kind gives its depth in metres; every other kind gives its depth field.
        t.depth = depth->kind == sensors::EchoDepth::DBT ? depth->depthMeters : depth->depth;
    }
}

void SimLogbookWriter::writeTrackLocked(std::int64_t time)
{
    // The caller must hold m_mutex, as onEvent does. The copy gets record id 0, and its time is
    // overwritten with the caller's, so the record time and m_lastTrack equal the value the period
    // check used.
    LogRecordTrack record = m_latest;
    record.recordId = 0;
    stamp(record);
    record.time = time;
    m_lastTrack = time;
    m_store->queue(std::move(record));
}

void SimLogbookWriter::alertsChanged(std::vector<StandingAlert> const& standing)
{
    std::lock_guard lock(m_mutex);
    // The alarm takes the newest known fix, or kNoPosition in both coordinates before any position
    // has come.
    auto write = [this](std::int32_t id, Known const& alert) {
        LogRecordAlarm record;
        stamp(record);
        bool const located = m_latest.hasPosition();
        record.latitude = located ? *m_latest.latitude : LogRecordAlarm::kNoPosition;
        record.longitude = located ? *m_latest.longitude : LogRecordAlarm::kNoPosition;
        record.alertId = static_cast<std::uint16_t>(id);
        record.category = categoryLetter(alert.category);
        record.priority = priorityLetter(alert.priority);
        record.state = alert.state;
        record.text = alert.text;
        m_store->queue(std::move(record));
    };
    std::set<std::pair<std::string, std::int32_t>> present;
    for (StandingAlert const& alert : standing) {
        // Alerts are told apart by key and id together; a repeat of the same pair with the same
        // values in one call is skipped as unchanged.
        auto const key = std::make_pair(alert.key, alert.id);
        present.insert(key);
        // The text falls back to the title when empty and is converted to UTF-8 before the
        // comparison below.
        Known const now{alert.priority, alert.category, stateLetter(alert.state),
                        utf8(alert.text.empty() ? alert.title : alert.text)};
        auto const known = m_alerts.find(key);
        if (known != m_alerts.end() && known->second.priority == now.priority
            && known->second.category == now.category && known->second.state == now.state
            && known->second.text == now.text)
            continue;
        m_alerts[key] = now;
        write(alert.id, now);
    }
    // Any remembered alert missing from this call's list is written once more with state 'N' and
    // forgotten, so if it comes back it is logged as new.
    for (auto it = m_alerts.begin(); it != m_alerts.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        Known ended = it->second;
        ended.state = 'N';
        write(it->first.second, ended);
        it = m_alerts.erase(it);
    }
}

} // namespace sim
