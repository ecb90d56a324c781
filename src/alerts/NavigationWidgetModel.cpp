/*
 * Turns the sensor data processor's events into what the navigation panel shows for each role. For
 * each role it works out a sensor state, a data state (normal, warning or error) and a short info
 * text, and announceSensor and announceData store these in m_cells before emitting the matching
 * signal, so cellState can replay them to a panel created later. initialize must run first: it
 * connects the odometer and the processor's config, switch and data signals. Switches and config
 * changes reset the affected roles through markSourceChanged, and each datum goes through
 * onSensorDataReceived to a handler for its data type. The file also keeps the position RMS state,
 * the HDOP flag, the area and distance texts, and a list of active sensor troubles without
 * duplicates, which sensorsStatusList words for the operator.
 */
#include "NavigationWidgetModel.h"

#include "core/App.h"
#include "core/ComponentConstants.h"
#include "core/Log.h"
#include "sensors/Sensors.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/Odometer.h"
#include "vessel/OwnShip.h"

#include <velmora/sensors/ISensorManager.h>

#include <QCoreApplication>
#include <QHash>
#include <QtQml>

#include <algorithm>
#include <cmath>

namespace velmora::ecs::gui {

using namespace velmora::logger;

namespace {

using velmora::sensors::SensorTrouble;

// Two troubles match only when all four fields are equal; the add and remove methods use this both
// to skip duplicates and to find the entry to erase.
bool sameTrouble(SensorTrouble const& a, SensorTrouble const& b)
{
    return a.sensorId == b.sensorId && a.kind == b.kind && a.datatype == b.datatype &&
           a.description == b.description;
}

QString translated(char const* text)
{
    // The "QObject" context must match the QT_TRANSLATE_NOOP entries below, or the lookup finds no
    // translation and returns the source text.
    return QCoreApplication::translate("QObject", text);
}

// The trouble texts by kind: whether %2 is the sentence (else the data type name).
struct TroubleText {
    char const* text;
    bool sentence;
};

// Indexed directly by SensorTrouble::kind, so the order of the entries is the kind order;
// sensorsStatusList reads entry 0 for kind 0, and so on up to kind 8.
TroubleText const kTroubleTexts[] = {
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 lost"), false},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence invalid CRC"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence is invalid"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence is unreliable"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence navigational status is Unsafe"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence navigational status is Caution"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 is unreliable, INS integrity monitoring is doubtful"), false},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 is unreliable, INS integrity monitoring has failed"), false},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 plausibility check in INS fails"), true},
};
// Also the exclusive upper bound for indexing kTroubleTexts, so the table must hold exactly this
// many entries; kind 9 itself has its own one-argument text in sensorsStatusList.
constexpr int kInternalError = 9;

QHash<int, char const*> const& datatypeNames()
{
    // A function-local static, built once on first use and keyed by the integer value of
    // SensorDatatype; keys 11 and 32 are absent, so they fall back to "Unknown type" in
    // translateSensorDatatype.
    static QHash<int, char const*> const names{
        {0, QT_TRANSLATE_NOOP("QObject", "LAT/LON")},
        {1, QT_TRANSLATE_NOOP("QObject", "Date/Time")},
        {2, QT_TRANSLATE_NOOP("QObject", "DATUM")},
        {3, QT_TRANSLATE_NOOP("QObject", "COG/SOG")},
        {4, QT_TRANSLATE_NOOP("QObject", "HDOP")},
        {5, QT_TRANSLATE_NOOP("QObject", "Deviation")},
        {6, QT_TRANSLATE_NOOP("QObject", "Magnetic variation")},
        {7, QT_TRANSLATE_NOOP("QObject", "Course")},
        {8, QT_TRANSLATE_NOOP("QObject", "Ownship data")},
        {9, QT_TRANSLATE_NOOP("QObject", "AIS targets data")},
        {10, QT_TRANSLATE_NOOP("QObject", "Depth")},
        {12, QT_TRANSLATE_NOOP("QObject", "Water temperature")},
        {13, QT_TRANSLATE_NOOP("QObject", "Radar parameters")},
        {14, QT_TRANSLATE_NOOP("QObject", "Radar targets message")},
        {15, QT_TRANSLATE_NOOP("QObject", "Radar targets data")},
        {16, QT_TRANSLATE_NOOP("QObject", "Radar target info")},
        {17, QT_TRANSLATE_NOOP("QObject", "Radar target position")},
        {18, QT_TRANSLATE_NOOP("QObject", "BAM heartbeat")},
        {19, QT_TRANSLATE_NOOP("QObject", "BAM acknowledge")},
        {20, QT_TRANSLATE_NOOP("QObject", "STW")},
        {21, QT_TRANSLATE_NOOP("QObject", "ROT")},
        {22, QT_TRANSLATE_NOOP("QObject", "RRT")},
        {23, QT_TRANSLATE_NOOP("QObject", "Distress info")},
        {24, QT_TRANSLATE_NOOP("QObject", "Distress additional info")},
        {25, QT_TRANSLATE_NOOP("QObject", "USW radio target info")},
        {26, QT_TRANSLATE_NOOP("QObject", "BNWAS")},
        {27, QT_TRANSLATE_NOOP("QObject", "AIS text message")},
        {28, QT_TRANSLATE_NOOP("QObject", "AIS text message ACK")},
        {29, QT_TRANSLATE_NOOP("QObject", "NAVTEX message")},
        {30, QT_TRANSLATE_NOOP("QObject", "Anemometer")},
        {31, QT_TRANSLATE_NOOP("QObject", "NSR")},
        {33, QT_TRANSLATE_NOOP("QObject", "Unknown type")},
    };
    return names;
}

} // namespace

