#pragma once
// The base of the logbook tables: the time range and sampling interval of the last request, the
// refresh and show workers with their busy state, and the switch that shows a table's records on the chart.
//
// Threads: the model lives on the GUI thread. The range, the interval and the flags are atomics
// that the refresh worker reads; the worker fills a private list and hands it over under m_mutex,
// and the GUI thread takes it inside a model reset when the worker has reported idle, so the GUI
// thread never waits for a select. The model owns its worker: the destructor joins it.

#include <QAbstractTableModel>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora::ecs::gui {

class LogbookBaseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogbookBaseModel(QObject* parent = nullptr);
    ~LogbookBaseModel() override;

    virtual bool initialize() { return true; }

    // Times of "UTC" columns and of the date sections: the record's UTC time, not local time.
    static QString utcTimeText(std::int64_t utcMs);
    static QString utcDateText(std::int64_t utcMs);
    // A record's time-zone offset in minutes: "00:00", or the sign and the offset as "HH:mm".
    static QString timeZoneText(std::int32_t minutes);
    // A date kept in seconds since the epoch (a chart cell's issue date), as "dd.MM.yyyy" in UTC:
    // the same calendar day in every zone.
    static QString dayText(std::uint32_t seconds);
    // Strictly decimal digits fitting 64 bits; anything else reads 0.
    static std::uint64_t parseSeconds(QString const& text);
    // Names the calling worker thread for Qt and for the system's thread list.
    static void nameWorkerThread(QString const& name);

public slots:
    // A new request: range in seconds since the epoch as decimal text, interval in seconds.
    virtual void refresh(QString from_int, QString to_int, int offset);
    // Shows or hides the records on the chart; the base has nothing to show.
    virtual void setObjectsVisibility(bool visible);
    virtual QString getFrom();
    virtual QString getTo();
    virtual quint64 getFromUInt();
    virtual quint64 getToUInt();
    virtual int getOffset();
    virtual bool isObjectsVisible();
    // GUI thread: true from the start of a worker until its idle has been taken.
    virtual bool isBusy();

signals:
    void selectRow(int row);
    void visibilityColumnsChanged();
    void busyChanged(bool busy);

protected:
    // The refresh worker's body, run on the worker thread; it emits busyChanged(true) first and
    // busyChanged(false) on every path.
    virtual void asyncRefresh() = 0;
    // GUI thread, inside the model reset after the worker reported idle: take its result.
    virtual void takeRefreshResult() {}
    // GUI thread, after that model reset: a table that shows more than its rows updates it here.
    virtual void refreshShown() {}
    // Starts the show worker unless one is running: it names its thread, reports busy, runs
    // `body` on that thread and reports idle. Returns false when one runs already.
    bool startShowWorker(QString threadName, std::function<void()> body);
    // The same for a table that draws its records on a layer: `draw` is called with the switch as
    // it stands and is called again while the switch changed during a drawing, so that a switch
    // made while drawing is applied before the worker ends. `draw` returns false when it cannot
    // draw (no layer, no store): the worker then ends.
    bool startShowWorker(QString threadName, std::function<bool(bool shown)> draw);
    // Called by a refresh worker just before it reports idle, so that the idle of the other worker
    // does not free the refresh worker's slot while it still runs.
    void refreshEnding() { m_refreshRunning = false; }
    // Joins the workers. A class that overrides a virtual the worker calls calls this first in
    // its destructor, before its own members go.
    void stopWorkers();
    // The interval in milliseconds, for the worker.
    std::int64_t intervalMs() const { return m_interval; }

    std::atomic_bool m_objectsVisible{false};
    std::mutex m_mutex; // guards the worker's hand-over of records

private:
    void onBusyChanged(bool busy);

    std::atomic<std::int64_t> m_interval{0};
    std::atomic<std::uint64_t> m_from{0};
    std::atomic<std::uint64_t> m_to{0};
    std::atomic_bool m_busy{false};
    std::atomic_bool m_refreshRunning{false};
    std::atomic_bool m_showRunning{false};
    bool m_refreshRegistered = false; // GUI thread only
    bool m_showRegistered = false;    // GUI thread only
    std::thread m_refreshWorker;
    std::thread m_showWorker;
};

} // namespace velmora::ecs::gui
