#pragma once
// One settings file of the current configuration folder, kept in memory as a map from key name to
// value. The keys are the subclass's Q_ENUM enumeration `E_<ClassName>` (names are the JSON keys,
// the last enumerator LENGTH is no key). A missing file is created from the default resource, a
// missing, null or mistyped key is restored from it, and every save replaces the file atomically
// (QSaveFile: temporary file, flush, rename), so that a crash at any moment leaves either the old
// or the new complete file. A store built without a folder keeps its values in memory only: it
// loads the defaults and writes nothing.
//
// A store declares only its enumeration, its file, its default resource, its log texts, its side
// rules (beforeStore) and its reactions; the typed getSetting/setSetting/settingChanged are thin
// wrappers over getValue/setValue/announce.
//
// Threads: the store lives on the GUI thread. The value map is guarded by a mutex held only for
// map accesses (never while a signal is emitted or the file is written), so other threads may
// read single keys with getValue at any time.

#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <atomic>


namespace velmora::ecs::settings {

class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The store's log texts; severities of the not-found and created lines differ between stores.
    struct Texts {
        QString notFound;
        QString created;
        QString createFailed;
        QString openToLoadFailed;
        QString defaultOpenFailed;
        QString openToSaveFailed;
        QString saveFailed;
        QString saved; // empty: nothing logged after a successful save
        QString filePathChanged;
        int notFoundSeverity = 0;
        int createdSeverity = 0;
    };

    // The values a settings page allows for a key; a value outside is clamped, with a warning.
    struct Range {
        double min;
        double max;
    };

    struct Description {
        QString fileName;
        QString defaultResource;
        Texts texts;
    };

    ~SettingsStore() override;

    // Creates the file from the default when missing, reads it, restores missing keys, announces
    // changed keys; false when the file can neither be created nor opened.
    bool loadSettings();
    // Replaces the file by the whole value map. When it cannot (a full disk, a link in its place),
    // the old file stays, the values stay in memory for the next save, and the first failure of a
    // run is logged and announced; the first save that succeeds again ends the run.
    void saveSettings();
    // Whether the last save failed (thread-safe): a listener that comes after the announcement
    // reads it here.
    bool isSaveFailing() const;
    // While held, a save writes nothing and the values stay in memory: a restore replaces the
    // files under the running module, which must not write its own state back over them. Returns
    // once a save under way has ended.
    void holdSaves(bool held);
    // Copy of the names of the keys restored from the defaults (it only grows).
    QStringList getRestoredSettings() const;
    // Points the store at another existing folder; neither loads nor saves.
    bool setConfigDirPath(QString const& dir);

    // Thread-safe access to one key by number; an invalid value when the key has none.
    QVariant getValue(int key) const;
    // Stores the value (after the store's side rule), announces it and saves when `save`.
    void setValue(int key, QVariant value, bool save);
    // A copy of the whole map, for readers on other threads.
    QVariantMap values() const;

    // The settings file; empty when the store keeps its values in memory only.
    QString filePath() const;
    // The settings file's name ("ecs.json"), as the saveFailed announcement names it.
    QString fileName() const { return m_description.fileName; }
    // True once a load succeeded.
    bool isLoaded() const { return m_loaded; }
    QString defaultResource() const { return m_description.defaultResource; }
    QMetaEnum keyEnum() const { return m_keys; }
    int keyCount() const { return m_keys.keyCount() - 1; }
    QString keyName(int key) const;

signals:
    // A save failed after the saves before it had succeeded (one announcement for a run of failing
    // saves); `fileName` is the settings file's name. Emitted on the saving thread.
    void saveFailed(QString fileName);
    // The first save that succeeded after a run of failing ones. Emitted on the saving thread.
    void savedAgain(QString fileName);

protected:
    SettingsStore(QString const& folder, Description description, QMetaEnum keys, QObject* parent);

    // Looks one key up in the default resource; false when the resource or the key is missing.
    bool readThisSettingFromDefault(QString const& name, QVariant& value) const;

