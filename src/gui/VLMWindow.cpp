/*
 * Sets up the main and overview chart scenes once the first OpenGL context exists: their render
 * passes are joined to the Quick window, custom layers are created, saved scales, centres and
 * display settings are applied, the scenes are handed to the SDK managers, and the state machine
 * and motion-mode strategies are built before the last application mode comes back and the scenes
 * are announced ready. Window number zero also starts a timer whose ticks take a snapshot of the
 * main scene on the GUI thread, collect chart facts on a worker thread and queue them back into
 * the status and navigation models. m_collecting keeps one collection run at a time, and
 * m_encMutex guards the last chart cell name the worker wrote to the logbook. ECS setting changes
 * reach both scenes through onEcsSettingsChanged as they arrive.
 */
#include "VLMWindow.h"

#include "GuiBase.h"
#include "alerts/NavigationWidgetModel.h"
#include "settings/ChartAccess.h"
#include "core/App.h"
#include "settings/EcsSettings.h"
#include "radar/AppModeManager.h"
#include "core/Log.h"
#include "core/MainChartScene.h"
#include "core/ecsUtils.h"
#include "logbook/LogBookAlertModel.h"
#include "logbook/LogbookModel.h"
#include "logbook/StandartPositionModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "scene/MainSceneMotionModeStrategy.h"
#include "scene/OverviewSceneMotionModeStrategy.h"
#include "scene/StateMachine.h"
#include "service/SystemStatusModel.h"
#include "settings/CommonData.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/logbook/ILogbook.h>

#include <QDateTime>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickItem>
#include <QTimeZone>
#include <QTimer>
#include <QtConcurrent>

#include <qnumeric.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// A tick that finds the previous run still busy is skipped, so runs start at most this often and
// may start less often.
constexpr int kSceneInfoIntervalMs = 2000;
// Custom layers 0 to 17 are created on the main scene; any layer id used on it must stay below
// this count.
constexpr unsigned kMainSceneLayerCount = 18;
// The one custom layer the overview scene gets.
constexpr unsigned kOverviewMarkersLayer = 1;
// The layer whose visibility follows NAVMARINE_TARGETS_SHOW on both scenes.
constexpr int kNavmarineTargetsLayer = 14;

// Scene properties and display settings.
constexpr auto kPropertyOwnShipShown = static_cast<PortrayalParameterScene>(37);
constexpr auto kPropertyOwnShipPosition = static_cast<PortrayalParameterScene>(43);
constexpr auto kPropertyAreaNameFlag = static_cast<PortrayalParameterScene>(48);
// Taken from the radar settings model, so the window and the model address the same scene
// property.
constexpr auto kPropertyRadarOverlay =
    static_cast<PortrayalParameterScene>(RadarSensorSettingsModel::kRadarOverlayProperty);
constexpr auto kPropertyShipLength = static_cast<PortrayalParameterScene>(63);
// SYSTEM_DISPLAY_PALETTE is passed to this display setting unchanged, as the two unit settings
// below take UNITS_DISTANCE and UNITS_SMALL_DISTANCE.
constexpr int kDisplayPalette = 1;
constexpr int kDisplayDistanceUnit = 3;
constexpr int kDisplaySmallDistanceUnit = 4;

// Chart cell attributes.
constexpr int kEdition = 6;
constexpr int kUpdateNumber = 7;
constexpr int kUpdateDate = 8;
constexpr int kIssueDate = 9;
// Read for the chart at the centre, for a fixed chart scale, and to compare cells in the search
// for a larger-scale chart.
constexpr int kCompilationScale = 33;
constexpr int kCellLatitude = 43;
constexpr int kCellLongitude = 44;
constexpr int kOfficial = 55;

// Written as the record type of each chart cell record in the logbook.
constexpr int kChartCellRecordType = 8;
// Only cells of this kind take part in the larger-scale search.
constexpr int kEncCellKind = 1;

// An absent scene object gives a null SDK scene, so callers check a single pointer.
ISDKScene* sdkSceneOf(IScene* scene)
{
    return scene ? scene->sdkScene() : nullptr;
}

