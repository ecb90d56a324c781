#include "GuiBase.h"

#include "CommonModel.h"
#include "MessagesModel.h"
#include "DocsModel.h"
#include "Licenses.h"
#include "PasswordController.h"
#include "ScreenGrab.h"
#include "ScreenScaling.h"
#include "SettingsModel.h"
#include "ShortcutsModel.h"
#include "TableViewManager.h"
#include "vessel/RadarTargetModel.h"
#include "vessel/TargetsTableModel.h"
#include "settings/TooltipController.h"
#include "VirtualKeyboardModel.h"
#include "X11XkbKeyboard.h"
#include "VLMWindow.h"
#include "alerts/AlertModel.h"
#include "alerts/MarkersModel.h"
#include "alerts/NavigationWidgetModel.h"
#include "alerts/SARModel.h"
#include "alerts/WindModelController.h"
#include "alerts/WaterpostController.h"
#include "alerts/WaterpostsModel.h"
#include "alerts/WindPaintedItem.h"
#include "alerts/WindQmlModel.h"
#include "charts/ChartObjectsModel.h"
#include "charts/JournalTable.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "charts/SencWidgetModel.h"
#include "core/ChartWindow.h"
#include "core/CheckedSave.h"
#include "core/InteractionStates.h"
#include "core/JsonFile.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/LoggerModel.h"
#include "core/SystemPaths.h"
#include "logbook/LogbookModel.h"
#include "logbook/LogbookTables.h"
#include "planning/VoyageWidgetModel.h"
#include "radar/RadarListModel.h"
#include "radar/RadarRecordModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "scene/ObjInfoTableModel.h"
#include "vessel/AisModel.h"
#include "scene/ObjInfoTreeModel.h"
#include "sensors/DataServer.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/SyncModel.h"
#include "sensors/VncModel.h"
#include "service/BackupModel.h"
#include "service/NetworkConnectionsModel.h"
#include "service/NetworkDevicesModel.h"
#include "service/SensorsListModel.h"
#include "service/SystemInfoModel.h"
#include "service/SystemStatusModel.h"
#include "service/TimeSettingModel.h"
#include "service/ToolsModel.h"
#include "settings/CommonData.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/DeadReconingModel.h"
#include "vessel/OwnShip.h"
#include "voyage/EchoSounderDiagramModel.h"
#include "voyage/GroundCheckWidgetModel.h"
#include "voyage/GroundCheckWidgetPainter.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/sdk/ISdk.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickFramebufferObject>
#include <QQuickItem>
#include <QScreen>
#include <QThread>
#include <QtQml>

#include <QPointer>

#include <cmath>
#include <new>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Far more than the screen's scaling takes.
constexpr qint64 kMaxGraphicFileBytes = 64 << 10;

// The exit code of a reboot, as the power dialog's "Reboot" sends it.
constexpr int kRebootExitCode = 1;
// The permanent message of a GNSS time that waits for the officer's answer.
QString const kClockQuestionMessage = QStringLiteral("GnssClock");

// Keeps the scale and centre that the named scene of window `n` shows now.
void storeSceneView(GuiBase& gui, QString const& name, unsigned n)
{
    auto* scene = qobject_cast<IScene*>(gui.getScene(name, n));
    ISDKScene* sdk = scene ? scene->sdkScene() : nullptr;
    if (!sdk)
        return;
    double scale = 0;
    if (sdk->scale(scale))
        gui.sceneScaleChanged(name, scale);
    QGeoCoordinate centre;
    if (sdk->getCenter(centre) && centre.isValid())
        gui.scenePositionChanged(name, centre);
}

constexpr double kTouchScreenAllowance = 1.15;
constexpr int kRouteUpOrientation = 3;

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

settings::EcsSettings* ecsSettings()
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    return settings ? settings->ecsSettings() : nullptr;
}

} // namespace

GuiBase::~GuiBase()
{
    radarRecordModel = nullptr;
    m_ownedRadarRecordModel.reset();
}

