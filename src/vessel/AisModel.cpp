/*
 * Builds the QVariantMaps that the AIS panel reads. Each query looks up the App's SDK, AIS manager
 * or target selection afresh, reads coded attributes from an ITarget and turns them into typed map
 * entries or dictionary texts. getSelectedTargetData picks a fill function by the station-kind
 * attribute, and the fill functions share readKeys, readInt and readPosition. The only state kept
 * is the rendezvous solution stored by setRendezvousInfo, which getRendezvousInfo and
 * centerToRendezvous read later, plus optional replacements for the targets, the table and the
 * scene access.
 */
#include "AisModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "vessel/TargetsTableModel.h"
#include "AisReportSender.h"
#include "vessel/Targets.h"
#include "settings/EcsSettings.h"

#include <QDateTime>
#include <QGeoCoordinate>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace velmora::ecs::gui {

namespace {

using logger::ERROR;

// These are target attribute codes passed both to ITarget::getAttributeValue and to the vessel
// dictionary, so they must be the engine's own codes.
enum Attribute {
    Cog = 52002,
    Hdg = 52004,
    Sog = 52006,
    Rot = 52010,
    Name = 52043,
    Brg = 52044,
    Dist = 52046,
    Mmsi = 52100,
    StationKind = 52101,
    NavigationalStatus = 52102,
    Accuracy = 52103,
    Raim = 52107,
    CallSign = 52110,
    ShipType = 52111,
    Altitude = 52119,
    AltitudeSource = 52120,
    AtonType = 52127,
    Virtual = 52130,
    Racon = 52132,
    Light = 52133,
    Health = 52134,
    StatusPage = 52144,
    Monitored = 52145,
    Direction = 52146,
    HasMessages = 52413,
};

// Sets how readKeys converts a raw attribute value before storing it, so each key always reaches
// the panel with one fixed type.
enum class ReadAs { Double, Text, Int, Bool };

// Pairs an attribute code with the map key it is stored under and the conversion applied to it.
struct Key {
    int attribute;
    char const* key;
    ReadAs readAs;
};

// These keys are shared by the fill functions; each fill function lists the ones its kind of
// station shows.
Key const kName{Name, "name", ReadAs::Text};
Key const kBrg{Brg, "brg", ReadAs::Double};
Key const kDist{Dist, "dist", ReadAs::Double};
Key const kCog{Cog, "cog", ReadAs::Double};
Key const kSog{Sog, "sog", ReadAs::Double};
Key const kHdg{Hdg, "hdg", ReadAs::Double};
Key const kRot{Rot, "rot", ReadAs::Double};
Key const kMmsi{Mmsi, "mmsi", ReadAs::Int};
Key const kCallSign{CallSign, "callsign", ReadAs::Text};
Key const kAcc{Accuracy, "acc", ReadAs::Bool};
Key const kRaim{Raim, "raim", ReadAs::Bool};
Key const kMsg{HasMessages, "msg", ReadAs::Bool};
Key const kAlt{Altitude, "alt", ReadAs::Double};
Key const kAltSrc{AltitudeSource, "altSrc", ReadAs::Int};
Key const kVirt{Virtual, "virt", ReadAs::Bool};

// Returns the value converted to the requested type; the final return is reached only for a readAs
// outside the four cases. A failed conversion yields Qt's default, so the text "abc" read as
// Double gives 0.0.
QVariant converted(QVariant const& value, ReadAs readAs)
{
    switch (readAs) {
    case ReadAs::Double:
        return value.toDouble();
    case ReadAs::Text:
        return value.toString();
    case ReadAs::Int:
        return value.toInt();
    case ReadAs::Bool:
        return value.toBool();
    }
    return value;
}

// Puts each key whose attribute the target has into the map, in the order given.
void readKeys(ITarget const& target, QVariantMap& map, std::initializer_list<Key> keys)
{
    for (Key const& key : keys) {
        QVariant value;
        // An attribute the target lacks, or one that comes back invalid, adds no key, so every key
        // in the map is optional.
        if (target.getAttributeValue(key.attribute, value) && value.isValid())
            map.insert(QLatin1String(key.key), converted(value, key.readAs));
    }
}

// Unlike readKeys, this reports failure when the value does not convert to int, and out is still
// overwritten with 0 in that case.
bool readInt(ITarget const& target, int attribute, int& out)
{
    QVariant value;
    if (!target.getAttributeValue(attribute, value) || !value.isValid())
        return false;
    bool ok = false;
    out = value.toInt(&ok);
    return ok;
}

void readPosition(ITarget const& target, QVariantMap& map)
{
    QGeoCoordinate position;
    // Unlike the own-ship latitude and longitude, the position is not checked for validity here,
    // and it is stored whole as a QGeoCoordinate under "coords".
    if (target.getPosition(position))
        map.insert(QStringLiteral("coords"), QVariant::fromValue(position));
}

} // namespace

