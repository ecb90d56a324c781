#include "UswRadioStationHandler.h"

UswRadioStationHandler::UswRadioStationHandler(QObject* parent) : QObject(parent) {}

void UswRadioStationHandler::initialize()
{
}

// The distress targets and the radio targets come with the radio station.
void UswRadioStationHandler::addDistressInfo(velmora::sensors::SensorDataEvent const&)
{
}

void UswRadioStationHandler::handlePnvasInfo(velmora::sensors::SensorDataEvent const&)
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
