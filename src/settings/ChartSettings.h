#pragma once
// Chart display settings of the operator in "chart.json": depth contours, portrayal, viewing
// date, own ship and target presentation, AIS filters and the fixed chart scale. Every change is
// applied at once to the chart scenes; the display presets are kept beside the settings.
// Loaded once, by the main window, when both chart scenes exist. GUI thread only.

#include "ChartPresets.h"
#include "ChartSceneUpdater.h"
#include "SettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace velmora::ecs::settings {

class ChartSettings : public SettingsStore {
    Q_OBJECT
public:
    // The JSON keys of chart.json.
    enum E_ChartSettings {
        SHALLOW_CONTOUR,
        SAFETY_CONTOUR,
        DEEP_CONTOUR,
        SAFETY_DEPTH,
        SAFETY_DEPTH_INITIALIZED,
        COLOR_MODE,
        SYMBOL_SIZE,
        PORTRAYAL_STYLE,
        SYMBOLIZED_BOUNDARIES,
        PAPER_CHART_SYMBOLS,
        DANGER_SYMBOL,
        SCAMIN,
        SCAMAX,
        FULL_LIGHT_LINES,
        CHART_OBJECTS_CURRENT_PRESET,
        CHART_OBJECTS_VIEW_TYPE,
        CHART_OBJECTS_START_VIEWING_DATE,
        CHART_OBJECTS_END_VIEWING_DATE,
        CHART_OBJECTS_VIEWING_DATE,
        SHALLOW_PATTERN,
        LAT_LON_GRID,
        EVENTS,
        DONT_USE_AIO_HATCHES,
        NATIONAL_LANGUAGE,
        DANGER_IN_SHALLOW_WATERS,
        SAFE_HAZARDS_SHOWN,
        SAFE_DEPTHS_SHOWN,
        USE_PERIODIC_ATTRIBUTES,
        HIGHLIGHT_DATE_DEPENDENT_OBJECTS,
        OWNSHIP_PAST_TRACK,
        OWNSHIP_PAST_TRACK_LENGTH,
        OWNSHIP_PAST_TRACK_TIME_LABELS,
        OWNSHIP_PAST_TRACK_TIME_LABELS_STEP,
        OWNSHIP_VELOCITY_VECTOR_OVER_GROUND,
        OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER,
        OWNSHIP_VELOCITY_VECTOR_LENGTH,
        OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP,
        OWNSHIP_PATH_PREDICTOR,
        OWNSHIP_TRUE_SCALE_OUTLINE,
        OWNSHIP_HDG_LINE,
        OWNSHIP_AUX_HDG_LINE,
        AIS_TRUE_SCALE_OUTLINE,
        AIS_MMSI_LABEL,
        AIS_PATH_PREDICTOR,
        AIS_DATA_LABEL,
        AIS_PAST_TRACK,
        AIS_PAST_TRACK_LENGTH,
        AIS_PAST_TRACK_INTERVAL,
        AIS_VELOCITY_VECTOR_OVER_GROUND,
        AIS_RELATIVE_VECTOR,
        AIS_VELOCITY_VECTOR_LENGTH,
        AIS_VELOCITY_VECTOR_TIME_MARK_STEP,
        AIS_FILTER_ENABLED,
        AIS_FILTER_VISIBILITY_BY_RANGE,
        AIS_FILTER_VISIBLE_RADIUS,
        AIS_SHOW_ACTIVATION_MARK,
        AIS_SHOW_DANGER_MARK,
        AIS_SHOW_SLEEPING_TARGETS,
        AIS_SHOW_ACTIVATED_TARGETS,
        AIS_SHOW_BASE_STATION,
        AIS_SHOW_SAR_AIR,
        AIS_SHOW_SART,
        AIS_SHOW_REAL_ATONS,
        AIS_SHOW_VIRT_ATONS,
        AIS_SHOW_SYNTHETIC_TARGETS,
        AIS_SHOW_A_CLASS_TARGETS,
        AIS_SHOW_B_CLASS_TARGETS,
        AIS_SHOW_ASM,
        AIS_SHOW_ASM_TidalWindow,
        AIS_SHOW_ASM_WaterLevel,
        AIS_SHOW_ASM_Current,
        AIS_SHOW_ASM_Wind,
        AIS_SHOW_ASM_SeaState,
        AIS_SHOW_ASM_Weather,
        AIS_SHOW_ASM_AirGap,
        AIS_SHOW_ASM_AreaNotice,
        AIS_SHOW_ASM_BerthingData,
        AIS_SHOW_ASM_Routing,
        AIS_SHOW_ASM_SignalStation,
        ARPA_PAST_TRACK,
        ARPA_PAST_TRACK_INTERVAL,
        ARPA_PAST_TRACK_LENGTH,
        ARPA_VELOCITY_VECTOR_OVER_GROUND,
        ARPA_RELATIVE_VECTOR,
        ARPA_VELOCITY_VECTOR_LENGTH,
        ARPA_VELOCITY_VECTOR_TIME_MARK_STEP,
        ARPA_ASSOCIATED_AS_AIS,
        FIX_CHART_SCALE,
        LENGTH
    };
    Q_ENUM(E_ChartSettings)

    // folder ends with a separator; sharedDataFolder holds the standard presets.
    ChartSettings(QString const& folder, QString const& sharedDataFolder, QObject* parent);
    ~ChartSettings() override;

    static QString keyName(E_ChartSettings key);

    Q_INVOKABLE QVariant getSetting(E_ChartSettings setting) const { return getValue(setting); }
    Q_INVOKABLE void setSetting(E_ChartSettings setting, QVariant value, bool save = true)
    {
        setValue(setting, std::move(value), save);
    }
    using SettingsStore::readThisSettingFromDefault;

    QString sharedDataFolder() const { return m_sharedDataFolder; }
    QStringList getStdPresetsList() const;
    Q_INVOKABLE QStringList getChartObjectsPresetsList() const;

    // Where the scene updates go; the default finds the scenes and the GUI shell through App.
    void setSceneAccess(ChartSceneUpdater::SceneAccess access);

    bool setDisplayGroupVisibility(QString const& key, bool visible) const;
    bool loadDisplayGroups(QString const& key, QJsonObject const& group) const;

public slots:
    bool saveChartObjectsPreset(QString name, QJsonDocument doc);
    bool readChartObjectsPreset(QString name, QJsonDocument& doc);
    bool removeChartObjectsPreset(QString preset_name);
    bool readChartObjectsPresets();
    bool savePreset(QString name);
    bool loadPreset(QString name);

    void onChartSettingChanged(E_ChartSettings key, QVariant value);

signals:
    void settingChanged(E_ChartSettings setting, QVariant value);
    void presetsListChanged();

protected:
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_ChartSettings>(key), value);
    }
    void beforeStore(int key, QVariant& value) override;
    bool afterLoad() override;

private:
    void readPresetsAgain();
    // The main scene's engine scene; a missing scene item is logged with sceneMissing when given.
    ISDKScene* presetScene(char const* guiMissing, char const* sceneMissing) const;

    QString m_sharedDataFolder;
    std::unique_ptr<ChartPresets> m_presets;
    std::unique_ptr<ChartSceneUpdater> m_updater;
};

} // namespace velmora::ecs::settings
