#pragma once
// The track table: own ship's position samples of a range, newest first, with the columns the
// officer chooses (kept in the common data under LOGBOOK_STDPOS_COLUMNS_VISIBLE), drawn on the
// main chart with optional time marks, measured along, and selected from a picked track point.
//
// Threads: GUI thread. The refresh and show workers belong to the base; the show worker selects
// the drawn points from the store itself. The distance runs on the model's pool with a copy of
// the positions; the destructor waits for it.

#include "LogbookChart.h"
#include "LogbookTable.h"

#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

namespace velmora::ecs::settings {
class CommonData;
}

namespace velmora::ecs::gui {

class StandartPositionModel : public LogbookTable<LogRecordTrack> {
    Q_OBJECT
    Q_PROPERTY(QVariantMap visibilityColumns READ visibilityColumns NOTIFY visibilityColumnsChanged)
public:
    enum Roles {
        DateRole = Qt::UserRole + 1,
        IdRole,
        TimeRole,
        TimeZoneRole,
        LatRole,
        LonRole,
        NavModeRole,
        HdopRole,
        CogRole,
        SpeedRole,
        StwRole,
        HdgRole,
        BladeRotationRole,
        BladeReversalRole,
        RotRole,
        DptRole,
        RmsRole,
        CrcRole,
    };

    // `commonData` keeps the column choice; without it the defaults hold and choices are not kept.
    explicit StandartPositionModel(settings::CommonData* commonData, QObject* parent = nullptr,
                                   LogbookSceneAccess scenes = settings::ChartSceneUpdater::appSceneAccess());
    ~StandartPositionModel() override;

    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantMap visibilityColumns() const { return m_visibilityColumns; }
    bool timeMarks() const { return m_timeMarks; }

    static QVariant cellText(LogRecordTrack const& record, int role);
    static QString navModeText(std::optional<std::int32_t> mode);

    Q_INVOKABLE bool calculateTrackDistance();
    // The chart's pick of the index-th positioned point selects its row.
    void highlightTrackPoint(unsigned long const& index);

public slots:
    void setObjectsVisibility(bool visible) override;
    void setVisibilityColumn(QString columnName, bool visible);

signals:
    void trackDistanceCalculated(double distance);

private:
    void centreOnListedTrack();

    QPointer<settings::CommonData> m_commonData;
    LogbookSceneAccess const m_scenes;
    QVariantMap m_visibilityColumns;
    std::atomic_bool m_timeMarks{false};
    QThreadPool m_pool;
};

} // namespace velmora::ecs::gui
