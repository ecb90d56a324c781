#include "SettingsStore.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutexLocker>
#include <QSaveFile>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

bool isContainer(QJsonValue const& value)
{
    return value.isArray() || value.isObject();
}

} // namespace

SettingsStore::SettingsStore(QString const& folder, Description description, QMetaEnum keys,
                             QObject* parent)
    : QObject(parent), m_description(std::move(description)), m_keys(keys)
{
    m_filePath = folder.isEmpty() ? m_description.fallbackPath : folder + m_description.fileName;
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::keyName(int key) const
{
    return QString::fromLatin1(m_keys.valueToKey(key));
}

QString SettingsStore::filePath() const
{
    return m_filePath;
}

QJsonObject SettingsStore::parseObject(QByteArray bytes)
{
    int const zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QJsonDocument::fromJson(bytes).object();
}

QJsonObject SettingsStore::readDefaultObject(bool& ok) const
{
    QFile resource(m_description.defaultResource);
    ok = resource.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!ok) {
        ECS_LOG_ERROR(ERROR) << texts().defaultOpenFailed;
        return {};
    }
    return parseObject(resource.readAll());
}

bool SettingsStore::readThisSettingFromDefault(QString const& name, QVariant& value) const
{
    bool ok = false;
    QJsonObject const defaults = readDefaultObject(ok);
    if (!ok || !defaults.contains(name))
        return false;
    value = defaults.value(name).toVariant();
    return true;
}

bool SettingsStore::writeFile(QByteArray const& bytes, QString const& openFailedText,
                              QString const& writeFailedText) const
{
    // QSaveFile refuses to replace a file without write permission; the rename replaces it all
    // the same, so give the owner write permission back first.
    QFileInfo const existing(m_filePath);
    if (existing.exists() && !existing.isWritable())
        QFile::setPermissions(m_filePath, existing.permissions() | QFileDevice::WriteOwner);

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        ECS_LOG_ERROR(ERROR) << openFailedText;
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        ECS_LOG_ERROR(ERROR) << writeFailedText << ": " << file.errorString();
        return false;
    }
    return true;
}

bool SettingsStore::createFromDefault()
{
    Texts const& t = texts();
    ECS_LOG(t.notFoundSeverity) << t.notFound;
    QFile resource(m_description.defaultResource);
    if (!resource.open(QIODevice::ReadOnly)) {
        ECS_LOG_ERROR(ERROR) << t.createFailed;
        return false;
    }
    QMutexLocker saving(&m_saveMutex);
    if (!writeFile(resource.readAll(), t.createFailed, t.createFailed))
        return false;
    ECS_LOG(t.createdSeverity) << t.created;
    return true;
}

bool SettingsStore::loadSettings()
{
    if (!QFile::exists(m_filePath) && !createFromDefault())
        return false;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ECS_LOG_ERROR(ERROR) << texts().openToLoadFailed;
        return false;
    }
    QJsonObject const loaded = parseObject(file.readAll());
    file.close();

    Defaults defaults;
    bool corrected = false;
    for (int key = 0; key < keyCount(); ++key)
        corrected = loadKey(key, loaded.value(keyName(key)), defaults) || corrected;

    bool const repaired = afterLoad();
    if (!getRestoredSettings().isEmpty() || corrected || repaired)
        saveSettings();
    m_loaded = true;
    return true;
}

QJsonObject const& SettingsStore::Defaults::object(SettingsStore const& store)
{
    if (!read) {
        content = store.readDefaultObject(ok);
        read = true;
    }
    return content;
}

bool SettingsStore::loadKey(int key, QJsonValue const& member, Defaults& defaults)
{
    QString const name = keyName(key);
    bool const missing = member.isUndefined() || member.isNull();
    if (missing && ignoredWhenMissing(key)) {
        // Kept as null in the file until it is first set.
        QMutexLocker lock(&m_mutex);
        if (!m_values.contains(name))
            m_values.insert(name, QVariant());
        return false;
    }
    QJsonValue const fallback = defaults.object(*this).value(name);
    if (missing || (defaults.ok && !fitsDefault(key, member, fallback))) {
        if (missing)
            ECS_LOG(TRACE) << "setting is null or not existing: " << name;
        else
            ECS_LOG(WARNING) << "setting has a wrong type, restoring the default: " << name;
        restoreFromDefault(name, defaults.object(*this), defaults.ok);
        announceStored(key);
        return false;
    }
    QVariant value = member.toVariant();
    if (member.isString() && fallback.isDouble()) {
        bool isNumber = false;
        double const number = member.toString().toDouble(&isNumber);
        if (isNumber)
            value = number; // a numeric text where a number belongs
    }
    bool const corrected = sanitize(key, value);
    {
        QMutexLocker lock(&m_mutex);
        auto const it = m_values.constFind(name);
        if (it != m_values.cend() && it.value() == value)
            return corrected;
        m_values.insert(name, value);
    }
    announceStored(key);
    return corrected;
}

