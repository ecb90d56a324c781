import QtQuick 2.15
import "qrc:/common/qml/Components/Dialogs"

// Confirmation of the end of a person overboard, above everything else: "Deactivate" ends it.
Item {
    id: root
    objectName: "mobOffDialog"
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
        onWheel: wheel.accepted = true
    }
    DialogBlank {
        id: dialog
        width: 500 * sf
        height: 110 * sf
        onVisibleChanged: if (!visible) root.visible = false
        DialogTitle {
            anchors { top: parent.top; topMargin: 12 * sf; horizontalCenter: parent.horizontalCenter }
            font.bold: true
            text: qsTr("Deactivate POB?")
        }
        Row {
            anchors { bottom: parent.bottom; bottomMargin: 12 * sf; horizontalCenter: parent.horizontalCenter }
            spacing: 10 * sf
            ButtonDialogSelka {
                objectName: "deactivateButton"
                width: 150 * sf; height: 35 * sf
                text: qsTr("Deactivate")
                onClicked: {
                    if (typeof SARModel !== "undefined")
                        SARModel.deactivateMOB()
                    root.close()
                }
            }
            ButtonDialogSelka {
                objectName: "cancelButton"
                width: 150 * sf; height: 35 * sf
                text: qsTr("Cancel")
                onClicked: root.close()
            }
        }
    }
}
