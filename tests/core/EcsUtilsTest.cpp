/*
 * Checks the text and number rules of ecsUtils with table-driven GoogleTest cases. The rules
 * covered are latitude, longitude, degree-minute and bearing text, parsing that text back, angle
 * normalisation, the integer geo unit and unit factors, plus the listing of removable media below
 * a relocated media root. Each parameterised suite feeds one struct per row through a single
 * TEST_P, so a new case is one more row. The media fixture points the system root variable at a
 * temporary folder before it asks for the media path, and removes the variable again on teardown.
 */
#include "TestSupport.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

using velmora::ecs::ecsUtils;

namespace {

// Non-finite inputs: the text formatters tested with them answer N/D, and both angle normalisers
// keep NaN as NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row holds the degrees given and the UTF-8 text expected, degree sign included, which is why
// the check converts it with fromUtf8.
struct TextCase {
    double degrees;
    char const* text;
};

class LatitudeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LatitudeTextTest, FormatsDegreesAndMinutes)
{
    EXPECT_EQ(ecsUtils::latToStr(GetParam().degrees), QString::fromUtf8(GetParam().text))
        << "latitude " << GetParam().degrees;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LatitudeTextTest,
    ::testing::Values(TextCase{59.123456, "59°07.407'N"}, TextCase{-33.5, "33°30.000'S"},
                      TextCase{0.0, "00°00.000'N"}, TextCase{-0.0, "00°00.000'N"},
                      TextCase{-45.123456, "45°07.407'S"}, TextCase{90.0, "89°59.999'N"},
                      TextCase{-90.0, "89°59.999'S"}, TextCase{90.000009, "89°59.999'N"},
                      TextCase{90.00001, "N/D"}, TextCase{-90.00001, "N/D"},
                      TextCase{89.99999, "89°59.999'N"}, TextCase{9.99999, "09°59.999'N"},
                      TextCase{0.16666, "00°10.000'N"}, TextCase{-0.000001, "00°00.000'N"},
                      // Rounded to the minutes shown, not cut: 59°59.9996' reads 60°00.000'.
                      TextCase{59.99999934, "60°00.000'N"}, TextCase{60.1, "60°06.000'N"},
                      TextCase{-0.00001, "00°00.001'S"}, TextCase{89.9999999, "89°59.999'N"},
                      TextCase{kNaN, "N/D"}, TextCase{kInf, "N/D"}, TextCase{-kInf, "N/D"},
                      TextCase{1e300, "N/D"}));

class LongitudeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LongitudeTextTest, FormatsDegreesAndMinutes)
{
    EXPECT_EQ(ecsUtils::lonToStr(GetParam().degrees), QString::fromUtf8(GetParam().text))
        << "longitude " << GetParam().degrees;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongitudeTextTest,
    ::testing::Values(TextCase{7.25, "007°15.000'E"}, TextCase{-122.4194, "122°25.164'W"},
                      TextCase{180.0, "179°59.999'E"}, TextCase{-180.0, "179°59.999'W"},
                      TextCase{-180.000001, "N/D"}, TextCase{100.0, "100°00.000'E"},
                      TextCase{10.0, "010°00.000'E"}, TextCase{0.0, "000°00.000'E"},
                      TextCase{4.60, "004°36.000'E"}, TextCase{-4.60, "004°36.000'W"},
                      TextCase{4.9999999, "005°00.000'E"}, TextCase{179.9999999, "179°59.999'E"},
                      TextCase{kNaN, "N/D"}));

