#include "SimS57Catalogue.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace sim {

QStringList csvFields(QString const& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (QChar const c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields << std::exchange(field, QString());
        else
            field += c;
    }
    fields << field;
    return fields;
}

namespace {

// Code, name and acronym are the first three fields of both files.
template <typename Entry>
void readCatalogue(QString const& fileName, std::map<int, Entry>& entries)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "S-57 catalogue: %s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
        return;
    }
    QTextStream in(&file);
    in.readLine();   // the heading
    while (!in.atEnd()) {
        QStringList const fields = csvFields(in.readLine());
        bool isCode = false;
        int const code = fields.value(0).toInt(&isCode);
        if (isCode && fields.size() >= 3)
            entries[code] = {fields.at(1), fields.at(2)};
    }
}

} // namespace

S57Catalogue const& S57Catalogue::instance()
{
    static S57Catalogue const catalogue;
    return catalogue;
}

S57Catalogue::S57Catalogue()
{
    QString folder = qEnvironmentVariable("ECS_S57_CATALOGUE_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral("/usr/share/gdal");
    readCatalogue(folder + "/s57objectclasses.csv", m_classes);
    readCatalogue(folder + "/s57attributes.csv", m_attributes);
}

QString S57Catalogue::className(int code) const
{
    auto const found = m_classes.find(code);
    return found == m_classes.end() ? QString() : found->second.name;
}

QString S57Catalogue::classAcronym(int code) const
{
    auto const found = m_classes.find(code);
    return found == m_classes.end() ? QString() : found->second.acronym;
}

QString S57Catalogue::attributeName(int code) const
{
    auto const found = m_attributes.find(code);
    return found == m_attributes.end() ? QString() : found->second.name;
}

} // namespace sim
