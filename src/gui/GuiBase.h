#pragma once
// Root of the QML user interface and owner of the view models, published to QML as "Gui".
// Lives on the GUI thread; addMessage is also called from the event dispatcher's thread.

#include <QGeoCoordinate>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace velmora::ecs::gui {

class VLMWindow;
class WaterpostsModel;
class WaterpostController;
class AisModel;
class EchoSounderDiagramModel;
class SystemStatusModel;
class SyncModel;
class SARModel;
class NavtexModel;
class AlertModel;
class RouteTransferModel;
class SensorsListModel;
class NavigationWidgetModel;
class RadarSensorSettingsModel;
class AisMessagesModel;
class RadarRecordModel;

// View models; a model whose class or allocation is missing stays a null pointer.
class SettingsModel;
class AlertModel;
class VirtualKeyboardModel;
class NetworkDevicesModel;
class NetworkConnectionsModel;
class Licenses;
class CommonModel;
class RoutesEditModel;
class RoutesListModel;
class VoyageWidgetModel;
class GroundCheckWidgetModel;
class SencWidgetModel;
class ObjInfoTreeModel;
class ObjInfoTableModel;
class MarkersModel;
class TimeSettingModel;
class AisModel;
class EchoSounderDiagramModel;
class SensorsListModel;
class MessagesModel;
class NavigationWidgetModel;
class SystemInfoModel;
class LoggerModel;
class LogbookModel;
class RadarListModel;
class PasswordController;
class ServicePrivileges;
class StandardDisplay;
class DisplayBrightness;
class TooltipController;
class ToolsModel;
class SystemStatusModel;
class RadarSensorSettingsModel;
class RadarTargetModel;
class ChartObjectsModel;
class BackupModel;
class TargetsTableModel;
class DeadReconingModel;
class WindQmlModel;
class WindModelController;
class RadarRecordModel;
class VncModel;
class ShortcutsModel;
class TableViewManager;
class DocsModel;
class SARModel;
class AccessPointModel;
class ObservationModel;
class RouteTransferModel;
class NavtexModel;
class ShortcutsManager;
class ManualUpdates;
class RoutePrintModel;
class WaterpostsModel;
class PointsOfInterestsModel;
class AisMessagesModel;
class DeviceNodesSettings;

class GuiBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged FINAL)
    Q_PROPERTY(int scaleBarRightBorderPos READ scaleBarRightBorderPos WRITE setScaleBarRightBorderPos
                   NOTIFY scaleBarRightBorderPosChanged FINAL)
