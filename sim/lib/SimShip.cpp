/*
 * Simulates the ship's sensors: a position that moves at a steady speed around a closed loop of
 * waypoints, turned each second into NMEA sentence bodies with checksums, each paired with the
 * sensor record it stands for. A single-shot precise timer calls publish just after each clock
 * second. Publish asks dataAt for that second's events and sends them through the dispatcher,
 * hands the fixes of the extra position receivers straight to the sensor manager, then advances
 * m_seconds and rearms the timer. Sensor ids are looked up in the sensor manager's configuration
 * on every call, so switching a sensor takes effect at the next second.
 */
#include "SimShip.h"

#include <velmora/event_dispatch/Events.h>

#include <GeographicLib/Geodesic.hpp>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace sim {

using namespace velmora::sensors;

namespace {

// A loop in the deep open water west of the islet of Velmholm, clear of its shallows, of the
// restricted area and the dangers east and south of it: with the module's default safety values
// (a 30 m safety contour and safety depth) no grounding alert is raised on it. It starts within
// the chart's first view, among the traffic.
struct Waypoint {
    double latitude;
    double longitude;
};
constexpr Waypoint kTrack[] = {{60.05, 4.66}, {60.12, 4.645}, {60.16, 4.70}, {60.15, 4.58}, {60.03, 4.58}};
constexpr double kSpeedKnots = 14.0;
// 14 knots is about 7.20 m/s; stateAt turns elapsed seconds into distance along the loop with
// this.
constexpr double kMetresPerSecond = kSpeedKnots * 1852.0 / 3600.0;
// The water temperature in degrees Celsius that the echo sounder reports in MTW.
constexpr double kTemperature = 11.5;
// The wind over the sailing area: from 240° at 12 knots.
constexpr double kTrueWindFrom = 240.0;
constexpr double kTrueWindKnots = 12.0;

// The index is taken modulo the waypoint count, so at(5) is the first waypoint again. Callers can
// therefore ask for at(i + 1) on the last leg and get the leg that closes the loop.
QGeoCoordinate at(std::size_t index)
{
    Waypoint const& point = kTrack[index % std::size(kTrack)];
    return QGeoCoordinate(point.latitude, point.longitude);
}

// Sums the geodesic lengths of all five legs, including the closing leg from the last waypoint
// back to the first. It is recomputed on every call.
double trackLength()
{
    double length = 0.0;
    for (std::size_t i = 0; i < std::size(kTrack); ++i)
        length += at(i).distanceTo(at(i + 1));
    return length;
}

// Position and course at a distance along the closed track.
std::pair<QGeoCoordinate, double> alongTrack(double metres)
{
    double const length = trackLength();
    // Maps any distance, negative ones included, into [0, length). With length L = 50000 m, -1000
    // becomes -1000, then 49000 after adding L, and stays 49000 after the second fmod.
    metres = std::fmod(std::fmod(metres, length) + length, length);
    // The loop has no bound of its own. It ends within the five legs because metres is below a
    // total that was summed from these same legs.
    for (std::size_t i = 0;; ++i) {
        double const leg = at(i).distanceTo(at(i + 1));
        // With `<=`, a point exactly at a waypoint belongs to the leg that ends there, so it keeps
        // that leg's course.
        if (metres <= leg) {
            double const course = at(i).azimuthTo(at(i + 1));
            // The course is the leg's azimuth at its start point and is held for the whole leg, so
            // the course changes only at waypoints.
            return {at(i).atDistanceAndAzimuth(metres, course), course};
        }
        metres -= leg;
    }
}

// Every argument is passed as a double, so the pattern may use only floating-point conversions,
// four at most. Output longer than 159 characters is cut off by snprintf.
std::string format(char const* pattern, double a = 0, double b = 0, double c = 0, double d = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

// "ddmm.mmmm,N" or "dddmm.mmmm,E".
std::string nmeaAngle(double degrees, bool longitude)
{
    double const magnitude = std::abs(degrees);
    int const whole = int(magnitude);
    // For example, 60.05 gives 60 and 3.0 minutes, printed as "6003.0000,N". As a longitude, 4.66
    // gives "00439.6000,E", with three degree digits.
    double const minutes = (magnitude - whole) * 60.0;
    char text[32];
    std::snprintf(text, sizeof text, longitude ? "%03d%07.4f,%c" : "%02d%07.4f,%c", whole, minutes,
                  longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N'));
    return text;
}

// Fills the sentence fields that every record shares from the body. "GPGGA,…" gives talker "GP"
// and formatter "GGA". The checksum flags are set to true because sentence() always appends a
// correct checksum. Record must have these members.
template <typename Record>
SensorDataEvent datum(SensorDatatype type, std::string const& sensorId, std::shared_ptr<Record> record,
                      std::string const& body)
{
    record->sentence = SimShip::sentence(body);
    record->talker = body.substr(0, 2);
    record->formatter = body.substr(2, 3);
    record->hasChecksum = true;
    record->checksumValid = true;
    SensorDataEvent event;
    event.datatype = type;
    event.data = std::move(record);
    event.sensorId = sensorId;
    return event;
}

// A position as a DSC call gives it: the quadrant, whole degrees and minutes, and the
// ten-thousandths of a minute its expansion adds.
struct DscPosition {
    int quadrant = 0; // 0 north and east, 1 north and west, 2 south and east, 3 south and west
    int latitudeDegrees = 0, latitudeMinutes = 0, latitudeFraction = 0;
    int longitudeDegrees = 0, longitudeMinutes = 0, longitudeFraction = 0;
};

DscPosition dscPosition(QGeoCoordinate const& position)
{
    DscPosition dsc;
    dsc.quadrant = (position.latitude() < 0 ? 2 : 0) + (position.longitude() < 0 ? 1 : 0);
    auto const split = [](double degrees, int& whole, int& minutes, int& fraction) {
        // The angle is rounded once to ten-thousandths of a minute before it is split, so minutes
        // cannot round up to 60. For 60.05: 36030000 gives 60 degrees, 3603 % 60 = 3 minutes and
        // fraction 0. For 4.70: 2820000 gives 4 degrees, 42 minutes and fraction 0.
        long const tenThousandths = std::lround(std::abs(degrees) * 60.0 * 10000.0);
        whole = int(tenThousandths / 600000);
        minutes = int(tenThousandths / 10000 % 60);
        fraction = int(tenThousandths % 10000);
    };
    split(position.latitude(), dsc.latitudeDegrees, dsc.latitudeMinutes, dsc.latitudeFraction);
    split(position.longitude(), dsc.longitudeDegrees, dsc.longitudeMinutes, dsc.longitudeFraction);
    return dsc;
}

// The radio scenario: vessels of the traffic scenario that the DSC radio hears, reported every
// ten seconds, and, when asked for, a distress call of one of them, completed by its additional
// information a second later.
struct HeardVessel {
    std::uint64_t mmsi;
    double latitude;
    double longitude;
    double course;
    double speed;
};
// The second vessel has the distress call's MMSI and starts at the distress call's position.
HeardVessel const kHeardVessels[] = {{257112340, 60.12, 4.86, 215.0, 12.4}, {257223450, 60.05, 4.70, 32.0, 9.1},
                                     {258334560, 60.08, 4.95, 120.0, 5.6}};
constexpr int kSinking = 5;
// The call gives the vessel's starting position, not where the reports have moved it to.
DistressCall const kShipsDistressCall{257223450, kSinking, QGeoCoordinate(60.05, 4.70)};
constexpr double kReportInterval = 10.0;

// seconds is a whole count from publish, so the exact comparisons match. While distressCallAt is
// NaN, both comparisons are false and no call is added. Vessel reports come only when seconds is a
// multiple of ten, 0 included.
void appendRadio(std::vector<SensorDataEvent>& data, std::string const& radio, double seconds, double distressCallAt)
{
    if (seconds == distressCallAt)
        data.push_back(distressCallDatum(radio, kShipsDistressCall));
    if (seconds == distressCallAt + 1)
        data.push_back(distressExpansionDatum(radio, kShipsDistressCall));
    if (std::fmod(seconds, kReportInterval) != 0.0)
        return;
    for (HeardVessel const& vessel : kHeardVessels) {
        auto report = std::make_shared<UswRadioTargetInfo>();
        report->mmsi = static_cast<std::int64_t>(vessel.mmsi);
        // Where the vessel has sailed to by now, as the traffic scenario sails it.
        double latitude = vessel.latitude;
        double longitude = vessel.longitude;
        // Sails each vessel along its course on the WGS84 ellipsoid. At 12.4 knots and 10 s the
        // distance is 12.4 × 1852 × 10 / 3600 ≈ 63.8 m. Direct overwrites latitude and longitude
        // with the end point.
        GeographicLib::Geodesic::WGS84().Direct(vessel.latitude, vessel.longitude, vessel.course,
                                                vessel.speed * 1852.0 * seconds / 3600.0, latitude, longitude);
        report->latitude = latitude;
        report->longitude = longitude;
        report->cog = vessel.course;
        report->sog = vessel.speed;
        // The proprietary body carries the MMSI, a position to five decimals, the course and the
        // speed. The record keeps the unrounded values.
        data.push_back(datum(UswRadioTargetInfoData, radio, report,
                             "PNVAS," + std::to_string(vessel.mmsi)
                                 + format(",%.5f,%.5f,%.1f,%.1f", latitude, longitude, vessel.course,
                                          vessel.speed)));
    }
}

} // namespace

// For the scenario's call at 60.05 N 4.70 E, the position field is quadrant "0", "60", "03",
// "004", "42", giving "0600300442", and the nature field is "05". A "0" is appended to the MMSI
// digits. Only whole minutes go into this sentence; the fractions go into the DSE sentence.
SensorDataEvent distressCallDatum(std::string const& radio, DistressCall const& call)
{
    DscPosition const at = dscPosition(call.position);
    auto info = std::make_shared<DistressInfo>();
    info->mmsi = call.mmsi;
    info->quadrant = at.quadrant;
    info->latitudeDegrees = at.latitudeDegrees;
    info->latitudeMinutes = at.latitudeMinutes;
    info->longitudeDegrees = at.longitudeDegrees;
    info->longitudeMinutes = at.longitudeMinutes;
    info->natureOfDistress = call.natureOfDistress;
    info->formatSpecifier = "12";
    info->flag = true;
    char position[16];
    std::snprintf(position, sizeof position, "%d%02d%02d%03d%02d", at.quadrant, at.latitudeDegrees, at.latitudeMinutes,
                  at.longitudeDegrees, at.longitudeMinutes);
    char nature[8];
    std::snprintf(nature, sizeof nature, "%02d", call.natureOfDistress);
    return datum(DistressInfoData, radio, info,
                 "CDDSC,12," + std::to_string(call.mmsi) + "0,12," + nature + "," + position + ",,,,,,S,E");
}

SensorDataEvent distressExpansionDatum(std::string const& radio, DistressCall const& call)
{
    DscPosition const at = dscPosition(call.position);
    auto more = std::make_shared<DistressAdditionalInfo>();
    more->mmsi = call.mmsi;
    more->latitudeMinuteFraction = at.latitudeFraction;
    more->longitudeMinuteFraction = at.longitudeFraction;
    char fractions[16];
    // Four digits each of latitude and longitude ten-thousandths of a minute. The scenario's
    // position gives "00000000".
    std::snprintf(fractions, sizeof fractions, "%04d%04d", at.latitudeFraction, at.longitudeFraction);
    return datum(DistressAdditionalInfoData, radio, more,
                 "CDDSE,1,1,A," + std::to_string(call.mmsi) + "0,00," + fractions);
}

SimShip::SimShip(std::shared_ptr<SimEventDispatcher> dispatcher, std::shared_ptr<SimSensorManager> sensors,
                 std::shared_ptr<SimChartData const> chart)
    : m_dispatcher(std::move(dispatcher)), m_sensors(std::move(sensors)), m_chart(std::move(chart))
{
    // Single-shot: scheduleNext rearms the timer after every publish, so each interval is measured
    // from the clock again and delays do not accumulate.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SimShip::publish);
}

void SimShip::start()
{
    scheduleNext();
}

// A receiver reports once a second, just after the whole second of its clock.
void SimShip::scheduleNext()
{
    constexpr int kAfterTheSecondMs = 5;
    // At 12:00:00.300 this waits 1000 - 300 + 5 = 705 ms, firing at 12:00:01.005.
    m_timer.start(1000 - QTime::currentTime().msec() + kAfterTheSecondMs);
}

std::vector<QGeoCoordinate> SimShip::track()
{
    std::vector<QGeoCoordinate> points;
    for (std::size_t i = 0; i < std::size(kTrack); ++i)
        points.push_back(at(i));
    return points;
}

SimShip::State SimShip::stateAt(double seconds)
{
    State state;
    // The distance sailed is not reduced; alongTrack wraps it onto the loop.
    double const metres = seconds * kMetresPerSecond;
    auto const [position, course] = alongTrack(metres);
    state.position = position;
    state.course = course;
    state.speed = kSpeedKnots;
    // The turn over the last minute, or over what was sailed since the start when that is shorter:
    // the course before the start belongs to the loop's end, which this voyage has not sailed yet.
    double const before = alongTrack(std::max(0.0, metres - 60.0 * kMetresPerSecond)).second;
    // remainder keeps the turn within ±180°. Crossing north from 350° to 10° gives remainder(-340,
    // 360) = 20 rather than -340. At the very start, before equals course, so the rate is 0.
    state.rateOfTurn = std::remainder(course - before, 360.0);
    return state;
}

double SimShip::soundedDepth(QGeoCoordinate const& position) const
{
    return m_chart->soundedDepth(position);
}

// Every byte of the body is XORed; the "$" and "*" are not included. %02X prints two uppercase hex
// digits, which together with the terminator fill checksum[4].
std::string SimShip::sentence(std::string const& body)
{
    unsigned char sum = 0;
    for (char const c : body)
        sum ^= static_cast<unsigned char>(c);
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "%02X", sum);
    return "$" + body + "*" + checksum;
}

// The same track state and offset as dataAt, then moved 120 m towards 135°. The first active
// position sensor is skipped because it is the one sensorOf picks in dataAt, given the same
// configuration order. These fixes say "GL" and 7 satellites, where the main fix says "GP" and 9.
std::vector<SensorDataEvent> SimShip::standbyFixesAt(double seconds) const
{
    State state = stateAt(seconds);
    if (m_offsetMetres != 0.0)
        state.position = state.position.atDistanceAndAzimuth(m_offsetMetres, m_offsetBearing);
    QGeoCoordinate const position =
        state.position.atDistanceAndAzimuth(kStandbyReceiverError.metres, kStandbyReceiverError.bearing);
    std::string const utc =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("hhmmss.zzz")).left(9).toStdString();
    std::vector<SensorConfig> configs;
    m_sensors->getSensorConfigs(configs);
    std::vector<SensorDataEvent> fixes;
    bool first = true;
    for (SensorConfig const& config : configs) {
        if (config.type != Position || !config.active)
            continue;
        // std::exchange returns the old value, which is true only for the first matching sensor,
        // and sets first to false.
        if (std::exchange(first, false))
            continue;
        auto fix = std::make_shared<GnssLatLon>();
        fix->latitude = position.latitude();
        fix->longitude = position.longitude();
        fix->modeIndicator = m_gnssMode;
        fix->quality = 1;
        fix->satellites = 7;
        fixes.push_back(datum(LatLon, config.id, fix,
                              "GLGGA," + utc + "," + nmeaAngle(position.latitude(), false) + "," +
                                  nmeaAngle(position.longitude(), true) + ",1,07,1.2,12.0,M,41.0,M,,"));
    }
    return fixes;
}

