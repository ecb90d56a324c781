#include "OwnShip.h"

#include <limits>

namespace velmora::ecs::vessel {

OwnShip::OwnShip(QObject* parent)
    : QObject(parent),
      m_ccrpA(std::numeric_limits<double>::quiet_NaN()),
      m_ccrpB(std::numeric_limits<double>::quiet_NaN())
{
}

void OwnShip::initialize()
{
}

void OwnShip::setPosition(QGeoCoordinate const& position)
{
    if (!position.isValid())
        return;
    m_position = position;
    emit positionChanged(position.latitude(), position.longitude());
}

void OwnShip::setCcrpDistances(double toBow, double toStern)
{
    if (toBow == m_ccrpA && toStern == m_ccrpB)
        return;
    m_ccrpA = toBow;
    m_ccrpB = toStern;
    emit dimensionsChanged();
}

} // namespace velmora::ecs::vessel
