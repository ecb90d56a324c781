/*
 * Turns the text written after a payload type name in the events file into the typed record the
 * dispatcher carries for that event. A static table pairs each type name with a parser lambda.
 * parseEventPayload finds the entry by name, runs its parser, and turns any BadValue thrown during
 * parsing into an error message. Most parsers split the value with Words, which enforces how many
 * words there are and converts them to integers, numbers or flags. JSON-valued types go through
 * json and the radar and water-post helpers, and "sensor-data" decodes an NMEA sentence through
 * decodeNmeaLine.
 */
#include "EventPayloads.h"
#include "NmeaReplay.h"
#include "SimSampleAlerts.h"
#include "SimSensorManager.h"
#include "SimShip.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/bridge/IBridgeModule.h>
#include <velmora/event_dispatch/Events.h>
#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/SensorRecords.h>
#include <velmora/sync/ISynchronizationPlugin.h>
#include <velmora/waterposts/WaterpostsRecords.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <limits>
#include <stdexcept>
#include <vector>

namespace sim {

namespace {

namespace sensors = velmora::sensors;

// A value that does not fit its type; the message says what was expected.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The blank-separated words of a value; the last one takes the rest of the line when asked.
class Words {
public:
    // Splits off up to count words; fewer words are accepted here, and text() reports a missing
    // one later. For example, "3 abc hello world" with count 3 and lastTakesRest gives "3", "abc"
    // and "hello world". Without lastTakesRest, any text left after the last word throws. With
    // count 0, the value must be blank.
    Words(QString const& value, int count, bool lastTakesRest, char const* usage) : m_usage(usage)
    {
        QString rest = value.trimmed();
        if (count == 0 && !rest.isEmpty())
            throw BadValue(std::string("expected ") + usage);
        for (int i = 0; i < count && !rest.isEmpty(); ++i) {
            if (lastTakesRest && i == count - 1) {
                m_words << rest;
                break;
            }
            // The rest is trimmed after each cut, so runs of blanks such as "a    b" still give
            // exactly two words.
            int const blank = rest.indexOf(QRegularExpression("\\s"));
            m_words << (blank < 0 ? rest : rest.left(blank));
            rest = blank < 0 ? QString() : rest.mid(blank).trimmed();
            if (i == count - 1 && !rest.isEmpty())
                throw BadValue(std::string("expected ") + usage);
        }
    }

