#pragma once
// The main scene's logbook layers of the stand-in engine: the sailed track (4) with a tick at
// each point when time marks are on, the logged alarms (5) as triangles, and the event marks (7)
// as flags with their names. Each offers what it draws to the scene's picking and journals the
// calls it receives.
//
// Threads: called from the GUI thread and the logbook tables' workers; picking may read them from
// any thread, so their state is guarded by their mutex.

#include "SimEditLayers.h"

#include <velmora/sdk/ILogbookLayers.h>

#include <mutex>
#include <vector>

namespace sim {

class SimLogbookTrackLayer : public ILayer, public ILogbookTrackLayer, public SimPickableLayer {
public:
    static constexpr int kPointClass = 58006;
    SimLogbookTrackLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    // Journalled as "setTrack" with the number of positioned points and the time-marks flag.
    bool setTrack(std::vector<LogRecordTrack> const& points, bool timeMarks) override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;
    std::vector<QGeoCoordinate> points() const;
    bool timeMarks() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    std::vector<QGeoCoordinate> m_points;
    bool m_timeMarks = false;
    EngineJournal m_journal;
};

class SimLogbookAlertsLayer : public ILayer, public IAlertsLayer, public SimPickableLayer {
public:
    static constexpr int kSymbolKind = 1000;
    static constexpr int kSymbolClass = 100010;
    SimLogbookAlertsLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    // Journalled as "setAlarms" with the number of alarms given.
    bool setAlarms(std::vector<LogRecordAlarm> const& alarms) override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;
    // The positioned alarms drawn, with their index in the list given.
    std::vector<std::pair<int, QGeoCoordinate>> symbols() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, QGeoCoordinate>> m_symbols;
    EngineJournal m_journal;
};

class SimEventMarksLayer : public ILayer, public IEventMarksLayer, public SimPickableLayer {
public:
    static constexpr int kMarkClass = 8197;
    static constexpr int kNumberAttribute = 56102;
    static constexpr int kNameAttribute = 116;
    static constexpr int kTextAttribute = 158;
    SimEventMarksLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    // Journalled as "addMark", "setMarks", "updateMark" and "removeMark" with the number (the
    // count for setMarks) and the name.
    bool addMark(LogRecordOperationalMark const& mark) override;
    bool setMarks(std::vector<LogRecordOperationalMark> const& marks) override;
    bool updateMark(LogRecordOperationalMark const& mark) override;
    bool removeMark(LogRecordOperationalMark const& mark) override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;
    std::vector<LogRecordOperationalMark> marks() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    void draw();
    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    std::vector<LogRecordOperationalMark> m_marks;
    EngineJournal m_journal;
};

} // namespace sim
