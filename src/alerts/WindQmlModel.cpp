/*
 * Keeps the last wind reading and the chart's north angle for QML. The setters store a value and
 * signal it. windInfo packs the reading into a five-item list, turning true and magnetic wind onto
 * the bow-up rose and adding the Beaufort number.
 */
#include "WindQmlModel.h"

#include "core/ecsUtils.h"

#include <QtQml>

#include <cmath>

namespace velmora::ecs::gui {

WindQmlModel::WindQmlModel(QObject* parent) : QObject(parent)
{
    // WindTypes is registered so it can travel as a QVariant and in queued signals such as
    // displayWindTypeChanged.
    qRegisterMetaType<WindTypes>();
}

void WindQmlModel::registerQml()
{
    qmlRegisterType<WindQmlModel>("WindQmlModel", 1, 0, "WindQmlModel");
}

void WindQmlModel::setNordAngle(double angle)
{
    if (qFuzzyCompare(m_nordAngle, angle))
        return;
    m_nordAngle = angle;
    emit nordAngleChanged();
}

void WindQmlModel::setWindAvailable(bool available)
{
    if (m_windAvailable == available)
        return;
    m_windAvailable = available;
    emit windAvailableChanged();
}

void WindQmlModel::setWindInfo(WindInfo const& info)
{
    m_info = info;
    emit windInfoChanged();
}

void WindQmlModel::setAvailableWindTypes(QSet<WindTypes> const& types)
{
    m_availableTypes = types;
    emit availableWindTypesChanged();
}

QVariantList WindQmlModel::windInfo() const
{
    if (m_info.type == WIND_UNKNOWN)
        return {};
    // True wind is given to north and the rose is drawn bow up: without a heading it cannot be drawn.
    bool const toNorth = m_info.type == WIND_TRUE || m_info.type == WIND_MAGNETIC;
    double drawn = m_info.angle;
    if (toNorth)
        drawn = m_nordAngle == kNoAngle ? kNoAngle : ecsUtils::normalizeAngle(m_info.angle + m_nordAngle);
    return {m_info.speed, m_info.angle, drawn, getBeaufortScale(m_info.speed), int(m_info.type)};
}

int WindQmlModel::getBeaufortScale(double knots) const
{
    if (std::isnan(knots))
        return -1;
    // These are the upper knot bounds of Beaufort forces 0 to 11. For example, 10 kn passes 0.6, 3
    // and 7 and stops below 11, so the result is 3. Any speed of 64 kn or more returns 12.
    static double const kUpperBounds[] = {0.6, 3, 7, 11, 16, 21, 27, 34, 41, 48, 56, 64};
    int force = 0;
    for (double const bound : kUpperBounds) {
        if (knots < bound)
            return force;
        ++force;
    }
    return force;
}

} // namespace velmora::ecs::gui
