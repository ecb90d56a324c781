// The access password file: its digest format, the answers of a check and of a change.

#include "LoggedTest.h"
#include <RenameProbe.h>
#include "gui/PasswordController.h"

#include <QFile>

using velmora::ecs::gui::PasswordController;

namespace {

QByteArray fileBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class PasswordControllerTest : public LoggedTest {
protected:
    QString hashPath() const { return m_dir.filePath(".settingsHash"); }

    PasswordController m_controller{m_dir.path(), PasswordController::installationDefaultPassword({}), nullptr};
};

// SHA-256 of the Base64 text of "Wendal=3", computed outside the module.
QByteArray const kDefaultDigest =
    QByteArray::fromHex("ac4f8d06b55db074078a40b2a59740ee3735815f676a9426e049098afe3f3e14");

TEST_F(PasswordControllerTest, FirstCheckCreatesTheFileWithTheDefaultPasswordsDigest)
{
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "wrong"), 0);
    EXPECT_EQ(fileBytes(hashPath()), kDefaultDigest);
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "installation's default password"));
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_EQ(line.find("Wendal"), std::string::npos) << line;
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Wendal=3"), 1);
}

TEST_F(PasswordControllerTest, AnExistingFileFromAnEarlierInstallationKeepsWorking)
{
    QFile file(hashPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "foo": SHA-256 of "Zm9v".
    file.write(QByteArray::fromHex("a9348e4afdda1c9e00c21e7a8be625e5c75360bf6f741804551b58b7f491f3f2"));
    file.close();
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "foo"), 1);
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Wendal=3"), 0);
}

TEST_F(PasswordControllerTest, TheViewsChangeThePasswordOnlyWithTheCurrentOne)
{
    EXPECT_FALSE(m_controller.changePassword(".settingsHash", "wrong", "Harbour#7"));
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Wendal=3"), 1);
    EXPECT_TRUE(m_controller.changePassword(".settingsHash", "Wendal=3", "Harbour#7"));
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Harbour#7"), 1);
    EXPECT_FALSE(m_controller.changePassword(".settingsHash", "Wendal=3", "Other=123a"));
    EXPECT_FALSE(m_controller.changePassword("../.settingsHash", "Harbour#7", "Other=123a"));
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Harbour#7"), 1);
    // The unchecked change is not reachable from the views.
    EXPECT_EQ(m_controller.metaObject()->indexOfMethod("passwordChange(QString,QString)"), -1);
    EXPECT_NE(m_controller.metaObject()->indexOfMethod("changePassword(QString,QString,QString)"), -1);
}

TEST_F(PasswordControllerTest, CheckAnswersAfterAChange)
{
    struct Case {
        QString stored;
        QString typed;
        int answer;
    };
    for (Case const& c : {Case{"Secret1", "Secret1", 1}, Case{"Secret1", "secret1", 0},
                          Case{"Secret1", "Secret", 0}, Case{"", "", 1}, Case{"", " ", 0},
                          Case{QString::fromUtf8("Käpt’n"), QString::fromUtf8("Käpt’n"), 1},
                          Case{QString::fromUtf8("Käpt’n"), "Kapt'n", 0}}) {
        ASSERT_TRUE(m_controller.passwordChange(".settingsHash", c.stored));
        EXPECT_EQ(fileBytes(hashPath()).size(), 32);
        EXPECT_EQ(m_controller.passwordCheck(".settingsHash", c.typed), c.answer)
            << c.stored.toStdString() << " / " << c.typed.toStdString();
    }
    // The empty password's digest is that of the empty Base64 text.
    ASSERT_TRUE(m_controller.passwordChange(".settingsHash", ""));
    EXPECT_EQ(fileBytes(hashPath()).toHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(PasswordControllerTest, AFileOfAnotherLengthNeverMatches)
{
    QFile file(hashPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDefaultDigest + "\n");
    file.close();
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Wendal=3"), 0);
}

TEST_F(PasswordControllerTest, OtherFileNamesAreRefused)
{
    for (QString const& name : {QString("../.settingsHash"), QString("/etc/passwd"), QString("x")}) {
        EXPECT_FALSE(m_controller.passwordChange(name, "p"));
        EXPECT_EQ(m_controller.passwordCheck(name, "p"), -1);
    }
    EXPECT_FALSE(QFile::exists(hashPath()));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "refused password file name"));
}

TEST_F(PasswordControllerTest, AFolderThatCannotBeWrittenAnswersMinusOneAndFalse)
{
    PasswordController controller(m_dir.filePath("missing/folder"), "Wendal=3", nullptr);
    EXPECT_EQ(controller.passwordCheck(".settingsHash", "Wendal=3"), -1);
    EXPECT_FALSE(controller.passwordChange(".settingsHash", "new"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "cannot write the password file"));
}

TEST_F(PasswordControllerTest, WithoutAFolderNothingIsWrittenAnywhere)
{
    PasswordController controller({}, "Wendal=3", nullptr);
    EXPECT_EQ(controller.passwordCheck(".settingsHash", "Wendal=3"), -1);
    EXPECT_FALSE(controller.passwordChange(".settingsHash", "new"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "no folder for the password file"));
}

TEST_F(PasswordControllerTest, TheInstallationMayGiveItsOwnDefaultPassword)
{
    QFile file(m_dir.filePath("access.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"defaultPassword": "Harbour-7"})");
    file.close();
    EXPECT_EQ(PasswordController::installationDefaultPassword(m_dir.path()), "Harbour-7");
    EXPECT_EQ(PasswordController::installationDefaultPassword(m_dir.filePath("none")), "Wendal=3");
}

TEST_F(PasswordControllerTest, TheDigestIsOwnerOnlyBeforeItTakesItsName)
{
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "first file");
        if (existing) {
            ASSERT_TRUE(QFile::setPermissions(hashPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        renameprobe::reset();
        ASSERT_TRUE(m_controller.passwordChange(".settingsHash", "Wendal=3"));
        EXPECT_EQ(renameprobe::modeRenamedOnto(hashPath()), 0600);
        EXPECT_FALSE(QFile::permissions(hashPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
}

} // namespace
