// The access password file: its salted and its earlier unsalted form, the answers of a check and
// of a change, and the growing delay after failed checks.

#include "LoggedTest.h"
#include <RenameProbe.h>
#include "gui/PasswordController.h"

#include <QFile>

using velmora::ecs::gui::PasswordController;

namespace {

// "<missing>" marks a file that cannot be opened, so a comparison fails visibly instead of
// matching empty content.
QByteArray fileBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The controller works over the temporary folder. installationDefaultPassword with an empty folder
// gives the built-in "Wendal=3", as a later test shows.
class PasswordControllerTest : public LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        // The controller reads time only through this clock, so delays are stepped by adding
        // milliseconds to m_nowMs instead of waiting.
        m_controller.setClock([this] { return m_nowMs; });
    }
    QString hashPath() const { return m_dir.filePath(".settingsHash"); }
    // A check once any delay of earlier failures is over.
    int check(QString const& typed)
    {
        // Moving ahead by the longest delay before each check means no earlier failure can still
        // hold the next check back. The answer is then 1 or 0, never TooSoon.
        m_nowMs += PasswordController::kLongestDelaySeconds * 1000;
        return m_controller.passwordCheck(".settingsHash", typed);
    }
    void writeFile(QByteArray const& bytes)
    {
        QFile file(hashPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    qint64 m_nowMs = 1000000;
    PasswordController m_controller{m_dir.path(), PasswordController::installationDefaultPassword({}), nullptr};
};

// The salted form is four '$'-separated fields: the scheme name "pbkdf2-sha256", an iteration
// count of at least 10000, a 16-byte salt in Base64 and a 32-byte key in Base64.
bool isSalted(QByteArray const& bytes)
{
    QList<QByteArray> const fields = bytes.split('$');
    return fields.size() == 4 && fields[0] == "pbkdf2-sha256" && fields[1].toInt() >= 10000
           && QByteArray::fromBase64(fields[2]).size() == 16 && QByteArray::fromBase64(fields[3]).size() == 32;
}

// SHA-256 of the Base64 text of "Wendal=3", computed outside the module.
QByteArray const kDefaultDigest =
    QByteArray::fromHex("ac4f8d06b55db074078a40b2a59740ee3735815f676a9426e049098afe3f3e14");

// No file exists yet, so the first check writes the default password's salted hash and then
// compares "wrong" against it, giving 0. The log names where the password came from, but no line
// holds its text.
TEST_F(PasswordControllerTest, FirstCheckCreatesTheFileWithTheDefaultPasswordsSaltedHash)
{
    EXPECT_EQ(check("wrong"), 0);
    EXPECT_TRUE(isSalted(fileBytes(hashPath()))) << fileBytes(hashPath()).toStdString();
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "installation's default password"));
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_EQ(line.find("Wendal"), std::string::npos) << line;
    EXPECT_EQ(check("Wendal=3"), 1);
}

// The earlier form is a raw 32-byte digest. A check accepts it and leaves the file as it is; only
// a change rewrites it in the salted form.
TEST_F(PasswordControllerTest, AnUnsaltedFileFromAnEarlierInstallationWorksUntilTheNextChange)
{
    // "foo": SHA-256 of "Zm9v".
    writeFile(QByteArray::fromHex("a9348e4afdda1c9e00c21e7a8be625e5c75360bf6f741804551b58b7f491f3f2"));
    EXPECT_EQ(check("foo"), 1);
    EXPECT_EQ(check("Wendal=3"), 0);
    // The digest of the default password is written raw, in the earlier form.
    writeFile(kDefaultDigest);
    EXPECT_EQ(check("Wendal=3"), 1);
    EXPECT_EQ(fileBytes(hashPath()), kDefaultDigest) << "a check alone rewrites nothing";

    EXPECT_TRUE(m_controller.changePassword(".settingsHash", "Wendal=3", "Harbour#7"));
    QByteArray const stored = fileBytes(hashPath());
    EXPECT_TRUE(isSalted(stored)) << stored.toStdString();
    EXPECT_EQ(check("Harbour#7"), 1);
    EXPECT_EQ(check("Wendal=3"), 0);
    // The same password stored again gets another salt.
    EXPECT_TRUE(m_controller.changePassword(".settingsHash", "Harbour#7", "Harbour#7"));
    // A new random salt makes the bytes differ even though the password is the same.
    EXPECT_NE(fileBytes(hashPath()), stored);
    EXPECT_EQ(check("Harbour#7"), 1);
}

// A change must name the current password. A wrong current password answers false and leaves the
// file and its password as they were.
TEST_F(PasswordControllerTest, TheViewsChangeThePasswordOnlyWithTheCurrentOne)
{
    EXPECT_FALSE(m_controller.changePassword(".settingsHash", "wrong", "Harbour#7"));
    EXPECT_EQ(check("Wendal=3"), 1);
    EXPECT_TRUE(m_controller.changePassword(".settingsHash", "Wendal=3", "Harbour#7"));
    EXPECT_EQ(check("Harbour#7"), 1);
    EXPECT_FALSE(m_controller.changePassword(".settingsHash", "Wendal=3", "Other=123a"));
    // The 60 s step puts any delay from the failed change before it out of the way, so this false
    // comes from the refused file name alone.
    m_nowMs += 60000;
    EXPECT_FALSE(m_controller.changePassword("../.settingsHash", "Harbour#7", "Other=123a"));
    EXPECT_EQ(check("Harbour#7"), 1);
    // The unchecked change is not reachable from the views.
    EXPECT_EQ(m_controller.metaObject()->indexOfMethod("passwordChange(QString,QString)"), -1);
    EXPECT_NE(m_controller.metaObject()->indexOfMethod("changePassword(QString,QString,QString)"), -1);
}

