#include "VoyageProcessor.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <QCoreApplication>

#include <cmath>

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

using logger::ERROR;

VoyageProcessor::VoyageProcessor(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<IVoyageParametersSP>("IVoyageParametersSP");
    m_trackingTimer.setInterval(1000);
    connect(&m_trackingTimer, &QTimer::timeout, this, &VoyageProcessor::trackVoyage);
}

void VoyageProcessor::initialize()
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecs settings is nullptr";
        return;
    }
    using Key = settings::EcsSettings::E_EcsSettings;
    m_deviationMinutes = ecs->getSetting(Key::ROUTE_ALERT_TIME_DEVIATION_ERROR).toInt();
    connect(ecs, &settings::EcsSettings::settingChanged, this, [this](Key key, QVariant const& value) {
        if (key == Key::ROUTE_ALERT_TIME_DEVIATION_ERROR)
            m_deviationMinutes = value.toInt();
    });
}

// Route activation requests come with route planning; until then the engine starts the voyages
// itself and the processor holds a route record that stands for the engine's active route.
void VoyageProcessor::onVoyageActivated(StartVoyageResult result)
{
    if (result != VoyageStarted) {
        m_voyage.reset();
        return;
    }
    if (!m_voyage)
        m_voyage = std::make_shared<Route>();
    setVoyageActivated(true);
    startTrackingVoyage();
}

void VoyageProcessor::onVoyageDeactivated()
{
    stopTrackingVoyage();
    setVoyageActivated(false);
    m_voyage.reset();
    m_lastParameters.reset();
}

void VoyageProcessor::startTrackingVoyage()
{
    m_trackingTimer.start();
}

void VoyageProcessor::stopTrackingVoyage()
{
    m_trackingTimer.stop();
}

std::shared_ptr<VoyagePredictParameters> VoyageProcessor::getPredictParameters() const
{
    vessel::OwnShip* ship = m_ownShipOverride ? m_ownShipOverride : App::GetInstance()->GetOwnShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
        return {};
    }
    auto prediction = std::make_shared<VoyagePredictParameters>();
    double const speed = std::isnan(ship->sog()) ? ship->stw() : ship->sog();
    if (!std::isnan(speed))
        prediction->predictedRun = speed * m_deviationMinutes / 60.0;
    prediction->cog = ship->cog();
    prediction->heading = ship->hdg();
    prediction->position = ship->position();
    return prediction;
}

void VoyageProcessor::trackVoyage()
{
    std::shared_ptr<ISdkManager> sdk = App::GetInstance()->getSDKManager();
    if (!sdk)
        return;
    IRoutesManager* routes = sdk->routesManager();
    if (!routes) {
        ECS_LOG_ERROR(ERROR) << "routes manager is nullptr";
        return;
    }
    if (routes->calculateVoyageParameters(getPredictParameters(), m_lastParameters))
        emit voyageParametersChanged(m_lastParameters);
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
        m_lastParameters.reset();
    setVoyageActivated(m_voyage != nullptr);
}

void VoyageProcessor::setLastVoyageParameters(IVoyageParametersSP parameters)
{
    m_lastParameters = std::move(parameters);
}

} // namespace velmora::ecs::voyage
