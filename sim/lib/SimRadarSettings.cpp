// The radar module's radars and their settings: what it publishes, how it takes the station's
// changes and what it reports while running. sim/RadarModule.md tells the behaviour.

#include "SimEventDispatcher.h"
#include "SimRadarKeys.h"
#include "SimScheduler.h"
#include "SimSiblings.h"
#include "GuardedPaths.h"

#include <velmora/event_dispatch/Events.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace sim {

namespace {

using K = SimRadarKeys;
namespace ev = velmora::event_dispatch;

// addRadar takes a position in this list as the handler type it stores and names the new radar
// after the entry at that position.
QStringList const kHandlerTypes{"Demo",          "RTE",           "RIB-6",         "RPU 1.3",
                                "ONWA KRA-1006", "ONWA KRA-1007", "ONWA KRA-1009", "ONWA KRA-4001",
                                "ONWA KRA-3002", "ONWA KRA-5002", "ASTERIX 240"};
// Ranges in nautical miles; a radar's RangeNm_id indexes this list.
QVariantList const kRanges{0.125, 0.25, 0.5, 0.75, 1.5, 3.0, 6.0, 12.0, 24.0};
// Index 5 lies inside the list, so a new radar can step both up and down.
int const kStartRange = 5; // 3 NM
// Reports and oscillograms go out every this many rounds of live values.
unsigned const kReportRounds = 5;
// The number of samples in one video line; an RPU oscillogram packs four lines, 1024 samples.
int const kOscillogramLength = 256;
// What one revolution of the picture adds to a recording, plain and compressed.
int const kRevolutionBytes = 64 * 1024;
int const kCompressedRevolutionBytes = 16 * 1024;

// Gives the enumerator's name, which is the map key. For a value with no enumerator it gives an
// empty string, and apply then ignores the change.
QString key(int k)
{
    return K::name(k);
}

// What every radar of the module holds, whatever its interface.
QVariantMap radarSettings(int id, int handlerType, QString const& name)
{
    // The handler type is stored under two keys with the same value. RangeNm is taken from kRanges
    // at the start index, so it agrees with RangeNm_id from the start.
    return {
        {key(K::RadarId), id},
        {key(K::RadarHandlerType), handlerType},
        {key(K::RadarHandlerType_id), handlerType},
        {key(K::DisplayedName), name},
        {key(K::CHANNEL_REJECTED), false},
        {key(K::HW_Master), true},
        {key(K::HW_ControlEstablished), true},
        {key(K::FilterGain), 50},
        {key(K::FilterRain), 20},
        {key(K::FilterSea), 30},
        {key(K::FilterAutoGain), false},
        {key(K::FilterAutoSea), false},
        {key(K::RangeNm_list), kRanges},
        {key(K::RangeNm_id), kStartRange},
        {key(K::RangeNm), kRanges.at(kStartRange)},
        {key(K::RangeUpEnabled), true},
        {key(K::RangeDownEnabled), true},
        {key(K::ARPA_Tracking_ON), false},
        {key(K::ARPA_ClickedPosInfo_Mode_id), 0},
        {key(K::RadarAdjust_DistancePresentation), QVariant::fromValue(NumericParamPresentation{0.5, -50.0, 50.0, 1})},
    };
}

// Inserts into the given map and overwrites any of these keys that are already there.
void addOnwaSettings(QVariantMap& radar)
{
    radar.insert(key(K::ONWA_transmit), true);
    radar.insert(key(K::ONWA_pulse_list), QStringList{"SP", "MP", "LP"});
    radar.insert(key(K::ONWA_pulse_id), 0);
    radar.insert(key(K::ONWA_interference_rejection_list), QStringList{"IR_Off", "IR_1", "IR_2", "IR_3"});
    radar.insert(key(K::ONWA_interference_rejection_id), 0);
    radar.insert(key(K::ONWA_Info_TuneIndicator), 0);
    radar.insert(key(K::ONWA_noise_supression), false);
    radar.insert(key(K::ONWA_echo_strength), false);
    radar.insert(key(K::ONWA_zoom_mode), false);
    radar.insert(key(K::ONWA_mainbang_supression), 40);
    radar.insert(key(K::ONWA_adc_voltage_id), 1);
    radar.insert(key(K::ONWA_stc_level_id), 0);
    radar.insert(key(K::ONWA_autotune_on), true);
    radar.insert(key(K::ONWA_autotune_mode_id), 0);
    radar.insert(key(K::ONWA_manual_tune), 12.5);
    radar.insert(key(K::ONWA_Range_OffCenterFactor), 1.6);
    radar.insert(key(K::ONWA_Connect_MAC), QStringLiteral("00:1b:2c:3d:4e:5f"));
    radar.insert(key(K::ONWA_Connect_Control_IP), QStringLiteral("192.168.1.110"));
    radar.insert(key(K::ONWA_Connect_Master_IP), QStringLiteral("192.168.1.20"));
    radar.insert(key(K::ONWA_Connect_Gateway_IP), QStringLiteral("192.168.1.1"));
    radar.insert(key(K::ONWA_Connect_Mask_IP), QStringLiteral("255.255.255.0"));
    radar.insert(key(K::BlankSectorEnable), false);
    radar.insert(key(K::BlankSectorStart), 170.0);
    radar.insert(key(K::BlankSectorWidth), 20.0);
}

// The registers and network set-up of an RPU unit as it comes from the factory.
void addRpuSettings(QVariantMap& radar)
{
    // Each pair is inserted under its key's name; a key listed twice would keep its later value.
    for (auto const& [k, value] : std::initializer_list<std::pair<int, QVariant>>{
             {K::RPU_ApplyDeviceRegistersAsSettingsByMasterOn_Flag, false},
             {K::RPU_SaveDeviceRegistersByMasterOff_Flag, false},
             {K::RPU_RAM_StcDistNm, 1.5},
             {K::RPU_RAM_StcForce, 3.0},
             {K::BlankSectorStart, 0.0},
             {K::BlankSectorWidth, 0.0},
             {K::BlankSectorStart2, 0.0},
             {K::BlankSectorWidth2, 0.0},
             {K::RPU_REG1C_noise_filter_on, true},
             {K::RPU_REG1C_async_clutter, 16},
             {K::RPU_REG28_AutoThreshold_nearzone_aperture_id, 1},
             {K::RPU_REG1C_farzone_aperture_id, 2},
             {K::RPU_REG1C_auto_azimutal_smoothing_mean_on, true},
             {K::RPU_REG28_AutoThreshold_search_nearzone, false},
             {K::RPU_REG28_AutoThreshold_blacklevel_compensation_on, true},
             {K::RPU_REG28_AutoThreshold_nearzone_signal_limit_on, false},
             {K::RPU_REG14_aperture_id, 1},
             {K::RPU_REG28_AutoThreshold_koef_noise_estimation, 63},
             {K::RPU_REG14_clutter_estimation_polarity_pos, 1},
             {K::RPU_REG1C_auto_azimutal_smoothing_noise_on, false},
             {K::RPU_REG28_AutoThreshold_nearzone_thresholds_limit_on, false},
             {K::RPU_REG28_AutoThreshold_farzone_thresholds_limit_on, false},
             {K::RPU_REG28_AutoThreshold_delta_hi_min, 150},
             {K::RPU_REG28_AutoThreshold_delta_mid_min, 120},
             {K::RPU_Connect_Control_IP, QStringLiteral("192.168.2.50")},
             {K::RPU_Connect_Control_Port, 5000},
             {K::RPU_Connect_DataDest_Port, 5001},
             {K::RPU_Connect_OscilDest_Port, 5002},
             {K::RPU_REG04_signal_id, 0},
             {K::RPU_REG04_video_polarity_negative, 0},
             {K::RPU_REG04_video_50_75_Om, 1},
             {K::RPU_REG04_video_attenuator_id, 0},
             {K::RPU_REG14_bearing_polarity_neg, 0},
             {K::RPU_REG14_bearing_filter_id, 1},
             {K::Radar_BearingPPR_id, 2},
             {K::Radar_BearingPPR, 4096},
             {K::RPU_REG14_trigger_polarity_neg, 0},
             {K::RPU_REG14_trigger_filter_id, 1},
             {K::RPU_REG14_heading_polarity_neg, 1},
             {K::RPU_REG14_heading_filter_id, 1},
             {K::RPU_Video_SectorsNum_id, 1},
             {K::RPU_Video_SectorLen_id, 1},
             {K::RPU_REG04_bearings_divider_id, 0},
             {K::RPU_REG14_bits_mode_id, 1},
             {K::RPU_AutoTriggerDecimation, true},
             {K::RPU_REG1C_trigger_decimation_id, 0},
             {K::RPU_REG04_timer_decimation_id, 0},
             {K::RPU_REG04_dup_bearings_mode, 0},
             {K::RPU_PulseMap_SP_TriggerPRF, 2000},
             {K::RPU_PulseMap_SP_Pulse_id, 0},
             {K::RPU_PulseMap_MP_TriggerPRF, 1200},
             {K::RPU_PulseMap_MP_Pulse_id, 1},
             {K::RPU_PulseMap_LP_TriggerPRF, 750},
             {K::RPU_PulseMap_LP_Pulse_id, 2},
             {K::RPU_REG00_Composite_osc_full_composite_signal, false},
             {K::RPU_REG00_Composite_decoder_mode_id, 0},
             {K::RPU_REG00_Composite_trigger_decode_threshold, 128},
             {K::RPU_REG00_Composite_bearing_decode_threshold, 128},
             {K::RPU_REG00_Composite_atlas_dataheader_threshold, 96},
             {K::RPU_REG14_oscill_nearzone, 0},
         })
        radar.insert(key(k), value);
}

// The choices of the ONWA and RPU settings, which all radars of a type share.
void addInterfaceLists(QVariantMap& global)
{
    // One aperture list and one pulse filter list are shared by several settings below.
    QStringList const apertures{"8", "16", "32", "64"};
    QStringList const pulseFilters{"Off", "Weak", "Strong"};
    // These lists go into the global entry, map[-1], and not into any single radar.
    for (auto const& [k, list] : std::initializer_list<std::pair<int, QVariant>>{
             {K::ONWA_interference_rejection_list, QStringList{"IR_Off", "IR_1", "IR_2", "IR_3"}},
             {K::ONWA_adc_voltage_list, QStringList{"0.5 V", "1 V", "2 V"}},
             {K::ONWA_stc_level_list, QStringList{"Off", "Low", "Middle", "High"}},
             {K::RPU_REG28_AutoThreshold_nearzone_aperture_list, apertures},
             {K::RPU_REG1C_farzone_aperture_list, apertures},
             {K::RPU_REG14_aperture_list, apertures},
             {K::RPU_REG04_signal_list, QStringList{"Separate signals", "Composite signal"}},
             {K::RPU_REG04_video_attenuator_list, QStringList{"0 dB", "-6 dB", "-12 dB"}},
             {K::RPU_REG14_bearing_filter_list, pulseFilters},
             {K::RPU_REG14_trigger_filter_list, pulseFilters},
             {K::RPU_REG14_heading_filter_list, pulseFilters},
             {K::RPU_Video_SectorsNum_list, QStringList{"2048", "4096"}},
             {K::RPU_Video_SectorLen_list, QStringList{"512", "1024"}},
             {K::RPU_REG04_bearings_divider_list, QStringList{"1", "2", "4", "8"}},
             {K::RPU_REG14_bits_mode_list, QStringList{"4 bits", "8 bits"}},
             {K::RPU_REG1C_trigger_decimation_list, QStringList{"Off", "1 of 2", "1 of 4"}},
             {K::RPU_REG04_timer_decimation_list, QStringList{"Off", "1 ms", "2 ms"}},
             {K::RPU_REG14_pulse_average_list, QStringList{"1", "2", "4", "8"}},
             {K::RPU_REG00_Composite_decoder_mode_list, QStringList{"Off", "Atlas", "Standard"}},
             {K::Radar_BearingPPR_list, QStringList{"1024", "2048", "4096", "8192"}},
         })
        global.insert(key(k), list);
}

// Counts every handler value between the two enumerators, inclusive, so it depends on how the
// handler enum is numbered.
bool isOnwa(int handlerType)
{
    return handlerType >= K::HandlerONWA_KRA_1006 && handlerType <= K::HandlerONWA_KRA_5002;
}

// Each row becomes a record of its label and value, with 0 as the third field.
QVariant tableOf(std::initializer_list<std::pair<char const*, QString>> rows)
{
    MonitoringTable records;
    for (auto const& row : rows)
        records.push_back({QString::fromLatin1(row.first), row.second, 0});
    return QVariant::fromValue(records);
}

// The packet count grows with the round: round 10 shows "7200". A rejected channel changes only
// the state strings.
QVariantMap videoReport(unsigned round, bool rejected)
{
    QString const state = rejected ? QStringLiteral("rejected") : QStringLiteral("receiving");
    return {
        {"Connection", tableOf({{"state", state}, {"packets", QString::number(round * 720)}})},
        {"Connection.Oscillogram", tableOf({{"state", state}})},
        {"Trigger period estimation", tableOf({{"period", "500 us"}})},
        {"Signal fault monitoring", tableOf({{"faults", "0"}})},
        {"Video", tableOf({{"lines per revolution", "4096"}})},
        {"Antenna",
         QVariantMap{{"Rotation speed", tableOf({{"rpm", "24"}})},
                     {"Bearings sensor",
                      tableOf({{"radar", "ok"}, {"radar-processor", "ok"}, {"pulses per revolution", "4096"}})}}},
    };
}

// Only the ONWA handler types get the extra "Connections" section.
QVariantMap controlReport(int handlerType, bool rejected)
{
    QString const state = rejected ? QStringLiteral("rejected") : QStringLiteral("connected");
    QVariantMap report{{"Connection", tableOf({{"state", state}})}};
    if (isOnwa(handlerType)) {
        report.insert("Connections", QVariantMap{{"Control", tableOf({{"state", state}})},
                                                 {"Status", tableOf({{"state", state}})},
                                                 {"Status Broadcast", tableOf({{"state", state}})}});
    }
    return report;
}

// One video line: the main bang, sea clutter falling off with range, an echo, noise.
QList<quint8> videoLine(unsigned round, int phase)
{
    QList<quint8> samples;
    for (int i = 0; i < kOscillogramLength; ++i) {
        // The main bang and the clutter decay with range: at sample 0 the level is 280 and is
        // clamped to 255, and by sample 96 it is about 32.
        double level = 20 + 200 * std::exp(-i / 12.0) + 60 * std::exp(-i / 60.0);
        // The echo sits 20 samples further out for each phase (96, 116, 136, 156) and adds 150
        // across 7 samples.
        if (std::abs(i - (96 + phase * 20)) < 4)
            level += 150;
        // The noise of 0 to 16 is deterministic: it depends only on the sample, the round and the
        // phase, so a repeated round gives the same line.
        level += double((i * 7 + round * 13 + unsigned(phase) * 29) % 17);
        // Clamping before the cast keeps levels above 255 from wrapping around.
        samples << quint8(std::clamp(level, 0.0, 255.0));
    }
    return samples;
}

} // namespace