// The scene access starts as the application's; setSceneAccess can replace it before any
// rendezvous or centring call.
AisModel::AisModel(QObject* parent)
    : QObject(parent), m_sceneAccess(settings::ChartSceneUpdater::appSceneAccess())
{
}

void AisModel::initialize()
{
    App* app = App::GetInstance();
    // Only logs; nothing is stored and nothing is stopped.
    if (!app || !app->GetSettings())
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
}

void AisModel::setRendezvousInfo(RendezvousInfo const& info)
{
    // The rendezvous layer is looked up by this fixed index in the main scene.
    constexpr int kRendezvousLayer = 15;
    // The solution is stored before the scene checks, so getRendezvousInfo and centerToRendezvous
    // see it even when there is no scene or layer; in that case no signal is emitted.
    m_rendezvous = info;
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_sceneAccess);
    if (!scene)
        return;
    // A layer at that index that is not an IRendezvousLayer is treated like a missing one.
    auto* layer = dynamic_cast<vlm_sdk::IRendezvousLayer*>(scene->getLayer(kRendezvousLayer));
    if (!layer)
        return;
    layer->setRendezvousInfo(m_rendezvous);
    emit rendezvousInfoReceived(m_rendezvous.found);
}

QString AisModel::fixingDeviceText(uint type)
{
    switch (type) {
    case 2: return tr("GPS");
    case 3: return tr("GLONASS");
    case 4: return tr("GPS/GLONASS");
    case 5: return tr("Loran-C");
    case 6: return tr("Chayka");
    case 7: return tr("INS");
    case 8: return tr("Surveyed");
    case 9: return tr("Galileo");
    case 10: return tr("Internal GNSS");
    default: return tr("N/D");
    }
}

