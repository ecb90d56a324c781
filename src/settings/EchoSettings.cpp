/*
 * Keeps the echo-sounder settings in a SettingsStore and turns a change of the echo sounder in
 * use, or of its parameter record, into a depth-sentence event for the logbook. Parameter records
 * live in one map under ECHOSOUNDERS_PARAMS, keyed by sensor id, and an id without a record reads
 * as defaultParameters(). The list of configured sensors comes from a callback set from outside,
 * so getCurrentEchoName() and rewriteSensors() return early until it is set. initialize() connects
 * the change signal to the sentence sender and sends the sentence for the stored value.
 */
#include "EchoSettings.h"

#include "Settings.h"
#include "VesselSettings.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QJsonValue>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

int const kDepthSentenceEvent = 58;
// Sent as the sentence when no echo sounder is in use.
int const kNoEchoSounder = -1;

SettingsStore::Description echoDescription()
{
    SettingsStore::Description d;
    // The file name, the bundled default resource and the messages the store uses for each load
    // and save outcome.
    d.fileName = QStringLiteral("echo.json");
    d.defaultResource = QStringLiteral(":/common/defaults_settings/echo.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Echo Settings not found. Creating from resources.";
    t.created = "Default echo settings created";
    t.createFailed = "Cannot create default echo settings";
    t.openToLoadFailed = "Failed to open file to load echo Settings";
    t.defaultOpenFailed = "Failed to open default echo settings";
    t.openToSaveFailed = "Failed to open file to save echo Settings";
    t.saveFailed = "Failed to save echo Settings";
    t.saved = "Echo settings saved";
    t.filePathChanged = "echo current file path: ";
    return d;
}

// The default -1 and an empty text (echo-sounder data switched off) name no echo sounder.
bool namesNoEchoSounder(QString const& id)
{
    // A stored number -1 converts to the text "-1", so it matches here as well.
    return id.isEmpty() || id == QString::number(kNoEchoSounder);
}

void sendDepthSentence(int sentence)
{
    // Without a dispatcher the sentence is dropped, not queued.
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher)
        return;
    dispatcher->send(kDepthSentenceEvent, std::any(sentence), event_dispatch::EventIdentity::empty());
}

// The fuzzy comparison of doubles relative to the smaller magnitude; NaN never compares equal.
bool fuzzyEqual(double a, double b)
{
    // Example: 5 and 5 give 0 <= 5, so they are equal. 5 and 5.000001 give about 1000000 > 5, so
    // they are unequal. 0 matches only an exact 0.
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

} // namespace

EchoSettings::EchoSettings(QString const& folder, QObject* parent)
    : SettingsStore(folder, echoDescription(), QMetaEnum::fromType<E_EchoSettings>(), parent)
{
    registerTypes<EchoSettings, E_EchoSettings>("EchoSettings");
}

QVariantMap EchoSettings::defaultParameters()
{
    return {{"ze", 0},        {"zk", 0},         {"zt", 0},         {"zl", 0},
            {"zv", 0},        {"ztCheck", false}, {"zvCheck", false}, {"sentIndex", 0}};
}

bool EchoSettings::fitsDefault(int key, QJsonValue const& loaded, QJsonValue const& fallback) const
{
    // The echo sounder in use is a sensor id (any text); the default -1 is a number.
    if (key == CURRENT_ECHOSOUNDER)
        return loaded.isString() || loaded.isDouble();
    // Every other key keeps the store's own type rule.
    return SettingsStore::fitsDefault(key, loaded, fallback);
}

void EchoSettings::setSetting(E_EchoSettings setting, QVariant value)
{
    // An unchanged value is neither announced nor saved.
    if (getValue(setting) == value)
        return;
    setValue(setting, std::move(value), true);
}

void EchoSettings::setEchoSounderSource(EchoSounderList list)
{
    m_echoSounders = std::move(list);
}

