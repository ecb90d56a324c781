/*
 * Supplies tooltip texts by abbreviation key and keeps the enabled flag in step with the ECS
 * setting SYSTEM_DISPLAY_TOOLTIPS. The constructor reads the setting once, subscribes to the ECS
 * store's settingChanged, and fills the text map. Afterwards followSetting re-reads the setting on
 * each change of that key, and setEnabled emits enabledChanged only when the flag actually flips.
 * getAbbrevStr is a bounds-checked lookup into the map.
 */
#include "TooltipController.h"

#include "core/App.h"
#include "EcsSettings.h"
#include "Settings.h"

namespace velmora::ecs::gui {

namespace {

// Walks from App to Settings to its ECS store, and returns null when either step is not there, so
// every caller must handle a missing store.
settings::EcsSettings* ecsSettings()
{
    settings::Settings* settings = App::GetInstance() ? App::GetInstance()->GetSettings() : nullptr;
    return settings ? settings->ecsSettings() : nullptr;
}

} // namespace

TooltipController::TooltipController(QObject* parent) : QObject(parent)
{
    // Read before connecting, so the flag starts at the stored value rather than at the false
    // default.
    followSetting();
    // When the store does not exist yet, no connection is made: the flag keeps the value from the
    // first read (false) and does not follow later changes of the setting.
    if (settings::EcsSettings* ecs = ecsSettings()) {
        // Passing this as the context object disconnects the lambda when the controller is
        // destroyed; changes of every other ECS key are filtered out inside it.
        connect(ecs, &settings::EcsSettings::settingChanged, this,
                [this](settings::EcsSettings::E_EcsSettings key, QVariant const&) {
                    if (key == settings::EcsSettings::SYSTEM_DISPLAY_TOOLTIPS)
                        followSetting();
                });
    }
    // tr() runs here only once, so the texts are in the language whose translator is installed
    // when the controller is built; a translator installed later does not change them.
    m_texts = {
        {ACK, tr("Acknowledge")},
        {AIS, tr("AIS")},
        {BEIDOU, tr("Satellite system BeiDou")},
        {BRG, tr("Bearing")},
        {CATEGORY, tr("Category")},
        {CATZOC, tr("Accuracy")},
        {CCRP, tr("CCRP")},
        {CENTER, tr("Move chart in vessel position")},
        {COG, tr("Course over ground")},
        {CPA, tr("Closest point of approach")},
        {C_UP, tr("CRS STAB")},
        {DIST, tr("Distance")},
        {DPTH, tr("Depth")},
        {ENC, tr("Electronic navigational chart")},
        {EVENT, tr("Event")},
        {GC, tr("Great circle")},
        {GLONASS, tr("GLONASS")},
        {GNSS, tr("GNSS")},
        {GPS, tr("GPS")},
        {GROUND_CH, tr("Grounding Check")},
        {HDG, tr("Heading")},
        {HDOP, tr("Horizontal dilution of position")},
        {H_UP, tr("Course")},
        {ID, tr("Identification")},
        {IMO, tr("International Maritime organization")},
        {LAMBDA, tr("Time zone offset")},
        {MENU, tr("Application main menu")},
        {MMSI, tr("Maritime Mobile Service Identity")},
        {M_ALERTS, tr("Alerts log")},
        {M_ENC, tr("Charts collection")},
        {M_HELP, tr("Users manual")},
        {M_LOGBOOK, tr("Logbook")},
        {M_MARKS, tr("Markers")},
        {M_OBJ, tr("User objects")},
        {M_ROUTES, tr("Routes")},
        {M_SETT, tr("Settings")},
        {M_SHUT, tr("Off | Reboot")},
        {M_WP, tr("Gage house")},
        {N_UP, tr("North")},
        {OFFSET, tr("Offset")},
        {PAL_DAY, tr("Palette: day")},
        {PAL_DUSK, tr("Palette: dusk")},
        {PAL_NIGHT, tr("Palette: night")},
        {RADAR, tr("Radar")},
        {RADAR_INFO, tr("Radar information")},
        {RL, tr("Rhumb Line")},
        {RM, tr("Relative motion")},
        {RMS, tr("Root mean square")},
        {ROT, tr("Speed of rotation")},
        {R_UP, tr("Route leg")},
        {SCAMIN, tr("SCAMIN")},
        {SOG, tr("Speed over ground")},
        {STND_DISP, tr("Set Standard display")},
        {TCPA, tr("Time to closest point of approach")},
        {TM, tr("True motion")},
        {UTC, tr("Coordinated Universal Time")},
        {XTD_L, tr("Port")},
        {XTD_R, tr("Starboard")},
        {M_ANCHOR_WATCH, tr("Anchor watch")},
        {TARGETS_TABLE, tr("Targets table")},
        {MOB, tr("Person overboard")},
        {M_SAR, tr("Search and rescue")},
        {STW, tr("Speed through water")},
        {WATER_LEVEL, tr("Waterlevel")},
        {WATER_AREA, tr("Water area")},
        {POSITION, tr("Position")},
        {BTN_INFO_OBJ, tr("Information objects")},
        {BTN_CATZOC, tr("CATZOC")},
        {BTN_OPER_SETTINGS, tr("Operational settings")},
        {BTN_ONLY_MAP, tr("Only map")},
        {BTN_DR_SETTINGS, tr("DR/Manual input settings")},
        {BTN_ASN, tr("AIS Area Notice")},
        {EXT_NETWORK, tr("Uncontrolled connection")},
        {ENC_IN_USE, tr("ENC in use")},
        {VECTOR_TRUE, tr("Ownship true vector")},
        {VECTOR_RELATIVE, tr("Ownship relative vector")},
        {TIME_MARK, tr("Vector time mark step")},
        {VECTOR_LENGTH, tr("Vector length")},
        {SAFE_DEPTH, tr("Safety depth")},
        {WATER_LEVEL_ELEV, tr("Water level elevation")},
        {GC_LIGHTING, tr("Navigation hazards highlight")},
        {PROH_AND_RAREAS_MONITORING, tr("Prohibited areas monitoring")},
        {SAFETY_COUNTUR, tr("Safety contour")},
        {NAV_HAZARD, tr("Navigational hazards")},
        {AIS_LAYER, tr("AIS layer")},
        {AIS_FILTER, tr("AIS filter")},
        {AIS_FILTER_CLASS_A, tr("AIS filter class A")},
        {AIS_FILTER_CLASS_B, tr("AIS filter class B")},
        {AIS_AUTOACTIVATION, tr("AIS auto activation")},
        {AIS_SLEEPENG_TARGETS, tr("AIS sleeping targets")},
        {AIS_ASM, tr("Application-Specific Messages")},
        {CPA_FILTER, tr("CPA filter")},
        {TCPA_FILTER, tr("TCPA filter")},
        {M_NAVTEX, tr("NAVTEX")},
        {ADD_INFO, tr("Add. info")},
        {AIS_MESSAGE, tr("AIS message")},
        {MASTER_BACKAP, tr("Master/Backup")},
        {SAIL_MODE, tr("River/Sea mode")},
        {RENDEZVOUS_BUTTON, tr("The rendezvous point is calculated")},
        {WIND, tr("Wind")},
        {RADAR_MODE, tr("Radar mode")},
        {OBSERVATION, tr("Manual observation")},
        {FIX_CHART_SCALE, tr("Fix chart scale")},
        {OWNSHIP_CENTERED, tr("Centered")},
        {OWNSHIP_OFF_CENTERED, tr("Off-Centered")},
        {RAIM, tr("Receiver autonomous integrity monitoring")},
        {ALTITUDE, tr("Altitude")},
        {SOURCE, tr("Source")},
        {LAT, tr("Latitude")},
        {LON, tr("Longitude")},
        {POSITION_ACCURACY, tr("Position accuracy")},
        {RADAR_CONTROLS_RADAR_ACTIVITY, tr("Radar transmission")},
        {RADAR_CONTROLS_CHART_VISIBILITY, tr("Chart visibility")},
        {RADAR_CONTROLS_RANGE_RINGS_VISIBILITY, tr("Range rings visibility")},
        {UKC, tr("Under keel clearance")},
    };
}

void TooltipController::followSetting()
{
    settings::EcsSettings* ecs = ecsSettings();
    // An absent store gives false, and so does a key without a value, since an invalid QVariant
    // converts to false.
    setEnabled(ecs && ecs->getSetting(settings::EcsSettings::SYSTEM_DISPLAY_TOOLTIPS).toBool());
}

void TooltipController::setEnabled(bool enabled)
{
    // Equal values return early, so repeated setting changes or QML writes of the same value emit
    // nothing.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

QString TooltipController::getAbbrevStr(int abb) const
{
    // Rejects negative numbers and anything from LAST_ITEM up before the cast, so no out-of-range
    // integer becomes an Abbreviation.
    if (abb < 0 || abb >= LAST_ITEM)
        return QString();
    // QMap::value returns an empty QString for a key without an entry. For example, 9 yields the
    // translated text for CPA, "Closest point of approach".
    return m_texts.value(static_cast<Abbreviation>(abb));
}

} // namespace velmora::ecs::gui
