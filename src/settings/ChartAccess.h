#pragma once
// Short ways to the chart display settings and to the chart scenes of main window 0, for any
// component on the GUI thread. Each walks from the application object to what it needs and logs
// the first missing link before answering an empty result.

#include "settings/ChartSettings.h"

#include <velmora/sdk/ISdk.h>

#include <QString>
#include <QVariant>

#include <exception>

namespace velmora::ecs {

// The stored value, or a QVariant holding false when the chart store is missing.
QVariant getChartSetting(settings::ChartSettings::E_ChartSettings key);
// Stores, announces and saves the value; nothing when the chart store is missing.
void setChartSetting(settings::ChartSettings::E_ChartSettings key, QVariant value);
// The scene item "main" or "overview", or null.
IScene* getScene(QString const& name);
// The engine scene of that scene item, or null while it does not exist.
ISDKScene* getSDKScene(QString const& name);

namespace detail {
// True when the getter found the attribute; out then holds it as a T, or T's empty value when
// it cannot be converted. Exceptions of the engine count as not found.
template <typename T, typename Getter>
bool readAttributeAs(Getter const& getter, T& out)
{
    try {
        QVariant value;
        if (!getter(value))
            return false;
        if (value.userType() == qMetaTypeId<T>())
            out = value.value<T>();
        else
            out = value.canConvert<T>() && value.convert(qMetaTypeId<T>()) ? value.value<T>() : T{};
        return true;
    } catch (std::exception const&) {
        return false;
    } catch (...) {
        return false;
    }
}
} // namespace detail

} // namespace velmora::ecs

template <typename T>
bool IChartCell::getAttributeValueT(int attributeCode, T& out) const
{
    return velmora::ecs::detail::readAttributeAs<T>(
        [&](QVariant& value) { return getAttributeValue(attributeCode, value); }, out);
}

template <typename T>
bool IChartObject::getAttributeValueT(FeatureAttributeCodeEnum attributeCode, T& out) const
{
    return velmora::ecs::detail::readAttributeAs<T>(
        [&](QVariant& value) { return getAttributeValue(attributeCode, value); }, out);
}
