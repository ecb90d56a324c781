// The texts installed beside the application: the licence files and the help manuals.

#include "gui/DocsModel.h"
#include "gui/Licenses.h"

#include <TestSupport.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

using velmora::ecs::gui::DocsModel;
using velmora::ecs::gui::Licenses;

// Creates any missing parent folders first, so a name with subfolders can be written in one call;
// a failed open stops only this helper and not the calling test, since a gtest fatal assertion
// returns from the function it is in.
void writeFile(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

class LicensesTest : public testsupport::Test {
protected:
    testsupport::TempDir folder;
    Licenses licenses{nullptr};
    // The spy is declared after licenses because members are built in declaration order, and it
    // must connect to an object that already exists.
    QSignalSpy loaded{&licenses, &Licenses::licensesLoaded};

    void write(QString const& name, QByteArray const& content) { writeFile(folder.filePath(name), content); }
};

TEST_F(LicensesTest, ListsTheFilesWhoseNameCarriesACaption)
{
    write(QStringLiteral("02Лицензия конечного пользователя"), "End user");
    write(QStringLiteral("01Лицензия Qt"), "Qt text");
    // Of the names below, these are left out: 03 because of its extension, 04 because of its
    // lower-case first letter, 05 because of its double space, the dot-led hidden name, and the
    // link at 07. The file 08 repeats the Qt caption and is listed again.
    write(QStringLiteral("03Лицензия Qt.txt"), "not listed");
    write(QStringLiteral("04лицензия Qt"), "not listed");
    write(QStringLiteral("05Лицензия  Qt"), "not listed");
    write(QStringLiteral(".6Лицензия Qt"), "hidden");
    QFile::link(folder.filePath(QStringLiteral("01Лицензия Qt")), folder.filePath(QStringLiteral("07Лицензия BOOST")));
    write(QStringLiteral("08Лицензия Qt"), "second Qt text");

    ASSERT_TRUE(licenses.loadLicenses(folder.path()));
    EXPECT_EQ(loaded.count(), 1);
    // The list follows the two-digit prefix and not the order of writing, and it keeps the
    // duplicate caption.
    EXPECT_EQ(licenses.getLicensesNames(), (QStringList{"License Qt", "End user license agreement", "License Qt"}));
    // With two files under one caption, the lookup returns the text of the first.
    EXPECT_EQ(licenses.getLicense(QStringLiteral("License Qt")), "Qt text");
    EXPECT_EQ(licenses.getLicense(QStringLiteral("End user license agreement")), "End user");
    // The symbolic link under 07 is not listed, so its caption finds nothing and gives an empty
    // string.
    EXPECT_EQ(licenses.getLicense(QStringLiteral("License BOOST")), "");
    EXPECT_EQ(licenses.getFirstLicenseText(), "Qt text");
}

TEST_F(LicensesTest, TextsEndAtANulByteAndVanishWithTheirFile)
{
    // The explicit length of 10 keeps the NUL and the tail in the file; a plain literal would end
    // at the NUL.
    write(QStringLiteral("01Лицензия BOOST"), QByteArray("Boost\0tail", 10));
    write(QStringLiteral("02Лицензия Qt"), "Qt");
    ASSERT_TRUE(licenses.loadLicenses(folder.path()));
    EXPECT_EQ(licenses.getFirstLicenseText(), "Boost");
    // Texts are read on each request, so removing the file after the load empties its caption's
    // text and makes the first-text call fall back to the error message.
    QFile::remove(folder.filePath(QStringLiteral("01Лицензия BOOST")));
    EXPECT_EQ(licenses.getLicense(QStringLiteral("License BOOST")), "");
    EXPECT_EQ(licenses.getFirstLicenseText(), "An error occurred while loading license");
}

TEST_F(LicensesTest, EmptyAndMissingFolders)
{
    ASSERT_TRUE(licenses.loadLicenses(folder.path()));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(licenses.getLicensesNames().isEmpty());
    EXPECT_EQ(licenses.getFirstLicenseText(), "An error occurred while loading license");
    // A missing folder or an empty path returns false and emits no licensesLoaded, as the count
    // still at one shows.
    EXPECT_FALSE(licenses.loadLicenses(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(licenses.loadLicenses(QString()));
    EXPECT_EQ(loaded.count(), 1);
}

class DocsModelTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // The model is pointed at the temporary root through this variable, so helpPath below is
        // where it looks; TearDown removes the variable so later tests do not see the temporary
        // folder.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    }
    void TearDown() override
    {
        qunsetenv("ECS_SYSTEM_ROOT");
        testsupport::Test::TearDown();
    }
    QString helpPath(QString const& name) const
    {
        return root.path() + QStringLiteral("/opt/velmora/orvane/share/help/") + name;
    }
    // A manual is a folder holding meta.json and, unless index is false, an index.html, both under
    // the help folder.
    void manual(QString const& folder, QByteArray const& meta, bool index = true)
    {
        writeFile(helpPath(folder + QStringLiteral("/meta.json")), meta);
        if (index)
            writeFile(helpPath(folder + QStringLiteral("/index.html")), "<html></html>");
    }

    testsupport::TempDir root;
    DocsModel model{nullptr};
};

TEST_F(DocsModelTest, NoHelpFolderOrNoValidManualGivesNothing)
{
    EXPECT_TRUE(model.getManuals().isEmpty());
    QDir().mkpath(helpPath(QString()));
    EXPECT_TRUE(model.getManuals().isEmpty());
    // Neither malformed JSON nor a top-level array counts as a manual.
    manual(QStringLiteral("broken"), "{ not json");
    manual(QStringLiteral("array"), "[\"name\"]");
    EXPECT_TRUE(model.getManuals().isEmpty());
}

TEST_F(DocsModelTest, ListsValidManualsByFolderNameIgnoringCase)
{
    manual(QStringLiteral("b_manual"), R"({"name": "Operator guide", "version": 2})");
    manual(QStringLiteral("A_manual"), R"({"name": "Quick start"})");
    manual(QStringLiteral("c_number"), R"({"name": 5})");
    manual(QStringLiteral("d_empty"), R"({"name": ""})");
    manual(QStringLiteral("e_noindex"), R"({"name": "No index"})", false);
    manual(QStringLiteral(".hidden"), R"({"name": "Hidden"})");
    writeFile(helpPath(QStringLiteral("file.txt")), "not a folder");
    // Each entry is the name, a semicolon and the index path. A_manual sorts before b_manual
    // because case is ignored. A non-string or empty name, a missing index, a dot-led folder and a
    // plain file are all left out, and extra keys such as version do no harm.
    EXPECT_EQ(model.getManuals(), (QStringList{"Quick start;" + helpPath("A_manual/index.html"),
                                               "Operator guide;" + helpPath("b_manual/index.html")}));
}

} // namespace
