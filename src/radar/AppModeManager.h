#pragma once
// The application mode: ordinary chart mode (ECS) or a special mode such as radar. The manager
// keeps the registered special modes, switches between modes on request, stores the mode in the
// ECS settings (APPLICATION_MODE) and announces every switch. Chart mode has no mode object: it
// is the state in which no special mode is active.
//
// Threads: GUI thread only.

#include <QObject>
#include <QPointer>

#include <list>

class QQmlContext;

namespace velmora::ecs {

namespace settings { class Settings; }

class IAppMode;
class RadarModeManager;

class AppModeManager : public QObject {
    Q_OBJECT
public:
    enum AppModeEnum { ECS = 0, Radar = 1 };
    Q_ENUM(AppModeEnum)

    explicit AppModeManager(QObject* parent);
    ~AppModeManager() override;

    // Publishes this object to QML as "AppModeManager" and creates the radar mode.
    bool initialize(QQmlContext* context);
    // The settings owner whose ECS settings keep the mode; App hands it over.
    void setSettings(settings::Settings* settings);
    // Appends a special mode; the list does not own it.
    void registerMode(IAppMode* mode);
    // The first registered mode of that type, or null (always null for ECS).
    IAppMode* getManager(AppModeEnum mode) const;
    // The radar mode when one is registered, or null.
    RadarModeManager* radarMode() const;

    Q_INVOKABLE bool activateMode(velmora::ecs::AppModeManager::AppModeEnum mode);
    Q_INVOKABLE velmora::ecs::AppModeManager::AppModeEnum mode() const;

signals:
    void appModeChanged(velmora::ecs::AppModeManager::AppModeEnum mode);

private:
    bool enterSpecialMode(AppModeEnum mode);
    bool storeAndAnnounce(AppModeEnum mode);

    std::list<IAppMode*> m_modes;
    AppModeEnum m_mode = ECS;
    QPointer<settings::Settings> m_settings;
};

} // namespace velmora::ecs
