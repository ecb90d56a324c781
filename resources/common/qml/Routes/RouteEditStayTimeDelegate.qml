import QtQuick 2.15
import "qrc:/common/qml/Components"
import "RouteCells.js" as Cells

// A waypoint's stay time as days, hours and minutes ("dd hh mm"); the first waypoint has none and
// shows "-- -- --". Hours run 0 to 23 and minutes 0 to 59; the entry is written in seconds.
TableTextEditSelka {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    property real seconds: typeof styleData !== "undefined" && styleData.value !== undefined ? Number(styleData.value) : 0
    readonly property bool isFirst: row === 0
    readonly property string shownText: isFirst ? "-- -- --" : Cells.stayTimeText(seconds)
    signal valueEdited(int newValue)
    signal rowClicked(int modifiers)

    readOnly: isFirst
    inputMask: isFirst ? "" : "00 00 00;0"
    text: shownText

    // Writes a changed entry (read from the shown text: the mask's blank is the digit 0); hours
    // above 23 or minutes above 59 are not written. The cell then shows the model's value again.
    function commit() {
        if (isFirst || displayText === shownText)
            return
        var value = Cells.stayTimeSeconds(displayText)
        if (value >= 0)
            valueEdited(value)
        text = Qt.binding(function() { return root.shownText })
    }
    onPressed: rowClicked(event.modifiers)
    onActiveFocusChanged: {
        if (!activeFocus)
            commit()
        else if (focusReason === Qt.TabFocusReason)
            Cells.scrollTableTo(root, row, ListView.Contain)
    }
}
