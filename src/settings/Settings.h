#pragma once
// Owner of the eight settings stores of the current configuration and of the module's
// configuration folders; keeps the operator's named configurations per user. Lives on the GUI
// thread; QML reaches it as the context property "Settings".

#include "ChartSettings.h"
#include "CommonData.h"
#include "EchoSettings.h"
#include "EcsSettings.h"
#include "GroundingCheckSettings.h"
#include "SensorSettings.h"
#include "TargetsSettings.h"
#include "VesselSettings.h"

#include <velmora/application_settings/IApplicationSettings.h>

#include <QObject>
#include <QString>
#include <QStringList>

namespace velmora::ecs::settings {

class SettingsRecording;

class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(velmora::ecs::settings::EcsSettings* ECS READ ecsSettings NOTIFY ecsSettingsChanged)
    Q_PROPERTY(velmora::ecs::settings::ChartSettings* Chart READ chartSettings NOTIFY chartSettingsChanged)
    Q_PROPERTY(velmora::ecs::settings::VesselSettings* Vessel READ vesselSettings NOTIFY vesselSettingsChanged)
    Q_PROPERTY(velmora::ecs::settings::GroundingCheckSettings* GroundingCheck READ groundingCheckSettings
                   NOTIFY groundingCheckSettingsChanged)
    Q_PROPERTY(velmora::ecs::settings::TargetsSettings* Targets READ targetsSettings NOTIFY targetsSettingsChanged)
    Q_PROPERTY(velmora::ecs::settings::EchoSettings* Echo READ echoSettings NOTIFY echoChanged)
    Q_PROPERTY(velmora::ecs::settings::CommonData* Common READ commonData NOTIFY commonDataChanged)
    Q_PROPERTY(velmora::ecs::settings::SensorSettings* Sensor READ sensorSettings NOTIFY sensorSettingsChanged)
public:
    // Screen scaling file of the GUI shell (below ECS_SYSTEM_ROOT when that is set).
    static QString const kGraphicFilePath;
    static QString graphicFilePath();

    // Folders of the configuration tree, each ending with the separator.
    struct AppDirectories {
        QString appDirectory;
        QString currentConfigDirectory;
        QString usersDirectory;
    };

    Settings(application_settings::ApplicationPaths const& paths, QObject* parent);

    // Loads every store but the chart store (the main window loads that one once the scenes
    // exist), stopping at the first failure.
    Q_INVOKABLE bool loadSettings();
    // Tells the operator which stores had keys restored from the defaults.
    void showRestoredSettings() const;
    // The text of that message; empty when no store had keys restored.
    QString restoredSettingsMessage() const;

    // A configuration name becomes a folder name: 1 to 15 Latin or Cyrillic letters, digits,
    // '_' and '-'.
    static bool isValidConfigName(QString const& name);

    Q_INVOKABLE QString getCurrentUserDir() const;
    Q_INVOKABLE QStringList getCurrentUserConfigsList() const;
    Q_INVOKABLE bool isConfigExists(QString const& name) const;
    // Saves the current settings files as configuration `name`, replacing one of that name.
    Q_INVOKABLE bool saveSettings(QString const& name);
    // Makes configuration `name` the current one and reloads the stores.
    Q_INVOKABLE bool loadSettings(QString const& name);
    Q_INVOKABLE bool deleteSettings(QString const& name);
    // Replaces the current settings files by the built-in defaults; chart presets stay.
    Q_INVOKABLE bool resetToDefaults();
    Q_INVOKABLE bool deleteDefaultAppConfig();
    Q_INVOKABLE bool deleteGraphicConfig();

    // Callable from QML, where the folders are of no use: views get an opaque value.
    Q_INVOKABLE application_settings::ApplicationPaths const& getAppPaths() const { return m_paths; }
    AppDirectories const& directories() const { return m_directories; }
    QString currentConfigDir() const { return m_directories.currentConfigDirectory; }

    EcsSettings* ecsSettings() const { return m_ecs; }
    ChartSettings* chartSettings() const { return m_chart; }
    VesselSettings* vesselSettings() const { return m_vessel; }
    GroundingCheckSettings* groundingCheckSettings() const { return m_groundingCheck; }
    TargetsSettings* targetsSettings() const { return m_targets; }
    EchoSettings* echoSettings() const { return m_echo; }
    CommonData* commonData() const { return m_commonData; }
    SensorSettings* sensorSettings() const { return m_sensors; }
    // Holds or releases the saves of every store (SettingsStore::holdSaves).
    void holdSaves(bool held);
    // The settings snapshots for the logbook, a child of this object that the composition root
    // creates (it reads components above the settings); null until then.
    SettingsRecording* records() const { return m_records; }
    void setRecords(SettingsRecording* records) { m_records = records; }

public slots:
    // The logbook's settings records: a changed-settings record, and the daily actual-settings
    // record (Settings records own the timers that call them).
    void onSettingsChanged();
    void onPlannedSettingsLogging();

signals:
    // Never emitted: the stores live as long as the owner.
    void ecsSettingsChanged();
    void chartSettingsChanged();
    void vesselSettingsChanged();
    void groundingCheckSettingsChanged();
    void targetsSettingsChanged();
    void sensorSettingsChanged();
    void commonDataChanged();
    void echoChanged();

private:
    void fillDirectories();
    // Finishes or undoes the configuration changes that a kill interrupted.
    void recoverInterruptedChanges() const;
    // False (logged) when the configuration folder's entry is a link.
    bool refuseLink(QString const& path, char const* function) const;
    QString userConfigsDir() const;
    // The folder of configuration `name`, or empty (logged) when it cannot be used.
    QString existingConfigDir(QString const& name, char const* function) const;
    // Replaces the plain files of the current configuration folder by those of `source` (none
    // for the defaults); sub-folders such as the chart presets stay.
    bool replaceCurrentFiles(QString const& source, char const* function);
    // Reloads the stores after their files were replaced, the chart store included once it was
    // loaded, so that its memory does not overwrite the new file.
    bool reloadAll();

    application_settings::ApplicationPaths m_paths;
    AppDirectories m_directories;
    EcsSettings* m_ecs;
    ChartSettings* m_chart;
    VesselSettings* m_vessel;
    GroundingCheckSettings* m_groundingCheck;
    TargetsSettings* m_targets;
    EchoSettings* m_echo;
    CommonData* m_commonData;
    SensorSettings* m_sensors;
    SettingsRecording* m_records = nullptr;
};

} // namespace velmora::ecs::settings

Q_DECLARE_METATYPE(velmora::application_settings::ApplicationPaths)
