#pragma once
// The raw sentences table: one row per sentence the logbook store received from the sensors,
// newest first, with the columns the officer chose. The choice is kept in the common data under
// LOGBOOK_RAWDATA_COLUMNS_VISIBLE.
//
// Threads: GUI thread, the column choice included; the refresh worker belongs to the base.

#include "LogbookTable.h"

#include <QPointer>
#include <QVariantMap>

namespace velmora::ecs::settings {
class CommonData;
}

namespace velmora::ecs::gui {

class SentencesModel : public LogbookTable<LogRecordRawSensorData> {
    Q_OBJECT
    Q_PROPERTY(QVariantMap visibilityColumns READ visibilityColumns NOTIFY visibilityColumnsChanged)
public:
    enum Roles {
        DateRole = Qt::UserRole + 1,
        IdRole,
        TimeRole,
        TimeZoneRole,
        SensorIdRole,
        SensorNameRole,
        SensorPriorityRole,
        SensorActiveRole,
        DatatypeRole,
        ContentRole,
    };

    // `commonData` keeps the column choice; without it the defaults hold and choices are not kept.
    explicit SentencesModel(settings::CommonData* commonData, QObject* parent = nullptr);

    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantMap visibilityColumns() const { return m_visibilityColumns; }

    static QVariant cellText(LogRecordRawSensorData const& record, int role);
    static QString dataTypeName(std::int32_t dataType);

public slots:
    void setVisibilityColumn(QString columnName, bool visible);

private:
    QPointer<settings::CommonData> m_commonData;
    QVariantMap m_visibilityColumns;
};

} // namespace velmora::ecs::gui
