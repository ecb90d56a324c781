// The NAVTEX message table: rows and roles, loading, deleting, the reception filters and the
// transfer of a message into the user object being edited.

#include "CapturingLogger.h"
#include "FakeNavtex.h"
#include "UserChartTemplates.h"
#include "alerts/NavtexModel.h"
#include "alerts/QmlNavtexMessage.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesAttributesModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/App.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <ctime>

using velmora::ecs::gui::ManualUpdates;
using velmora::ecs::gui::ManualUpdatesAttributesModel;
using velmora::ecs::gui::ManualUpdatesObjectEditorModel;
using velmora::ecs::gui::NavtexModel;
using velmora::ecs::gui::QmlNavtexMessage;

namespace {

// Every message in these tests is stamped at this instant or at a few seconds, minutes or hours
// from it, so times can be compared with no clock involved.
constexpr std::int64_t k0630Utc = 1797057000; // 2026-12-12 06:30 UTC

// Fixture around one NavtexModel built over a FakeNavtex store and a ManualUpdates editor. The two
// access callbacks read m_withStore and m_withEditor each time they run, so a test can take the
// store or the editor away after the model exists.
class NavtexModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // The model reaches the chart engine through the App singleton, so the simulated engine is
        // installed here and cleared in TearDown, leaving no later test with this fixture's
        // engine.
        velmora::ecs::App::GetInstance()->setSdkManager(m_engine);
        m_model = std::make_unique<NavtexModel>(
            nullptr, NavtexModel::Access{[this] { return m_withStore ? m_store : nullptr; },
                                         [this] { return m_withEditor ? &m_manualUpdates : nullptr; }});
        // Both the source model and its sort/filter proxy are watched by QAbstractItemModelTester,
        // which checks each insertion, removal and reset against Qt's model rules; Warning mode
        // reports a breach as a Qt warning instead of aborting.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        m_proxyTester = std::make_unique<QAbstractItemModelTester>(
            proxy(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    void TearDown() override
    {
        // The testers go first because they hold the model and proxy they watch; the engine is
        // detached only once the model is gone.
        m_proxyTester.reset();
        m_tester.reset();
        m_model.reset();
        velmora::ecs::App::GetInstance()->setSdkManager({});
        CapturedLogTest::TearDown();
    }

    // Null if the model's proxy is not a QSortFilterProxyModel; every caller of shown() relies on
    // it being one.
    QSortFilterProxyModel* proxy() const { return qobject_cast<QSortFilterProxyModel*>(m_model->getSortFilterProxyModel()); }
    // Reads the unsorted source row, in the order the store listed the headers.
    QVariant sourceValue(int row, int role) const { return m_model->index(row, 0).data(role); }
    // Reads the row as the view shows it, after the proxy's filters and its newest-first order.
    QVariant shown(int row, int role) const { return proxy()->index(row, 0).data(role); }
    ManualUpdatesObjectEditorModel* editor() { return m_manualUpdates.getManualUpdatesObjectEditorModel(); }
    // True when the captured log holds an error entry containing the text.
    bool logged(std::string const& text) const { return m_log->contains(velmora::logger::ERROR, text); }
    // Null until loadMessage has been called for a row the table holds.
    QmlNavtexMessage* current() const { return qobject_cast<QmlNavtexMessage*>(m_model->getReadMessage()); }
    // A user object of that geometry kind whose class offers the information attribute or not.
    void editObject(int geometryType, bool withInformation)
    {
        // The class always carries OBJNAM and gets Information only on request, so without it the
        // editor offers just OBJNAM.
        QStringList attributes{"OBJNAM"};
        if (withInformation)
            attributes.append("Information");
        testsupport::offerUserChartClass(*m_engine, {geometryType}, attributes);
        // Starting a new object from the template discards what an earlier transfer wrote, which
        // is how a test repeats a transfer on a fresh object.
        editor()->loadObjectTemplate(testsupport::kUserChartTheme, testsupport::kUserChartClass);
    }
    // Loads the only message of the table.
    void loadOne(std::string body)
    {
        // Index 5, frequency code 2 (518 kHz) and the fixed time; callers vary only the body.
        m_store->add(5, "KA01", 2, k0630Utc, std::move(body));
        // A failed ASSERT inside a void helper returns only from the helper, so the calling test
        // goes on and its later checks fail on the missing message.
        ASSERT_TRUE(m_model->refreshHeaders());
        ASSERT_TRUE(m_model->loadMessage(0));
    }
    ::testing::AssertionResult searchEnds()
    {
        // Waits until the worker's search has reported its end; the AssertionResult lets the
        // caller's ASSERT_TRUE stop the test if the wait gives up.
        return testsupport::waitFor([this] { return !m_model->parsingActive(); }, "the position search to end");
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<FakeNavtex> m_store = std::make_shared<FakeNavtex>();
    // Clearing either flag makes the model's next call see no store or no editor.
    bool m_withStore = true;
    bool m_withEditor = true;
    // Owns the object editor that the model writes information and positions into.
    ManualUpdates m_manualUpdates;
    std::unique_ptr<NavtexModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<QAbstractItemModelTester> m_proxyTester;
};

TEST_F(NavtexModelTest, RowsShowSubjectNumberAndFrequencyOfTheirCode)
{
    struct Case {
        char const* code;
        int frequency;
        char const* subject;
        char const* number;
        char const* frequencyText;
    } const cases[] = {
        {"KZ00", 2, "No message", "00", "518 kHz"},
        {"KN01", 1, "Not used", "01", "490 kHz"},
        {"KU01", 3, "Not used", "01", "4209.5 kHz"},
        {"KW01", 0, "", "01", "Not over air"},
        {"KA01", 2, "Navigational warnings", "01", "518 kHz"},
        {"KL12", 2, "Other navigational warnings", "12", "518 kHz"},
        {"K", 2, "", "", "518 kHz"},
        {"K701", 7, "", "01", ""},
    };
    // Indexes start at 1 and times rise by one second per case, so source row r holds case r and
    // its IndexRole is r + 1.
    std::uint32_t index = 1;
    for (Case const& c : cases) {
        m_store->add(index, c.code, c.frequency, k0630Utc + index);
        ++index;
    }
    ASSERT_TRUE(m_model->refreshHeaders());
    ASSERT_EQ(m_model->rowCount(), int(std::size(cases)));
    EXPECT_EQ(m_model->columnCount(), 7);
    // The subject text comes from the code's second letter and the number from its last two
    // characters. A letter or frequency code the tables lack gives an empty text, as K701 at
    // frequency 7 shows, and the bare code K has neither subject nor number.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        Case const& c = cases[row];
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sourceValue(row, NavtexModel::IndexRole).toUInt(), unsigned(row + 1));
        EXPECT_EQ(sourceValue(row, NavtexModel::TransmitterRole).value<QChar>(), QChar('K'));
        EXPECT_EQ(sourceValue(row, NavtexModel::SubjectRole).toString(), QString::fromUtf8(c.subject));
        EXPECT_EQ(sourceValue(row, NavtexModel::NumberRole).toString(), QString::fromUtf8(c.number));
        EXPECT_EQ(sourceValue(row, NavtexModel::FrequencyRole).toString(), QString::fromUtf8(c.frequencyText));
        // A newly listed message counts as valid and unread.
        EXPECT_TRUE(sourceValue(row, NavtexModel::StatusRole).toBool());
        EXPECT_TRUE(sourceValue(row, NavtexModel::UnreadRole).toBool());
        // Every column of a row gives the same values.
        EXPECT_EQ(m_model->index(row, 6).data(NavtexModel::SubjectRole), sourceValue(row, NavtexModel::SubjectRole));
    }
}

