#pragma once
// A stand-in "sudo" first on PATH while the object lives, with ECS_SYSTEM_ROOT set to a folder of
// its own ("root"). Each run appends its arguments, joined by blanks, to a file, then runs the
// ending: by default its arguments as the ordinary user (without "-n"); a test may end it
// otherwise ("exit 3", a crash, a hang). Nothing runs with other rights.

#include "TestSupport.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

class StandInSudo {
public:
    static constexpr char kRunArguments[] = "[ \"$1\" = -n ] && shift\nexec \"$@\"";
    // An ending (also a shell script of its own) that runs a tool that hangs as sudo runs one as
    // root: out of reach of any signal to the command's process group (here: in a session of its
    // own), so that only sudo's passing SIGTERM on ends it. It prints its own process id and the
    // tool's once the tool runs (a signal to the shell's child before its exec would be lost); on
    // SIGTERM it passes it on, waits for the tool's end and ends by SIGTERM, as sudo does.
    static constexpr char kRelayingToAHangingTool[] =
        "trap 'kill -TERM $tool; wait $tool; trap - TERM; kill -TERM $$' TERM; setsid sleep 600 & tool=$!; "
        "until read name </proc/$tool/comm && [ \"$name\" = sleep ]; do :; done; echo $$ $tool; wait";

    explicit StandInSudo(QByteArray const& ending = kRunArguments);
    ~StandInSudo();
    StandInSudo(StandInSudo const&) = delete;
    StandInSudo& operator=(StandInSudo const&) = delete;

    void setEnding(QByteArray const& ending);
    // Every run so far, one line each.
    QByteArray calls() const;
    // The folder that ECS_SYSTEM_ROOT names.
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    // Takes the stand-in off PATH, so that starting "sudo" fails.
    void hide();

private:
    TempDir m_dir;
    QByteArray m_path;
};

} // namespace testsupport
