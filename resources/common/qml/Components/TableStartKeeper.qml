import QtQuick 2.15

// Keeps a table's first row below its column titles. The titles lie over the rows: the list's
// start (its origin) lies above the first row by their height. Qt's table binds the view to that
// start, but its scroll bar breaks the binding as soon as it syncs, so titles that took another
// height later (laid out after the table was made with more rows than it shows, or a new screen
// scale) left the view where it was, with the first row under them. A view at its start stays at
// its start; one scrolled down stays put.
Item {
    id: keeper
    property var table: null
    readonly property var list: table ? table.flickableItem : null
    property real lastOriginY: 0

    visible: false
    onListChanged: lastOriginY = list ? list.originY : 0

    // Puts the view at its start, the first row below the titles.
    function showStart() {
        if (list)
            list.contentY = list.originY
    }

    Connections {
        target: keeper.list
        function onOriginYChanged() {
            var list = keeper.list
            if (list.contentY <= keeper.lastOriginY + 0.5)
                keeper.showStart()
            keeper.lastOriginY = list.originY
        }
    }
}
