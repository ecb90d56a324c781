// Decoding the lines of an NMEA capture into sensor records, and the replay's counts.

#include "NmeaReplay.h"
#include "SimShip.h"

#include <TestSupport.h>

#include <QFile>

#include <cmath>

namespace {

using namespace velmora::sensors;
using sim::SimShip;

// Returns the first event of the wanted datatype, cast to Record. It gives null when the line has
// no event of that datatype, or when the cast fails because the record has another type.
template <typename Record>
std::shared_ptr<Record> only(sim::DecodedLine const& line, SensorDatatype type)
{
    for (SensorDataEvent const& event : line.data) {
        if (event.datatype == type)
            return std::dynamic_pointer_cast<Record>(event.data);
    }
    return nullptr;
}

TEST(NmeaDecodeTest, PositionSentencesBecomePositionRecords)
{
    // Worked example: 4807.038 N is 48 degrees plus 7.038 minutes, so 48 + 7.038/60 = 48.1173.
    // 01131.000 E gives 11 + 31/60 = 11.51666.... The trailing CRLF does not stop decoding.
    auto const gga = sim::decodeNmeaLine(SimShip::sentence("GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + "\r\n");
    ASSERT_EQ(gga.rejected, "");
    EXPECT_EQ(gga.sensorType, Position);
    auto const fix = only<GnssLatLon>(gga, LatLon);
    ASSERT_NE(fix, nullptr);
    EXPECT_NEAR(fix->latitude, 48.1173, 1e-9);
    EXPECT_NEAR(fix->longitude, 11.516666666666667, 1e-9);
    // Fix quality 1 in GGA is read as Autonomous.
    EXPECT_EQ(fix->modeIndicator, Autonomous);
    EXPECT_EQ(fix->talker, "GP");
    EXPECT_TRUE(fix->hasChecksum);
    EXPECT_TRUE(fix->checksumValid);
    ASSERT_NE(only<GnssHdop>(gga, Hdop), nullptr);
    EXPECT_FLOAT_EQ(only<GnssHdop>(gga, Hdop)->hdop, 0.9f);

    auto const rmc = sim::decodeNmeaLine(
        SimShip::sentence("GNRMC,225446.00,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E,D"));
    ASSERT_EQ(rmc.rejected, "");
    ASSERT_NE(only<GnssLatLon>(rmc, LatLon), nullptr);
    // A west longitude is negated: 12311.12 W gives -(123 + 11.12/60), about -123.1853.
    EXPECT_NEAR(only<GnssLatLon>(rmc, LatLon)->longitude, -(123 + 11.12 / 60), 1e-9);
    // The trailing mode field D is read as Differential.
    EXPECT_EQ(only<GnssLatLon>(rmc, LatLon)->modeIndicator, Differential);
    ASSERT_NE(only<GnssCogSog>(rmc, CogSog), nullptr);
    EXPECT_FLOAT_EQ(only<GnssCogSog>(rmc, CogSog)->cog, 54.7f);
    ASSERT_NE(only<GnssDatetime>(rmc, DateTime), nullptr);
    // The two-digit year in date 191194 is read as 2094.
    EXPECT_EQ(only<GnssDatetime>(rmc, DateTime)->year, 2094);

    auto const gll = sim::decodeNmeaLine(SimShip::sentence("GPGLL,4916.45,N,12311.12,W,225444,V,N"));
    ASSERT_NE(only<GnssLatLon>(gll, LatLon), nullptr);
    // GLL status V gives NotValid, yet the position is still decoded into a record.
    EXPECT_EQ(only<GnssLatLon>(gll, LatLon)->modeIndicator, NotValid);
}

TEST(NmeaDecodeTest, EachKindComesFromItsSensorType)
{
    struct Case {
        char const* body;
        SensorType type;
        SensorDatatype kind;
    };
    // Each sentence must yield exactly one record, with the sensor type and record kind listed
    // beside it.
    for (Case const c : {Case{"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", Position, CogSog},
                         Case{"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", Position, Hdop},
                         Case{"GPDTM,W84,,0.0,N,0.0,E,0.0,W84", Position, Datum},
                         Case{"HEHDT,274.1,T", Heading, Course},
                         Case{"HCHDG,98.3,0.0,E,12.6,W", Heading, Course},
                         Case{"HETHS,274.1,A", Heading, Course},
                         Case{"HEROT,-3.5,A", Heading, ROT},
                         Case{"VDVHW,,T,,M,12.5,N,23.2,K", SpeedLog, STW},
                         Case{"SDDBT,74.8,f,22.8,M,12.5,F", Echo, Depth},
                         Case{"SDDPT,22.8,0.5,100", Echo, Depth},
                         Case{"SDMTW,11.5,C", Echo, WaterTemperature}}) {
        auto const line = sim::decodeNmeaLine(SimShip::sentence(c.body));
        EXPECT_EQ(line.rejected, "") << c.body;
        EXPECT_EQ(line.sensorType, c.type) << c.body;
        ASSERT_EQ(line.data.size(), 1u) << c.body;
        EXPECT_EQ(line.data[0].datatype, c.kind) << c.body;
    }
    auto const vhw = sim::decodeNmeaLine(SimShip::sentence("VDVHW,,T,,M,12.5,N,23.2,K"));
    // An empty heading gives course 361.0, outside 0 to 360, while the speed alone keeps the
    // record valid.
    EXPECT_EQ(only<SpeedTroughWater>(vhw, STW)->course, 361.0);
    EXPECT_TRUE(only<SpeedTroughWater>(vhw, STW)->valid);
    auto const dtm = sim::decodeNmeaLine(SimShip::sentence("GPDTM,S42,,0.1,N,0.2,W,0.0,W84"));
    EXPECT_EQ(only<GnssDatumData>(dtm, Datum)->localDatum, 5);
    // An offset of 0.2 to the west is stored as -0.2.
    EXPECT_DOUBLE_EQ(only<GnssDatumData>(dtm, Datum)->longitudeOffset, -0.2);
    // An encapsulated !AIVDM line decodes to one AisTargetsData record under the AIS sensor type.
    auto const vdm = sim::decodeNmeaLine("!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0*23");
    EXPECT_EQ(vdm.sensorType, AIS);
    ASSERT_EQ(vdm.data.size(), 1u);
    EXPECT_EQ(vdm.data[0].datatype, AisTargetsData);
}

TEST(NmeaDecodeTest, ChecksumsTagBlocksAndBadLines)
{
    std::string const hdt = SimShip::sentence("HEHDT,274.1,T");
    // Replacing the two checksum digits with 00 still decodes the line instead of rejecting it.
    // The failure is flagged on the line and on the record.
    auto const wrong = sim::decodeNmeaLine(hdt.substr(0, hdt.size() - 2) + "00");
    EXPECT_EQ(wrong.rejected, "");
    EXPECT_TRUE(wrong.checksumFailed);
    EXPECT_FALSE(wrong.data[0].data->checksumValid);
    // A sentence without a checksum is marked as having none and does not count as a checksum
    // failure.
    auto const unchecked = sim::decodeNmeaLine("$HEHDT,274.1,T");
    EXPECT_FALSE(unchecked.checksumFailed);
    EXPECT_FALSE(unchecked.data[0].data->hasChecksum);
    // The tag block is stripped: the record keeps only the sentence, checksum included.
    auto const tagged = sim::decodeNmeaLine("\\s:gyro1,c:1577880000*5B\\" + hdt);
    EXPECT_EQ(tagged.rejected, "");
    EXPECT_EQ(tagged.data[0].data->sentence, hdt);

    // Empty lines and '#' lines are ignored rather than rejected.
    EXPECT_TRUE(sim::decodeNmeaLine("").ignored);
    EXPECT_TRUE(sim::decodeNmeaLine("# a comment").ignored);
    struct Case {
        std::string line;
        char const* rejected;
    };
    // Rejection reasons are fixed strings. Each begins with the sentence formatter, except for
    // lines that hold no sentence at all.
    for (Case const& c : {Case{"garbage 1234", "no sentence"},
                          Case{SimShip::sentence("GPGGA,123519,4807.038,N"), "GGA: too few fields"},
                          Case{SimShip::sentence("GPGGA,123519,9107.038,N,01131.000,E,1,08,0.9,,M,,M,,"),
                               "GGA: impossible values"},
                          Case{SimShip::sentence("GPGGA,993519,4807.038,N,01131.000,E,1,08,0.9,,M,,M,,"),
                               "GGA: impossible values"},
                          Case{SimShip::sentence("GPXYZ,1,2,3"), "XYZ: not a sentence this replay knows"}}) {
        EXPECT_EQ(sim::decodeNmeaLine(c.line).rejected, c.rejected) << c.line;
    }
}

// Values no sensor can measure are refused with the sentence, whatever field holds them; the
// limits themselves pass.
TEST(NmeaDecodeTest, ImpossibleValuesRefuseTheSentence)
{
    struct Case {
        char const* body;
        char const* rejected; // empty: taken
    };
    // Negative latitude or longitude fields are refused even with an S or W hemisphere, as are
    // values past 90 or 180 degrees. Exactly 90 S and 180 W pass, as do course 360.0 in RMC and
    // heading 360.0 in HDT.
    Case const cases[] = {
        {"GPGGA,123519,-9100.000,N,01131.000,E,1,08,0.9,,M,,M,,", "GGA: impossible values"},
        {"GPGGA,123519,-4807.038,S,01131.000,E,1,08,0.9,,M,,M,,", "GGA: impossible values"},
        {"GPGGA,123519,4807.038,N,-01131.000,E,1,08,0.9,,M,,M,,", "GGA: impossible values"},
        {"GPGGA,123519,4807.038,N,18100.000,E,1,08,0.9,,M,,M,,", "GGA: impossible values"},
        {"GPGGA,123519,inf,N,01131.000,E,1,08,0.9,,M,,M,,", "GGA: impossible values"},
        {"GPGGA,123519,9000.000,S,18000.000,W,1,08,0.9,,M,,M,,", ""},
        {"GPGLL,4807.038,N,nan,E,123519,A", "GLL: impossible values"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,10.0,99999,230394,,", "RMC: impossible values"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,1e9,84.4,230394,,", "RMC: impossible values"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,-25,84.4,230394,,", "RMC: impossible values"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,inf,84.4,230394,,", "RMC: impossible values"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,10.0,inf,230394,,", "RMC: impossible values"},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,102.2,360.0,230394,,", ""},
        {"GPVTG,99999,T,,M,10.0,N,18.5,K", "VTG: impossible values"},
        {"GPVTG,-1,T,,M,10.0,N,18.5,K", "VTG: impossible values"},
        {"GPVTG,84.4,T,,M,102.3,N,189.4,K", "VTG: impossible values"},
        {"GPVTG,84.4,T,,M,-25,N,,K", "VTG: impossible values"},
        {"GPVTG,inf,T,,M,10.0,N,18.5,K", "VTG: impossible values"},
        {"GPVTG,0.0,T,,M,0.0,N,0.0,K", ""},
        {"HEHDT,-1.0,T", "HDT: impossible values"},
        {"HEHDT,360.1,T", "HDT: impossible values"},
        {"HEHDT,inf,T", "HDT: impossible values"},
        {"HEHDT,360.0,T", ""},
        {"VWVHW,,T,,M,-25,N,,K", "VHW: impossible values"},
        {"VWVHW,,T,,M,1e9,N,,K", "VHW: impossible values"},
        {"VWVHW,400,T,,M,10.0,N,,K", "VHW: impossible values"},
        {"VWVHW,,T,,M,12.5,N,,K", ""},
        {"TIROT,1e308,A", "ROT: impossible values"},
        {"TIROT,-inf,A", "ROT: impossible values"},
        {"TIROT,-720.0,A", ""},
    };
    // SimShip::sentence adds the leading '$' and a checksum, so each case can only fail on its
    // values.
    for (Case const& c : cases)
        EXPECT_EQ(sim::decodeNmeaLine(SimShip::sentence(c.body)).rejected, c.rejected) << c.body;
}

// A sentence beyond the standard's 82 characters is refused before anything of it is decoded or
// kept; a tag block before a sentence has room of its own.
TEST(NmeaDecodeTest, OverlongLinesAreRefused)
{
    std::string const hdt = SimShip::sentence("HEHDT,274.1,T");
    // Worked numbers: "GPTXT,01,01,02," is 15 characters, and 15 + 63 = 78. The added '$', '*' and
    // two checksum digits bring it to 82, the longest allowed; with 64 it becomes 83.
    std::string const longest = SimShip::sentence("GPTXT,01,01,02," + std::string(63, 'A'));
    ASSERT_EQ(longest.size(), 82u);
    // At exactly 82 characters the length check passes. The line is rejected only because TXT is
    // not a known sentence.
    EXPECT_EQ(sim::decodeNmeaLine(longest).rejected, "TXT: not a sentence this replay knows");
    std::string const tag = "\\s:gyro1,c:1577880000*5B\\";
    struct Case {
        std::string line;
        char const* rejected;
    };
    Case const cases[] = {
        {SimShip::sentence("GPTXT,01,01,02," + std::string(64, 'A')), "longer than a sentence"},
        {SimShip::sentence("HEHDT,274.1,T," + std::string(10'000'000, '0')), "longer than a sentence"},
        {"\\" + std::string(80, 's') + "\\" + hdt, "tag block longer than its limit"},
        {tag + SimShip::sentence("GPTXT,01,01,02," + std::string(64, 'A')), "longer than a sentence"},
        {tag + hdt + "\r\n", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(sim::decodeNmeaLine(c.line).rejected, c.rejected) << c.line.substr(0, 100);
}

TEST(NmeaReplayTest, CountsLinesAndLogsEachKindOfRejectionOnce)
{
    testsupport::TempDir dir;
    QFile file(dir.filePath("capture.nmea"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    std::string const hdt = SimShip::sentence("HEHDT,274.1,T");
    // Traced by line: 1 comment, 2 GLL, 3 empty, 4 and 5 noise, 6 HDT with a bad checksum, 7 short
    // GGA, 8 HDT without a checksum. Comment and empty lines are not counted, leaving 6 lines. Of
    // these, 3 are delivered (2, 6 and 8) and 3 rejected (4, 5 and 7).
    std::string const capture = "# a capture\r\n" + SimShip::sentence("GPGLL,4916.45,N,12311.12,W,225444,A,A") +
                                "\r\n\r\nnoise\nmore noise\n" + hdt.substr(0, hdt.size() - 2) + "00\n" +
                                "$GPGGA,123519,4807.0\n" + "$HEHDT,274.1,T\n";
    file.write(capture.c_str());
    file.close();
    std::vector<std::string> logged;
    // A null dispatcher is enough here, because deliverNext is driven by hand instead of by start.
    sim::NmeaReplay replay(nullptr, std::make_shared<sim::SimSensorManager>(),
                           [&logged](std::string const& line) { logged.push_back(line); });
    QString error;
    ASSERT_TRUE(replay.load(file.fileName(), error));
    // deliverNext returns false once the last line has been handled.
    while (replay.deliverNext()) {
    }
    EXPECT_TRUE(replay.finished());
    sim::NmeaCounts const counts = replay.counts();
    EXPECT_EQ(counts.lines, 6);
    EXPECT_EQ(counts.delivered, 3);
    EXPECT_EQ(counts.rejected, 3);
    EXPECT_EQ(counts.checksumFailed, 1);
    ASSERT_EQ(logged.size(), 2u) << "noise twice, logged once";
    EXPECT_NE(logged[0].find("line 4 rejected (no sentence)"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("line 7 rejected (GGA: too few fields)"), std::string::npos) << logged[1];
    // Loading a file that does not exist fails.
    EXPECT_FALSE(replay.load(dir.filePath("none.nmea"), error));
}

} // namespace
