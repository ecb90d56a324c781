// The radar settings cache: filled by the radar module's events handed to `onEvent`, read by
// radar id and key, and written back as event 48 with the pair payload.

#include "RadarSettingsFixture.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/RadarSettings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <cmath>

using velmora::ecs::settings::RadarSettings;
using velmora::event_dispatch::EventIdentity;
namespace settings = velmora::ecs::settings;

namespace {

// Each test gets a new cache that holds nothing until `receiveSettings`. The base fixture installs
// the recording dispatcher on the app, so `sent` and `nothingSent` see exactly what this cache
// sends.
class RadarSettingsCacheTest : public RadarSettingsFixture {
protected:
    // The cache accepts events only with this identity's source, "radar". Events with source
    // "RadarSettings", the source the cache puts on what it sends, are ignored.
    static EventIdentity fromRadar() { return {1, 0, "radar"}; }
    // The global entry and radars 0 and 1.
    void receiveSettings()
    {
        // Key -1 is the global entry. Radar 0 has two keys and radar 1 has one, so this map
        // produces four `settingChanged` signals. It also limits the cache to ids -1, 0 and 1,
        // which is why radar 2 is refused later.
        RadarSettingsMap const map{{-1, {{"OverlayOn", true}}},
                                   {0, {{"RangeNm", 1.5}, {"DisplayedName", "X-band"}}},
                                   {1, {{"DisplayedName", "S-band"}}}};
        // Event 47 carries the whole map and is what fills the cache. Until it arrives,
        // `setSetting` neither stores nor sends.
        m_cache.onEvent(47, fromRadar(), map);
    }
    std::vector<RadarSettingPair> sentPairs() const
    {
        std::vector<RadarSettingPair> pairs;
        // Reads the event-48 payloads sent since the last `forgetSent`. `std::any_cast` throws
        // `std::bad_any_cast` if any payload is not a `RadarSettingPair`, and that fails the test.
        for (std::any const& payload : sent(48))
            pairs.push_back(std::any_cast<RadarSettingPair>(payload));
        return pairs;
    }

    RadarSettings m_cache;
};

TEST_F(RadarSettingsCacheTest, BeforeTheFirstSettingsNothingIsStoredOrSent)
{
    // With no map received, even the global id -1 has no entry. The write is dropped, reads stay
    // invalid and nothing reaches the dispatcher.
    m_cache.setSetting(-1, RadarSettings::OverlayOn, true);
    EXPECT_FALSE(m_cache.getSetting(-1, RadarSettings::OverlayOn).isValid());
    EXPECT_TRUE(nothingSent());
}

TEST_F(RadarSettingsCacheTest, TheSettingsAreAnnouncedAndAChangeIsSentOnce)
{
    QSignalSpy changed(&m_cache, &RadarSettings::settingChanged);
    receiveSettings();
    // Global first, then each radar in key-name order.
    ASSERT_EQ(changed.count(), 4);
    // The signal's arguments are (radar id, key, value).
    EXPECT_EQ(changed.at(0), (QVariantList{-1, QVariant::fromValue(RadarSettings::OverlayOn), true}));
    EXPECT_EQ(changed.at(1).at(1).value<RadarSettings::E_RadarSettings>(), RadarSettings::DisplayedName);
    EXPECT_EQ(changed.at(3).at(0), 1);

    // Only the first write stores and sends. The repeat equals the stored 40. The invalid QVariant
    // and the NaN are refused, so 40 stays and exactly one pair goes out.
    m_cache.setSetting(0, RadarSettings::FilterGain, 40);
    m_cache.setSetting(0, RadarSettings::FilterGain, 40);
    m_cache.setSetting(0, RadarSettings::FilterGain, QVariant());
    m_cache.setSetting(0, RadarSettings::FilterGain, std::nan(""));
    EXPECT_EQ(m_cache.getSetting(0, RadarSettings::FilterGain), 40);
    auto const pairs = sentPairs();
    ASSERT_EQ(pairs.size(), 1u);
    // The pair carries radar 0 and the key as the number 1032 with the value 40.
    EXPECT_EQ(pairs.front(), (RadarSettingPair{0, {1032, 40}}));
    EXPECT_EQ(m_dispatcher->sentEvents().front().identity.source, "RadarSettings");
    // The cache's own writes do not emit `settingChanged`; the count stays at the 4 from the map.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(RadarSettingsCacheTest, ARadarOutsideTheCacheIsRefused)
{
    receiveSettings();
    // Radar 2 lies past the last cached id 1. The write is logged as an error and not stored.
    m_cache.setSetting(2, RadarSettings::FilterGain, 40);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "radarId out of range !"));
    EXPECT_FALSE(m_cache.getSetting(2, RadarSettings::FilterGain).isValid());
    EXPECT_FALSE(m_cache.getSetting(-2, RadarSettings::DisplayedName).isValid());

    QSignalSpy changed(&m_cache, &RadarSettings::settingChanged);
    // An incoming event-48 value for a radar outside the cache is still announced with its id 5,
    // but it is not stored, so the read below is invalid.
    m_cache.onEvent(48, fromRadar(), RadarSettingPair{5, {1034, 7}});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0), 5);
    EXPECT_FALSE(m_cache.getSetting(5, RadarSettings::FilterRain).isValid());
}

