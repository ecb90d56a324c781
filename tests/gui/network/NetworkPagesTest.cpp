// The network connection pages over the profiles model and the stand-in NetworkManager: what the
// officer can do with and without the service privileges, the editors' checks before "Save", and
// NetworkManager's refusals on the information line.

#include "NetworkProfilesFixture.h"
#include "SettingsPagesFixture.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

namespace networktest {
namespace {

class NetworkPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        ASSERT_TRUE(resetNetworkManager());
        installGuiStandIn();
        m_model.initialize();
        harness.engine()->rootContext()->setContextProperty("NetConnModel", &m_model);
    }
    // The base teardown runs first. The context property is then cleared, so the engine no longer
    // points at m_model when the fixture, and m_model with it, is destroyed.
    void TearDown() override
    {
        SettingsPagesFixture::TearDown();
        harness.engine()->rootContext()->setContextProperty("NetConnModel", nullptr);
    }
    static sim::SimNetworkManager& manager() { return *standIn.manager; }
    // Adds the profile straight to the simulated NetworkManager and waits until NetworkManagerQt
    // resolves its path. A timeout is a non-fatal failure, and the path is returned anyway.
    static QString add(Kind kind, QString const& name, QString const& argument = {})
    {
        QString const path = manager().addProfile(kind, name, argument);
        EXPECT_TRUE(waitFor([&] { return NetworkManager::findConnection(path) != nullptr; }, "the new profile"));
        return path;
    }
    // The model must hold all rows before the page is created. The last delegate is then awaited,
    // for example connectionRow1 when rows is 2; with no rows there is nothing to wait for.
    void openPage(int rows)
    {
        ASSERT_TRUE(waitFor([&] { return m_model.rowCount() == rows; }, "the profiles"));
        ASSERT_NE(createPage("NetworkPages/NetConnectionsPage.qml"), nullptr);
        // The list makes its rows when it is first laid out.
        ASSERT_TRUE(waitFor(
            [&] {
                return rows == 0
                    || testsupport::findItem(qobject_cast<QQuickItem*>(m_page), QString("connectionRow%1").arg(rows - 1));
            },
            "the rows"));
    }
    // A missing item reads as an invalid QVariant, which gives false.
    bool shown(char const* name) const { return read(name, "visible").toBool(); }
    // A property of a named item of the page; invalid (and a failure) without the item.
    QVariant read(char const* name, char const* property) const
    {
        QObject const* object = child(name);
        return object ? object->property(property) : QVariant();
    }
    // Tests call this before openPage or while the page is open. The page follows the property
    // through its bindings.
    void grantPrivileges(bool on) { m_guiStandIn->setProperty("isAdminPrivilegesEnabled", on); }
    // -1 means no row is selected, as the tests below expect.
    int currentRow() const { return m_page->property("currentRow").toInt(); }
    // Null while the loader holds nothing, so the tests wait on it for an editor to open or close.
    QObject* editor() const { return read("editorLoader", "item").value<QObject*>(); }
    // Opens the editor of the kind at this position of the "Add" pop-up.
    void addKind(int kind)
    {
        click("buttonAdd");
        ASSERT_TRUE(waitFor([&] { return read("addMenu", "opened").toBool(); }, "the pop-up"));
        // The pop-up's entries live in the window's overlay, not under the page.
        auto* entries = read("addMenu", "contentItem").value<QQuickItem*>();
        QQuickItem* entry = testsupport::findItem(entries, QString("addKind%1").arg(kind));
        ASSERT_NE(entry, nullptr);
        click(entry);
        ASSERT_TRUE(waitFor([&] { return editor() != nullptr; }, "the editor"));
    }
    // Types text into a field of the open editor, replacing what it held.
    void type(char const* field, QString const& text)
    {
        auto* item = qobject_cast<QQuickItem*>(editorChild(field));
        ASSERT_NE(item, nullptr) << field;
        item->forceActiveFocus();
        // The old text is cleared through the property, not through key presses. Each character is
        // then sent as a key click to the focused field, so the field's input rules apply: "Bond0"
        // ends as "ond0" in the bond test.
        item->setProperty("text", QString());
        for (QChar const character : text)
            QTest::keyClick(harness.view(), character.toLatin1());
    }
    QObject* editorChild(char const* name) const
    {
        // A missing name is reported as a non-fatal failure and returns null, so callers that need
        // the item still assert on it.
        QObject* object = testsupport::findItem(qobject_cast<QQuickItem*>(editor()), QString::fromLatin1(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    QVariant readEditor(char const* name, char const* property) const
    {
        QObject const* object = editorChild(name);
        return object ? object->property(property) : QVariant();
    }
    void showTab(int tab)
    {
        // Tab buttons are named tab<N>. Tab 1 holds the security and IPv4 fields used below.
        QObject* button = editorChild(QString("tab%1").arg(tab).toLatin1().constData());
        ASSERT_NE(button, nullptr);
        click(button);
    }
    // Reflects the checks the editor itself makes on its fields before it allows a save.
    bool saveEnabled() const { return readEditor("buttonSave", "enabled").toBool(); }
    void save()
    {
        ASSERT_NE(editorChild("buttonSave"), nullptr);
        click(editorChild("buttonSave"));
        ASSERT_TRUE(waitFor([&] { return editor() == nullptr; }, "the editor to close"));
    }

    Model m_model{nullptr};
};

TEST_F(NetworkPagesTest, WithoutPrivilegesTheListShowsButNothingCanBeChosen)
{
    add(Kind::Ethernet, "Deck");
    add(Kind::Vpn, "Office", "vpn.example.org");
    ASSERT_NO_FATAL_FAILURE(openPage(2));
    ASSERT_EQ(read("connectionList", "count").toInt(), 2);
    EXPECT_EQ(read("connectionName1", "text").toString(), "Deck");
    // Without privileges the list is disabled, so a click leaves the selection at -1.
    click("connectionRow1");
    EXPECT_EQ(currentRow(), -1);
    for (char const* button : {"buttonAdd", "buttonDelete", "buttonSettings"})
        EXPECT_FALSE(enabled(button)) << button;
    EXPECT_FALSE(read("connectionList", "enabled").toBool());
    EXPECT_TRUE(shown("privilegesButton"));
    EXPECT_EQ(read("privilegesButton", "text").toString(), "Service privileges");
}

TEST_F(NetworkPagesTest, AVpnRowConnectsButOpensNoEditorAndDeleteAsksFirst)
{
    add(Kind::Ethernet, "Deck");
    add(Kind::Vpn, "Office", "vpn.example.org");
    grantPrivileges(true);
    ASSERT_NO_FATAL_FAILURE(openPage(2));
    // Row 0 is the VPN "Office" and row 1 is "Deck", as the name check in the test above shows.
    // Only the VPN row has a toggle button.
    EXPECT_TRUE(shown("toggleButton0"));
    EXPECT_FALSE(shown("toggleButton1"));
    EXPECT_EQ(read("toggleButton0", "text").toString(), "Connect");
    click("toggleButton0");
    // Connecting is asynchronous, so the label is awaited rather than read at once.
    EXPECT_TRUE(waitFor([&] { return read("toggleButton0", "text").toString() == "Disconnect"; },
                        "the VPN to be connected"));

    click("connectionRow0");
    ASSERT_EQ(currentRow(), 0);
    click("buttonSettings");
    // Gives the page a chance to load an editor before checking that none appeared.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr) << "no editor for a VPN";

    click("connectionRow1");
    click("buttonDelete");
    ASSERT_TRUE(shown("deleteDialog"));
    // The dialog's title names the selected row, row 1.
    EXPECT_EQ(read("deleteDialog", "title").toString(), "Delete connection 'Deck'?");
    EXPECT_FALSE(enabled("buttonAdd")) << "nothing else while the dialog is open";
    // Calls the dialog's apply directly instead of clicking one of its buttons.
    ASSERT_TRUE(QMetaObject::invokeMethod(child("deleteDialog"), "apply"));
    EXPECT_TRUE(waitFor([&] { return read("connectionList", "count").toInt() == 1; }, "the row to go"));
    // The selection is reset once the row count changes.
    EXPECT_EQ(currentRow(), -1) << "the row count changed";
}

TEST_F(NetworkPagesTest, WifiEditorNeedsEightCharactersOfKeyAndSavesTheProfile)
{
    grantPrivileges(true);
    ASSERT_NO_FATAL_FAILURE(openPage(0));
    ASSERT_NO_FATAL_FAILURE(addKind(0));
    EXPECT_FALSE(m_menu.property("btnBackIsVisible").toBool()) << "Back is hidden while an editor is open";
    EXPECT_EQ(readEditor("editSsid", "text").toString(), "SSID");
    EXPECT_TRUE(saveEnabled());
    ASSERT_NO_FATAL_FAILURE(showTab(1));
    EXPECT_FALSE(readEditor("editPassword", "visible").toBool());
    // The security index is set on the model, not through a combo box. Index 1 is a secured
    // network, which reveals the key field.
    m_model.setEditConnectionSecurityIndex(1);
    EXPECT_TRUE(readEditor("editPassword", "visible").toBool());
    // Seven characters are one short of the eight the editor requires, so Save turns off; eight
    // turn it back on.
    type("editPassword", "1234567");
    EXPECT_FALSE(saveEnabled());
    type("editPassword", "12345678");
    EXPECT_TRUE(saveEnabled());
    type("editSsid", "Harbour office");
    save();
    EXPECT_TRUE(m_menu.property("btnBackIsVisible").toBool());
    ASSERT_TRUE(waitFor([&] { return !manager().profiles().isEmpty(); }, "the profile"));
    QJsonObject const profile = manager().profiles().begin().value().toObject();
    // The SSID field was edited but the name field was not, so the stored id keeps the default
    // name.
    EXPECT_EQ(profile["connection"]["id"].toString(), "New Wi-Fi connection");
    EXPECT_EQ(profile["802-11-wireless-security"]["psk"].toString(), "12345678");
}

TEST_F(NetworkPagesTest, StaticAddressesMasksAndDnsAreCheckedBeforeSave)
{
    grantPrivileges(true);
    ASSERT_NO_FATAL_FAILURE(openPage(0));
    ASSERT_NO_FATAL_FAILURE(addKind(1));
    ASSERT_NO_FATAL_FAILURE(showTab(1));
    EXPECT_TRUE(saveEnabled()) << "DHCP";
    // Index 1 is the static (manual) method, which needs at least one complete address row.
    m_model.setEditConnectionIp4MethodIndex(1);
    EXPECT_FALSE(saveEnabled()) << "static without an address row";
    click(editorChild("buttonAddAddress"));
    ASSERT_TRUE(waitFor([&] { return testsupport::findItem(qobject_cast<QQuickItem*>(editor()), "editAddress0"); },
                        "the address row"));
    EXPECT_FALSE(saveEnabled()) << "an empty row";
    type("editAddress0", "192.168.10.20");
    struct Case {
        char const* mask;
        bool accepted;
    };
    for (Case const& test : {Case{"255.255.255.1", false}, Case{"255.0.255.0", false}, Case{"255.255.254.0", true}}) {
        type("editMask0", test.mask);
        // The field's shown text is logged in case its input rules altered the typed mask.
        EXPECT_EQ(saveEnabled(), test.accepted) << test.mask << " shown as " << readEditor("editMask0", "text").toString().toStdString();
    }
    type("editDns", "1.1.1.1,8.8.8.8,9.9.9.9");
    // The editor accepts at most two DNS servers.
    EXPECT_FALSE(saveEnabled()) << "three DNS servers";
    type("editDns", "1.1.1.1,8.8.8.8");
    EXPECT_TRUE(saveEnabled());
    save();
    ASSERT_TRUE(waitFor([&] { return !manager().profiles().isEmpty(); }, "the profile"));
    QJsonObject const ipv4 = manager().profiles().begin().value().toObject()["ipv4"].toObject();
    EXPECT_EQ(ipv4["method"].toString(), "manual");
    EXPECT_EQ(ipv4["addresses"].toArray().size(), 1);
    EXPECT_EQ(ipv4["addresses"][0][1].toInt(), 23);
    EXPECT_EQ(ipv4["dns"].toArray().size(), 2);
}

TEST_F(NetworkPagesTest, ABondInterfaceNameTakesOnlyFifteenLowerCaseLettersAndDigitsAndPortsWaitForSave)
{
    grantPrivileges(true);
    ASSERT_NO_FATAL_FAILURE(openPage(0));
    ASSERT_NO_FATAL_FAILURE(addKind(2));
    type("editInterface", "Bond0");
    // The upper-case "B" is refused by the field, while "ond0" is kept.
    EXPECT_EQ(readEditor("editInterface", "text").toString(), "ond0");
    type("editInterface", "abcdefghij0123456789");
    // Twenty characters are cut to the first fifteen.
    EXPECT_EQ(readEditor("editInterface", "text").toString(), "abcdefghij01234");
    // The box of the check box takes the click.
    emitSignal(editorChild("checkPort0"), "clicked");
    // Port 0 is eth1, the first of the fixture's two Ethernet ports.
    EXPECT_EQ(m_model.editConnectionBondSlaveDevList(), QStringList{"eth1"});
    EXPECT_TRUE(readEditor("checkPort0", "checked").toBool());
    // Ticking a port changes only the model's edit state; nothing reaches NetworkManager until
    // Save.
    EXPECT_TRUE(manager().profiles().isEmpty()) << "nothing before Save";
}

TEST_F(NetworkPagesTest, ARefusalShowsOnTheInformationLineAndTheListKeepsWhatNetworkManagerHolds)
{
    grantPrivileges(true);
    ASSERT_NO_FATAL_FAILURE(openPage(0));
    ASSERT_NO_FATAL_FAILURE(addKind(0));
    ASSERT_NO_FATAL_FAILURE(showTab(1));
    m_model.setEditConnectionSecurityIndex(1);
    type("editPassword", QString(70, 'k'));
    save();
    ASSERT_TRUE(waitFor([&] { return !notices().isEmpty(); }, "the notice"));
    EXPECT_TRUE(notices().first().startsWith("NetworkManager refused the request")) << notices().first().toStdString();
    EXPECT_TRUE(manager().profiles().isEmpty());
    // After the refusal the list shows what NetworkManager holds, which is still nothing.
    EXPECT_EQ(read("connectionList", "count").toInt(), 0);
}

TEST_F(NetworkPagesTest, EveryEditorLoadsForItsKind)
{
    add(Kind::Bond, "Bond A");
    add(Kind::Ethernet, "Deck");
    add(Kind::Wifi, "Harbour", "Harbour office");
    grantPrivileges(true);
    ASSERT_NO_FATAL_FAILURE(openPage(3));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        click(QString("connectionRow%1").arg(row).toLatin1().constData());
        click("buttonSettings");
        ASSERT_TRUE(waitFor([&] { return editor() != nullptr; }, "the editor"));
        // The name field matching the model's name for the row shows that each editor was filled
        // from the selected profile.
        EXPECT_EQ(readEditor("editName", "text").toString(), m_model.getConnectionName(row));
        // Cancel closes the editor without saving, so the next row starts from a closed editor.
        click(editorChild("buttonCancel"));
        ASSERT_TRUE(waitFor([&] { return editor() == nullptr; }, "the editor to close"));
    }
}

} // namespace
} // namespace networktest
