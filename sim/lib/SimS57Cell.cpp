#include "SimS57Cell.h"

#include "S57ReaderLibrary.h"
#include "SimS57Update.h"

#include <QFile>

#include <algorithm>

namespace sim {

namespace {

// With updates applied, GDAL gives the latest update's issue date as the cell's and keeps the base
// file's update application date: the issue date stays the edition's (the base file's own) and
// the update date becomes the latest update's issue date, so the update never reads as older than
// the edition.
void dateUpdatedCell(QString const& path, ChartCellData& cell)
{
    QFile file(path);
    QString error;
    auto const base = file.open(QIODevice::ReadOnly) ? readS57FileIdentity(file.readAll(), error) : std::nullopt;
    QDateTime const issued = base ? s57Date(base->issueDate) : QDateTime();
    if (!issued.isValid())
        return;
    cell.updateDate = cell.issueDate;
    cell.issueDate = issued;
}

} // namespace

bool isOfficialAgency(int agency)
{
    return std::find(std::begin(kOfficialAgencies), std::end(kOfficialAgencies), agency) != std::end(kOfficialAgencies);
}

std::optional<S57CellContent> readS57Cell(QString const& path, QString const& dataSet, QString& error, bool applyUpdates)
{
    S57CellContent content;
    if (!S57ReaderLibrary::instance().readCell(path, applyUpdates, content, error))
        return std::nullopt;
    content.cell.official = isOfficialAgency(content.cell.agency);
    if (content.cell.updateNumber > 0)
        dateUpdatedCell(path, content.cell);
    content.cell.dataSetName = dataSet;
    content.cell.filePath = path;
    content.cell.kind = 1;
    return content;
}

} // namespace sim
