// Implements each shortcut action as a short doRequest. It reaches its target through the App
// singleton or the GUI object, then emits a GUI signal, flips a flag or writes a setting. Helpers
// in the anonymous namespace do the lookups and return null when a link in the chain is absent, so
// each handler tests once and returns. The radar filter and command keys share two helpers that
// act on the radar selected in the radar settings model. Labels go through QObject::tr, so they
// come out translated.
#define ECS_LOG_TAG "ShortcutsManager"
#include "ShortcutHandlers.h"

#include "GuiBase.h"
#include "VLMWindow.h"

#include "alerts/AlertModel.h"
#include "alerts/SARModel.h"
#include "logbook/EventModel.h"
#include "logbook/LogbookModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"

#include "core/App.h"
#include "radar/AppModeManager.h"
#include "radar/RadarModeManager.h"
#include "settings/ChartAccess.h"
#include "core/Log.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QObject>

#include <algorithm>
#include <vector>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using settings::ChartSettings;
using settings::EcsSettings;

// The request to the host to end the application.
constexpr int kExitRequestEvent = 43;

// Returns the GUI object from appGui(); the window, widget and radar helpers below all start from
// it.
GuiBase* shell()
{
    return appGui();
}

// Returns the settings owner held by the App singleton; callers test it for null before they use
// it.
settings::Settings* settingsOwner()
{
    return App::GetInstance()->GetSettings();
}

// Returns the ECS settings, or null when the application has no settings owner.
EcsSettings* ecsSettings()
{
    auto* owner = settingsOwner();
    return owner ? owner->ecsSettings() : nullptr;
}

// Returns window 0 of the GUI cast to VLMWindow. It is null when there is no GUI or that window is
// of another type, and callers then do nothing.
VLMWindow* mainWindow()
{
    auto* gui = shell();
    return gui ? qobject_cast<VLMWindow*>(gui->getWindow(0)) : nullptr;
}

// Emits the GUI's openWidget signal with the widget name converted from Latin-1; without a GUI
// nothing is emitted.
void openWidget(char const* widget)
{
    if (auto* gui = shell())
        emit gui->openWidget(QString::fromLatin1(widget));
}

// Writes the display palette setting; the day, dusk and night handlers pass 0, 1 and 2.
void setPalette(int palette)
{
    if (auto* ecs = ecsSettings())
        ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, palette, true);
}

// Returns the radar settings model owned by the GUI, or null without a GUI.
RadarSensorSettingsModel* radarSettings()
{
    auto* gui = shell();
    return gui ? gui->radarSensorSettingsModel : nullptr;
}

// One step of a radar filter of the current radar, within 0 to 100; nothing without a radar.
void stepRadarFilter(RadarSensorSettingsModel::E_RadarSettings key, int step)
{
    constexpr int kFilterMin = 0;
    constexpr int kFilterMax = 100;
    auto* radar = radarSettings();
    // A negative index means that no radar is selected.
    if (!radar || radar->currentRadarIndex() < 0)
        return;
    int const radarId = radar->currentRadarIndex();
    // For a setting with no value, toInt yields 0, so that filter starts stepping from 0.
    int const value = radar->getSetting(radarId, key).toInt();
    // The bound is tested on the current value, not on the result. With a step of 1, 100 stays at
    // 100 and 99 becomes 100; with a step of -1, 0 stays at 0 and 1 becomes 0.
    if ((step > 0 && value >= kFilterMax) || (step < 0 && value <= kFilterMin))
        return;
    radar->setSetting(radarId, key, value + step);
}

// A command to the current radar, sent without a value; nothing without a radar.
void sendRadarCommand(RadarSensorSettingsModel::E_RadarSettings key)
{
    auto* radar = radarSettings();
    if (radar && radar->currentRadarIndex() >= 0)
        radar->setSetting(radar->currentRadarIndex(), key, QVariant());
}

} // namespace

QString OpenHelpHandler::getDescription() const { return QObject::tr("Help"); }
void OpenHelpHandler::doRequest() const
{
    ECS_LOG(TRACE) << "OpenHelp";
    // Opens the widget named Help through the GUI signal.
    openWidget("Help");
}

QString OpenSettingsHandler::getDescription() const { return QObject::tr("Settings"); }
void OpenSettingsHandler::doRequest() const
{
    ECS_LOG(TRACE) << "OpenSettings";
    openWidget("Settings");
}

