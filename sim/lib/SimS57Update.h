#pragma once
// Writes S-57 update files (".001", ".002", …) for a base cell that GDAL's S-57 writer wrote, with
// the stand-in's own ISO 8211 writer: GDAL writes base cells only, but reads and applies updates
// (open option UPDATES=APPLY). An update file holds a DSID record (edition, update number, dates)
// and one record per instruction: a feature or vector record to insert (RUIN 1), to delete
// (RUIN 2) or to modify (RUIN 3, with the record version RVER one above the one it changes, its
// changed attributes in ATTF or new coordinates under SGCC). The update file repeats the base
// cell's record layouts, so that the records it inserts fit the base file's.
//
// The writer keeps the record versions across the files it writes, so one writer writes the
// updates 1, 2, … of one cell in turn.
//
// Threads: one object, one thread.

#include "SimIso8211.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sim {

// What the DSID record of an update file (or a base cell) says of it.
struct S57FileIdentity {
    QString name;        // DSNM, the data set's file name
    int edition = 0;     // EDTN
    int update = 0;      // UPDN
    QString issueDate;   // ISDT, "YYYYMMDD"
};
// Empty, with the reason in error, for a file that is no ISO 8211 file or has no DSID record.
std::optional<S57FileIdentity> readS57FileIdentity(QByteArray const& bytes, QString& error);

class S57UpdateWriter {
public:
    struct Attribute {
        int code = 0;        // attribute code of the S-57 catalogue, e.g. 116 OBJNAM
        QByteArray value;
    };

    // Reads the base cell's records; false with the reason in error.
    bool open(QByteArray const& baseCell, QString& error);

    // The record id of the first feature of the object class (e.g. 75 LIGHTS); 0 when none.
    int featureOf(int classCode) const;
    // The isolated node a point feature sits on; 0 when it has none.
    int nodeOf(int featureId) const;

    // Instructions for the next file. A point feature of the class at (longitude, latitude) on a
    // new isolated node; gives the new feature's record id.
    int insertPoint(int classCode, std::vector<Attribute> const& attributes, double longitude, double latitude);
    void deleteFeature(int featureId);
    // Sets the attributes (replacing values of the same code, adding the others).
    void modifyAttributes(int featureId, std::vector<Attribute> const& attributes);
    // Moves an isolated node, and so the point features on it.
    void moveNode(int nodeId, double longitude, double latitude);

    // The update file of the instructions given since the last one. Dates as "YYYYMMDD". The
    // comment, when given, says what the update changes (shown as its information); without one
    // the update carries the base cell's.
    QByteArray write(int edition, int update, QByteArray const& issueDate, QByteArray const& comment = {});

private:
    struct Feature {
        std::vector<QByteArray> frid;   // RCNM, RCID, PRIM, GRUP, OBJL, RVER, RUIN
        QByteArray foid;
        int node = 0;                   // the isolated node of a point feature
    };
    std::vector<QByteArray> coordinates(double longitude, double latitude) const;
    iso8211::Field fridField(Feature const& feature, int version, int instruction) const;

    std::vector<iso8211::FieldDescription> m_fields;
    iso8211::Record m_dsid;
    std::map<int, Feature> m_features;                   // by record id
    std::map<std::pair<int, int>, int> m_vectorVersions; // (RCNM, RCID) to RVER
    qint64 m_coordinateFactor = 10000000;
    int m_nextId = 1;
    std::vector<iso8211::Record> m_vectorRecords;
    std::vector<iso8211::Record> m_featureRecords;
};

} // namespace sim
