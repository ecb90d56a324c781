#pragma once
// The voyage: activation of a route through the chart engine, its one-second tracking, and the
// cross-track, turn and event-mark alerts raised from the engine's voyage state.
//
// Threads: the processor lives on the GUI thread. Events 36 and 37 reach it there (the event
// processor hands them over), and so does the tracking timer. Start, stop and restart requests
// run on the global thread pool with the route pointer copied on the GUI thread; a task that
// cannot reach the engine hands its failure back to the GUI thread. The last voyage parameters
// are written and read on the GUI thread only.

#include <velmora/bam/IAlertManager.h>
#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace velmora::ecs::vessel {
class OwnShip;
}
namespace velmora::ecs::settings {
class Settings;
}

namespace velmora::ecs::voyage {

class VoyageProcessor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVoyageActivated READ isVoyageActivated WRITE setIsVoyageActivated NOTIFY
                   isVoyageActivatedChanged FINAL)
    Q_PROPERTY(bool isVoyageStatusProcessing READ isVoyageStatusProcessing WRITE setIsVoyageStatusProcessing
                   NOTIFY isVoyageStatusProcessingChanged FINAL)
public:
    // What the processor needs of the application; each defaults to the application's.
    struct Services {
        std::function<settings::Settings*()> settings;
        std::function<vessel::OwnShip*()> ownShip;
        // Looks a stored route up by key; false without the route store or the route.
        std::function<bool(QString const& uid, std::shared_ptr<Route>& route)> findRoute;
        // Shows an operator message for that many seconds; false without the GUI shell.
        std::function<bool(QString const& text, int seconds)> showMessage;
        // Opens information that the officer closes himself; false without the GUI shell.
        std::function<bool(QString const& text)> showNotice;
    };

    explicit VoyageProcessor(QObject* parent);
    ~VoyageProcessor() override;
    void setServices(Services services);
    // Own ship; the application's when none was handed.
    void setOwnShip(vessel::OwnShip* ownShip);
    void initialize();

    // Requests the start of a voyage on a copy of the route from that waypoint; false while a
    // copy is held or for an empty route.
    bool activateVoyage(std::shared_ptr<Route> route, unsigned int waypointIndex);
    // Requests the end of the voyage; always true.
    Q_INVOKABLE bool deactivateVoyage();
    // Requests a new start of the held route from another waypoint.
    Q_INVOKABLE void restartVoyage(unsigned int waypointIndex);
    // The route store wrote the route with that key. When it is the monitored route, the voyage
    // takes the stored version in place of its copy and restarts with it: steering for the same
    // waypoint when the stored route still holds it (the same position), else for the end of its
    // leg nearest own ship. A restart that fails ends the voyage with a message, so that the
    // bridge never monitors a route that is not stored. Asked while a request is under way, it
    // is taken up once the voyage is active again.
    void followStoredRoute(QString const& uid);
    // The route with key `replaced`, when monitored, is replaced by the stored route `replacement`
    // (the route exchange's overwrite of a route on board): the voyage takes it up as after a
    // save (followStoredRoute), before the replaced route is deleted.
    void followReplacedRoute(QString const& replaced, QString const& replacement);
    // The chart engine's answer to a start (event 36).
    virtual void onVoyageActivated(StartVoyageResult result);
    // The voyage ended (event 37).
    virtual void onVoyageDeactivated();

    // Every second while a voyage is active: own ship's motion to the engine's routes manager,
    // the voyage state it computes announced by voyageParametersChanged, then the alerts.
    void startTrackingVoyage();
    void stopTrackingVoyage();
    std::shared_ptr<VoyagePredictParameters> getPredictParameters() const;
    // The chart engine's voyage parameters of the last tracking step; empty before the first.
    IVoyageParametersSP lastVoyageParameters() const { return m_lastParameters; }
    // The event mark of that flat index (marks of all waypoints counted in route order from 0)
    // in the held route; false, `mark` untouched, when there is none.
    bool findEventMark(unsigned int index, RouteEventMark& mark) const;
    // Metres of position accuracy by the chart's CATZOC value at own ship, or the operator's
    // value when the chart's is worse than 2 and manual input is on.
    static int catzocAccuracy(int catzoc, bool manualInput, double manualValue);

    // One evaluation each of the voyage alerts, from one tracking step's parameters. The
    // approaching turn stands and counts its minutes by the time to the wheel-over line at own
    // ship's speed over ground (secondsToWheelOver), the Route page's "Time to WOL".
    void processTurningAlerts(IVoyageParametersSP parameters);
    void processXTDErrorAlerts(IVoyageParametersSP parameters);
    void processActiveEventMarks(IVoyageParametersSP parameters);
    // Removes voyage alerts left standing by an earlier run.
    void clearAlerts();

    // Alert mnemonics of the voyage alerts.
    static std::string const kTurnAlertMnemonic;
    static std::string const kTwolAlertMnemonic;
    static std::string const kXTDErrorMnemonic;
    static std::string const kXTDPredictErrorMnemonic;
    // Start of every event-mark alert mnemonic, followed by the mark's id.
    static QString const kActiveEventMarkMnemonic;

    bool isVoyageActivated() const { return m_voyageActivated; }
    bool isVoyageStatusProcessing() const { return m_statusProcessing; }
    // The processor's own copy of the active route; empty when none.
    std::shared_ptr<Route> getVoyage() const { return m_voyage; }
    // Stand-ins for a running voyage (views and tests): holds a copy of the route and flags the
    // voyage active, or ends both with an empty pointer; no engine request.
    void setVoyage(std::shared_ptr<Route const> const& route);
    // Sets the voyage parameters as a tracking step does (without announcing them).
    void setLastVoyageParameters(IVoyageParametersSP parameters);
    // The same as the property's write; kept for the callers that predate the property.
    void setVoyageActivated(bool activated) { setIsVoyageActivated(activated); }

