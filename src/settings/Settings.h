#pragma once
// Owner of the eight settings stores of the current configuration.

#include <velmora/application_settings/IApplicationSettings.h>

#include <QObject>
#include <QString>

namespace velmora::ecs::settings {

class EcsSettings;
class ChartSettings;
class VesselSettings;
class GroundingCheckSettings;
class TargetsSettings;
class EchoSettings;
class CommonData;
class SensorSettings;

class Settings : public QObject {
    Q_OBJECT
public:
    // Screen scaling file of the GUI shell (below ECS_SYSTEM_ROOT when that is set).
    static QString const kGraphicFilePath;
    static QString graphicFilePath();

    Settings(application_settings::ApplicationPaths const& paths, QObject* parent);

    // Loads every store but the chart store, which the main window loads once the scenes exist.
    bool loadSettings();
    // Tells the operator which stores had keys restored from the defaults.
    void showRestoredSettings() const;

    application_settings::ApplicationPaths const& getAppPaths() const { return m_paths; }
    QString currentConfigDir() const { return m_currentConfigDir; }

    EcsSettings* ecsSettings() const { return m_ecs; }
    ChartSettings* chartSettings() const { return m_chart; }
    VesselSettings* vesselSettings() const { return m_vessel; }
    GroundingCheckSettings* groundingCheckSettings() const { return m_groundingCheck; }
    TargetsSettings* targetsSettings() const { return m_targets; }
    EchoSettings* echoSettings() const { return m_echo; }
    CommonData* commonData() const { return m_commonData; }
    SensorSettings* sensorSettings() const { return m_sensors; }

private:
    application_settings::ApplicationPaths m_paths;
    QString m_currentConfigDir;
    EcsSettings* m_ecs;
    ChartSettings* m_chart;
    VesselSettings* m_vessel;
    GroundingCheckSettings* m_groundingCheck;
    TargetsSettings* m_targets;
    EchoSettings* m_echo;
    CommonData* m_commonData;
    SensorSettings* m_sensors;
};

} // namespace velmora::ecs::settings
