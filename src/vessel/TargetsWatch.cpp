// The target watch of Targets: the worker thread "Targets proc", the selection upkeep, the
// lost-target alerts of aids to navigation and AIS-SARTs, and the capacity alerts.

#include "Targets.h"

#include "core/App.h"
#include "core/Log.h"
#include "RadioStationTargets.h"
#include "settings/Settings.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/sdk/ISdk.h>

#include <QCoreApplication>

#include <pthread.h>

#include <chrono>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::vessel {

namespace {
using Settings = settings::TargetsSettings;

// Longest wait of the worker between two watch cycles; a notification of m_wakeUp starts a cycle
// sooner.
constexpr std::chrono::seconds kCyclePeriod{2};
// Id bits that sort a target into a capacity count: the ASM bit wins over the synthetic one, and
// an id with neither bit but with the top bit set is counted nowhere.
constexpr unsigned long kAsmBit = 1UL << 62;
constexpr unsigned long kSyntheticBit = 1UL << 61;
constexpr unsigned long kNoCountBit = 1UL << 63;

enum TargetAttribute { DistanceNm = 52046, Lost = 52060, Mmsi = 52100, StationKind = 52101 };
enum StationKinds { Sart = 6, AtonFirst = 7, AtonLast = 8 };

constexpr std::int32_t kLostAlertId = 3052;
constexpr std::int32_t kExceededAlertId = 3042;
constexpr std::int32_t kNearlyExceededAlertId = 3043;

// Translates in the given context as a wide string; the text is fixed at the call, so a Processor
// keeps the language it was built in.
std::wstring translated(char const* context, char const* text)
{
    return QCoreApplication::translate(context, text).toStdWString();
}

// Names a capacity key by the prefix and the setting's number, e.g. "ais100_" followed by the
// key's value, so each processor gets its own pair of keys; the ASCII prefix is widened byte by
// byte.
std::shared_ptr<bam::IAlertKey> capacityKey(bam::IAlertsManager& alerts, char const* prefix, int settingKey,
                                            std::int32_t id)
{
    return alerts.createAlertKey(L"", std::wstring(prefix, prefix + std::char_traits<char>::length(prefix))
                                          + std::to_wstring(settingKey),
                                 id);
}
} // namespace

// Looks the setting up in the copied values by the enum key's name, so every read in one cycle
// sees the values as they were when the snapshot was taken.
QVariant Targets::SettingsSnapshot::value(E_TargetsSettings key) const
{
    static QMetaEnum const keys = QMetaEnum::fromType<E_TargetsSettings>();
    return m_values.value(QString::fromLatin1(keys.valueToKey(key)));
}

Targets::TargetCapacityAlerts::Processor::Processor(E_TargetsSettings key, char const* exceeded,
                                                    char const* nearlyExceeded)
    : settingKey(key), exceededText(QString::fromLatin1(exceeded).toStdWString()),
      exceededTextTranslated(translated("QObject", exceeded)),
      nearlyExceededText(QString::fromLatin1(nearlyExceeded).toStdWString()),
      nearlyExceededTextTranslated(translated("QObject", nearlyExceeded))
{
}

void Targets::TargetCapacityAlerts::Processor::process(std::shared_ptr<bam::IAlertsManager> const& alerts,
                                                        SettingsSnapshot const* settings)
{
    // The keys are made on the first call that has an alert manager and are reused after that.
    if (!alerts || !settings)
        return;
    // The limit is read as an int and widened through int64 so that it compares against the
    // unsigned count; a limit of 0 makes every count, even 0, reach it.
    auto const limit = static_cast<std::uint64_t>(static_cast<std::int64_t>(settings->value(settingKey).toInt()));
    if (!exceededKey)
        exceededKey = capacityKey(*alerts, "ais100_", settingKey, kExceededAlertId);
    if (!nearlyExceededKey)
        nearlyExceededKey = capacityKey(*alerts, "ais95_", settingKey, kNearlyExceededAlertId);
    // At or above the limit only the 100% alert stands: the 95% alert is ended, so the two never
    // show together.
    if (count >= limit) {
        alerts->raise(exceededKey, 1, 0, L"Targets limit", exceededText, exceededTextTranslated);
        exceeded.raised();
        nearlyExceeded.end(*alerts, nearlyExceededKey);
        return;
    }
    // Below the limit the 100% alert ends, and the 95% band starts at the truncated 95% of the
    // limit: a limit of 1000 gives 950, so counts from 950 to 999 raise it.
    exceeded.end(*alerts, exceededKey);
    auto const threshold = static_cast<std::uint64_t>(static_cast<double>(limit) * 0.95);
    if (count >= threshold) {
        alerts->raise(nearlyExceededKey, 0, 0, L"Targets limit", nearlyExceededText, nearlyExceededTextTranslated);
        nearlyExceeded.raised();
    } else {
        nearlyExceeded.end(*alerts, nearlyExceededKey);
    }
}

