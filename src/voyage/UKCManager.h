#pragma once
// Under-keel clearance and water level: the safety depth, contour and height in force for the
// whole system, pushed to both chart scenes, and the age of the operator's water-level
// correction (a warning when it runs out, zeroed with an alarm five minutes later).
//
// Threads: GUI thread only.

#include "settings/ChartSceneUpdater.h"

#include <velmora/bam/IAlertManager.h>

#include <QObject>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace velmora::ecs {

namespace settings { class Settings; class EcsSettings; }
namespace vessel { class OwnShip; }

class UKCManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(double safetyDepth READ safetyDepth WRITE setSafetyDepth NOTIFY safetyDepthChanged)
    Q_PROPERTY(double safetyContour READ safetyContour WRITE setSafetyContour NOTIFY safetyContourChanged)
    Q_PROPERTY(double safetyHeight READ safetyHeight WRITE setSafetyHeight NOTIFY safetyHeightChanged)
    Q_PROPERTY(double waterLevel READ waterLevel WRITE setWaterLevel NOTIFY waterLevelChanged)
    Q_PROPERTY(bool ukcEnabled READ ukcEnabled WRITE setUkcEnabled NOTIFY ukcEnabledChanged)
public:
    // Seconds since the epoch.
    using Clock = std::function<std::int64_t()>;

    explicit UKCManager(QObject* parent);

    // Collaborators; the application's when none were handed.
    void setSettings(settings::Settings* settings) { m_settings = settings; }
    void setOwnShip(vessel::OwnShip* ownShip) { m_ownShip = ownShip; }
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_sceneAccess = std::move(access); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void initialize();

    // Identifier of the permanent message "UKC safety parameters do not match the entered values".
    static QString const kNoUkcSafety;

    // The values in force, metres.
    double safetyContour() const { return m_safetyContour; }
    double safetyDepth() const { return m_safetyDepth; }
    double safetyHeight() const { return m_safetyHeight; }
    // The water level above chart datum in use, metres.
    double waterLevel() const { return m_waterLevel; }
    // Whether under-keel clearance management is on.
    bool ukcEnabled() const { return m_ukcEnabled; }
    // The setters only store and announce a real change; they never push to the scenes.
    void setSafetyContour(double contour);
    void setSafetyDepth(double depth);
    void setSafetyHeight(double height);
    void setWaterLevel(double level);
    void setUkcEnabled(bool enabled);

    // Whole minutes left of the water-level countdown; 0 while none is shown.
    Q_INVOKABLE qulonglong getWlControlTimeRemainigMin() const;
    // Only the ECDIS lets the operator switch UKC management.
    Q_INVOKABLE bool canSwitchUKCEnabled() const;
    // Own ship's safety depth less the water level, whatever the mode; NaN without own ship.
    Q_INVOKABLE double getUKCSafetyDepth() const;

    // Own ship's safety depth and height (an unknown value taken as 0) less the water level.
    bool calculateSafetyUKC(double& depth, double& height) const;
    void removeUKCAlerts() const;
    void restartWLcontrol(int minutes);

signals:
    void safetyDepthChanged();
    void safetyContourChanged();
    void safetyHeightChanged();
    void waterLevelChanged();
    void ukcEnabledChanged();

private slots:
    void onEcsSettingsChanged(int setting, QVariant value);
    void onChartSettingsChanged(int key, QVariant value);
    void onOwnshipVerticalDimensionsChanged();
    void onTimerTimeout();

private:
    settings::Settings* settingsStore() const;
    vessel::OwnShip* ownShip() const;
    std::shared_ptr<bam::IAlertsManager> alerts() const;
    std::int64_t now() const;
    void updateScenesSafety(double depth, double contour) const;
    void setSafetyUKC();
    void setSafetyNonUKC();
    void processNoUKCSafetyEqual(double depth, double height) const;
    void startUKC();
    // The level zeroed by the control: no countdown until the officer enters a level.
    void endWLcontrol();
    void riseWarning();
    void riseAlarm();

    settings::EcsSettings* m_ecsSettings = nullptr;
    QTimer* m_timer = nullptr;
    std::shared_ptr<bam::IAlertKey> m_warningKey;
    std::shared_ptr<bam::IAlertKey> m_alarmKey;
    std::int64_t m_countdownStart = 0;
    bool m_ukcEnabled = true;
    double m_safetyContour = 0.0;
    double m_safetyHeight = 0.0;
    double m_safetyDepth = 0.0;
    double m_waterLevel = 0.0;

    settings::Settings* m_settings = nullptr;
    vessel::OwnShip* m_ownShip = nullptr;
    settings::ChartSceneUpdater::SceneAccess m_sceneAccess;
    Clock m_clock;
};

} // namespace velmora::ecs
