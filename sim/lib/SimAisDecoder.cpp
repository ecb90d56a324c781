/*
 * Turns AIVDM and AIVDO sentences into station reports. add() strips the line end and checks the
 * talker, the checksum and the seven fields. It then either decodes a single-part payload at once,
 * or keeps the parts in m_pending, keyed by sequence id and channel, until the last part arrives
 * in order, and passes the joined payload to decodePayload. That method unpacks the six-bit armour
 * into a Bits vector, checks the length each supported type needs, and reads fixed bit offsets
 * through helpers that turn "not available" codes into empty optionals.
 */
#include "SimAisDecoder.h"


#include <cstdint>
#include <sstream>

namespace sim::ais {

namespace {

// A message of more parts or a longer payload than these is no AIS message.
constexpr int kMaxParts = 9;
constexpr std::size_t kMaxPayloadChars = 1024;

// Six-bit value of one payload character, -1 for a character outside the armour.
int armoured(char c)
{
    // There are two ranges with a gap between them: '0' to 'W' give 0 to 39 and '`' to 'w' give 40
    // to 63. So 'W' is 39, '`' is 96 - 48 - 8 = 40 and 'w' is 63.
    if (c >= '0' && c <= 'W')
        return c - '0';
    if (c >= '`' && c <= 'w')
        return c - '0' - 8;
    return -1;
}

class Bits {
public:
    // False when a character is outside the armour or the fill bits cannot be taken off.
    bool read(std::string const& payload, int fillBits)
    {
        m_bits.reserve(payload.size() * 6);
        for (char c : payload) {
            int const value = armoured(c);
            if (value < 0)
                return false;
            // Bits are pushed most significant first, so the bit string reads in the order the
            // fields were packed.
            for (int bit = 5; bit >= 0; --bit)
                m_bits.push_back(((value >> bit) & 1) != 0);
        }
        // The fill count is compared with the real bit count after unpacking; more than five, or
        // more than the payload holds, is refused.
        if (fillBits < 0 || fillBits > 5 || static_cast<std::size_t>(fillBits) > m_bits.size())
            return false;
        // The fill bits pad the last character and are dropped from the end.
        m_bits.resize(m_bits.size() - static_cast<std::size_t>(fillBits));
        return true;
    }

    std::size_t size() const { return m_bits.size(); }

    // Bits beyond the end read as 0; callers check the length first.
    std::uint32_t unsignedAt(std::size_t start, int width) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 1) | (start + i < m_bits.size() && m_bits[start + i] ? 1u : 0u);
        return value;
    }

    std::int32_t signedAt(std::size_t start, int width) const
    {
        std::uint32_t const value = unsignedAt(start, width);
        std::uint32_t const sign = 1u << (width - 1);
        // Two's complement by flipping the sign bit and subtracting it: with width 4, bits 1111
        // give 15, then 15 ^ 8 = 7 and 7 - 8 = -1.
        return static_cast<std::int32_t>(value ^ sign) - static_cast<std::int32_t>(sign);
    }

    // Six-bit text, as far as the message carries it, without the '@' padding and trailing
    // blanks.
    QString textAt(std::size_t start, int characters) const
    {
        QString text;
        // Stops at the first character the message does not fully carry, so a short message gives
        // a shorter text rather than padding.
        for (int i = 0; i < characters && start + 6 * (i + 1) <= m_bits.size(); ++i) {
            std::uint32_t const value = unsignedAt(start + 6 * i, 6);
            // Value 0 is the '@' padding, and everything after it is dropped.
            if (value == 0)
                break;
            // Values 0 to 31 map to '@' to '_' (1 gives 'A'), and 32 to 63 stay as ASCII from the
            // blank on.
            text.append(QChar(static_cast<char16_t>(value < 32 ? value + 64 : value)));
        }
        return text.trimmed();
    }

private:
    std::vector<bool> m_bits;
};

