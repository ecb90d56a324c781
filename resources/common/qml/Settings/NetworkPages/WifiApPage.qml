import QtQuick 2.15
import ApplicationType 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/qml/Settings/OrvaneSettingsPages/Information"
import "qrc:/common/js/OutsideText.js" as OutsideText

// "Wi-Fi": one block per Wi-Fi adapter with the networks it hears. A network is joined with the
// password dialog, a hidden one with the hidden-network dialog (service privileges); an adapter's
// connection ends with its "Disconnect". NetworkManager's refusals show on the information line.
Item {
    id: page
    anchors.fill: parent

    readonly property var model: typeof AccessPointModel !== "undefined" ? AccessPointModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    readonly property bool isTour: typeof Gui !== "undefined" && Gui !== null
                                   && Gui.getApplicationType() === ApplicationType.Selka_Tour
    readonly property bool dialogShown: passDialog.visible || hiddenLoader.status !== Loader.Null
    readonly property string paletteFolder: styles.palette === 0 ? "DAY" : (styles.palette === 1 ? "DUSK" : "NIGHT")
    // The chosen network: the block (adapter row) and the entry in it.
    property int selectedDevice: -1
    property int selectedEntry: -1
    property string chosenSsid: ""
    property string chosenAdapter: ""

    // The icon of a network entry's strength and protection word, for a highlighted or normal row.
    function iconFor(strength, protection, highlighted) {
        var name = strength >= 80 ? "wifi_full.png" : (strength >= 30 ? "wifi_middle.png" : "wifi_low.png")
        return "qrc:/common/images/Settings/wifi/" + paletteFolder + "/" + (highlighted ? "Highlight" : "Normal") + "/"
                + (protection === "protected" ? "lock_" : "") + name
    }
    function choose(device, entry, ssid, adapter) {
        selectedDevice = device
        selectedEntry = entry
        chosenSsid = ssid
        chosenAdapter = adapter
    }
    function closeHiddenDialog() {
        Qt.callLater(function() { hiddenLoader.source = "" })
    }

    Component.onCompleted: if (model) model.scanNetwork()

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onShowPassDialog() { passDialog.open() }
        function onRequestFailed(text) {
            if (typeof SettingsModel !== "undefined")
                SettingsModel.showInfo(text)
        }
        // Rows that come or go leave no stale choice behind.
        function onRowsInserted() { page.choose(-1, -1, "", "") }
        function onRowsRemoved() { page.choose(-1, -1, "", "") }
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
            enabled: !page.dialogShown
            model: page.model

            delegate: Column {
                id: block
                property bool folded: false
                readonly property int deviceRow: index
                readonly property string adapter: NameRole
                width: deviceList.width

                Rectangle {
                    width: block.width
                    height: 35 * sf
                    color: styles.bottomWidget.colorBarBackground
                    MouseArea {
                        objectName: "deviceHeader" + block.deviceRow
                        anchors.fill: parent
                        onDoubleClicked: block.folded = !block.folded
                    }
                    LabelSelka {
                        objectName: "deviceTitle" + block.deviceRow
                        anchors.left: parent.left
                        anchors.leftMargin: 10 * sf
                        anchors.right: disconnectButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        font.family: fontBold.name
                        font.bold: true
                        // The panel's text colour is dark, as is this bar.
                        color: styles.bottomWidget.colorTitleText
                        textFormat: Text.PlainText
                        text: qsTr("Device: ") + OutsideText.shown(NameRole) + " " + StateRole + OutsideText.shown(ActiveApRole)
                    }
                    ButtonSelka {
                        id: disconnectButton
                        objectName: "disconnectButton" + block.deviceRow
                        anchors.right: parent.right
                        anchors.rightMargin: 10 * sf
                        anchors.verticalCenter: parent.verticalCenter
                        width: 120 * sf
                        visible: ConnectedRole
                        text: qsTr("Disconnect")
                        onClicked: page.model.disconnectDevice(block.deviceRow)
                    }
                }
                Repeater {
                    model: block.folded ? [] : ApPointsRole
                    delegate: Rectangle {
                        id: entryRow
                        readonly property string ssid: modelData.ssid
                        readonly property bool selected: page.selectedDevice === block.deviceRow
                                                         && page.selectedEntry === index
                        width: block.width
                        height: 36
                        color: selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                        : index % 2 === 0 ? styles.tableWidget.colorRowBackgroundFirst
                                                          : styles.tableWidget.colorRowBackgroundSecond
                        MouseArea {
                            objectName: "network" + block.deviceRow + "_" + index
                            anchors.fill: parent
                            onClicked: page.choose(block.deviceRow, index, entryRow.ssid, block.adapter)
                        }
                        Image {
                            id: strengthIcon
                            objectName: "networkIcon" + block.deviceRow + "_" + index
                            anchors.left: parent.left
                            anchors.leftMargin: 10 * sf
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24 * sf
                            height: 24 * sf
                            source: page.iconFor(modelData.strength, modelData.security, entryRow.selected)
                        }
                        // A name any station in range broadcasts: never markup.
                        LabelSelka {
                            objectName: "networkName" + block.deviceRow + "_" + index
                            anchors.left: strengthIcon.right
                            anchors.leftMargin: 10 * sf
                            anchors.right: connectButton.left
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: OutsideText.shown(entryRow.ssid)
                        }
                        ButtonSelka {
                            id: connectButton
                            objectName: "connectButton" + block.deviceRow + "_" + index
                            anchors.right: parent.right
                            anchors.rightMargin: 10 * sf
                            anchors.verticalCenter: parent.verticalCenter
                            width: 120 * sf
                            visible: entryRow.selected
                            text: qsTr("Connect")
                            onClicked: passDialog.open()
                        }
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

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10 * sf
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10 * sf

            ButtonSelka {
                objectName: "buttonUpdate"
                width: 120 * sf
                text: qsTr("Update")
                enabled: !page.dialogShown && page.model !== null
                onClicked: page.model.scanNetwork()
            }
            ButtonSelka {
                objectName: "buttonHidden"
                width: 240 * sf
                text: qsTr("Connect to a hidden network")
                enabled: page.privileged && !page.dialogShown && page.model !== null
                onClicked: hiddenLoader.source = "qrc:/common/qml/Settings/NetworkPages/ConnectToHideDialog.qml"
            }
        }
        PrivilegesButton {
            objectName: "privilegesButton"
            anchors.right: parent.right
            // Left of the settings area's own back button, which shows on this page.
            anchors.rightMargin: 50 * sf
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    DialogBlank {
        id: passDialog
        objectName: "passDialog"
        width: 345 * sf
        height: passColumn.height + 30 * sf

        function join() {
            page.model.connectAp(page.chosenAdapter, page.chosenSsid, passEntry.text, true, false)
            close()
        }

        onVisibleChanged: {
            passEntry.text = ""
            if (visible)
                passEntry.forceActiveFocus()
        }

        Column {
            id: passColumn
            anchors.top: parent.top
            anchors.topMargin: 15 * sf
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 15 * sf

            DialogTitle {
                width: passDialog.width - 20 * sf
                text: qsTr("Enter the password to connect to the network")
            }
            PasswordEntry {
                id: passEntry
                objectName: "passEntry"
                anchors.horizontalCenter: parent.horizontalCenter
                accepted: text.length >= 8 && text.length <= 63
                onReturnPressed: passDialog.join()
            }
            DialogButtonRow {
                objectName: "passButtons"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !page.isTour
                buttonWidth: 160 * sf
                applyText: qsTr("Connect")
                onApply: passDialog.join()
                onCancel: passDialog.close()
            }
        }
    }

    Loader {
        id: hiddenLoader
        objectName: "hiddenLoader"
        anchors.fill: parent
        onLoaded: item.open()
        Connections {
            target: hiddenLoader.item
            function onChosen(adapter, ssid) {
                page.chosenAdapter = adapter
                page.chosenSsid = ssid
            }
            function onClosed() { page.closeHiddenDialog() }
        }
    }
}
