#pragma once
// The shore water-level data source of the simulated bridge. It listens on the dispatcher for
// the module's requests (events 1 to 4) and answers through it (events 6 to 10), on the
// dispatcher's thread. A few gauge posts stand along the sample chart's fairway, each with a
// day of readings ending at the current hour.

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/waterposts/WaterpostsRecords.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class SimEventDispatcher;

class SimWaterLevelSource : public velmora::event_dispatch::IEventHandler {
public:
    static constexpr char kSource[] = "waterlevels";
    // How the source answers a connect or start request.
    enum class Fault { None, RefuseCredentials, TimeOut };

    explicit SimWaterLevelSource(std::weak_ptr<SimEventDispatcher> dispatcher);

    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override;
    bool isEventAcceptable(int eventId) const override;

    void setFault(Fault fault);
    // The link drops: status 1 (connection broken) when connected.
    void breakConnection();
    // The network goes down (event 10 false, then the link drops) or comes back (event 10 true).
    void setNetworkAvailable(bool available);

    bool isConnected() const;
    static std::vector<WaterPost> samplePosts();
    // A day of hourly readings of a post up to `now` (seconds since the epoch), oldest first.
    static std::vector<WaterMark> sampleMarks(WaterPost const& post, std::int64_t now);

private:
    void send(int eventId, std::any const& payload) const;
    void connect(Credentials const& credentials);
    void sendStatus(Status status) const;
    void sendReadings(std::wstring const& postId) const;

    std::weak_ptr<SimEventDispatcher> m_dispatcher;
    std::vector<WaterPost> const m_posts = samplePosts();
    mutable std::mutex m_mutex;
    Credentials m_credentials{"10.0.0.100", "station", "demoWord"};
    Fault m_fault = Fault::None;
    bool m_connected = false;
    bool m_networkAvailable = true;
};

} // namespace sim