// The second argument is the count of zero-padded degree digits: 9.99999999 with 3 reads
// 010°00.000 after the carry, and 9.9999 with 2 gives 0.9999 × 60 = 59.994. No hemisphere letter
// is added, and a negative input is N/D, so the sign is left to the callers.
TEST(DegreesMinutesText, MinutesRoundingToSixtyCarryIntoTheDegrees)
{
    EXPECT_EQ(ecsUtils::degreesMinutesText(59.9999999, 2), QString::fromUtf8("60°00.000"));
    EXPECT_EQ(ecsUtils::degreesMinutesText(9.99999999, 3), QString::fromUtf8("010°00.000"));
    EXPECT_EQ(ecsUtils::degreesMinutesText(9.9999, 2), QString::fromUtf8("09°59.994"));
    EXPECT_EQ(ecsUtils::degreesMinutesText(1e300, 2), "N/D");
    EXPECT_EQ(ecsUtils::degreesMinutesText(-1.0, 2), "N/D");
}

// decimals is the number of digits after the point; 0 gives a bare integer.
struct BearingCase {
    double degrees;
    int decimals;
    char const* text;
};

class BearingTextTest : public ::testing::TestWithParam<BearingCase> {};

TEST_P(BearingTextTest, ReadsWithinOneTurn)
{
    EXPECT_EQ(ecsUtils::bearingText(GetParam().degrees, GetParam().decimals), QString::fromUtf8(GetParam().text))
        << "bearing " << GetParam().degrees;
}

// Any number of turns is folded into [0, 360): 1085.5 - 3 × 360 = 5.5, and -725.5 + 2 × 360 =
// -5.5, which reads 354.5. Both -0.0 and -0.04 read 0.0, with no sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, BearingTextTest,
    ::testing::Values(BearingCase{45.25, 1, "45.3"}, BearingCase{-6.3, 1, "353.7"}, BearingCase{-73.0, 1, "287.0"},
                      BearingCase{-15.8, 1, "344.2"}, BearingCase{359.96, 1, "0.0"}, BearingCase{-0.001, 2, "0.00"},
                      // Rounded to the decimals shown, then wrapped: never 360.
                      BearingCase{359.95, 1, "0.0"}, BearingCase{359.94, 1, "359.9"}, BearingCase{0.0, 1, "0.0"},
                      BearingCase{-0.0, 1, "0.0"}, BearingCase{-0.04, 1, "0.0"}, BearingCase{720.0, 1, "0.0"},
                      BearingCase{359.995, 2, "0.00"}, BearingCase{359.5, 0, "0"}, BearingCase{-359.96, 1, "0.0"},
                      BearingCase{360.0, 1, "0.0"}, BearingCase{1085.5, 1, "5.5"}, BearingCase{-725.5, 1, "354.5"},
                      BearingCase{kNaN, 1, "N/D"}, BearingCase{kInf, 1, "N/D"}));

// latitude is the expected parse result, compared within 1e-12.
struct ParseCase {
    char const* text;
    double latitude;
};

class LatitudeParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LatitudeParseTest, ReadsTheText)
{
    EXPECT_NEAR(ecsUtils::strToLat(QString::fromUtf8(GetParam().text)), GetParam().latitude, 1e-12)
        << GetParam().text;
}

// 59°07.407'N parses as 59 + 7.407/60 = 59.12345. Text with no degree sign, with non-digit degrees
// or minutes, N/D or empty text gives the same 0.0 as the equator. Degrees past 90 are clamped to
// ±90, keeping the hemisphere's sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, LatitudeParseTest,
    ::testing::Values(ParseCase{"59°07.407'N", 59.12345}, ParseCase{"33°30.000'S", -33.5},
                      ParseCase{"N/D", 0.0}, ParseCase{"", 0.0}, ParseCase{"5907.407'N", 0.0},
                      ParseCase{"95°00.000'N", 90.0}, ParseCase{"95°00.000'S", -90.0},
                      ParseCase{"ab°07.407'N", 0.0}, ParseCase{"59°x'N", 0.0}));

