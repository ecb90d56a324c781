#pragma once
// What the chart states ask of a points-of-interest model: a new point at a position. The module
// creates no such model; the GUI shell's pointer to it stays null.

#include <QGeoCoordinate>
#include <QObject>

namespace velmora::ecs::gui {

class PointsOfInterestsModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void addPOI(QGeoCoordinate const& position) = 0;
};

} // namespace velmora::ecs::gui
