import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// "Network devices": every network interface by type with its state, IPv4 addresses, gateway and
// name servers. With service privileges a wired interface is connected through one of its profiles
// or disconnected, and a Wi-Fi interface disconnected.
Item {
    id: page
    anchors.fill: parent

    readonly property var model: typeof NetworkDevicesModel !== "undefined" ? NetworkDevicesModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    // The row whose profiles the chooser offers; -1 offers every stored profile.
    property int chosenRow: -1

    // A value NetworkManager does not give (no address, no gateway) reads as such, not as nothing.
    function valueText(value) {
        return value !== undefined && value !== null && String(value) !== "" ? OutsideText.shown(value) : qsTr("none")
    }

    Rectangle {
        id: listFrame
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 10 * sf
        color: "transparent"
        border.width: 1
        border.color: styles.bottomWidget.colorTextControlBorder

        ListView {
            id: deviceList
            objectName: "deviceList"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            enabled: !profileChooser.visible
            model: page.model
            ScrollBar.vertical: ScrollBar {}

            section.property: "TypeRole"
            section.criteria: ViewSection.FullString
            section.delegate: LabelSelka {
                width: deviceList.width
                height: 30 * sf
                leftPadding: 10 * sf
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: section
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
            }
            delegate: Rectangle {
                id: deviceRow
                readonly property bool connected: StateRole === qsTr("Connected")
                readonly property bool disconnected: StateRole === qsTr("Disconnected")
                width: deviceList.width
                height: details.height + 20 * sf
                color: index % 2 === 0 ? styles.tableWidget.colorRowBackgroundFirst
                                       : styles.tableWidget.colorRowBackgroundSecond

                Column {
                    id: details
                    anchors.left: parent.left
                    anchors.leftMargin: 10 * sf
                    anchors.right: buttons.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5 * sf

                    LabelSelka {
                        objectName: "deviceTitle" + index
                        font.family: fontBold.name
                        font.bold: true
                        textFormat: Text.PlainText
                        text: OutsideText.shown(InterfaceRole) + " " + StateRole
                    }
                    Grid {
                        columns: 2
                        columnSpacing: 10 * sf
                        rowSpacing: 2 * sf
                        LabelSelka { text: qsTr("IP address:") }
                        LabelSelka { objectName: "ip" + index; textFormat: Text.PlainText; text: page.valueText(Ip4Role) }
                        LabelSelka { text: qsTr("Gateway:") }
                        LabelSelka { objectName: "gateway" + index; textFormat: Text.PlainText; text: page.valueText(GateRole) }
                        LabelSelka { text: qsTr("DNS:") }
                        LabelSelka { objectName: "dns" + index; textFormat: Text.PlainText; text: page.valueText(DnsRole) }
                    }
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 10 * sf
                    anchors.verticalCenter: parent.verticalCenter
                    ButtonSelka {
                        objectName: "wiredButton" + index
                        width: 120 * sf
                        visible: TypeRole === "Ethernet" && (deviceRow.connected || deviceRow.disconnected)
                        enabled: page.privileged
                        text: deviceRow.connected ? qsTr("Disconnect") : qsTr("Connect")
                        onClicked: {
                            if (deviceRow.connected) {
                                page.model.offDevice(index)
                            } else {
                                page.chosenRow = index
                                profileChooser.model = page.model.getConnections(index)
                                profileChooser.currentIndex = 0
                                profileChooser.open()
                            }
                        }
                    }
                    ButtonSelka {
                        objectName: "wifiButton" + index
                        width: 120 * sf
                        visible: TypeRole === "Wifi" && !deviceRow.disconnected
                        enabled: page.privileged
                        text: qsTr("Disconnect")
                        onClicked: page.model.offDevice(index)
                    }
                }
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

        PrivilegesButton {
            objectName: "privilegesButton"
            anchors.right: parent.right
            // Left of the settings area's own back button, which shows on this page.
            anchors.rightMargin: 50 * sf
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    ComboBoxDialog {
        id: profileChooser
        objectName: "profileChooser"
        title: qsTr("Select connection")
        applyText: qsTr("Connect")
        editable: false
        model: page.model ? page.model.getConnections(-1) : []
        onApply: {
            page.model.onEthernetDevice(page.chosenRow, currentText)
            close()
        }
        onCancel: close()
    }
}
