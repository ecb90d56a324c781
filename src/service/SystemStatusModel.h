#pragma once
// The system status indications. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.
// The AIS display filters follow the chart and targets settings; the alarm sound state follows
// the alert manager whenever an alert event arrives.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <optional>

namespace velmora::ecs::settings {
class Settings;
}

namespace velmora::ecs::gui {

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
    // The chart status at the main scene's centre, from the scene-information runs.
    Q_PROPERTY(QString overScaledInfo READ overScaledInfo NOTIFY overScaledInfoChanged)
    Q_PROPERTY(QString isBetterScaleAvailableInfo READ isBetterScaleAvailableInfo NOTIFY isBetterScaleAvailableInfoChanged)
    Q_PROPERTY(QString encInUse READ encInUse NOTIFY encInUseChanged)
    Q_PROPERTY(bool isEncUnderOwnshipOfficial READ isEncUnderOwnshipOfficial NOTIFY isEncUnderOwnshipOfficialChanged)
    Q_PROPERTY(bool isScreenLatAbove85 READ isScreenLatAbove85 NOTIFY isScreenLatAbove85Changed)
    Q_PROPERTY(QString sse27EncName READ sse27EncName NOTIFY sse27EncNameChanged)
public:
    explicit SystemStatusModel(QObject* parent = nullptr);

    // Reads the initial values from the application's settings and follows their changes; false
    // without a settings owner.
    bool initialize();
    bool initialize(settings::Settings* settings);

    // The alerts changed (event 11).
    virtual void alertsChanged();

    bool isAlertsSilenced() const { return m_isAlertsSilenced; }
    bool filterAisClassA() const { return m_filterAisClassA; }
    bool filterAisClassB() const { return m_filterAisClassB; }
    bool filterAtons() const { return m_filterAtons; }
    bool isAisAutoActivationEnabled() const { return m_isAisAutoActivationEnabled; }
    bool isAisShowSleepingTargetsEnabled() const { return m_isAisShowSleepingTargetsEnabled; }
    bool isAisASMFullShow() const { return m_isAisASMFullShow; }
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
    void followTargetsSettings(settings::Settings* settings);
    void followChartSettings(settings::Settings* settings);
    void onChartSettingChanged(int key, QVariant const& value);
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
    QString m_overScaledInfo;
    QString m_betterScaleInfo;
    std::optional<QString> m_encInUse;   // empty until the first run: its first value always counts
    bool m_isEncUnderOwnshipOfficial = true;
    bool m_isScreenLatAbove85 = false;
    QString m_sse27EncName;
};

} // namespace velmora::ecs::gui
