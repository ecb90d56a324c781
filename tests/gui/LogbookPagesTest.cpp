// The chart cells, settings history and raw sentences pages of the logbook window over their
// real models and the stand-in store: columns, the column choice, the sentence panel, date bands
// and the page control.

#include "HarnessTest.h"
#include "LogbookPages.h"
#include "QuickItems.h"

#include "SimLogBook.h"
#include "settings/TooltipController.h"
#include "logbook/ENCModel.h"
#include "logbook/LogbookModel.h"
#include "logbook/LogbookSettingsModel.h"
#include "logbook/SentencesModel.h"
#include "settings/CommonData.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace logbookPagesTest {

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::LogbookSettingsModel;
using velmora::ecs::gui::SentencesModel;
using velmora::ecs::settings::CommonData;

using logbookpages::kDay;

// Fixture over a plain harness. It installs the store in App and publishes the facade, chart cells
// and settings history models; the sentences model is made for each sentences page instead.
class LogbookPagesTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // TearDown puts an empty store back, so records never leak between tests.
        App::GetInstance()->setLogBook(m_store);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("LogbookModel", &m_facade);
        context->setContextProperty("LogbookENCModel", &m_enc);
        context->setContextProperty("LogbookSettingsModel", &m_settings);
    }
    void TearDown() override
    {
        // A table makes its rows a few at a time between frames; a table deleted while a row is half
        // made warns from its own code that the row has nothing to show. The page is deleted once
        // the rows are made, as an officer's next step would find them.
        if (QQmlIncubationController* rows = harness.engine()->incubationController()) {
            // waitFor gives false on timeout. The EXPECT records that, and teardown goes on with
            // the deletes.
            EXPECT_TRUE(waitFor([rows] { return rows->incubatingObjectCount() == 0; }, "the rows made"));
        }
        // m_page may be null, a single page or the whole window; deleting null does nothing.
        delete m_page;
        // Tables that a page rebuilt wait for the event loop to delete them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App::GetInstance()->setLogBook({});
        HarnessTest::TearDown();
    }
    // The sentences page over a model made now, so that it reads the common data as it is.
    void openSentences()
    {
        // Assigning destroys any earlier model. The context is pointed at the new one before the
        // page that reads it is created.
        m_sentences = std::make_unique<SentencesModel>(&m_common);
        harness.engine()->rootContext()->setContextProperty("LogbookSentencesModel", m_sentences.get());
        openPage("Sentences.qml");
    }
    void openPage(QString const& file)
    {
        m_page = logbookpages::openPage(harness, file);
        ASSERT_NE(m_page, nullptr);
    }
    // An object of the page by name; items of repeaters and loaders are found in the item tree.
    QObject* child(char const* name) const
    {
        QObject* found = m_page->findChild<QObject*>(name);
        if (!found)
            found = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name);
        if (!found)
            ADD_FAILURE() << "no " << name;
        // A missing name adds one failure and returns m_missing, whose properties read as invalid.
        // Later calls then fail their checks instead of dereferencing null.
        return found ? found : &m_missing;
    }
    // The roles of the table's shown columns, in order.
    QStringList shownRoles(char const* table) const
    {
        QStringList roles;
        for (QObject* column : logbookpages::columns(child(table))) {
            // Only visible columns are kept, in declared order.
            if (column->property("visible").toBool())
                roles << column->property("role").toString();
        }
        return roles;
    }
    QStringList titles(char const* table) const
    {
        QStringList found;
        for (QObject* column : logbookpages::columns(child(table)))
            found << column->property("title").toString();
        return found;
    }
    // Static so that it can refresh a page found inside the window, not only m_page.
    static void refreshAt(QObject* page, std::int64_t days) { logbookpages::refresh(page, days); }
    void refreshPage(std::int64_t days) { refreshAt(m_page, days); }

    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    testsupport::TempDir m_dir;
    // Built on the temporary folder. It must precede m_sentences, which is made from its address.
    CommonData m_common{m_dir.path() + "/", nullptr};
    velmora::ecs::gui::LogbookModel m_facade;
    velmora::ecs::gui::ENCModel m_enc;
    velmora::ecs::gui::TooltipController m_tooltips;
    LogbookSettingsModel m_settings{&m_tooltips};
    std::unique_ptr<SentencesModel> m_sentences;
    QObject* m_page = nullptr;
    mutable QObject m_missing; // stands in for an object not found, so that a failure stays one
};


