import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// Shut-down dialog over the whole window: reboot, turn off or cancel. While it is shown the
// window behind takes no click or wheel event.
Item {
    id: root
    anchors.fill: parent
    z: 100000000
    visible: false

    function open() {
        visible = true
        dialog.open()
    }
    function close() { dialog.close() }

    MouseArea {
        anchors.fill: parent
        enabled: root.visible
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    DialogBlank {
        id: dialog
        width: 650 * sf
        height: 110 * sf
        onVisibleChanged: if (!visible) root.visible = false

        Column {
            anchors.fill: parent
            anchors.margins: 10 * sf
            spacing: 10 * sf
            Text {
                id: title
                width: parent.width
                text: qsTr("Turn off?")
                horizontalAlignment: Text.AlignHCenter
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 24 * sf
                color: styles.controls.colorDialogTitleText
            }
            Row {
                id: buttons
                width: parent.width
                height: parent.height - title.height - parent.spacing
                spacing: 10 * sf
                readonly property real buttonWidth: (width - 2 * spacing) / 3
                ButtonDialogSelka {
                    objectName: "rebootButton"
                    width: buttons.buttonWidth
                    height: buttons.height
                    text: qsTr("Reboot")
                    source: "qrc:/common/icons/reset.png"
                    font.pixelSize: 20 * sf
                    onClicked: if (typeof CommonModel !== "undefined") CommonModel.exitApp(1)
                }
                ButtonDialogSelka {
                    objectName: "turnOffButton"
                    width: buttons.buttonWidth
                    height: buttons.height
                    text: qsTr("Turn off")
                    source: "qrc:/common/icons/off.png"
                    font.pixelSize: 20 * sf
                    onClicked: if (typeof CommonModel !== "undefined") CommonModel.exitApp(2)
                }
                ButtonDialogSelka {
                    objectName: "cancelButton"
                    width: buttons.buttonWidth
                    height: buttons.height
                    text: qsTr("Cancel")
                    source: "qrc:/common/icons/cancel.png"
                    font.pixelSize: 20 * sf
                    onClicked: root.close()
                }
            }
        }
    }
}