GuiBase::GuiBase(QObject* parent) : GuiShell(parent)
{
    qmlRegisterType<VLMWindow>("VLMWindow", 1, 0, "VLMWindow");
    qmlRegisterType<GroundCheckWidgetPainter>("GroundCheckWidgetPainter", 1, 0, "GroundCheckWidgetPainter");
    groundCheckWidgetModel = new (std::nothrow) GroundCheckWidgetModel(this);
    settingsModel = new (std::nothrow) SettingsModel(this);
    virtualKeyboardModel = new (std::nothrow) VirtualKeyboardModel(this, std::make_shared<X11XkbKeyboard>());
    licenses = new (std::nothrow) Licenses(this);
    commonModel = new (std::nothrow) CommonModel(this);
    messagesModel = new (std::nothrow) MessagesModel(this);
    loggerModel = new (std::nothrow) LoggerModel(this);
    tooltipController = new (std::nothrow) TooltipController(this);
    shortcutsModel = new (std::nothrow) ShortcutsModel(this);
    tableViewManager = new (std::nothrow) TableViewManager(this);
    docsModel = new (std::nothrow) DocsModel(this);
    systemStatusModel = new (std::nothrow) SystemStatusModel(this);
    alertModel = new (std::nothrow) AlertModel(this);
    radarSensorSettingsModel = new (std::nothrow) RadarSensorSettingsModel(this);
    radarListModel = new (std::nothrow) RadarListModel(this);
    // No parent: it lives until the module shuts down and waits there for a running export.
    m_ownedRadarRecordModel.reset(new (std::nothrow) RadarRecordModel());
    radarRecordModel = m_ownedRadarRecordModel.get();
    radarTargetModel = new (std::nothrow) RadarTargetModel(this);
    sensorsListModel = new (std::nothrow) SensorsListModel(this);
    chartObjectsModel = new (std::nothrow) ChartObjectsModel(this);
    sencWidgetModel = new (std::nothrow) SencWidgetModel(this);
    if (sencWidgetModel) {
        // Charts are deleted only from the master workstation.
        sencWidgetModel->GetSencTreeModel()->setMasterCheck([] {
            MasterSlaveHandler const* handler = App::GetInstance()->GetMasterSlaveHandler();
            return !handler || handler->isMaster();
        });
    }
    settings::Settings* settings = App::GetInstance()->GetSettings();
    if (sensorsListModel)
        sensorsListModel->setSensorSettings(settings ? settings->sensorSettings() : nullptr);
    logbookModel = new (std::nothrow)
        LogbookModel(this, logbookTables(settings ? settings->commonData() : nullptr, tooltipController));
    if (sencWidgetModel) {
        // The installation journal's export carries the logbook's own export header.
        sencWidgetModel->GetJournalTable()->setExportHeaderSource(
            [this](ExportHeader& header) { return logbookModel && logbookModel->getExportHeader(header); });
    }
    deadReconingModel = new (std::nothrow) DeadReconingModel(this);
    systemInfoModel = new (std::nothrow) SystemInfoModel(this);
    // The workstations of the bridge and the synchronisation with the master; the application
    // object hands the nodes model its handler and initialises it after the handler.
    deviceNodesSettings = new (std::nothrow) DeviceNodesSettings(this);
    syncModel = new (std::nothrow) SyncModel(this);
    if (deviceNodesSettings)
        deviceNodesSettings->setSystemInfoModel(systemInfoModel);
    if (syncModel) {
        syncModel->setDeviceNodes(deviceNodesSettings);
        syncModel->setSystemInfoModel(systemInfoModel);
    }
    echoSounderDiagramModel = new (std::nothrow) EchoSounderDiagramModel(this);
    navigationWidgetModel = new (std::nothrow) NavigationWidgetModel(this);
    windQmlModel = new (std::nothrow) WindQmlModel(this);
    if (windQmlModel)
        windModelController = new (std::nothrow) WindModelController(windQmlModel, this);
    WindQmlModel::registerQml();
    WindPaintedItem::registerQml();
    objInfoTreeModel = new (std::nothrow) ObjInfoTreeModel(this);
    objInfoTableModel = new (std::nothrow) ObjInfoTableModel(this, [] { return ecsSettings(); });
    // The chart status indications carry their permanent operator messages.
    if (systemStatusModel) {
        connect(systemStatusModel, &SystemStatusModel::permanentMessageRequested, this, &GuiBase::addPermanentMessage);
        connect(systemStatusModel, &SystemStatusModel::permanentMessageWithdrawn, this,
                &GuiBase::removePermanentMessage);
    }
    targetsTableModel = new (std::nothrow) TargetsTableModel(this);
    // The water-level posts, started with the installation's connection defaults, and the
    // controller of their diagram (a child of the shell, published with the model).
    waterpostsModel = new (std::nothrow) WaterpostsModel(this);
    if (waterpostsModel) {
        QString const sharedData = settings ? QString::fromStdString(settings->getAppPaths()[5]) : QString();
        waterpostsModel->setDefaultCredentials(WaterpostsModel::installationCredentials(sharedData));
        waterpostController = new (std::nothrow) WaterpostController(waterpostsModel, this);
    }
    voyageWidgetModel = new (std::nothrow) VoyageWidgetModel(this);
    // Remote assistance: the installation's server and login; every switch asks for service privileges.
    vncModel = new (std::nothrow) VncModel(
        this, VncModel::Installation::read(settings ? QString::fromStdString(settings->getAppPaths()[5]) : QString()),
        {[this] { return isAdminPrivilegesEnabled(); },
         [] { return App::GetInstance() ? App::GetInstance()->GetExternalDevices() : nullptr; }});
    sarModel = new (std::nothrow) SARModel(this);
    // The system zone and clock; GNSS time reads in the operator's date format. A GNSS time far
    // from the clock waits for the officer's answer on the units page, which the message line
    // points to wherever he is.
    timeSettingModel = new (std::nothrow) TimeSettingModel(this);
    if (timeSettingModel) {
        timeSettingModel->setDateFormat([this] { return commonModel ? commonModel->getDateFormat() : QString(); });
        connect(timeSettingModel, &TimeSettingModel::clockQuestionChanged, this, [this] {
            QString const question = timeSettingModel->clockQuestion();
            if (question.isEmpty())
                removePermanentMessage(kClockQuestionMessage);
            else
                addPermanentMessage(kClockQuestionMessage,
                                    tr("%1: set the clock to it or keep the clock on the Units page").arg(question));
        });
    }
    toolsModel = new (std::nothrow) ToolsModel(this);
    networkConnectionsModel = new (std::nothrow) NetworkConnectionsModel(this);
    // Backups: dates in the operator's format; a successful restore reboots the system.
    backupModel = new (std::nothrow) BackupModel(this);
    if (backupModel) {
        backupModel->setDateFormat([this] { return commonModel ? commonModel->getDateFormat() : QString(); });
        backupModel->setRebootRequest([this] {
            if (commonModel)
                commonModel->exitApp(kRebootExitCode);
        });
        backupModel->setSettingsSaveHold([](bool held) {
            if (settings::Settings* settings = App::GetInstance() ? App::GetInstance()->GetSettings() : nullptr)
                settings->holdSaves(held);
        });
    }
    networkDevicesModel = new (std::nothrow) NetworkDevicesModel(this);
    aisModel = new (std::nothrow) AisModel(this);
    if (aisModel)
        aisModel->setTargetsTable(targetsTableModel);
    // The log export reports its progress in the settings view's information strip.
    if (loggerModel && settingsModel)
        connect(loggerModel, &LoggerModel::showInfo, settingsModel, &SettingsModel::showInfo);
    connect(this, &GuiBase::scenesReady, this, &GuiBase::postInitialize);
    createAccessObjects();
}

