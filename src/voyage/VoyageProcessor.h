#pragma once
// Route activation and voyage tracking.

#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>

namespace velmora::ecs::voyage {

class VoyageProcessor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVoyageActivated READ isVoyageActivated NOTIFY isVoyageActivatedChanged)
public:
    explicit VoyageProcessor(QObject* parent);
    void initialize();

    // The chart engine's answer to a route activation (event 36).
    virtual void onVoyageActivated(StartVoyageResult result);
    // The active voyage ended (event 37).
    virtual void onVoyageDeactivated();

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
    // The chart engine's voyage parameters of the last tracking step; empty before the first.
    std::shared_ptr<IVoyageParameters> lastVoyageParameters() const { return m_lastVoyageParameters; }
    void setLastVoyageParameters(std::shared_ptr<IVoyageParameters> parameters);

signals:
    void isVoyageActivatedChanged(bool activated);

private:
    bool m_voyageActivated = false;
    std::shared_ptr<Route> m_voyage;
    std::shared_ptr<IVoyageParameters> m_lastVoyageParameters;
};

// Operator texts of the route activation results (StartVoyageResult 0 to 14), translated once
// while the library loads.
extern std::map<int, QString> const kVoyageStartTexts;

} // namespace velmora::ecs::voyage
