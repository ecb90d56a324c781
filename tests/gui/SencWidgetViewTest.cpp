// The chart data widget and its installed charts page over the chart data model and the stand-in
// chart engine holding the generated S-57 cells: the columns, the buttons' enabling, deletion
// through the dialog, the saved column widths, the page switching, and an installation from a
// medium through the installation page with its lines in the journal page.

#include "SettingsPagesFixture.h"

#include "FakeChartCell.h"
#include "RenameProbe.h"
#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimLogBook.h"
#include "StandInScene.h"
#include "TextLayout.h"
#include "charts/JournalTable.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "charts/SencWidgetModel.h"
#include "logbook/LogbookModel.h"
#include "core/App.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QItemSelectionModel>
#include <QQmlContext>
#include <QQuickItem>

#include <cerrno>

using velmora::ecs::App;
using velmora::ecs::gui::SencTreeModel;
using velmora::ecs::gui::SencWidgetModel;

// Fixture shared by every test below. SetUp connects a SimEncStore, seeded with two datasets, to
// the SimSdkManager. It publishes the widget's models and helper objects as QML context properties
// and registers the engine and logbook with the App singleton. The helpers find items, rows and
// columns in whatever QML tree m_widget holds. Each test creates that tree through openWidget or
// harness.create, and TearDown deletes it before it clears the context properties and the App
// registrations.
class SencWidgetViewTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because m_root and harness, used below, come from it.
        SettingsPagesFixture::SetUp();
        // The store keeps its files under the fixture's temporary root, so each test starts from a
        // fresh copy. The callback ignores the text it is given.
        m_store = std::make_shared<sim::SimEncStore>(m_root.path(), [](QString const&) {});
        // Seeding writes the two datasets and load() then reads them. Without this order the store
        // would start empty and the tree would lack them.
        sim::seedEncStore(*m_store, {"Chart1", "OVERVIEW"});
        m_store->load();
        // The engine reads datasets through this store. The engine is then registered with App, so
        // code that reaches it through the singleton finds this one. TearDown clears it again.
        m_engine->senc().setStore(m_store);
        App::GetInstance()->setSdkManager(m_engine);
        // No main scene: the tree is built without frames.
        tree()->setSceneAccess({[this]() -> velmora::ecs::gui::GuiShell* { return &m_gui; },
                                [this](QString const&) -> IScene* { return &m_main; }});
        // isMaster starts true so install and delete can be enabled. The delete test turns it off
        // to check the role.
        m_master = stand_in("QtObject { property bool isMaster: true }");
        // The "yyyy.MM.dd" format returned here is the one the tests expect in the "FOR" column
        // title and in the journal range's dates.
        m_common = stand_in("QtObject { function getDateFormat() { return \"yyyy.MM.dd\" } }");
        // Every name the widget's QML reads is set here, before any test creates the widget.
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("SencModel", &m_model);
        context->setContextProperty("SencTreeModel", tree());
        context->setContextProperty("SencUpdateListModel", m_model.GetSencUpdateListModel());
        context->setContextProperty("UpdateRecordsModel", m_model.GetSencUpdateListModel()->GetUpdateRecordsModel());
        context->setContextProperty("MasterSlaveHandler", m_master);
        context->setContextProperty("CommonModel", m_common);
        context->setContextProperty("JournalModel", m_model.GetJournalTable());
        // This object offers no export media. The export tests replace it with a real LogbookModel
        // and set it back to null before that local object goes away.
        context->setContextProperty("LogbookModel", stand_in("QtObject { function getExportMedia() { return [] } }"));
        // The shared logbook lets tests insert journal records through m_logbook that the journal
        // page then reads.
        App::GetInstance()->setLogBook(m_logbook);
    }
    void TearDown() override
    {
        // The widget is deleted first, and the deferred deletions it posted are delivered. Only
        // then are the context properties nulled and the App managers cleared, so no QML binding
        // outlives the objects it reads.
        delete m_widget;
        m_widget = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        App::GetInstance()->setLogBook({});
        // WebEngineStart is set only by the report test. Clearing the full list leaves the same
        // root context for the next test whichever test ran.
        for (char const* name : {"SencModel", "SencTreeModel", "SencUpdateListModel", "UpdateRecordsModel", "MasterSlaveHandler", "CommonModel",
                                 "JournalModel", "LogbookModel", "WebEngineStart"})
            context->setContextProperty(name, nullptr);
        App::GetInstance()->setSdkManager({});
        SettingsPagesFixture::TearDown();
    }
    // The tree model belongs to m_model. This helper only reaches it.
    SencTreeModel* tree() const { return m_model.GetSencTreeModel(); }
    QQuickItem* openWidget()
    {
        // Every test that uses this helper gets the same 1600 by 500 widget. Storing it in
        // m_widget is what lets TearDown and the item lookups find it.
        m_widget = harness.create("qrc:/common/qml/SencWidget/SencWidget.qml", {{"width", 1600}, {"height", 500}});
        return qobject_cast<QQuickItem*>(m_widget);
    }
    // Looks up an item by object name below the current widget. Tests compare the result with null
    // to tell that a page or row does not exist yet.
    QQuickItem* item(char const* name) const { return testsupport::findItem(qobject_cast<QQuickItem*>(m_widget), name); }
    // Scans only the top-level rows, comparing nameRole. It returns an invalid index when no
    // dataset has that name, which is how the tests check that a dataset is gone.
    QModelIndex datasetRow(QString const& name) const
    {
        for (int row = 0; row < tree()->rowCount(); ++row) {
            if (tree()->data(tree()->index(row, 0), SencTreeModel::nameRole).toString() == name)
                return tree()->index(row, 0);
        }
        return {};
    }
    // Makes the top-level row current and selected, as a click on it does.
    void selectRow(QModelIndex const& index)
    {
        // The view's own selection model is used, so the widget reacts exactly as it would to a
        // click.
        QQuickItem* view = item("ChartCollectionTree");
        ASSERT_NE(view, nullptr);
        auto* selection = view->property("selection").value<QItemSelectionModel*>();
        ASSERT_NE(selection, nullptr);
        // ClearAndSelect drops any earlier selection, so only this row counts as selected.
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // The view keeps its own current row beside the selection model, so both are set.
        view->setProperty("__currentRow", index.row());
    }
    // The visible items of that name below the widget, as a view's delegates make them.
    QList<QQuickItem*> visibleItems(QString const& name) const
    {
        // Breadth-first walk from the widget. QQuickItem::isVisible reports effective visibility,
        // so items inside a hidden page never match even though their children are still walked.
        QList<QQuickItem*> found;
        QList<QQuickItem*> pending{qobject_cast<QQuickItem*>(m_widget)};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == name && item->isVisible())
                found << item;
            pending << item->childItems();
        }
        return found;
    }
    // Returns false rather than failing when the item does not exist.
    bool isEnabled(char const* name) const { return item(name) && item(name)->isEnabled(); }
    // Reads each column's title by calling the view's QML getColumn with a QVariant index. The
    // view is not null-checked, so this may only run once the widget is open.
    QStringList columnTitles() const
    {
        QQuickItem* view = item("ChartCollectionTree");
        QStringList titles;
        // The count is read once, before the loop. The expected list in the first test has twelve
        // entries.
        int const count = view->property("columnCount").toInt();
        for (int i = 0; i < count; ++i) {
            QVariant column;
            QMetaObject::invokeMethod(view, "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, i));
            titles << column.value<QObject*>()->property("title").toString();
        }
        return titles;
    }
    // Same walk as columnTitles but reads each column's width. The count is re-read on every pass.
    QList<double> columnWidths() const
    {
        QQuickItem* view = item("ChartCollectionTree");
        QList<double> widths;
        for (int i = 0; i < view->property("columnCount").toInt(); ++i) {
            QVariant column;
            QMetaObject::invokeMethod(view, "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, i));
            widths << column.value<QObject*>()->property("width").toDouble();
        }
        return widths;
    }
    // Saves widths in the TableViewManager context object under the view's name. The saved-widths
    // test shows the view applying them only when there are as many as it has columns.
    void storeWidths(QVector<int> const& widths)
    {
        QObject* manager = harness.engine()->rootContext()->contextProperty("TableViewManager").value<QObject*>();
        // An ASSERT here returns from this helper only. The calling test still records the
        // failure.
        ASSERT_TRUE(QMetaObject::invokeMethod(manager, "setColumnsWidth", Q_ARG(QString, "ChartCollectionTree"),
                                              Q_ARG(QVector<int>, widths)));
    }

    // Every file below `source` copied to the same place below `target`.
    static void copyTree(QString const& source, QString const& target)
    {
        // Subdirectories makes the iteration recursive. QDir::Files skips folders themselves, and
        // folders are recreated from each file's path instead.
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QString const file = files.next();
            // The relative path keeps the layout. For example, source/a/b.000 becomes
            // target/a/b.000.
            QString const copy = target + "/" + QDir(source).relativeFilePath(file);
            // mkpath creates every missing parent folder of the copy, because QFile::copy does not
            // create folders.
            QDir().mkpath(QFileInfo(copy).absolutePath());
            ASSERT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
        }
    }
    // The engine and logbook are created anew for each test, as gtest builds a new fixture per
    // test.
    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimLogBook> m_logbook = std::make_shared<sim::SimLogBook>();
    std::shared_ptr<sim::SimEncStore> m_store;
    testsupport::StandInGui m_gui;
    // This scene carries the cell boundary layer. The tree's scene access hands it out for every
    // name it is asked for.
    testsupport::StandInScene<> m_main{{sim::SimSdkScene::kCellBoundaryLayer}};
    // The model is a plain member, built before SetUp runs, so SetUp can publish it and its child
    // models.
    SencWidgetModel m_model;
    QObject* m_master = nullptr;
    QObject* m_common = nullptr;
    // Owned by the fixture. Tests that replace the widget delete the old one first, and TearDown
    // deletes the last.
    QObject* m_widget = nullptr;
};