// W gives the negative sign: 122 + 25.164/60 = 122.4194. E degrees past 180 are clamped to 180.
TEST(LongitudeParse, ReadsTheTextAndLimitsItTo180)
{
    EXPECT_NEAR(ecsUtils::strToLon(QString::fromUtf8("122°25.164'W")), -122.4194, 1e-12);
    EXPECT_NEAR(ecsUtils::strToLon(QString::fromUtf8("007°15.000'E")), 7.25, 1e-12);
    EXPECT_EQ(ecsUtils::strToLon(QString::fromUtf8("200°00.000'E")), 180.0);
    EXPECT_EQ(ecsUtils::strToLon(QString::fromUtf8("N/D")), 0.0);
}

// Formatting then parsing loses only the rounding to a thousandth of a minute, so 3e-5 degrees is
// wide enough for every value here, including the near-pole 89.99999.
TEST(CoordinateText, RoundTripsWithinTheTextsResolution)
{
    // A thousandth of a minute is below 0.00002 degree.
    for (double lat : {-89.5, -12.34567, 0.00001, 45.0, 59.12345, 89.99999}) {
        EXPECT_NEAR(ecsUtils::strToLat(ecsUtils::latToStr(lat)), lat, 3e-5) << lat;
    }
    for (double lon : {-179.99999, -0.5, 33.33333, 179.0}) {
        EXPECT_NEAR(ecsUtils::strToLon(ecsUtils::lonToStr(lon)), lon, 3e-5) << lon;
    }
}

struct AngleCase {
    double angle;
    double to360;
    double to180;
};

class NormalizeAngleTest : public ::testing::TestWithParam<AngleCase> {};

// normalizeAngle moves an angle by at most one turn toward [0, 360), and normalizeAngle180
// likewise toward [-180, 180]. An input more than a turn out stays out of range: 725 gives 365,
// and -400 gives -40.
TEST_P(NormalizeAngleTest, TakesOneCorrectionStep)
{
    EXPECT_EQ(ecsUtils::normalizeAngle(GetParam().angle), GetParam().to360) << GetParam().angle;
    EXPECT_EQ(ecsUtils::normalizeAngle180(GetParam().angle), GetParam().to180) << GetParam().angle;
}

// Both ends of the 180 range are kept: 180 stays 180 and -180 stays -180, while 190 becomes -170
// and -190 becomes 170. 541 drops one turn to 181 in both, which is still outside [-180, 180].
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeAngleTest,
                         ::testing::Values(AngleCase{360.0, 0.0, 0.0}, AngleCase{-30.0, 330.0, -30.0},
                                           AngleCase{725.0, 365.0, 365.0},
                                           AngleCase{-400.0, -40.0, -40.0},
                                           AngleCase{180.0, 180.0, 180.0},
                                           AngleCase{-180.0, 180.0, -180.0},
                                           AngleCase{190.0, 190.0, -170.0},
                                           AngleCase{-190.0, 170.0, 170.0},
                                           AngleCase{541.0, 181.0, 181.0}));

TEST(NormalizeAngle, NotANumberStaysNotANumber)
{
    EXPECT_TRUE(std::isnan(ecsUtils::normalizeAngle(kNaN)));
    EXPECT_TRUE(std::isnan(ecsUtils::normalizeAngle180(kNaN)));
}

// One unit is 1/3,600,000 of a degree, so 180° is 180 × 3600 × 1000 = 648000000 units. Conversion
// truncates toward zero: 0.0000005° is 1.8 units and gives 1, while -0.0000002° is -0.72 units and
// gives 0.
TEST(GeoInt, IsAThousandthOfAnArcSecondTruncatedTowardZero)
{
    EXPECT_EQ(ecsUtils::degreesToGeoInt(180.0), 648000000);
    EXPECT_EQ(ecsUtils::degreesToGeoInt(-180.0), -648000000);
    EXPECT_EQ(ecsUtils::degreesToGeoInt(-0.0000002), 0);
    EXPECT_EQ(ecsUtils::degreesToGeoInt(0.0000005), 1);
    EXPECT_EQ(ecsUtils::degreesToGeoInt(-0.0000005), -1);
    EXPECT_DOUBLE_EQ(ecsUtils::geoIntToDegrees(648000000), 180.0);
    EXPECT_DOUBLE_EQ(ecsUtils::geoIntToDegrees(-1800000), -0.5);
}

