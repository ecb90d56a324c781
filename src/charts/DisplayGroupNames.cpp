#include "DisplayGroupNames.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

QString const kTextsFile = QStringLiteral(":/ts/viewing_groups_ts.json");
QString const kEnglish = QStringLiteral("en-EN");

QString interfaceLanguage()
{
    settings::Settings* const owner = App::GetInstance()->GetSettings();
    settings::EcsSettings* const ecs = owner ? owner->ecsSettings() : nullptr;
    QString const language = ecs ? ecs->getSetting(settings::EcsSettings::SYSTEM_LANGUAGE).toString() : QString();
    return language.isEmpty() ? kEnglish : language;
}

} // namespace

QMap<QString, QString> displayGroupNames(QString const& language)
{
    QFile file(kTextsFile);
    if (!file.exists()) {
        ECS_LOG_ERROR(ERROR) << "Translate file not exist";
        return {};
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ECS_LOG_ERROR(ERROR) << "Failed to open translate file";
        return {};
    }
    QByteArray content = file.readAll();
    int const end = content.indexOf('\0');
    if (end >= 0)
        content.truncate(end);
    QJsonDocument const document = QJsonDocument::fromJson(content);
    if (document.isNull()) {
        ECS_LOG_ERROR(ERROR) << "invalid json document";
        return {};
    }
    QMap<QString, QString> names;
    QJsonObject const groups = document.object();
    for (auto group = groups.begin(); group != groups.end(); ++group)
        names.insert(group.key(), group.value().toObject().value(language).toString());
    return names;
}

QString displayGroupName(QString const& key)
{
    // Read once a language: the logbook asks for every group of every record it shows. The cache is
    // shared by every caller, whichever thread it runs on.
    static std::mutex guard;
    static QString cachedLanguage;
    static QMap<QString, QString> cached;
    QString const language = interfaceLanguage();
    std::lock_guard lock(guard);
    if (language != cachedLanguage) {
        cached = displayGroupNames(language);
        cachedLanguage = language;
    }
    QString const name = cached.value(key);
    return name.isEmpty() ? key : name;
}

} // namespace velmora::ecs::gui