TEST_F(SencWidgetViewTest, TheFrameOpensTheChartsCollectionWithTwelveTitledColumns)
{
    QQuickItem* widget = openWidget();
    ASSERT_NE(widget, nullptr);
    // Mode 0 is the charts collection. Later tests move through the other modes by number.
    EXPECT_EQ(widget->property("mode").toInt(), 0);
    EXPECT_EQ(widget->property("title").toString(), "Charts collection");
    ASSERT_NE(item("encsPage"), nullptr);
    // The page reloaded the tree when it opened.
    EXPECT_EQ(tree()->rowCount(), 5);
    // Today's date in the format getDateFormat returns, so the last title reads "FOR " followed
    // by, for example, 2024.03.05.
    QString const today = QDate::currentDate().toString("yyyy.MM.dd");
    EXPECT_EQ(columnTitles(), (QStringList{"", "", "", "NAME", "SCALE", "EDITION", "ISSUE DATE", "UPDATE NUMBER",
                                           "UPDATE APP DATE", "OFFICIAL", "INFORMATION", "FOR " + today}));
}

TEST_F(SencWidgetViewTest, TheDatasetsOpenSoTheirCellsShowAndOnlyUpdatedCellsOfferTheirHistory)
{
    openWidget();
    QQuickItem* view = item("ChartCollectionTree");
    ASSERT_NE(view, nullptr);
    // Calls the view's QML isExpanded with the index wrapped in a QVariant and turns the answer
    // into a bool.
    auto const expanded = [&](QModelIndex const& index) {
        QVariant open;
        QMetaObject::invokeMethod(view, "isExpanded", Q_RETURN_ARG(QVariant, open), Q_ARG(QVariant, index));
        return open.toBool();
    };
    // Rows open after the widget has loaded, so the test polls for the generated dataset before
    // checking all rows at once.
    ASSERT_TRUE(testsupport::waitFor([&] { return expanded(datasetRow(sim::kGeneratedDataset)); },
                                     "the generated dataset opened"));
    for (int row = 0; row < tree()->rowCount(); ++row)
        EXPECT_TRUE(expanded(tree()->index(row, 0))) << row;
    // The sample chart's cells carry updates 3, 7 and 2; the generated and preinstalled ones none.
    EXPECT_EQ(visibleItems("updateHistoryButton").size(), 3);
    // Named in words, whole, beside the update number it does not cover.
    for (QQuickItem* button : visibleItems("updateHistoryButton")) {
        EXPECT_EQ(button->property("text").toString(), "History");
        auto* label = button->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(label, nullptr);
        // A label as wide as its text means "History" shows uncut. A non-negative x means the
        // button is not pushed left out of its cell.
        EXPECT_LE(label->implicitWidth(), label->width());
        EXPECT_GE(button->x(), 0.0);
    }
    // One location button per cell row: the four cells of the bundled datasets, the store's three
    // generated cells and its two preinstalled ones.
    EXPECT_EQ(visibleItems("locationButton").size(), 9);
}

TEST_F(SencWidgetViewTest, AReportThatCouldNotBeCompiledIsSaidOnTheInformationLine)
{
    openWidget();
    // The model's signal is emitted directly, as it would be after a failed report, and the
    // information line must answer at once.
    emit m_model.reportReceived(false);
    EXPECT_EQ(item("sencInfo")->property("text").toString(), "The report could not be compiled.");
}