// A coordinate from "latitude;longitude"; invalid unless the text has exactly two numbers.
QGeoCoordinate parseScenePosition(QString const& text)
{
    QStringList const parts = text.split(';', Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return {};
    bool latOk = false;
    bool lonOk = false;
    double const latitude = parts.at(0).toDouble(&latOk);
    double const longitude = parts.at(1).toDouble(&lonOk);
    if (!latOk || !lonOk)
        return {};
    // The range is not checked here; the caller drops a centre that QGeoCoordinate reports as
    // invalid, such as latitude 95.
    return {latitude, longitude};
}

// False only when the cell lacks the attribute; a value present but not convertible to T still
// counts as read and leaves T's default, so the callers' failure branches do not cover a wrong
// type.
template <typename T>
bool readAttribute(IChartCell const& cell, int code, T& target)
{
    QVariant value;
    if (!cell.getAttributeValue(code, value))
        return false;
    target = value.canConvert<T>() ? value.value<T>() : T{};
    return true;
}

} // namespace

VLMWindow::VLMWindow(QWindow* parent) : ChartWindow(parent)
{
    // The context pointer may be delivered through a queued connection when the signal comes from
    // the render thread, which needs the type registered.
    qRegisterMetaType<QOpenGLContext*>();
    connect(this, &QQuickWindow::openglContextCreated, this, &VLMWindow::onOpenGLContextCreated);
}

void VLMWindow::restoreApplicationMode()
{
    // The mode of the last run comes back once the scenes exist.
    App* app = App::GetInstance();
    AppModeManager* modes = app->GetAppModeManager();
    settings::Settings* settings = app->GetSettings();
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    if (!modes || !ecs)
        return;
    // The stored integer is cast straight to the mode enum.
    auto const mode = static_cast<AppModeManager::AppModeEnum>(
        ecs->getSetting(settings::EcsSettings::APPLICATION_MODE).toInt());
    RadarSensorSettingsModel* radars = app->GetGui() ? app->GetGui()->radarSensorSettingsModel : nullptr;
    // Any mode other than Radar, a missing radar model or an already named current radar: the
    // stored mode is activated at once.
    if (mode != AppModeManager::Radar || !radars || radars->currentRadarIndex() != -1) {
        modes->activateMode(mode);
        return;
    }
    // Radar mode needs a current radar, which the radar module names with its first settings:
    // until then the chart is shown as usual, and without a current radar the mode is left.
    auto const firstSettings = std::make_shared<QMetaObject::Connection>();
    *firstSettings = connect(radars, &RadarSensorSettingsModel::radarsListChanged, this,
                             [modes = QPointer<AppModeManager>(modes), radars, firstSettings] {
                                 // Disconnecting first makes the handler run once; the shared
                                 // pointer lets the lambda hold its own connection handle, which
                                 // exists only after connect returns.
                                 disconnect(*firstSettings);
                                 // The mode manager is held by QPointer, so one deleted before the
                                 // first radar list arrives is not called.
                                 if (modes)
                                     modes->activateMode(radars->currentRadarIndex() != -1
                                                             ? AppModeManager::Radar
                                                             : AppModeManager::ECS);
                             });
}

VLMWindow::~VLMWindow()
{
    // A run still calls the scenes, which go with this window.
    if (m_sceneInfoTimer)
        m_sceneInfoTimer->stop();
    // Blocks until a worker run ends; its queued applySceneInfo call, if not yet delivered, goes
    // away with this object.
    m_collection.waitForFinished();
}

void VLMWindow::onOpenGLContextCreated(QOpenGLContext* context)
{
    // A second context must not set the scenes up again nor announce them twice.
    if (m_scenesSetUp)
        return;
    GuiBase* gui = appGui();
    // The set-up flag stays false here, so a later context can try again.
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    m_scenesSetUp = true;
    // The scene items are looked up by the names "main" and "overview" at index 0.
    m_mainItem = gui->getScene("main", 0);
    m_overviewItem = gui->getScene("overview", 0);
    m_mainScene = qobject_cast<IScene*>(m_mainItem);
    m_overviewScene = qobject_cast<IScene*>(m_overviewItem);
    joinRenderPasses(m_mainItem, m_mainScene, context);
    joinRenderPasses(m_overviewItem, m_overviewScene, context);

    createMainSceneCustomLayers();
    createOverviewSceneCustomLayers();
    // Layers exist before the saved settings are applied, and NAVMARINE_TARGETS_SHOW looks up a
    // layer by id on both scenes.
    loadScenesParameters();

    ISDKScene* main = mainSdkScene();
    ISDKScene* overview = overviewSdkScene();
    // Without the SDK manager the scenes are neither registered nor given motion-mode strategies,
    // but the state machine is still built and initialised.
    if (App::GetInstance()->getSDKManager()) {
        registerWithManagers(main, overview);
        if (main)
            main->update();
        if (overview)
            overview->update();
    } else {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
    }
    if (m_number == 0)
        startSceneInfoTimer();
    // The strategies reach the state machine through a lambda that reads m_stateMachine at call
    // time, so it is created before them.
    m_stateMachine = new StateMachine(this, stateServices());
    if (App::GetInstance()->getSDKManager())
        createMotionModeStrategies(main, overview);
    m_stateMachine->initialize();
    // Comes after initialize, because activating a mode may drive the states.
    restoreApplicationMode();
    // Emitted last, so listeners find scenes, managers and state machine in place.
    emit gui->scenesReady();
}

