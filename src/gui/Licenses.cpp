/*
 * Maps licence files in one folder to translated captions and reads their text on demand.
 * loadLicenses scans the folder once. It keeps a caption and absolute path pair for each file
 * whose name, after its first two characters, is in a fixed table. The pairs are kept in file-name
 * order. getLicensesNames, getLicense and getFirstLicenseText all work from that list. They read
 * the file again on each call, with a size cap, and cut the text at the first NUL byte.
 */
#include "Licenses.h"

#include "core/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace velmora::ecs::gui {

namespace {

// Far more than a licence's text takes.
constexpr qint64 kMaxLicenceBytes = 4 << 20;

// The name a licence file carries after its two ordering characters, and the caption shown for it.
QMap<QString, QString> captions()
{
    // The keys are compared exactly and case-sensitively with the file name minus its first two
    // characters.
    return {
        {QStringLiteral("Лицензия Селка Тур"), Licenses::tr("Selka Tour license")},
        {QStringLiteral("Лицензия конечного пользователя"), Licenses::tr("End user license agreement")},
        {QStringLiteral("Информация о производителе-поставщике"), Licenses::tr("ECS manufacturer information")},
        {QStringLiteral("Лицензия Qt"), Licenses::tr("License Qt")},
        {QStringLiteral("Лицензия BOOST"), Licenses::tr("License BOOST")},
        {QStringLiteral("Лицензия BSD-3-Clause"), Licenses::tr("License BSD-3-Clause")},
        {QStringLiteral("Лицензия шрифта Lato"), Licenses::tr("License Lato font")},
    };
}

// The file's text up to its first NUL byte; empty when it cannot be read.
bool readText(QString const& path, QString& text)
{
    QByteArray bytes;
    // On any read failure, text is left as the caller passed it.
    if (readRootFile(path, kMaxLicenceBytes, bytes) != ReadFailure::None)
        return false;
    // For example, the bytes "abc\0def" become the text "abc".
    int const zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = QString::fromUtf8(bytes);
    return true;
}

} // namespace

Licenses::Licenses(QObject* parent) : QObject(parent) {}

bool Licenses::loadLicenses(QString const& path)
{
    // An empty path or a missing folder returns false and emits no licensesLoaded.
    if (path.isEmpty())
        return false;
    QDir const folder(path);
    if (!folder.exists())
        return false;
    QMap<QString, QString> const names = captions();
    // Only regular files are taken, with no symlinks, sorted by name ignoring case. Prefixes such
    // as "01" and "02" therefore set the order the captions are shown in.
    for (QFileInfo const& file :
         folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto const caption = names.constFind(file.fileName().mid(2));
        // m_licenses is not cleared first, so a second load appends to the entries already there.
        if (caption != names.constEnd())
            m_licenses.append({caption.value(), file.absoluteFilePath()});
    }
    // Emitted even when no file matched a caption.
    emit licensesLoaded();
    return true;
}

QStringList Licenses::getLicensesNames() const
{
    QStringList names;
    for (auto const& licence : m_licenses)
        names << licence.first;
    return names;
}

QString Licenses::getLicense(QString lic_name) const
{
    // The first entry with an equal caption wins. An unknown name or an unreadable file gives an
    // empty string.
    for (auto const& licence : m_licenses) {
        if (licence.first == lic_name) {
            QString text;
            readText(licence.second, text);
            return text;
        }
    }
    return {};
}

QString Licenses::getFirstLicenseText() const
{
    QString text;
    // With no licences, or an unreadable first file, the caller gets a translated error text
    // instead of an empty string.
    if (m_licenses.isEmpty() || !readText(m_licenses.first().second, text))
        return tr("An error occurred while loading license");
    return text;
}

} // namespace velmora::ecs::gui
