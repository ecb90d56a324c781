/*
 * Mirrors the radar module's settings maps for the QML settings pages and sends the pages' changes
 * back through the application's event dispatcher. Incoming events land in setSettingsMap, setInfo
 * and setRadarSetting. These update m_settings, which maps a radar id to a map keyed by enumerator
 * names, with -1 for the global map. They then re-derive the current radar, the overlay switch and
 * the tracker flag. Outgoing changes go through setSetting and sendToRadar and are stored locally
 * at once. The page shown follows m_editingRadarId, and the diagnostic getters pass that radar's
 * stored reports to RadarDiagnosticReport for formatting.
 */
#include "RadarSensorSettingsModel.h"

#include "RadarDiagnosticReport.h"
#include "RadarOscillogram.h"

#include "core/App.h"
#include "core/ComponentConstants.h"
#include "core/GuiShell.h"
#include "core/Log.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sdk/ISdk.h>

#include <QMetaEnum>
#include <QQmlEngine>


using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Id of the global map inside m_settings; namedRadars skips it, and the shared lists such as the
// type names live under it.
int const kGlobalMap = -1;
QString const kRadarPages = QStringLiteral("qrc:/common/qml/Settings/DeviceSettingsPage/RadarSettings/");
// Returned by getRadarHandlerTypeName when the radar is missing or its type id is not a valid
// index into the type list.
QString const kUnknownType = QStringLiteral("???");
// The radar module's name of the type shown as "KORLA".
QString const kKorlaType = QStringLiteral("ONWA KRA-1007");

using Model = RadarSensorSettingsModel;

// The settings page of each radar interface type.
QHash<int, QString> const& pageTable()
{
    // Built once on first call; several interface types share one page, and a type not listed here
    // makes pageOf return an empty string, which editRadar treats as a failure.
    static QHash<int, QString> const pages{
        {Model::HandlerDemo, kRadarPages + "RadarSettingsDemo.qml"},
        {Model::HandlerRTE, kRadarPages + "RadarSettingsRTE.qml"},
        {Model::HandlerRib6, kRadarPages + "RadarExtRib6.qml"},
        {Model::HandlerRPU1_3, kRadarPages + "RadarRpuSettings.qml"},
        {Model::HandlerONWA_KRA_1006, kRadarPages + "RadarOnwaSettings.qml"},
        {Model::HandlerONWA_KRA_1007, kRadarPages + "RadarOnwaSettings.qml"},
        {Model::HandlerONWA_KRA_1009, kRadarPages + "RadarOnwaSettings.qml"},
        {Model::HandlerONWA_KRA_4001, kRadarPages + "RadarOnwaSettings.qml"},
        {Model::HandlerONWA_KRA_3002, kRadarPages + "RadarOnwaSettings.qml"},
        {Model::HandlerONWA_KRA_5002, kRadarPages + "RadarOnwaSettings.qml"},
        {Model::HandlerAsterix240, kRadarPages + "RadarSettingsAsterix240.qml"},
    };
    return pages;
}

// Flattens a presentation into the four-number list that the QML pages read and settingSaved
// carries, in the order step, decimals, from, to.
QVariantList presentationList(NumericParamPresentation const& presentation)
{
    return {presentation.step, presentation.decimals, presentation.from, presentation.to};
}

