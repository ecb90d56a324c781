/*
 * Runs a private dbus-daemon in a folder. The constructor writes a session-type configuration that
 * listens on a unix socket in that folder and allows any name and eavesdropping. It then starts
 * the daemon with its printed address sent to a file. address() polls that file once and caches
 * the result, even when empty. services() opens a named connection to that address. The destructor
 * resumes the daemon, drops that connection and ends the daemon with endAndWait, which polls
 * childHasEnded.
 */
#include "SimSystemBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace sim {

namespace {

// How long the daemon may take to listen, and to end once asked.
constexpr int kBusStartMs = 30000;
constexpr int kBusEndMs = 5000;

} // namespace

bool childHasEnded(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so the launcher can still collect it. A failing waitid,
    // as for a process that is no child, counts as ended. With no change yet, si_pid stays 0 from
    // the zeroed info, so the result is false.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    return info.si_pid == pid;
}

void endAndWait(velmora::ecs::Launcher& process, int graceMs)
{
    pid_t const pid = process.processId();
    // No process was started, so there is nothing to end or wait for.
    if (pid <= 0)
        return;
    process.terminate();
    process.sendSignal(SIGCONT); // a stopped process would not see it
    QElapsedTimer waited;
    waited.start();
    bool killed = false;
    // Polls every 2 ms and sends SIGKILL only once after graceMs. It then keeps waiting until the
    // child ends, with no upper bound.
    while (!childHasEnded(pid)) {
        if (!killed && waited.hasExpired(graceMs)) {
            process.kill();
            killed = true;
        }
        QThread::msleep(2);
    }
}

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
    // The daemon prints its address once it listens: into a file, which address() reads without
    // an event loop.
    velmora::ecs::Launcher::Command command{
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--nofork"), QStringLiteral("--print-address"), QStringLiteral("--config-file=") + config}};
    command.output = velmora::ecs::Launcher::Stream::toFile(folder + QStringLiteral("/address"));
    m_daemon.start(command);
}

QString SimSystemBus::address()
{
    // The flag is set before waiting, so a daemon that never listened is not waited for again:
    // later calls return the empty address at once.
    if (m_addressRead)
        return m_address;
    m_addressRead = true;
    QFile file(m_folder + QStringLiteral("/address"));
    QElapsedTimer waited;
    waited.start();
    // Stops waiting when the daemon ends or after kBusStartMs (30 s), checking every 5 ms.
    while (m_daemon.isRunning() && !childHasEnded(m_daemon.processId()) && !waited.hasExpired(kBusStartMs)) {
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray const text = file.readAll();
            file.close();
            // The trailing newline shows the whole address has been written; a partial line is
            // read again on the next round.
            if (text.endsWith('\n')) {
                m_address = QString::fromUtf8(text).trimmed();
                break;
            }
        }
        QThread::msleep(5);
    }
    return m_address;
}

SimSystemBus::~SimSystemBus()
{
    setPaused(false);
    if (!m_servicesName.isEmpty())
        QDBusConnection::disconnectFromBus(m_servicesName);
    endAndWait(m_daemon, kBusEndMs);
}

QDBusConnection SimSystemBus::services()
{
    if (m_servicesName.isEmpty())
        m_servicesName = QStringLiteral("test-services-%1").arg(reinterpret_cast<quintptr>(this));
    return QDBusConnection::connectToBus(address(), m_servicesName);
}

void SimSystemBus::setPaused(bool paused)
{
    m_daemon.sendSignal(paused ? SIGSTOP : SIGCONT);
}

} // namespace sim
