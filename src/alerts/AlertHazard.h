#pragma once
// One charted hazard behind a grounding-check alert, as the hazard page lists it: the name and
// information texts shown, the alert priority the chart engine gave the object, its points and the
// chart object itself for the highlight. A value type; copies share the chart object.

#include <velmora/sdk/ISdk.h>

#include <QGeoCoordinate>
#include <QMetaType>
#include <QString>

#include <memory>
#include <vector>

namespace velmora::ecs::gui {

struct AlertHazard {
    Q_GADGET
    Q_PROPERTY(QString className MEMBER className)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString info MEMBER info)
    Q_PROPERTY(int alertPriority MEMBER alertPriority)
public:
    QString className;
    QString name;
    QString info;
    std::vector<QGeoCoordinate> points;
    int alertPriority = 0;
    std::shared_ptr<IChartObject> object;
};

} // namespace velmora::ecs::gui

Q_DECLARE_METATYPE(velmora::ecs::gui::AlertHazard)
