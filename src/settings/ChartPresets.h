#pragma once
// The files of the chart display presets: the standard presets installed with the system and the
// operator's own, which live in the current configuration folder. A preset's name is its file
// name without ".json"; operator names become file names and are checked before any file is
// touched. GUI thread only.

#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora::ecs::settings {

class ChartPresets {
public:
    ChartPresets(QString userFolder, QString standardFolder);

    static QStringList const& standardNames();
    // A name that can serve as a file name in the presets folder.
    static bool isValidName(QString const& name);
    // True for a file whose "version" is a whole number from 1.
    static bool isPresetVersionLast(QFile& file);

    QString userFolder() const { return m_userFolder; }
    QString standardFolder() const { return m_standardFolder; }

    // Lists the standard and the user presets; user presets without a version are deleted, those
    // whose text or version cannot be read are skipped and kept.
    bool readList();
    // Preset name to file path, sorted by name.
    QMap<QString, QString> const& presets() const { return m_presets; }
    void clear() { m_presets.clear(); }

    bool read(QString const& name, QJsonDocument& doc) const;
    // Writes a user preset with the current version, replacing the file atomically; a link in the
    // file's place is refused.
    bool write(QString const& name, QJsonDocument const& doc) const;
    // Removes a user preset's file; standard presets stay.
    bool remove(QString const& name) const;

private:
    enum class Version { Current, Outdated, Unreadable };
    static Version presetVersion(QFile& file);
    bool isInsideUserFolder(QString const& path) const;

    QString m_userFolder;
    QString m_standardFolder;
    QMap<QString, QString> m_presets;
};

} // namespace velmora::ecs::settings
