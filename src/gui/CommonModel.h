#pragma once
// The local clock texts, the operator's date pattern, the exit request to the host and the
// length of a nautical mile on a chart scene. GUI thread only.

#include <QObject>
#include <QString>
#include <QTimer>

namespace velmora::ecs::gui {

class CommonModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString time READ time WRITE setTime NOTIFY timeChanged)
public:
    explicit CommonModel(QObject* parent);

    // Follows the date format setting from now on.
    void initialize();

    QString date() const { return m_date; }
    void setDate(QString const& date);
    QString time() const { return m_time; }
    void setTime(QString const& time);

    Q_INVOKABLE QString getDateFormat() const;

signals:
    void dateChanged();
    void timeChanged();

public slots:
    void exitApp(int exitCode);
    double getOneNmInPixels(QString sceneName);

private:
    void tick();

    int m_dateFormat = 1;
    QString m_date;
    QString m_time;
    QTimer m_timer;
};

} // namespace velmora::ecs::gui