TEST_F(NavtexModelTest, RoleNamesSubjectsAndFrequenciesAreTheTablesTexts)
{
    QHash<int, QByteArray> const roles = m_model->roleNames();
    // The role enum's numbers are tied to their QML names here, so inserting a role before these
    // shifts them and fails the check.
    EXPECT_EQ(roles.value(257), "IndexRole");
    EXPECT_EQ(roles.value(262), "DateTimeRole");
    EXPECT_EQ(roles.value(264), "UnreadRole");
    // The list position equals the frequency code used by the store, 0 to 3, which matches the row
    // texts checked in the previous test.
    EXPECT_EQ(m_model->frequencies(), (QStringList{"Not over air", "490 kHz", "518 kHz", "4209.5 kHz"}));
    QStringList const subjects = m_model->subjects();
    // Twelve subject texts, looked up by position; besides the first, the ninth and the last are
    // checked.
    ASSERT_EQ(subjects.size(), 12);
    EXPECT_EQ(subjects.first(), "Navigational warnings");
    EXPECT_EQ(subjects.at(8), "Not used");
    EXPECT_EQ(subjects.last(), "Other navigational warnings");
}

TEST_F(NavtexModelTest, TheMessageTimeIsShownInUtcWhateverTheLocalZone)
{
    // The previous TZ is saved and put back with tzset after the read, so the zone change does not
    // carry into other tests.
    QByteArray const zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    m_store->add(1, "KA01", 2, k0630Utc);
    ASSERT_TRUE(m_model->refreshHeaders());
    // The value is read while the Tokyo zone is active. A local-time conversion would move the
    // hour by nine, so an unchanged 06:30 shows that the model keeps UTC.
    QDateTime const time = sourceValue(0, NavtexModel::DateTimeRole).toDateTime();
    qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(time.timeSpec(), Qt::UTC);
    EXPECT_EQ(time.toString("hh:mm dd/MM/yyyy"), "06:30 12/12/2026");
}

