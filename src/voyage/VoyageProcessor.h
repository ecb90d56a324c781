#pragma once
// Route activation and voyage tracking.

#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

namespace velmora::ecs::vessel {
class OwnShip;
}

namespace velmora::ecs::voyage {

class VoyageProcessor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVoyageActivated READ isVoyageActivated NOTIFY isVoyageActivatedChanged)
public:
    explicit VoyageProcessor(QObject* parent);
    void initialize();
    // Own ship; the application's when none was handed.
    void setOwnShip(vessel::OwnShip* ownShip) { m_ownShipOverride = ownShip; }

    // The chart engine's answer to a route activation (event 36): a started voyage is tracked
    // once a second until it ends.
    virtual void onVoyageActivated(StartVoyageResult result);
    // The active voyage ended (event 37).
    virtual void onVoyageDeactivated();

    // Every second while a voyage is active: own ship's motion to the engine's routes manager,
    // and the voyage state it computes announced by voyageParametersChanged.
    void startTrackingVoyage();
    void stopTrackingVoyage();
    std::shared_ptr<VoyagePredictParameters> getPredictParameters() const;
    // The chart engine's voyage parameters of the last tracking step; empty before the first.
    IVoyageParametersSP lastVoyageParameters() const { return m_lastParameters; }

    // Complete alert mnemonics of the voyage alerts.
    static std::string const kTurnAlertMnemonic;
    static std::string const kTwolAlertMnemonic;
    static std::string const kXTDErrorMnemonic;
    static std::string const kXTDPredictErrorMnemonic;
    // Part of every event-mark alert mnemonic: "ActiveEvent_" and one further part.
    static QString const kActiveEventMarkMnemonic;

    // True while a route is activated.
    bool isVoyageActivated() const { return m_voyageActivated; }
    void setVoyageActivated(bool activated);
    // The processor's own copy of the active route; empty when none.
    std::shared_ptr<Route> getVoyage() const { return m_voyage; }
    // Starts the voyage on a copy of the route (the voyage ends with an empty pointer).
    void setVoyage(std::shared_ptr<Route const> const& route);
    // Sets the voyage parameters as a tracking step does (without announcing them).
    void setLastVoyageParameters(IVoyageParametersSP parameters);

signals:
    void isVoyageActivatedChanged(bool activated);
    void voyageParametersChanged(IVoyageParametersSP parameters);

private slots:
    void trackVoyage();

private:
    bool m_voyageActivated = false;
    std::shared_ptr<Route> m_voyage;
    IVoyageParametersSP m_lastParameters;
    QTimer m_trackingTimer;
    vessel::OwnShip* m_ownShipOverride = nullptr;
    // The run is predicted over this many minutes (ROUTE_ALERT_TIME_DEVIATION_ERROR).
    int m_deviationMinutes = 10;
};

// Operator texts of the route activation results (StartVoyageResult 0 to 14), translated once
// while the library loads.
extern std::map<int, QString> const kVoyageStartTexts;

} // namespace velmora::ecs::voyage

Q_DECLARE_METATYPE(IVoyageParametersSP)
