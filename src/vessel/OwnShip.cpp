#include "OwnShip.h"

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

OwnShip::OwnShip(QObject* parent) : QObject(parent) {}

void OwnShip::initialize()
{
}

} // namespace velmora::ecs::vessel