// The report reads as the rest of the window (its type, the palette's rows and titles, restyled
// when the palette changes), and the page is busy, its blank view hidden, until the view has laid
// the report out.
TEST_F(SencWidgetViewTest, TheReportReadsInTheWindowsTypeAndColoursAndIsBusyUntilLaidOut)
{
    // The report is built before the page exists, so the page finds content to load as soon as it
    // opens.
    m_model.btnReportClicked(false);
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model.isReportLoading(); }, "the report"));
    // The report's view, a file as the web view is, which the page reads only where the web engine
    // started with the module.
    QFile view(m_root.filePath("ReportView.qml"));
    ASSERT_TRUE(view.open(QIODevice::WriteOnly));
    // A minimal QML Item with only what the page uses. loadHtml stores the text, sets loading and
    // counts its calls, and the test clears loading to mark the layout as done.
    view.write("import QtQuick 2.15\n"
               "Item { property bool loading: false; property string html; property int loads: 0\n"
               "       signal renderProcessTerminated()\n"
               "       function loadHtml(text) { html = text; loading = true; ++loads } }");
    view.close();
    // With started set to true, the page loads the file given as viewSource (see the comment
    // above).
    harness.engine()->rootContext()->setContextProperty("WebEngineStart",
                                                        stand_in("QtObject { readonly property bool started: true }"));
    m_widget = harness.create("qrc:/common/qml/SencWidget/ReportPage.qml",
                              {{"width", 1200}, {"height", 700}, {"viewSource", QUrl::fromLocalFile(view.fileName())}});
    ASSERT_NE(m_widget, nullptr);
    QQuickItem* shown = item("reportView");
    ASSERT_NE(shown, nullptr);
    // The shown item's "item" property gives the object loaded from the written file.
    QObject* standIn = shown->property("item").value<QObject*>();
    ASSERT_NE(standIn, nullptr);
    QQuickItem* busy = item("reportBusy");
    ASSERT_NE(busy, nullptr);

    // A palette number with the row and title colours expected in the report's style.
    struct Palette {
        int palette;
        char const* rows;
        char const* titles;
    };
    int loads = 0;
    // First pass: loads is 0, so no palette is set and the load made at creation counts as 1.
    // Second pass: palette 2 is set and a second load is expected, which shows that a palette
    // change restyles the report by reloading it.
    for (Palette const& palette : {Palette{0, "rgba(200,226,215,1)", "rgba(7,53,52,1)"},
                                   Palette{2, "rgba(80,117,107,1)", "rgba(7,53,52,1)"}}) {
        SCOPED_TRACE(testing::Message() << "palette " << palette.palette);
        if (loads > 0)
            harness.setPalette(palette.palette);
        EXPECT_EQ(standIn->property("loads").toInt(), ++loads);
        QString const html = standIn->property("html").toString();
        EXPECT_TRUE(html.contains("ENC Update Status Report")) << html.toStdString();
        EXPECT_TRUE(html.contains("::-webkit-scrollbar {width: 24px;}"));
        EXPECT_TRUE(html.contains("font-family: 'Open Sans', sans-serif")) << html.toStdString();
        EXPECT_TRUE(html.contains("body {") && html.contains(QString("background-color: ") + palette.rows))
            << html.toStdString();
        EXPECT_TRUE(html.contains(QString("background-color: ") + palette.titles)) << html.toStdString();
        // The style block must come before the body, so it sits in the head.
        EXPECT_LT(html.indexOf("<style"), html.indexOf("<body")) << "styled in the head";
        // Laying out: the busy sign in place of a blank view.
        EXPECT_TRUE(busy->isVisible());
        EXPECT_EQ(shown->opacity(), 0.0);
        standIn->setProperty("loading", false);
        EXPECT_FALSE(busy->isVisible());
        EXPECT_EQ(shown->opacity(), 1.0);
    }
    // Palette 0 is set back so later checks start from the default colours.
    harness.setPalette(0);
}

TEST_F(SencWidgetViewTest, DeleteNeedsASelectionAModifiableDatasetAndTheMasterRole)
{
    openWidget();
    // With nothing selected, only Delete is disabled.
    EXPECT_FALSE(isEnabled("buttonEncDelete"));
    EXPECT_TRUE(isEnabled("buttonEncInstall"));
    EXPECT_TRUE(isEnabled("buttonEncJournal"));
    // OVERVIEW is a seeded dataset that must stay disabled for deletion. The generated dataset
    // enables it.
    selectRow(datasetRow("OVERVIEW"));
    EXPECT_FALSE(isEnabled("buttonEncDelete"));
    selectRow(datasetRow(sim::kGeneratedDataset));
    EXPECT_TRUE(isEnabled("buttonEncDelete"));
    // Losing the master role disables both changing actions. The journal, which only reads, stays
    // enabled.
    m_master->setProperty("isMaster", false);
    EXPECT_FALSE(isEnabled("buttonEncDelete"));
    EXPECT_FALSE(isEnabled("buttonEncInstall"));
    EXPECT_TRUE(isEnabled("buttonEncJournal"));
}

