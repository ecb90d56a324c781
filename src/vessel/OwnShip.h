#pragma once
// Own ship: a front for the chart engine's own-ship object.

#include "settings/VesselSettings.h"

#include <QObject>

#include <vector>

namespace velmora::ecs::vessel {

class OwnShip : public QObject {
    Q_OBJECT
public:
    explicit OwnShip(QObject* parent);
    void initialize();
};

// Vessel settings whose change updates own ship's outline (horizontal, consulted first) or its
// heights and draughts (vertical). BARGE_IS_EXIST stands in both.
extern std::vector<settings::VesselSettings::E_VesselSettings> const kHorizontalDimensionSettings;
extern std::vector<settings::VesselSettings::E_VesselSettings> const kVerticalDimensionSettings;

} // namespace velmora::ecs::vessel