// The states' services, with the logbook tables that follow the chart's picks.
StateServices VLMWindow::stateServices()
{
    StateServices services = StateServices::fromApp();
    // The logbook model is fetched at each call rather than captured, so the hooks answer false or
    // do nothing once the GUI shell is gone.
    auto const logbook = [] { GuiBase* gui = appGui(); return gui ? gui->logbookModel : nullptr; };
    services.logbook.widgetVisible = [logbook] {
        LogbookModel* model = logbook();
        return model && model->widgetVisible();
    };
    services.logbook.highlightAlert = [logbook](unsigned long index) {
        LogbookModel* model = logbook();
        // qobject_cast leaves a table of another type untouched.
        if (auto* alarms = qobject_cast<LogBookAlertModel*>(model ? model->logbookAlertModel() : nullptr))
            alarms->highlightAlert(index);
    };
    services.logbook.highlightTrackPoint = [logbook](unsigned long index) {
        LogbookModel* model = logbook();
        if (auto* track = qobject_cast<StandartPositionModel*>(model ? model->logbookStandartPosModel() : nullptr))
            track->highlightTrackPoint(index);
    };
    return services;
}

void VLMWindow::createMotionModeStrategies(ISDKScene* main, ISDKScene* overview)
{
    MotionModeServices services = MotionModeServices::fromApp();
    // Read at call time, so strategies may be built before m_stateMachine is set.
    services.stateMachine = [this] { return m_stateMachine; };
    auto* mainStrategy = new MainSceneMotionModeStrategy(main, this, services);
    auto* overviewStrategy = new OverviewSceneMotionModeStrategy(overview, this, services);
    // Items also change size while the window is taken down after the GUI shell: not a resize.
    auto const whileShown = [gui = services.gui](auto resized) {
        return [gui, resized] {
            if (gui())
                resized();
        };
    };
    auto const mainResized = whileShown([mainStrategy] { mainStrategy->sceneResized(); });
    auto const overviewResized = whileShown([overviewStrategy] { overviewStrategy->sceneResized(); });
    if (auto* item = qobject_cast<QQuickItem*>(m_mainItem)) {
        // The strategy is the context object, so the connections end when it is deleted.
        connect(item, &QQuickItem::widthChanged, mainStrategy, mainResized);
        connect(item, &QQuickItem::heightChanged, mainStrategy, mainResized);
    }
    if (auto* item = qobject_cast<QQuickItem*>(m_overviewItem)) {
        connect(item, &QQuickItem::widthChanged, overviewStrategy, overviewResized);
        connect(item, &QQuickItem::heightChanged, overviewStrategy, overviewResized);
        // Only the overview strategy gets a first sceneResized call at once; the main one waits
        // for a size change.
        overviewStrategy->sceneResized();
    }
}

void VLMWindow::joinRenderPasses(QObject* item, IScene* scene, QOpenGLContext* context)
{
    // A null scene gets neither a context nor render hooks.
    if (!scene)
        return;
    scene->setGLContext(context);
    // Only called from onOpenGLContextCreated, after appGui() was found non-null there.
    QQuickWindow* window = appGui()->getQuickWindow(0);
    if (!window)
        return;
    // Direct connections run the scene's hooks on the render thread inside each pass; the item as
    // context ends them when it goes.
    connect(window, &QQuickWindow::beforeRendering, item,
            [scene] { scene->onBeforeRendering(); }, Qt::DirectConnection);
    connect(window, &QQuickWindow::afterRendering, item,
            [scene] { scene->onAfterRendering(); }, Qt::DirectConnection);
}

