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

    // Runs SQL in "routes_db" as user(); the rows as "a|b" lines, or empty with the reason.
    bool query(QString const& sql, QString& rows, QString& reason);
    // psql's arguments that reach "routes_db" as user(), for a session a test keeps open.
    QStringList psqlArguments() const;
    QString psql() const { return m_bin + "/psql"; }
    // A login that needs its password (scram-sha-256) where every other one is trusted, made a
    // superuser so that it may dump and restore the database.
    static QString passwordUser() { return QStringLiteral("ecs_secured"); }
    bool createPasswordUser(QString const& password, QString& reason);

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
