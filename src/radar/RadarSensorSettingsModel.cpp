#include "RadarSensorSettingsModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/sdk/ISdk.h>

#include <QMetaEnum>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

int const kCommonSettings = -1;

} // namespace

RadarSensorSettingsModel::RadarSensorSettingsModel(QObject* parent) : QObject(parent) {}

QString RadarSensorSettingsModel::keyName(int key)
{
    return QString::fromLatin1(QMetaEnum::fromType<E_RadarSettings>().valueToKey(key));
}

QVariant RadarSensorSettingsModel::getSetting(int radarId, int key) const
{
    auto const radar = m_settings.constFind(radarId);
    return radar == m_settings.constEnd() ? QVariant() : radar->value(keyName(key));
}

void RadarSensorSettingsModel::setSettingsMap(RadarSettingsMap const& map)
{
    m_settings = map;
    QVariant const currentId = getSetting(kCommonSettings, RadarCurrentId);
    setCurrentRadarId(currentId.isNull() ? -1 : currentId.toInt());
    setIsRadarLayerOn(getSetting(kCommonSettings, OverlayOn).toBool());
}

void RadarSensorSettingsModel::setInfo(RadarSettingMsg const&)
{
}

void RadarSensorSettingsModel::setRadarSetting(RadarSettingMsg const& message)
{
    QString const name = keyName(message.key);
    if (name.isEmpty())
        return;
    QVariantMap& radar = m_settings[message.radarId];
    auto const stored = radar.constFind(name);
    if (stored != radar.constEnd() && *stored == message.value)
        return;
    radar.insert(name, message.value);
    emit settingSaved(message.radarId, message.key, message.value);
}

void RadarSensorSettingsModel::setSetting(int radarId, int key, QVariant const& value)
{
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher) {
        ECS_LOG_ERROR(ERROR) << "evDisp is nullptr";
        return;
    }
    dispatcher->send(kSettingToRadarEvent, std::any(RadarSettingMsg{radarId, key, value}),
                     event_dispatch::EventIdentity::empty());
    m_settings[radarId].insert(keyName(key), value);
    emit settingSaved(radarId, key, value);
}

void RadarSensorSettingsModel::setIsRadarLayerOn(bool on)
{
    if (on == m_radarLayerOn)
        return;
    setSetting(kCommonSettings, OverlayOn, on);
    // Announced also without the radar module, so that the followers see every switch.
    emit settingSaved(kCommonSettings, OverlayOn, on);
    m_radarLayerOn = on;
    emit isRadarLayerOnChanged(on);
    showOverlayOnMainScene();
}

void RadarSensorSettingsModel::setCurrentRadarId(int id)
{
    if (id == m_currentRadarId)
        return;
    m_currentRadarId = id;
    emit currentRadarIndexChanged(id);
}

void RadarSensorSettingsModel::showOverlayOnMainScene() const
{
    GuiShell* gui = App::GetInstance()->GetGui();
    auto* scene = gui ? qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"))) : nullptr;
    ISDKScene* sdkScene = scene ? scene->sdkScene() : nullptr;
    if (sdkScene)
        sdkScene->setProperty(static_cast<PortrayalParameterScene>(kRadarOverlayProperty), QVariant(m_radarLayerOn));
}

} // namespace velmora::ecs::gui
