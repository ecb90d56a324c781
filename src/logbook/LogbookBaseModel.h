#pragma once
// The base of the logbook tables: the time range and sampling interval of the last request, the
// refresh and show workers with their busy state, and the switch that shows a table's records on the chart.
//
// Threads: the model lives on the GUI thread. The range, the interval and the flags are atomics
// that the refresh worker reads; the worker fills a private list and hands it over under m_mutex,
// and the GUI thread takes it inside a model reset when the worker has reported idle, so the GUI
// thread never waits for a select. A drawing is handed to the show worker under m_showMutex: the
// newest one asked for replaces any not yet started, and a drawing under way learns that it was
// superseded, so the GUI thread never waits for a worker that draws. The model owns its workers:
// only the destructor joins a running one.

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
    // The same for a table that draws its records on a layer: `draw` holds the data of this
    // request and is called with the switch as it stands, and again while the switch changed
    // during a drawing. Asked while another drawing runs, it replaces any drawing still waiting
    // and runs next: the last request wins with its own data. `draw` returns false when it cannot
    // draw (no layer, no store). Never blocks; always true.
    bool startShowWorker(QString threadName, std::function<bool(bool shown)> draw);
    // Show worker only, inside `draw`: a newer drawing was asked for (or the table is going), so
    // a result selected for this one is dropped instead of drawn.
    bool drawSuperseded() const { return m_stopping || m_drawRequests != m_drawTaken; }
    // Called by a refresh worker just before it reports idle, so that the idle of the other worker
    // does not free the refresh worker's slot while it still runs.
    void refreshEnding() { m_refreshRunning = false; }
    // Asks the workers to stop and joins them; for the destructor only. A class that overrides a
    // virtual the worker calls calls this first in its destructor, before its own members go.
    void stopWorkers();
    // The interval in milliseconds, for the worker.
    std::int64_t intervalMs() const { return m_interval; }

    std::atomic_bool m_objectsVisible{false};
    std::mutex m_mutex; // guards the worker's hand-over of records

private:
    void onBusyChanged(bool busy);
    // The show worker's loop: runs the newest drawing until none waits.
    void drawNewest();
    void startShowThread(QString threadName, std::function<void()> body);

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
    std::mutex m_showMutex;                       // guards m_pendingDraw and m_drawing
    std::function<bool(bool shown)> m_pendingDraw; // the newest drawing not yet started
    bool m_drawing = false;                       // a show worker runs drawNewest
    std::atomic<unsigned> m_drawRequests{0};
    std::atomic<unsigned> m_drawTaken{0};         // the request the show worker draws
    std::atomic_bool m_stopping{false};
};

} // namespace velmora::ecs::gui
