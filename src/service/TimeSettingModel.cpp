#include "TimeSettingModel.h"

#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Launcher.h"
#include "core/Log.h"
#include "core/MaintenanceTool.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <time.h>

#include <cmath>
#include <cstdlib>

namespace velmora::ecs::gui {

using namespace velmora::logger;
using Key = settings::EcsSettings::E_EcsSettings;

namespace {

constexpr qint64 kAllowedDifferenceMs = 5000;
constexpr qint64 kSyncIntervalMs = 60000;
constexpr qint64 kMsPerHour = 3600 * 1000;

// The datum as milliseconds since the epoch, or nothing when it is no valid UTC date and time.
std::optional<qint64> utcMilliseconds(velmora::sensors::GnssDatetime const& time)
{
    QDate const date(time.year, time.month, time.day);
    bool const valid = date.isValid() && time.hours >= 0 && time.hours < 24 && time.minutes >= 0 &&
                       time.minutes < 60 && std::isfinite(time.seconds) && time.seconds >= 0 && time.seconds < 61;
    if (!valid)
        return std::nullopt;
    return QDateTime(date, QTime(time.hours, time.minutes), Qt::UTC).toMSecsSinceEpoch() +
           std::llround(time.seconds * 1000.);
}

bool isListedZone(QByteArray const& id)
{
    return QTimeZone::availableTimeZoneIds().contains(id);
}

QString offsetName(QTimeZone const& zone, qint64 nowMs)
{
    if (!zone.isValid())
        return {};
    return zone.displayName(QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC), QTimeZone::OffsetName, QLocale());
}

// The maintenance tool, as the officer's messages name it.
QString systemTool()
{
    return TimeSettingModel::tr("the system tool");
}

} // namespace

qint64 TimeSettingModel::bootClockMs()
{
    // std::chrono::steady_clock stops while the machine sleeps: the window's reference would fall
    // behind the real time by every sleep.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TimeSettingModel::Access TimeSettingModel::systemAccess()
{
    return {[] { return QDateTime::currentMSecsSinceEpoch(); },
            []() -> settings::EcsSettings* {
                settings::Settings* settings = App::GetInstance()->GetSettings();
                return settings ? settings->ecsSettings() : nullptr;
            },
            {},
            GnssClockCheck::buildTimeMs(),
            [](QString const& text) {
                if (GuiShell* gui = App::GetInstance()->GetGui())
                    gui->addMessage(text);
            }};
}

TimeSettingModel::TimeSettingModel(QObject* parent, Access access)
    : QObject(parent), m_access(std::move(access)), m_clockCheck(m_access.earliestMs),
      m_confirmedMs(m_access.nowMs()), m_confirmedAtMonotonicMs(m_access.monotonicMs())
{
}

qint64 TimeSettingModel::confirmedTimeNowMs() const
{
    return m_confirmedMs + (m_access.monotonicMs() - m_confirmedAtMonotonicMs);
}

void TimeSettingModel::setDateFormat(std::function<QString()> dateFormat)
{
    m_access.dateFormat = std::move(dateFormat);
}

void TimeSettingModel::setGnssTime(std::shared_ptr<velmora::sensors::GnssDatetime> time, std::optional<qint64> arrivalMs)
{
    if (!time)
        return;
    std::optional<qint64> const ms = utcMilliseconds(*time);
    if (!ms) {
        ECS_LOG_ERROR(WARNING) << "gnss time refused: " << time->year << "-" << time->month << "-" << time->day
                               << " " << time->hours << ":" << time->minutes << ":" << time->seconds;
        return;
    }
    m_gnssTime = std::move(time);
    m_gnssMs = ms;
    qint64 const nowMs = m_access.nowMs();
    GnssFix const fix{*ms, arrivalMs ? *arrivalMs : nowMs, nowMs - confirmedTimeNowMs()};
    GnssClockCheck::Verdict const previous = m_verdict;
    m_clockCheck.setWindowMs(clockWindowMs());
    m_verdict = m_clockCheck.take(fix);
    switch (m_verdict) {
    case GnssClockCheck::Verdict::BeforeBuild:
        if (previous != m_verdict) {
            ECS_LOG_ERROR(WARNING) << "gnss time before the software was built, not trusted: "
                                   << QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC).toString(Qt::ISODate);
        }
        break;
    case GnssClockCheck::Verdict::BeyondWindow:
        // Far from the time last confirmed, but agreeing with the clock: there is nothing to set.
        if (isSyncGnssTime5secsDiff() && std::abs(GnssClockCheck::clockErrorMs(fix)) > kAllowedDifferenceMs)
            askAboutClock(fix);
        break;
    case GnssClockCheck::Verdict::Confirmed:
        // The receiver agrees with the clock again: nothing is left to ask.
        m_askedClockErrorMs.reset();
        setClockQuestion({});
        // Compared with the clock when the datum arrived: handled late, it is not late by the delay.
        if (isSyncGnssTime5secsDiff() && std::abs(GnssClockCheck::clockErrorMs(fix)) > kAllowedDifferenceMs)
            setClock(SetBy::Automatic);
        break;
    case GnssClockCheck::Verdict::Unconfirmed:
        break;
    }
}

