#include "ChartSettings.h"

namespace velmora::ecs::settings {

namespace {

SettingsStore::Description description()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("chart.json");
    d.defaultResource = QStringLiteral(":/Selka/defaults_settings/chart.json");
    d.fallbackPath = QStringLiteral("~/orvane/config/modules/application-ecs/chart.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Chart settings not found. Creating from resources.";
    t.created = "Default chart settings created";
    t.createFailed = "Cannot create default chart settings";
    t.openToLoadFailed = "Failed to open file to load chart settings";
    t.defaultOpenFailed = "Failed to open file to load chart settings";
    t.openToSaveFailed = "Failed to open file to save chart Settings";
    t.saveFailed = "Failed to save chart Settings";
    t.saved = "Chart settings saved";
    t.filePathChanged = "chart current file path: ";
    return d;
}

} // namespace

ChartSettings::ChartSettings(QString const& folder, QString const& sharedDataFolder, QObject* parent)
    : SettingsStore(folder, description(), QMetaEnum::fromType<E_ChartSettings>(), parent),
      m_sharedDataFolder(sharedDataFolder)
{
    registerTypes<ChartSettings, E_ChartSettings>("ChartSettings");
}

} // namespace velmora::ecs::settings