SimRadar::SimRadar() : m_settings(settingsMap()) {}

SimRadar::~SimRadar() = default;

RadarSettingsMap SimRadar::settingsMap()
{
    RadarSettingsMap map;
    // Entry -1 holds the settings common to all radars; its current radar is 1, the X-band radar.
    map[-1] = QVariantMap{{key(K::RadarCurrentId), 1},
                          {key(K::OverlayOn), false},
                          {key(K::RadarHandlerType_list), kHandlerTypes},
                          {key(K::ARPA_ClickedPosInfo_Mode_list), QStringList{"Acquire", "Reference"}}};
    addInterfaceLists(map[-1]);
    // Three starting radars with ids 0 to 2: one ONWA, one RIB-6 with ARPA tracking on, and one
    // RPU with its register defaults.
    map[0] = radarSettings(0, K::HandlerONWA_KRA_1007, QStringLiteral("ONWA radar"));
    addOnwaSettings(map[0]);
    map[0].insert(key(K::RadarAntennaPos_X), 12.0);
    map[0].insert(key(K::RadarAntennaPos_Y), -1.5);
    map[1] = radarSettings(1, K::HandlerRib6, QStringLiteral("X-band radar"));
    map[1].insert(key(K::RadarAntennaPos_X), 18.5);
    map[1].insert(key(K::RadarAntennaPos_Y), 0.8);
    map[1].insert(key(K::ARPA_Tracking_ON), true);
    map[2] = radarSettings(2, K::HandlerRPU1_3, QStringLiteral("S-band radar"));
    addRpuSettings(map[2]);
    map[2].insert(key(K::RadarAntennaPos_X), 15.0);
    map[2].insert(key(K::RadarAntennaPos_Y), 0.0);
    return map;
}

