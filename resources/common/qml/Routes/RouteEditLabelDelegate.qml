import QtQuick 2.15
import "qrc:/common/qml/Components"

// A read-only cell of the planning tables; a click selects its row.
TableColumnDelegateSelka {
    id: root
    property int row: typeof styleData !== "undefined" ? styleData.row : -1
    signal rowClicked(int modifiers)

    leftPadding: 6 * sf
    MouseArea {
        anchors.fill: parent
        onClicked: root.rowClicked(mouse.modifiers)
    }
}
