#pragma once
// The workstation's access password: checks a typed password against the stored digest and
// stores a new one. Published to QML as "PasswordController". GUI thread only; every call opens
// and closes the password file anew, the object keeps no state of its own.
//
// File format (kept so that existing files stay valid): exactly the 32 raw bytes of
// SHA-256(Base64(UTF-8 password)), unsalted, no line end.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace velmora::ecs::gui {

class PasswordController : public QObject {
    Q_OBJECT
public:
    // The only file name the views may pass.
    static QString const kPasswordFileName;
    // The installation's setting file of the default password, in its shared data folder; the
    // module's own default of that setting is in its resources.
    static QString const kInstallationFileName;

    // `folder`: where the password file lives; `defaultPassword`: written when there is no file.
    PasswordController(QString folder, QString defaultPassword, QObject* parent);

    // The default password of the installation: "defaultPassword" in `sharedDataFolder`'s
    // installation file, else in the module's built-in defaults.
    static QString installationDefaultPassword(QString const& sharedDataFolder);

    static QByteArray passwordHash(QString const& password);

    // True when the digest of `passValue` is completely on disk. Not offered to the views: they
    // change the password only through changePassword, which checks the current one first.
    bool passwordChange(QString hashFile, QString passValue);

public slots:
    // 1: `passValue` is the stored password; 0: it is not; -1: the file cannot be created or read,
    // or `hashFile` is not the password file.
    int passwordCheck(QString hashFile, QString passValue);
    // Replaces the stored password by `newValue` only when `currentValue` is the stored one; true
    // when the new digest is completely on disk.
    bool changePassword(QString hashFile, QString currentValue, QString newValue);

private:
    // The file's path, or empty (logged) for any other name than the password file.
    QString passwordFilePath(QString const& hashFile) const;
    bool writeDigest(QString const& path, QString const& password) const;

    QString m_folder;
    QString m_defaultPassword;
};

} // namespace velmora::ecs::gui