    // Word i, which must be there unless optional.
    QString text(int i, bool optional = false) const
    {
        // A missing required word throws with the usage passed to the constructor, so the message
        // shows the expected form of the whole value.
        if (i < m_words.size())
            return m_words.at(i);
        if (optional)
            return {};
        throw BadValue(std::string("expected ") + m_usage);
    }
    std::string utf8(int i, bool optional = false) const { return text(i, optional).toStdString(); }
    // An integer of the records' usual 32-bit fields; wider fields name their range.
    long long integer(int i, long long min = std::numeric_limits<std::int32_t>::min(),
                      long long max = std::numeric_limits<std::int32_t>::max()) const
    {
        // toLongLong rejects "1.5" and empty text. The range check then catches values that parse
        // but do not fit, such as "3000000000" against the default int32 range.
        bool ok = false;
        long long const number = text(i).toLongLong(&ok);
        if (!ok)
            throw BadValue("not an integer: " + utf8(i));
        if (number < min || number > max)
            throw BadValue("out of range: " + utf8(i));
        return number;
    }
    double number(int i) const
    {
        bool ok = false;
        double const number = text(i).toDouble(&ok);
        if (!ok)
            throw BadValue("not a number: " + utf8(i));
        return number;
    }
    bool flag(int i) const
    {
        // Only the exact lowercase words are accepted; "True" or "1" throw.
        if (text(i) == "true")
            return true;
        if (text(i) == "false")
            return false;
        throw BadValue("not true or false: " + utf8(i));
    }

private:
    QStringList m_words;
    // Kept as a raw pointer, so the usage text must outlive this object; every caller here passes
    // a string literal.
    char const* m_usage;
};

// The difference record of an events-file discrepancy: none without values; a position takes six
// degrees (first, second and third latitude and longitude), heading and speed one difference.
std::shared_ptr<sensors::SensorDataDifference> differenceOf(sensors::SensorDatatype datatype, QStringList const& values)
{
    // No values means the event carries no difference record at all, whatever the datatype.
    if (values.isEmpty())
        return nullptr;
    std::vector<double> numbers;
    for (QString const& value : values) {
        bool ok = false;
        // All values are converted before the count is checked, so a non-number is reported ahead
        // of a wrong count.
        numbers.push_back(value.toDouble(&ok));
        if (!ok)
            throw BadValue("not a number: " + value.toStdString());
    }
    auto expect = [&](std::size_t count) {
        if (numbers.size() != count)
            throw BadValue("expected " + std::to_string(count) + " values of that datatype");
    };
    switch (datatype) {
    case sensors::LatLon: {
        expect(6);
        auto position = std::make_shared<sensors::PositionDifference>();
        position->firstLatitude = numbers[0];
        position->firstLongitude = numbers[1];
        position->secondLatitude = numbers[2];
        position->secondLongitude = numbers[3];
        position->thirdLatitude = numbers[4];
        position->thirdLongitude = numbers[5];
        return position;
    }
    case sensors::Course: {
        expect(1);
        auto heading = std::make_shared<sensors::HeadingDifference>();
        heading->difference = numbers[0];
        return heading;
    }
    case sensors::STW: {
        expect(1);
        auto speed = std::make_shared<sensors::SpeedTroughWaterDifference>();
        speed->difference = numbers[0];
        return speed;
    }
    default:
        // Other datatypes are rejected only when values were given, because an empty list has
        // already returned null.
        throw BadValue("no difference values for datatype " + std::to_string(int(datatype)));
    }
}

// A setting value as the radar module holds it: bool, integer, number or text.
QVariant settingValue(QString const& text)
{
    // The order of the tests decides the type. "1" becomes an int rather than a double, "2.5" a
    // double, "true" a bool and "abc" text. An integer too large for int fails toInt and becomes a
    // double.
    if (text == "true" || text == "false")
        return text == "true";
    bool ok = false;
    if (int const integer = text.toInt(&ok); ok)
        return integer;
    if (double const number = text.toDouble(&ok); ok)
        return number;
    return text;
}

// A parse failure throws with Qt's error text; the document is only returned when parsing
// succeeded.
QJsonDocument json(QString const& value)
{
    QJsonParseError error{};
    auto const document = QJsonDocument::fromJson(value.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw BadValue("not JSON: " + error.errorString().toStdString());
    return document;
}

// For example, {"1": {"gain": 50}} gives map[1] = {"gain": 50}. Keys such as "01" and "1" both
// convert to id 1, and the later one in iteration replaces the earlier.
RadarSettingsMap radarSettings(QString const& value)
{
    auto const document = json(value);
    if (!document.isObject())
        throw BadValue("expected {\"radar id\": {\"setting\": value, ...}, ...}");
    RadarSettingsMap map;
    auto const radars = document.object();
    for (auto radar = radars.begin(); radar != radars.end(); ++radar) {
        bool ok = false;
        int const id = radar.key().toInt(&ok);
        if (!ok || !radar.value().isObject())
            throw BadValue("expected a radar id with an object of settings: " +
                           radar.key().toStdString());
        map[id] = radar.value().toObject().toVariantMap();
    }
    return map;
}

// A radar diagnostic report: sections by title, each either a table of [name, value] rows or a
// nested report.
QVariantMap radarReport(QJsonObject const& sections)
{
    // Objects recurse into nested reports and arrays become tables; any other value throws. A row
    // that is not a two-element array, such as a bare string, converts to an empty array and fails
    // the size check.
    QVariantMap report;
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        if (section.value().isObject()) {
            report.insert(section.key(), radarReport(section.value().toObject()));
            continue;
        }
        if (!section.value().isArray())
            throw BadValue("expected a table or a section under " + section.key().toStdString());
        MonitoringTable table;
        for (auto const& row : section.value().toArray()) {
            auto const cells = row.toArray();
            if (cells.size() != 2)
                throw BadValue("expected a row as [name, value] in " + section.key().toStdString());
            // Both cells are stored as strings, so a numeric value such as 12 appears as "12".
            table.push_back({cells.at(0).toVariant().toString(), cells.at(1).toVariant().toString(), 0});
        }
        report.insert(section.key(), QVariant::fromValue(table));
    }
    return report;
}

// A radar id and a key, then the rest of the line as JSON, which `value` turns into the value.
RadarSettingMsg radarJson(QString const& line, bool (QJsonDocument::*expected)() const, char const* usage,
                          std::function<QVariant(QJsonDocument const&)> const& value)
{
    // For example, "3 12 [1, 2]" gives radar 3, key 12, and the JSON list passed to value. The
    // member pointer expected selects isArray or isObject.
    Words const w(line, 3, true, usage);
    auto const document = json(w.text(2));
    if (!(document.*expected)())
        throw BadValue(std::string("expected ") + usage);
    return {std::int32_t(w.integer(0)), std::int32_t(w.integer(1)), value(document)};
}

std::vector<WaterPost> waterPosts(QString const& value)
{
    auto const document = json(value);
    if (!document.isArray())
        throw BadValue("expected [{\"id\", \"name\", \"latitude\", \"longitude\", \"altitude\"}, ...]");
    std::vector<WaterPost> posts;
    for (auto const& entry : document.array()) {
        auto const post = entry.toObject();
        // Missing fields or non-object entries are not rejected: Qt yields empty strings and 0.0
        // for them, so such a post has blank ids and zero coordinates.
        posts.push_back({post["id"].toString().toStdWString(), post["name"].toString().toStdWString(),
                         post["latitude"].toDouble(), post["longitude"].toDouble(),
                         post["altitude"].toDouble()});
    }
    return posts;
}

using Parser = std::function<std::any(QString const&)>;

struct PayloadType {
    char const* name;
    Parser parse;
};

std::vector<PayloadType> const& payloadTypes()
{
    // Built once on the first call as a function-local static. Its order is the order
    // eventPayloadTypes reports.
    static std::vector<PayloadType> const types{
        {"none", [](QString const& v) { Words(v, 0, false, "nothing"); return std::any(); }},
        {"string", [](QString const& v) { return std::any(v.toStdString()); }},
        {"int", [](QString const& v) { return std::any(int(Words(v, 1, false, "an integer").integer(0))); }},
        {"uint",
         [](QString const& v) {
             // Read as a 64-bit integer so the whole unsigned 32-bit range, 0 to 4294967295, can
             // be checked before the cast.
             auto const n = Words(v, 1, false, "an unsigned integer")
                                .integer(0, 0, std::numeric_limits<std::uint32_t>::max());
             return std::any(static_cast<unsigned int>(n));
         }},
        {"double", [](QString const& v) { return std::any(Words(v, 1, false, "a number").number(0)); }},
        {"bool", [](QString const& v) { return std::any(Words(v, 1, false, "true or false").flag(0)); }},
        {"path", [](QString const& v) { return std::any(std::filesystem::path(v.toStdString())); }},
        {"credentials",
         [](QString const& v) {
             // Exactly three words, so a password containing blanks is rejected as extra text.
             Words const w(v, 3, false, "address login password");
             return std::any(Credentials{w.text(0), w.text(1), w.text(2)});
         }},
        {"water-posts", [](QString const& v) { return std::any(waterPosts(v)); }},
        {"water-marks",
         [](QString const& v) {
             // For example, "P1 600 10:1.5 20:2.0" gives post P1, time 600, and marks (10, 1.5)
             // and (20, 2.0).
             Words const w(v, 3, true, "post-id seconds [time:level]...");
             WaterMarkInfo info;
             info.postId = w.text(0).toStdWString();
             info.time = static_cast<std::uint32_t>(w.integer(1, 0, std::numeric_limits<std::uint32_t>::max()));
             for (auto const& mark : w.text(2, true).split(' ', Qt::SkipEmptyParts)) {
                 auto const parts = mark.split(':');
                 if (parts.size() != 2)
                     throw BadValue("expected a mark as time:level: " + mark.toStdString());
                 // Rejoining the two parts with a blank lets Words check both. A mark such as
                 // "10:" leaves a single word, so reading the level throws.
                 Words const m(parts.join(' '), 2, false, "time:level");
                 info.marks.push_back({m.integer(0, 0, std::numeric_limits<std::int64_t>::max()), m.number(1)});
             }
             return std::any(info);
         }},
        {"water-status",
         [](QString const& v) {
             return std::any(Status(Words(v, 1, false, "a status from 0 to 5").integer(0, 0, 5)));
         }},
        {"alert",
         [](QString const& v) {
             // Only the change reason comes from the file; the second member is always null.
             return std::any(velmora::bam::AlertEventInfo{
                 std::int32_t(Words(v, 1, false, "a change reason").integer(0)), nullptr});
         }},
        {"sensor-data",
         [](QString const& v) {
             Words const w(v, 3, true, "datatype sensor-id [sentence]");
             sensors::SensorDataEvent event;
             event.datatype = sensors::SensorDatatype(w.integer(0));
             event.sensorId = w.utf8(1);
             std::string const sentence = w.utf8(2, true);
             // Without a sentence, the event carries no datum.
             if (sentence.empty())
                 return std::any(event);
             // The datum of that kind that the sentence carries.
             DecodedLine const decoded = decodeNmeaLine(sentence);
             if (!decoded.rejected.empty())
                 throw BadValue("sentence rejected: " + decoded.rejected);
             // If the sentence decodes to several data of the requested datatype, the last one
             // wins.
             for (sensors::SensorDataEvent const& datum : decoded.data) {
                 if (datum.datatype == event.datatype)
                     event.data = datum.data;
             }
             if (!event.data)
                 throw BadValue("the sentence carries no datum of kind " + w.utf8(0));
             return std::any(event);
         }},
        {"switch-sensor",
         [](QString const& v) {
             // All four words are plain, so the optional current id must be a single word.
             Words const w(v, 4, false, "type datatype previous-id [current-id]");
             return std::any(sensors::SwitchSensor{sensors::SensorType(w.integer(0)),
                                                   sensors::SensorDatatype(w.integer(1)),
                                                   w.utf8(2), w.utf8(3, true)});
         }},
        {"received-file",
         [](QString const& v) {
             // The path takes the rest of the line, so it may contain blanks.
             Words const w(v, 2, true, "sensor-id path");
             auto file = std::make_shared<sensors::BinaryFileData>();
             file->path = w.utf8(1);
             return std::any(sensors::SensorBinaryDataEvent{file, w.utf8(0)});
         }},
        {"difference",
         [](QString const& v) {
             Words const w(v, 3, true, "datatype sensor-id [six degrees of a position (0), or one difference of heading (7) or speed (20)]");
             sensors::SensorDataDifferenceEvent event{sensors::SensorDatatype(w.integer(0)), nullptr, w.utf8(1)};
             // Splitting on runs of whitespace keeps blank-separated values apart; an absent third
             // word gives an empty list and hence no difference.
             QStringList const values = w.text(2, true).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
             event.difference = differenceOf(event.datatype, values);
             return std::any(event);
         }},
        {"write-status",
         [](QString const& v) {
             Words const w(v, 3, false, "sensor-id message-number true|false");
             sensors::SensorWriteStatus status;
             status.sensorId = w.utf8(0);
             // Limited to the signed 64-bit range because integer returns a long long.
             status.messageNumber = static_cast<std::uint64_t>(w.integer(1, 0, std::numeric_limits<std::int64_t>::max()));
             status.success = w.flag(2);
             return std::any(status);
         }},
        {"sensor-config",
         [](QString const& v) {
             // Only the name takes the rest of the line and may contain blanks; it may also be
             // left empty.
             Words const w(v, 4, true, "type sensor-id true|false name");
             sensors::SensorConfig config;
             config.type = sensors::SensorType(w.integer(0));
             config.id = w.utf8(1);
             config.active = w.flag(2);
             config.name = w.utf8(3, true);
             return std::any(config);
         }},
        {"sensor-info",
         [](QString const& v) {
             Words const w(v, 2, false, "type sensor-id");
             return std::any(sensors::SensorInfo{sensors::SensorType(w.integer(0)), w.utf8(1)});
         }},
        {"sensor-trouble",
         [](QString const& v) {
             Words const w(v, 4, true, "sensor-id kind datatype [text]");
             return std::any(sensors::SensorTrouble{w.utf8(0), std::int32_t(w.integer(1)),
                                                    sensors::SensorDatatype(w.integer(2)),
                                                    w.utf8(3, true)});
         }},
        {"master-data",
         [](QString const& v) {
             Words const w(v, 2, false, "datatype true|false");
             return std::any(
                 sensors::SensorStatusEvent{sensors::SensorDatatype(w.integer(0)), w.flag(1)});
         }},
        {"voyage-result",
         [](QString const& v) {
             // Codes outside 0 to 14 are rejected before the conversion to StartVoyageResult.
             auto const code = Words(v, 1, false, "a result code").integer(0);
             if (code < 0 || code > 14)
                 throw BadValue("result code 0 to 14");
             return std::any(StartVoyageResult(code));
         }},
        {"ship-offset",
         [](QString const& v) {
             Words const w(v, 2, false, "bearing metres");
             ShipOffset offset{w.number(0), w.number(1)};
             // The isfinite tests reject any NaN or infinity the conversion produced, which the
             // range comparisons alone would let through. The bearing range is half-open, so 360
             // itself fails.
             if (!std::isfinite(offset.bearing) || !std::isfinite(offset.metres) || offset.bearing < 0.0
                 || offset.bearing >= 360.0 || offset.metres < 0.0 || offset.metres > 100000.0)
                 throw BadValue("bearing 0 to 360, metres 0 to 100000");
             return std::any(offset);
         }},
        {"distress-call",
         [](QString const& v) {
             Words const w(v, 4, false, "mmsi nature latitude longitude");
             DistressCall call;
             // Only 1 to 999999999 is accepted as the MMSI, and 0 to 12 as the nature of distress.
             call.mmsi = static_cast<std::uint64_t>(w.integer(0, 1, 999999999));
             call.natureOfDistress = int(w.integer(1, 0, 12));
             // isValid rejects latitudes outside -90 to 90 and longitudes outside -180 to 180.
             call.position = QGeoCoordinate(w.number(2), w.number(3));
             if (!call.position.isValid())
                 throw BadValue("latitude -90 to 90, longitude -180 to 180");
             return std::any(call);
         }},
        {"recorder-writes",
         [](QString const& v) { return std::any(RecorderWrites{Words(v, 1, false, "true|false").flag(0)}); }},
        {"raise-alert",
         [](QString const& v) {
             Words const w(v, 4, true, "priority id key text");
             SampleAlert alert;
             alert.priority = std::int32_t(w.integer(0));
             // The priority is range-checked after the int32 cast, which the default range of
             // integer makes lossless.
             if (alert.priority < 0 || alert.priority > 3)
                 throw BadValue("priority 0 to 3");
             alert.id = std::int32_t(w.integer(1));
             alert.key = w.utf8(2);
             // The text is required and takes the rest of the line, so it may contain blanks.
             alert.text = w.text(3).toStdWString();
             return std::any(alert);
         }},
        {"rendezvous",
         [](QString const& v) {
             Words const w(v, 6, true, "true|false latitude longitude seconds-to-go distance [name]");
             RendezvousInfo info;
             info.found = w.flag(0);
             info.point = QGeoCoordinate(w.number(1), w.number(2));
             info.timeToGo = static_cast<std::uint64_t>(w.integer(3, 0, std::numeric_limits<std::int64_t>::max()));
             info.distance = w.number(4);
             info.name = w.text(5, true).toStdWString();
             return std::any(info);
         }},
        {"interface",
         [](QString const& v) {
             Words const w(v, 3, true, "id version name");
             // The words come as id, version, name, but the record receives them as id, name,
             // version after a fixed "0".
             return std::any(InterfaceInfo{"0", w.utf8(0), w.utf8(2), w.utf8(1), {}, {}});
         }},
        {"radar-settings", [](QString const& v) { return std::any(radarSettings(v)); }},
        {"radar-setting",
         [](QString const& v) {
             Words const w(v, 3, true, "radar-id key value");
             return std::any(RadarSettingMsg{std::int32_t(w.integer(0)),
                                             std::int32_t(w.integer(1)), settingValue(w.text(2))});
         }},
        {"radar-pair",
         [](QString const& v) {
             // Takes the same words as "radar-setting" but builds a pair of a radar id and a
             // key/value pair instead of a setting message.
             Words const w(v, 3, true, "radar-id key value");
             return std::any(RadarSettingPair{int(w.integer(0)),
                                              {int(w.integer(1)), settingValue(w.text(2))}});
         }},
        {"radar-list",
         [](QString const& v) {
             return std::any(radarJson(v, &QJsonDocument::isArray, "radar-id key [JSON list]",
                                       [](QJsonDocument const& d) { return d.array().toVariantList(); }));
         }},
        {"radar-report",
         [](QString const& v) {
             return std::any(radarJson(v, &QJsonDocument::isObject, "radar-id key {JSON report}",
                                       [](QJsonDocument const& d) { return radarReport(d.object()); }));
         }},
        {"radar-presentation",
         [](QString const& v) {
             Words const w(v, 5, false, "radar-id step from to decimals");
             NumericParamPresentation const presentation{
                 w.number(1), w.number(2), w.number(3),
                 static_cast<std::uint32_t>(w.integer(4, 0, std::numeric_limits<std::uint32_t>::max()))};
             // The radar id is read last, after the presentation values, but it heads the message.
             return std::any(RadarSettingMsg{std::int32_t(w.integer(0)), 1024, QVariant::fromValue(presentation)});
         }},
        {"sync-status",
         [](QString const& v) {
             velmora::sync::SyncProcessStatusStruct status;
             status.status = std::int32_t(Words(v, 1, false, "a status").integer(0));
             return std::any(status);
         }},
        {"bridge",
         [](QString const& v) {
             Words const w(v, 5, true, "type [true|false [node-id [sfi [node-name]]]]");
             BridgeEvent event;
             event.type = std::int32_t(w.integer(0));
             // The flag is read only when present, so "2" alone gives type 2, flag false and an
             // empty node. The node name takes the rest of the line.
             event.flag = !w.text(1, true).isEmpty() && w.flag(1);
             event.node.id = w.utf8(2, true);
             event.node.sfi = w.utf8(3, true);
             event.node.name = w.text(4, true).toStdWString();
             return std::any(event);
         }},
        {"mob",
         [](QString const& v) {
             Words const w(v, 3, false, "latitude longitude true|false");
             return std::any(MobEvent{w.number(0), w.number(1), w.flag(2)});
         }},
    };
    return types;
}

} // namespace

// Lists the names in table order, for example for usage or error messages.
QStringList eventPayloadTypes()
{
    QStringList names;
    for (auto const& type : payloadTypes())
        names << type.name;
    return names;
}

bool parseEventPayload(QString const& type, QString const& value, std::any& payload,
                       QString& error)
{
    // A linear search by exact, case-sensitive name.
    for (auto const& known : payloadTypes()) {
        if (type != known.name)
            continue;
        try {
            // Only BadValue is caught, so any other exception thrown by a parser leaves this
            // function.
            payload = known.parse(value);
            return true;
        } catch (BadValue const& bad) {
            // For example, "bad int payload: not an integer: x".
            error = QStringLiteral("bad %1 payload: %2").arg(type, QString::fromStdString(bad.what()));
            return false;
        }
    }
    error = QStringLiteral("unknown payload type %1").arg(type);
    return false;
}

} // namespace sim
