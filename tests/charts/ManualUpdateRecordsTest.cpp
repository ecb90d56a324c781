// The manual-update records: defaults, deep copies that share only the cell, moves that leave the
// source empty, and the default slave of a template.

#include "FakeChartCell.h"
#include "TestSupport.h"

#include <velmora/sdk/ISdk.h>

#include <gtest/gtest.h>

namespace {

// Every description built here carries code 116. The default-slave test expects that code to
// reappear on each slave attribute made from it.
MU::AttributeDescription recordDescription(std::wstring const& name, std::int32_t type, QVariant defaultValue,
                                     bool isList = false)
{
    MU::AttributeDescription result;
    result.code = 116;
    result.name = name;
    result.type = type;
    result.isList = isList;
    result.defaultValue = std::move(defaultValue);
    return result;
}

// Fills each kind of member that the copy and move tests check: plain numbers, a wide aux2,
// strings, an attribute vector, the shared cell, geometry points and one slave. The cell is taken
// by value and moved in, so the returned master is the only owner this call adds.
MU::MasterObject filledMaster(std::shared_ptr<IChartCell> cell)
{
    MU::MasterObject master;
    master.code = 159;
    master.name = L"Wreck";
    master.id = 7;
    master.state = 2;
    // 1 << 40 lies beyond 32 bits. An equal value after assignment shows that aux2 keeps all its
    // bits on the way.
    master.aux2 = 1ULL << 40;
    master.attributes.emplace_back(recordDescription(L"Information", MU::TextValue, QString("new wreck")));
    master.cell = std::move(cell);
    master.themeName = L"Dangers";
    master.geometry.type = MU::Point;
    master.geometry.points = {QGeoCoordinate(60.1, 4.8, 12)};
    // A slave from an empty template has no attributes, as the last test checks. It is here only
    // so that slaves is not empty.
    master.slaves.push_back(MU::SlaveObject::createDefaultSlave({}));
    master.editTime = 1700000000000;
    master.visible = true;
    return master;
}

// state and aux1 start at 5 and -1 rather than at zero, for a master as well as for a fresh
// SlaveObject. Everything else starts at zero, false or empty.
TEST(ManualUpdateRecordsTest, NewRecordsHoldTheirDefaults)
{
    MU::MasterObject const master;
    EXPECT_EQ(master.state, 5);
    EXPECT_EQ(master.aux1, -1);
    EXPECT_EQ(master.code, 0u);
    EXPECT_EQ(master.id, 0);
    EXPECT_EQ(master.aux2, 0u);
    EXPECT_EQ(master.aux3, 0u);
    EXPECT_EQ(master.editTime, 0);
    EXPECT_FALSE(master.visible);
    EXPECT_FALSE(master.cell);
    EXPECT_TRUE(master.name.empty() && master.attributes.empty() && master.slaves.empty() && master.themeName.empty());
    EXPECT_EQ(master.geometry.type, 0);
    EXPECT_TRUE(master.geometry.points.empty());
    EXPECT_EQ(MU::SlaveObject().state, 5);
    EXPECT_EQ(MU::SlaveObject().aux1, -1);
    MU::AttributeObject const attribute;
    EXPECT_EQ(attribute.code, 0);
    EXPECT_EQ(attribute.type, 0);
    EXPECT_FALSE(attribute.isList);
    EXPECT_FALSE(attribute.value.isValid());
    MU::MasterTemplateObject const objectTemplate;
    EXPECT_EQ(objectTemplate.code, 0);
    EXPECT_TRUE(objectTemplate.geometryTypes.empty() && objectTemplate.slaveTemplates.empty());
}

TEST(ManualUpdateRecordsTest, ACopyIsDeepAndSharesOnlyTheCell)
{
    auto const cell = std::make_shared<testsupport::FakeChartCell>("VM4VELM1", std::map<int, QVariant>{});
    MU::MasterObject original = filledMaster(cell);
    // The copy must point at the same cell object, while the edits below must not reach original.
    MU::MasterObject copy = original;
    EXPECT_EQ(copy.cell, cell);
    copy.attributes[0].value = QString("changed");
    copy.geometry.points[0] = QGeoCoordinate(1, 1);
    copy.slaves.clear();
    copy.name = L"Other";
    // original still holds what filledMaster gave it, so the attributes, the points, the slaves
    // and the name were copied rather than shared.
    EXPECT_EQ(original.attributes[0].value.toString(), "new wreck");
    EXPECT_EQ(original.geometry.points[0], QGeoCoordinate(60.1, 4.8, 12));
    EXPECT_EQ(original.slaves.size(), 1u);
    EXPECT_EQ(original.name, L"Wreck");
    MU::MasterObject assigned;
    assigned = original;
    EXPECT_EQ(assigned.cell, cell);
    EXPECT_EQ(assigned.aux2, 1ULL << 40);
    // The cell has four owners: the local cell, original, copy and assigned. filledMaster moved
    // its parameter into the master, so it adds none.
    EXPECT_EQ(cell.use_count(), 4);
}

TEST(ManualUpdateRecordsTest, AMoveLeavesTheSourceWithoutContentsButWithItsNumbers)
{
    auto const cell = std::make_shared<testsupport::FakeChartCell>("VM4VELM1", std::map<int, QVariant>{});
    MU::MasterObject source = filledMaster(cell);
    MU::MasterObject const expected = source;
    // Move construction here and move assignment from second below. Both targets must match
    // expected, the copy taken before the move.
    MU::MasterObject moved(std::move(source));
    MU::MasterObject assigned;
    MU::MasterObject second = filledMaster(cell);
    assigned = std::move(second);
    for (MU::MasterObject const* target : {&moved, &assigned}) {
        EXPECT_EQ(target->cell, cell);
        EXPECT_EQ(target->name, L"Wreck");
        EXPECT_EQ(target->attributes.size(), 1u);
        EXPECT_EQ(target->geometry.points, expected.geometry.points);
        EXPECT_EQ(target->slaves.size(), 1u);
        EXPECT_EQ(target->id, 7);
        EXPECT_EQ(target->editTime, expected.editTime);
    }
    // In the moved-from objects the vectors, the strings and the cell are empty. id, state and
    // visible keep their values, so the plain numbers are left as they were.
    for (MU::MasterObject const* emptied : {&source, &second}) {
        EXPECT_TRUE(emptied->attributes.empty());
        EXPECT_TRUE(emptied->geometry.points.empty());
        EXPECT_TRUE(emptied->slaves.empty());
        EXPECT_TRUE(emptied->name.empty() && emptied->themeName.empty());
        EXPECT_FALSE(emptied->cell);
        EXPECT_EQ(emptied->id, 7);
        EXPECT_EQ(emptied->state, 2);
        EXPECT_TRUE(emptied->visible);
    }
}

TEST(ManualUpdateRecordsTest, TheDefaultSlaveTakesTheInitialAttributesWithTheirDefaults)
{
    MU::SlaveTemplateObject topmark;
    topmark.code = 144;
    topmark.name = L"Topmark";
    topmark.isSingle = true;
    topmark.initialAttributes = {recordDescription(L"Colour", MU::ListedValue, QVariantList{1}, true),
                                 recordDescription(L"Topmark/daymark shape", MU::ListedValue, 3)};
    topmark.additionalAttributes = {recordDescription(L"Information", MU::TextValue, QString())};

    // Only initialAttributes become attributes and the entry in additionalAttributes does not, so
    // the count is 2. Each value is its description's default.
    MU::SlaveObject const slave = MU::SlaveObject::createDefaultSlave(topmark);
    EXPECT_EQ(slave.code, 144u);
    EXPECT_EQ(slave.name, L"Topmark");
    EXPECT_EQ(slave.state, 5);
    EXPECT_EQ(slave.aux1, -1);
    EXPECT_EQ(slave.id, 0);
    ASSERT_EQ(slave.attributes.size(), 2u);
    EXPECT_EQ(slave.attributes[0].name, L"Colour");
    // 116 is the code recordDescription gives every description, carried over unchanged.
    EXPECT_EQ(slave.attributes[0].code, 116);
    EXPECT_EQ(slave.attributes[0].type, MU::ListedValue);
    EXPECT_TRUE(slave.attributes[0].isList);
    EXPECT_EQ(slave.attributes[0].value.toList(), QVariantList{1});
    EXPECT_EQ(slave.attributes[1].value.toInt(), 3);

    EXPECT_TRUE(MU::SlaveObject::createDefaultSlave(MU::SlaveTemplateObject{}).attributes.empty());

    // The template's 64-bit code is 2^32 + 144. The slave's code comes out as 144, the value of
    // its low 32 bits, so the two no longer compare equal.
    topmark.code = (std::int64_t(1) << 32) + 144;
    MU::SlaveObject const cut = MU::SlaveObject::createDefaultSlave(topmark);
    EXPECT_EQ(cut.code, 144u);
    EXPECT_NE(std::int64_t(cut.code), topmark.code);
}

} // namespace
