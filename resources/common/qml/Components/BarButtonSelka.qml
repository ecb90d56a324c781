import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Blink"

// Flat button of title and tool bars: a text with a bullet, or a tinted icon.
Button {
    id: control
    property url source: ""
    property bool blinking: false
    property bool press: false
    // The shared blink clock: every blinking button changes in the frame the other blinking items do.
    readonly property bool blinkPhase: blinking && iconMode && BlinkClock.on
    readonly property bool iconMode: source.toString() !== ""
    // On a page's light top bar (as the window buttons there) the dark bar's tints are faint: the
    // button takes the window buttons' colour, and the dark bar's own tint when hovered.
    property bool onLightBar: false
    readonly property color unhoveredColor: onLightBar ? styles.bottomWidget.colorImageButton
                                                       : styles.bottomWidget.colorBarButtonUnhovered
    readonly property color hoveredColor: onLightBar ? styles.bottomWidget.colorBarButtonUnhovered
                                                     : styles.bottomWidget.colorBarButtonHovered
    readonly property color currentColor: (control.hovered || control.press) ? hoveredColor : unhoveredColor

    implicitHeight: 24 * sf
    // The text keeps its padding inside the button: without it the text ran past the button's right
    // edge by its padding, to the bar's edge, and its last letters took no click.
    implicitWidth: iconMode ? implicitHeight : label.implicitWidth + leftPadding + rightPadding
    // An icon takes the bar's height: within the button's usual padding it shrank to half of it.
    padding: iconMode ? 1 : 6
    hoverEnabled: true
    opacity: enabled ? 1.0 : 0.5
    scale: down ? (iconMode ? 0.8 : 0.9) : 1.0
    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }

    background: Item {}
    contentItem: Item {
        Text {
            id: label
            visible: !control.iconMode
            anchors.fill: parent
            text: "• " + control.text
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 16 * sf
            verticalAlignment: Text.AlignVCenter
            color: control.currentColor
        }
        ImageColored {
            visible: control.iconMode
            anchors.centerIn: parent
            width: parent.height
            height: parent.height
            source: control.source
            color: control.blinkPhase ? (control.currentColor === control.hoveredColor ? control.unhoveredColor
                                                                                       : control.hoveredColor)
                                      : control.currentColor
        }
    }
}
