#pragma once
// What the logbook module writes by itself: a track record once a second from own ship's sensor
// data, an alarm record for every change of an alert's state, and a raw-sentence record for every
// sentence a sensor delivers. It listens to the bridge's sensor data (event 14) and is told of
// alert changes; the records go to the store without waiting for it. Any thread.

#include "SimLogBook.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sensors/ISensorManager.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct StandingAlert;

class SimLogbookWriter : public velmora::event_dispatch::IEventHandler {
public:
    SimLogbookWriter(std::shared_ptr<SimLogBook> store,
                     std::shared_ptr<velmora::sensors::ISensorManager> sensors);

    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override;
    bool isEventAcceptable(int eventId) const override;

    // The alerts standing now: a record for each alert that came, changed its state (acknowledged,
    // silenced, transferred, rectified) or left since the last call.
    void alertsChanged(std::vector<StandingAlert> const& standing);

    // The record time of the tests (milliseconds); the system clock when unset.
    void setClock(std::function<std::int64_t()> clock);

private:
    struct Known {
        std::int32_t priority = 0;
        std::int32_t category = 0;
        char state = 0;
        std::string text;
    };
    std::int64_t now() const;
    void stamp(LogRecordBase& record) const;
    void writeTrackLocked(std::int64_t time);

    std::shared_ptr<SimLogBook> const m_store;
    std::shared_ptr<velmora::sensors::ISensorManager> const m_sensors;
    mutable std::mutex m_mutex;
    std::function<std::int64_t()> m_clock;
    LogRecordTrack m_latest; // the newest value of every track field
    std::int64_t m_lastTrack = 0;
    std::map<std::pair<std::string, std::int32_t>, Known> m_alerts;
};

} // namespace sim
