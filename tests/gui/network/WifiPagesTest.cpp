// The Wi-Fi and network device pages over their models and the stand-in NetworkManager: the
// network entries with their icons, joining through the password and hidden-network dialogs, and
// what needs the service privileges.

#include "WifiFixture.h"
#include "SettingsPagesFixture.h"

#include "core/App.h"
#include "service/NetworkDevicesModel.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <algorithm>

namespace networktest {
namespace {

using DevicesModel = velmora::ecs::gui::NetworkDevicesModel;

// Fixture of the page tests: it builds on the settings pages fixture rather than on WifiFixture,
// so it owns the two models as members and publishes them to QML itself, and it keeps no list of
// network keys to clear.
class WifiPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Each reset returns an AssertionResult, so a failed reset stops the test before any page
        // is created.
        ASSERT_TRUE(resetNetworkManager());
        ASSERT_TRUE(resetAdapters());
        // The models are published before any test calls createPage, so the pages find
        // AccessPointModel and NetworkDevicesModel under these names as soon as they load.
        installGuiStandIn();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("AccessPointModel", &m_wifi);
        context->setContextProperty("NetworkDevicesModel", &m_devices);
    }
    void TearDown() override
    {
        // The properties are cleared so the root context keeps no pointer to m_wifi and m_devices,
        // which are destroyed with the fixture object after TearDown returns.
        SettingsPagesFixture::TearDown();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("AccessPointModel", nullptr);
        context->setContextProperty("NetworkDevicesModel", nullptr);
    }
    // The model is initialized before the page is created, so the page starts from the access
    // points already heard; lastItem names the row that must exist before the test goes on, e.g.
    // "networkName0_5" for the sixth network of adapter 0, since rows appear only after the event
    // loop runs.
    void openWifiPage(QString const& lastItem)
    {
        m_wifi.initialize();
        ASSERT_NE(createPage("NetworkPages/WifiApPage.qml"), nullptr);
        ASSERT_TRUE(waitFor([&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), lastItem); },
                            "the page's rows"));
    }
    // Gives an invalid QVariant when no child has that name, so a missing item fails the
    // comparison instead of dereferencing null.
    QVariant read(QString const& name, char const* property) const
    {
        QObject const* object = child(name.toLatin1().constData());
        return object ? object->property(property) : QVariant();
    }
    void grantPrivileges(bool on) { m_guiStandIn->setProperty("isAdminPrivilegesEnabled", on); }
    // Types into a field, replacing its text.
    void type(QString const& field, QString const& text)
    {
        // Focus is forced so the key clicks reach this field; the text is emptied directly, then
        // typed one key per character through toLatin1, so only Latin-1 text can be typed this
        // way.
        auto* item = qobject_cast<QQuickItem*>(child(field.toLatin1().constData()));
        ASSERT_NE(item, nullptr);
        item->forceActiveFocus();
        item->setProperty("text", QString());
        for (QChar const character : text)
            QTest::keyClick(harness.view(), character.toLatin1());
    }
    // Finds the profile whose connection id equals name and rebuilds its SSID from the
    // "802-11-wireless" ssid array of byte values, decoded as UTF-8; e.g. [81,117,97,121] gives
    // "Quay". Gives an empty string when no profile has that id, which the hidden-network test
    // waits on.
    static QString storedSsidOf(QString const& name)
    {
        for (QJsonValue const& profile : manager().profiles()) {
            QJsonObject const settings = profile.toObject();
            if (settings["connection"]["id"].toString() != name)
                continue;
            QByteArray text;
            for (QJsonValue const& byte : settings["802-11-wireless"]["ssid"].toArray())
                text += char(byte.toInt());
            return QString::fromUtf8(text);
        }
        return {};
    }
    static sim::SimNetworkManager& manager() { return *standIn.manager; }

    // Both models are constructed with no parent, so the fixture alone owns them.
    WifiModel m_wifi{nullptr};
    DevicesModel m_devices{nullptr};
};