// Returns the first active configuration of that type, in the order getSensorConfigs gives them.
// dataAt treats the empty id as "no such sensor".
std::string SimShip::sensorOf(SensorType type) const
{
    std::vector<SensorConfig> configs;
    m_sensors->getSensorConfigs(configs);
    for (SensorConfig const& config : configs) {
        if (config.type == type && config.active)
            return config.id;
    }
    return {};
}

// A metres value other than zero moves the position reported by both dataAt and standbyFixesAt;
// zero turns the offset off.
void SimShip::setOffset(double bearing, double metres)
{
    m_offsetBearing = bearing;
    m_offsetMetres = metres;
}

// Each sensor block runs only when sensorOf finds an active sensor of its type. Events come out in
// a fixed order: GGA, VTG, GSA, DTM and ZDA from the GNSS; HDT and ROT from the gyro; VHW; DBT,
// DPT and MTW; the radio; then the wind. All GNSS events carry the same sensor id.
std::vector<SensorDataEvent> SimShip::dataAt(double seconds) const
{
    State state = stateAt(seconds);
    if (m_offsetMetres != 0.0)
        state.position = state.position.atDistanceAndAzimuth(m_offsetMetres, m_offsetBearing);
    std::vector<SensorDataEvent> data;
    QDateTime const now = QDateTime::currentDateTimeUtc();
    std::string const utc = now.toString(QStringLiteral("hhmmss.zzz")).left(9).toStdString();

    if (std::string const gnss = sensorOf(Position); !gnss.empty()) {
        std::string const lat = nmeaAngle(state.position.latitude(), false);
        std::string const lon = nmeaAngle(state.position.longitude(), true);
        auto fix = std::make_shared<GnssLatLon>();
        fix->latitude = state.position.latitude();
        fix->longitude = state.position.longitude();
        fix->modeIndicator = m_gnssMode;
        fix->quality = 1;
        fix->satellites = 9;
        // GGA has fix quality 1, 9 satellites, the settable HDOP, 12.0 m antenna altitude and 41.0
        // m geoid separation.
        data.push_back(datum(LatLon, gnss, fix, "GPGGA," + utc + "," + lat + "," + lon + ",1,09," +
                                                   format("%.1f", m_hdop) + ",12.0,M,41.0,M,,"));
        auto motion = std::make_shared<GnssCogSog>();
        motion->cog = float(state.course);
        motion->sog = float(state.speed);
        motion->modeIndicator = m_gnssMode;
        data.push_back(datum(CogSog, gnss, motion,
                             "GPVTG," + format("%.1f,T,,M,%.1f,N,%.1f,K,A", state.course, state.speed,
                                               state.speed * 1.852)));
        auto hdop = std::make_shared<GnssHdop>();
        hdop->hdop = m_hdop;
        // Only the HDOP field follows m_hdop; the PDOP 1.6 and VDOP 1.3 stay fixed.
        data.push_back(datum(Hdop, gnss, hdop, "GPGSA,A,3,04,05,09,12,17,20,24,25,28,,,," + format("1.6,%.1f,1.3", m_hdop)));
        auto wgs84 = std::make_shared<GnssDatumData>();
        wgs84->localDatum = 0;
        wgs84->referenceDatum = 0;
        data.push_back(datum(Datum, gnss, wgs84, "GPDTM,W84,,0.0,N,0.0,E,0.0,W84"));
        // The receiver's date and time: this machine's clock, as a receiver in sync would give it.
        auto date = std::make_shared<GnssDatetime>();
        date->year = now.date().year();
        date->month = now.date().month();
        date->day = now.date().day();
        date->hours = now.time().hour();
        date->minutes = now.time().minute();
        // The seconds keep the milliseconds as a fraction, for example 3.478.
        date->seconds = now.time().second() + now.time().msec() / 1000.0;
        data.push_back(datum(DateTime, gnss, date,
                             "GPZDA," + utc + "," + now.toString(QStringLiteral("dd,MM,yyyy")).toStdString() + ",00,00"));
    }
    if (std::string const gyro = sensorOf(Heading); !gyro.empty()) {
        auto heading = std::make_shared<CompassHeading>();
        heading->heading = state.course;
        heading->modeIndicator = Autonomous;
        data.push_back(datum(Course, gyro, heading, "HEHDT," + format("%.1f,T", state.course)));
        auto rot = std::make_shared<RateOfTurn>();
        rot->rate = state.rateOfTurn;
        data.push_back(datum(ROT, gyro, rot, "HEROT," + format("%.1f,A", state.rateOfTurn)));
    }
    if (std::string const log = sensorOf(SpeedLog); !log.empty()) {
        auto speed = std::make_shared<SpeedTroughWater>();
        speed->speed = state.speed;
        speed->course = state.course;
        speed->valid = true;
        data.push_back(datum(STW, log, speed,
                             "VDVHW," + format("%.1f,T,,M,%.1f,N,%.1f,K", state.course, state.speed,
                                               state.speed * 1.852)));
    }
    if (std::string const echo = sensorOf(Echo); !echo.empty()) {
        // Depth below the transducer is the sounded depth less 6.2 m. NaN outside every depth area
        // skips DBT and DPT, but MTW is still published.
        double const metres = soundedDepth(state.position) - kTransducerDepth;
        if (!std::isnan(metres)) {
            auto dbt = std::make_shared<EchoDepth>();
            dbt->kind = EchoDepth::DBT;
            dbt->depthMeters = metres;
            // For example, 30 m gives 98.4 ft and 16.4 fathoms.
            dbt->depthFeet = metres / 0.3048;
            dbt->depthFathoms = metres / 1.8288;
            data.push_back(datum(Depth, echo, dbt,
                                 "SDDBT," + format("%.1f,f,%.1f,M,%.1f,F", dbt->depthFeet, metres, dbt->depthFathoms)));
            auto dpt = std::make_shared<EchoDepth>();
            dpt->kind = EchoDepth::DPT;
            dpt->depth = metres;
            // DPT carries the settable transducer offset, printed to three decimals, with a fixed
            // range of 100.
            dpt->offset = m_transducerOffset;
            dpt->range = 100.0;
            data.push_back(datum(Depth, echo, dpt, "SDDPT," + format("%.1f,%.3f,100", metres, m_transducerOffset)));
        }
        auto temperature = std::make_shared<EchoWaterTemperature>();
        temperature->temperature = kTemperature;
        data.push_back(datum(WaterTemperature, echo, temperature, "SDMTW," + format("%.1f,C", kTemperature)));
    }
    if (std::string const radio = sensorOf(DSCRadio); !radio.empty())
        appendRadio(data, radio, seconds, m_distressCallAt);
    if (std::string const anemometer = sensorOf(Weather); !anemometer.empty())
        appendWind(data, anemometer, state);
    return data;
}