// Stores the dispatcher as a weak pointer, so a dispatcher that is gone only silences send. After
// firstMap the settings map and a first round of info go out, and sendInfo then schedules itself.
// The scheduled callbacks capture this.
void SimRadar::start(std::weak_ptr<SimEventDispatcher> dispatcher, std::chrono::milliseconds firstMap,
                     std::chrono::milliseconds infoPeriod)
{
    {
        // send and sendInfo read these two fields under the same mutex.
        std::lock_guard lock(m_mutex);
        m_dispatcher = std::move(dispatcher);
        m_infoPeriod = infoPeriod;
    }
    m_scheduler = std::make_unique<SimScheduler>();
    m_scheduler->after(firstMap, [this] {
        publishSettings();
        sendInfo();
    });
}

// Only these five events are taken; onEvent still checks each payload's type.
bool SimRadar::isEventAcceptable(int eventId) const
{
    switch (eventId) {
    case ev::RadarSettingRequest:
    case ev::RadarAddRequest:
    case ev::RadarDeleteRequest:
    case ev::RadarRecordingStart:
    case ev::RadarRecordingStop: return true;
    default: return false;
    }
}

std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> SimRadar::getSynchronizationContext() const
{
    return nullptr;
}

void SimRadar::onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity, std::any const& payload)
{
    // Events this module sends carry kSource, so ignoring them keeps its own confirmations and
    // reports from coming back in as requests.
    if (identity.source == kSource)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Every event from others is recorded here, even one whose payload then matches no
        // expected type.
        m_received.push_back(eventId);
    }
    if (eventId == ev::RadarSettingRequest) {
        // A setting change comes in one of two shapes: a RadarSettingMsg, or a radar id paired
        // with a key and a value. Any other payload is dropped.
        if (auto const* message = std::any_cast<RadarSettingMsg>(&payload))
            apply(message->radarId, message->key, message->value);
        else if (auto const* pair = std::any_cast<RadarSettingPair>(&payload))
            apply(pair->first, pair->second.first, pair->second.second);
    } else if (eventId == ev::RadarAddRequest) {
        if (auto const* type = std::any_cast<int>(&payload))
            addRadar(*type);
    } else if (eventId == ev::RadarDeleteRequest) {
        if (auto const* id = std::any_cast<int>(&payload))
            deleteRadar(*id);
    } else if (eventId == ev::RadarRecordingStart) {
        // The payload is the radar id and whether the recording is compressed.
        if (auto const* request = std::any_cast<std::tuple<int, bool>>(&payload))
            startRecording(std::get<0>(*request), std::get<1>(*request));
    } else if (eventId == ev::RadarRecordingStop) {
        stopRecording();
    }
}

