/*
 * Decodes NMEA 0183 lines into sensor data events and replays a capture file through the event
 * dispatcher at a set rate. decodeNmeaLine trims the line, strips an optional tag block, checks
 * lengths, the start character and the checksum, splits the fields and lets decodeFields turn each
 * known formatter into one or more SensorDataEvent records or a `rejected` reason. NmeaReplay
 * holds every line of a loaded file; its QTimer drives tick, which works out from the elapsed
 * clock how many lines are due and calls deliverNext for each. deliverNext counts every line, logs
 * each kind of rejection once and sends the decoded events under the first active sensor of their
 * type. load must come before start.
 */
#include "NmeaReplay.h"

#include "GuardedPaths.h"

#include <velmora/event_dispatch/Events.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace sim {

using namespace velmora::sensors;

namespace {

// NaN marks a missing value throughout; every comparison with NaN is false, so range checks
// written as "in range" reject it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Inclusive at both ends; NaN fails.
bool isSpeed(double knots)
{
    return knots >= 0.0 && knots <= kMaxSpeedKnots;
}

// 360 is accepted as well as 0.
bool isCourse(double degrees)
{
    return degrees >= 0.0 && degrees <= 360.0;
}

// getline drops an empty last field, so one is added: "HDT,90.0,T," gives HDT, 90.0, T and an
// empty field, keeping later indices in place. An empty text gives no fields.
std::vector<std::string> split(std::string const& text)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(text);
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    if (!text.empty() && text.back() == ',')
        fields.emplace_back();
    return fields;
}

// A number field; NaN when empty, not a number or not finite ("inf", "1e999").
double number(std::vector<std::string> const& fields, std::size_t index)
{
    // An index past the end reads as a missing value, so short sentences never index out of range
    // here.
    if (index >= fields.size() || fields[index].empty())
        return kNaN;
    char* end = nullptr;
    double const value = std::strtod(fields[index].c_str(), &end);
    // The whole field must be consumed: "12.5x" gives NaN, and "1e999" overflows to infinity,
    // which is also NaN.
    return end && *end == '\0' && std::isfinite(value) ? value : kNaN;
}

// "ddmm.mmm" with its hemisphere letter; NaN when missing, beyond the limit or not a number.
double angle(std::vector<std::string> const& fields, std::size_t index, double limit)
{
    double const raw = number(fields, index);
    // The hemisphere letter gives the sign: "-9100.000,N" is no latitude.
    if (std::isnan(raw) || raw < 0.0 || index + 1 >= fields.size())
        return kNaN;
    // "4916.45" gives 49 degrees and 16.45 minutes, so 49 + 16.45 / 60 = 49.274166...
    double const degrees = std::floor(raw / 100.0);
    double const minutes = raw - degrees * 100.0;
    double value = degrees + minutes / 60.0;
    // "4960.0" fails on its minutes; with a limit of 90, "9000.5" gives about 90.008 and fails
    // too.
    if (minutes >= 60.0 || value > limit)
        return kNaN;
    std::string const& hemisphere = fields[index + 1];
    // An empty or other letter after the number is no position.
    if (hemisphere == "S" || hemisphere == "W")
        value = -value;
    else if (hemisphere != "N" && hemisphere != "E")
        return kNaN;
    return value;
}

// "hhmmss.ss": true when empty or a possible time of day.
bool possibleTime(std::string const& field)
{
    if (field.empty())
        return true;
    // Fewer than six characters cannot hold hours, minutes and seconds; seconds below 61 leave
    // room for a leap second.
    if (field.size() < 6)
        return false;
    int const hours = std::atoi(field.substr(0, 2).c_str());
    int const minutes = std::atoi(field.substr(2, 2).c_str());
    double const seconds = std::atof(field.substr(4).c_str());
    return hours < 24 && minutes < 60 && seconds < 61.0;
}

