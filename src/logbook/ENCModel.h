#pragma once
// The chart cells table ("ENC log"): one row per chart cell that own ship entered, newest first.
// The table has no chart presentation: its show worker gathers the listed cells' names and the
// chart engine's SENC manager, and draws nothing.
//
// Threads: GUI thread; the refresh and show workers belong to the base and are joined by it.

#include "LogbookTable.h"

#include <QHash>

namespace velmora::ecs::gui {

class ENCModel : public LogbookTable<LogRecordEnc> {
    Q_OBJECT
public:
    enum Roles {
        DateRole = Qt::UserRole + 1,
        TimeRole,
        TimeZoneRole,
        LatRole,
        LonRole,
        NameRole,
        MapReleaseDateRole,
        NumberEditionRole,
        NumberReleaseRole,
        DateReleaseRole,
    };

    explicit ENCModel(QObject* parent = nullptr);

    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The text of one role of a record.
    static QVariant cellText(LogRecordEnc const& record, int role);

public slots:
    void setObjectsVisibility(bool visible) override;
};

} // namespace velmora::ecs::gui
