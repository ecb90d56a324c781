/*
 * Wraps the chart engine's own ship, number 0 of the SDK's own-ship manager, held weakly so most
 * methods return quietly once it is gone. Navigation values are engine attributes read and written
 * by numeric code; writers emit their change signal only when the engine accepts the value. Vessel
 * and barge settings become the CCRP outline, the draught, and the safety depth and height. Each
 * fix is shifted by the antenna offsets, breaks the past track after a jump, and drives the
 * anchor-watch alerts; datum records drive a datum alert. initialize must come first: it binds the
 * engine own ship, pushes settings, restores the last position, arms a 5 s anchor-watch restore
 * and starts the owned Odometer.
 */
#include "OwnShip.h"

#include "Odometer.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "settings/CommonData.h"
#include "settings/Settings.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

using namespace velmora::logger;

namespace velmora::ecs::vessel {

using VS = settings::VesselSettings;

// Settings that shape the horizontal outline. BARGE_IS_EXIST is in both lists, so toggling the
// barge recomputes both the outline and the vertical dimensions.
std::vector<VS::E_VesselSettings> const kHorizontalDimensionSettings{
    VS::VESSEL_CCRP_A, VS::VESSEL_CCRP_B, VS::VESSEL_CCRP_C, VS::VESSEL_CCRP_D,
    VS::BARGE_IS_EXIST, VS::BARGE_LENGTH, VS::BARGE_WIDTH};

std::vector<VS::E_VesselSettings> const kVerticalDimensionSettings{
    VS::VESSEL_HEIGHT_MAX,     VS::VESSEL_DRAUGHT_CURRENT, VS::VESSEL_DRAUGHT_MAX,
    VS::VESSEL_CLEARENCE,      VS::VESSEL_DRAUGHT_DESIGNED_WATERLINE,
    VS::BARGE_IS_EXIST,        VS::BARGE_HEIGHT_MAX,       VS::BARGE_DRAUGHT_CURRENT,
    VS::BARGE_DRAUGHT_MAX,     VS::BARGE_CLEARENCE,        VS::BARGE_DRAUGHT_DESIGNED_WATERLINE};

namespace {

// Returned by engineValue whenever a value cannot be read.
double const kNaN = std::numeric_limits<double>::quiet_NaN();
// The offsets held while no fix offset is known; set by the constructor and by setNoPosition.
float const kNoOffset = 99999.0f;
double const kNoHdop = 99999.0;

// Own-ship attribute codes of the chart engine.
enum Code : int {
    kCog = 52002,
    kCtw = 52003,
    kHdg = 52004,
    kSog = 52006,
    kStw = 52007,
    kRot = 52010,
    kCcrpA = 52030,
    kCcrpB = 52031,
    kCcrpC = 52032,
    kCcrpD = 52033,
    kSafetyHeight = 52034,
    kSafetyDepth = 52035,
    kDraught = 52036,
};

// Vessel settings handed to the engine as they are.
struct MappedSetting {
    VS::E_VesselSettings key;
    int code;
};
// onVesselSettingsChanged checks this table first and returns, so these keys never reach the
// dimension updates.
MappedSetting const kAttributeMap[] = {
    {VS::TURN_RADIUS, 52038},    {VS::ECONOMIC_SPEED, 52039}, {VS::DEVIATION_STBD, 52051},
    {VS::DEVIATION_PORT, 52052}, {VS::MAX_DRIFT_ANGLE, 52450},
};

// Scene properties of the anchor watch.
constexpr auto kAnchorWatchOn = static_cast<PortrayalParameterScene>(1041);
constexpr auto kAnchorRadius = static_cast<PortrayalParameterScene>(1042);
constexpr auto kAnchorLongitude = static_cast<PortrayalParameterScene>(1043);
constexpr auto kAnchorLatitude = static_cast<PortrayalParameterScene>(1044);
constexpr auto kAnchorWatchStart = static_cast<PortrayalParameterScene>(1061);

// Alert identifiers handed to createAlertKey for the datum and anchor-watch keys.
constexpr int kDatumAlertId = 3005;
constexpr int kAnchorAlertId = 3032;
constexpr int kAnchorEscalationAlertId = 3031;
// 120 000 ms: the anchor alert escalates to the second key after two minutes.
constexpr std::int64_t kAnchorEscalationMs = 120000;
// The anchor watch is restored 5 s after initialize.
constexpr int kAnchorRestoreDelayMs = 5000;

// Flat conversions from metres to degrees, used by calcCoordOffset.
constexpr double kMetresPerDegreeLatitude = 111134.861111;
constexpr double kMetresPerDegreeLongitude = 111321.377778;
constexpr double kPi = 3.141592653589793;
constexpr double kKnotsToMetresPerSecond = 0.514444;
// run = knots × 3 s × 0.514444; for example 10 kn gives about 15.43 m.
constexpr double kZoneLookAheadSeconds = 3.0;

// Equal when |a − b| × 10^12 ≤ min(|a|, |b|); a NaN is never equal.
bool fuzzyEqual(double a, double b)
{
    // With either value zero, only an exact match is equal: 0 and 1e-20 differ.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool contains(std::vector<VS::E_VesselSettings> const& keys, int key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The barge side takes part in the outline: a change of side alone recomputes it.
bool shapesOutline(int key)
{
    return contains(kHorizontalDimensionSettings, key) || key == VS::BARGE_POSITION;
}

// A whole number of metres toward zero; an offset that is not a finite number shifts nothing.
int wholeMetres(double metres)
{
    // 2.9 gives 2 and −2.9 gives −2; a magnitude beyond INT_MAX gives 0.
    if (!std::isfinite(metres) || std::abs(metres) > INT_MAX)
        return 0;
    return static_cast<int>(metres);
}

bool hasHeading(double heading)
{
    // 360 counts as a heading, 361 does not.
    return !std::isnan(heading) && heading <= 360.0;
}

} // namespace

// The odometer is a QObject child. The metatypes are registered so these types can travel through
// queued connections.
OwnShip::OwnShip(QObject* parent)
    : QObject(parent), m_offsetX(kNoOffset), m_offsetY(kNoOffset), m_hdop(kNoHdop),
      m_odometer(new Odometer(this)), m_sceneAccess(settings::ChartSceneUpdater::appSceneAccess())
{
    qRegisterMetaType<std::shared_ptr<sensors::GnssDatumData>>();
    qRegisterMetaType<sensors::GnssModeIndicator>();
}

OwnShip::~OwnShip()
{
    // The restore timer has no parent, so it is deleted here; once restoreAnchorWatch has cleared
    // the pointer this deletes nothing.
    delete m_anchorRestoreTimer;
}

settings::Settings* OwnShip::settingsStore() const
{
    // An explicitly set store wins over the application's.
    if (m_settings)
        return m_settings;
    App* app = App::GetInstance();
    return app ? app->GetSettings() : nullptr;
}

// sdk is filled for the caller, whose reference keeps the SDK manager held while the raw manager
// pointer is in use.
IOwnshipManager* OwnShip::ownshipManager(std::shared_ptr<ISdkManager>& sdk) const
{
    App* app = App::GetInstance();
    sdk = app ? app->getSDKManager() : nullptr;
    if (!sdk)
        return nullptr;
    IOwnshipManager* manager = sdk->ownshipManager();
    if (!manager)
        ECS_LOG_ERROR(ERROR) << "ownShipManager is nullptr";
    return manager;
}

void OwnShip::initialize()
{
    std::shared_ptr<ISdkManager> sdk;
    IOwnshipManager* manager = ownshipManager(sdk);
    if (!manager)
        return;
    m_ownship = manager->getOwnship(0);
    if (!m_ownship.lock()) {
        ECS_LOG_ERROR(ERROR) << "sdk ownship is nullptr";
        return;
    }
    settings::Settings* store = settingsStore();
    // Settings are pushed before the last position is restored, so the outline is set when the
    // first position shows.
    if (store && store->vesselSettings())
        pushVesselSettings(store->vesselSettings());
    restoreLastPosition();

    // Any earlier timer is deleted, so a repeated initialize leaves a single pending restore.
    delete m_anchorRestoreTimer;
    m_anchorRestoreTimer = new QTimer;
    m_anchorRestoreTimer->setInterval(kAnchorRestoreDelayMs);
    connect(m_anchorRestoreTimer, &QTimer::timeout, this, &OwnShip::restoreAnchorWatch);
    m_anchorRestoreTimer->start();

    m_odometer->initialize(this);
}

void OwnShip::restoreLastPosition()
{
    settings::Settings* store = settingsStore();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings are nullptr";
        return;
    }
    settings::CommonData* common = store->commonData();
    if (!common) {
        ECS_LOG_ERROR(ERROR) << "commonData is nullptr";
        return;
    }
    // The ok flags matter because a non-number converts to 0, and 0°, 0° is a valid coordinate.
    bool latOk = false;
    bool lonOk = false;
    double const lat = common->getCommonData(settings::CommonData::VESSEL_LAST_LAT).toDouble(&latOk);
    double const lon = common->getCommonData(settings::CommonData::VESSEL_LAST_LON).toDouble(&lonOk);
    QGeoCoordinate const last(lat, lon);
    // A damaged or missing record must never show as a fix.
    if (!latOk || !lonOk || !last.isValid()) {
        ECS_LOG(WARNING) << "no valid last position to restore";
        return;
    }
    if (auto ownship = m_ownship.lock())
        ownship->setPosition(last);
    // Emitted even when the engine own ship has expired and nothing was set.
    emit positionChanged(lat, lon);
}

double OwnShip::engineValue(int code) const
{
    auto ownship = m_ownship.lock();
    if (!ownship)
        return kNaN;
    QVariant value;
    // NaN also when the engine refuses the code or the value is not numeric.
    if (!ownship->getAttribute(static_cast<VesselAttributeCode>(code), value) || !value.canConvert<double>())
        return kNaN;
    return value.value<double>();
}

bool OwnShip::writeEngineValue(int code, double value)
{
    auto ownship = m_ownship.lock();
    return ownship && ownship->setAttribute(static_cast<VesselAttributeCode>(code), QVariant(value));
}

double OwnShip::cog() const { return engineValue(kCog); }
double OwnShip::ctw() const { return engineValue(kCtw); }
double OwnShip::hdg() const { return engineValue(kHdg); }
double OwnShip::sog() const { return engineValue(kSog); }
double OwnShip::stw() const { return engineValue(kStw); }
double OwnShip::rot() const { return engineValue(kRot); }
double OwnShip::ccrpA() const { return engineValue(kCcrpA); }
double OwnShip::ccrpB() const { return engineValue(kCcrpB); }
double OwnShip::ccrpC() const { return engineValue(kCcrpC); }
double OwnShip::ccrpD() const { return engineValue(kCcrpD); }
double OwnShip::safetyHeight() const { return engineValue(kSafetyHeight); }
double OwnShip::safetyDepth() const { return engineValue(kSafetyDepth); }

// changed is a signal member pointer, emitted with the written value only after the engine accepts
// the write.
void OwnShip::writeAndAnnounce(int code, double value, void (OwnShip::*changed)(double))
{
    if (writeEngineValue(code, value))
        emit (this->*changed)(value);
}

void OwnShip::setCog(double cog) { writeAndAnnounce(kCog, cog, &OwnShip::cogChanged); }
void OwnShip::setSog(double sog) { writeAndAnnounce(kSog, sog, &OwnShip::sogChanged); }
void OwnShip::setRot(double rot) { writeAndAnnounce(kRot, rot, &OwnShip::rotChanged); }
void OwnShip::setCtw(double ctw) { writeAndAnnounce(kCtw, ctw, &OwnShip::ctwChanged); }

void OwnShip::setStw(double stw, double delta)
{
    if (!writeEngineValue(kStw, stw))
        return;
    // The delta is stored only after the engine accepts the value.
    m_deltaStw = delta;
    emit stwChanged(stw);
}

void OwnShip::setHdg(double hdg, double delta)
{
    if (!writeEngineValue(kHdg, hdg))
        return;
    m_deltaHeading = delta;
    emit hdgChanged(hdg);
}

// Moves lat and lon by (−a, −b) metres turned by the heading. Example: a = 10, b = 0, heading 0
// gives atan2(0, −10) = 180°, so deltaLat = −10 / 111134.86 ≈ −0.00009° (10 m south); at heading
// 90 the bearing is 270°, 10 m west. A heading above 360 returns at once; a NaN heading fails the
// abs test and adds nothing.
void OwnShip::calcCoordOffset(double& lat, double& lon, int a, int b) const
{
    double const heading = hdg();
    if (heading > 360.0)
        return;
    double const x = -a;
    double const y = -b;
    double const d = std::sqrt(x * x + y * y);
    double deltaLat = 0;
    double deltaLon = 0;
    if (d > 0 && std::abs(heading) <= 360.0) {
        double const bearing = (std::atan2(y, x) * 180.0 / kPi + heading) * kPi / 180.0;
        deltaLat = d * std::cos(bearing) / kMetresPerDegreeLatitude;
        deltaLon = d * std::sin(bearing) / kMetresPerDegreeLongitude / std::cos(lat * kPi / 180.0);
    }
    lat += deltaLat;
    lon += deltaLon;
}

void OwnShip::SetPosition(double lat, double lon, float offsetX, float offsetY, double deltaLat, double deltaLon)
{
    auto ownship = m_ownship.lock();
    if (!ownship)
        return;
    // The float offsets are truncated to whole metres before shifting.
    calcCoordOffset(lat, lon, wholeMetres(offsetX), wholeMetres(offsetY));
    QGeoCoordinate const fix(lat, lon);
    // Runs before setPosition, so a gap can be put in ahead of the new fix.
    followPastTrack(*ownship, fix);
    ownship->setPosition(fix);
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_deltaLat = deltaLat;
    m_deltaLon = deltaLon;
    // Checked after the new position is set, so the circle test sees this fix.
    processAnchorWatch();
    emit positionChanged(lat, lon);
}

void OwnShip::followPastTrack(IOwnship& ownship, QGeoCoordinate const& fix)
{
    if (!fix.isValid())
        return;
    // m_lastFix takes the new fix and the previous one is returned.
    QGeoCoordinate const last = std::exchange(m_lastFix, fix);
    // The position restored at start, or none, was no fix of this run.
    if (!last.isValid()) {
        ownship.resetPastTrack();
        return;
    }
    double width = kNaN;
    double length = kNaN;
    // Without zone terms (no heading and no COG, or no SOG and no STW) no jump is checked.
    if (!getManeurZoneWidth(0, width) || !getManeurZoneLength(0, length))
        return;
    // The engine ends a past-track segment where own ship had no position.
    if (last.distanceTo(fix) > std::max(width, length))
        ownship.setPosition(QGeoCoordinate());
}

void OwnShip::setNoPosition()
{
    auto ownship = m_ownship.lock();
    if (!ownship)
        return;
    // m_lastFix is kept, so the next fix is compared with the last real one.
    ownship->setPosition(QGeoCoordinate());
    m_offsetX = kNoOffset;
    m_offsetY = kNoOffset;
    emit positionChanged(kNaN, kNaN);
}

QGeoCoordinate OwnShip::position() const
{
    QGeoCoordinate position;
    if (auto ownship = m_ownship.lock())
        ownship->getPosition(position);
    return position;
}

void OwnShip::setRMS(double rms)
{
    // A NaN never compares equal, so NaN is stored and announced on every call.
    if (fuzzyEqual(m_rms, rms))
        return;
    m_rms = rms;
    emit rmsChanged(rms);
}

void OwnShip::setGnssModeIndicator(sensors::GnssModeIndicator indicator)
{
    if (m_gnssModeIndicator == indicator)
        return;
    m_gnssModeIndicator = indicator;
    emit gnssModeIndicatorChanged(indicator);
}

void OwnShip::setCompassModeIndicator(sensors::GnssModeIndicator const& indicator)
{
    if (m_compassModeIndicator == indicator)
        return;
    m_compassModeIndicator = indicator;
    emit compassModeIndicatorChanged(indicator);
}

void OwnShip::setIsHdgMagnetic(bool isHdgMagnetic)
{
    if (m_isHdgMagnetic == isHdgMagnetic)
        return;
    m_isHdgMagnetic = isHdgMagnetic;
    emit isHdgMagneticChanged(isHdgMagnetic);
}

void OwnShip::setTalker(QString const& talker)
{
    if (m_talker == talker)
        return;
    m_talker = talker;
    emit talkerChanged(talker);
}

void OwnShip::setDatumData(std::shared_ptr<sensors::GnssDatumData> record, std::string const& talker)
{
    // Pointers are compared: a new record with the same contents is still checked and announced.
    if (record == m_datum)
        return;
    m_datum = std::move(record);
    m_datumTalker = talker;
    checkDatums();
    emit gnssDataChanged(m_datum);
}

void OwnShip::checkDatums()
{
    App* app = App::GetInstance();
    std::shared_ptr<bam::IAlertsManager> const alerts = app ? app->getAlertsManager() : nullptr;
    if (!alerts)
        return;
    // The key is created once and reused for every raise and end.
    if (!m_datumAlertKey)
        m_datumAlertKey = alerts->createAlertKey(L"", L"Different geodetic datum", kDatumAlertId);
    // No record, code 0 or INT_MAX ends the alert and reports the datum as matching with
    // datumChanged(true).
    if (!m_datum || m_datum->localDatum == INT_MAX || m_datum->localDatum == 0) {
        m_datumAlert.end(*alerts, m_datumAlertKey);
        emit datumChanged(true);
        return;
    }
    // A non-empty talker becomes "talker " and gets another space before each text.
    std::wstring const prefix = m_datumTalker.empty() ? std::wstring()
                                                      : QString::fromStdString(m_datumTalker).toStdWString() + L" ";
    alerts->raise(m_datumAlertKey, 1, 0, L"Invaild datum", prefix + L" " + L"different geodetic datum",
                  prefix + L" " + tr("Datum deviation").toStdWString());
    m_datumAlert.raised();
    emit datumChanged(false);
}

QString OwnShip::datumName() const
{
    if (!m_datum)
        return {};
    // Codes 0 to 5 have names; any other code gives an empty string.
    switch (m_datum->localDatum) {
    case 0: return QStringLiteral("WGS-84");
    case 1: return QStringLiteral("WGS-72");
    case 2: return QStringLiteral("SGS-85");
    case 3: return tr("PZ-90");
    case 4: return tr("User.");
    case 5: return tr("SK-42");
    default: return {};
    }
}

void OwnShip::resetPastTrack()
{
    auto ownship = m_ownship.lock();
    if (!ownship)
        return;
    ownship->resetPastTrack();
    std::shared_ptr<ISdkManager> sdk;
    IOwnshipManager* manager = ownshipManager(sdk);
    if (!manager)
        return;
    // Own ship number 1 is reset too; if it is missing the error is logged after number 0 was
    // already reset.
    auto second = manager->getOwnship(1).lock();
    if (!second) {
        ECS_LOG_ERROR(ERROR) << "sdk second ownship is nullptr";
        return;
    }
    second->resetPastTrack();
}

bool OwnShip::resetTripDistance()
{
    if (!m_odometer) {
        ECS_LOG_ERROR(ERROR) << "odometer is nullptr";
        return false;
    }
    return m_odometer->resetTripDistance();
}

bool OwnShip::resetTotalDistance()
{
    if (!m_odometer) {
        ECS_LOG_ERROR(ERROR) << "odometer is nullptr";
        return false;
    }
    return m_odometer->resetTotalDistance();
}

void OwnShip::pushVesselSettings(settings::VesselSettings* vessel)
{
    // Dimension keys are skipped here and computed once each below; every other key goes through
    // onVesselSettingsChanged one by one.
    for (int key = 0; key < VS::LENGTH; ++key) {
        if (!shapesOutline(key) && !contains(kVerticalDimensionSettings, key))
            onVesselSettingsChanged(key, vessel->getSetting(static_cast<VS::E_VesselSettings>(key)));
    }
    updateVesselDimensions();
    updateVesselVerticalDimensions();
    connect(vessel, &VS::settingChanged, this,
            [this](VS::E_VesselSettings key, QVariant const& value) { onVesselSettingsChanged(key, value); });
}

void OwnShip::onVesselSettingsChanged(int setting, QVariant value)
{
    auto const mapped = std::find_if(std::begin(kAttributeMap), std::end(kAttributeMap),
                                     [setting](MappedSetting const& entry) { return entry.key == setting; });
    // A table key is forwarded as it is and touches no dimension.
    if (mapped != std::end(kAttributeMap)) {
        auto ownship = m_ownship.lock();
        if (!ownship || !ownship->setAttribute(static_cast<VesselAttributeCode>(mapped->code), value))
            ECS_LOG_ERROR(ERROR) << "failed to set ownship attribute:" << setting;
        return;
    }
    // A key may trigger both updates, as BARGE_IS_EXIST does.
    if (shapesOutline(setting))
        updateVesselDimensions();
    if (contains(kVerticalDimensionSettings, setting))
        updateVesselVerticalDimensions();
}

void OwnShip::updateVesselDimensions()
{
    auto ownship = m_ownship.lock();
    settings::Settings* store = settingsStore();
    VS* vessel = store ? store->vesselSettings() : nullptr;
    if (!ownship || !vessel)
        return;
    auto const number = [vessel](VS::E_VesselSettings key) { return vessel->getSetting(key).toDouble(); };
    double a = number(VS::VESSEL_CCRP_A);
    double b = number(VS::VESSEL_CCRP_B);
    double c = number(VS::VESSEL_CCRP_C);
    double d = number(VS::VESSEL_CCRP_D);
    if (vessel->getSetting(VS::BARGE_IS_EXIST).toBool()) {
        double const length = number(VS::BARGE_LENGTH);
        double const width = number(VS::BARGE_WIDTH);
        // Alongside, the outline grows to the barge's length equally fore and aft; ahead or
        // astern, to its width equally to both sides.
        auto const lengthen = [&a, &b, length] {
            // Growth keeps the centre offset. Example: a = 30, b = 10, length 60: middle 20, a
            // becomes 40 and b 20, so a + b = 60 and a − b stays 20. A barge no longer than a + b
            // changes nothing.
            if (length > a + b) {
                double const middle = (a + b) / 2;
                double const newA = a + length / 2 - middle;
                b = length / 2 + b - middle;
                a = newA;
            }
        };
        auto const widen = [&c, &d, width] {
            if (width > c + d) {
                double const middle = (c + d) / 2;
                double const newC = c + width / 2 - middle;
                d = width / 2 + d - middle;
                c = newC;
            }
        };
        // Positions 0 and 1 add the barge width to c or d; 2 and 3 add its length to a or b; any
        // other value leaves the ship's own outline.
        switch (vessel->getSetting(VS::BARGE_POSITION).toInt()) {
        case 0: lengthen(); c += width; break;
        case 1: lengthen(); d += width; break;
        case 2: widen(); a += length; break;
        case 3: widen(); b += length; break;
        default: break;
        }
    }
    // setAttribute results are not checked; dimensionsChanged is sent either way.
    for (auto const& [code, value] : {std::pair{kCcrpA, a}, {kCcrpB, b}, {kCcrpC, c}, {kCcrpD, d}})
        ownship->setAttribute(static_cast<VesselAttributeCode>(code), QVariant(value));
    emit dimensionsChanged();
}

void OwnShip::updateVesselVerticalDimensions()
{
    auto ownship = m_ownship.lock();
    settings::Settings* store = settingsStore();
    VS* vessel = store ? store->vesselSettings() : nullptr;
    if (!ownship || !vessel)
        return;
    auto const number = [vessel](VS::E_VesselSettings key) { return vessel->getSetting(key).toDouble(); };
    bool const barge = vessel->getSetting(VS::BARGE_IS_EXIST).toBool();
    double const draughtCurrent = number(VS::VESSEL_DRAUGHT_CURRENT);
    double const clearance = number(VS::VESSEL_CLEARENCE);
    // Draught is the deeper of ship and barge, safety depth the larger draught plus clearance.
    // Example: ship 3 + 0.5 = 3.5, barge 3.2 + 0.5 = 3.7, so 3.7 wins.
    double draught = draughtCurrent;
    double safetyDepth = draughtCurrent + clearance;
    if (barge) {
        double const bargeDraught = number(VS::BARGE_DRAUGHT_CURRENT);
        double const bargeDepth = bargeDraught + number(VS::BARGE_CLEARENCE);
        if (bargeDraught > draught)
            draught = bargeDraught;
        if (bargeDepth > safetyDepth)
            safetyDepth = bargeDepth;
    }
    ownship->setAttribute(static_cast<VesselAttributeCode>(kDraught), QVariant(draught));
    ownship->setAttribute(static_cast<VesselAttributeCode>(kSafetyDepth), QVariant(safetyDepth));

    // The height above the construction waterline, raised by what the hull floats higher than
    // at its construction draught.
    double safetyHeight = number(VS::VESSEL_HEIGHT_MAX) + (number(VS::VESSEL_DRAUGHT_DESIGNED_WATERLINE) - draughtCurrent);
    if (barge) {
        double const bargeHeight = number(VS::BARGE_HEIGHT_MAX)
                                   - (number(VS::BARGE_DRAUGHT_CURRENT) - number(VS::BARGE_DRAUGHT_DESIGNED_WATERLINE));
        if (bargeHeight > safetyHeight)
            safetyHeight = bargeHeight;
    }
    ownship->setAttribute(static_cast<VesselAttributeCode>(kSafetyHeight), QVariant(safetyHeight));
    emit verticalDimensionsChanged();
}

std::optional<OwnShip::ZoneTerms> OwnShip::maneurZoneTerms(int accuracy) const
{
    double const c = cog();
    double const h = hdg();
    double const s = sog();
    double const w = stw();
    // No zone without some heading (HDG or COG) and some speed (SOG or STW).
    if ((std::isnan(h) && std::isnan(c)) || (std::isnan(s) && std::isnan(w)))
        return std::nullopt;
    ZoneTerms terms;
    // SOG is preferred; STW stands in when SOG is NaN.
    terms.run = (std::isnan(s) ? w : s) * kZoneLookAheadSeconds * kKnotsToMetresPerSecond;
    double const drift = (std::isnan(c) || std::isnan(h)) ? 0.0 : std::abs(ecsUtils::normalizeAngle180(c - h));
    // The COG–heading angle is folded into 0–90°. Example: COG 100, HDG 80 gives 20°; COG 260, HDG
    // 80 gives 180°, folded to 0°. Either side NaN gives 0.
    terms.drift = (drift > 90.0 ? 180.0 - drift : drift) * kPi / 180.0;
    terms.length = ccrpA() + ccrpB();
    terms.beam = ccrpC() + ccrpD();
    // Squared in 64 bits so a large accuracy cannot overflow int.
    std::int64_t const accuracySquared = std::int64_t(accuracy) * accuracy;
    terms.uncertainty = std::sqrt(double(accuracySquared) + m_rms * m_rms);
    return terms;
}

bool OwnShip::getManeurZoneWidth(int accuracy, double& width) const
{
    std::optional<ZoneTerms> const t = maneurZoneTerms(accuracy);
    if (!t)
        return false;
    // At zero drift the width is run + beam + uncertainty; at 90° the ship's length takes the
    // beam's place.
    width = t->run + std::abs(t->beam * std::cos(t->drift) + t->length * std::sin(t->drift)) + t->uncertainty;
    return true;
}

bool OwnShip::getManeurZoneLength(int accuracy, double& length) const
{
    std::optional<ZoneTerms> const t = maneurZoneTerms(accuracy);
    if (!t)
        return false;
    // At zero drift the length is ship length + run + uncertainty.
    length = t->length * std::cos(t->drift) + t->beam * std::sin(t->drift) + t->run + t->uncertainty;
    return true;
}

bool OwnShip::activateAnchorWatch(double radius)
{
    double const heading = hdg();
    // 361 is the engine's missing heading, refused like NaN.
    if (!hasHeading(heading))
        return false;
    settings::Settings* store = settingsStore();
    VS* vessel = store ? store->vesselSettings() : nullptr;
    if (!vessel)
        return false;
    QGeoCoordinate const ship = position();
    if (!ship.isValid())
        return false;
    double lat = ship.latitude();
    double lon = ship.longitude();
    // The anchor offsets are negated, so the shift runs opposite to the one SetPosition applies to
    // fixes.
    calcCoordOffset(lat, lon, -wholeMetres(vessel->getSetting(VS::ANCHOR_X).toDouble()),
                    -wholeMetres(vessel->getSetting(VS::ANCHOR_Y).toDouble()));
    // Centre and radius are saved before the scene starts; if it cannot start they stay saved but
    // the watch is not enabled.
    vessel->setSetting(VS::ANCHOR_WATCH_LAT, lat, true);
    vessel->setSetting(VS::ANCHOR_WATCH_LON, lon, true);
    vessel->setSetting(VS::ANCHOR_WATCH_RADIUS, radius, true);
    if (!startAnchorWatch(lat, lon, radius))
        return false;
    vessel->setSetting(VS::ANCHOR_WATCH_ENABLED, true, true);
    emit anchorWatchEnabledChanged(true, true);
    return true;
}

ISDKScene* OwnShip::mainScene() const
{
    // A GUI must exist before the scene item "main" is looked up.
    if (!m_sceneAccess.gui || !m_sceneAccess.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* item = m_sceneAccess.sceneItem ? m_sceneAccess.sceneItem(QStringLiteral("main")) : nullptr;
    ISDKScene* scene = item ? item->sdkScene() : nullptr;
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
    return scene;
}

bool OwnShip::startAnchorWatch(double lat, double lon, double radius)
{
    ISDKScene* scene = mainScene();
    if (!scene)
        return false;
    // The start flag is cleared before the new circle is set and switched on.
    scene->setProperty(kAnchorWatchStart, false);
    scene->setProperty(kAnchorRadius, radius);
    scene->setProperty(kAnchorLatitude, lat);
    scene->setProperty(kAnchorLongitude, lon);
    scene->setProperty(kAnchorWatchOn, true);
    scene->updateAnchorWatch();
    return true;
}

bool OwnShip::deactivateAnchorWatch()
{
    App* app = App::GetInstance();
    // Nothing changes without an SDK manager.
    if (!app || !app->getSDKManager())
        return false;
    settings::Settings* store = settingsStore();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    VS* vessel = store->vesselSettings();
    if (!vessel) {
        ECS_LOG_ERROR(ERROR) << "vessel setting is nullptr";
        return false;
    }
    ISDKScene* scene = mainScene();
    if (!scene)
        return false;
    vessel->setSetting(VS::ANCHOR_WATCH_ENABLED, false, true);
    scene->setProperty(kAnchorWatchOn, false);
    scene->updateAnchorWatch();
    if (std::shared_ptr<bam::IAlertsManager> const alerts = app->getAlertsManager()) {
        // Both alerts are removed and their held states dropped; with no alerts manager they stay
        // as they are.
        for (auto const& key : {m_anchorAlertKey, m_anchorEscalationKey}) {
            if (key)
                alerts->remove(key);
        }
        m_anchorAlert.forget();
        m_anchorEscalation.forget();
    }
    // Sent only when the watch was switched off.
    emit anchorWatchEnabledChanged(false, false);
    return true;
}

void OwnShip::processAnchorWatch()
{
    // Passes the standing alerts of the anchor watch's two keys.
    class AlertFilter : public bam::IAlertFilter {
    public:
        explicit AlertFilter(std::deque<std::shared_ptr<bam::IAlertKey>> keys) : m_keys(std::move(keys)) {}
        // Properties are accepted and ignored; only isAllowed filters.
        bool setProperty(unsigned, std::any const&) override { return true; }
        bool getProperty(unsigned, std::any&) const override { return true; }
        bool isAllowed(std::shared_ptr<bam::IAlert> const& alert) const override
        {
            if (!alert || !alert->isActive())
                return false;
            auto const key = alert->alertKey();
            return key && std::any_of(m_keys.begin(), m_keys.end(),
                                      [&key](auto const& held) { return key->isEqual(*held); });
        }

    private:
        std::deque<std::shared_ptr<bam::IAlertKey>> m_keys;
    };

    auto ownship = m_ownship.lock();
    if (!ownship)
        return;
    App* app = App::GetInstance();
    std::shared_ptr<bam::IAlertsManager> const alerts = app ? app->getAlertsManager() : nullptr;
    if (!alerts)
        return;
    if (!m_anchorAlertKey)
        m_anchorAlertKey = alerts->createAlertKey(L"", L"Anchor watch", kAnchorAlertId);
    if (!m_anchorEscalationKey)
        m_anchorEscalationKey = alerts->createAlertKey(L"", L"Anchor watch", kAnchorEscalationAlertId);
    // The filter is built once from both keys, which exist at this point.
    if (!m_anchorAlertFilter)
        m_anchorAlertFilter = std::make_shared<AlertFilter>(
            std::deque<std::shared_ptr<bam::IAlertKey>>{m_anchorAlertKey, m_anchorEscalationKey});

    // Back inside the circle both alerts end.
    if (!ownship->isOutsideAnchorCircle()) {
        m_anchorAlert.end(*alerts, m_anchorAlertKey);
        m_anchorEscalation.end(*alerts, m_anchorEscalationKey);
        return;
    }
    // An active alert under either key means the watch is already raised, so nothing repeats.
    if (!alerts->getFilteredAlerts(m_anchorAlertFilter).empty())
        return;
    // Any old escalation is cleared so the new raise can escalate to it after 120 s.
    alerts->remove(m_anchorEscalationKey);
    alerts->raiseWithEscalation(m_anchorAlertKey, 1, 0, L"Anchor watch", L"Anchor watch",
                                QObject::tr("Anchor watch").toStdWString(), 0, kAnchorEscalationMs,
                                m_anchorEscalationKey);
    m_anchorAlert.raised();
    m_anchorEscalation.raised();
}

void OwnShip::restoreAnchorWatch()
{
    settings::Settings* store = settingsStore();
    VS* vessel = store ? store->vesselSettings() : nullptr;
    if (vessel && vessel->getSetting(VS::ANCHOR_WATCH_ENABLED).toBool()) {
        bool const started = startAnchorWatch(vessel->getSetting(VS::ANCHOR_WATCH_LAT).toDouble(),
                                              vessel->getSetting(VS::ANCHOR_WATCH_LON).toDouble(),
                                              vessel->getSetting(VS::ANCHOR_WATCH_RADIUS).toDouble());
        // A failed start clears the saved enabled flag.
        vessel->setSetting(VS::ANCHOR_WATCH_ENABLED, started, true);
        // The buttons and the status learn the watch's state only from this signal.
        if (started)
            emit anchorWatchEnabledChanged(true, hasHeading(hdg()));
    }
    // Runs once: the timer is stopped and freed with deleteLater, because this slot runs from its
    // own timeout.
    if (m_anchorRestoreTimer) {
        m_anchorRestoreTimer->stop();
        m_anchorRestoreTimer->deleteLater();
        m_anchorRestoreTimer = nullptr;
    }
}

} // namespace velmora::ecs::vessel
