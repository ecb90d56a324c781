import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The routes exchanged with the other workstations: the received routes, which wait for the
// officer to take them over or reject them, and the sent routes with the answers of their
// receivers ("RoutesTransferModel").
Rectangle {
    id: page
    objectName: "routesTransferPage"
    color: styles.bottomWidget.colorBackground

    readonly property var transfer: typeof RoutesTransferModel !== "undefined" ? RoutesTransferModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property bool receivedPage: transfer === null || transfer.isReceivedPage === true
    readonly property int currentRow: table.currentRow
    readonly property int statusRole: 262
    // The current row is a received route waiting for the officer's decision.
    property bool canModifyCurrentRow: false
    // The route of the current row already on board, while the conflict dialog asks what to do.
    property string conflictUid: ""

    function statusText(status) {
        switch (status) {
        case 0: return qsTr("Waiting")
        case 1: return qsTr("Received")
        case 2: return qsTr("Reject")
        case 3: return qsTr("Not compatible")
        case 4: return qsTr("Error")
        case 5: return qsTr("No response")
        default: return qsTr("N/D")
        }
    }
    function updateCanModify() {
        canModifyCurrentRow = transfer !== null && currentRow >= 0
                && transfer.data(transfer.index(currentRow, 0), statusRole) === 0
    }
    function clearCurrentRow() {
        table.currentRow = -1
        table.selection.clear()
    }
    function receiveClicked() {
        if (!transfer || !canModifyCurrentRow)
            return
        var uid = transfer.isRouteExistInSystem(currentRow)
        if (uid === "") {
            transfer.acceptRoute(currentRow)
            updateCanModify()
            return
        }
        conflictUid = uid
        conflictDialog.open()
    }
    function rejectClicked() {
        if (!transfer || !canModifyCurrentRow)
            return
        transfer.rejectRoute(currentRow)
        updateCanModify()
    }
    // Takes the route over under the conflict dialog's choice: 1 overwrites the route on board,
    // 2 saves it under a new name.
    function resolveConflict(saveMode) {
        if (transfer)
            transfer.acceptRoute(currentRow, conflictUid, saveMode)
        conflictUid = ""
        conflictDialog.close()
        monitoredOverwriteDialog.close()
        updateCanModify()
    }
    // The route on board is the one the voyage monitors: asked as its deletion is, since route
    // monitoring goes over to the route received.
    function overwriteClicked() {
        if (!routesList || !routesList.isRouteKeyMonitored(conflictUid)) {
            resolveConflict(1)
            return
        }
        var name = transfer ? transfer.data(transfer.index(currentRow, 0), 257) : ""
        monitoredOverwriteDialog.title =
                qsTr("Overwrite the monitored route \"%1\"? Route monitoring follows the received route.")
                .arg(OutsideText.shown(name))
        conflictDialog.close()
        monitoredOverwriteDialog.open()
    }

    // The highlighted row follows the current row, also when the table's view moves it.
    onCurrentRowChanged: {
        if (currentRow >= 0 && !table.selection.contains(currentRow)) {
            table.selection.clear()
            table.selection.select(currentRow)
        }
        updateCanModify()
    }

    Connections {
        target: page.transfer
        ignoreUnknownSignals: true
        function onDataChanged() { page.updateCanModify() }
        // The table's view moves its current row past rows inserted before it at its next
        // layout; until then the current row names another entry and nothing can be decided.
        function onRowsInserted(parent, first, last) {
            if (page.currentRow >= first)
                page.canModifyCurrentRow = false
            else
                page.updateCanModify()
        }
        // A removal or a reset can leave another entry, or none, at the current row.
        function onRowsRemoved() { page.updateCanModify() }
        function onModelReset() { page.updateCanModify() }
    }

    Item {
        id: topBar
        objectName: "transferTopBar"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 30 * sf
        enabled: !conflictDialog.visible && !monitoredOverwriteDialog.visible

        ComboBoxSelka {
            id: listChoice
            objectName: "transferListChoice"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            model: [qsTr("RECEIVED"), qsTr("SENT")]
            currentIndex: page.receivedPage ? 0 : 1
            onActivated: {
                if (page.transfer)
                    page.transfer.setIsReceivedPage(index === 0)
                page.clearCurrentRow()
            }
        }
        LabelSelka {
            objectName: "transferTitle"
            anchors.centerIn: parent
            text: qsTr("Routes exchange")
            font.pixelSize: 16 * sf
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    VLMTableView {
        id: table
        objectName: "RoutesTransferTable"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: page.transfer
        alternatingRowColors: true
        enabled: !conflictDialog.visible && !monitoredOverwriteDialog.visible
        currentRow: -1

        onRowCountChanged: if (rowCount === 0) currentRow = -1

        rowDelegate: Rectangle {
            height: 38 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : (styleData.alternate ? styles.tableWidget.colorRowBackgroundSecond
                                                             : styles.tableWidget.colorRowBackgroundFirst)
        }
        headerDelegate: Rectangle {
            height: 28 * sf
            color: styles.tableWidget.colorHeaderBackground
            Text {
                anchors { left: parent.left; leftMargin: 6 * sf; right: parent.right; verticalCenter: parent.verticalCenter }
                text: styleData.value !== undefined ? styleData.value : ""
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13 * sf
                color: styles.tableWidget.colorHeaderText
            }
        }

        Controls1.TableViewColumn {
            role: "RouteNameRole"; title: qsTr("NAME"); width: 100 * sf; movable: false
            delegate: RoutesListColumnDelegate {
                objectName: "transferName" + styleData.row
                text: (page.receivedPage && page.transfer && page.transfer.isRouteMonitored(styleData.row)
                       ? qsTr("(M)") + " " : "")
                      + (styleData.value !== undefined && styleData.value !== null ? styleData.value : "")
            }
        }
        Controls1.TableViewColumn {
            role: "RouteVersionRole"; title: qsTr("VERSION"); width: 100 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "RouteTimeChangedRole"; title: qsTr("DATE CHANGE"); width: 100 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: page.receivedPage ? "SenderNameRole" : "ReceiverNameRole"
            title: page.receivedPage ? qsTr("SENDER") : qsTr("RECEIVER")
            width: 100 * sf; movable: false
            delegate: RoutesListColumnDelegate { objectName: "transferPeer" + styleData.row }
        }
        Controls1.TableViewColumn {
            role: "StatusRole"; title: qsTr("STATUS"); width: 100 * sf; movable: false
            delegate: RoutesListColumnDelegate {
                objectName: "transferStatus" + styleData.row
                text: page.statusText(styleData.value)
            }
        }
        Controls1.TableViewColumn {
            role: page.receivedPage ? "TimeReceivedRole" : "TimeSentRole"
            title: page.receivedPage ? qsTr("RECEIVED") : qsTr("SENT")
            width: 100 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            width: 40 * sf; resizable: false; movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "transferRemove" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: "qrc:/common/icons/Trash.svg"
                    onClicked: if (page.transfer) page.transfer.removeRoute(styleData.row)
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "transferBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !conflictDialog.visible && !monitoredOverwriteDialog.visible

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "transferReceiveButton"
                text: qsTr("Receive route")
                visible: page.receivedPage
                enabled: page.canModifyCurrentRow
                onClicked: page.receiveClicked()
            }
            BarButtonSelka {
                objectName: "transferRejectButton"
                text: qsTr("Reject route")
                visible: page.receivedPage
                enabled: page.canModifyCurrentRow
                onClicked: page.rejectClicked()
            }
            BarButtonSelka {
                objectName: "transferClearButton"
                text: qsTr("Clear table")
                enabled: table.rowCount > 0
                onClicked: {
                    page.clearCurrentRow()
                    if (page.transfer)
                        page.transfer.removeAllRoutes()
                }
            }
        }
        BarButtonSelka {
            objectName: "transferBackButton"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: if (page.routesList) page.routesList.setWidgetMode(0)
        }
    }

    DialogBlank {
        id: conflictDialog
        objectName: "transferConflictDialog"
        width: 400 * sf
        height: 100 * sf

        DialogTitle {
            anchors { top: parent.top; topMargin: 10 * sf }
            x: 10 * sf
            width: conflictDialog.width - 20 * sf
            text: qsTr("The route already exist.\nSave?")
        }
        Row {
            anchors { bottom: parent.bottom; bottomMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
            spacing: 10 * sf
            ButtonDialogSelka {
                objectName: "transferConflictCancel"
                width: 120 * sf
                height: 30 * sf
                text: qsTr("Cancel")
                onClicked: {
                    page.conflictUid = ""
                    conflictDialog.close()
                }
            }
            ButtonDialogSelka {
                objectName: "transferConflictOverwrite"
                width: 120 * sf
                height: 30 * sf
                text: qsTr("Overwrite")
                onClicked: page.overwriteClicked()
            }
            ButtonDialogSelka {
                objectName: "transferConflictNewName"
                width: 120 * sf
                height: 30 * sf
                text: qsTr("Save with a new name")
                onClicked: page.resolveConflict(2)
            }
        }
    }

    SimpleDialog {
        id: monitoredOverwriteDialog
        objectName: "transferMonitoredOverwriteDialog"
        anchors.centerIn: parent
        applyText: qsTr("Overwrite")
        onApply: page.resolveConflict(1)
        onCancel: {
            page.conflictUid = ""
            close()
        }
    }
}