void VLMWindow::registerWithManagers(ISDKScene* main, ISDKScene* overview)
{
    auto const sdk = App::GetInstance()->getSDKManager();
    SceneList both;
    SceneList mainOnly;
    // Null scenes are left out, so managers receive only existing scenes; the overview goes only
    // to the first three.
    for (ISDKScene* scene : {main, overview}) {
        if (scene)
            both.push_back(scene);
    }
    if (main)
        mainOnly.push_back(main);

    // The reference members point at the two lists above, which outlive the loop.
    struct Registration {
        ISceneUser* manager;
        SceneList const& scenes;
        char const* missing;
    };
    Registration const registrations[] = {
        {sdk->sencManager(), both, "sencManager is nullptr"},
        {sdk->manualUpdateManager(), both, "uoManager is nullptr"},
        {sdk->ownshipManager(), both, "ownshipManager is nullptr"},
        {sdk->routesManager(), mainOnly, "routesManager is nullptr"},
        {sdk->aisManager(), mainOnly, "aisManager is nullptr"},
        {sdk->arpaManager(), mainOnly, "arpaManager is nullptr"},
        {sdk->radarOverlayManager(), mainOnly, "radarOverlayManager is nullptr"},
    };
    for (Registration const& registration : registrations) {
        // A missing manager is logged by its own message, and the others still receive their
        // scenes.
        if (registration.manager)
            registration.manager->setScenes(registration.scenes);
        else
            ECS_LOG_ERROR(ERROR) << registration.missing;
    }
}

void VLMWindow::startSceneInfoTimer()
{
    // Parented to the window, so it goes with it; the destructor also stops it before waiting.
    m_sceneInfoTimer = new QTimer(this);
    m_sceneInfoTimer->setInterval(kSceneInfoIntervalMs);
    connect(m_sceneInfoTimer, &QTimer::timeout, this, &VLMWindow::asyncCollectSceneInfo);
    m_sceneInfoTimer->start();
}

ISDKScene* VLMWindow::mainSdkScene() const
{
    return sdkSceneOf(m_mainScene);
}

ISDKScene* VLMWindow::overviewSdkScene() const
{
    return sdkSceneOf(m_overviewScene);
}

bool VLMWindow::createMainSceneCustomLayers()
{
    ISDKScene* scene = mainChartSceneOf(m_mainScene);
    // False when no chart scene is found for the main scene; then no layer is created.
    if (!scene)
        return false;
    for (unsigned id = 0; id < kMainSceneLayerCount; ++id)
        scene->createCustomLayer(id);
    return true;
}

bool VLMWindow::createOverviewSceneCustomLayers()
{
    ISDKScene* scene = mainChartSceneOf(m_overviewScene);
    if (!scene)
        return false;
    scene->createCustomLayer(kOverviewMarkersLayer);
    return true;
}

void VLMWindow::loadScenesParameters()
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    ISDKScene* main = mainSdkScene();
    ISDKScene* overview = overviewSdkScene();

    // Chart settings are loaded before the ECS keys are applied to the scenes.
    if (settings::ChartSettings* chart = settings->chartSettings())
        chart->loadSettings();
    else
        ECS_LOG_ERROR(ERROR) << "chartSettings is nullptr";

    if (settings::EcsSettings* ecs = settings->ecsSettings()) {
        using Key = settings::EcsSettings::E_EcsSettings;
        // These four keys are applied once from their stored values, then later changes arrive
        // through the signal connected below.
        for (Key key : {Key::SYSTEM_DISPLAY_PALETTE, Key::UNITS_DISTANCE, Key::UNITS_SMALL_DISTANCE,
                        Key::NAVMARINE_TARGETS_SHOW})
            onEcsSettingsChanged(key, ecs->getSetting(key));
        connect(ecs, &settings::EcsSettings::settingChanged, this,
                &VLMWindow::onEcsSettingsChanged);
    }

    if (settings::CommonData* common = settings->commonData()) {
        using Key = settings::CommonData::E_CommonData;
        // Only the keys "main" and "overview" name a scene; any other key in the stored maps is
        // skipped.
        auto const sceneNamed = [main, overview](QString const& name) -> ISDKScene* {
            if (name == QLatin1String("main"))
                return main;
            if (name == QLatin1String("overview"))
                return overview;
            return nullptr;
        };
        // A map such as {"main": 12000} sets the main scene's scale to 12000.
        QVariantMap const scales = common->getCommonData(Key::SCENES_SCALES).toMap();
        for (auto it = scales.cbegin(); it != scales.cend(); ++it) {
            if (ISDKScene* scene = sceneNamed(it.key()))
                scene->setScale(it.value().toDouble());
        }
        QVariantMap const positions = common->getCommonData(Key::SCENES_POSITION).toMap();
        for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
            ISDKScene* scene = sceneNamed(it.key());
            QGeoCoordinate const centre = parseScenePosition(it.value().toString());
            // A position such as "54.3;10.1" centres its scene; a refused text or unknown name
            // leaves the centre as it is.
            if (scene && centre.isValid())
                scene->setCenter(centre);
        }
    } else {
        ECS_LOG_ERROR(ERROR) << "commonSettings is nullptr";
    }

    if (main)
        followOwnShip(main);
    GuiBase* gui = appGui();
    // The overlay starts in the state the radar model holds.
    if (main && gui && gui->radarSensorSettingsModel)
        main->setProperty(kPropertyRadarOverlay, gui->radarSensorSettingsModel->isRadarLayerOn());
    if (main)
        main->update();
}

