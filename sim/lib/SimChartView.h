#pragma once
// How a scene looks at the chart: centre, scale, rotation, palette and size, and the projection
// between geographic positions and item pixels (transverse Mercator about the centre meridian).

#include "SimChartData.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

struct RadarPicture;

enum class Palette { Day = 0, Dusk = 1, Night = 2 };

// Two numbers alike, NaN (unknown) alike too.
inline bool sameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The records below compare every member, so that a scene repaints only when what it shows
// changed: a member added to a record is added to its comparison too.

struct ChartView {
    QGeoCoordinate centre{60.10, 4.85};
    double scale = 50000.0;      // denominator
    double rotation = 0.0;       // degrees, the bearing shown up (chart north turned anticlockwise)
    Palette palette = Palette::Day;
    QSizeF size{1, 1};           // item pixels
    // The display groups the stand-in draws apart, shown as the display mode and the groups'
    // visibility say (SimDisplayGroups.h): soundings (viewing group 33010), light descriptions
    // and aid names (texts 23), depth contours (33020) and their labels (33022), important text
    // (texts 11: the depths of dangers), chart scale boundaries (21030), overscale indication
    // (21040), accuracy of data (31010 and 31011), information marks (31030) and the bearings
    // written on the legs of recommended tracks (texts 51).
    bool soundings = true;
    bool names = true;
    bool depthContours = true;
    bool contourLabels = true;
    bool importantText = true;
    bool scaleBoundaries = true;
    bool overscale = true;
    bool accuracy = true;
    bool information = true;
    bool legBearings = true;
    // Display mode (option 0): 0 base, 1 standard, 2 all; another value counts as standard.
    int displayMode = 1;

    bool operator==(ChartView const& o) const
    {
        return centre == o.centre && scale == o.scale && rotation == o.rotation && palette == o.palette
            && size == o.size && soundings == o.soundings && names == o.names
            && depthContours == o.depthContours && contourLabels == o.contourLabels
            && importantText == o.importantText && scaleBoundaries == o.scaleBoundaries
            && overscale == o.overscale && accuracy == o.accuracy && information == o.information
            && legBearings == o.legBearings && displayMode == o.displayMode;
    }
    bool operator!=(ChartView const& o) const { return !(*this == o); }

    // Ground metres per item pixel (0.28 mm pixels).
    double metresPerPixel() const { return scale * 0.00028; }
    QPointF toPixel(QGeoCoordinate const& position) const;
    QPointF toPixel(QPointF const& lonLat) const;
    // The projected plane: transverse Mercator about the centre meridian, metres east and north.
    QPointF toPlane(QPointF const& lonLat) const;
    QPointF planeToPixel(QPointF const& plane) const;
    // Invalid for a point beyond a pole.
    QGeoCoordinate toGeo(QPointF const& pixel) const;
    double pixelsPerNauticalMile() const;
};

// What a custom layer was given to draw.
// A target of a targets layer.
struct TargetMark {
    std::uint64_t mmsi = 0;
    QGeoCoordinate position;
    bool distress = false;
    double cog = std::numeric_limits<double>::quiet_NaN(); // degrees
    double sog = std::numeric_limits<double>::quiet_NaN(); // knots

    bool operator==(TargetMark const& o) const
    {
        return mmsi == o.mmsi && position == o.position && distress == o.distress && sameValue(cog, o.cog)
            && sameValue(sog, o.sog);
    }
};

// How a targets layer draws its velocity vectors.
struct VectorSettings {
    bool overGround = true;
    int length = 6;       // minutes
    int timeMarkStep = 1; // minutes

    bool operator==(VectorSettings const& o) const
    {
        return overGround == o.overGround && length == o.length && timeMarkStep == o.timeMarkStep;
    }
};

struct LayerDrawing {
    // The monitored route stands out from every planned one (bold red instead of thin magenta);
    // a logged track is drawn in orange, apart from the routes.
    enum class Stroke { Plain, ActiveRoute, Track };

    bool visible = true;
    Stroke stroke = Stroke::Plain;
    QList<QGeoCoordinate> polyline;
    std::vector<QList<QGeoCoordinate>> lines; // further lines drawn with it
    std::vector<TargetMark> targets;
    std::uint64_t selectedTarget = 0; // 0 none
    VectorSettings vectors;
    QString label;            // a text written beside labelAt
    QGeoCoordinate labelAt;

    bool operator==(LayerDrawing const& o) const
    {
        return visible == o.visible && stroke == o.stroke && polyline == o.polyline && lines == o.lines
            && targets == o.targets
            && selectedTarget == o.selectedTarget && vectors == o.vectors && label == o.label && labelAt == o.labelAt;
    }
};

// The anchor-watch circle of a scene.
struct AnchorCircle {
    QGeoCoordinate centre;
    double radius = 0.0; // metres

    bool operator==(AnchorCircle const& o) const { return centre == o.centre && sameValue(radius, o.radius); }
};

// The vector time of own ship and the targets while the module has given none: 6 minutes.
constexpr double kDefaultVectorSeconds = 360.0;

