#pragma once
// The geodetic calculator's model: the direct and inverse tasks along the rhumb line or the great
// circle, computed by the chart engine. Latitudes and longitudes in signed degrees, directions in
// degrees from north, distances in nautical miles. Keeps nothing between calls. GUI thread.

#include <QObject>
#include <QStringList>
#include <QVector>

namespace velmora::ecs::gui {

class ToolsModel : public QObject {
    Q_OBJECT
public:
    explicit ToolsModel(QObject* parent = nullptr);

public slots:
    // The end point as latitude and longitude texts; empty without the engine or an answer.
    QStringList calcDirectGeoTask(double lat, double lon, double direct, double dist, bool isRhumbLine);
    // Distance, direction at the first point, direction at the second point; empty without the
    // engine or an answer.
    QVector<double> calcReverseGeoTask(double lat1, double lon1, double lat2, double lon2, bool isRhumbLine);
};

} // namespace velmora::ecs::gui
