// The targets table over the stand-in chart engine: row order by owner, the cell values, sorting
// with unknown values last, selection from the table, and the table after shut-down.

#include "TargetsFixture.h"

#include "vessel/TargetsTableModel.h"
#include "vessel/TargetsTableProxyModel.h"

#include "SimDictionaries.h"

#include <QAbstractItemModelTester>

namespace vesseltest {
namespace {

using velmora::ecs::gui::TargetsTableModel;
using velmora::ecs::gui::TargetsTableProxyModel;

class TargetsTableTest : public TargetsFixture {
protected:
    void SetUp() override
    {
        TargetsFixture::SetUp();
        m_table = std::make_unique<TargetsTableModel>(nullptr);
        m_table->setTargets(m_targets.get());
        m_table->setRadioStationHandler(&m_radio);
        m_table->initialize(nullptr);
        m_modelTester = std::make_unique<QAbstractItemModelTester>(m_table.get());
        m_proxyTester = std::make_unique<QAbstractItemModelTester>(m_table->proxy());
    }
    void TearDown() override
    {
        m_proxyTester.reset();
        m_modelTester.reset();
        m_table.reset();
        TargetsFixture::TearDown();
    }
    std::shared_ptr<sim::SimTarget> vessel(unsigned long mmsi, QVariant name, QVariant tcpa = {})
    {
        std::shared_ptr<sim::SimTarget> target = ais().add(sim::SimTarget::Ais, mmsi);
        target->setAttribute(52043, name);
        target->setAttribute(52100, static_cast<int>(mmsi & 0xFFFFFFFF));
        target->setAttribute(52050, tcpa);
        target->setAttribute(52049, 1.5);
        return target;
    }
    // A role of every row of the sorted view.
    QStringList sorted(int role) const
    {
        QStringList values;
        TargetsTableProxyModel* proxy = m_table->proxy();
        for (int row = 0; row < proxy->rowCount(); ++row)
            values << proxy->index(row, 0).data(role).toString();
        return values;
    }
    // A click on a header: the sort follows once the events queued with it are read.
    void clickHeader(int column)
    {
        m_table->proxy()->setSortColumn(column);
        QCoreApplication::processEvents();
    }
    QStringList rows(int role) const
    {
        QStringList values;
        for (int row = 0; row < m_table->rowCount(); ++row)
            values << m_table->index(row, 0).data(role).toString();
        return values;
    }

