// The NAVTEX table as the widget shows it: the three filter texts and the row order.

#include "FakeNavtex.h"
#include "TestSupport.h"
#include "alerts/NavtexModel.h"
#include "alerts/NavtexSortFilterProxyModel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>

using velmora::ecs::gui::NavtexModel;
using velmora::ecs::gui::NavtexSortFilterProxyModel;

namespace {

// Opens the comparison to the test.
struct ComparingProxy : NavtexSortFilterProxyModel {
    using NavtexSortFilterProxyModel::lessThan;
};

// Fixture with eight stored messages and a model whose access callbacks give only the store; the
// proxy under test is the one the model owns.
class NavtexProxyTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // Indexes 1 to 8 with times 60 s apart in that order, so the newest message is the bare
        // code K at frequency 0, which has no number and is listed first.
        std::uint32_t index = 0;
        for (auto const& [code, frequency] : std::vector<std::pair<char const*, int>>{
                 {"KA01", 2}, {"KB02", 1}, {"LI03", 3}, {"LM04", 2}, {"LU05", 2}, {"LL06", 2}, {"LZ07", 2}, {"K", 0}}) {
            ++index;
            m_store->add(index, code, frequency, 1797057000 + 60 * index);
        }
        // The editor callback is left empty because these tests never transfer anything into an
        // object.
        m_model = std::make_unique<NavtexModel>(nullptr, NavtexModel::Access{[this] { return m_store; }, {}});
        m_proxy = qobject_cast<NavtexSortFilterProxyModel*>(m_model->getSortFilterProxyModel());
        m_tester = std::make_unique<QAbstractItemModelTester>(m_proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
        // The rows are loaded after the tester is attached, so the tester also checks the first
        // reset.
        ASSERT_TRUE(m_model->refreshHeaders());
    }
    void TearDown() override
    {
        m_tester.reset();
        m_model.reset();
        testsupport::Test::TearDown();
    }
    // Numbers of the shown rows from top to bottom; the K row gives an empty string.
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (int row = 0; row < m_proxy->rowCount(); ++row)
            numbers << m_proxy->index(row, 0).data(NavtexModel::NumberRole).toString();
        return numbers;
    }

    std::shared_ptr<FakeNavtex> m_store = std::make_shared<FakeNavtex>();
    std::unique_ptr<NavtexModel> m_model;
    NavtexSortFilterProxyModel* m_proxy = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(NavtexProxyTest, FiltersShowTheRowsWhoseTextsContainTheirs)
{
    // All or an empty text sets no limit on a column; any other text keeps the rows whose text for
    // that column contains it. No K message is sent on 4209.5 kHz, so that case shows nothing.
    struct Case {
        char const* transmitter;
        char const* frequency;
        char const* subject;
        QStringList numbers; // newest first
    } const cases[] = {
        {"All", "518 kHz", "", {"07", "06", "05", "04", "01"}},
        {"All", "All", "All", {"", "07", "06", "05", "04", "03", "02", "01"}},
        {"", "", "", {"", "07", "06", "05", "04", "03", "02", "01"}},
        {"L", "518 kHz", "All", {"07", "06", "05", "04"}},
        {"All", "All", "Not used", {"05", "04", "03"}},
        {"All", "All", "Navigational warnings", {"01"}},
        {"All", "490 kHz", "Meteorological warnings", {"02"}},
        {"K", "4209.5 kHz", "All", {}},
        {"All", "Not over air", "All", {""}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.transmitter) + "/" + c.frequency + "/" + c.subject);
        // Each case sets all three texts, replacing every value the previous case left.
        m_proxy->setTransmitter(c.transmitter);
        m_proxy->setFrequency(c.frequency);
        m_proxy->setSubject(c.subject);
        EXPECT_EQ(shownNumbers(), c.numbers);
    }
}

TEST_F(NavtexProxyTest, SortColumnSortsByTheNamedRole)
{
    // sortColumn looks the role up by the name roleNames gives it and sorts the proxy by that
    // role.
    m_model->sortColumn(2, "TransmitterRole", Qt::AscendingOrder);
    EXPECT_EQ(m_proxy->sortRole(), int(NavtexModel::TransmitterRole));
    QStringList shown;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        shown << m_proxy->index(row, 0).data(NavtexModel::TransmitterRole).toString();
    // KA01, KB02 and the bare K sort before the five L messages.
    EXPECT_EQ(shown, (QStringList{"K", "K", "K", "L", "L", "L", "L", "L"}));

    m_model->sortColumn(4, "NumberRole", Qt::DescendingOrder);
    QStringList numbers = shownNumbers();
    numbers.removeAll(QString()); // the row without a number stays where it was
    EXPECT_EQ(numbers, (QStringList{"07", "06", "05", "04", "03", "02", "01"}));

    // An unknown name leaves sort role 0, which is Qt::DisplayRole.
    m_model->sortColumn(1, "NoSuchRole", Qt::AscendingOrder);
    EXPECT_EQ(m_proxy->sortRole(), 0);
}

TEST_F(NavtexProxyTest, RowsCompareByTheirSortRole)
{
    // A separate proxy over the same model, so lessThan is called directly without the model's own
    // proxy taking part.
    ComparingProxy proxy;
    proxy.setSourceModel(m_model.get());
    // Source rows follow index order: row 0 is KA01, the oldest, and row 7 is the bare K.
    auto const row = [this](int r) { return m_model->index(r, 0); };
    struct Case {
        int role;
        int left;
        int right;
        bool less;
    } const cases[] = {
        {NavtexModel::DateTimeRole, 0, 1, true},
        {NavtexModel::DateTimeRole, 1, 0, false},
        {NavtexModel::TransmitterRole, 0, 2, true},
        {NavtexModel::FrequencyRole, 1, 0, true}, // "490 kHz" before "518 kHz"
        {NavtexModel::NumberRole, 2, 3, true},
        // The last row's code has no subject: its value is null, neither less nor greater.
        {NavtexModel::SubjectRole, 7, 0, false},
        {NavtexModel::SubjectRole, 0, 7, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.left << " " << c.right);
        proxy.setSortRole(c.role);
        EXPECT_EQ(proxy.lessThan(row(c.left), row(c.right)), c.less);
    }
    // headers[0] is KA01, the first message added. After the refresh, row 0 is invalid and row 1
    // is read.
    m_store->headers[0].valid = false;
    m_store->headers[1].unread = false;
    ASSERT_TRUE(m_model->refreshHeaders());
    // Status puts invalid before valid, and two equal statuses compare neither way; Unread puts a
    // read message before an unread one.
    proxy.setSortRole(NavtexModel::StatusRole);
    EXPECT_TRUE(proxy.lessThan(row(0), row(1)));
    EXPECT_FALSE(proxy.lessThan(row(1), row(0)));
    EXPECT_FALSE(proxy.lessThan(row(1), row(2)));
    proxy.setSortRole(NavtexModel::UnreadRole);
    EXPECT_TRUE(proxy.lessThan(row(1), row(0)));
    EXPECT_FALSE(proxy.lessThan(row(0), row(1)));
}

} // namespace
