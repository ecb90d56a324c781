#pragma once
// One settings file in the current configuration folder, created from its default resource when
// missing. The stores of the module derive from it.

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace velmora::ecs::settings {

class SettingsStore : public QObject {
    Q_OBJECT
public:
    SettingsStore(QString const& folder, QString const& fileName, QString const& defaultResource,
                  QObject* parent);

    // Creates the file from the default when it is missing and reads it; false when the file
    // can neither be created nor read.
    bool loadSettings();
    QStringList getRestoredSettings() const { return m_restored; }
    QString filePath() const { return m_filePath; }

protected:
    QString m_filePath;
    QString m_defaultResource;
    QVariantMap m_values;
    QStringList m_restored;
};

} // namespace velmora::ecs::settings
