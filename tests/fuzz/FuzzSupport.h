#pragma once
// Shared aids of the fuzz targets. Each target defines LLVMFuzzerTestOneInput; built with clang
// and libFuzzer (scripts/fuzz.sh) it explores, in the ordinary build CorpusRunner.cpp runs it once
// over every file of its corpus in tests/fuzz/corpus/.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// A Qt application object, the module's resources and a quiet log, once per process.
void initialize();

// A folder of this process, emptied on every call, for the files an input becomes.
QString freshFolder();

// Writes the bytes to the file, creating its folder.
void writeFile(QString const& path, std::uint8_t const* data, std::size_t size);

} // namespace fuzzsupport
