import QtQuick 2.15
import "qrc:/common/qml/Components"

// Look shared by the keys: background, night-palette border, a label or a tinted icon.
Rectangle {
    id: key
    property string label: ""
    property string shownLabel: label
    property string iconName: ""
    property bool alternate: false
    property bool down: mouse.pressed
    readonly property alias mouse: mouse
    readonly property color textColor: down ? styles.virtKbdWidget.colorButtonTextPressed : styles.virtKbdWidget.colorButtonText

    width: 35 * sf
    height: 35 * sf
    color: alternate ? (down ? styles.virtKbdWidget.colorButtonBackgroundAlternatePressed : styles.virtKbdWidget.colorButtonBackgroundAlternate)
                     : (down ? styles.virtKbdWidget.colorButtonBackgroundPressed : styles.virtKbdWidget.colorButtonBackground)
    border.width: styles.palette === 2 ? (down ? 2 : 1) : 0
    border.color: styles.virtKbdWidget.colorButtonBorder

    Text {
        anchors.centerIn: parent
        visible: key.iconName === ""
        text: key.shownLabel
        font.bold: true
        font.pixelSize: 16 * sf
        color: key.textColor
    }
    ImageColored {
        anchors.centerIn: parent
        visible: key.iconName !== ""
        width: 30 * sf
        height: 30 * sf
        source: key.iconName === "" ? "" : "qrc:/common/images/VirtKeyboard/" + styles.paletteString + "/"
                                           + key.iconName + (key.down ? "_active.png" : "_normal.png")
        color: key.textColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
    }
}
