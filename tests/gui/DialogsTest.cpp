// The dialog components: keys, sizes and the apply button of the list dialog.

#include "HarnessTest.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using DialogsTest = guitest::HarnessTest;

// Each dialog type gets the same key twice with focus forced both times, so only visibility
// differs: Return on the closed dialog must not emit apply, and the same Return after open must
// emit it once.
TEST_F(DialogsTest, ReturnAppliesOnlyAVisibleDialog)
{
    for (char const* name : {"Dialogs/SimpleDialog.qml", "Dialogs/InfoDialog.qml", "Dialogs/ListDialog.qml"}) {
        SCOPED_TRACE(name);
        QObject* dialog = create(name, {{"title", "Delete the route?"}, {"width", 300}, {"height", 200}});
        ASSERT_TRUE(dialog);
        // The spy counts across both presses, so the count of 1 after opening also proves that the
        // first press added nothing.
        QSignalSpy applied(dialog, SIGNAL(apply()));
        auto* item = qobject_cast<QQuickItem*>(dialog);
        item->forceActiveFocus();
        QTest::keyClick(harness.view(), Qt::Key_Return);
        EXPECT_EQ(applied.count(), 0);
        call(dialog, "open");
        item->forceActiveFocus();
        QTest::keyClick(harness.view(), Qt::Key_Return);
        EXPECT_EQ(applied.count(), 1);
        // Deleted before the next type is created, so no earlier dialog is left in the scene to
        // take that dialog's Return.
        delete dialog;
    }
}

TEST_F(DialogsTest, CloseHidesTheDialogAfterItsAnimation)
{
    // A close does not hide the dialog in the same call; waitFor polls the visible property until
    // it turns false or gives up with the named reason.
    QObject* dialog = create("Dialogs/InfoDialog.qml", {{"title", "Saved"}});
    ASSERT_TRUE(dialog);
    call(dialog, "open");
    EXPECT_TRUE(dialog->property("visible").toBool());
    call(dialog, "close");
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "dialog hidden"));
}

TEST_F(DialogsTest, AClickOnTheDialogDoesNotReachWhatLiesBeneath)
{
    // A MouseArea counting its clicks covers the dialog's parent; a click on the dialog must not
    // count, and a click beside it must.
    QObject* dialog = create("Dialogs/SimpleDialog.qml", {{"title", "Delete radar X-band ?"}});
    ASSERT_TRUE(dialog);
    auto* item = qobject_cast<QQuickItem*>(dialog);
    // A control under the dialog, as a list row's switch lies under it.
    QQmlComponent component(harness.engine());
    // An empty URL is enough for the inline source; the import makes MouseArea available to it.
    component.setData("import QtQuick 2.15\nMouseArea { property int clicks: 0; onClicked: ++clicks }", QUrl());
    std::unique_ptr<QQuickItem> beneath(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(beneath) << component.errorString().toStdString();
    // Same parent as the dialog and the parent's full size, so any click within the parent lands
    // on it unless the dialog takes the click.
    beneath->setParentItem(item->parentItem());
    beneath->setSize(item->parentItem()->size());
    call(dialog, "open");
    // Gives the opening time to finish before the clicks are sent.
    QTest::qWait(250);
    struct Case {
        char const* where;
        QPointF point;
        int clicks;
    };
    // The first point is 4 px below the dialog's top edge at its middle, the second 20 px left of
    // its left edge; the expected counts are running totals, so 0 then 1 means only the second
    // click got through.
    for (Case const& c : {Case{"the dialog's surface", item->mapToScene(QPointF(item->width() / 2, 4)), 0},
                          Case{"beside the dialog", item->mapToScene(QPointF(-20, item->height() / 2)), 1}}) {
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, c.point.toPoint());
        EXPECT_EQ(beneath->property("clicks").toInt(), c.clicks) << c.where;
    }
}

