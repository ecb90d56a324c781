// The connection permissions and media devices pages over stand-in list models (this module
// publishes neither): without them both pages are empty; with them the rows show, the switches,
// delete, add, mount and refresh reach the models, and nothing is enabled without the service
// privileges.

#include "SettingsPagesFixture.h"

namespace {

// Each test reaches the pages through helpers that read properties of named children. The two list
// models are QObjects made from inline QML; they are published as the context properties
// CommunicationModel and MediaDevicesModel only when a test calls publishModels.
class ConnectionPermissionsPagesTest : public guitest::SettingsPagesFixture {
protected:
    // The base set-up runs first; installGuiStandIn then provides m_guiStandIn, the object whose
    // isAdminPrivilegesEnabled property grantPrivileges writes.
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        installGuiStandIn();
    }
    void TearDown() override
    {
        // The root context is taken before the base tear-down, and both model properties are reset
        // to nullptr after it. A later test on the same engine, such as
        // WithoutTheirModelsBothPagesAreEmpty, therefore does not find the models published.
        QQmlContext* context = harness.engine()->rootContext();
        SettingsPagesFixture::TearDown();
        context->setContextProperty("CommunicationModel", nullptr);
        context->setContextProperty("MediaDevicesModel", nullptr);
    }
    void publishModels()
    {
        // Each model function appends an array of its name and arguments to calls, so a test can
        // check every call in order. removeRule returns removeSucceeds, so a test chooses whether
        // a delete fails. Row 0 is an allowed TCP rule and row 1 is a denied UDP rule.
        m_rules = stand_in(R"(import QtQml.Models 2.15
            ListModel {
                property bool ruleSwitching: false
                property bool removeSucceeds: false
                property var calls: []
                function addRule(name, ip, port, protocol) { calls = calls.concat([["add", name, ip, port, protocol]]) }
                function removeRule(row) { calls = calls.concat([["remove", row]]); return removeSucceeds }
                function switchRule(row, allow) { calls = calls.concat([["switch", row, allow]]) }
                ListElement { NameRole: "Office"; AllowRole: true; IpRole: "10.0.0.5"; PortRole: 443; ProtoRole: "TCP" }
                ListElement { NameRole: "Radar"; AllowRole: false; IpRole: "10.0.0.9"; PortRole: 10110; ProtoRole: "UDP" }
            })");
        // Row 0 is mounted and row 1 is not, so the two mount buttons show opposite texts.
        m_devices = stand_in(R"(import QtQml.Models 2.15
            ListModel {
                property var calls: []
                function refresh() { calls = calls.concat([["refresh"]]) }
                function switchMountDevice(row) { calls = calls.concat([["switch", row]]) }
                ListElement { NameRole: "sdb1"; PointRole: "/media/STICK"; ManufacturerRole: "Kingmax"; ProductRole: "Flash";
                              SerialRole: "0042"; CapacityRole: "16 GB"; MountedRole: true }
                ListElement { NameRole: "sdc1"; PointRole: ""; ManufacturerRole: "Vendo"; ProductRole: "Card";
                              SerialRole: "77"; CapacityRole: "2 GB"; MountedRole: false }
            })");
        // The models must be published before createPage, because the page reads the context
        // properties when it is built.
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("CommunicationModel", m_rules);
        context->setContextProperty("MediaDevicesModel", m_devices);
    }
    void grantPrivileges(bool on) { m_guiStandIn->setProperty("isAdminPrivilegesEnabled", on); }
    // Returns the call log as a list of lists, for example ["switch", 1, true].
    QVariantList calls(QObject* model) const { return model->property("calls").toList(); }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    // Reads the list's count property, which follows the rows of the model the page is bound to.
    int rows(char const* list) const { return child(list)->property("count").toInt(); }

    // Both stay null in tests that never call publishModels.
    QObject* m_rules = nullptr;
    QObject* m_devices = nullptr;
};

