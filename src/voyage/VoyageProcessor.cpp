#include "VoyageProcessor.h"

#include <QCoreApplication>

namespace velmora::ecs::voyage {

std::string const VoyageProcessor::kTurnAlertMnemonic = "TurnCourse";
std::string const VoyageProcessor::kTwolAlertMnemonic = "TwolIn";
std::string const VoyageProcessor::kXTDErrorMnemonic = "XTDError";
std::string const VoyageProcessor::kXTDPredictErrorMnemonic = "XTDPredictError";
QString const VoyageProcessor::kActiveEventMarkMnemonic = QStringLiteral("ActiveEvent_");

namespace {
QString startText(char const* text)
{
    return QCoreApplication::translate("QObject", text);
}
} // namespace

std::map<int, QString> const kVoyageStartTexts{
    {0, startText("Successful start of the route")},
    {1, startText("Failed to activate route: Internal error")},
    {2, startText("Failed to activate route: Internal error")},
    {3, startText("Failed to activate route: Incorrect route geometry")},
    {4, startText("Failed to activate route: Turning radius is out of limit")},
    {5, startText("Failed to activate route: Empty route")},
    {6, startText("Failed to activate route: Invalid arguments")},
    {7, startText("Failed to activate route: Another route activated")},
    {8, startText("Failed to activate route: No ship position")},
    {9, startText("Failed to activate route: No ownship speed")},
    {10, startText("Failed to activate route: No ownship course")},
    {11, startText("Failed to activate route: Uninitialized")},
    {12, startText("Failed to activate route: Cannot find route")},
    {13, startText("Failed to activate route: Internal error")},
    {14, startText("Failed to activate route: Tracking mode enabled")},
};

VoyageProcessor::VoyageProcessor(QObject* parent) : QObject(parent) {}

void VoyageProcessor::initialize()
{
}

// No activation is requested yet, so there is no route to record.
void VoyageProcessor::onVoyageActivated(StartVoyageResult)
{
}

void VoyageProcessor::onVoyageDeactivated()
{
}


void VoyageProcessor::setVoyageActivated(bool activated)
{
    if (activated == m_voyageActivated)
        return;
    m_voyageActivated = activated;
    emit isVoyageActivatedChanged(activated);
}

void VoyageProcessor::setVoyage(std::shared_ptr<Route const> const& route)
{
    m_voyage = route ? std::make_shared<Route>(*route) : nullptr;
    if (!m_voyage)
        m_lastVoyageParameters.reset();
    setVoyageActivated(m_voyage != nullptr);
}

void VoyageProcessor::setLastVoyageParameters(std::shared_ptr<IVoyageParameters> parameters)
{
    m_lastVoyageParameters = std::move(parameters);
}

} // namespace velmora::ecs::voyage
