#include "DamagedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::ecs {

namespace {

QString const kMarker = QStringLiteral(".damaged-");

// A name beside `path` that is not taken yet.
QString freeDamagedName(QString const& path)
{
    QString const stem =
        path + kMarker + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = stem + "-" + QString::number(n);
    return name;
}

} // namespace

QString moveDamagedAside(QString const& path)
{
    QString const aside = freeDamagedName(path);
    return QDir().rename(path, aside) ? aside : QString();
}

QString keepDamagedCopy(QString const& path)
{
    QString const copy = freeDamagedName(path);
    return QFile::copy(path, copy) ? copy : QString();
}

bool isDamagedName(QString const& fileName)
{
    return fileName.contains(kMarker);
}

} // namespace velmora::ecs
