#pragma once
// The radar module's names of its keys in the settings maps.

#include <QMetaEnum>
#include <QObject>
#include <QString>

namespace sim {

class SimRadarKeys {
    Q_GADGET
public:
#include <velmora/radar/RadarSettingsEnums.inc>

    // The first enumerator with that value; empty when there is none.
    static QString name(int key)
    {
        return QString::fromLatin1(QMetaEnum::fromType<E_RadarSettings>().valueToKey(key));
    }
};

} // namespace sim