// Gives each counted kind one processor, tied to its own capacity setting; the texts are marked in
// the QObject context that Processor translates them in.
Targets::TargetCapacityAlerts::TargetCapacityAlerts()
{
    processors[Ais] = std::make_shared<Processor>(Settings::AIS_MAX_CAPACITY_AIS,
                                                  QT_TRANSLATE_NOOP("QObject", "AIS targets capacity has been exceeded - 100%"),
                                                  QT_TRANSLATE_NOOP("QObject", "AIS targets capacity is about to be exceeded - 95%"));
    processors[AisSynthetic] = std::make_shared<Processor>(
        Settings::AIS_MAX_CAPACITY_AIS_SYNTH,
        QT_TRANSLATE_NOOP("QObject", "AIS synth targets capacity has been exceeded - 100%"),
        QT_TRANSLATE_NOOP("QObject", "AIS synth targets capacity is about to be exceeded - 95%"));
    processors[Asm] = std::make_shared<Processor>(Settings::AIS_MAX_CAPACITY_ASM,
                                                  QT_TRANSLATE_NOOP("QObject", "AIS ASM capacity has been exceeded - 100%"),
                                                  QT_TRANSLATE_NOOP("QObject", "AIS ASM capacity is about to be exceeded - 95%"));
}

void Targets::asyncProcessTargets()
{
    pthread_setname_np(pthread_self(), "Targets proc");
    // Each cycle waits up to kCyclePeriod or until woken, then runs with m_workerMutex held.
    // m_running is checked again after the wait, so a wake-up at shutdown leaves without another
    // cycle; an early wake-up only runs a cycle sooner.
    while (m_running) {
        std::unique_lock lock(m_workerMutex);
        m_wakeUp.wait_until(lock, std::chrono::steady_clock::now() + kCyclePeriod);
        if (!m_running)
            return;
        processTargetsLocked();
    }
}

// Runs one cycle on the caller's thread under the worker's mutex, so it never overlaps the
// worker's own cycle.
void Targets::watchCycle()
{
    std::lock_guard lock(m_workerMutex);
    processTargetsLocked();
}

void Targets::processTargetsLocked()
{
    // A cycle does nothing without an alert manager, an AIS manager or the targets settings; the
    // two settings cases are logged.
    std::shared_ptr<bam::IAlertsManager> const alerts = m_app ? m_app->getAlertsManager() : nullptr;
    if (!alerts)
        return;
    std::shared_ptr<ISdkManager> sdk;
    IAisManager* ais = aisManager(sdk);
    if (!ais)
        return;
    settings::Settings* store = settingsStore();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::TargetsSettings* targetsSettings = store->targetsSettings();
    if (!targetsSettings) {
        ECS_LOG_ERROR(ERROR) << "targetsSettings is nullptr";
        return;
    }
    SettingsSnapshot const settings(targetsSettings->values());

    // The selection and the alerts of vanished targets are tended before the list is read, so they
    // run even when getTargets fails.
    keepSelectionValid();
    removeAlertsOfGoneTargets(alerts);

    TargetList targets;
    if (!ais->getTargets(targets, nullptr)) {
        ECS_LOG_ERROR(ERROR) << "failed to get targets";
        return;
    }
    auto& processors = m_capacityAlerts.processors;
    // Counts restart from zero each cycle and are rebuilt from the full list; a target whose id
    // can't be read is counted nowhere but is still checked for loss.
    for (auto& [type, processor] : processors)
        processor->count = 0;
    for (std::shared_ptr<ITarget> const& target : targets) {
        unsigned long id = 0;
        if (target->getId(id)) {
            if (id & kAsmBit)
                ++processors[TargetCapacityAlerts::Asm]->count;
            else if (id & kSyntheticBit)
                ++processors[TargetCapacityAlerts::AisSynthetic]->count;
            else if (!(id & kNoCountBit))
                ++processors[TargetCapacityAlerts::Ais]->count;
        }
        checkLostTarget(*target, settings, alerts);
    }
    for (auto& [type, processor] : processors)
        processor->process(alerts, &settings);
}

