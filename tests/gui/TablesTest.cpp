// Tables: remembered column widths and the multi-selection scheme.

#include "HarnessTest.h"

#include <QuickItems.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardItemModel>
#include <QTextStream>

namespace {

// Creates table views from QML written into a temporary folder and checks how they store, restore
// and select.
class TablesTest : public guitest::HarnessTest {
protected:
    testsupport::TempDir qmlFolder;

    // A view with one table of three declared columns 50, 60 and 70 wide.
    QObject* createTable(QString const& type, QString const& objectName, QString const& extra = {})
    {
        // The file name joins object name and type, so two tables of different types with the same
        // name get separate files.
        QString const path = qmlFolder.filePath(objectName + type + ".qml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&file) << "import QtQuick 2.15\nimport QtQuick.Controls 1.4\n"
                              "import \"qrc:/common/qml/Components\"\n"
                              "import \"qrc:/common/qml/Components/ComponentStyle\"\n"
                           << type << " {\n    objectName: \"" << objectName << "\"\n    width: 400; height: 300\n"
                           << extra
                           << "    TableViewColumn { role: \"name\"; title: \"Name\"; width: 50 }\n"
                              "    TableViewColumn { role: \"eta\"; title: \"ETA\"; width: 60 }\n"
                              "    TableViewColumn { role: \"xtd\"; title: \"XTD\"; width: 70 }\n}\n";
        file.close();
        return harness.create(QUrl::fromLocalFile(path).toString());
    }
    // Writes a widths file in the same layout the table reads, in the harness's user folder.
    void storeWidths(QString const& table, QJsonArray const& widths)
    {
        QDir().mkpath(harness.userFolder() + "TableViewConfig");
        QFile file(harness.userFolder() + "TableViewConfig/" + table + ".json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"columnWidths", widths}, {"version", "1.0"}}).toJson());
    }
    QVariantList widths(QObject* table) { return call(table, "columnWidths").toList(); }
    // Calls a table handler with a row and the modifiers passed as a plain int, since the call
    // goes through QVariant arguments.
    static void click(QObject* table, char const* function, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QVariant unused;
        EXPECT_TRUE(QMetaObject::invokeMethod(table, function, Q_RETURN_ARG(QVariant, unused), Q_ARG(QVariant, row),
                                              Q_ARG(QVariant, int(modifiers))));
    }
};

TEST_F(TablesTest, StoredWidthsApplyWhenTheyMatchTheColumns)
{
    storeWidths("RoutesTable", {120, 5, 80});
    QObject* table = createTable("VLMTableView", "RoutesTable");
    ASSERT_TRUE(table);
    // Stored widths apply column by column, except that the stored 5 gives way to the declared 60.
    EXPECT_EQ(widths(table), (QVariantList{120, 60, 80}));

    storeWidths("MarkersTable", {120, 130, 140, 150});
    QObject* other = createTable("VLMTableView", "MarkersTable");
    ASSERT_TRUE(other);
    // Four stored widths for three columns do not match, so the declared widths 50, 60 and 70
    // stay.
    EXPECT_EQ(widths(other), (QVariantList{50, 60, 70}));
}

TEST_F(TablesTest, RestoringWritesNothingAndAResizeWritesAllWidths)
{
    storeWidths("RoutesTable", {120, 5, 80});
    QFile stored(harness.userFolder() + "TableViewConfig/RoutesTable.json");
    QObject* table = createTable("VLMTableView", "RoutesTable");
    ASSERT_TRUE(table);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Restoring the widths leaves the file as it was, still holding the stored 5.
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object()["columnWidths"].toArray(), (QJsonArray{120, 5, 80}));
    stored.close();

    // The table is the last child of the harness's sdkView, and setting a column width there
    // counts as a user resize.
    harness.evaluate("sdkView.children[sdkView.children.length - 1].getColumn(1).width = 99");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The resize writes every current width, the restored 120 and 80 included.
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object()["columnWidths"].toArray(), (QJsonArray{120, 99, 80}));
}

// The column that fills the view follows its width, whatever was stored for it, and is not stored.
TEST_F(TablesTest, AFillingColumnFollowsTheViewAndIsNotRemembered)
{
    storeWidths("NavtexMessagesTable", {120, 999, 80});
    QFile stored(harness.userFolder() + "TableViewConfig/NavtexMessagesTable.json");
    auto* table = qobject_cast<QQuickItem*>(createTable("VLMTableView", "NavtexMessagesTable", "    fillColumn: 1\n"));
    ASSERT_TRUE(table);
    auto* viewport = table->property("viewport").value<QQuickItem*>();
    ASSERT_NE(viewport, nullptr);
    auto const filling = [table] {
        QVariant column;
        QMetaObject::invokeMethod(table, "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, 1));
        return column.value<QObject*>()->property("width").toDouble();
    };
    for (double width : {400.0, 650.0}) {
        table->setWidth(width);
        QCoreApplication::processEvents();
        // The filling column takes what the other two leave: with their 120 and 80 it is the
        // viewport width minus 200.
        EXPECT_DOUBLE_EQ(filling(), viewport->width() - 200) << width;
    }
    table->setWidth(150);
    QCoreApplication::processEvents();
    // At 150 the remainder would be negative, so the column keeps its declared 60.
    EXPECT_DOUBLE_EQ(filling(), 60) << "never less than declared";
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object()["columnWidths"].toArray(), (QJsonArray{120, 999, 80}))
        << "following the view writes nothing";
    stored.close();
    harness.evaluate("sdkView.children[sdkView.children.length - 1].getColumn(2).width = 90");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Resizing another column writes the filling column as 0, not its current width.
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object()["columnWidths"].toArray(), (QJsonArray{120, 0, 90}));
}

