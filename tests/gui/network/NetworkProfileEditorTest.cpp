// The profile editor over the stand-in NetworkManager: what a preparation or a fill shows, and what
// NetworkManager holds after a save, read back from the stand-in.

#include "NetworkProfilesFixture.h"

#include <NetworkManagerQt/Connection>
#include <NetworkManagerQt/ConnectionSettings>

#include <QHostAddress>
#include <QtEndian>
#include <QJsonDocument>
#include <QSignalSpy>

namespace networktest {
namespace {

class NetworkProfileEditorTest : public NetworkProfilesFixture {
protected:
    // The editing state as "property=value" texts, in declaration order.
    QStringList state()
    {
        QStringList texts;
        QMetaObject const* meta = model().metaObject();
        // propertyOffset skips the properties inherited from Qt's base classes, so only the
        // model's own properties are listed.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            QVariant const value = meta->property(i).read(&model());
            // mid(14) drops the first fourteen characters of each property name, so
            // "editConnectionName" becomes "Name". String lists are joined with '|'.
            texts << QString::fromLatin1(meta->property(i).name()).mid(14) + '='
                    + (value.type() == QVariant::StringList ? value.toStringList().join('|') : value.toString());
        }
        return texts;
    }
    // Saves with the editor's call for the kind and waits until NetworkManager answered.
    ::testing::AssertionResult save(char const* call, std::string const& answer = "result: ")
    {
        // Counting the matching lines before the call means that a line left by an earlier save
        // cannot satisfy the wait. The default "result: " matches any answer, while "result:
        // error" waits for a refusal only.
        std::size_t const before = logLines(answer).size();
        // invokeMethod fails when the model has no invokable method of this name.
        if (!QMetaObject::invokeMethod(&model(), call))
            return ::testing::AssertionFailure() << call;
        return waitFor([&] { return logLines(answer).size() > before; }, call);
    }
    // Opens the listed profile with this name.
    QString fill(QString const& name)
    {
        EXPECT_TRUE(waitFor([&] { return rowOf(name) >= 0; }, "the profile's row")) << name.toStdString();
        // Returns the type string of the opened profile, such as "bond".
        return model().fillEditConnectionParams(rowOf(name));
    }
    // An address as NetworkManager keeps it: a number in network byte order.
    static QString ip4(QJsonValue const& address)
    {
        // JSON holds the number as a double, so it is narrowed to 32 bits and converted from
        // network byte order before it is formatted.
        return QHostAddress(qFromBigEndian(static_cast<quint32>(address.toDouble()))).toString();
    }
    static std::string dump(QJsonObject const& profile)
    {
        return QJsonDocument(profile).toJson(QJsonDocument::Compact).toStdString();
    }
    // A secured Wi-Fi profile made as the access-point page makes one.
    void addSecuredWifi(QString ssid, QString const& key)
    {
        // The profile is built by the model's own static helper and added through
        // NetworkManagerQt, blocking until the reply arrives.
        Model::SettingsPtr const settings = Model::makeWifiConnectionSettings(ssid, key, true, false);
        QDBusPendingReply<QDBusObjectPath> reply = NetworkManager::addConnection(settings->toMap());
        reply.waitForFinished();
        ASSERT_FALSE(reply.isError()) << reply.error().message().toStdString();
    }
};

TEST_F(NetworkProfileEditorTest, AddShowsTheNewKindsDefaultsWithNothingOfTheProfileOpenedBefore)
{
    addSecuredWifi("Harbour office", "harbour-key-1");
    ASSERT_EQ(fill("Harbour office"), "802-11-wireless");
    ASSERT_TRUE(waitFor([&] { return model().editConnectionPassword() == "harbour-key-1"; }, "the key"));
    // Changing the opened profile's edit state lets the loop below check that none of it carries
    // into a newly prepared profile.
    model().setEditConnectionAutoConnectPriority(5);
    model().setEditConnectionIp4MethodIndex(1);
    model().addIp4Address();

    ASSERT_EQ(model().getCreatedConnectionTypes(), (QStringList{"Wi-Fi", "Ethernet", "Bond"}));
    struct Case {
        int kind;
        QString type;
        QStringList state;
    };
    // The order 0, 2, 1 also checks that a bond's defaults, such as Interface=bond0 and
    // BondMonitor=100, do not carry into a wired profile. Kind 3 is outside the list and yields an
    // empty type, with no state checked.
    Case const cases[] = {
        {0, "802-11-wireless",
         {"Path=", "Name=New Wi-Fi connection", "AutoConnect=true", "AutoConnectPriority=0", "Interface=",
          "Hidden=false", "Ssid=SSID", "SecurityIndex=0", "Password=", "Ip4MethodIndex=0", "Ip4List=", "Dns=", "Gate=",
          "BondMode=0", "BondMonitor=0", "BondSlaveDevList="}},
        {2, "bond",
         {"Path=", "Name=New bond connection", "AutoConnect=false", "AutoConnectPriority=0", "Interface=bond0",
          "Hidden=false", "Ssid=", "SecurityIndex=0", "Password=", "Ip4MethodIndex=0", "Ip4List=", "Dns=", "Gate=",
          "BondMode=0", "BondMonitor=100", "BondSlaveDevList="}},
        {1, "802-3-ethernet",
         {"Path=", "Name=New wired connection", "AutoConnect=true", "AutoConnectPriority=0", "Interface=",
          "Hidden=false", "Ssid=", "SecurityIndex=0", "Password=", "Ip4MethodIndex=0", "Ip4List=", "Dns=", "Gate=",
          "BondMode=0", "BondMonitor=0", "BondSlaveDevList="}},
        {3, "", {}},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.kind);
        EXPECT_EQ(model().prepareConnectionParams(test.kind), test.type);
        if (!test.state.isEmpty()) {
            EXPECT_EQ(state(), test.state);
        }
    }
    // The key was fetched, as the line after the loop shows, but it may appear in no log line.
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_EQ(line.find("harbour-key-1"), std::string::npos) << "the key in a log line: " << line;
    EXPECT_TRUE(logMentions("get secrets result: ok"));
}

