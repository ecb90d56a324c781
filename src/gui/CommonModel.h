#pragma once
// The local clock texts, the operator's date pattern, the exit request to the host and the
// length of a nautical mile on a chart scene. GUI thread only.
//
// The clock's text changes on each whole second. Where own ship's fixes come shortly after the
// whole seconds (a receiver reporting once a second), the change rides on the fix, so that the
// window draws the two in one frame instead of two a second.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace velmora::ecs::gui {

class CommonModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString time READ time WRITE setTime NOTIFY timeChanged)
public:
    using Clock = std::function<QDateTime()>;

    // A fix this long after a whole second carries the clock's change of that second.
    static constexpr int kFixGraceMs = 300;

    explicit CommonModel(QObject* parent);
    void setClock(Clock clock);

    // Milliseconds from `now` to the clock's next change: just past the next whole second, or
    // kFixGraceMs past it while the fixes (the last at `lastFix`, invalid when none) come within
    // kFixGraceMs of the whole seconds.
    static int msToNextTick(QDateTime const& now, QDateTime const& lastFix);

    // Follows the date format setting from now on.
    void initialize();

    QString date() const { return m_date; }
    void setDate(QString const& date);
    QString time() const { return m_time; }
    void setTime(QString const& time);

    Q_INVOKABLE QString getDateFormat() const;
    // The operator's date format (the units setting's number): the date shown follows it at once.
    void setDateFormat(int dateFormat);

signals:
    void dateChanged();
    void timeChanged();
    // The date pattern changed: dates shown from other sources are written again in it.
    void dateFormatChanged();

public slots:
    // Own ship's fix was taken: the clock changes with it when its second has turned.
    void onOwnShipFix();
    void exitApp(int exitCode);
    double getOneNmInPixels(QString sceneName);

private:
    void tick();

    void scheduleTick(QDateTime const& now);

    int m_dateFormat = 0;
    QString m_date;
    QString m_time;
    QTimer m_timer;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    QDateTime m_lastFix;
};

} // namespace velmora::ecs::gui