// passwordChange stores a password without the current one. Comparison is exact: case counts, a
// prefix fails, an empty password matches only empty input, and "Käpt’n" does not match its ASCII
// look-alike.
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
        EXPECT_TRUE(isSalted(fileBytes(hashPath())));
        EXPECT_EQ(check(c.typed), c.answer) << c.stored.toStdString() << " / " << c.typed.toStdString();
    }
}

// Each case spoils one part of a valid file, and each must answer 0 even to the right password.
// Cases are a count of 100,000,000, a count of 0 or text, another scheme, a key cut to 20 Base64
// characters, an empty salt, a fifth field, or a trailing line end.
TEST_F(PasswordControllerTest, ASaltedFileThatIsNotWellFormedNeverMatches)
{
    ASSERT_TRUE(m_controller.passwordChange(".settingsHash", "Wendal=3"));
    QList<QByteArray> const good = fileBytes(hashPath()).split('$');
    struct Case {
        char const* what;
        QByteArray bytes;
    };
    for (Case const& c : {Case{"too many iterations", good[0] + "$100000000$" + good[2] + "$" + good[3]},
                          Case{"no iterations", good[0] + "$0$" + good[2] + "$" + good[3]},
                          Case{"iterations no number", good[0] + "$ten$" + good[2] + "$" + good[3]},
                          Case{"another scheme", "md5$10000$" + good[2] + "$" + good[3]},
                          Case{"short key", good[0] + "$" + good[1] + "$" + good[2] + "$" + good[3].left(20)},
                          Case{"no salt", good[0] + "$" + good[1] + "$$" + good[3]},
                          Case{"a field more", good.join('$') + "$x"},
                          Case{"a line end", good.join('$') + "\n"}}) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        EXPECT_EQ(check("Wendal=3"), 0);
    }
    // Writing the untouched fields back answers 1 again, so each 0 above came from the change
    // alone.
    writeFile(good.join('$'));
    EXPECT_EQ(check("Wendal=3"), 1);
}

// Failures 1 and 2 cost nothing. From failure 3 the delay doubles from 1 s (1, 2, 4 … 32) and
// stops at 60 s.
TEST_F(PasswordControllerTest, EachFailureDelaysTheNextCheckLongerAndASuccessEndsTheRun)
{
    ASSERT_TRUE(m_controller.passwordChange(".settingsHash", "Wendal=3"));
    int const expectedDelays[] = {0, 0, 1, 2, 4, 8, 16, 32, 60, 60};
    for (int failure = 0; failure < 10; ++failure) {
        SCOPED_TRACE(failure);
        ASSERT_EQ(m_controller.passwordCheck(".settingsHash", "guess"), 0);
        int const delay = expectedDelays[failure];
        EXPECT_EQ(m_controller.secondsToWait(), delay);
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING,
                                    "(" + std::to_string(failure + 1) + " in a row): the next check is taken in "
                                        + std::to_string(delay) + " s"));
        if (delay == 0)
            continue;
        // Within the delay not even the right password is checked.
        m_nowMs += delay * 1000 - 1;
        EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Wendal=3"), PasswordController::TooSoon);
        EXPECT_EQ(m_controller.secondsToWait(), 1);
        m_nowMs += 1;
        EXPECT_EQ(m_controller.secondsToWait(), 0);
    }
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "Access password not checked: 1 s to wait"));
    // A success clears the run. Three new failures then give 0, 0 and 1 s, as at the start.
    EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "Wendal=3"), 1);
    for (int failure = 0; failure < 3; ++failure)
        EXPECT_EQ(m_controller.passwordCheck(".settingsHash", "guess"), 0);
    EXPECT_EQ(m_controller.secondsToWait(), 1) << "a success starts the delays again from the shortest";
    // No log line may hold a typed or stored password.
    for (auto const& [severity, line] : m_log->lines()) {
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;
        EXPECT_EQ(line.find("Wendal"), std::string::npos) << line;
    }
}

// A raw digest plus a line end is 33 bytes. That is neither the unsalted length nor the salted
// field form, so it never matches.
TEST_F(PasswordControllerTest, AFileOfAnotherLengthNeverMatches)
{
    QFile file(hashPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDefaultDigest + "\n");
    file.close();
    EXPECT_EQ(check("Wendal=3"), 0);
}

// Only ".settingsHash" is accepted. A parent path, an absolute path and any other name are refused
// with -1 or false, and no file is created.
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
    // The folder does not exist, so the file cannot be written; a check answers -1 rather than 0.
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

// access.json in the given folder can set "defaultPassword". Without that file the built-in
// "Wendal=3" holds.
TEST_F(PasswordControllerTest, TheInstallationMayGiveItsOwnDefaultPassword)
{
    QFile file(m_dir.filePath("access.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"defaultPassword": "Harbour-7"})");
    file.close();
    EXPECT_EQ(PasswordController::installationDefaultPassword(m_dir.path()), "Harbour-7");
    EXPECT_EQ(PasswordController::installationDefaultPassword(m_dir.filePath("none")), "Wendal=3");
}

// Whether a new file is made or a group- and world-readable file is replaced, the file renamed
// into place already has mode 0600. The old file's permissions are not carried over.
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
        // The probe records the mode at the moment of the rename, before any later permission call
        // could change it.
        EXPECT_EQ(renameprobe::modeRenamedOnto(hashPath()), 0600);
        EXPECT_FALSE(QFile::permissions(hashPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
}

} // namespace
