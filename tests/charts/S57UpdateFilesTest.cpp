// S-57 update files written by the stand-in's own ISO 8211 writer, judged by GDAL's S-57 driver
// (which opens a base cell with UPDATES=APPLY and applies the update files beside it), and the
// chart store keeping installed updates beside their base cells.

#include "ChartTestFiles.h"
#include "SimEncStore.h"
#include "SimS57Cell.h"
#include "SimS57Update.h"
#include "SimUpdateHistory.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace sim;
using testsupport::TempDir;

namespace {

// The generated cell whose name serves as both the folder name and the file stem for the base cell
// and its updates.
QString const kCell = "VM5GENB1";

// The generated update n of VM5GENB1 (in the update set ENC_UPD_00n).
QString generatedUpdate(int update)
{
    // Pads the update number to three digits. For example, update 1 gives
    // ".../ENC_UPD_001/VM5GENB1/VM5GENB1.001".
    QString const number = QString::number(update).rightJustified(3, '0');
    return generatedEncFolder() + "/ENC_UPD_" + number + "/" + kCell + "/" + kCell + "." + number;
}

QString generatedBase()
{
    // The base cell is edition file ".000" under ENC_ROOT.
    return generatedEncFolder() + "/ENC_ROOT/" + kCell + "/" + kCell + ".000";
}

using chartfiles::readAll;
using chartfiles::writeAll;

// The names are sorted so the comparison does not depend on the order of the features. An unnamed
// feature contributes an empty string.
QStringList names(std::vector<PointFeature> const& features)
{
    QStringList result;
    for (PointFeature const& feature : features)
        result << feature.name;
    result.sort();
    return result;
}

// The expected content of the cell once the first `updates` update files are applied.
struct Applied {
    int updates;          // update files beside the base
    QString lightName;
    double lightLongitude;
    double lightLatitude;
    QStringList wrecks;
};

class GeneratedUpdates : public ::testing::TestWithParam<Applied> {};

// Copies the base and the first n updates into one folder, so the reader finds the updates beside
// the base. It then reads the cell into a dataset named "SET".
TEST_P(GeneratedUpdates, GdalAppliesEachUpdateFileToTheBaseCell)
{
    TempDir folder;
    ASSERT_TRUE(QFile::copy(generatedBase(), folder.filePath(kCell + ".000")));
    for (int update = 1; update <= GetParam().updates; ++update)
        ASSERT_TRUE(QFile::copy(generatedUpdate(update), folder.filePath(QFileInfo(generatedUpdate(update)).fileName())));

    QString error;
    auto const content = readS57Cell(folder.filePath(kCell + ".000"), "SET", error);

    ASSERT_TRUE(content) << error.toStdString();
    // The edition stays 1 while updateNumber follows the number of files applied.
    EXPECT_EQ(content->cell.edition, 1);
    EXPECT_EQ(content->cell.updateNumber, GetParam().updates);
    ASSERT_EQ(content->aids.size(), 1U);
    EXPECT_EQ(content->aids[0].name, GetParam().lightName);
    EXPECT_NEAR(content->aids[0].position.longitude(), GetParam().lightLongitude, 1e-6);
    EXPECT_NEAR(content->aids[0].position.latitude(), GetParam().lightLatitude, 1e-6);
    // The empty name is the base's unnamed wreck.
    EXPECT_EQ(names(content->dangers), GetParam().wrecks);
}

// Update 1 adds a named wreck, renames the light and moves it; update 2 deletes the base's wreck.
INSTANTIATE_TEST_SUITE_P(
    Updates, GeneratedUpdates,
    ::testing::Values(Applied{0, "VM5GENB1 light", 5.11, 60.115, {""}},
                      Applied{1, "VM5GENB1 light renamed", 5.112, 60.116, {"", "VM5GENB1 new wreck"}},
                      Applied{2, "VM5GENB1 light renamed", 5.112, 60.116, {"VM5GENB1 new wreck"}}));

// Each generated update says what it changes: the cell's update history shows it as the update's
// information, which was empty beside every update of the set.
TEST(GeneratedUpdateHistory, EachUpdateCarriesItsOwnInformation)
{
    TempDir folder;
    ASSERT_TRUE(QFile::copy(generatedBase(), folder.filePath(kCell + ".000")));
    for (int update = 1; update <= 2; ++update)
        ASSERT_TRUE(QFile::copy(generatedUpdate(update), folder.filePath(QFileInfo(generatedUpdate(update)).fileName())));
    std::vector<DatasetUpdateInfo> updates;
    QString error;
    // Reads the history of the base with both updates beside it. The test expects one entry per
    // update, in update order.
    ASSERT_TRUE(readUpdateHistory(folder.filePath(kCell + ".000"), updates, error)) << error.toStdString();
    ASSERT_EQ(updates.size(), 2U);
    EXPECT_EQ(QString::fromStdWString(updates[0].information), "New wreck; light renamed and moved");
    EXPECT_EQ(QString::fromStdWString(updates[1].information), "Wreck removed");
}

TEST(S57UpdateWriter, KeepsRecordVersionsSoASecondChangeOfAFeatureAppliesToo)
{
    // The S-57 object class code of LIGHTS and the attribute code of OBJNAM.
    constexpr int kLIGHTS = 75;
    constexpr int kOBJNAM = 116;
    S57UpdateWriter writer;
    QString error;
    ASSERT_TRUE(writer.open(readAll(generatedBase()), error)) << error.toStdString();
    // The test takes 0 to mean that the cell has no light feature.
    int const light = writer.featureOf(kLIGHTS);
    ASSERT_NE(light, 0);
    TempDir folder;
    ASSERT_TRUE(QFile::copy(generatedBase(), folder.filePath(kCell + ".000")));
    writer.modifyAttributes(light, {{kOBJNAM, "first"}});
    writer.moveNode(writer.nodeOf(light), 5.1, 60.1);
    // write takes the edition, the update number and the issue date. The same writer then produces
    // update 2, so the second change of the light builds on the first. The read must end with the
    // second name and position.
    writeAll(folder.filePath(kCell + ".001"), writer.write(1, 1, "20260310"));
    writer.modifyAttributes(light, {{kOBJNAM, "second"}});
    writer.moveNode(writer.nodeOf(light), 5.12, 60.12);
    writeAll(folder.filePath(kCell + ".002"), writer.write(1, 2, "20260320"));

    auto const content = readS57Cell(folder.filePath(kCell + ".000"), "SET", error);

    ASSERT_TRUE(content) << error.toStdString();
    EXPECT_EQ(content->cell.updateNumber, 2);
    ASSERT_EQ(content->aids.size(), 1U);
    EXPECT_EQ(content->aids[0].name, "second");
    EXPECT_NEAR(content->aids[0].position.longitude(), 5.12, 1e-6);
}

TEST(S57UpdateWriter, RefusesAFileThatIsNoIso8211Cell)
{
    S57UpdateWriter writer;
    QString error;
    // Both 500 bytes of 'x' and only the first 400 bytes of a real base cell are refused. The
    // first refusal must also set an error text.
    EXPECT_FALSE(writer.open(QByteArray(500, 'x'), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writer.open(readAll(generatedBase()).left(400), error));
}

TEST(S57FileIdentity, ReadsEditionUpdateAndDateOfAnUpdateFileAndRefusesACutOne)
{
    QString error;
    // The identity of update 2 names the base file ".000" and gives edition 1 and update 2. The
    // same file cut to 300 bytes is refused.
    auto const identity = readS57FileIdentity(readAll(generatedUpdate(2)), error);
    ASSERT_TRUE(identity) << error.toStdString();
    EXPECT_EQ(identity->name, kCell + ".000");
    EXPECT_EQ(identity->edition, 1);
    EXPECT_EQ(identity->update, 2);
    EXPECT_EQ(identity->issueDate, "20260401");
    EXPECT_FALSE(readS57FileIdentity(readAll(generatedUpdate(2)).left(300), error));
}

// ---- the store keeps installed updates beside their base cells ----

class StoreUpdateFiles : public testsupport::Test {
protected:
    // Every test starts with a fresh store under the temporary root that holds the base cell in
    // dataset "SET".
    void SetUp() override
    {
        testsupport::Test::SetUp();
        store = makeStore();
        QString error;
        ASSERT_TRUE(store->addCellFile("SET", generatedBase(), error)) << error.toStdString();
    }
    std::shared_ptr<SimEncStore> makeStore()
    {
        // The callback is a no-op. load is called so the store reads whatever its root already
        // holds on disk.
        auto made = std::make_shared<SimEncStore>(root.path(), [](QString const&) {});
        made->load();
        return made;
    }
    QString stored(QString const& fileName) const
    {
        // The path where the store keeps a file of dataset "SET": the root, then kStorageFolder,
        // then "/SET/", then the file name.
        return root.path() + SimEncStore::kStorageFolder + "/SET/" + fileName;
    }
    // Returns the data of the VM5GENB1 cell in dataset "SET", or a default-constructed
    // ChartCellData when the store lacks it.
    static ChartCellData cellOf(SimEncStore const& from)
    {
        for (auto const& dataset : from.datasets()) {
            for (auto const& content : dataset.cells) {
                if (dataset.name == "SET" && content.cell.name == kCell)
                    return content.cell;
            }
        }
        return {};
    }

    TempDir root;
    std::shared_ptr<SimEncStore> store;
};

TEST_F(StoreUpdateFiles, KeepsEachUpdateBesideItsBaseAndReadsTheCellWithThemAlsoAfterALoad)
{
    QString error;
    ASSERT_TRUE(store->addUpdateFile("SET", generatedUpdate(1), error)) << error.toStdString();
    EXPECT_EQ(cellOf(*store).updateNumber, 1);
    ASSERT_TRUE(store->addUpdateFile("SET", generatedUpdate(2), error)) << error.toStdString();

    EXPECT_EQ(cellOf(*store).updateNumber, 2);
    EXPECT_EQ(store->updateFiles("SET", kCell), (QStringList{stored(kCell + ".001"), stored(kCell + ".002")}));
    EXPECT_EQ(readAll(stored(kCell + ".002")), readAll(generatedUpdate(2)));
    // A second store over the same root still sees update 2 and the base's stored path, so the
    // updates are found again from disk.
    auto const reloaded = makeStore();
    EXPECT_EQ(cellOf(*reloaded).updateNumber, 2);
    EXPECT_EQ(cellOf(*reloaded).filePath, stored(kCell + ".000"));
}

TEST_F(StoreUpdateFiles, RefusesAnUpdateThatSkipsOneOrHasNoBaseAndWritesNothing)
{
    QString error;
    // Three refusals: update 2 before update 1, update 1 for a dataset without a base, and a base
    // cell offered as an update. None of them may write a file or change the update number.
    EXPECT_FALSE(store->addUpdateFile("SET", generatedUpdate(2), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(store->addUpdateFile("OTHER", generatedUpdate(1), error));
    EXPECT_FALSE(store->addUpdateFile("SET", generatedBase(), error));

    EXPECT_FALSE(QFileInfo::exists(stored(kCell + ".002")));
    EXPECT_TRUE(store->updateFiles("SET", kCell).isEmpty());
    EXPECT_EQ(cellOf(*store).updateNumber, 0);
}

TEST_F(StoreUpdateFiles, ANewBaseCellAndADeletionTakeTheUpdateFilesAlong)
{
    QString error;
    ASSERT_TRUE(store->addUpdateFile("SET", generatedUpdate(1), error)) << error.toStdString();

    // Adding the base again drops its installed updates and sets the update number back to 0.
    ASSERT_TRUE(store->addCellFile("SET", generatedBase(), error)) << error.toStdString();
    EXPECT_TRUE(store->updateFiles("SET", kCell).isEmpty());
    EXPECT_EQ(cellOf(*store).updateNumber, 0);

    ASSERT_TRUE(store->addUpdateFile("SET", generatedUpdate(1), error)) << error.toStdString();
    // Removing the cell also deletes the update file installed beside it.
    ASSERT_TRUE(store->removeCell("SET", kCell));
    EXPECT_FALSE(QFileInfo::exists(stored(kCell + ".001")));
}

} // namespace
