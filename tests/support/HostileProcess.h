#pragma once
// A test process made as hostile to fork() as a busy host: a fork handler that keeps every forked
// child from going on while it is armed (as a library's handler does that takes a mutex another
// thread held at the fork), and threads that keep SQLite busy. A command or helper process started
// by fork() then hangs in its child, and a caller waiting for it hangs with it.
//
// Header only: the programs that use it link SQLite already (through the stand-ins).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

// Armed while the object lives: every child that fork() makes meanwhile waits in the handler (a
// child of a test process that ended goes on, so that no copy of it is left behind).
class ForkTrap {
public:
    ForkTrap()
    {
        static int const installed = pthread_atfork(nullptr, nullptr, [] {
            while (armed() && ::getppid() == owner())
                ::usleep(1000);
        });
        (void)installed;
        owner() = ::getpid();
        armed() = true;
    }
    ~ForkTrap() { armed() = false; }
    ForkTrap(ForkTrap const&) = delete;
    ForkTrap& operator=(ForkTrap const&) = delete;

private:
    static std::atomic_bool& armed()
    {
        static std::atomic_bool flag{false};
        return flag;
    }
    static std::atomic<pid_t>& owner()
    {
        static std::atomic<pid_t> pid{0};
        return pid;
    }
};

// Threads that keep SQLite's locks busy, each on a database of its own in the folder.
class SqliteLoad {
public:
    explicit SqliteLoad(QString const& folder, int threads = 3)
    {
        for (int i = 0; i < threads; ++i) {
            QByteArray const path = QFile::encodeName(folder + QStringLiteral("/load%1.db").arg(i));
            m_threads.emplace_back([this, path] { work(path); });
        }
    }
    ~SqliteLoad()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    SqliteLoad(SqliteLoad const&) = delete;
    SqliteLoad& operator=(SqliteLoad const&) = delete;
    long long statements() const { return m_statements; }

private:
    void work(QByteArray const& path)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr);
        while (!m_stop) {
            sqlite3_exec(db,
                         "BEGIN; INSERT INTO t (v) VALUES (hex(randomblob(64))); "
                         "DELETE FROM t WHERE id % 7 = 0; COMMIT; SELECT count(*) FROM t;",
                         nullptr, nullptr, nullptr);
            ++m_statements;
        }
        sqlite3_close(db);
    }

    std::atomic_bool m_stop{false};
    std::atomic<long long> m_statements{0};
    std::vector<std::thread> m_threads;
};

} // namespace testsupport
