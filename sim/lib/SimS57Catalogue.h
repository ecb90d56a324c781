#pragma once
// The S-57 object and attribute catalogue of gdal-data, read once: the names the stand-in chart
// engine gives the features and attributes of a pick report, and the object classes' attribute
// lists and primitives, the attributes' types and their listed values for the manual-update
// templates. Immutable once read, so any thread may use it. The folder is /usr/share/gdal unless
// ECS_S57_CATALOGUE_DIR names another. A line that cannot be read is skipped with a log line.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace sim {

// One line of gdal-data's CSV catalogues: fields split at commas outside double quotes.
QStringList csvFields(QString const& line);

class S57Catalogue {
public:
    using Log = std::function<void(QString const&)>;

    struct ObjectClass {
        int code = 0;
        QString name;
        QString acronym;
        QStringList attributes;         // the class's own attributes (set A), acronyms
        QStringList otherAttributes;    // the general ones (set B: information, scale, ...)
        QStringList primitives;         // "Point", "Line", "Area"
    };
    struct Attribute {
        int code = 0;
        QString name;
        QString acronym;
        QChar type;   // A, S text; E enumerated; L list; F float; I integer
    };
    using ListedValues = std::vector<std::pair<QString, int>>;   // meaning and code, file order

    static S57Catalogue const& instance();
    // The catalogue of a folder; unreadable files and lines go to log.
    S57Catalogue(QString const& folder, Log const& log);

    // Empty texts for a code the catalogue does not hold.
    QString className(int code) const;
    QString classAcronym(int code) const;
    QString attributeName(int code) const;

    // Null for a class or attribute the catalogue does not hold.
    ObjectClass const* objectClass(QString const& acronym) const;
    ObjectClass const* objectClass(int code) const;
    Attribute const* attribute(QString const& acronym) const;
    ListedValues listedValues(int attributeCode) const;

private:
    void readClasses(QString const& fileName, Log const& log);
    void readAttributes(QString const& fileName, Log const& log);
    void readListedValues(QString const& fileName, Log const& log);

    std::map<int, ObjectClass> m_classes;
    std::map<int, Attribute> m_attributes;
    std::map<QString, int> m_classCodes;       // by acronym
    std::map<QString, int> m_attributeCodes;   // by acronym
    std::map<int, ListedValues> m_listedValues;
};

} // namespace sim