TEST_F(SencWidgetViewTest, TheDialogNamesTheDatasetAndDeletesIt)
{
    openWidget();
    selectRow(datasetRow(sim::kGeneratedDataset));
    // Invoking the QML signal emits clicked as a press would.
    QMetaObject::invokeMethod(item("buttonEncDelete"), "clicked");
    // The dialog is found among QObject children, not by walking visual items.
    QObject* dialog = m_widget->findChild<QObject*>("encDeleteDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QString("Delete dataset: ") + sim::kGeneratedDataset + "?");
    EXPECT_TRUE(dialog->property("visible").toBool());
    // The tree is disabled while the dialog is up.
    EXPECT_FALSE(item("ChartCollectionTree")->isEnabled());
    QMetaObject::invokeMethod(dialog, "apply");
    // Deletion is synchronous: straight after apply the row is gone and the count is down from
    // five to four.
    EXPECT_FALSE(datasetRow(sim::kGeneratedDataset).isValid());
    EXPECT_EQ(tree()->rowCount(), 4);
    // The tree is enabled again only when the dialog closes, so the test waits for it.
    EXPECT_TRUE(testsupport::waitFor([&] { return item("ChartCollectionTree")->isEnabled(); },
                                     "the tree enabled again once the dialog closed"));
}

TEST_F(SencWidgetViewTest, SavedWidthsApplyOnlyWhenTheirCountMatches)
{
    // Three widths for twelve columns: the saved list must be ignored.
    storeWidths({1, 2, 3});
    openWidget();
    // Events are processed so that a deferred apply would have happened before the check.
    QCoreApplication::processEvents();
    // The first column keeps its default, which is not the saved 1.
    EXPECT_NE(columnWidths().first(), 1.0);
    delete m_widget;
    m_widget = nullptr;
    // Twelve widths, one per column, must be applied. The test waits because they are applied
    // after the view exists.
    storeWidths({60, 31, 32, 200, 100, 90, 120, 150, 150, 100, 220, 170});
    openWidget();
    ASSERT_TRUE(testsupport::waitFor([&] { return columnWidths().value(0) == 60; }, "the saved widths applied"));
    QList<double> const widths = columnWidths();
    ASSERT_EQ(widths.size(), 12);
    EXPECT_EQ(widths[3], 200);
    EXPECT_EQ(widths[11], 170);
}

TEST_F(SencWidgetViewTest, TheButtonsMoveToTheirPagesAndBack)
{
    QQuickItem* widget = openWidget();
    // Each page button sets a mode: install gives 1 and the journal gives 4. Every back button
    // returns to 0.
    QMetaObject::invokeMethod(item("buttonEncInstall"), "clicked");
    EXPECT_EQ(widget->property("mode").toInt(), 1);
    EXPECT_EQ(widget->property("title").toString(), "Install ENC");
    ASSERT_NE(item("installEncBack"), nullptr);
    QMetaObject::invokeMethod(item("installEncBack"), "clicked");
    EXPECT_EQ(widget->property("mode").toInt(), 0);
    ASSERT_NE(item("buttonEncJournal"), nullptr);
    QMetaObject::invokeMethod(item("buttonEncJournal"), "clicked");
    EXPECT_EQ(widget->property("mode").toInt(), 4);
    EXPECT_EQ(widget->property("title").toString(), "Installation logbook");
    ASSERT_NE(item("installResultBack"), nullptr);
    QMetaObject::invokeMethod(item("installResultBack"), "clicked");
    EXPECT_EQ(widget->property("mode").toInt(), 0);
    // The update list, mode 6, is opened by setting the mode, because only a cell's history button
    // leads there.
    widget->setProperty("mode", 6);
    ASSERT_NE(item("updateListBack"), nullptr);
    QMetaObject::invokeMethod(item("updateListBack"), "clicked");
    EXPECT_EQ(widget->property("mode").toInt(), 0);
}

namespace {

// A cell of the history pages with four updates, the third canceled.
class PagedHistoryCell : public testsupport::FakeChartCell {
public:
    // Named NO5PAGED, the name the history page shows as its title, with the dataset name property
    // ENC_SET.
    PagedHistoryCell() : FakeChartCell("NO5PAGED", {{kDataSetName, "ENC_SET"}}) {}
    // Ignores the time range and always returns the same four updates.
    bool getUpdateHistory(qint64, qint64, std::vector<DatasetUpdateInfo>& updates) const override
    {
        // Cleared first, so repeated calls return four entries, not eight.
        updates.clear();
        for (std::uint32_t number = 1; number <= 4; ++number) {
            DatasetUpdateInfo update;
            update.updateNumber = number;
            update.editionNumber = 3;
            // Only number 3 is canceled. Each update carries markup in its information and one
            // INSERT record for a buoy object.
            update.canceled = number == 3;
            update.information = L"<b>notice</b>";
            UpdateRecordInfo record;
            record.operation = "INSERT";
            record.updateNumber = number;
            record.objectName = L"BOYLAT Buoy";
            update.records = {record};
            updates.push_back(update);
        }
        return true;
    }
};

} // namespace

TEST_F(SencWidgetViewTest, HistoryPagesLoadWithoutWarning)
{
    // Both pages need data: the history list, and the records of the first update picked by
    // showUpdate(0).
    m_model.GetSencUpdateListModel()->prepareDatasetUpdateHistory(std::make_shared<PagedHistoryCell>());
    m_model.GetSencUpdateListModel()->showUpdate(0);
    // The fixture's expectEachLoads loads each page file by itself. The test name says it must
    // load without warnings.
    expectEachLoads({":/common/qml/SencWidget/AllEncUpadteList.qml", ":/common/qml/SencWidget/EncUpdateInfoPage.qml"});
}

TEST_F(SencWidgetViewTest, ARefusedRejectionKeepsTheDialogAndARefusedShowKeepsTheButton)
{
    QQuickItem* widget = openWidget();
    m_model.GetSencUpdateListModel()->prepareDatasetUpdateHistory(std::make_shared<PagedHistoryCell>());
    // Mode 6 is the history list. Its title becomes the cell's name.
    widget->setProperty("mode", 6);
    EXPECT_EQ(widget->property("title").toString(), "NO5PAGED");
    // Rows come from the table's delegates after the mode change, so the test waits for the reject
    // button of the row at index 1.
    ASSERT_TRUE(testsupport::waitFor([&] { return item("rejectUpdate1") != nullptr; }, "the table's rows"));
    QMetaObject::invokeMethod(item("rejectUpdate1"), "clicked");
    QQuickItem* dialog = item("rejectUpdateDialog");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), "This and subsequent updates will be rejected. Continue?");
    // The bottom bar is disabled while the confirmation is open.
    EXPECT_FALSE(item("updateListBottomBar")->isEnabled());
    // The stand-in engine without update files refuses the rejection.
    QMetaObject::invokeMethod(dialog, "apply");
    // A refused rejection keeps the dialog open and the page in mode 6, so the officer can cancel.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(widget->property("mode").toInt(), 6);
    QMetaObject::invokeMethod(dialog, "cancel");
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->isVisible(); }, "the dialog to close"));
    // The open buttons also come from delegates, so the test waits for them after the dialog
    // closes.
    ASSERT_TRUE(testsupport::waitFor([&] { return item("openUpdate0") != nullptr; }, "the open buttons"));
    QMetaObject::invokeMethod(item("openUpdate0"), "clicked");
    // Mode 7 is the records page of the opened update.
    EXPECT_EQ(widget->property("mode").toInt(), 7);
    ASSERT_TRUE(testsupport::waitFor([&] { return item("updateShowButton") != nullptr; }, "the records page"));
    EXPECT_EQ(item("updateShowButton")->property("text").toString(), "Show on chart");
    QMetaObject::invokeMethod(item("updateShowButton"), "clicked");
    // The button text does not change after the click, because showing on the chart was refused.
    EXPECT_EQ(item("updateShowButton")->property("text").toString(), "Show on chart");
    QMetaObject::invokeMethod(item("updateInfoBack"), "clicked");
    EXPECT_EQ(widget->property("mode").toInt(), 6);
}