// A dialog centred on a page that reaches past the window (a side panel's page on a small screen)
// opens inside the window; on a page inside the window it stays centred.
TEST_F(DialogsTest, ADialogOpensInsideTheWindowWhereItsPageReachesPastIt)
{
    QQmlComponent component(harness.engine());
    component.setData("import QtQuick 2.15\nItem {}", QUrl());
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    page->setParentItem(harness.root());
    // The dialog is reparented onto the page so it centres on the page, not on the harness root.
    auto* dialog = qobject_cast<QQuickItem*>(create("Dialogs/DialogBlank.qml", {{"width", 300}, {"height", 420}}));
    ASSERT_TRUE(dialog);
    dialog->setParentItem(page.get());
    QRectF const window(0, 0, harness.view()->width(), harness.view()->height());
    // The window must be at least the dialog's 420 px tall, otherwise no position could contain
    // it.
    ASSERT_GE(window.height(), 420.0);
    struct Case {
        char const* page;
        QRectF place;
        bool centred;
    };
    // For a window of height h and width w: the first page spans y = h - 300 to h + 600, so its
    // centre lies 150 px below the window; the second page's centre is at x = w + 100, y = -100.
    // Neither can be centred, and only the third page is checked for centring.
    for (Case const& c : {Case{"past the bottom", QRectF(0, window.height() - 300, 320, 900), false},
                          Case{"past the right and the top", QRectF(window.width() - 200, -500, 600, 800), false},
                          Case{"inside", QRectF(0, 0, window.width(), window.height()), true}}) {
        SCOPED_TRACE(c.page);
        page->setPosition(c.place.topLeft());
        page->setSize(c.place.size());
        call(dialog, "open");
        // The dialog's position is in page coordinates and is mapped to the scene to compare it
        // with the window.
        QRectF const shown(page->mapToScene(dialog->position()), dialog->size());
        EXPECT_TRUE(window.contains(shown)) << shown.x() << "," << shown.y();
        if (c.centred) {
            EXPECT_EQ(shown.center(), QRectF(page->mapToScene({0, 0}), page->size()).center());
        }
        // Hidden between cases so the next open places the dialog again for the new page.
        dialog->setProperty("visible", false);
    }
}

TEST_F(DialogsTest, LongTitleWrapsAndVerticalButtonsMakeTheDialogNarrower)
{
    QObject* shortDialog = create("Dialogs/SimpleDialog.qml", {{"title", "Delete?"}});
    // A sentence repeated eight times, long enough that the title has to wrap.
    QObject* longDialog = create("Dialogs/SimpleDialog.qml",
                                 {{"title", QString("Delete the route and all its waypoints? ").repeated(8)}});
    ASSERT_TRUE(shortDialog && longDialog);
    // The width stays within the root however long the title, so the extra text must make the
    // dialog taller.
    EXPECT_LE(longDialog->property("width").toDouble(), harness.root()->width());
    EXPECT_GT(longDialog->property("height").toDouble(), shortDialog->property("height").toDouble());
    // Saved before isVertical is switched on, because the width and height properties follow that
    // switch.
    double sideBySideWidth = shortDialog->property("width").toDouble();
    double sideBySideHeight = shortDialog->property("height").toDouble();
    shortDialog->setProperty("isVertical", true);
    EXPECT_LT(shortDialog->property("width").toDouble(), sideBySideWidth);
    EXPECT_GT(shortDialog->property("height").toDouble(), sideBySideHeight);
}

TEST_F(DialogsTest, ListDialogApplyFollowsTheSelection)
{
    // With isApplyEnabledOnEmptyList false, apply depends on a selection and the three rows alone
    // do not enable it.
    QObject* dialog = create("Dialogs/ListDialog.qml",
                             {{"title", "Routes"}, {"listModel", QStringList{"North", "South", "West"}},
                              {"isApplyEnabledOnEmptyList", false}, {"width", 300}, {"height", 300}});
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->property("applyEnabled").toBool());
    // toggle selects row 1 by index; clearSelection then removes every selected row, and apply
    // follows both changes.
    call(dialog, "toggle", 1);
    EXPECT_TRUE(dialog->property("applyEnabled").toBool());
    call(dialog, "clearSelection");
    EXPECT_FALSE(dialog->property("applyEnabled").toBool());
}

TEST_F(DialogsTest, ListDialogRowsReactToClicksOnlyWithMultiSelection)
{
    // The same click is sent with and without multyselect; only with it does the row enter
    // selectedItems.
    for (bool multiselect : {false, true}) {
        QObject* dialog = create("Dialogs/ListDialog.qml",
                                 {{"title", "Routes"}, {"listModel", QStringList{"North", "South"}},
                                  {"multyselect", multiselect}, {"width", 300}, {"height", 300}});
        ASSERT_TRUE(dialog);
        call(dialog, "open");
        QTest::qWait(250);
        auto* item = qobject_cast<QQuickItem*>(dialog);
        // A point at a fixed offset below the dialog's top, at its middle, where the first row
        // lies.
        QPointF firstRow = item->mapToScene(QPointF(item->width() / 2, 10 + 20 + 10 + 8));
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, firstRow.toPoint());
        EXPECT_EQ(dialog->property("selectedItems").toList().size(), multiselect ? 1 : 0) << multiselect;
        delete dialog;
    }
}

} // namespace
