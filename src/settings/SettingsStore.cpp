/*
 * Keeps one JSON file of settings whose keys are the names of a meta-enum's values, with defaults
 * from a resource. Loading opens the file, parses it and runs each key through loadKey. Before
 * that, an unopenable file is moved aside, and a missing one is made from the defaults. Missing,
 * wrongly typed or non-finite values are restored from the defaults and listed as restored; other
 * values are sanitized and clamped to their range. Virtual hooks let a derived store announce
 * values, adjust them and tighten the checks. m_mutex guards the values, and m_saveMutex guards
 * the writing and the hold flag.
 */
#include "SettingsStore.h"

#include "core/CheckedSave.h"
#include "core/DamagedFiles.h"
#include "core/GuardedPaths.h"
#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

// Far more than any of the stores' files holds.
constexpr qint64 kMaxSettingsFileBytes = 4 << 20;

bool isContainer(QJsonValue const& value)
{
    return value.isArray() || value.isObject();
}

// A floating-point number that is not finite, also inside lists and maps.
bool holdsNonFiniteNumber(QVariant const& value)
{
    // Recurses into lists and maps, so a list [1.0, [NaN]] is caught. Integers, texts and every
    // other type pass.
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return !std::isfinite(value.toDouble());
    case QMetaType::QVariantList: {
        QVariantList const list = value.toList();
        return std::any_of(list.cbegin(), list.cend(), holdsNonFiniteNumber);
    }
    case QMetaType::QVariantMap: {
        QVariantMap const map = value.toMap();
        return std::any_of(map.cbegin(), map.cend(), holdsNonFiniteNumber);
    }
    default:
        return false;
    }
}

} // namespace

SettingsStore::SettingsStore(QString const& folder, Description description, QMetaEnum keys,
                             QObject* parent)
    : QObject(parent), m_description(std::move(description)), m_keys(keys)
{
    // Without a folder the path stays empty and the store lives in memory only: loads take the
    // defaults and saves do nothing. The folder is joined without a separator, so it must end with
    // one.
    if (!folder.isEmpty())
        m_filePath = folder + m_description.fileName;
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
    // Bytes from the first NUL on are dropped, and text that is not a JSON object gives an empty
    // object.
    int const zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QJsonDocument::fromJson(bytes).object();
}

QJsonObject SettingsStore::readDefaultObject(bool& ok) const
{
    QFile resource(m_description.defaultResource);
    // `ok` tells only whether the resource opened. A resource that does not parse still leaves it
    // true with an empty object, against which fitsDefault accepts any value.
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

QString SettingsStore::writeFile(QByteArray const& bytes, QString const& openFailedText,
                                 QString const& writeFailedText) const
{
    // QSaveFile refuses to replace a file without write permission; the rename replaces it all
    // the same, so give the owner write permission back first.
    QFileInfo const existing(m_filePath);
    // Links are left alone, so the permission change never reaches the file a link points to.
    if (existing.exists() && !existing.isSymLink() && !existing.isWritable())
        QFile::setPermissions(m_filePath, existing.permissions() | QFileDevice::WriteOwner);

    SaveError error;
    if (saveFileChecked(m_filePath, bytes, &error))
        return {};
    // The old file stays; the values stay in memory for the next save.
    return (error.opened ? writeFailedText : openFailedText) + QStringLiteral(": ") + error.reason;
}

bool SettingsStore::createFromDefault()
{
    Texts const& t = texts();
    ECS_LOG(t.notFoundSeverity) << t.notFound;
    QFile resource(m_description.defaultResource);
    // The default bytes are copied unparsed, under the save lock so that no save writes the file
    // at the same time.
    if (!resource.open(QIODevice::ReadOnly)) {
        ECS_LOG_ERROR(ERROR) << t.createFailed;
        return false;
    }
    QMutexLocker saving(&m_saveMutex);
    if (QString const failure = writeFile(resource.readAll(), t.createFailed, t.createFailed); !failure.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << failure;
        return false;
    }
    ECS_LOG(t.createdSeverity) << t.created;
    return true;
}

bool SettingsStore::openToLoad(QFile& file)
{
    auto const openFile = [this, &file] {
        return openForReading(m_filePath, file, FileOrigin::Root, kMaxSettingsFileBytes) == ReadFailure::None;
    };
    // An entry that opens is used as it is. One that exists but will not open is moved aside and
    // made anew, and a missing one is made from the defaults and then opened. Only a failed move,
    // creation or reopening returns false.
    QFileInfo const entry(m_filePath);
    if (entry.exists() && !openFile()) {
        // A folder or a pipe in its place, a file without read permission or far too large for
        // settings: kept aside, made anew.
        QString const aside = moveDamagedAside(m_filePath);
        if (aside.isEmpty()) {
            ECS_LOG_ERROR(ERROR) << texts().openToLoadFailed;
            return false;
        }
        ECS_LOG(WARNING) << m_filePath << " cannot be opened, moved aside as " << aside
                         << "; it is created anew from the defaults";
    }
    if (file.isOpen())
        return true;
    if (!QFileInfo::exists(m_filePath) && !createFromDefault())
        return false;
    if (!openFile()) {
        ECS_LOG_ERROR(ERROR) << texts().openToLoadFailed;
        return false;
    }
    return true;
}

QJsonObject SettingsStore::readFile(QFile& file)
{
    QByteArray bytes = file.readAll();
    file.close();
    int const zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QJsonParseError error{};
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &error);
    if (document.isObject())
        return document.object();
    // For example "unterminated object at byte 57". Valid JSON that is not an object, such as an
    // array, gives "not a JSON object".
    QString const reason = error.error != QJsonParseError::NoError
        ? QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)
        : QStringLiteral("not a JSON object");
    // Every key is restored from the defaults and the file rewritten: the operator's values stay
    // in a copy.
    ReadFailure refused = ReadFailure::None;
    QString const copy = keepDamagedCopy(m_filePath, &refused);
    // A missing file is not worth a warning here; any other refusal is logged.
    if (refused != ReadFailure::None && refused != ReadFailure::Missing)
        ECS_LOG(WARNING) << m_filePath << " is " << readFailureText(refused);
    if (copy.isEmpty())
        ECS_LOG(WARNING) << m_filePath << " is damaged (" << reason
                         << "), no copy could be kept; its keys are restored from the defaults";
    else
        ECS_LOG(WARNING) << m_filePath << " is damaged (" << reason << "), kept as " << copy
                         << "; its keys are restored from the defaults";
    // An empty object makes every key missing, so loadSettings restores them from the defaults
    // (keys ignored when missing become null) and rewrites the file.
    return {};
}

