#pragma once
// A private PostgreSQL server for one test program: made in a temporary folder, listening on a
// free port of 127.0.0.1 only, holding an empty "routes_db", and stopped when the object goes.
// As root the server runs as Debian's "postgres" user (the server refuses root) in a folder
// that user owns.

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace testsupport {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(PostgresServer const&) = delete;
    PostgresServer& operator=(PostgresServer const&) = delete;

    // The folder of initdb and postgres (ECS_PG_BIN, else the newest /usr/lib/postgresql/N/bin);
    // empty when the server binaries are not installed.
    static QString binaryFolder();

    // Starts the server and makes "routes_db"; false with the reason when that fails.
    bool start(QString& reason);
    void stop();

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString user() const { return QStringLiteral("ecs"); }

private:
    bool runTool(QString const& tool, QStringList const& arguments, QString& reason);
    QStringList asServerUser(QString const& program, QStringList const& arguments, QString& program0) const;

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    std::unique_ptr<QProcess> m_server;
};

} // namespace testsupport
