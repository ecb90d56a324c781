import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// Look of every table: header, scroll bars without arrows; rows come from the view's own row delegate.
TableViewStyle {
    id: style
    property real headerHeight: 32 * sf
    property real titleInset: 8
    property int separatorWidth: 2

    backgroundColor: styles.bottomWidget.colorBackground
    transientScrollBars: false
    scrollToClickedPosition: true
    frame: Item {}
    incrementControl: Item {}
    decrementControl: Item {}
    corner: Rectangle { color: styles.bottomWidget.colorScrollBarBackground }
    scrollBarBackground: Rectangle {
        implicitWidth: 12 * sf
        implicitHeight: 12 * sf
        color: styles.bottomWidget.colorScrollBarBackground
    }
    handle: Item {
        implicitWidth: 12 * sf
        implicitHeight: 12 * sf
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: styles.bottomWidget.colorScrollBarIndicator
        }
    }
    rowDelegate: Rectangle { color: "transparent" }
    headerDelegate: Rectangle {
        height: style.headerHeight
        color: styles.tableWidget.colorHeaderBackground
        Text {
            anchors.left: parent.left
            anchors.leftMargin: style.titleInset
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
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
            anchors.right: parent.right
            width: style.separatorWidth
            height: parent.height
            visible: styleData.column < control.columnCount - 1
            color: styles.tableWidget.colorHeaderText
        }
    }
}