bool SettingsStore::loadSettings()
{
    // The default resource is read at most once per load, and only when a key needs it.
    Defaults defaults;
    QJsonObject loaded;
    if (m_filePath.isEmpty()) {
        loaded = defaults.object(*this);
    } else {
        QFile file(m_filePath);
        if (!openToLoad(file))
            return false;
        loaded = readFile(file);
    }

    bool corrected = false;
    for (int key = 0; key < keyCount(); ++key)
        corrected = loadKey(key, loaded.value(keyName(key)), defaults) || corrected;

    bool const repaired = afterLoad();
    // A restored key, a correction or a repair by afterLoad rewrites the file; an untouched file
    // is not written.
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
    // Such a key gets a null entry only when it has none yet, never a default, and asks for no
    // save.
    if (missing && ignoredWhenMissing(key)) {
        // Kept as null in the file until it is first set.
        QMutexLocker lock(&m_mutex);
        if (!m_values.contains(name))
            m_values.insert(name, QVariant());
        return false;
    }
    QJsonValue const fallback = defaults.object(*this).value(name);
    QVariant value = member.toVariant();
    // Where the default is a number, numeric text is stored as a number, so "12.5" becomes 12.5.
    // This does not count as a correction, so it alone does not rewrite the file.
    if (member.isString() && fallback.isDouble()) {
        bool isNumber = false;
        double const number = member.toString().toDouble(&isNumber);
        if (isNumber)
            value = number; // a numeric text where a number belongs
    }
    // Without a readable default resource there is nothing to compare with, and every type fits.
    bool const fits = !defaults.ok || fitsDefault(key, member, fallback);
    if (missing || !fits || !isFiniteWhereNumber(key, value)) {
        if (missing)
            ECS_LOG(TRACE) << "setting is null or not existing: " << name;
        else if (!fits)
            ECS_LOG(WARNING) << "setting has a wrong type, restoring the default: " << name;
        else
            ECS_LOG(WARNING) << "setting is not a finite number, restoring the default: " << name;
        // A successful restore is listed in m_restored, which is what makes loadSettings save, so
        // false is returned here.
        restoreFromDefault(name, defaults.object(*this), defaults.ok);
        announceStored(key);
        return false;
    }
    bool const sanitized = sanitize(key, value);
    // clampToRange stands first in the ||, so both always run.
    bool const corrected = clampToRange(key, value) || sanitized;
    {
        QMutexLocker lock(&m_mutex);
        auto const it = m_values.constFind(name);
        // An unchanged value is not announced again, for example on a reload of the same file.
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
    // Without a default the key keeps its value. A key that never had one becomes null, which is
    // saved as JSON null.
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
    // Announced after the lock is released, so a hook that reads or sets values does not run under
    // m_mutex.
    announce(key, value);
}

bool SettingsStore::isSaveFailing() const
{
    return m_saveFailing;
}

void SettingsStore::holdSaves(bool held)
{
    // Taken under the save lock, so holding waits for a save in progress to finish.
    QMutexLocker saving(&m_saveMutex);
    m_savesHeld = held;
}

void SettingsStore::saveSettings()
{
    if (m_filePath.isEmpty())
        return;
    bool announce = false;
    bool recovered = false;
    {
        QMutexLocker saving(&m_saveMutex);
        // Nothing is written while held. The values stay in memory, and the next save after
        // release writes the whole map.
        if (m_savesHeld)
            return;
        QByteArray bytes;
        {
            QMutexLocker lock(&m_mutex);
            // The only place where both locks are held, always save lock first.
            bytes = QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson();
        }
        QString const failure = writeFile(bytes, texts().openToSaveFailed, texts().saveFailed);
        bool const saved = failure.isEmpty();
        if (saved && !texts().saved.isEmpty())
            ECS_LOG(TRACE) << texts().saved;
        // A run of failing saves is logged and announced at its first save and at its end: a store
        // saved every second would otherwise fill the log with one line a second.
        if (!saved && !m_saveFailing)
            ECS_LOG_ERROR(ERROR) << failure << "; the values stay in memory until a save succeeds";
        if (saved && m_saveFailing)
            ECS_LOG(INFO) << m_filePath << " saved again";
        // A run of fail, fail, succeed emits saveFailed once, at the first failure, and savedAgain
        // once, at the success.
        announce = !saved && !m_saveFailing;
        recovered = saved && m_saveFailing;
        m_saveFailing = !saved;
    }
    // Emitted after both locks are released, so a receiver may call back into the store.
    if (announce)
        emit saveFailed(m_description.fileName);
    if (recovered)
        emit savedAgain(m_description.fileName);
}

QStringList SettingsStore::getRestoredSettings() const
{
    QMutexLocker lock(&m_mutex);
    return m_restored;
}

bool SettingsStore::setConfigDirPath(QString const& dir)
{
    // A missing folder leaves the path as it was. The separator is added here, unlike in the
    // constructor, and nothing is reloaded.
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
    if (!isFiniteWhereNumber(key, value)) {
        ECS_LOG(WARNING) << "setting is not a finite number, restoring the default: " << keyName(key);
        // A non-finite value is replaced by the key's default; without a default nothing is
        // stored.
        if (!readThisSettingFromDefault(keyName(key), value)) {
            ECS_LOG(ERROR) << "default setting error: " << keyName(key);
            return;
        }
    }
    // The derived store's adjustment runs first, then sanitize and clamp, whose results are not
    // tracked here. For example, 150 on a range of 0..100 is stored as 100.
    beforeStore(key, value);
    sanitize(key, value);
    clampToRange(key, value);
    storeQuietly(key, value);
    // savesBeforeAnnounce decides whether listeners hear of the value before or after the file
    // holds it. With save false, only the announcement happens.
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

void SettingsStore::setRanges(QHash<int, Range> ranges)
{
    m_ranges = std::move(ranges);
}

bool SettingsStore::isFiniteWhereNumber(int key, QVariant const& value) const
{
    if (!m_ranges.contains(key))
        return !holdsNonFiniteNumber(value);
    // A key with a range is a number, also when given as text.
    bool isNumber = false;
    // A ranged key whose value is not numeric, such as the text "abc", passes here, and
    // clampToRange leaves it alone too.
    double const number = value.toDouble(&isNumber);
    return !isNumber || std::isfinite(number);
}

bool SettingsStore::clampToRange(int key, QVariant& value) const
{
    auto const range = m_ranges.constFind(key);
    if (range == m_ranges.cend())
        return false;
    bool isNumber = false;
    double const number = value.toDouble(&isNumber);
    if (!isNumber)
        return false;
    double const clamped = std::clamp(number, range->min, range->max);
    if (clamped == number)
        return false;
    ECS_LOG(WARNING) << "setting out of range, clamped: " << keyName(key) << " " << number << " to "
                     << clamped;
    // An int stays an int and is truncated. Any other type, numeric text included, becomes a
    // double, so the text "150" with a range of 0..100 becomes 100.0.
    value = value.userType() == QMetaType::Int ? QVariant(static_cast<int>(clamped)) : QVariant(clamped);
    return true;
}

// The default hooks do nothing; a derived store overrides them to announce or adjust values.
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
    // Any container fits any container, so an array passes where the default is an object.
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
    // Otherwise the JSON types must match: a default of true against a 1 in the file fails, and
    // the key is restored.
    return loaded.type() == fallback.type();
}

bool SettingsStore::ignoredWhenMissing(int) const
{
    return false;
}

} // namespace velmora::ecs::settings
