import QtQuick 2.15

// Tracking switch of the overview chart.
Rectangle {
    id: root
    property string text: ""
    property bool on: false
    signal clicked()
    width: 40
    height: 40
    color: area.pressed || on ? styles.naviWidget.colorLine : styles.naviWidget.colorBackground
    Text {
        anchors.centerIn: parent
        text: root.text
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 14
        color: styles.menuWidget.colorFirstLevelContent
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
