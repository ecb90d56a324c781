import QtQuick 2.15

// Plain image button of the touch menus.
Item {
    id: root
    property alias image: picture
    readonly property bool down: area.pressed
    readonly property bool containsMouse: area.containsMouse
    signal clicked()
    clip: true
    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
