#pragma once
// The private PostgreSQL server of the benchmarks that need the routes database.

#include "PostgresServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace benchpostgres {

inline testsupport::PostgresServer* s_server = nullptr;

// One server for every benchmark of the run, stopped with the application; null (and the
// benchmark skipped) when it cannot start.
inline testsupport::PostgresServer* server(benchmark::State& state)
{
    static testsupport::PostgresServer* const started = [] {
        s_server = new testsupport::PostgresServer;
        QString reason;
        if (!s_server->start(reason)) {
            qInfo("routes benchmarks: %s", qPrintable(reason));
            delete s_server;
            s_server = nullptr;
        } else {
            qAddPostRoutine([] {
                delete s_server;
                s_server = nullptr;
            });
        }
        return s_server;
    }();
    if (!started)
        state.SkipWithError("no private PostgreSQL server");
    return started;
}

} // namespace benchpostgres
