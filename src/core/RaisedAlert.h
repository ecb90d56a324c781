#pragma once

#include <velmora/bam/IAlertManager.h>

#include <memory>

namespace velmora::ecs {

// Whether an alert that a component raises from its data may stand, so that the component ends it
// only then. Data come once or several times a second; an end for every datum in which the
// condition is gone would be an alert-manager call each time. Until the component first raises or
// ends the alert, the alert manager is asked once whether one stands from earlier (a restarted
// module finds its alert of before).
class RaisedAlert {
public:
    // The component raised the alert, or had it raised later (an escalation).
    void raised()
    {
        m_known = true;
        m_mayStand = true;
    }
    // Ends the alert when it may stand; true when an end was sent.
    bool end(bam::IAlertsManager& alerts, std::shared_ptr<bam::IAlertKey> const& key)
    {
        if (!key)
            return false;
        if (!m_known) {
            m_known = true;
            m_mayStand = alerts.query(key) != nullptr;
        }
        if (!m_mayStand)
            return false;
        m_mayStand = false;
        alerts.end(key);
        return true;
    }
    // The key was replaced or the alert removed elsewhere: the next end asks again.
    void forget()
    {
        m_known = false;
        m_mayStand = false;
    }

private:
    bool m_known = false;
    bool m_mayStand = false;
};

} // namespace velmora::ecs
