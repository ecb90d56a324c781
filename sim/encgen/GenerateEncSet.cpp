// Writes the fictitious S-57 test set of the simulated bridge with GDAL's S-57 driver: three base
// cells beside the sample chart (land, depth areas, contours, soundings, a light, a wreck and the
// coverage, all built from connected nodes, edges and isolated nodes as S-57 topology wants) and
// one small cell that the bridge installs under the names of the preinstalled datasets.
//
// Usage: ecs-enc-generator <output folder>. The folder then holds ENC_ROOT/<cell>/<cell>.000 for
// the three cells with the exchange set's catalogue ENC_ROOT/CATALOG.031 (their paths, bounds and
// CRCs) and PREINSTALLED/<cell>.000 for the small one. Two update sets follow the base set, each
// an exchange set of its own with one update file of VM5GENB1 (written with the stand-in's ISO 8211
// writer, see SimS57Update.h): ENC_UPD_001/VM5GENB1/VM5GENB1.001 adds a wreck, renames the light
// and moves it; ENC_UPD_002/VM5GENB1/VM5GENB1.002 deletes the base cell's wreck. Run by the
// build, never committed.

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "SimIso8211.h"
#include "SimS57Update.h"

#include <QFile>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Object class codes of the S-57 catalogue.
constexpr int kDEPARE = 42;
constexpr int kDEPCNT = 43;
constexpr int kLIGHTS = 75;
constexpr int kLNDARE = 71;
constexpr int kSOUNDG = 129;
constexpr int kWRECKS = 159;
constexpr int kMCOVR = 302;
// Record names of the vector records.
constexpr int kIsolatedNode = 110;
constexpr int kConnectedNode = 120;
constexpr int kEdge = 130;

using Point = std::pair<double, double>;   // longitude, latitude

// Corners run south-west, south-east, north-east, north-west, with the first not repeated;
// closed() adds the repeat that ring() and line() expect.
struct Box {
    double west, south, east, north;
    std::vector<Point> corners() const { return {{west, south}, {east, south}, {east, north}, {west, north}}; }
};

struct CellSpec {
    std::string folder;     // below the output folder
    std::string name;
    std::vector<std::string> options;   // creation options (DSID, DSPM)
    Box coverage;
    Box land;               // a small island; empty when west == east
    double shallowDepth;    // the depth area about the island; deeper water around it
};

// Builds S-57 vector and feature records in one dataset. One counter, m_nextRecord, numbers nodes,
// edges and features alike, so no two records of a cell share an RCID. A failed write does not
// stop the others; it only sets m_failed, which the caller reads before closing.
class CellWriter {
public:
    CellWriter(GDALDataset& dataset, int agency) : m_dataset(dataset), m_agency(agency) {}