GnssModeIndicator modeOf(std::string const& field, GnssModeIndicator otherwise = Autonomous)
{
    // The first character is cast to the indicator as it stands; only an empty field takes the
    // default.
    return field.empty() ? otherwise : GnssModeIndicator(field[0]);
}

template <typename Record>
SensorDataEvent datum(SensorDatatype type, std::shared_ptr<Record> record)
{
    SensorDataEvent event;
    event.datatype = type;
    event.data = std::move(record);
    return event;
}

std::int32_t datumCode(std::string const& field)
{
    static std::map<std::string, std::int32_t> const codes{
        {"W84", 0}, {"W72", 1}, {"S85", 2}, {"P90", 3}, {"999", 4}, {"S42", 5}};
    auto const found = codes.find(field);
    // An empty or unlisted code gives SensorData::kNotSet.
    return found == codes.end() ? SensorData::kNotSet : found->second;
}

// The data of one sentence by its formatter; `rejected` names what is wrong with it.
void decodeFields(std::string const& formatter, std::vector<std::string> const& f, DecodedLine& out)
{
    // Sets the reason and returns true when the sentence is short; every branch then returns at
    // once.
    auto tooFew = [&](std::size_t count) {
        if (f.size() >= count)
            return false;
        out.rejected = formatter + ": too few fields";
        return true;
    };
    // Returns void, so "return impossible();" sets the reason and leaves in one statement.
    auto impossible = [&] { out.rejected = formatter + ": impossible values"; };
    // Reads latitude at `at` with its hemisphere at at+1 and longitude at at+2 with its hemisphere
    // at at+3; a LatLon record is pushed only when both are valid.
    auto position = [&](std::size_t at, GnssModeIndicator mode) {
        double const latitude = angle(f, at, 90.0);
        double const longitude = angle(f, at + 2, 180.0);
        if (std::isnan(latitude) || std::isnan(longitude))
            return false;
        auto fix = std::make_shared<GnssLatLon>();
        fix->latitude = latitude;
        fix->longitude = longitude;
        fix->modeIndicator = mode;
        out.data.push_back(datum(LatLon, fix));
        return true;
    };
    auto motion = [&](double cog, double sog, GnssModeIndicator mode) {
        auto record = std::make_shared<GnssCogSog>();
        record->cog = float(cog);
        record->sog = float(sog);
        record->modeIndicator = mode;
        out.data.push_back(datum(CogSog, record));
    };
    // The negated range test also rejects NaN, so an empty heading field is impossible. The record
    // goes out as datatype Course from a Heading sensor.
    auto heading = [&](double degrees, bool magnetic, GnssModeIndicator mode) {
        if (!(degrees >= 0.0 && degrees <= 360.0))
            return impossible();
        auto record = std::make_shared<CompassHeading>();
        record->heading = degrees;
        record->isMagnetic = magnetic;
        record->modeIndicator = mode;
        out.sensorType = Heading;
        out.data.push_back(datum(Course, record));
    };

    if (formatter == "GGA") {
        if (tooFew(9))
            return;
        // The position sits in fields 2 to 5; fix quality "0" is NotValid, "2" Differential, any
        // other value Autonomous.
        if (!possibleTime(f[1]) || !position(2, f[6] == "0" ? NotValid : (f[6] == "2" ? Differential : Autonomous)))
            return impossible();
        // HDOP is optional here: an empty field just leaves out the Hdop record.
        if (double const hdop = number(f, 8); !std::isnan(hdop)) {
            auto record = std::make_shared<GnssHdop>();
            record->hdop = float(hdop);
            out.data.push_back(datum(Hdop, record));
        }
    } else if (formatter == "GLL") {
        if (tooFew(7))
            return;
        // A mode field at 7 wins; without one, status "A" in field 6 gives Autonomous and anything
        // else DataNotValid.
        GnssModeIndicator const mode = f.size() > 7 ? modeOf(f[7]) : (f[6] == "A" ? Autonomous : DataNotValid);
        if (!possibleTime(f[5]) || !position(1, mode))
            return impossible();
    } else if (formatter == "RMC") {
        if (tooFew(10))
            return;
        // Same rule as GLL, with the mode at 12 and the status at 2.
        GnssModeIndicator const mode = f.size() > 12 ? modeOf(f[12]) : (f[2] == "A" ? Autonomous : DataNotValid);
        if (!possibleTime(f[1]) || !position(3, mode))
            return impossible();
        // With a speed, the course must be empty or a course in range; a course field with text
        // that is no number is impossible.
        if (double const sog = number(f, 7), cog = number(f, 8); !std::isnan(sog)) {
            if (!isSpeed(sog) || (!std::isnan(cog) && !isCourse(cog)) || (std::isnan(cog) && !f[8].empty()))
                return impossible();
            // A missing course goes out as kNoCourse with the speed.
            motion(std::isnan(cog) ? kNoCourse : cog, sog, mode);
        } else if (!f[7].empty()) {
            return impossible();
        }
        // The date is ddmmyy, taken as year 2000 + yy, and is used only when the date field is
        // exactly six characters and the time field at least six.
        if (f[9].size() == 6 && f[1].size() >= 6) {
            auto time = std::make_shared<GnssDatetime>();
            time->day = std::atoi(f[9].substr(0, 2).c_str());
            time->month = std::atoi(f[9].substr(2, 2).c_str());
            time->year = 2000 + std::atoi(f[9].substr(4, 2).c_str());
            time->hours = std::atoi(f[1].substr(0, 2).c_str());
            time->minutes = std::atoi(f[1].substr(2, 2).c_str());
            time->seconds = std::atof(f[1].substr(4).c_str());
            if (time->month < 1 || time->month > 12 || time->day < 1 || time->day > 31)
                return impossible();
            out.data.push_back(datum(DateTime, time));
        }
    } else if (formatter == "VTG") {
        if (tooFew(6))
            return;
        double const cog = number(f, 1);
        double const sog = number(f, 5);
        // The speed in field 5 is required, since NaN fails isSpeed; the course in field 1 may be
        // empty.
        if (!isSpeed(sog) || (!std::isnan(cog) && !isCourse(cog)) || (std::isnan(cog) && !f[1].empty()))
            return impossible();
        // A mode field at 9 is used when present.
        motion(std::isnan(cog) ? kNoCourse : cog, sog, f.size() > 9 ? modeOf(f[9]) : Autonomous);
    } else if (formatter == "GSA") {
        if (tooFew(17))
            return;
        // Unlike GGA, GSA without an HDOP is rejected.
        double const hdop = number(f, 16);
        if (std::isnan(hdop))
            return impossible();
        auto record = std::make_shared<GnssHdop>();
        record->hdop = float(hdop);
        out.data.push_back(datum(Hdop, record));
    } else if (formatter == "HDT") {
        // HDT and HDG both read field 1; only HDG is marked magnetic, and only THS takes its mode
        // from the sentence (field 2).
        if (!tooFew(2))
            heading(number(f, 1), false, Autonomous);
    } else if (formatter == "HDG") {
        if (!tooFew(2))
            heading(number(f, 1), true, Autonomous);
    } else if (formatter == "THS") {
        if (!tooFew(3))
            heading(number(f, 1), false, modeOf(f[2]));
    } else if (formatter == "VHW") {
        if (tooFew(6))
            return;
        double const speed = number(f, 5);
        double const course = number(f, 1);
        // Speed and course may each be empty, but a field that is present must be a number in
        // range.
        if ((!std::isnan(speed) && !isSpeed(speed)) || (std::isnan(speed) && !f[5].empty())
            || (!std::isnan(course) && !isCourse(course)) || (std::isnan(course) && !f[1].empty()))
            return impossible();
        auto record = std::make_shared<SpeedTroughWater>();
        // A missing speed is stored as 0 with valid false, so readers must check valid.
        record->speed = std::isnan(speed) ? 0.0 : speed;
        record->valid = !std::isnan(speed);
        record->course = std::isnan(course) ? kNoCourse : course;
        out.sensorType = SpeedLog;
        out.data.push_back(datum(STW, record));
    } else if (formatter == "ROT") {
        if (tooFew(2))
            return;
        double const rate = number(f, 1);
        // NaN fails the negated range test, so the rate field cannot be empty.
        if (!(rate >= -kMaxRateOfTurn && rate <= kMaxRateOfTurn))
            return impossible();
        auto record = std::make_shared<RateOfTurn>();
        record->rate = rate;
        out.sensorType = Heading;
        out.data.push_back(datum(ROT, record));
    } else if (formatter == "DBT") {
        if (tooFew(6))
            return;
        // Each unit is stored as read, NaN where its field is empty; no range is checked.
        auto record = std::make_shared<EchoDepth>();
        record->kind = EchoDepth::DBT;
        record->depthFeet = number(f, 1);
        record->depthMeters = number(f, 3);
        record->depthFathoms = number(f, 5);
        out.sensorType = Echo;
        out.data.push_back(datum(Depth, record));
    } else if (formatter == "DPT") {
        if (tooFew(3))
            return;
        auto record = std::make_shared<EchoDepth>();
        record->kind = EchoDepth::DPT;
        record->depth = number(f, 1);
        record->offset = number(f, 2);
        // tooFew(3) lets a three-field sentence through, so index 3 can be past the end and range
        // is then NaN.
        record->range = number(f, 3);
        // Only a depth below zero is rejected; an empty depth stays NaN and is delivered.
        if (record->depth < 0.0)
            return impossible();
        out.sensorType = Echo;
        out.data.push_back(datum(Depth, record));
    } else if (formatter == "MTW") {
        if (tooFew(2))
            return;
        auto record = std::make_shared<EchoWaterTemperature>();
        record->temperature = number(f, 1);
        out.sensorType = Echo;
        out.data.push_back(datum(WaterTemperature, record));
    } else if (formatter == "DTM") {
        if (tooFew(9))
            return;
        auto record = std::make_shared<GnssDatumData>();
        record->localDatum = datumCode(f[1]);
        // The subdivision is the first character of field 2, or 0 when empty.
        record->subdivision = f[2].empty() ? 0 : f[2][0];
        double const latitude = number(f, 3);
        double const longitude = number(f, 5);
        // A missing offset becomes 0; "S" and "W" make it negative, any other letter leaves it
        // positive.
        record->latitudeOffset = std::isnan(latitude) ? 0.0 : (f[4] == "S" ? -latitude : latitude);
        record->longitudeOffset = std::isnan(longitude) ? 0.0 : (f[6] == "W" ? -longitude : longitude);
        double const altitude = number(f, 7);
        record->altitudeOffset = std::isnan(altitude) ? 0.0f : float(altitude);
        record->referenceDatum = datumCode(f[8]);
        out.data.push_back(datum(Datum, record));
    } else {
        // Any other formatter rejects the whole line.
        out.rejected = formatter + ": not a sentence this replay knows";
    }
}

} // namespace

