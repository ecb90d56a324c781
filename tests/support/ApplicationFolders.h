#pragma once
// The eight application folders of a settings store below a test's own folder, made on disk,
// with the presets folder the chart store reads.

#include <velmora/application_settings/IApplicationSettings.h>

#include <QDir>
#include <QString>

namespace testsupport {

inline velmora::application_settings::ApplicationPaths makeApplicationFolders(QString const& root)
{
    char const* const folders[] = {"install", "cache", "temp", "users", "config", "share", "data", "logs"};
    velmora::application_settings::ApplicationPaths paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        paths[i] = QDir(root).filePath(folders[i]).toStdString();
        QDir().mkpath(QString::fromStdString(paths[i]));
    }
    QDir().mkpath(QDir(root).filePath("share/presets"));
    return paths;
}

} // namespace testsupport
