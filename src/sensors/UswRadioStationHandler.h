#pragma once
// Radio station and its distress targets.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

class UswRadioStationHandler : public QObject {
    Q_OBJECT
public:
    explicit UswRadioStationHandler(QObject* parent);
    void initialize();

    // Distress information and its additional information (data kinds 23, 24).
    virtual void addDistressInfo(velmora::sensors::SensorDataEvent const& event);
    // A radio target's information (data kind 25).
    virtual void handlePnvasInfo(velmora::sensors::SensorDataEvent const& event);
};
