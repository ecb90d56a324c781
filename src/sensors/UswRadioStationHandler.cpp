#include "UswRadioStationHandler.h"

UswRadioStationHandler::UswRadioStationHandler(QObject* parent) : QObject(parent) {}

void UswRadioStationHandler::initialize()
{
}
