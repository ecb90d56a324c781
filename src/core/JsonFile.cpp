#include "JsonFile.h"

#include "Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace velmora::ecs {

using namespace velmora::logger;

namespace {

// Far more than any of these files holds.
constexpr qint64 kMaxJsonFileBytes = 1 << 20;

} // namespace

ReadFailure readRootFile(QString const& path, qint64 maxSize, QByteArray& bytes)
{
    ReadFailure const failure = readWholeFile(path, FileOrigin::Root, maxSize, bytes);
    if (failure != ReadFailure::None && failure != ReadFailure::Missing)
        ECS_LOG(WARNING) << path << " is " << readFailureText(failure);
    return failure;
}

QJsonObject readJsonObjectFile(QString const& path)
{
    QByteArray bytes;
    if (path.startsWith(QLatin1Char(':'))) {
        // Built into the module: no file of the installation.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            return {};
        bytes = resource.readAll();
    } else if (readRootFile(path, kMaxJsonFileBytes, bytes) != ReadFailure::None) {
        return {}; // a refused file is named in the log
    }
    QJsonParseError error{};
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &error);
    if (document.isObject())
        return document.object();
    QString const reason = error.error != QJsonParseError::NoError
        ? QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)
        : QStringLiteral("not a JSON object");
    ECS_LOG(WARNING) << path << " is damaged (" << reason << "), its values are not used";
    return {};
}

} // namespace velmora::ecs
