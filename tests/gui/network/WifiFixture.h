#pragma once
// Fixture of the Wi-Fi and network device tests: the profile fixture's stand-in NetworkManager
// with two Wi-Fi adapters (wlan0, wlan1) next to the Ethernet ports, each test starting with
// adapters that hear nothing and are not connected, and no network keys.

#include "NetworkProfilesFixture.h"

#include "service/AccessPointModel.h"

#include <NetworkManagerQt/AccessPoint>
#include <NetworkManagerQt/WirelessDevice>

#include <QDBusObjectPath>
#include <QSignalSpy>

namespace networktest {

using WifiModel = velmora::ecs::gui::AccessPointModel;

// Security flags of the stand-in's access points: RSN and WPA flags as the stock template sets them.
constexpr uint kOpen = 0;
constexpr uint kWpa2 = 0x188; // pairwise and group CCMP, PSK key management
QString const kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
QString const kAccessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
QString const kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");

inline NetworkManager::WirelessDevice::Ptr wirelessDevice(QString const& path)
{
    return NetworkManager::findNetworkInterface(path).objectCast<NetworkManager::WirelessDevice>();
}

// The two adapters' paths, added once.
inline QStringList const& wifiAdapters()
{
    static QStringList const adapters = [] {
        QStringList paths{standIn.manager->addWifiDevice("wlan0", "wlan0"), standIn.manager->addWifiDevice("wlan1", "wlan1")};
        EXPECT_TRUE(waitFor([&] { return wirelessDevice(paths[0]) && wirelessDevice(paths[1]); }, "the adapters"));
        return paths;
    }();
    return adapters;
}

// Both adapters hearing nothing and connected to nothing.
inline ::testing::AssertionResult resetAdapters()
{
    for (QString const& adapter : wifiAdapters()) {
        NetworkManager::WirelessDevice::Ptr const device = wirelessDevice(adapter);
        if (!device)
            return ::testing::AssertionFailure() << "no adapter " << adapter.toStdString();
        for (QString const& accessPoint : device->accessPoints())
            standIn.manager->removeAccessPoint(adapter, accessPoint);
        // The stand-in announces the property even when it was "/" already: the notice is awaited
        // here, or it would reach the test's model as a change of the adapter's network.
        QSignalSpy const announced(device.data(), &NetworkManager::WirelessDevice::activeAccessPointChanged);
        standIn.manager->setProperty(adapter, kWireless, "ActiveAccessPoint", QVariant::fromValue(QDBusObjectPath("/")));
        auto const result = waitFor(
            [&] { return device->accessPoints().isEmpty() && !announced.isEmpty() && !device->activeAccessPoint(); },
            "an adapter that hears nothing");
        if (!result)
            return result;
    }
    return ::testing::AssertionSuccess();
}

// An access point that adapter (0: wlan0, 1: wlan1) hears, once NetworkManagerQt knows it; its path.
inline QString hear(int adapterIndex, QString const& ssid, int strength, uint security = kWpa2)
{
    static int count = 0;
    QString const adapter = wifiAdapters().at(adapterIndex);
    QString const path =
        standIn.manager->addAccessPoint(adapter, QStringLiteral("ap%1").arg(++count), ssid, strength, security);
    EXPECT_TRUE(standIn.manager->lastError().isEmpty()) << standIn.manager->lastError().toStdString();
    EXPECT_TRUE(waitFor([&] { return wirelessDevice(adapter)->findAccessPoint(path) != nullptr; }, "the access point"));
    return path;
}

class WifiFixture : public NetworkProfilesFixture {
protected:
    void SetUp() override
    {
        NetworkProfilesFixture::SetUp();
        ASSERT_TRUE(resetAdapters());
    }
    void TearDown() override
    {
        for (QString const& ssid : m_keys)
            manager().setNetworkKey(ssid, {});
        m_wifiTester.reset();
        m_wifi.reset();
        NetworkProfilesFixture::TearDown();
    }

    static QString adapter(int row) { return wifiAdapters().at(row); }
    void setKey(QString const& ssid, QString const& key)
    {
        manager().setNetworkKey(ssid, key);
        m_keys << ssid;
    }

    WifiModel& wifi()
    {
        if (!m_wifi) {
            m_wifi = std::make_unique<WifiModel>(nullptr);
            m_wifi->initialize();
            m_wifiTester = std::make_unique<QAbstractItemModelTester>(m_wifi.get());
        }
        return *m_wifi;
    }
    int wifiRow(QString const& interfaceName)
    {
        for (int row = 0; row < wifi().rowCount(); ++row) {
            if (wifi().index(row).data(WifiModel::NameRole).toString() == interfaceName)
                return row;
        }
        return -1;
    }
    QVariant wifiData(QString const& interfaceName, int role) { return wifi().index(wifiRow(interfaceName)).data(role); }
    // Waits for the answer to a join or disconnection ("connect to Wifi result: ", …); its outcome.
    std::string answer(std::string const& prefix)
    {
        std::string outcome;
        EXPECT_TRUE(waitFor(
            [&] {
                auto const lines = logLines(prefix);
                outcome = lines.empty() ? std::string() : lines.back().substr(lines.back().find(prefix) + prefix.size());
                return !outcome.empty();
            },
            prefix.c_str()));
        return outcome;
    }

    QStringList m_keys;
    std::unique_ptr<WifiModel> m_wifi;
    std::unique_ptr<QAbstractItemModelTester> m_wifiTester;
};

} // namespace networktest