DecodedLine decodeNmeaLine(std::string line)
{
    DecodedLine out;
    // Lines read from a file keep their newline; trailing CR, LF and spaces are trimmed here.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    // Blank and '#' lines are ignored: deliverNext does not count them at all.
    if (line.empty() || line[0] == '#') {
        out.ignored = true;
        return out;
    }
    // A first check against both limits together; the sentence alone is checked again once any tag
    // block is gone.
    if (line.size() > kMaxTagBlockLength + kMaxSentenceLength) {
        out.rejected = "longer than a sentence";
        return out;
    }
    if (line[0] == '\\') {
        auto const end = line.find('\\', 1);
        // end + 1 is the block's length with both backslashes: "\c:123\" has end 6, so a length of
        // 7.
        if (end != std::string::npos && end + 1 > kMaxTagBlockLength) {
            out.rejected = "tag block longer than its limit";
            return out;
        }
        // A tag block without its closing backslash leaves an empty line, which is rejected below
        // as no sentence.
        line = end == std::string::npos ? std::string() : line.substr(end + 1);
    }
    if (line.size() > kMaxSentenceLength) {
        out.rejected = "longer than a sentence";
        return out;
    }
    // Room for the start character, the five-character address and at least one more character.
    if (line.size() < 7 || (line[0] != '$' && line[0] != '!')) {
        out.rejected = "no sentence";
        return out;
    }
    std::string body = line.substr(1);
    bool hasChecksum = false;
    bool checksumValid = false;
    // The checksum is the XOR of every character between the start character and the last '*',
    // compared with exactly two hex digits: a body of "A" needs "*41".
    if (auto const star = body.rfind('*'); star != std::string::npos) {
        std::string const given = body.substr(star + 1);
        body.resize(star);
        unsigned sum = 0;
        for (char const c : body)
            sum ^= static_cast<unsigned char>(c);
        hasChecksum = true;
        checksumValid = given.size() == 2 && std::strtoul(given.c_str(), nullptr, 16) == sum;
    }
    std::vector<std::string> const fields = split(body);
    // The address must be a two-letter talker and a three-letter formatter.
    if (fields.empty() || fields[0].size() != 5) {
        out.rejected = "no sentence";
        return out;
    }
    std::string const talker = fields[0].substr(0, 2);
    std::string const formatter = fields[0].substr(2);
    // '!' lines are only checked for VDM (other ships) and VDO (own ship); their payload is not
    // decoded, and the record carries the whole sentence.
    if (line[0] == '!') {
        if (formatter != "VDM" && formatter != "VDO") {
            out.rejected = formatter + ": not a sentence this replay knows";
            return out;
        }
        std::shared_ptr<SensorData> record;
        if (formatter == "VDM")
            record = std::make_shared<AisTargetSentence>();
        else
            record = std::make_shared<AisOwnShipSentence>();
        out.sensorType = AIS;
        out.data.push_back(datum(formatter == "VDM" ? AisTargetsData : OwnshipData, record));
    } else {
        decodeFields(formatter, fields, out);
        // A sentence can fail after records were pushed: RMC with a valid position but a speed of
        // "abc" has its LatLon dropped here, so a rejected line sends nothing.
        if (!out.rejected.empty()) {
            out.data.clear();
            return out;
        }
    }
    // Every record carries the sentence without its tag block, its talker, its formatter and the
    // checksum result.
    for (SensorDataEvent& event : out.data) {
        event.data->sentence = line;
        event.data->talker = talker;
        event.data->formatter = formatter;
        event.data->hasChecksum = hasChecksum;
        event.data->checksumValid = checksumValid;
    }
    // A line without '*' has no checksum and never counts as failed.
    out.checksumFailed = hasChecksum && !checksumValid;
    return out;
}