QString OpenMainMenuHandler::getDescription() const { return QObject::tr("Main Menu"); }
void OpenMainMenuHandler::doRequest() const
{
    ECS_LOG(TRACE) << "OpenMainMenu";
    // Uses the GUI's own openMenu signal rather than openWidget.
    if (auto* gui = shell())
        emit gui->openMenu();
}

QString OpenTargetTableHandler::getDescription() const { return QObject::tr("Targets Table"); }
void OpenTargetTableHandler::doRequest() const
{
    ECS_LOG(TRACE) << "OpenTargetTable";
    // The target table is opened under the widget name TargetsTableWidget.
    openWidget("TargetsTableWidget");
}

QString OpenRoutesHandler::getDescription() const { return QObject::tr("Routes"); }
void OpenRoutesHandler::doRequest() const
{
    ECS_LOG(TRACE) << "OpenRoutesHandler";
    openWidget("Routes");
}

QString AheadHandler::getDescription() const { return QObject::tr("Ahead"); }
void AheadHandler::doRequest() const
{
    ECS_LOG(TRACE) << "Ahead";
    auto* ownShip = App::GetInstance()->GetOwnShip();
    // Both the own ship and a GUI must exist before the scene is touched.
    if (!ownShip || !shell())
        return;
    // Centres the scene named main on the own ship's current position; nothing happens when
    // getSDKScene returns no such scene.
    if (ISDKScene* scene = getSDKScene(QStringLiteral("main")))
        scene->setCenter(ownShip->position());
}

QString SwitchChartOrientationHandler::getDescription() const { return QObject::tr("Chart Orientation"); }
void SwitchChartOrientationHandler::doRequest() const
{
    ECS_LOG(TRACE) << "SwitchChartOrientation";
    if (auto* window = mainWindow())
        window->checkoutChartOrientation();
}

QString ZoomInHandler::getDescription() const { return QObject::tr("Zoom In"); }
void ZoomInHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ZoomIn";
    // Zooming in is sent as a decrease of the main scene's scale; ZoomOut below sends the
    // increase.
    if (auto* window = mainWindow())
        emit window->decreaseSceneScale(QStringLiteral("main"));
}

QString ZoomOutHandler::getDescription() const { return QObject::tr("Zoom Out"); }
void ZoomOutHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ZoomOut";
    if (auto* window = mainWindow())
        emit window->increaseSceneScale(QStringLiteral("main"));
}

QString FixScaleHandler::getDescription() const { return QObject::tr("Fix Scale"); }
void FixScaleHandler::doRequest() const
{
    ECS_LOG(TRACE) << "FixScale";
    auto* owner = settingsOwner();
    auto* window = mainWindow();
    if (!owner || !owner->chartSettings() || !window)
        return;
    double const fixedScale = owner->chartSettings()->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble();
    window->setChartFixScaleEnabled(fixedScale == 0.0);
}

QString StandardDisplayHandler::getDescription() const { return QObject::tr("Standard Display"); }
void StandardDisplayHandler::doRequest() const
{
    ECS_LOG(TRACE) << "StandardDisplay";
    if (auto* gui = shell())
        gui->setSTDDisplayEnabled(!gui->getSTDDisplayEnabled());
}

QString DayPaletteHandler::getDescription() const { return QObject::tr("Day Palette"); }
void DayPaletteHandler::doRequest() const
{
    ECS_LOG(TRACE) << "DayPalette";
    setPalette(0);
}

QString DuskPaletteHandler::getDescription() const { return QObject::tr("Dusk Palette"); }
void DuskPaletteHandler::doRequest() const
{
    ECS_LOG(TRACE) << "DuskPalette";
    setPalette(1);
}

QString NightPaletteHandler::getDescription() const { return QObject::tr("Night Palette"); }
void NightPaletteHandler::doRequest() const
{
    ECS_LOG(TRACE) << "NightPalette";
    setPalette(2);
}

QString RangeRingsHandler::getDescription() const { return QObject::tr("RC On/Off"); }
void RangeRingsHandler::doRequest() const
{
    ECS_LOG(TRACE) << "RangeRings";
    auto* modes = App::GetInstance()->GetAppModeManager();
    // Range rings change only in radar application mode; in any other mode the key does nothing.
    if (!modes || modes->mode() != AppModeManager::Radar)
        return;
    if (RadarModeManager* radar = modes->radarMode())
        radar->setIsRRVisible(!radar->isRRVisible());
}

