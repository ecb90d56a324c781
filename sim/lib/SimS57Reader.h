#pragma once
// The entry points of the S-57 reader library (libecs_sim_s57.so, sim/s57): the part of the
// stand-in chart engine that reads cells with GDAL's OGR S-57 driver. GDAL and the hundred or so
// libraries it needs are loaded with that library on the first read (S57ReaderLibrary), not with
// every program that links the stand-ins: the host then starts without them.
//
// Both sides are built by this project with the same compiler and Qt, so the entry points take
// the stand-in's own records; they are extern "C" only for a stable name to resolve.

#include "SimS57Cell.h"

#include <QGeoCoordinate>
#include <QString>

#include <map>
#include <vector>

namespace sim {

// One feature as an update can change it.
struct S57FeatureState {
    QString name;         // class acronym and OBJNAM
    QString attributes;   // every attribute but the record's own bookkeeping
    QString geometry;     // as WKT
    std::vector<QGeoCoordinate> points;
};
// By feature object identifier "agency:number:subdivision".
using S57FeatureStates = std::map<QString, S57FeatureState>;

// Reads the base cell at path (with the update files beside it unless applyUpdates is false) into
// content: identification, coverage and features. The caller sets what the file does not say
// (data set, official flag, the edition's dates). False, with the reason in error (naming no file),
// when the file is missing, not S-57, damaged or covers no area.
using S57ReadCell = bool (*)(QString const* path, bool applyUpdates, S57CellContent* content, QString* error);
inline constexpr char kS57ReadCellEntry[] = "ecs_sim_s57_read_cell";

// The features of the base cell at path with every update file beside it applied; false when GDAL
// cannot read it.
using S57ReadFeatureStates = bool (*)(QString const* path, S57FeatureStates* states);
inline constexpr char kS57ReadFeatureStatesEntry[] = "ecs_sim_s57_read_feature_states";

} // namespace sim