TEST_F(SencWidgetViewTest, TheOfficerInstallsTheSetFromAMediumAndReadsItsLinesInTheJournal)
{
    // The copy sits under media/ENC_STICK below the root, where the install page's scan finds it,
    // and its path is shown relative to media.
    copyTree(sim::generatedEncFolder() + "/ENC_ROOT", m_root.path() + "/media/ENC_STICK/ENC_ROOT");
    QQuickItem* widget = openWidget();
    // Opening the install page starts a scan, so the test waits for both a row and the end of the
    // search.
    QMetaObject::invokeMethod(item("buttonEncInstall"), "clicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return item("installEncRow0") && !m_model.isSearching(); },
                                     "the set found by the scan"));
    auto* type = testsupport::findItem(item("installEncRow0"), "installEncRowType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->property("text").toString(), "Type: ENC");
    auto* encryption = testsupport::findItem(item("installEncRow0"), "installEncRowEncryption");
    ASSERT_NE(encryption, nullptr);
    EXPECT_EQ(encryption->property("text").toString(), "Encryption: Unencrypted");
    // Apart, not run together.
    EXPECT_GT(encryption->mapToItem(type, {0, 0}).x(), type->width());
    auto* path = testsupport::findItem(item("installEncRow0"), "installEncRowPath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->property("text").toString(), "ENC_STICK/ENC_ROOT");
    // Install stays disabled until a source is chosen in the list.
    EXPECT_FALSE(isEnabled("installEncInstall"));
    QQuickItem* list = item("installEncList");
    list->setProperty("currentIndex", 0);
    ASSERT_TRUE(isEnabled("installEncInstall"));
    QMetaObject::invokeMethod(item("installEncInstall"), "clicked");
    QObject* dialog = m_widget->findChild<QObject*>("installEncDatasetDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    // The dataset name box starts empty, so no existing dataset is suggested.
    EXPECT_EQ(dialog->property("editText").toString(), "") << "no existing dataset chosen for the officer";
    EXPECT_FALSE(list->isEnabled());
    // A protected name is not taken; a new one is.
    dialog->setProperty("editText", "Chart1");
    // Chart1 is refused. The dialog stays open and no installation starts.
    QMetaObject::invokeMethod(dialog, "apply");
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_FALSE(m_model.isInstalling());
    dialog->setProperty("editText", "NEW_SET");
    EXPECT_EQ(dialog->property("editText").toString(), "NEW_SET");
    QMetaObject::invokeMethod(dialog, "apply");
    // Until the installation's end reaches the page, the page is busy.
    EXPECT_TRUE(m_model.isInstalling());
    ASSERT_NE(item("installEncBusy"), nullptr);
    EXPECT_TRUE(item("installEncBusy")->isVisible());
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "the dialog closed"));
    ASSERT_TRUE(testsupport::waitFor([&] { return datasetRow("NEW_SET").isValid() && !m_model.isInstalling(); },
                                     "the new dataset in the tree"));
    // rowCount under the dataset's index counts its cells: the three generated cells.
    EXPECT_EQ(tree()->rowCount(datasetRow("NEW_SET")), 3);
    EXPECT_FALSE(item("installEncBusy")->isVisible());
    // Each cell's result on the page itself, in place of the sources.
    QStringList const installed{"Installation into dataset NEW_SET.",
                                "Cell VM4GENA1 edition 3 update 0 installed without warnings and errors.",
                                "Cell VM5GENB1 edition 1 update 0 installed without warnings and errors.",
                                "Cell VM5GENC1 edition 2 update 0 installed without warnings and errors."};
    // The results replace the source list on the page, so they are awaited and the list is checked
    // hidden.
    ASSERT_TRUE(testsupport::waitFor([&] { return item("installEncResults") && item("installEncResults")->isVisible(); },
                                     "the installation's results"));
    EXPECT_FALSE(list->isVisible());
    QStringList shown;
    // Four rows: the dataset's line, then one per cell, in the order listed above.
    for (int row = 0; row < 4; ++row) {
        QQuickItem* result = testsupport::findItem(item("installEncResults"), QString("installEncResult%1").arg(row).toUtf8());
        ASSERT_NE(result, nullptr) << row;
        shown << testsupport::findItem(result, "installEncResultText")->property("text").toString();
    }
    EXPECT_EQ(shown, installed);
    // After the installation, Install is disabled again.
    EXPECT_FALSE(isEnabled("installEncInstall"));
    // A new search shows the sources again.
    QMetaObject::invokeMethod(item("installEncFind"), "clicked");
    EXPECT_FALSE(item("installEncResults")->isVisible());
    EXPECT_TRUE(list->isVisible());
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model.isSearching(); }, "the new scan's end"));

    widget->setProperty("mode", 4);
    ASSERT_NE(item("installResultPage"), nullptr);
    // The journal fills after the page opens, so the test polls until all four lines are there.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_model.GetJournalTable()->rowCount() == 4; }, "the journal's rows"));
    QStringList lines;
    for (int row = 0; row < 4; ++row)
        lines << m_model.GetJournalTable()->data(m_model.GetJournalTable()->index(row), 258).toString();
    EXPECT_EQ(lines, installed);
}

// The installation logbook's export and the report's offer the media by their names, never by the
// machine's paths, even where the system lies under a long folder.
TEST_F(SencWidgetViewTest, TheExportDialogsOfferTheMediaByName)
{
    // A long folder under the temporary root serves as the system root through ECS_SYSTEM_ROOT,
    // with a usb0 medium below it.
    QString const root = m_root.path() + "/a folder with a long name that no officer reads on the bridge/system";
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root));
    QDir().mkpath(root + "/media/usb0");
    // A real LogbookModel replaces the context object so the dialogs get media to offer. It is a
    // local, so the context property is cleared before the test ends.
    velmora::ecs::gui::LogbookModel logbook;
    harness.engine()->rootContext()->setContextProperty("LogbookModel", &logbook);
    // Opens the named dialog, waits until it is shown whole, collects its shown words and closes
    // it. It returns an empty list when the dialog does not exist, so a missing dialog fails only
    // that check.
    auto const offered = [&](char const* name) {
        QObject* dialog = m_widget->findChild<QObject*>(name);
        EXPECT_NE(dialog, nullptr) << name;
        if (!dialog)
            return QStringList();
        QMetaObject::invokeMethod(dialog, "open");
        EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::shownWhole(qobject_cast<QQuickItem*>(dialog)); }, name));
        QStringList const texts = testsupport::shownWords(qobject_cast<QQuickItem*>(dialog));
        QMetaObject::invokeMethod(dialog, "close");
        return texts;
    };

    // The journal page, mode 4, holds the first dialog. The widget is then replaced by a report
    // page for the second.
    openWidget()->setProperty("mode", 4);
    QStringList texts = offered("installResultExportDialog");
    delete m_widget;
    m_widget = harness.create("qrc:/common/qml/SencWidget/ReportPage.qml",
                              {{"width", 1200}, {"height", 700}});
    ASSERT_NE(m_widget, nullptr);
    texts << offered("reportExportDialog");
    EXPECT_TRUE(texts.filter("a folder with a long name").isEmpty()) << texts.join('|').toStdString();
    // Two hits for usb0, one per dialog. No text shows the long folder.
    EXPECT_EQ(texts.filter("usb0").size(), 2) << texts.join('|').toStdString();
    delete m_widget;
    m_widget = nullptr;
    // Cleared while the local logbook still exists, because it is destroyed at the end of the test
    // body, before TearDown.
    harness.engine()->rootContext()->setContextProperty("LogbookModel", nullptr);
}

