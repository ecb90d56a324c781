#pragma once
// Archives the tests craft themselves, as a foreign tool might write them.

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>
#include <vector>

struct TestEntry {
    std::string name;
    int type = AE_IFREG;
    std::string data;
    std::string target{}; // link target, or the hard link's original
    int mode = 0644;
};

enum class Format { Tar, TarGz, Zip };

inline void writeArchive(QString const& path, std::vector<TestEntry> const& entries, Format format)
{
    archive* writer = archive_write_new();
    if (format == Format::Zip) {
        archive_write_set_format_zip(writer);
    } else {
        archive_write_set_format_pax_restricted(writer);
        if (format == Format::TarGz)
            archive_write_add_filter_gzip(writer);
    }
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (TestEntry const& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, e.mode);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink_utf8(entry, e.target.c_str());
        else if (e.type == AE_IFREG && !e.target.empty())
            archive_entry_set_hardlink_utf8(entry, e.target.c_str());
        else if (e.type == AE_IFREG)
            archive_entry_set_size(entry, la_int64_t(e.data.size()));
        if (e.type == AE_IFCHR)
            archive_entry_set_rdev(entry, makedev(1, 3));
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << e.name;
        if (!e.data.empty())
            archive_write_data(writer, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

