#pragma once
// Radio station and its distress targets.

#include <QObject>

#include <memory>
#include <vector>

class ITarget;

class UswRadioStationHandler : public QObject {
    Q_OBJECT
public:
    explicit UswRadioStationHandler(QObject* parent);
    void initialize();

    // The radio-station targets, seen as chart targets (type 2, id the MMSI). Until distress
    // calls are received there are none.
    virtual bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) const;
    virtual void getAllTargets(std::vector<std::shared_ptr<ITarget>>& targets) const;
    // Marks the target as the operator's selection (true) or not (false).
    virtual void setTargetSelection(std::shared_ptr<ITarget> target, bool selected);
};