// Works in the ship's frame: ahead is the component along the bow, abeam the component across it.
// With course 330, the true wind is 90° off the port bow, so ahead = 14, abeam = -12, the angle is
// 319.4° and the speed is 18.4 knots. With course 240, straight into the wind, the angle is 0 and
// the speed is 26 knots.
void SimShip::appendWind(std::vector<SensorDataEvent>& data, std::string const& sensorId, State const& state) const
{
    // The apparent wind is the true wind plus the headwind of the ship's own way.
    double const toRadians = M_PI / 180.0;
    double const trueOffBow = (kTrueWindFrom - state.course) * toRadians;
    double const ahead = kTrueWindKnots * std::cos(trueOffBow) + state.speed;
    double const abeam = kTrueWindKnots * std::sin(trueOffBow);
    // atan2 gives (-180°, 180°], which is shifted to [0°, 360°) for MWV.
    double angle = std::atan2(abeam, ahead) / toRadians;
    if (angle < 0.0)
        angle += 360.0;
    double const knots = std::hypot(ahead, abeam);
    auto wind = std::make_shared<AnemometerData>();
    wind->reference = AnemometerData::RelativeWind;
    wind->angle = float(angle);
    wind->unit = m_windUnit;
    char unitLetter = 'N';
    // The speed and its MWV letter follow the unit: 'M' for m/s and 'K' for km/h. Any other unit
    // value falls through to knots with 'N'.
    if (m_windUnit == AnemometerData::MetresPerSecond) {
        wind->speed = float(knots * 1852.0 / 3600.0);
        unitLetter = 'M';
    } else if (m_windUnit == AnemometerData::KilometresPerHour) {
        wind->speed = float(knots * 1.852);
        unitLetter = 'K';
    } else {
        wind->speed = float(knots);
    }
    data.push_back(datum(Anemometer, sensorId, wind,
                         "WIMWV," + format("%.1f,R,%.1f,", angle, double(wind->speed)) + unitLetter + ",A"));
}

