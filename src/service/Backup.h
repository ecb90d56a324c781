#pragma once
// Backup and restore of charts, user charts, configuration and routes.

#include <QObject>
#include <QString>

#include <string>

#include <velmora/application_settings/IApplicationSettings.h>

namespace velmora::ecs {

class Backup : public QObject {
    Q_OBJECT
public:
    explicit Backup(QObject* parent);
    void setApplicationPaths(velmora::application_settings::ApplicationPaths const& paths);

    // Name of the folder that holds the backups, and the format version written into them.
    static std::string const kDataBackupsDirName;
    static QString const kCurrentBackupVersion;

private:
    velmora::application_settings::ApplicationPaths m_paths{};
    bool m_hasPaths = false;
};

} // namespace velmora::ecs
