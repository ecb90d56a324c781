// The Wi-Fi adapters and the networks they hear, joining and leaving networks, against the stand-in
// NetworkManager: entries and their protection, the state texts, what a join does to the stored
// profiles, refusals before and by NetworkManager, and the change notices.

#include "WifiFixture.h"

#include "sensors/ExternalDevices.h"

#include <QSignalSpy>
#include <QTest>

namespace networktest {
namespace {

class AccessPointModelTest : public WifiFixture {
protected:
    // The stored profiles' paths whose Wi-Fi SSID is ssid, sorted.
    static QStringList profilesOf(QString const& ssid)
    {
        QStringList paths;
        QJsonObject const all = manager().profiles();
        for (auto it = all.begin(); it != all.end(); ++it) {
            // SSIDs are stored as arrays of byte values and rebuilt into UTF-8 text for the
            // comparison.
            QJsonArray const bytes = it.value()["802-11-wireless"]["ssid"].toArray();
            QByteArray text;
            for (QJsonValue const& byte : bytes)
                text += char(byte.toInt());
            // A profile with no SSID bytes never matches, not even an empty name.
            if (!bytes.isEmpty() && QString::fromUtf8(text) == ssid)
                paths << it.key();
        }
        // Sorting keeps the comparisons independent of the order of the profile object.
        paths.sort();
        return paths;
    }
    // What an adapter hears: name, strength and protection of each network, apart.
    QList<QStringList> heard(QString const& interfaceName)
    {
        QList<QStringList> entries;
        for (QVariant const& entry : wifiData(interfaceName, WifiModel::ApPointsRole).toList()) {
            QVariantMap const fields = entry.toMap();
            entries << QStringList{fields["ssid"].toString(), fields["strength"].toString(), fields["security"].toString()};
            // Exactly three fields per entry, so a stray extra field fails the test.
            EXPECT_EQ(fields.size(), 3) << fields.keys().join(' ').toStdString();
        }
        return entries;
    }
    bool anyLineMentions(QString const& secret) const
    {
        // Scans every captured log line, whatever its severity.
        for (auto const& [severity, line] : m_log->lines()) {
            if (QString::fromStdString(line).contains(secret))
                return true;
        }
        return false;
    }
};

TEST_F(AccessPointModelTest, ListsWhatEachAdapterHearsWithStrengthAndProtection)
{
    hear(0, "Quay", 80, kOpen);
    hear(0, "Harbour", 79);
    // A network with an empty name is heard but gets no entry in the list.
    hear(0, "", 90); // a hidden network: no entry
    QString const wpaOnly = hear(0, "Pilot", 30);
    QString const wep = hear(0, "Old crane", 29);
    hear(0, "a$$b", 40, kOpen);
    hear(1, "Office", 60);
    // WPA-only: no RSN flags; WEP: the privacy flag alone.
    manager().setProperty(wpaOnly, kAccessPoint, "RsnFlags", 0u);
    manager().setProperty(wep, kAccessPoint, "RsnFlags", 0u);
    manager().setProperty(wep, kAccessPoint, "WpaFlags", 0u);
    // The flag changes reach the device objects asynchronously, so the test waits until both show
    // zero.
    ASSERT_TRUE(waitFor(
        [&] {
            auto const device = wirelessDevice(adapter(0));
            return device->findAccessPoint(wpaOnly)->rsnFlags() == 0 && device->findAccessPoint(wep)->wpaFlags() == 0;
        },
        "the flags"));

    // Rows are adapters, not networks: wlan0 and wlan1 give two rows.
    EXPECT_EQ(wifi().rowCount(), 2);
    // A name holding the old field separator stays one name beside its strength and protection.
    EXPECT_EQ(heard("wlan0"), (QList<QStringList>{{"Quay", "80", "not protected"},
                                                  {"Harbour", "79", "protected"},
                                                  {"Pilot", "30", "protected"},
                                                  {"Old crane", "29", "protected"},
                                                  {"a$$b", "40", "not protected"}}));
    EXPECT_EQ(heard("wlan1"), (QList<QStringList>{{"Office", "60", "protected"}}));
    EXPECT_FALSE(wifiData("wlan0", WifiModel::ConnectedRole).toBool());
    EXPECT_EQ(wifiData("wlan0", WifiModel::ActiveApRole).toString(), "");
    // Asking past the last row gives an invalid value.
    EXPECT_FALSE(wifi().index(2).data(WifiModel::NameRole).isValid());
}

TEST_F(AccessPointModelTest, StateTextsFollowTheDeviceStateTable)
{
    struct Case {
        int state;
        char const* text;
    };
    // The texts sit on steps of 10 from 0 to 120, where 90 and 100 both read Connected. Values
    // between steps, such as 5, and values outside the range give an empty text.
    for (Case const& c : std::initializer_list<Case>{{0, "Condition unknown"},
                                                     {10, "The device is not under control"},
                                                     {20, "Unavailable"},
                                                     {30, "Disconnected"},
                                                     {40, "Prepared for connection"},
                                                     {50, "Configure"},
                                                     {60, "Need authentication"},
                                                     {70, "Set Address"},
                                                     {80, "Address verification"},
                                                     {90, "Connected"},
                                                     {100, "Connected"},
                                                     {110, "Switch-off"},
                                                     {120, "Failed to connect"},
                                                     {5, ""},
                                                     {130, ""},
                                                     {-1, ""}})
        EXPECT_EQ(WifiModel::stateText(c.state), c.text) << c.state;
}

TEST_F(AccessPointModelTest, AJoinReplacesTheOlderProfilesOfItsSsidOnceItSucceeded)
{
    hear(0, "Harbour", 70);
    setKey("Harbour", "correct horse");
    // Two older profiles share the SSID, one under a different name. The Wi-Fi and Ethernet
    // profiles added next have other SSIDs or none and must survive.
    QStringList const older{add(Kind::Wifi, "Harbour", "Harbour"), add(Kind::Wifi, "Harbour 2", "Harbour")};
    add(Kind::Wifi, "Office", "Office");
    add(Kind::Ethernet, "Deck");
    velmora::ecs::devices::ExternalDevices bar(nullptr);
    // The bar watches Wi-Fi from here on, so it can later show the joined network's name.
    bar.initializeWifiWatching();

    wifi().connectAp("wlan0", "Harbour", "correct horse", true, false);
    ASSERT_EQ(answer("connect to Wifi result: "), "ok");
    // Success means exactly one Harbour profile is left and it is not one of the older ones.
    ASSERT_TRUE(waitFor([&] { return profilesOf("Harbour").size() == 1 && !older.contains(profilesOf("Harbour")[0]); },
                        "only the new profile of the SSID"))
        << profilesOf("Harbour").join(' ').toStdString();
    QJsonObject const joined = stored(profilesOf("Harbour")[0]);
    EXPECT_EQ(joined["802-11-wireless-security"]["psk"].toString(), "correct horse");
    // "Harbour 2" is gone, and the unrelated profiles stay.
    EXPECT_EQ(storedNames(), (QStringList{"Deck", "Harbour", "Office"}));
    EXPECT_TRUE(waitFor([&] { return wifiData("wlan0", WifiModel::ConnectedRole).toBool(); }, "the adapter connected"));
    // The active network text starts with a space before "to".
    EXPECT_EQ(wifiData("wlan0", WifiModel::ActiveApRole).toString(), " to Harbour");
    EXPECT_EQ(wifiData("wlan0", WifiModel::StateRole).toString(), "Connected");
    EXPECT_TRUE(waitFor([&] { return bar.wifiInfo() == "Harbour"; }, "the bar's network name"))
        << bar.wifiInfo().toStdString();
    // The key is stored in the profile, but no log line carries it.
    EXPECT_FALSE(anyLineMentions("correct horse")) << "the key reached the log";
}

// The page always asks with security on: the network's own flags decide. A refusal keeps the
// profiles that worked.
TEST_F(AccessPointModelTest, AJoinTakesTheNetworksSecurityAndARefusalKeepsTheStoredProfiles)
{
    struct Case {
        char const* name;
        uint security;
        char const* password;
        char const* outcome;
        bool keyStored;
    };
    for (Case const& c : std::initializer_list<Case>{{"open network, no key", kOpen, "", "ok", false},
                                                     {"protected, right key", kWpa2, "sesame12", "ok", true},
                                                     {"protected, wrong key", kWpa2, "sesame13", "error", false}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh manager, fresh adapters and a fresh log, so the answers
        // read below belong to that case alone.
        ASSERT_TRUE(resetNetworkManager());
        ASSERT_TRUE(resetAdapters());
        restartCapture();
        QString const ssid = QStringLiteral("Net %1").arg(c.name);
        hear(1, ssid, 60, c.security);
        // The network expects "sesame12", or no key when it is open. The wrong-key case sends
        // "sesame13", so the manager refuses it.
        setKey(ssid, c.security == kOpen ? QString() : QStringLiteral("sesame12"));
        QString const older = add(Kind::Wifi, "worked before", ssid);
        QSignalSpy refused(&wifi(), &WifiModel::requestFailed);

        wifi().connectAp("wlan1", ssid, c.password, true, false);
        ASSERT_EQ(answer("connect to Wifi result: "), c.outcome);
        if (std::string(c.outcome) == "ok") {
            ASSERT_TRUE(waitFor([&] { return profilesOf(ssid).size() == 1 && profilesOf(ssid)[0] != older; },
                                "the new profile alone"));
            QJsonObject const joined = stored(profilesOf(ssid)[0]);
            EXPECT_EQ(joined.contains("802-11-wireless-security"), c.keyStored);
            EXPECT_TRUE(refused.isEmpty());
        } else {
            // A refused join leaves the profile that worked before as the only one for the SSID.
            EXPECT_EQ(profilesOf(ssid), QStringList{older});
            ASSERT_EQ(refused.count(), 1);
            // The refusal reaches the page through requestFailed, carrying the manager's reason.
            EXPECT_TRUE(refused[0][0].toString().contains("secrets were required")) << refused[0][0].toString().toStdString();
            EXPECT_FALSE(wifiData("wlan1", WifiModel::ConnectedRole).toBool());
        }
    }
}

TEST_F(AccessPointModelTest, ANetworkTheAdapterNoLongerHearsIsNotJoinedAndNoProfileIsTouched)
{
    hear(0, "Harbour", 70);
    QString const kept = add(Kind::Wifi, "Offshore", "Offshore");

    wifi().connectAp("wlan0", "Offshore", "sesame12", true, false);
    // Offshore is not heard on wlan0, and wlan9 is not an adapter at all.
    wifi().connectAp("wlan9", "Harbour", "sesame12", true, false);
    // The wait gives any asynchronous request time to appear before the test checks that none did.
    QTest::qWait(300);
    // Only the missing access point is logged, at severity 4.
    EXPECT_TRUE(m_log->contains(4, "The specified connection point ap object was not found"));
    EXPECT_EQ(logLines("The specified connection point").size(), 1u) << "an unknown adapter stops silently";
    EXPECT_TRUE(logLines("connect to Wifi result").empty());
    EXPECT_EQ(profilesOf("Offshore"), QStringList{kept});
    EXPECT_TRUE(profilesOf("Harbour").isEmpty());
}

TEST_F(AccessPointModelTest, AHiddenNetworkIsJoinedWithoutLookingForItsAccessPoint)
{
    // The last argument marks the network hidden, so it is joined without being heard first.
    wifi().connectAp("wlan1", "Secret cove", "sesame12", true, true);
    ASSERT_EQ(answer("connect to Wifi result: "), "ok");
    EXPECT_FALSE(m_log->contains(4, "The specified connection point"));
    ASSERT_TRUE(waitFor([&] { return profilesOf("Secret cove").size() == 1; }, "the hidden network's profile"));
    QJsonObject const joined = stored(profilesOf("Secret cove")[0]);
    EXPECT_TRUE(joined["802-11-wireless"]["hidden"].toBool());
    EXPECT_EQ(joined["802-11-wireless-security"]["psk"].toString(), "sesame12");
    // For a hidden join the activation names "/" as its specific object, which in NetworkManager's
    // D-Bus interface means no particular access point.
    ASSERT_TRUE(waitFor([] { return !NetworkManager::activeConnections().isEmpty(); }, "the activation"));
    bool viaNoAccessPoint = false;
    for (auto const& active : NetworkManager::activeConnections())
        viaNoAccessPoint |= active->id() == "Secret cove" && active->specificObject() == "/";
    EXPECT_TRUE(viaNoAccessPoint);
}

TEST_F(AccessPointModelTest, BadInputIsRefusedBeforeAnythingIsSent)
{
    struct Case {
        char const* name;
        QString ssid;
        QString password;
        bool hidden;
    };
    hear(0, "Harbour", 70);
    // Harbour is heard and has a stored profile, so a refusal cannot come from a missing access
    // point or be mistaken for one.
    QString const kept = add(Kind::Wifi, "Harbour", "Harbour");
    // SSIDs may hold at most 32 bytes, and U+00C5 takes 2 bytes in UTF-8, so 17 of them make 34.
    // The keys of 7 and 64 characters fall outside the accepted length. The SSID cases are hidden,
    // so no access point lookup is involved.
    for (Case const& c : {Case{"SSID of 33 bytes", QString(33, 'x'), "sesame12", true},
                          Case{"SSID of 17 characters, 34 bytes", QString(17, QChar(0xC5)), "sesame12", true},
                          Case{"key of 7 characters", "Harbour", "sesame1", false},
                          Case{"key of 64 characters", "Harbour", QString(64, 'k'), false}}) {
        SCOPED_TRACE(c.name);
        QSignalSpy refused(&wifi(), &WifiModel::requestFailed);
        wifi().connectAp("wlan0", c.ssid, c.password, true, c.hidden);
        // The refusal comes synchronously, inside connectAp.
        EXPECT_EQ(refused.count(), 1);
    }
    QTest::qWait(300);
    // Nothing was sent, so no result line is logged and the stored profiles are unchanged.
    EXPECT_TRUE(logLines("connect to Wifi result").empty());
    EXPECT_EQ(storedNames(), QStringList{"Harbour"});
    EXPECT_EQ(profilesOf("Harbour"), QStringList{kept});
}

TEST_F(AccessPointModelTest, DisconnectEndsTheAdaptersConnection)
{
    hear(0, "Quay", 60, kOpen);
    wifi().connectAp("wlan0", "Quay", "", true, false);
    ASSERT_EQ(answer("connect to Wifi result: "), "ok");
    ASSERT_TRUE(waitFor([&] { return wifiData("wlan0", WifiModel::ConnectedRole).toBool(); }, "the connection"));

    wifi().disconnectDevice(wifiRow("wlan0"));
    EXPECT_EQ(answer("disconnect device result: "), "ok");
    EXPECT_TRUE(waitFor(
        [&] {
            // The row reaches all three disconnected values once the manager's changes arrive.
            return !wifiData("wlan0", WifiModel::ConnectedRole).toBool()
                && wifiData("wlan0", WifiModel::StateRole).toString() == "Disconnected"
                && wifiData("wlan0", WifiModel::ActiveApRole).toString().isEmpty();
        },
        "the adapter disconnected"));

    // Fresh capture makes the next answer read the second disconnect's line, not the first one's.
    restartCapture();
    QSignalSpy refused(&wifi(), &WifiModel::requestFailed);
    wifi().disconnectDevice(wifiRow("wlan0"));
    // Disconnecting an adapter that is already disconnected is refused, and the refusal is
    // signalled once.
    EXPECT_EQ(answer("disconnect device result: "), "error");
    EXPECT_EQ(refused.count(), 1);
}

TEST_F(AccessPointModelTest, StrengthChangesRefreshTheHoldingRowOrEveryRow)
{
    QString const held = hear(1, "Quay", 50, kOpen);
    hear(0, "Office", 40);
    int const row = wifiRow("wlan1");
    QSignalSpy changes(&wifi(), &QAbstractItemModel::dataChanged);

    manager().setProperty(held, kAccessPoint, "Strength", QVariant::fromValue<uchar>(85));
    ASSERT_TRUE(waitFor([&] { return !changes.isEmpty(); }, "the strength notice"));
    // The change covers only wlan1's row and includes ActiveApRole.
    EXPECT_EQ(changes[0][0].toModelIndex().row(), row);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), row);
    EXPECT_TRUE(changes[0][2].value<QVector<int>>().contains(WifiModel::ActiveApRole));
    EXPECT_EQ(heard("wlan1"), (QList<QStringList>{{"Quay", "85", "not protected"}}));