void SettingsStore::restoreFromDefault(QString const& name, QJsonObject const& defaults,
                                       bool defaultsOk)
{
    if (defaultsOk && defaults.contains(name)) {
        QMutexLocker lock(&m_mutex);
        m_values.insert(name, defaults.value(name).toVariant());
        m_restored.append(name);
        return;
    }
    ECS_LOG(ERROR) << "default setting error: " << name;
    // The key keeps its value; one it never had is written as null.
    QMutexLocker lock(&m_mutex);
    if (!m_values.contains(name))
        m_values.insert(name, QVariant());
}

void SettingsStore::announceStored(int key)
{
    if (!announcesOnLoad())
        return;
    QVariant value;
    {
        QMutexLocker lock(&m_mutex);
        value = m_values.value(keyName(key));
    }
    announce(key, value);
}

void SettingsStore::saveSettings()
{
    QMutexLocker saving(&m_saveMutex);
    QByteArray bytes;
    {
        QMutexLocker lock(&m_mutex);
        bytes = QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson();
    }
    if (writeFile(bytes, texts().openToSaveFailed, texts().saveFailed) && !texts().saved.isEmpty())
        ECS_LOG(TRACE) << texts().saved;
}

QStringList SettingsStore::getRestoredSettings() const
{
    QMutexLocker lock(&m_mutex);
    return m_restored;
}

bool SettingsStore::setConfigDirPath(QString const& dir)
{
    if (!QDir(dir).exists()) {
        ECS_LOG(ERROR) << "no such settings dir: " << dir;
        return false;
    }
    m_filePath = dir + "/" + m_description.fileName;
    ECS_LOG(DEBUG) << texts().filePathChanged << m_filePath;
    return true;
}

QVariant SettingsStore::getValue(int key) const
{
    QString const name = keyName(key);
    QMutexLocker lock(&m_mutex);
    return m_values.value(name);
}

QVariantMap SettingsStore::values() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void SettingsStore::storeQuietly(int key, QVariant const& value)
{
    QString const name = keyName(key);
    QMutexLocker lock(&m_mutex);
    m_values.insert(name, value);
}

void SettingsStore::setValue(int key, QVariant value, bool save)
{
    if (key < 0 || key >= keyCount()) {
        ECS_LOG(ERROR) << "no such setting: " << key << " in " << m_description.fileName;
        return;
    }
    beforeStore(key, value);
    sanitize(key, value);
    storeQuietly(key, value);
    if (savesBeforeAnnounce()) {
        if (save)
            saveSettings();
        announce(key, value);
        return;
    }
    announce(key, value);
    if (save)
        saveSettings();
}

void SettingsStore::announce(int, QVariant const&) {}

void SettingsStore::beforeStore(int, QVariant&) {}

bool SettingsStore::sanitize(int, QVariant&) const
{
    return false;
}

bool SettingsStore::fitsDefault(int, QJsonValue const& loaded, QJsonValue const& fallback) const
{
    if (fallback.isNull() || fallback.isUndefined())
        return true;
    if (isContainer(fallback))
        return isContainer(loaded);
    // Numbers and texts stand for each other where the text is a number (ids, codes typed in).
    if (fallback.isString() && loaded.isDouble())
        return true;
    if (fallback.isDouble() && loaded.isString()) {
        bool isNumber = false;
        loaded.toString().toDouble(&isNumber);
        return isNumber;
    }
    return loaded.type() == fallback.type();
}

bool SettingsStore::ignoredWhenMissing(int) const
{
    return false;
}

} // namespace velmora::ecs::settings
