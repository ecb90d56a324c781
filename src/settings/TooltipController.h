/*
 * Declares the QObject that QML asks for tooltip texts. It pairs an Abbreviation enumeration of
 * keys and a map from key to translated text with an enabled property. That property follows the
 * ECS setting but can also be written from QML.
 */
#pragma once
// Tooltip texts of the buttons, indications and table headers, by abbreviation key, and the switch
// that turns tooltips on and off after the ECS setting SYSTEM_DISPLAY_TOOLTIPS.
// Published to QML as "TooltipControllerObj"; the type "TooltipController" in "Tooltips" 1.0
// names the keys.

#include <QMap>
#include <QObject>
#include <QString>

namespace velmora::ecs::gui {

// Holds no settings state of its own; it reaches the ECS store through App each time followSetting
// runs.
class TooltipController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    // Values are explicit and contiguous from 0, and getAbbrevStr uses LAST_ITEM as its upper
    // bound. A new key needs a number below LAST_ITEM, LAST_ITEM moved up, and an entry in the
    // constructor's text map; without the entry its lookup returns an empty text.
    enum Abbreviation {
        ACK = 0,
        AIS = 1,
        BEIDOU = 2,
        BRG = 3,
        CATEGORY = 4,
        CATZOC = 5,
        CCRP = 6,
        CENTER = 7,
        COG = 8,
        CPA = 9,
        C_UP = 10,
        DIST = 11,
        DPTH = 12,
        ENC = 13,
        EVENT = 14,
        GC = 15,
        GLONASS = 16,
        GNSS = 17,
        GPS = 18,
        GROUND_CH = 19,
        HDG = 20,
        HDOP = 21,
        H_UP = 22,
        ID = 23,
        IMO = 24,
        LAMBDA = 25,
        MENU = 26,
        MMSI = 27,
        M_ALERTS = 28,
        M_ENC = 29,
        M_HELP = 30,
        M_LOGBOOK = 31,
        M_MARKS = 32,
        M_OBJ = 33,
        M_ROUTES = 34,
        M_SETT = 35,
        M_SHUT = 36,
        M_WP = 37,
        N_UP = 38,
        OFFSET = 39,
        PAL_DAY = 40,
        PAL_DUSK = 41,
        PAL_NIGHT = 42,
        RADAR = 43,
        RADAR_INFO = 44,
        RL = 45,
        RM = 46,
        RMS = 47,
        ROT = 48,
        R_UP = 49,
        SCAMIN = 50,
        SOG = 51,
        STND_DISP = 52,
        TCPA = 53,
        TM = 54,
        UTC = 55,
        XTD_L = 56,
        XTD_R = 57,
        M_ANCHOR_WATCH = 58,
        TARGETS_TABLE = 59,
        MOB = 60,
        M_SAR = 61,
        STW = 62,
        WATER_LEVEL = 63,
        WATER_AREA = 64,
        POSITION = 65,
        BTN_INFO_OBJ = 66,
        BTN_CATZOC = 67,
        BTN_OPER_SETTINGS = 68,
        BTN_ONLY_MAP = 69,
        BTN_DR_SETTINGS = 70,
        BTN_ASN = 71,
        EXT_NETWORK = 72,
        ENC_IN_USE = 73,
        VECTOR_TRUE = 74,
        VECTOR_RELATIVE = 75,
        TIME_MARK = 76,
        VECTOR_LENGTH = 77,
        SAFE_DEPTH = 78,
        WATER_LEVEL_ELEV = 79,
        GC_LIGHTING = 80,
        PROH_AND_RAREAS_MONITORING = 81,
        SAFETY_COUNTUR = 82,
        NAV_HAZARD = 83,
        AIS_LAYER = 84,
        AIS_FILTER = 85,
        AIS_FILTER_CLASS_A = 86,
        AIS_FILTER_CLASS_B = 87,
        AIS_AUTOACTIVATION = 88,
        AIS_SLEEPENG_TARGETS = 89,
        AIS_ASM = 90,
        CPA_FILTER = 91,
        TCPA_FILTER = 92,
        M_NAVTEX = 93,
        ADD_INFO = 94,
        AIS_MESSAGE = 95,
        MASTER_BACKAP = 96,
        SAIL_MODE = 97,
        RENDEZVOUS_BUTTON = 98,
        WIND = 99,
        RADAR_MODE = 100,
        OBSERVATION = 101,
        FIX_CHART_SCALE = 102,
        OWNSHIP_CENTERED = 103,
        OWNSHIP_OFF_CENTERED = 104,
        RAIM = 105,
        ALTITUDE = 106,
        SOURCE = 107,
        LAT = 108,
        LON = 109,
        POSITION_ACCURACY = 110,
        RADAR_CONTROLS_RADAR_ACTIVITY = 111,
        RADAR_CONTROLS_CHART_VISIBILITY = 112,
        RADAR_CONTROLS_RANGE_RINGS_VISIBILITY = 113,
        UKC = 114,
        LAST_ITEM = 115
    };
    // Registers the names with the meta-object system so QML can pass keys by name.
    Q_ENUM(Abbreviation)

    explicit TooltipController(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    // Public and the property's WRITE method, so QML can override the flag until the next change
    // of the setting.
    void setEnabled(bool enabled);
    // The text of the key; empty outside 0 to 114.
    Q_INVOKABLE QString getAbbrevStr(int abb) const;

signals:
    // Emitted only when the flag changes value.
    void enabledChanged();

private:
    void followSetting();

    // False until the first followSetting call in the constructor reads the setting.
    bool m_enabled = false;
    // Keyed by Abbreviation and filled once by the constructor; no shown code writes it
    // afterwards.
    QMap<Abbreviation, QString> m_texts;
};

} // namespace velmora::ecs::gui
