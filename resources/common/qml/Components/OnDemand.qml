import QtQuick 2.15

// A dialog, popup or floating window that the window does not show at start: made from the QML file
// `source` under `parentItem` the first time it is wanted and kept from then on, with what was set on
// it. The file is not even read before then. It stands in for the view where others open, close or
// watch it (`open()`, `close()`, `visible`); `get()` makes it and hands it out. `name` is the made
// view's object name. The view is made in the context this stands in, so that it reaches the ids
// there as a view declared in its place would.
QtObject {
    id: holder
    property url source
    property Item parentItem: null
    property string name: ""
    // Null until the view is made; a popup is no item, hence the wider type.
    property QtObject item: null
    readonly property bool visible: item !== null && item.visible

    function get() {
        if (item)
            return item
        var component = Qt.createComponent(source)
        var made = component.status === Component.Ready ? component.createObject(parentItem, { objectName: name }) : null
        if (made)
            item = made
        else
            console.warn("cannot make " + name + ": " + component.errorString())
        return item
    }
    function open() {
        var view = get()
        if (view)
            view.open()
    }
    // A view never made is not open: nothing to make for closing it.
    function close() {
        if (item)
            item.close()
    }
}