TEST_F(NavtexModelTest, TheNewestMessageComesFirst)
{
    // Index order differs from time order: message 2 is an hour newer and message 3 an hour older
    // than message 1. The shown order 02, 01, 03 can only come from sorting by time.
    m_store->add(1, "KA01", 2, k0630Utc);
    m_store->add(2, "KA02", 2, k0630Utc + 3600);
    m_store->add(3, "KA03", 2, k0630Utc - 3600);
    ASSERT_TRUE(m_model->refreshHeaders());
    EXPECT_EQ(shown(0, NavtexModel::NumberRole).toString(), "02");
    EXPECT_EQ(shown(1, NavtexModel::NumberRole).toString(), "01");
    EXPECT_EQ(shown(2, NavtexModel::NumberRole).toString(), "03");
}

TEST_F(NavtexModelTest, WithoutTheNavtexModuleTheTableStaysEmpty)
{
    m_withStore = false;
    // With no store every store-backed call refuses: refreshHeaders returns false and logs,
    // filters read empty, the setter, load and remove return false, deleteAll does nothing and no
    // current message is made.
    EXPECT_FALSE(m_model->refreshHeaders());
    EXPECT_TRUE(logged("navtex is nullptr"));
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_TRUE(m_model->getFilters(2).isEmpty());
    EXPECT_FALSE(m_model->setFilters(2, "A", "A"));
    EXPECT_FALSE(m_model->loadMessage(0));
    EXPECT_FALSE(m_model->removeMessage(0));
    m_model->deleteAll();
    EXPECT_EQ(m_model->getReadMessage(), nullptr);
}

TEST_F(NavtexModelTest, HeadersTheStoreCannotGiveAreLogged)
{
    m_store->failHeaders = true;
    // A store that cannot list its headers still lets refreshHeaders return true; the failure
    // shows only in the log and in an empty table. False is returned only when the store itself is
    // absent.
    EXPECT_TRUE(m_model->refreshHeaders());
    EXPECT_TRUE(logged("failed to get navtex message headers"));
    EXPECT_EQ(m_model->rowCount(), 0);
}

TEST_F(NavtexModelTest, AMessageTheStoreCannotGiveLeavesAnEmptyCurrentMessage)
{
    m_store->add(4, "KA01", 2, k0630Utc, "TEXT");
    // The header is listed but getMessage fails for index 4, so the row exists while its body
    // cannot be read.
    m_store->missing.insert(4);
    ASSERT_TRUE(m_model->refreshHeaders());
    QSignalSpy loaded(m_model.get(), &NavtexModel::messageLoaded);
    EXPECT_FALSE(m_model->loadMessage(0));
    EXPECT_TRUE(logged("failed to get navtex message"));
    EXPECT_EQ(loaded.count(), 0);
    // Unlike a refused row, a failed read still leaves a current message object with empty code
    // and body; no messageLoaded is emitted and nothing is marked read.
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->messageBody(), "");
    EXPECT_EQ(current()->messageCode(), "");
    EXPECT_TRUE(m_store->markedRead.empty());
}

