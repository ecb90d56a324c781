/*
 * Defines the constant tables declared in the header, each built once during static
 * initialization. Most are literal lists. The transmission group names are numbered by a helper
 * from their array order. Wind references are matched by a linear search in windTypeOf.
 */
#include "ComponentConstants.h"

#include <algorithm>

namespace velmora::ecs::gui {

namespace {
// Sensor types and sensor data types of the sensor manager.
constexpr int kPositionSensor = 0;
constexpr int kHeadingSensor = 1;
constexpr int kEchoSensor = 3;
constexpr int kSpeedLogSensor = 6;
constexpr int kWeatherSensor = 15;
constexpr int kLatLonData = 0;
constexpr int kCogSogData = 3;
constexpr int kCourseData = 7;
constexpr int kDepthData = 10;
constexpr int kStwData = 20;
constexpr int kRotData = 21;
constexpr int kWindData = 30;
} // namespace

// Roles 0 and 2 map to the same sensor pair, so this map cannot be inverted to give one role per
// feed.
std::map<int, NavDataInfo> const kNavDataSources{
    {0, {kPositionSensor, kCogSogData}},  // COG_ROLE
    {1, {kHeadingSensor, kCourseData}},   // HDG_ROLE
    {2, {kPositionSensor, kCogSogData}},  // SOG_ROLE
    {3, {kSpeedLogSensor, kStwData}},     // STW_ROLE
    {4, {kEchoSensor, kDepthData}},       // DPT_ROLE
    {5, {kPositionSensor, kLatLonData}},  // POS_ROLE
    {6, {kHeadingSensor, kRotData}},      // ROT_ROLE
    {9, {kWeatherSensor, kWindData}},     // WIND_ROLE
};

// Mode letters are held as their character codes, so a mode read as a char compares equal to its
// int entry.
std::vector<int> const kGnssWarningModes{'E', 'M', 'S'};
std::vector<int> const kGnssErrorModes{'V', 'N'};

std::map<QString, PortrayalParameterScene> const kPortrayalParameters{
    {QStringLiteral("PP_DangerInShallowWaters"), PortrayalParameterScene(10)},
    {QStringLiteral("PP_UsePeriodicAttributes"), PortrayalParameterScene(15)},
    {QStringLiteral("PP_SafeHazardsShown"), PortrayalParameterScene(34)},
    {QStringLiteral("PP_SafeDepthsShown"), PortrayalParameterScene(35)},
    {QStringLiteral("PP_HighlightDateDependentObjects"), PortrayalParameterScene(47)},
    {QStringLiteral("PP_UseNationalAttributes"), PortrayalParameterScene(48)},
};

namespace {
// Numbers the names in array order from 0, so each name's position is its group value, and
// inserting a name shifts every later key.
std::map<int, QString> transmissionGroupNames()
{
    static char const* const names[] = {
        "MISC",   "TGTD",   "SATD",   "NAVD",   "VDRD",   "RCOM",   "TIME",   "PROP",
        "USR1",   "USR2",   "USR3",   "USR4",   "USR5",   "USR6",   "USR7",   "USR8",
        "BAM1",   "BAM2",   "CAM1",   "CAM2",   "NETA",   "PGP1",   "PGP2",   "PGP3",
        "PGP4",   "PGB1",   "PGB2",   "PGB3",   "PGB4",   "RAUDP1", "RAUDP2", "RAUDP3",
        "RAUDP4", "RAUDP5", "RRUDP1", "RRUDP2", "RRUDP3", "RRUDP4", "RRUDP5"};
    std::map<int, QString> groups;
    int key = 0;
    for (char const* name : names)
        groups.emplace(key++, QString::fromLatin1(name));
    return groups;
}
} // namespace

// Built once by the helper during static initialization, before any reader of the table runs.
std::map<int, QString> const kTransmissionGroupNames = transmissionGroupNames();

QVector<QString> const bond_modes{"balance-rr",  "active-backup", "broadcast",
                                  "802.3ad",     "balance-tlb",   "balance-alb"};

QVector<int> const keys_to_rename{1217, 1219};

QString const UserChartConstants::kUserChartDatasetName = QStringLiteral("Razazaz objects");
std::wstring const ManualUpdatesDictionaryModelConstants::kMOstring = L"Razazazs Objects";
QString const TableViewManagerConstants::kTableViewSettingsFolder = QStringLiteral("TableViewConfig");
std::vector<std::string> const VirtualKeyboardModelConstants::m_supportedSymbols{"us", "ru", "en"};

} // namespace velmora::ecs::gui

namespace convert {

namespace {
std::vector<std::pair<int, int>> const kWindTypes{
    {0, WIND_TRUE}, {1, WIND_TRUE}, {2, WIND_RELATIVE}, {3, WIND_THEORETICAL}};
} // namespace

// Exposes the table by reference only; it is bound to kWindTypes in this file, so every reader
// sees the same four pairs in the same order.
std::vector<std::pair<int, int>> const& wind_types = kWindTypes;

// A linear search over the four pairs: references 0 and 1 both give WIND_TRUE, and any value
// outside 0 to 3, such as 7, gives WIND_UNKNOWN.
int windTypeOf(int windReference)
{
    auto const match = std::find_if(wind_types.begin(), wind_types.end(),
                                     [&](auto const& pair) { return pair.first == windReference; });
    return match == wind_types.end() ? WIND_UNKNOWN : match->second;
}

} // namespace convert
