#pragma once
// The workstation's access password: checks a typed password against the stored hash and
// stores a new one. Published to QML as "PasswordController". GUI thread only; every call opens
// and closes the password file anew. The only state kept is the run of failed checks: after each
// failure the next check is refused for a growing delay (logged), so that passwords cannot be
// tried at the speed of a keyboard or a script.
//
// File formats: a change stores "pbkdf2-sha256$ITERATIONS$SALT$KEY" (Base64 salt and key, no line
// end); a file of exactly the 32 raw bytes of SHA-256(Base64(UTF-8 password)), unsalted, as earlier
// installations wrote it, is still read until the next change replaces it.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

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

    // The answers of passwordCheck.
    enum CheckAnswer { Wrong = 0, Right = 1, Unreadable = -1, TooSoon = -2 };
    // Failed checks in a row that are not followed by a delay.
    static constexpr int kFreeFailures = 2;
    // The longest delay after a run of failures.
    static constexpr int kLongestDelaySeconds = 60;

    // The unsalted digest of earlier installations, still read.
    static QByteArray passwordHash(QString const& password);
    // The salted form a change stores, with a fresh random salt.
    static QByteArray saltedHash(QString const& password);
    // Whether `stored` (either file form) is the hash of `password`.
    static bool matches(QByteArray const& stored, QString const& password);

    // The monotonic clock the delays are measured on (milliseconds); tests pass their own.
    void setClock(std::function<qint64()> monotonicMs) { m_clock = std::move(monotonicMs); }

    // True when the digest of `passValue` is completely on disk. Not offered to the views: they
    // change the password only through changePassword, which checks the current one first.
    bool passwordChange(QString hashFile, QString passValue);

public slots:
    // 1: `passValue` is the stored password; 0: it is not; -1: the file cannot be created or read,
    // or `hashFile` is not the password file; -2: not checked, a delay after failures runs
    // (secondsToWait tells how long).
    int passwordCheck(QString hashFile, QString passValue);
    // Seconds until the next check is taken; 0 when it is taken now.
    int secondsToWait() const;
    // Replaces the stored password by `newValue` only when `currentValue` is the stored one; true
    // when the new digest is completely on disk.
    bool changePassword(QString hashFile, QString currentValue, QString newValue);

private:
    // The file's path, or empty (logged) for any other name than the password file.
    QString passwordFilePath(QString const& hashFile) const;
    bool writeDigest(QString const& path, QString const& password) const;

    void noteFailure();

    QString m_folder;
    QString m_defaultPassword;
    std::function<qint64()> m_clock;
    int m_failures = 0;        // failed checks in a row
    qint64 m_nextCheckMs = 0;  // on m_clock: no check is taken before

};

} // namespace velmora::ecs::gui
