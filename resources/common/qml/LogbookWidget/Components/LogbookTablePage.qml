import QtQuick 2.15

// A logbook page over one table model: the functions the window calls, and its title and window
// properties. While its table does not exist the page is empty and keeps its range itself.
Item {
    id: page
    property var model: null
    property string title: ""
    property bool isTableWithSettings: false
    property bool canShowObjects: false
    property bool tableIsSplitOnPages: false
    property bool isQueryObjectsShowed: model ? model.isObjectsVisible() : false
    property bool busy: false
    // Whether the window offers the sampling interval for this table.
    property bool offsetEnabled: true
    // The range and interval while there is no model: today, "As is".
    property real ownFrom: new Date(new Date().setHours(0, 0, 0, 0)).getTime()
    property real ownTo: new Date(new Date().setHours(23, 59, 59, 0)).getTime()
    property int ownOffset: 0

    function refresh(from, to, offset) {
        if (model) {
            model.refresh(String(from), String(to), offset)
        } else {
            ownFrom = from * 1000
            ownTo = to * 1000
            ownOffset = offset
        }
    }
    function getDateFrom() { return model ? Number(model.getFrom()) : ownFrom }
    function getDateTo() { return model ? Number(model.getTo()) : ownTo }
    function getOffset() { return model ? model.getOffset() : ownOffset }
    // A table may refuse to show (nothing listed): the button follows what the table did.
    function showObjects() { if (model) { model.setObjectsVisibility(true); isQueryObjectsShowed = model.isObjectsVisible() } }
    function hideObjects() { if (model) { model.setObjectsVisibility(false); isQueryObjectsShowed = model.isObjectsVisible() } }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onBusyChanged(busy) { page.busy = busy }
    }
}
