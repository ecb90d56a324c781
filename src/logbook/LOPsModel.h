#pragma once
// The lines of position of one saved manual observation, shown over the observations list.
//
// Threads: GUI thread only; the observations list fills and empties it there.

#include <velmora/logbook/LogRecords.h>

#include <QAbstractTableModel>

#include <vector>

namespace velmora::ecs::gui {

class LOPsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        DateTimeRole = Qt::UserRole + 1,
        SensorNameRole,
        TypeRole,
        BearingRole,
        DistanceRole,
        EncRole,
        MarkRole,
        MarkLatRole,
        MarkLonRole,
    };
    // The value of the bearing and distance roles for a line that has none.
    static constexpr double kNoValue = -1.0;

    explicit LOPsModel(QObject* parent = nullptr);

    void setLOPs(std::vector<PositionLine> const& lops);

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The shown text of a stored chart cell text ("name:…;issue_date:…;…").
    static QString encText(QString const& stored);
    // The observed bearing (the stored one is from the object to own ship), or kNoValue.
    static double observedBearing(double stored);

private:
    std::vector<PositionLine> m_lops;
};

} // namespace velmora::ecs::gui