    // A closed ring as one edge from a connected node back to itself.
    int ring(std::vector<Point> const& points)
    {
        // The front point becomes the node, and the edge's line holds every later point. For
        // closed(corners) of five points, the node is the south-west corner and the line holds
        // four points, the last repeating the node's position.
        int const node = connectedNode(points.front());
        std::vector<Point> const interior(points.begin() + 1, points.end());
        return edge(node, node, interior);
    }
    // An open line as one edge between two connected nodes.
    int line(std::vector<Point> const& points)
    {
        // The two ends always become two separate nodes, even when they lie at the same spot, as
        // for the depth contour drawn along a closed box. The interior excludes both ends, so
        // points needs at least two entries.
        int const start = connectedNode(points.front());
        int const end = connectedNode(points.back());
        return edge(start, end, std::vector<Point>(points.begin() + 1, points.end() - 1));
    }
    // An isolated node; a z of 0 writes a 2-D point, soundings carry their depths as z.
    int isolatedNode(std::vector<std::tuple<double, double, double>> const& points)
    {
        OGRLayer* layer = m_dataset.GetLayerByName("IsolatedNode");
        OGRFeature feature(layer->GetLayerDefn());
        // The id is taken before the write, so it is returned even when CreateFeature fails; only
        // failed() tells of that.
        int const id = ++m_nextRecord;
        feature.SetField("RCNM", kIsolatedNode);
        feature.SetField("RCID", id);
        if (points.size() == 1) {
            auto const [x, y, z] = points.front();
            // A single point with z == 0 is written 2-D, as for the light and the wreck. Points of
            // a multipoint always keep their z.
            feature.SetGeometryDirectly(z == 0.0 ? new OGRPoint(x, y) : new OGRPoint(x, y, z));
        } else {
            auto* multi = new OGRMultiPoint;
            for (auto const& [x, y, z] : points)
                multi->addGeometryDirectly(new OGRPoint(x, y, z));
            feature.SetGeometryDirectly(multi);
        }
        create(*layer, feature);
        return id;
    }
    // A feature of the class with its attributes, on the spatial records given.
    void feature(char const* className, int classCode, int primitive, int spatialRecordName,
                 std::vector<int> const& records, std::vector<std::pair<char const*, std::string>> const& attributes)
    {
        OGRLayer* layer = m_dataset.GetLayerByName(className);
        OGRFeature feature(layer->GetLayerDefn());
        // RCID and FIDN take the same counter value, so a feature's id is also unique among the
        // vector records.
        feature.SetField("RCID", ++m_nextRecord);
        feature.SetField("PRIM", primitive);
        // Group 1 is set only for depth and land areas; every other class gets 2.
        feature.SetField("GRUP", classCode == kDEPARE || classCode == kLNDARE ? 1 : 2);
        feature.SetField("OBJL", classCode);
        feature.SetField("AGEN", m_agency);
        feature.SetField("FIDN", m_nextRecord);
        feature.SetField("FIDS", 1);
        // One entry per spatial record. Point features get 255 for orientation, usage and mask;
        // edge-based features get 1, 1 and 2.
        std::vector<int> const names(records.size(), spatialRecordName);
        bool const point = spatialRecordName == kIsolatedNode;
        std::vector<int> const orientation(records.size(), point ? 255 : 1);
        std::vector<int> const usage(records.size(), point ? 255 : 1);
        std::vector<int> const mask(records.size(), point ? 255 : 2);
        feature.SetField("NAME_RCNM", int(names.size()), names.data());
        feature.SetField("NAME_RCID", int(records.size()), records.data());
        feature.SetField("ORNT", int(orientation.size()), orientation.data());
        feature.SetField("USAG", int(usage.size()), usage.data());
        feature.SetField("MASK", int(mask.size()), mask.data());
        // Attributes are set by field name as text, and the driver converts them to each field's
        // type.
        for (auto const& [name, value] : attributes)
            feature.SetField(name, value.c_str());
        create(*layer, feature);
    }

private:
    // Each call makes a new node. Features are never joined through shared nodes, even when their
    // rings share corners, as the coverage and the outer depth area do.
    int connectedNode(Point const& point)
    {
        OGRLayer* layer = m_dataset.GetLayerByName("ConnectedNode");
        OGRFeature feature(layer->GetLayerDefn());
        int const id = ++m_nextRecord;
        feature.SetField("RCNM", kConnectedNode);
        feature.SetField("RCID", id);
        feature.SetGeometryDirectly(new OGRPoint(point.first, point.second));
        create(*layer, feature);
        return id;
    }
    // An edge always points to two connected nodes, through the _0 and _1 fields: TOPI 1 is the
    // start and 2 the end.
    int edge(int startNode, int endNode, std::vector<Point> const& interior)
    {
        OGRLayer* layer = m_dataset.GetLayerByName("Edge");
        OGRFeature feature(layer->GetLayerDefn());
        int const id = ++m_nextRecord;
        feature.SetField("RCNM", kEdge);
        feature.SetField("RCID", id);
        auto* geometry = new OGRLineString;
        for (auto const& [x, y] : interior)
            geometry->addPoint(x, y);
        feature.SetGeometryDirectly(geometry);
        int const ends[2] = {startNode, endNode};
        for (int i = 0; i < 2; ++i) {
            std::string const suffix = "_" + std::to_string(i);
            feature.SetField(("NAME_RCNM" + suffix).c_str(), kConnectedNode);
            feature.SetField(("NAME_RCID" + suffix).c_str(), ends[i]);
            feature.SetField(("ORNT" + suffix).c_str(), 255);
            feature.SetField(("USAG" + suffix).c_str(), 255);
            feature.SetField(("TOPI" + suffix).c_str(), i + 1);
            feature.SetField(("MASK" + suffix).c_str(), 255);
        }
        create(*layer, feature);
        return id;
    }
    void create(OGRLayer& layer, OGRFeature& feature)
    {
        if (layer.CreateFeature(&feature) != OGRERR_NONE)
            m_failed = true;
    }

public:
    bool failed() const { return m_failed; }

private:
    GDALDataset& m_dataset;
    int const m_agency;
    int m_nextRecord = 0;
    bool m_failed = false;
};