QVariantMap AisModel::getAisOwnshipData() const
{
    // These attribute codes are read only for own ship. The loop below reads CcrpA to CcrpA+3
    // (52030 to 52033) as the four CCRP values.
    enum OwnshipAttribute {
        FixingDevice = 52112,
        Imo = 52109,
        Destination = 52117,
        Draught = 52035,
        CcrpA = 52030,
        EtaMonth = 52113,
        EtaDay = 52114,
        EtaHour = 52115,
        EtaMinute = 52116,
    };
    QVariantMap map;
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return map;
    }
    IAisManager* ais = sdk->getAisManager();
    if (!ais) {
        ECS_LOG_ERROR(ERROR) << "ais manager is nullptr";
        return map;
    }
    std::shared_ptr<ITarget> ownship;
    if (!ais->getOwnshipTarget(ownship) || !ownship) {
        ECS_LOG_ERROR(ERROR) << "failed to get ownship";
        return map;
    }
    ITarget const& target = *ownship;
    // Each lambda adds its key only when the attribute exists and converts; otherwise the key is
    // left out rather than set to 0.
    auto unsignedValue = [&](int attribute, char const* key) {
        QVariant value;
        bool ok = false;
        uint const number = target.getAttributeValue(attribute, value) ? value.toUInt(&ok) : 0;
        if (ok)
            map.insert(QLatin1String(key), number);
    };
    auto doubleValue = [&](int attribute, char const* key) {
        QVariant value;
        bool ok = false;
        double const number = target.getAttributeValue(attribute, value) ? value.toDouble(&ok) : 0.0;
        if (ok)
            map.insert(QLatin1String(key), number);
    };
    // Text needs only convertibility, so an attribute holding a number is still written, as its
    // string form.
    auto textValue = [&](int attribute, char const* key) {
        QVariant value;
        if (target.getAttributeValue(attribute, value) && value.canConvert<QString>())
            map.insert(QLatin1String(key), value.toString());
    };
    QVariant device;
    bool deviceRead = false;
    // "src" is added only when the device code converts to unsigned; a code with no name then
    // still shows "N/D".
    uint const deviceType = target.getAttributeValue(FixingDevice, device) ? device.toUInt(&deviceRead) : 0;
    if (deviceRead)
        map.insert(QStringLiteral("src"), fixingDeviceText(deviceType));
    unsignedValue(Mmsi, "mmsi");
    unsignedValue(Imo, "imo");
    textValue(CallSign, "callsign");
    textValue(Name, "name");
    QGeoCoordinate position;
    // Latitude and longitude go in as two doubles, not as one coordinate object as in
    // readPosition.
    if (target.getPosition(position) && position.isValid()) {
        map.insert(QStringLiteral("lat"), position.latitude());
        map.insert(QStringLiteral("lon"), position.longitude());
    }
    doubleValue(Cog, "cog");
    doubleValue(Sog, "sog");
    doubleValue(Hdg, "hdg");
    doubleValue(Rot, "rot");
    textValue(Destination, "dest");
    unsignedValue(NavigationalStatus, "navStatus");
    unsignedValue(ShipType, "shipType");
    doubleValue(Draught, "draught");
    char const* const ccrpKeys[] = {"ccrpA", "ccrpB", "ccrpC", "ccrpD"};
    // side 0 to 3 maps to the keys ccrpA to ccrpD and to attributes 52030 to 52033.
    for (int side = 0; side < 4; ++side) {
        int value = 0;
        if (readInt(target, CcrpA + side, value))
            map.insert(QLatin1String(ccrpKeys[side]), value);
    }
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // The ETA is written only when all four parts read; the && chain stops at the first part that
    // is missing.
    if (readInt(target, EtaMonth, month) && readInt(target, EtaDay, day) && readInt(target, EtaHour, hour)
        && readInt(target, EtaMinute, minute)) {
        // Single digits are zero-padded: day 5, month 3, hour 7 and minute 0 give "05.03 07:00".
        auto twoDigits = [](int value) { return (value <= 9 ? QStringLiteral("0") : QString()) + QString::number(value); };
        map.insert(QStringLiteral("timeArrival"), twoDigits(day) + QLatin1Char('.') + twoDigits(month) + QLatin1Char(' ')
                                                      + twoDigits(hour) + QLatin1Char(':') + twoDigits(minute));
    }
    return map;
}

QString AisModel::rendezvousTimeText(std::uint64_t seconds)
{
    // Times up to and including 60 seconds stay in seconds, so 60 gives "60s".
    if (seconds <= 60)
        return QString::number(seconds) + tr("s");
    // 61 s gives 1 minute and 61 - 60 = 1 s, shown as "1m 1sec"; up to 3600 s the text stays in
    // minutes and seconds, so 3600 gives "60m 0sec".
    std::uint64_t const minutes = seconds / 60;
    if (minutes <= 60)
        return QString::number(minutes) + tr("m") + QLatin1Char(' ') + QString::number(seconds - 60 * minutes) + tr("sec");
    // Above 60 minutes the seconds are dropped: 3725 s is 62 minutes, which gives "1h 2m".
    return QString::number(minutes / 60) + tr("h") + QLatin1Char(' ') + QString::number(minutes % 60) + tr("m");
}

