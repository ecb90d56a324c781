import QtQuick 2.15
import QtQuick.Controls 2.15

// The check box of the route check settings: a square indicator, filled when checked, outlined
// when partially checked.
CheckBox {
    id: control

    indicator: Rectangle {
        objectName: "routeCheckBoxIndicator"
        implicitWidth: 20 * sf
        implicitHeight: 20 * sf
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        color: styles.bottomWidget.colorCheckBoxBackground
        opacity: control.enabled ? 1.0 : 0.5
        border.width: control.hovered ? 1 : 0
        border.color: styles.controls.colorBorder

        Rectangle {
            objectName: "routeCheckBoxMark"
            anchors.centerIn: parent
            width: parent.width / 2
            height: parent.height / 2
            color: control.checkState === Qt.Checked ? styles.controls.colorCheckBoxIndicator : "transparent"
            border.width: control.checkState === Qt.PartiallyChecked ? 3 : 0
            border.color: styles.controls.colorCheckBoxIndicator
        }
    }
}
