/*
 * Each call fetches the SDK manager from the application afresh and hands the task to its
 * rhumb-line or geodesic solver, chosen by isRhumbLine. A missing manager or a task the solver
 * does not solve is logged and answered with an empty container. The caller can therefore tell a
 * failure from a result by its size alone.
 */
#include "ToolsModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"

#include <velmora/sdk/ISdk.h>

#include <QGeoCoordinate>

namespace velmora::ecs::gui {

using namespace velmora::logger;

ToolsModel::ToolsModel(QObject* parent) : QObject(parent) {}

QStringList ToolsModel::calcDirectGeoTask(double lat, double lon, double direct, double dist, bool isRhumbLine)
{
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk manager is nullptr";
        return {};
    }
    QGeoCoordinate const from(lat, lon);
    // The solver fills `to` as an out parameter, and it is read only when the solver reports
    // success.
    QGeoCoordinate to(0, 0);
    bool const solved = isRhumbLine ? sdk->directRhumb(from, direct, dist, to) : sdk->directGeodesic(from, direct, dist, to);
    if (!solved) {
        ECS_LOG_ERROR(WARNING) << "direct task not solved: " << lat << " " << lon << " " << direct << " " << dist;
        return {};
    }
    // Latitude first, then longitude, each formatted as text by ecsUtils.
    return {ecsUtils::latToStr(to.latitude()), ecsUtils::lonToStr(to.longitude())};
}

QVector<double> ToolsModel::calcReverseGeoTask(double lat1, double lon1, double lat2, double lon2, bool isRhumbLine)
{
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk manager is nullptr";
        return {};
    }
    QGeoCoordinate const from(lat1, lon1);
    QGeoCoordinate const to(lat2, lon2);
    // These are out parameters of the solver, read only after it reports success.
    double distance = 0, direction1 = 0, direction2 = 0;
    bool const solved = isRhumbLine ? sdk->inverseRhumb(from, to, distance, direction1, direction2)
                                    : sdk->inverseGeodesic(from, to, distance, direction1, direction2);
    if (!solved) {
        ECS_LOG_ERROR(WARNING) << "inverse task not solved: " << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
        return {};
    }
    // The order is distance, direction at the first point, then direction at the second point, and
    // the view relies on it.
    return {distance, direction1, direction2};
}

} // namespace velmora::ecs::gui
