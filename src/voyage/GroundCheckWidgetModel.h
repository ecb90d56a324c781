#pragma once
// The model of the grounding-check strip ("GroundCheckModel"): cuts the objects of the last
// grounding check with the scan sector ahead of own ship and turns them into angular intervals
// relative to the course (the painter draws them as bars); follows the active voyage's course to
// steer and its turn announcements.
//
// Threads: GUI thread only, the hazard list included (the painter reads it while the GUI thread
// waits for the scene graph's sync).

#include "GroundingCheckBase.h"
#include "settings/GroundingCheckSettings.h"

#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <polyclipping/clipper.hpp>

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>

#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::ecs {
namespace vessel { class OwnShip; }
namespace voyage { class VoyageProcessor; }
namespace settings { class Settings; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GroundCheckWidgetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double scanZoneAngle READ scanZoneAngle WRITE setScanZoneAngle NOTIFY scanZoneAngleChanged)
    Q_PROPERTY(double cts READ cts WRITE setCts NOTIFY ctsChanged)
    Q_PROPERTY(bool isVoyaging READ isVoyaging WRITE setIsVoyaging NOTIFY isVoyagingChanged)
    Q_PROPERTY(double ctsRelativeHdg READ ctsRelativeHdg WRITE setCtsRelativeHdg NOTIFY ctsRelativeHdgChanged)
    Q_PROPERTY(bool isTurning READ isTurning WRITE setIsTurning NOTIFY isTurningChanged)
    Q_PROPERTY(double widgetScanAngle READ widgetScanAngle WRITE setWidgetScanAngle NOTIFY widgetScanAngleChanged)
    Q_PROPERTY(double currentCourse READ currentCourse WRITE setCurrentCourse NOTIFY currentCourseChanged)
public:
    // One angular interval: start relative to the course and width, degrees (width 0 for a
    // point hazard); alarm when the object lies in the grounding check's manoeuvre zone.
    struct Hazard {
        double start = 0.0;
        double width = 0.0;
        bool alarm = false;
        bool operator==(Hazard const& o) const { return start == o.start && width == o.width && alarm == o.alarm; }
    };

    explicit GroundCheckWidgetModel(QObject* parent);

    // Collaborators; the application's when none were handed before initialize.
    void setGroundingCheck(GroundingCheckBase* check) { m_checkOverride = check; }
    void setSettings(settings::Settings* settings) { m_settingsOverride = settings; }
    void setVoyageProcessor(voyage::VoyageProcessor* processor) { m_voyageOverride = processor; }
    void setOwnShip(vessel::OwnShip* ownShip) { m_ownShipOverride = ownShip; }
    void setSdkManager(std::weak_ptr<ISdkManager> sdk) { m_sdkOverride = std::move(sdk); }

    void initialize();

    double scanZoneAngle() const { return m_scanZoneAngle; }
    double cts() const { return m_cts; }
    bool isVoyaging() const { return m_isVoyaging; }
    double ctsRelativeHdg() const { return m_ctsRelativeHdg; }
    bool isTurning() const { return m_isTurning; }
    double widgetScanAngle() const { return m_widgetScanAngle; }
    double currentCourse() const { return m_currentCourse; }

    std::vector<Hazard> const& hazards() const { return m_hazards; }
    // The span shown across the widget: 1.25 x angle, kept within 120 to 180 degrees.
    void calcWidgetAngle(double angle, double unused);
    // The scan sector as one closed path on the engine's integer grid; false for a zero angle or
    // check distance.
    bool createSectorPaths(QGeoCoordinate const& position, std::shared_ptr<GroundingCheckParameters> parameters,
                           double angle, ClipperLib::Paths& paths) const;
    bool createHazardsFromObjects(QGeoCoordinate const& position, std::shared_ptr<GroundingCheckParameters> parameters,
                                  std::list<std::shared_ptr<IChartObject>> const& objects,
                                  std::vector<std::shared_ptr<IChartObject>> const& zoneObjects,
                                  std::vector<Hazard>& hazards) const;

    // The CATZOC the last check found (6 without a grounding check).
    Q_INVOKABLE int catzoc();

signals:
    void scanZoneAngleChanged(double scanZoneAngle);
    void ctsChanged(double cts);
    void isVoyagingChanged(bool isVoyaging);
    void ctsRelativeHdgChanged(double ctsRelativeHdg);
    void isTurningChanged(bool isTurning);
    void widgetScanAngleChanged(double widgetScanAngle);
    void currentCourseChanged(double currentCourse);
    // The wheel-over line of the next turn is less than a minute ahead at own ship's speed.
    void prepareToTurn();
    void newHazards();

public slots:
    void onVoyageActivatedChanged(bool activated);
    void onVoyageParametersChanged(IVoyageParametersSP parameters);
    void setScanZoneAngle(double scanZoneAngle);
    void setCts(double cts);
    void setIsVoyaging(bool isVoyaging);
    void setCtsRelativeHdg(double ctsRelativeHdg);
    void setIsTurning(bool isTurning);
    void setWidgetScanAngle(double widgetScanAngle);
    void setCurrentCourse(double currentCourse);
    void onGroundingCheckFinished();

private:
    GroundingCheckBase* groundingCheck() const;
    // Own ship's COG or heading changed: without a COG the strip is centred on the heading, and
    // without either on nothing.
    void onOwnShipCourseChanged();
    // Own ship's position is lost: the bars of the last check are taken down.
    void clearHazards();
    voyage::VoyageProcessor* voyageProcessor() const;
    // The azimuth from the position to the point relative to the course, -180 to 180.
    bool relativeBearing(ISdkManager const& sdk, QGeoCoordinate const& from, QGeoCoordinate const& to,
                         double course, double& angle) const;

    double m_scanZoneAngle = 0.0;
    double m_cts;
    bool m_isVoyaging = false;
    double m_ctsRelativeHdg = 0.0;
    bool m_isTurning = false;
    double m_widgetScanAngle = 180.0;
    double m_currentCourse;

    std::shared_ptr<Route> m_route;
    std::vector<Hazard> m_hazards;
    // The bars and the span the painter was last told of (none once a check left the list
    // without telling it): a check that finds them again costs the window no repaint.
    std::optional<std::pair<std::vector<Hazard>, double>> m_announced;
    vessel::OwnShip* m_ownShip = nullptr;
    // The chart engine belongs to the host: held weakly, taken for each use.
    std::weak_ptr<ISdkManager> m_sdk;

    QPointer<GroundingCheckBase> m_checkOverride;
    settings::Settings* m_settingsOverride = nullptr;
    voyage::VoyageProcessor* m_voyageOverride = nullptr;
    vessel::OwnShip* m_ownShipOverride = nullptr;
    std::weak_ptr<ISdkManager> m_sdkOverride;
};

} // namespace velmora::ecs::gui
