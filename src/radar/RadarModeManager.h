#pragma once
// Radar mode of the application. This is its least form: it publishes itself to QML as
// "RadarModeMng" and enters radar mode only when the main chart scene exists to show it on.
//
// Threads: GUI thread only.

#include "radar/IAppMode.h"

#include <QObject>

class QQmlContext;

namespace velmora::ecs {

class RadarModeManager : public QObject, public IAppMode {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(bool isRadarModeOn READ isActive NOTIFY activeChanged)
public:
    explicit RadarModeManager(QObject* parent);

    // Publishes this object as "RadarModeMng"; false for a null context.
    bool initialize(QQmlContext* context);

    AppModeManager::AppModeEnum type() const override;
    bool activate() override;
    void deactivate() override;

    bool isActive() const { return m_active; }

    // Moves the radar range one step along the range table: to the next shorter range (true) or
    // the next longer one (false); nothing at either end of the table.
    void setRangeStep(bool shorter);
    // Nautical miles.
    double range() const { return m_range; }

signals:
    void activeChanged();
    void rangeChanged(double range);

private:
    void setActive(bool active);

    bool m_active = false;
    double m_range = 6.0;
};

} // namespace velmora::ecs