TEST_F(NavtexModelTest, ALoadedMessageKeepsItsUnreadMarkUntilTheNextRefresh)
{
    m_store->add(4, "KB07", 3, k0630Utc, "GALE WARNING");
    ASSERT_TRUE(m_model->refreshHeaders());
    QSignalSpy loaded(m_model.get(), &NavtexModel::messageLoaded);
    ASSERT_TRUE(m_model->loadMessage(0));
    EXPECT_EQ(loaded.count(), 1);
    // Loading marks the message read in the store at once, and the current message carries the
    // code, frequency code and body.
    EXPECT_EQ(m_store->markedRead, std::vector<std::uint32_t>{4});
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->messageBody(), "GALE WARNING");
    EXPECT_EQ(current()->messageCode(), "KB07");
    EXPECT_EQ(current()->messageFrequency(), 3);
    // messageDateTime is a text in the hh:mm dd.MM.yyyy form.
    EXPECT_EQ(current()->messageDateTime(), "06:30 12.12.2026");
    // The row's UnreadRole comes from the cached headers, so it changes only after refreshHeaders
    // reads them again.
    EXPECT_TRUE(shown(0, NavtexModel::UnreadRole).toBool());
    ASSERT_TRUE(m_model->refreshHeaders());
    EXPECT_FALSE(shown(0, NavtexModel::UnreadRole).toBool());
}

TEST_F(NavtexModelTest, AFailedReadMarkIsLoggedAndTheMessageStillLoads)
{
    m_store->add(4, "KA01", 2, k0630Utc, "TEXT");
    m_store->failMark = true;
    ASSERT_TRUE(m_model->refreshHeaders());
    QSignalSpy loaded(m_model.get(), &NavtexModel::messageLoaded);
    // A failed read mark is logged but does not fail the load: loadMessage returns true and
    // messageLoaded fires.
    EXPECT_TRUE(m_model->loadMessage(0));
    EXPECT_TRUE(logged("failed to mark message as read"));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(current()->messageBody(), "TEXT");
}

TEST_F(NavtexModelTest, TheFilterOfAFrequencyIsPassedAsBytesInOrder)
{
    // Each character of the two strings becomes one byte in the store's lists, in the given order,
    // and getFilters joins them back into two strings.
    EXPECT_TRUE(m_model->setFilters(2, "AB", "ADL"));
    velmora::NavtexFilter const& stored = m_store->filters.at(2);
    EXPECT_EQ(stored.transmitters, (std::list<char>{'A', 'B'}));
    EXPECT_EQ(stored.subjects, (std::list<char>{'A', 'D', 'L'}));
    EXPECT_EQ(m_model->getFilters(2), (QStringList{"AB", "ADL"}));

    EXPECT_TRUE(m_model->setFilters(1, QString::fromUtf8("Äβ"), ""));
    // Ä becomes its single Latin-1 byte, and β, which has no one-byte form, becomes zero.
    EXPECT_EQ(m_store->filters.at(1).transmitters, (std::list<char>{char(0xC4), char(0)}));
    EXPECT_TRUE(m_store->filters.at(1).subjects.empty());

    // No filter was set for frequency 3 in the fake; the failed lookup gives an empty list and an
    // error log entry.
    EXPECT_TRUE(m_model->getFilters(3).isEmpty());
    EXPECT_TRUE(logged("failed to get filter"));
}