TEST_F(NetworkProfileEditorTest, WithWifiOffAtTheFirstRequestOnlyEthernetAndBondCanBeMade)
{
    manager().setSwitch(QStringLiteral("WirelessEnabled"), false);
    ASSERT_TRUE(waitFor([] { return !NetworkManager::isWirelessEnabled(); }, "Wi-Fi off"));
    // model() creates the model on its first call here, while Wi-Fi is off. The list fixed at that
    // first request stays without Wi-Fi after Wi-Fi is switched back on.
    EXPECT_EQ(model().getCreatedConnectionTypes(), (QStringList{"Ethernet", "Bond"}));
    manager().setSwitch(QStringLiteral("WirelessEnabled"), true);
    ASSERT_TRUE(waitFor([] { return NetworkManager::isWirelessEnabled(); }, "Wi-Fi on"));
    EXPECT_EQ(model().getCreatedConnectionTypes(), (QStringList{"Ethernet", "Bond"}));
}

TEST_F(NetworkProfileEditorTest, ABondIsSavedWithOnePortProfilePerTickedPort)
{
    model().prepareConnectionParams(2);
    model().setEditConnectionBondSlaveDevList({"eth1", "eth2"});
    // Waits for the answer about eth2, the last ticked port.
    ASSERT_TRUE(save("editBondConnection", "add slave bond dev 'eth2' result: "));
    QJsonObject const bond = storedByName("New bond connection");
    QString const uuid = bond["connection"]["uuid"].toString();
    EXPECT_EQ(bond["connection"]["interface-name"].toString(), "bond0") << dump(bond);
    EXPECT_EQ(bond["connection"]["autoconnect-slaves"].toInt(), 1) << dump(bond);
    // Mode index 0 is stored as balance-rr, and the default monitor of 100 is stored as miimon
    // "100".
    EXPECT_EQ(bond["bond"]["options"].toObject(), (QJsonObject{{"mode", "balance-rr"}, {"miimon", "100"}}));
    // storedNames is sorted, so the order here does not depend on when each profile was created.
    EXPECT_EQ(storedNames(), (QStringList{"New bond connection", "bond-bond0-slave-eth1", "bond-bond0-slave-eth2"}));
    for (QString const port : {"eth1", "eth2"}) {
        QJsonObject const slave = storedByName("bond-bond0-slave-" + port)["connection"].toObject();
        EXPECT_EQ(slave["interface-name"].toString(), port);
        // The default of true makes a missing autoconnect key fail the check.
        EXPECT_FALSE(slave["autoconnect"].toBool(true));
        EXPECT_EQ(slave["master"].toString(), uuid);
        EXPECT_EQ(slave["slave-type"].toString(), "bond");
    }

    ASSERT_EQ(fill("New bond connection"), "bond");
    EXPECT_EQ(model().editConnectionBondSlaveDevList(), (QStringList{"eth1", "eth2"}));
    model().setEditConnectionBondSlaveDevList({"eth1"});
    ASSERT_TRUE(save("editBondConnection", "add slave bond dev 'eth1' result: "));
    // Unticking eth2 removes its port profile, and that removal is awaited because it is
    // asynchronous.
    EXPECT_TRUE(waitFor([&] { return storedNames() == QStringList{"New bond connection", "bond-bond0-slave-eth1"}; },
                        "only the eth1 port"))
        << storedNames().join(", ").toStdString();
}

