#pragma once
// Finding items of a Qt Quick scene by object name, and whether one is shown whole. Items made by
// repeaters and loaders have no QObject parent, so the search walks the visual tree.

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QWindow>

namespace testsupport {

// The first item below `under` (depth first, `under` itself excluded) with that object name.
inline QQuickItem* findItem(QQuickItem* under, QString const& name)
{
    if (!under)
        return nullptr;
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A dialog or floating window that the main window makes the first time it is wanted, by the
// window's made(name): made now if it was not yet; null for a name that is none of them.
inline QQuickItem* madeItem(QObject* window, QString const& name)
{
    QVariant made;
    if (!window || !QMetaObject::invokeMethod(window, "made", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, name)))
        return nullptr;
    return qobject_cast<QQuickItem*>(made.value<QObject*>());
}

// Whether the item and every item it stands in have grown and faded in: a dialog made at its first
// opening lays its buttons out with the next frame and grows into place over a few frames.
inline bool shownWhole(QQuickItem* item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->scale() != 1.0 || at->opacity() < 0.99)
            return false;
    }
    return true;
}

// The text input of a number entry (a number box, the slider's field): the item itself or the first
// below it.
inline QQuickItem* textInputOf(QQuickItem* entry)
{
    if (!entry || entry->inherits("QQuickTextInput"))
        return entry;
    for (QQuickItem* child : entry->childItems()) {
        if (QQuickItem* found = textInputOf(child))
            return found;
    }
    return nullptr;
}

// What the line beside a number entry says while it shows (a commit that found no number in the
// entry changed nothing); empty while none shows.
inline QString nothingChangedSaid(QObject* entry)
{
    QObject* line = entry ? entry->findChild<QObject*>(QStringLiteral("nothingChangedLine")) : nullptr;
    return line && line->property("visible").toBool() ? line->property("text").toString() : QString();
}

// Pastes the text into the window's focused entry as the officer does, with the clipboard and Ctrl+V.
inline void pasteText(QWindow* window, QString const& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
}

} // namespace testsupport
