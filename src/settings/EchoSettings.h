#pragma once
// Echo-sounder settings ("echo.json"): depth alarms, the echo sounder in use, one parameter
// record per echo sounder and the echogram range. Tells the logbook module (event 58) which
// depth sentence of the current echo sounder to use.

#include "SettingsStore.h"

#include <functional>

namespace velmora::ecs::settings {

class EchoSettings : public SettingsStore {
    Q_OBJECT
public:
    enum E_EchoSettings {
        ALARMS_DEPTH_CLEARENCE = 0,
        ALARMS_DEPTH_CLEARENCE_APPROACH = 1,
        ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH = 2,
        ALARMS_DEPTH_SAFETY_DEPTH = 3,
        ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH = 4,
        ALARMS_DEPTH_CONTROL_DEPTH = 5,
        CURRENT_ECHOSOUNDER = 6,
        ECHOSOUNDERS_PARAMS = 7,
        CURRENT_SCALE = 8,
        LENGTH = 9
    };
    Q_ENUM(E_EchoSettings)

    EchoSettings(QString const& folder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_EchoSettings setting) const { return getValue(setting); }
    // Stores, announces and saves when the value differs from the stored one.
    Q_INVOKABLE void setSetting(E_EchoSettings setting, QVariant value);

    // A configured echo-sounder sensor, enabled or not.
    struct EchoSounder {
        QString id;
        QString name;
        bool enabled = false;
    };
    using EchoSounderList = std::function<QList<EchoSounder>()>;

    // Where the configured echo sounders come from: the GUI shell's sensor list, which also
    // connects its change signal to rewriteSensors(). Without a source the records are kept and
    // getCurrentEchoName() is empty.
    void setEchoSounderSource(EchoSounderList list);

    // Follows its own changes with the depth-sentence event and sends the first one.
    void initialize();

    static QVariantMap defaultParameters();

signals:
    void settingChanged(E_EchoSettings setting, QVariant value);
    void showInfo(QString text);

public slots:
    QString getCurrentEchoName();
    QVariantMap getParameters(QString id);
    void modifyParameters(QString id, QVariantMap params);
    void checkZeZk(double ze, double zk);

    // Drops the parameter records of echo sounders that are no longer configured.
    void rewriteSensors();

private slots:
    void sendSelectedEchoSentenceToLogbook(E_EchoSettings setting, QVariant value);

protected:
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_EchoSettings>(key), value);
    }
    bool ignoredWhenMissing(int key) const override { return key == ECHOSOUNDERS_PARAMS; }
    bool fitsDefault(int key, QJsonValue const& loaded, QJsonValue const& fallback) const override;

private:
    EchoSounderList m_echoSounders;
};

} // namespace velmora::ecs::settings