TEST_F(ConnectionPermissionsPagesTest, WithoutTheirModelsBothPagesAreEmpty)
{
    createPage(QStringLiteral("OrvaneSettingsPages/Communication.qml"));
    // With no CommunicationModel published, the list has no rows and adding a rule stays disabled.
    EXPECT_EQ(rows("ruleList"), 0);
    EXPECT_FALSE(enabled("buttonAddRule"));
    // The empty page says why it is empty.
    EXPECT_TRUE(visible("emptyNotice"));
    EXPECT_EQ(text("emptyNotice"),
              "The connection permissions are kept by a firewall service that this workstation does not have.");
    // Deleting the first page lets the next createPage replace m_page, so child lookups find the
    // media page's items.
    delete m_page;
    createPage(QStringLiteral("OrvaneSettingsPages/MediaDevices.qml"));
    EXPECT_EQ(rows("deviceList"), 0);
    // No expectation follows. The test passes if the refresh click returns even though there is no
    // MediaDevicesModel to call.
    click("buttonRefresh");
}

TEST_F(ConnectionPermissionsPagesTest, RulesShowAndSwitchDeleteAndAddReachTheModel)
{
    publishModels();
    grantPrivileges(true);
    createPage(QStringLiteral("OrvaneSettingsPages/Communication.qml"));
    ASSERT_EQ(rows("ruleList"), 2);
    EXPECT_FALSE(visible("emptyNotice"));
    EXPECT_EQ(text("ruleName0"), "Name: Office - Allowed");
    EXPECT_EQ(text("ruleAddress1"), "Rule: 10.0.0.9:10110 UDP");
    EXPECT_TRUE(child("ruleSwitch0")->property("active").toBool());

    // Each switch sends its row with the opposite of AllowRole. Row 1 (denied) gives true and row
    // 0 (allowed) gives false. switchRule only logs the call, so AllowRole stays unchanged.
    click("ruleSwitch1");
    click("ruleSwitch0");
    ASSERT_EQ(calls(m_rules).size(), 2);
    EXPECT_EQ(calls(m_rules).at(0).toList(), (QVariantList{"switch", 1, true}));
    EXPECT_EQ(calls(m_rules).at(1).toList(), (QVariantList{"switch", 0, false}));

    // While ruleSwitching is true the delete buttons are disabled. It is reset before the delete
    // below is clicked.
    m_rules->setProperty("ruleSwitching", true);
    EXPECT_FALSE(enabled("ruleDelete0")) << "no delete while a switch is carried out";
    m_rules->setProperty("ruleSwitching", false);
    click("ruleDelete1");
    ASSERT_TRUE(visible("deleteRuleDialog"));
    EXPECT_EQ(child("deleteRuleDialog")->property("title").toString(), "Delete rule Name: Radar - Denied ?");
    EXPECT_FALSE(enabled("ruleList")) << "the list waits for the dialog";
    // removeSucceeds is still false, so the remove call is logged and one error notice appears.
    // The second apply, after removeSucceeds is set to true, adds no further notice.
    emitSignal(child("deleteRuleDialog"), "apply");
    EXPECT_EQ(calls(m_rules).last().toList(), (QVariantList{"remove", 1}));
    EXPECT_EQ(notices(), QStringList{"Deleting rule error"});
    m_rules->setProperty("removeSucceeds", true);
    emitSignal(child("deleteRuleDialog"), "apply");
    EXPECT_EQ(notices(), QStringList{"Deleting rule error"}) << "a rule deleted shows nothing";

    struct Case {
        char const* protocol;
        int index;
    };
    // Each round waits for the bottom bar to be enabled again, which shows that the previous
    // dialog has closed, before opening a new add dialog.
    for (Case const& c : {Case{"TCP", 0}, Case{"UDP", 1}}) {
        SCOPED_TRACE(c.protocol);
        ASSERT_TRUE(testsupport::waitFor([&] { return enabled("bottomBar"); }, "the dialog closed"));
        click("buttonAddRule");
        ASSERT_TRUE(visible("addRuleDialog"));
        child("editRuleName")->setProperty("text", "Bridge");
        child("editIp")->setProperty("text", "192.168.1.20");
        child("spinBoxPort")->setProperty("displayValue", "8080");
        child("comboBoxProtocol")->setProperty("currentIndex", c.index);
        emitSignal(child("addRuleButtons"), "apply");
        // The port reaches addRule as the text "8080" from displayValue, and the protocol as the
        // combo index rather than its name.
        EXPECT_EQ(calls(m_rules).last().toList(), (QVariantList{"add", "Bridge", "192.168.1.20", "8080", c.index}));
    }
}

