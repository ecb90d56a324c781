#pragma once
// AIS, ARPA and radio-station targets.

#include <QObject>
#include <QSet>

#include <memory>

class ITarget;

namespace velmora::ecs::vessel {

class Targets : public QObject {
    Q_OBJECT
public:
    explicit Targets(QObject* parent);
    void selectTarget(std::shared_ptr<ITarget> target);

    // The operator's activation of a sleeping AIS target (true) or its return to sleep (false).
    Q_INVOKABLE void setTargetActive(int foid, bool active);
    bool isTargetActive(int foid) const { return m_activeTargets.contains(foid); }

signals:
    // Asks the main window to offer (visible) or withdraw the activation button at (x, y) of the
    // main scene for the target foid; activate tells whether the button activates or deactivates.
    void setAISActivateVisible(bool activate, int x, int y, int foid, bool visible);
    // A target was picked on a chart: type 0 AIS, 1 ARPA, 2 radio station.
    void targetSelected(int type, int foid);
    void targetActiveChanged(int foid, bool active);

private:
    QSet<int> m_activeTargets;
};

} // namespace velmora::ecs::vessel
