#pragma once
// A settings-store style cache of the radar module's parameters: one map of values per radar
// (-1 the global entry), filled from the radar module's events, read by radar id and key, and
// written back to the radar module as event 48 with the pair payload. The module creates none and
// subscribes none: a caller that holds one forwards dispatcher events to `onEvent` on the cache's
// thread, which owns the maps.

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>

#include <any>
#include <cstdint>

namespace velmora::ecs::settings {

class RadarSettings : public QObject {
    Q_OBJECT
public:
#include <velmora/radar/RadarSettingsEnums.inc>

    // The name this class sends under; events carrying it are its own and are ignored.
    static char const* const kSourceName;

    explicit RadarSettings(QObject* parent = nullptr);

    Q_INVOKABLE QVariant getSetting(int id, E_RadarSettings key);
    // The operator's change: compared, stored and sent to the radar module.
    Q_INVOKABLE void setSetting(int id, E_RadarSettings key, QVariant value);
    Q_INVOKABLE QList<std::uint8_t> getOscillogram(int id);
    Q_INVOKABLE QList<std::uint8_t> getOscillogramRPU(int id);

    // A dispatcher event: 47 (all settings) and 48 (one setting) are taken, all others ignored.
    void onEvent(int eventId, event_dispatch::EventIdentity const& identity, std::any const& payload);
    // Announces every stored value, the global entry first, then the radars by ascending id.
    void notifyAll();
    // Announces the values of one radar in key-name order, leaving out `excluded`.
    void notifyAll(int id, QList<E_RadarSettings> const& excluded);
    void setSettingImpl(int id, E_RadarSettings key, QVariant value);
    void postEvent_setSetting(int id, E_RadarSettings key, QVariant value);

signals:
    void settingChanged(int id, velmora::ecs::settings::RadarSettings::E_RadarSettings key, QVariant value);

private:
    QList<std::uint8_t> bytesOf(int id, E_RadarSettings key);

    QMap<int, QMap<QString, QVariant>> m_cache;
    bool m_initialized = false;
};

// The enumerator name of a key (the first with its value); a null text when it has none.
QString keyStr(RadarSettings::E_RadarSettings key);
// The key named `name`; false, and `key` unchanged, when there is none.
bool keyId(QString const& name, RadarSettings::E_RadarSettings& key);
// A diagnostic report as HTML: lines holding a colon in bold, every line inside break markers.
QString toString(QStringList const& lines);

} // namespace velmora::ecs::settings
