#pragma once
// The GUI shell as every layer below it sees it: the chart scenes and the root window, operator
// messages, screen grabs, the service privileges, and the view models the shell owns (each
// forward-declared; a model whose class or allocation is missing stays a null pointer). The GUI
// shell (gui/GuiBase) implements it; App::GetGui hands it out.
//
// Threads: the GUI thread, except addMessage, which may also be called from the event
// dispatcher's thread.

#include <QGeoCoordinate>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace velmora::ecs::gui {

class ChartWindow;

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
class WaterpostController;
class DeviceNodesSettings;
class SyncModel;
class PointsOfInterestsModel;
class AisMessagesModel;

class GuiShell : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The chart scene item with that object name in root window n, or null.
    virtual QObject* getScene(QString const& name, unsigned n = 0) const = 0;
    // Root window n, or null.
    virtual ChartWindow* getWindow(unsigned n) const = 0;

    // A timed operator message (seconds on screen), or one of the default time.
    virtual void addMessage(QString const& message, int liveTimeSeconds) = 0;
    virtual void addMessage(QString const& message) = 0;
    // Operator messages that stay until removed, one per key, listed in key order.
    virtual void addPermanentMessage(QString const& key, QString const& message) = 0;
    virtual void removePermanentMessage(QString const& key) = 0;
    // Information in a dialog that the officer closes himself; the window opens it once the
    // licence agreement of the start is closed. A shell without such a dialog shows it as a
    // timed message.
    virtual void showInformation(QString const& text) { addMessage(text); }

    // The whole primary screen; a null image without a screen. The grab is quick, encoding it is
    // not: callers on the GUI thread save it elsewhere.
    virtual QImage grabScreen() const = 0;
    // The same grab as a function that any thread may run, so that the GUI thread does not wait
    // for it; empty where the screen can only be grabbed on the GUI thread.
    virtual std::function<QImage()> screenGrabber() const { return {}; }
    // Saves a grab of the whole primary screen, the format following the extension.
    virtual bool shootScreen(QString const& file_name) = 0;
    virtual bool isAdminPrivilegesEnabled() const = 0;
    // The factor by which the views scale their sizes.
    virtual double scaleFactor() const = 0;
    // The screen's dots per inch.
    virtual double dpi() const = 0;
    // Sets the monitor's brightness after the current palette's brightness setting.
    virtual void processDisplayBright() = 0;

    // Models created by the shell.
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
    // Asks the main window to open the widget of that name.
    void openWidget(QString widget);
};

} // namespace velmora::ecs::gui
