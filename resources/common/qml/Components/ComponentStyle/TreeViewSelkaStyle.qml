import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// Look of every tree: the table look with branch marks in the first column for rows with children.
TreeViewStyle {
    id: style
    property real headerHeight: 32 * sf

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
    // The branch mark is drawn, not loaded: Qt Quick Controls 1 never frees the branch delegates of a
    // tree, and an image in them would stay allocated until exit.
    branchDelegate: Item {
        width: 9
        height: 9
        Text {
            anchors.centerIn: parent
            visible: styleData.column === 0 && styleData.hasChildren
            text: styleData.isExpanded ? "\u25BE" : "\u25B8"
            font.pixelSize: 12
            color: styleData.selected ? styles.tableWidget.colorImageHighlighted : styles.tableWidget.colorImage
        }
    }
    headerDelegate: Rectangle {
        height: style.headerHeight
        color: styles.tableWidget.colorHeaderBackground
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 3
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
            width: 1
            height: parent.height
            visible: styleData.column < control.columnCount - 1
            color: styles.tableWidget.colorHeaderText
        }
    }
}
