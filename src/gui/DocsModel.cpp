#include "DocsModel.h"

#include "core/JsonFile.h"
#include "core/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::ecs::gui {

namespace {

// Far more than a manual's title and one of its pages take.
constexpr qint64 kMaxMetaBytes = 64 << 10;
constexpr qint64 kMaxPageBytes = 16 << 20;

// The manual's title from the folder's "meta.json"; empty when the folder holds no valid one.
QString manualName(QDir const& folder)
{
    QByteArray bytes;
    if (readRootFile(folder.filePath(QStringLiteral("meta.json")), kMaxMetaBytes, bytes) != ReadFailure::None)
        return {};
    QJsonDocument const document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return {};
    return document.object().value(QStringLiteral("name")).toString();
}

} // namespace

DocsModel::DocsModel(QObject* parent) : QObject(parent) {}

QStringList DocsModel::getManuals() const
{
    QDir const root(systemPath(QString::fromLatin1(kHelpRoot)));
    if (!root.exists())
        return {};
    QStringList manuals;
    for (QFileInfo const& entry :
         root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        QDir const folder(entry.absoluteFilePath());
        QString const name = manualName(folder);
        QString const index = folder.absoluteFilePath(QStringLiteral("index.html"));
        if (!name.isEmpty() && QFile::exists(index))
            manuals << name + QLatin1Char(';') + index;
    }
    return manuals;
}

QString DocsModel::getManualPage(QString const& path) const
{
    QString const root = QFileInfo(systemPath(QString::fromLatin1(kHelpRoot))).canonicalFilePath();
    QFileInfo const page(path);
    QString const canonical = page.canonicalFilePath();
    bool const isHtml = page.suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0
                        || page.suffix().compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0;
    if (root.isEmpty() || canonical.isEmpty() || !isHtml || !canonical.startsWith(root + QLatin1Char('/')))
        return {};
    QByteArray bytes;
    readRootFile(canonical, kMaxPageBytes, bytes);
    return QString::fromUtf8(bytes);
}

} // namespace velmora::ecs::gui