// The journal's export tells the officer why nothing was written: an empty journal, or a medium
// with no room left, which refuses the export's folder.
TEST_F(SencWidgetViewTest, TheJournalExportSaysWhyNothingWasWritten)
{
    // The medium lies directly under the temporary root, and the dialog must offer it by the name
    // usb0.
    QString const medium = m_root.path() + "/media/usb0";
    QDir().mkpath(medium);
    velmora::ecs::gui::LogbookModel logbook;
    harness.engine()->rootContext()->setContextProperty("LogbookModel", &logbook);
    // As the GUI shell wires it.
    m_model.GetJournalTable()->setExportHeaderSource([&logbook](ExportHeader& header) { return logbook.getExportHeader(header); });
    QQuickItem* widget = openWidget();
    widget->setProperty("mode", 4);
    // The first load must finish so the export sees the journal's real contents.
    ASSERT_TRUE(testsupport::waitFor([&] { return item("installResultPage") && !m_model.GetJournalTable()->isBusy(); },
                                     "the first load"));
    // Each export goes through the page's exportClicked and the dialog's apply. It waits up to 30
    // s for exportFinished, then for the dialog to close, and returns the information line.
    auto const exported = [&] {
        EXPECT_TRUE(QMetaObject::invokeMethod(item("installResultPage"), "exportClicked"));
        QQuickItem* dialog = item("installResultExportDialog");
        EXPECT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(dialog->property("currentText").toString(), "usb0");
        EXPECT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
        QSignalSpy finished(m_model.GetJournalTable(), &velmora::ecs::gui::JournalTable::exportFinished);
        EXPECT_TRUE(finished.wait(30000)) << "the export's end";
        EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->isVisible(); }, "the dialog closed"));
        return item("sencInfo")->property("text").toString();
    };
    EXPECT_EQ(exported(), "The installation journal is empty: nothing exported");

    LogRecordEncInstall entry;
    // A minute in the past, so the record falls inside the journal's default range.
    entry.time = std::uint64_t(QDateTime::currentDateTime().addSecs(-60).toMSecsSinceEpoch());
    entry.action = SencWidgetModel::ChartInstallation;
    entry.text = SencWidgetModel::journalText({"Chart1 installed"}).toStdString();
    ASSERT_TRUE(m_logbook->insertEncInstall(entry));
    // The page is made to read the logbook again, and the test waits until the one row shows and
    // loading has ended.
    QMetaObject::invokeMethod(item("installResultPage"), "reload");
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return m_model.GetJournalTable()->rowCount() == 1 && !m_model.GetJournalTable()->isBusy(); },
        "the record's row"));
    // Folder creation below the medium fails with ENOSPC, which the page must report as a full
    // medium.
    renameprobe::failMkdirsBelow(medium, ENOSPC);
    EXPECT_EQ(exported(), "An error occurred while exporting. The medium is full: nothing written");
    renameprobe::reset();
    // After reset, the medium must be empty, counting hidden entries too, so no partial export was
    // left behind.
    EXPECT_TRUE(QDir(medium).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    harness.engine()->rootContext()->setContextProperty("LogbookModel", nullptr);
}

// The dataset names open as a list between the name box and the dialog's buttons: however many
// datasets there are, Install and Cancel stay uncovered, at both window sizes.
// A medium whose search runs out of its time: the page lists what was found and says, below the
// list, from where on the medium was not searched and why. Each look at the clock is 20 s later.
TEST_F(SencWidgetViewTest, TheInstallPageSaysWhatAMediumsSearchLeftOutForWantOfTime)
{
    // The source has to be large enough that the clock runs out partway through the search.
    copyTree(sim::generatedEncFolder() + "/ENC_ROOT", m_root.path() + "/media/ENC_STICK/ENC_ROOT");
    long long looks = 0;
    // The clock returns 20 s times the count of earlier looks: 0, 20, then 40 s. The third look is
    // past the 30 s budget, so the search stops there.
    m_model.setMediumScanBudget(std::chrono::seconds(30), [&looks] { return std::chrono::seconds(20 * looks++); });
    openWidget();
    QMetaObject::invokeMethod(item("buttonEncInstall"), "clicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return item("installEncRow0") && !m_model.isSearching(); },
                                     "the set found by the scan"));
    QQuickItem* skipped = item("installEncSkipped");
    ASSERT_NE(skipped, nullptr);
    // The line shows after the search ends, so the test waits for it to become visible.
    ASSERT_TRUE(testsupport::waitFor([&] { return skipped->isVisible(); }, "the line of what was left out"));
    QString const text = skipped->property("text").toString();
    EXPECT_TRUE(text.startsWith("ENC_STICK: not searched from ENC_ROOT/")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" on: the search of one medium may take 30 s")) << text.toStdString();
    // Both rectangles are mapped to scene coordinates. Rectangles that do not intersect place the
    // line clear of the list.
    EXPECT_FALSE(item("installEncList")->mapRectToScene(item("installEncList")->boundingRect())
                     .intersects(skipped->mapRectToScene(skipped->boundingRect())))
        << "the line lies below the list";
}

