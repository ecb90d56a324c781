// Every page of the bottom panel and every settings page fits the window at the bridge's two
// screen sizes, 1920 × 1080 and 1280 × 800: its texts and controls stand inside the window, no
// text is drawn over another, and none is elided or cut out of sight where no scroll bar shows
// that there is more.

#include "MainWindowFixture.h"

#include "gui/SettingsNode.h"

#include <TextLayout.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtTest/QTest>

#include <functional>

namespace {

class WindowFitTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        QMetaObject::invokeMethod(basement(), "close");
        window().showFullScreen();
        MainWindowTest::TearDown();
    }
    static QObject* basement() { return window().findChild<QObject*>("basementLayout"); }
    static void resizeTo(QSize const& size)
    {
        window().showNormal();
        window().resize(size);
        EXPECT_TRUE(testsupport::waitFor([size] { return window().size() == size; }, "the window at its size"));
    }
    static void showPage(QString const& name)
    {
        QMetaObject::invokeMethod(&window(), "showBasementWidget", Q_ARG(QVariant, name), Q_ARG(QVariant, true));
        // Positioners and layouts settle on the next frames; a dialog the page opens at once
        // grows into place in 200 ms.
        QTest::qWait(250);
    }
    static QRectF sceneRect(QQuickItem const* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Whether a flickable's content reaches beyond its view in that direction and a shown scroll bar
    // (one of Qt Quick Controls 2 attached to it or to its scroll view, or the bars of a Controls 1
    // scroll view around it) lets the operator bring it into view.
    static bool offersScrolling(QQuickItem const* clip, Qt::Orientation orientation)
    {
        bool const vertical = orientation == Qt::Vertical;
        QQuickItem const* scrollView = clip->parentItem();
        // A Controls 1 scroll view clips at its viewport, a Controls 2 one at itself.
        for (QQuickItem const* at = clip->parentItem(); at; at = at->parentItem()) {
            if (at->property("viewport").value<QQuickItem*>() == clip) {
                char const* const name = vertical ? "__verticalScrollBar" : "__horizontalScrollBar";
                auto const* bar = at->property(name).value<QQuickItem*>();
                return bar && bar->isVisible();
            }
        }
        if (clip->inherits("QQuickScrollView")) {
            scrollView = clip;
            clip = clip->property("contentItem").value<QQuickItem*>();
        }
        if (!clip || !clip->inherits("QQuickFlickable"))
            return false;
        double const content = clip->property(vertical ? "contentHeight" : "contentWidth").toDouble();
        if (content <= (vertical ? clip->height() : clip->width()) + 1)
            return false;
        for (QObject const* owner : {static_cast<QObject const*>(clip), static_cast<QObject const*>(scrollView)}) {
            if (!owner)
                continue;
            for (QObject const* attached : owner->children()) {
                if (!attached->inherits("QQuickScrollBarAttached"))
                    continue;
                auto const* bar = attached->property(vertical ? "vertical" : "horizontal").value<QQuickItem*>();
                // Only a bar shown before the view is touched (ScrollBar.AlwaysOn, 2) tells the
                // operator there is more; one shown as needed stays hidden until then.
                if (bar && bar->isVisible() && bar->property("policy").toInt() == 2)
                    return true;
            }
        }
        return false;
    }
    // No clipping item at or above `item` cuts away part of `box` (its glyphs or its frame), unless
    // it is a view that scrolls it into sight. A cell, a dialog or a list that cuts what it cannot
    // scroll hides it from the operator for good.
    static void expectNotCut(QQuickItem const* item, QRectF box)
    {
        for (QQuickItem const* at = item; at; at = at->parentItem()) {
            if (!at->clip())
                continue;
            QRectF const view = sceneRect(at);
            bool const acrossWidth = box.left() < view.left() - 1 || box.right() > view.right() + 1;
            bool const acrossHeight = box.top() < view.top() - 1 || box.bottom() > view.bottom() + 1;
            bool const scrollsAcross = acrossWidth && offersScrolling(at, Qt::Horizontal);
            bool const scrollsDown = acrossHeight && offersScrolling(at, Qt::Vertical);
            if ((acrossWidth && !scrollsAcross) || (acrossHeight && !scrollsDown)) {
                ADD_FAILURE() << "cut by " << at->metaObject()->className() << " " << at->objectName().toStdString()
                              << " at " << view.x() << "," << view.y() << " " << view.width() << "x" << view.height()
                              << ": it stands at " << box.x() << "," << box.y() << " " << box.width() << "x"
                              << box.height();
                return;
            }
            // What a view scrolls into sight needs only the view itself in sight of the clips above.
            if (scrollsAcross) {
                box.setLeft(view.left());
                box.setRight(view.right());
            }
            if (scrollsDown) {
                box.setTop(view.top());
                box.setBottom(view.bottom());
            }
        }
    }
    // The texts and controls of the panel stand inside the window; no two texts overlap; no text
    // is elided, and nothing is cut by a cell, a dialog or a view that does not scroll it into sight.
    static void expectFits(QQuickItem* panel)
    {
        // The panel's pages and dialogs stand on the panel, which stands inside the window.
        QRectF const bounds = QRectF(0, 0, window().width(), window().height()) & sceneRect(panel);
        // A text under an opaque rectangle drawn after it (a dialog over the page, a table's
        // header over a scrolled row) is not read; the rest must stand apart.
        std::vector<testsupport::ShownText> texts;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(panel)) {
            if (testsupport::coveringRectangles(panel, shown.item).empty())
                texts.push_back(shown);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            testsupport::ShownText const& shown = texts[i];
            SCOPED_TRACE(testing::Message() << shown.item->objectName().toStdString() << " \"" << shown.text.toStdString()
                                            << "\"");
            EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.unclipped))
                << "at " << shown.unclipped.x() << "," << shown.unclipped.y() << " " << shown.unclipped.width() << "x"
                << shown.unclipped.height();
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (shown.item->isAncestorOf(texts[j].item) || texts[j].item->isAncestorOf(shown.item))
                    continue;
                EXPECT_FALSE(shown.unclipped.adjusted(1, 1, -1, -1).intersects(texts[j].unclipped.adjusted(1, 1, -1, -1)))
                    << "overlaps \"" << texts[j].text.toStdString() << "\"";
            }
        }
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!testsupport::shown(item))
                return;
            bool const isText = testsupport::isTextItem(item) && !item->property("text").toString().trimmed().isEmpty();
            if (isText || item->inherits("QQuickControl")) {
                SCOPED_TRACE(testing::Message() << item->metaObject()->className() << " "
                                                << item->objectName().toStdString() << " \""
                                                << item->property("text").toString().toStdString() << "\"");
                EXPECT_FALSE(isText && item->property("truncated").toBool()) << "elided or cut to its lines";
                expectNotCut(item, isText ? testsupport::paintedRect(item) : sceneRect(item));
            }
            // A dialog of the page stands whole on the panel, border and all.
            if (item->inherits("QQuickControl") || item->objectName().endsWith(QLatin1String("Dialog"))) {
                QRectF const box = testsupport::clipped(
                    item->parentItem(), item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
                if (!box.isEmpty()) {
                    EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                        << item->metaObject()->className() << " " << item->objectName().toStdString() << " at "
                        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
                }
            }
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(panel);
    }
};