void VLMWindow::followOwnShip(ISDKScene* main)
{
    vessel::OwnShip* ownShip = App::GetInstance()->GetOwnShip();
    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
        return;
    }
    // Recomputed at each dimensions change, e.g. ccrpA 120 plus ccrpB 30 gives 150.
    auto const shipLength = [ownShip] { return ownShip->ccrpA() + ownShip->ccrpB(); };
    main->setProperty(kPropertyOwnShipShown, true);
    main->setProperty(kPropertyOwnShipPosition, QVariant::fromValue(ownShip->position()));
    main->setProperty(kPropertyShipLength, shipLength());
    // The scene is looked up again at each signal rather than captured, so a missing scene is
    // skipped.
    connect(ownShip, &vessel::OwnShip::positionChanged, this, [this](double latitude, double longitude) {
        if (ISDKScene* scene = mainSdkScene())
            scene->setProperty(kPropertyOwnShipPosition,
                               QVariant::fromValue(QGeoCoordinate(latitude, longitude)));
    });
    connect(ownShip, &vessel::OwnShip::dimensionsChanged, this, [this, shipLength] {
        if (ISDKScene* scene = mainSdkScene())
            scene->setProperty(kPropertyShipLength, shipLength());
    });
}

void VLMWindow::onEcsSettingsChanged(settings::EcsSettings::E_EcsSettings key, QVariant const& value)
{
    using Key = settings::EcsSettings::E_EcsSettings;
    switch (key) {
    case Key::SYSTEM_DISPLAY_PALETTE:
        for (ISDKScene* scene : {mainSdkScene(), overviewSdkScene()}) {
            if (scene)
                scene->setDisplaySetting(kDisplayPalette, value);
        }
        break;
    case Key::UNITS_DISTANCE:
    case Key::UNITS_SMALL_DISTANCE: {
        int const setting = key == Key::UNITS_DISTANCE ? kDisplayDistanceUnit
                                                       : kDisplaySmallDistanceUnit;
        // The unit settings look scenes up by name, the other keys use the cached scenes.
        for (char const* name : {"main", "overview"}) {
            if (ISDKScene* scene = getSDKScene(name))
                scene->setDisplaySetting(setting, value);
        }
        break;
    }
    case Key::NAVMARINE_TARGETS_SHOW:
        for (ISDKScene* scene : {mainSdkScene(), overviewSdkScene()}) {
            if (!scene)
                continue;
            if (ILayer* layer = scene->getLayer(kNavmarineTargetsLayer))
                layer->setVisible(value.toBool());
        }
        break;
    // Other keys do not concern the scenes.
    default:
        break;
    }
}

double VLMWindow::getSceneBestScale(QObject* scene)
{
    auto* item = qobject_cast<IScene*>(scene);
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "iscene nullptr";
        return std::numeric_limits<double>::quiet_NaN();
    }
    ISDKScene* sdkScene = item->sdkScene();
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdkScene nullptr";
        return std::numeric_limits<double>::quiet_NaN();
    }
    // NaN stays when bestScale does not write the value, as it does for a missing scene.
    double best = std::numeric_limits<double>::quiet_NaN();
    sdkScene->bestScale(best);
    return best;
}

void VLMWindow::activateState(int state)
{
    ECS_LOG(TRACE) << "ACTIVATE STATE: " << state;
    if (!m_stateMachine) {
        ECS_LOG_ERROR(ERROR) << "state machine nullptr";
        return;
    }
    m_stateMachine->activateState(state);
}

InteractionStates* VLMWindow::interactionStates() const
{
    // Null until the scenes are set up.
    return m_stateMachine;
}