TEST_F(NetworkProfileEditorTest, ABondNetworkManagerRefusesKeepsItsPorts)
{
    QString const bond = add(Kind::Bond, "Bond A", {}, "bond0");
    // The port profile names the bond as its master by the bond's uuid.
    add(Kind::Ethernet, "bond-bond0-slave-eth1", {}, "eth1", uuidOf(bond));
    ASSERT_EQ(fill("Bond A"), "bond");
    QSignalSpy failed(&model(), &Model::requestFailed);
    // NetworkManager refuses the manual method without an address.
    model().setEditConnectionIp4MethodIndex(1);
    model().setEditConnectionBondSlaveDevList({"eth2"});
    // Waits specifically for the refusal rather than for any answer.
    ASSERT_TRUE(save("editBondConnection", "result: error"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("ipv4.addresses")) << failed.at(0).at(0).toString().toStdString();
    // After the refusal the eth1 port remains and no eth2 port was added.
    EXPECT_EQ(storedNames(), (QStringList{"Bond A", "bond-bond0-slave-eth1"}));
    EXPECT_EQ(stored(bond)["ipv4"]["method"].toString(), "auto");
}

TEST_F(NetworkProfileEditorTest, ABondModeOutsideTheListAndTheOtherOptionsStayUnlessChanged)
{
    QString const bond = add(Kind::Bond, "Bond X", "balance-xor", "bond0");
    ASSERT_EQ(fill("Bond X"), "bond");
    // balance-xor is not one of the editor's modes, so the mode index reads -1.
    EXPECT_EQ(model().editConnectionBondMode(), -1);
    EXPECT_EQ(model().editConnectionBondMonitor(), 100);
    model().setEditConnectionBondMonitor(200);
    ASSERT_TRUE(save("editBondConnection"));
    // Saving with index -1 keeps the stored mode, while the changed monitor is written.
    EXPECT_EQ(stored(bond)["bond"]["options"].toObject(), (QJsonObject{{"mode", "balance-xor"}, {"miimon", "200"}}));

    ASSERT_EQ(fill("Bond X"), "bond");
    // Index 1 is written as active-backup.
    model().setEditConnectionBondMode(1);
    ASSERT_TRUE(save("editBondConnection"));
    EXPECT_EQ(stored(bond)["bond"]["options"]["mode"].toString(), "active-backup");
}

TEST_F(NetworkProfileEditorTest, StaticAddressesAreWrittenAndKeptWhenSwitchedToDhcp)
{
    model().prepareConnectionParams(1);
    model().setEditConnectionName("Deck");
    model().setEditConnectionIp4MethodIndex(1);
    model().addIp4Address();
    // The arguments are row, column and text: column 0 is the address and column 1 is the mask.
    model().editIp4Address(0, 0, "192.168.10.20");
    model().editIp4Address(0, 1, "255.255.255.0");
    model().setEditConnectionGate("192.168.10.1");
    model().setEditConnectionDns("192.168.10.1,8.8.8.8");
    ASSERT_EQ(model().editConnectionIp4List(), QStringList{"192.168.10.20/255.255.255.0"});
    ASSERT_TRUE(save("editWiredConnection"));
    QJsonObject const written = storedByName("Deck");
    QJsonObject const ipv4 = written["ipv4"].toObject();
    EXPECT_EQ(ipv4["method"].toString(), "manual") << dump(written);
    QJsonArray const addresses = ipv4["addresses"].toArray();
    ASSERT_EQ(addresses.size(), 1) << dump(written);
    EXPECT_EQ(ip4(addresses[0][0]), "192.168.10.20");
    EXPECT_EQ(addresses[0][1].toInt(), 24);
    EXPECT_EQ(ip4(addresses[0][2]), "192.168.10.1");
    QJsonArray const dns = ipv4["dns"].toArray();
    ASSERT_EQ(dns.size(), 2) << dump(written);
    EXPECT_EQ(ip4(dns[0]), "192.168.10.1");
    EXPECT_EQ(ip4(dns[1]), "8.8.8.8");

    ASSERT_EQ(fill("Deck"), "802-3-ethernet");
    EXPECT_EQ(model().editConnectionIp4MethodIndex(), 1);
    EXPECT_EQ(model().editConnectionIp4List(), QStringList{"192.168.10.20/255.255.255.0"});
    EXPECT_EQ(model().editConnectionDns(), "192.168.10.1,8.8.8.8");
    EXPECT_EQ(model().editConnectionGate(), "192.168.10.1");
    model().setEditConnectionIp4MethodIndex(0);
    ASSERT_TRUE(save("editWiredConnection"));
    QJsonObject const dhcp = storedByName("Deck")["ipv4"].toObject();
    EXPECT_EQ(dhcp["method"].toString(), "auto");
    // Switching to DHCP changes the method only; the addresses and the DNS servers are kept.
    EXPECT_EQ(dhcp["addresses"], ipv4["addresses"]);
    EXPECT_EQ(dhcp["dns"], ipv4["dns"]);
}

TEST_F(NetworkProfileEditorTest, TextsThatDoNotParseAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        char const* address;
        char const* mask;
        char const* gate;
        char const* dns;
    };
    // Each case has one bad field: an octet of 300, two non-contiguous masks, a gateway that is
    // not an address, three DNS servers, and an empty mask.
    for (Case const& test : {Case{"192.168.10.300", "255.255.255.0", "", ""},
                             Case{"192.168.10.20", "255.0.255.0", "", ""},
                             Case{"192.168.10.20", "255.255.255.1", "", ""},
                             Case{"192.168.10.20", "255.255.255.0", "gateway", ""},
                             Case{"192.168.10.20", "255.255.255.0", "", "1.1.1.1,2.2.2.2,3.3.3.3"},
                             Case{"192.168.10.20", "", "", ""}}) {
        SCOPED_TRACE(std::string(test.address) + " " + test.mask + " " + test.gate + " " + test.dns);
        model().prepareConnectionParams(1);
        model().setEditConnectionIp4MethodIndex(1);
        model().addIp4Address();
        model().editIp4Address(0, 0, test.address);
        model().editIp4Address(0, 1, test.mask);
        model().setEditConnectionGate(test.gate);
        model().setEditConnectionDns(test.dns);
        // The spy is created after the preparation, so only editWiredConnection's refusal is
        // counted.
        QSignalSpy failed(&model(), &Model::requestFailed);
        model().editWiredConnection();
        EXPECT_EQ(failed.count(), 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(manager().profiles().isEmpty());
    }
}

TEST_F(NetworkProfileEditorTest, WifiKeyIsReadForTheEditorAndDroppedWithTheSecurity)
{
    addSecuredWifi("Harbour office", "harbour-key-1");
    ASSERT_EQ(fill("Harbour office"), "802-11-wireless");
    EXPECT_EQ(model().editConnectionSsid(), "Harbour office");
    EXPECT_EQ(model().editConnectionSecurityIndex(), 1);
    ASSERT_TRUE(waitFor([&] { return model().editConnectionPassword() == "harbour-key-1"; }, "the key"));

    // NetworkManager refuses a key of more than 63 characters; the profile stays as it was.
    QSignalSpy failed(&model(), &Model::requestFailed);
    model().setEditConnectionPassword(QString(70, 'k'));
    ASSERT_TRUE(save("editWirelessConnection", "result: error"));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(storedByName("Harbour office")["802-11-wireless-security"]["psk"].toString(), "harbour-key-1");

    model().setEditConnectionSecurityIndex(0);
    // Security index 0 drops both the security section and the wireless section's security key, as
    // the checks below show.
    ASSERT_TRUE(save("editWirelessConnection", "result: ok"));
    QJsonObject const open = storedByName("Harbour office");
    EXPECT_FALSE(open.contains("802-11-wireless-security")) << dump(open);
    EXPECT_FALSE(open["802-11-wireless"].toObject().contains("security")) << dump(open);
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_EQ(line.find("harbour-key-1"), std::string::npos) << "the key in a log line: " << line;
}

TEST_F(NetworkProfileEditorTest, AddressListOperationsAnnounceTheWholeList)
{
    model().prepareConnectionParams(1);
    QSignalSpy announced(&model(), &Model::editConnectionIp4ListChanged);
    model().addIp4Address();
    model().editIp4Address(0, 0, "10.0.0.5");
    model().editIp4Address(0, 1, "255.0.0.0");
    model().removeIp4Address(-1);
    EXPECT_EQ(model().editConnectionIp4List(), QStringList{"10.0.0.5/255.0.0.0"});
    model().removeIp4Address(0);
    EXPECT_TRUE(model().editConnectionIp4List().isEmpty());
    // There are five announcements, one for each call: the add, the two edits and both removes.
    // That includes removeIp4Address(-1), which leaves the list unchanged.
    EXPECT_EQ(announced.count(), 5);
}

TEST_F(NetworkProfileEditorTest, AcceptedAddressAndMaskTexts)
{
    struct Case {
        char const* text;
        bool address;
        bool mask;
    };
    for (Case const& test : {Case{"192.168.1.1", true, false}, Case{"255.255.254.0", true, true},
                             Case{"255.255.255.0", true, true}, Case{"0.0.0.0", true, true},
                             Case{"255.255.255.1", true, false}, Case{"255.0.255.0", true, false},
                             Case{"256.1.1.1", false, false}, Case{"1.2.3", false, false},
                             Case{"1.2.3.4.5", false, false}, Case{"", false, false}, Case{"a.b.c.d", false, false}}) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(Model::isIp4Address(test.text), test.address);
        EXPECT_EQ(Model::isNetmask(test.text), test.mask);
    }
    EXPECT_TRUE(Model::isDnsList("1.1.1.1"));
    EXPECT_TRUE(Model::isDnsList("1.1.1.1,8.8.8.8"));
    EXPECT_FALSE(Model::isDnsList("1.1.1.1,8.8.8.8,9.9.9.9"));
    // A trailing comma leaves an empty entry, and the list is refused.
    EXPECT_FALSE(Model::isDnsList("1.1.1.1,"));
}

} // namespace
} // namespace networktest