bool GuiBase::initialize(QQmlApplicationEngine* engine)
{
    m_engine = engine;
    if (!m_engine) {
        ECS_LOG_ERROR(ERROR) << "QQmlApplicationEngine nullptr";
        return false;
    }
    QQmlContext* context = m_engine->rootContext();
    if (!context) {
        ECS_LOG_ERROR(ERROR) << "context is nullptr";
        return false;
    }
    context->setContextProperty("Gui", this);
    auto publish = [context](char const* property, QObject* model, char const* failure) {
        if (model)
            context->setContextProperty(property, model);
        else
            ECS_LOG_ERROR(ERROR) << failure;
    };
    publish("KeyboardModel", virtualKeyboardModel, "Failed create Virtual Keyboard Model");
    publish("LicensesModel", licenses, "Failed create LicensesModel");
    publish("CommonModel", commonModel, "Failed create CommonModel");
    publish("MessagesModel", messagesModel, "Failed create MessagesModel");
    publish("LoggerModel", loggerModel, "Failed create LoggerModel");
    publish("TooltipControllerObj", tooltipController, "Failed create TooltipController");
    publish("ShortcutsModel", shortcutsModel, "Failed create ShortcutsModel");
    publish("TableViewManager", tableViewManager, "Failed create TableViewManager");
    publish("SettingsModel", settingsModel, "Failed create SettingsModel");
    publish("DocsModel", docsModel, "Failed create documentation model");
    publish("SystemStatusModel", systemStatusModel, "Failed create SystemStatusModel");
    publish("SystemInfoModel", systemInfoModel, "Failed create SystemInfoModel");
    publish("AlertModel", alertModel, "Failed create AlertModel");
    publish("RadarSensorSettingsModel", radarSensorSettingsModel, "Failed create RadarSensorSettingsModel");
    publish("RadarListModel", radarListModel, "Failed create RadarListModel");
    publish("RadarRecordModel", radarRecordModel, "Failed create RadarRecordModel");
    publish("RadarTargetModel", radarTargetModel, "Failed create RadarTargetModel");
    publish("SensorsSettings", sensorsListModel, "Failed create SensorsSettings");
    publish("ChartObjectsModel", chartObjectsModel, "Failed create ChartObjectsModel");
    publish("SencModel", sencWidgetModel, "Failed create SencModel");
    SencUpdateListModel* updates = sencWidgetModel ? sencWidgetModel->GetSencUpdateListModel() : nullptr;
    publish("SencTreeModel", sencWidgetModel ? sencWidgetModel->GetSencTreeModel() : nullptr,
            "Failed create SencTreeModel");
    publish("JournalModel", sencWidgetModel ? sencWidgetModel->GetJournalTable() : nullptr,
            "Failed create Journal model");
    publish("SencUpdateListModel", updates, "Failed create SencUpdateListModel model");
    publish("UpdateRecordsModel", updates ? updates->GetUpdateRecordsModel() : nullptr,
            "Failed create UpdateRecordsModel model");
    publish("DeadReconingModel", deadReconingModel, "Failed create DeadReconingModel");
    publish("TargetsTableModel", targetsTableModel, "Failed create TargetsTableModel");
    publish("AisModel", aisModel, "Failed create AisModel");
    publish("VoyageModel", voyageWidgetModel, "Failed create VoyageWidgetModel");
    publish("EchoSounderDiagramModel", echoSounderDiagramModel, "Failed create EchoSounderDiagramModel");
    publish("NavigationWidgetModel", navigationWidgetModel, "Failed create NavigationWidgetModel");
    publish("windModel", windQmlModel, "Failed create WindQmlModel");
    publish("GroundCheckModel", groundCheckWidgetModel, "Failed create GroundCheckWidgetModel");
    publish("ObjectTreeModel", objInfoTreeModel, "Failed create ObjectTreeModel");
    publish("ObjectTableModel", objInfoTableModel, "Failed create ObjectTableModel");
    publish("DeviceNodeSettingsModel", deviceNodesSettings, "Failed create DeviceNodeSettingsModel");
    publish("SyncModel", syncModel, "Failed create SyncModel");
    publish("VncModel", vncModel, "Failed create VncModel");
    publish("WaterpostsModel", waterpostsModel, "Failed create WaterpostsModel");
    publish("SARModel", sarModel, "Failed create SARModel");
    publish("TimeSettingModel", timeSettingModel, "Failed create TimeSettingModel");
    publish("ToolsModel", toolsModel, "Failed create ToolsModel");
    publish("NetConnModel", networkConnectionsModel, "Failed create network NetConnModel");
    publish("BackupModel", backupModel, "Failed create BackupModel");
    publish("NetworkDevicesModel", networkDevicesModel, "Failed create NetworkDevicesModel");
    publish("WaterpostsController", waterpostController, "Failed create WaterpostController");
    if (targetsTableModel)
        targetsTableModel->initialize(context);
    if (passwordController)
        context->setContextProperty("PasswordController", passwordController);
    if (logbookModel)
        logbookModel->initialize(context);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create LogbookModel";

    if (settings::EcsSettings* ecs = ecsSettings()) {
        connect(ecs, &settings::EcsSettings::settingChanged, this,
                [this](settings::EcsSettings::E_EcsSettings key, QVariant const& value) {
                    onEcsSettingChanged(key, value);
                });
    }
    if (voyageWidgetModel) {
        voyageWidgetModel->initialize();
        if (vessel::OwnShip* ship = App::GetInstance()->GetOwnShip())
            connect(ship, &vessel::OwnShip::positionChanged, voyageWidgetModel,
                    &VoyageWidgetModel::onOwnShipPositionChanged);
    }
    if (voyage::VoyageProcessor* voyage = App::GetInstance()->GetVoyageProcessor()) {
        connect(voyage, &voyage::VoyageProcessor::isVoyageActivatedChanged, this, [](bool activated) {
            using Key = settings::EcsSettings::E_EcsSettings;
            settings::EcsSettings* ecs = ecsSettings();
            if (!activated && ecs && ecs->getSetting(Key::CHART_ORIENTATION).toInt() == kRouteUpOrientation)
                ecs->setSetting(Key::CHART_ORIENTATION, 0, true);
        });
    } else {
        ECS_LOG_ERROR(ERROR) << "voyageProcessor is nullptr";
    }

    initializeScreen();
    initializeWindow(m_engine);
    return true;
}

