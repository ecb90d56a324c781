// The access password dialog: apply only after a correct entry, checked by the password
// controller at every edit; without the controller no entry is correct.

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

TEST_F(PasswordDialogTest, ApplyOnlyWhileTheEntryIsTheStoredPassword)
{
    ASSERT_TRUE(m_passwords.passwordChange(".settingsHash", "Key9"));
    harness.engine()->rootContext()->setContextProperty("PasswordController", &m_passwords);
    QObject* dialog = openDialog();
    ASSERT_TRUE(dialog);
    QObject* apply = applyButton(dialog);
    ASSERT_TRUE(apply);
    QSignalSpy applied(dialog, SIGNAL(apply()));

    for (char const* character : {"K", "e", "y"}) {
        type(character);
        EXPECT_FALSE(dialog->property("correct").toBool());
        EXPECT_FALSE(apply->property("enabled").toBool());
    }
    QTest::keyClick(static_cast<QWindow*>(harness.view()), Qt::Key_Return);
    EXPECT_TRUE(applied.isEmpty());
    type("9");
    EXPECT_TRUE(dialog->property("correct").toBool());
    EXPECT_TRUE(apply->property("enabled").toBool());
    QTest::keyClick(static_cast<QWindow*>(harness.view()), Qt::Key_Backspace);
    EXPECT_FALSE(dialog->property("correct").toBool());
    type("9");
    QTest::keyClick(static_cast<QWindow*>(harness.view()), Qt::Key_Return);
    EXPECT_EQ(applied.count(), 1);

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
