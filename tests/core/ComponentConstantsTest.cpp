/*
 * Pins the literal values of constants from the voyage, backup, vessel and GUI components: alert
 * mnemonics, result texts, names, code lists and lookup tables. Each test compares a whole table
 * against a full expected copy, so an added, missing or renumbered item fails. Some tests also
 * check a property beyond the values: a shared constant being one object, or unlisted keys being
 * absent.
 */
#include "TestSupport.h"
#include "core/ComponentConstants.h"
#include "service/Backup.h"
#include "vessel/OwnShip.h"
#include "voyage/UKCManager.h"
#include "voyage/VoyageProcessor.h"

#include <algorithm>

using namespace velmora::ecs;

namespace {

// True when value occurs anywhere in list.
bool contains(std::vector<int> const& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(ComponentConstants, VoyageAlertMnemonics)
{
    using voyage::VoyageProcessor;
    EXPECT_EQ(VoyageProcessor::kTurnAlertMnemonic, "TurnCourse");
    EXPECT_EQ(VoyageProcessor::kTwolAlertMnemonic, "TwolIn");
    EXPECT_EQ(VoyageProcessor::kXTDErrorMnemonic, "XTDError");
    EXPECT_EQ(VoyageProcessor::kXTDPredictErrorMnemonic, "XTDPredictError");
    EXPECT_EQ(VoyageProcessor::kActiveEventMarkMnemonic, "ActiveVoyageEvent_");
    // An event-mark mnemonic splits at "_" into exactly two parts.
    EXPECT_EQ((VoyageProcessor::kActiveEventMarkMnemonic + "42").split('_').size(), 2);
}

TEST(ComponentConstants, VoyageStartTextsCoverResultsZeroToFourteen)
{
    std::map<int, QString> const expected{
        {0, "Successful start of the route"},
        {1, "Failed to activate route: Internal error"},
        {2, "Failed to activate route: Internal error"},
        {3, "Failed to activate route: Incorrect route geometry"},
        {4, "Failed to activate route: Turning radius is out of limit"},
        {5, "Failed to activate route: Empty route"},
        {6, "Failed to activate route: Invalid arguments"},
        {7, "Failed to activate route: Another route activated"},
        {8, "Failed to activate route: No ship position"},
        {9, "Failed to activate route: No ownship speed"},
        {10, "Failed to activate route: No ownship course"},
        {11, "Failed to activate route: Uninitialized"},
        {12, "Failed to activate route: Cannot find route"},
        {13, "Failed to activate route: Internal error"},
        {14, "Failed to activate route: Tracking mode enabled"}};
    EXPECT_EQ(voyage::kVoyageStartTexts, expected);
    // Result codes outside 0 to 14 have no text.
    EXPECT_EQ(voyage::kVoyageStartTexts.count(15), 0u);
    EXPECT_EQ(voyage::kVoyageStartTexts.count(-1), 0u);
}

// The object editor stores a user-chart object by the name the history tree deletes it by: one
// constant, so that the two can never drift apart.
TEST(ComponentConstants, TheUserChartDatasetNameIsOneConstant)
{
    // Compares addresses, not values: both names must refer to the same object.
    EXPECT_EQ(&gui::ManualUpdatesObjectEditorModelConstants::kUserChartDatasetName,
              &gui::ManualUpdatesHistoryTreeModelConstants::kUserChartDatasetName);
}

TEST(ComponentConstants, ComponentNamesAndIdentifiers)
{
    EXPECT_EQ(UKCManager::kNoUkcSafety, "NoUKCSafety");
    EXPECT_EQ(Backup::kDataBackupsDirName, "Backups");
    EXPECT_EQ(Backup::kCurrentBackupVersion, "1");
    EXPECT_EQ(gui::ManualUpdatesObjectEditorModelConstants::kUserChartDatasetName, "Razazaz objects");
    EXPECT_EQ(gui::ManualUpdatesHistoryTreeModelConstants::kUserChartDatasetName, "Razazaz objects");
    EXPECT_EQ(gui::ManualUpdatesDictionaryModelConstants::kMOstring, L"Razazazs Objects");
    EXPECT_EQ(gui::TableViewManagerConstants::kTableViewSettingsFolder, "TableViewConfig");
    EXPECT_EQ(gui::VirtualKeyboardModelConstants::m_supportedSymbols,
              (std::vector<std::string>{"us", "ru", "en"}));
}

TEST(ComponentConstants, NavigationPanelSources)
{
    std::map<int, gui::NavDataInfo> const expected{{0, {0, 3}}, {1, {1, 7}}, {2, {0, 3}},
                                                   {3, {6, 20}}, {4, {3, 10}}, {5, {0, 0}},
                                                   {6, {1, 21}}, {9, {15, 30}}};
    EXPECT_TRUE(gui::kNavDataSources == expected);
    EXPECT_TRUE(gui::kNavDataSources.at(0) == gui::kNavDataSources.at(2)); // COG and SOG
    // Keys 7 and 8 are gaps between 6 and 9.
    EXPECT_EQ(gui::kNavDataSources.count(7), 0u);
    EXPECT_EQ(gui::kNavDataSources.count(8), 0u);
}

TEST(ComponentConstants, GnssModeLists)
{
    // The modes are stored as character codes, so the expected lists are written as char literals.
    EXPECT_EQ(gui::kGnssWarningModes, (std::vector<int>{'E', 'M', 'S'}));
    EXPECT_EQ(gui::kGnssErrorModes, (std::vector<int>{'V', 'N'}));
    // These modes must be in neither list.
    for (int mode : {'A', 'D', 'F', 'P', 'R'}) {
        EXPECT_FALSE(contains(gui::kGnssWarningModes, mode)) << char(mode);
        EXPECT_FALSE(contains(gui::kGnssErrorModes, mode)) << char(mode);
    }
}

TEST(ComponentConstants, WindTypesNeverGiveMagnetic)
{
    // Each pair maps an input type to an output type; inputs 0 and 1 both give 0.
    std::vector<std::pair<int, int>> const expected{{0, 0}, {1, 0}, {2, 2}, {3, 3}};
    EXPECT_EQ(convert::wind_types, expected);
    EXPECT_EQ(convert::windTypeOf(1), convert::WIND_TRUE);
    EXPECT_EQ(convert::windTypeOf(2), convert::WIND_RELATIVE);
    // Values outside the table, above or below it, give WIND_UNKNOWN.
    EXPECT_EQ(convert::windTypeOf(4), convert::WIND_UNKNOWN);
    EXPECT_EQ(convert::windTypeOf(-1), convert::WIND_UNKNOWN);
}

TEST(ComponentConstants, PortrayalParameters)
{
    std::map<QString, int> actual;
    // The codes are converted to int so the whole table compares against plain numbers.
    for (auto const& [name, code] : gui::kPortrayalParameters)
        actual.emplace(name, int(code));
    std::map<QString, int> const expected{{"PP_DangerInShallowWaters", 10},
                                          {"PP_UsePeriodicAttributes", 15},
                                          {"PP_SafeHazardsShown", 34},
                                          {"PP_SafeDepthsShown", 35},
                                          {"PP_HighlightDateDependentObjects", 47},
                                          {"PP_UseNationalAttributes", 48}};
    EXPECT_EQ(actual, expected);
}

TEST(ComponentConstants, TransmissionGroupsRunFromZeroToThirtyEightWithoutGap)
{
    QStringList const names{"MISC",   "TGTD",   "SATD",   "NAVD",   "VDRD",   "RCOM",   "TIME",
                            "PROP",   "USR1",   "USR2",   "USR3",   "USR4",   "USR5",   "USR6",
                            "USR7",   "USR8",   "BAM1",   "BAM2",   "CAM1",   "CAM2",   "NETA",
                            "PGP1",   "PGP2",   "PGP3",   "PGP4",   "PGB1",   "PGB2",   "PGB3",
                            "PGB4",   "RAUDP1", "RAUDP2", "RAUDP3", "RAUDP4", "RAUDP5", "RRUDP1",
                            "RRUDP2", "RRUDP3", "RRUDP4", "RRUDP5"};
    // Thirty-nine names fill keys 0 to 38, so a gap or an extra key changes the size or a lookup.
    ASSERT_EQ(gui::kTransmissionGroupNames.size(), 39u);
    for (int key = 0; key < names.size(); ++key)
        EXPECT_EQ(gui::kTransmissionGroupNames.at(key), names[key]) << key;
}

TEST(ComponentConstants, OwnShipDimensionKeys)
{
    // Turns enum keys into ints while keeping their order, which the comparison also checks.
    auto numbers = [](auto const& keys) {
        std::vector<int> values;
        for (auto key : keys)
            values.push_back(int(key));
        return values;
    };
    EXPECT_EQ(numbers(vessel::kHorizontalDimensionSettings), (std::vector<int>{7, 8, 9, 10, 5, 16, 17}));
    // Key 5 appears in both the horizontal and the vertical list.
    EXPECT_EQ(numbers(vessel::kVerticalDimensionSettings),
              (std::vector<int>{11, 12, 13, 14, 15, 5, 18, 19, 20, 21, 22}));
}

TEST(ComponentConstants, NetworkAndRadarLists)
{
    EXPECT_EQ(gui::bond_modes, (QVector<QString>{"balance-rr", "active-backup", "broadcast",
                                                 "802.3ad", "balance-tlb", "balance-alb"}));
    EXPECT_EQ(gui::keys_to_rename, (QVector<int>{1217, 1219}));
}

} // namespace
