/*
 * Keeps timed operator messages in arrival order and permanent messages by key for the view.
 * Adding a timed message shows it and starts a one-second timer whose ticks age the list and drop
 * expired entries. When the list empties, the timer stops and the tick count starts again from
 * zero. Permanent messages are kept in a map and handed to the view as a list, with a notification
 * only when that list differs.
 */
#include "MessagesModel.h"

#include <algorithm>

namespace velmora::ecs::gui {

namespace {
constexpr int kTickMs = 1000;
constexpr int kDefaultLifetime = 15;
} // namespace

MessagesModel::MessagesModel(QObject* parent) : QObject(parent), m_timer(this)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &MessagesModel::checkMessageTimeout);
}

void MessagesModel::addMessage(QString const& message, int live_time_seconds)
{
    // The message records the current tick, so its age is counted in ticks of the running timer.
    m_messages.push_back({message, m_tick, live_time_seconds});
    emit showMessage(m_messages.back().text);
    // A running timer keeps its phase: restarting it on every message would hold the ticks back
    // for as long as messages keep arriving less than a second apart.
    if (!m_timer.isActive())
        m_timer.start();
}

void MessagesModel::addMessage(QString const& message)
{
    addMessage(message, kDefaultLifetime);
}

void MessagesModel::checkMessageTimeout()
{
    ++m_tick;
    auto const expired = [this](ShowingMessage const& m) {
        // A negative lifetime goes on the next tick. Example: a message added at tick 3 with the
        // default 15 s stays while its age is below 15 and is dropped at tick 18. A lifetime of 0
        // goes at the first tick.
        return m.lifetime < 0 || m_tick - m.added >= static_cast<std::uint64_t>(m.lifetime);
    };
    auto const end = std::remove_if(m_messages.begin(), m_messages.end(), expired);
    bool const removed = end != m_messages.end();
    m_messages.erase(end, m_messages.end());
    if (removed)
        messagesChanged();
    if (!m_messages.empty())
        emit messageTimeChanged(static_cast<int>(m_tick - m_messages.back().added));
}

void MessagesModel::messagesChanged()
{
    if (!m_messages.empty()) {
        emit showMessage(m_messages.back().text);
        return;
    }
    // With no message left no tick is needed, and resetting the count cannot shorten anything
    // because no message holds an older tick.
    emit showMessage(QString());
    m_timer.stop();
    m_tick = 0;
}

void MessagesModel::removeNewestMessage()
{
    if (m_messages.empty())
        return;
    m_messages.pop_back();
    messagesChanged();
}

void MessagesModel::addPermanentMessage(QString const& key, QString const& message)
{
    // An existing key has its text replaced; the list follows the map's key order.
    m_permanent.insert(key, message);
    refreshPermanentList();
}

void MessagesModel::removePermanentMessage(QString const& key)
{
    m_permanent.remove(key);
    refreshPermanentList();
}

void MessagesModel::refreshPermanentList()
{
    setPermanentMessagesList(m_permanent.values());
}

void MessagesModel::setPermanentMessagesList(QStringList const& list)
{
    // Skipping an identical list keeps the view from being told of a change that did not happen.
    if (list == m_permanentMessagesList)
        return;
    m_permanentMessagesList = list;
    emit permanentMessagesListChanged();
}

} // namespace velmora::ecs::gui
