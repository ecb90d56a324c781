#pragma once
// Finding items of a Qt Quick scene by object name. Items made by repeaters and loaders have no
// QObject parent, so the search walks the visual tree.

#include <QQuickItem>
#include <QString>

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

} // namespace testsupport