// 1000° would be 3.6e9 units, past INT_MAX, so the result saturates at the int limits; NaN maps to
// 0.
TEST(GeoInt, OutOfRangeIsClampedInsteadOfUndefined)
{
    EXPECT_EQ(ecsUtils::degreesToGeoInt(1000.0), std::numeric_limits<int>::max());
    EXPECT_EQ(ecsUtils::degreesToGeoInt(-1000.0), std::numeric_limits<int>::min());
    EXPECT_EQ(ecsUtils::degreesToGeoInt(kNaN), 0);
}

// convert is a plain function pointer, so each ecsUtils converter taken by address here is
// callable without an object.
struct ConversionCase {
    char const* name;
    double (*convert)(double);
    double input;
    double expected;
};

class UnitConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(UnitConversionTest, UsesTheExactFactors)
{
    EXPECT_NEAR(GetParam().convert(GetParam().input), GetParam().expected, 1e-9) << GetParam().name;
}

// The factors fixed here are 1852 m per nautical mile, 185.2 m per kab (10 kab = 1852 m), 0.3048 m
// per foot and 6 feet per fathom. Meters to feet is held at 3.28084 within 1e-9. That factor
// differs from 1/0.3048 in the seventh decimal, so the two directions are not exact inverses.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitConversionTest,
    ::testing::Values(
        ConversionCase{"NmToKm", &ecsUtils::convertNmToKm, 1.0, 1.852},
        ConversionCase{"KmToNm", &ecsUtils::convertKmToNm, 1.852, 1.0},
        ConversionCase{"NmToM", &ecsUtils::convertNmToM, 2.0, 3704.0},
        ConversionCase{"MetersToNm", &ecsUtils::convertMetersToNm, 1000.0, 0.5399568034557235},
        ConversionCase{"KabToMeters", &ecsUtils::convertKabToMeters, 10.0, 1852.0},
        ConversionCase{"MetersToKab", &ecsUtils::convertMetersToKab, 1852.0, 10.0},
        ConversionCase{"MetersToFt", &ecsUtils::convertMetersToFt, 1.0, 3.28084},
        ConversionCase{"FeetsToMeters", &ecsUtils::convertFeetsToMeters, 10.0, 3.048},
        ConversionCase{"FathomToFeets", &ecsUtils::convertFathomToFeets, 1.0, 6.0},
        ConversionCase{"FathomToMeters", &ecsUtils::convertFathomToMeters, 1.0, 1.8288},
        ConversionCase{"CentimetersToMeters", &ecsUtils::convertCentimetersToMeters, 250.0, 2.5},
        ConversionCase{"CentimetersToFeets", &ecsUtils::convertCentimetersToFeets, 100.0, 3.28084},
        ConversionCase{"KmToMeters", &ecsUtils::convertKmToMeters, 1.5, 1500.0},
        ConversionCase{"KmToFeets", &ecsUtils::convertKmToFeets, 1.0, 3280.84},
        ConversionCase{"KnToKmH", &ecsUtils::convertKnToKmH, 10.0, 18.52}));

// Media live below a relocated media root; each folder directly below it stands for a medium.
class RemovableMediaTest : public testsupport::Test {
protected:
    // The root variable is set before systemPath is called, so /media resolves inside the
    // temporary folder and no case here reads the machine's own media root.
    void SetUp() override
    {
        testsupport::Test::SetUp();
        qputenv(velmora::ecs::kSystemRootVariable, m_root.path().toUtf8());
        m_media = velmora::ecs::systemPath("/media");
    }
    void TearDown() override
    {
        // Unset so that later tests in the same binary resolve paths without the relocated root.
        qunsetenv(velmora::ecs::kSystemRootVariable);
        testsupport::Test::TearDown();
    }
    // Makes a medium folder holding empty files at the given relative paths, creating any folders
    // between, and returns the medium's full path. A file that cannot be created fails the test
    // but does not stop it.
    QString addMedium(QString const& name, QStringList const& files = {})
    {
        QString const root = m_media + '/' + name;
        QDir().mkpath(root);
        for (QString const& file : files) {
            QString const path = root + '/' + file;
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        }
        return root;
    }

