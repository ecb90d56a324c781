import QtQuick 2.15
import QtQuick.Controls 2.15
import ".."

// Push button of the dialogs, with an optional icon left of its text.
Button {
    id: control
    property url source: ""
    readonly property color contentColor: !enabled ? styles.controls.colorDialogButtonTextDisabled
                                                   : (hovered ? styles.controls.colorDialogButtonTextHighlighted
                                                              : styles.controls.colorDialogButtonText)

    implicitHeight: 24 * sf
    font.pixelSize: 14 * sf
    hoverEnabled: true
    scale: down ? 0.9 : 1.0
    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 5
            ImageColored {
                visible: control.source.toString() !== ""
                height: label.height
                width: visible ? height : 0
                source: control.source
                color: control.contentColor
            }
            Text {
                id: label
                objectName: "buttonLabel"
                width: Math.min(implicitWidth, control.availableWidth)
                text: control.text
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: control.font.pixelSize
                color: control.contentColor
            }
        }
    }
    background: Rectangle {
        color: !control.enabled ? styles.controls.colorDialogButtonDisabled
                                : (control.hovered ? styles.controls.colorDialogButtonHighlighted
                                                   : styles.controls.colorDialogButton)
    }
}
