// The system information page's change of the access password: the current password first, a new
// one that meets the rules typed twice, a confirmation, and the outcome in the information strip.

#include "SettingsPagesFixture.h"
#include "gui/PasswordController.h"
#include "gui/ServicePrivileges.h"

namespace {

using velmora::ecs::gui::ServicePrivileges;

// The shell as the service pages see it, over real privileges with their countdown. Like the
// shell, it offers the flag both as a property and as an invokable.
class PrivilegesGui : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAdminPrivilegesEnabled READ isAdminPrivilegesEnabled NOTIFY isAdminPrivilegesEnabledChanged)
public:
    explicit PrivilegesGui(ServicePrivileges& privileges) : m_privileges(privileges)
    {
        connect(&privileges, &ServicePrivileges::enabledChanged, this, &PrivilegesGui::isAdminPrivilegesEnabledChanged);
    }
    Q_INVOKABLE bool isAdminPrivilegesEnabled() const { return m_privileges.isEnabled(); }
    Q_INVOKABLE void setIsAdminPrivilegesEnabled(bool enabled)
    {
        if (!enabled)
            m_privileges.withdraw();
    }
    Q_INVOKABLE int getApplicationType() const { return applicationType; }
    int applicationType = 1;

signals:
    void isAdminPrivilegesEnabledChanged();
    void openWidget(QString widget);

private:
    ServicePrivileges& m_privileges;
};

class InformationPageTest : public guitest::SettingsPagesFixture {
protected:
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("PasswordController", nullptr);
        SettingsPagesFixture::TearDown();
    }
    void open(QObject* controller)
    {
        harness.engine()->rootContext()->setContextProperty("PasswordController", controller);
        createPage(QStringLiteral("OrvaneSettingsPages/Information.qml"));
    }
    void type(char const* entry, QString const& text)
    {
        child((QByteArray(entry) + "Field").constData())->setProperty("text", text);
    }
    QString text(char const* entry) const
    {
        return child((QByteArray(entry) + "Field").constData())->property("text").toString();
    }
    bool accepted(char const* entry) const { return child(entry)->property("accepted").toBool(); }
    // Types all three entries and confirms; the dialog is left open for the caller to apply.
    void fillIn(QString const& current, QString const& newPassword)
    {
        type("currentPassword", current);
        ASSERT_TRUE(enabled("newPassword"));
        type("newPassword", newPassword);
        type("confirmPassword", newPassword);
        ASSERT_TRUE(enabled("buttonSavePassword"));
        click("buttonSavePassword");
        ASSERT_TRUE(visible("confirmPasswordChange"));
        EXPECT_EQ(child("confirmPasswordChange")->property("title").toString(), "Confirm password change");
        EXPECT_EQ(child("confirmPasswordChange")->property("applyText").toString(), "Change");
    }

    testsupport::TempDir m_dir;
    velmora::ecs::gui::PasswordController m_passwords{m_dir.path(), "Wendal=3", nullptr};
};

TEST_F(InformationPageTest, ANewPasswordIsStoredAfterTheConfirmation)
{
    open(&m_passwords);
    EXPECT_FALSE(enabled("newPassword"));
    EXPECT_FALSE(enabled("buttonSavePassword"));
    fillIn("Wendal=3", "Harbour#7");
    for (char const* entry : {"currentPassword", "newPassword", "confirmPassword"})
        EXPECT_TRUE(child((QByteArray(entry) + "Field").constData())->property("readOnly").toBool()) << entry;

    emitSignal(child("confirmPasswordChange"), "apply");
    EXPECT_EQ(notices(), QStringList{"Password changed"});
    EXPECT_EQ(m_passwords.passwordCheck(".settingsHash", "Harbour#7"), 1);
    EXPECT_EQ(m_passwords.passwordCheck(".settingsHash", "Wendal=3"), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return !visible("confirmPasswordChange"); }, "the dialog closed"));
    for (char const* entry : {"currentPassword", "newPassword", "confirmPassword"}) {
        EXPECT_EQ(text(entry), "") << entry;
        EXPECT_FALSE(child((QByteArray(entry) + "Field").constData())->property("readOnly").toBool()) << entry;
    }
    EXPECT_FALSE(enabled("newPassword"));
}

TEST_F(InformationPageTest, AFailedWriteIsReportedAndNothingIsCleared)
{
    QObject* failing = stand_in(R"(QtObject {
        property int changes: 0
        function passwordCheck(file, text) { return file === ".settingsHash" && text === "Wendal=3" ? 1 : 0 }
        function changePassword(file, current, text) { changes += 1; return false }
    })");
    open(failing);
    fillIn("Wendal=3", "Harbour#7");
    emitSignal(child("confirmPasswordChange"), "apply");
    EXPECT_EQ(notices(), QStringList{"Password change error!"});
    EXPECT_EQ(failing->property("changes").toInt(), 1);
    EXPECT_EQ(text("newPassword"), "Harbour#7");
}

