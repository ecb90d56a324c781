#pragma once
// The system status indications. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.
// The AIS display filters follow the chart and targets settings; the alarm sound state follows
// the alert manager whenever an alert event arrives. The states that limit how far the display
// can be trusted (no ENC, outdated cell, time-conditional display, layers switched off, settings
// never initialised) are also raised as permanent operator messages, keyed by the constants below.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace velmora::ecs::settings {
class Settings;
}

namespace velmora::ecs::gui {

class RadarSensorSettingsModel;

class SystemStatusModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAlertsSilenced READ isAlertsSilenced WRITE setIsAlertsSilenced NOTIFY isAlertsSilencedChanged)
    Q_PROPERTY(bool filterAisClassA READ filterAisClassA WRITE setFilterAisClassA NOTIFY filterAisClassAChanged)
    Q_PROPERTY(bool filterAisClassB READ filterAisClassB WRITE setFilterAisClassB NOTIFY filterAisClassBChanged)
    Q_PROPERTY(bool filterAtons READ filterAtons WRITE setFilterAtons NOTIFY filterAtonsChanged)
    Q_PROPERTY(bool isAisAutoActivationEnabled READ isAisAutoActivationEnabled WRITE setIsAisAutoActivationEnabled
                   NOTIFY isAisAutoActivationEnabledChanged)
    Q_PROPERTY(bool isAisShowSleepingTargetsEnabled READ isAisShowSleepingTargetsEnabled
                   WRITE setIsAisShowSleepingTargetsEnabled NOTIFY isAisShowSleepingTargetsEnabledChanged)
    Q_PROPERTY(bool isAisASMFullShow READ isAisASMFullShow WRITE setIsAisASMFullShow NOTIFY isAisASMFullShowChanged)
    Q_PROPERTY(bool isAisFilterEnabled READ isAisFilterEnabled WRITE setIsAisFilterEnabled NOTIFY isAisFilterEnabledChanged)
    Q_PROPERTY(double filterAisCPA READ filterAisCPA WRITE setFilterAisCPA NOTIFY filterAisCPAChanged)
    Q_PROPERTY(double filterAisTCPA READ filterAisTCPA WRITE setFilterAisTCPA NOTIFY filterAisTCPAChanged)
    Q_PROPERTY(bool isFilterCPAEnabled READ isFilterCPAEnabled WRITE setIsFilterCPAEnabled NOTIFY isFilterCPAEnabledChanged)
    Q_PROPERTY(bool isFilterTCPAEnabled READ isFilterTCPAEnabled WRITE setIsFilterTCPAEnabled
                   NOTIFY isFilterTCPAEnabledChanged)
    Q_PROPERTY(bool isENCTimeConditional READ isENCTimeConditional WRITE setIsENCTimeConditional
                   NOTIFY isENCTimeConditionalChanged)
    Q_PROPERTY(bool isMaster READ isMaster WRITE setIsMaster NOTIFY isMasterChanged)
    // [anchor watch on, heading valid]
    Q_PROPERTY(QVariantList isAnchorWatchEnabled READ isAnchorWatchEnabled WRITE setIsAnchorWatchEnabled
                   NOTIFY isAnchorWatchEnabledChanged)
    // What the status widget shows of the target display: AIS on (targets AIS_SHOW) and the AIS
    // vector (0 not shown, 1 true, 2 relative), its length and its time-mark step (chart keys).
    Q_PROPERTY(bool isAisEnabled READ isAisEnabled NOTIFY isAisEnabledChanged)
    Q_PROPERTY(int targetVectorType READ targetVectorType NOTIFY targetVectorChanged)
    Q_PROPERTY(int targetVectorLength READ targetVectorLength NOTIFY targetVectorChanged)
    Q_PROPERTY(int targetVectorStep READ targetVectorStep NOTIFY targetVectorChanged)
    // The chart status at the main scene's centre, from the scene-information runs.
    Q_PROPERTY(QString overScaledInfo READ overScaledInfo NOTIFY overScaledInfoChanged)
    Q_PROPERTY(QString isBetterScaleAvailableInfo READ isBetterScaleAvailableInfo NOTIFY isBetterScaleAvailableInfoChanged)
    Q_PROPERTY(QString encInUse READ encInUse NOTIFY encInUseChanged)
    Q_PROPERTY(bool isEncUnderOwnshipOfficial READ isEncUnderOwnshipOfficial NOTIFY isEncUnderOwnshipOfficialChanged)
    Q_PROPERTY(bool isScreenLatAbove85 READ isScreenLatAbove85 NOTIFY isScreenLatAbove85Changed)
    Q_PROPERTY(QString sse27EncName READ sse27EncName NOTIFY sse27EncNameChanged)
