#include "SimSystemServices.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace sim {

namespace {

QString const kBusFolderPrefix = QStringLiteral("ecs-host-bus-");
QString const kOwnerFile = QStringLiteral("owner.pid");

// Whether the process has ended: gone, or a zombie not yet reaped (a host killed with the tether
// that started it is reaped by init, when init comes to it).
bool hostEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    QByteArray const line = stat.readAll();
    int const nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) == "Z";
}

// The bus folders of hosts that were killed outright (their daemons ended with them, the tether
// saw to that): nothing else would remove them.
void removeFoldersOfEndedHosts()
{
    QDir const temp(QDir::tempPath());
    for (QString const& name : temp.entryList({kBusFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks)) {
        QFile owner(temp.filePath(name) + QLatin1Char('/') + kOwnerFile);
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        pid_t const pid = owner.readAll().trimmed().toInt(&ok);
        owner.close();
        if (ok && pid > 0 && hostEnded(pid))
            QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace

SimSystemServices::SimSystemServices()
    : m_folder((removeFoldersOfEndedHosts(), QDir::tempPath() + QLatin1Char('/') + kBusFolderPrefix + QStringLiteral("XXXXXX")))
{
    if (!m_folder.isValid())
        return;
    QFile owner(m_folder.filePath(kOwnerFile));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(::getpid()) + '\n');
    m_bus = std::make_unique<SimSystemBus>(m_folder.path());
    QString const session = m_folder.filePath(QStringLiteral("session"));
    if (QDir().mkdir(session))
        m_sessionBus = std::make_unique<SimSystemBus>(session);
}

QString SimSystemServices::sessionAddress()
{
    return m_sessionBus ? m_sessionBus->address() : QString();
}

QString SimSystemServices::address()
{
    if (!m_offered) {
        m_offered = true;
        if (m_bus && !m_bus->address().isEmpty())
            offerServices();
    }
    return m_bus ? m_bus->address() : QString();
}

void SimSystemServices::offerServices()
{
    m_power = std::make_unique<SimPowerService>(*m_bus);
    m_power->onBattery = true;
    m_power->setDevice(QStringLiteral("/org/freedesktop/UPower/devices/line_power_AC"), 1);
    m_power->setDevice(QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0"), 2, 2, 85, 5400);
    m_assistance = std::make_unique<SimRemoteAssistance>(*m_bus);
    m_thread.setObjectName(QStringLiteral("SystemServices"));
    m_power->moveToThread(&m_thread);
    m_assistance->moveToThread(&m_thread);
    m_thread.start();
    // The NetworkManager stand-in takes about a second to come up: the module is loaded meanwhile,
    // and sees the manager, its Wi-Fi device and the harbour network appear, as on a bridge whose
    // network comes up after the chart system.
    m_networkManager = std::make_unique<SimNetworkManager>(*m_bus, false);
    m_networkSetUp = std::thread([this] {
        if (!m_networkManager->waitUntilStarted(m_stopping))
            return;
        QString const device = m_networkManager->addWifiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"));
        m_networkManager->activate(device, QStringLiteral("harbour"), QStringLiteral("Velmholm harbour"));
        // Ethernet ports and a few profiles for the network connection pages.
        using Profile = SimNetworkManager::Profile;
        QString const bridgeLan = m_networkManager->addEthernetDevice(QStringLiteral("eth0"), QStringLiteral("eth0"));
        m_networkManager->addEthernetDevice(QStringLiteral("eth1"), QStringLiteral("eth1"));
        // Other networks in reach, and the addresses the bridge's interfaces hold.
        m_networkManager->addAccessPoint(device, QStringLiteral("pilots"), QStringLiteral("Velmholm pilots"), 55, 0x188);
        m_networkManager->addAccessPoint(device, QStringLiteral("guest"), QStringLiteral("Quay guest"), 25, 0);
        m_networkManager->setProperty(bridgeLan, QStringLiteral("org.freedesktop.NetworkManager.Device.Wired"),
                                      QStringLiteral("HwAddress"), QStringLiteral("02:00:5e:10:00:01"));
        m_networkManager->setDeviceIp4(bridgeLan, {QStringLiteral("192.168.10.11/24")}, QStringLiteral("192.168.10.1"),
                                       {QStringLiteral("192.168.10.1")}, QStringLiteral("192.168.10.11"));
        m_networkManager->setDeviceIp4(device, {QStringLiteral("172.16.0.11/16")}, QStringLiteral("172.16.0.1"),
                                       {QStringLiteral("172.16.0.1"), QStringLiteral("9.9.9.9")},
                                       QStringLiteral("172.16.0.11"));
        m_networkManager->addProfile(Profile::Ethernet, QStringLiteral("Bridge LAN"), {}, QStringLiteral("eth0"));
        m_networkManager->addProfile(Profile::Vpn, QStringLiteral("Shore office"), QStringLiteral("vpn.velmholm.example"));
        m_networkManager->addProfile(Profile::Bond, QStringLiteral("Radar bond"), QStringLiteral("active-backup"),
                                     QStringLiteral("bond0"));
    });
}

SimSystemServices::~SimSystemServices()
{
    // The services leave the bus before it ends; a call that comes after their thread ended is
    // dropped with them.
    m_stopping = true;
    if (m_networkSetUp.joinable())
        m_networkSetUp.join();
    m_thread.quit();
    m_thread.wait();
    m_networkManager.reset();
    m_assistance.reset();
    m_power.reset();
    m_bus.reset();
    m_sessionBus.reset();
}

} // namespace sim