// --- Recordings ---

void SimRadar::setRecordsFolder(QString const& folder)
{
    // While the folder is empty, startRecording refuses to start.
    std::lock_guard lock(m_mutex);
    m_recordsFolder = folder;
}

QString SimRadar::recordingFile() const
{
    std::lock_guard lock(m_mutex);
    // Empty while no recording runs.
    return m_recording ? m_recording->fileName() : QString();
}

// "<radar name>_<UTC time>.db" in the records folder, confirmed with event 73.
void SimRadar::startRecording(int radarId, bool compression)
{
    std::filesystem::path file;
    {
        std::lock_guard lock(m_mutex);
        // Only one recording runs at a time, and it needs a folder and an existing radar; on any
        // refusal no event is sent.
        if (m_recording || m_recordsFolder.isEmpty() || radarId < 0 || !m_settings.contains(radarId))
            return;
        QString name = m_settings.value(radarId).value(key(K::DisplayedName)).toString();
        // Every character other than an ASCII letter, a digit or '-' becomes '_': "X-band radar"
        // gives "X-band_radar" before the time is added.
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("_"));
        name += QDateTime::currentDateTimeUtc().toString(QStringLiteral("_yyyyMMdd_HHmmss")) + ".db";
        // If the folder cannot be made, the open below fails and reports it.
        QDir().mkpath(m_recordsFolder);
        // A new file under a free name: never through a link, nor onto a record already there.
        auto recording = std::make_unique<QFile>(velmora::ecs::freeFilePath(m_recordsFolder, name));
        // NewOnly makes the open fail if a file of that name already exists.
        if (!recording->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            qWarning().noquote() << "radar: cannot record into" << recording->fileName() + ":" << recording->errorString();
            return;
        }
        // The header goes first, before any revolution is appended.
        recording->write(QByteArray("SIMRADAR-RECORD 1\n"));
        recording->flush();
        m_recording = std::move(recording);
        m_compressedRecording = compression;
        // The name is copied under the lock, because send takes m_mutex itself and is therefore
        // called only after this block ends.
        file = m_recording->fileName().toStdString();
    }
    send(ev::RadarRecordingStarted, file);
}

