import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "ComponentStyle"

// Table with multi-selection for mouse and touch: a second click on a row within 200 ms selects the
// range from the last clicked row, Shift and Control clicks extend it, Ctrl+A selects every row.
// Multi-selection stays on until the owner switches it off.
Controls1.TableView {
    id: table
    property bool multiselection: false
    property int lastClickedRow: -1
    property int lastModifiers: Qt.NoModifier
    property int pendingRow: -1

    frameVisible: false
    selectionMode: Controls1.SelectionMode.NoSelection
    style: TableViewSelkaStyle {}

    rowDelegate: Rectangle {
        height: 30 * sf
        color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                  : (styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                             : styles.tableWidget.colorRowBackgroundFirst)
    }

    function selectRange(from, to) {
        if (from < 0)
            from = to
        selection.select(Math.min(from, to), Math.max(from, to))
    }
    function handleClick(row, modifiers) {
        forceActiveFocus()
        lastModifiers = modifiers
        if (clickTimer.running && pendingRow === row) {
            clickTimer.stop()
            multiselection = true
            selectRange(lastClickedRow, row)
            lastClickedRow = row
            return
        }
        if (clickTimer.running)
            handleSingleClick(pendingRow, lastModifiers)
        pendingRow = row
        clickTimer.restart()
    }
    function handleSingleClick(row, modifiers) {
        var selected = selection.contains(row)
        if (!multiselection) {
            if (selected) {
                selection.deselect(row)
                return
            }
            if (modifiers === Qt.ShiftModifier) {
                multiselection = true
                selectRange(lastClickedRow, row)
            } else if (modifiers === Qt.ControlModifier) {
                multiselection = true
                selection.select(row)
            } else {
                selection.clear()
                selection.select(row)
            }
            lastClickedRow = row
            return
        }
        if (modifiers === Qt.ShiftModifier) {
            selectRange(lastClickedRow, row)
            lastClickedRow = row
        } else if (selected) {
            selection.deselect(row)
        } else {
            selection.select(row)
            lastClickedRow = row
        }
    }
    function selectAllRows() {
        if (rowCount === 0)
            return
        multiselection = true
        selection.selectAll()
    }

    Timer {
        id: clickTimer
        interval: 200
        onTriggered: table.handleSingleClick(table.pendingRow, table.lastModifiers)
    }
    Connections {
        target: table.__mouseArea
        function onPressed(mouse) { table.lastModifiers = mouse.modifiers }
    }
    onClicked: handleClick(row, lastModifiers)
    onDoubleClicked: handleClick(row, lastModifiers)
    Keys.onPressed: {
        if (event.key === Qt.Key_A && (event.modifiers & Qt.ControlModifier)) {
            selectAllRows()
            event.accepted = true
        }
    }
}