TEST_F(NavtexModelTest, RemovingAShownRowDeletesItsMessage)
{
    m_store->add(1, "KA01", 2, k0630Utc);
    m_store->add(2, "KA02", 2, k0630Utc + 60);
    ASSERT_TRUE(m_model->refreshHeaders());
    // removeMessage maps the shown row through the proxy to a store index, so index 2 is deleted
    // rather than index 1, the first one added.
    EXPECT_TRUE(m_model->removeMessage(0)); // the newest, shown first
    EXPECT_EQ(m_store->deleted, std::vector<std::uint32_t>{2});
    EXPECT_EQ(m_model->rowCount(), 1);
    // The store now refuses to delete the remaining message, so removeMessage returns false and
    // logs.
    m_store->undeletable.insert(1);
    EXPECT_FALSE(m_model->removeMessage(0));
    EXPECT_TRUE(logged("failed to delete message"));
}

// A row the table does not show names no message: neither the first stored one nor any other is
// deleted or loaded.
TEST_F(NavtexModelTest, ARowOutsideTheTableIsRefused)
{
    // Storing a message with index 0 means a refused row taken as zero would reach a real message.
    m_store->add(0, "KA01", 2, k0630Utc);
    m_store->add(1, "KA02", 2, k0630Utc + 60);
    ASSERT_TRUE(m_model->refreshHeaders());
    // Minus one, one past the last of the two rows, and a far value. restartCapture clears the log
    // so that each row's error is checked on its own.
    for (int row : {-1, 2, 1000}) {
        SCOPED_TRACE(row);
        restartCapture();
        EXPECT_FALSE(m_model->removeMessage(row));
        EXPECT_TRUE(logged("no NAVTEX message at row " + std::to_string(row)));
        EXPECT_FALSE(m_model->loadMessage(row));
        // A refused load makes no current message, unlike a failed store read.
        EXPECT_EQ(current(), nullptr);
    }
    EXPECT_TRUE(m_store->deleted.empty());
    EXPECT_EQ(m_model->rowCount(), 2);
}

TEST_F(NavtexModelTest, DeleteAllDeletesEveryListedMessageWhateverTheFilterShows)
{
    m_store->add(1, "KA01", 2, k0630Utc);
    m_store->add(2, "LB01", 1, k0630Utc);
    m_store->add(3, "KA02", 2, k0630Utc);
    m_store->undeletable.insert(2);
    ASSERT_TRUE(m_model->refreshHeaders());
    // setFrequency is called by name through the meta-object, as QML would call it, and hides the
    // 490 kHz message LB01.
    QMetaObject::invokeMethod(proxy(), "setFrequency", Q_ARG(QString, "518 kHz"));
    ASSERT_EQ(proxy()->rowCount(), 2);
    m_model->deleteAll();
    // deleteAll works on every listed message, not on the proxy's rows. It tries all three in
    // index order, the hidden one and the one the store refuses included, and goes on after the
    // refusal.
    EXPECT_EQ(m_store->deleted, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(logged("failed to delete message 2"));
    // Only the refused message stays in the table.
    EXPECT_EQ(m_model->rowCount(), 1);
}

TEST_F(NavtexModelTest, InformationGoesIntoTheObjectsInformationAttribute)
{
    loadOne("WRECK REPORTED");
    editObject(ManualUpdatesObjectEditorModel::Point, true);
    ManualUpdatesAttributesModel* attributes = editor()->objectAttributesModel();
    // With no edited text, the loaded body goes into Information, the only attribute then set.
    EXPECT_TRUE(m_model->infoToUO());
    ASSERT_EQ(attributes->rowCount(), 1);
    EXPECT_EQ(attributes->index(0).data(ManualUpdatesAttributesModel::AttrNameRole).toString(), "Information");
    EXPECT_EQ(attributes->index(0).data(ManualUpdatesAttributesModel::DataRole).toList().value(0).toString(), "WRECK REPORTED");

    // A fresh object from the same template; the attributes model fetched before is read again
    // afterwards.
    editObject(ManualUpdatesObjectEditorModel::Point, true);
    // Once set, the edited text replaces the body as the text transferred.
    m_model->setEditedText("WRECK REPORTED, KEEP CLEAR");
    EXPECT_TRUE(m_model->infoToUO());
    EXPECT_EQ(attributes->index(0).data(ManualUpdatesAttributesModel::DataRole).toList().value(0).toString(), "WRECK REPORTED, KEEP CLEAR");
}

TEST_F(NavtexModelTest, AnObjectWithoutInformationAttributeIsLeftAsItIs)
{
    loadOne("WRECK REPORTED");
    editObject(ManualUpdatesObjectEditorModel::Point, false);
    QSignalSpy info(m_model.get(), &NavtexModel::showInfo);
    // The transfer returns false and emits showInfo with the reason, and the attribute is not
    // added to the object.
    EXPECT_FALSE(m_model->infoToUO());
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "The user object has no information attribute");
    EXPECT_EQ(editor()->objectAttributesModel()->rowCount(), 0);
    EXPECT_EQ(editor()->objectAttributesModel()->availableAttributes(), QStringList{"OBJNAM"});
}