QString ActivateMobHandler::getDescription() const { return QObject::tr("POB"); }
void ActivateMobHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ActivateMob";
    GuiBase* gui = appGui();
    SARModel* sar = gui ? gui->sarModel : nullptr;
    // An already active POB is left alone, so repeated presses start nothing new.
    if (!sar || sar->isMOBActive())
        return;
    // Without a valid own-ship position, the user gets an info dialog instead of a POB.
    if (sar->isOwnShipPositionValid())
        sar->activateMOB();
    else
        emit gui->showInfoDialog(QObject::tr("Position of the vessel is required to activate POB"));
}

QString AckAlertHandler::getDescription() const { return QObject::tr("Alert acknowledge"); }

void AckAlertTourHandler::doRequest() const
{
    ECS_LOG(TRACE) << "AckAlert";
    auto* gui = shell();
    if (gui && gui->alertModel)
        gui->alertModel->acknoledgeMostDangerous();
}

QString SilenceAlertsHandler::getDescription() const { return QObject::tr("Silence Alerts"); }
void SilenceAlertsHandler::doRequest() const
{
    ECS_LOG(TRACE) << "SilenceAlertsHandler";
    auto* gui = shell();
    if (gui && gui->alertModel)
        gui->alertModel->muteAll();
}

QString AddEventMarkHandler::getDescription() const { return QObject::tr("Event Marker"); }
void AddEventMarkHandler::doRequest() const
{
    ECS_LOG(TRACE) << "AddEventMark";
    auto* gui = shell();
    LogbookModel* logbook = gui ? gui->logbookModel : nullptr;
    // qobject_cast yields null both for a null model and for a model of another type, and both
    // cases end in the error log.
    if (auto* events = qobject_cast<EventModel*>(logbook ? logbook->logbookEventModel() : nullptr))
        events->addEventMark();
    else
        ECS_LOG_ERROR(ERROR) << "AddEventMark: the event marks of the logbook are missing";
}

QString ServiceHandler::getDescription() const { return QObject::tr("Service mode"); }
void ServiceHandler::doRequest() const
{
    ECS_LOG(TRACE) << "Service";
    auto* gui = shell();
    if (!gui)
        return;
    // Without admin privileges the key only opens the password dialog. The exit request is sent
    // only by a later press, made after privileges are granted.
    if (!gui->isAdminPrivilegesEnabled()) {
        emit gui->openWidget(QStringLiteral("adminPassDialog"));
        return;
    }
    // Sends the exit request with a payload of 0 and an empty identity; without a dispatcher
    // nothing is sent.
    if (auto dispatcher = App::GetInstance()->getEventDispatcher())
        dispatcher->send(kExitRequestEvent, std::any(0), event_dispatch::EventIdentity::empty());
}

QString AdminPrivelegesHandler::getDescription() const { return QObject::tr("Service privileges"); }
void AdminPrivelegesHandler::doRequest() const
{
    ECS_LOG(TRACE) << "AdminPriveleges";
    auto* gui = shell();
    if (!gui)
        return;
    // Dropping privileges needs no password, while gaining them always goes through the dialog.
    if (gui->isAdminPrivilegesEnabled())
        gui->setIsAdminPrivilegesEnabled(false);
    else
        emit gui->openWidget(QStringLiteral("adminPassDialog"));
}

void AdminPrivelegesTourHandler::doRequest() const
{
    // Logs only; the privilege state is not changed.
    ECS_LOG(TRACE) << "AdminPriveleges";
}

QString ResetUiConfigHandler::getDescription() const { return QObject::tr("Reset GUI"); }
void ResetUiConfigHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ResetUiConfig";
    auto* owner = settingsOwner();
    if (!owner)
        return;
    // Deletes the graphic configuration, then sets the overview widget width to 150, but only when
    // ECS settings exist.
    owner->deleteGraphicConfig();
    if (auto* ecs = owner->ecsSettings())
        ecs->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, 150, true);
}

QString ResetAppConfigHandler::getDescription() const { return QObject::tr("Reset App Config"); }
// Always true, so this reset never shows in the settings table.
bool ResetAppConfigHandler::isHide() const { return true; }
void ResetAppConfigHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ResetAppConfig";
    if (auto* owner = settingsOwner())
        owner->deleteDefaultAppConfig();
}

