#pragma once
// Snapshots of the safety-relevant settings for the logbook: one 5 s after start-up, one 3 s
// after every local midnight, and one 5 s after the last of a burst of watched changes.
// Owned by the settings owner; GUI thread only (timers, store signals and the logbook calls).

#include "settings/SettingsRecording.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class LogRecordSettings;
class ISDKScene;
struct DisplayGroup;
struct Route;

namespace velmora::ecs {
class UKCManager;
namespace gui {
class RadarSensorSettingsModel;
class SensorsListModel;
} // namespace gui
} // namespace velmora::ecs

namespace velmora::ecs::settings {

class Settings;

class SettingsRecords : public QObject, public SettingsRecording {
    Q_OBJECT
public:
    // Local date and time; the daily record is planned by it.
    using Clock = std::function<QDateTime()>;

    static int const kStartupDelayMs = 5000;
    static int const kChangeDelayMs = 5000;

    explicit SettingsRecords(Settings* owner);

    // Replaces the system clock and plans the daily record again by the new one.
    void setClock(Clock clock);
    // Milliseconds from `localNow` to 3 s after the next local midnight.
    static qint64 msecsToDailyRecord(QDateTime const& localNow);

    // The main chart scene's engine scene, or null.
    using SceneLookup = std::function<ISDKScene*()>;
    void setMainScene(SceneLookup lookup) { m_mainScene = std::move(lookup); }

    // The components outside the stores whose values the records hold; each lookup answers null
    // (or an empty route) while its component is missing. By default those of the application.
    struct Sources {
        std::function<UKCManager*()> ukcManager;
        std::function<std::shared_ptr<Route>()> activeRoute;
        std::function<gui::SensorsListModel*()> sensorsList;
        std::function<gui::RadarSensorSettingsModel*()> radarSettings;
    };
    // Takes other sources; watchers connected already keep their senders.
    void setSources(Sources sources) { m_sources = std::move(sources); }

    // Fills every value whose source exists; nothing for a null record.
    void getCurrentSettings(LogRecordSettings* record);
    // The display groups switched off in the "Standard" and "Text" categories and switched on
    // in "Other"; nothing for a null record or without the main scene.
    void getChartObjectSettings(LogRecordSettings* record);
    // Appends `group` (unless left out) and every group below it, depth first.
    static void treeToVec(DisplayGroup const& group, std::vector<DisplayGroup>& list, bool leaveOutRoot);

    QTimer const& settingsChangedTimer() const { return m_settingsChangedTimer; }
    QTimer const& plannedLoggingTimer() const { return m_plannedLoggingTimer; }

public slots:
    // Writes an actual-settings record and plans the next daily one.
    void onPlannedSettingsLogging() override;
    // Writes a changed-settings record.
    void onSettingsChanged() override;
    // The start-up record; from then on the watched changes count.
    void onStartup();

private:
    void createConnectionsOnSettingsChange();
    void restartChangeTimer();
    void planDailyRecord();
    void onEchoParametersChanged();
    void onRadarSettingSaved(int radarId, int radarEn, QVariant const& value);
    void fillSensorOffsets(LogRecordSettings* record) const;
    // The "ze" offset of the echo sounder in use.
    double currentTransducerOffset() const;
    // Fills a record of that kind and hands it to the logbook's `insert`.
    template <typename Record, typename Insert>
    void writeRecord(Insert insert);

    Settings* m_owner;
    Clock m_clock;
    SceneLookup m_mainScene;
    Sources m_sources;
    QTimer m_settingsChangedTimer;
    QTimer m_plannedLoggingTimer;
    bool m_watching = false;
    // Remembered for the records and the watchers, for as long as the process lives.
    bool m_radarOverlayOn = false;
    bool m_radarChosen = false;
    bool m_radarImage = false;
    double m_transducerOffset = 0.0;
};

} // namespace velmora::ecs::settings