TEST_F(SencWidgetViewTest, TheDatasetListOpensClearOfTheDialogsButtons)
{
    copyTree(sim::generatedEncFolder() + "/ENC_ROOT", m_root.path() + "/media/ENC_STICK/ENC_ROOT");
    // The widget is 80 by 200 smaller than the window: 1840 by 880, and 1200 by 600.
    for (QSize const size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        delete m_widget;
        m_widget = harness.create("qrc:/common/qml/SencWidget/SencWidget.qml",
                                  {{"width", size.width() - 80}, {"height", size.height() - 200}});
        QMetaObject::invokeMethod(item("buttonEncInstall"), "clicked");
        ASSERT_TRUE(testsupport::waitFor([&] { return item("installEncRow0") && !m_model.isSearching(); }, "the set"));
        item("installEncList")->setProperty("currentIndex", 0);
        QMetaObject::invokeMethod(item("installEncInstall"), "clicked");
        auto* dialog = m_widget->findChild<QQuickItem*>("installEncDatasetDialog");
        ASSERT_NE(dialog, nullptr);
        QStringList names;
        for (int i = 0; i < 15; ++i)
            names << QString("SET_%1").arg(i);
        // Fifteen names make a list longer than the space the dialog has.
        dialog->setProperty("model", names);
        QQuickItem* combo = nullptr;
        QList<QQuickItem*> buttons;
        for (QQuickItem* child : dialog->findChildren<QQuickItem*>()) {
            // QML types report class names with a generated suffix, so the check uses a prefix.
            QString const type = child->metaObject()->className();
            if (type.startsWith("ComboBoxSelka"))
                combo = child;
            else if (type.startsWith("ButtonDialogSelka") && child->isVisible())
                buttons << child;
        }
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(buttons.size(), 2) << "Install and Cancel";
        QObject* popup = combo->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        // As the officer opens it: after the dialog's opening scale.
        ASSERT_TRUE(testsupport::waitFor([&] { return dialog->scale() == 1.0; }, "the dialog opened"));
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(testsupport::waitFor([&] { return popup->property("opened").toBool(); }, "the list open"));
        auto* shownList = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(shownList, nullptr);
        // The list's bottom in scene coordinates must not pass the top of either button.
        qreal const listBottom = shownList->mapToScene({0, shownList->height()}).y();
        EXPECT_GT(shownList->height(), 3 * 20.0) << "more than a name or two shows";
        for (QQuickItem* button : buttons)
            EXPECT_LE(listBottom, button->mapToScene({0, 0}).y()) << button->property("text").toString().toStdString();
        QMetaObject::invokeMethod(popup, "close");
        // Cancel closes the dialog. The widget is then deleted at the start of the next pass.
        QMetaObject::invokeMethod(dialog, "cancel");
    }
}

// Names from a medium or the engine are shown as they are written: markup in a cell or dataset
// name is text on the journal page and in the charts tree, never an element (an "<img src=x>" would
// vanish).
TEST_F(SencWidgetViewTest, NamesWithMarkupShowAsWrittenInTheJournalAndTheTree)
{
    QString error;
    QString const source = sim::generatedEncFolder() + "/PREINSTALLED";
    // The first .000 file of the PREINSTALLED folder serves as the cell of a dataset named with
    // markup.
    QString const cell = QDir(source).entryList({"*.000"}, QDir::Files).value(0);
    ASSERT_TRUE(m_store->addCellFile("<b>BOLD", QDir(source).filePath(cell), error)) << error.toStdString();
    // The store is set again so the engine sees the added dataset.
    m_engine->senc().setStore(m_store);
    ChartInstallationResults results;
    CellInstallationResult line;
    line.cellName = L"<img src=x>";
    line.editionNumber = 1;
    line.result = InstallSuccess;
    results.cells.push_back(line);
    results.datasetResult = InstallSuccess;
    // A successful installation result with one cell named with markup writes a journal line into
    // dataset <i>SET.
    m_model.processChartInstallResult("<i>SET", results, SencWidgetModel::ChartInstallation);

    QQuickItem* widget = openWidget();
    // Every text item showing one of the names shows it as plain text.
    auto const shownAsText = [&](QString const& name) {
        int shown = 0;
        QList<QQuickItem*> pending{widget};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            pending << item->childItems();
            if (!item->isVisible() || !item->property("text").toString().contains(name))
                continue;
            ++shown;
            EXPECT_EQ(item->property("textFormat").toInt(), int(Qt::PlainText))
                << item->property("text").toString().toStdString();
        }
        return shown;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return datasetRow("<b>BOLD").isValid(); }, "the dataset in the tree"));
    EXPECT_TRUE(testsupport::waitFor([&] { return shownAsText("<b>BOLD") > 0; }, "the dataset's name shown"));

    widget->setProperty("mode", 4);
    ASSERT_TRUE(testsupport::waitFor([&] { return m_model.GetJournalTable()->rowCount() > 0; }, "the journal's rows"));
    EXPECT_TRUE(testsupport::waitFor([&] { return shownAsText("<img src=x>") > 0; }, "the cell's line shown"));
}

// The journal's range has a start and a stop, each with a date and a time: the records before the
// start's minute and after the stop's are not shown.
TEST_F(SencWidgetViewTest, TheJournalShowsTheRecordsBetweenThePickedStartAndStopTimes)
{
    // Inserts one journal record at the given time, with the line turned into journal text by
    // journalText.
    auto const record = [&](QDateTime const& at, QString const& line) {
        LogRecordEncInstall entry;
        entry.time = std::uint64_t(at.toMSecsSinceEpoch());
        entry.action = SencWidgetModel::ChartInstallation;
        entry.text = SencWidgetModel::journalText({line}).toStdString();
        ASSERT_TRUE(m_logbook->insertEncInstall(entry));
    };
    // The five records straddle a range from 11:00 on the 5th to 13:00 on the 6th. 10:00 lies
    // before it and 13:01:30 after it, while 11:00:30 and 13:00:59 fall inside the start's and the
    // stop's minutes.
    QDate const fifth(2024, 3, 5);
    record(QDateTime(fifth, QTime(10, 0)), "before the start");
    record(QDateTime(fifth, QTime(11, 0, 30)), "in the start's minute");
    record(QDateTime(fifth.addDays(1), QTime(12, 0)), "a day later");
    record(QDateTime(fifth.addDays(1), QTime(13, 0, 59)), "in the stop's minute");
    record(QDateTime(fifth.addDays(1), QTime(13, 1, 30)), "after the stop");
    QQuickItem* widget = openWidget();
    widget->setProperty("mode", 4);
    ASSERT_NE(item("installResultPage"), nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model.GetJournalTable()->isBusy(); }, "the first load"));

    ASSERT_TRUE(QMetaObject::invokeMethod(item("installResultRange"), "clicked"));
    // The range button's picker shows up as the root's modalItem. Accepting it clears that.
    auto* picker = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->objectName(), "installResultRangePicker");
    EXPECT_TRUE(picker->property("isTime").toBool());
    // Arguments are day, month, year, hour and minute. Month 2 gives 03 in startDate below, so
    // months count from zero here.
    QMetaObject::invokeMethod(picker, "setStartDateTime", Q_ARG(QVariant, 5), Q_ARG(QVariant, 2), Q_ARG(QVariant, 2024),
                              Q_ARG(QVariant, 11), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(picker, "setStopDateTime", Q_ARG(QVariant, 6), Q_ARG(QVariant, 2), Q_ARG(QVariant, 2024),
                              Q_ARG(QVariant, 13), Q_ARG(QVariant, 0));
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "acceptClick"));
    EXPECT_EQ(harness.root()->property("modalItem").value<QObject*>(), nullptr);

    QStringList lines;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            lines.clear();
            for (int row = 0; row < m_model.GetJournalTable()->rowCount(); ++row)
                lines << m_model.GetJournalTable()->data(m_model.GetJournalTable()->index(row), 258).toString();
            // The rows are re-read on each poll until the reload has ended with exactly three.
            return !m_model.GetJournalTable()->isBusy() && lines.size() == 3;
        },
        "the picked range's rows"));
    // Sorted because the check covers which records show, not their order.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"a day later", "in the start's minute", "in the stop's minute"}));
    QQuickItem* range = item("installResultRange");
    // In the officer's date format (the fixture's year.month.day).
    EXPECT_EQ(range->property("startDate").toString(), "2024.03.05");
    EXPECT_EQ(range->property("startTime").toString(), "11:00");
    EXPECT_EQ(range->property("stopDate").toString(), "2024.03.06");
    EXPECT_EQ(range->property("stopTime").toString(), "13:00");
}

