#pragma once
// The AIS information panel: the data of the selected AIS target by kind of station, the texts of
// coded values, own ship's AIS data and the rendezvous solution. View model; lives on the GUI
// thread and keeps no target data of its own: every call reads the selected target afresh.
// The event processor calls its receiving operations; the model gives them their effect.

#include "settings/ChartSceneUpdater.h"

#include <velmora/sdk/ISdk.h>

#include <QObject>
#include <QVariantMap>

#include <cstdint>
#include <memory>

namespace velmora::ecs::vessel {
class Targets;
}

namespace velmora::ecs::gui {

class TargetsTableModel;

// The kind of AIS station (target attribute 52101); 9, 10 and 11 are further vessel kinds.
enum class AisTargetType {
    ClassA = 2,
    ClassB = 3,
    BaseStation = 4,
    SarAircraft = 5,
    Device = 6,
    Aton = 7,
    VirtualAton = 8,
};

class AisModel : public QObject {
    Q_OBJECT
public:
    explicit AisModel(QObject* parent = nullptr);

    // Checks that the settings exist; runs once both chart scenes exist.
    void initialize();
    // The target selection and the targets table; without them the application's are used.
    void setTargets(vessel::Targets* targets) { m_targets = targets; }
    void setTargetsTable(TargetsTableModel* table) { m_targetsTable = table; }
    // The main scene for the rendezvous layer and centring; without it the application's.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_sceneAccess = std::move(access); }

    // A rendezvous solution with an AIS target (event 39): stored, handed to the main scene's
    // rendezvous layer, then announced. Runs on the GUI thread (the event processor hands it over).
    virtual void setRendezvousInfo(RendezvousInfo const& info);
    // The text of a position-fixing device type; "N/D" for 0, 1 and values above 10.
    static QString fixingDeviceText(uint type);
    // The time to go in seconds as text ("45s", "1m 1sec", "1h 1m").
    static QString rendezvousTimeText(std::uint64_t seconds);

    // Each adds the keys of one kind of station to the map; always true.
    bool fillVesselMap(std::shared_ptr<ITarget> const& target, QVariantMap& map, AisTargetType type) const;
    bool fillBaseStationMap(std::shared_ptr<ITarget> const& target, QVariantMap& map) const;
    bool fillSARMap(std::shared_ptr<ITarget> const& target, QVariantMap& map) const;
    bool fillAtoNMap(std::shared_ptr<ITarget> const& target, QVariantMap& map) const;
    // The engine's text for a coded value; "N/D" when it has none.
    QString getAtoNStatusString(uint attributeCode, uint value) const;
    QString getAtoNTypeString(uint type) const;

public slots:
    // Ship-type code ("0" to "99") to text, for the codes that have one.
    QVariantMap getVisibleShipTypes();
    // Sends own ship's voyage and static data to the AIS now.
    void sendDataToAisDevices();
    void openTargetDetailedInfoPage();
    void deactivateAllAisTargets();
    bool isAisAtonByMmsi(uint mmsi);

public:
    // The kind of station of the selected target; -1 when none is selected or it has no kind.
    Q_INVOKABLE int getSelectedTargetType() const;
    Q_INVOKABLE QVariantMap getSelectedTargetData() const;
    // The engine's text of a navigational status; empty when it has none.
    Q_INVOKABLE QString getNavigationalStatusString(uint code) const;
    // What own ship's AIS transponder transmits, as the engine's own-ship AIS target tells it.
    Q_INVOKABLE QVariantMap getAisOwnshipData() const;
    // The stored rendezvous solution; empty while none is found.
    Q_INVOKABLE QVariantMap getRendezvousInfo() const;
    // Centres the main scene on the rendezvous point; false without a solution or a scene.
    Q_INVOKABLE bool centerToRendezvous() const;

signals:
    void rendezvousInfoReceived(bool founded);

private:
    vessel::Targets* targets() const;
    TargetsTableModel* targetsTable() const;
    // The vessel dictionary's text of a coded value, or the fallback.
    QString valueText(int attributeCode, int value, QString const& fallback) const;

    vessel::Targets* m_targets = nullptr;
    TargetsTableModel* m_targetsTable = nullptr;
    settings::ChartSceneUpdater::SceneAccess m_sceneAccess;
    RendezvousInfo m_rendezvous;
};

} // namespace velmora::ecs::gui
