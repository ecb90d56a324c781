#pragma once
// Backup and restore of charts, user charts, configuration and routes.

#include <QObject>

#include <velmora/application_settings/IApplicationSettings.h>

namespace velmora::ecs {

class Backup : public QObject {
    Q_OBJECT
public:
    explicit Backup(QObject* parent);
    void setApplicationPaths(velmora::application_settings::ApplicationPaths const& paths);

private:
    velmora::application_settings::ApplicationPaths m_paths{};
    bool m_hasPaths = false;
};

} // namespace velmora::ecs