void SimRadar::stopRecording()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_recording)
            return;
        // Dropping the file closes it.
        m_recording.reset();
    }
    send(ev::RadarRecordingStopped, 0);
}

void SimRadar::recordRevolution()
{
    std::lock_guard lock(m_mutex);
    if (!m_recording)
        return;
    // Each round appends 64 KiB, or 16 KiB when compressed, filled with the low byte of the round
    // counter. That counter has already been advanced, so round 0 writes 0x01 and round 300 writes
    // 0x2D.
    m_recording->write(QByteArray(m_compressedRecording ? kCompressedRevolutionBytes : kRevolutionBytes,
                                  char(m_infoRound & 0xff)));
    m_recording->flush();
}

void SimRadar::apply(int radarId, int k, QVariant const& value)
{
    // The name is looked up before the lock; an unknown key or radar changes nothing and confirms
    // nothing.
    QString const name = key(k);
    std::vector<RadarSettingMsg> confirmations;
    {
        std::lock_guard lock(m_mutex);
        if (name.isEmpty() || !m_settings.contains(radarId))
            return;
        QVariantMap& radar = m_settings[radarId];
        // A confirmation reads the value from the radar's map after the change, so it reports what
        // was actually stored.
        auto confirm = [&](int confirmed) { confirmations.push_back({radarId, confirmed, radar.value(key(confirmed))}); };
        if (k == K::RangeUp || k == K::RangeDown || k == K::RangeNm_id) {
            QVariantList const ranges = radar.value(key(K::RangeNm_list)).toList();
            int const last = int(ranges.size()) - 1;
            int const current = radar.value(key(K::RangeNm_id)).toInt();
            // A station that picks a range by its index gets that range, as a step to it would give;
            // an index that is no number keeps the current one.
            bool isIndex = true;
            // Stepping up from index 5 asks for 6 (6 NM); an explicit index such as 20 is clamped
            // below; a value that is not a number keeps the current index.
            int const wanted = k == K::RangeNm_id ? value.toInt(&isIndex) : current + (k == K::RangeUp ? 1 : -1);
            // With an empty range list last is -1, and the max keeps the upper bound at or above
            // the lower one, as std::clamp requires.
            int const index = std::clamp(isIndex ? wanted : current, 0, std::max(last, 0));
            // With no ranges nothing is stored, and both step flags below come out false.
            if (last >= 0) {
                radar.insert(key(K::RangeNm_id), index);
                radar.insert(key(K::RangeNm), ranges.at(index));
            }
            // At index 8 of the nine ranges stepping up is disabled; at index 0 stepping down is.
            radar.insert(key(K::RangeUpEnabled), index < last);
            radar.insert(key(K::RangeDownEnabled), index > 0);
            // All four values are confirmed even when the step changed nothing, for example
            // RangeUp at the largest range.
            for (int const changed : {int(K::RangeNm), int(K::RangeNm_id), int(K::RangeUpEnabled), int(K::RangeDownEnabled)})
                confirm(changed);
        } else if (k == K::RadarAdjust_DistancePresentation) {
            // A value that cannot convert is not stored, but the current presentation is still
            // confirmed, so the station gets the old value back.
            if (value.canConvert<NumericParamPresentation>())
                radar.insert(name, value);
            confirm(k);
        } else {
            // Any other known key is stored as given, even if the radar did not hold it before.
            radar.insert(name, value);
            confirm(k);
        }
        // The change is kept and only its confirmations are held back. The count drops once per
        // apply call, so one range step silences all four confirmations.
        if (m_dropConfirmations > 0) {
            --m_dropConfirmations;
            return;
        }
    }
    for (RadarSettingMsg const& confirmation : confirmations)
        send(ev::RadarSettingChanged, confirmation);
}