// points must not be empty.
std::vector<Point> closed(std::vector<Point> points)
{
    points.push_back(points.front());
    return points;
}

// Creates the folder, removes any earlier file so the driver starts afresh, writes the records,
// then closes the dataset. main reads the file back for its CRC, so the close must come first.
bool writeCell(GDALDriver& driver, std::string const& outputFolder, CellSpec const& spec)
{
    std::string const folder = outputFolder + "/" + spec.folder;
    if (VSIMkdirRecursive(folder.c_str(), 0755) != 0) {
        std::fprintf(stderr, "cannot create %s\n", folder.c_str());
        return false;
    }
    std::string const path = folder + "/" + spec.name + ".000";
    VSIUnlink(path.c_str());
    CPLStringList options;
    for (std::string const& option : spec.options)
        options.AddString(option.c_str());
    // A vector-only dataset, so no raster size or band type.
    GDALDataset* dataset = driver.Create(path.c_str(), 0, 0, 0, GDT_Unknown, options.List());
    if (!dataset) {
        std::fprintf(stderr, "cannot create %s: %s\n", path.c_str(), CPLGetLastErrorMsg());
        return false;
    }
    // AGEN of every feature comes from the S57_AGEN option, with 550 when it is absent; VM5GENC1
    // thus gets 999.
    int const agency = std::stoi(CSLFetchNameValueDef(options.List(), "S57_AGEN", "550"));
    CellWriter writer(*dataset, agency);
    Box const& c = spec.coverage;
    // The coverage and the outer depth area each get their own ring on the same corners.
    writer.feature("M_COVR", kMCOVR, 3, kEdge, {writer.ring(closed(c.corners()))}, {{"CATCOV", "1"}});
    writer.feature("DEPARE", kDEPARE, 3, kEdge, {writer.ring(closed(c.corners()))},
                   {{"DRVAL1", std::to_string(spec.shallowDepth * 2)}, {"DRVAL2", "200"}});
    // A land box with west == east, as for the preinstalled cell, leaves the cell with only
    // coverage and one depth area.
    if (spec.land.west < spec.land.east) {
        Box const& l = spec.land;
        // The shallow area widens the island by 0.6 of its width east and west and half that south
        // and north. For VM4GENA1 (5.20 to 5.26, 60.12 to 60.15) the margin is 0.036, giving 5.164
        // to 5.296 and 60.102 to 60.168.
        double const margin = (l.east - l.west) * 0.6;
        Box const shallow{l.west - margin, l.south - margin / 2, l.east + margin, l.north + margin / 2};
        writer.feature("DEPARE", kDEPARE, 3, kEdge, {writer.ring(closed(shallow.corners()))},
                       {{"DRVAL1", "0"}, {"DRVAL2", std::to_string(spec.shallowDepth)}});
        writer.feature("LNDARE", kLNDARE, 3, kEdge, {writer.ring(closed(l.corners()))}, {{"OBJNAM", spec.name + " island"}});
        writer.feature("DEPCNT", kDEPCNT, 2, kEdge, {writer.line(closed(shallow.corners()))},
                       {{"VALDCO", std::to_string(spec.shallowDepth)}});
        double const midLon = (c.west + c.east) / 2;
        double const midLat = (c.south + c.north) / 2;
        // Soundings sit around the coverage's centre, not the island. All three are one isolated
        // node of three 3-D points.
        writer.feature("SOUNDG", kSOUNDG, 1, kIsolatedNode,
                       {writer.isolatedNode({{midLon - 0.01, midLat - 0.01, spec.shallowDepth * 3 + 0.4},
                                             {midLon + 0.012, midLat - 0.006, spec.shallowDepth * 3 + 2.1},
                                             {midLon - 0.004, midLat + 0.011, spec.shallowDepth * 4 + 1.3}})},
                       {});
        writer.feature("LIGHTS", kLIGHTS, 1, kIsolatedNode, {writer.isolatedNode({{l.east, l.north, 0.0}})},
                       {{"OBJNAM", spec.name + " light"}, {"LITCHR", "2"}, {"SIGPER", "5"}, {"HEIGHT", "12"}});
        // The wreck lies off the island's south-west corner, 0.8 margin west and 0.3 margin south;
        // std::to_string writes VALSOU with six decimals, such as 5.000000.
        writer.feature("WRECKS", kWRECKS, 1, kIsolatedNode,
                       {writer.isolatedNode({{l.west - margin * 0.8, l.south - margin * 0.3, 0.0}})},
                       {{"CATWRK", "2"}, {"VALSOU", std::to_string(spec.shallowDepth / 2)}});
    }
    // Read before GDALClose so the report covers every record written.
    bool const failed = writer.failed();
    GDALClose(dataset);
    if (failed)
        std::fprintf(stderr, "%s: a record could not be written: %s\n", path.c_str(), CPLGetLastErrorMsg());
    return !failed;
}

