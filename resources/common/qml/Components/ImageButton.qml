import QtQuick 2.15

// Tinted icon that acts as a button.
ImageColored {
    id: root
    readonly property alias hovered: mouse.containsMouse
    signal clicked()

    scale: mouse.pressed ? 0.8 : (mouse.containsMouse ? 1.2 : 1.0)
    opacity: enabled ? 1.0 : 0.5

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