qint64 TimeSettingModel::clockWindowMs() const
{
    settings::EcsSettings* ecs = m_access.ecsSettings ? m_access.ecsSettings() : nullptr;
    bool ok = false;
    qint64 const hours = ecs ? ecs->getSetting(Key::SYNC_TIME_WINDOW_HOURS).toLongLong(&ok) : 0;
    return ok && hours > 0 ? hours * kMsPerHour : GnssClockCheck::kDefaultWindowMs;
}

QString TimeSettingModel::utcText(qint64 ms) const
{
    QString const date = m_access.dateFormat ? m_access.dateFormat() : QString();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("hh:mm:ss ") + date) +
           QStringLiteral(" UTC");
}

void TimeSettingModel::askAboutClock(GnssFix const& fix)
{
    // The same time, a second later or a fix apart, is not a new question; a time that jumped is.
    qint64 const errorMs = GnssClockCheck::clockErrorMs(fix);
    if (m_askedClockErrorMs && std::abs(errorMs - *m_askedClockErrorMs) <= kAllowedDifferenceMs)
        return;
    m_askedClockErrorMs = errorMs;
    qint64 const hours = m_clockCheck.windowMs() / kMsPerHour;
    qint64 const confirmedMs = GnssClockCheck::confirmedTimeAt(fix);
    auto const iso = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate); };
    ECS_LOG_ERROR(WARNING) << "gnss time beyond the clock window, not set without the officer: gnss "
                           << iso(fix.gnssMs) << ", system clock " << iso(fix.arrivalMs) << ", window " << hours
                           << " h, last confirmed time " << iso(confirmedMs);
    // Within the window of the clock but not of the time last confirmed: the clock was moved since
    // without the officer (by earlier automatic settings), and the question says from where.
    if (std::abs(errorMs) <= m_clockCheck.windowMs()) {
        setClockQuestion(tr("The sensor's time %1 is more than %2 h from the time last confirmed %3 (system clock %4)")
                             .arg(utcText(fix.gnssMs))
                             .arg(hours)
                             .arg(utcText(confirmedMs), utcText(fix.arrivalMs)));
        return;
    }
    setClockQuestion(tr("The sensor's time %1 is more than %2 h from the system clock %3")
                         .arg(utcText(fix.gnssMs))
                         .arg(hours)
                         .arg(utcText(fix.arrivalMs)));
}

void TimeSettingModel::setClockQuestion(QString const& question)
{
    if (m_clockQuestion == question)
        return;
    m_clockQuestion = question;
    emit clockQuestionChanged();
}