std::vector<std::string> cellOptions(char const* edition, char const* issued, char const* agency, char const* scale,
                                     char const* comment)
{
    // Update number 0 marks a base cell; the issue date also serves as the update application
    // date.
    return {std::string("S57_EDTN=") + edition, "S57_UPDN=0", std::string("S57_ISDT=") + issued,
            std::string("S57_UADT=") + issued, std::string("S57_AGEN=") + agency,
            std::string("S57_CSCL=") + scale, "S57_COMF=10000000", "S57_SOMF=10",
            std::string("S57_COMT=") + comment};
}

bool writeFile(std::string const& path, QByteArray const& bytes)
{
    // The result is ignored; a folder that cannot be made shows up as the open failing.
    VSIMkdirRecursive(CPLGetDirname(path.c_str()), 0755);
    QFile out(QString::fromStdString(path));
    // A short write counts as a failure, like a failed open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The catalogue of a set of one file, below the set's folder.
bool writeSetOfOne(std::string const& setFolder, QString const& relative, QByteArray const& bytes, Box const& bounds)
{
    // The catalogue names the file with a backslash separator; the file itself is written with
    // forward slashes below the set folder.
    std::vector<sim::iso8211::CatalogueEntry> const catalogue{
        {relative, {}, "BIN", bounds.south, bounds.west, bounds.north, bounds.east, sim::iso8211::crcText(bytes)}};
    return writeFile(setFolder + "/" + QString(relative).replace('\\', '/').toStdString(), bytes)
        && writeFile(setFolder + "/CATALOG.031", sim::iso8211::writeCatalogue(catalogue));
}

// The updates 1 and 2 of a base cell with a wreck and a light, each as an exchange set.
bool writeUpdates(std::string const& outputFolder, CellSpec const& cell)
{
    // Reads the base cell already written by writeCell, so it must run after the cell loop.
    QFile base(QString::fromStdString(outputFolder + "/" + cell.folder + "/" + cell.name + ".000"));
    QString error;
    sim::S57UpdateWriter writer;
    if (!base.open(QIODevice::ReadOnly) || !writer.open(base.readAll(), error)) {
        std::fprintf(stderr, "cannot read %s: %s\n", cell.name.c_str(), qPrintable(error));
        return false;
    }
    constexpr int kOBJNAM = 116;
    constexpr int kCATWRK = 71;
    constexpr int kVALSOU = 179;
    Box const& c = cell.coverage;
    Box const& l = cell.land;
    QString const name = QString::fromStdString(cell.name);
    // Both ids are taken from the base cell before any change; the wreck's id is kept for the
    // second update.
    int const wreck = writer.featureOf(kWRECKS);
    int const light = writer.featureOf(kLIGHTS);
    // The new wreck lies halfway between the coverage's and the island's west and north edges. For
    // VM5GENB1 that is 5.065 east, 60.1275 north.
    writer.insertPoint(kWRECKS, {{kCATWRK, "2"}, {kVALSOU, "3.5"}, {kOBJNAM, (name + " new wreck").toLatin1()}},
                       (c.west + l.west) / 2, (c.north + l.north) / 2);
    writer.modifyAttributes(light, {{kOBJNAM, (name + " light renamed").toLatin1()}});
    // The light moves to 0.002 east and 0.001 north of the island's north-east corner: 5.112,
    // 60.116 for VM5GENB1.
    writer.moveNode(writer.nodeOf(light), l.east + 0.002, l.north + 0.001);
    // The first number matches VM5GENB1's edition 1, and the second matches the .001 and .002
    // extensions of the two update files.
    QByteArray const first = writer.write(1, 1, "20260315", "New wreck; light renamed and moved");
    if (!writeSetOfOne(outputFolder + "/ENC_UPD_001", name + "\\" + name + ".001", first, c))
        return false;
    // The second update is built on the same writer after the first was written, and removes the
    // base cell's wreck by the id taken before.
    writer.deleteFeature(wreck);
    QByteArray const second = writer.write(1, 2, "20260401", "Wreck removed");
    return writeSetOfOne(outputFolder + "/ENC_UPD_002", name + "\\" + name + ".002", second, c);
}

} // namespace

