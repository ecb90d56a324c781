/*
 * Walks the media root recursively on the calling thread and emits resultFound for each matching
 * regular file, then emits searchFinished whether the walk ends, is stopped or throws; an empty
 * constructor argument selects the system's media root.
 */
#include "UserChartImportSearcher.h"

#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <exception>

using namespace velmora::logger;

namespace velmora::ecs::gui {

UserChartImportSearcher::UserChartImportSearcher(QString mediaRoot)
    : m_mediaRoot(mediaRoot.isEmpty() ? systemPath(QLatin1String(ecsUtils::kMediaRoot)) : std::move(mediaRoot))
{
}

void UserChartImportSearcher::search()
{
    try {
        if (m_running)
            walk(m_mediaRoot);
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << error.what();
    }
    emit searchFinished();
}

void UserChartImportSearcher::walk(QString const& root)
{
    // A root that does not exist gives an empty canonical path, and nothing is walked.
    QString const canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return;
    // The trailing slash keeps a sibling such as "/x/usb10" from passing as inside root "/x/usb1".
    QString const inside = canonicalRoot + QLatin1Char('/');
    QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (m_running && entries.hasNext()) {
        entries.next();
        QFileInfo const info = entries.fileInfo();
        // A link may lead anywhere, also off the medium, and a pipe or a device is no file to
        // import: only regular files on the media count.
        if (info.isSymLink() || !info.isFile() || info.absoluteFilePath().contains(QLatin1String("/media/mmcblk")))
            continue;
        // Compared by real path, so a file whose real path lies outside the root is skipped.
        if (!info.canonicalFilePath().startsWith(inside))
            continue;
        if (info.fileName().contains(QLatin1String(".db3"), Qt::CaseInsensitive))
            emit resultFound(info.absoluteFilePath());
    }
}

} // namespace velmora::ecs::gui