void GuiBase::postInitialize()
{
    if (sencWidgetModel)
        sencWidgetModel->initialize();
    if (virtualKeyboardModel)
        virtualKeyboardModel->initialize();
    if (commonModel)
        commonModel->initialize();
    if (shortcutsModel)
        shortcutsModel->initialize(shortcutsManager);
    if (settingsModel)
        settingsModel->initialize();
    if (systemStatusModel)
        systemStatusModel->initialize();
    if (systemInfoModel)
        systemInfoModel->initialize();
    if (alertModel)
        alertModel->initialize();
    if (sensorsListModel)
        sensorsListModel->initialize();
    if (echoSounderDiagramModel)
        echoSounderDiagramModel->initialize();
    if (aisModel)
        aisModel->initialize();
    if (groundCheckWidgetModel)
        groundCheckWidgetModel->initialize();
    if (navigationWidgetModel)
        navigationWidgetModel->initialize();
    if (windModelController)
        windModelController->initialize();
    if (objInfoTreeModel)
        objInfoTreeModel->initialize(objInfoTableModel, ecsSettings());
    if (waterpostsModel)
        waterpostsModel->initialize();
    if (sarModel)
        sarModel->initialize();
    if (markersModel)
        markersModel->initialize();
    if (timeSettingModel)
        timeSettingModel->initialize();
    if (networkConnectionsModel)
        networkConnectionsModel->initialize();
    if (backupModel)
        backupModel->initialize();
    if (networkDevicesModel)
        networkDevicesModel->initialize();

    if (DataServer* dataServer = App::GetInstance()->GetDataServer()) {
        if (QQuickWindow* window = getQuickWindow(0))
            window->installEventFilter(dataServer);
    } else {
        ECS_LOG_ERROR(ERROR) << "Dataserver is nullptr";
    }
    if (licenses) {
        QString const folder =
            systemPath(QString::fromLatin1(Licenses::kLicensesRoot) + QGuiApplication::applicationDisplayName());
        if (!licenses->loadLicenses(folder))
            ECS_LOG_ERROR(ERROR) << "Failed to load licenses:" << folder;
    }

    settings::Settings* settings = App::GetInstance()->GetSettings();
    settings::CommonData* common = settings ? settings->commonData() : nullptr;
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
    } else if (!common) {
        ECS_LOG_ERROR(ERROR) << "common settings is nullptr";
    } else {
        // The lower-panel widget of the last run opens again.
        QVariant const widget = common->getCommonData(settings::CommonData::OPENED_BASEMENT_WIDGET);
        if (widget.isValid() && !widget.toString().isEmpty())
            emit openWidget(widget.toString());
    }
    if (getSTDDisplayEnabled())
        activateSTDDisplay();
}

