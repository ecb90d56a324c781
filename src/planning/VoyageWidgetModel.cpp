#include "VoyageWidgetModel.h"

#include "voyage/VoyageProcessor.h"

#include <QDateTime>

namespace velmora::ecs::gui {

namespace {
// The voyage parameter of the ETA at the last waypoint, seconds since the epoch.
constexpr int kEtaParameter = 26;
} // namespace

VoyageWidgetModel::VoyageWidgetModel(QObject* parent) : QObject(parent) {}

void VoyageWidgetModel::setVoyageProcessor(voyage::VoyageProcessor* processor)
{
    if (m_processor == processor)
        return;
    if (m_processor)
        disconnect(m_processor, nullptr, this, nullptr);
    m_processor = processor;
    if (processor) {
        connect(processor, &voyage::VoyageProcessor::voyageParametersChanged, this,
                &VoyageWidgetModel::voyageParametersChanged);
        connect(processor, &voyage::VoyageProcessor::isVoyageActivatedChanged, this,
                &VoyageWidgetModel::voyageParametersChanged);
    }
    emit voyageParametersChanged();
}

QString VoyageWidgetModel::destination() const
{
    std::shared_ptr<Route> const route = m_processor ? m_processor->getVoyage() : nullptr;
    if (!route || route->waypoints.empty() || route->waypoints.back().name.empty())
        return tr("Unknown");
    return QString::fromStdWString(route->waypoints.back().name);
}

QString VoyageWidgetModel::etaTime() const
{
    IVoyageParametersSP const parameters =
        m_processor && m_processor->isVoyageActivated() ? m_processor->lastVoyageParameters() : nullptr;
    QVariant eta;
    bool ok = false;
    qint64 const seconds = parameters && parameters->getParameter(kEtaParameter, eta) ? eta.toLongLong(&ok) : 0;
    if (!ok || seconds <= 0)
        return tr("N/D");
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("hh:mm"));
}

} // namespace velmora::ecs::gui
