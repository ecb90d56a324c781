/*
 * Simulates a shore water-level data source that sits behind an event dispatcher. onEvent takes
 * connect, start and refresh requests, and connect works out a status from the network flag, the
 * fault setting and the credentials it is given. Every reply goes out through send, which drops it
 * once the dispatcher is gone. m_mutex guards the credentials, the fault, the connection flag and
 * the network flag, because the test controls (setFault, breakConnection, setNetworkAvailable)
 * change them from outside the event path. Readings are computed anew on each request from the
 * fixed posts and the current clock.
 */
#include "SimWaterLevelSource.h"

#include "SimEventDispatcher.h"

#include <velmora/event_dispatch/Events.h>

#include <chrono>
#include <cmath>

namespace sim {

namespace ev = velmora::event_dispatch;

// The dispatcher is held weakly, so the source never keeps it alive.
SimWaterLevelSource::SimWaterLevelSource(std::weak_ptr<SimEventDispatcher> dispatcher)
    : m_dispatcher(std::move(dispatcher))
{
}

std::vector<WaterPost> SimWaterLevelSource::samplePosts()
{
    return {{L"VLM-01", L"Velmholm pier", 60.101, 4.852, 2.0},
            {L"VLM-02", L"Cable crossing", 60.065, 4.902, 1.5},
            {L"VLM-03", L"Fairway south", 60.02, 4.97, 0.8}};
}

std::vector<WaterMark> SimWaterLevelSource::sampleMarks(WaterPost const& post, std::int64_t now)
{
    // Half-daily tide of 0.6 m about a mean 1.2 m above the post's zero.
    std::int64_t const hour = 3600;
    // Rounds down to the hour, so the newest reading sits on the current hour: a now of 7250 gives
    // last = 7200.
    std::int64_t const last = now - now % hour;
    std::vector<WaterMark> marks;
    // Gives 25 readings, from 24 hours before last up to last inclusive.
    for (std::int64_t time = last - 24 * hour; time <= last; time += hour) {
        // The phase goes once around every 745 minutes (44700 s) of absolute time, so every post
        // shares one phase. For example, time 11175 is a quarter period, sin gives 1, and a post
        // with altitude 2.0 reads 3.8.
        double const phase = 2 * M_PI * double(time % (745 * 60)) / (745 * 60);
        marks.push_back({time, post.altitude + 1.2 + 0.6 * std::sin(phase)});
    }
    return marks;
}

void SimWaterLevelSource::send(int eventId, std::any const& payload) const
{
    // Once the dispatcher has been destroyed, the reply is dropped without notice.
    if (auto const dispatcher = m_dispatcher.lock()) {
        auto identity = ev::EventIdentity::empty();
        identity.source = kSource;
        dispatcher->send(eventId, payload, identity);
    }
}

void SimWaterLevelSource::sendStatus(Status status) const
{
    send(ev::WaterpostsConnectionStatus, status);
}

bool SimWaterLevelSource::isEventAcceptable(int eventId) const
{
    return eventId >= ev::WaterpostsConnect && eventId <= ev::WaterpostsRefreshPost;
}

std::shared_ptr<ev::ISynchronizationContext> SimWaterLevelSource::getSynchronizationContext() const
{
    return nullptr;
}

void SimWaterLevelSource::onEvent(int eventId, ev::EventIdentity const&, std::any const& payload)
{
    switch (eventId) {
    case ev::WaterpostsConnect:
        // A connect payload that is not Credentials marks the source disconnected and reports
        // Broken without trying to connect.
        if (auto const* credentials = std::any_cast<Credentials>(&payload)) {
            connect(*credentials);
        } else {
            {
                std::lock_guard lock(m_mutex);
                m_connected = false;
            }
            sendStatus(Status::Broken);
        }
        break;
    case ev::WaterpostsStart: {
        // Start replays the stored credentials, which are the last accepted ones or the built-in
        // defaults. They are copied under the lock, reported, then used for a fresh connect.
        Credentials credentials;
        {
            std::lock_guard lock(m_mutex);
            credentials = m_credentials;
            send(ev::WaterpostsNetworkingStatus, m_networkAvailable);
        }
        send(ev::WaterpostsCredentials, credentials);
        connect(credentials);
        break;
    }
    case ev::WaterpostsRefreshPosts:
        // While disconnected, a refresh gets no reply at all.
        if (isConnected())
            send(ev::WaterpostsPosts, m_posts);
        break;
    case ev::WaterpostsRefreshPost:
        // An unknown post id still gets a reply, with an empty list of marks.
        if (auto const* id = std::any_cast<std::wstring>(&payload); id && isConnected())
            sendReadings(*id);
        break;
    default:
        break;
    }
}

void SimWaterLevelSource::connect(Credentials const& credentials)
{
    Status status = Status::Connected;
    {
        std::lock_guard lock(m_mutex);
        // The first match wins. No network or a TimeOut fault gives Timeout before the address is
        // looked at, so an empty address with the network down still reports Timeout.
        if (!m_networkAvailable || m_fault == Fault::TimeOut)
            status = Status::Timeout;
        else if (credentials.address.trimmed().isEmpty())
            status = Status::WrongAddress;
        else if (m_fault == Fault::RefuseCredentials || credentials.login.isEmpty())
            status = Status::WrongParameters;
        // Any failure clears the connection. Only a success replaces the stored credentials, so
        // the next start reuses the last good ones.
        m_connected = status == Status::Connected;
        if (m_connected)
            m_credentials = credentials;
    }
    sendStatus(status);
}

void SimWaterLevelSource::sendReadings(std::wstring const& postId) const
{
    auto const now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    WaterMarkInfo info;
    info.postId = postId;
    info.time = static_cast<std::uint32_t>(now);
    // Scans every post. When none matches, marks stays empty.
    for (WaterPost const& post : m_posts) {
        if (post.id == postId)
            info.marks = sampleMarks(post, now);
    }
    send(ev::WaterpostsMarks, info);
}

void SimWaterLevelSource::setFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
}

void SimWaterLevelSource::breakConnection()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_connected)
            return;
        m_connected = false;
    }
    sendStatus(Status::Broken);
}

void SimWaterLevelSource::setNetworkAvailable(bool available)
{
    {
        std::lock_guard lock(m_mutex);
        m_networkAvailable = available;
    }
    // The status is sent even when unchanged. Coming back does not reconnect; a later connect or
    // start is needed for that.
    send(ev::WaterpostsNetworkingStatus, available);
    if (!available)
        breakConnection();
}

bool SimWaterLevelSource::isConnected() const
{
    std::lock_guard lock(m_mutex);
    return m_connected;
}

} // namespace sim
