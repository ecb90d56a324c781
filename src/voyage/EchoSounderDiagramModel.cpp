#include "EchoSounderDiagramModel.h"

#include <cmath>

namespace velmora::ecs::gui {

EchoSounderDiagramModel::EchoSounderDiagramModel(QObject* parent)
    : QObject(parent), m_depth(std::nan("")), m_temperature(std::nan(""))
{
}

void EchoSounderDiagramModel::addDbtPoint(double meters, double feet, double fathoms)
{
    if (!std::isnan(meters))
        m_depth = meters;
    else if (!std::isnan(feet))
        m_depth = feet * 0.3048;
    else if (!std::isnan(fathoms))
        m_depth = fathoms * 1.8288;
    else
        m_depth = std::nan("");
}

void EchoSounderDiagramModel::addDptPoint(double depth, double, double)
{
    m_depth = depth;
}

void EchoSounderDiagramModel::setTemperature(double temperature)
{
    m_temperature = temperature;
}

void EchoSounderDiagramModel::setIsActiveEcho(bool active)
{
    m_isActiveEcho = active;
}

void EchoSounderDiagramModel::onSensorDeleted(velmora::sensors::SensorType)
{
}

} // namespace velmora::ecs::gui
