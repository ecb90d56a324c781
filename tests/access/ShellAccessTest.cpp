// The GUI shell's access operations as QML sees them: privileges cannot be granted by setting
// the flag, only with the access password; withdrawing is always possible.

#include "ChartFixture.h"
#include "LoggedTest.h"
#include "gui/PasswordController.h"

#include <QMetaProperty>
#include <QSignalSpy>

using velmora::ecs::gui::PasswordController;

namespace {

class ShellAccessTest : public LoggedTest {
protected:

    TestGui m_gui;
};

TEST_F(ShellAccessTest, TheFlagIsReadOnlyForQmlAndSettingItTrueGrantsNothing)
{
    QMetaProperty const property =
        m_gui.metaObject()->property(m_gui.metaObject()->indexOfProperty("isAdminPrivilegesEnabled"));
    ASSERT_TRUE(property.isValid());
    EXPECT_FALSE(property.isWritable());

    QSignalSpy changed(&m_gui, &TestGui::isAdminPrivilegesEnabledChanged);
    QMetaObject::invokeMethod(&m_gui, "setIsAdminPrivilegesEnabled", Q_ARG(bool, true));
    EXPECT_FALSE(m_gui.isAdminPrivilegesEnabled());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "granted only with the access password"));
}

TEST_F(ShellAccessTest, WithoutAPasswordControllerNothingIsGranted)
{
    ASSERT_EQ(m_gui.passwordController, nullptr);
    EXPECT_FALSE(m_gui.grantAdminPrivileges("Wendal=3"));
    EXPECT_FALSE(m_gui.isAdminPrivilegesEnabled());
}

TEST_F(ShellAccessTest, GrantWithThePasswordAndWithdraw)
{
    PasswordController passwords(m_dir.path(), "Wendal=3", nullptr);
    m_gui.passwordController = &passwords;
    QSignalSpy changed(&m_gui, &TestGui::isAdminPrivilegesEnabledChanged);

    bool granted = false;
    QMetaObject::invokeMethod(&m_gui, "grantAdminPrivileges", Q_RETURN_ARG(bool, granted),
                              Q_ARG(QString, "wrong"));
    EXPECT_FALSE(granted);
    QMetaObject::invokeMethod(&m_gui, "grantAdminPrivileges", Q_RETURN_ARG(bool, granted),
                              Q_ARG(QString, "Wendal=3"));
    EXPECT_TRUE(granted);
    EXPECT_TRUE(m_gui.isAdminPrivilegesEnabled());
    // A shell without the countdown grants until withdrawn.
    EXPECT_EQ(m_gui.permanentMessages().value("Service privileges"), "Service privileges are granted");

    QMetaObject::invokeMethod(&m_gui, "setIsAdminPrivilegesEnabled", Q_ARG(bool, false));
    EXPECT_FALSE(m_gui.isAdminPrivilegesEnabled());
    EXPECT_FALSE(m_gui.permanentMessages().contains("Service privileges"));
    EXPECT_EQ(changed.count(), 2);
    m_gui.passwordController = nullptr;
}

} // namespace
