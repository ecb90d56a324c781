#pragma once
// The application mode: ordinary chart mode or a special mode such as radar.

#include <QObject>

class QQmlContext;

namespace velmora::ecs {

class AppModeManager : public QObject {
    Q_OBJECT
public:
    enum AppModeEnum { ECS = 0, Radar = 1 };
    Q_ENUM(AppModeEnum)

    explicit AppModeManager(QObject* parent);

    // Publishes this object to QML as "AppModeManager".
    bool initialize(QQmlContext* context);
};

} // namespace velmora::ecs
