import QtQuick 2.15
import "qrc:/common/qml/Components"
import "RouteCells.js" as Cells

// A number cell (the planned speed): 0 to `maximum` with two decimals; a comma types a point. An
// emptied entry writes nothing. The owner shows `shownValue` and converts what `valueEdited` gives.
// A cell without a value (the speed of a leg that does not exist) reads "N/D" and takes no entry.
TableTextEditSelka {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    property real shownValue: 0
    property real maximum: 999.0
    property int decimals: 2
    property bool available: true
    readonly property string shownText: available ? shownValue.toFixed(decimals) : qsTr("N/D")
    signal valueEdited(real newValue)
    signal rowClicked(int modifiers)

    text: shownText
    readOnly: !available
    validator: NumberValidator { to: root.maximum; decimals: root.decimals }

    // Writes a changed entry, a number past the range as its nearer end; the cell then shows the
    // model's value again, also where the entry was no number (an emptied cell among them) and
    // nothing was written, which a line beside it says.
    function commit() {
        var number = validator.committedNumber(text)
        if (text !== shownText && isFinite(number))
            valueEdited(number)
        else if (text !== shownText)
            validator.sayNothingChanged(root, text)
        text = Qt.binding(function() { return root.shownText })
    }
    Keys.onPressed: {
        if (event.key === Qt.Key_Comma) {
            event.accepted = true
            insert(cursorPosition, ".")
        }
    }
    onPressed: rowClicked(event.modifiers)
    onActiveFocusChanged: {
        if (!activeFocus)
            commit()
        else if (focusReason === Qt.TabFocusReason)
            Cells.scrollTableTo(root, row, ListView.Contain)
    }
}
