/*
 * Sets up the general settings store: its file and messages, the value ranges of a few keys, and
 * the reactions to changes that reach the chart engine through the SDK manager. The constructor
 * connects settingChanged to onEcsSettingChanged, so every announced change passes through the
 * switch there. beforeStore marks the water level as entered. The date helpers turn the stored
 * date format into a Qt date pattern, and the second reads that format from the application's
 * settings.
 */
#include "EcsSettings.h"

#include "core/App.h"
#include "core/Log.h"
#include "Settings.h"

#include <velmora/sdk/ISdk.h>

#include <QFile>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

QString const kFileName = QStringLiteral("ecs.json");
QString const kDefaultResource = QStringLiteral(":/Selka/defaults_settings/ecs.json");
QString const kHelpMethods = QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml");
// Passed with the new colour to the radar overlay as the parameter id, with kAllRadars as the
// radar argument.
int const kRadarColorScheme = 1028;
int const kAllRadars = -1;
// Half of the widest bridge display (7680 pixels).
double const kMaxPanelWidth = 3840;

SettingsStore::Description ecsDescription(QString const& folder)
{
    SettingsStore::Description d;
    d.fileName = kFileName;
    d.defaultResource = kDefaultResource;
    SettingsStore::Texts& t = d.texts;
    // The path appears only in the not-found message.
    QString const path = folder + kFileName;
    t.notFound = "Application Settings not found. Copy from resources: " + kDefaultResource + " to:" + path;
    // These two outcomes of a first start log as INFO; the failures keep whatever severity the
    // store uses by default.
    t.notFoundSeverity = INFO;
    t.created = "Ecs settings created from resources";
    t.createdSeverity = INFO;
    t.createFailed = "Cannot create ecs settings from resources";
    t.openToLoadFailed = "Failed to open file to load ecs Settings";
    t.defaultOpenFailed = "Failed to open file to load default ecs settings";
    t.openToSaveFailed = "Failed to open file to save Ecs Settings";
    t.saveFailed = "Failed to save Ecs Settings";
    t.saved = "Application settings saved";
    t.filePathChanged = "ecs current file path: ";
    return d;
}

} // namespace

EcsSettings::EcsSettings(QString const& folder, QObject* parent)
    : SettingsStore(folder, ecsDescription(folder), QMetaEnum::fromType<E_EcsSettings>(), parent)
{
    registerTypes<EcsSettings, E_EcsSettings>("EcsSettings");
    // Panel widths up to half the widest display (the window also keeps them within half of its
    // own width); the odometer threshold in nautical miles; how far (hours, up to a leap year)
    // GNSS time may set the clock without the officer.
    setRanges({{OVERVIEW_WIDGET_WIDTH, {150, kMaxPanelWidth}},
               {LEFT_WIDGET_WIDTH, {0, kMaxPanelWidth}},
               {ODOMETER_TRASHHOLD, {0, 999}},
               {EXCEEDING_WATER_LEVEL, {-999.9, 999.9}},
               {WATER_LEVEL_DURATION, {1, 120}},
               {SYNC_TIME_WINDOW_HOURS, {1, 8784}}});
    // The unit conversion helpers of the views, once their file is part of the resources.
    static bool const helpMethods = QFile::exists(kHelpMethods.mid(3))
        && qmlRegisterType(QUrl(kHelpMethods), "HelpMethods", 1, 0, "HelpMethods") >= 0;
    // Being static, the check and the registration run once per process, however many stores are
    // built. "qrc:/…" without its first three characters is the resource path ":/…" that
    // QFile::exists understands.
    Q_UNUSED(helpMethods)
    connect(this, &EcsSettings::settingChanged, this, &EcsSettings::onEcsSettingChanged);
}

// Only the two water-level keys set the flag. It is stored with false as the save argument, and
// the incoming value is left unchanged.
void EcsSettings::beforeStore(int key, QVariant&)
{
    // A water level entered by the operator counts from now on.
    if (key == EXCEEDING_WATER_LEVEL || key == WATER_LEVEL_DURATION)
        setValue(WATER_LEVEL_IS_INITIALIZED, true, false);
}

// Returns false only when the SDK manager or the overlay is missing for the language or the
// overlay colour. A missing SDK or user-object manager is logged and still gives true, as does any
// key without a reaction.
bool EcsSettings::onEcsSettingChanged(uint setting, QVariant value)
{
    switch (setting) {
    case SYSTEM_LANGUAGE: {
        auto const sdk = App::GetInstance()->getSDKManager();
        if (!sdk)
            return false;
        // The language text reaches the SDK as UTF-8 bytes.
        sdk->setLanguage(value.toString().toUtf8().toStdString());
        return true;
    }
    case USER_CHART_OBJECTS_VISIBLE: {
        auto const sdk = App::GetInstance()->getSDKManager();
        if (!sdk) {
            ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
            return true;
        }
        IManualUpdateManager* const userObjects = sdk->manualUpdateManager();
        if (!userObjects) {
            ECS_LOG_ERROR(ERROR) << "user objects is nullptr";
            return true;
        }
        userObjects->setUserObjectsVisible(value.toBool());
        return true;
    }
    case RADAR_OVERLAY_COLOR: {
        auto const sdk = App::GetInstance()->getSDKManager();
        IRadarOverlayManager* const overlay = sdk ? sdk->radarOverlayManager() : nullptr;
        if (!overlay)
            return false;
        overlay->setRadarParameter(kAllRadars, kRadarColorScheme, value);
        return true;
    }
    default:
        return true;
    }
}

QString EcsSettings::datePattern(int dateFormat)
{
    switch (dateFormat) {
    // Format 2 gives month.day.year; 0, 3, -1 or any other value falls through to day.month.year.
    case 1: return QStringLiteral("yyyy.MM.dd");
    case 2: return QStringLiteral("MM.dd.yyyy");
    default: return QStringLiteral("dd.MM.yyyy");
    }
}

QString EcsSettings::operatorDatePattern()
{
    App* app = App::GetInstance();
    Settings* settings = app ? app->GetSettings() : nullptr;
    EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    // A missing application, Settings or store reads as format 0, which gives day.month.year.
    return datePattern(ecs ? ecs->getSetting(UNITS_DATE_FORMAT).toInt() : 0);
}

} // namespace velmora::ecs::settings