    // An access point object that no listed adapter holds.
    changes.clear();
    NetworkManager::AccessPoint stray(held);
    // The slot is reached by name, so a signal from an object outside the model's own connections
    // still arrives.
    ASSERT_TRUE(QObject::connect(&stray, SIGNAL(signalStrengthChanged(int)), &wifi(), SLOT(onSignalStrengthChanged(int))));
    emit stray.signalStrengthChanged(12);
    ASSERT_EQ(changes.count(), 1);
    // An access point no listed adapter holds refreshes every row, from 0 to the last, and only
    // for the access point list.
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), wifi().rowCount() - 1);
    EXPECT_EQ(changes[0][2].value<QVector<int>>(), QVector<int>{WifiModel::ApPointsRole});
}

TEST_F(AccessPointModelTest, AdaptersThatComeAndGoAreRowsOtherDevicesAreNot)
{
    // The first call builds the model, so the spies below attach to a model that already lists its
    // adapters.
    wifi();
    QSignalSpy inserted(&wifi(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&wifi(), &QAbstractItemModel::rowsRemoved);
    QString const port = manager().addEthernetDevice("eth7", "eth7");
    QString const adapter = manager().addWifiDevice("wlan7", "wlan7");
    // A new adapter is appended as the third row, after wlan0 and wlan1.
    ASSERT_TRUE(waitFor([&] { return wifiRow("wlan7") == 2; }, "the new adapter as the last row"));
    manager().removeDevice(port);
    ASSERT_TRUE(waitFor([&] { return !NetworkManager::findNetworkInterface(port); }, "the port gone"));
    // Gives any late row removal time to arrive before the test checks that none came.
    QTest::qWait(100);
    EXPECT_TRUE(removed.isEmpty()) << "a device that was never listed";
    EXPECT_EQ(inserted.count(), 1);

    manager().removeDevice(adapter);
    // Removing the adapter removes its row, and the two original rows remain.
    ASSERT_TRUE(waitFor([&] { return wifi().rowCount() == 2; }, "the adapter's row gone"));
    EXPECT_EQ(wifiRow("wlan7"), -1);
    EXPECT_NE(wifiRow("wlan0"), -1);
}

} // namespace
} // namespace networktest
