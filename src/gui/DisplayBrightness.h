#pragma once
// Hands the brightness of the current display palette to the primary monitor through `xrandr`.
// GUI thread; the two `xrandr` runs are asynchronous processes, so the GUI thread never waits.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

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
    // Ends a tool still running.
    ~DisplayBrightness() override;

    // Asks `xrandr` for the primary output, then sets its brightness to the current palette's
    // value. A failing tool, no primary output or a missing store end it silently.
    void processDisplayBright();

    // The brightness of `palette` (0 day, 1 dusk, 2 night; any other 1.0).
    static double paletteBrightness(settings::EcsSettings const& ecs);
    // The name of the primary output in `xrandr`'s listing, or empty.
    static QString primaryOutput(QByteArray const& listing);
    static QStringList brightnessArguments(double value, QString const& output);

signals:
    // The brightness command for `output` ended successfully.
    void monitorBrightSet(QString output, double value);

private:
    void onListing(QByteArray const& listing, unsigned generation);
    void setMonitorBright(double value, QString const& output);
    // Starts the tool; `done` gets its standard output when it ends with status 0.
    void run(QStringList const& arguments, std::function<void(QByteArray const&)> done);

    QPointer<settings::EcsSettings> m_ecs;
    QString m_command;
    // Only the answer to the latest request sets the brightness.
    unsigned m_generation = 0;
};

} // namespace velmora::ecs::gui
