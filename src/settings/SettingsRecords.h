#pragma once
// Snapshots of the safety-relevant settings for the logbook: one 5 s after start-up, one 3 s
// after every local midnight, and one 5 s after the last of a burst of watched changes.
// Owned by the settings owner; GUI thread only (timers, store signals and the logbook calls).

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <functional>

class LogRecordSettings;

namespace velmora::ecs::settings {

class Settings;

class SettingsRecords : public QObject {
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

    // Fills every value whose source exists; nothing for a null record.
    void getCurrentSettings(LogRecordSettings* record);

    QTimer const& settingsChangedTimer() const { return m_settingsChangedTimer; }
    QTimer const& plannedLoggingTimer() const { return m_plannedLoggingTimer; }

public slots:
    // Writes an actual-settings record and plans the next daily one.
    void onPlannedSettingsLogging();
    // Writes a changed-settings record.
    void onSettingsChanged();
    // The start-up record; from then on the watched changes count.
    void onStartup();

private:
    void createConnectionsOnSettingsChange();
    void restartChangeTimer();
    void planDailyRecord();
    void onEchoParametersChanged();
    // The "ze" offset of the echo sounder in use.
    double currentTransducerOffset() const;
    // Fills a record of that kind and hands it to the logbook's `insert`.
    template <typename Record, typename Insert>
    void writeRecord(Insert insert);

    Settings* m_owner;
    Clock m_clock;
    QTimer m_settingsChangedTimer;
    QTimer m_plannedLoggingTimer;
    bool m_watching = false;
    // Remembered for the records and the watchers, for as long as the process lives.
    bool m_radarImage = false;
    double m_transducerOffset = 0.0;
};

} // namespace velmora::ecs::settings
