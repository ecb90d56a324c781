#pragma once
// The radar settings and diagnostics. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.
//
// This is its least form: it mirrors the radar module's settings maps, knows the current radar
// and switches the radar overlay of the main chart scene.

#include <velmora/radar/IRadarPlugin.h>

#include <QObject>
#include <QVariant>

namespace velmora::ecs::gui {

class RadarSensorSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRadarLayerOn READ isRadarLayerOn WRITE setIsRadarLayerOn NOTIFY isRadarLayerOnChanged)
    Q_PROPERTY(int currentRadarIndex READ currentRadarIndex NOTIFY currentRadarIndexChanged)
public:
    // The keys of radar parameters this form uses; a key's text in the settings maps is its name.
    enum E_RadarSettings {
        OverlayOn = 1002,
        RadarCurrentId = 1006,
        RadarAntennaPos_X = 1020,
        RadarAntennaPos_Y = 1021,
        DisplayedName = 1025,
        FilterGain = 1032,
        FilterRain = 1034,
        FilterSea = 1035,
        RangeUp = 1054,
        RangeDown = 1055,
    };
    Q_ENUM(E_RadarSettings)

    // The radar module's event that takes one changed setting.
    static int const kSettingToRadarEvent = 48;
    // The main scene's engine property that shows the radar overlay.
    static int const kRadarOverlayProperty = 61;

    explicit RadarSensorSettingsModel(QObject* parent = nullptr);

    // The settings of all radars, keyed by radar id (events 47 and 56).
    virtual void setSettingsMap(RadarSettingsMap const& map);
    // One radar information value (event 55).
    virtual void setInfo(RadarSettingMsg const& message);
    // One radar setting value (event 57).
    virtual void setRadarSetting(RadarSettingMsg const& message);

    bool isRadarLayerOn() const { return m_radarLayerOn; }
    // The id of the current radar, -1 when none.
    int currentRadarIndex() const { return m_currentRadarId; }
    // The stored value of `key` for radar `radarId` (-1: common to all radars); invalid when absent.
    QVariant getSetting(int radarId, int key) const;

public slots:
    // Switches the radar overlay of the main scene on or off and tells the radar module.
    void setIsRadarLayerOn(bool on);
    // Sends the value to the radar module, stores it and announces it.
    void setSetting(int radarId, int key, QVariant const& value);

signals:
    void isRadarLayerOnChanged(bool on);
    void currentRadarIndexChanged(int currentRadarIndex);
    // A radar setting was stored; radarId -1 for the settings common to all radars.
    void settingSaved(int radarId, int radarEn, QVariant value);

private:
    static QString keyName(int key);
    void setCurrentRadarId(int id);
    void showOverlayOnMainScene() const;

    RadarSettingsMap m_settings;
    int m_currentRadarId = -1;
    bool m_radarLayerOn = false;
};

} // namespace velmora::ecs::gui
