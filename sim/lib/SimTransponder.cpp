/*
 * Own ship's AIS transponder as a target. It takes VSD and SSD sentences into its attributes and
 * reports position, COG and SOG from own ship through the Motion callback. take checks the
 * checksum, the formatter, the field count and every escape before setting any attribute, so a
 * refused sentence changes nothing. It then passes the fields to takeVoyageData or takeStaticData.
 * feedTransponder passes each sentence to the manager's own-ship target when that target is a
 * SimTransponderTarget.
 */
#include "SimTransponder.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace sim {

namespace {

enum Attribute {
    Cog = 52002,
    Sog = 52006,
    ToBow = 52030,
    Draught = 52035,
    Name = 52043,
    NavigationalStatus = 52102,
    CallSign = 52110,
    ShipType = 52111,
    FixingDevice = 52112,
    EtaMonth = 52113,
    EtaDay = 52114,
    EtaHour = 52115,
    EtaMinute = 52116,
    Destination = 52117,
};
// The transponder's position source: its internal GNSS receiver reports GPS.
constexpr int kGpsDevice = 2;
constexpr int kVsdFields = 9;
constexpr int kSsdFields = 8;

// A text field with its "^hh" escapes resolved; empty when an escape is broken.
std::optional<QString> unescaped(QString const& field)
{
    // Works on Latin-1 bytes, and each "^" must be followed by two hex digits. E.g. "A^2CB" gives
    // "A,B", while "^G1", or a "^" too close to the end, gives nullopt.
    QByteArray const bytes = field.toLatin1();
    QByteArray text;
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '^') {
            text += bytes[i];
            continue;
        }
        bool ok = false;
        int const code = bytes.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok || i + 2 >= bytes.size())
            return std::nullopt;
        text += static_cast<char>(code);
        i += 2;
    }
    return QString::fromLatin1(text);
}

} // namespace

SimTransponderTarget::SimTransponderTarget(unsigned mmsi, Motion motion)
    : SimTarget(Ais, mmsi), m_motion(std::move(motion))
{
    setAttribute(Mmsi, static_cast<int>(mmsi));
    setAttribute(StationKind, ClassA);
    setAttribute(FixingDevice, kGpsDevice);
}

SimTransponderTarget::Outcome SimTransponderTarget::take(std::string const& sentence, QString& reason)
{
    QString line = QString::fromLatin1(sentence.c_str()).trimmed();
    int const star = line.indexOf(QLatin1Char('*'));
    if (star >= 0) {
        bool ok = false;
        int const given = line.mid(star + 1).toInt(&ok, 16);
        unsigned char sum = 0;
        // The checksum is the XOR of every character between the leading "$" and the "*". A
        // sentence without "*" is taken unchecked.
        for (QChar const c : line.mid(1, star - 1))
            sum ^= static_cast<unsigned char>(c.toLatin1());
        if (!ok || given != sum) {
            reason = QStringLiteral("wrong checksum");
            return Outcome::Refused;
        }
        line.truncate(star);
    }
    QStringList const fields = line.split(QLatin1Char(','));
    QString const address = fields.value(0);
    if (address.size() != 6 || address[0] != QLatin1Char('$'))
        return Outcome::Ignored;
    // Characters 1 and 2 are the talker, so "$AIVSD" and "$GPVSD" both give "VSD".
    QString const formatter = address.mid(3);
    int const expected = formatter == QLatin1String("VSD") ? kVsdFields : formatter == QLatin1String("SSD") ? kSsdFields : -1;
    if (expected < 0)
        return Outcome::Ignored;
    // Checking the count here keeps fields[1] to fields[8] in range in the take methods.
    if (fields.size() - 1 != expected) {
        reason = QStringLiteral("%1 fields instead of %2").arg(fields.size() - 1).arg(expected);
        return Outcome::Refused;
    }
    for (QString const& field : fields) {
        if (!unescaped(field)) {
            reason = QStringLiteral("broken escape in \"%1\"").arg(field);
            return Outcome::Refused;
        }
    }
    if (expected == kVsdFields)
        takeVoyageData(fields);
    else
        takeStaticData(fields);
    return Outcome::Taken;
}

void SimTransponderTarget::setNumber(int code, QString const& field, int unknown)
{
    if (field.isEmpty())
        return;
    bool ok = false;
    double const number = field.toDouble(&ok);
    // An unparsable value, or the field's own code for not available, clears the attribute, while
    // an empty field leaves it unchanged. Draught keeps its fraction, e.g. "7.5"; other codes are
    // truncated to int.
    if (!ok || number == unknown)
        setAttribute(code, QVariant());
    else if (code == Draught)
        setAttribute(code, number);
    else
        setAttribute(code, static_cast<int>(number));
}

void SimTransponderTarget::takeVoyageData(QStringList const& fields)
{
    // $--VSD,type,draught,persons,destination,hhmmss.ss,day,month,status,flags
    constexpr int kNoNumber = -1;
    setNumber(ShipType, fields[1], kNoNumber);
    setNumber(Draught, fields[2], kNoNumber);
    // unescaped holds a value here because take has already checked every field.
    if (!fields[4].isEmpty())
        setAttribute(Destination, unescaped(fields[4])->trimmed());
    if (!fields[5].isEmpty()) {
        // Hour 24 and minute 60 mean not available; e.g. "143000.00" sets hour 14 and minute 30.
        // The persons and flags fields are not read.
        setNumber(EtaHour, fields[5].left(2), 24);
        setNumber(EtaMinute, fields[5].mid(2, 2), 60);
    }
    setNumber(EtaDay, fields[6], 0);
    setNumber(EtaMonth, fields[7], 0);
    setNumber(NavigationalStatus, fields[8], kNoNumber);
}

void SimTransponderTarget::takeStaticData(QStringList const& fields)
{
    // $--SSD,call sign,name,A,B,C,D,DTE,source
    if (!fields[1].isEmpty())
        setAttribute(CallSign, unescaped(fields[1])->trimmed());
    if (!fields[2].isEmpty())
        setAttribute(Name, unescaped(fields[2])->trimmed());
    for (int side = 0; side < 4; ++side)
        setNumber(ToBow + side, fields[3 + side], -1);
}

bool SimTransponderTarget::getPosition(QGeoCoordinate& position) const
{
    TrafficMotion::OwnShip ship;
    if (!m_motion || !m_motion(ship) || !ship.position.isValid())
        return false;
    position = ship.position;
    return true;
}

bool SimTransponderTarget::getAttributeValue(int code, QVariant& value) const
{
    if (code != Cog && code != Sog)
        return SimTarget::getAttributeValue(code, value);
    TrafficMotion::OwnShip ship;
    // When own ship's course or speed is NaN, that is, unknown, COG or SOG is unavailable.
    if (!m_motion || !m_motion(ship))
        return false;
    double const number = code == Cog ? ship.course : ship.speed;
    if (!std::isfinite(number))
        return false;
    value = number;
    return true;
}

bool feedTransponder(IAisManager& ais, std::string const& sentence, QString& reason)
{
    std::shared_ptr<ITarget> ownShip;
    auto const transponder =
        ais.getOwnshipTarget(ownShip) ? std::dynamic_pointer_cast<SimTransponderTarget>(ownShip) : nullptr;
    // A sentence counts as accepted unless it is refused. With no own-ship target, or one that is
    // not a transponder, every sentence returns true and reason is left untouched.
    return !transponder || transponder->take(sentence, reason) != SimTransponderTarget::Outcome::Refused;
}

} // namespace sim
