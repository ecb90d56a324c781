// The radar display list: four fixed rows whose edits go straight to the radar module.

#include "RadarSettingsFixture.h"
#include "radar/RadarListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using velmora::ecs::gui::RadarListModel;

namespace {

class RadarListModelTest : public RadarSettingsFixture {
protected:
    RadarListModel m_model;
    // In Fatal mode the tester checks the model after each change and aborts the test on any
    // inconsistency.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RadarListModelTest, FourFixedRows)
{
    QStringList names;
    for (int row = 0; row < m_model.rowCount(); ++row)
        names << m_model.data(m_model.index(row), m_model.roleNames().key("nameRole")).toString();
    // The rows and their names are fixed and do not depend on the radar settings.
    EXPECT_EQ(names, (QStringList{"Furuno", "Bridgemaster", "Furuno2", "Bridgemaster2"}));
    EXPECT_EQ(m_model.data(m_model.index(1), 260), 0);
    EXPECT_EQ(m_model.data(m_model.index(1), 258), false);
    // Role 268 has no name in roleNames, so reading it gives an invalid QVariant;
    // AnUnknownRoleOrNoRadarModuleChangesNothing also shows setData refusing it.
    EXPECT_FALSE(m_model.data(m_model.index(1), 268).isValid());
    EXPECT_EQ(m_model.roleNames().value(267), "opacityRole");
}

TEST_F(RadarListModelTest, AnEditGoesToTheRowsRadar)
{
    struct Case {
        int row;
        char const* role;
        QVariant value;
        int key;
    };
    // Each case gives a row, a role name, the value set, and the key expected in the message sent
    // for that row.
    Case const cases[] = {
        {2, "powerRole", 40, 1032},          {0, "nameRole", "Main X", 1025},
        {3, "isRliRole", true, 1002},        {1, "isReduceNoiseRole", true, 1037},
        {1, "isPowerAutoRole", true, 1033},  {1, "wavesRole", 12, 1035},
        {1, "isWavesAutoRole", true, 1036},  {1, "rainRole", 5, 1034},
        {1, "brightRole", 70, 1030},         {1, "contrastRole", 60, 1031},
        {1, "opacityRole", 50, 1029},
    };
    for (Case const& c : cases) {
        int const role = m_model.roleNames().key(c.role);
        QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
        // Clears earlier messages, so each case sees only the one its own setData produces.
        forgetSent();
        EXPECT_TRUE(m_model.setData(m_model.index(c.row), c.value, role)) << c.role;
        EXPECT_EQ(m_model.data(m_model.index(c.row), role), c.value) << c.role;
        auto const payloads = sent(48);
        ASSERT_EQ(payloads.size(), 1u) << c.role;
        // The payload pairs the row index with the key and value, so the row number identifies the
        // radar that receives the edit.
        EXPECT_EQ(std::any_cast<RadarSettingPair>(payloads.front()), (RadarSettingPair{c.row, {c.key, c.value}}))
            << c.role;
        ASSERT_EQ(changed.count(), 1);
        // dataChanged names only the edited role, so views refresh that role alone.
        EXPECT_EQ(changed.first().at(2).value<QVector<int>>(), QVector<int>{role});
    }
}

TEST_F(RadarListModelTest, AnUnknownRoleOrNoRadarModuleChangesNothing)
{
    EXPECT_FALSE(m_model.setData(m_model.index(2), 40, 268));
    // Row 9 is beyond the four fixed rows, so the edit is refused.
    EXPECT_FALSE(m_model.setData(m_model.index(9), 40, 260));
    app()->setEventDispatcher({});
    // With the app's event dispatcher cleared, the edit is refused, the stored value stays 0 and
    // nothing is sent.
    EXPECT_FALSE(m_model.setData(m_model.index(2), 40, 260));
    EXPECT_EQ(m_model.data(m_model.index(2), 260), 0);
    EXPECT_TRUE(m_dispatcher->sentEvents().empty());
}

} // namespace
