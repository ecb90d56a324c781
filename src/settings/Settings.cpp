#include "Settings.h"

#include "ChartSettings.h"
#include "CommonData.h"
#include "EchoSettings.h"
#include "EcsSettings.h"
#include "GroundingCheckSettings.h"
#include "SensorSettings.h"
#include "TargetsSettings.h"
#include "VesselSettings.h"
#include "core/App.h"
#include "core/SystemPaths.h"
#include "gui/GuiBase.h"

#include <QDir>

namespace velmora::ecs::settings {

QString const Settings::kGraphicFilePath = QStringLiteral("/opt/velmora/orvane/var/graphic.json");

QString Settings::graphicFilePath()
{
    return systemPath(kGraphicFilePath);
}

namespace {
QString currentConfigFolder(application_settings::ApplicationPaths const& paths)
{
    QString const sep = QDir::separator();
    return QString::fromStdString(paths[4]) + sep + "application-ecs" + sep + "current_config";
}
} // namespace

Settings::Settings(application_settings::ApplicationPaths const& paths, QObject* parent)
    : QObject(parent), m_paths(paths), m_currentConfigDir(currentConfigFolder(paths))
{
    QDir().mkpath(m_currentConfigDir);
    QString const folder = m_currentConfigDir + QDir::separator();
    m_ecs = new EcsSettings(folder, this);
    m_chart = new ChartSettings(folder, QString::fromStdString(paths[5]), this);
    m_vessel = new VesselSettings(folder, this);
    m_groundingCheck = new GroundingCheckSettings(folder, this);
    m_targets = new TargetsSettings(folder, this);
    m_echo = new EchoSettings(folder, this);
    m_commonData = new CommonData(folder, this);
    m_sensors = new SensorSettings(folder, this);
}

bool Settings::loadSettings()
{
    SettingsStore* const order[] = {m_ecs,  m_commonData, m_vessel, m_groundingCheck,
                                    m_echo, m_targets,    m_sensors};
    for (SettingsStore* store : order) {
        if (!store->loadSettings())
            return false;
    }
    return true;
}

void Settings::showRestoredSettings() const
{
    struct Heading {
        SettingsStore const* store;
        char const* text;
    };
    Heading const headings[] = {
        {m_ecs, QT_TR_NOOP("\n System")},
        {m_chart, QT_TR_NOOP("\n Chart")},
        {m_vessel, QT_TR_NOOP("\n Vessel")},
        {m_groundingCheck, QT_TR_NOOP("\n Grounding check")},
        {m_echo, QT_TR_NOOP("\n Echosounder")},
        {m_targets, QT_TR_NOOP("\n Targets")},
        {m_sensors, QT_TR_NOOP("\n Sensors")},
    };
    QString stores;
    for (auto const& heading : headings) {
        if (!heading.store->getRestoredSettings().isEmpty())
            stores += tr(heading.text);
    }
    if (stores.isEmpty())
        return;
    if (auto* gui = App::GetInstance()->GetGui())
        gui->addMessage(tr("Load settings error: ") + stores, 60);
}

} // namespace velmora::ecs::settings