public:
    // The permanent operator messages this model owns.
    static constexpr char kNoEncMessage[] = "LookPaperChart";
    static constexpr char kLatAbove85Message[] = "latAbove85";
    static constexpr char kSse27Message[] = "SSE_27";
    static constexpr char kTimeConditionalMessage[] = "TimeConditional";
    static constexpr char kWaterLevelMessage[] = "wllInitialize";
    static constexpr char kVesselMessage[] = "vesselInitialize";
    static constexpr char kSafetyDepthMessage[] = "safetyInitialize";
    static constexpr char kAisLayerMessage[] = "AISLayer";
    static constexpr char kArpaLayerMessage[] = "ARPALayer";
    static constexpr char kUserChartLayerMessage[] = "UserChartLayer";
    static constexpr char kRadarLayerMessage[] = "RadarLayer";

    explicit SystemStatusModel(QObject* parent = nullptr);

    // Reads the initial values from the application's settings and follows their changes; false
    // without a settings owner. The radar overlay switch is followed when a radar settings model
    // is given (the shell's, without arguments). Called once.
    bool initialize();
    bool initialize(settings::Settings* settings, RadarSensorSettingsModel* radar = nullptr);

    // Whether the chart display shows another day than today (the chart objects' view type and
    // dates); evaluated, not stored.
    bool isEncsTimeConditional(QDate const& today = QDate::currentDate()) const;

    // The start-up checks: each shows its permanent message while its condition holds and
    // withdraws it otherwise.
    void checkWlInitialized();
    void checkSafetyDepth();
    void checkOwnshipInitialized();
    void checkLayers();

    // The alerts changed (event 11).
    virtual void alertsChanged();

    bool isAlertsSilenced() const { return m_isAlertsSilenced; }
    bool filterAisClassA() const { return m_filterAisClassA; }
    bool filterAisClassB() const { return m_filterAisClassB; }
    bool filterAtons() const { return m_filterAtons; }
    bool isAisAutoActivationEnabled() const { return m_isAisAutoActivationEnabled; }
    bool isAisShowSleepingTargetsEnabled() const { return m_isAisShowSleepingTargetsEnabled; }
    bool isAisASMFullShow() const { return m_isAisASMFullShow; }
    bool isAisFilterEnabled() const { return m_isAisFilterEnabled; }
    double filterAisCPA() const { return m_filterAisCPA; }
    double filterAisTCPA() const { return m_filterAisTCPA; }
    bool isFilterCPAEnabled() const { return m_isFilterCPAEnabled; }
    bool isFilterTCPAEnabled() const { return m_isFilterTCPAEnabled; }
    bool isENCTimeConditional() const { return m_isENCTimeConditional; }
    bool isMaster() const { return m_isMaster; }
    QVariantList isAnchorWatchEnabled() const { return m_anchorWatch; }
    bool isAisEnabled() const { return m_isAisEnabled; }
    int targetVectorType() const { return m_targetVector.type; }
    int targetVectorLength() const { return m_targetVector.length; }
    int targetVectorStep() const { return m_targetVector.step; }
    QString overScaledInfo() const { return m_overScaledInfo; }
    QString isBetterScaleAvailableInfo() const { return m_betterScaleInfo; }
    QString encInUse() const { return m_encInUse.value_or(QString()); }
    bool isEncUnderOwnshipOfficial() const { return m_isEncUnderOwnshipOfficial; }
    bool isScreenLatAbove85() const { return m_isScreenLatAbove85; }
    QString sse27EncName() const { return m_sse27EncName; }