    std::unique_ptr<TargetsTableModel> m_table;
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
    std::unique_ptr<QAbstractItemModelTester> m_proxyTester;
};

TEST_F(TargetsTableTest, RowsAreAisThenArpaThenRadioStationWithoutAsmTargets)
{
    vessel(273000001, "ALPHA");
    vessel(273000002, "BRAVO");
    vessel(273000003, "CHARLIE");
    vessel((1UL << 62) | 273000004, "ASM");
    ais().add(sim::SimTarget::Ais, 273000005)->setIdKnown(false);
    arpa().add(sim::SimTarget::Arpa, 1)->setAttribute(52070, 1);
    std::shared_ptr<sim::SimTarget> track = arpa().add(sim::SimTarget::Arpa, 2);
    track->setAttribute(52070, 2);
    track->setAttribute(52047, 0.8);
    track->setAttribute(52048, 6.0);
    auto radio = std::make_shared<sim::SimTarget>(sim::SimTarget::RadioStation, 257000009);
    radio->setAttribute(52100, 257000009);
    radio->setAttribute(52110, "CALL");
    m_radio.targets[257000009] = radio;

    EXPECT_TRUE(m_table->refresh());
    EXPECT_EQ(rows(TargetsTableModel::NumberRole),
              (QStringList{"273000001", "273000002", "273000003", "1", "2", "257000009"}));
    EXPECT_EQ(rows(TargetsTableModel::SourceRole), (QStringList{"AIS", "AIS", "AIS", "ARPA", "ARPA", "Radio station"}));
    QModelIndex const radioRow = m_table->index(5, 0);
    EXPECT_FALSE(radioRow.data(TargetsTableModel::CallSignRole).isValid());
    EXPECT_FALSE(radioRow.data(TargetsTableModel::HasDetailedInfoRole).toBool());
    EXPECT_DOUBLE_EQ(m_table->index(4, 0).data(TargetsTableModel::CpaRole).toDouble(), 0.8);
    EXPECT_EQ(m_table->index(4, 0).data(TargetsTableModel::TcpaRole).toString(), "6min 0sec");

    // Rows come and go at the end.
    QSignalSpy removed(m_table.get(), &QAbstractItemModel::rowsRemoved);
    arpa().clear();
    m_radio.targets.clear();
    m_table->refresh();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 3);
    EXPECT_EQ(removed[0][2].toInt(), 5);
    QSignalSpy inserted(m_table.get(), &QAbstractItemModel::rowsInserted);
    vessel(273000006, "DELTA");
    m_table->refresh();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
}

TEST_F(TargetsTableTest, AVesselHeardByAisAndTheRadioStationIsOneRow)
{
    vessel(257000009, "NORDIC STAR");
    vessel(273000001, "ALPHA");
    for (unsigned long mmsi : {257000009UL, 257000010UL}) {
        auto radio = std::make_shared<sim::SimTarget>(sim::SimTarget::RadioStation, mmsi);
        radio->setAttribute(52100, static_cast<int>(mmsi));
        m_radio.targets[mmsi] = radio;
    }
    EXPECT_TRUE(m_table->refresh());
    EXPECT_EQ(rows(TargetsTableModel::NumberRole), (QStringList{"257000009", "273000001", "257000010"}));
    EXPECT_EQ(rows(TargetsTableModel::NameRole).first(), "NORDIC STAR");
    EXPECT_EQ(rows(TargetsTableModel::SourceRole), (QStringList{"AIS, Radio station", "AIS", "Radio station"}));
    // A second refresh keeps the one row.
    EXPECT_TRUE(m_table->refresh());
    EXPECT_EQ(m_table->rowCount(), 3);
}

// A refresh announces the rows whose shown values changed, a run of neighbours in one signal, and
// nothing when no value changed (an unknown TCPA stays the same unknown).
TEST_F(TargetsTableTest, ARefreshAnnouncesOnlyTheRowsWhoseValuesChanged)
{
    std::vector<std::shared_ptr<sim::SimTarget>> vessels;
    for (unsigned long i = 0; i < 6; ++i)
        vessels.push_back(vessel(273000001 + i, QStringLiteral("VESSEL %1").arg(i), i == 2 ? QVariant(8.0) : QVariant()));
    m_table->refresh();
    QSignalSpy changed(m_table.get(), &QAbstractItemModel::dataChanged);

    m_table->refresh();
    EXPECT_EQ(changed.count(), 0) << "nothing changed";

    vessels[1]->setAttribute(52002, 123.0); // course
    vessels[2]->setAttribute(52050, 7.5);   // TCPA
    vessels[4]->setAttribute(52043, "RENAMED");
    m_table->refresh();
    ASSERT_EQ(changed.count(), 2);
    struct Run {
        int first;
        int last;
    };
    for (int i = 0; i < 2; ++i) {
        Run const expected = i == 0 ? Run{1, 2} : Run{4, 4};
        auto const topLeft = changed[i][0].value<QModelIndex>();
        auto const bottomRight = changed[i][1].value<QModelIndex>();
        EXPECT_EQ(topLeft.row(), expected.first);
        EXPECT_EQ(bottomRight.row(), expected.last);
        EXPECT_EQ(topLeft.column(), 0);
        EXPECT_EQ(bottomRight.column(), m_table->columnCount() - 1);
    }
    EXPECT_DOUBLE_EQ(m_table->index(1, 0).data(TargetsTableModel::CogRole).toDouble(), 123.0);
    EXPECT_EQ(m_table->index(2, 0).data(TargetsTableModel::TcpaRole).toString(), "7min 30sec");
    EXPECT_EQ(m_table->index(4, 0).data(TargetsTableModel::NameRole).toString(), "RENAMED");

    // The sorted view follows a changed name.
    EXPECT_EQ(sorted(TargetsTableModel::NameRole).last(), "VESSEL 5");
    vessels[0]->setAttribute(52043, "ZULU");
    m_table->refresh();
    EXPECT_EQ(sorted(TargetsTableModel::NameRole).last(), "ZULU");
}

TEST_F(TargetsTableTest, DetailValuesReadAsElsewhereOnTheBridge)
{
    struct Case {
        int code;
        QVariant value;
        char const* text;
    };
    Case const cases[] = {
        {52050, 7.5, "7min 30sec"},   // TCPA as the table writes it
        {52048, -20.69, "---"},       // an ARPA TCPA already passed
        {52200, false, "No"},         // a flag
        {52200, true, "Yes"},
        {52049, 1.5, "1.50"},         // other numbers: two decimals
        {52043, "ALPHA", "ALPHA"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TargetsTableModel::detailValueText(c.code, c.value), c.text);
    }
}

TEST_F(TargetsTableTest, TcpaTexts)
{
    struct Case {
        double minutes;
        char const* text;
    };
    for (Case const c : {Case{12.5, "12min 30sec"}, Case{0.999, "1min 0sec"}, Case{-3, "---"}, Case{std::nan(""), "N/D"},
                         Case{0, "0min 0sec"}}) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(TargetsTableModel::tcpaText(c.minutes), c.text);
    }
    vessel(273000001, "PASSED", -3.0);
    m_table->refresh();
    EXPECT_EQ(m_table->index(0, 0).data(TargetsTableModel::CpaRole), QVariant(-1));
    EXPECT_EQ(m_table->index(0, 0).data(TargetsTableModel::TcpaRole).toString(), "---");
}