// A path is any text: a folder with a comma in its name is offered and installs like any other.
TEST_F(SencWidgetViewTest, ASourceWithACommaInItsPathIsOfferedAndInstalls)
{
    // Commas both in the medium's folder and in the set's folder.
    QString const source = m_root.path() + "/media/ENC, STICK/ENC,ROOT";
    copyTree(sim::generatedEncFolder() + "/ENC_ROOT", source);
    openWidget();
    QMetaObject::invokeMethod(item("buttonEncInstall"), "clicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return item("installEncRow0") && !m_model.isSearching(); },
                                     "the set found by the scan"));
    auto* path = testsupport::findItem(item("installEncRow0"), "installEncRowPath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->property("text").toString(), "ENC, STICK/ENC,ROOT");
    // Installs by the full source path, without the dialog, so the path the scan found must be
    // accepted unchanged.
    EXPECT_TRUE(m_model.installCharts(source, "NEW_SET"));
    ASSERT_TRUE(testsupport::waitFor([&] { return datasetRow("NEW_SET").isValid() && !m_model.isInstalling(); },
                                     "the new dataset in the tree"));
    EXPECT_EQ(tree()->rowCount(datasetRow("NEW_SET")), 3);
}

// The officer picks the set from the install list and reads the journal's lines: every row of
// both, the chosen one too, reads on its background in every palette.
TEST_F(SencWidgetViewTest, TheInstallListAndTheJournalReadInEveryPalette)
{
    copyTree(sim::generatedEncFolder() + "/ENC_ROOT", m_root.path() + "/media/ENC_STICK/ENC_ROOT");
    copyTree(sim::generatedEncFolder() + "/ENC_UPD_001", m_root.path() + "/media/ENC_STICK/ENC_UPD_001");
    copyTree(sim::generatedEncFolder() + "/ENC_UPD_002", m_root.path() + "/media/ENC_STICK/ENC_UPD_002");
    // A second apart: the journal asks for at most one record a millisecond.
    std::uint64_t time = std::uint64_t(QDateTime::currentMSecsSinceEpoch() - 60000);
    // Times start 60 s ago and step 1000 ms: 59, 58 and then 57 s ago.
    for (QString const line : {"first line", "second line", "third line"}) {
        LogRecordEncInstall entry;
        entry.time = time += 1000;
        entry.text = SencWidgetModel::journalText({line}).toStdString();
        ASSERT_TRUE(m_logbook->insertEncInstall(entry));
    }
    QQuickItem* widget = openWidget();
    // For palettes 0, 1 and 2, every text shown in the list must be readable on its background.
    // The list must show at least the given number of rows, and palette 0 is set back at the end.
    auto const checkAll = [&](char const* list, int rows) {
        for (int palette : {0, 1, 2}) {
            harness.setPalette(palette);
            std::vector<testsupport::ShownText> const texts = testsupport::shownTexts(item(list));
            EXPECT_GE(int(texts.size()), rows) << list;
            for (testsupport::ShownText const& shown : texts) {
                SCOPED_TRACE(testing::Message() << list << ", palette " << palette << ": " << shown.text.toStdString());
                EXPECT_TRUE(testsupport::readable(shown));
            }
        }
        harness.setPalette(0);
    };
    QMetaObject::invokeMethod(item("buttonEncInstall"), "clicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return item("installEncRow2") && !m_model.isSearching(); }, "the three sets"));
    // The update sets follow their base set.
    QStringList order;
    // The three rows' paths give the order: the base set first, then its two updates.
    for (char const* row : {"installEncRow0", "installEncRow1", "installEncRow2"})
        order << testsupport::findItem(item(row), "installEncRowPath")->property("text").toString();
    EXPECT_EQ(order, (QStringList{"ENC_STICK/ENC_ROOT", "ENC_STICK/ENC_UPD_001", "ENC_STICK/ENC_UPD_002"}));
    // Choosing the middle row brings the chosen row's colours into the check.
    item("installEncList")->setProperty("currentIndex", 1);
    checkAll("installEncList", 3);

    // Leaving the install page before the journal keeps its list out of the second check.
    QMetaObject::invokeMethod(item("installEncBack"), "clicked");
    widget->setProperty("mode", 4);
    ASSERT_TRUE(testsupport::waitFor([&] { return m_model.GetJournalTable()->rowCount() == 3 && !m_model.GetJournalTable()->isBusy(); },
                                     "the journal's rows"));
    checkAll("installResultList", 3);
}

// The update history's table: every column has a title, and the table's columns fill its width
// (the Information column takes the rest) at both window widths.
TEST_F(SencWidgetViewTest, TheUpdateHistoryColumnsAreTitledAndFillTheTable)
{
    // Each width gets a fresh widget. setWidth overrides the width openWidget sets, and the widget
    // is deleted at the end of the pass.
    for (int width : {1780, 1150}) {
        SCOPED_TRACE(width);
        QQuickItem* widget = openWidget();
        widget->setWidth(width);
        m_model.GetSencUpdateListModel()->prepareDatasetUpdateHistory(std::make_shared<PagedHistoryCell>());
        widget->setProperty("mode", 6);
        QQuickItem* table = nullptr;
        // The table exists only after the page opens and lays out, so the test waits for a
        // non-zero width.
        ASSERT_TRUE(testsupport::waitFor([&] { return (table = item("SENCUpdatesTable")) && table->width() > 0; }, "the table"));
        double total = 0;
        for (int i = 0; i < table->property("columnCount").toInt(); ++i) {
            QVariant column;
            QMetaObject::invokeMethod(table, "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, i));
            EXPECT_FALSE(column.value<QObject*>()->property("title").toString().isEmpty()) << "column " << i;
            total += column.value<QObject*>()->property("width").toDouble();
        }
        // Together the columns must cover more than 90 % of the table and never more than all of
        // it.
        EXPECT_GT(total, table->width() * 0.9) << total << " of " << table->width();
        EXPECT_LE(total, table->width());
        delete m_widget;
        m_widget = nullptr;
    }
}