void VLMWindow::deactivateState()
{
    if (!m_stateMachine) {
        ECS_LOG_ERROR(ERROR) << "state machine nullptr";
        return;
    }
    m_stateMachine->deactivateState();
}

void VLMWindow::checkoutChartOrientation()
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    voyage::VoyageProcessor* voyage = App::GetInstance()->GetVoyageProcessor();
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    if (!ecs || !voyage)
        return;
    using Key = settings::EcsSettings::E_EcsSettings;
    // The orientation cycles 0, 1, 2, 3, 0: a stored 2 gives 3, a stored 3 gives 0.
    int next = (ecs->getSetting(Key::CHART_ORIENTATION).toInt() + 1) % 4;
    // Leg up needs an activated route.
    if (next == 3 && !voyage->isVoyageActivated())
        next = 0;
    ecs->setSetting(Key::CHART_ORIENTATION, next, true);
}

void VLMWindow::setCursorGeoPosition(QGeoCoordinate const& coordinate)
{
    if (!m_ownShip) {
        // Looked up once; the connection below is made only when own ship is first found.
        m_ownShip = App::GetInstance()->GetOwnShip();
        // Own ship moves, or her position is lost, under a pointer that stays: the bearing and
        // distance from her are told again.
        if (m_ownShip) {
            connect(m_ownShip, &vessel::OwnShip::positionChanged, this, [this] {
                // The last pointer position is sent again with own ship's new position.
                if (m_cursorCoordinate.isValid())
                    setCursorGeoPosition(m_cursorCoordinate);
            });
        }
    }
    if (!m_ownShip)
        return;
    // Remembered even when invalid, which stops the re-sending above.
    m_cursorCoordinate = coordinate;
    QGeoCoordinate const ship = m_ownShip->position();
    // Without own ship's position there is no bearing or distance from her.
    bool const fromShip = ship.isValid() && coordinate.isValid();
    // The bearing is QGeoCoordinate's azimuth in degrees and the distance its metres turned into
    // nautical miles; both are NaN when either position is invalid.
    emit cursorGeoPositionChanged(coordinate, fromShip ? ship.azimuthTo(coordinate) : qQNaN(),
                                  fromShip ? ecsUtils::convertMetersToNm(ship.distanceTo(coordinate)) : qQNaN());
}

bool VLMWindow::setChartFixScaleEnabled(bool enabled)
{
    using settings::ChartSettings;
    if (!enabled) {
        // Zero is the stored value for a scale that is not fixed.
        setChartSetting(ChartSettings::FIX_CHART_SCALE, 0.0);
        return true;
    }
    ISDKScene* main = getSDKScene("main");
    if (!main)
        return false;
    std::shared_ptr<IChartsInfo> charts = main->chartsInfo();
    QGeoCoordinate centre;
    if (!charts || !main->getCenter(centre))
        return false;
    ChartCells cells;
    if (!charts->cellsAt({centre}, cells)) {
        ECS_LOG_ERROR(ERROR) << "failed to get cells";
        return false;
    }
    double compilationScale = 0.0;
    // The scale of the first cell at the scene's centre; false when there is no cell or it lacks
    // the attribute.
    if (cells.empty() || !readAttribute(*cells.front(), kCompilationScale, compilationScale))
        return false;
    setChartSetting(ChartSettings::FIX_CHART_SCALE, compilationScale);
    return true;
}

void VLMWindow::asyncCollectSceneInfo()
{
    if (!m_mainScene)
        return;
    // One run at a time: a tick that finds the last run busy is skipped.
    if (m_collecting.exchange(true))
        return;
    GuiBase* gui = appGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        // Each early return after the exchange clears the flag, or no later tick would run.
        m_collecting = false;
        return;
    }
    // Sizes and own ship's position are read here on the GUI thread, so the worker does not touch
    // items or own ship.
    SceneInfoRequest request;
    request.mainScene = mainSdkScene();
    if (!request.mainScene) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        m_collecting = false;
        return;
    }
    if (auto* item = qobject_cast<QQuickItem*>(m_mainItem)) {
        request.width = static_cast<int>(item->width());
        request.height = static_cast<int>(item->height());
    }
    if (vessel::OwnShip* ownShip = App::GetInstance()->GetOwnShip()) {
        request.hasOwnShip = true;
        request.ownShip = ownShip->position();
    }
    request.sdk = App::GetInstance()->getSDKManager();
    // The request is copied into the worker; the future is kept so the destructor can wait for it.
    m_collection = QtConcurrent::run([this, request] {
        SceneInfo const info = collectSceneInfo(request);
        // Queued to this object's thread, so the models are updated on the GUI thread.
        QMetaObject::invokeMethod(this, [this, info] { applySceneInfo(info); },
                                  Qt::QueuedConnection);
        // Cleared after the result is queued; the next tick may then start a run.
        m_collecting = false;
    });
}

