// Archives from removable media (tar, tar.gz, zip): listing, reading one file and extracting.

#include "FuzzSupport.h"

#include "core/Archiver.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QString const folder = fuzzsupport::freshFolder();
    QString const archive = folder + "/medium.tar.gz";
    fuzzsupport::writeFile(archive, data, size);
    Archiver archiver;
    std::vector<std::wstring> entries;
    archiver.listArchive(archive.toStdWString(), entries);
    if (!entries.empty()) {
        std::vector<std::uint8_t> content;
        archiver.readArchiveFile(archive.toStdWString(), entries.front(), content);
    }
    QString const target = folder + "/extracted";
    archiver.extractArchive(archive.toStdWString(), target.toStdWString(), {});
    // Extraction keeps below its folder whatever the archive says.
    QDir(folder).removeRecursively();
    return 0;
}
