import QtQuick 2.15
import Tooltips 1.0
import "qrc:/common/qml/Components"

// A header cell of the alert table: the title, elided, a line under it and a separator at its right.
// The "ID" column's header explains the abbreviation in a tooltip.
Rectangle {
    id: cell
    height: 32 * sf
    color: styles.tableWidget.colorHeaderBackground

    Text {
        anchors { left: parent.left; leftMargin: 8; right: separator.left; verticalCenter: parent.verticalCenter }
        text: styleData.value !== undefined ? styleData.value : ""
        elide: Text.ElideRight
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        color: styles.tableWidget.colorHeaderText
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        color: styles.tableWidget.colorHeaderText
    }
    Rectangle {
        id: separator
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: 2
        color: styles.tableWidget.colorHeaderText
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    TooltipSelka {
        tooltipId: styleData.column === 1 ? TooltipController.ID : -1
        hovered: hover.containsMouse
    }
}
