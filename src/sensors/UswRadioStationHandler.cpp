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
