import QtQuick 2.15
import "qrc:/common/qml/Components"

// Tracking switch of the overview chart: its owner gives the icon of the current state.
Rectangle {
    id: root
    property alias source: icon.source
    signal clicked()
    width: 40 * sf
    height: 40 * sf
    color: styles.naviWidget.colorBackground
    ImageColored {
        id: icon
        anchors.fill: parent
        color: styles.menuWidget.colorFirstLevelContent
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
