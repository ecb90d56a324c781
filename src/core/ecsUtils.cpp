#include "ecsUtils.h"

#include "SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>
#include <limits>

namespace velmora::ecs {

namespace {

constexpr QChar kDegreeSign(0x00B0);

QString tr(char const* text)
{
    return QCoreApplication::translate("QObject", text);
}

struct Hemispheres {
    double limit;
    int degreeDigits;
    char const* limitText; // the limit itself is shown as its last thousandth of a minute
    char const* positive;  // "N" / "E"
    char const* negative;  // "S" / "W"
    char const* positiveSuffix;
    char const* negativeSuffix;
};

constexpr Hemispheres kLatitude{90.0, 2, "89°59.999'", "N", "S", "'N", "'S"};
constexpr Hemispheres kLongitude{180.0, 3, "179°59.999'", "E", "W", "'E", "'W"};

// Floors to a multiple of 0.00001 degree; values too large for the flooring stay as they are.
double floorToHundredThousandth(double degrees)
{
    double const scaled = degrees * 100000.0;
    if (std::fabs(scaled) >= 4503599627370496.0) // 2^52: no fraction left to floor
        return degrees;
    return std::floor(scaled) / 100000.0;
}

// Rounded to the thousandth of a minute shown, the minutes carrying into the degrees. Whether a
// value lies beyond the limit is told on the value floored to 0.00001 degree; the limit itself and
// what rounds to it read as its last thousandth of a minute.
QString coordinateText(double degrees, Hemispheres const& h)
{
    if (!(std::fabs(floorToHundredThousandth(degrees)) <= h.limit))
        return tr("N/D");
    double const magnitude = std::fabs(degrees);
    constexpr double kThousandthsPerDegree = 60000.0;
    long long const thousandths = std::llround(magnitude * kThousandthsPerDegree);
    // A value that rounds to zero has no hemisphere: it reads north or east.
    bool const positive = degrees >= 0.0 || thousandths == 0;
    if (thousandths >= std::llround(h.limit * kThousandthsPerDegree))
        return QString::fromUtf8(h.limitText) + tr(positive ? h.positive : h.negative);
    return ecsUtils::degreesMinutesText(magnitude, h.degreeDigits)
           + tr(positive ? h.positiveSuffix : h.negativeSuffix);
}

double coordinateValue(QString const& text, Hemispheres const& h)
{
    QString const last = text.right(1);
    QStringList const parts = text.left(text.size() - 2).split(kDegreeSign, Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return 0.0;
    bool degreesOk = false;
    bool minutesOk = false;
    double const degrees = parts[0].toDouble(&degreesOk);
    double const minutes = parts[1].toDouble(&minutesOk);
    if (!degreesOk || !minutesOk)
        return 0.0;
    double value = degrees + minutes / 60.0;
    if (value >= h.limit)
        value = h.limit;
    return last == tr(h.negative) ? -value : value;
}

bool isAtOrBelow(QString const& path, QString const& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Mount points of the media: the mounted volumes, and when the media root is relocated (the
// simulated bridge and the tests have no real mounts) every folder directly below it.
QStringList mountPoints(QString const& mediaRoot)
{
    QStringList roots;
    for (QStorageInfo const& volume : QStorageInfo::mountedVolumes())
        roots << volume.rootPath();
    if (mediaRoot != QLatin1String(ecsUtils::kMediaRoot)) {
        QDir const root(mediaRoot);
        for (QString const& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
            roots << root.filePath(name);
    }
    return roots;
}

} // namespace

QString ecsUtils::latToStr(double degrees)
{
    return coordinateText(degrees, kLatitude);
}

QString ecsUtils::lonToStr(double degrees)
{
    return coordinateText(degrees, kLongitude);
}

double ecsUtils::strToLat(QString const& text)
{
    return coordinateValue(text, kLatitude);
}

double ecsUtils::strToLon(QString const& text)
{
    return coordinateValue(text, kLongitude);
}

QString ecsUtils::degreesMinutesText(double magnitude, int degreeDigits)
{
    if (!(magnitude >= 0.0 && magnitude <= 360.0)) // not an angle; also keeps the casts defined
        return tr("N/D");
    auto wholeDegrees = static_cast<long long>(magnitude);
    long long thousandths = std::llround((magnitude - static_cast<double>(wholeDegrees)) * 60000.0);
    if (thousandths >= 60000) {
        ++wholeDegrees;
        thousandths -= 60000;
    }
    return QStringLiteral("%1%2%3.%4")
        .arg(wholeDegrees, degreeDigits, 10, QLatin1Char('0'))
        .arg(kDegreeSign)
        .arg(thousandths / 1000, 2, 10, QLatin1Char('0'))
        .arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

QString ecsUtils::bearingText(double degrees, int decimals)
{
    if (!std::isfinite(degrees))
        return tr("N/D");
    double bearing = std::fmod(degrees, 360.0);
    if (bearing < 0.0)
        bearing += 360.0;
    // Rounded to the decimals shown, then wrapped: 359.96 reads 0.0, never 360.0. (Adding 0 makes a
    // negative zero, from -0 or -1e-20, a plain one.)
    double const scale = std::pow(10.0, decimals);
    double rounded = std::round(bearing * scale) / scale;
    if (rounded >= 360.0)
        rounded -= 360.0;
    return QString::number(rounded + 0.0, 'f', decimals);
}

double ecsUtils::normalizeAngle(double angle)
{
    if (angle >= 360.0)
        angle -= 360.0;
    if (angle < 0.0)
        angle += 360.0;
    return angle;
}

double ecsUtils::normalizeAngle180(double angle)
{
    if (angle > 180.0)
        angle -= 360.0;
    if (angle < -180.0)
        angle += 360.0;
    return angle;
}

int ecsUtils::degreesToGeoInt(double degrees)
{
    // Out of the integer's range the value is clamped rather than left undefined.
    double const product = degrees * 3600000.0;
    if (std::isnan(product))
        return 0;
    if (product >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (product <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

double ecsUtils::geoIntToDegrees(int value)
{
    return static_cast<double>(value) / 3600000.0;
}

QStringList ecsUtils::getAvaliableFlashes()
{
    QString const mediaRoot = systemPath(QLatin1String(kMediaRoot));
    QStringList media;
    // A link is never a medium: every export refuses one (listedMedium), so no dialog offers one.
    for (QString const& root : mountPoints(mediaRoot)) {
        if (isAtOrBelow(root, mediaRoot) && !media.contains(root) && !QFileInfo(root).isSymLink() &&
            !carriesSystemMarkers(root))
            media << root;
    }
    return media;
}

QStringList ecsUtils::mediaNames()
{
    QStringList names;
    for (QString const& medium : getAvaliableFlashes())
        names << shownMediaPath(medium);
    return names;
}

QString ecsUtils::shownMediaPath(QString const& path)
{
    return velmora::ecs::shownMediaPath(path);
}

QString ecsUtils::listedMedium(QString const& path)
{
    return listedMedium(path, getAvaliableFlashes());
}

QString ecsUtils::listedMedium(QString const& path, QStringList const& media)
{
    if (path.isEmpty() || path.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return {};
    if (!QDir::isAbsolutePath(path)) {
        for (QString const& medium : media) {
            if (QDir::isAbsolutePath(medium) && shownMediaPath(medium) == path)
                return listedMedium(medium, media);
        }
        return {};
    }
    QFileInfo const info(path);
    if (info.isSymLink() || !info.isDir())
        return {};
    QString const cleaned = QDir::cleanPath(path);
    for (QString const& medium : media) {
        if (QDir::cleanPath(medium) == cleaned && QFileInfo(medium).canonicalFilePath() == info.canonicalFilePath())
            return cleaned;
    }
    return {};
}

bool ecsUtils::isVanishedMedium(QString const& path)
{
    if (path.isEmpty() || path.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return false;
    QString const mediaRoot = QDir::cleanPath(systemPath(QLatin1String(kMediaRoot)));
    QString const full = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : mediaRoot + QLatin1Char('/') + path);
    if (!full.startsWith(mediaRoot + QLatin1Char('/')))
        return false;
    QString const medium = mediaRoot + QLatin1Char('/') + full.mid(mediaRoot.size() + 1).section(QLatin1Char('/'), 0, 0);
    QFileInfo const info(medium);
    return !info.exists() && !info.isSymLink();
}

bool ecsUtils::carriesSystemMarkers(QString const& root)
{
    // Level by level, so that markers near the root end the search early on a large medium.
    bool tavro = false;
    bool corvessa = false;
    QStringList level{root};
    for (int depth = 0; depth <= kMarkerSearchDepth && !level.isEmpty(); ++depth) {
        QStringList next;
        for (QString const& folder : level) {
            QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
            while (it.hasNext()) {
                it.next();
                QFileInfo const info = it.fileInfo();
                if (info.isDir()) {
                    if (!info.isSymLink())
                        next << info.filePath();
                    continue;
                }
                tavro = tavro || info.fileName() == QLatin1String(kTavroMarker);
                corvessa = corvessa || info.fileName() == QLatin1String(kCorvessaMarker);
                if (tavro && corvessa)
                    return true;
            }
        }
        level = next;
    }
    return false;
}

} // namespace velmora::ecs
