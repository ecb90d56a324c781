#pragma once
// Radio station and its distress targets.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

#include <memory>
#include <vector>

class ITarget;

class UswRadioStationHandler : public QObject {
    Q_OBJECT
public:
    explicit UswRadioStationHandler(QObject* parent);
    void initialize();

    // Distress information and its additional information (data kinds 23, 24).
    virtual void addDistressInfo(velmora::sensors::SensorDataEvent const& event);
    // A radio target's information (data kind 25).
    virtual void handlePnvasInfo(velmora::sensors::SensorDataEvent const& event);
    // The radio-station targets, seen as chart targets (type 2, id the MMSI). Until distress
    // calls are received there are none.
    virtual bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) const;
    virtual void getAllTargets(std::vector<std::shared_ptr<ITarget>>& targets) const;
    // Marks the target as the operator's selection (true) or not (false).
    virtual void setTargetSelection(std::shared_ptr<ITarget> target, bool selected);
};