    testsupport::TempDir m_root;
    QString m_media;
};

// SYSTEM carries both markers, TAVRO_IO.CRD at its top and CORVESSA_IO.CRD two levels down, so it
// is left out. HALF has only one marker, and CASE has one in the wrong case, so both stay listed:
// the marker match is case-sensitive.
TEST_F(RemovableMediaTest, ListsMediaWithoutBothMarkersAndLeavesOutTheSystemsOwn)
{
    QString const plain = addMedium("USB DISK", {"routes/a.rtz"});
    QString const oneMarker = addMedium("HALF", {"TAVRO_IO.CRD"});
    addMedium("SYSTEM", {"TAVRO_IO.CRD", "deep/er/CORVESSA_IO.CRD"});
    QString const wrongCase = addMedium("CASE", {"tavro_io.crd", "CORVESSA_IO.CRD"});
    // A folder outside the media root is never a medium, nor is a link below the media root to
    // it or to a medium: every export refuses a link, so no dialog offers one.
    QDir().mkpath(m_root.filePath("mnt/stick"));
    ASSERT_TRUE(QFile::link(m_root.filePath("mnt/stick"), m_media + "/LINKED"));
    ASSERT_TRUE(QFile::link(plain, m_media + "/ALIAS"));

    QStringList const media = ecsUtils::getAvaliableFlashes();
    // The expected order is CASE, HALF, USB DISK, the names' alphabetical order; neither LINKED
    // nor ALIAS appears.
    QStringList expected{wrongCase, oneMarker, plain};
    EXPECT_EQ(media, expected);
    // Every listed path must come back unchanged from listedMedium, so the list and the export
    // check agree on every medium.
    for (QString const& medium : media)
        EXPECT_EQ(ecsUtils::listedMedium(medium), medium) << "every medium offered is one an export takes";
}

TEST_F(RemovableMediaTest, NoMediaGiveAnEmptyList)
{
    // With no media folder made at all, the list is empty.
    EXPECT_TRUE(ecsUtils::getAvaliableFlashes().isEmpty());
}

TEST_F(RemovableMediaTest, MarkerSearchFollowsNoLinksAndStopsAtItsDepth)
{
    QString const system = addMedium("SYSTEM", {"TAVRO_IO.CRD"});
    QString const other = addMedium("OTHER", {"CORVESSA_IO.CRD"});
    // A link to another medium's marker folder does not make this one a system medium.
    ASSERT_TRUE(QFile::link(other, system + "/link"));
    // TAVRO_IO.CRD is at the top and the other marker is reachable only through the link. Links
    // are not followed, so this is not a system medium.
    EXPECT_FALSE(ecsUtils::carriesSystemMarkers(system));

    // Each pass prepends one folder, so after kMarkerSearchDepth + 1 passes the marker lies that
    // many folders down, one level past what the search reaches.
    QString deep = "CORVESSA_IO.CRD";
    for (int level = 0; level <= ecsUtils::kMarkerSearchDepth; ++level)
        deep.prepend(QString("d%1/").arg(level));
    QString const tooDeep = addMedium("TOODEEP", {"TAVRO_IO.CRD", deep});
    EXPECT_FALSE(ecsUtils::carriesSystemMarkers(tooDeep));
    // mid(3) drops the outermost dN/ prefix, leaving the marker exactly kMarkerSearchDepth folders
    // down, the deepest level the search still finds.
    QString const deepest = addMedium("DEEPEST", {"TAVRO_IO.CRD", deep.mid(3)});
    EXPECT_TRUE(ecsUtils::carriesSystemMarkers(deepest));
}

} // namespace