signals:
    void isVoyageActivatedChanged(bool isVoyageActivated);
    void voyageParametersChanged(IVoyageParametersSP parameters);
    void isVoyageStatusProcessingChanged();
    // The held route was replaced by the stored version of the monitored route while the voyage
    // runs: readers that keep what they read of it take it again.
    void voyageRouteChanged();

private slots:
    void activateRouteOnStart();
    void trackVoyage();
    void setIsVoyageActivated(bool newIsVoyageActivated);
    void setIsVoyageStatusProcessing(bool newIsVoyageStatusProcessing);

private:
    enum class TaskFailure { Start, Stop, Restart };
    // One tick of the start-up re-activation of the route stored under that key.
    void activateOnStartAttempt(QString const& uid);
    void endStartUpActivation();
    // A pool task could not hand its request to the engine: the failure goes to the GUI thread.
    static void reportTaskFailure(QPointer<VoyageProcessor> const& processor, TaskFailure failure);
    void onTaskFailed(TaskFailure failure);
    // The waypoint to steer for in the stored version of the monitored route.
    unsigned int steeringIndexIn(Route const& stored) const;
    // The restart with the stored version of the route failed: the voyage ends, and the officer
    // is told why.
    void endUnfollowedVoyage(QString const& reason);
    // The voyage ends on this side, whatever the engine keeps; the officer reads the text and
    // the reason.
    void endVoyageSaying(QString text, QString const& reason);
    // The held route is among the stored ones.
    bool voyageRouteStored() const;
    // The route saved while a request was under way, once the voyage answers again.
    void takeUpPendingStoredRoute();
    // The voyage is over: flags, tracking, copy, parameters, stored key and alerts.
    void endVoyage();
    // The key and name of the route in voyage for the next start; both empty once it ends.
    void storeActiveRoute(QString const& uid, QString const& name);
    // What the officer reads when the route monitored before the last shutdown is no longer
    // stored: its name, where the record of the voyage holds it.
    QString missingStartUpRouteText() const;
    void removeVoyageAlerts();
    // The alert manager, locked; empty when there is none.
    std::shared_ptr<bam::IAlertsManager> alerts() const { return m_alerts.lock(); }
    std::shared_ptr<bam::IAlertKey> turnKey(bam::IAlertsManager& alerts, std::string const& mnemonic) const;
    vessel::OwnShip* ownShip() const;
    bool showMessage(QString const& text);

    Services m_services;
    std::weak_ptr<bam::IAlertsManager> m_alerts;
    std::shared_ptr<Route> m_voyage;
    bool m_voyageActivated = false;
    bool m_statusProcessing = false;
    std::shared_ptr<bam::IAlertKey> m_turnKey;
    std::shared_ptr<bam::IAlertKey> m_approachingTurnKey;
    std::shared_ptr<bam::IAlertKey> m_xtdKey;
    std::shared_ptr<bam::IAlertKey> m_predictedXtdKey;
    IVoyageParametersSP m_lastParameters;
    // First the start-up re-activation, then the tracking loop.
    QTimer m_timer;
    int m_timeToTurnSeconds = 300;
    bool m_turnAlertIsWarning = true;
    int m_deviationMinutes = 300;
    int m_startUpAttemptsLeft = 3;
    bool m_startUpActivation = false;
    bool m_restartInProgress = false;
    // The restart under way takes up the stored version of the route.
    bool m_followingStoredRoute = false;
    // The monitored route's key and that of the stored route to take up in its place (the same
    // after a save), stored while a request was under way.
    std::pair<QString, QString> m_pendingStoredRoute;
    // The last start-up attempt did not find the route among the stored ones.
    bool m_startUpRouteMissing = false;
    std::unordered_map<std::uint32_t, std::shared_ptr<bam::IAlertKey>> m_eventMarkKeys;
    bool m_catzocManualInput = false;
    double m_catzocManualValue = 1000.0;
};

// Operator texts of the route activation results (StartVoyageResult 0 to 14), translated once
// while the library loads.
extern std::map<int, QString> const kVoyageStartTexts;

} // namespace velmora::ecs::voyage

Q_DECLARE_METATYPE(IVoyageParametersSP)