// What the main scene draws of own ship: symbol, heading line, true-scale outline from the CCRP
// distances (metres, NaN while unknown), the past track as a trail of segments, and the velocity
// vector over ground for the scene's vector time (none at 0 s).
struct OwnShipDrawing {
    QGeoCoordinate position;
    double heading = std::numeric_limits<double>::quiet_NaN();
    double toBow = std::numeric_limits<double>::quiet_NaN();
    double toStern = std::numeric_limits<double>::quiet_NaN();
    double toPort = std::numeric_limits<double>::quiet_NaN();
    double toStarboard = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<QGeoCoordinate>> pastTrack;
    double cog = std::numeric_limits<double>::quiet_NaN(); // degrees
    double sog = std::numeric_limits<double>::quiet_NaN(); // knots
    double vectorSeconds = 0.0;

    bool operator==(OwnShipDrawing const& o) const
    {
        return position == o.position && sameValue(heading, o.heading) && sameValue(toBow, o.toBow)
            && sameValue(toStern, o.toStern) && sameValue(toPort, o.toPort)
            && sameValue(toStarboard, o.toStarboard) && pastTrack == o.pastTrack && sameValue(cog, o.cog)
            && sameValue(sog, o.sog) && sameValue(vectorSeconds, o.vectorSeconds);
    }
};

// An AIS or ARPA target as the engine's target layers draw it: a symbol of its kind turned to
// its heading (its course without one), the velocity vector of an active target, a cross over a
// lost one, the danger colour and the selection frame.
struct TargetSymbol {
    enum class Kind { Vessel, BaseStation, SarAircraft, Sart, Aton, VirtualAton, Arpa };
    std::uint64_t id = 0;
    Kind kind = Kind::Vessel;
    QGeoCoordinate position;
    double heading = std::numeric_limits<double>::quiet_NaN(); // degrees
    double cog = std::numeric_limits<double>::quiet_NaN();     // degrees
    double sog = std::numeric_limits<double>::quiet_NaN();     // knots
    double vectorSeconds = kDefaultVectorSeconds;
    bool sleeping = false;
    bool lost = false;
    bool dangerous = false;
    bool selected = false;
    QString label; // written beside the symbol; empty for none

    // The direction the symbol points to; NaN when neither heading nor course is known.
    double orientation() const;

    bool operator==(TargetSymbol const& o) const
    {
        return id == o.id && kind == o.kind && position == o.position && sameValue(heading, o.heading)
            && sameValue(cog, o.cog) && sameValue(sog, o.sog) && sameValue(vectorSeconds, o.vectorSeconds)
            && sleeping == o.sleeping && lost == o.lost && dangerous == o.dangerous && selected == o.selected
            && label == o.label;
    }
};

// What a scene draws over the chart besides its layers.
struct SceneOverlay {
    std::optional<OwnShipDrawing> ownShip;
    std::optional<AnchorCircle> anchorCircle;
    // The engine's second own-ship object, shown while scene property 1011 is set: where another
    // position sensor puts the ship.
    std::optional<QGeoCoordinate> discrepancyMark;
    std::vector<TargetSymbol> targets;
    // Where the chart is not drawn: the areas of the hidden cells that no drawn cell covers,
    // (longitude, latitude).
    std::vector<QPolygonF> hiddenChart;
    // The features of the drawn cells installed in the SENC store, drawn over the sample chart.
    std::shared_ptr<SimChartData const> installedChart;
    // False while the chart drawing (layer 16) is hidden: only the background is painted.
    bool chartShown = true;

    bool operator==(SceneOverlay const& o) const
    {
        return ownShip == o.ownShip && anchorCircle == o.anchorCircle && discrepancyMark == o.discrepancyMark
            && targets == o.targets
            && hiddenChart == o.hiddenChart && installedChart == o.installedChart && chartShown == o.chartShown;
    }
};

// Where the AIS and ARPA target symbols of one view were placed: the pixel of each target's position
// and the end of its velocity vector, by target id, kept from frame to frame while the view stays,
// so that a target that has not moved since the last frame costs no projection.
struct TargetPlace {
    QGeoCoordinate position;
    double cog = std::numeric_limits<double>::quiet_NaN();
    double sog = std::numeric_limits<double>::quiet_NaN();
    double vectorSeconds = 0.0;
    QPointF at;
    std::optional<QPointF> vectorEnd; // worked out when the vector is first drawn
};
struct TargetPlaces {
    std::map<std::uint64_t, TargetPlace> places;
    int projections = 0; // targets placed anew (inspection)
};

// Draws the chart and the visible custom layers with a painter covering view.size.
void paintChart(QPainter& painter, ChartView const& view, SimChartData const& chart,
                std::map<int, LayerDrawing> const& layers, SceneOverlay const& overlay = {});
// The two halves of paintChart: the chart itself (its features, the installed cells' features and
// the hidden areas of the overlay), then everything over it, with the painter the first one left.
void paintChartBase(QPainter& painter, ChartView const& view, SimChartData const& chart, SceneOverlay const& overlay);
// With places (kept by the caller for this view only), the target symbols are placed from them.
// radar is the radar picture drawn under them, if any: a radar display rings its picture with a
// bearing scale, so the layers' labels keep off the picture's edge.
void paintChartOverlays(QPainter& painter, ChartView const& view, std::map<int, LayerDrawing> const& layers,
                        SceneOverlay const& overlay, TargetPlaces* places = nullptr,
                        RadarPicture const* radar = nullptr);

} // namespace sim
