#pragma once
// Replays a capture of NMEA 0183 text instead of sailing the simulated ship: one sentence a line
// (CR LF accepted; blank lines and lines starting with '#' ignored; a leading tag block "\...\"
// skipped), delivered at a steady rate kept by the clock, each datum from the configured stand-in sensor of its
// kind. A sentence without a checksum goes out unchecked, one with a wrong checksum goes out
// flagged as failed (the module decides); a line that is no sentence, has too few fields or holds
// impossible values is rejected, counted and logged once per kind. GUI thread.

#include "SimEventDispatcher.h"
#include "SimSensorManager.h"

#include <velmora/sensors/SensorRecords.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

// One line decoded: the data it carries, from a sensor of that type; or why it was rejected.
struct DecodedLine {
    bool ignored = false;                   // blank or a comment
    std::string rejected;                   // the kind of rejection; empty when taken
    velmora::sensors::SensorType sensorType = velmora::sensors::Position;
    std::vector<velmora::sensors::SensorDataEvent> data;
    bool checksumFailed = false;
};

DecodedLine decodeNmeaLine(std::string line);

struct NmeaCounts {
    int lines = 0;          // sentence lines read (comments and blank lines not counted)
    int delivered = 0;      // sentences whose data went out
    int rejected = 0;
    int checksumFailed = 0; // delivered, flagged as failed
    int ais = 0;            // delivered AIS sentences (VDM, VDO) with a sound or no checksum
};

class NmeaReplay : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(std::string const&)>;

    NmeaReplay(std::shared_ptr<SimEventDispatcher> dispatcher, std::shared_ptr<SimSensorManager> sensors, Log log);

    // Reads the capture; false with `error` when it cannot be read.
    bool load(QString const& path, QString& error);
    // Delivers `linesPerSecond` lines a second from now on, by the clock: each tick delivers every
    // line due by then, at most kMaxLinesPerTick, so that a busy event loop catches up without
    // being held for long at once.
    void start(double linesPerSecond);
    static constexpr int kMaxLinesPerTick = 200;
    NmeaCounts counts() const { return m_counts; }
    // Seconds from start to the last line, or to now while lines are left; 0 before start.
    double seconds() const;
    bool finished() const { return m_next >= m_lines.size(); }

    // Delivers the next line; false when none is left.
    bool deliverNext();

private:
    void tick();
    std::string sensorOf(velmora::sensors::SensorType type) const;

    std::shared_ptr<SimEventDispatcher> m_dispatcher;
    std::shared_ptr<SimSensorManager> m_sensors;
    Log m_log;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
    NmeaCounts m_counts;
    std::set<std::string> m_loggedKinds;
    QTimer m_timer;
    QElapsedTimer m_clock;           // since start
    double m_linesPerSecond = 0;
    std::int64_t m_ticked = 0;       // lines handed out by ticks since start
    std::optional<qint64> m_finishedAfterMs;
};

} // namespace sim
