#include "UKCManager.h"

namespace velmora::ecs {

UKCManager::UKCManager(QObject* parent) : QObject(parent) {}

void UKCManager::initialize()
{
}

} // namespace velmora::ecs
