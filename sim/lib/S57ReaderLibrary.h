#pragma once
// The S-57 reader library (SimS57Reader.h), loaded on the first read of a cell: GDAL's hundred or so
// libraries then cost a program that links the stand-ins nothing at its start (the host reads the
// chart store on a thread of its own after it started). Loaded once per process and never
// unloaded: GDAL keeps its drivers and caches until the process ends.
//
// Threads: any; the first call loads the library on the calling thread (and holds the dynamic
// loader's lock meanwhile, so not the GUI thread at start), others wait for it.

#include "SimS57Reader.h"

#include <QString>

namespace sim {

class S57ReaderLibrary {
public:
    static constexpr char kFileName[] = "libecs_sim_s57.so";

    // The library beside the running program, or else the one of the build that made the program
    // (a program built elsewhere, such as a copy of the host), loaded on the first call.
    static S57ReaderLibrary const& instance();

    // Loads the library at file and resolves its entry points.
    explicit S57ReaderLibrary(QString const& file);
    S57ReaderLibrary(S57ReaderLibrary const&) = delete;
    S57ReaderLibrary& operator=(S57ReaderLibrary const&) = delete;

    bool loaded() const { return m_readCell && m_readFeatureStates; }
    // "the S-57 reader library could not be loaded: <reason>"; empty when loaded.
    QString const& loadError() const { return m_error; }

    // The entry points (SimS57Reader.h); false, with loadError() in error, when the library is not loaded.
    bool readCell(QString const& path, bool applyUpdates, S57CellContent& content, QString& error) const;
    bool readFeatureStates(QString const& path, S57FeatureStates& states) const;

private:
    S57ReadCell m_readCell = nullptr;
    S57ReadFeatureStates m_readFeatureStates = nullptr;
    QString m_error;
};

} // namespace sim
