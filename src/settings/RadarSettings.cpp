/*
 * Caches the radar module's parameters in memory, one name-to-value map per radar id, with -1 as
 * the global entry. Values are keyed by enumerator name and fill from two dispatcher events: 47
 * replaces the whole cache, and 48 updates a single value. `setSetting` drops invalid, NaN,
 * unchanged and pre-initialisation writes, stores what remains through `setSettingImpl`, and then
 * sends it as event 48 under `kSourceName`. `onEvent` ignores events bearing that name, so the
 * module's echo of a local write is not applied twice. `getSetting` reformats a few keys for
 * display, and the oscillogram readers accept three storage forms for byte data.
 */
#include "RadarSettings.h"

#include "core/App.h"
#include "core/Log.h"

#include <QMetaEnum>
#include <QQmlEngine>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

// Event ids this class sends and accepts, matched by value against the dispatcher's ids.
int const kSettingsEvent = 47;
int const kSettingEvent = 48;
// The map key of the global entry. Radars use keys from 0 upward.
int const kGlobalEntry = -1;

using SettingPair = std::pair<int, std::pair<int, QVariant>>;
using AllSettings = QMap<int, QMap<QString, QVariant>>;

// The static initialiser runs its metatype registration once per process. The QML type is
// registered only while its name is still free, so a second instance, or another registrant of the
// same name, does not register it again.
void registerTypes()
{
    static bool const registered = [] {
        qRegisterMetaType<QList<std::uint8_t>>("QList<uint8_t>");
        qRegisterMetaType<RadarSettings::E_RadarSettings>();
        return true;
    }();
    Q_UNUSED(registered)
    // The radar settings model publishes the same name with the same enumerations; it keeps it.
    if (qmlTypeId("vlm.settings", 1, 3, "RadarSettings") < 0)
        qmlRegisterUncreatableType<RadarSettings>("vlm.settings", 1, 3, "RadarSettings", QString());
}

} // namespace

char const* const RadarSettings::kSourceName = "RadarSettings";

QString keyStr(RadarSettings::E_RadarSettings key)
{
    char const* name = QMetaEnum::fromType<RadarSettings::E_RadarSettings>().valueToKey(key);
    return name ? QString::fromLatin1(name) : QString();
}

bool keyId(QString const& name, RadarSettings::E_RadarSettings& key)
{
    bool found = false;
    int const value =
        QMetaEnum::fromType<RadarSettings::E_RadarSettings>().keyToValue(name.toLocal8Bit().constData(), &found);
    if (found)
        key = static_cast<RadarSettings::E_RadarSettings>(value);
    return found;
}

// Example: {"State: ok", "idle"} gives "<br><b>State: ok</b></br><br>idle</br>".
QString toString(QStringList const& lines)
{
    QString html;
    for (QString line : lines) {
        if (line.contains(QLatin1Char(':')))
            line = QStringLiteral("<b>%1</b>").arg(line);
        html += QStringLiteral("<br>%1</br>").arg(line);
    }
    return html;
}

RadarSettings::RadarSettings(QObject* parent) : QObject(parent)
{
    registerTypes();
}

QVariant RadarSettings::getSetting(int id, E_RadarSettings key)
{
    if (key == UNDEF_PARAM)
        ECS_LOG_ERROR(ERROR) << "get E_RadarSettings::UNDEF" << "/check enumerator using in qml-file!";
    if (key == RangeNm) {
        bool isNumber = false;
        double const range = m_cache.value(id).value(keyStr(key)).toDouble(&isNumber);
        return QString::asprintf("Range %.2f nm", isNumber ? range : 0.0);
    }
    if (id < kGlobalEntry || id >= m_cache.size())
        return {};
    QVariant const value = m_cache.value(id).value(keyStr(key));
    switch (key) {
    // A report may arrive as a string list (converted to HTML) or as a string (returned as is).
    // Anything else becomes an empty string, so QML always receives text.
    case VideoChannelDiagnosticReport:
    case ControlChannelDiagnosticReport:
        if (value.userType() == QMetaType::QStringList)
            return toString(value.toStringList());
        return value.userType() == QMetaType::QString ? value : QVariant(QString());
    case NmeaMsg:
        return value.isValid() ? value : QVariant(QString());
    default:
        return value;
    }
}

// Writes are dropped until the first event 47 sets m_initialized, and also when the value equals
// what getSetting returns.
void RadarSettings::setSetting(int id, E_RadarSettings key, QVariant value)
{
    if (!value.isValid())
        return;
    bool isNumber = false;
    double const number = value.toDouble(&isNumber);
    if (isNumber && std::isnan(number))
        return;
    if (!m_initialized || value == getSetting(id, key))
        return;
    if (id == 0 && key == RadarHandlerType_id)
        ECS_LOG(DEBUG) << "radar " << id << " key " << int(key) << " value " << value.toString();
    setSettingImpl(id, key, value);
    // The cache is updated before the send, so a missing dispatcher still leaves the local value
    // changed.
    postEvent_setSetting(id, key, value);
}

