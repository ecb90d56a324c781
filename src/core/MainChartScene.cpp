#include "MainChartScene.h"

#include "Log.h"
#include "GuiShell.h"

#include <velmora/sdk/ISdk.h>

#include <QPointF>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kGeoToScenePixels = 5;
// Item pixels to the scene's pixels, then those to geographic (x longitude, y latitude).
constexpr int kItemPixels = 2;
constexpr int kItemPixelsToGeo = 8;
// The share of the chart's width and height the fitted extent takes, leaving a margin round it.
constexpr double kFittedShare = 0.8;

// The pixel position of a geographic point at the scene's present view.
bool pixelOf(ISDKScene& scene, QGeoCoordinate const& point, QPointF& pixel)
{
    pixel = QPointF(point.longitude(), point.latitude());
    return scene.convertPoint(kGeoToScenePixels, pixel);
}

} // namespace

ISDKScene* mainChartScene(GuiShell* gui)
{
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    return mainChartSceneOf(qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0)));
}

ISDKScene* mainChartSceneOf(IScene* item)
{
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return scene;
}

bool fitMainChartTo(GuiShell* gui, std::vector<QGeoCoordinate> const& points)
{
    QObject* const item = gui ? gui->getScene(QStringLiteral("main"), 0) : nullptr;
    ISDKScene* const scene = mainChartScene(gui);
    if (!scene)
        return false;
    double south = 90, north = -90, west = 180, east = -180;
    for (QGeoCoordinate const& point : points) {
        if (!point.isValid())
            continue;
        south = std::min(south, point.latitude());
        north = std::max(north, point.latitude());
        west = std::min(west, point.longitude());
        east = std::max(east, point.longitude());
    }
    if (south > north)
        return false;
    QGeoCoordinate const middle((south + north) / 2, (west + east) / 2);
    double const width = item ? item->property("width").toDouble() : 0.0;
    double const height = item ? item->property("height").toDouble() : 0.0;
    // The window's bottom panel lies over the lower part of the chart: the points go into the rest.
    double const covered = item ? std::max(0.0, item->property(kCoveredHeightProperty).toDouble()) : 0.0;
    double const shownHeight = height - covered;
    if (!scene->setCenter(middle))
        return false;
    if (width <= 0 || shownHeight <= 0)
        return false;
    if (south != north || west != east) {
        QPointF southWest;
        QPointF northEast;
        double denominator = 0;
        if (!pixelOf(*scene, QGeoCoordinate(south, west), southWest)
            || !pixelOf(*scene, QGeoCoordinate(north, east), northEast) || !scene->scale(denominator))
            return false;
        // Pixels grow as the denominator shrinks: the extent spans the share of the chart at the
        // denominator scaled by its present span over that share.
        double const ratio = std::max(std::abs(northEast.x() - southWest.x()) / (width * kFittedShare),
                                      std::abs(northEast.y() - southWest.y()) / (shownHeight * kFittedShare));
        if (!std::isfinite(ratio) || ratio <= 0 || !scene->setScale(denominator * ratio))
            return false;
    }
    if (covered <= 0)
        return true;
    // The middle of the points to the middle of the uncovered part: the chart's centre lies half
    // the covered height below it.
    QPointF centre;
    if (!pixelOf(*scene, middle, centre))
        return false;
    centre.ry() += covered / 2;
    if (!scene->convertPoint(kItemPixels, centre) || !scene->convertPoint(kItemPixelsToGeo, centre))
        return false;
    return scene->setCenter(QGeoCoordinate(centre.y(), centre.x()));
}

} // namespace velmora::ecs::gui
