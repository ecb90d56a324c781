// The list of connection profiles over the stand-in NetworkManager: sorted by kind and name,
// without the bonds' ports, following what NetworkManager announces; activation, deletion with the
// ports, and the settings of a new Wi-Fi profile.

#include "NetworkProfilesFixture.h"

#include <NetworkManagerQt/ActiveConnection>
#include <NetworkManagerQt/ConnectionSettings>
#include <NetworkManagerQt/WirelessSecuritySetting>
#include <NetworkManagerQt/WirelessSetting>

#include <QSignalSpy>

namespace networktest {
namespace {

// Adds nothing to the fixture: each test builds its profiles with add() and waits for the model's
// row texts with rowsBecome().
class NetworkConnectionsListTest : public NetworkProfilesFixture {};

// The expected order puts the bond first, then the VPN, then Ethernet, then Wi-Fi, and orders by
// name within a kind, with "Alpha" before "alpha"; each row reads as the kind's label followed by
// the profile's id.
QStringList const kSortedProfiles{"Bond Bond A", "VPN Office", "Ethernet Alpha", "Ethernet alpha",
                                  "Wi-Fi Alpha", "Wi-Fi alpha", "Wi-Fi beta"};

TEST_F(NetworkConnectionsListTest, ListsByKindThenNameWithoutTheBondPortsAtStartAndLater)
{
    // Half the profiles exist when the list is made, the others come while it is shown.
    add(Kind::Wifi, "beta", "beta-net");
    // The returned path identifies the bond; uuidOf() turns it into the master value that its
    // ports carry below.
    QString const bond = add(Kind::Bond, "Bond A", {}, "bond0");
    add(Kind::Ethernet, "alpha");
    // This port names the bond by UUID, so the list leaves it out.
    add(Kind::Ethernet, "bond-bond0-slave-eth1", {}, "eth1", uuidOf(bond));
    // Four profiles exist but only three rows appear, because the port is hidden.
    ASSERT_TRUE(rowsBecome({"Bond Bond A", "Ethernet alpha", "Wi-Fi beta"}));

    QSignalSpy inserted(&model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    add(Kind::Wifi, "alpha", "alpha-net");
    add(Kind::Vpn, "Office", "vpn.example.org");
    add(Kind::Ethernet, "bond-bond0-slave-eth2", {}, "eth2", uuidOf(bond));
    add(Kind::Wifi, "Alpha", "Alpha-net");
    add(Kind::Ethernet, "Alpha");
    EXPECT_TRUE(rowsBecome(kSortedProfiles));
    // Five profiles are added while the list is shown, but one is a port, so 5 - 1 = 4 insertions.
    EXPECT_EQ(inserted.count(), 4);
    // The port that is left out is reported in the log.
    EXPECT_TRUE(logMentions("is slave"));
    // Each addition refreshes every row, wherever the new one went.
    ASSERT_FALSE(changed.isEmpty());
    // The last refresh spans row 0 through row 6, the size of kSortedProfiles (7) minus 1, however
    // the final addition was placed.
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.last().at(1).toModelIndex().row(), kSortedProfiles.size() - 1);
}

TEST_F(NetworkConnectionsListTest, AnEmptyPathAddsNothing)
{
    add(Kind::Ethernet, "Deck");
    ASSERT_TRUE(rowsBecome({"Ethernet Deck"}));
    QSignalSpy inserted(&model(), &QAbstractItemModel::rowsInserted);
    // The slot is invoked directly with the "/" path, which the model treats as an empty
    // connection.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model(), "onConnectionAdded", Q_ARG(QString, "/")));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "Attempt add empty connection, skip it"));
    EXPECT_EQ(rows(), QStringList{"Ethernet Deck"});
}

TEST_F(NetworkConnectionsListTest, ARenameElsewhereResortsTheList)
{
    QString const beta = add(Kind::Ethernet, "beta");
    add(Kind::Ethernet, "gamma");
    ASSERT_TRUE(rowsBecome({"Ethernet beta", "Ethernet gamma"}));
    manager().renameProfile(beta, "zeta");
    EXPECT_TRUE(rowsBecome({"Ethernet gamma", "Ethernet zeta"}));
}

TEST_F(NetworkConnectionsListTest, OnlyBondAndVpnRowsNeedActivation)
{
    add(Kind::Bond, "Bond A", {}, "bond0");
    add(Kind::Vpn, "Office", "vpn.example.org");
    add(Kind::Ethernet, "Deck");
    add(Kind::Wifi, "Harbour", "Harbour office");
    ASSERT_TRUE(rowsBecome({"Bond Bond A", "VPN Office", "Ethernet Deck", "Wi-Fi Harbour"}));
    std::vector<bool> needs;
    for (int row = 0; row < model().rowCount(); ++row)
        needs.push_back(model().index(row).data(Model::NeedForActivationRole).toBool());
    // Only the bond and the VPN rows report that they need activation; the Ethernet and Wi-Fi rows
    // report false.
    EXPECT_EQ(needs, (std::vector<bool>{true, true, false, false}));
    // An out-of-range row gives an invalid value, and a negative row gives an empty name, rather
    // than failing.
    EXPECT_FALSE(model().index(99).data(Model::NameRole).isValid());
    EXPECT_TRUE(model().getConnectionName(-1).isEmpty());
}

TEST_F(NetworkConnectionsListTest, ToggleActivatesAnInactiveBondOnNoDeviceAndDeactivatesAnActiveOne)
{
    QString const bond = add(Kind::Bond, "Bond A", {}, "bond0");
    ASSERT_TRUE(rowsBecome({"Bond Bond A"}));
    // Reads row 0's active flag freshly on each call, so the waits below observe updates as they
    // arrive.
    auto activeState = [&] { return model().index(0).data(Model::ActiveStateRole).toBool(); };
    ASSERT_FALSE(activeState());

    // On an inactive row, the toggle activates the profile.
    model().toggleConnection(0);
    ASSERT_TRUE(waitFor(activeState, "the bond to be active"));
    NetworkManager::ActiveConnection::List const active = NetworkManager::activeConnections();
    auto const bondActive = std::find_if(active.cbegin(), active.cend(),
                                         [&](auto const& entry) { return entry->uuid() == uuidOf(bond); });
    ASSERT_NE(bondActive, active.cend());
    // The activation names no device, so NetworkManager picks one.
    EXPECT_TRUE((*bondActive)->devices().isEmpty()) << "NetworkManager chooses the device";
    EXPECT_TRUE(waitFor([&] { return logMentions("activate result: ok"); }, "the answer"));

    // The same toggle on a now active row deactivates it.
    model().toggleConnection(0);
    EXPECT_TRUE(waitFor([&] { return !activeState(); }, "the bond to be inactive"));
    EXPECT_TRUE(waitFor([&] { return logMentions("deactivate result: ok"); }, "the answer"));
}

TEST_F(NetworkConnectionsListTest, DeletingABondRemovesItsPortsFirstAndTheRowsGoWithNetworkManagersNotice)
{
    QString const bond = add(Kind::Bond, "Bond A", {}, "bond0");
    add(Kind::Ethernet, "bond-bond0-slave-eth1", {}, "eth1", uuidOf(bond));
    add(Kind::Ethernet, "bond-bond0-slave-eth2", {}, "eth2", uuidOf(bond));
    // A port that names its bond by interface is not the bond's by UUID: it stays.
    add(Kind::Ethernet, "by-interface", {}, "eth1", "bond0");
    add(Kind::Ethernet, "Deck");
    ASSERT_TRUE(rowsBecome({"Bond Bond A", "Ethernet Deck"}));

    QSignalSpy removed(&model(), &QAbstractItemModel::rowsRemoved);
    // Deletion only asks NetworkManager; the model removes rows when the removals are announced.
    model().deleteConnection(0);
    EXPECT_EQ(model().rowCount(), 2) << "the row stays until NetworkManager reports the removal";
    ASSERT_TRUE(rowsBecome({"Ethernet Deck"}));
    // The bond's row is the only one removed, since its ports never had rows.
    EXPECT_EQ(removed.count(), 1);
    // Both ports the bond owns by UUID are deleted with it, while "by-interface" and "Deck"
    // remain.
    EXPECT_EQ(storedNames(), (QStringList{"Deck", "by-interface"}));

    // The bond's own answer comes last, so waiting for it means every port's answer is already in
    // the log.
    ASSERT_TRUE(waitFor([&] { return logMentions(" result: ok"); }, "the bond's answer"));
    std::vector<std::string> answers;
    // Collects the port answers and the bond answer in log order, cutting each line after the
    // first "() " so only the message text is compared.
    for (auto const& [severity, line] : m_log->lines()) {
        if (line.find("result remove slave connection '") != std::string::npos || line.find(" result: ") != std::string::npos)
            answers.push_back(line.substr(line.find("() ") + 3));
    }
    // Both ports are removed and answered before the bond itself.
    EXPECT_EQ(answers, (std::vector<std::string>{"result remove slave connection 'bond-bond0-slave-eth1': ok",
                                                 "result remove slave connection 'bond-bond0-slave-eth2': ok",
                                                 " result: ok"}));
}

TEST_F(NetworkConnectionsListTest, NewWifiSettingsCarryTheKeyOnlyWhenSecured)
{
    struct Case {
        QString ssid;
        bool secured;
        QString id;
        QByteArray ssidBytes;
    };
    // An empty SSID produces the default id "New Wi-Fi connection" and the SSID bytes "SSID"; a
    // given SSID is used as both the id and the bytes.
    for (Case const& test : {Case{"", false, "New Wi-Fi connection", "SSID"},
                             Case{"Harbour office", true, "Harbour office", "Harbour office"}}) {
        SCOPED_TRACE(test.id.toStdString());
        QString ssid = test.ssid;
        Model::SettingsPtr const settings = Model::makeWifiConnectionSettings(ssid, "harbour-key", test.secured, true);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->id(), test.id);
        EXPECT_FALSE(settings->uuid().isEmpty());
        EXPECT_TRUE(settings->autoconnect());
        auto const wireless = settings->setting(NetworkManager::Setting::Wireless).staticCast<NetworkManager::WirelessSetting>();
        EXPECT_EQ(wireless->ssid(), test.ssidBytes);
        // Both cases expect a hidden network.
        EXPECT_TRUE(wireless->hidden());
        NMVariantMapMap const map = settings->toMap();
        // The security section exists only for a secured profile, and it then carries WPA-PSK with
        // the given key.
        EXPECT_EQ(map.contains("802-11-wireless-security"), test.secured);
        if (test.secured) {
            EXPECT_EQ(map.value("802-11-wireless-security").value("key-mgmt").toString(), "wpa-psk");
            EXPECT_EQ(map.value("802-11-wireless-security").value("psk").toString(), "harbour-key");
        }
    }
}

} // namespace
} // namespace networktest
