import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The "Work stations" page: the workstations of the bridge network ("DeviceNodeSettingsModel"),
// the master role ("MasterSlaveHandler") and the synchronisation with the master ("SyncModel").
Item {
    id: nodesPage
    anchors.fill: parent

    // The models as published; the page shows nothing while one is missing.
    readonly property var handler: typeof MasterSlaveHandler !== "undefined" ? MasterSlaveHandler : null
    readonly property var nodes: typeof DeviceNodeSettingsModel !== "undefined" ? DeviceNodeSettingsModel : null
    readonly property var sync: typeof SyncModel !== "undefined" ? SyncModel : null
    readonly property bool isMaster: handler !== null && handler.isMaster
    readonly property bool isWaiting: handler !== null && handler.isWaitingForMaster
    readonly property bool syncRunning: sync !== null && sync.syncInProgress

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }
    function startSync() {
        var index = syncDialog.currentIndex
        if (!sync || !sync.masterSyncAvailable(index)) {
            unavailableDialog.open()
            return
        }
        sync.synchronize(index)
        syncDialog.close()
    }

    enabled: !syncRunning

    Connections {
        target: nodesPage.sync
        ignoreUnknownSignals: true
        function onSyncInProgressChanged(syncInProgress) {
            if (!syncInProgress)
                nodesPage.showInfo(nodesPage.sync.syncSuccess
                                   ? qsTr("Synchronization finished successfully.\nChanges will be applied after system reboot.")
                                   : qsTr("Synchronization finished with errors."))
        }
    }

    Rectangle {
        id: listFrame
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 5
        color: "transparent"
        border.width: 2
        border.color: styles.bottomWidget.colorTextControlBorder
        enabled: !syncDialog.visible

        ListView {
            id: nodeList
            objectName: "nodeList"
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            model: nodesPage.nodes
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: nodeRow
                objectName: "nodeRow" + index
                readonly property bool hasAddresses: ipsRole !== ""
                width: nodeList.width
                height: (hasAddresses ? 4 : 3) * 26 * sf + 10
                color: styles.tableWidget.colorRowBackgroundSecond

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: styles.bottomWidget.colorTextControlBorder
                }
                Grid {
                    x: 10
                    y: 5
                    columns: 2
                    columnSpacing: 10
                    LabelSelka { height: 26 * sf; text: qsTr("Name:"); font.bold: true; font.pixelSize: 14 * sf }
                    LabelSelka {
                        objectName: "nodeName"
                        height: 26 * sf
                        font.bold: true
                        font.pixelSize: 14 * sf
                        text: nameRole + (masterRole ? " - " + qsTr("Master") : "")
                    }
                    LabelSelka { height: 26 * sf; text: qsTr("Placement:"); font.bold: true; font.pixelSize: 14 * sf }
                    LabelSelka { height: 26 * sf; text: placementRole; font.bold: true; font.pixelSize: 14 * sf }
                    LabelSelka { height: 26 * sf; text: qsTr("SFI:"); font.bold: true; font.pixelSize: 14 * sf }
                    LabelSelka { height: 26 * sf; text: sfiRole; font.bold: true; font.pixelSize: 14 * sf }
                    LabelSelka {
                        height: 26 * sf
                        visible: nodeRow.hasAddresses
                        text: qsTr("IP addresses:")
                        font.bold: true
                        font.pixelSize: 14 * sf
                    }
                    LabelSelka {
                        objectName: "nodeAddresses"
                        height: 26 * sf
                        visible: nodeRow.hasAddresses
                        text: ipsRole
                        font.bold: true
                        font.pixelSize: 14 * sf
                    }
                }
                ButtonSelka {
                    objectName: "transferButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: nodesPage.isMaster && idRole !== ""
                    text: qsTr("Transfer")
                    onClicked: nodesPage.nodes.giveMaster(index)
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
        enabled: !syncDialog.visible

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ButtonSelka {
                objectName: "masterRequestButton"
                text: qsTr("Master request")
                enabled: nodesPage.handler !== null && !nodesPage.isMaster && !nodesPage.isWaiting
                onClicked: nodesPage.handler.requestForMaster()
            }
            ButtonSelka {
                objectName: "acceptMasterButton"
                text: qsTr("Accept Master")
                enabled: nodesPage.isWaiting
                onClicked: nodesPage.handler.takeMaster()
            }
        }
        ButtonSelka {
            objectName: "synchronizeButton"
            anchors.right: parent.right
            anchors.rightMargin: 60 * sf
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Synchronize with the master")
            enabled: nodesPage.sync !== null && !nodesPage.isMaster && !nodesPage.isWaiting
            onClicked: syncDialog.open()
        }
    }

    BusyIndicator {
        objectName: "syncBusy"
        anchors.centerIn: parent
        running: nodesPage.syncRunning
        visible: running
        z: 5
    }

    ComboBoxDialog {
        id: syncDialog
        objectName: "syncDialog"
        width: 400 * sf
        height: 180 * sf
        title: qsTr("Synchronize with workstation:")
        model: [qsTr("Chart"), qsTr("Settings sets"), qsTr("Sensors"), qsTr("All")]
        applyText: qsTr("Sync")
        enabled: !unavailableDialog.visible
        onApply: nodesPage.startSync()
        onCancel: close()
    }
    InfoDialog {
        id: unavailableDialog
        objectName: "syncUnavailableDialog"
        title: qsTr("Synchronization with the master is currently unavailable\nTry again later")
        applyText: qsTr("Ok")
        z: 30
        onApply: close()
    }
}