TEST_F(TargetsTableTest, SortingPutsEmptyAndUnknownValuesLast)
{
    vessel(273000001, "BRAVO", 10.0);
    vessel(273000002, QVariant(), -2.0);
    vessel(273000003, "ALPHA", QVariant());
    vessel(273000004, "CHARLIE", 3.0);
    m_table->refresh();
    TargetsTableProxyModel* proxy = m_table->proxy();
    EXPECT_EQ(proxy->sortColumn(), 1);
    EXPECT_EQ(sorted(TargetsTableModel::NameRole), (QStringList{"ALPHA", "BRAVO", "CHARLIE", ""}));
    clickHeader(1);
    EXPECT_FALSE(proxy->isSortAsc());
    EXPECT_EQ(sorted(TargetsTableModel::NameRole), (QStringList{"CHARLIE", "BRAVO", "ALPHA", ""}));
    clickHeader(6);
    EXPECT_TRUE(proxy->isSortAsc());
    // The passed target (TCPA -2) after the approaching ones, the unknown TCPA last.
    EXPECT_EQ(sorted(TargetsTableModel::NumberRole), (QStringList{"273000004", "273000001", "273000002", "273000003"}));
}

// Sorted by CPA or TCPA, in either direction, the approaching targets come first: a passed target
// (CPA -1, negative TCPA) or one whose CPA is unknown or does not read as a number never stands
// among or before them. A CPA that does not read is unknown, not 0.
TEST_F(TargetsTableTest, PassedAndUnknownApproachesSortAfterEveryApproachingTarget)
{
    struct Target {
        unsigned long mmsi;
        QVariant cpa; // nautical miles
        QVariant tcpa; // minutes
    };
    for (Target const& t : {Target{273000001, 0.2, 5.0}, Target{273000002, 0.1, -4.0}, Target{273000003, 0.0, 2.0},
                            Target{273000004, "n/a", 8.0}, Target{273000005, 1.5, 3.0},
                            Target{273000006, 0.5, QVariant()}, Target{273000007, QVariant(), 1.0}})
        vessel(t.mmsi, QStringLiteral("V%1").arg(t.mmsi % 10), t.tcpa)->setAttribute(52049, t.cpa);
    m_table->refresh();
    int const unreadable = rows(TargetsTableModel::NumberRole).indexOf("273000004");
    ASSERT_GE(unreadable, 0);
    EXPECT_TRUE(std::isnan(m_table->index(unreadable, 0).data(TargetsTableModel::CpaRole).toDouble()));

    struct Sort {
        int column;
        char const* expected; // the last digit of each MMSI, in the sorted order
    };
    for (Sort const& s : {Sort{5, "3165" "2" "47"}, Sort{5, "5613" "2" "47"}, Sort{6, "7351" "4" "2" "6"},
                          Sort{6, "4153" "7" "2" "6"}}) {
        clickHeader(s.column);
        SCOPED_TRACE(std::string(m_table->proxy()->isSortAsc() ? "ascending" : "descending") + " by column "
                     + std::to_string(s.column));
        QString order;
        for (QString const& number : sorted(TargetsTableModel::NumberRole))
            order += number.right(1);
        EXPECT_EQ(order, QString::fromLatin1(s.expected));
    }
}