// Runs on the worker thread; every field left unset keeps its previous value in the models.
SceneInfo VLMWindow::collectSceneInfo(SceneInfoRequest const& request)
{
    SceneInfo info;
    ISDKScene* main = request.mainScene;
    QGeoCoordinate centre;
    if (!main->getCenter(centre)) {
        ECS_LOG_ERROR(ERROR) << "failed to get main scene center";
        return info;
    }
    std::shared_ptr<IChartsInfo> charts = main->chartsInfo();
    if (!charts)
        return info;

    // The chart at the centre.
    double compilationScale = 0.0;
    double sceneScale = 0.0;
    // All screen-based facts depend on reading the scale; without it they stay unset.
    if (main->scale(sceneScale)) {
        bool above85 = false;
        QPointF const corners[] = {{0, 0},
                                   {double(request.width), 0},
                                   {double(request.width), double(request.height)},
                                   {0, double(request.height)}};
        for (QPointF corner : corners) {
            // A corner counts only when both conversions succeed; any counted corner with |y| at
            // or above 85 sets the flag.
            if (main->convertPoint(2, corner) && main->convertPoint(8, corner))
                above85 = above85 || std::abs(corner.y()) >= 85.0;
        }
        info.screenLatAbove85 = above85;
        double ratio = 0.0;
        // A ratio of 2.0 gives (true, 2.0), one of 1.0 gives (false, 1.0).
        if (charts->overscale(centre, ratio))
            info.overScale = std::make_pair(ratio > 1.0, ratio);
        ChartCells cells;
        charts->cellsAt({centre}, cells);
        if (cells.empty()) {
            // Set to empty rather than left unset, so the status clears when no chart lies at the
            // centre.
            info.encInUse = QString();
            info.sse27EncName = QString();
        } else {
            IChartCell const& cell = *cells.front();
            // Stays "unknown" when the cell gives no name.
            QString name = QStringLiteral("unknown");
            cell.getName(name);
            bool official = false;
            if (readAttribute(cell, kOfficial, official))
                info.encUnderOwnshipOfficial = official;
            bool outdated = false;
            // Set only when both the scale and the outdated check succeed: the name when outdated,
            // empty otherwise.
            if (readAttribute(cell, kCompilationScale, compilationScale) && cell.isOutdated(outdated))
                info.sse27EncName = outdated ? name : QString();
            info.encInUse = name;
        }
    } else {
        ECS_LOG_ERROR(ERROR) << "failed to get main scene scale";
    }

    // The chart under own ship.
    QGeoCoordinate const ship = request.ownShip;
    if (request.hasOwnShip && ship.isValid() && charts->isCovered(ship)) {
        ChartCells cells;
        if (charts->cellsAt({ship}, cells) && !cells.empty()) {
            // Called on the worker thread, which is why it locks m_encMutex.
            writeEncUnderOwnship(cells.front());
            QVariant flag;
            // Any area is the default when the property cannot be read.
            bool const anyArea = main->getProperty(kPropertyAreaNameFlag, flag) ? flag.toBool() : true;
            QString area;
            if (charts->areaName(anyArea, ship, area))
                info.areaName = area;
            DistanceMarkInfo mark;
            if (charts->distanceMark(ship, mark))
                info.distanceMark = mark;
        }
    }

    // A larger-scale chart at the centre.
    ISencManager* senc = request.sdk ? request.sdk->sencManager() : nullptr;
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    if (senc && senc->getDatasets(datasets)) {
        // Smaller numbers are larger scales: with 50000 at the centre and cells of 22000 and
        // 12000, best ends at 12000, its cell name is taken and available is true.
        double best = compilationScale;
        std::shared_ptr<IChartCell> bestCell;
        for (auto const& dataset : datasets) {
            ChartCells cells;
            if (!dataset || !dataset->cellsAt({centre}, cells))
                continue;
            for (auto const& cell : cells) {
                QVariant value;
                if (cell->kind() != kEncCellKind || !cell->getAttributeValue(kCompilationScale, value))
                    continue;
                double const scale = value.toDouble();
                if (best > scale) {
                    best = scale;
                    bestCell = cell;
                }
            }
        }
        SceneInfo::BetterScale better;
        if (compilationScale > best && bestCell)
            bestCell->getName(better.cellName);
        // When no scale was read at the centre, best stays 0 unless a cell has a scale below 0,
        // and nothing is offered.
        better.available = compilationScale != best;
        better.scale = static_cast<int>(best);
        info.betterScale = better;
    }
    return info;
}

