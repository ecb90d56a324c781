import QtQuick 2.15

// Icon button whose owner holds the latched (`pressed`) look.
Rectangle {
    id: root
    property alias source: icon.source
    property color imageColor: "black"
    property bool pressed: false
    readonly property alias hovered: mouse.containsMouse
    signal clicked()

    color: pressed ? styles.indicationWidget.colorSideIndicationItemBackgroundHovered : "transparent"
    opacity: enabled ? 1.0 : 0.5

    ImageColored {
        id: icon
        anchors.fill: parent
        color: root.imageColor
        scale: mouse.pressed ? 0.8 : 1.0
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
