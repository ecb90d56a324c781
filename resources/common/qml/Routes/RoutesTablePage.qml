import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The route list: every route with its check state, length, departure and arrival, whether it is
// shown on the chart; printing, import and export, adding, editing, deleting, the charts along a
// route, the route check and the activation of the voyage.
Rectangle {
    id: page
    objectName: "routesTablePage"
    color: styles.bottomWidget.colorBackground

    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property var voyage: typeof VoyageProcessor !== "undefined" ? VoyageProcessor : null
    readonly property var transfer: typeof RoutesTransferModel !== "undefined" ? RoutesTransferModel : null
    readonly property var printer: typeof PrintController !== "undefined" ? PrintController : null
    readonly property string noDate: "--.--.---- --:--"

    property bool isCheckingRoute: false
    readonly property bool isAnyDialogVisible: isCheckingRoute || deleteDialog.visible || activateDialog.visible
                                               || excludedDialog.visible || badNameDialog.visible
                                               || receiversDialog.visible
    readonly property bool transferEnabled: routesList !== null && routesList.isRoute450TransferLogicEnabled === true
    readonly property int currentRow: table.currentRow
    readonly property bool hasRow: currentRow >= 0 && currentRow < table.rowCount
    readonly property bool voyageActive: voyage !== null && voyage.isVoyageActivated === true
    readonly property bool voyageProcessing: voyage !== null && voyage.isVoyageStatusProcessing === true
    // The row of the check whose excluded checks the dialog lists.
    property int checkRow: -1
    property var etdCalendar: null
    property int etdRow: -1

    // Asks the widget to export this row to a medium.
    signal exportRequested(int row)

    // The display units service (nautical miles or kilometres).
    readonly property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    function distance(value) { return units ? units.checkDistanceRead(value) : value }
    function distanceUnit() { return units ? units.unitDistanceLabel() : qsTr("NM") }
    // The check state icon: not checked, clear, then the three grades of findings.
    function dangerIcon(status) {
        switch (status) {
        case 1: return "Check"
        case 2: return "FlashOrange"
        case 3: return "FlashYellow"
        case 4: return "FlashRed"
        default: return "Cross"
        }
    }
    function routeName(row) {
        return routesList ? routesList.getRouteNameByIndex(row) : ""
    }
    function activationText() {
        if (voyageProcessing)
            return qsTr("Processing...")
        return voyageActive ? qsTr("Deactivate") : qsTr("Activate")
    }
    function activate() {
        if (routesList && !routesList.btnActivateRouteClicked(currentRow) && routesList.showInfo)
            routesList.showInfo(qsTr("An internal error occurred during route activating"))
    }
    function activationClicked() {
        if (!routesList)
            return
        if (voyageActive) {
            routesList.btnDeactivateRouteClicked()
            return
        }
        var status = routesList.getRouteCheckStatus(currentRow)
        if (status === -1)
            return
        if (status === 0) {
            activate()
            return
        }
        activateDialog.title = qsTr("Route") + " \"" + routeName(currentRow) + "\" "
            + (status === 2 ? qsTr("dangerous.") : qsTr("not checked.")) + " " + qsTr("Continue?")
        activateDialog.open()
    }
    function checkClicked() {
        if (!routesList || !hasRow)
            return
        var off = routesList.getOffCheckSettings(currentRow)
        if (off.length === 0) {
            routesList.btnCheckRouteClicked(currentRow)
            return
        }
        checkRow = currentRow
        excludedDialog.listModel = off
        excludedDialog.open()
    }
    function deleteClicked() {
        if (!hasRow)
            return
        // The voyage ends with the route it monitors: the question says so.
        if (routesList && routesList.isRouteMonitored(currentRow))
            deleteDialog.title = qsTr("Delete the monitored route \"%1\"? Route monitoring stops.").arg(routeName(currentRow))
        else
            deleteDialog.title = qsTr("Delete route") + " \"" + routeName(currentRow) + "\" ?"
        deleteDialog.open()
    }
    // The network export: the other workstations as receivers, or why the route cannot go.
    function commonExportClicked() {
        if (!routesList)
            return
        if (!routesList.isValidRouteNameByIndex(currentRow)) {
            badNameDialog.open()
            return
        }
        if (transfer)
            transfer.setReceiversNames(otherWorkstations())
        receiversDialog.clearSelection()
        receiversDialog.open()
    }
    // The workstations of the bridge network other than this one, each as "name;SFI".
    function otherWorkstations() {
        return typeof DeviceNodeSettingsModel !== "undefined" && DeviceNodeSettingsModel !== null
                ? DeviceNodeSettingsModel.getNodeNamesAndSfies() : []
    }
    // The SFIs of the receivers dialog's elements at these indexes.
    function receiverSfis(indexes) {
        var elements = receiversDialog.listModel
        var sfis = []
        for (var i = 0; i < indexes.length; ++i) {
            var element = String(elements[indexes[i]])
            sfis.push(element.substring(element.indexOf(";") + 1))
        }
        return sfis
    }
    function sendTo(indexes) {
        if (transfer)
            transfer.sendRouteToReceivers(currentRow, receiverSfis(indexes), !receiversDialog.isRtz)
        receiversDialog.close()
    }
    function commonExportAvailable() {
        return transferEnabled && transfer !== null && transfer.isActiveRouteSensor()
    }
    // The calendar of a route's departure: cleared when the cell shows no date, else preset from the
    // route's departure itself (the cell's text follows the date format setting).
    function openEtdCalendar(row, cellText) {
        if (!routesList)
            return
        etdRow = row
        etdCalendar = sdkView.openComponentAsModal(etdCalendarComponent)
        if (!etdCalendar)
            return
        var seconds = routesList.getRouteEtd(row)
        if (cellText === noDate || seconds <= 0) {
            etdCalendar.clear()
            return
        }
        var moment = new Date(seconds * 1000)
        etdCalendar.setDate(moment.getDate(), moment.getMonth(), moment.getFullYear())
        etdCalendar.setTime(moment.getHours(), moment.getMinutes())
    }

    Connections {
        target: page.routesList
        ignoreUnknownSignals: true
        function onStartCheckRoute() { page.isCheckingRoute = true }
        function onStopCheckRoute() { page.isCheckingRoute = false }
    }

    Item {
        id: topBar
        objectName: "routesTopBar"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        enabled: !page.isAnyDialogVisible

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "routesPrintButton"
                source: "qrc:/common/icons/Routes/Print.svg"
                // This top bar lies on the page's light background, as the window buttons at its
                // right do.
                onLightBar: true
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Print")
                onClicked: {
                    if (page.printer) {
                        page.printer.prevMode = 0
                        page.printer.prepareRouteListToPrint()
                    }
                    if (page.routesList)
                        page.routesList.setWidgetMode(9)
                }
            }
            BarButtonSelka {
                objectName: "routesImportButton"
                source: "qrc:/common/icons/Routes/Import.svg"
                onLightBar: true
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Import")
                onClicked: if (page.routesList) page.routesList.setWidgetMode(2)
            }
            ShareControl {
                id: shareControl
                objectName: "routesShareControl"
                height: 24 * sf
                visible: page.hasRow
                chatVisible: false
                usbVisible: true
                onLightBar: true
                onVisibleChanged: if (visible) commonExportVisible = page.commonExportAvailable()
                Component.onCompleted: commonExportVisible = page.commonExportAvailable()
                onUsbExportClicked: {
                    page.exportRequested(page.currentRow)
                    if (page.routesList)
                        page.routesList.setWidgetMode(3)
                }
                onCommonExportClicked: page.commonExportClicked()
            }
        }
        LabelSelka {
            objectName: "routesTitle"
            anchors.centerIn: parent
            text: qsTr("Routes")
            font.pixelSize: 16 * sf
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    VLMTableView {
        id: table
        objectName: "RoutesTable"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: page.routesList
        alternatingRowColors: true
        enabled: !page.isAnyDialogVisible
        currentRow: -1

        onRowCountChanged: if (rowCount === 0) currentRow = -1
        onCurrentRowChanged: if (currentRow >= 0 && page.routesList) page.routesList.selectedRouteChanged(currentRow)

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
            role: "DangerRole"
            width: 30 * sf
            movable: false
            delegate: Item {
                Image {
                    objectName: "routeDanger" + styleData.row
                    anchors.centerIn: parent
                    width: 20 * sf
                    height: 20 * sf
                    source: "qrc:/common/images/Routes/" + styles.paletteString + "/" + page.dangerIcon(styleData.value) + ".png"
                }
            }
        }
        Controls1.TableViewColumn {
            role: "UidRole"; width: 0; visible: false; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "NameRole"; title: qsTr("NAME"); width: 120 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "VersionRole"; title: qsTr("Ver."); width: 60 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "FromRole"; title: qsTr("FROM"); width: 150 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "ToRole"; title: qsTr("TO"); width: 150 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "DistanceRole"; title: qsTr("DISTANCE"); width: 140 * sf; movable: false
            delegate: RoutesListColumnDelegate {
                objectName: "routeDistance" + styleData.row
                text: typeof styleData.value !== "number" || isNaN(styleData.value) ? ""
                      : Number(page.distance(styleData.value)).toFixed(2) + " " + page.distanceUnit()
            }
        }
        Controls1.TableViewColumn {
            role: "EtdRole"; title: qsTr("ETD"); width: 140 * sf; movable: false
            delegate: RoutesListColumnDelegate {
                objectName: "routeEtd" + styleData.row
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        table.currentRow = styleData.row
                        page.openEtdCalendar(styleData.row, parent.text)
                    }
                }
            }
        }
        Controls1.TableViewColumn {
            role: "EtaRole"; title: qsTr("ETA"); width: 140 * sf; movable: false
            delegate: RoutesListColumnDelegate {}
        }
        Controls1.TableViewColumn {
            role: "ShowRole"; width: 30 * sf; resizable: false; movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "routeShow" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: styleData.value === true ? "qrc:/common/icons/Common/Visible_full.svg"
                                                     : "qrc:/common/icons/Common/Visible_off.svg"
                    onClicked: {
                        if (!page.routesList)
                            return
                        if (styleData.value === true)
                            page.routesList.btnHideRouteClicked(styleData.row)
                        else
                            page.routesList.btnShowRouteClicked(styleData.row)
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "routesBusy"
        anchors.centerIn: parent
        running: page.isCheckingRoute
        visible: running
    }

    Rectangle {
        id: bottomBar
        objectName: "routesBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !page.isAnyDialogVisible

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "routesAddButton"
                text: qsTr("Add")
                onClicked: if (page.routesList) page.routesList.btnCreateRouteClicked()
            }
            BarButtonSelka {
                objectName: "routesEditButton"
                text: qsTr("Edit")
                enabled: page.hasRow
                onClicked: if (page.routesList) page.routesList.btnEditRouteClicked(page.currentRow)
            }
            BarButtonSelka {
                objectName: "routesDeleteButton"
                source: "qrc:/common/icons/Routes/Delete.svg"
                enabled: page.hasRow
                onClicked: page.deleteClicked()
            }
            BarButtonSelka {
                objectName: "routesTransferButton"
                source: "qrc:/common/icons/Routes/Transfer.svg"
                visible: page.transferEnabled
                blinking: page.transferEnabled && page.transfer !== null && page.transfer.isWaitingReceivedRoute === true
                onClicked: if (page.routesList) page.routesList.setWidgetMode(8)
            }
            BarButtonSelka {
                objectName: "routesChartsButton"
                text: qsTr("Charts by route")
                enabled: page.hasRow
                onClicked: if (page.routesList) page.routesList.btnChartsByRouteClicked(page.currentRow)
            }
            BarButtonSelka {
                objectName: "routesCheckButton"
                text: qsTr("Check route")
                enabled: page.hasRow
                onClicked: page.checkClicked()
            }
        }
        BarButtonSelka {
            objectName: "routesActivateButton"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: page.activationText()
            enabled: !page.voyageProcessing && (page.voyageActive || page.hasRow)
            onClicked: page.activationClicked()
        }
    }

    SimpleDialog {
        id: deleteDialog
        objectName: "routesDeleteDialog"
        anchors.centerIn: parent
        applyText: qsTr("Delete")
        onApply: {
            if (page.hasRow && page.routesList)
                page.routesList.btnDeleteRouteClicked(page.currentRow)
            table.selection.clear()
            table.currentRow = -1
            close()
        }
        onCancel: close()
    }

    SimpleDialog {
        id: activateDialog
        objectName: "routesActivateDialog"
        anchors.centerIn: parent
        applyText: qsTr("Activate")
        onApply: {
            close()
            page.activate()
        }
        onCancel: close()
    }

    ListDialog {
        id: excludedDialog
        objectName: "routesExcludedDialog"
        anchors.centerIn: parent
        width: 370 * sf
        height: 170 * sf
        title: qsTr("Attention! Excluded from the audit:")
        applyText: qsTr("Check")
        onApply: {
            close()
            if (page.routesList)
                page.routesList.btnCheckRouteClicked(page.checkRow)
        }
        onCancel: close()
    }

    InfoDialog {
        id: badNameDialog
        objectName: "routesBadNameDialog"
        anchors.centerIn: parent
        title: qsTr("The name of route may contain only Latin letters, numbers and underscores.\nPlease rename the route prior to sending.")
        applyText: qsTr("Ok")
        onApply: close()
    }

    ReceiversListDialog {
        id: receiversDialog
        objectName: "routesReceiversDialog"
        width: 370 * sf
        height: 200 * sf
        title: qsTr("Select recipients:")
        applyText: qsTr("Send")
        multyselect: true
        isApplyEnabledOnEmptyList: false
        listModel: page.transfer ? page.transfer.receiversNames : []
        onApply: page.sendTo(selectedItems)
        onSendAll: {
            var all = []
            for (var i = 0; i < listModel.length; ++i)
                all.push(i)
            page.sendTo(all)
        }
        onCancel: close()
    }

    Component {
        id: etdCalendarComponent
        CalendarSelka {
            objectName: "routesEtdCalendar"
            width: 500 * sf
            height: 300 * sf
            isTime: true
            onAcceptClick: {
                if (page.routesList)
                    page.routesList.setRouteEtd(page.etdRow, getSecondsScienceEpoch())
                sdkView.closeComponentAsModal()
            }
            onCancelClick: sdkView.closeComponentAsModal()
        }
    }
}
