#include "UswRadioStationHandler.h"

UswRadioStationHandler::UswRadioStationHandler(QObject* parent) : QObject(parent) {}

void UswRadioStationHandler::initialize()
{
}

bool UswRadioStationHandler::getTarget(unsigned long, std::shared_ptr<ITarget>&) const
{
    return false;
}

void UswRadioStationHandler::getAllTargets(std::vector<std::shared_ptr<ITarget>>&) const
{
}

void UswRadioStationHandler::setTargetSelection(std::shared_ptr<ITarget>, bool)
{
}
