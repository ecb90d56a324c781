// Service privileges: granted only with the access password, counted down in the permanent
// message one step per timer expiry (driven directly here), withdrawn at the end or at once.

#include "LoggedTest.h"
#include "gui/PasswordController.h"
#include "gui/ServicePrivileges.h"

#include <QMap>
#include <QSignalSpy>

using velmora::ecs::gui::PasswordController;
using velmora::ecs::gui::ServicePrivileges;

namespace {

// SetUp replaces the controller's default "Wendal=3" with "Harbour-7", so the default no longer
// grants anything. enableCountdown creates the timer that tick() drives.
class ServicePrivilegesTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        ASSERT_TRUE(m_passwords.passwordChange(".settingsHash", "Harbour-7"));
        m_privileges.enableCountdown();
    }

    // The timer must be running at a 60 s interval. Its timeout is invoked directly instead of
    // waiting a minute, and the const_cast is needed because the accessor returns a const pointer.
    void tick()
    {
        ASSERT_TRUE(m_privileges.privilegesTimer()->isActive());
        EXPECT_EQ(m_privileges.privilegesTimer()->interval(), 60000);
        QMetaObject::invokeMethod(const_cast<QTimer*>(m_privileges.privilegesTimer()), "timeout");
    }
    QString message() const { return m_messages.value("Service privileges"); }

    PasswordController m_passwords{m_dir.path(), "Wendal=3", nullptr};
    QMap<QString, QString> m_messages;
    // The two callbacks show and remove permanent messages by key, so an empty m_messages means no
    // message is shown.
    ServicePrivileges m_privileges{{[this](QString const& key, QString const& text) { m_messages[key] = text; },
                                    [this](QString const& key) { m_messages.remove(key); }},
                                   nullptr};
};

TEST_F(ServicePrivilegesTest, AWrongPasswordGrantsNothing)
{
    QSignalSpy changed(&m_privileges, &ServicePrivileges::enabledChanged);
    // "Wendal=3" was replaced in SetUp, so this grant is refused without a signal or a message.
    EXPECT_FALSE(m_privileges.grant(m_passwords, "Wendal=3"));
    EXPECT_FALSE(m_privileges.isEnabled());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "Service privileges refused"));
}

TEST_F(ServicePrivilegesTest, CountdownFromTenMinutesToTheEnd)
{
    QSignalSpy changed(&m_privileges, &ServicePrivileges::enabledChanged);
    ASSERT_TRUE(m_privileges.grant(m_passwords, "Harbour-7"));
    EXPECT_TRUE(m_privileges.isEnabled());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(message(), "Service privileges are granted for 10 minutes");

    // The message shows the counter before each step decreases it: 10 at 60 s, 9 at 120 s ... 1 at 600 s.
    for (int expected : {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) {
        tick();
        EXPECT_EQ(message(), QString("Service privileges are granted for %1 minutes").arg(expected));
        EXPECT_TRUE(m_privileges.isEnabled());
    }
    // The eleventh step ends the grant. The privileges are off, the message is removed, the timer
    // stops and enabledChanged fires a second time.
    tick();
    EXPECT_FALSE(m_privileges.isEnabled());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_FALSE(m_privileges.privilegesTimer()->isActive());
    EXPECT_EQ(changed.count(), 2);
}

// Two steps leave 8 minutes. A second grant keeps that count and sends no signal.
TEST_F(ServicePrivilegesTest, ASecondGrantNeitherRestartsNorAnnounces)
{
    ASSERT_TRUE(m_privileges.grant(m_passwords, "Harbour-7"));
    tick();
    tick();
    QSignalSpy changed(&m_privileges, &ServicePrivileges::enabledChanged);
    ASSERT_TRUE(m_privileges.grant(m_passwords, "Harbour-7"));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(m_privileges.minutesLeft(), 8);
}

TEST_F(ServicePrivilegesTest, WithdrawingIsAlwaysAllowedAndANewGrantStartsFromTen)
{
    QSignalSpy changed(&m_privileges, &ServicePrivileges::enabledChanged);
    // Withdrawing while nothing is granted is accepted and still signals once.
    m_privileges.withdraw();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_privileges.isEnabled());

    ASSERT_TRUE(m_privileges.grant(m_passwords, "Harbour-7"));
    tick();
    tick();
    m_privileges.withdraw();
    EXPECT_FALSE(m_privileges.privilegesTimer()->isActive());
    EXPECT_TRUE(m_messages.isEmpty());
    // After a withdrawal a grant starts again at 10 minutes.
    ASSERT_TRUE(m_privileges.grant(m_passwords, "Harbour-7"));
    EXPECT_EQ(message(), "Service privileges are granted for 10 minutes");
}

TEST_F(ServicePrivilegesTest, WithoutACountdownThePrivilegesLastUntilWithdrawn)
{
    // Without enableCountdown there is no timer at all, and the message names no minutes.
    ServicePrivileges plain({[this](QString const& key, QString const& text) { m_messages[key] = text; },
                             [this](QString const& key) { m_messages.remove(key); }},
                            nullptr);
    ASSERT_TRUE(plain.grant(m_passwords, "Harbour-7"));
    EXPECT_EQ(plain.privilegesTimer(), nullptr);
    EXPECT_EQ(message(), "Service privileges are granted");
    plain.withdraw();
    EXPECT_TRUE(m_messages.isEmpty());
}

} // namespace
