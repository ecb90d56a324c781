#include "HostReport.h"

#include "CheckedSave.h"
#include "SimBridge.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace sim {

namespace {

// Engine attribute codes of own ship's motion.
constexpr int kCog = 52002;
constexpr int kHdg = 52004;
constexpr int kSog = 52006;

// JSON has no NaN or infinity, so a value that is absent or not finite is written as null; a
// present heading of 123.4 stays 123.4.
QJsonValue number(std::optional<double> value)
{
    return value && std::isfinite(*value) ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Own ship is entry 0 of the manager's own-ship list. With no manager or no ship the coordinate
// stays invalid and every attribute is nullopt, so each field comes out null.
QJsonObject ownShipOf(SimBridge& bridge)
{
    std::shared_ptr<SimSdkManager> const manager = bridge.chartEngine()->manager();
    std::shared_ptr<SimOwnship> const ship = manager ? manager->ownship().ownship(0) : nullptr;
    QGeoCoordinate position;
    if (ship)
        ship->getPosition(position);
    // Captures the ship pointer by reference and gives nullopt while there is no ship.
    auto attribute = [&ship](int code) { return ship ? ship->attribute(code) : std::nullopt; };
    // The engine keeps no HDOP: own ship holds it itself.
    return QJsonObject{
        {"latitude", number(position.isValid() ? std::optional(position.latitude()) : std::nullopt)},
        {"longitude", number(position.isValid() ? std::optional(position.longitude()) : std::nullopt)},
        {"heading", number(attribute(kHdg))},
        {"cog", number(attribute(kCog))},
        {"sog", number(attribute(kSog))},
        {"hdop", QJsonValue(QJsonValue::Null)}};
}

QJsonArray alertsOf(SimBridge& bridge)
{
    QJsonArray alerts;
    std::shared_ptr<SimAlertManagerPlugin> const plugin = bridge.alerts();
    if (!plugin)
        return alerts;
    // A missing status counts as not silenced.
    auto const status = plugin->alertsManager()->getStatus();
    // The state belongs to the whole manager, so every alert in the array carries the same
    // "state".
    QString const state = status && status->soundSilenced ? QStringLiteral("silenced") : QStringLiteral("active");
    for (StandingAlert const& alert : plugin->alertsManager()->standing()) {
        alerts.append(QJsonObject{{"id", alert.id},
                                  {"key", QString::fromStdString(alert.key)},
                                  {"text", QString::fromStdWString(alert.text)},
                                  {"state", state}});
    }
    return alerts;
}

// An id as a JSON integer while a double holds it exactly (53 bits), else as its decimal text, so
// that a reader never gets a rounded id.
QJsonValue idValue(unsigned long id)
{
    // 2^53 itself is exact in a double and stays an integer; 2^53 + 1 would be written as the text
    // "9007199254740993".
    constexpr unsigned long kExactInDouble = 1UL << 53;
    return id <= kExactInDouble ? QJsonValue(qint64(id)) : QJsonValue(QString::number(id));
}

// An AIS target's MMSI: its MMSI attribute, else its id without the synthetic and ASM flags.
qint64 mmsiOf(ITarget const& target, unsigned long id)
{
    constexpr int kMmsi = 52100;
    // Clears bits 61 and 62 only: an id of (1 << 61) | 123456789 gives the MMSI 123456789.
    constexpr unsigned long kFlags = (1UL << 61) | (1UL << 62);
    QVariant mmsi;
    bool ok = false;
    // ok stays false when the attribute is missing, since toLongLong is then never called; a text
    // that is not a number or a value of 0 or below also falls back to the id.
    qint64 const given = target.getAttributeValue(kMmsi, mmsi) ? mmsi.toLongLong(&ok) : 0;
    return ok && given > 0 ? given : qint64(id & ~kFlags);
}

enum class TargetKey { Mmsi, Id };

// The targets of one manager's book, each with its id, its MMSI for AIS targets (an integer
// always), its position (null until known) and its name (null when it has none).
QJsonArray targetsOf(SimTargetBook const& book, TargetKey key)
{
    // A name attribute that holds an empty string counts as no name.
    constexpr int kName = 52043;
    QJsonArray targets;
    TargetList list;
    book.list(list, nullptr);
    for (std::shared_ptr<ITarget> const& target : list) {
        unsigned long id = 0;
        // Null entries and targets that report no id are skipped, so the array can be shorter than
        // the book.
        if (!target || !target->getId(id))
            continue;
        QGeoCoordinate position;
        // getPosition succeeding is not enough: an invalid coordinate also leaves both fields
        // null.
        bool const known = target->getPosition(position) && position.isValid();
        QVariant name;
        bool const named = target->getAttributeValue(kName, name) && !name.toString().isEmpty();
        QJsonObject entry{
            {"id", idValue(id)},
            {"latitude", known ? QJsonValue(position.latitude()) : QJsonValue(QJsonValue::Null)},
            {"longitude", known ? QJsonValue(position.longitude()) : QJsonValue(QJsonValue::Null)},
            {"name", named ? QJsonValue(name.toString()) : QJsonValue(QJsonValue::Null)}};
        // Only the AIS book passes Mmsi, so ARPA entries have no "mmsi" key.
        if (key == TargetKey::Mmsi)
            entry.insert("mmsi", mmsiOf(*target, id));
        targets.append(entry);
    }
    return targets;
}

QJsonObject nmeaOf(SimBridge& bridge)
{
    // Without a replay all counts and "seconds" are zero.
    NmeaCounts const counts = bridge.replay() ? bridge.replay()->counts() : NmeaCounts{};
    return QJsonObject{{"lines", counts.lines},
                       {"seconds", bridge.replay() ? bridge.replay()->seconds() : 0.0},
                       {"delivered", counts.delivered},
                       {"rejected", counts.rejected},
                       {"checksumFailed", counts.checksumFailed},
                       {"ais", counts.ais}};
}

} // namespace

QJsonObject hostReport(SimBridge& bridge)
{
    // Fetched once here for the three AIS and ARPA keys; absent, they are 0 and empty arrays.
    std::shared_ptr<SimSdkManager> const manager = bridge.chartEngine()->manager();
    return QJsonObject{
        {"ownShip", ownShipOf(bridge)},
        {"alerts", alertsOf(bridge)},
        {"nmea", nmeaOf(bridge)},
        {"sentencesWritten", qint64(bridge.sensorManager()->writtenSentenceCount())},
        {"filesWritten", qint64(bridge.sensorManager()->writtenFileCount())},
        {"aisSentencesGiven", manager ? qint64(manager->ais().sentencesGiven()) : qint64(0)},
        {"aisTargets", manager ? targetsOf(manager->ais().targets(), TargetKey::Mmsi) : QJsonArray()},
        {"arpaTargets", manager ? targetsOf(manager->arpa().targets(), TargetKey::Id) : QJsonArray()}};
}

bool writeHostReport(SimBridge& bridge, QString const& path, QString& error)
{
    velmora::ecs::SaveError failure;
    // error is written only on failure; on success it is left as the caller passed it.
    if (velmora::ecs::saveFileChecked(path, QJsonDocument(hostReport(bridge)).toJson(), &failure))
        return true;
    error = failure.reason;
    return false;
}

} // namespace sim