TEST_F(WifiPagesTest, EachNetworkShowsItsNameAndTheIconOfItsStrengthAndProtection)
{
    // Security and strength pick the icon as these cases expect: 80 open gives wifi_full, 79 and
    // 30 secured give lock_wifi_middle, 29 open gives wifi_low, 10 secured gives lock_wifi_low.
    hear(0, "Quay", 80, kOpen);
    hear(0, "Harbour", 79);
    hear(0, "Pilot", 30);
    hear(0, "Buoy", 29, kOpen);
    hear(0, "a$$b", 50);
    // Markup broadcast as a name.
    QString const markup = "<font color=red>EVIL</font>"; // an SSID holds 32 bytes at most
    hear(0, markup, 10);
    // Six networks are heard, so the last row to wait for is entry 5 of adapter 0.
    ASSERT_NO_FATAL_FAILURE(openWifiPage("networkName0_5"));
    EXPECT_TRUE(read("deviceTitle0", "text").toString().startsWith("Device: wlan0 "))
        << read("deviceTitle0", "text").toString().toStdString();

    QString const icons = "qrc:/common/images/Settings/wifi/DAY/Normal/";
    struct Case {
        int entry;
        QString label;
        QString icon;
    };
    // Entry numbers follow the order in which the networks were heard here, not their strength.
    for (Case const& c : {Case{0, "Quay", icons + "wifi_full.png"}, Case{1, "Harbour", icons + "lock_wifi_middle.png"},
                          Case{2, "Pilot", icons + "lock_wifi_middle.png"}, Case{3, "Buoy", icons + "wifi_low.png"},
                          Case{4, "a$$b", icons + "lock_wifi_middle.png"},
                          Case{5, markup, icons + "lock_wifi_low.png"}}) {
        SCOPED_TRACE(c.label.toStdString());
        QString const suffix = QString("0_%1").arg(c.entry);
        EXPECT_EQ(read("networkName" + suffix, "text").toString(), c.label);
        // Plain text keeps the markup name from being rendered as rich text.
        EXPECT_EQ(read("networkName" + suffix, "textFormat").toInt(), Qt::PlainText);
        EXPECT_EQ(read("networkIcon" + suffix, "source").toUrl().toString(), c.icon);
        // Status 1 is Image.Ready: the source was found and loaded.
        EXPECT_EQ(read("networkIcon" + suffix, "status").toInt(), 1) << "the picture is in the resources";
        EXPECT_FALSE(read("connectButton" + suffix, "visible").toBool());
    }

    // Choosing a network switches its icon to the Highlight folder and shows the connect button on
    // that entry only.
    click("network0_1");
    EXPECT_EQ(read("networkIcon0_1", "source").toUrl().toString(),
              "qrc:/common/images/Settings/wifi/DAY/Highlight/lock_wifi_middle.png");
    EXPECT_TRUE(read("connectButton0_1", "visible").toBool());
    EXPECT_EQ(m_page->property("chosenSsid").toString(), "Harbour");
    EXPECT_EQ(m_page->property("chosenAdapter").toString(), "wlan0");
    click("network0_4");
    EXPECT_EQ(m_page->property("chosenSsid").toString(), "a$$b");
    // The adapter's title is plain text too: it carries the joined network's name.
    EXPECT_EQ(read("deviceTitle0", "textFormat").toInt(), Qt::PlainText);
}

// A station may broadcast a name with a right-to-left override that reads as another network's
// ("PASSING" from "GNISSAP"): the page shows it in the order it came, the controls as their codes.
TEST_F(WifiPagesTest, AnOverrideInANetworkNameIsShownAndReordersNothing)
{
    // The page writes the bidirectional controls as [U+XXXX] codes, while chosenSsid keeps the raw
    // name with its controls.
    hear(0, QString::fromUtf8("\u202eGNISSAP\u202c Quay"), 60);
    hear(0, QString::fromUtf8("Pilot\u2067 boat\u2069"), 40);
    ASSERT_NO_FATAL_FAILURE(openWifiPage("networkName0_1"));
    EXPECT_EQ(read("networkName0_0", "text").toString(), "[U+202E]GNISSAP[U+202C] Quay");
    EXPECT_EQ(read("networkName0_1", "text").toString(), "Pilot[U+2067] boat[U+2069]");
    click("network0_0");
    EXPECT_EQ(m_page->property("chosenSsid").toString(), QString::fromUtf8("\u202eGNISSAP\u202c Quay"))
        << "the network is joined by its own name";
}