QVariantMap AisModel::getRendezvousInfo() const
{
    QVariantMap map;
    // Without a found solution the map is empty, and no key is written.
    if (!m_rendezvous.found)
        return map;
    map.insert(QStringLiteral("CPA"), m_rendezvous.distance);
    map.insert(QStringLiteral("TCPA"), rendezvousTimeText(m_rendezvous.timeToGo));
    // The time is held as seconds since the epoch and shown in local time as hours and minutes,
    // followed by the operator's date pattern.
    map.insert(QStringLiteral("DateTime"), QDateTime::fromSecsSinceEpoch(m_rendezvous.time)
                                               .toLocalTime()
                                               .toString(QStringLiteral("hh:mm ") + settings::EcsSettings::operatorDatePattern()));
    map.insert(QStringLiteral("LAT"), m_rendezvous.point.latitude());
    map.insert(QStringLiteral("LON"), m_rendezvous.point.longitude());
    // True only when both warnings are nonzero; a single warning gives false.
    map.insert(QStringLiteral("HAS_WARNING"), m_rendezvous.firstWarning != 0 && m_rendezvous.secondWarning != 0);
    map.insert(QStringLiteral("SHIP_NAME"), QString::fromStdWString(m_rendezvous.name));
    return map;
}

bool AisModel::centerToRendezvous() const
{
    // Returns false only when there is neither a found solution nor a target id; a stored solution
    // with found false but a nonzero target id still centres on its point.
    if (!m_rendezvous.found && m_rendezvous.targetId == 0)
        return false;
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_sceneAccess);
    // Also false when the scene does not accept the new centre.
    return scene && scene->setCenter(m_rendezvous.point);
}

vessel::Targets* AisModel::targets() const
{
    // A selection set through setTargets takes precedence; otherwise the App's is looked up on
    // each call.
    if (m_targets)
        return m_targets;
    App* app = App::GetInstance();
    return app ? app->GetTargets() : nullptr;
}

TargetsTableModel* AisModel::targetsTable() const
{
    // Same order as targets(): the table set through setTargetsTable, or else the GUI shell's.
    if (m_targetsTable)
        return m_targetsTable;
    App* app = App::GetInstance();
    GuiShell* gui = app ? app->GetGui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    return gui->targetsTableModel;
}

int AisModel::getSelectedTargetType() const
{
    vessel::Targets* selection = targets();
    if (!selection) {
        ECS_LOG_ERROR(ERROR) << "targets is nullptr";
        return -1;
    }
    std::shared_ptr<ITarget> const target = selection->getSelectedTarget();
    int kind = -1;
    // A missing selection and a kind that does not read as an int both give -1.
    if (!target || !readInt(*target, StationKind, kind))
        return -1;
    return kind;
}

QVariantMap AisModel::getSelectedTargetData() const
{
    QVariantMap map;
    vessel::Targets* selection = targets();
    if (!selection) {
        ECS_LOG_ERROR(ERROR) << "targets is nullptr";
        return map;
    }
    std::shared_ptr<ITarget> const target = selection->getSelectedTarget();
    int kind = 0;
    if (!target || !readInt(*target, StationKind, kind))
        return map;
    // Kinds 2, 3, 6, 9, 10 and 11 use the vessel layout, 4 the base station, 5 the SAR aircraft,
    // and 7 and 8 the AtoN; any other kind leaves the map empty.
    switch (kind) {
    case 2:
    case 3:
    case 6:
    case 9:
    case 10:
    case 11:
        // Kinds 9 to 11 have no named enumerator; the cast keeps the value, and fillVesselMap
        // treats them like every kind other than Device.
        fillVesselMap(target, map, static_cast<AisTargetType>(kind));
        break;
    case 4:
        fillBaseStationMap(target, map);
        break;
    case 5:
        fillSARMap(target, map);
        break;
    case 7:
    case 8:
        fillAtoNMap(target, map);
        break;
    default:
        break;
    }
    return map;
}