void SimRadar::addRadar(int typeIndex)
{
    {
        std::lock_guard lock(m_mutex);
        if (typeIndex < 0 || typeIndex >= kHandlerTypes.size())
            return;
        // The new id is one above the highest key. If the highest radar was deleted its id comes
        // back, and with only entry -1 left the new radar gets id 0.
        int const id = m_settings.lastKey() + 1;
        // The name is the type's label and the id, for example "RTE 3".
        QVariantMap radar = radarSettings(id, typeIndex, kHandlerTypes.at(typeIndex) + ' ' + QString::number(id));
        // Types that are neither ONWA nor RPU get only the common settings.
        if (isOnwa(typeIndex))
            addOnwaSettings(radar);
        else if (typeIndex == K::HandlerRPU1_3)
            addRpuSettings(radar);
        m_settings.insert(id, radar);
    }
    // An added radar is announced by republishing the whole map, not by a confirmation.
    publishSettings();
}

void SimRadar::deleteRadar(int radarId)
{
    {
        std::lock_guard lock(m_mutex);
        if (radarId < 0 || !m_settings.contains(radarId))
            return;
        // The others keep their ids: a gap stays where the radar was.
        m_settings.remove(radarId);
        QVariantMap& global = m_settings[-1];
        // Deleting the current radar leaves none current and turns the overlay off, so
        // currentRangeNm then gives 0.
        if (global.value(key(K::RadarCurrentId), -1).toInt() == radarId) {
            global.insert(key(K::RadarCurrentId), -1);
            global.insert(key(K::OverlayOn), false);
        }
    }
    publishSettings();
}

