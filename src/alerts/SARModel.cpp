#include "SARModel.h"

namespace velmora::ecs::gui {

SARModel::SARModel(QObject* parent) : QObject(parent) {}

void SARModel::activateMOB(double, double)
{
}

void SARModel::deactivateMOB()
{
}

void SARModel::setEditMode(int mode)
{
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    emit editModeChanged(mode);
}

void SARModel::setChangedGeometry(std::vector<QGeoCoordinate> const& points)
{
    switch (m_editMode) {
    case CommencePoint:
        if (points.empty())
            return;
        m_commencePoint = points.front();
        setEditMode(NotEditing);
        break;
    case SearchArea:
        m_searchArea = points;
        break;
    default:
        break;
    }
}

} // namespace velmora::ecs::gui