NmeaReplay::NmeaReplay(std::shared_ptr<SimEventDispatcher> dispatcher, std::shared_ptr<SimSensorManager> sensors,
                       Log log)
    : m_dispatcher(std::move(dispatcher)), m_sensors(std::move(sensors)), m_log(std::move(log))
{
    // The timer only starts in start; until then nothing is delivered.
    connect(&m_timer, &QTimer::timeout, this, &NmeaReplay::tick);
}

bool NmeaReplay::load(QString const& path, QString& error)
{
    // Read as the bridge reads its own files (a pipe given here would hold the start in its open),
    // whatever its length: a capture of hours is replayed whole.
    QFile file;
    if (velmora::ecs::ReadFailure const failure =
            velmora::ecs::openForReading(path, file, velmora::ecs::FileOrigin::Root, velmora::ecs::kNoSizeCap);
        failure != velmora::ecs::ReadFailure::None) {
        error = path + ": " + velmora::ecs::readFailureText(failure);
        return false;
    }
    // All lines are held in memory at once.
    while (!file.atEnd())
        m_lines.push_back(file.readLine().toStdString());
    return true;
}

void NmeaReplay::start(double linesPerSecond)
{
    // A tick a line at low rates; at high rates a tick every 10 ms takes all lines due by then.
    constexpr int kShortestTickMs = 10;
    constexpr int kLongestTickMs = 100;
    m_linesPerSecond = linesPerSecond;
    m_ticked = 0;
    m_finishedAfterMs.reset();
    m_clock.start();
    // 5 lines a second gives 200 ms, clamped to 100; 1000 lines a second gives 1 ms, clamped to
    // 10.
    m_timer.start(std::clamp(int(1000.0 / linesPerSecond), kShortestTickMs, kLongestTickMs));
}

