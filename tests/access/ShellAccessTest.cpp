// The GUI shell's access operations as QML sees them: privileges cannot be granted by setting
// the flag, only with the access password; withdrawing is always possible.

#include "ChartFixture.h"
#include "LoggedTest.h"
#include "gui/MessagesModel.h"
#include "gui/PasswordController.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QThread>

#include <memory>

using velmora::ecs::gui::PasswordController;

namespace {

class ShellAccessTest : public LoggedTest {
protected:

    TestGui m_gui;
};

TEST_F(ShellAccessTest, TheFlagIsReadOnlyForQmlAndSettingItTrueGrantsNothing)
{
    // Looks the property up by name through the meta-object, the way QML binds to it; an unknown
    // name gives index -1 and an invalid QMetaProperty, which the next assertion catches before
    // isWritable is asked.
    QMetaProperty const property =
        m_gui.metaObject()->property(m_gui.metaObject()->indexOfProperty("isAdminPrivilegesEnabled"));
    ASSERT_TRUE(property.isValid());
    EXPECT_FALSE(property.isWritable());

    QSignalSpy changed(&m_gui, &TestGui::isAdminPrivilegesEnabledChanged);
    // Calls the setter by name, as QML could still do through the meta-object even though the
    // property is read-only; the shell must refuse a true value, keep the flag false, emit no
    // change and log the warning.
    QMetaObject::invokeMethod(&m_gui, "setIsAdminPrivilegesEnabled", Q_ARG(bool, true));
    EXPECT_FALSE(m_gui.isAdminPrivilegesEnabled());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "granted only with the access password"));
}

TEST_F(ShellAccessTest, WithoutAPasswordControllerNothingIsGranted)
{
    ASSERT_EQ(m_gui.passwordController, nullptr);
    // With no controller to check against, the same password that grants in the next test is
    // refused, so the flag cannot be raised at all.
    EXPECT_FALSE(m_gui.grantAdminPrivileges("Wendal=3"));
    EXPECT_FALSE(m_gui.isAdminPrivilegesEnabled());
}

TEST_F(ShellAccessTest, GrantWithThePasswordAndWithdraw)
{
    PasswordController passwords(m_dir.path(), "Wendal=3", nullptr);
    m_gui.passwordController = &passwords;
    QSignalSpy changed(&m_gui, &TestGui::isAdminPrivilegesEnabledChanged);

    bool granted = false;
    // Both calls go through invokeMethod by name, as QML would; the wrong password returns false
    // and emits nothing, which is why the spy ends with exactly two emissions, one for the grant
    // and one for the withdrawal.
    QMetaObject::invokeMethod(&m_gui, "grantAdminPrivileges", Q_RETURN_ARG(bool, granted),
                              Q_ARG(QString, "wrong"));
    EXPECT_FALSE(granted);
    QMetaObject::invokeMethod(&m_gui, "grantAdminPrivileges", Q_RETURN_ARG(bool, granted),
                              Q_ARG(QString, "Wendal=3"));
    EXPECT_TRUE(granted);
    EXPECT_TRUE(m_gui.isAdminPrivilegesEnabled());
    // A shell without the countdown grants until withdrawn.
    EXPECT_EQ(m_gui.permanentMessages().value("Service privileges"), "Service privileges are granted");

    // Withdrawing needs no password: setting false by name is accepted, clears the flag and
    // removes the permanent message that the grant added.
    QMetaObject::invokeMethod(&m_gui, "setIsAdminPrivilegesEnabled", Q_ARG(bool, false));
    EXPECT_FALSE(m_gui.isAdminPrivilegesEnabled());
    EXPECT_FALSE(m_gui.permanentMessages().contains("Service privileges"));
    EXPECT_EQ(changed.count(), 2);
    m_gui.passwordController = nullptr;
}

} // namespace

namespace {

using ShellMessagesTest = ShellAccessTest;

// The dispatcher's thread posts messages through the shell: they reach the model on the GUI thread.
TEST_F(ShellMessagesTest, MessagesFromAnotherThreadReachTheModelOnTheGuiThread)
{
    ASSERT_NE(m_gui.messagesModel, nullptr);
    QSignalSpy shown(m_gui.messagesModel, &velmora::ecs::gui::MessagesModel::showMessage);
    // The lambda runs on a new thread, so the shell has to hand both calls over to the GUI thread;
    // their effects show only once this thread's event loop runs, hence waitFor rather than
    // immediate checks.
    std::unique_ptr<QThread> worker(QThread::create([this] {
        m_gui.addMessage("Position lost", 30);
        m_gui.addPermanentMessage("fixScale", "Fixed scale");
    }));
    worker->start();
    // Waits up to ten seconds for the worker to finish; by then the calls have been posted but
    // need not yet have reached the model.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(testsupport::waitFor([&] { return shown.count() == 1; }, "message shown"));
    EXPECT_EQ(shown.at(0).at(0).toString(), "Position lost");
    EXPECT_TRUE(testsupport::waitFor([&] { return m_gui.permanentMessages().contains("fixScale"); },
                                     "permanent message"));
    // One transient message was shown; the permanent message is kept apart and does not add to
    // this count.
    EXPECT_EQ(m_gui.messagesModel->messageCount(), 1);
    // Called on the test thread, which is the GUI thread here, so the model's permanent list is
    // empty at once without waiting.
    m_gui.removePermanentMessage("fixScale");
    EXPECT_TRUE(m_gui.messagesModel->permanentMessagesList().isEmpty());
}

} // namespace