TEST_F(ConnectionPermissionsPagesTest, TheAddressFieldTakesOnlyFourNumbersUpTo255)
{
    publishModels();
    grantPrivileges(true);
    createPage(QStringLiteral("OrvaneSettingsPages/Communication.qml"));
    QObject* ip = child("editIp");
    for (auto const& [text, acceptable] : std::vector<std::pair<QString, bool>>{
             {"192.168.1.20", true}, {"0.0.0.0", true}, {"256.1.1.1", false}, {"10.0.0", false}, {"a.b.c.d", false},
             {"10.0.0.1; reboot", false}}) {
        ip->setProperty("text", text);
        EXPECT_EQ(ip->property("acceptableInput").toBool(), acceptable) << text.toStdString();
    }
}

TEST_F(ConnectionPermissionsPagesTest, TheMediaPageRefreshesAndMountsByRow)
{
    publishModels();
    grantPrivileges(true);
    createPage(QStringLiteral("OrvaneSettingsPages/MediaDevices.qml"));
    // Opening the page calls refresh exactly once, before any click.
    EXPECT_EQ(calls(m_devices), (QVariantList{QVariantList{"refresh"}})) << "read when the page opens";
    ASSERT_EQ(rows("deviceList"), 2);
    EXPECT_EQ(text("deviceName0"), "sdb1");
    // MountedRole decides the button text: the mounted row 0 offers Unmount, and row 1 offers
    // Mount.
    EXPECT_EQ(text("mountButton0"), "Unmount");
    EXPECT_EQ(text("mountButton1"), "Mount");
    click("mountButton1");
    // switchMountDevice receives only the row, so the model decides whether to mount or unmount.
    EXPECT_EQ(calls(m_devices).last().toList(), (QVariantList{"switch", 1}));
    click("buttonRefresh");
    EXPECT_EQ(calls(m_devices).last().toList(), QVariantList{"refresh"});
}

TEST_F(ConnectionPermissionsPagesTest, NothingChangesWithoutServicePrivileges)
{
    publishModels();
    // Privileges are off before the page is created, so it starts disabled.
    grantPrivileges(false);
    createPage(QStringLiteral("OrvaneSettingsPages/Communication.qml"));
    EXPECT_FALSE(enabled("ruleList"));
    EXPECT_FALSE(enabled("buttonAddRule"));
    EXPECT_EQ(text("privilegesButton"), "Service privileges");
    // A click on a disabled switch does not call the model, so the log stays empty.
    click("ruleSwitch0");
    EXPECT_TRUE(calls(m_rules).isEmpty());
    // The page follows the privilege flag while it is open, without being created again.
    grantPrivileges(true);
    EXPECT_TRUE(enabled("ruleList"));
    EXPECT_EQ(text("privilegesButton"), "Cancel privileges");
    // Privileges are switched off again before the media page is built, so it also starts without
    // them.
    grantPrivileges(false);
    delete m_page;
    createPage(QStringLiteral("OrvaneSettingsPages/MediaDevices.qml"));
    EXPECT_FALSE(enabled("deviceList"));
    click("mountButton0");
    // The single entry is the refresh made on opening, which happens even without privileges. The
    // mount click adds nothing.
    EXPECT_EQ(calls(m_devices).size(), 1) << "only the refresh on opening";
}

} // namespace
