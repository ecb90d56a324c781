#pragma once
// The event marks of the logbook: a mark records own ship's state at the press of the event
// button or shortcut, optionally with a screenshot of the whole screen centred on own ship; the
// table lists the marks of a range, names and describes them, and shows them on the chart.
//
// Threads: the model lives on the GUI thread. Adding a mark reads own ship and inserts the record
// on the model's pool; centring, the screen grab, the messages and the chart setting run on the
// GUI thread in between (the 500 ms pause is a timer). The destructor waits for the pool. The
// refresh and show workers belong to the base; the show worker gets a copy of the rows.

#include "LogbookChart.h"
#include "LogbookTable.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QThreadPool>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace velmora::ecs::settings {
class ChartSettings;
class EcsSettings;
} // namespace velmora::ecs::settings

namespace velmora::ecs::gui {

class EventModel : public LogbookTable<LogRecordOperationalMark> {
    Q_OBJECT
    Q_PROPERTY(QVariantMap visibilityColumns READ visibilityColumns NOTIFY visibilityColumnsChanged)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        DateTimeRole,
        TimeZoneRole,
        LatRole,
        LonRole,
        CogRole,
        SogRole,
        HdtRole,
        NumberRole,
        WingRotRole,
        CirculationRole,
        RotationRole,
        HdopRole,
        DepthRole,
        ModeIndicatorRole,
    };

    // Own ship as a new mark records it; speeds in knots, NaN where there is no value.
    struct OwnShipReading {
        QGeoCoordinate position;
        double cog = 0.0;
        double sog = 0.0;
        double hdop = 0.0;
        double hdg = 0.0;
        std::int32_t gnssMode = 0; // character code
        double depth = 0.0;        // below the transducer
    };

    // What adding a mark works with; the default goes through the application object.
    struct Services {
        // Pool thread: false when there is no own ship.
        std::function<bool(OwnShipReading&)> readOwnShip;
        LogbookSceneAccess scenes;
        // GUI thread from here on.
        std::function<settings::ChartSettings*()> chartSettings;
        std::function<settings::EcsSettings*()> ecsSettings;
        std::function<void(QString const& text, int seconds)> message;
        std::function<bool(QString const& file)> shootScreen;
        std::function<QDateTime()> nowUtc;
    };
    static Services appServices();

    static constexpr int kMessageSeconds = 15;
    static constexpr int kScreenshotPauseMs = 500;
    static constexpr int kKeptScreenshotDays = 90;

    explicit EventModel(QObject* parent = nullptr, Services services = appServices());
    ~EventModel() override;

    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantMap visibilityColumns() const { return m_visibilityColumns; }
    QString screenshotFolder() const { return m_screenshotFolder; }
    // "file:" + path for a screenshot file of the screenshot folder (no link); "" for any other
    // path, which the viewer does not load.
    Q_INVOKABLE QString screenshotUrl(QString const& path) const;

    static QVariant cellText(LogRecordOperationalMark const& record, int role);
    static QString modeText(std::int32_t mode);
    // The mark record of own ship at `utc`; the zone is the standard offset of the system zone.
    // `datePattern` names the mark: the operator's date pattern, read on the GUI thread.
    static LogRecordOperationalMark markOf(OwnShipReading const& ship, QDateTime const& utc, QString const& datePattern);
    static QString shortName(QString const& name);
    // "dd_MM_yyyy_hh_mm_ss.png" of the UTC time in `folder`, or with "_2", "_3", ... before
    // ".png" when that file exists.
    static QString screenshotFile(QString const& folder, QDateTime const& utc);
    // Deletes the screenshots of `folder` (files named as screenshotFile names them, no links)
    // last modified more than 90 midnights before `today`.
    static void deleteMarksOlderThan90Days(QString const& folder, QDate const& today);

public slots:
    void addEventMark();
    void centerByMark(int row);
    QString getScreenshotPath(int row);
    QString getMarkDescription(int row);
    QString getMarkShortName(int row);
    bool setMarkName(int row, QString name);
    bool setMarkDescription(int row, QString description);
    void setColumnVisibility(QString column, bool visible);
    bool updateMark(int number, QString name, QString text);
    void setObjectsVisibility(bool visible) override;

private:
    LogRecordOperationalMark const* row(int row) const;
    bool updateRow(int row, std::optional<QString> name, std::optional<QString> description);
    void readOwnShipAndGo(QDateTime utc, QString datePattern);
    void drawAndShoot(LogRecordOperationalMark record, QDateTime utc);
    void shootAndInsert(LogRecordOperationalMark record, QDateTime utc);
    void insert(LogRecordOperationalMark record);
    void insertFailed(LogRecordOperationalMark const& record);
    bool addMarkToSdk(LogRecordOperationalMark const& record);
    bool updateSdkMark(LogRecordOperationalMark const& record);
    void showMessage(QString const& text);

    Services m_services;
    QVariantMap m_visibilityColumns;
    QString const m_screenshotFolder;
    QThreadPool m_pool; // the add-mark steps off the GUI thread; waited for by the destructor
};

} // namespace velmora::ecs::gui
