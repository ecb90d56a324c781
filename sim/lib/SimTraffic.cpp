#include "SimTraffic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

namespace {
constexpr unsigned long kSyntheticBit = 1UL << 61;
constexpr unsigned long kAsmBit = 1UL << 62;

enum Attribute { Cog = 52002, Hdg = 52004, Sog = 52006, Name = 52043, CallSign = 52110 };

void setNumber(SimTarget& target, int code, QJsonObject const& entry, char const* field)
{
    if (entry.contains(QLatin1String(field)))
        target.setAttribute(code, entry.value(QLatin1String(field)).toDouble());
}
} // namespace

bool loadTraffic(QString const& path, SimTargetBook& ais, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QJsonParseError parseError{};
    QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        error = parseError.errorString();
        return false;
    }
    for (QJsonValue const& value : document.object().value(QLatin1String("targets")).toArray()) {
        QJsonObject const entry = value.toObject();
        auto const mmsi = static_cast<unsigned long>(entry.value(QLatin1String("mmsi")).toDouble());
        if (mmsi == 0 || mmsi > 999999999) {
            error = QStringLiteral("a target without a valid MMSI");
            return false;
        }
        unsigned long id = mmsi;
        if (entry.value(QLatin1String("synthetic")).toBool())
            id |= kSyntheticBit;
        if (entry.value(QLatin1String("asm")).toBool())
            id |= kAsmBit;
        std::shared_ptr<SimTarget> const target = ais.add(SimTarget::Ais, id);
        target->setPosition(QGeoCoordinate(entry.value(QLatin1String("latitude")).toDouble(),
                                           entry.value(QLatin1String("longitude")).toDouble()));
        target->setAttribute(SimTarget::Mmsi, static_cast<int>(mmsi));
        target->setAttribute(SimTarget::StationKind, entry.value(QLatin1String("kind")).toInt());
        target->setAttribute(SimTarget::Lost, entry.value(QLatin1String("lost")).toBool());
        target->setAttribute(Name, entry.value(QLatin1String("name")).toString());
        if (entry.contains(QLatin1String("callSign")))
            target->setAttribute(CallSign, entry.value(QLatin1String("callSign")).toString());
        setNumber(*target, Cog, entry, "course");
        setNumber(*target, Sog, entry, "speed");
        setNumber(*target, Hdg, entry, "heading");
    }
    return true;
}

} // namespace sim