TEST_F(LogbookPagesTest, ChartCellsPageDeclaresItsColumns)
{
    openPage("ENC.qml");
    EXPECT_EQ(m_page->property("title").toString(), "ENC log");
    // The chart cells page has no column settings, no show-on-chart action and no page splitting.
    EXPECT_FALSE(m_page->property("isTableWithSettings").toBool());
    EXPECT_FALSE(m_page->property("canShowObjects").toBool());
    EXPECT_FALSE(m_page->property("tableIsSplitOnPages").toBool());
    EXPECT_EQ(titles("LogbookENCsTable"),
              (QStringList{"UTC", QString(QChar(0x03bb)), "LAT", "LON", "NAME", "ISSUE DATE", "Edition No",
                           "Update No", "Update date"}));
    EXPECT_EQ(shownRoles("LogbookENCsTable"),
              (QStringList{"timeRole", "timeZoneRole", "latRole", "lonRole", "nameRole", "mapReleaseDateRole",
                           "numberEditionRole", "numberReleaseRole", "dateReleaseRole"}));
    // Only the first two headers carry tooltips, given as the controller's enum values cast to
    // int.
    EXPECT_EQ(child("LogbookENCsTable")->property("headerTooltips").value<QVariantList>(),
              (QVariantList{int(velmora::ecs::gui::TooltipController::UTC),
                            int(velmora::ecs::gui::TooltipController::LAMBDA)}));
}

TEST_F(LogbookPagesTest, SentencesShowTheChosenColumnsAndKeepTheChoice)
{
    openSentences();
    EXPECT_EQ(m_page->property("title").toString(), "Sentences");
    EXPECT_TRUE(m_page->property("isTableWithSettings").toBool());
    // The sentence itself is shown from the start.
    EXPECT_EQ(shownRoles("LogbookSentencesTable"),
              (QStringList{"timeRole", "sensorNameRole", "datatypeRole", "contentRole"}));

    QMetaObject::invokeMethod(m_page, "showSettings");
    // showSettings exposes the check boxes. cbContent starts checked, matching the content column
    // shown from the start.
    QObject* content = child("cbContent");
    EXPECT_TRUE(content->property("checked").toBool());
    // Only clicked is emitted here, and the box ends unchecked. The page hides the column and
    // writes false under cbContent in the common data.
    QMetaObject::invokeMethod(content, "clicked");
    EXPECT_FALSE(content->property("checked").toBool());
    EXPECT_EQ(shownRoles("LogbookSentencesTable"), (QStringList{"timeRole", "sensorNameRole", "datatypeRole"}));
    EXPECT_FALSE(
        m_common.getCommonData(CommonData::LOGBOOK_RAWDATA_COLUMNS_VISIBLE).toMap().value("cbContent").toBool());
    QMetaObject::invokeMethod(m_page, "hideSettings");

    delete m_page;
    m_page = nullptr;
    // A stored map that names only cbContent hides the sensor name and data type columns as well.
    // Keys absent from the map count as hidden, while time stays shown.
    m_common.setCommonData(CommonData::LOGBOOK_RAWDATA_COLUMNS_VISIBLE, QVariantMap{{"cbContent", true}});
    openSentences();
    EXPECT_EQ(shownRoles("LogbookSentencesTable"), (QStringList{"timeRole", "contentRole"}));
}