namespace {

using velmora::sensors::SensorDataEvent;
using Role = NavigationWidgetModel::E_NavDataRoles;
using State = NavigationWidgetModel::E_DataTypeState;

// Must equal the context string in the QT_TRANSLATE_NOOP entries of modeTexts, because modelText
// looks the translations up under this context.
char const* const kModelContext = "velmora::ecs::gui::NavigationWidgetModel";

// GNSS mode indicator letter -> the panel's text for it.
QHash<int, char const*> const& modeTexts()
{
    // Keyed by the character code of the mode letter, so the int mode taken from a datum can be
    // looked up as it stands.
    static QHash<int, char const*> const texts{
        {'A', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Autonom")},
        {'D', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Diff")},
        {'E', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Estim")},
        {'F', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "FRTK")},
        {'M', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Manual")},
        {'N', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "N/D")},
        {'P', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Precise")},
        {'R', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "RTK")},
        {'S', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Sim")},
        {'V', QT_TRANSLATE_NOOP("velmora::ecs::gui::NavigationWidgetModel", "Not valid")},
    };
    return texts;
}

QString modelText(char const* text) { return QCoreApplication::translate(kModelContext, text); }

// The mode's text; "N/D" for a letter the table does not hold.
QString modeText(int mode)
{
    // Example: mode 'X' is not in the table, the lookup yields nullptr and the text becomes the
    // translated "N/D".
    char const* text = modeTexts().value(mode, nullptr);
    return modelText(text ? text : "N/D");
}

bool isOneOf(int mode, std::vector<int> const& modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}
bool isWarningMode(int mode) { return isOneOf(mode, kGnssWarningModes); }
bool isErrorMode(int mode) { return isOneOf(mode, kGnssErrorModes); }
// Only D, F, P and R count as precise; the position and COG/SOG handlers warn when a datum
// requires precision but reports another mode.
bool isPreciseMode(int mode) { return isOneOf(mode, {'D', 'F', 'P', 'R'}); }

// Data from these three source ids is shown with a warning state by the general, position, STW and
// heading handlers.
bool isSpecialSource(std::string const& id) { return id == "DR" || id == "EP" || id == "MAN"; }

// A datum without a checksum passes; one with a checksum passes when it was valid.
bool checksumPasses(SensorDataEvent const& event)
{
    // A missing datum counts as failing, so callers never treat an empty event as checked.
    if (!event.data)
        return false;
    return !event.data->hasChecksum || event.data->checksumValid;
}

std::shared_ptr<velmora::sensors::ISensorManager> sensorManager()
{
    // May return null; every caller here checks the result before using it.
    return App::GetInstance()->getSensorManager();
}

} // namespace

// The default accessors ask App again on every call, so components created after this constructor
// are still found; setAccess can replace them. m_distanceMark starts as "N/D", the same text
// setDistMark gives for a zero distance.
NavigationWidgetModel::NavigationWidgetModel(QObject* parent)
    : QObject(parent),
      m_access{[] { return App::GetInstance()->GetOwnShip(); }, [] { return App::GetInstance()->GetSettings(); },
               [] { return App::GetInstance()->GetSensors(); }},
      m_distanceMark(tr("N/D"))
{
    // QML can use the class's enums under this name but cannot create instances; the registration
    // runs again on each construction.
    qmlRegisterUncreatableType<NavigationWidgetModel>("vlm.navigationData", 1, 0, "NavigationData", QString());
    // The signals name the enumerations as the class sees them.
    qRegisterMetaType<E_NavDataRoles>("E_NavDataRoles");
    qRegisterMetaType<E_DataTypeState>("E_DataTypeState");
}

// A missing own ship is only logged and the sensor hookup still goes ahead, whereas a missing
// sensor manager stops before any sensor signal is connected.
void NavigationWidgetModel::initialize()
{
    vessel::OwnShip* ship = m_access.ownShip();
    if (!ship)
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
    else if (vessel::Odometer* odometer = ship->odometer())
        connect(odometer, &vessel::Odometer::distanceChanged, this, &NavigationWidgetModel::odometerDistanceChanged);

    if (!sensorManager()) {
        ECS_LOG_ERROR(ERROR) << "sensor manager is nullptr";
        return;
    }
    if (sensorsProc::Sensors* sensors = m_access.sensors()) {
        connect(sensors, &sensorsProc::Sensors::sensorConfigChanged, this, &NavigationWidgetModel::onSensorConfigChanged);
        connect(sensors, &sensorsProc::Sensors::sensorSwitched, this, &NavigationWidgetModel::onSensorSwitched);
        connect(sensors, &sensorsProc::Sensors::sensorDataReceived, this, &NavigationWidgetModel::onSensorDataReceived);
    }
    // A synthetic Deviation switch runs onSensorSwitched's RMS branch once, so an RMS taken from a
    // sensor starts in the error state; the Position sensor type is never read in that branch.
    velmora::sensors::SwitchSensor rms;
    rms.sensorType = velmora::sensors::Position;
    rms.datatype = velmora::sensors::Deviation;
    onSensorSwitched(rms);
}

void NavigationWidgetModel::setAreaName(QString const& name)
{
    // Stores and emits on every call, even when the name has not changed.
    m_areaName = name;
    emit areaNameChanged(name);
}

void NavigationWidgetModel::setDistMark(DistanceMarkInfo const& info)
{
    // Zero means no mark and shows "N/D". Metres example: name "A", distance -12.6 gives "A -13
    // m", the sign taken separately and the magnitude rounded to whole metres. Otherwise a
    // distance of 3.27 gives "3.3 km", with no name or forced sign.
    if (info.distance == 0.0) {
        m_distanceMark = tr("N/D");
    } else if (info.inMetres) {
        QString const sign = info.distance > 0 ? QStringLiteral("+") : QStringLiteral("-");
        m_distanceMark = info.name + ' ' + sign + QString::number(std::fabs(info.distance), 'f', 0) + ' ' + tr("m");
    } else {
        m_distanceMark = QString::number(info.distance, 'f', 1) + ' ' + tr("km");
    }
    emit distanceMarkChanged(m_distanceMark);
}

QString NavigationWidgetModel::getActiveSensorName(E_NavDataRoles role) const
{
    // A role with no entry in kNavDataSources has no sensor and yields an empty name. Otherwise
    // the manager picks the active sensor id by that source's type and datatype, then turns the id
    // into a display name.
    auto const source = kNavDataSources.find(role);
    if (source == kNavDataSources.end())
        return {};
    auto const manager = sensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensor manager is nullptr";
        return {};
    }
    std::string const id = manager->getActiveSensorId(
        velmora::sensors::SensorType(source->second.sensorType),
        velmora::sensors::SensorDatatype(source->second.sensorDataType));
    return QString::fromStdString(manager->getSensorNameById(id));
}

vessel::Odometer* NavigationWidgetModel::odometer() const
{
    vessel::OwnShip* ship = m_access.ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return nullptr;
    }
    // A missing odometer is only logged; the null is still returned so the callers can fall back.
    if (!ship->odometer())
        ECS_LOG_ERROR(ERROR) << "odometer is nullptr";
    return ship->odometer();
}

double NavigationWidgetModel::getTripDistance() const
{
    vessel::Odometer const* meter = odometer();
    // -1 marks "no odometer", because a real distance is never negative.
    return meter ? meter->tripDistance() : -1;
}

double NavigationWidgetModel::getTotalDistance() const
{
    vessel::Odometer const* meter = odometer();
    return meter ? meter->totalDistance() : -1;
}

void NavigationWidgetModel::saveNavDataOrderAndVisible(QVariantList navData)
{
    settings::Settings* settings = m_access.settings();
    settings::EcsSettings* ecs = settings ? settings->ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    // The list is stored exactly as QML passed it; no order or visibility is checked here.
    ecs->setSetting(settings::EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE, navData, true);
}

void NavigationWidgetModel::setSKP(double skp, bool from_sensor)
{
    settings::Settings* settings = m_access.settings();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::VesselSettings* vessel = settings->vesselSettings();
    if (!vessel) {
        ECS_LOG_ERROR(ERROR) << "ownshipSettings is nullptr";
        return;
    }
    // Switching to the sensor's RMS shows an error until a Deviation datum arrives (see
    // onSensorDataReceived), whereas a manual value is normal at once.
    announceSkpState(from_sensor ? DataState_Error : DataState_Normal);
    vessel->setSetting(settings::VesselSettings::RMS_FROM_SENSOR, from_sensor, true);
    vessel->setSetting(settings::VesselSettings::MANUAL_RMS, skp, true);
}

void NavigationWidgetModel::setIsHdopGood(bool isHdopGood)
{
    // Emits only on a real change, so QML bindings do not re-evaluate on repeated equal readings.
    if (m_isHdopGood == isHdopGood)
        return;
    m_isHdopGood = isHdopGood;
    emit isHdopGoodChanged(isHdopGood);
}

void NavigationWidgetModel::markSourceChanged(E_NavDataRoles role, bool keepDataText)
{
    // Resets a role after its source changed. If any configured sensor has the role's sensor type,
    // the cell shows an error, with an empty sensor name, until the next datum; with none
    // configured it is normal. keepDataText leaves the data state and info as they were.
    auto const manager = sensorManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "sensor manager is nullptr";
        return;
    }
    std::vector<velmora::sensors::SensorConfig> configs;
    manager->getSensorConfigs(configs);
    // at() throws for a role missing from kNavDataSources; both callers pass only keys taken from
    // that map.
    int const sensorType = kNavDataSources.at(role).sensorType;
    bool const configured = std::any_of(configs.begin(), configs.end(), [&](velmora::sensors::SensorConfig const& c) {
        return c.type == sensorType;
    });
    State const state = configured ? DataState_Error : DataState_Normal;
    // An empty QString is stored as a set optional, so cellState then shows an empty name rather
    // than falling back to the active sensor.
    announceSensor(role, state, QString());
    if (!keepDataText)
        announceData(role, state);
}

