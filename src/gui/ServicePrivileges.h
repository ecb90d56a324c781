#pragma once
// Service privileges: a time-limited maintenance mode in which the service pages' controls are
// enabled. Granted only after the access password was checked here; withdrawn by the operator
// at any time or by itself when the countdown, shown as a permanent message, runs out.
// GUI thread only.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace velmora::ecs::gui {

class PasswordController;

class ServicePrivileges : public QObject {
    Q_OBJECT
public:
    // Key of the permanent message.
    static QString const kMessageKey;
    static int const kCountdownMinutes = 10;
    static int const kStepMs = 60000;

    struct Messages {
        std::function<void(QString const& key, QString const& text)> add;
        std::function<void(QString const& key)> remove;
    };

    ServicePrivileges(Messages messages, QObject* parent);

    // With a countdown the privileges expire; without one they last until withdrawn.
    void enableCountdown();

    bool isEnabled() const { return m_enabled; }
    // Grants the privileges when `password` is the access password; false otherwise.
    bool grant(PasswordController& passwords, QString const& password);
    // Withdraws the privileges; announced also when they were not granted.
    void withdraw();

    // The countdown timer, or null without a countdown.
    QTimer const* privilegesTimer() const { return m_timer.get(); }
    int minutesLeft() const { return m_minutesLeft; }

signals:
    void enabledChanged();

private:
    void enable();
    void onServicePrivilegesTick();
    void showCountdown();

    Messages m_messages;
    std::unique_ptr<QTimer> m_timer;
    bool m_enabled = false;
    int m_minutesLeft = 0;
};

} // namespace velmora::ecs::gui