void NmeaReplay::tick()
{
    // The lines due by now, less those already sent: at 50 lines a second after 1.23 s, 61 are
    // due, and with 55 sent this tick sends 6.
    auto const due = std::int64_t(m_linesPerSecond * double(m_clock.nsecsElapsed()) / 1e9) - m_ticked;
    // At most kMaxLinesPerTick a tick; what is left stays due for the next tick, since m_ticked
    // counts only what went. The loop also ends when deliverNext finds no line.
    for (std::int64_t i = 0; i < std::min<std::int64_t>(due, kMaxLinesPerTick) && deliverNext(); ++i)
        ++m_ticked;
    // The finishing time is frozen, so seconds() stays fixed afterwards.
    if (finished()) {
        m_timer.stop();
        m_finishedAfterMs = m_clock.elapsed();
    }
}

double NmeaReplay::seconds() const
{
    // Before start the clock is invalid and the capture has run for no time.
    if (!m_clock.isValid())
        return 0.0;
    return double(m_finishedAfterMs ? *m_finishedAfterMs : m_clock.elapsed()) / 1000.0;
}

std::string NmeaReplay::sensorOf(SensorType type) const
{
    std::vector<SensorConfig> configs;
    m_sensors->getSensorConfigs(configs);
    // The first active sensor of the type wins; with none, events go out with an empty sensor id.
    for (SensorConfig const& config : configs) {
        if (config.type == type && config.active)
            return config.id;
    }
    return {};
}