void NavigationWidgetModel::announceSensor(E_NavDataRoles role, E_DataTypeState state, QString const& name)
{
    // operator[] creates a default cell on first use, so any role can be announced without prior
    // setup.
    Cell& cell = m_cells[role];
    cell.sensorState = state;
    cell.sensorName = name;
    emit dataTypeSensorChanged(role, state, name);
}

void NavigationWidgetModel::announceData(E_NavDataRoles role, E_DataTypeState state, QString const& info)
{
    Cell& cell = m_cells[role];
    cell.dataState = state;
    cell.info = info;
    emit dataTypeDataChanged(role, state, info);
}

void NavigationWidgetModel::announceSkpState(E_DataTypeState state)
{
    m_skpState = state;
    emit skpStateChanged(state);
}

QVariantMap NavigationWidgetModel::cellState(E_NavDataRoles role) const
{
    auto const found = m_cells.find(role);
    // A role never announced is reported with the Cell defaults, and its name is looked up as the
    // currently active sensor. The cell is copied so the map is not touched.
    Cell const cell = found == m_cells.end() ? Cell{} : found->second;
    return {{QStringLiteral("sensorState"), cell.sensorState},
            {QStringLiteral("sensorName"), cell.sensorName ? *cell.sensorName : getActiveSensorName(role)},
            {QStringLiteral("dataState"), cell.dataState},
            {QStringLiteral("info"), cell.info}};
}