std::optional<int> unlessEqual(std::uint32_t value, std::uint32_t notAvailable)
{
    return value == notAvailable ? std::nullopt : std::optional<int>(static_cast<int>(value));
}

// Example: speed 1023 becomes empty, while speed 125 in tenths becomes 12.5.
std::optional<double> scaledUnless(std::uint32_t value, std::uint32_t notAvailable, double scale)
{
    return value == notAvailable ? std::nullopt : std::optional<double>(value / scale);
}

std::optional<QString> textUnlessEmpty(QString const& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Position in units of `perMinute` of arc; 181° of longitude or 91° of latitude say "none".
QGeoCoordinate positionOf(std::int32_t longitude, std::int32_t latitude, double perMinute)
{
    // Converts units of 1/perMinute of a minute to degrees: with perMinute 10000, 108600000 is 181
    // degrees, which is out of range, so an empty coordinate is returned.
    double const lon = longitude / perMinute / 60.0;
    double const lat = latitude / perMinute / 60.0;
    if (lon < -180.0 || lon > 180.0 || lat < -90.0 || lat > 90.0)
        return {};
    return QGeoCoordinate(lat, lon);
}

void readDimensions(Bits const& bits, std::size_t start, Report& report)
{
    // Bow and stern take 9 bits each and port and starboard 6 each, packed in that order from
    // start; all four are always set.
    report.toBow = static_cast<int>(bits.unsignedAt(start, 9));
    report.toStern = static_cast<int>(bits.unsignedAt(start + 9, 9));
    report.toPort = static_cast<int>(bits.unsignedAt(start + 18, 6));
    report.toStarboard = static_cast<int>(bits.unsignedAt(start + 24, 6));
}

// Class A (1, 2, 3) and class B (18, 19) position reports share their motion fields, at offsets
// of their own.
struct MotionLayout {
    std::size_t speed, longitude, latitude, course, heading;
};

void readMotion(Bits const& bits, MotionLayout const& at, Report& report)
{
    report.speed = scaledUnless(bits.unsignedAt(at.speed, 10), 1023, 10.0);
    report.position = positionOf(bits.signedAt(at.longitude, 28), bits.signedAt(at.latitude, 27), 10000.0);
    report.course = scaledUnless(bits.unsignedAt(at.course, 12), 3600, 10.0);
    report.heading = unlessEqual(bits.unsignedAt(at.heading, 9), 511);
}

// XOR of every character between '!' and '*', the NMEA sentence checksum.
std::uint8_t checksumOf(std::string const& body)
{
    std::uint8_t sum = 0;
    for (char c : body)
        sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

} // namespace

Decoder::Outcome Decoder::add(std::string const& sentence, Report& report, QString& reason)
{
    std::string line = sentence;
    // Strips any number of CR and LF characters, so a sentence split from a stream with either
    // line end checks the same.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    // The length check keeps compare(3, 3) inside the string; characters 1 and 2, the talker, are
    // not checked.
    if (line.size() < 7 || line[0] != '!' || (line.compare(3, 3, "VDM") != 0 && line.compare(3, 3, "VDO") != 0)) {
        reason = QStringLiteral("not an AIVDM or AIVDO sentence");
        return Outcome::Rejected;
    }
    std::size_t const star = line.find('*');
    // Without '*', the body runs to the end of the line and no checksum is checked.
    std::string const body = line.substr(1, star == std::string::npos ? std::string::npos : star - 1);
    if (star != std::string::npos) {
        bool ok = false;
        unsigned const given = QString::fromStdString(line.substr(star + 1)).toUInt(&ok, 16);
        // Exactly two hex digits must follow '*'; a longer or shorter tail is refused even if it
        // parses.
        if (!ok || line.size() != star + 3 || given != checksumOf(body)) {
            reason = QStringLiteral("wrong checksum");
            return Outcome::Rejected;
        }
    }
    std::vector<std::string> fields;
    std::istringstream stream(body);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    // getline yields no field after a trailing comma, so an empty last field would otherwise be
    // missing. For example, "!AIVDM,1,1,,A,P," gets an empty fill field here and then fails toInt.
    if (!body.empty() && body.back() == ',')
        fields.emplace_back();
    if (fields.size() != 7) {
        reason = QStringLiteral("%1 fields instead of 7").arg(fields.size());
        return Outcome::Rejected;
    }
    bool countOk = false;
    bool numberOk = false;
    bool fillOk = false;
    int const count = QString::fromStdString(fields[1]).toInt(&countOk);
    int const number = QString::fromStdString(fields[2]).toInt(&numberOk);
    int const fillBits = QString::fromStdString(fields[6]).toInt(&fillOk);
    std::string const& sequence = fields[3];
    std::string const& channel = fields[4];
    std::string const& payload = fields[5];
    if (!countOk || !numberOk || count < 1 || count > kMaxParts || number < 1 || number > count) {
        reason = QStringLiteral("impossible part numbers");
        return Outcome::Rejected;
    }
    // Sequence id and channel are at most one character each; each part's payload is capped on its
    // own, and the joined payload is capped again below.
    if (!fillOk || payload.empty() || payload.size() > kMaxPayloadChars || sequence.size() > 1 || channel.size() > 1) {
        reason = QStringLiteral("impossible payload, sequence id or channel");
        return Outcome::Rejected;
    }
    // A single-part message never touches m_pending, so it does not disturb a multi-part message
    // on the same key.
    if (count == 1)
        return decodePayload(payload, fillBits, report, reason);

    auto const key = std::make_pair(sequence, channel);
    // operator[] creates an empty entry (count 0) for an unseen key, which the check below treats
    // as out of order unless the sentence is part 1.
    Parts& parts = m_pending[key];
    // The kept parts count only if they were for the same part count and this number is exactly
    // the next one. For example, part 1 and then part 3 of 3 drops the message at part 3; a
    // repeated part 1 starts afresh.
    if (number == 1 || parts.count != count || static_cast<int>(parts.payloads.size()) != number - 1) {
        // A new message, or a part out of its order: what was kept of the other is lost.
        parts = Parts{count, {}};
        if (number != 1) {
            m_pending.erase(key);
            reason = QStringLiteral("part %1 of %2 without the parts before it").arg(number).arg(count);
            return Outcome::Rejected;
        }
    }
    // Only the last part may carry fill bits, and its fillBits are used for the joined payload.
    if (number < count && fillBits != 0) {
        m_pending.erase(key);
        reason = QStringLiteral("fill bits before the last part");
        return Outcome::Rejected;
    }
    parts.payloads.push_back(payload);
    if (number < count)
        return Outcome::Pending;
    std::string whole;
    for (std::string const& part : parts.payloads)
        whole += part;
    m_pending.erase(key);
    // Nine parts of up to 1024 characters each can join to more than the cap.
    if (whole.size() > kMaxPayloadChars) {
        reason = QStringLiteral("impossible payload, sequence id or channel");
        return Outcome::Rejected;
    }
    return decodePayload(whole, fillBits, report, reason);
}

Decoder::Outcome Decoder::decodePayload(std::string const& payload, int fillBits, Report& report,
                                        QString& reason) const
{
    Bits bits;
    if (!bits.read(payload, fillBits)) {
        reason = QStringLiteral("payload outside the six-bit armour");
        return Outcome::Rejected;
    }
    // 38 bits cover the 6-bit type, two bits that are not read, and the 30-bit MMSI.
    if (bits.size() < 38) {
        reason = QStringLiteral("payload too short for a message");
        return Outcome::Rejected;
    }
    report = Report{};
    report.messageType = static_cast<int>(bits.unsignedAt(0, 6));
    report.mmsi = bits.unsignedAt(8, 30);
    // The fewest bits a message of each type followed carries.
    std::size_t needed = 0;
    switch (report.messageType) {
    case 1: case 2: case 3: case 18: needed = 168; break;
    case 5: needed = 420; break;
    case 19: needed = 312; break;
    case 24: needed = 160; break;
    case 27: needed = 96; break;
    case 21: needed = 272; break;
    // An unsupported type returns with report holding only the type and the MMSI.
    default: return Outcome::Unsupported;
    }
    // Checked before any field is read; a text field that runs past the received bits is cut short
    // by textAt.
    if (bits.size() < needed) {
        reason = QStringLiteral("message %1 of %2 bits, at least %3 needed")
                     .arg(report.messageType)
                     .arg(bits.size())
                     .arg(needed);
        return Outcome::Rejected;
    }
    switch (report.messageType) {
    case 1: case 2: case 3:
        // Class A carries a 4-bit status at bit 38; types 18 and 19 have none, so it stays empty
        // for them.
        report.navigationalStatus = static_cast<int>(bits.unsignedAt(38, 4));
        readMotion(bits, {50, 61, 89, 116, 128}, report);
        break;
    case 18:
        readMotion(bits, {46, 57, 85, 112, 124}, report);
        break;
    case 19:
        readMotion(bits, {46, 57, 85, 112, 124}, report);
        report.name = textUnlessEmpty(bits.textAt(143, 20));
        report.shipType = static_cast<int>(bits.unsignedAt(263, 8));
        readDimensions(bits, 271, report);
        break;
    case 5:
        report.imo = bits.unsignedAt(40, 30);
        report.callSign = textUnlessEmpty(bits.textAt(70, 7));
        report.name = textUnlessEmpty(bits.textAt(112, 20));
        report.shipType = static_cast<int>(bits.unsignedAt(232, 8));
        readDimensions(bits, 240, report);
        // Draught is in tenths of a metre and has no not-available code here, so 0 gives 0.0.
        report.draught = bits.unsignedAt(294, 8) / 10.0;
        report.destination = textUnlessEmpty(bits.textAt(302, 20));
        break;
    case 24:
        // Part 0 carries the name, and part 1 the type, call sign and dimensions; part 1 needs 168
        // bits, more than the 160 checked above.
        if (bits.unsignedAt(38, 2) == 0) {
            report.name = textUnlessEmpty(bits.textAt(40, 20));
        } else if (bits.unsignedAt(38, 2) == 1 && bits.size() >= 168) {
            report.shipType = static_cast<int>(bits.unsignedAt(40, 8));
            report.callSign = textUnlessEmpty(bits.textAt(90, 7));
            readDimensions(bits, 132, report);
        } else {
            reason = QStringLiteral("message 24 with part number %1 of %2 bits")
                         .arg(bits.unsignedAt(38, 2))
                         .arg(bits.size());
            return Outcome::Rejected;
        }
        break;
    case 21:
        report.name = textUnlessEmpty(bits.textAt(43, 20));
        report.position = positionOf(bits.signedAt(164, 28), bits.signedAt(192, 27), 10000.0);
        readDimensions(bits, 219, report);
        report.virtualAid = bits.unsignedAt(269, 1) == 1;
        break;
    case 27:
        report.navigationalStatus = static_cast<int>(bits.unsignedAt(40, 4));
        // Type 27 packs the position in tenths of a minute, 18 and 17 bits wide, and speed and
        // course in whole knots and degrees.
        report.position = positionOf(bits.signedAt(44, 18), bits.signedAt(62, 17), 10.0);
        report.speed = scaledUnless(bits.unsignedAt(79, 6), 63, 1.0);
        report.course = scaledUnless(bits.unsignedAt(85, 9), 511, 1.0);
        break;
    }
    // Checked after the fields are read, so a zero MMSI is refused for every supported type.
    if (report.mmsi == 0) {
        reason = QStringLiteral("message %1 without an MMSI").arg(report.messageType);
        return Outcome::Rejected;
    }
    return Outcome::Decoded;
}

} // namespace sim::ais
