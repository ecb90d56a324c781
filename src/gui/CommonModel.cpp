/*
 * Keeps the clock's date and time texts current with a single-shot timer that `tick` arms again
 * after each refresh, always measured from the time it just read. `onOwnShipFix` stamps the fix
 * with the same clock and ticks at once, so the next timer falls inside the fix window. `setClock`
 * swaps the time source and forgets the last fix. `initialize` binds the date pattern to the units
 * setting. `exitApp` hands an exit request to the application's event dispatcher.
 * `getOneNmInPixels` asks the chart scene for its scale and returns 0 at the first missing link,
 * logging which one.
 */
#include "CommonModel.h"

#include "GuiBase.h"
#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sdk/ISdk.h>

#include <any>
#include <chrono>

using namespace velmora::logger;

// The scale bars' pixel query logs under the path its callers know it by.
#define COMMON_MODEL_LOG_ERROR                                                                   \
    ::velmora::logger::LOG(ERROR) << "[" ECS_LOG_TAG "] ../shared/source/common/GUI/Other/commonmodel:" \
                                  << __LINE__ << " getOneNmInPixels()  "

namespace velmora::ecs::gui {

namespace {
constexpr int kExitRequestEvent = 43;
// Past the whole second, so that a timer a millisecond early still finds the new second.
constexpr int kPastTheSecondMs = 5;
// Fixes older than this no longer say when the next one comes.
constexpr qint64 kFixesFollowedMs = 2000;
} // namespace

CommonModel::CommonModel(QObject* parent) : QObject(parent)
{
    // Single-shot, so each interval is computed afresh from the clock and the error of one wait is
    // not carried into the next. A precise timer keeps the few milliseconds of margin past the
    // second meaningful.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CommonModel::tick);
    scheduleTick(m_clock());
}

void CommonModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // A fix stamped by the old clock tells nothing about where the new clock's seconds fall.
    m_lastFix = {};
    scheduleTick(m_clock());
}

int CommonModel::msToNextTick(QDateTime const& now, QDateTime const& lastFix)
{
    int const toNextSecond = 1000 - now.time().msec();
    // The fix must not lie ahead of `now`, must be under 2 s old and must have come in the first
    // 300 ms of its second. Example: now 12:00:00.120 and fix at .110 gives 880 + 300 = 1180 ms,
    // so the timer fires at 12:00:01.300. With no fix it is 880 + 5, firing at 12:00:01.005.
    bool const fixesFollowSeconds = lastFix.isValid() && lastFix.msecsTo(now) >= 0
        && lastFix.msecsTo(now) < kFixesFollowedMs && lastFix.time().msec() < kFixGraceMs;
    return toNextSecond + (fixesFollowSeconds ? kFixGraceMs : kPastTheSecondMs);
}

void CommonModel::scheduleTick(QDateTime const& now)
{
    m_timer.start(msToNextTick(now, m_lastFix));
}

void CommonModel::onOwnShipFix()
{
    m_lastFix = m_clock();
    // `tick` restarts the pending timer with the fix now recorded, so the clock does not change a
    // second time shortly after.
    tick();
}

void CommonModel::initialize()
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    // Without settings the date pattern stays at number 0 and is never followed.
    if (!ecs)
        return;
    setDateFormat(ecs->getSetting(settings::EcsSettings::UNITS_DATE_FORMAT).toInt());
    connect(ecs, &settings::EcsSettings::settingChanged, this,
            [this](settings::EcsSettings::E_EcsSettings key, QVariant const& value) {
                if (key == settings::EcsSettings::UNITS_DATE_FORMAT)
                    setDateFormat(value.toInt());
            });
}

void CommonModel::setDate(QString const& date)
{
    // Equal text emits nothing, so views hear of the date only when it changes, not once a second.
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged();
}

void CommonModel::setTime(QString const& time)
{
    if (time == m_time)
        return;
    m_time = time;
    emit timeChanged();
}

void CommonModel::setDateFormat(int dateFormat)
{
    if (dateFormat == m_dateFormat)
        return;
    m_dateFormat = dateFormat;
    // Not until the next tick: the date and the pattern views read from the model must agree.
    if (!m_date.isEmpty())
        setDate(m_clock().date().toString(getDateFormat()));
    emit dateFormatChanged();
}

QString CommonModel::getDateFormat() const
{
    return settings::EcsSettings::datePattern(m_dateFormat);
}

void CommonModel::tick()
{
    QDateTime const now = m_clock();
    setDate(now.date().toString(getDateFormat()));
    setTime(now.time().toString(Qt::TextDate));
    scheduleTick(now);
}

void CommonModel::exitApp(int exitCode)
{
    auto dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher)
        return;
    event_dispatch::EventIdentity identity;
    // Wall-clock microseconds since the epoch.
    identity.timestamp = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    dispatcher->send(kExitRequestEvent, std::any(exitCode), identity);
}

double CommonModel::getOneNmInPixels(QString sceneName)
{
    GuiBase* gui = appGui();
    if (!gui) {
        COMMON_MODEL_LOG_ERROR << "gui is nullptr";
        return 0;
    }
    // The cast gives null when the scene found is not an `IScene`, which is reported like a
    // missing one.
    auto* scene = qobject_cast<IScene*>(gui->getScene(sceneName, 0));
    if (!scene) {
        COMMON_MODEL_LOG_ERROR << "scene is nullptr";
        return 0;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene) {
        COMMON_MODEL_LOG_ERROR << "sdk scene is nullptr";
        return 0;
    }
    double pixels = 0;
    if (!sdkScene->pixelsPerNauticalMile(pixels)) {
        COMMON_MODEL_LOG_ERROR << "failed to get pixel height";
        return 0;
    }
    return pixels;
}

} // namespace velmora::ecs::gui