void NavigationWidgetModel::onSensorSwitched(velmora::sensors::SwitchSensor switchInfo)
{
    // Deviation data carries the position RMS, not a panel role, so it only touches the RMS state
    // and never reaches the role loop.
    if (switchInfo.datatype == velmora::sensors::Deviation) {
        settings::Settings* settings = m_access.settings();
        if (!settings) {
            ECS_LOG_ERROR(ERROR) << "settings is nullptr";
            return;
        }
        settings::VesselSettings* vessel = settings->vesselSettings();
        if (!vessel) {
            ECS_LOG_ERROR(ERROR) << "gc settings is nullptr";
            return;
        }
        // The RMS taken from a sensor is in error until its next datum.
        if (vessel->getSetting(settings::VesselSettings::RMS_FROM_SENSOR).toBool())
            announceSkpState(DataState_Error);
        return;
    }
    // A role resets only when both the sensor type and the datatype match the switch; the key is
    // an int in kNavDataSources, so it is cast back to Role.
    for (auto const& [role, source] : kNavDataSources) {
        if (source.sensorType == switchInfo.sensorType && source.sensorDataType == switchInfo.datatype)
            markSourceChanged(Role(role), false);
    }
}

void NavigationWidgetModel::onSensorConfigChanged(velmora::sensors::SensorConfig config)
{
    if (!sensorManager()) {
        ECS_LOG_ERROR(ERROR) << "sensor manager is nullptr";
        return;
    }
    // A config change matches on sensor type alone, so every role fed by that type resets, but
    // each keeps its data text.
    for (auto const& [role, source] : kNavDataSources) {
        if (source.sensorType == config.type)
            markSourceChanged(Role(role), true);
    }
}