TEST_F(LogbookPagesTest, DoubleClickShowsTheWholeSentenceUnderItsDateBand)
{
    LogRecordRawSensorData record;
    // Markup in the name and content checks that the panel shows the raw text unchanged, with
    // PlainText format.
    record.sensorName = "<i>GPS</i>";
    record.content = "$GPRMC,<b>120000</b>,A,6006.000,N,00451.000,E,10.0,45.0,050324,,,A*6C";
    record.time = kDay + 3'600'000;
    ASSERT_TRUE(m_store->insertRawSensorData(record));
    // Same record one day later, so the two rows fall on different days.
    record.time = kDay + 86'400'000 + 3'600'000;
    ASSERT_TRUE(m_store->insertRawSensorData(record));
    openSentences();
    QSignalSpy resets(m_sentences.get(), &QAbstractItemModel::modelReset);
    // Two days from kDay cover both records.
    refreshPage(2);
    ASSERT_TRUE(waitFor([&] { return resets.count() >= 1 && m_sentences->rowCount() == 2; }, "the sentences"));
    QCoreApplication::processEvents();

    QObject* table = child("LogbookSentencesTable");
    EXPECT_EQ(table->property("section").value<QObject*>()->property("property").toString(), "dateRole");
    auto const bands = [table] {
        QStringList found;
        // Walks the whole item tree for visible texts equal to either day label. Duplicates are
        // dropped, so the count is distinct labels.
        std::function<void(QQuickItem*)> gather = [&](QQuickItem* item) {
            QString const shown = item->property("text").toString();
            if ((shown == "05.03.2024" || shown == "06.03.2024") && item->isVisible())
                found << shown;
            for (QQuickItem* child : item->childItems())
                gather(child);
        };
        gather(qobject_cast<QQuickItem*>(table));
        found.removeDuplicates();
        return found.size();
    };
    // Section bands appear after the rows are laid out, hence the wait.
    EXPECT_TRUE(waitFor([&] { return bands() == 2; }, "a date band for each day"));

    QObject* panel = child("sentencePanel");
    EXPECT_FALSE(panel->property("visible").toBool());
    // Both records share the content, so the panel text is the same whichever row is opened.
    QMetaObject::invokeMethod(table, "doubleClicked", Q_ARG(int, 1));
    EXPECT_TRUE(panel->property("visible").toBool());
    EXPECT_EQ(child("sentenceText")->property("text").toString(), QString::fromStdString(record.content));
    EXPECT_EQ(child("sentenceText")->property("textFormat").toInt(), int(Qt::PlainText));
    // A click on the panel keeps it; a click beside it closes it.
    auto* closer = qobject_cast<QQuickItem*>(child("sentenceCloser"));
    auto* shownPanel = qobject_cast<QQuickItem*>(panel);
    QTest::mouseClick(harness.view(), Qt::LeftButton, {},
                      shownPanel->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_TRUE(panel->property("visible").toBool());
    // The closer lies beside the panel, and a click on it hides the panel.
    QTest::mouseClick(harness.view(), Qt::LeftButton, {}, closer->mapToScene(QPointF(5, 5)).toPoint());
    EXPECT_FALSE(panel->property("visible").toBool());
}

TEST_F(LogbookPagesTest, SettingsHistoryWithoutRecordsShowsTheTitlesAndPageOneOfNone)
{
    // The whole window is made. m_page takes it so that TearDown deletes it.
    QObject* window = harness.create("qrc:/common/qml/LogbookWidget/LogbookWidget.qml", {{"width", 1200}, {"height", 400}});
    ASSERT_NE(window, nullptr);
    m_page = window;
    // Page index 3 loads the settings history. Without records the model still reports 43 rows,
    // and the control reads page 1 of "/0".
    QMetaObject::invokeMethod(window, "loadPage", Q_ARG(QVariant, 3));
    ASSERT_TRUE(waitFor([&] { return !m_settings.isBusy() && m_settings.rowCount() == 43; }, "the settings page"));
    QObject* title = window->findChild<QObject*>("logbookTitle");
    ASSERT_TRUE(waitFor([&] { return title->property("text").toString() == "Settings log"; }, "the title"));
    auto* control = window->findChild<QQuickItem*>("logbookPagesControl");
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(child("logbookPageField")->property("text").toString(), "1");
    EXPECT_EQ(child("logbookTotalPages")->property("text").toString(), "/0");
    ASSERT_TRUE(waitFor([&] { return window->findChild<QObject*>("LogbookSettingsTable") != nullptr; }, "the table"));
    QObject* table = window->findChild<QObject*>("LogbookSettingsTable");
    EXPECT_EQ(table->property("columnCount").toInt(), 1);
    EXPECT_EQ(table->property("rowCount").toInt(), 43);
}

TEST_F(LogbookPagesTest, TypedPageNumbersStayWithinThePages)
{
    // 45 records one second apart, all within the first minute of kDay.
    for (int i = 0; i < 45; ++i) {
        LogRecordSettingsChanged record;
        record.time = kDay + i * 1000;
        ASSERT_TRUE(m_store->insertSettingsChanged(record));
    }
    QObject* window = harness.create("qrc:/common/qml/LogbookWidget/LogbookWidget.qml", {{"width", 1200}, {"height", 400}});
    ASSERT_NE(window, nullptr);
    m_page = window;
    QSignalSpy shown(&m_settings, &LogbookSettingsModel::resetTable);
    QMetaObject::invokeMethod(window, "loadPage", Q_ARG(QVariant, 3));
    // Loading refreshes for the current day and finds none of these records. The explicit refresh
    // that follows covers kDay.
    ASSERT_TRUE(waitFor([&] { return shown.count() >= 1; }, "the refresh on loading")); // today: none
    QObject* page = window->findChild<QObject*>("SettingsViewPage");
    ASSERT_NE(page, nullptr);
    refreshAt(page, 1);
    ASSERT_TRUE(waitFor([&] { return m_settings.totalPages() == 3 && !m_settings.isBusy(); }, "three pages"));
    QObject* field = child("logbookPageField");
    struct Case { char const* typed; int page; char const* shown; };
    // Typed numbers count from 1 and the model's page from 0. "0" is raised to page 1, index 0;
    // "9" is lowered to the last page, 3, index 2. The field shows the clamped number.
    for (Case const& c : {Case{"2", 1, "2"}, Case{"0", 0, "1"}, Case{"9", 2, "3"}, Case{"1", 0, "1"}}) {
        field->setProperty("text", c.typed);
        QMetaObject::invokeMethod(field, "editingFinished");
        EXPECT_EQ(m_settings.currPageNumb(), c.page) << c.typed;
        EXPECT_EQ(field->property("text").toString(), c.shown) << c.typed;
    }
    m_settings.setCurrPageNumb(2);
    auto const columns = [&] {
        // The tables of earlier pages are out of the page, waiting to be deleted.
        QList<int> counts;
        // Tables of earlier pages stay as children until deleted but have no parent item, so only
        // parented tables are counted.
        for (QQuickItem* table : window->findChildren<QQuickItem*>("LogbookSettingsTable")) {
            if (table->parentItem())
                counts << table->property("columnCount").toInt();
        }
        return counts;
    };
    ASSERT_TRUE(waitFor([&] { return columns() == QList<int>{6}; }, "the last page's table only"));
    // On the last page, next is disabled and previous enabled.
    EXPECT_FALSE(child("logbookNextPage")->property("enabled").toBool());
    EXPECT_TRUE(child("logbookPreviousPage")->property("enabled").toBool());
}

} // namespace logbookPagesTest