void SimRadar::dropConfirmations(int count)
{
    std::lock_guard lock(m_mutex);
    // A new count replaces any count still left; it does not add to it.
    m_dropConfirmations = count;
}

void SimRadar::rejectChannel(int radarId, bool rejected)
{
    {
        std::lock_guard lock(m_mutex);
        if (radarId < 0 || !m_settings.contains(radarId))
            return;
        m_settings[radarId].insert(key(K::CHANNEL_REJECTED), rejected);
        // A rejected channel also loses control, and sendInfo reports it with no detected spots.
        m_settings[radarId].insert(key(K::HW_ControlEstablished), !rejected);
    }
    publishSettings();
}

RadarSettingsMap SimRadar::settings() const
{
    std::lock_guard lock(m_mutex);
    // The caller gets a copy taken under the lock.
    return m_settings;
}

double SimRadar::currentRangeNm() const
{
    std::lock_guard lock(m_mutex);
    // With no current radar, or one that has been deleted, the lookup finds an empty map and the
    // range comes out as 0.
    int const current = m_settings.value(-1).value(key(K::RadarCurrentId), -1).toInt();
    return current >= 0 ? m_settings.value(current).value(key(K::RangeNm)).toDouble() : 0.0;
}

std::vector<int> SimRadar::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void SimRadar::publishSettings() const
{
    // settings() takes the lock itself, so this must not be called while m_mutex is held.
    send(ev::RadarSettingsMap, settings());
}