public:
    explicit GuiBase(QObject* parent);

    // Publishes the view models and loads the main window; false without an engine or context.
    virtual bool initialize(QQmlApplicationEngine* engine);
    // Runs once both chart scenes exist.
    virtual void postInitialize();
    virtual bool initializeWindow(QQmlApplicationEngine* engine) = 0;
    virtual void shutdown();

    Q_INVOKABLE void addMessage(QString const& message, int liveTimeSeconds);
    Q_INVOKABLE void addMessage(QString const& message);
    // Operator messages that stay until removed, one per key, listed in key order.
    Q_INVOKABLE void addPermanentMessage(QString const& key, QString const& message);
    Q_INVOKABLE void removePermanentMessage(QString const& key);
    // The permanent messages by key (GUI thread).
    QMap<QString, QString> permanentMessages() const;
    Q_INVOKABLE double screenFactor() const { return m_screenFactor; }
    Q_INVOKABLE void setScreenFactor(double factor);
    Q_INVOKABLE double dpi() const { return m_dpi; }
    Q_INVOKABLE QStringList getDefaultLanguages() const;
    Q_INVOKABLE void clearCache();
    // Saves a grab of the whole primary screen, the format following the extension.
    Q_INVOKABLE bool shootScreen(QString const& file_name);
    // The whole primary screen; a null image without a screen. The grab is quick, encoding it is
    // not: callers on the GUI thread save it elsewhere.
    QImage grabScreen() const;
    Q_INVOKABLE void sceneScaleChanged(QString const& scene, double scale);
    Q_INVOKABLE void scenePositionChanged(QString const& scene, QGeoCoordinate const& position);
    Q_INVOKABLE int getApplicationType() const;

    // Access: service privileges, standard display and monitor brightness (GuiBaseAccess.cpp).
    Q_PROPERTY(bool isAdminPrivilegesEnabled READ isAdminPrivilegesEnabled NOTIFY isAdminPrivilegesEnabledChanged)
    Q_INVOKABLE bool isAdminPrivilegesEnabled() const;
    // Withdraws the privileges; granting them takes grantAdminPrivileges.
    Q_INVOKABLE void setIsAdminPrivilegesEnabled(bool enabled);
    // Grants the privileges when `password` is the access password.
    Q_INVOKABLE bool grantAdminPrivileges(QString const& password);
    Q_INVOKABLE bool setSTDDisplayEnabled(bool enabled);
    Q_INVOKABLE bool getSTDDisplayEnabled() const;
    virtual bool activateSTDDisplay();
    virtual bool deactivateSTDDisplay();
    void processDisplayBright();
    ServicePrivileges* servicePrivileges() const { return m_servicePrivileges; }

    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor);
    int scaleBarRightBorderPos() const { return m_scaleBarRightBorderPos; }
    void setScaleBarRightBorderPos(int position);
    void setDpi(double dpi);
    // Reads the screen scaling file (or the screen's own dpi) and computes the scale factor.
    void initializeScreen();
    void calcScaleBarRightBorderPos();

    // The chart scene item with that object name in root window n, or null.
    virtual QObject* getScene(QString const& name, unsigned n = 0) const;
    VLMWindow* getWindow(unsigned n) const;
    QQuickWindow* getQuickWindow(unsigned n) const;

    // Models created by this class.
    SettingsModel* settingsModel = nullptr;
    AlertModel* alertModel = nullptr;
    VirtualKeyboardModel* virtualKeyboardModel = nullptr;
    NetworkDevicesModel* networkDevicesModel = nullptr;
    NetworkConnectionsModel* networkConnectionsModel = nullptr;
    Licenses* licenses = nullptr;
    CommonModel* commonModel = nullptr;
    RoutesEditModel* routesEditModel = nullptr;
    RoutesListModel* routesListModel = nullptr;
    VoyageWidgetModel* voyageWidgetModel = nullptr;
    GroundCheckWidgetModel* groundCheckWidgetModel = nullptr;
    SencWidgetModel* sencWidgetModel = nullptr;
    ObjInfoTreeModel* objInfoTreeModel = nullptr;
    ObjInfoTableModel* objInfoTableModel = nullptr;
    MarkersModel* markersModel = nullptr;
    TimeSettingModel* timeSettingModel = nullptr;
    AisModel* aisModel = nullptr;
    EchoSounderDiagramModel* echoSounderDiagramModel = nullptr;
    SensorsListModel* sensorsListModel = nullptr;
    MessagesModel* messagesModel = nullptr;
    NavigationWidgetModel* navigationWidgetModel = nullptr;
    SystemInfoModel* systemInfoModel = nullptr;
    LoggerModel* loggerModel = nullptr;
    LogbookModel* logbookModel = nullptr;
    RadarListModel* radarListModel = nullptr;
    PasswordController* passwordController = nullptr;
    TooltipController* tooltipController = nullptr;
    ToolsModel* toolsModel = nullptr;
    SystemStatusModel* systemStatusModel = nullptr;
    RadarSensorSettingsModel* radarSensorSettingsModel = nullptr;
    RadarTargetModel* radarTargetModel = nullptr;
    ChartObjectsModel* chartObjectsModel = nullptr;
    BackupModel* backupModel = nullptr;
    TargetsTableModel* targetsTableModel = nullptr;
    DeadReconingModel* deadReconingModel = nullptr;
    WindQmlModel* windQmlModel = nullptr;
    WindModelController* windModelController = nullptr;
    RadarRecordModel* radarRecordModel = nullptr;
    VncModel* vncModel = nullptr;
    ShortcutsModel* shortcutsModel = nullptr;
    TableViewManager* tableViewManager = nullptr;
    DocsModel* docsModel = nullptr;
    SARModel* sarModel = nullptr;
    // Objects created by Gui.
    AccessPointModel* accessPointModel = nullptr;
    ObservationModel* observationModel = nullptr;
    RouteTransferModel* routeTransferModel = nullptr;
    NavtexModel* navtexModel = nullptr;
    ShortcutsManager* shortcutsManager = nullptr;
    ManualUpdates* manualUpdates = nullptr;
    RoutePrintModel* routePrintModel = nullptr;
    // Created by the shell itself.
    WaterpostsModel* waterpostsModel = nullptr;
    WaterpostController* waterpostController = nullptr;
    DeviceNodesSettings* deviceNodesSettings = nullptr;
    SyncModel* syncModel = nullptr;
    // Never created by this module.
    PointsOfInterestsModel* pointsOfInterestsModel = nullptr;
    AisMessagesModel* aisMessagesModel = nullptr;

signals:
    void scaleFactorChanged(double scaleFactor);
    void openWidget(QString widget);
    void openMenu();
    void showInfoDialog(QString text);
    void dpiChanged(double dpi);
    void scaleBarRightBorderPosChanged(int scaleBarRightBorderPos);
    void scenesReady();
    void isAdminPrivilegesEnabledChanged();
    void stdDisplayEnabledChanged(bool enabled);

protected:
    // The scale factor rule: dpi / defaultDpi x screen factor x touch allowance.
    void applyScaleFactorRule();
    // Rewrites the screen scaling file with both values and applies the rule.
    void saveScreenScaling();
    void onEcsSettingChanged(int key, QVariant const& value);
    // Sets the entry of one scene in a map of the common data.
    void storeSceneValue(int key, QString const& scene, QVariant const& value);

    double const m_defaultDpi = 85.0;
    double const m_defaultScreenFactor = 0.8;
    double m_scaleFactor = 1.0;
    double m_dpi = 85.0;
    double m_screenFactor = 0.8;
    int m_scaleBarRightBorderPos = 0;
    QQmlApplicationEngine* m_engine = nullptr;

private:
    // Runs call with the messages model on the GUI thread (queued when called from another thread).
    void onGuiThread(std::function<void(MessagesModel*)> call);

    // Access objects, created with the shell.
    void createAccessObjects();
    ServicePrivileges* m_servicePrivileges = nullptr;
    StandardDisplay* m_standardDisplay = nullptr;
    DisplayBrightness* m_displayBrightness = nullptr;
};

} // namespace velmora::ecs::gui