TEST_F(InformationPageTest, APasswordChangedMeanwhileIsNotReplaced)
{
    open(&m_passwords);
    fillIn("Wendal=3", "Harbour#7");
    ASSERT_TRUE(m_passwords.passwordChange(".settingsHash", "Other=123a"));
    emitSignal(child("confirmPasswordChange"), "apply");
    EXPECT_EQ(notices(), QStringList{"Incorrect password!"});
    EXPECT_EQ(m_passwords.passwordCheck(".settingsHash", "Other=123a"), 1);
}

TEST_F(InformationPageTest, TheRulesOfANewPassword)
{
    open(&m_passwords);
    type("currentPassword", "Wendal=3");
    ASSERT_TRUE(accepted("currentPassword"));
    struct Case {
        char const* password;
        bool accepted;
    };
    Case const cases[] = {
        {"Harbour#7", true},      {"Ab1!cdef", true},        {"Ab1 cdef", true},      {"Ab1\"cdef", true},
        {"Ab1!cde", false},       {"Ab1!cdefghijklmn", false}, {"Ab1!cdefghijklm", true},
        {"harbour#7", false},     {"HARBOUR#7", false},      {"Harbour#x", false},    {"Harbour77", false},
        {"Harbour@7", false},     {"", false},
    };
    for (Case const& c : cases) {
        type("newPassword", c.password);
        EXPECT_EQ(accepted("newPassword"), c.accepted) << c.password;
    }

    type("newPassword", "Harbour#7");
    type("confirmPassword", "Harbour#8");
    EXPECT_FALSE(accepted("confirmPassword"));
    EXPECT_FALSE(enabled("buttonSavePassword"));
    type("newPassword", "Harbour#8");
    EXPECT_TRUE(accepted("confirmPassword"));
    EXPECT_TRUE(enabled("buttonSavePassword"));
}

TEST_F(InformationPageTest, TheCurrentPasswordIsCheckedOnlyAtTheChangeAndFailuresSlowDown)
{
    qint64 nowMs = 0;
    m_passwords.setClock([&nowMs] { return nowMs; });
    open(&m_passwords);
    auto const changeWith = [&](char const* current) {
        ASSERT_NO_FATAL_FAILURE(fillIn(current, "Harbour#7"));
        emitSignal(child("confirmPasswordChange"), "apply");
        ASSERT_TRUE(testsupport::waitFor([&] { return !visible("confirmPasswordChange"); }, "the dialog closed"));
    };
    for (char const* wrong : {"wendal=3", "Wendal=", "Wendal=4"}) {
        changeWith(wrong);
        ASSERT_FALSE(notices().isEmpty());
        EXPECT_EQ(notices().last(), "Incorrect password!") << wrong;
        EXPECT_EQ(text("newPassword"), "Harbour#7") << "the entries stay for a correction";
    }
    changeWith("Wendal=3");
    EXPECT_EQ(notices().last(), "Too many wrong passwords: try again in 1 s");
    nowMs += 1000;
    click("buttonSavePassword");
    emitSignal(child("confirmPasswordChange"), "apply");
    EXPECT_EQ(notices().last(), "Password changed");
    EXPECT_EQ(m_passwords.passwordCheck(".settingsHash", "Harbour#7"), 1);
}

TEST_F(InformationPageTest, HidingTheFormEmptiesItWithoutACheck)
{
    QObject* counting = stand_in(R"(QtObject {
        property var checked: []
        function passwordCheck(file, text) { checked = checked.concat([text]); return text === "Wendal=3" ? 1 : 0 }
        function changePassword(file, current, text) { return true }
    })");
    open(counting);
    type("currentPassword", "Wendal=3");
    type("newPassword", "Harbour#7");
    child("passwordChangeForm")->setProperty("visible", false);
    EXPECT_EQ(text("currentPassword"), "");
    EXPECT_EQ(text("newPassword"), "");
    EXPECT_FALSE(accepted("currentPassword"));
    EXPECT_EQ(counting->property("checked").toStringList(), QStringList{}) << "typing checks nothing";
}

