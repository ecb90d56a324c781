#include "JsonFile.h"

#include "Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace velmora::ecs {

using namespace velmora::logger;

QJsonObject readJsonObjectFile(QString const& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        ECS_LOG(WARNING) << path << " cannot be read (" << file.errorString() << "), its values are not used";
        return {};
    }
    QJsonParseError error{};
    QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isObject())
        return document.object();
    QString const reason = error.error != QJsonParseError::NoError
        ? QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)
        : QStringLiteral("not a JSON object");
    ECS_LOG(WARNING) << path << " is damaged (" << reason << "), its values are not used";
    return {};
}

} // namespace velmora::ecs