    // Emits the subclass's typed signal; stores without a signal announce nothing.
    virtual void announce(int key, QVariant const& value);
    // Side rule run before a key is stored by setValue; may store other keys (save false) first.
    virtual void beforeStore(int key, QVariant& value);
    // Corrects a value on its way in (load and set); returns true when it changed it.
    virtual bool sanitize(int key, QVariant& value) const;
    // Whether a value loaded from the file may stand for the key, given its default value: by
    // default the JSON types must agree (lists and objects count as one kind, a number stands
    // for a text and a numeric text for a number, a key with a null or no default takes anything).
    virtual bool fitsDefault(int key, QJsonValue const& loaded, QJsonValue const& fallback) const;
    // A key that is passed over when missing or null in the file (no restore, no signal).
    virtual bool ignoredWhenMissing(int key) const;
    // Whether loading announces keys (false for stores without a change signal).
    virtual bool announcesOnLoad() const { return true; }
    // Whether setValue saves before it announces.
    virtual bool savesBeforeAnnounce() const { return false; }
    // Runs after the keys were loaded; returns true when the file must be written.
    virtual bool afterLoad() { return false; }

    // The keys that a page limits; set once by the store's constructor.
    void setRanges(QHash<int, Range> ranges);

    // Stores without the side rule or announcement (for derived repairs during load).
    void storeQuietly(int key, QVariant const& value);
    Texts const& texts() const { return m_description.texts; }

    // Registers the store class once as the uncreatable QML type `name` in "vlm.settings" 1.3,
    // and its key type for queued signals.
    template <typename Store, typename Key>
    static void registerTypes(char const* name)
    {
        // Signals name the key type unqualified, as declared inside the class.
        static bool const registered =
            (qmlRegisterUncreatableType<Store>("vlm.settings", 1, 3, name, QString()),
             qRegisterMetaType<Key>(), qRegisterMetaType<Key>(QByteArray("E_") + name), true);
        Q_UNUSED(registered)
    }

private:
    // The default resource's object, read at most once per load.
    struct Defaults {
        QJsonObject const& object(SettingsStore const& store);
        QJsonObject content;
        bool read = false;
        bool ok = false;
    };

    static QJsonObject parseObject(QByteArray bytes);
    bool createFromDefault();
    // Opens the settings file, creating it from the default when missing; an entry that cannot be
    // opened is moved aside and created anew.
    bool openToLoad(QFile& file);
    // The file's object; damaged content is kept in a copy and reads as an empty object.
    QJsonObject readFile(QFile& file);
    // Takes one key over from the file, or restores it; true when sanitize corrected it.
    bool loadKey(int key, QJsonValue const& member, Defaults& defaults);
    // The default resource's object; `ok` false (and logged) when it cannot be opened.
    QJsonObject readDefaultObject(bool& ok) const;
    void restoreFromDefault(QString const& name, QJsonObject const& defaults, bool defaultsOk);
    void announceStored(int key);
    // False for a number that is not finite (NaN or infinite), which no key takes: a number or
    // numeric text of a key with a range, else a floating-point value, also inside a list or map.
    bool isFiniteWhereNumber(int key, QVariant const& value) const;
    // Clamps a number to the key's range; true when it changed it.
    bool clampToRange(int key, QVariant& value) const;
    // Why the file could not be replaced, as a log line; empty when it was.
    QString writeFile(QByteArray const& bytes, QString const& openFailedText, QString const& writeFailedText) const;

    Description m_description;
    QMetaEnum m_keys;
    QString m_filePath;
    mutable QMutex m_mutex;     // guards m_values and m_restored
    mutable QMutex m_saveMutex; // one writer at a time, so that the newest snapshot lands last
    std::atomic_bool m_saveFailing{false}; // written under m_saveMutex, read anywhere
    bool m_savesHeld = false;   // guarded by m_saveMutex
    QHash<int, Range> m_ranges; // fixed after construction
    bool m_loaded = false;
    QVariantMap m_values;
    QStringList m_restored;
};

} // namespace velmora::ecs::settings