void VLMWindow::applySceneInfo(SceneInfo const& info)
{
    // Stored whole, while only the fields that were set are pushed to the models.
    m_sceneInfo = info;
    GuiBase* gui = appGui();
    if (SystemStatusModel* status = gui ? gui->systemStatusModel : nullptr) {
        if (info.screenLatAbove85)
            status->setIsScreenLatAbove85(*info.screenLatAbove85);
        if (info.overScale)
            status->setOverScaleInfo(info.overScale->first, info.overScale->second);
        if (info.encUnderOwnshipOfficial)
            status->setIsEncUnderOwnshipOfficial(*info.encUnderOwnshipOfficial);
        if (info.sse27EncName)
            status->setSse27EncName(*info.sse27EncName);
        if (info.encInUse)
            status->setEncInUse(*info.encInUse);
        if (info.betterScale)
            status->setBetterScaleInfo(info.betterScale->available, info.betterScale->cellName,
                                       info.betterScale->scale);
    }
    if (NavigationWidgetModel* panel = gui ? gui->navigationWidgetModel : nullptr) {
        if (info.areaName)
            panel->setAreaName(*info.areaName);
        if (info.distanceMark)
            panel->setDistMark(*info.distanceMark);
    }
    emit sceneInfoCollected();
}

bool VLMWindow::writeEncUnderOwnship(std::shared_ptr<IChartCell> const& cell)
{
    std::shared_ptr<ILogBook> logbook = App::GetInstance()->getLogBook();
    if (!logbook) {
        ECS_LOG_ERROR(ERROR) << "logbook is nullptr";
        return false;
    }
    if (!logbook->isOpen()) {
        ECS_LOG_ERROR(ERROR) << "LogBook is closed";
        return false;
    }
    QString name = tr("n/d");
    cell->getName(name);
    // Held through the insert, so two runs cannot both write the same cell.
    QMutexLocker lock(&m_encMutex);
    // m_lastEncName starts null, so the first cell is always written; the same name again is
    // skipped.
    if (!m_lastEncName.isNull() && name == m_lastEncName)
        return true;

    LogRecordEnc record;
    record.recordType = kChartCellRecordType;
    record.recordId = 0;
    if (!readAttribute(*cell, kCellLatitude, record.latitude))
        ECS_LOG_ERROR(WARNING) << "failed to get lat";
    if (!readAttribute(*cell, kCellLongitude, record.longitude))
        ECS_LOG_ERROR(WARNING) << "failed to get lon";
    qulonglong issueDate = 0;
    if (readAttribute(*cell, kIssueDate, issueDate))
        record.issueDate = static_cast<std::uint32_t>(issueDate / 1000);
    else
        ECS_LOG_ERROR(WARNING) << "failed to get issue date";
    uint edition = 0;
    if (readAttribute(*cell, kEdition, edition))
        record.edition = edition;
    else
        ECS_LOG_ERROR(WARNING) << "failed to get edition";
    qulonglong updateDate = 0;
    if (readAttribute(*cell, kUpdateDate, updateDate))
        record.updateDate = static_cast<std::uint32_t>(updateDate / 1000);
    else
        ECS_LOG_ERROR(WARNING) << "failed to get update date";
    uint updateNumber = 0;
    if (readAttribute(*cell, kUpdateNumber, updateNumber))
        record.updateNumber = static_cast<std::uint16_t>(updateNumber);
    else
        ECS_LOG_ERROR(WARNING) << "failed to get update number";
    record.cellName = name.toStdString();
    QDateTime const now = QDateTime::currentDateTime();
    record.time = now.toMSecsSinceEpoch();
    // standardTimeOffset gives seconds without daylight saving; dividing by 60 stores minutes,
    // e.g. 3600 gives 60.
    record.timeZoneOffset = QTimeZone::systemTimeZone().standardTimeOffset(now) / 60;

    // A failed insert is tried again on the next run: the cell is remembered only once stored.
    bool const stored = logbook->insertEnc(record);
    if (stored)
        m_lastEncName = name;
    return stored;
}

} // namespace velmora::ecs::gui
