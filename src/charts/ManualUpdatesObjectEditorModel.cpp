#include "ManualUpdatesObjectEditorModel.h"

#include "core/ecsUtils.h"

#include <algorithm>

namespace velmora::ecs::gui {

ManualUpdatesObjectEditorModel::ManualUpdatesObjectEditorModel(QObject* parent)
    : QObject(parent), m_objectAttributesModel(new ManualUpdatesAttributesModel(this))
{
}

void ManualUpdatesObjectEditorModel::loadObject(int geometryType, QStringList const& attributeNames)
{
    m_geometryType = geometryType;
    m_points.clear();
    QList<ManualUpdatesAttributesModel::Description> attributes;
    for (QString const& name : attributeNames)
        attributes.append({name, false, QVariant()});
    m_objectAttributesModel->setAttributesInfo(attributes, {});
    emit pointsChanged(getGeoPoints());
}

void ManualUpdatesObjectEditorModel::clear()
{
    loadObject(NoGeometry, {});
}

QStringList ManualUpdatesObjectEditorModel::getGeoPoints() const
{
    QStringList texts;
    for (QGeoCoordinate const& point : m_points)
        texts << ecsUtils::latToStr(point.latitude()) + ' ' + ecsUtils::lonToStr(point.longitude());
    return texts;
}

void ManualUpdatesObjectEditorModel::addCoords(std::vector<QGeoCoordinate> const& points)
{
    if (points.empty())
        return;
    switch (m_geometryType) {
    case Point:
    case Circle:
    case Point3D:
        if (!m_points.empty())
            return;
        m_points.push_back(points.front());
        break;
    case Line:
    case Area:
        m_points.insert(m_points.end(), points.begin(), points.end());
        break;
    default:
        return;
    }
    emit pointsChanged(getGeoPoints());
}

namespace {

bool samePointsInAnyOrder(std::vector<QGeoCoordinate> const& a, std::vector<QGeoCoordinate> const& b)
{
    return a.size() == b.size() && std::is_permutation(a.begin(), a.end(), b.begin());
}

} // namespace

void ManualUpdatesObjectEditorModel::setGeometryPoints(std::vector<QGeoCoordinate> const& points)
{
    if (!m_widgetActive)
        return;
    if (!samePointsInAnyOrder(points, m_points))
        m_points = points;
    emit pointsChanged(getGeoPoints());
}

} // namespace velmora::ecs::gui
