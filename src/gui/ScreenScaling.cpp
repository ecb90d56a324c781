/*
 * Reads the screen scaling values from a JSON document and keeps them within the ranges the
 * interface can use, logging each value that is changed.
 */
#include "ScreenScaling.h"

#include "core/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

double boundedScreenFactor(double factor, QString const& origin)
{
    // NaN compares unequal to every value, so it is mapped to the minimum and logged. Example: 3.0
    // becomes 2.5 with a warning.
    double const bounded = std::isnan(factor) ? kMinScreenFactor : std::clamp(factor, kMinScreenFactor, kMaxScreenFactor);
    if (bounded != factor)
        ECS_LOG(WARNING) << origin << ": screenFactor " << factor << " out of range, " << bounded << " used";
    return bounded;
}

ScreenScaling readScreenScaling(QByteArray bytes, QString const& fileName, ScreenScaling const& defaults)
{
    // Bytes from the first zero on are dropped so that a document padded with zero bytes still
    // parses. Bytes that do not parse give an empty object and so the defaults.
    int const zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QJsonObject const object = QJsonDocument::fromJson(bytes).object();
    int const dpi = object.value("dpi").toInt(0);
    double const factor = object.value("screenFactor").toDouble(0.0);

    ScreenScaling scaling = defaults;
    if (factor > 0.0)
        scaling.screenFactor = boundedScreenFactor(factor, fileName);
    if (dpi > 1) {
        int const bounded = std::clamp(dpi, kMinDpi, kMaxDpi);
        if (bounded != dpi)
            ECS_LOG(WARNING) << fileName << ": dpi " << dpi << " out of range, " << bounded << " used";
        scaling.dpi = bounded;
    }
    return scaling;
}

} // namespace velmora::ecs::gui