QString EnableArpaHandler::getDescription() const { return QObject::tr("ARPA on/off"); }
void EnableArpaHandler::doRequest() const
{
    ECS_LOG(TRACE) << "EnableArpa";
    auto* gui = shell();
    SensorsListModel* const list = gui ? gui->sensorsListModel : nullptr;
    if (!list)
        return;
    // A copy: switching re-reads nothing, but a refused switch reads the list again.
    std::vector<velmora::sensors::SensorConfig> const sensors = list->getSensors();
    auto const isArpa = [](velmora::sensors::SensorConfig const& sensor) {
        return sensor.type == velmora::sensors::SensorType::ARPA;
    };
    // The last ARPA sensor of priority 0 tells whether the ARPA is on.
    auto const decider = std::find_if(sensors.rbegin(), sensors.rend(), [&](auto const& sensor) {
        return isArpa(sensor) && sensor.priority == 0;
    });
    // With no ARPA sensor of priority 0 there is nothing to decide, and no sensor changes.
    if (decider == sensors.rend())
        return;
    // The new state is the opposite of the deciding sensor's state.
    bool const on = !decider->active;
    for (std::size_t row = 0; row < sensors.size(); ++row) {
        // Switching on touches only the priority-0 ARPA rows, while switching off touches every
        // ARPA row. For example, with [ARPA p0 off, GPS, ARPA p1 on] the decider is row 0 and on
        // is true, so only row 0 is activated. Had row 0 been on, rows 0 and 2 would both be
        // switched off.
        if (isArpa(sensors[row]) && (!on || sensors[row].priority == 0))
            list->setSensorActive(int(row), on);
    }
}

QString ArpaOverlayHandler::getDescription() const { return QObject::tr("Radar Overlay On/Off"); }
void ArpaOverlayHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaOverlay";
    // Flips the radar layer; this needs only the settings model, not a selected radar.
    if (auto* radar = radarSettings())
        radar->setIsRadarLayerOn(!radar->isRadarLayerOn());
}

QString ArpaGainInHandler::getDescription() const { return QObject::tr("Radar Gain In"); }
void ArpaGainInHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaGainIn";
    // Gain, rain and sea filters each step by one on the selected radar, inside 0 to 100.
    stepRadarFilter(RadarSensorSettingsModel::FilterGain, 1);
}

QString ArpaGainOutHandler::getDescription() const { return QObject::tr("Radar Gain Out"); }
void ArpaGainOutHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaGainOut";
    stepRadarFilter(RadarSensorSettingsModel::FilterGain, -1);
}

QString ArpaClutterInHandler::getDescription() const { return QObject::tr("Radar Clutter In"); }
void ArpaClutterInHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaClutterIn";
    // The clutter keys step the FilterRain setting.
    stepRadarFilter(RadarSensorSettingsModel::FilterRain, 1);
}

QString ArpaClutterOutHandler::getDescription() const { return QObject::tr("Radar Clutter Out"); }
void ArpaClutterOutHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaClutterOut";
    stepRadarFilter(RadarSensorSettingsModel::FilterRain, -1);
}

QString ArpaSeaInHandler::getDescription() const { return QObject::tr("Radar Sea In"); }
void ArpaSeaInHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaSeaIn";
    stepRadarFilter(RadarSensorSettingsModel::FilterSea, 1);
}

QString ArpaSeaOutHandler::getDescription() const { return QObject::tr("Radar Sea Out"); }
void ArpaSeaOutHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaSeaOut";
    stepRadarFilter(RadarSensorSettingsModel::FilterSea, -1);
}

QString ArpaRangeUpHandler::getDescription() const { return QObject::tr("Radar Range Up"); }
void ArpaRangeUpHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaRangeUp";
    // Range keys send commands rather than values, so the model gets the key with an empty value.
    sendRadarCommand(RadarSensorSettingsModel::RangeUp);
}

QString ArpaRangeDownHandler::getDescription() const { return QObject::tr("Radar Range Down"); }
void ArpaRangeDownHandler::doRequest() const
{
    ECS_LOG(TRACE) << "ArpaRangeDown";
    sendRadarCommand(RadarSensorSettingsModel::RangeDown);
}

} // namespace velmora::ecs::gui
