#pragma once
// A user-chart class of the stand-in engine shaped for a test: the geometry types it allows and
// the text attributes it offers, none of them carried by a new object. And user-chart objects
// stored in the stand-in engine, and their names.

#include "SimChartEngine.h"

#include <QStringList>

#include <string>
#include <vector>

namespace testsupport {

inline QString const kUserChartTheme = QStringLiteral("Razazazs Objects");
inline QString const kUserChartClass = QStringLiteral("Cartographic line");

inline void offerUserChartClass(sim::SimSdkManager& engine, std::vector<std::int32_t> geometryTypes,
                                QStringList const& offered)
{
    engine.manualUpdate().setTemplateHook([geometryTypes, offered](MU::MasterTemplateObject& objectTemplate) {
        objectTemplate.geometryTypes = geometryTypes;
        objectTemplate.initialAttributes.clear();
        objectTemplate.additionalAttributes.clear();
        for (QString const& name : offered) {
            MU::AttributeDescription description;
            description.name = name.toStdWString();
            description.type = MU::TextValue;
            description.defaultValue = QString();
            objectTemplate.additionalAttributes.push_back(std::move(description));
        }
        return true;
    });
}

// A user-chart object at one point, stored by the engine; false when the engine refused it.
inline bool addUserChartObject(sim::SimSdkManager& engine, std::wstring name)
{
    MU::MasterObject object;
    object.name = std::move(name);
    object.geometry.type = MU::Point;
    object.geometry.points = {QGeoCoordinate(60, 5)};
    return engine.manualUpdate().createUserChartFeature(object);
}

// The names of the user-chart objects the engine holds, in its order; empty when it refuses.
inline std::vector<std::wstring> userChartNames(sim::SimSdkManager& engine)
{
    std::vector<MU::MasterObject> objects;
    std::vector<std::wstring> names;
    if (engine.manualUpdate().userChartHistory(objects)) {
        for (MU::MasterObject const& object : objects)
            names.push_back(object.name);
    }
    return names;
}

} // namespace testsupport
