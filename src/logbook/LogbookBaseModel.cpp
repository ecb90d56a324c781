#include "LogbookBaseModel.h"
#include "settings/EcsSettings.h"

#include <QDate>
#include <QDateTime>
#include <QThread>

#include <pthread.h>

#include <limits>
#include <utility>

namespace velmora::ecs::gui {

LogbookBaseModel::LogbookBaseModel(QObject* parent) : QAbstractTableModel(parent)
{
    QDate const today = QDate::currentDate();
    m_from = std::uint64_t(QDateTime(today, QTime(0, 0, 0)).toMSecsSinceEpoch());
    m_to = std::uint64_t(QDateTime(today, QTime(23, 59, 59)).toMSecsSinceEpoch());
    connect(this, &LogbookBaseModel::busyChanged, this, &LogbookBaseModel::onBusyChanged,
            Qt::QueuedConnection);
}

LogbookBaseModel::~LogbookBaseModel()
{
    stopWorkers();
}

void LogbookBaseModel::stopWorkers()
{
    m_stopping = true;
    if (m_refreshWorker.joinable())
        m_refreshWorker.join();
    if (m_showWorker.joinable())
        m_showWorker.join();
}

bool LogbookBaseModel::startShowWorker(QString threadName, std::function<void()> body)
{
    // A worker whose body has ended may still wait for its idle to reach this thread: it is
    // joined and replaced, so that a switch right after a show is not lost.
    if (m_showRegistered && m_showRunning)
        return false;
    startShowThread(std::move(threadName), std::move(body));
    return true;
}

void LogbookBaseModel::startShowThread(QString threadName, std::function<void()> body)
{
    // The worker before has ended its body: joining it waits only for its last report.
    if (m_showWorker.joinable())
        m_showWorker.join();
    m_showRegistered = true;
    m_showRunning = true;
    m_showWorker = std::thread([this, name = std::move(threadName), body = std::move(body)] {
        nameWorkerThread(name);
        emit busyChanged(true);
        body();
        m_showRunning = false;
        emit busyChanged(false);
    });
}

bool LogbookBaseModel::startShowWorker(QString threadName, std::function<bool(bool shown)> draw)
{
    {
        std::lock_guard lock(m_showMutex);
        m_pendingDraw = std::move(draw);
        ++m_drawRequests;
        if (m_drawing)
            return true; // the running worker takes it next
        m_drawing = true;
    }
    startShowThread(std::move(threadName), [this] { drawNewest(); });
    return true;
}

void LogbookBaseModel::drawNewest()
{
    for (;;) {
        std::function<bool(bool shown)> draw;
        {
            std::lock_guard lock(m_showMutex);
            if (!m_pendingDraw || m_stopping) {
                m_pendingDraw = nullptr;
                m_drawing = false;
                return;
            }
            draw = std::exchange(m_pendingDraw, nullptr);
            m_drawTaken = m_drawRequests.load();
        }
        bool shown = false;
        do {
            shown = m_objectsVisible;
        } while (draw(shown) && !drawSuperseded() && shown != m_objectsVisible);
    }
}

QString LogbookBaseModel::utcTimeText(std::int64_t utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(QStringLiteral("hh:mm:ss"));
}

QString LogbookBaseModel::utcDateText(std::int64_t utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(settings::EcsSettings::operatorDatePattern());
}

QString LogbookBaseModel::timeZoneText(std::int32_t minutes)
{
    if (minutes == 0)
        return QStringLiteral("00:00");
    std::int64_t const magnitude = minutes < 0 ? -std::int64_t(minutes) : minutes;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString LogbookBaseModel::dayText(std::uint32_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toString(settings::EcsSettings::operatorDatePattern());
}

std::uint64_t LogbookBaseModel::parseSeconds(QString const& text)
{
    if (text.isEmpty() || text.size() > 20)
        return 0;
    for (QChar const c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    qulonglong const value = text.toULongLong(&ok);
    return ok ? value : 0;
}

void LogbookBaseModel::nameWorkerThread(QString const& name)
{
    QThread::currentThread()->setObjectName(name);
    constexpr int kSystemNameLength = 15;
    pthread_setname_np(pthread_self(), name.left(kSystemNameLength).toUtf8().constData());
}

void LogbookBaseModel::refresh(QString from_int, QString to_int, int offset)
{
    constexpr std::uint64_t kMaxSeconds = std::numeric_limits<std::uint64_t>::max() / 1000;
    auto toMs = [](std::uint64_t seconds) { return seconds > kMaxSeconds ? 0 : seconds * 1000; };
    m_interval = std::int64_t(offset) * 1000;
    m_from = toMs(parseSeconds(from_int));
    m_to = toMs(parseSeconds(to_int));
    if (!m_refreshRegistered) {
        // The refresh worker before has reported idle and is leaving its function. A show worker
        // is left drawing: it learns from the hide below that its drawing is superseded.
        if (m_refreshWorker.joinable())
            m_refreshWorker.join();
        m_refreshRegistered = true;
        m_refreshRunning = true;
        m_refreshWorker = std::thread([this] { asyncRefresh(); });
    }
    if (m_objectsVisible)
        setObjectsVisibility(false);
}

void LogbookBaseModel::setObjectsVisibility(bool) {}

QString LogbookBaseModel::getFrom()
{
    return QString::number(getFromUInt());
}

QString LogbookBaseModel::getTo()
{
    return QString::number(getToUInt());
}

quint64 LogbookBaseModel::getFromUInt()
{
    return m_from;
}

quint64 LogbookBaseModel::getToUInt()
{
    return m_to;
}

int LogbookBaseModel::getOffset()
{
    return int(m_interval / 1000);
}

bool LogbookBaseModel::isObjectsVisible()
{
    return m_objectsVisible;
}

bool LogbookBaseModel::isBusy()
{
    // Busy from the start of a worker until its idle has been taken here: its own reports may
    // still be on their way to this thread.
    return m_busy || m_refreshRegistered || m_showRegistered;
}

void LogbookBaseModel::onBusyChanged(bool busy)
{
    // The idle of one worker leaves the table busy while the other still runs.
    m_busy = busy || m_refreshRunning || m_showRunning;
    if (busy)
        return;
    beginResetModel();
    takeRefreshResult();
    endResetModel();
    if (!m_showRunning)
        m_showRegistered = false;
    if (m_refreshRegistered && !m_refreshRunning) {
        m_refreshRegistered = false;
        refreshShown();
    }
}

} // namespace velmora::ecs::gui
