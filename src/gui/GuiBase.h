#pragma once
// Root of the QML user interface and owner of the view models. Lives on the GUI thread.

#include <QObject>
#include <QString>

class QQmlApplicationEngine;
class QQuickWindow;

namespace velmora::ecs::gui {

class VLMWindow;
class WaterpostsModel;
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

class GuiBase : public QObject {
    Q_OBJECT
public:
    explicit GuiBase(QObject* parent);

    // Publishes the view models and loads the main window; false without an engine.
    virtual bool initialize(QQmlApplicationEngine* engine);
    // Runs once both chart scenes exist.
    virtual void postInitialize();
    virtual bool initializeWindow(QQmlApplicationEngine* engine) = 0;
    virtual void shutdown();

    Q_INVOKABLE void addMessage(QString const& message, int liveTimeSeconds);
    Q_INVOKABLE void addMessage(QString const& message);
    Q_INVOKABLE int getApplicationType() const;

    // The chart scene item with that object name in root window n, or null.
    QObject* getScene(QString const& name, unsigned n = 0) const;
    VLMWindow* getWindow(unsigned n) const;
    QQuickWindow* getQuickWindow(unsigned n) const;

    // View models the event processor reaches; null while a model does not exist.
    WaterpostsModel* waterpostsModel = nullptr;
    AisModel* aisModel = nullptr;
    EchoSounderDiagramModel* echoSounderDiagramModel = nullptr;
    SystemStatusModel* systemStatusModel = nullptr;
    SyncModel* syncModel = nullptr;
    SARModel* sarModel = nullptr;
    NavtexModel* navtexModel = nullptr;
    AlertModel* alertModel = nullptr;
    RouteTransferModel* routeTransferModel = nullptr;
    SensorsListModel* sensorsListModel = nullptr;
    NavigationWidgetModel* navigationWidgetModel = nullptr;
    RadarSensorSettingsModel* radarSensorSettingsModel = nullptr;
    AisMessagesModel* aisMessagesModel = nullptr;
    RadarRecordModel* radarRecordModel = nullptr;

signals:
    void scenesReady();

protected:
    QQmlApplicationEngine* m_engine = nullptr;
};

} // namespace velmora::ecs::gui