public slots:
    void setIsAlertsSilenced(bool silenced);
    void setFilterAisClassA(bool shown);
    void setFilterAisClassB(bool shown);
    void setFilterAtons(bool shown);
    void setIsAisAutoActivationEnabled(bool enabled);
    void setIsAisShowSleepingTargetsEnabled(bool enabled);
    void setIsAisASMFullShow(bool shown);
    void setIsAisFilterEnabled(bool enabled);
    void setFilterAisCPA(double cpa);
    void setFilterAisTCPA(double tcpaSeconds);
    void setIsFilterCPAEnabled(bool enabled);
    void setIsFilterTCPAEnabled(bool enabled);
    void setIsENCTimeConditional(bool conditional);
    void setIsMaster(bool master);
    void setIsAnchorWatchEnabled(QVariantList const& watch);

    // Own ship's anchor watch and heading (connected by the composition root): a heading change
    // refreshes the heading entry only while the watch is on.
    void onAnchorWatchEnabledChanged(bool enabled, bool headingValid);
    void onHeadingChanged(double heading);

    // Chart status setters (GUI thread). The ones behind a permanent operator message ask for it
    // or withdraw it on a change.
    void setOverScaleInfo(bool overscaled, double ratio);
    void setBetterScaleInfo(bool available, QString const& cellName, int scale);
    void setEncInUse(QString const& cellName);
    void setIsEncUnderOwnshipOfficial(bool official);
    void setIsScreenLatAbove85(bool above);
    void setSse27EncName(QString const& cellName);

signals:
    void isAlertsSilencedChanged(bool isAlertsSilenced);
    void filterAisClassAChanged(bool filterAisClassA);
    void filterAisClassBChanged(bool filterAisClassB);
    void filterAtonsChanged(bool filterAtons);
    void isAisAutoActivationEnabledChanged();
    void isAisShowSleepingTargetsEnabledChanged();
    void isAisASMFullShowChanged();
    void isAisFilterEnabledChanged(bool isAisFilterEnabled);
    void filterAisCPAChanged(double filterAisCPA);
    void filterAisTCPAChanged(double filterAisTCPA);
    void isFilterCPAEnabledChanged(bool isFilterCPAEnabled);
    void isFilterTCPAEnabledChanged(bool isFilterTCPAEnabled);
    void isENCTimeConditionalChanged(bool isENCTimeConditional);
    void isMasterChanged(bool isMaster);
    void isAnchorWatchEnabledChanged();
    void isAisEnabledChanged(bool isAisEnabled);
    void targetVectorChanged();
    void overScaledInfoChanged();
    void isBetterScaleAvailableInfoChanged();
    void encInUseChanged();
    void isEncUnderOwnshipOfficialChanged();
    void isScreenLatAbove85Changed();
    void sse27EncNameChanged();
    // A permanent operator message to show under `key` (replacing one of that key), or to remove.
    void permanentMessageRequested(QString key, QString message);
    void permanentMessageWithdrawn(QString key);

private:
    struct TargetVector {
        int type = 0;
        int length = 0;
        int step = 0;
        bool operator==(TargetVector const& other) const
        {
            return type == other.type && length == other.length && step == other.step;
        }
    };

    void followTargetsSettings(settings::Settings* settings);
    void followChartSettings(settings::Settings* settings);
    void followEcsSettings(settings::Settings* settings);
    void followRadarLayer(RadarSensorSettingsModel* radar);
    void followDisplayDate(settings::Settings* settings);
    void followVesselSettings(settings::Settings* settings);
    void onChartSettingChanged(int key, QVariant const& value);
    // Shows the message under `key` while `shown`, else withdraws it.
    void showMessage(char const* key, bool shown, QString const& text);
    void readTargetVector();
    // Whether every chart key from `first` to `last` reads true.
    bool allChartKeysOn(int first, int last) const;
    void checkASM();
    void calcIsAtonsFilter();

    QPointer<settings::Settings> m_settings;
    bool m_isAlertsSilenced = false;
    bool m_filterAisClassA = false;
    bool m_filterAisClassB = false;
    bool m_filterAtons = false;
    bool m_isAisAutoActivationEnabled = false;
    bool m_isAisShowSleepingTargetsEnabled = false;
    bool m_isAisASMFullShow = false;
    bool m_isAisFilterEnabled = false;
    double m_filterAisCPA = 0.0;
    double m_filterAisTCPA = 0.0;
    bool m_isFilterCPAEnabled = false;
    bool m_isFilterTCPAEnabled = false;
    bool m_isENCTimeConditional = false;
    bool m_isMaster = false;
    QVariantList m_anchorWatch{false, false};
    bool m_isAisEnabled = false;
    TargetVector m_targetVector;
    QPointer<RadarSensorSettingsModel> m_radar;
    QString m_overScaledInfo;
    QString m_betterScaleInfo;
    std::optional<QString> m_encInUse;   // empty until the first run: its first value always counts
    bool m_isEncUnderOwnshipOfficial = true;
    bool m_isScreenLatAbove85 = false;
    QString m_sse27EncName;
};

} // namespace velmora::ecs::gui
