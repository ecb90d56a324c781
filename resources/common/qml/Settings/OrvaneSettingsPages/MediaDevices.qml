import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// "Media devices": the workstation's storage devices with a mount and unmount switch, over the
// list model "MediaDevicesModel" supplied beside this module (without it the page stays empty).
// The list is read again when the page opens; switching needs the service privileges.
Item {
    id: mediaPage
    anchors.fill: parent

    readonly property var model: typeof MediaDevicesModel !== "undefined" ? MediaDevicesModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true

    function refresh() {
        if (model)
            model.refresh()
    }

    Component.onCompleted: refresh()

    ListView {
        id: deviceList
        objectName: "deviceList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 10 * sf
        clip: true
        spacing: 4 * sf
        enabled: mediaPage.privileged
        model: mediaPage.model
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            width: deviceList.width
            height: 70 * sf
            color: "transparent"
            border.width: 1
            border.color: styles.bottomWidget.colorTextControlBorder

            Grid {
                anchors.left: parent.left
                anchors.leftMargin: 10 * sf
                anchors.right: mountButton.left
                anchors.verticalCenter: parent.verticalCenter
                columns: 4
                columnSpacing: 10 * sf
                rowSpacing: 4 * sf

                LabelSelka { text: qsTr("Device") + ": " }
                LabelSelka { objectName: "deviceName" + index; text: NameRole }
                LabelSelka { text: qsTr("Mount point") + ": " }
                LabelSelka { text: PointRole }
                LabelSelka { text: qsTr("Manufacturer") + ": " }
                LabelSelka { text: ManufacturerRole }
                LabelSelka { text: qsTr("Capacity") + ": " }
                LabelSelka { text: CapacityRole }
                LabelSelka { text: qsTr("Product") + ": " }
                LabelSelka { text: ProductRole }
                LabelSelka { text: qsTr("Serial") + ": " }
                LabelSelka { text: SerialRole }
            }
            ButtonSelka {
                id: mountButton
                objectName: "mountButton" + index
                anchors.right: parent.right
                anchors.rightMargin: 10 * sf
                anchors.verticalCenter: parent.verticalCenter
                text: MountedRole ? qsTr("Unmount") : qsTr("Mount")
                onClicked: mediaPage.model.switchMountDevice(index)
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60 * sf
        color: styles.bottomWidget.colorBarBackground

        ButtonSelka {
            objectName: "buttonRefresh"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Refresh")
            onClicked: mediaPage.refresh()
        }
        PrivilegesButton {
            objectName: "privilegesButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