QList<std::uint8_t> RadarSettings::getOscillogram(int id)
{
    return bytesOf(id, OscillogramData);
}

QList<std::uint8_t> RadarSettings::getOscillogramRPU(int id)
{
    return bytesOf(id, OscillogramDataRPU);
}

// Missing data yields an empty list. A QByteArray's chars are reinterpreted (char -1 becomes 255).
// List items are converted to an unsigned int and then narrowed to 8 bits, so 300 becomes 44.
QList<std::uint8_t> RadarSettings::bytesOf(int id, E_RadarSettings key)
{
    QVariant const value = m_cache.value(id).value(keyStr(key));
    if (value.canConvert<QList<std::uint8_t>>())
        return value.value<QList<std::uint8_t>>();
    QList<std::uint8_t> bytes;
    if (value.userType() == QMetaType::QByteArray) {
        for (char const byte : value.toByteArray())
            bytes << std::uint8_t(byte);
    } else if (value.userType() == QMetaType::QVariantList) {
        for (QVariant const& sample : value.toList())
            bytes << std::uint8_t(sample.toUInt());
    }
    return bytes;
}

void RadarSettings::onEvent(int eventId, event_dispatch::EventIdentity const& identity, std::any const& payload)
{
    // Our own sends, echoed back by the dispatcher, are dropped here.
    if (identity.source == kSourceName)
        return;
    QString const from = QStringLiteral("*****RadarSettings::onEvent from ") + QString::fromStdString(identity.source);
    if (eventId == kSettingsEvent) {
        ECS_LOG(TRACE) << from << "47" << " " << m_initialized;
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so a
        // wrong payload is only logged.
        auto const* settings = std::any_cast<AllSettings>(&payload);
        if (!settings) {
            ECS_LOG_ERROR(ERROR) << from << eventId << "; cast failed";
            return;
        }
        m_cache = *settings;
        // Announcing happens before m_initialized turns true. A setSetting call made by a handler
        // during this first announcement is therefore dropped.
        notifyAll();
        m_initialized = true;
    } else if (eventId == kSettingEvent) {
        auto const* setting = std::any_cast<SettingPair>(&payload);
        if (!setting) {
            ECS_LOG_ERROR(ERROR) << from << eventId << "; cast failed";
            return;
        }
        auto const key = static_cast<E_RadarSettings>(setting->second.first);
        // Goes through setSettingImpl's id check rather than writing the map directly.
        setSettingImpl(setting->first, key, setting->second.second);
        emit settingChanged(setting->first, key, setting->second.second);
    }
}

// A QMap iterates in ascending key order. The global entry is skipped in the loop because it was
// already announced first.
void RadarSettings::notifyAll()
{
    notifyAll(kGlobalEntry, {});
    for (auto radar = m_cache.constBegin(); radar != m_cache.constEnd(); ++radar) {
        if (radar.key() != kGlobalEntry)
            notifyAll(radar.key(), {});
    }
}

void RadarSettings::notifyAll(int id, QList<E_RadarSettings> const& excluded)
{
    // A copy taken by value, so handlers that write to m_cache during the emits do not disturb
    // this iteration. Names that match no enumerator are skipped.
    QMap<QString, QVariant> const values = m_cache.value(id);
    for (auto value = values.constBegin(); value != values.constEnd(); ++value) {
        E_RadarSettings key = UNDEF_PARAM;
        if (keyId(value.key(), key) && !excluded.contains(key))
            emit settingChanged(id, key, value.value());
    }
}

void RadarSettings::setSettingImpl(int id, E_RadarSettings key, QVariant value)
{
    if (id < kGlobalEntry || id >= m_cache.size() - 1) {
        ECS_LOG_ERROR(ERROR) << "radarId out of range !";
        return;
    }
    if (key == UNDEF_PARAM)
        ECS_LOG_ERROR(ERROR) << "set E_RadarSettings::UNDEF" << "/check enumerator using error in qml-file!";
    // operator[] creates the entry when it is missing.
    QMap<QString, QVariant>& radar = m_cache[id];
    // A new handler type blanks both diagnostic reports in the same entry before the type itself
    // is stored.
    if (key == RadarHandlerType_id) {
        radar.insert(keyStr(VideoChannelDiagnosticReport), QString());
        radar.insert(keyStr(ControlChannelDiagnosticReport), QString());
    }
    radar.insert(keyStr(key), value);
}

void RadarSettings::postEvent_setSetting(int id, E_RadarSettings key, QVariant value)
{
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher)
        return;
    // Tagged with kSourceName, so our own onEvent ignores the echo.
    dispatcher->send(kSettingEvent, std::any(SettingPair{id, {int(key), value}}),
                     event_dispatch::EventIdentity{0, 0, kSourceName});
}

} // namespace velmora::ecs::settings