bool TimeSettingModel::answerClockQuestion(bool setClock)
{
    if (m_clockQuestion.isEmpty())
        return false;
    if (!setClock) {
        ECS_LOG(INFO) << "the officer kept the system clock: " << m_clockQuestion;
        setClockQuestion({});
        return false;
    }
    bool const started = synchronizeGNSSTime();
    if (started)
        setClockQuestion({});
    return started;
}

QStringList TimeSettingModel::timeZoneIds() const
{
    QStringList ids;
    for (QByteArray const& id : QTimeZone::availableTimeZoneIds())
        ids << QString::fromUtf8(id);
    return ids;
}

QString TimeSettingModel::getCurrentTimeZone() const
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

Launcher* TimeSettingModel::zoneCommand()
{
    if (m_zoneCommand)
        return m_zoneCommand;
    m_zoneCommand = new Launcher(this);
    connect(m_zoneCommand, &Launcher::timeLimitReached, this,
            [] { ECS_LOG_ERROR(ERROR) << "time zone command did not end in time"; });
    connect(m_zoneCommand, &Launcher::finished, this, [this](int exitCode, Launcher::ExitStatus status) {
        ECS_LOG(INFO) << "time zone command finished: " << exitCode << " " << static_cast<int>(status);
        QString const why = Launcher::whyNotDone(systemTool(), true, m_zoneCommand->timedOut(), exitCode, status);
        m_zoneFailure = why.isEmpty() ? QString() : tr("Time zone not changed: %1").arg(why);
        emit timeZoneChangedSignal(why.isEmpty());
    });
    connect(m_zoneCommand, &Launcher::failedToStart, this, [this](QString const& error) {
        ECS_LOG_ERROR(ERROR) << "time zone command not started: " << error;
        m_zoneFailure = tr("Time zone not changed: %1")
                            .arg(Launcher::notStarted(systemTool()));
        emit timeZoneChangedSignal(false);
    });
    return m_zoneCommand;
}

bool TimeSettingModel::changeTimeZone(QString const& timeZone)
{
    ECS_LOG(TRACE) << "changing time zone:" << timeZone;
    // The id goes to a tool run as root: only a zone the system lists, as one argument.
    if (!isListedZone(timeZone.toUtf8())) {
        ECS_LOG_ERROR(WARNING) << "time zone refused: " << timeZone;
        return false;
    }
    Launcher* command = zoneCommand();
    if (command->isRunning()) {
        ECS_LOG_ERROR(WARNING) << "time zone change already running";
        return false;
    }
    // A start that fails is answered by failedToStart, as the end of a run is by finished.
    Launcher::Command zone{QString::fromLatin1(kSudo),
                           maintenanceToolArguments({QStringLiteral("timezone_set"), timeZone})};
    zone.timeLimitMs = kToolTimeLimitMs;
    command->start(zone);
    return true;
}

QString TimeSettingModel::getCurrentTimeZoneDescription() const
{
    return offsetName(QTimeZone::systemTimeZone(), m_access.nowMs());
}

QString TimeSettingModel::getTimeZoneDescription(QString const& timeZone) const
{
    // Qt reads an id it has no zone file for as a POSIX rule ("Not/AZone" as UTC): only listed ids.
    QByteArray const id = timeZone.toUtf8();
    if (!isListedZone(id))
        return {};
    return offsetName(QTimeZone(id), m_access.nowMs());
}

QString TimeSettingModel::getGnssTime() const
{
    return m_gnssMs ? utcText(*m_gnssMs) : tr("N/D");
}

