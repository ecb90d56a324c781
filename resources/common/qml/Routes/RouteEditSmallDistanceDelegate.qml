import QtQuick 2.15
import "qrc:/common/qml/Components"
import "RouteCells.js" as Cells

// A waypoint's turn radius: the model gives the radius in nautical miles and whether the vessel
// can turn that tight; shown in cables or metres (0 to 999), orange when it cannot. "0" or "0.0" is
// written as 0; an emptied entry writes nothing.
TableTextEditSelka {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    property var cellValue: typeof styleData !== "undefined" ? styleData.value : undefined
    property bool inCables: true
    readonly property real miles: cellValue !== undefined && cellValue !== null && cellValue.length > 0
                                  ? Number(cellValue[0]) : 0
    readonly property bool turnable: cellValue === undefined || cellValue === null || cellValue.length < 2
                                     || cellValue[1] === true
    readonly property string shownText: Cells.shownSmallDistance(miles, inCables)
    readonly property string zeroText: inCables ? "0.00" : "0"
    signal valueEdited(real newValue)
    signal rowClicked(int modifiers)

    text: shownText
    color: !turnable ? "#FFA100" : rowSelected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
    validator: NumberValidator { to: 999; decimals: root.inCables ? 2 : 0 }

    // Writes a changed entry, a radius past the range as its nearer end; the cell then shows the
    // model's value again, also where the entry was no number (an emptied cell among them) and
    // nothing was written, which a line beside it says.
    function commit() {
        var entry = text === "0" || text === "0.0" ? zeroText : text
        var number = validator.committedNumber(entry)
        if (entry !== shownText && isFinite(number))
            valueEdited(Cells.storedSmallDistance(number, inCables))
        else if (entry !== shownText)
            validator.sayNothingChanged(root, text)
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
