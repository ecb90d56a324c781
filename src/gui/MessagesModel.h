#pragma once
// Operator messages shown at the top right of the main scene: timed messages, of which the newest
// is shown with its age, and permanent messages, one per key, listed in key order.
// Every operation runs on the GUI thread; GuiBase hands over calls from other threads.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace velmora::ecs::gui {

struct ShowingMessage {
    QString text;
    std::uint64_t added = 0; // tick counter when the message was added
    int lifetime = 0;        // seconds
};

class MessagesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList permanentMessagesList READ permanentMessagesList WRITE setPermanentMessagesList
                   NOTIFY permanentMessagesListChanged)
public:
    explicit MessagesModel(QObject* parent = nullptr);

    QStringList permanentMessagesList() const { return m_permanentMessagesList; }
    void setPermanentMessagesList(QStringList const& list);
    QMap<QString, QString> permanentMessages() const { return m_permanent; }
    std::uint64_t tick() const { return m_tick; }
    bool isTimerActive() const { return m_timer.isActive(); }
    int messageCount() const { return static_cast<int>(m_messages.size()); }
    // One tick of the one-second timer: ages the messages and drops the expired ones.
    void checkMessageTimeout();

signals:
    void showMessage(QString message);
    void messageTimeChanged(int seconds);
    void permanentMessagesListChanged();

public slots:
    void addMessage(QString const& message, int live_time_seconds);
    void addMessage(QString const& message);
    void removeNewestMessage();
    void addPermanentMessage(QString const& key, QString const& message);
    void removePermanentMessage(QString const& key);

private:
    void messagesChanged();
    void refreshPermanentList();

    std::vector<ShowingMessage> m_messages;
    QMap<QString, QString> m_permanent;
    QStringList m_permanentMessagesList;
    QTimer m_timer;
    std::uint64_t m_tick = 0;
};

} // namespace velmora::ecs::gui