void registerTypes()
{
    // The static initialiser runs the lambda once per process, so constructing several models
    // registers the metatypes and QML types only on the first construction.
    static bool const registered = [] {
        qRegisterMetaType<RadarSettingMsg>("RadarSettingMsg");
        qRegisterMetaType<RadarSettingsMap>("RadarSettingsMap");
        qRegisterMetaType<NumericParamPresentation>("NumericParamPresentation");
        qRegisterMetaType<MonitoringRecord>("MonitoringRecord");
        qRegisterMetaType<MonitoringTable>("MonitoringTable");
        // Uncreatable: QML can use the type's enums and properties but cannot instantiate it.
        qmlRegisterUncreatableType<RadarSensorSettingsModel>("vlm.settings", 1, 3, "RadarSettings", QString());
        qmlRegisterType<RadarOscillogram>("vlm.settings", 1, 3, "RadarOscillogram");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

// Defined after kRadarPages in the same file, so that string is already initialised when this one
// is built; m_radarSource starts as a copy of it.
QString const RadarSensorSettingsModel::kRadarListPage = kRadarPages + QStringLiteral("RadarList.qml");

RadarSensorSettingsModel::RadarSensorSettingsModel(QObject* parent) : QObject(parent)
{
    registerTypes();
}

QString RadarSensorSettingsModel::key(int key)
{
    // Map keys are enumerator names, so the same int key finds the same QVariantMap entry
    // whichever method stores or reads it.
    return QString::fromLatin1(QMetaEnum::fromType<E_RadarSettings>().valueToKey(key));
}

QString RadarSensorSettingsModel::pageOf(int handlerType)
{
    return pageTable().value(handlerType);
}

// --- The radar module's events ---

void RadarSensorSettingsModel::setSettingsMap(RadarSettingsMap const& setMapAll)
{
    // The whole map is replaced, so values stored locally by setSetting but absent from the new
    // map are dropped.
    m_settings = setMapAll;
    QVariantMap const global = setMapAll.value(kGlobalMap);
    // A missing RadarCurrentId gives a null QVariant, read as -1 (no current radar) rather than
    // toInt's 0.
    QVariant const currentId = global.value(key(RadarCurrentId));
    // Runs before the renaming below; when the id differs, it also stops the old radar's tracker
    // and sends the overlay and current-id notices.
    setCurrentRadarIndex(currentId.isNull() ? -1 : currentId.toInt());
    // When the flag differs, setIsRadarLayerOn sends it back to the module and updates the main
    // scene's overlay.
    setIsRadarLayerOn(global.value(key(OverlayOn)).toBool());

    // operator[] creates an empty global map if the incoming map had none.
    QVariantMap& globalMap = m_settings[kGlobalMap];
    QString const typesKey = key(RadarHandlerType_list);
    if (globalMap.contains(typesKey)) {
        QStringList types = globalMap.value(typesKey).toStringList();
        // Only the first occurrence is replaced, and in place, because getRadarHandlerTypeName
        // indexes this list by the radar's type id.
        int const korla = types.indexOf(kKorlaType);
        if (korla >= 0) {
            types[korla] = tr("KORLA");
            globalMap.insert(typesKey, types);
        }
    }
    // Translates the choice lists under keys_to_rename in every map, the global one included.
    for (QVariantMap& radar : m_settings)
        renameListItems(radar);
    updateArpaTrackerEnabled();
    emit radarsListChanged();
    // The open page's radar type may have changed with the new map, so pages are told only while a
    // radar is being edited.
    if (m_editingRadarId != -1)
        emit currentRadarTypeChanged();
}

void RadarSensorSettingsModel::setInfo(RadarSettingMsg const& data)
{
    // Negative ids, the global map's -1 among them, are ignored, so information values never reach
    // the global map.
    if (data.radarId < 0)
        return;
    // Stored with no comparison, so infoChanged fires even when the value repeats.
    m_settings[data.radarId].insert(key(data.key), data.value);
    if (data.key == HW_ControlEstablished)
        setIsMasterConnected(data.value.toBool());
    updateArpaTrackerEnabled();
    emit infoChanged(data.radarId, data.key, data.value);
}

void RadarSensorSettingsModel::setRadarSetting(RadarSettingMsg const& data)
{
    // Choice lists arrive with raw item codes and are translated before the comparison below,
    // matching the form setSettingsMap stored, so an unchanged list is recognised.
    QVariant value = keys_to_rename.contains(data.key) ? withDisplayTexts(data.value) : data.value;
    QVariantMap& radar = m_settings[data.radarId];
    // The distance presentation is always stored as a NumericParamPresentation and always
    // announced, even when unchanged; a value that cannot convert keeps the stored presentation,
    // or a default one when none is stored.
    if (data.key == RadarAdjust_DistancePresentation) {
        NumericParamPresentation const presentation = value.canConvert<NumericParamPresentation>()
                                                          ? value.value<NumericParamPresentation>()
                                                          : storedPresentation(data.radarId);
        radar.insert(key(data.key), QVariant::fromValue(presentation));
        emit settingSaved(data.radarId, data.key, presentationList(presentation));
        return;
    }
    QString const name = key(data.key);
    // An unchanged value stops here with no signal, so the module's echo of a value already stored
    // by setSetting is not announced again.
    if (radar.value(name) == value)
        return;
    radar.insert(name, value);
    updateArpaTrackerEnabled();
    emit settingSaved(data.radarId, data.key, value);
}

// --- Settings ---

void RadarSensorSettingsModel::setSetting(int key, QVariant const& value)
{
    // Targets the current radar, not the one being edited.
    setSetting(m_currentRadarId, key, value);
}

void RadarSensorSettingsModel::setSetting(int id, int key, QVariant const& value)
{
    // Without a dispatcher nothing is stored either, so the local map never holds a value that was
    // not sent.
    if (!App::GetInstance()->getEventDispatcher()) {
        ECS_LOG_ERROR(ERROR) << "evDisp is nullptr";
        return;
    }
    // Stored and announced right after sending, without waiting for the module's confirmation
    // through setRadarSetting.
    sendToRadar(kSettingToRadarEvent, RadarSettingMsg{id, key, value});
    m_settings[id].insert(RadarSensorSettingsModel::key(key), value);
    emit settingSaved(id, key, value);
    // These two keys also drive the master properties, whichever radar id was given.
    if (key == HW_Master)
        setIsEditableRadarMaster(value.toBool());
    else if (key == HW_ControlEstablished)
        setIsMasterConnected(value.toBool());
    updateArpaTrackerEnabled();
}

QVariant RadarSensorSettingsModel::getSetting(int key) const
{
    return getSetting(m_currentRadarId, key);
}

QVariant RadarSensorSettingsModel::getSetting(int id, int key) const
{
    // Unlike storedValue, an unknown radar is logged here.
    if (!m_settings.contains(id)) {
        ECS_LOG_ERROR(ERROR) << "no radar with key = " << id;
        return {};
    }
    // The settings pages read the presentation of the radar they show, as numbers.
    if (key == RadarAdjust_DistancePresentation)
        return presentationList(storedPresentation(id));
    return storedValue(id, key);
}

QVariant RadarSensorSettingsModel::getConfigs(int key) const
{
    return storedValue(kGlobalMap, key);
}

QVariant RadarSensorSettingsModel::storedValue(int id, int key) const
{
    auto const radar = m_settings.constFind(id);
    // constFind returns an invalid QVariant for an unknown radar or key without inserting an
    // entry.
    return radar == m_settings.constEnd() ? QVariant() : radar->value(RadarSensorSettingsModel::key(key));
}

NumericParamPresentation RadarSensorSettingsModel::storedPresentation(int id) const
{
    QVariant const stored = storedValue(id, RadarAdjust_DistancePresentation);
    // Compares the exact stored type, so a value stored in any other form reads as a
    // default-constructed presentation.
    return stored.userType() == qMetaTypeId<NumericParamPresentation>() ? stored.value<NumericParamPresentation>()
                                                                        : NumericParamPresentation{};
}

// --- Radar list and settings pages ---

QList<int> RadarSensorSettingsModel::namedRadars() const
{
    QList<int> ids;
    QString const nameKey = key(DisplayedName);
    for (auto radar = m_settings.constBegin(); radar != m_settings.constEnd(); ++radar) {
        // QMap iterates in ascending key order, so ids come sorted; unnamed radars and the global
        // map are left out, which keeps getRadarsNames and getRadarIds aligned row by row.
        if (radar.key() != kGlobalMap && radar->contains(nameKey))
            ids << radar.key();
    }
    return ids;
}

QStringList RadarSensorSettingsModel::getRadarsNames() const
{
    QStringList names;
    for (int const id : namedRadars())
        names << storedValue(id, DisplayedName).toString();
    return names;
}

QVariantList RadarSensorSettingsModel::getRadarIds() const
{
    QVariantList ids;
    for (int const id : namedRadars())
        ids << id;
    return ids;
}

QString RadarSensorSettingsModel::getRadarHandlerTypeName(int id) const
{
    if (!m_settings.contains(id))
        return kUnknownType;
    QStringList const types = getConfigs(RadarHandlerType_list).toStringList();
    bool isIndex = false;
    // A missing or non-numeric value fails toUInt and falls to kUnknownType; e.g. type id 2 with a
    // three-name list gives the third name, and with a two-name list gives kUnknownType.
    uint const index = storedValue(id, RadarHandlerType_id).toUInt(&isIndex);
    return isIndex && index < uint(types.size()) ? types.at(int(index)) : kUnknownType;
}

void RadarSensorSettingsModel::editRadar(int index)
{
    // Set before the page lookup, so the getters read this radar until the failure path resets the
    // id to -1 through cancelEditing.
    m_editingRadarId = index;
    setIsEditableRadarMaster(storedValue(index, HW_Master).toBool());
    setIsMasterConnected(storedValue(index, HW_ControlEstablished).toBool());
    bool isType = false;
    // The page is chosen from RadarHandlerType, whereas the displayed type name comes from
    // RadarHandlerType_id.
    int const type = storedValue(index, RadarHandlerType).toInt(&isType);
    QString const page = isType ? pageOf(type) : QString();
    if (page.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "editRadar" << index;
        cancelEditing();
        return;
    }
    setRadarSource(page);
}

void RadarSensorSettingsModel::cancelEditing()
{
    m_editingRadarId = -1;
    setRadarSource(kRadarListPage);
}

void RadarSensorSettingsModel::addNewRadar(int type)
{
    // Without a dispatcher this does nothing and logs nothing.
    if (App::GetInstance()->getEventDispatcher())
        sendToRadar(kAddRadarEvent, type);
}

void RadarSensorSettingsModel::deleteRadar(int id)
{
    if (App::GetInstance()->getEventDispatcher())
        sendToRadar(kDeleteRadarEvent, id);
}

QVariant RadarSensorSettingsModel::getOscillogramm() const
{
    // With no radar being edited the id is -1, so this and the diagnostic getters below read the
    // global map.
    return storedValue(m_editingRadarId, OscillogramData);
}

QVariant RadarSensorSettingsModel::getOscillogrammRPU() const
{
    return storedValue(m_editingRadarId, OscillogramDataRPU);
}

// --- Diagnostics of the editing radar ---

namespace report = RadarDiagnosticReport;

QString RadarSensorSettingsModel::getFullVideoInfo() const
{
    return report::toHtml(storedValue(m_editingRadarId, VideoChannelDiagnosticReport));
}

QVariantList RadarSensorSettingsModel::getVideoReportRows() const
{
    return report::tableRows(storedValue(m_editingRadarId, VideoChannelDiagnosticReport));
}

QVariantList RadarSensorSettingsModel::getControlReportRows() const
{
    return report::tableRows(storedValue(m_editingRadarId, ControlChannelDiagnosticReport));
}

QString RadarSensorSettingsModel::getFullChannelDiagInfo() const
{
    return report::toHtml(storedValue(m_editingRadarId, ControlChannelDiagnosticReport));
}

QString RadarSensorSettingsModel::getVideoInfo() const
{
    // The section path is passed translated, so it is looked up by its text in the current
    // language.
    return report::sectionLines(storedValue(m_editingRadarId, VideoChannelDiagnosticReport),
                                {QObject::tr("Connection")});
}

QString RadarSensorSettingsModel::getOscInfo() const
{
    return report::sectionLines(storedValue(m_editingRadarId, VideoChannelDiagnosticReport),
                                {QObject::tr("Connection.Oscillogram")});
}

QString RadarSensorSettingsModel::getChannelInfo() const
{
    return controlSection({QObject::tr("Connection")});
}

QString RadarSensorSettingsModel::getChannelInfo_ONWA_Control() const
{
    return controlSection({QObject::tr("Connections"), QStringLiteral("Control")});
}

QString RadarSensorSettingsModel::getChannelInfo_ONWA_Status() const
{
    return controlSection({QObject::tr("Connections"), QStringLiteral("Status")});
}

QString RadarSensorSettingsModel::getChannelInfo_ONWA_StatusBC() const
{
    return controlSection({QObject::tr("Connections"), QStringLiteral("Status Broadcast")});
}

QString RadarSensorSettingsModel::getRlsInfo() const
{
    return report::stationLines(storedValue(m_editingRadarId, VideoChannelDiagnosticReport));
}

QString RadarSensorSettingsModel::controlSection(QStringList const& path) const
{
    return report::sectionLines(storedValue(m_editingRadarId, ControlChannelDiagnosticReport), path);
}

// --- Properties ---

void RadarSensorSettingsModel::setRadarSource(QString const& radarSource)
{
    // An equal source returns early, so reopening the page already shown emits nothing.
    if (radarSource == m_radarSource)
        return;
    m_radarSource = radarSource;
    emit radarSourceChanged(m_radarSource);
}

void RadarSensorSettingsModel::setCurrentRadarIndex(int index)
{
    // The same id returns early, so setSettingsMap with an unchanged current radar sends nothing
    // to the module.
    if (index == m_currentRadarId)
        return;
    // The tracker of the radar being left stops.
    setSetting(m_currentRadarId, ARPA_Tracking_ON, false);
    m_currentRadarId = index;
    emit currentRadarIndexChanged(index);
    updateArpaTrackerEnabled();
    // Notices only: the local global map follows when the radar module sends them back. A new
    // current radar, also one the radar module chose after adding or deleting a radar, never
    // switches the overlay on: it stays as the officer left it, and goes with the last radar.
    if (!App::GetInstance()->getEventDispatcher()) {
        ECS_LOG_ERROR(ERROR) << "evDisp is nullptr";
        return;
    }
    // The overlay notice is true only with a current radar and the layer on; e.g. index -1 sends
    // false while m_radarLayerOn stays true locally.
    sendToRadar(kSettingToRadarEvent, RadarSettingMsg{kGlobalMap, OverlayOn, QVariant(index >= 0 && m_radarLayerOn)});
    sendToRadar(kSettingToRadarEvent, RadarSettingMsg{kGlobalMap, RadarCurrentId, QVariant(index)});
}

void RadarSensorSettingsModel::setIsEditableRadarMaster(bool master)
{
    if (master == m_editableRadarMaster)
        return;
    m_editableRadarMaster = master;
    emit isEditableRadarMasterChanged(master);
}

void RadarSensorSettingsModel::setIsMasterConnected(bool connected)
{
    if (connected == m_masterConnected)
        return;
    m_masterConnected = connected;
    emit isMasterConnectedChanged(connected);
}

void RadarSensorSettingsModel::setIsRadarLayerOn(bool on)
{
    if (on == m_radarLayerOn)
        return;
    // Goes through setSetting also when called from setSettingsMap, so the module receives its own
    // value back; m_radarLayerOn changes only after these calls.
    setSetting(kGlobalMap, OverlayOn, on);
    // Announced also without the radar module, so that the followers see every switch.
    emit settingSaved(kGlobalMap, OverlayOn, on);
    m_radarLayerOn = on;
    emit isRadarLayerOnChanged(on);
    // Applied last, so the scene reads the updated m_radarLayerOn.
    showOverlayOnMainScene();
}

// --- Helpers ---

QVariant RadarSensorSettingsModel::withDisplayTexts(QVariant const& list) const
{
    // Pairs of raw item code and display text; QT_TR_NOOP only marks the text for extraction, and
    // tr translates it below in this class's context.
    static char const* const kItems[][2] = {
        {"SP", QT_TR_NOOP("SP")}, {"MP", QT_TR_NOOP("MP")}, {"LP", QT_TR_NOOP("LP")}, {"IR_Off", QT_TR_NOOP("off")},
        {"IR_1", QT_TR_NOOP("1")}, {"IR_2", QT_TR_NOOP("2")}, {"IR_3", QT_TR_NOOP("3")},
    };
    // Anything other than a list is returned untouched, so scalar values under these keys pass
    // through.
    if (list.userType() != QMetaType::QStringList && list.userType() != QMetaType::QVariantList)
        return list;
    QStringList items = list.toStringList();
    for (QString& item : items) {
        for (auto const& known : kItems) {
            // Unknown items stay as they are; e.g. ["SP", "X"] becomes [tr("SP"), "X"].
            if (item == QLatin1String(known[0])) {
                item = tr(known[1]);
                break;
            }
        }
    }
    // Returned as a QStringList even when a QVariantList came in.
    return items;
}

void RadarSensorSettingsModel::renameListItems(QVariantMap& map) const
{
    for (int const listKey : keys_to_rename) {
        auto const found = map.find(key(listKey));
        if (found != map.end())
            *found = withDisplayTexts(*found);
    }
}

void RadarSensorSettingsModel::sendToRadar(int eventId, std::any const& payload) const
{
    // Sent with an empty event identity; with no dispatcher the event is dropped without a log.
    if (auto const dispatcher = App::GetInstance()->getEventDispatcher())
        dispatcher->send(eventId, payload, event_dispatch::EventIdentity::empty());
}

// Enabled while the current radar's tracker runs.
void RadarSensorSettingsModel::updateArpaTrackerEnabled()
{
    // Derived from the current radar's stored ARPA_Tracking_ON, so every store of that key and
    // every change of current radar calls this to keep the property in step.
    bool const enabled = m_currentRadarId >= 0 && storedValue(m_currentRadarId, ARPA_Tracking_ON).toBool();
    if (enabled == m_arpaTrackerEnabled)
        return;
    m_arpaTrackerEnabled = enabled;
    emit isArpaTrackerEnabledChanged(enabled);
}

void RadarSensorSettingsModel::showOverlayOnMainScene() const
{
    GuiShell* gui = App::GetInstance()->GetGui();
    // Any missing step (no GUI, no scene named main, not an IScene, no SDK scene) leaves the
    // overlay unchanged with no log.
    auto* scene = gui ? qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"))) : nullptr;
    ISDKScene* sdkScene = scene ? scene->sdkScene() : nullptr;
    if (sdkScene)
        sdkScene->setProperty(static_cast<PortrayalParameterScene>(kRadarOverlayProperty), QVariant(m_radarLayerOn));
}

} // namespace velmora::ecs::gui
