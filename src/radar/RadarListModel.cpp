#include "RadarListModel.h"

#include "RadarSensorSettingsModel.h"
#include "core/App.h"

#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/radar/IRadarPlugin.h>

#include <QHash>

namespace velmora::ecs::gui {

namespace {

struct RoleKey {
    char const* name;
    int key; // the radar setting an edit of the role sends
};

using Keys = RadarSensorSettingsModel;

QHash<int, RoleKey> const& roles()
{
    static QHash<int, RoleKey> const table{
        {RadarListModel::NameRole, {"nameRole", Keys::DisplayedName}},
        {RadarListModel::IsRliRole, {"isRliRole", Keys::OverlayOn}},
        {RadarListModel::IsReduceNoiseRole, {"isReduceNoiseRole", Keys::FilterIR_On}},
        {RadarListModel::PowerRole, {"powerRole", Keys::FilterGain}},
        {RadarListModel::IsPowerAutoRole, {"isPowerAutoRole", Keys::FilterAutoGain}},
        {RadarListModel::WavesRole, {"wavesRole", Keys::FilterSea}},
        {RadarListModel::IsWavesAutoRole, {"isWavesAutoRole", Keys::FilterAutoSea}},
        {RadarListModel::RainRole, {"rainRole", Keys::FilterRain}},
        {RadarListModel::BrightRole, {"brightRole", Keys::ColorBrightness}},
        {RadarListModel::ContrastRole, {"contrastRole", Keys::ColorContrast}},
        {RadarListModel::OpacityRole, {"opacityRole", Keys::ColorOpacity}},
    };
    return table;
}

} // namespace

RadarListModel::RadarListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    m_rows = {{0, "Furuno"}, {1, "Bridgemaster"}, {2, "Furuno2"}, {3, "Bridgemaster2"}};
}

int RadarListModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RadarListModel::data(QModelIndex const& index, int role) const
{
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    return field(m_rows[std::size_t(index.row())], role);
}

bool RadarListModel::setData(QModelIndex const& index, QVariant const& value, int role)
{
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher || index.row() < 0 || index.row() >= rowCount() || !roles().contains(role))
        return false;
    Row& row = m_rows[std::size_t(index.row())];
    setField(row, role, value);
    dispatcher->send(Keys::kSettingToRadarEvent,
                     std::any(RadarSettingPair{row.radarIndex, {roles().value(role).key, value}}),
                     event_dispatch::EventIdentity::empty());
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> RadarListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (auto role = roles().constBegin(); role != roles().constEnd(); ++role)
        names.insert(role.key(), role->name);
    return names;
}

QVariant RadarListModel::field(Row const& row, int role)
{
    switch (role) {
    case NameRole: return QString::fromStdString(row.name);
    case IsRliRole: return row.overlayOn;
    case IsReduceNoiseRole: return row.noiseReduction;
    case PowerRole: return row.power;
    case IsPowerAutoRole: return row.powerAuto;
    case WavesRole: return row.waves;
    case IsWavesAutoRole: return row.wavesAuto;
    case RainRole: return row.rain;
    case BrightRole: return row.brightness;
    case ContrastRole: return row.contrast;
    case OpacityRole: return row.opacity;
    default: return {};
    }
}

void RadarListModel::setField(Row& row, int role, QVariant const& value)
{
    switch (role) {
    case NameRole: row.name = value.toString().toStdString(); break;
    case IsRliRole: row.overlayOn = value.toBool(); break;
    case IsReduceNoiseRole: row.noiseReduction = value.toBool(); break;
    case PowerRole: row.power = value.toInt(); break;
    case IsPowerAutoRole: row.powerAuto = value.toBool(); break;
    case WavesRole: row.waves = value.toInt(); break;
    case IsWavesAutoRole: row.wavesAuto = value.toBool(); break;
    case RainRole: row.rain = value.toInt(); break;
    case BrightRole: row.brightness = value.toInt(); break;
    case ContrastRole: row.contrast = value.toInt(); break;
    case OpacityRole: row.opacity = value.toInt(); break;
    default: break;
    }
}

} // namespace velmora::ecs::gui
