#pragma once
// An S-57 exchange set as the stand-in chart engine installs it: the folder holding the catalogue
// "CATALOG.031" (the given folder or one below it), the base cells the catalogue lists with
// implementation "BIN", each checked against the catalogue's CRC and read with GDAL. Archives
// (tar, tar.gz, zip) are first extracted into a private temporary folder that goes with the
// object.
//
// Threads: one object per installation, on the caller's thread.

#include "SimS57Cell.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace sim {

class SimExchangeSet {
public:
    struct Cell {
        QString file;       // absolute path of the cell file
        QString name;       // the file's base name
        bool crcMatches = true;
        std::optional<S57CellContent> content;   // empty when it could not be read
        QString error;
    };

    // Opens the set at a folder or archive; false with the reason in error.
    bool open(QString const& path, QString& error);
    std::vector<Cell> const& cells() const { return m_cells; }

    // Whether a folder holds a readable catalogue listing at least one cell (no cell is read).
    static bool isExchangeSetFolder(QString const& folder);

private:
    bool readCatalogue(QString const& folder, QString& error);

    std::unique_ptr<QTemporaryDir> m_extracted;
    std::vector<Cell> m_cells;
};

} // namespace sim
