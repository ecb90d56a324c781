#pragma once
// The loudspeaker volume through the system's volume command: run with a level in percent it sets
// it, run without arguments it prints the level it holds. Lives on the GUI thread; the command
// runs as a child process that never blocks it, one run at a time: a set waits for the run before
// it, only the newest waiting level is set, and each set is followed by a read, so the level this
// object answers is always the one the command printed last.

#include "core/Launcher.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace velmora::ecs::gui {

class VolumeControl : public QObject {
    Q_OBJECT
public:
    // The command (below ECS_SYSTEM_ROOT when that is set) and how long one run may take.
    static constexpr char kCommand[] = "/usr/local/sbin/paudio-volume";
    static constexpr int kTimeoutMs = 30000;
    // The bytes of output a run may leave; one that writes more is ended and counts as failed.
    static constexpr int kOutputLimit = 4096;
    // The levels the operator may choose.
    static constexpr int kMinimumLevel = 10;
    static constexpr int kMaximumLevel = 100;

    // A run still going when the object goes is killed: its answer has nobody left to hear it.
    explicit VolumeControl(QObject* parent = nullptr, int timeoutMs = kTimeoutMs);

    // The level the command printed last; 0 before the first read or when it printed no number.
    int level() const { return m_level; }
    // Sets the level, held within the operator's range, then reads it back.
    void setLevel(int level);
    // Reads the level the command holds.
    void refresh();

    // The level a run of the command printed: its output as a decimal number, 0 when it is none.
    static int parseLevel(QByteArray const& output);

signals:
    void levelChanged(int level);
    // A set did not happen (the command failed, could not start or did not answer in time): why,
    // in the officer's words.
    void volumeNotSet(QString text);

private:
    static QString tool();
    void reportFailure(QString const& why);
    void runNext();
    void run(QStringList const& arguments);
    void finish();

    int const m_timeoutMs;
    int m_level = 0;
    std::optional<int> m_pendingSet;
    bool m_pendingRead = false;
    bool m_reading = false;
    QPointer<Launcher> m_process;
};

} // namespace velmora::ecs::gui
