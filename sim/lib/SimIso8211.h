#pragma once
// A small ISO 8211 reader and writer for what the stand-in chart engine needs of an S-57 exchange
// set beside GDAL: the catalogue "CATALOG.031" (its CATD records: file, implementation, bounds,
// CRC) and the update files that GDAL's S-57 writer does not write. The reader takes any record
// layout its data descriptive record declares with the formats A, I, R, B(n) and bNN (of a
// repeating field it reads the first instance); the writer writes variable-length subfields for
// A, I and R and takes fixed-width ones (binary, A(n)) as given, repeating a field's subfields
// for as many values as a field holds.
//
// Threads: plain functions, any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sim::iso8211 {

// One field of a record: its tag and its subfield values (binary subfields as their bytes).
struct Field {
    QByteArray tag;
    std::vector<QByteArray> values;
};
using Record = std::vector<Field>;

// One field's description: its tag, name, subfield labels and format controls, e.g.
// "(A(2),I(10),3A)".
struct FieldDescription {
    QByteArray tag;
    QByteArray name;
    QList<QByteArray> labels;
    QByteArray formats;
    // Structure and type codes and the rest of the field controls: "1600;&   " is a vector of mixed
    // data, "2600;&   " an array (a repeating field, whose labels start with "*").
    QByteArray control = "1600;&   ";
};

// The file's bytes: the descriptive record, then one data record per entry.
QByteArray writeFile(std::vector<FieldDescription> const& fields, std::vector<Record> const& records);
// The data records, or nothing with the reason in error for a file that is not ISO 8211 or is cut
// short.
std::optional<std::vector<Record>> readFile(QByteArray const& bytes, QString& error);
// The field descriptions of the file's descriptive record (without the record identifier "0001"),
// so that a file written with them has the same record layouts.
std::optional<std::vector<FieldDescription>> readDescriptions(QByteArray const& bytes, QString& error);

// Binary subfields (bNN): little-endian integers of the given width in bytes.
QByteArray binary(qint64 value, int width);
qint64 unsignedValue(QByteArray const& bytes);
qint64 signedValue(QByteArray const& bytes);

// One CATD record of an exchange set catalogue.
struct CatalogueEntry {
    QString file;            // relative path, "\" separated as written
    QString longFile;
    QString implementation;  // "BIN" for cells and updates, "ASC" or "TXT" for others
    double south = 0, west = 0, north = 0, east = 0;
    QString crc;             // eight hexadecimal digits; empty when not given
};

QByteArray writeCatalogue(std::vector<CatalogueEntry> const& entries);
std::optional<std::vector<CatalogueEntry>> readCatalogue(QByteArray const& bytes, QString& error);

// The CRC of a catalogue entry: zlib's CRC-32 as eight upper-case hexadecimal digits.
QString crcText(QByteArray const& bytes);

} // namespace sim::iso8211
