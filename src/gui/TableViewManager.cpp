#include "TableViewManager.h"

#include "core/CheckedSave.h"
#include "core/App.h"
#include "core/JsonFile.h"
#include "core/Log.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::ecs::gui {

QString const TableViewManager::kTableViewSettingsFolder = QStringLiteral("TableViewConfig");

namespace {

// Far more than the widths of a table's columns take.
constexpr qint64 kMaxWidthsFileBytes = 64 << 10;

} // namespace

TableViewManager::TableViewManager(QObject* parent)
    : TableViewManager(parent, [] {
        App* app = App::GetInstance();
        settings::Settings* settings = app ? app->GetSettings() : nullptr;
        return settings ? settings->getCurrentUserDir() : QString();
    })
{
}

TableViewManager::TableViewManager(QObject* parent, UserFolder userFolder)
    : QObject(parent)
    , m_userFolder(std::move(userFolder))
{
}

QString TableViewManager::folderPath() const
{
    if (!m_userFolder)
        return {};
    QString const userFolder = m_userFolder();
    // Without a user folder the widths would land relative to the working folder: store nothing.
    if (userFolder.isEmpty())
        return {};
    return userFolder + kTableViewSettingsFolder + QDir::separator();
}

// Identifiers are the tables' object names; one that could leave the widths folder is refused.
bool TableViewManager::isUsableIdentifier(QString const& tableIdentifier)
{
    return !tableIdentifier.contains(QLatin1Char('/')) && !tableIdentifier.contains(QLatin1Char('\\'))
        && tableIdentifier != QLatin1String("..");
}

QVector<int> TableViewManager::getColumnsWidth(QString const& tableIdentifier) const
{
    QVector<int> widths;
    QString const folder = folderPath();
    if (folder.isEmpty() || !QDir(folder).exists())
        return widths;
    if (!isUsableIdentifier(tableIdentifier)) {
        ECS_LOG(velmora::logger::ERROR) << "Table identifier is not a file name: " << tableIdentifier;
        return widths;
    }
    QString const path = folder + tableIdentifier + QStringLiteral(".json");
    // A table opened for the first time has no widths file yet: it keeps its declared widths, as
    // it does with a file refused (named in the log).
    QByteArray content;
    if (readRootFile(path, kMaxWidthsFileBytes, content) != ReadFailure::None)
        return widths;
    QJsonDocument const document = QJsonDocument::fromJson(content);
    if (document.isNull()) {
        ECS_LOG(velmora::logger::ERROR) << "The column widths file is not JSON: " << path;
        return widths;
    }
    QJsonValue const columns = document.object().value(QStringLiteral("columnWidths"));
    if (!columns.isArray()) {
        ECS_LOG(velmora::logger::ERROR) << "The column widths file holds no column widths: " << path;
        return widths;
    }
    for (QJsonValue const& width : columns.toArray()) {
        if (width.isDouble())
            widths.append(static_cast<int>(width.toDouble()));
    }
    return widths;
}

void TableViewManager::setColumnsWidth(QString const& tableIdentifier, QVector<int> const& vec)
{
    QString const folder = folderPath();
    if (folder.isEmpty())
        return;
    if (!isUsableIdentifier(tableIdentifier)) {
        ECS_LOG(velmora::logger::ERROR) << "Table identifier is not a file name: " << tableIdentifier;
        return;
    }
    // One level only: the user's folder itself must already exist.
    QDir const dir(folder);
    if (!dir.exists())
        QDir().mkdir(folder);
    QString const path = folder + tableIdentifier + QStringLiteral(".json");
    QJsonArray columns;
    for (int width : vec)
        columns.append(width);
    QJsonObject const content{{QStringLiteral("columnWidths"), columns}, {QStringLiteral("version"), QStringLiteral("1.0")}};
    // Written beside the old file and renamed over it, so a failed write keeps the previous widths.
    SaveError error;
    if (!saveFileChecked(path, QJsonDocument(content).toJson(QJsonDocument::Indented), &error))
        ECS_LOG(velmora::logger::ERROR) << "Cannot write the column widths file " << path << ": " << error.reason;
}

} // namespace velmora::ecs::gui
