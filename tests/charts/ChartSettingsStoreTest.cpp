/*
 * Checks how ChartSettings loads, restores and saves its chart settings file, and what it
 * announces and sends to the scenes. The tests start from a missing, damaged, partial or
 * unreachable file. They then compare the settingChanged signals, the list of restored keys, the
 * members of the file, and the journals of the main and overview test scenes. mainParameter
 * filters the main journal down to one parameter's values in the order they arrived.
 */
#include "ChartFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

class ChartSettingsStoreTest : public ChartFixture {
protected:
    // The values of one scene parameter in the order the main scene received them.
    std::vector<QVariant> mainParameter(int parameter) const
    {
        std::vector<QVariant> values;
        for (auto const& call : mainCalls()) {
            if (call.operation == "setProperty" && call.first.toInt() == parameter)
                values.push_back(call.second);
        }
        return values;
    }
};

TEST_F(ChartSettingsStoreTest, FreshConfigurationIsCreatedFromTheDefaultsAndEmitsEveryKey)
{
    EXPECT_FALSE(m_settings->getSetting(ChartSettings::SHALLOW_CONTOUR).isValid());
    QSignalSpy changed(m_settings.get(), &ChartSettings::settingChanged);

    ASSERT_TRUE(m_settings->loadSettings());

    // A load from scratch announces each key once, in enum order from 0 to LENGTH-1.
    ASSERT_EQ(changed.count(), ChartSettings::LENGTH);
    for (int k = 0; k < ChartSettings::LENGTH; ++k)
        EXPECT_EQ(changed.at(k).at(0).value<ChartSettings::E_ChartSettings>(), k);
    EXPECT_EQ(m_settings->getSetting(ChartSettings::SHALLOW_CONTOUR), QVariant(1.0));
    EXPECT_EQ(m_settings->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET),
              QVariant("Standard"));
    EXPECT_EQ(m_settings->getSetting(ChartSettings::OWNSHIP_PAST_TRACK_LENGTH).toInt(), 10800);
    // No fixed scale until the operator fixes one.
    EXPECT_EQ(m_settings->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 0.0);
    // Keys filled from the defaults when no file exists do not count as restored.
    EXPECT_TRUE(m_settings->getRestoredSettings().isEmpty());
    EXPECT_FALSE(m_logger->contains(4, "default setting error"));
    // Not saved: the copy keeps the resource's members.
    QJsonObject const file = readJson(chartFile());
    EXPECT_EQ(file.size(), 91);
    EXPECT_TRUE(file.contains("AIS_ATON_ALERT"));
}

TEST_F(ChartSettingsStoreTest, SavedFileHoldsTheEightyEightKeys)
{
    ASSERT_TRUE(m_settings->loadSettings());
    QSignalSpy changed(m_settings.get(), &ChartSettings::settingChanged);

    // Saving SAFETY_DEPTH first announces SAFETY_DEPTH_INITIALIZED as true, then the depth itself.
    m_settings->setSetting(ChartSettings::SAFETY_DEPTH, 12.5);

    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<ChartSettings::E_ChartSettings>(),
              ChartSettings::SAFETY_DEPTH_INITIALIZED);
    EXPECT_EQ(changed.at(0).at(1), QVariant(true));
    EXPECT_EQ(changed.at(1).at(0).value<ChartSettings::E_ChartSettings>(),
              ChartSettings::SAFETY_DEPTH);
    EXPECT_EQ(changed.at(1).at(1), QVariant(12.5));

    QJsonObject const file = readJson(chartFile());
    // The saved file holds exactly one member per key, so the resource member AIS_ATON_ALERT is
    // gone.
    EXPECT_EQ(file.size(), ChartSettings::LENGTH);
    for (int k = 0; k < ChartSettings::LENGTH; ++k)
        EXPECT_TRUE(file.contains(ChartSettings::keyName(static_cast<ChartSettings::E_ChartSettings>(k))));
    EXPECT_EQ(file.value("FIX_CHART_SCALE").toDouble(), 0.0);
    EXPECT_EQ(file.value("SAFETY_DEPTH").toDouble(), 12.5);
    EXPECT_EQ(file.value("SAFETY_DEPTH_INITIALIZED").toBool(), true);
    EXPECT_FALSE(file.contains("AIS_ATON_ALERT"));

    // An equal value is still announced.
    m_settings->setSetting(ChartSettings::SAFETY_DEPTH, 12.5, false);
    // Setting the equal value again adds two more signals to the two from the first set.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(ChartSettingsStoreTest, DamagedFileIsRestoredFromTheDefaultsAndRewritten)
{
    writeText(chartFile(), "{ \"SAFETY_DEPTH\": 12.5, ");
    QSignalSpy changed(m_settings.get(), &ChartSettings::settingChanged);

    ASSERT_TRUE(m_settings->loadSettings());

    // A file that cannot be parsed has every key restored and announced, and the defaults are
    // written back, for example SAFETY_DEPTH as 30.0.
    EXPECT_EQ(changed.count(), ChartSettings::LENGTH);
    EXPECT_EQ(m_settings->getRestoredSettings().size(), ChartSettings::LENGTH);
    EXPECT_EQ(m_settings->getSetting(ChartSettings::SAFETY_DEPTH), QVariant(30.0));
    QJsonObject const file = readJson(chartFile());
    EXPECT_EQ(file.size(), ChartSettings::LENGTH);
    EXPECT_EQ(file.value("SAFETY_DEPTH").toDouble(), 30.0);
}