QString NavigationWidgetModel::sensorName(SensorDataEvent const& event) const
{
    // Data relayed from the master is labelled "M_" plus the raw id, without asking the manager;
    // for example id "GPS1" becomes "M_GPS1".
    if (event.fromMaster)
        return QStringLiteral("M_") + QString::fromStdString(event.sensorId);
    auto const manager = sensorManager();
    return manager ? QString::fromStdString(manager->getSensorNameById(event.sensorId)) : QString();
}

void NavigationWidgetModel::onSensorDataReceived(velmora::sensors::SensorDataEvent event)
{
    if (!event.data)
        return;
    QString const name = sensorName(event);
    bool const checksumOk = checksumPasses(event);
    switch (event.datatype) {
    case velmora::sensors::LatLon:
        onPosition(event, name, checksumOk);
        break;
    case velmora::sensors::CogSog:
        onCogSog(event, name, checksumOk);
        break;
    case velmora::sensors::Hdop:
        // HDOP of 4.0 or less counts as good; a failed checksum or an unexpected record type
        // leaves the flag unchanged.
        if (auto const* hdop = dynamic_cast<velmora::sensors::GnssHdop const*>(event.data.get()); hdop && checksumOk)
            setIsHdopGood(hdop->hdop <= 4.0f);
        break;
    case velmora::sensors::Deviation:
        // Checksum failure gives an error, an invalid datum a warning, and anything else normal.
        announceSkpState(!checksumOk ? DataState_Error : event.data->isValid() ? DataState_Normal : DataState_Warning);
        break;
    case velmora::sensors::Course:
        onHeading(event, name, checksumOk);
        break;
    case velmora::sensors::STW:
        onStw(event, name, checksumOk);
        break;
    case velmora::sensors::Anemometer:
        onWind(event, name, checksumOk);
        break;
    default:
        onGeneralData(event, name, checksumOk);
        break;
    }
}

void NavigationWidgetModel::onGeneralData(SensorDataEvent const& event, QString const& name, bool checksumOk)
{
    // Matches on the record's own dataType(), so several roles sharing a datatype are all updated
    // from one datum.
    for (auto const& [key, source] : kNavDataSources) {
        if (source.sensorDataType != event.data->dataType())
            continue;
        Role const role = Role(key);
        // On a failed checksum only the data state changes, and the loop stops at the first
        // matching role.
        if (!checksumOk) {
            announceData(role, DataState_Error);
            return;
        }
        State const state =
            isSpecialSource(event.sensorId) || !event.data->isValid() ? DataState_Warning : DataState_Normal;
        announceData(role, state);
        announceSensor(role, DataState_Normal, name);
    }
}