TEST_F(TablesTest, MultiSelectionByDoubleClickModifiersAndToggling)
{
    QObject* table = createTable("TableViewSelka", "TargetsTable",
                                 "    model: ListModel { Component.onCompleted: { for (var i = 0; i < 8; ++i) "
                                 "append({name: \"T\" + i, eta: \"\", xtd: \"\"}) } }\n");
    ASSERT_TRUE(table);
    // The selection is copied row by row into the root's lastRows property by script, and then
    // read back as a list.
    auto selectedRows = [&] {
        QVariantList rows;
        harness.evaluate("var t = sdkView.children[sdkView.children.length - 1]; var r = [];"
                         "t.selection.forEach(function(row) { r.push(row) }); sdkView.lastRows = r");
        return harness.root()->property("lastRows").toList();
    };
    harness.root()->setProperty("lastRows", QVariantList{});
    click(table, "handleClick", 2);
    // A single handleClick on row 2 selects that row alone and leaves multiselection off.
    EXPECT_TRUE(testsupport::waitFor([&] { return selectedRows() == QVariantList{2}; }, "row 2 selected"));
    EXPECT_FALSE(table->property("multiselection").toBool());

    click(table, "handleClick", 5);
    // Two handleClick calls on row 5 act as a double click: rows 2 to 5 are selected and
    // multiselection turns on.
    click(table, "handleClick", 5);
    EXPECT_EQ(selectedRows(), (QVariantList{2, 3, 4, 5}));
    EXPECT_TRUE(table->property("multiselection").toBool());

    // With multiselection on, a plain single click toggles row 3 off.
    click(table, "handleSingleClick", 3, Qt::NoModifier);
    EXPECT_EQ(selectedRows(), (QVariantList{2, 4, 5}));

    table->setProperty("multiselection", false);
    // Control adds row 7 and turns multiselection back on.
    click(table, "handleSingleClick", 7, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QVariantList{2, 4, 5, 7}));
    EXPECT_TRUE(table->property("multiselection").toBool());

    table->setProperty("multiselection", false);
    // With multiselection off, a plain click on a selected row removes it, and one on an
    // unselected row replaces the whole selection.
    click(table, "handleSingleClick", 4, Qt::NoModifier);
    EXPECT_EQ(selectedRows(), (QVariantList{2, 5, 7}));
    click(table, "handleSingleClick", 1, Qt::NoModifier);
    EXPECT_EQ(selectedRows(), (QVariantList{1}));

    call(table, "selectAllRows");
    EXPECT_EQ(selectedRows().size(), 8);
}

// The column titles lie over the rows, and the view starts at their height. Titles that take their
// height after the table has more rows than it shows (as a page's do while it lays out) leave the
// first row under them unless the table moves along.
TEST_F(TablesTest, TheFirstRowStaysBelowTitlesThatGrowAfterTheTableIsMade)
{
    // Forty rows 25 high overflow the 300-high table, and the title height is a property so the
    // test can grow it later.
    auto* table = qobject_cast<QQuickItem*>(createTable(
        "VLMTableView", "RoutePlaningTable",
        "    property real titleHeight: 17\n"
        "    model: 40\n"
        "    headerDelegate: Rectangle { height: titleHeight; color: \"grey\" }\n"
        "    rowDelegate: Rectangle { objectName: \"row\" + styleData.row; height: 25 }\n"));
    ASSERT_NE(table, nullptr);
    QObject* list = table->property("flickableItem").value<QObject*>();
    ASSERT_NE(list, nullptr);
    // Returns -1000 while no row 0 delegate exists, so the wait can tell an absent row from a row
    // at the top.
    auto const firstRowTop = [table]() -> double {
        QQuickItem* first = testsupport::findItem(table, "row0");
        return first ? first->mapToItem(table, QPointF(0, 0)).y() : -1000.0;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return firstRowTop() > -1000.0; }, "the first row laid out"));
    QQuickItem* titles = list->property("headerItem").value<QQuickItem*>();
    ASSERT_NE(titles, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return titles->height() == 17.0; }, "the titles laid out"));
    // At first the first row starts right under the 17-high titles.
    EXPECT_DOUBLE_EQ(firstRowTop(), 17.0);

    table->setProperty("titleHeight", 44);
    QCoreApplication::processEvents();
    // Growing the titles to 44 moves the first row down with them.
    EXPECT_DOUBLE_EQ(firstRowTop(), 44.0);

    // A table the officer has scrolled stays where he left it.
    list->setProperty("contentY", 200);
    table->setProperty("titleHeight", 30);
    QCoreApplication::processEvents();
    // After scrolling to 200, a title change leaves the position alone.
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 200.0);

    // Back at the top by the scroll bar or the wheel, whose top is the list's origin.
    list->setProperty("contentY", list->property("originY"));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(firstRowTop(), 30.0);
}

TEST_F(TablesTest, TreeStyleLoadsOnATreeView)
{
    // The model lives on the stack and is set as a context property before the tree that reads it
    // is created.
    QStandardItemModel model;
    auto* dataset = new QStandardItem("Dataset");
    dataset->appendRow(new QStandardItem("Cell"));
    model.appendRow(dataset);
    harness.engine()->rootContext()->setContextProperty("treeModel", &model);
    QObject* tree = createTable("TreeView", "ChartCollectionTree",
                                "    style: TreeViewSelkaStyle {}\n"
                                "    model: treeModel\n");
    ASSERT_TRUE(tree);
    // Creating the tree and processing events without failing is the whole check here.
    QCoreApplication::processEvents();
}

} // namespace
