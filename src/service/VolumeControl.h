#pragma once
// The loudspeaker volume through the system's volume command: run with a level in percent it sets
// it, run without arguments it prints the level it holds. Lives on the GUI thread; the command
// runs as a child process that never blocks it, one run at a time: a set waits for the run before
// it, only the newest waiting level is set, and each set is followed by a read, so the level this
// object answers is always the one the command printed last. A read that failed gives no figure:
// the level stays as it was, not known while none was read yet.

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

    // The level the command printed last; none before a read printed one.
    std::optional<int> level() const { return m_level; }
    // Sets the level, held within the operator's range, then reads it back.
    void setLevel(int level);
    // Reads the level the command holds.
    void refresh();

    // The level a run of the command printed: its output as a decimal number, none when it is not one.
    static std::optional<int> parseLevel(QByteArray const& output);

signals:
    // A read ended that changed the level, or that followed a set: a view showing the level the
    // officer asked for then shows the one there is, also when the set failed.
    void levelChanged();
    // A set did not happen (the command failed, could not start or did not answer in time): why,
    // in the officer's words.
    void volumeNotSet(QString text);
    // A read failed while no level was known: why the volume is not known, in the officer's words.
    // Said once.
    void volumeNotKnown(QString text);

private:
    static QString tool();
    void runNext();
    void run(QStringList const& arguments);
    // The run ended: `why` it failed, empty when it did not.
    void finish(QString const& why);
    void finishRead(QString why, QByteArray const& output);

    int const m_timeoutMs;
    std::optional<int> m_level;
    std::optional<int> m_pendingSet;
    bool m_pendingRead = false;
    bool m_reading = false;
    // The read waiting or running follows a set.
    bool m_readAfterSet = false;
    bool m_notKnownTold = false;
    QPointer<Launcher> m_process;
};

} // namespace velmora::ecs::gui
