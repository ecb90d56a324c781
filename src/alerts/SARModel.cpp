#include "SARModel.h"

namespace velmora::ecs::gui {

SARModel::SARModel(QObject* parent) : QObject(parent) {}

void SARModel::activateMOB(double, double)
{
}

void SARModel::deactivateMOB()
{
}

} // namespace velmora::ecs::gui
