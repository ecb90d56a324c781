import QtQuick 2.15

// The "-" or "+" square of a spin box; `fine` says whether Ctrl was held for the finer step.
Rectangle {
    id: root
    property string sign: "+"
    property bool bordered: false
    property color pressedColor
    property color pressedSignColor
    signal step(bool fine)

    color: mouse.pressed ? pressedColor
                         : (mouse.containsMouse ? styles.controls.colorBtnBackgroundHovered
                                                : styles.controls.colorBackground)
    border.width: bordered && mouse.containsMouse ? 1 : 0
    border.color: styles.controls.colorBorder
    opacity: enabled ? 1.0 : 0.5

    Text {
        anchors.centerIn: parent
        text: root.sign
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        color: mouse.pressed ? root.pressedSignColor : styles.controls.colorAdditionalComponent
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.step((mouse.modifiers & Qt.ControlModifier) !== 0)
    }
}