TEST_F(InformationPageTest, ThePrivilegesButtonFollowsAGrantACancelAndTheExpiry)
{
    ServicePrivileges privileges({[](QString const&, QString const&) {}, [](QString const&) {}}, nullptr);
    privileges.enableCountdown();
    PrivilegesGui gui(privileges);
    QQmlContext* context = harness.engine()->rootContext();
    std::shared_ptr<QObject> const restoreGui(context->contextProperty("Gui").value<QObject*>(),
                                              [context](QObject* original) {
                                                  context->setContextProperty("Gui", original);
                                              });
    context->setContextProperty("Gui", &gui);
    open(&m_passwords);
    QObject* button = child("privilegesButton");
    auto const granted = [this] { return m_page->property("privilegesGranted").toBool(); };
    EXPECT_TRUE(button->property("visible").toBool());
    EXPECT_EQ(button->property("text").toString(), "Service privileges");
    EXPECT_FALSE(granted());

    // Not granted: the button asks for the password in the main window's dialog.
    QSignalSpy widgets(&gui, &PrivilegesGui::openWidget);
    click("privilegesButton");
    ASSERT_EQ(widgets.count(), 1);
    EXPECT_EQ(widgets[0][0], "adminPassDialog");
    EXPECT_FALSE(privileges.isEnabled());

    // Granted: "Cancel privileges" withdraws them without a password.
    ASSERT_TRUE(privileges.grant(m_passwords, "Wendal=3"));
    EXPECT_EQ(button->property("text").toString(), "Cancel privileges");
    EXPECT_TRUE(granted());
    click("privilegesButton");
    EXPECT_FALSE(privileges.isEnabled());
    EXPECT_EQ(button->property("text").toString(), "Service privileges");
    EXPECT_FALSE(granted());
    EXPECT_EQ(widgets.count(), 1);

    // Granted again until the countdown runs out.
    ASSERT_TRUE(privileges.grant(m_passwords, "Wendal=3"));
    EXPECT_TRUE(granted());
    for (int step = 0; step <= ServicePrivileges::kCountdownMinutes; ++step)
        QMetaObject::invokeMethod(const_cast<QTimer*>(privileges.privilegesTimer()), "timeout");
    EXPECT_FALSE(privileges.isEnabled());
    EXPECT_EQ(button->property("text").toString(), "Service privileges");
    EXPECT_FALSE(granted());

    // The tour application has no service privileges.
    delete m_page;
    m_page = nullptr;
    gui.applicationType = 0;
    open(&m_passwords);
    EXPECT_FALSE(child("privilegesButton")->property("visible").toBool());
    delete m_page;
    m_page = nullptr;
}

TEST_F(InformationPageTest, CheckAndUpdateReportsTheMaintenanceToolsAnswer)
{
    QObject* devices = stand_in(R"(QtObject {
        property int checks: 0
        signal checkUpdatesFinished(int exitCode, int exitStatus)
        function checkUpdates() { checks += 1 }
    })");
    QObject* common = stand_in("QtObject { property int exitCode: -1; function exitApp(code) { exitCode = code } }");
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("ExternalDevices", devices);
    context->setContextProperty("CommonModel", common);
    open(&m_passwords);

    struct Case {
        int code;
        int status;
        char const* notice;
    };
    for (Case const& c : {Case{1, 0, "No updates are required"}, Case{2, 0, "Update not found"},
                          Case{3, 0, "Update error: Check the system time"}, Case{4, 0, "Update check error"},
                          Case{-1, 0, "Update check error"}, Case{0, 1, "Update checker error"},
                          Case{2, 1, "Update checker error"}}) {
        SCOPED_TRACE(c.notice);
        m_info.clear();
        ASSERT_TRUE(enabled("checkUpdatesButton"));
        click("checkUpdatesButton");
        EXPECT_FALSE(enabled("checkUpdatesButton")) << "while the check runs";
        QMetaObject::invokeMethod(devices, "checkUpdatesFinished", Q_ARG(int, c.code), Q_ARG(int, c.status));
        EXPECT_EQ(notices(), QStringList{c.notice});
        EXPECT_FALSE(visible("updateDialog"));
    }
    EXPECT_EQ(devices->property("checks").toInt(), 7);

    m_info.clear();
    click("checkUpdatesButton");
    QMetaObject::invokeMethod(devices, "checkUpdatesFinished", Q_ARG(int, 0), Q_ARG(int, 0));
    EXPECT_TRUE(notices().isEmpty());
    ASSERT_TRUE(visible("updateDialog"));
    EXPECT_EQ(child("updateDialog")->property("title").toString(), "New Updates found. Update system?\nSystem will reboot.");
    EXPECT_EQ(child("updateDialog")->property("applyText").toString(), "Update");
    emitSignal(child("updateDialog"), "cancel");
    EXPECT_EQ(common->property("exitCode").toInt(), -1);
    emitSignal(child("updateDialog"), "apply");
    EXPECT_EQ(common->property("exitCode").toInt(), 3);

    delete m_page;
    m_page = nullptr;
    context->setContextProperty("ExternalDevices", nullptr);
    context->setContextProperty("CommonModel", nullptr);
}

} // namespace

#include "InformationPageTest.moc"
