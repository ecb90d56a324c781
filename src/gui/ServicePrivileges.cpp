/*
 * Grants the maintenance mode after a successful password check and withdraws it on request, or
 * when the optional countdown reaches zero. The state is shown through the injected add and remove
 * callbacks under one message key.
 */
#include "ServicePrivileges.h"

#include "PasswordController.h"
#include "core/Log.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const ServicePrivileges::kMessageKey = QStringLiteral("Service privileges");

ServicePrivileges::ServicePrivileges(Messages messages, QObject* parent)
    : QObject(parent), m_messages(std::move(messages))
{
}

void ServicePrivileges::enableCountdown()
{
    // A second call keeps the existing timer. The timer only takes effect if it exists before the
    // privileges are enabled.
    if (m_timer)
        return;
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(kStepMs);
    connect(m_timer.get(), &QTimer::timeout, this, &ServicePrivileges::onServicePrivilegesTick);
}

bool ServicePrivileges::grant(PasswordController& passwords, QString const& password)
{
    if (passwords.passwordCheck(PasswordController::kPasswordFileName, password) != 1) {
        ECS_LOG(WARNING) << "Service privileges refused: the password was not accepted";
        return false;
    }
    enable();
    return true;
}

void ServicePrivileges::enable()
{
    // Granting again while enabled neither restarts the countdown nor repeats the message.
    if (m_enabled)
        return;
    m_enabled = true;
    emit enabledChanged();
    if (m_timer) {
        m_minutesLeft = kCountdownMinutes;
        showCountdown();
        m_timer->start();
    } else {
        m_messages.add(kMessageKey, tr("Service privileges are granted"));
    }
}

void ServicePrivileges::withdraw()
{
    if (m_timer)
        m_timer->stop();
    // The message is removed only when it was shown.
    if (m_enabled)
        m_messages.remove(kMessageKey);
    m_enabled = false;
    emit enabledChanged();
}

void ServicePrivileges::onServicePrivilegesTick()
{
    // Each minute's tick replaces the message with the current count and then lowers it by one;
    // the tick that finds zero withdraws the privileges.
    if (m_minutesLeft == 0) {
        withdraw();
        return;
    }
    m_messages.remove(kMessageKey);
    showCountdown();
    --m_minutesLeft;
    // start() on the running timer restarts its full interval.
    m_timer->start();
}

void ServicePrivileges::showCountdown()
{
    m_messages.add(kMessageKey, tr("Service privileges are granted for %1 minutes").arg(m_minutesLeft));
}

} // namespace velmora::ecs::gui