void GuiBase::shutdown()
{
    if (targetsTableModel)
        targetsTableModel->shutdown();
    // The loupe moved the overview only for its own time: leaving it puts the overview back, and
    // the scenes' views are kept now, since their change signals are queued and may not be
    // delivered before the module goes. Any other state leaves the stored views as they are.
    for (unsigned n = 0; ChartWindow* window = getWindow(n); ++n) {
        InteractionStates* states = window->interactionStates();
        if (!states || states->leaveCurrentState() != StateTypes::Loupe)
            continue;
        for (QString const& name : {QStringLiteral("main"), QStringLiteral("overview")})
            storeSceneView(*this, name, n);
    }
}

void GuiBase::onGuiThread(std::function<void(MessagesModel*)> call)
{
    if (!messagesModel)
        return;
    if (QThread::currentThread() == messagesModel->thread()) {
        call(messagesModel);
        return;
    }
    // The model and its timer belong to the GUI thread: calls from other threads are queued there.
    QPointer<MessagesModel> model(messagesModel);
    QMetaObject::invokeMethod(
        messagesModel,
        [model, call = std::move(call)] {
            if (model)
                call(model);
        },
        Qt::QueuedConnection);
}

void GuiBase::addMessage(QString const& message, int liveTimeSeconds)
{
    onGuiThread([message, liveTimeSeconds](MessagesModel* model) { model->addMessage(message, liveTimeSeconds); });
}