// A station may hide a zero-width character in a name to pass for a known network: the three
// names read differently, and each is joined by its own name.
TEST_F(WifiPagesTest, NamesThatDifferOnlyInInvisibleCharactersReadDifferently)
{
    // A zero-width space inside the name and a zero-width joiner at its end.
    QString const spaced = QString::fromUtf8("Har\u200bbour");
    QString const joined = QString::fromUtf8("Harbour\u200d");
    hear(0, "Harbour", 60);
    hear(0, spaced, 50);
    hear(0, joined, 40);
    ASSERT_NO_FATAL_FAILURE(openWifiPage("networkName0_2"));
    // The page orders the rows itself: the three names in whatever rows they stand.
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows << read(QString("networkName0_%1").arg(row), "text").toString();
    // Sorted before comparing because the row order is the page's; the unsorted list then gives
    // the row to click.
    QStringList sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QStringList{"Har[U+200B]bour", "Harbour", "Harbour[U+200D]"}));
    int const spacedRow = rows.indexOf("Har[U+200B]bour");
    ASSERT_GE(spacedRow, 0);
    click(child(QString("network0_%1").arg(spacedRow).toLatin1().constData()));
    EXPECT_EQ(m_page->property("chosenSsid").toString(), spaced);
}

TEST_F(WifiPagesTest, ThePasswordDialogJoinsTheChosenNetworkAndTheHeaderFollows)
{
    hear(1, "Quay", 60);
    manager().setNetworkKey("Quay", "sesame12");
    ASSERT_NO_FATAL_FAILURE(openWifiPage("networkName1_0"));
    EXPECT_FALSE(read("disconnectButton1", "visible").toBool());

    click("network1_0");
    click("connectButton1_0");
    ASSERT_TRUE(read("passDialog", "visible").toBool());
    // While the password dialog is open, the device list and the update button are disabled.
    EXPECT_FALSE(read("deviceList", "enabled").toBool());
    EXPECT_FALSE(read("buttonUpdate", "enabled").toBool());
    ASSERT_NO_FATAL_FAILURE(type("passEntryField", "sesame12"));
    // Return submits the dialog with the typed key.
    QTest::keyClick(harness.view(), Qt::Key_Return);

    EXPECT_TRUE(waitFor([&] { return !read("passDialog", "visible").toBool(); }, "the dialog to close"));
    EXPECT_TRUE(waitFor([&] { return read("deviceTitle1", "text").toString() == "Device: wlan1 Connected to Quay"; },
                        "the header"))
        << read("deviceTitle1", "text").toString().toStdString();
    EXPECT_TRUE(read("disconnectButton1", "visible").toBool());
    // The join stored a profile named after the network, holding its SSID.
    EXPECT_EQ(storedSsidOf("Quay"), "Quay");
    // Shown again, the dialog is empty.
    click("connectButton1_0");
    // The key typed before is not kept in the field when the dialog opens again.
    EXPECT_EQ(read("passEntryField", "text").toString(), "");
    manager().setNetworkKey("Quay", {});
}

