#include "OwnShip.h"

#include <limits>

namespace velmora::ecs::vessel {

using VS = settings::VesselSettings;

std::vector<VS::E_VesselSettings> const kHorizontalDimensionSettings{
    VS::VESSEL_CCRP_A, VS::VESSEL_CCRP_B, VS::VESSEL_CCRP_C, VS::VESSEL_CCRP_D,
    VS::BARGE_IS_EXIST, VS::BARGE_LENGTH, VS::BARGE_WIDTH};

std::vector<VS::E_VesselSettings> const kVerticalDimensionSettings{
    VS::VESSEL_HEIGHT_MAX,     VS::VESSEL_DRAUGHT_CURRENT, VS::VESSEL_DRAUGHT_MAX,
    VS::VESSEL_CLEARENCE,      VS::VESSEL_DRAUGHT_DESIGNED_WATERLINE,
    VS::BARGE_IS_EXIST,        VS::BARGE_HEIGHT_MAX,       VS::BARGE_DRAUGHT_CURRENT,
    VS::BARGE_DRAUGHT_MAX,     VS::BARGE_CLEARENCE,        VS::BARGE_DRAUGHT_DESIGNED_WATERLINE};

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
