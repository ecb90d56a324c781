#pragma once
// A user-chart class of the stand-in engine shaped for a test: the geometry types it allows and
// the text attributes it offers, none of them carried by a new object.

#include "SimChartEngine.h"

#include <QStringList>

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

} // namespace testsupport
