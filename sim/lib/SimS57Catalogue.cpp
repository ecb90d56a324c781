/*
 * Loads an S-57 catalogue of object classes, attributes and listed values from three CSV files in
 * one folder. The entries go into code-keyed maps, plus acronym-to-code maps, and lookups are
 * answered by code or by acronym. readLines does the shared parsing: it skips the heading, skips
 * and logs bad lines, and hands each remaining line to a per-file lambda that fills the maps.
 * instance() builds one process-wide catalogue on first use, from ECS_S57_CATALOGUE_DIR or
 * /usr/share/gdal, and logs to stderr.
 */
#include "SimS57Catalogue.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace sim {

// A double quote toggles a quoted state and is dropped, so commas inside quotes stay in the field.
// For example, 1,"a,b",c gives "1", "a,b" and "c"; a doubled quote toggles twice and leaves no
// quote character.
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

// Empty items are dropped: "A;;B;" gives A and B.
QStringList semicolonList(QString const& field)
{
    return field.split(';', Qt::SkipEmptyParts);
}

// Calls read with the fields of every line after the heading; a line that read refuses (or that
// has fewer than minimumFields or no integer first field) is logged and skipped.
void readLines(QString const& fileName, int minimumFields, S57Catalogue::Log const& log,
               std::function<bool(int code, QStringList const& fields)> const& read)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(QStringLiteral("S-57 catalogue: %1: %2").arg(fileName, file.errorString()));
        return;
    }
    QTextStream in(&file);
    in.readLine();   // the heading
    for (int lineNumber = 2; !in.atEnd(); ++lineNumber) {
        QString const line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        QStringList const fields = csvFields(line);
        // QStringList::value returns an empty string past the end, so short lines reach this check
        // without failing.
        if (fields.value(1).startsWith(QLatin1String("###")))
            continue;   // gdal-data's notes
        bool isCode = false;
        int const code = fields.value(0).toInt(&isCode);
        // A line with fewer fields than minimumFields is refused before read runs, which is why
        // the lambdas can call at(1) and at(2) with a minimum of 3.
        if (!isCode || fields.size() < minimumFields || !read(code, fields))
            log(QStringLiteral("S-57 catalogue: %1 line %2 skipped: %3").arg(fileName).arg(lineNumber).arg(line));
    }
}

// Returns a pointer to the mapped value, or null when the key is absent.
template <typename Map>
auto const* findIn(Map const& map, typename Map::key_type const& key)
{
    auto const found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

S57Catalogue const& S57Catalogue::instance()
{
    // A function-local static is built once, even if several threads call first at the same time.
    // An empty variable counts as unset.
    static S57Catalogue const catalogue(qEnvironmentVariableIsEmpty("ECS_S57_CATALOGUE_DIR")
                                            ? QStringLiteral("/usr/share/gdal")
                                            : qEnvironmentVariable("ECS_S57_CATALOGUE_DIR"),
                                        [](QString const& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    return catalogue;
}

S57Catalogue::S57Catalogue(QString const& folder, Log const& log)
{
    readClasses(folder + "/s57objectclasses.csv", log);
    readAttributes(folder + "/s57attributes.csv", log);
    readListedValues(folder + "/s57expectedinput.csv", log);
}

void S57Catalogue::readClasses(QString const& fileName, Log const& log)
{
    // Code, name, acronym, attribute sets A, B and C, class, primitives.
    readLines(fileName, 3, log, [this](int code, QStringList const& fields) {
        // Only fields 3, 4 and 7 (sets A and B, and the primitives) become lists. Set C and the
        // class field are not kept.
        ObjectClass objectClass{code, fields.at(1), fields.at(2), semicolonList(fields.value(3)),
                                semicolonList(fields.value(4)), semicolonList(fields.value(7))};
        if (objectClass.acronym.isEmpty())
            return false;
        // A later line with the same code or acronym overwrites the earlier entry.
        m_classCodes[objectClass.acronym] = code;
        m_classes[code] = std::move(objectClass);
        return true;
    });
}

void S57Catalogue::readAttributes(QString const& fileName, Log const& log)
{
    // Code, name, acronym, type, class.
    readLines(fileName, 3, log, [this](int code, QStringList const& fields) {
        QString const type = fields.value(3);
        // The type is kept only when it is exactly one character; otherwise it becomes a null
        // QChar.
        Attribute attribute{code, fields.at(1), fields.at(2), type.size() == 1 ? type.at(0) : QChar()};
        if (attribute.acronym.isEmpty())
            return false;
        m_attributeCodes[attribute.acronym] = code;
        m_attributes[code] = std::move(attribute);
        return true;
    });
}

void S57Catalogue::readListedValues(QString const& fileName, Log const& log)
{
    // Attribute code, value code, meaning.
    readLines(fileName, 3, log, [this](int code, QStringList const& fields) {
        bool isValue = false;
        int const value = fields.at(1).toInt(&isValue);
        if (!isValue)
            return false;
        // Pairs of (meaning, value) accumulate per attribute code, in file order.
        m_listedValues[code].emplace_back(fields.at(2), value);
        return true;
    });
}

// Returns an empty string for an unknown code, as classAcronym and attributeName do.
QString S57Catalogue::className(int code) const
{
    ObjectClass const* found = objectClass(code);
    return found ? found->name : QString();
}

QString S57Catalogue::classAcronym(int code) const
{
    ObjectClass const* found = objectClass(code);
    return found ? found->acronym : QString();
}

QString S57Catalogue::attributeName(int code) const
{
    Attribute const* found = findIn(m_attributes, code);
    return found ? found->name : QString();
}

S57Catalogue::ObjectClass const* S57Catalogue::objectClass(int code) const
{
    return findIn(m_classes, code);
}

S57Catalogue::ObjectClass const* S57Catalogue::objectClass(QString const& acronym) const
{
    int const* code = findIn(m_classCodes, acronym);
    // Resolves the acronym to a code, then the code to its class; null if either step finds
    // nothing.
    return code ? objectClass(*code) : nullptr;
}

S57Catalogue::Attribute const* S57Catalogue::attribute(QString const& acronym) const
{
    int const* code = findIn(m_attributeCodes, acronym);
    return code ? findIn(m_attributes, *code) : nullptr;
}

S57Catalogue::ListedValues S57Catalogue::listedValues(int attributeCode) const
{
    ListedValues const* found = findIn(m_listedValues, attributeCode);
    // Returns a copy of the list, or an empty list for an unknown attribute code.
    return found ? *found : ListedValues{};
}

} // namespace sim