bool TimeSettingModel::setClock(SetBy who)
{
    if (!m_gnssMs) {
        ECS_LOG_ERROR(ERROR) << "gnss time is nullptr";
        m_clockRefusal = tr("No time from a sensor");
        return false;
    }
    // Beyond the window only the officer sets the clock: the automatic path comes here only with a
    // confirmed time within the window.
    if (m_verdict != GnssClockCheck::Verdict::Confirmed && m_verdict != GnssClockCheck::Verdict::BeyondWindow) {
        m_clockRefusal = m_verdict == GnssClockCheck::Verdict::BeforeBuild
                             ? tr("The sensor's time lies before this software was built")
                             : tr("The sensor's time is not yet confirmed by successive fixes");
        ECS_LOG_ERROR(WARNING) << "clock not set: " << m_clockRefusal;
        return false;
    }
    qint64 const nowMs = m_access.nowMs();
    // At most one command a minute of monotonic time: a setting of the clock is no time elapsed.
    qint64 const monotonicMs = m_access.monotonicMs();
    if (m_lastSetMonotonicMs && monotonicMs - *m_lastSetMonotonicMs < kSyncIntervalMs) {
        m_clockRefusal = tr("The clock was set less than a minute ago");
        return false;
    }
    m_lastSetMonotonicMs = monotonicMs;
    // The receiver's time now: the last fix moved on by the time since it arrived.
    qint64 const gnssNowMs = GnssClockCheck::gnssTimeAt(*m_clockCheck.lastFix(), nowMs);
    QString const gnss =
        QDateTime::fromMSecsSinceEpoch(gnssNowMs, Qt::UTC).toString(QStringLiteral("dd-MM-yyyy_hh.mm.ss"));
    int const offsetMinutes =
        QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC)) / 60;
    ECS_LOG(INFO) << "setting the clock from gnss time " << gnss;
    // The tool's messages go where the host's own go, as they always did.
    Launcher::Command clock{
        QString::fromLatin1(kSudo),
        maintenanceToolArguments({QStringLiteral("time_set"), gnss, QString::number(offsetMinutes)})};
    clock.input.kind = clock.output.kind = clock.error.kind = Launcher::Stream::Inherit;
    clock.timeLimitMs = kToolTimeLimitMs;
    // A start that fails is told by failedToStart.
    bool const started = clockCommand()->start(clock);
    if (started && who == SetBy::Officer) {
        m_confirmedMs = gnssNowMs;
        m_confirmedAtMonotonicMs = monotonicMs;
    }
    m_clockRefusal = started ? QString()
                             : tr("Clock not set: %1")
                                   .arg(Launcher::notStarted(systemTool()));
    return started;
}

// One launcher per command, gone with its end: a command the once-a-minute rule lets start while
// an earlier one still runs is not refused.
Launcher* TimeSettingModel::clockCommand()
{
    auto* command = new Launcher(this);
    connect(command, &Launcher::timeLimitReached, this,
            [] { ECS_LOG_ERROR(ERROR) << "clock command did not end in time"; });
    connect(command, &Launcher::finished, this, [this, command](int exitCode, Launcher::ExitStatus status) {
        QString const why = Launcher::whyNotDone(systemTool(), true, command->timedOut(), exitCode, status);
        if (!why.isEmpty())
            clockNotSet(why);
        command->deleteLater();
    });
    connect(command, &Launcher::failedToStart, this, [this, command](QString const& error) {
        ECS_LOG_ERROR(ERROR) << "clock command not started: " << error;
        clockNotSet(Launcher::notStarted(systemTool()));
        command->deleteLater();
    });
    return command;
}

// The clock may have been set automatically, with nobody on the units page: an operator message.
void TimeSettingModel::clockNotSet(QString const& why)
{
    QString const text = tr("Clock not set: %1").arg(why);
    ECS_LOG_ERROR(ERROR) << text;
    if (m_access.tell)
        m_access.tell(text);
}

bool TimeSettingModel::isSyncGnssTime5secsDiff() const
{
    settings::EcsSettings* ecs = m_access.ecsSettings ? m_access.ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    return ecs->getSetting(Key::SYNC_TIME_IF_5_SEC_DIFF).toBool();
}

void TimeSettingModel::setSyncGnssTime5secsDiff(bool sync)
{
    settings::EcsSettings* ecs = m_access.ecsSettings ? m_access.ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    ecs->setSetting(Key::SYNC_TIME_IF_5_SEC_DIFF, sync, true);
}

} // namespace velmora::ecs::gui
