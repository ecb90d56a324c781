import QtQuick 2.15
import "qrc:/common/qml/Components"
import "RouteCells.js" as Cells

// A waypoint's name: Latin and Cyrillic letters, digits and blanks, at most 40; written on Enter,
// Escape and when the focus leaves.
TableTextEditSelka {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    property string value: typeof styleData !== "undefined" && styleData.value !== undefined ? String(styleData.value) : ""
    signal valueEdited(string newValue)
    signal rowClicked(int modifiers)

    text: value
    maximumLength: 40
    validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-zА-Яа-яёЁ ]{0,40}/ }

    // Writes a changed entry; the cell then shows the model's value again.
    function commit() {
        if (text !== value)
            valueEdited(text)
        text = Qt.binding(function() { return root.value })
    }
    onPressed: rowClicked(event.modifiers)
    onActiveFocusChanged: {
        if (!activeFocus)
            commit()
        else if (focusReason === Qt.TabFocusReason)
            Cells.scrollTableTo(root, row, ListView.Contain)
    }
}
