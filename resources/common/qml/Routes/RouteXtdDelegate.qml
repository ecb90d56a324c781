import QtQuick 2.15
import "qrc:/common/qml/Components"
import "RouteCells.js" as Cells

// A leg's cross-track limit to port (`isLeft`) or starboard: kept in nautical miles, shown in
// cables or metres (0 to 5000); an emptied entry writes nothing. Coloured by the editor's verdict on the
// limit: an orange cell when it exceeds the minimum distance to hazards, a red one for a fault.
TableTextEditSelka {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    property real miles: typeof styleData !== "undefined" && styleData.value !== undefined ? Number(styleData.value) : 0
    property bool isLeft: true
    property bool inCables: true
    property int status: 0
    readonly property var editor: typeof RoutesEditModel !== "undefined" ? RoutesEditModel : null
    readonly property string shownText: Cells.shownSmallDistance(miles, inCables)
    signal valueEdited(real newValue)
    signal rowClicked(int modifiers)

    function refreshStatus() {
        status = editor && row >= 0 && row < editor.rowCount() ? editor.getXtdStatus(isLeft, row) : 0
    }
    // Writes a changed entry, a limit past the range as its nearer end; the cell then shows the
    // model's value again, also where the entry was no number (an emptied cell among them) and
    // nothing was written, which a line beside it says.
    function commit() {
        var number = validator.committedNumber(text)
        if (text !== shownText && isFinite(number))
            valueEdited(Cells.storedSmallDistance(number, inCables))
        else if (text !== shownText)
            validator.sayNothingChanged(root, text)
        text = Qt.binding(function() { return root.shownText })
        refreshStatus()
    }

    // The verdict colours the cell, the value keeps a readable colour on it: orange text on the
    // table's light rows could hardly be read.
    readonly property color markColor: status === 1 ? "#FFA100" : status === 2 ? "#C11C1C" : "transparent"
    text: shownText
    color: status === 1 ? styles.tableWidget.colorText
         : status === 2 ? "#FFFFFF"
         : rowSelected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
    background: Rectangle {
        color: root.markColor
        border.width: !root.isValidate || root.hovered ? 1 : 0
        border.color: !root.isValidate ? "red" : styles.bottomWidget.colorTextControlBorder
    }
    validator: NumberValidator { to: 5000; decimals: root.inCables ? 2 : 0 }

    Component.onCompleted: refreshStatus()
    onRowSelectedChanged: refreshStatus()
    onPressed: rowClicked(event.modifiers)
    onActiveFocusChanged: {
        if (!activeFocus)
            commit()
        else if (focusReason === Qt.TabFocusReason)
            Cells.scrollTableTo(root, row, ListView.Contain)
    }

    // The verdict follows every change of the route, a moment after it.
    Timer {
        id: recolour
        interval: 50
        onTriggered: root.refreshStatus()
    }
    Connections {
        target: root.editor
        ignoreUnknownSignals: true
        function onDataChanged() { recolour.restart() }
        function onModelReset() { recolour.restart() }
    }
}
