import QtQuick 2.15
import "../Components"

// The sensor trouble texts of the navigation panel, one a row, over the cell list.
Rectangle {
    id: root
    property var lines: []
    signal closeRequested()

    color: styles.naviWidget.colorBackground
    clip: true

    ListView {
        id: list
        objectName: "sensorsStatusList"
        anchors { fill: parent; topMargin: 20 * sf }
        model: root.lines
        delegate: Rectangle {
            width: list.width
            height: line.implicitHeight + 6 * sf
            color: index % 2 === 0 ? styles.tableWidget.colorRowBackgroundFirst : styles.tableWidget.colorRowBackgroundSecond
            Text {
                id: line
                anchors { left: parent.left; right: parent.right; margins: 4 * sf; verticalCenter: parent.verticalCenter }
                text: modelData
                wrapMode: Text.WordWrap
                font.pixelSize: 18 * sf
                color: styles.tableWidget.colorText
            }
        }
    }
    ImageButton {
        objectName: "sensorsStatusClose"
        anchors { right: parent.right; top: parent.top; margins: 2 * sf }
        width: 18 * sf; height: 18 * sf
        source: "qrc:/common/icons/close.svg"
        color: styles.naviWidget.colorTextMain
        onClicked: root.closeRequested()
    }
}
