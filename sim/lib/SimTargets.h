#pragma once
// Targets of the simulated chart engine's AIS and ARPA managers: a book of targets by id, shared
// by both managers, and the target operations both managers offer over it. Every call may come
// from any thread (the module's target watch asks from a worker thread); the book and each
// target guard their state with a mutex of their own.

#include <velmora/sdk/ISdk.h>

#include <QGeoCoordinate>
#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace sim {

class SimTarget : public ITarget {
public:
    enum Type { Ais = 0, Arpa = 1, RadioStation = 2 };
    // Attribute codes the stand-in keeps.
    enum Attribute {
        BearingDeg = 52044,
        DistanceNm = 52046,
        Lost = 52060,
        Mmsi = 52100,
        StationKind = 52101,
        Activated = 52411,
    };
    // Values of StationKind, as the engine codes the kind of an AIS station.
    enum StationKindCode {
        ClassA = 2,
        ClassB = 3,
        BaseStation = 4,
        SarAircraft = 5,
        SartDevice = 6, // AIS-SART, AIS MOB or EPIRB-AIS
        Aton = 7,
        VirtualAton = 8,
    };

    // Own ship's position, false when unknown.
    using Observer = std::function<bool(QGeoCoordinate&)>;

    SimTarget(int type, unsigned long id) : m_type(type), m_id(id) {}

    // Targets are equal by type and id; a target without an id equals only itself.
    bool isEqual(std::shared_ptr<ITarget> const& other) const override;
    int getType() const override { return m_type; }
    bool getId(unsigned long& id) const override;
    bool getPosition(QGeoCoordinate& position) const override;
    bool getAttributeValue(int attributeCode, QVariant& value) const override;
    bool resetPastTrack() override;
    QString getSourceName() const override;

    unsigned long id() const { return m_id; }
    // A target whose id cannot be told (getId fails).
    void setIdKnown(bool known);
    void setPosition(QGeoCoordinate const& position);
    // An invalid value takes the attribute away.
    void setAttribute(int attributeCode, QVariant const& value);
    int pastTrackResets() const;
    // Distance and bearing not set as attributes are measured from own ship: both at once, and
    // again only when the target or own ship has moved since (a table reads both from every
    // target at every refresh, and most have not moved since the last).
    void setObserver(Observer observer);
    // Inspection: how often the distance and bearing were worked out.
    int measurements() const;

private:
    struct Measured {
        QGeoCoordinate ownShip;
        QGeoCoordinate position;
        double nauticalMiles = 0;
        double bearing = 0;
    };

    int const m_type;
    unsigned long const m_id;
    mutable std::mutex m_mutex;
    bool m_idKnown = true;
    QGeoCoordinate m_position;
    std::map<int, QVariant> m_attributes;
    int m_pastTrackResets = 0;
    Observer m_observer;
    mutable std::optional<Measured> m_measured;
    mutable int m_measurements = 0;
};

// The targets of one manager by id, with a record of the selection marks and activations asked.
// A target that has left its manager is no longer listed, found or counted at once; the book lets
// go of it at its next sweep, which runs at most once every kSweepInterval, on an add, so that an
// add costs the same with ten or ten thousand targets in the book.
class SimTargetBook {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kSweepInterval{30};

    // Adds the target, replacing one of the same id.
    void add(std::shared_ptr<SimTarget> target);
    std::shared_ptr<SimTarget> add(int type, unsigned long id);
    // Own ship for the targets added from now on.
    void setObserver(SimTarget::Observer observer);
    void remove(unsigned long id);
    void clear();
    // Lets go of the targets that have left the manager.
    void sweep();
    // Replaces the steady clock that times the sweeps.
    void setClock(Clock clock);
    std::shared_ptr<SimTarget> target(unsigned long id) const;
    std::size_t size() const;
    // Counts the book's own changes: targets joining or leaving, selections and activations (what
    // the operator sees at once), not the targets' reports.
    std::uint64_t changes() const;

    bool find(unsigned long id, std::shared_ptr<ITarget>& target) const;
    bool list(TargetList& targets, std::shared_ptr<ITargetsFilter> const& filter) const;
    bool mark(unsigned long id, bool selected);
    void notice(unsigned long id);
    bool activation(unsigned long id, bool& active) const;
    bool setActivation(unsigned long id, bool active);

    // Inspection: the ids marked selected now, the after-selection notices and the activation
    // calls in order.
    std::set<unsigned long> selected() const;
    std::vector<unsigned long> notices() const;
    std::vector<std::pair<unsigned long, bool>> activations() const;

private:
    void sweepLocked();

    mutable std::mutex m_mutex;
    std::map<unsigned long, std::shared_ptr<SimTarget>> m_targets;
    std::set<unsigned long> m_selected;
    std::vector<unsigned long> m_notices;
    std::vector<std::pair<unsigned long, bool>> m_activations;
    SimTarget::Observer m_observer;
    std::uint64_t m_changes = 0;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    std::chrono::steady_clock::time_point m_lastSweep = m_clock();
};

// The target operations of a manager over its book.
template <typename Manager>
class SimTargetOwner : public Manager {
public:
    bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) override { return m_book->find(id, target); }
    bool getTargets(TargetList& targets, std::shared_ptr<ITargetsFilter> const& filter) override
    {
        return m_book->list(targets, filter);
    }
    bool setTargetSelected(unsigned long& id, bool selected) override { return m_book->mark(id, selected); }
    void onTargetSelected(unsigned long id) override { m_book->notice(id); }

    SimTargetBook& targets() { return *m_book; }
    SimTargetBook const& targets() const { return *m_book; }
    // The book itself, for the scenes that offer its targets to picking.
    std::shared_ptr<SimTargetBook const> book() const { return m_book; }

private:
    std::shared_ptr<SimTargetBook> const m_book = std::make_shared<SimTargetBook>();
};

} // namespace sim
