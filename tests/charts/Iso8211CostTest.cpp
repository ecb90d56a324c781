// What crafted ISO 8211 content costs the stand-in chart engine's reader: a catalogue or an update
// file whose descriptive record declares thousands of fields, with records holding every one of
// them, reads in time that grows with the file, not with its square.

#include "SimIso8211.h"
#include "SimS57Update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

using sim::iso8211::FieldDescription;
using sim::iso8211::Record;

// A field tag of four characters for each number, none of them the record identifier's.
QByteArray craftedTag(int number)
{
    return "X" + QByteArray::number(number, 36).rightJustified(3, '0').toUpper();
}

// The file's own first field and record, followed by `tags` crafted fields of one text subfield
// each; every data record holds all of them.
QByteArray craftedFile(FieldDescription const& own, Record const& ownRecord, int tags, int records)
{
    std::vector<FieldDescription> fields{own};
    Record crafted = ownRecord;
    for (int i = 0; i < tags; ++i) {
        fields.push_back({craftedTag(i), {}, {"VALU"}, "(A)"});
        crafted.push_back({craftedTag(i), {"v"}});
    }
    return sim::iso8211::writeFile(fields, std::vector<Record>(std::size_t(records), crafted));
}

QByteArray craftedCatalogue(int tags, int records)
{
    QString error;
    QByteArray const plain =
        sim::iso8211::writeCatalogue({{"A1\\A1.000", "", "BIN", 59.5, 5.25, 60.125, 5.5, "0A1B2C3D"}});
    auto const descriptions = sim::iso8211::readDescriptions(plain, error);
    auto const read = sim::iso8211::readFile(plain, error);
    EXPECT_TRUE(descriptions && read) << error.toStdString();
    return craftedFile(descriptions->front(), read->front(), tags, records);
}

QByteArray craftedUpdate(int tags, int records)
{
    FieldDescription const dsid{"DSID", "Data set identification field",
                                {"RCNM", "RCID", "EXPP", "INTU", "DSNM", "EDTN", "UPDN", "UADT", "ISDT", "STED",
                                 "PRSP", "PSDN", "PRED", "PROF", "AGEN", "COMT"},
                                "(b11,b14,2b11,3A,2A(8),R(4),b11,2A,b11,b12,A)"};
    Record const identity{{"DSID",
                           {sim::iso8211::binary(10, 1), sim::iso8211::binary(1, 4), sim::iso8211::binary(2, 1),
                            sim::iso8211::binary(1, 1), "VM5GENB1.001", "1", "1", "20260501", "20260501", "03.1",
                            sim::iso8211::binary(1, 1), "", "2.0", sim::iso8211::binary(1, 1),
                            sim::iso8211::binary(550, 2), ""}}};
    return craftedFile(dsid, identity, tags, records);
}

// The processor time of the shortest of a few runs on this thread: other work on the machine only
// ever adds to a run.
double shortestRunMs(std::function<void()> const& read)
{
    double shortest = 1e30;
    for (int run = 0; run < 3; ++run) {
        timespec start{};
        timespec end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        read();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        shortest = std::min(shortest, double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6);
    }
    return shortest;
}

struct Shape {
    char const* name;
    std::function<QByteArray(int tags, int records)> make;
    std::function<bool(QByteArray const&, QString&)> read;
};

class CraftedShapes : public ::testing::TestWithParam<Shape> {};

// From 150 to 2400 crafted fields (sixteen times the bytes) the time grows as the bytes do, and a
// crafted file costs what an ordinary one of its size costs (twenty fields, more records). A field
// looked up among all the layouts would cost sixteen times as much again, and ten times the
// ordinary file at the largest size; the margins take a loaded machine.
TEST_P(CraftedShapes, ReadInTimeThatGrowsWithTheFile)
{
    Shape const& shape = GetParam();
    constexpr int kRecords = 8;
    constexpr int kOrdinaryFields = 20;
    qsizetype const ordinaryRecord = shape.make(kOrdinaryFields, 2).size() - shape.make(kOrdinaryFields, 1).size();
    struct Size {
        int tags;
        qsizetype bytes;
        double ms;
        double ordinaryMs;
    };
    std::vector<Size> sizes;
    for (int tags : {150, 300, 600, 1200, 2400}) {
        QByteArray const crafted = shape.make(tags, kRecords);
        QByteArray const ordinary = shape.make(kOrdinaryFields, int(crafted.size() / ordinaryRecord));
        QString error;
        ASSERT_TRUE(shape.read(crafted, error)) << tags << ": " << error.toStdString();
        ASSERT_TRUE(shape.read(ordinary, error)) << error.toStdString();
        sizes.push_back({tags, crafted.size(), shortestRunMs([&] { shape.read(crafted, error); }),
                         shortestRunMs([&] { shape.read(ordinary, error); })});
    }
    std::string table;
    for (Size const& size : sizes) {
        table += std::to_string(size.tags) + " fields, " + std::to_string(size.bytes) + " bytes: "
            + std::to_string(size.ms) + " ms, an ordinary file as large " + std::to_string(size.ordinaryMs) + " ms\n";
    }
    double const inputGrowth = double(sizes.back().bytes) / double(sizes.front().bytes);
    double const timeGrowth = sizes.back().ms / std::max(sizes.front().ms, 0.01);
    EXPECT_GT(inputGrowth, 14.0) << table;
    EXPECT_LT(timeGrowth, 3 * inputGrowth) << table;
    for (Size const& size : sizes)
        EXPECT_LT(size.ms, 3 * std::max(size.ordinaryMs, 0.5)) << size.tags << " fields\n" << table;
}

INSTANTIATE_TEST_SUITE_P(
    Readers, CraftedShapes,
    ::testing::Values(Shape{"catalogue", craftedCatalogue,
                            [](QByteArray const& bytes, QString& error) {
                                return sim::iso8211::readCatalogue(bytes, error).has_value();
                            }},
                      Shape{"update", craftedUpdate,
                            [](QByteArray const& bytes, QString& error) {
                                return sim::readS57FileIdentity(bytes, error).has_value();
                            }}),
    [](auto const& info) { return std::string(info.param.name); });

} // namespace