void NavigationWidgetModel::onPosition(SensorDataEvent const& event, QString const& name, bool checksumOk)
{
    // A record of another type is ignored, leaving the cell as it was.
    auto const* position = dynamic_cast<velmora::sensors::GnssLatLon const*>(event.data.get());
    if (!position)
        return;
    if (!checksumOk) {
        announceData(POS_ROLE, DataState_Error);
        return;
    }
    bool const special = isSpecialSource(event.sensorId);
    int const mode = position->modeIndicator;
    State sensorState = DataState_Normal;
    State dataState = DataState_Normal;
    // The branches are ranked, and only the first that applies counts. Example: navigationalStatus
    // 'U' gives sensor Warning while the data stays Normal, with the mode text as info, and the
    // precision and error-mode checks are skipped.
    if (special) {
        sensorState = DataState_Warning;
        dataState = DataState_Warning;
    } else if (position->navigationalStatus == 'U' || position->navigationalStatus == 'C') {
        sensorState = DataState_Warning;
    } else if (position->integrityStatus == 'D' || position->integrityStatus == 'F') {
        dataState = DataState_Warning;
    } else {
        if (position->precisionRequired && !isPreciseMode(mode))
            dataState = DataState_Warning;
        // An error mode overrides the precision warning just set above.
        if (isErrorMode(mode))
            dataState = DataState_Error;
    }
    // Special sources show no mode text, since their mode letter is not a receiver mode.
    QString const info = special ? QString() : modeText(mode);
    announceSensor(POS_ROLE, sensorState, name);
    announceData(POS_ROLE, dataState, info);
}

void NavigationWidgetModel::onCogSog(SensorDataEvent const& event, QString const& name, bool checksumOk)
{
    auto const* course = dynamic_cast<velmora::sensors::GnssCogSog const*>(event.data.get());
    if (!course)
        return;
    // Both cells come from the same record, so a failed checksum marks both; their sensor states
    // stay untouched.
    if (!checksumOk) {
        announceData(COG_ROLE, DataState_Error);
        announceData(SOG_ROLE, DataState_Error);
        return;
    }
    int const mode = course->modeIndicator;
    State state = DataState_Normal;
    // "DR" passes straight through as normal without the mode checks, while "EP", "MAN" and an
    // invalid course warn.
    if (event.sensorId == "EP" || event.sensorId == "MAN" || !course->courseValid) {
        state = DataState_Warning;
    } else if (event.sensorId != "DR") {
        if (course->precisionRequired && !isPreciseMode(mode))
            state = DataState_Warning;
        if (isErrorMode(mode))
            state = DataState_Error;
    }
    QString courseInfo;
    QString speedInfo;
    // Example: a drift of direction 45 and speed 2 shows "Drift 45°" under COG and "Drift 2 kn"
    // under SOG. Without a sensor manager both texts stay empty.
    if (event.sensorId == "EP") {
        // The estimated position sails with the drift the operator set.
        if (auto const manager = sensorManager()) {
            velmora::sensors::DriftData const drift = manager->getDriftData();
            courseInfo = tr("Drift %1°").arg(drift.direction);
            speedInfo = tr("Drift %1 kn").arg(drift.speed);
        }
    } else {
        courseInfo = modeText(mode);
        speedInfo = courseInfo;
    }
    announceSensor(COG_ROLE, DataState_Normal, name);
    announceSensor(SOG_ROLE, DataState_Normal, name);
    announceData(COG_ROLE, state, courseInfo);
    announceData(SOG_ROLE, state, speedInfo);
}

void NavigationWidgetModel::onHeading(SensorDataEvent const& event, QString const& name, bool checksumOk)
{
    auto const* heading = dynamic_cast<velmora::sensors::CompassHeading const*>(event.data.get());
    if (!heading)
        return;
    if (!checksumOk) {
        announceData(HDG_ROLE, DataState_Error);
        return;
    }
    int const mode = heading->modeIndicator;
    State state = DataState_Normal;
    QString info;
    // Special sources still get the warning state but no mode text.
    if (isWarningMode(mode)) {
        state = DataState_Warning;
        if (!isSpecialSource(event.sensorId))
            info = modeText(mode);
    }
    // An error mode overrides the warning state but keeps any mode text already set.
    if (isErrorMode(mode))
        state = DataState_Error;
    // A magnetic heading always shows "MAG", replacing the mode text. Example: a warning mode from
    // a normal source gives Warning with "MAG".
    if (heading->isMagnetic)
        info = tr("MAG");
    announceSensor(HDG_ROLE, DataState_Normal, name);
    announceData(HDG_ROLE, state, info);
}

