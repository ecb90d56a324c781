/*
 * Builds S-57 update files from the ISO 8211 records of a base cell. open reads the base cell once
 * and keeps its field descriptions, its DSID and DSSI, the coordinate factor, each vector record's
 * version, and each feature's FRID, FOID and isolated node; it also finds the next free record id.
 * insertPoint, deleteFeature, modifyAttributes and moveNode queue vector and feature records and
 * update that state. write emits the DSID, then the queued vector records, then the feature
 * records, and empties both queues, so each write must follow the instructions of its own update.
 */
#include "SimS57Update.h"

#include <cmath>
#include <limits>

namespace sim {

namespace {

using iso8211::binary;
using iso8211::Field;
using iso8211::Record;
using iso8211::unsignedValue;

// Record names (RCNM) and update instructions (RUIN) written into VRID and FRID; 255 fills the
// FSPT orientation, usage and mask subfields of a point.
constexpr int kFeatureRecord = 100;
constexpr int kDatasetRecord = 10;
constexpr int kIsolatedNode = 110;
constexpr int kPointPrimitive = 1;
constexpr int kInsert = 1;
constexpr int kDelete = 2;
constexpr int kModify = 3;
constexpr int kNotApplicable = 255;
constexpr int kRevision = 2;   // DSID EXPP of an update

Field const* fieldOf(Record const& record, QByteArray const& tag)
{
    for (Field const& field : record) {
        if (field.tag == tag)
            return &field;
    }
    return nullptr;
}

int value(Field const* field, std::size_t index)
{
    // A missing field or subfield reads as 0, so a DSPM without COMF leaves the default coordinate
    // factor.
    return field && index < field->values.size() ? int(unsignedValue(field->values[index])) : 0;
}

// The id after a record id of the file, which may be any 32-bit value.
int idAfter(int id)
{
    // Saturates at the int maximum instead of overflowing.
    return id < std::numeric_limits<int>::max() ? id + 1 : id;
}

// NAME of a spatial pointer: the record name and the record id.
QByteArray recordName(int name, int id)
{
    // Five bytes, a 1-byte RCNM then a 4-byte RCID: the layout open parses back out of FSPT.
    return binary(name, 1) + binary(id, 4);
}

std::vector<QByteArray> attributeValues(std::vector<S57UpdateWriter::Attribute> const& attributes)
{
    // ATTF subfields alternate a 2-byte attribute code and its value, so {116, "Buoy"} adds two
    // entries.
    std::vector<QByteArray> values;
    for (auto const& attribute : attributes) {
        values.push_back(binary(attribute.code, 2));
        values.push_back(attribute.value);
    }
    return values;
}

} // namespace

std::optional<S57FileIdentity> readS57FileIdentity(QByteArray const& bytes, QString& error)
{
    auto const records = iso8211::readFile(bytes, error);
    if (!records)
        return std::nullopt;
    for (Record const& record : *records) {
        Field const* dsid = fieldOf(record, "DSID");
        // Records without a DSID of at least 9 subfields are passed over; the first such DSID
        // decides.
        if (!dsid || dsid->values.size() < 9)
            continue;
        bool edition = false;
        bool update = false;
        // Subfields 4, 5, 6 and 8 are DSNM, EDTN, UPDN and ISDT; edition and update are stored as
        // decimal text.
        S57FileIdentity identity{QString::fromLatin1(dsid->values[4]).trimmed(), dsid->values[5].trimmed().toInt(&edition),
                                 dsid->values[6].trimmed().toInt(&update), QString::fromLatin1(dsid->values[8]).trimmed()};
        // A non-numeric EDTN or UPDN fails the read rather than giving 0.
        if (!edition || !update) {
            error = "unreadable edition or update number in DSID";
            return std::nullopt;
        }
        return identity;
    }
    error = "no data set identification (DSID)";
    return std::nullopt;
}

bool S57UpdateWriter::open(QByteArray const& baseCell, QString& error)
{
    auto fields = iso8211::readDescriptions(baseCell, error);
    // The records are read only when the descriptions were; either failure leaves its own reason
    // in error.
    auto const records = fields ? iso8211::readFile(baseCell, error) : std::nullopt;
    if (!records)
        return false;
    m_fields = std::move(*fields);
    for (Record const& record : *records) {
        if (Field const* dsid = fieldOf(record, "DSID")) {
            // DSSI is kept after DSID, so write copies both; a later DSID would replace the
            // earlier one.
            m_dsid = {*dsid};
            if (Field const* dssi = fieldOf(record, "DSSI"))
                m_dsid.push_back(*dssi);
        }
        if (Field const* dspm = fieldOf(record, "DSPM"); dspm && value(dspm, 10) > 0)
            m_coordinateFactor = value(dspm, 10);
        if (Field const* vrid = fieldOf(record, "VRID")) {
            // Kept by (RCNM, RCID) so moveNode can raise a base node's version.
            m_vectorVersions[{value(vrid, 0), value(vrid, 1)}] = value(vrid, 2);
            // m_nextId stays above every vector and feature id seen, so new records never reuse
            // one.
            m_nextId = std::max(m_nextId, idAfter(value(vrid, 1)));
        }
        // Only FRIDs with all seven subfields are kept, since fridField overwrites subfields 5 and
        // 6.
        if (Field const* frid = fieldOf(record, "FRID"); frid && frid->values.size() >= 7) {
            Feature feature{frid->values, {}, 0};
            if (Field const* foid = fieldOf(record, "FOID"))
                feature.foid = foid->values.size() >= 3 ? foid->values[0] + foid->values[1] + foid->values[2] : QByteArray();
            Field const* fspt = fieldOf(record, "FSPT");
            // Only a first pointer of 5 bytes naming an isolated node counts; its record id is the
            // 4 bytes after RCNM.
            if (fspt && !fspt->values.empty() && fspt->values[0].size() == 5 && quint8(fspt->values[0][0]) == kIsolatedNode)
                feature.node = int(unsignedValue(fspt->values[0].mid(1)));
            m_features[value(frid, 1)] = std::move(feature);
            m_nextId = std::max(m_nextId, idAfter(value(frid, 1)));
        }
    }
    // write sets DSID subfields up to COMT (15) and insertPoint reads AGEN (14), so a shorter DSID
    // is refused.
    if (m_dsid.empty() || m_dsid.front().values.size() < 16) {
        error = "the base cell has no data set identification";
        return false;
    }
    return true;
}

int S57UpdateWriter::featureOf(int classCode) const
{
    // m_features is ordered by record id, so the lowest-numbered live feature of the class wins;
    // deleted features are gone.
    for (auto const& [id, feature] : m_features) {
        if (unsignedValue(feature.frid[4]) == classCode)
            return id;
    }
    return 0;
}

int S57UpdateWriter::nodeOf(int featureId) const
{
    auto const found = m_features.find(featureId);
    return found == m_features.end() ? 0 : found->second.node;
}

std::vector<QByteArray> S57UpdateWriter::coordinates(double longitude, double latitude) const
{
    // YCOO before XCOO, scaled by COMF and rounded: 54.5° at 10000000 gives 545000000.
    return {binary(std::llround(latitude * double(m_coordinateFactor)), 4),
            binary(std::llround(longitude * double(m_coordinateFactor)), 4)};
}

Field S57UpdateWriter::fridField(Feature const& feature, int version, int instruction) const
{
    std::vector<QByteArray> values = feature.frid;
    values[5] = binary(version, 2);
    values[6] = binary(instruction, 1);
    return {"FRID", values};
}

int S57UpdateWriter::insertPoint(int classCode, std::vector<Attribute> const& attributes, double longitude, double latitude)
{
    // The node takes the next id and the feature the one after: with m_nextId 40, node 40 and
    // feature 41.
    int const node = m_nextId++;
    m_vectorVersions[{kIsolatedNode, node}] = 1;
    m_vectorRecords.push_back({Field{"VRID", {binary(kIsolatedNode, 1), binary(node, 4), binary(1, 2), binary(kInsert, 1)}},
                               Field{"SG2D", coordinates(longitude, latitude)}});
    int const id = m_nextId++;
    QByteArray const agency = m_dsid.front().values[14];
    // PRIM point, GRUP 2, version 1, insert; the stored FOID joins agency, id and subdivision 1 as
    // open joins FOID subfields.
    Feature feature{{binary(kFeatureRecord, 1), binary(id, 4), binary(kPointPrimitive, 1), binary(2, 1),
                     binary(classCode, 2), binary(1, 2), binary(kInsert, 1)},
                    agency + binary(id, 4) + binary(1, 2), node};
    Record record{fridField(feature, 1, kInsert), Field{"FOID", {agency, binary(id, 4), binary(1, 2)}}};
    if (!attributes.empty())
        record.push_back(Field{"ATTF", attributeValues(attributes)});
    record.push_back(Field{"FSPT", {recordName(kIsolatedNode, node), binary(kNotApplicable, 1),
                                    binary(kNotApplicable, 1), binary(kNotApplicable, 1)}});
    m_featureRecords.push_back(std::move(record));
    // Registering the feature lets later instructions modify or delete it.
    m_features[id] = std::move(feature);
    return id;
}

void S57UpdateWriter::deleteFeature(int featureId)
{
    auto const found = m_features.find(featureId);
    if (found == m_features.end())
        return;
    // The delete record carries the version one above the stored one; erasing makes later calls
    // with this id do nothing.
    int const version = int(unsignedValue(found->second.frid[5])) + 1;
    m_featureRecords.push_back({fridField(found->second, version, kDelete)});
    m_features.erase(found);
}

void S57UpdateWriter::modifyAttributes(int featureId, std::vector<Attribute> const& attributes)
{
    auto const found = m_features.find(featureId);
    if (found == m_features.end())
        return;
    int const version = int(unsignedValue(found->second.frid[5])) + 1;
    // The raised version is stored, so a modify in a later file goes one higher again.
    found->second.frid[5] = binary(version, 2);
    m_featureRecords.push_back({fridField(found->second, version, kModify), Field{"ATTF", attributeValues(attributes)}});
}

void S57UpdateWriter::moveNode(int nodeId, double longitude, double latitude)
{
    // Only nodes from the base cell or insertPoint can move; unknown ids are ignored.
    auto const found = m_vectorVersions.find({kIsolatedNode, nodeId});
    if (found == m_vectorVersions.end())
        return;
    int const version = ++found->second;
    // SGCC modifies one coordinate starting at index 1, replacing the node's single SG2D position.
    m_vectorRecords.push_back(
        {Field{"VRID", {binary(kIsolatedNode, 1), binary(nodeId, 4), binary(version, 2), binary(kModify, 1)}},
         Field{"SGCC", {binary(kModify, 1), binary(1, 2), binary(1, 2)}}, Field{"SG2D", coordinates(longitude, latitude)}});
}

QByteArray S57UpdateWriter::write(int edition, int update, QByteArray const& issueDate, QByteArray const& comment)
{
    // A copy, so the base cell's DSID stays intact for the next update.
    Record dsid = m_dsid;
    std::vector<QByteArray>& values = dsid.front().values;
    values[0] = binary(kDatasetRecord, 1);
    // EXPP revision; UADT (7) and ISDT (8) both take the issue date.
    values[2] = binary(kRevision, 1);
    values[5] = QByteArray::number(edition);
    values[6] = QByteArray::number(update);
    values[7] = issueDate;
    values[8] = issueDate;
    // A null comment keeps the base cell's COMT; an empty non-null one clears it.
    if (!comment.isNull())
        values[15] = comment;
    std::vector<Record> records{dsid};
    records.insert(records.end(), m_vectorRecords.begin(), m_vectorRecords.end());
    records.insert(records.end(), m_featureRecords.begin(), m_featureRecords.end());
    // Feature versions and known nodes persist; only the queued instructions are cleared.
    m_vectorRecords.clear();
    m_featureRecords.clear();
    return iso8211::writeFile(m_fields, records);
}

} // namespace sim
