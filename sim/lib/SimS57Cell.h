#pragma once
// Reads one S-57 cell file (a base cell ".000") with GDAL's OGR S-57 driver (in the S-57 reader
// library, loaded with the first read: S57ReaderLibrary.h) into the stand-in engine's chart records:
// the cell's identification (DSID, DSPM), its coverage (M_COVR, or the extent of its features) and
// the features the stand-in draws and checks: land, depth areas, depth contours, soundings, lights
// and wrecks.
//
// The official flag (attribute 55) follows the producing agency: a cell is official when its
// DSID agency code is one of the hydrographic offices in kOfficialAgencies; any other agency
// (private producers, test data, 0 unknown) makes it unofficial.

#include "SimChartData.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace sim {

// An S-57 date, "YYYYMMDD", at midnight UTC; invalid when empty or malformed.
inline QDateTime s57Date(QString const& text)
{
    QDate const date = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

struct S57CellContent {
    ChartCellData cell;
    std::vector<QPolygonF> land;
    std::vector<DepthArea> depthAreas;
    std::vector<DepthContour> contours;
    std::vector<Sounding> soundings;
    std::vector<PointFeature> aids;
    std::vector<PointFeature> dangers;
};

// The agency codes of the hydrographic offices whose cells count as official.
inline constexpr int kOfficialAgencies[] = {550, 551, 552};
bool isOfficialAgency(int agency);

// Empty, with the reason in error, when the file is missing, not S-57 or damaged, or the reader
// library cannot be loaded; the reason names no file, the caller names it as its lines do. The update
// files beside a base cell (".001", ".002", …) are applied unless applyUpdates is false.
std::optional<S57CellContent> readS57Cell(QString const& path, QString const& dataSet, QString& error,
                                          bool applyUpdates = true);

} // namespace sim
