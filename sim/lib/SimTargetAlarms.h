#pragma once
// The target alarms of the stand-in chart engine, raised through the stand-in alert manager as the
// engine's AIS and ARPA managers raise them on a ship. Each check goes over the targets of both
// managers with the target settings the module handed each manager, and keeps one alarm per target
// and kind for as long as its condition holds:
//
//   "CPA/TCPA"         an AIS vessel or a radar track whose CPA is within the CPA limit and whose TCPA
//                      lies between 0 and the TCPA limit, while the CPA/TCPA alarm is on (2073);
//   "Guard zone"       an AIS vessel within the guard zone's radius (2018) while its alarm is on (2076);
//   "Lost target"      an AIS vessel or a radar track lost within the lost-target zone's radius (2019)
//                      while its alarm is on (2072); lost aids and SARTs are the module's own alert;
//   "AIS-SART active"  a SART, AIS MOB or EPIRB-AIS device reporting its active status (14).
//
// An alarm ends when its condition no longer holds, its setting goes off or the target leaves its
// manager, and is not raised again while it stands. Owned and checked on the application's thread;
// the books, the property sets and the alert manager guard themselves.

#include "SimTargetPortrayal.h"
#include "SimTargets.h"

#include <velmora/bam/IAlertManager.h>

#include <QTimer>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace sim {

class SimAlertsManager;

class SimTargetAlarms {
public:
    // The targets of one manager: SimTarget::Ais or SimTarget::Arpa, its book and its properties.
    struct Source {
        int targetType = SimTarget::Ais;
        std::weak_ptr<SimTargetBook const> book;
        std::weak_ptr<SimManagerProperties const> properties;
    };
    enum Kind { CpaTcpa, GuardZone, LostTarget, ActiveSart };

    SimTargetAlarms(std::weak_ptr<SimAlertsManager> alerts, std::vector<Source> sources);
    // Checks at that interval from now on.
    void start(int intervalMs);
    // Raises the alarms whose condition has come and ends those whose condition has gone.
    void check();

private:
    using AlarmId = std::tuple<int, int, unsigned long>; // kind, target type, target id

    std::weak_ptr<SimAlertsManager> const m_alerts;
    std::vector<Source> const m_sources;
    std::map<AlarmId, std::shared_ptr<velmora::bam::IAlertKey>> m_standing;
    QTimer m_timer;
};

} // namespace sim