void Targets::keepSelectionValid()
{
    // The selection is dropped when its id can't be read or when its owner no longer holds that
    // id: type 0 is looked up in the AIS manager, 1 in the ARPA manager and 2 in the radio-station
    // handler.
    std::shared_ptr<ITarget> const selected = getSelectedTarget();
    if (!selected)
        return;
    unsigned long id = 0;
    if (!selected->getId(id)) {
        dropSelectionIf(selected);
        return;
    }
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    std::shared_ptr<ITarget> found;
    bool exists = false;
    switch (selected->getType()) {
    case 0:
        exists = sdk && sdk->getAisManager() && sdk->getAisManager()->getTarget(id, found);
        break;
    case 1:
        if (IArpaManager* arpa = sdk ? sdk->getArpaManager() : nullptr)
            exists = arpa->getTarget(id, found);
        else
            ECS_LOG_ERROR(ERROR) << "arpa_sdk is nullptr";
        break;
    case 2:
        if (RadioStationTargets* handler = radioStation())
            exists = handler->getTarget(id, found);
        else
            ECS_LOG_ERROR(ERROR) << "usw is nullptr";
        break;
    default:
        break;
    }
    // exists stays false for a missing ARPA manager or handler (which is logged) and for any other
    // type, so in those cases the selection is dropped too.
    if (!exists)
        dropSelectionIf(selected);
}

void Targets::removeAlertsOfGoneTargets(std::shared_ptr<bam::IAlertsManager> const& alerts)
{
    // Lost-target alerts are keyed by MMSI. An alert whose MMSI the AIS manager no longer knows is
    // removed and forgotten, and without an AIS manager every one of them goes.
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    IAisManager* ais = sdk ? sdk->getAisManager() : nullptr;
    for (auto entry = lostTargetAlerts.begin(); entry != lostTargetAlerts.end();) {
        std::shared_ptr<ITarget> found;
        // The stored int passes through int64, so a non-negative MMSI becomes the same unsigned
        // id.
        auto const id = static_cast<unsigned long>(static_cast<std::int64_t>(entry->first));
        if (ais && ais->getTarget(id, found)) {
            ++entry;
            continue;
        }
        alerts->remove(entry->second);
        entry = lostTargetAlerts.erase(entry);
    }
}

void Targets::checkLostTarget(ITarget const& target, SettingsSnapshot const& settings,
                              std::shared_ptr<bam::IAlertsManager> const& alerts)
{
    QVariant value;
    // At most one alert per MMSI, and only for a target flagged lost whose station kind is a SART
    // or lies in the AtoN range, with an MMSI to name it.
    if (!target.getAttributeValue(Lost, value) || !value.toBool())
        return;
    if (!target.getAttributeValue(StationKind, value))
        return;
    int const kind = value.toInt();
    if (kind != Sart && (kind < AtonFirst || kind > AtonLast))
        return;
    if (!target.getAttributeValue(Mmsi, value))
        return;
    int const mmsi = value.toInt();
    // An MMSI already alerted is skipped until removeAlertsOfGoneTargets drops it along with its
    // target.
    if (lostTargetAlerts.count(mmsi))
        return;
    // SART and AtoN targets each have their own enabling switch but share one distance limit.
    Settings::E_TargetsSettings const enabledKey = kind == Sart ? Settings::AIS_SART_ALERT : Settings::AIS_ATON_ALERT;
    if (!settings.value(enabledKey).toBool())
        return;
    double const limit = settings.value(Settings::AIS_ATON_SART_ALERT_DISTANCE).toDouble();
    if (!target.getAttributeValue(DistanceNm, value))
        return;
    double const distance = value.toDouble();
    // A distance equal to the limit still raises; a target without a distance never does.
    if (distance > limit)
        return;
    std::wstring const number = std::to_wstring(mmsi);
    // MMSI 123456789 gives the key "Lost123456789" and the message "Lost target 123456789", with
    // the description translated in the Targets context; storing the key marks the MMSI as
    // alerted.
    std::shared_ptr<bam::IAlertKey> key = alerts->createAlertKey(L"", L"Lost" + number, kLostAlertId);
    alerts->raise(key, 1, 1, L"Lost target", L"Lost target " + number,
                  translated("Targets", "Lost target") + L" " + number);
    lostTargetAlerts[mmsi] = std::move(key);
}

} // namespace velmora::ecs::vessel