// One round of live values; reports and oscillograms every few rounds.
void SimRadar::sendInfo()
{
    std::vector<RadarSettingMsg> info;
    std::chrono::milliseconds period;
    {
        std::lock_guard lock(m_mutex);
        // The first round is 0, so reports and oscillograms go out on the very first round.
        unsigned const round = m_infoRound++;
        period = m_infoPeriod;
        // The ARPA and echo sources are weak; a missing one gives counts of zero.
        auto const arpa = m_arpa.lock();
        auto const echoes = m_echoes.lock();
        TargetList vessels;
        if (echoes)
            echoes->list(vessels, nullptr);
        for (auto radar = m_settings.constBegin(); radar != m_settings.constEnd(); ++radar) {
            int const id = radar.key();
            // Skips the global entry -1.
            if (id < 0)
                continue;
            int const type = radar->value(key(K::RadarHandlerType)).toInt();
            bool const rejected = radar->value(key(K::CHANNEL_REJECTED)).toBool();
            info.push_back({id, K::HW_ControlEstablished, !rejected});
            info.push_back({id, K::ARPA_DetectedSpotsNum, rejected ? 0 : int(vessels.size())});
            info.push_back({id, K::ARPA_TrackedTargetsNum, arpa ? int(arpa->size()) : 0});
            if (isOnwa(type))
                info.push_back({id, K::ONWA_Info_TuneIndicator, rejected ? 0 : int(200 + (round * 7 + unsigned(id)) % 40)});
            // Rounds 0, 5, 10 and so on add the reports and oscillograms.
            if (round % kReportRounds != 0)
                continue;
            info.push_back({id, K::VideoChannelDiagnosticReport, videoReport(round, rejected)});
            info.push_back({id, K::ControlChannelDiagnosticReport, controlReport(type, rejected)});
            // Each radar gets the same phase-0 line; an RPU also gets the four phases in one list.
            QList<quint8> const line = videoLine(round, 0);
            info.push_back({id, K::OscillogramData, QVariant::fromValue(line)});
            if (type == K::HandlerRPU1_3) {
                QList<quint8> lines;
                for (int phase = 0; phase < 4; ++phase)
                    lines += videoLine(round, phase);
                info.push_back({id, K::OscillogramDataRPU, QVariant::fromValue(lines)});
            }
        }
    }
    // The messages are sent after the lock is released, because send locks m_mutex.
    for (RadarSettingMsg const& message : info)
        send(ev::RadarInfo, message);
    // One revolution is recorded for each round, whichever radar the recording was started for.
    recordRevolution();
    // Without a scheduler, or with a period that is not positive, the rounds stop after this one.
    if (m_scheduler && period.count() > 0)
        m_scheduler->after(period, [this] { sendInfo(); });
}

void SimRadar::send(int eventId, std::any const& payload) const
{
    // The weak pointer is copied under the lock and used outside it; once the dispatcher is gone,
    // every message is dropped silently.
    std::weak_ptr<SimEventDispatcher> dispatcher;
    {
        std::lock_guard lock(m_mutex);
        dispatcher = m_dispatcher;
    }
    if (auto alive = dispatcher.lock()) {
        auto identity = velmora::event_dispatch::EventIdentity::empty();
        // The source tag is what lets onEvent skip this module's own events.
        identity.source = kSource;
        alive->send(eventId, payload, identity);
    }
}

} // namespace sim
