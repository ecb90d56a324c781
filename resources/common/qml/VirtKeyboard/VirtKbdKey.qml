import QtQuick 2.15

// Look shared by the keys: background, night-palette border, a label or an icon. Icons are glyphs in
// the label colour: images in the keys stayed in Qt Quick's image cache until exit.
Rectangle {
    id: key
    property string label: ""
    property string shownLabel: label
    property string iconName: ""
    readonly property var iconGlyphs: ({ "Keyboard": "\u2328", "Enter": "\u23CE", "Lang": "\u21C6",
                                         "Shift": "\u21E7", "BS": "\u232B" })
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
        text: key.iconName === "" ? key.shownLabel : (key.iconGlyphs[key.iconName] || "")
        font.bold: true
        font.pixelSize: (key.iconName === "" ? 16 : 24) * sf
        color: key.textColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
    }
}