TEST_F(NavtexModelTest, InformationNeedsALoadedMessageAndAnEditor)
{
    editObject(ManualUpdatesObjectEditorModel::Point, true);
    QSignalSpy info(m_model.get(), &NavtexModel::showInfo);
    // No message has been loaded, so the transfer fails even after edited text is set, and nothing
    // is written.
    EXPECT_FALSE(m_model->infoToUO());
    m_model->setEditedText("TEXT WITHOUT A MESSAGE");
    EXPECT_FALSE(m_model->infoToUO());
    EXPECT_EQ(editor()->objectAttributesModel()->rowCount(), 0);
    // With a message but no editor the transfer also fails; none of these cases emits showInfo.
    m_withEditor = false;
    loadOne("TEXT");
    EXPECT_FALSE(m_model->infoToUO());
    EXPECT_EQ(info.count(), 0);
}

TEST_F(NavtexModelTest, FoundPositionsGoIntoTheObjectsGeometry)
{
    struct Case {
        int geometryType;
        std::size_t points;
    } const cases[] = {
        {ManualUpdatesObjectEditorModel::Area, 2},
        {ManualUpdatesObjectEditorModel::Line, 2},
        {ManualUpdatesObjectEditorModel::Point, 1},
        {ManualUpdatesObjectEditorModel::NoGeometry, 0},
    };
    // Two positions: 60-04.5N is 60 + 4.5/60 = 60.075 degrees, and 004-58.0E is 4 + 58/60 ≈
    // 4.96667 degrees.
    loadOne("CABLE BETWEEN 60-04.5N 004-48.0E AND 60-07.0N 004-58.0E.");
    // Area and line objects take every position found, a point takes only the first and an object
    // without geometry takes none.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.geometryType);
        editObject(c.geometryType, false);
        // parsingActiveChanged fires once when the search starts and once when it ends, which
        // gives the count of 2.
        QSignalSpy active(m_model.get(), &NavtexModel::parsingActiveChanged);
        ASSERT_TRUE(m_model->parseCoordsToUO());
        // parseCoordsToUO returns while the search is still running on a worker thread; the
        // geometry is written only once it ends.
        EXPECT_TRUE(m_model->parsingActive());
        ASSERT_TRUE(searchEnds());
        EXPECT_EQ(active.count(), 2);
        std::vector<QGeoCoordinate> const points = editor()->geometryPoints();
        ASSERT_EQ(points.size(), c.points);
        if (c.points > 0) {
            EXPECT_NEAR(points[0].latitude(), 60.075, 1e-9);
        }
        if (c.points > 1) {
            EXPECT_NEAR(points[1].longitude(), 4.96666667, 1e-6);
        }
    }
    // The current message keeps both positions found, whatever geometry took them.
    EXPECT_EQ(current()->parsedCoordinates().size(), 2);
    // The fake records the name of the thread that ran its parse, which shows that the search left
    // the calling thread.
    EXPECT_EQ(m_store->threadOfLastParse(), "NavtexM parse msg");
}

TEST_F(NavtexModelTest, TheEditedTextIsSearchedInsteadOfTheBody)
{
    loadOne("NO POSITION HERE");
    editObject(ManualUpdatesObjectEditorModel::Line, false);
    m_model->setEditedText("MOVED TO 60-05.0N 004-45.0E");
    ASSERT_TRUE(m_model->parseCoordsToUO());
    ASSERT_TRUE(searchEnds());
    // The fake records the text it was given, so this shows the edited text was searched in place
    // of the body.
    EXPECT_EQ(m_store->textOfLastParse(), "MOVED TO 60-05.0N 004-45.0E");
    // A single position found gives a single point, even for a line.
    EXPECT_EQ(editor()->geometryPoints().size(), 1u);
}