TEST_F(ChartSettingsStoreTest, FileValuesAreKeptAndMissingKeysRestored)
{
    writeText(chartFile(), "{\"SAFETY_DEPTH\": 8, \"FIX_CHART_SCALE\": 25000, \"UNKNOWN\": 1}");
    ASSERT_TRUE(m_settings->loadSettings());

    EXPECT_EQ(m_settings->getSetting(ChartSettings::SAFETY_DEPTH).toDouble(), 8.0);
    // The two known keys come from the file and every other key is restored; "UNKNOWN" is ignored.
    EXPECT_EQ(m_settings->getRestoredSettings().size(), ChartSettings::LENGTH - 2);
    // The fixed scale read from the file raises the permanent message during the load itself.
    EXPECT_EQ(m_gui.permanentMessages().value("fixScale"),
              "Chart scale fix is enabled. Scale: 1:25000");
    // Restoring saved the file; members that are no key are dropped.
    QJsonObject const file = readJson(chartFile());
    EXPECT_EQ(file.size(), ChartSettings::LENGTH);
    EXPECT_FALSE(file.contains("UNKNOWN"));
    EXPECT_EQ(file.value("FIX_CHART_SCALE").toDouble(), 25000.0);
}

TEST_F(ChartSettingsStoreTest, FixedParametersFollowTheLoadAndTheTimeLabelsSettingWins)
{
    writeText(chartFile(), "{\"OWNSHIP_PAST_TRACK_TIME_LABELS\": false}");
    ASSERT_TRUE(m_settings->loadSettings());

    auto const main = mainCalls();
    // Finds the first call for parameter 1066; if there is none, `first` is main.end() and the
    // ASSERT below fails.
    auto const first = std::find_if(main.begin(), main.end(), [](sim::EngineCall const& call) {
        return call.first == QVariant(1066);
    });
    ASSERT_GE(main.end() - first, 5);
    std::vector<int> fixed;
    for (auto it = first; it != first + 5; ++it)
        fixed.push_back(it->first.toInt());
    // The five fixed parameters must arrive together and in this order.
    EXPECT_EQ(fixed, (std::vector<int>{1066, 1057, 1009, 1062, 1007}));
    EXPECT_EQ(mainParameter(1066), std::vector<QVariant>{true});
    EXPECT_EQ(mainParameter(1009), std::vector<QVariant>{0});
    // The setting, the fixed value, and the setting again: the setting wins.
    EXPECT_EQ(mainParameter(1007), (std::vector<QVariant>{false, true, false}));

    // The overview ends with its fixed past track and display mode; no setting changes them.
    auto const overview = overviewCalls();
    ASSERT_GE(overview.size(), 2u);
    // The overview's last two calls are the fixed past track (1006 false) and display mode 1, and
    // 1006 is sent to it only once.
    auto const& pastTrack = overview[overview.size() - 2];
    auto const& displayMode = overview.back();
    EXPECT_EQ(pastTrack.operation, "setProperty");
    EXPECT_EQ(pastTrack.first, QVariant(1006));
    EXPECT_EQ(pastTrack.second, QVariant(false));
    EXPECT_EQ(displayMode.operation, "setOption");
    EXPECT_EQ(displayMode.first, QVariant(0));
    EXPECT_EQ(displayMode.second, QVariant(1));
    EXPECT_EQ(std::count_if(overview.begin(), overview.end(),
                            [](sim::EngineCall const& call) { return call.first == QVariant(1006); }),
              1);
}

TEST_F(ChartSettingsStoreTest, UnreadableFileFailsTheLoadWithoutAnnouncingAnything)
{
    // A link into a folder that does not exist: the file can be neither read nor created,
    // whatever the rights.
    ASSERT_TRUE(QFile::link(chartFile() + ".missing/chart.json", chartFile()));
    QSignalSpy changed(m_settings.get(), &ChartSettings::settingChanged);
    // The load fails before any key is announced and logs that the default settings could not be
    // created.
    EXPECT_FALSE(m_settings->loadSettings());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(m_logger->contains(4, "Cannot create default chart settings"));
}

} // namespace
