/*
 * Checks and stores the workstation's access password in one file of a configured folder. A check
 * first resolves the path and refuses while a delay from earlier failures runs. It then writes the
 * default password's digest when no file exists, and compares the file's first bytes with the
 * typed password. A failure lengthens the next delay and a success clears the run. Two stored
 * forms are read: salted PBKDF2-SHA256 text, which every write produces, and an unsalted 32-byte
 * SHA-256 digest. The only state kept between calls is the failure count and the time before which
 * no check is taken.
 */
#include "PasswordController.h"

#include "core/CheckedSave.h"
#include "core/JsonFile.h"
#include "core/Log.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const PasswordController::kPasswordFileName = QStringLiteral(".settingsHash");
QString const PasswordController::kInstallationFileName = QStringLiteral("access.json");

namespace {

QString const kBuiltInDefaults = QStringLiteral(":/common/defaults_settings/access.json");
QString const kDefaultPasswordKey = QStringLiteral("defaultPassword");
// The unsalted digest of earlier installations is 32 bytes.
int const kDigestSize = 32;
// A file longer than any hash this code writes is not read further.
qint64 const kLongestFile = 256;
QByteArray const kSaltedScheme = QByteArrayLiteral("pbkdf2-sha256");
int const kIterations = 10000;
int const kSaltBytes = 16;
int const kKeyBytes = 32;

QByteArray derivedKey(QString const& password, QByteArray const& salt, int iterations)
{
    // PBKDF2 with SHA-256 over the UTF-8 bytes gives a 32-byte key. The iteration count is a
    // parameter so that a stored file with another count can still be checked.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyBytes);
}

qint64 monotonicMs()
{
    // The timer starts on the first call, so the clock counts from its first use. Because
    // m_nextCheckMs begins at 0, no wait is due before the first failure.
    static QElapsedTimer const timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

QString defaultPasswordIn(QString const& path)
{
    QJsonValue const value = readJsonObjectFile(path).value(kDefaultPasswordKey);
    // A missing key or a non-string value gives a null string, which installationDefaultPassword
    // takes as absent.
    return value.isString() ? value.toString() : QString();
}

// Compares without stopping at the first difference.
bool sameBytes(QByteArray const& a, QByteArray const& b)
{
    if (a.size() != b.size())
        return false;
    // Accumulating every byte difference makes the time depend on the length only, not on where
    // the first mismatch lies.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

PasswordController::PasswordController(QString folder, QString defaultPassword, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_defaultPassword(std::move(defaultPassword)), m_clock(monotonicMs)
{
}

QString PasswordController::installationDefaultPassword(QString const& sharedDataFolder)
{
    if (!sharedDataFolder.isEmpty()) {
        QString const password = defaultPasswordIn(sharedDataFolder + "/" + kInstallationFileName);
        // Only a null result falls through to the built-in resource; a value present in the
        // installation file wins.
        if (!password.isNull())
            return password;
    }
    return defaultPasswordIn(kBuiltInDefaults);
}

QByteArray PasswordController::passwordHash(QString const& password)
{
    // The unsalted form: SHA-256 of the Base64 text of the UTF-8 bytes, always 32 bytes.
    return QCryptographicHash::hash(password.toUtf8().toBase64(), QCryptographicHash::Sha256);
}

QByteArray PasswordController::saltedHash(QString const& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // The 16 salt bytes are filled as 4 32-bit words from the system's random source.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / int(sizeof(quint32)));
    // Example: "pbkdf2-sha256", "10000", a 24-character Base64 salt and a 44-character Base64 key,
    // joined by '$', make 89 bytes. That is well within the 256 bytes a check reads.
    return kSaltedScheme + '$' + QByteArray::number(kIterations) + '$' + salt.toBase64() + '$'
           + derivedKey(password, salt, kIterations).toBase64();
}

bool PasswordController::matches(QByteArray const& stored, QString const& password)
{
    // A salted string is never 32 bytes long, so a 32-byte file not starting with the scheme is
    // taken as the unsalted digest.
    if (stored.size() == kDigestSize && !stored.startsWith(kSaltedScheme + '$'))
        return sameBytes(stored, passwordHash(password));
    QList<QByteArray> const fields = stored.split('$');
    // Base64 never contains '$', so a string this code wrote always splits into exactly four
    // fields.
    if (fields.size() != 4 || fields[0] != kSaltedScheme)
        return false;
    bool numeric = false;
    int const iterations = fields[1].toInt(&numeric);
    QByteArray const salt = QByteArray::fromBase64(fields[2]);
    QByteArray const key = QByteArray::fromBase64(fields[3]);
    // Bounds against a file that would make a check run for minutes.
    if (!numeric || iterations < 1 || iterations > 10 * kIterations || salt.isEmpty() || key.size() != kKeyBytes)
        return false;
    // Base64 decoding skips what is not Base64: only the exact form this code writes is read.
    if (salt.toBase64() != fields[2] || key.toBase64() != fields[3])
        return false;
    return sameBytes(key, derivedKey(password, salt, iterations));
}

int PasswordController::secondsToWait() const
{
    // Rounded up to whole seconds: 1500 ms left gives 2 and 1 ms gives 1, so 0 only means that a
    // check is taken now.
    qint64 const left = m_nextCheckMs - m_clock();
    return left > 0 ? int((left + 999) / 1000) : 0;
}

void PasswordController::noteFailure()
{
    ++m_failures;
    // A slip of the finger costs nothing; from then on each failure doubles the wait.
    int const delaySeconds =
        m_failures <= kFreeFailures ? 0 : std::min(1 << std::min(m_failures - kFreeFailures - 1, 16), kLongestDelaySeconds);
    m_nextCheckMs = m_clock() + delaySeconds * 1000LL;
    ECS_LOG(WARNING) << "Wrong access password (" << m_failures << " in a row): the next check is taken in "
                     << delaySeconds << " s";
}

QString PasswordController::passwordFilePath(QString const& hashFile) const
{
    // Only the one known name is accepted, so a view cannot steer the read or write to another
    // file; the empty result is how callers see the refusal.
    if (hashFile != kPasswordFileName) {
        ECS_LOG_ERROR(ERROR) << "refused password file name";
        return {};
    }
    if (m_folder.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "no folder for the password file";
        return {};
    }
    return m_folder + "/" + hashFile;
}

bool PasswordController::writeDigest(QString const& path, QString const& password) const
{
    // Owner-only before it takes the file's name, so that no one else can ever read the digest.
    return saveFileChecked(path, saltedHash(password), nullptr,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool PasswordController::passwordChange(QString hashFile, QString passValue)
{
    // No current password is checked here; changePassword is the path that checks it first.
    QString const path = passwordFilePath(hashFile);
    if (path.isEmpty())
        return false;
    if (!writeDigest(path, passValue)) {
        ECS_LOG_ERROR(ERROR) << "cannot write the password file";
        return false;
    }
    return true;
}

bool PasswordController::changePassword(QString hashFile, QString currentValue, QString newValue)
{
    // This check counts toward the failure delay like any other, and while a delay runs it also
    // blocks the change.
    if (passwordCheck(hashFile, currentValue) != 1)
        return false;
    return passwordChange(hashFile, newValue);
}

int PasswordController::passwordCheck(QString hashFile, QString passValue)
{
    QString const path = passwordFilePath(hashFile);
    if (path.isEmpty())
        return Unreadable;
    // Tested before the file is touched, so a refused check neither reads the file nor counts as
    // another failure.
    if (int const wait = secondsToWait(); wait > 0) {
        ECS_LOG(WARNING) << "Access password not checked: " << wait << " s to wait after failed checks";
        return TooSoon;
    }
    // On first use, or after the file was removed, the default password's digest is written and
    // then checked like any stored one.
    if (!QFileInfo::exists(path)) {
        if (m_defaultPassword.isNull()) {
            ECS_LOG_ERROR(ERROR) << "no default password in the installation settings";
            return Unreadable;
        }
        if (!passwordChange(hashFile, m_defaultPassword))
            return Unreadable;
        ECS_LOG(INFO) << "The access password is the installation's default password";
    }
    QFile file;
    if (ReadFailure const failure = openForReading(path, file, FileOrigin::Root, kNoSizeCap);
        failure != ReadFailure::None) {
        ECS_LOG_ERROR(ERROR) << "cannot read the password file: " << readFailureText(failure);
        return Unreadable;
    }
    // Reads at most kLongestFile bytes, enough for the salted form this code writes.
    if (!matches(file.read(kLongestFile), passValue)) {
        noteFailure();
        return Wrong;
    }
    // Success ends the run, so the next failures are free again.
    m_failures = 0;
    return Right;
}

} // namespace velmora::ecs::gui