// Clicks that queue up while the table is busy are served by one sort in the order the last one
// asked; the sort moves the rows the views show, it does not make them drop and rebuild them all.
TEST_F(TargetsTableTest, QueuedHeaderClicksSortOnceAsTheLastAskedAndKeepTheViewsRows)
{
    std::vector<std::shared_ptr<sim::SimTarget>> vessels;
    for (int i = 0; i < 5; ++i) {
        vessels.push_back(vessel(273000001 + i, QStringLiteral("VESSEL %1").arg(i)));
        vessels.back()->setAttribute(52046, double((i * 3) % 5));
    }
    m_table->refresh();
    TargetsTableProxyModel* proxy = m_table->proxy();
    std::vector<QAbstractItemModel::LayoutChangeHint> layouts;
    QObject::connect(proxy, &QAbstractItemModel::layoutAboutToBeChanged,
                     [&](auto const&, QAbstractItemModel::LayoutChangeHint hint) { layouts.push_back(hint); });
    QSignalSpy resets(proxy, &QAbstractItemModel::modelAboutToBeReset);

    proxy->setSortColumn(3);
    proxy->setSortColumn(1);
    proxy->setSortColumn(3);
    proxy->setSortColumn(3);
    EXPECT_FALSE(proxy->isSortAsc()) << "the header answers at once";
    EXPECT_EQ(proxy->sortColumn(), 3);
    EXPECT_TRUE(layouts.empty()) << "no sort before the queued clicks are read";
    QCoreApplication::processEvents();

    EXPECT_EQ(layouts, std::vector{QAbstractItemModel::VerticalSortHint});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(sorted(TargetsTableModel::DistRole), (QStringList{"4", "3", "2", "1", "0"}));

    // A refresh while a sort is pending places the changed rows among the others as they stand.
    proxy->setSortColumn(3);
    vessels[0]->setAttribute(52046, 9.0);
    m_table->refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(sorted(TargetsTableModel::DistRole), (QStringList{"1", "2", "3", "4", "9"}));
}

TEST_F(TargetsTableTest, ClickingTheSelectedRowClearsTheSelection)
{
    vessel(273000001, "BRAVO");
    vessel(273000002, "ALPHA");
    m_table->refresh();
    m_table->selectTargetFromTable(1);
    EXPECT_EQ(ais().selected(), std::set<unsigned long>{273000001});
    EXPECT_EQ(m_table->selectedRow(), 1);
    m_table->selectTargetFromTable(1);
    EXPECT_TRUE(ais().selected().empty());
    EXPECT_EQ(m_table->selectedRow(), -1);
    m_table->selectTargetFromTable(7);
    EXPECT_EQ(m_targets->getSelectedTarget(), nullptr);
}

