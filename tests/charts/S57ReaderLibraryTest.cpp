// The S-57 reader library (GDAL's S-57 driver) loaded with the first read of a cell, not with the
// program: a program that links the stand-ins starts without GDAL's libraries, and a reader library
// that is missing or is not one makes the reads fail with a clear error, not the program.

#include "SimEncStore.h"
#include "SimS57Cell.h"
#include "S57ReaderLibrary.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

using namespace sim;
using testsupport::TempDir;

namespace {

// Whether GDAL's library is mapped into this process.
bool gdalLibraryMapped()
{
    bool mapped = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (!QFileInfo(QFile::decodeName(info->dlpi_name)).fileName().startsWith(QLatin1String("libgdal.so")))
                return 0;
            *static_cast<bool*>(found) = true;
            return 1;
        },
        &mapped);
    return mapped;
}

// Taken while the program's static objects are made: by then every library the program needs at
// load is mapped, and no test has read a cell yet.
bool const gdalMappedAtProgramStart = gdalLibraryMapped();

} // namespace

TEST(S57ReaderLibrary, GdalComesWithTheFirstReadNotWithTheProgram)
{
    EXPECT_FALSE(gdalMappedAtProgramStart) << "a program linking the stand-ins loads GDAL when it starts";
    QString error;
    auto const content = readS57Cell(generatedEncFolder() + "/ENC_ROOT/VM5GENB1/VM5GENB1.000", "ENC_ROOT", error);
    ASSERT_TRUE(content) << error.toStdString();
    EXPECT_EQ(content->cell.name, "VM5GENB1");
    EXPECT_TRUE(gdalLibraryMapped());
    EXPECT_TRUE(S57ReaderLibrary::instance().loaded());
    EXPECT_TRUE(S57ReaderLibrary::instance().loadError().isEmpty());
}

// A reader library file that cannot serve: how it is made, and what the loader says of it.
struct UnloadableReader {
    char const* name;
    QString (*file)(TempDir const& folder);
    char const* reason;   // part of the loader's own words
};

std::ostream& operator<<(std::ostream& out, UnloadableReader const& reader)
{
    return out << reader.name;
}

class UnloadableReaders : public ::testing::TestWithParam<UnloadableReader> {};

TEST_P(UnloadableReaders, ReadsFailWithTheReason)
{
    TempDir folder;
    S57ReaderLibrary const reader(GetParam().file(folder));
    EXPECT_FALSE(reader.loaded());
    QString const prefix = QStringLiteral("the S-57 reader library could not be loaded: ");
    EXPECT_TRUE(reader.loadError().startsWith(prefix)) << reader.loadError().toStdString();
    EXPECT_TRUE(reader.loadError().contains(QLatin1String(GetParam().reason))) << reader.loadError().toStdString();
    S57CellContent content;
    QString error;
    EXPECT_FALSE(reader.readCell(generatedEncFolder() + "/ENC_ROOT/VM5GENB1/VM5GENB1.000", true, content, error));
    EXPECT_EQ(error, reader.loadError());
    S57FeatureStates states;
    EXPECT_FALSE(reader.readFeatureStates(generatedEncFolder() + "/ENC_ROOT/VM5GENB1/VM5GENB1.000", states));
}

INSTANTIATE_TEST_SUITE_P(
    S57ReaderLibrary, UnloadableReaders,
    ::testing::Values(
        UnloadableReader{"missing",
                         [](TempDir const& folder) { return folder.filePath(S57ReaderLibrary::kFileName); },
                         "No such file or directory"},
        UnloadableReader{"notALibrary",
                         [](TempDir const& folder) {
                             QString const file = folder.filePath(S57ReaderLibrary::kFileName);
                             QFile text(file);
                             if (text.open(QIODevice::WriteOnly))
                                 text.write(QByteArray("a text file where the reader library should be\n").repeated(8));
                             return file;
                         },
                         "invalid ELF header"},
        // A library that is one but not the reader: Qt's own, mapped already.
        UnloadableReader{"withoutTheEntryPoints",
                         [](TempDir const&) {
                             Dl_info library{};
                             dladdr(reinterpret_cast<void*>(&qVersion), &library);
                             return QFile::decodeName(library.dli_fname);
                         },
                         "no entry point ecs_sim_s57_read_cell"}),
    [](::testing::TestParamInfo<UnloadableReader> const& info) { return std::string(info.param.name); });
