#include "UKCManager.h"

namespace velmora::ecs {

QString const UKCManager::kNoUkcSafety = QStringLiteral("NoUKCSafety");

UKCManager::UKCManager(QObject* parent) : QObject(parent) {}

void UKCManager::initialize()
{
}

} // namespace velmora::ecs
