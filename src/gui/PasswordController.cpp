#include "PasswordController.h"

#include "core/CheckedSave.h"
#include "core/JsonFile.h"
#include "core/Log.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const PasswordController::kPasswordFileName = QStringLiteral(".settingsHash");
QString const PasswordController::kInstallationFileName = QStringLiteral("access.json");

namespace {

QString const kBuiltInDefaults = QStringLiteral(":/common/defaults_settings/access.json");
QString const kDefaultPasswordKey = QStringLiteral("defaultPassword");
// A digest file is 32 bytes; reading one more tells a longer file from a valid one.
qint64 const kDigestSize = 32;

QString defaultPasswordIn(QString const& path)
{
    QJsonValue const value = readJsonObjectFile(path).value(kDefaultPasswordKey);
    return value.isString() ? value.toString() : QString();
}

// Compares without stopping at the first difference.
bool sameBytes(QByteArray const& a, QByteArray const& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

PasswordController::PasswordController(QString folder, QString defaultPassword, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_defaultPassword(std::move(defaultPassword))
{
}

QString PasswordController::installationDefaultPassword(QString const& sharedDataFolder)
{
    if (!sharedDataFolder.isEmpty()) {
        QString const password = defaultPasswordIn(sharedDataFolder + "/" + kInstallationFileName);
        if (!password.isNull())
            return password;
    }
    return defaultPasswordIn(kBuiltInDefaults);
}

QByteArray PasswordController::passwordHash(QString const& password)
{
    return QCryptographicHash::hash(password.toUtf8().toBase64(), QCryptographicHash::Sha256);
}

QString PasswordController::passwordFilePath(QString const& hashFile) const
{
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
    return saveFileChecked(path, passwordHash(password), nullptr,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool PasswordController::passwordChange(QString hashFile, QString passValue)
{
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
    if (passwordCheck(hashFile, currentValue) != 1)
        return false;
    return passwordChange(hashFile, newValue);
}

int PasswordController::passwordCheck(QString hashFile, QString passValue)
{
    QString const path = passwordFilePath(hashFile);
    if (path.isEmpty())
        return -1;
    if (!QFileInfo::exists(path)) {
        if (m_defaultPassword.isNull()) {
            ECS_LOG_ERROR(ERROR) << "no default password in the installation settings";
            return -1;
        }
        if (!passwordChange(hashFile, m_defaultPassword))
            return -1;
        ECS_LOG(INFO) << "The access password is the installation's default password";
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ECS_LOG_ERROR(ERROR) << "cannot read the password file";
        return -1;
    }
    return sameBytes(file.read(kDigestSize + 1), passwordHash(passValue)) ? 1 : 0;
}

} // namespace velmora::ecs::gui