void EchoSettings::initialize()
{
    connect(this, &EchoSettings::settingChanged, this,
            &EchoSettings::sendSelectedEchoSentenceToLogbook);
    // Sends the stored echo sounder's sentence once, so the logbook has it before any change.
    sendSelectedEchoSentenceToLogbook(CURRENT_ECHOSOUNDER, getValue(CURRENT_ECHOSOUNDER));
}

QString EchoSettings::getCurrentEchoName()
{
    if (!m_echoSounders)
        return {};
    QString const current = getValue(CURRENT_ECHOSOUNDER).toString();
    for (EchoSounder const& sounder : m_echoSounders()) {
        // A disabled sensor with the matching id gives an empty name, the same as an unknown id.
        if (sounder.enabled && sounder.id == current)
            return sounder.name;
    }
    return {};
}

QVariantMap EchoSettings::getParameters(QString id)
{
    QVariantMap const records = getValue(ECHOSOUNDERS_PARAMS).toMap();
    // An id without a record gets the defaults, whose sentIndex 0 is then what the logbook
    // receives.
    if (!records.isEmpty() && records.contains(id))
        return records.value(id).toMap();
    return defaultParameters();
}

void EchoSettings::modifyParameters(QString id, QVariantMap params)
{
    QVariantMap records = getValue(ECHOSOUNDERS_PARAMS).toMap();
    // Replaces only this id's record; the records of other ids are carried over unchanged.
    records.insert(id, params);
    setSetting(ECHOSOUNDERS_PARAMS, records);
}

void EchoSettings::rewriteSensors()
{
    if (!m_echoSounders)
        return;
    QStringList configured;
    // Disabled sensors count as configured, so only the records of sensors no longer listed are
    // dropped.
    for (EchoSounder const& sounder : m_echoSounders())
        configured.append(sounder.id);
    QVariantMap records = getValue(ECHOSOUNDERS_PARAMS).toMap();
    for (auto it = records.begin(); it != records.end();) {
        if (configured.contains(it.key()))
            ++it;
        else
            it = records.erase(it);
    }
    // When nothing was dropped the map equals the stored one, and setSetting neither announces nor
    // saves.
    setSetting(ECHOSOUNDERS_PARAMS, records);
}

void EchoSettings::checkZeZk(double ze, double zk)
{
    // The owning Settings is tried first, then the application's, so the check still works when
    // the parent is not a Settings.
    auto* owner = qobject_cast<Settings*>(parent());
    if (!owner)
        owner = App::GetInstance()->GetSettings();
    VesselSettings* const vessel = owner ? owner->vesselSettings() : nullptr;
    if (!vessel)
        return;
    double const draught = vessel->getSetting(VesselSettings::VESSEL_DRAUGHT_DESIGNED_WATERLINE).toDouble();
    // The sum is compared fuzzily because sums of doubles are rarely exact; 0.1 + 0.2, for
    // instance, differs from 0.3.
    if (fuzzyEqual(draught, ze + zk))
        emit showInfo(tr("ΔZ<sub>t-wl</sub> + ΔZ<sub>K</sub> = Construction waterline draft"));
    else
        emit showInfo(tr("ΔZ<sub>t-wl</sub> + ΔZ<sub>K</sub> ≠ Construction waterline draft"));
}

void EchoSettings::sendSelectedEchoSentenceToLogbook(E_EchoSettings setting, QVariant value)
{
    QString current;
    // Only these two keys can change the sentence: the echo sounder in use, or the parameter map
    // that holds its sentIndex. Any other key returns without sending.
    if (setting == CURRENT_ECHOSOUNDER)
        current = value.toString();
    else if (setting == ECHOSOUNDERS_PARAMS)
        current = getValue(CURRENT_ECHOSOUNDER).toString();
    else
        return;
    if (namesNoEchoSounder(current)) {
        sendDepthSentence(kNoEchoSounder);
        return;
    }
    QVariantMap const record = getParameters(current);
    // A record without sentIndex sends nothing.
    if (record.contains("sentIndex"))
        sendDepthSentence(record.value("sentIndex").toInt());
}

} // namespace velmora::ecs::settings
