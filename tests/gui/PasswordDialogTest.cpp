// The access password dialog: the entry is checked by the password controller when the officer
// confirms it, never while typing, and applies only when it is the access password; failures and
// the wait after them are told; without the controller no entry is correct.

#include "HarnessTest.h"
#include "gui/PasswordController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

class PasswordDialogTest : public guitest::HarnessTest {
protected:
    QObject* openDialog()
    {
        QObject* dialog = create("Dialogs/PasswordDialog.qml", {{"title", "Enter password for admin privileges:"}});
        if (dialog)
            call(dialog, "open");
        return dialog;
    }
    void type(QString const& text)
    {
        for (QChar const character : text)
            QTest::keyClick(static_cast<QWindow*>(harness.view()), character.toLatin1());
    }
    static QObject* applyButton(QObject* dialog)
    {
        for (QObject* child : dialog->findChildren<QObject*>()) {
            if (child->property("text").toString() == "Apply" && child->metaObject()->indexOfSignal("clicked()") >= 0)
                return child;
        }
        return nullptr;
    }

    testsupport::TempDir m_dir;
    velmora::ecs::gui::PasswordController m_passwords{m_dir.path(), "Wendal=3", nullptr};
};

TEST_F(PasswordDialogTest, TheEntryIsCheckedOnConfirmAndAppliesOnlyWhenRight)
{
    ASSERT_TRUE(m_passwords.passwordChange(".settingsHash", "Key9"));
    qint64 nowMs = 0;
    m_passwords.setClock([&nowMs] { return nowMs; });
    harness.engine()->rootContext()->setContextProperty("PasswordController", &m_passwords);
    QObject* dialog = openDialog();
    ASSERT_TRUE(dialog);
    QObject* apply = applyButton(dialog);
    ASSERT_TRUE(apply);
    QSignalSpy applied(dialog, SIGNAL(apply()));
    QSignalSpy told(dialog, SIGNAL(showInfo(QString)));
    EXPECT_FALSE(apply->property("enabled").toBool()) << "nothing typed";

    // Typing checks nothing, so it can neither find the password nor count as failures.
    type("Key");
    EXPECT_FALSE(dialog->property("correct").toBool());
    EXPECT_TRUE(apply->property("enabled").toBool());
    QTest::keyClick(static_cast<QWindow*>(harness.view()), Qt::Key_Return);
    EXPECT_TRUE(applied.isEmpty());
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0][0].toString(), "Incorrect password!");
    EXPECT_EQ(m_passwords.secondsToWait(), 0);

    // The refused entry is emptied: what is typed next is the whole new entry.
    EXPECT_EQ(dialog->property("password").toString(), "");
    type("Key9");
    EXPECT_EQ(dialog->property("password").toString(), "Key9");
    EXPECT_FALSE(dialog->property("correct").toBool()) << "not checked before the confirmation";
    QTest::keyClick(static_cast<QWindow*>(harness.view()), Qt::Key_Return);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(dialog->property("correct").toBool());
    EXPECT_EQ(told.count(), 1);

    // After failures the dialog says how long to wait, and the right password waits too.
    for (char const* guess : {"a", "b", "c"}) {
        dialog->findChild<QObject*>("passwordEntry")->setProperty("text", guess);
        QMetaObject::invokeMethod(apply, "clicked");
    }
    EXPECT_EQ(told.last()[0].toString(), "Incorrect password!");
    dialog->findChild<QObject*>("passwordEntry")->setProperty("text", "Key9");
    QMetaObject::invokeMethod(apply, "clicked");
    EXPECT_EQ(told.last()[0].toString(), "Too many wrong passwords: try again in 1 s");
    EXPECT_EQ(applied.count(), 1);
    nowMs += 1000;
    QMetaObject::invokeMethod(apply, "clicked");
    EXPECT_EQ(applied.count(), 2);

    dialog->setProperty("visible", false);
    EXPECT_FALSE(dialog->property("correct").toBool());
    harness.engine()->rootContext()->setContextProperty("PasswordController", nullptr);
}

TEST_F(PasswordDialogTest, WithoutThePasswordControllerNoEntryIsCorrect)
{
    QObject* dialog = openDialog();
    ASSERT_TRUE(dialog);
    type("Wendal=3");
    EXPECT_FALSE(dialog->property("correct").toBool());
    EXPECT_FALSE(applyButton(dialog)->property("enabled").toBool());
}

} // namespace