TEST_F(TargetsTableTest, DetailLinesNameEveryAttributeTheDictionaryKnows)
{
    std::shared_ptr<sim::SimTarget> const target = vessel(273000001, "ALPHA");
    target->setAttribute(52002, 123.456);  // course
    target->setAttribute(52102, 5);        // navigational status with a text
    target->setAttribute(52111, 7);        // a reserved ship type: no text, shown as the number
    target->setAttribute(52035, 12.2);     // draught, a short distance
    target->setAttribute(52117, "BERGEN"); // destination
    target->setAttribute(52060, false);    // lost
    target->setAttribute(52101, 2);        // kind of station, in words
    target->setAttribute(52300, 42);       // a code the dictionary does not know
    m_table->refresh();
    QSignalSpy details(m_table.get(), &TargetsTableModel::targetDetailedInfoChanged);
    m_table->openTargetDetailedInfoPageByIndex(0);
    EXPECT_EQ(m_table->mode(), 1);
    ASSERT_EQ(details.count(), 1);
    EXPECT_EQ(details[0][0].toStringList(), QStringList({"Course over ground;123.46;0",
                                                         "Maximum present static draught;12.20;3",
                                                         "Name;ALPHA;-1",
                                                         "CPA;1.50;4",
                                                         "Lost;No;-1",
                                                         "MMSI;273000001;-1",
                                                         "Kind of station;Class A;",
                                                         "Navigational status;Moored;",
                                                         "Type of ship and cargo;7;-1",
                                                         "Destination;BERGEN;-1"}));
    // Out of range: nothing opens.
    m_table->setMode(0);
    m_table->openTargetDetailedInfoPageByIndex(1);
    EXPECT_EQ(m_table->mode(), 0);
    EXPECT_EQ(details.count(), 1);
}

TEST_F(TargetsTableTest, WithoutAVesselDictionaryTheDetailPageOpensEmpty)
{
    m_sdk->setDictionaries(std::make_shared<sim::SimDictionaries>(nullptr, nullptr));
    vessel(273000001, "ALPHA");
    m_table->refresh();
    QSignalSpy details(m_table.get(), &TargetsTableModel::targetDetailedInfoChanged);
    m_table->openTargetDetailedInfoPageByIndex(0);
    EXPECT_EQ(m_table->mode(), 1);
    ASSERT_EQ(details.count(), 1);
    EXPECT_TRUE(details[0][0].toStringList().isEmpty());
    EXPECT_TRUE(m_log->contains(4, "Vessel dictionary is nullptr"));
}

TEST_F(TargetsTableTest, AfterShutdownTheTableStaysEmpty)
{
    vessel(273000001, "ALPHA");
    m_table->refresh();
    EXPECT_EQ(m_table->rowCount(), 1);
    m_table->shutdown();
    EXPECT_EQ(m_table->rowCount(), 0);
    EXPECT_TRUE(m_table->refresh());
    EXPECT_EQ(m_table->rowCount(), 0);

    // The selection cleared while the module unloads comes after the chart engine has gone.
    app()->setSdkManager({});
    EXPECT_TRUE(m_table->refresh());
    EXPECT_EQ(m_table->rowCount(), 0);
    EXPECT_FALSE(m_log->contains(4, "sdk is nullptr"));
}

TEST_F(TargetsTableTest, WithoutTheChartEngineARefreshKeepsTheRowsAndSaysSo)
{
    vessel(273000001, "ALPHA");
    m_table->refresh();
    app()->setSdkManager({});
    EXPECT_TRUE(m_table->refresh());
    EXPECT_EQ(m_table->rowCount(), 1);
    EXPECT_TRUE(m_log->contains(4, "sdk is nullptr"));
}

} // namespace
} // namespace vesseltest