void NavigationWidgetModel::onStw(SensorDataEvent const& event, QString const& name, bool checksumOk)
{
    if (!checksumOk) {
        announceData(STW_ROLE, DataState_Error);
        return;
    }
    State const state =
        isSpecialSource(event.sensorId) || !event.data->isValid() ? DataState_Warning : DataState_Normal;
    QString info;
    // Only the estimated and manual mode indicators add a text, reusing modeTexts' source strings
    // under the same context so they share translations.
    if (auto const* speed = dynamic_cast<velmora::sensors::SpeedTroughWater const*>(event.data.get())) {
        if (speed->modeIndicator == velmora::sensors::Estimated)
            info = modelText("Estim");
        else if (speed->modeIndicator == velmora::sensors::Manual)
            info = modelText("Manual");
    }
    announceSensor(STW_ROLE, DataState_Normal, name);
    announceData(STW_ROLE, state, info);
}

void NavigationWidgetModel::onWind(SensorDataEvent const& event, QString const& name, bool checksumOk)
{
    if (!checksumOk) {
        announceData(WIND_ROLE, DataState_Error);
        return;
    }
    // Unlike the other handlers, only "MAN" counts as a special source here; "DR" and "EP" wind
    // data is normal when valid.
    State const state = event.sensorId == "MAN" || !event.data->isValid() ? DataState_Warning : DataState_Normal;
    announceSensor(WIND_ROLE, DataState_Normal, name);
    announceData(WIND_ROLE, state);
}

void NavigationWidgetModel::sensorStatusAdded(SensorTrouble const& trouble)
{
    // Equal troubles are kept only once, and the signal fires only when the list actually grows;
    // entries stay in arrival order.
    bool const listed = std::any_of(m_troubles.begin(), m_troubles.end(),
                                    [&](SensorTrouble const& entry) { return sameTrouble(entry, trouble); });
    if (listed)
        return;
    m_troubles.push_back(trouble);
    emit sensorsStatusChanged();
}

void NavigationWidgetModel::sensorStatusRemoved(SensorTrouble const& trouble)
{
    // Only the first equal entry is erased, which is the only one, since sensorStatusAdded keeps
    // no duplicates.
    auto const found = std::find_if(m_troubles.begin(), m_troubles.end(),
                                    [&](SensorTrouble const& entry) { return sameTrouble(entry, trouble); });
    if (found == m_troubles.end())
        return;
    m_troubles.erase(found);
    emit sensorsStatusChanged();
}

QStringList NavigationWidgetModel::sensorsStatusList() const
{
    QStringList texts;
    for (SensorTrouble const& trouble : m_troubles) {
        QString const sensor = QString::fromStdString(trouble.sensorId);
        // Example: kind 0 for sensor "GPS1" with datatype 3 is not a sentence kind, so %2 takes
        // the datatype name and gives "GPS1 sensor COG/SOG lost". Sentence kinds put the
        // description in %2 instead.
        if (trouble.kind == kInternalError) {
            texts << translated(QT_TRANSLATE_NOOP("QObject", "%1 sensor internal error")).arg(sensor);
            continue;
        }
        if (trouble.kind < 0 || trouble.kind >= kInternalError)
            continue;
        TroubleText const& text = kTroubleTexts[trouble.kind];
        QString const second =
            text.sentence ? QString::fromStdString(trouble.description) : translateSensorDatatype(trouble.datatype);
        texts << translated(text.text).arg(sensor, second);
    }
    return texts;
}

QString NavigationWidgetModel::translateSensorDatatype(velmora::sensors::SensorDatatype const& type) const
{
    // The lookup falls back to "Unknown type" for a value the table does not hold.
    char const* name = datatypeNames().value(static_cast<int>(type), nullptr);
    return translated(name ? name : QT_TRANSLATE_NOOP("QObject", "Unknown type"));
}

} // namespace velmora::ecs::gui
