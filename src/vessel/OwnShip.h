#pragma once
// Own ship: a front for the chart engine's own-ship object. GUI thread.

#include "settings/VesselSettings.h"

#include <QGeoCoordinate>
#include <QObject>

#include <vector>

namespace velmora::ecs::vessel {

class OwnShip : public QObject {
    Q_OBJECT
public:
    explicit OwnShip(QObject* parent);
    void initialize();

    // Invalid while no position has been received.
    QGeoCoordinate position() const { return m_position; }
    // Takes an accepted position fix.
    void setPosition(QGeoCoordinate const& position);
    // CCRP distances to the bow and to the stern in metres; NaN while unknown.
    double ccrpA() const { return m_ccrpA; }
    double ccrpB() const { return m_ccrpB; }
    void setCcrpDistances(double toBow, double toStern);

signals:
    void positionChanged(double latitude, double longitude);
    void dimensionsChanged();

private:
    QGeoCoordinate m_position;
    double m_ccrpA;
    double m_ccrpB;
};

// Vessel settings whose change updates own ship's outline (horizontal, consulted first) or its
// heights and draughts (vertical). BARGE_IS_EXIST stands in both.
extern std::vector<settings::VesselSettings::E_VesselSettings> const kHorizontalDimensionSettings;
extern std::vector<settings::VesselSettings::E_VesselSettings> const kVerticalDimensionSettings;

} // namespace velmora::ecs::vessel
