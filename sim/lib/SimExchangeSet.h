#pragma once
// An S-57 exchange set as the stand-in chart engine installs it: the folder holding the catalogue
// "CATALOG.031" (the given folder or one below it), the base cells (".000") and update files
// (".001", ".002", …) the catalogue lists with implementation "BIN", each checked against the
// catalogue's CRC; base cells are read with GDAL (without the updates beside them), update files
// by their DSID record. The cells come ordered by name, each base before its updates. Archives
// (tar, tar.gz, zip) are first extracted into a private temporary folder that goes with the
// object.
//
// Only regular files within the size caps are read from the medium, each once; what GDAL and the
// store read afterwards is a private copy of the bytes checked here, so that nothing that holds a
// reader (a named pipe, a device) or changed meanwhile reaches them. Lines name a file as the
// catalogue lists it, relative to the set.
//
// Threads: one object per installation, on the caller's thread.

#include "SimS57Cell.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace sim {

class SimExchangeSet {
public:
    struct Cell {
        QString listed;     // as the catalogue lists it, '/' between folders: how lines name it
        QString file;       // absolute path of the private copy read; empty when it was not read
        QString name;       // the file's base name
        bool crcMatches = true;
        int fileUpdate = 0;   // the file's extension: 0 a base cell, n the update file n
        // Edition and update number the file's DSID gives; 0 when it could not be read.
        int edition = 0;
        int updateNumber = 0;
        std::optional<S57CellContent> content;   // a base cell's; empty for an update or unreadable
        QString error;
        bool readable() const { return crcMatches && (content || (fileUpdate > 0 && error.isEmpty())); }
    };

    // Opens the set at a folder or archive; false with the reason in error.
    bool open(QString const& path, QString& error);
    std::vector<Cell> const& cells() const { return m_cells; }
    // What the installation's lines should say beyond the cells: files the catalogue lists more
    // than once (each read once).
    QStringList const& notes() const { return m_notes; }

    // Whether a folder holds a readable catalogue listing at least one cell (no cell is read).
    static bool isExchangeSetFolder(QString const& folder);

private:
    // `root` is the folder opened or extracted, `folder` the catalogue's own.
    bool readCatalogue(QString const& root, QString const& folder, QString& error);
    // The listed file's bytes; nothing, with the reason in the cell's error, for a file that is
    // missing, a link, on a link's way, no regular file, or larger than a cell file may be.
    static std::optional<QByteArray> readListedFile(QString const& folder, QString const& file, Cell& cell);
    // The private copy of a checked file below the catalogue's folder; empty when it cannot be written.
    QString privateCopy(QString const& folder, QString const& file, QByteArray const& bytes);
    static void readCell(Cell& cell, QByteArray const& bytes);
    static bool sameCell(Cell& cell, QString const& dsidName);

    std::unique_ptr<QTemporaryDir> m_extracted;
    std::unique_ptr<QTemporaryDir> m_copies;   // of the files of a set read from a folder
    std::vector<Cell> m_cells;
    QStringList m_notes;
};

} // namespace sim