int main(int argc, char** argv)
{
    // A usage error exits with 2; every later failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("S57");
    if (!driver) {
        std::fprintf(stderr, "GDAL has no S-57 driver\n");
        return 1;
    }
    // East of the sample harbour cells, inside the sample's overview cell.
    std::vector<CellSpec> const cells = {
        {"ENC_ROOT/VM4GENA1", "VM4GENA1", cellOptions("3", "20260110", "550", "45000", "Generated approach cell"),
         {5.02, 59.98, 5.35, 60.22}, {5.20, 60.12, 5.26, 60.15}, 10},
        {"ENC_ROOT/VM5GENB1", "VM5GENB1", cellOptions("1", "20260301", "550", "12000", ""),
         {5.04, 60.08, 5.16, 60.14}, {5.09, 60.105, 5.11, 60.115}, 5},
        {"ENC_ROOT/VM5GENC1", "VM5GENC1", cellOptions("2", "20251120", "999", "22000", "Private survey"),
         {5.18, 60.00, 5.30, 60.06}, {5.22, 60.02, 5.24, 60.03}, 8},
        {"PREINSTALLED", "VM1GENP1", cellOptions("1", "20250601", "550", "3000000", "Overview"),
         {5.36, 59.90, 5.44, 59.96}, {0, 0, 0, 0}, 50},
    };
    std::vector<sim::iso8211::CatalogueEntry> catalogue;
    for (CellSpec const& cell : cells) {
        if (!writeCell(*driver, argv[1], cell))
            return 1;
        // Only cells below ENC_ROOT enter the exchange set's catalogue; the PREINSTALLED cell is
        // written but not listed.
        if (cell.folder.rfind("ENC_ROOT/", 0) != 0)
            continue;
        // The file is read back after writeCell closed it, so the CRC covers the bytes on disk.
        QFile file(QString::fromStdString(std::string(argv[1]) + "/" + cell.folder + "/" + cell.name + ".000"));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        Box const& c = cell.coverage;
        QString const relative = QString::fromStdString(cell.name + "\\" + cell.name + ".000");
        catalogue.push_back({relative, {}, "BIN", c.south, c.west, c.north, c.east, sim::iso8211::crcText(file.readAll())});
    }
    // The catalogue is written only after every cell succeeded, since any failure returns before
    // this.
    if (!writeFile(std::string(argv[1]) + "/ENC_ROOT/CATALOG.031", sim::iso8211::writeCatalogue(catalogue)))
        return 1;
    // cells[1] is VM5GENB1, the cell with a wreck and a light whose updates are written, so the
    // list's order matters here.
    return writeUpdates(argv[1], cells[1]) ? 0 : 1;
}
