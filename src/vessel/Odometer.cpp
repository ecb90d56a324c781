/*
 * Counts the distance own ship sails. initialize reads the threshold from the ECS settings and
 * keeps it current, loads the saved trip and total distances from the JSON data file, then starts
 * a 30 s timer that drives calcDistance. Each tick, doCalcDistance measures the inverse geodesic
 * from the last counted position through the SDK manager. A step at least as long as the threshold
 * is added to both distances, which are then saved and announced through distanceChanged. A reset
 * first counts any pending step without the threshold, then zeroes one distance; resetting the
 * total also needs the privilege check to pass.
 */
#include "Odometer.h"

#include "OwnShip.h"
#include "core/CheckedSave.h"
#include "core/App.h"
#include "core/JsonFile.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <velmora/sdk/ISdk.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using namespace velmora::logger;

namespace velmora::ecs::vessel {

namespace {

// Timer period: one distance step is measured every 30 000 ms.
constexpr int kIntervalMs = 30000;
// Far more than the two distances take.
constexpr qint64 kMaxDataFileBytes = 64 << 10;

} // namespace

// The default check asks the GUI shell at call time, so it follows the current admin state; it is
// false while there is no app or GUI.
Odometer::Odometer(QObject* parent)
    : QObject(parent), m_hasPrivileges([] {
          App* app = App::GetInstance();
          return app && app->GetGui() && app->GetGui()->isAdminPrivilegesEnabled();
      })
{
}

bool Odometer::initialize(OwnShip* ownShip)
{
    // A null own ship still gets the stored distances read and announced, but initialize then
    // fails before the timer starts.
    settings::Settings* store = ownShip ? ownShip->settingsStore() : App::GetInstance()->GetSettings();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    settings::EcsSettings* ecs = store->ecsSettings();
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecs settings is nullptr";
        return false;
    }
    // The lambda below keeps m_threshold in step with later edits of this one setting.
    m_threshold = ecs->getSetting(settings::EcsSettings::ODOMETER_TRASHHOLD).toDouble();
    connect(ecs, &settings::EcsSettings::settingChanged, this,
            [this](settings::EcsSettings::E_EcsSettings key, QVariant const& value) {
                if (key == settings::EcsSettings::ODOMETER_TRASHHOLD)
                    m_threshold = value.toDouble();
            });

    // QDir::mkdir creates only the last level, so the seventh application path must already exist.
    QString const folder = QString::fromStdString(store->getAppPaths()[6]) + QDir::separator() + m_name;
    QDir const dir(folder);
    if (!dir.exists() && !QDir().mkdir(folder)) {
        ECS_LOG_ERROR(ERROR) << "failed to create data dir";
        return false;
    }
    m_dataFilePath = folder + QDir::separator() + m_name;
    // A file refused (named in the log) counts from zero, as a damaged one.
    if (QByteArray content; readRootFile(m_dataFilePath, kMaxDataFileBytes, content) != ReadFailure::Missing) {
        // Everything from the first NUL byte on is dropped before the bytes are read as Latin-1
        // and parsed.
        int const zero = content.indexOf('\0');
        if (zero >= 0)
            content.truncate(zero);
        QJsonObject const values =
            QJsonDocument::fromJson(QString::fromLatin1(content).toUtf8()).object();
        // A missing key reads as 0.
        m_tripDistance = values.value(QStringLiteral("Trip")).toDouble();
        m_totalDistance = values.value(QStringLiteral("Full")).toDouble();
        emit distanceChanged(m_tripDistance, m_totalDistance);
    }

    if (!ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    m_ownShip = ownShip;
    // The timer and its connection are made once; a repeated initialize only restarts it.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kIntervalMs);
        connect(m_timer, &QTimer::timeout, this, &Odometer::calcDistance);
    }
    m_timer->start();
    m_initialized = true;
    return true;
}

bool Odometer::doCalcDistance(bool useThreshold)
{
    if (!m_ownShip)
        return false;
    QGeoCoordinate const position = m_ownShip->position();
    // The first call only seeds the start point and counts nothing; if own ship has no fix yet,
    // the next call seeds again.
    if (!m_lastPosition.isValid()) {
        // Only latitude and longitude are kept, so the geodesic sees no altitude.
        m_lastPosition = QGeoCoordinate(position.latitude(), position.longitude());
        return false;
    }
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return false;
    }
    QGeoCoordinate const current(position.latitude(), position.longitude());
    if (!current.isValid()) {
        ECS_LOG_ERROR(ERROR) << "ownship coordinates is invalid";
        return false;
    }
    double distance = 0;
    double azimuthFrom = 0;
    double azimuthTo = 0;
    if (!sdk->inverseGeodesic(m_lastPosition, current, distance, azimuthFrom, azimuthTo)) {
        ECS_LOG_ERROR(ERROR) << "failed to calc inverseGC";
        return false;
    }
    // A step equal to the threshold counts. Example: threshold 0.1, step 0.04: nothing is added
    // and m_lastPosition stays, so slow movement piles up until a later step reaches 0.1.
    if (useThreshold && m_threshold > distance)
        return false;
    m_lastPosition = current;
    m_tripDistance += distance;
    m_totalDistance += distance;
    return true;
}

void Odometer::calcDistance()
{
    if (!m_initialized) {
        ECS_LOG_ERROR(ERROR) << "odometer is uninitialized";
        return;
    }
    if (!m_ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    // The file is written and the signal sent only when a step was counted.
    if (doCalcDistance(true)) {
        saveDistances();
        emit distanceChanged(m_tripDistance, m_totalDistance);
    }
}

// distance refers to m_tripDistance or m_totalDistance. The pending step is counted first, so the
// other distance keeps it and the next tick measures from now. Example: trip 5, pending 0.03:
// total gains 0.03, trip becomes 0.
bool Odometer::resetDistance(double& distance)
{
    if (!m_initialized) {
        ECS_LOG_ERROR(ERROR) << "odometer is uninitialized";
        return false;
    }
    doCalcDistance(false);
    distance = 0;
    saveDistances();
    emit distanceChanged(m_tripDistance, m_totalDistance);
    return true;
}

bool Odometer::resetTripDistance()
{
    return resetDistance(m_tripDistance);
}

bool Odometer::resetTotalDistance()
{
    // Refused when no check is set, or when the check returns false.
    if (!m_hasPrivileges || !m_hasPrivileges()) {
        ECS_LOG_ERROR(ERROR) << "total distance reset refused without service privileges";
        return false;
    }
    return resetDistance(m_totalDistance);
}

void Odometer::saveDistances() const
{
    // Written beside the old file and swapped in, so a crash never loses the totals.
    QJsonObject const values{{QStringLiteral("Trip"), m_tripDistance}, {QStringLiteral("Full"), m_totalDistance}};
    SaveError error;
    if (saveFileChecked(m_dataFilePath, QJsonDocument(values).toJson(QJsonDocument::Indented), &error))
        return;
    // error.opened tells a failed write apart from a file that could not be created.
    if (error.opened)
        ECS_LOG_ERROR(ERROR) << "failed to write data file: " << error.reason;
    else
        ECS_LOG_ERROR(ERROR) << "failed to create data file";
}

} // namespace velmora::ecs::vessel
