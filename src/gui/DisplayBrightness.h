#pragma once
// Hands the brightness of the current display palette to the primary monitor through `xrandr`.
//
// Threads: asked on the GUI thread, which only notes the wanted value; the tool runs on a worker
// of the object's own pool, one request at a time. Requests that arrive while the tool runs are
// coalesced: the worker then runs it once more with the last wanted value, so a burst of button
// presses costs the GUI thread nothing and the monitor ends at the last value.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <optional>

namespace velmora::ecs::settings {
class EcsSettings;
}

namespace velmora::ecs::gui {

class DisplayBrightness : public QObject {
    Q_OBJECT
public:
    // The tool, looked up on PATH.
    static QString const kXrandrCommand;

    DisplayBrightness(settings::EcsSettings* ecs, QObject* parent, QString command = kXrandrCommand);
    // Ends a tool still running and waits for the worker.
    ~DisplayBrightness() override;

    // Asks `xrandr` for the primary output, then sets its brightness to the current palette's
    // value. A tool that fails, cannot start or does not answer in time is logged and told
    // (brightnessNotSet); no primary output or a missing store end it silently.
    void processDisplayBright();
    // True while the worker runs the tool or has a request waiting.
    bool isBusy() const;

    // The brightness of `palette` (0 day, 1 dusk, 2 night; any other 1.0).
    static double paletteBrightness(settings::EcsSettings const& ecs);
    // The name of the primary output in `xrandr`'s listing, or empty.
    static QString primaryOutput(QByteArray const& listing);
    static QStringList brightnessArguments(double value, QString const& output);

signals:
    // The brightness command for `output` ended successfully (on the object's thread).
    void monitorBrightSet(QString output, double value);
    // The tool did not set the brightness: why, in the officer's words (on the object's thread).
    void brightnessNotSet(QString text);

private:
    // The worker's loop: applies the wanted value until none is waiting.
    void applyWanted();
    void apply(double value);
    // Runs the tool and waits for it (worker only); its standard output when it ends with status
    // 0. A failure is logged and told unless the object is going.
    std::optional<QByteArray> run(QStringList const& arguments);

    QPointer<settings::EcsSettings> m_ecs;
    QString const m_command;
    QThreadPool m_pool;
    mutable std::mutex m_mutex;   // guards m_wanted and m_running
    std::optional<double> m_wanted; // the newest value not yet applied
    bool m_running = false;       // a worker runs applyWanted
    std::atomic_bool m_stopping{false};
};

} // namespace velmora::ecs::gui
