#pragma once
// The grounding check: at every own-ship fix, the check area ahead of the ship goes with the
// safety values to the chart engine; the dangers found in the alert zone raise or end the
// navigational-hazard, safety-contour and special-area alerts; the sector and the alert beams
// are drawn on layer 17 of the main scene.
//
// Threads: the component lives on the GUI thread. A fix copies everything a check needs into a
// snapshot; the check runs on the global pool and calls only the chart engine's ground-check
// manager and geodesy; its outcome comes back by a queued call, and drawing, storing, the object
// lists, the alerts and groundingCheckFinished follow on the GUI thread. At most one check runs
// and one waits (the latest fix).

#include "core/RaisedAlert.h"
#include "GroundingCheckBase.h"
#include "settings/GroundingCheckSettings.h"

#include <velmora/bam/IAlertManager.h>

#include <QFuture>
#include <QGeoCoordinate>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velmora::ecs {

using ChartObjects = std::vector<std::shared_ptr<IChartObject>>;

// The grounding-check settings a check uses.
struct GroundingCheckSettingsCache {
    bool warningPriority = false;
    bool drawSector = false;
    bool drawAlertBeams = false;
    double sectorAngle = 0;      // degrees
    bool fixedDistance = true;
    double timeMinutes = 0;
    double distanceNm = 0;
    bool useCatzoc = false;
    bool useCatzocManual = false;
    double catzocManual = 1000.0; // metres
    int vectorLengthSeconds = 0;
};

// Everything one check needs, copied on the GUI thread.
struct GroundingCheckSnapshot {
    std::uint64_t generation = 0;
    std::shared_ptr<ISdkManager> sdk;
    IGroundCheckManager* gcManager = nullptr;
    GroundingCheckSettingsCache settings;
    std::unordered_map<GroundCheckFilters, bool> filters;
    QGeoCoordinate position;
    double cog = 0, hdg = 0, sog = 0, stw = 0;
    double a = 0, b = 0, c = 0, d = 0; // CCRP to bow, stern, port, starboard; metres
    double safetyDepth = 0, safetyContour = 0, safetyHeight = 0;
    // Own ship's manoeuvre-zone width (metres) by position accuracy (whole metres).
    std::map<int, double> zoneWidths;
};

// What a check found, handed back to the GUI thread.
struct GroundingCheckOutcome {
    std::uint64_t generation = 0;
    std::shared_ptr<GroundingCheckParameters> parameters;
    std::shared_ptr<IGroundingCheckResults> results;
    bool listsRefilled = false; // the evaluation got as far as the objects
    bool evaluated = false;     // and judged them: the alerts follow it
    ChartObjects zoneObjects;
    ChartObjects alertObjects; // navigational hazards
    bool crossesSafetyContour = false;
    bool specialArea = false;
    std::optional<int> catzoc;
    std::list<QGeoCoordinate> sector;
    std::array<QGeoCoordinate, 4> beams; // port start, port end, starboard start, starboard end
};

class GroundingCheck : public GroundingCheckBase {
    Q_OBJECT
public:
    using Direct = std::function<bool(QGeoCoordinate const&, double, double, QGeoCoordinate&)>;

    explicit GroundingCheck(QObject* parent);
    ~GroundingCheck() override;

    bool initialize() override;
    void shutdown() override;

    ChartObjects maneurZoneObjects() const;
    ChartObjects alertObjects() const;
    int catzoc() const { return m_catzoc; }
    // Checks started and waiting (for the benchmark and tests): at most one waits.
    bool isChecking() const { return m_running; }
    bool hasWaitingCheck() const { return m_waiting.has_value(); }

    // The geometry and the judgement of one check; pure, on any thread.
    static bool createCheckGeometry(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                    GroundingCheckParameters& parameters);
    static std::list<QGeoCoordinate> sectorPoints(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                                  GroundingCheckParameters const& parameters);
    static std::array<QGeoCoordinate, 4> alertBeams(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                                    double course, QGeoCoordinate const& portStart,
                                                    QGeoCoordinate const& starboardStart);
    // The alert zone; catzoc is what the engine reported when it was asked.
    static bool createAlertsGeometry(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                     GroundingCheckParameters const& parameters, std::list<QGeoCoordinate>& zone,
                                     QGeoCoordinate& portStart, QGeoCoordinate& starboardStart,
                                     std::optional<int>& catzoc);
    // Metres to starboard of the conning position at which the hull's centre lies.
    static double calculateCCRPoffset(GroundingCheckSnapshot const& snapshot, double course, double heading);
    static int catzocAccuracy(GroundingCheckSettingsCache const& settings, int catzoc);
    static void processAlertHazards(std::list<QGeoCoordinate> const& zone, IGroundingCheckResults const& results,
                                    GroundingCheckOutcome& outcome);
    static bool filterAlertObject(IChartObject const& object);
    // Take the depth areas / areas with special conditions out of the list; true when any was.
    static bool processCrosingSafetyContour(ChartObjects& objects);
    static bool processSpecialConditionArea(ChartObjects& objects);
    // One whole check over a snapshot.
    static GroundingCheckOutcome groundingCheckTask(GroundingCheckSnapshot const& snapshot);

protected slots:
    void onOwnshipPositionChanged(double lat, double lon) override;

private:
    void onGcSettingChanged(settings::GroundingCheckSettings::E_GroundingCheckSettings key, QVariant const& value);
    void cacheSetting(settings::GroundingCheckSettings::E_GroundingCheckSettings key, QVariant const& value);
    void createAlertKey();
    std::optional<GroundingCheckSnapshot> takeSnapshot();
    void start(GroundingCheckSnapshot snapshot);
    void finish(GroundingCheckOutcome outcome);
    void draw(GroundingCheckOutcome const& outcome);
    void applyAlerts(GroundingCheckOutcome const& outcome);

    GroundingCheckSettingsCache m_settings;
    std::unordered_map<GroundCheckFilters, bool> m_filters;
    std::unordered_map<int, GroundCheckFilters> m_filterKeys;
    int m_catzoc = 6;
    std::shared_ptr<bam::IAlertKey> m_hazardKey;
    std::shared_ptr<bam::IAlertKey> m_safetyContourKey;
    std::shared_ptr<bam::IAlertKey> m_specialAreaKey;
    // Each check ends an alert only when it may stand.
    RaisedAlert m_hazardAlert;
    RaisedAlert m_safetyContourAlert;
    RaisedAlert m_specialAreaAlert;
    std::weak_ptr<bam::IAlertsManager> m_alerts;
    ChartObjects m_zoneObjects;
    ChartObjects m_alertObjects;

    std::uint64_t m_generation = 0;
    std::uint64_t m_appliedGeneration = 0;
    bool m_running = false;
    std::optional<GroundingCheckSnapshot> m_waiting;
    QFuture<void> m_task;
};

} // namespace velmora::ecs