TEST_F(WifiPagesTest, AHiddenNetworkNeedsTheServicePrivilegesAndIsJoinedThroughItsDialog)
{
    ASSERT_NO_FATAL_FAILURE(openWifiPage("deviceTitle1"));
    // Without the service privileges the hidden-network button is disabled; it is disabled again
    // while its dialog is open.
    EXPECT_FALSE(read("buttonHidden", "enabled").toBool());
    grantPrivileges(true);
    ASSERT_TRUE(read("buttonHidden", "enabled").toBool());
    click("buttonHidden");
    ASSERT_TRUE(waitFor([&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), "hiddenDialog"); },
                        "the hidden-network dialog"));
    EXPECT_FALSE(read("buttonHidden", "enabled").toBool());
    EXPECT_FALSE(read("hiddenPassword", "visible").toBool()) << "no password for security \"No\"";
    // Index 1 of securityBox is a secured choice, which shows the password field.
    child("securityBox")->setProperty("currentIndex", 1);
    EXPECT_TRUE(read("hiddenPassword", "visible").toBool());
    ASSERT_NO_FATAL_FAILURE(type("ssidField", "Secret cove"));
    ASSERT_NO_FATAL_FAILURE(type("hiddenPasswordField", "sesame12"));
    QObject* dialog = child("hiddenDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(read("adapterBox", "currentText").toString(), "wlan0");

    // The dialog's "Connect": the first of its two dialog buttons.
    QList<QQuickItem*> buttons;
    // Matched by text and button type among all the dialog's children; exactly one is expected, so
    // a second "Connect" fails the test instead of being clicked by chance.
    for (QQuickItem* item : dialog->findChildren<QQuickItem*>()) {
        if (item->property("text").toString() == "Connect" && item->inherits("QQuickAbstractButton"))
            buttons << item;
    }
    ASSERT_EQ(buttons.size(), 1);
    click(buttons.first());
    // The profile appears once the join is requested; a null loader item then means the dialog was
    // unloaded.
    ASSERT_TRUE(waitFor([&] { return !storedSsidOf("Secret cove").isEmpty(); }, "the hidden network's profile"));
    EXPECT_TRUE(waitFor([&] { return read("hiddenLoader", "item").value<QObject*>() == nullptr; }, "the dialog gone"));
    EXPECT_EQ(m_page->property("chosenSsid").toString(), "Secret cove");
}

TEST_F(WifiPagesTest, TheDevicesPageShowsEveryDeviceAndItsButtonsNeedThePrivileges)
{
    // eth2 is disconnected and given a profile before the model is initialized, so its row offers
    // "Connect" with that profile.
    manager().setDeviceDisconnected("/org/freedesktop/NetworkManager/Devices/eth2");
    manager().addProfile(Kind::Ethernet, "Engine room", {}, "eth2");
    m_devices.initialize();
    ASSERT_NE(createPage("NetworkPages/NetDevicesPage.qml"), nullptr);
    int eth2Row = -1;
    // The row is looked up by interface because the row order is the model's; eth2Row stays -1 if
    // no row has that interface.
    for (int row = 0; row < m_devices.rowCount(); ++row) {
        if (m_devices.index(row).data(DevicesModel::InterfaceRole).toString() == "eth2")
            eth2Row = row;
    }
    ASSERT_GE(eth2Row, 0);
    ASSERT_TRUE(waitFor(
        [&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), QString("wiredButton%1").arg(eth2Row)); },
        "the rows"));
    QString const button = QString("wiredButton%1").arg(eth2Row);
    EXPECT_TRUE(waitFor([&] { return read(button, "text").toString() == "Connect"; }, "eth2 to connect"));
    EXPECT_TRUE(read(button, "visible").toBool());
    // The button is shown but stays disabled until the privileges are granted.
    EXPECT_FALSE(read(button, "enabled").toBool());

    // The model loads the device's profiles on its own; the test waits for them before opening the
    // chooser.
    ASSERT_TRUE(waitFor([&] { return m_devices.getConnections(eth2Row) == QStringList{"Engine room"}; },
                        "eth2's profile"));
    grantPrivileges(true);
    ASSERT_TRUE(read(button, "enabled").toBool());
    click(button.toLatin1().constData());
    ASSERT_TRUE(read("profileChooser", "visible").toBool());
    EXPECT_EQ(read("profileChooser", "currentText").toString(), "Engine room");
    // Calls the chooser's QML function apply by name, which connects eth2 with the chosen profile.
    QMetaObject::invokeMethod(child("profileChooser"), "apply");
    EXPECT_TRUE(waitFor([&] { return read(button, "text").toString() == "Disconnect"; }, "eth2 connected"));
}

} // namespace
} // namespace networktest