QSize const kSizes[] = {{1920, 1080}, {1280, 800}};

TEST_F(WindowFitTest, EveryPageOfTheBottomPanelFitsAtBothScreenSizes)
{
    // Targets with names as long as AIS reports them, more than a low panel shows, so that the
    // targets table has rows to fit and to scroll.
    for (int i = 0; i < 8; ++i) {
        std::shared_ptr<sim::SimTarget> target =
            s_sdk->manager()->ais().targets().add(sim::SimTarget::Ais, 273000101 + i);
        target->setAttribute(52043, QStringLiteral("NORTHERN EXPLORER %1").arg(i + 1));
        target->setAttribute(52046, 2.25 + i);
        target->setAttribute(52049, 0.5 + i);
        target->setAttribute(52050, 12.5 + i);
        target->setPosition(QGeoCoordinate(60.1 + i * 0.01, 25.2));
    }
    QQuickItem* panel = item("basement");
    QStringList pages;
    for (QQuickItem* page : qobject_cast<QQuickItem*>(basement())->childItems())
        pages << page->objectName();
    ASSERT_GT(pages.size(), 10);
    for (QSize const& size : kSizes) {
        resizeTo(size);
        for (QString const& page : pages) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << page.toStdString());
            showPage(page);
            ASSERT_TRUE(panel->isVisible());
            EXPECT_LE(panel->height(), size.height() * 0.75 + 0.5);
            // The observations page asks for its mode when it opens without one; it is asked here at
            // each size, since the answer of the first visit stands.
            QQuickItem* modeDialog = findItem(panel, "observationModeDialog");
            if (modeDialog && page == "ObservationWidget") {
                QMetaObject::invokeMethod(modeDialog, "open");
                QTest::qWait(250);
            }
            expectFits(panel);
        }
    }
    for (int i = 0; i < 8; ++i)
        s_sdk->manager()->ais().targets().remove(273000101 + i);
}

