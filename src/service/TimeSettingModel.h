#pragma once
// The system time zone and the clock set from GNSS time, for the units page, the navigation
// panel and the voyage summary. The zone and the clock are the operating system's: both are
// changed by the maintenance tool through "sudo", never by this process itself.
//
// Threads: everything on the GUI thread, GNSS data included (the event processor hands sensor
// data over to it). The zone and the clock commands run on launchers of the model's (the zone's
// one at a time) with a time limit; none is waited for. A command that fails, cannot start or does not
// answer in time is logged and told to the officer in words (the zone's on the units page, the
// clock's, which may have been set automatically, as an operator message).
//
// Automatic synchronisation trusts the GNSS receiver's time, which is not authenticated: it is a
// choice the officer makes with the setting SYNC_TIME_IF_5_SEC_DIFF, and a time sets the clock
// only once successive fixes confirm it (GnssClockCheck), never a time before the build. A
// confirmed time further than SYNC_TIME_WINDOW_HOURS from the system clock, or from the time last
// confirmed, is not set automatically: the officer is asked (clockQuestion) and answers with
// answerClockQuestion. The time last confirmed is the system clock at start-up, or the time the
// officer set, carried on by the monotonic clock: the module's automatic settings do not move it,
// so that all of them in a run stay within the window, and so does the once-a-minute rule, which
// counts monotonic time.

#include "GnssClockCheck.h"
#include "core/Launcher.h"

#include <velmora/sensors/SensorRecords.h>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace velmora::ecs::settings {
class EcsSettings;
}

namespace velmora::ecs::gui {

class TimeSettingModel : public QObject {
    Q_OBJECT
    // Both times of a confirmed GNSS time beyond the window, while the officer has not answered;
    // empty otherwise.
    Q_PROPERTY(QString clockQuestion READ clockQuestion NOTIFY clockQuestionChanged)
public:
    // Milliseconds of the system's boot-time clock: monotonic, and it counts the time the machine
    // slept too, as the clock carried on by it must.
    static qint64 bootClockMs();
    // What the model reads of the world; the defaults are the system clock, the application's
    // ECS settings and no date format.
    struct Access {
        std::function<qint64()> nowMs;                       // milliseconds since the epoch, UTC
        std::function<settings::EcsSettings*()> ecsSettings; // null when missing
        std::function<QString()> dateFormat;                 // the operator's date pattern, or empty
        qint64 earliestMs = GnssClockCheck::buildTimeMs();   // no GNSS time before it is trusted
        std::function<void(QString const&)> tell = {};       // an operator message; none when empty
        std::function<qint64()> monotonicMs = bootClockMs; // milliseconds that no clock setting moves
    };
    // The maintenance tool changes the zone or the clock within this time or is ended.
    static constexpr int kToolTimeLimitMs = 5000;
    static Access systemAccess();

    explicit TimeSettingModel(QObject* parent = nullptr, Access access = systemAccess());

    void setDateFormat(std::function<QString()> dateFormat);
    bool initialize() { return true; }

    // Keeps a GNSS date and time and, with automatic synchronisation on, sets the clock when the
    // fixes confirm it and the clock was more than 5 s off when it arrived (`arrivalMs`, the
    // system clock then; now when not given). A datum that is no valid date and time is refused.
    void setGnssTime(std::shared_ptr<velmora::sensors::GnssDatetime> time, std::optional<qint64> arrivalMs = {});
    std::shared_ptr<velmora::sensors::GnssDatetime> gnssTime() const { return m_gnssTime; }

    Q_INVOKABLE QStringList timeZoneIds() const;
    Q_INVOKABLE QString getCurrentTimeZone() const;
    // Starts the zone command for a listed zone id; false for any other text or while the
    // previous command runs.
    Q_INVOKABLE bool changeTimeZone(QString const& timeZone);
    // Why the last zone change did not happen ("Time zone not changed: the system tool did not
    // answer"); empty after one that did.
    Q_INVOKABLE QString zoneFailure() const { return m_zoneFailure; }
    Q_INVOKABLE QString getCurrentTimeZoneDescription() const;
    // The zone's offset name now ("UTC+03:00"); empty for an id that names no zone.
    Q_INVOKABLE QString getTimeZoneDescription(QString const& timeZone) const;
    Q_INVOKABLE QString getGnssTime() const;
    // The officer's setting of the clock: starts the clock command; false without a confirmed GNSS
    // time or within 60 s of the last one (clockRefusal then says why). The time set becomes the
    // time last confirmed.
    Q_INVOKABLE bool synchronizeGNSSTime() { return setClock(SetBy::Officer); }
    QString clockQuestion() const { return m_clockQuestion; }
    // The officer's answer: true sets the clock as synchronizeGNSSTime does (false when that
    // refuses, clockRefusal saying why); false keeps the clock, and the same GNSS time is not
    // asked about again.
    Q_INVOKABLE bool answerClockQuestion(bool setClock);
    Q_INVOKABLE QString clockRefusal() const { return m_clockRefusal; }
    Q_INVOKABLE bool isSyncGnssTime5secsDiff() const;
    Q_INVOKABLE void setSyncGnssTime5secsDiff(bool sync);

signals:
    // The zone command ended: true when the tool exited normally with code 0.
    void timeZoneChangedSignal(bool success);
    void clockQuestionChanged();

private:
    enum class SetBy { Officer, Automatic };
    bool setClock(SetBy who);
    // The time last confirmed, carried on to now by the monotonic clock.
    qint64 confirmedTimeNowMs() const;
    Launcher* zoneCommand();
    // The window of SYNC_TIME_WINDOW_HOURS; the default while the settings are missing.
    qint64 clockWindowMs() const;
    // A time as the officer reads it: "hh:mm:ss <date> UTC".
    QString utcText(qint64 ms) const;
    // Asks about a confirmed time beyond the window, unless this one was asked about already.
    void askAboutClock(GnssFix const& fix);
    void setClockQuestion(QString const& question);
    Launcher* clockCommand();
    void clockNotSet(QString const& why);

    Access m_access;
    std::shared_ptr<velmora::sensors::GnssDatetime> m_gnssTime;
    std::optional<qint64> m_gnssMs;
    GnssClockCheck m_clockCheck;
    GnssClockCheck::Verdict m_verdict = GnssClockCheck::Verdict::Unconfirmed;
    QString m_clockRefusal;
    QString m_clockQuestion;
    // How far the system clock was off the time last asked about; kept after the answer so that
    // the same time is not asked about on every fix.
    std::optional<qint64> m_askedClockErrorMs;
    // The time last confirmed and the monotonic clock then.
    qint64 m_confirmedMs = 0;
    qint64 m_confirmedAtMonotonicMs = 0;
    // The monotonic clock when the last clock command started.
    std::optional<qint64> m_lastSetMonotonicMs;
    QPointer<Launcher> m_zoneCommand;
    QString m_zoneFailure;
};

} // namespace velmora::ecs::gui
