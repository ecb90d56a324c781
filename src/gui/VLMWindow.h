#pragma once
// Root window of the main window view (QML id sdkView). Once the window has its OpenGL context it
// sets the two chart scenes up, once: context and render passes, custom layers, stored
// parameters, chart engine managers, the 2 s scene information, and finally has the GUI shell
// announce scenesReady.
//
// Threads: everything runs on the GUI thread except the scene-information runs, which take a
// snapshot made on the GUI thread, run one at a time on the global pool and hand their result
// back to the GUI thread. The remembered chart cell of the logbook is guarded by its mutex.

#include "core/ChartWindow.h"
#include "settings/EcsSettings.h"

#include <velmora/sdk/ISdk.h>

#include <QFuture>
#include <QGeoCoordinate>
#include <QMutex>
#include <QPointF>

#include <atomic>
#include <memory>
#include <optional>

class QTimer;

namespace velmora::ecs::vessel { class OwnShip; }

namespace velmora::ecs::gui {

class StateMachine;
struct StateServices;

// What one scene-information run found about the chart at the main scene's centre and under own
// ship; a value that could not be found stays empty.
struct SceneInfo {
    std::optional<bool> screenLatAbove85;
    std::optional<std::pair<bool, double>> overScale;     // (overscaled, ratio)
    std::optional<bool> encUnderOwnshipOfficial;
    std::optional<QString> sse27EncName;
    std::optional<QString> encInUse;
    std::optional<QString> areaName;
    std::optional<DistanceMarkInfo> distanceMark;
    struct BetterScale {
        bool available = false;
        QString cellName;
        int scale = 0;
    };
    std::optional<BetterScale> betterScale;
};

class VLMWindow : public ChartWindow {
    Q_OBJECT
public:
    enum RadialMenuButtons {
        ViewingState = 1,
        ERBLState = 4,
        ZoomToolState = 5,
        ObjectinspectorState = 6,
        LoupeToolState = 7,
        UserMarkerState = 8,
        POIState = 10,
        ARPAState = 14,
        Length = 15
    };
    Q_ENUM(RadialMenuButtons)

    explicit VLMWindow(QWindow* parent = nullptr);
    ~VLMWindow() override;

    // Interaction states, switched on the window's state machine (started with the scenes).
    Q_INVOKABLE void activateState(int state) override;
    Q_INVOKABLE void deactivateState() override;
    Q_INVOKABLE void checkoutChartOrientation();
    Q_INVOKABLE double getSceneBestScale(QObject* scene);
    Q_INVOKABLE bool setChartFixScaleEnabled(bool enabled);

    StateMachine* stateMachine() const override { return m_stateMachine; }
    InteractionStates* interactionStates() const override;
    unsigned number() const { return m_number; }
    void setNumber(unsigned number) { m_number = number; }

    void setCursorGeoPosition(QGeoCoordinate const& coordinate) override;
    bool createMainSceneCustomLayers();
    bool createOverviewSceneCustomLayers();
    void loadScenesParameters();
    void onEcsSettingsChanged(settings::EcsSettings::E_EcsSettings key, QVariant const& value);
    // Starts one scene-information run on the pool unless one is still running.
    void asyncCollectSceneInfo();
    // Writes the logbook record of the cell under own ship when the cell changed.
    bool writeEncUnderOwnship(std::shared_ptr<IChartCell> const& cell);

    // The result of the last finished scene-information run.
    SceneInfo const& sceneInfo() const { return m_sceneInfo; }

protected slots:
    void onOpenGLContextCreated(QOpenGLContext* context);

private:
    void restoreApplicationMode();
    // Taken on the GUI thread for one scene-information run.
    struct SceneInfoRequest {
        ISDKScene* mainScene = nullptr;
        int width = 0;
        int height = 0;
        QGeoCoordinate ownShip;
        bool hasOwnShip = false;
        std::shared_ptr<ISdkManager> sdk;
    };

    void joinRenderPasses(QObject* item, IScene* scene, QOpenGLContext* context);
    void registerWithManagers(ISDKScene* main, ISDKScene* overview);
    // The motion-mode strategies of the two scenes, before the state machine starts.
    static StateServices stateServices();
    void createMotionModeStrategies(ISDKScene* main, ISDKScene* overview);
    void startSceneInfoTimer();
    ISDKScene* mainSdkScene() const;
    ISDKScene* overviewSdkScene() const;
    void followOwnShip(ISDKScene* main);
    SceneInfo collectSceneInfo(SceneInfoRequest const& request);
    void applySceneInfo(SceneInfo const& info);

    unsigned m_number = 0;
    IScene* m_mainScene = nullptr;
    IScene* m_overviewScene = nullptr;
    QObject* m_mainItem = nullptr;
    QObject* m_overviewItem = nullptr;
    QTimer* m_sceneInfoTimer = nullptr;
    StateMachine* m_stateMachine = nullptr;
    vessel::OwnShip* m_ownShip = nullptr;
    QGeoCoordinate m_cursorCoordinate; // where the pointer was last on the chart
    bool m_scenesSetUp = false;

    std::atomic_bool m_collecting{false};
    QFuture<void> m_collection;
    SceneInfo m_sceneInfo;

    QMutex m_encMutex;
    QString m_lastEncName;   // last cell recorded in the logbook; null until the first record
};

} // namespace velmora::ecs::gui

