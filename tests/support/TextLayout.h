#pragma once
// What an operator can read of a Qt Quick view: the texts it shows, where their glyphs stand on
// the screen, what they are drawn on, and their contrast against it. The views are read through
// the items' public properties, so the checks hold for Text, Label, TextInput and TextField alike.

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport {

struct ShownText {
    QQuickItem* item = nullptr;
    QString text;
    // Where the glyphs stand, in scene coordinates, and the part of that no clipping item cuts away.
    QRectF painted;
    QRectF unclipped;
    QColor colour;
    // The colour of the opaque rectangle drawn last beneath the text's middle (invalid: none).
    QColor background;
};

inline bool isTextItem(QQuickItem const* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

inline double effectiveOpacity(QQuickItem const* item)
{
    double opacity = 1.0;
    for (QQuickItem const* at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

// The glyphs' box of a text item from its content size, paddings and alignment.
inline QRectF paintedRect(QQuickItem const* item)
{
    double const left = item->property("leftPadding").toDouble();
    double const right = item->property("rightPadding").toDouble();
    double const top = item->property("topPadding").toDouble();
    double const bottom = item->property("bottomPadding").toDouble();
    double const width = item->property("contentWidth").toDouble();
    double const height = item->property("contentHeight").toDouble();
    int const hAlign = item->property("effectiveHorizontalAlignment").isValid()
                           ? item->property("effectiveHorizontalAlignment").toInt()
                           : item->property("horizontalAlignment").toInt();
    int const vAlign = item->property("verticalAlignment").toInt();
    double x = left;
    if (hAlign & Qt::AlignHCenter)
        x = left + (item->width() - left - right - width) / 2;
    else if (hAlign & Qt::AlignRight)
        x = item->width() - right - width;
    double y = top;
    if (vAlign & Qt::AlignVCenter)
        y = top + (item->height() - top - bottom - height) / 2;
    else if (vAlign & Qt::AlignBottom)
        y = item->height() - bottom - height;
    return item->mapRectToScene(QRectF(x, y, width, height));
}

// Every item below `root` in the order they are painted: siblings by z, then by order; children
// with a negative z (a control's background) before their parent, the others after it.
inline void paintOrder(QQuickItem* root, std::vector<QQuickItem*>& out)
{
    QList<QQuickItem*> children = root->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem const* a, QQuickItem const* b) { return a->z() < b->z(); });
    bool rootDone = false;
    for (QQuickItem* child : children) {
        if (!rootDone && child->z() >= 0) {
            out.push_back(root);
            rootDone = true;
        }
        paintOrder(child, out);
    }
    if (!rootDone)
        out.push_back(root);
}

// The part of the scene rectangle `rect` that the clipping items at and above `item` leave visible.
inline QRectF clipped(QQuickItem const* item, QRectF rect)
{
    for (QQuickItem const* at = item; at && !rect.isEmpty(); at = at->parentItem()) {
        if (at->clip())
            rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    return rect;
}

inline bool shown(QQuickItem const* item)
{
    return item->isVisible() && effectiveOpacity(item) > 0.05 && item->width() > 0 && item->height() > 0;
}

inline bool isOpaqueRectangle(QQuickItem const* item)
{
    if (!item->inherits("QQuickRectangle") || !shown(item))
        return false;
    QColor const colour = item->property("color").value<QColor>();
    return colour.isValid() && colour.alphaF() * effectiveOpacity(item) >= 0.5;
}

// The colour of the opaque rectangle painted last before `order[index]` that lies under the scene
// point `at` (invalid: none).
inline QColor opaqueBeneath(std::vector<QQuickItem*> const& order, std::size_t index, QPointF const& at)
{
    for (std::size_t j = index; j-- > 0;) {
        QQuickItem const* under = order[j];
        if (isOpaqueRectangle(under) && under->mapRectToScene(QRectF(0, 0, under->width(), under->height())).contains(at))
            return under->property("color").value<QColor>();
    }
    return {};
}

// The texts shown below `root` with their background; `backdrop` stands for whatever lies under `root`.
// A text that the clipping items above it cut away entirely (scrolled out of a view) is not shown.
inline std::vector<ShownText> shownTexts(QQuickItem* root, QColor const& backdrop = QColor())
{
    std::vector<QQuickItem*> order;
    paintOrder(root, order);
    std::vector<ShownText> texts;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QQuickItem* item = order[i];
        if (!isTextItem(item) || !shown(item))
            continue;
        QString const text = item->property("text").toString().trimmed();
        if (text.isEmpty())
            continue;
        QRectF const painted = paintedRect(item);
        QRectF const unclipped = clipped(item->parentItem(), painted);
        if (unclipped.isEmpty())
            continue;
        ShownText shownText{item, text, painted, unclipped, item->property("color").value<QColor>(), backdrop};
        QColor const beneath = opaqueBeneath(order, i, unclipped.center());
        if (beneath.isValid())
            shownText.background = beneath;
        texts.push_back(shownText);
    }
    return texts;
}

// Only the words of the texts shown below `root`, in painting order.
inline QStringList shownWords(QQuickItem* root)
{
    QStringList words;
    for (ShownText const& text : shownTexts(root))
        words << text.text;
    return words;
}

// Opaque rectangles painted after `text` that are not its ancestors and cover part of its glyphs.
inline std::vector<QQuickItem*> coveringRectangles(QQuickItem* root, QQuickItem* text)
{
    std::vector<QQuickItem*> order;
    paintOrder(root, order);
    QRectF const glyphs = clipped(text->parentItem(), paintedRect(text)).adjusted(1, 1, -1, -1);
    std::vector<QQuickItem*> covering;
    bool after = false;
    for (QQuickItem* item : order) {
        if (item == text) {
            after = true;
            continue;
        }
        if (!after || !isOpaqueRectangle(item) || item->isAncestorOf(text) || text->isAncestorOf(item))
            continue;
        if (item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(glyphs))
            covering.push_back(item);
    }
    return covering;
}

// How the opaque rectangles drawn after a shown text lie on its glyphs: one of them hides it whole (a
// dialog over the page: the text is not read at all), or some cut part of it away from the reader.
// A rectangle that is the text's own background (of the text or of the control it shows) cuts nothing.
struct Cover {
    bool hidden = false;
    std::vector<QQuickItem*> partial;
};

inline Cover coverOf(QQuickItem* root, ShownText const& shown)
{
    Cover cover;
    QRectF const glyphs = shown.unclipped.adjusted(1, 1, -1, -1);
    auto const ownBackground = [&shown](QQuickItem const* item) {
        for (QQuickItem const* owner : {shown.item, shown.item->parentItem()}) {
            if (owner && owner->property("background").value<QQuickItem*>() == item)
                return true;
        }
        return false;
    };
    for (QQuickItem* item : coveringRectangles(root, shown.item)) {
        QRectF const over = clipped(item->parentItem(), item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        // A line box reaching a pixel or two into the bar below its own cuts no glyph.
        QRectF const cut = over & glyphs;
        if (cut.width() <= 2 || cut.height() <= 2)
            continue;
        if (over.contains(glyphs)) {
            cover.hidden = true;
            cover.partial.clear();
            return cover;
        }
        if (!ownBackground(item))
            cover.partial.push_back(item);
    }
    return cover;
}

// Whether a text item lays its text out as markup (tags become bold, images, links) rather than
// showing it as it stands. Text inputs and editors without rich text always show it as it stands.
inline bool showsMarkup(QQuickItem const* item)
{
    if (!item->inherits("QQuickText") && !item->inherits("QQuickTextEdit"))
        return false;
    int const format = item->property("textFormat").toInt();
    if (format == Qt::PlainText)
        return false;
    return format != Qt::AutoText || Qt::mightBeRichText(item->property("text").toString());
}

// The text items below `root` whose text contains `fragment`.
inline std::vector<QQuickItem*> textItemsWith(QQuickItem* root, QString const& fragment)
{
    std::vector<QQuickItem*> order;
    paintOrder(root, order);
    std::vector<QQuickItem*> found;
    for (QQuickItem* item : order) {
        if (isTextItem(item) && item->property("text").toString().contains(fragment))
            found.push_back(item);
    }
    return found;
}

// The tinted icons shown below `under` (items with a picture of the resources and a tint) with the
// colour they are drawn on, in the painting order of `root`.
struct ShownIcon {
    QQuickItem* item = nullptr;
    QColor tint;
    QColor background;
};

inline std::vector<ShownIcon> shownIcons(QQuickItem* root, QQuickItem const* under)
{
    std::vector<QQuickItem*> order;
    paintOrder(root, order);
    std::vector<ShownIcon> icons;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QQuickItem* icon = order[i];
        QColor const tint = icon->property("color").value<QColor>();
        if (!under->isAncestorOf(icon) || !shown(icon) || !tint.isValid()
            || !icon->property("source").toString().startsWith(QLatin1String("qrc:")))
            continue;
        QPointF const middle = icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2));
        icons.push_back({icon, tint, opaqueBeneath(order, i, middle)});
    }
    return icons;
}

// The contrast ratio of two colours by their relative luminance (1 to 21).
inline double contrastRatio(QColor const& a, QColor const& b)
{
    auto luminance = [](QColor const& colour) {
        auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    double const first = luminance(a);
    double const second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The least contrast an enabled text keeps against what it is drawn on, in every palette.
inline constexpr double kMinimumContrast = 2.5;

// Whether an operator can read a shown text on its background; a disabled text may be dimmed.
inline ::testing::AssertionResult readable(ShownText const& shown)
{
    if (!shown.background.isValid())
        return ::testing::AssertionFailure() << "nothing opaque is drawn beneath it";
    if (!shown.item->isEnabled())
        return ::testing::AssertionSuccess();
    double const ratio = contrastRatio(shown.colour, shown.background);
    if (ratio >= kMinimumContrast)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "contrast " << ratio << " of " << shown.colour.name().toStdString() << " on "
                                         << shown.background.name().toStdString() << ", at least " << kMinimumContrast
                                         << " needed";
}

} // namespace testsupport
