#pragma once
// The alarms table of the logbook: the alert state changes the logbook store recorded in a range,
// with their icon codes, shown as symbols on the main chart, the chart centred on one, and the
// row of a symbol picked on the chart selected.
//
// Threads: GUI thread; the refresh and show workers belong to the base, the show worker gets a
// copy of the rows.

#include "LogbookChart.h"
#include "LogbookTable.h"

namespace velmora::ecs::gui {

class LogBookAlertModel : public LogbookTable<LogRecordAlarm> {
    Q_OBJECT
public:
    enum Roles {
        DateRole = Qt::UserRole + 1,
        UtcRole,
        TimeZoneRole,
        LatRole,
        LonRole,
        TypeRole,
        CategoryRole,
        IdRole,
        DescrRole,
        StateRole, // what the record says happened to the alert, in words
    };

    explicit LogBookAlertModel(QObject* parent = nullptr,
                               LogbookSceneAccess scenes = settings::ChartSceneUpdater::appSceneAccess());

    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QVariant cellText(LogRecordAlarm const& record, int role);
    // The priority digit followed by the state digit; a letter outside its table adds none. The
    // alerts views' icon delegate draws the icon of the code.
    static QString iconCode(char priority, char state);
    // The change a record logs: "Raised", "Acknowledged", "Silenced"...; "" for an unknown letter.
    static QString stateText(char state);
public slots:
    void setObjectsVisibility(bool visible) override;
    void highlightAlert(quint64 const& index);
    void centerByAlarm(int row);

private:
    LogbookSceneAccess const m_scenes;
};

} // namespace velmora::ecs::gui