bool NmeaReplay::deliverNext()
{
    // Ignored lines are consumed within the same call; true means one line was counted, false only
    // that the file is used up.
    while (m_next < m_lines.size()) {
        DecodedLine const decoded = decodeNmeaLine(m_lines[m_next++]);
        if (decoded.ignored)
            continue;
        ++m_counts.lines;
        if (!decoded.rejected.empty()) {
            ++m_counts.rejected;
            // Each distinct reason is logged once; m_next is already past the line, so it is the
            // 1-based line number in the file.
            if (m_loggedKinds.insert(decoded.rejected).second && m_log)
                m_log("NMEA replay: line " + std::to_string(m_next) + " rejected (" + decoded.rejected + ")");
            return true;
        }
        ++m_counts.delivered;
        // A line with a bad checksum is still delivered, but is counted among the AIS lines only
        // when its checksum is good or absent.
        if (decoded.checksumFailed)
            ++m_counts.checksumFailed;
        else if (decoded.sensorType == AIS)
            ++m_counts.ais;
        std::string const sensorId = sensorOf(decoded.sensorType);
        velmora::event_dispatch::EventIdentity identity = velmora::event_dispatch::EventIdentity::empty();
        identity.source = "sensors";
        // Each event is a copy, so the sensor id is set without touching the decoded line.
        for (SensorDataEvent event : decoded.data) {
            event.sensorId = sensorId;
            if (m_dispatcher)
                m_dispatcher->send(int(velmora::event_dispatch::SensorDataReceived), event, identity);
        }
        return true;
    }
    return false;
}

} // namespace sim
