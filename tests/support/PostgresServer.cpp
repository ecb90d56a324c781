#include "PostgresServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace testsupport {

namespace {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// A port nobody listens on now; the server may still lose it to another program, so start()
// tries a few.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool chownTree(QString const& path, uid_t uid, gid_t gid)
{
    if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
        return false;
    QDir const dir(path);
    for (QFileInfo const& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir() ? !chownTree(entry.filePath(), uid, gid)
                          : ::chown(QFile::encodeName(entry.filePath()).constData(), uid, gid) != 0)
            return false;
    }
    return true;
}

} // namespace

PostgresServer::PostgresServer() : m_bin(binaryFolder()) {}

PostgresServer::~PostgresServer()
{
    stop();
}

QString PostgresServer::binaryFolder()
{
    QStringList candidates;
    if (qEnvironmentVariableIsSet("ECS_PG_BIN"))
        candidates << qEnvironmentVariable("ECS_PG_BIN");
    QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](QString const& a, QString const& b) { return a.toInt() > b.toInt(); });
    for (QString const& version : versions)
        candidates << "/usr/lib/postgresql/" + version + "/bin";
    for (QString const& folder : candidates) {
        if (QFileInfo(folder + "/initdb").isExecutable() && QFileInfo(folder + "/postgres").isExecutable())
            return folder;
    }
    return {};
}

// As root, the tools run as "postgres" through setpriv, which execs them (no shell, and the
// server stays the child that stop() signals).
QStringList PostgresServer::asServerUser(QString const& program, QStringList const& arguments,
                                         QString& program0) const
{
    if (!runningAsRoot()) {
        program0 = program;
        return arguments;
    }
    program0 = QStringLiteral("setpriv");
    return QStringList{"--reuid=postgres", "--regid=postgres", "--init-groups", "--", program} + arguments;
}

bool PostgresServer::runTool(QString const& tool, QStringList const& arguments, QString& reason)
{
    QString program;
    QStringList const fullArguments = asServerUser(m_bin + "/" + tool, arguments, program);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    process.start(program, fullArguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        reason = tool + " failed: " + QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString();
        return false;
    }
    return true;
}

bool PostgresServer::start(QString& reason)
{
    if (m_bin.isEmpty()) {
        reason = "the PostgreSQL server binaries (initdb, postgres) are not installed";
        return false;
    }
    if (!m_dir.isValid()) {
        reason = "no temporary folder";
        return false;
    }
    if (runningAsRoot()) {
        passwd const* const account = ::getpwnam("postgres");
        if (!account) {
            reason = "running as root without a \"postgres\" user to run the server";
            return false;
        }
        if (!chownTree(m_dir.path(), account->pw_uid, account->pw_gid)) {
            reason = "cannot hand the temporary folder to \"postgres\"";
            return false;
        }
    }
    QString const data = m_dir.filePath("data");
    // Trust on a loopback-only server that lives as long as the test program.
    if (!runTool("initdb", {"-D", data, "-U", user(), "-A", "trust", "-E", "UTF8", "--no-locale", "--no-sync",
                            "--no-instructions"},
                 reason))
        return false;
    QFile hba(data + "/pg_hba.conf");
    if (!hba.open(QIODevice::ReadOnly)) {
        reason = "cannot read pg_hba.conf";
        return false;
    }
    QByteArray const rules = "host all " + passwordUser().toUtf8() + " 127.0.0.1/32 scram-sha-256\n" + hba.readAll();
    hba.close();
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(rules) != rules.size()) {
        reason = "cannot write pg_hba.conf";
        return false;
    }
    hba.close();

    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        QString program;
        QStringList const arguments =
            asServerUser(m_bin + "/postgres",
                         {"-D", data, "-p", QString::number(m_port), "-c", "listen_addresses=127.0.0.1", "-c",
                          "unix_socket_directories=" + m_dir.path(), "-c", "fsync=off", "-c", "max_connections=40"},
                         program);
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->start(program, arguments);
        if (!m_server->waitForStarted(10000)) {
            reason = "postgres did not start: " + m_server->errorString();
            m_server.reset();
            return false;
        }
        QString const ready = m_bin + "/pg_isready";
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_server->state() == QProcess::Running) {
            QProcess probe;
            probe.start(ready, {"-h", host(), "-p", QString::number(m_port), "-U", user(), "-d", "postgres"});
            if (probe.waitForFinished(5000) && probe.exitCode() == 0)
                return runTool("createdb", {"-h", host(), "-p", QString::number(m_port), "-U", user(), "routes_db"},
                               reason);
            QThread::msleep(100);
        }
        m_server->waitForFinished(1000);
        reason = "postgres did not answer: " + QString::fromLocal8Bit(m_server->readAll()).trimmed();
        stop();
    }
    return false;
}

QStringList PostgresServer::psqlArguments() const
{
    return {"-h", host(), "-p", QString::number(m_port), "-U", user(), "-d", "routes_db", "-v", "ON_ERROR_STOP=1",
            "-qtA"};
}

bool PostgresServer::query(QString const& sql, QString& rows, QString& reason)
{
    QProcess process;
    process.start(psql(), psqlArguments() << "-c" << sql);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        reason = "psql failed: " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        rows.clear();
        return false;
    }
    rows = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

bool PostgresServer::createPasswordUser(QString const& password, QString& reason)
{
    QString rows;
    QString const literal = "'" + QString(password).replace("'", "''") + "'";
    return query("CREATE ROLE " + passwordUser() + " LOGIN SUPERUSER PASSWORD " + literal, rows, reason);
}

// SIGINT: the server's fast shutdown.
void PostgresServer::stop()
{
    if (!m_server)
        return;
    if (m_server->state() != QProcess::NotRunning) {
        ::kill(pid_t(m_server->processId()), SIGINT);
        if (!m_server->waitForFinished(30000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
    m_server.reset();
}

} // namespace testsupport
