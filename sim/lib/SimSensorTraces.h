#pragma once
// The sentence traces of the stand-in sensor manager: the sentences its simulated sensors send
// are handed to the callbacks registered for their sensor on a thread of the traces' own, as a
// formatted line, as raw bytes (with the line end the port carries) and as the sorted list of the
// latest sentence of each kind. Every member may be called from any thread.

#include <velmora/sensors/ISensorManager.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class SimSensorTraces {
public:
    SimSensorTraces();
    ~SimSensorTraces();
    SimSensorTraces(SimSensorTraces const&) = delete;
    SimSensorTraces& operator=(SimSensorTraces const&) = delete;

    void start(std::string const& sensorId, std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback);
    void stop(std::string const& sensorId, std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback);
    // A sentence of that sensor, `formatter` its kind ("GGA"); dropped unless its traces run.
    void deliver(std::string const& sensorId, std::string const& formatter, std::string const& sentence,
                 std::chrono::system_clock::time_point received = std::chrono::system_clock::now());
    // How many callbacks are registered for that sensor.
    std::size_t callbacks(std::string const& sensorId) const;
    // Returns once every sentence delivered before the call was handed on.
    void drain();

private:
    struct Sentence {
        std::string sensorId;
        std::string formatter;
        std::string text;
        std::chrono::system_clock::time_point received;
    };
    using Sorted = std::map<std::string, std::pair<std::chrono::system_clock::time_point, std::string>>;
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::multimap<std::string, std::shared_ptr<velmora::sensors::ISensorTraceCallback>> m_callbacks;
    std::map<std::string, Sorted> m_sorted; // by sensor id; only for sensors with traces running
    std::deque<Sentence> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // last: started once the members above exist
};

} // namespace sim
