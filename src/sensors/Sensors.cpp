/*
 * Takes sensor data events, filters them by this workstation's master or slave role, refuses
 * values that cannot be true, announces the rest and applies them to own ship, the GUI models, the
 * SDK's AIS and ARPA managers and the radio station handler. Collaborators come from getters that
 * ask the App instance at each use, so each may be null at any call. As a slave, m_fromMaster
 * records which kinds have arrived from the master; while a kind is marked there, local data of
 * that kind is dropped. Switching a kind to no sensor, or losing the master, clears that kind's
 * values on own ship and in the echo model.
 */
#include "Sensors.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "planning/RouteTransferModel.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/UswRadioStationHandler.h"
#include "service/TimeSettingModel.h"
#include "settings/EchoSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/AisMessagesModel.h"
#include "vessel/OwnShip.h"
#include "voyage/EchoSounderDiagramModel.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <cmath>
#include <limits>

namespace velmora::ecs::sensorsProc {

using namespace velmora::sensors;

namespace {

// The value clearKind and courseOrNaN hand on for "no value".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kHdopAlertId = 3056;
// The alert is raised only when HDOP is strictly greater: 4.0 itself ends it.
constexpr double kHdopLimit = 4.0;

// A slave takes these kinds from its own sensors only, never from the master.
bool isOnlyLocal(SensorDatatype type)
{
    switch (type) {
    case BamHeartbeat:
    case BamAcknowledge:
    case RRT:
    case DistressInfoData:
    case DistressAdditionalInfoData:
    case UswRadioTargetInfoData:
    case AisTextMessageData:
    case AisTextMessageAckData:
        return true;
    default:
        return false;
    }
}

// The kinds whose availability from the master is tracked from the start.
constexpr SensorDatatype kTrackedKinds[] = {
    LatLon,         DateTime,          Datum,           CogSog,         Hdop,
    Deviation,      MagneticVariation, Course,          OwnshipData,    AisTargetsData,
    Depth,          WaterTemperature,  RadarParameters, RadarTargetsMessage,
    RadarTargetsData, RadarTargetInfo, RadarTargetPosition, STW,        ROT,
    Anemometer};

// The course of a record, NaN for none (361).
double courseOrNaN(double course)
{
    // The match is exact: 361 becomes NaN, while 360.5 is passed on unchanged.
    return course == kNoCourse ? kNaN : course;
}

// The longest sentence of the standard and room for a tag block before it.
constexpr std::size_t kMaxSentenceWithTagBlock = kMaxSentenceLength + kMaxTagBlockLength;

bool inRange(double value, double low, double high)
{
    return value >= low && value <= high; // false for NaN
}

bool isCourse(double degrees)
{
    // Both ends are inclusive: 0 and 360 pass, 360.1 and any NaN fail.
    return inRange(degrees, 0.0, 360.0);
}

// A course or heading in degrees, or the record's mark for none.
bool isCourseOrNone(double degrees)
{
    // The no-course mark passes even though it lies outside 0 to 360.
    return degrees == kNoCourse || isCourse(degrees);
}

bool isSpeed(double knots)
{
    // A negative or NaN speed fails, so a record without a speed is refused.
    return inRange(knots, 0.0, kMaxSpeedKnots);
}

// NaN stands for a value the sentence left out; an infinity was never measured.
bool isFiniteOrNotGiven(double value)
{
    return !std::isinf(value);
}

// Whether the values of a datum can be true; a kind without such rules always can.
bool isPossible(SensorDataEvent const& event)
{
    // Precondition: event.data is not null; setData checks that before calling.
    SensorData const& data = *event.data;
    // An over-long sentence is refused whatever its kind.
    if (data.sentence.size() > kMaxSentenceWithTagBlock)
        return false;
    switch (event.datatype) {
    case LatLon:
        // If the data is not of the expected class, the break leads to true; dataOf then yields
        // null and applyData ignores it. Offsets and deltas must be finite here, unlike HDOP,
        // where NaN is let through.
        if (auto const* fix = dynamic_cast<GnssLatLon const*>(&data))
            return inRange(fix->latitude, -90.0, 90.0) && inRange(fix->longitude, -180.0, 180.0)
                && std::isfinite(fix->offsetX) && std::isfinite(fix->offsetY) && std::isfinite(fix->deltaLat)
                && std::isfinite(fix->deltaLon);
        break;
    case CogSog:
        if (auto const* motion = dynamic_cast<GnssCogSog const*>(&data))
            return isCourseOrNone(motion->cog) && isSpeed(motion->sog);
        break;
    case Course:
        // A NaN heading fails, while the no-course mark passes and later becomes NaN.
        if (auto const* heading = dynamic_cast<CompassHeading const*>(&data))
            return isCourseOrNone(heading->heading) && std::isfinite(heading->deltaHeading);
        break;
    case STW:
        if (auto const* speed = dynamic_cast<SpeedTroughWater const*>(&data))
            return isSpeed(speed->speed) && isCourseOrNone(speed->course) && std::isfinite(speed->deltaSpeed);
        break;
    case ROT:
        if (auto const* rate = dynamic_cast<RateOfTurn const*>(&data))
            return inRange(rate->rate, -kMaxRateOfTurn, kMaxRateOfTurn);
        break;
    case Hdop:
        if (auto const* hdop = dynamic_cast<GnssHdop const*>(&data))
            return isFiniteOrNotGiven(hdop->hdop);
        break;
    case Deviation:
        if (auto const* deviation = dynamic_cast<GnssDeviation const*>(&data))
            return isFiniteOrNotGiven(deviation->deviation);
        break;
    case Depth:
        if (auto const* depth = dynamic_cast<EchoDepth const*>(&data))
            return isFiniteOrNotGiven(depth->depthMeters) && isFiniteOrNotGiven(depth->depthFeet)
                && isFiniteOrNotGiven(depth->depthFathoms) && isFiniteOrNotGiven(depth->depth)
                && isFiniteOrNotGiven(depth->offset) && isFiniteOrNotGiven(depth->range);
        break;
    case WaterTemperature:
        if (auto const* temperature = dynamic_cast<EchoWaterTemperature const*>(&data))
            return isFiniteOrNotGiven(temperature->temperature);
        break;
    default:
        break;
    }
    // Kinds without rules, such as DateTime or Datum, are possible whenever their sentence fits.
    return true;
}

// Log lines of the data path carry the entry's name.
void logSetData(int line, char const* text)
{
    // Always at error level, with the line number the caller passes in.
    logger::LOG(logger::ERROR) << "[" ECS_LOG_TAG "] " << __FILE__ << ":" << line << " setData()  " << text;
}

template <typename Record>
std::shared_ptr<Record> dataOf(SensorDataEvent const& event)
{
    // Null when the event carries no data or data of another class.
    return std::dynamic_pointer_cast<Record>(event.data);
}

} // namespace

// The getters look the collaborators up on each call, so one created after this object is still
// found.
Sensors::Sensors(QObject* parent)
    : QObject(parent),
      m_access{[] { return App::GetInstance()->GetOwnShip(); }, [] { return App::GetInstance()->GetGui(); },
               [] { return App::GetInstance()->GetSettings(); },
               [] { return App::GetInstance()->GetUswRadioStationHandler(); },
               [] { return App::GetInstance()->GetMasterSlaveHandler(); }}
{
    // Registered so these types can be carried by queued signal connections.
    qRegisterMetaType<SensorDataEvent>();
    qRegisterMetaType<SwitchSensor>();
    qRegisterMetaType<SensorConfig>();
}

bool Sensors::initialize()
{
    // Runs before the role and the tracked kinds are set, so the manual records pass the role
    // filter either way: local data is kept when the availability map is empty.
    injectManualData();
    if (settings::Settings* settings = m_access.settings())
        m_vesselSettings = settings->vesselSettings();
    // Manual RMS is applied now and again whenever either RMS setting changes.
    if (m_vesselSettings) {
        connect(m_vesselSettings, &settings::VesselSettings::settingChanged, this,
                [this](settings::VesselSettings::E_VesselSettings key, QVariant const&) {
                    if (key == settings::VesselSettings::RMS_FROM_SENSOR || key == settings::VesselSettings::MANUAL_RMS)
                        applyManualRms();
                });
        applyManualRms();
    }
    if (MasterSlaveHandler* handler = m_access.masterSlave()) {
        // The role is copied now and followed afterwards; without a handler, m_isMaster keeps its
        // prior value.
        m_isMaster = handler->isMaster();
        connect(handler, &MasterSlaveHandler::isMasterChanged, this,
                [this](bool isMaster) { m_isMaster = isMaster; });
    }
    // Each tracked kind starts as not available, so local data of that kind passes until the
    // master first sends it.
    m_fromMaster.clear();
    for (SensorDatatype const type : kTrackedKinds)
        m_fromMaster[type] = false;
    return true;
}

// The manual heading and speed the sensor manager holds go in as data of the source "MAN".
void Sensors::injectManualData()
{
    // Without a sensor manager, no manual data is injected.
    auto const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return;
    auto inject = [this](SensorType sensorType, SensorDatatype type, std::shared_ptr<SensorData> data) {
        // The manual source is announced through setSensorSwitched, then its datum goes through
        // setData and is filtered, checked and applied like any sensor's.
        setSensorSwitched({sensorType, type, std::string(), "MAN"});
        SensorDataEvent event;
        event.datatype = type;
        event.sensorId = "MAN";
        event.data = std::move(data);
        setData(event);
    };
    if (ManualHeading const manual = manager->getManualHeading(); manual.enabled) {
        auto heading = std::make_shared<CompassHeading>();
        heading->heading = manual.heading;
        heading->isMagnetic = false;
        // A delta of 0 keeps the datum finite, so isPossible accepts it.
        heading->deltaHeading = 0.0;
        heading->modeIndicator = Manual;
        inject(Heading, Course, heading);
    }
    if (ManualSpeed const manual = manager->getManualSpeed(); manual.enabled) {
        auto speed = std::make_shared<SpeedTroughWater>();
        speed->speed = manual.speed;
        // With no course, CTW becomes NaN in applyData; valid must be true, or the speed is
        // announced but not applied.
        speed->course = kNoCourse;
        speed->valid = true;
        speed->deltaSpeed = 0.0;
        inject(SpeedLog, STW, speed);
    }
}

// True keeps the event. Local-only kinds are kept only when they come from local sensors; master
// data is always kept; local data is dropped only while its kind is marked available. Example: a
// slave with LatLon marked keeps the master's LatLon and drops its own. A kind missing from the
// map is kept.
bool Sensors::filterData(bool fromMaster, SensorDatatype type) const
{
    if (isOnlyLocal(type))
        return !fromMaster;
    if (fromMaster)
        return true;
    auto const found = m_fromMaster.find(type);
    return found == m_fromMaster.end() || !found->second;
}

// Data without a checksum counts as valid; an event without data does not.
bool Sensors::isCRCValid(SensorDataEvent const& event)
{
    if (!event.data)
        return false;
    return !event.data->hasChecksum || event.data->checksumValid;
}

void Sensors::setData(SensorDataEvent const& event)
{
    // The name is used only by the Datum case.
    std::string sourceName;
    if (auto const manager = App::GetInstance()->getSensorManager())
        sourceName = manager->getSensorNameById(event.sensorId);

    // The master takes every event unfiltered, including those flagged as from the master.
    if (!m_isMaster) {
        if (event.fromMaster) {
            // operator[] adds a kind that is not tracked yet; it is marked even when the event is
            // then dropped, for example a local-only kind sent by the master.
            bool& available = m_fromMaster[event.datatype];
            if (!available) {
                available = true;
                emit dataFromMasterAvaliableChanged();
            }
        }
        if (!filterData(event.fromMaster, event.datatype))
            return;
    }
    // An event without data skips the possibility check and is still announced.
    if (event.data && !isPossible(event)) {
        refuse(event);
        return;
    }
    // Listeners see data with a bad checksum, but own ship does not receive it.
    emit sensorDataReceived(event);
    if (!isCRCValid(event))
        return;
    // Kinds after AisTextMessageAckData in the enum are only announced. Own ship must exist here
    // because most cases below use ship without checking it.
    if (!m_access.ownShip() || event.datatype > AisTextMessageAckData)
        return;
    applyData(event, sourceName);
}

void Sensors::applyData(SensorDataEvent const& event, std::string const& sourceName)
{
    App* app = App::GetInstance();
    vessel::OwnShip* ship = m_access.ownShip();
    gui::GuiShell* gui = m_access.gui();
    switch (event.datatype) {
    case LatLon:
        // AIS-typed fixes and fixes with a mode that is not valid leave own ship's position
        // unchanged.
        if (auto const fix = dataOf<GnssLatLon>(event); fix && fix->type() != AIS && isValidMode(fix->modeIndicator)) {
            ship->SetPosition(fix->latitude, fix->longitude, fix->offsetX, fix->offsetY, fix->deltaLat,
                              fix->deltaLon);
            ship->setGnssModeIndicator(fix->modeIndicator);
        }
        break;
    case DateTime:
        if (auto const time = dataOf<GnssDatetime>(event); time && gui && gui->timeSettingModel)
            gui->timeSettingModel->setGnssTime(time, event.time);
        break;
    case Datum:
        // Passed through even when dataOf yields null, together with the sensor's name.
        ship->setDatumData(dataOf<GnssDatumData>(event), sourceName);
        break;
    case CogSog:
        if (auto const motion = dataOf<GnssCogSog>(event);
            motion && motion->type() != AIS && isValidMode(motion->modeIndicator)) {
            ship->setSog(motion->sog);
            ship->setCog(motion->cog);
            ship->setGnssModeIndicator(motion->modeIndicator);
        }
        break;
    case Hdop:
        if (auto const hdop = dataOf<GnssHdop>(event)) {
            // A NaN HDOP is not above the limit, so it ends the alert.
            updateHdopAlert(hdop->hdop);
            ship->setHdop(hdop->hdop);
        }
        break;
    case Deviation:
        if (auto const deviation = dataOf<GnssDeviation>(event)) {
            if (!m_vesselSettings) {
                logSetData(__LINE__, "alerts settings is nullptr");
                break;
            }
            // When RMS does not come from the sensor, the manual value set by applyManualRms
            // stays.
            if (m_vesselSettings->getSetting(settings::VesselSettings::RMS_FROM_SENSOR).toBool())
                ship->setRMS(deviation->deviation);
        }
        break;
    case Course:
        // A heading whose mode says it is not valid must neither turn the chart nor feed the
        // targets' CPA: announced above, not applied.
        if (auto const heading = dataOf<CompassHeading>(event);
            heading && heading->type() != AIS && isValidMode(heading->modeIndicator)) {
            // The no-course mark reaches own ship as NaN.
            ship->setHdg(courseOrNaN(heading->heading), heading->deltaHeading);
            ship->setIsHdgMagnetic(heading->isMagnetic);
            ship->setCompassModeIndicator(heading->modeIndicator);
        }
        break;
    case OwnshipData:
    case AisTargetsData:
        if (event.data) {
            // The raw sentence is forwarded, not the parsed record.
            std::shared_ptr<ISdkManager> const sdk = app->getSDKManager();
            if (IAisManager* ais = sdk ? sdk->getAisManager() : nullptr)
                ais->addSentences({event.data->sentence});
        }
        break;
    case Depth:
        if (auto const depth = dataOf<EchoDepth>(event)) {
            // Depth kinds other than DBT and DPT are ignored and do not change the current
            // sounder.
            if (depth->kind != EchoDepth::DBT && depth->kind != EchoDepth::DPT)
                break;
            // The sounder is the current one before its depth is judged, with that sounder's
            // offsets: the first depth of a sounder not yet current was compared with none.
            setCurrentEchoSounder(event.sensorId);
            gui::EchoSounderDiagramModel* echo = echoModel();
            // The kind is DBT or DPT here, so the else branch handles DPT.
            if (echo && depth->kind == EchoDepth::DBT)
                echo->addDbtPoint(depth->depthMeters, depth->depthFeet, depth->depthFathoms);
            else if (echo)
                echo->addDptPoint(depth->depth, depth->offset, depth->range);
        }
        break;
    case WaterTemperature:
        if (auto const temperature = dataOf<EchoWaterTemperature>(event)) {
            if (gui::EchoSounderDiagramModel* echo = echoModel()) {
                echo->setTemperature(temperature->temperature);
                echo->setIsActiveEcho(true);
            }
            // Here the sounder becomes current after its temperature is shown.
            setCurrentEchoSounder(event.sensorId);
        }
        break;
    case RadarTargetsMessage:
    case RadarTargetsData:
    case RadarTargetInfo:
    case RadarTargetPosition:
        if (event.data) {
            std::shared_ptr<ISdkManager> const sdk = app->getSDKManager();
            if (IArpaManager* arpa = sdk ? sdk->getArpaManager() : nullptr)
                arpa->addSentences(event.sensorId, {event.data->sentence});
        }
        break;
    case STW:
        // A speed the log marks not valid is not applied.
        if (auto const speed = dataOf<SpeedTroughWater>(event); speed && speed->valid) {
            ship->setStw(speed->speed, speed->deltaSpeed);
            ship->setCtw(courseOrNaN(speed->course));
        }
        break;
    case ROT:
        // Rate of turn has no mode check; only AIS-typed records are skipped.
        if (auto const rate = dataOf<RateOfTurn>(event); rate && rate->type() != AIS)
            ship->setRot(rate->rate);
        break;
    case RRT:
        // The route transfer model is given the whole event.
        if (gui && gui->routeTransferModel)
            gui->routeTransferModel->readRrtSentention(event);
        break;
    case DistressInfoData:
    case DistressAdditionalInfoData:
        if (UswRadioStationHandler* radio = m_access.radioStation())
            radio->addDistressInfo(event);
        break;
    case UswRadioTargetInfoData:
        if (UswRadioStationHandler* radio = m_access.radioStation())
            radio->handlePnvasInfo(event);
        break;
    case AisTextMessageData:
    case AisTextMessageAckData:
        if (!gui) {
            logSetData(__LINE__, "gui is nullptr");
        } else if (!gui->aisMessagesModel) {
            logSetData(__LINE__, "aisMes is nullptr");
        } else if (event.datatype == AisTextMessageData) {
            if (auto const message = dataOf<AisTextMessage>(event))
                gui->aisMessagesModel->addNewMessage(*message);
        } else if (auto const ack = dataOf<AisTextMessageAck>(event)) {
            gui->aisMessagesModel->setMessageReceiveStatus(*ack);
        }
        break;
    default:
        break;
    }
}

// While the operator's RMS stands in for the sensor's, own ship carries it; a sensor's RMS takes over
// again with its next datum.
void Sensors::applyManualRms()
{
    using Keys = settings::VesselSettings;
    // Nothing happens while RMS comes from the sensor; the Deviation case sets it then.
    if (!m_vesselSettings || m_vesselSettings->getSetting(Keys::RMS_FROM_SENSOR).toBool())
        return;
    if (vessel::OwnShip* ship = m_access.ownShip())
        ship->setRMS(m_vesselSettings->getSetting(Keys::MANUAL_RMS).toDouble());
}

// An impossible datum is neither shown nor applied: own ship keeps the last possible one. The first
// refusal of each kind is logged, every one counted.
void Sensors::refuse(SensorDataEvent const& event)
{
    // Every refusal is counted, but the set keeps each kind, so a kind is logged once for this
    // object's lifetime.
    ++m_refused;
    if (!m_refusedKinds.insert(event.datatype).second)
        return;
    logger::LOG(logger::WARNING) << "[" ECS_LOG_TAG "] " << __FILE__ << ":" << __LINE__
                                 << " setData()  impossible values refused, data type " << int(event.datatype)
                                 << " from " << event.sensorId;
}

gui::EchoSounderDiagramModel* Sensors::echoModel() const
{
    gui::GuiShell* gui = m_access.gui();
    return gui ? gui->echoSounderDiagramModel : nullptr;
}

// The echo sounder that last delivered depth or temperature is the current one.
void Sensors::setCurrentEchoSounder(std::string const& sensorId) const
{
    settings::Settings* settings = m_access.settings();
    settings::EchoSettings* echo = settings ? settings->echoSettings() : nullptr;
    if (!echo)
        return;
    QString const current = echo->getSetting(settings::EchoSettings::CURRENT_ECHOSOUNDER).toString();
    // Compared as UTF-8, so the setting is written only when the sounder changes, not on each
    // datum.
    if (current.toUtf8().toStdString() != sensorId)
        echo->setSetting(settings::EchoSettings::CURRENT_ECHOSOUNDER, QString::fromUtf8(sensorId.c_str()));
}

void Sensors::updateHdopAlert(double hdop)
{
    auto const alerts = App::GetInstance()->getAlertsManager();
    if (!alerts)
        return;
    // The alert key is created once, on the first HDOP seen while an alert manager exists.
    if (!m_hdopAlertKey)
        m_hdopAlertKey = alerts->createAlertKey(L"", L"HDOP", kHdopAlertId);
    if (hdop > kHdopLimit) {
        // Every datum above the limit raises again; m_hdopAlert is told of it before end is used
        // at or below the limit.
        alerts->raise(m_hdopAlertKey, 0, 1, L"HDOP exceeded", L"HDOP exceeded", tr("HDOP exceeded").toStdWString());
        m_hdopAlert.raised();
    } else {
        m_hdopAlert.end(*alerts, m_hdopAlertKey);
    }
}

void Sensors::clearKind(SensorDatatype type)
{
    // Precondition: own ship exists; both callers check it before calling.
    vessel::OwnShip* ship = m_access.ownShip();
    switch (type) {
    case LatLon:
        ship->setNoPosition();
        break;
    case Datum:
        // An empty datum record with no source name clears own ship's datum.
        ship->setDatumData(std::make_shared<GnssDatumData>(), std::string());
        break;
    case CogSog:
        ship->setCog(kNaN);
        ship->setSog(kNaN);
        break;
    case Course:
        ship->setHdg(kNaN, 0.0);
        ship->setIsHdgMagnetic(false);
        break;
    case Depth:
        if (gui::EchoSounderDiagramModel* echo = echoModel()) {
            echo->addDbtPoint(kNaN, kNaN, kNaN);
            echo->addDptPoint(kNaN, kNaN, kNaN);
        }
        // An empty id clears the current-sounder setting.
        setCurrentEchoSounder(std::string());
        break;
    case WaterTemperature:
        if (gui::EchoSounderDiagramModel* echo = echoModel())
            echo->setTemperature(kNaN);
        setCurrentEchoSounder(std::string());
        break;
    case STW:
        ship->setStw(kNaN, 0.0);
        ship->setCtw(kNaN);
        break;
    case ROT:
        ship->setRot(kNaN);
        break;
    default:
        break;
    }
}

void Sensors::setSensorSwitched(SwitchSensor const& info)
{
    if (!m_access.ownShip())
        return;
    // An empty current id means no sensor now feeds the kind, so its values are cleared before the
    // switch is announced.
    if (info.currentSensorId.empty())
        clearKind(info.datatype);
    emit sensorSwitched(info);
}

void Sensors::setSensorConfigChanged(SensorConfig const& config)
{
    emit sensorConfigChanged(config);
    // The echo model is told on every config change, not only when a sensor is deleted.
    if (gui::EchoSounderDiagramModel* echo = echoModel())
        echo->onSensorDeleted(config.type);
}

void Sensors::setDataFromMasterAvaliable(SensorDatatype type, bool available)
{
    auto const found = m_fromMaster.find(type);
    // No signal is emitted when nothing changes; an absent kind is added even when it is set
    // false.
    if (found != m_fromMaster.end() && found->second == available)
        return;
    m_fromMaster[type] = available;
    emit dataFromMasterAvaliableChanged();
}

void Sensors::setNoDataFromMaster()
{
    // Nothing to do before initialize has filled the map.
    if (!m_access.ownShip() || m_fromMaster.empty())
        return;
    bool changed = false;
    // Only kinds marked available are cleared. Example: with LatLon and Depth marked, the position
    // is cleared, NaN depth points are added, both are unmarked and one signal is emitted;
    // afterwards local data of both passes filterData again.
    for (auto& [type, available] : m_fromMaster) {
        if (!available)
            continue;
        clearKind(type);
        available = false;
        changed = true;
    }
    if (changed)
        emit dataFromMasterAvaliableChanged();
}

} // namespace velmora::ecs::sensorsProc