TEST_F(RadarSettingsCacheTest, AnIncomingSettingIsStoredAndAnnounced)
{
    receiveSettings();
    QSignalSpy changed(&m_cache, &RadarSettings::settingChanged);
    // Key 1034 from the radar module is stored as FilterRain and announced once.
    m_cache.onEvent(48, fromRadar(), RadarSettingPair{1, {1034, 7}});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(m_cache.getSetting(1, RadarSettings::FilterRain), 7);
    // What the cache sent itself and hears back is not its radar module's word.
    m_cache.onEvent(48, {0, 0, "RadarSettings"}, RadarSettingPair{1, {1034, 9}});
    m_cache.onEvent(47, {0, 0, "RadarSettings"}, RadarSettingsMap{});
    EXPECT_EQ(m_cache.getSetting(1, RadarSettings::FilterRain), 7);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(RadarSettingsCacheTest, AWrongPayloadIsLoggedAndChangesNothing)
{
    receiveSettings();
    // Event 48 with a `RadarSettingMsg` instead of a pair, and event 47 with a QString instead of
    // a map, each fail the cast. Each is logged with its event id, and the stored values are kept.
    m_cache.onEvent(48, fromRadar(), RadarSettingMsg{1, 1034, 7});
    m_cache.onEvent(47, fromRadar(), QString("all"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "*****RadarSettings::onEvent from radar48; cast failed"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "*****RadarSettings::onEvent from radar47; cast failed"));
    EXPECT_EQ(m_cache.getSetting(1, RadarSettings::DisplayedName), "S-band");
}

TEST_F(RadarSettingsCacheTest, TheRangeAndTheReportsReadAsText)
{
    receiveSettings();
    // RangeNm reads as text with two decimals: 1.5 gives "Range 1.50 nm". Radar 1 never had a
    // RangeNm and reads as zero.
    EXPECT_EQ(m_cache.getSetting(0, RadarSettings::RangeNm), "Range 1.50 nm");
    EXPECT_EQ(m_cache.getSetting(1, RadarSettings::RangeNm), "Range 0.00 nm");

    // A report list reads as HTML: the first line is bold, and every line is wrapped in
    // `<br>…</br>`.
    m_cache.onEvent(48, fromRadar(),
                    RadarSettingPair{0, {1046, QStringList{"Video: lost", "retrying"}}});
    EXPECT_EQ(m_cache.getSetting(0, RadarSettings::VideoChannelDiagnosticReport),
              "<br><b>Video: lost</b></br><br>retrying</br>");
    // A value under key 1047 that is not a string list reads as an empty report.
    m_cache.onEvent(48, fromRadar(), RadarSettingPair{0, {1047, 12}});
    EXPECT_EQ(m_cache.getSetting(0, RadarSettings::ControlChannelDiagnosticReport), "");
    // A new interface type clears the reports.
    m_cache.onEvent(48, fromRadar(), RadarSettingPair{0, {1018, 1}});
    EXPECT_EQ(m_cache.getSetting(0, RadarSettings::VideoChannelDiagnosticReport), "");
    EXPECT_EQ(m_cache.getSetting(0, RadarSettings::NmeaMsg), "");
}

TEST_F(RadarSettingsCacheTest, KeyNamesAndReports)
{
    // `keyStr` gives an enumerator's name; 1300 has none and yields a null QString.
    EXPECT_EQ(settings::keyStr(RadarSettings::OverlayOn), "OverlayOn");
    EXPECT_EQ(settings::keyStr(RadarSettings::RPU_REG_FIRST), "RPU_REG_FIRST");
    EXPECT_TRUE(settings::keyStr(static_cast<RadarSettings::E_RadarSettings>(1300)).isNull());
    RadarSettings::E_RadarSettings key = RadarSettings::FilterSea;
    // On an unknown name `keyId` returns false and leaves `key` as it was. On success it writes
    // the value: "RangeNm_list" gives 1058.
    EXPECT_FALSE(settings::keyId("NoSuchKey", key));
    EXPECT_EQ(key, RadarSettings::FilterSea);
    EXPECT_TRUE(settings::keyId("RangeNm_list", key));
    EXPECT_EQ(key, 1058);
    EXPECT_EQ(settings::toString({}), "");
}

TEST_F(RadarSettingsCacheTest, TheOscillogramReadsAsBytes)
{
    receiveSettings();
    // Two bytes, with the length given explicitly. The oscillogram reads them unsigned, so 0xff
    // comes back as 255. The separate RPU oscillogram stays empty.
    m_cache.onEvent(48, fromRadar(), RadarSettingPair{1, {1247, QByteArray("\x01\xff", 2)}});
    EXPECT_EQ(m_cache.getOscillogram(1), (QList<std::uint8_t>{1, 255}));
    EXPECT_TRUE(m_cache.getOscillogramRPU(1).isEmpty());
}

TEST_F(RadarSettingsCacheTest, TheModelKeepsTheQmlName)
{
    // Constructing the model and then a cache must leave the QML type id for "RadarSettings" in
    // vlm.settings 1.3 unchanged. `qmlTypeId` returns -1 for an unregistered type.
    velmora::ecs::gui::RadarSensorSettingsModel model;
    int const modelType = qmlTypeId("vlm.settings", 1, 3, "RadarSettings");
    ASSERT_GE(modelType, 0);
    RadarSettings cache;
    EXPECT_EQ(qmlTypeId("vlm.settings", 1, 3, "RadarSettings"), modelType);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The probe reads an enumerator through the registered QML name and must get 5. `create`
    // returns null on error, and `errorString` then explains why.
    component.setData("import QtQml 2.15\nimport vlm.settings 1.3\n"
                      "QtObject { property int onwa: RadarSettings.HandlerONWA_KRA_1007 }",
                      QUrl("qrc:/RadarSettingsCacheProbe.qml"));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_EQ(probe->property("onwa"), 5);
}

} // namespace