bool AisModel::fillVesselMap(std::shared_ptr<ITarget> const& target, QVariantMap& map, AisTargetType type) const
{
    readKeys(*target, map, {kName, kBrg, kDist, kCog, kSog, kHdg, kRot, kMmsi, kCallSign, kAcc, kRaim, kMsg});
    readPosition(*target, map);

    QString statusName;
    QString status;
    // For a device the first three MMSI digits pick the status: MMSI 970123456 gives the prefix
    // "970" and so "AIS-SART".
    if (type == AisTargetType::Device) {
        statusName = tr("Type of device");
        int mmsi = 0;
        // An MMSI of 0, or a prefix not listed, leaves status empty, so the navigational status is
        // tried next.
        if (readInt(*target, Mmsi, mmsi) && mmsi != 0) {
            QString const prefix = QString::number(mmsi).left(3);
            if (prefix == QLatin1String("970"))
                status = QStringLiteral("AIS-SART");
            else if (prefix == QLatin1String("972"))
                status = QStringLiteral("AIS MOB");
            else if (prefix == QLatin1String("974"))
                status = QStringLiteral("EPIRB-AIS");
        }
    } else {
        statusName = tr("Nav.status");
    }
    int code = 0;
    // Reached for every non-device, and for devices without a listed prefix.
    if (status.isEmpty() && readInt(*target, NavigationalStatus, code))
        status = valueText(NavigationalStatus, code, tr("N/D"));
    // stsnam is always written, even when sts is not, so the row always has its label.
    map.insert(QStringLiteral("stsnam"), statusName);
    if (!status.isEmpty())
        map.insert(QStringLiteral("sts"), status);

    // One reading of CPA and TCPA, written as the targets table writes them.
    TargetsTableModel::ClosestApproach const approach = TargetsTableModel::closestApproach(*target);
    // CPA is added only when the targets table would show it, so both views agree.
    if (approach.cpaShown())
        map.insert(QStringLiteral("cpa"), TargetsTableModel::cpaValue(approach));
    // A NaN TCPA means none is known, and the key is left out.
    if (!std::isnan(approach.tcpa))
        map.insert(QStringLiteral("tcpa"), TargetsTableModel::tcpaText(approach.tcpa));
    return true;
}

bool AisModel::fillBaseStationMap(std::shared_ptr<ITarget> const& target, QVariantMap& map) const
{
    // Base stations get no motion keys and no messages flag.
    readKeys(*target, map, {kName, kBrg, kDist, kMmsi, kCallSign, kAcc, kRaim});
    readPosition(*target, map);
    return true;
}

bool AisModel::fillSARMap(std::shared_ptr<ITarget> const& target, QVariantMap& map) const
{
    // SAR aircraft add altitude and its source but have no call sign.
    readKeys(*target, map, {kName, kBrg, kDist, kCog, kSog, kHdg, kRot, kMmsi, kAcc, kRaim, kMsg, kAlt, kAltSrc});
    readPosition(*target, map);
    return true;
}

bool AisModel::fillAtoNMap(std::shared_ptr<ITarget> const& target, QVariantMap& map) const
{
    readKeys(*target, map,
             {kName, kBrg, kDist, kCog, kSog, kHdg, kRot, kMmsi, kCallSign, kAcc, kRaim, kMsg, kVirt});
    int value = 0;
    // The AtoN type code becomes dictionary text under attribute 52127.
    if (readInt(*target, AtonType, value))
        map.insert(QStringLiteral("type"), getAtoNStatusString(AtonType, static_cast<uint>(value)));
    int page = 0;
    // The status page decides which details follow: page 5 adds direction and monitoring, page 7
    // adds racon, light and health, and any other page adds only page and pageStr.
    if (readInt(*target, StatusPage, page)) {
        map.insert(QStringLiteral("page"), page);
        map.insert(QStringLiteral("pageStr"), getAtoNStatusString(StatusPage, static_cast<uint>(page)));
        // Each detail is looked up as text under its own attribute code; a missing attribute
        // leaves its key out.
        auto text = [&](char const* key, int attribute) {
            int code = 0;
            if (readInt(*target, attribute, code))
                map.insert(QLatin1String(key), getAtoNStatusString(static_cast<uint>(attribute), static_cast<uint>(code)));
        };
        if (page == 5) {
            text("dir", Direction);
            QVariant monitored;
            if (target->getAttributeValue(Monitored, monitored) && monitored.isValid())
                map.insert(QStringLiteral("mon"), monitored.toBool() ? tr("Monitored") : tr("Unmonitored"));
        } else if (page == 7) {
            text("racon", Racon);
            text("light", Light);
            text("hlth", Health);
        }
    }
    // The position is added last, after all attribute keys.
    readPosition(*target, map);
    return true;
}

