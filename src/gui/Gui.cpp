#include "Gui.h"

#include "DynamicPainter.h"
#include "ServicePrivileges.h"
#include "ShortcutsManager.h"
#include "alerts/MarkersModel.h"
#include "alerts/NavtexModel.h"
#include "charts/ManualUpdates.h"
#include "core/App.h"
#include "core/Log.h"
#include "logbook/ObservationModel.h"
#include "planning/RouteHazardsModel.h"
#include "planning/RouteTransferModel.h"
#include "planning/RoutePrintModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesEncsModel.h"
#include "planning/RoutesEventModel.h"
#include "planning/RoutesListModel.h"
#include "service/AccessPointModel.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>
#include <QQuickWindow>
#include <QScreen>

using namespace velmora::logger;

namespace velmora::ecs::gui {

Gui::Gui(QObject* parent) : GuiBase(parent)
{
    qmlRegisterType<DynamicPainter>("RadarModeComponents", 1, 0, "DynamicPainter");
    shortcutsManager = new (std::nothrow) ShortcutsManager(this, QStringLiteral("shortcuts.json"),
                                                           std::make_shared<ShortcutTourHandlersBuilder>());
    servicePrivileges()->enableCountdown();
    navtexModel = new (std::nothrow) NavtexModel(this);
    manualUpdates = new (std::nothrow) ManualUpdates(this);
    observationModel = new (std::nothrow) ObservationModel(this);
    markersModel = new (std::nothrow) MarkersModel(this);
    routesEditModel = new (std::nothrow) RoutesEditModel(this);
    routesListModel = new (std::nothrow) RoutesListModel(this);
    routeTransferModel = new (std::nothrow) RouteTransferModel(this);
    routePrintModel = new (std::nothrow) RoutePrintModel(this);
    accessPointModel = new (std::nothrow) AccessPointModel(this);
}

bool Gui::initialize(QQmlApplicationEngine* engine)
{
    if (!engine) {
        ECS_LOG_ERROR(ERROR) << "enigne is nullptr";
        return false;
    }
    publishModels(engine->rootContext());
    if (!GuiBase::initialize(engine)) {
        ECS_LOG_ERROR(ERROR) << "failet ot init gui base";
        return false;
    }
    return m_windowLoaded;
}

void Gui::publishModels(QQmlContext* context)
{
    if (!context)
        return;
    if (navtexModel)
        context->setContextProperty("NavtexModel", navtexModel);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create NavtexModel";
    if (observationModel)
        context->setContextProperty("ObservationModel", observationModel);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create ObservationModel";
    if (manualUpdates)
        manualUpdates->setQmlContext(context);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create ManualUpdates";
    if (routesEditModel) {
        context->setContextProperty("RoutesEditModel", routesEditModel);
        if (routesEditModel->hazardsModel())
            context->setContextProperty("RoutesHazardsModel", routesEditModel->hazardsModel());
        if (routesEditModel->eventModel())
            context->setContextProperty("RoutesEventModel", routesEditModel->eventModel());
    } else {
        ECS_LOG_ERROR(ERROR) << "Failed create RoutesEditModel";
    }
    if (markersModel)
        context->setContextProperty("MarkersModel", markersModel);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create MarkersModel";
    if (routesListModel) {
        context->setContextProperty("RoutesListModel", routesListModel);
        context->setContextProperty("RoutesEncsModel", routesListModel->getEncsModel());
    } else {
        ECS_LOG_ERROR(ERROR) << "Failed create RoutesListModel";
    }
    if (routeTransferModel)
        context->setContextProperty("RoutesTransferModel", routeTransferModel);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create RoutesTransferModel";
    if (routePrintModel)
        context->setContextProperty("PrintController", routePrintModel);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create RoutePrintModel";
    if (accessPointModel)
        context->setContextProperty("AccessPointModel", accessPointModel);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create AccessPointModel";
}

void Gui::postInitialize()
{
    // Before the other models: the network devices model of the shell comes after it.
    if (accessPointModel)
        accessPointModel->initialize();
    GuiBase::postInitialize();
    if (navtexModel)
        navtexModel->initialize();
    if (manualUpdates)
        manualUpdates->initialize();
    if (observationModel)
        observationModel->initialize(radarSensorSettingsModel, sensorsListModel);
    // The editor first: the list hands it the working copy of an interrupted edit, which the
    // store may announce at once.
    if (routesEditModel)
        routesEditModel->initialize();
    if (routesListModel)
        routesListModel->initialize();
    // After the route list, whose message strip shows the exchange's messages.
    if (routeTransferModel)
        routeTransferModel->initialize();
    if (routePrintModel)
        routePrintModel->initialize();
}

bool Gui::initializeWindow(QQmlApplicationEngine* engine)
{
    engine->load(QUrl(QStringLiteral("qrc:/Selka/MainWindow.qml")));
    auto const roots = engine->rootObjects();
    if (roots.isEmpty()) {
        ECS_LOG_ERROR(FATAL) << "Qml rootObjects is empty";
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(roots.first());
    if (window) {
        // Consoles often run without a window manager, which alone honours the full-screen
        // request: the window also takes the whole screen itself.
        if (QScreen* screen = window->screen())
            window->setGeometry(screen->geometry());
        window->showFullScreen();
    }
    if (shortcutsManager) {
        shortcutsManager->initialize(window);
        shortcutsManager->setEnabled(true);
    }
    m_windowLoaded = true;
    return true;
}

} // namespace velmora::ecs::gui