TEST_F(WindowFitTest, EverySettingsPageFitsAtBothScreenSizes)
{
    auto* menu = app().getEngine()->rootContext()->contextProperty("SettingsModel").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    SettingsNode* root = nullptr;
    QMetaObject::invokeMethod(menu, "getRootNode", Q_RETURN_ARG(SettingsNode*, root));
    ASSERT_NE(root, nullptr);
    QQuickItem* panel = item("basement");
    for (QSize const& size : kSizes) {
        resizeTo(size);
        showPage("Settings");
        std::function<void(SettingsNode*)> visit = [&](SettingsNode* node) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << node->source().toStdString());
            QMetaObject::invokeMethod(menu, "changeNode", Q_ARG(SettingsNode*, node));
            QTest::qWait(60);
            expectFits(panel);
            for (SettingsNode* child : node->childNodes())
                visit(child);
        };
        visit(root);
    }
}

// The bars of the window at both sizes: the single-action bar's actions stand clear of its menu
// button, the overview chart keeps its room under the navigation cells with its scale box clear of
// its zoom buttons, and the menu button shows no tooltip over the open menu.
TEST_F(WindowFitTest, TheBarsAndTheOverviewFitAtBothScreenSizes)
{
    QMetaObject::invokeMethod(window().findChild<QObject*>("stackOverview"), "goTo", Q_ARG(QVariant, 0));
    for (QSize const& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        resizeTo(size);
        QTest::qWait(60);
        QRectF const bounds(0, 0, size.width(), size.height());
        QRectF const menuButton = sceneRect(item("buttonMenu"));
        int shown = 0;
        ASSERT_NE(item("singleActions"), nullptr);
        for (QQuickItem* action : item("singleActions")->childItems()) {
            if (!action->isVisible())
                continue;
            ++shown;
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_LE(sceneRect(action).bottom(), menuButton.top());
            EXPECT_TRUE(bounds.contains(sceneRect(action)));
        }
        EXPECT_GT(shown, 10);

        QQuickItem* overview = item("overview");
        EXPECT_GE(overview->height(), 200.0) << "the overview chart keeps its room";
        QRectF const scaleBox = sceneRect(item("labelOverviewScale"));
        for (char const* button : {"overviewPlus", "overviewMinus"})
            EXPECT_FALSE(scaleBox.intersects(sceneRect(item(button)))) << button;
        EXPECT_TRUE(bounds.contains(sceneRect(item("rightLayout"))));
        // Navigation cells beyond their room scroll under a bar that shows, beside the cells.
        QQuickItem* cells = item("navigationScroll");
        QQuickItem* bar = item("navigationScrollBar");
        ASSERT_NE(bar, nullptr);
        if (cells->property("contentHeight").toReal() > cells->height() + 0.5) {
            EXPECT_TRUE(bar->isVisible() && bar->opacity() > 0.5) << "the side column's cells scroll out of sight unseen";
            EXPECT_LE(sceneRect(item("navigationWidget")).right(), sceneRect(bar).left() + 0.5);
        } else {
            EXPECT_FALSE(bar->isVisible() && bar->opacity() > 0.5);
        }

        QQuickItem* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(item("buttonMenu")->property("tooltipId").toInt(), -1) << "no tooltip over the open menu";
        emit shell()->openMenu(); // a second request closes it
        EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    }
}

} // namespace
