#pragma once
// The one-button standard display: the chart-object preset "Standard", fixed display groups and
// fixed presentation, alert limits, units, orientation, motion mode and brightness. Its values
// live in the stores' memory only; switching it off puts back exactly what it changed (unless the
// operator changed that value since) and the preset that was in force before. GUI thread only.

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::bam {
class IAlert;
}

namespace velmora::ecs::settings {
class Settings;
}

namespace velmora::ecs::gui {

class RadarSensorSettingsModel;

class StandardDisplay : public QObject {
    Q_OBJECT
public:
    // The settings owner, looked up at each switch (null while there is none).
    using OwnerAccess = std::function<settings::Settings*()>;

    // The radar settings model, looked up at each switch (null while there is none).
    using RadarAccess = std::function<RadarSensorSettingsModel*()>;

    // The radar settings model is that of the application's GUI shell.
    StandardDisplay(OwnerAccess owner, QObject* parent);
    void setRadarAccess(RadarAccess radar) { m_radar = std::move(radar); }

    // Switches on or off; true when the switch took place.
    bool setEnabled(bool enabled);
    // The stored state; false without the stores.
    bool isEnabled() const;
    // The standard values, each remembered with the value it replaces.
    bool activate();
    // The remembered values and the previous preset back.
    bool deactivate();

signals:
    void enabledChanged(bool enabled);

private:
    // One value the standard display wrote, with the value it replaced.
    struct Change {
        std::function<QVariant()> read;
        std::function<void(QVariant const&)> restore;
        QVariant before;
        QVariant written;
    };
    template <typename Store, typename Key>
    void write(Store* store, Key key, QVariant const& value);
    void switchOffRadarLayer();
    void removeLostTargetAlerts();
    void restoreChanges();
    void restoreLostTargetAlerts();

    OwnerAccess m_owner;
    RadarAccess m_radar;
    std::vector<Change> m_changes;
    // The lost-target alerts taken away, raised again when the standard display goes off.
    std::vector<std::shared_ptr<bam::IAlert>> m_removedAlerts;
};

} // namespace velmora::ecs::gui