QString AisModel::valueText(int attributeCode, int value, QString const& fallback) const
{
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    // Any link of the chain may be null; a null anywhere, or a code without text, gives the
    // fallback.
    std::shared_ptr<IDictionaries> const dictionaries = sdk ? sdk->dictionaries() : nullptr;
    std::shared_ptr<IVesselDictionary> const dictionary = dictionaries ? dictionaries->vesselDictionary() : nullptr;
    std::wstring text;
    if (!dictionary || !dictionary->getValueText(attributeCode, value, text))
        return fallback;
    return QString::fromStdWString(text);
}

QString AisModel::getNavigationalStatusString(uint code) const
{
    // The fallback here is empty text, unlike getAtoNStatusString's "N/D".
    return valueText(NavigationalStatus, static_cast<int>(code), QString());
}

QString AisModel::getAtoNStatusString(uint attributeCode, uint value) const
{
    return valueText(static_cast<int>(attributeCode), static_cast<int>(value), tr("N/D"));
}

QString AisModel::getAtoNTypeString(uint type) const
{
    return getAtoNStatusString(AtonType, type);
}

QVariantMap AisModel::getVisibleShipTypes()
{
    // Every ship-type code from 0 to 99 is asked for, and codes without text are skipped. The keys
    // are strings, so the map orders them as text, with "10" before "2".
    constexpr int kShipTypeCodes = 100;
    QVariantMap types;
    for (int code = 0; code < kShipTypeCodes; ++code) {
        QString const text = valueText(ShipType, code, QString());
        if (!text.isEmpty())
            types.insert(QString::number(code), text);
    }
    return types;
}

void AisModel::sendDataToAisDevices()
{
    vessel::AisReportSender const* server = App::GetInstance()->aisReportSender();
    if (!server) {
        ECS_LOG_ERROR(ERROR) << "data server is nullptr";
        return;
    }
    // A false result is only logged; the caller is not told.
    if (!server->sendDataToAis())
        ECS_LOG_ERROR(ERROR) << "failed to send data to AIS";
}

void AisModel::openTargetDetailedInfoPage()
{
    TargetsTableModel* table = targetsTable();
    if (!table) {
        ECS_LOG_ERROR(ERROR) << "targets table is nullptr";
        return;
    }
    // The table opens the page for whichever target it has selected.
    table->openSelectedTargetDetailedInfo();
}

void AisModel::deactivateAllAisTargets()
{
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk manager is nullptr";
        return;
    }
    IAisManager* ais = sdk->getAisManager();
    if (!ais) {
        ECS_LOG_ERROR(ERROR) << "ais manager is nullptr";
        return;
    }
    // Failure is only logged.
    if (!ais->deactivateAllTargets())
        ECS_LOG_ERROR(ERROR) << "deactivate all ais targets failed";
}

bool AisModel::isAisAtonByMmsi(uint mmsi)
{
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    IAisManager* ais = sdk ? sdk->getAisManager() : nullptr;
    bool isAton = false;
    // True only when the manager exists, the lookup succeeds and it reports an AtoN; a failed
    // lookup counts as false.
    return ais && ais->isAtonByMmsi(mmsi, isAton) && isAton;
}

} // namespace velmora::ecs::gui