// m_seconds starts at 0, so the first publish reports the track's start. It advances by one per
// publish, whatever the wall time, so a late timer does not skip any position.
void SimShip::publish()
{
    velmora::event_dispatch::EventIdentity identity = velmora::event_dispatch::EventIdentity::empty();
    identity.source = "sensors";
    for (SensorDataEvent const& event : dataAt(m_seconds))
        m_dispatcher->send(int(velmora::event_dispatch::SensorDataReceived), event, identity);
    // The other switched-on position receivers talk to the sensor manager only, which compares
    // them with the chosen one.
    for (SensorDataEvent const& event : standbyFixesAt(m_seconds))
        m_sensors->noteData(event);
    // Incremented after both sends, so a distress call requested between publishes happens at the
    // next publish's second.
    m_seconds += 1.0;
    scheduleNext();
}

// Uses the first active DSC radio in configuration order and returns without sending when there is
// none. Both sentences go out at once, unlike the ship's own scenario, which spaces them a second
// apart.
void passDistressCall(SimEventDispatcher& dispatcher, SimSensorManager& sensors, DistressCall const& call)
{
    std::vector<SensorConfig> configs;
    sensors.getSensorConfigs(configs);
    auto const radio = std::find_if(configs.begin(), configs.end(),
                                    [](SensorConfig const& config) { return config.type == DSCRadio && config.active; });
    if (radio == configs.end())
        return;
    velmora::event_dispatch::EventIdentity identity = velmora::event_dispatch::EventIdentity::empty();
    identity.source = "sensors";
    for (SensorDataEvent const& event : {distressCallDatum(radio->id, call), distressExpansionDatum(radio->id, call)})
        dispatcher.send(int(velmora::event_dispatch::SensorDataReceived), event, identity);
}

} // namespace sim
