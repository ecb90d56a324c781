import QtQuick 2.15
import QtQuick.Controls 2.15

// Round radio button without text; buttons with the same parent exclude each other.
RadioButton {
    id: control
    checked: true
    implicitWidth: 20 * sf
    implicitHeight: 20 * sf
    opacity: enabled ? 1.0 : 0.5
    padding: 0

    indicator: Rectangle {
        width: control.width
        height: control.height
        radius: width / 2
        color: styles.controls.colorBackground
        Rectangle {
            anchors.centerIn: parent
            width: 10 * sf
            height: 10 * sf
            radius: width / 2
            visible: control.checked
            color: styles.controls.colorCheckBoxIndicator
        }
    }
    contentItem: Item {}
}
