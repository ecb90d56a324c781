import QtQuick 2.15
import QtQuick.Controls 2.15

// Text push button.
Button {
    id: control
    implicitHeight: 24 * sf
    height: 24 * sf
    hoverEnabled: true
    scale: down ? 0.9 : 1.0
    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }

    contentItem: Text {
        text: control.text
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 12 * sf
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: !control.enabled ? styles.controls.colorButtonTextDisabled
                                : (control.hovered ? styles.controls.colorButtonTextPressed
                                                   : styles.controls.colorButtonText)
    }
    background: Rectangle {
        color: !control.enabled ? styles.controls.colorButtonBackgroundDisabled
                                : (control.hovered ? styles.controls.colorButtonBackgroundPressed
                                                   : styles.controls.colorButtonBackground)
    }
}
