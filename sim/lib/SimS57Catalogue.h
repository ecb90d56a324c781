#pragma once
// The S-57 object and attribute catalogue of gdal-data, read once: the names the stand-in chart
// engine gives the features and attributes of a pick report. Immutable once read, so any thread
// may use it. The folder is /usr/share/gdal unless ECS_S57_CATALOGUE_DIR names another.

#include <QString>
#include <QStringList>

#include <map>

namespace sim {

// One line of gdal-data's CSV catalogues: fields split at commas outside double quotes.
QStringList csvFields(QString const& line);

class S57Catalogue {
public:
    static S57Catalogue const& instance();
    // Empty texts for a code the catalogue does not hold.
    QString className(int code) const;
    QString classAcronym(int code) const;
    QString attributeName(int code) const;

private:
    S57Catalogue();
    struct Entry {
        QString name;
        QString acronym;
    };
    std::map<int, Entry> m_classes;
    std::map<int, Entry> m_attributes;
};

} // namespace sim