void GuiBase::addMessage(QString const& message)
{
    addMessage(message, 15);
}

void GuiBase::addPermanentMessage(QString const& key, QString const& message)
{
    onGuiThread([key, message](MessagesModel* model) { model->addPermanentMessage(key, message); });
}

void GuiBase::removePermanentMessage(QString const& key)
{
    onGuiThread([key](MessagesModel* model) { model->removePermanentMessage(key); });
}

void GuiBase::showInformation(QString const& text)
{
    QMetaObject::invokeMethod(this, [this, text] { emit showInfoDialog(text); }, Qt::AutoConnection);
}

QMap<QString, QString> GuiBase::permanentMessages() const
{
    return messagesModel ? messagesModel->permanentMessages() : QMap<QString, QString>();
}

QStringList GuiBase::getDefaultLanguages() const
{
    QVariant const languages = QCoreApplication::instance()
                                   ? QCoreApplication::instance()->property("supportedLanguages")
                                   : QVariant();
    return languages.isValid() ? languages.toStringList() : QStringList();
}

void GuiBase::clearCache()
{
    if (QQmlApplicationEngine* engine = App::GetInstance()->getEngine())
        engine->clearComponentCache();
}

QImage GuiBase::grabScreen() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

std::function<QImage()> GuiBase::screenGrabber() const
{
    return primaryScreenGrabber();
}

bool GuiBase::shootScreen(QString const& file_name)
{
    QImage const image = grabScreen();
    return !image.isNull() && image.save(file_name);
}

int GuiBase::getApplicationType() const
{
    return App::GetInstance()->applicationType();
}

void GuiBase::setScaleFactor(double factor)
{
    if (fuzzyEqual(factor, m_scaleFactor))
        return;
    m_scaleFactor = factor;
    emit scaleFactorChanged(factor);
}

void GuiBase::setScaleBarRightBorderPos(int position)
{
    if (position == m_scaleBarRightBorderPos)
        return;
    m_scaleBarRightBorderPos = position;
    emit scaleBarRightBorderPosChanged(position);
}

void GuiBase::initializeScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QString const path = settings::Settings::graphicFilePath();
    if (QByteArray bytes; readRootFile(path, kMaxGraphicFileBytes, bytes) == ReadFailure::None) {
        ScreenScaling const scaling = readScreenScaling(bytes, path, {m_defaultDpi, m_defaultScreenFactor});
        m_screenFactor = scaling.screenFactor;
        m_dpi = scaling.dpi;
    } else {
        ECS_LOG_ERROR(TRACE) << "graphic.json not found";
        m_dpi = screen ? screen->logicalDotsPerInch() : m_defaultDpi;
        m_screenFactor = m_defaultScreenFactor;
    }
    applyScaleFactorRule();
    calcScaleBarRightBorderPos();
}

void GuiBase::setScreenFactor(double factor)
{
    factor = boundedScreenFactor(factor, QStringLiteral("setScreenFactor"));
    if (fuzzyEqual(factor, m_screenFactor))
        return;
    m_screenFactor = factor;
    saveScreenScaling();
}