TEST_F(NavtexModelTest, ASecondSearchIsRefusedWhileOneRuns)
{
    loadOne("WRECK 60-03.6N 004-52.2E");
    editObject(ManualUpdatesObjectEditorModel::Line, false);
    // hold makes the fake's parse block until release, which keeps the first search running.
    m_store->hold();
    ASSERT_TRUE(m_model->parseCoordsToUO());
    // A second call during a search returns false and starts nothing; after the release the line
    // has one point, not two.
    EXPECT_FALSE(m_model->parseCoordsToUO());
    EXPECT_TRUE(m_model->parsingActive());
    m_store->release();
    ASSERT_TRUE(searchEnds());
    EXPECT_EQ(editor()->geometryPoints().size(), 1u);
}

TEST_F(NavtexModelTest, ATextWithoutPositionsSaysSo)
{
    loadOne("GALE WARNING");
    editObject(ManualUpdatesObjectEditorModel::Line, false);
    QSignalSpy info(m_model.get(), &NavtexModel::showInfo);
    ASSERT_TRUE(m_model->parseCoordsToUO());
    ASSERT_TRUE(searchEnds());
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "There are no recognized coordinates");
    EXPECT_TRUE(editor()->geometryPoints().empty());
}

TEST_F(NavtexModelTest, AFailedSearchStillEndsSoTheButtonWorksAgain)
{
    loadOne("WRECK 60-03.6N 004-52.2E");
    editObject(ManualUpdatesObjectEditorModel::Line, false);
    QSignalSpy info(m_model.get(), &NavtexModel::showInfo);
    m_store->failParse = true;
    ASSERT_TRUE(m_model->parseCoordsToUO());
    ASSERT_TRUE(searchEnds());
    // A parse failure is logged and writes no geometry, yet it still ends the search.
    EXPECT_TRUE(logged("failed to parse navtex message"));
    EXPECT_TRUE(editor()->geometryPoints().empty());

    m_withStore = false;
    // Without a store the call still returns true: the store is looked up when the search runs and
    // its absence is logged there. Neither failure emits showInfo.
    ASSERT_TRUE(m_model->parseCoordsToUO());
    ASSERT_TRUE(searchEnds());
    EXPECT_TRUE(logged("navtex is nullptr"));
    EXPECT_EQ(info.count(), 0);

    m_withStore = true;
    m_store->failParse = false;
    // After both failures parsingActive is false again, so a new search starts and succeeds.
    ASSERT_TRUE(m_model->parseCoordsToUO());
    ASSERT_TRUE(searchEnds());
    EXPECT_EQ(editor()->geometryPoints().size(), 1u);
}

TEST_F(NavtexModelTest, NoSearchWithoutAMessage)
{
    // Without a loaded message no search starts and parsingActive never becomes true.
    EXPECT_FALSE(m_model->parseCoordsToUO());
    EXPECT_FALSE(m_model->parsingActive());
}

TEST_F(NavtexModelTest, AModelGoingAwayDuringASearchWaitsForItsWorker)
{
    loadOne("WRECK 60-03.6N 004-52.2E");
    editObject(ManualUpdatesObjectEditorModel::Line, false);
    m_store->hold();
    ASSERT_TRUE(m_model->parseCoordsToUO());
    // The fake holds the search, and a second thread releases it 50 ms later while the main thread
    // is destroying the model.
    std::thread releaser([store = m_store] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        store->release();
    });
    m_proxyTester.reset();
    m_tester.reset();
    // Destroying the model waits for its worker, which can only finish after the release, so this
    // reset blocks until then.
    m_model.reset();
    releaser.join();
    // Runs queued events, so a result the worker posted would reach the editor now if anything
    // still delivered it.
    QCoreApplication::processEvents();
    // The search's result went with its model.
    EXPECT_TRUE(editor()->geometryPoints().empty());
}

} // namespace
