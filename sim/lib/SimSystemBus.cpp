#include "SimSystemBus.h"

#include <QFile>

#include <csignal>

namespace sim {

SimSystemBus::SimSystemBus(QString const& folder)
    : m_folder(folder)
{
    QString const config = folder + QStringLiteral("/bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:dir=%1</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(folder)
                   .toUtf8());
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                    QStringLiteral("--config-file=") + config});
}

QString SimSystemBus::address()
{
    if (m_addressRead)
        return m_address;
    m_addressRead = true;
    // The daemon prints its address once it listens.
    while (m_daemon.waitForStarted() && !m_daemon.canReadLine() && m_daemon.waitForReadyRead()) {
    }
    if (m_daemon.canReadLine())
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return m_address;
}

SimSystemBus::~SimSystemBus()
{
    setPaused(false);
    if (!m_servicesName.isEmpty())
        QDBusConnection::disconnectFromBus(m_servicesName);
    m_daemon.terminate();
    if (!m_daemon.waitForFinished())
        m_daemon.kill();
    m_daemon.waitForFinished();
}

QDBusConnection SimSystemBus::services()
{
    if (m_servicesName.isEmpty())
        m_servicesName = QStringLiteral("test-services-%1").arg(reinterpret_cast<quintptr>(this));
    return QDBusConnection::connectToBus(address(), m_servicesName);
}

void SimSystemBus::setPaused(bool paused)
{
    if (m_daemon.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_daemon.processId()), paused ? SIGSTOP : SIGCONT);
}

} // namespace sim