void GuiBase::setDpi(double dpi)
{
    if (fuzzyEqual(dpi, m_dpi))
        return;
    m_dpi = dpi;
    emit dpiChanged(dpi);
    saveScreenScaling();
}

void GuiBase::saveScreenScaling()
{
    QString const path = settings::Settings::graphicFilePath();
    // Written aside and renamed, so that a kill or a full disk leaves the previous file whole.
    QVariantMap const values{{"dpi", m_dpi}, {"screenFactor", m_screenFactor}};
    SaveError error;
    if (!saveFileChecked(path, QJsonDocument::fromVariant(values).toJson(), &error)) {
        if (error.opened)
            ECS_LOG_ERROR(ERROR) << "Failed to save screenFactor: " << error.reason;
        else
            ECS_LOG_ERROR(ERROR) << "Failed to open " << path << ": " << error.reason;
    }
    applyScaleFactorRule();
}

void GuiBase::applyScaleFactorRule()
{
    double touch = 1.0;
    if (settings::EcsSettings* ecs = ecsSettings()) {
        if (ecs->getSetting(settings::EcsSettings::SYSTEM_IS_TOUCH_SCREEN).toBool())
            touch = kTouchScreenAllowance;
    } else {
        ECS_LOG_ERROR(ERROR) << "ecsSettings is nullptr";
    }
    setScaleFactor(m_dpi / m_defaultDpi * m_screenFactor * touch);
}

void GuiBase::calcScaleBarRightBorderPos()
{
    setScaleBarRightBorderPos(static_cast<int>(std::ceil(0.03937 * m_dpi * 4.5)));
}

void GuiBase::sceneScaleChanged(QString const& scene, double scale)
{
    storeSceneValue(settings::CommonData::SCENES_SCALES, scene, scale);
}

void GuiBase::scenePositionChanged(QString const& scene, QGeoCoordinate const& position)
{
    storeSceneValue(settings::CommonData::SCENES_POSITION, scene,
                    QString::number(position.latitude(), 'f', 3) + ";" +
                        QString::number(position.longitude(), 'f', 3));
}

void GuiBase::storeSceneValue(int key, QString const& scene, QVariant const& value)
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::CommonData* common = settings->commonData();
    if (!common) {
        ECS_LOG_ERROR(ERROR) << "commonSettings is nullptr";
        return;
    }
    auto const data = static_cast<settings::CommonData::E_CommonData>(key);
    QVariantMap values = common->getCommonData(data).toMap();
    values.insert(scene, value);
    common->setCommonData(data, values);
}

void GuiBase::onEcsSettingChanged(int key, QVariant const& value)
{
    // The allowance is applied to the current factor at every real change of the key.
    if (key == settings::EcsSettings::SYSTEM_IS_TOUCH_SCREEN)
        setScaleFactor(value.toBool() ? m_scaleFactor * kTouchScreenAllowance
                                      : m_scaleFactor / kTouchScreenAllowance);
    using Ecs = settings::EcsSettings;
    if (key == Ecs::SYSTEM_DISPLAY_PALETTE || key == Ecs::SYSTEM_DISPLAY_BRIGHT_DAY
        || key == Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK || key == Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT)
        processDisplayBright();
}

GuiBase* appGui()
{
    App* app = App::GetInstance();
    return app ? qobject_cast<GuiBase*>(app->GetGui()) : nullptr;
}

ChartWindow* GuiBase::getWindow(unsigned n) const
{
    return qobject_cast<ChartWindow*>(getQuickWindow(n));
}

QQuickWindow* GuiBase::getQuickWindow(unsigned n) const
{
    if (!m_engine)
        return nullptr;
    auto const roots = m_engine->rootObjects();
    if (n >= static_cast<unsigned>(roots.size()))
        return nullptr;
    return qobject_cast<QQuickWindow*>(roots.at(static_cast<int>(n)));
}

QObject* GuiBase::getScene(QString const& name, unsigned n) const
{
    QQuickWindow* window = getQuickWindow(n);
    if (!window)
        return nullptr;
    // Items declared in the window are QObject children of the window, not of its content item.
    auto const items = window->findChildren<QQuickFramebufferObject*>(name);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace velmora::ecs::gui
