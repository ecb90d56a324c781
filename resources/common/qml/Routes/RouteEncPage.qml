import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The chart cells along one route at a chosen date: locate a cell, show its outline on the chart,
// and export the list as a report to a removable medium. "Back" returns to the route list.
Rectangle {
    id: page
    objectName: "routeEncPage"
    color: styles.bottomWidget.colorBackground

    readonly property var encs: typeof RoutesEncsModel !== "undefined" ? RoutesEncsModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property bool busy: encs ? encs.isBusy : false
    readonly property int routeListPage: 0
    property string routeName: ""

    function rowCount() { return table.rowCount }
    function allSelected() { return table.rowCount > 0 && table.selection.count === table.rowCount }
    function toggleSelectAll() {
        if (allSelected())
            table.selection.clear()
        else if (table.rowCount > 0)
            table.selection.selectAll()
    }
    // The toggle of one row: that row alone when it is not selected, then every selected row gets
    // the opposite of the clicked row's state.
    function toggleBorder(row, shown) {
        if (!encs)
            return
        if (!table.selection.contains(row)) {
            table.selection.clear()
            table.selection.select(row)
        }
        var rows = []
        table.selection.forEach(function(selected) { rows.push(selected) })
        for (var i = 0; i < rows.length; ++i)
            encs.showCellBorder(rows[i], !shown)
    }
    function findCharts(day) {
        if (encs)
            encs.findCharts(Math.floor(new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime() / 1000))
    }
    function back() {
        if (encs)
            encs.clear()
        if (routesList)
            routesList.setWidgetMode(routeListPage)
    }
    function refreshMedia() {
        mediaDialog.model = encs ? encs.getExportMedia() : []
    }

    onVisibleChanged: if (visible) routeName = encs ? encs.routeName() : ""
    Component.onCompleted: routeName = encs ? encs.routeName() : ""

    Item {
        id: topBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 30 * sf
        ShareControl {
            id: shareControl
            objectName: "routeEncShareControl"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            chatVisible: false
            usbVisible: true
            enabled: !page.busy
            onUsbExportClicked: mediaDialog.open()
        }
        LabelSelka {
            objectName: "routeEncTitle"
            anchors { left: shareControl.right; right: parent.right; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: qsTr("Charts by route:") + " " + OutsideText.shown(page.routeName)
        }
    }

    ShowInfoSelka {
        id: encInfo
        objectName: "routeEncInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: page.encs
    }

    VLMTableView {
        id: table
        objectName: "RouteChartTable"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: encInfo.top }
        model: page.encs
        enabled: !page.busy
        selectionMode: Controls1.SelectionMode.ExtendedSelection

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : (styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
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
            role: "nameRole"
            width: 40 * sf
            resizable: false
            movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "locateCell" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: if (page.encs) page.encs.centerCell(styleData.row)
                }
            }
        }
        Controls1.TableViewColumn {
            role: "coverRole"
            width: 40 * sf
            resizable: false
            movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "cellBorder" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: styleData.value === true ? "qrc:/common/icons/Common/Frame_full.svg"
                                                     : "qrc:/common/icons/Common/Frame_off.svg"
                    onClicked: page.toggleBorder(styleData.row, styleData.value === true)
                }
            }
        }
        Controls1.TableViewColumn {
            role: "dsNameRole"; title: qsTr("SET"); width: 140 * sf; movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 6 * sf }
        }
        Controls1.TableViewColumn {
            role: "nameRole"; title: qsTr("NAME"); width: 120 * sf; movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 6 * sf }
        }
        Controls1.TableViewColumn {
            role: "editionRole"; title: qsTr("EDITION"); width: 90 * sf; movable: false
            delegate: TableColumnDelegateSelka {
                leftPadding: 6 * sf
                text: styleData.value === undefined || styleData.value === -1 ? "" : styleData.value
            }
        }
        Controls1.TableViewColumn {
            role: "updateRole"; title: qsTr("UPDATE NUMBER"); width: 130 * sf; movable: false
            delegate: TableColumnDelegateSelka {
                leftPadding: 6 * sf
                text: styleData.value === undefined || styleData.value === -1 ? "" : styleData.value
            }
        }
        Controls1.TableViewColumn {
            role: "lastUpdateRole"; title: qsTr("UPDATE APP DATE"); width: 140 * sf; movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 6 * sf }
        }
        Controls1.TableViewColumn {
            role: "officialRole"; title: qsTr("OFFICIAL"); width: 100 * sf; movable: false
            delegate: TableColumnDelegateSelka {
                leftPadding: 6 * sf
                text: styleData.value === undefined || styleData.value === "" ? ""
                      : (styleData.value ? qsTr("official") : qsTr("unofficial"))
            }
        }
        Controls1.TableViewColumn {
            role: "infoRole"; title: qsTr("INFORMATION"); width: 320 * sf; movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 6 * sf }
        }
        Controls1.TableViewColumn {
            role: "actualRole"; title: qsTr("Up to date"); width: 110 * sf; movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 6 * sf }
        }
    }

    BusyIndicator {
        objectName: "routeEncBusy"
        anchors.centerIn: table
        running: page.busy
        visible: running
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !page.busy

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "routeEncFind"
                height: 24 * sf
                width: 140 * sf
                text: qsTr("Find charts")
                onClicked: {
                    dateCalendar.selectedDate = dateCalendar.today()
                    dateDialog.open()
                }
            }
            BarButtonSelka {
                objectName: "routeEncSelectAll"
                height: 24 * sf
                width: 140 * sf
                text: page.allSelected() ? qsTr("Deselect All") : qsTr("Select All")
                onClicked: page.toggleSelectAll()
            }
        }
        BarButtonSelka {
            objectName: "routeEncBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Back")
            onClicked: page.back()
        }
    }

    DialogBlank {
        id: dateDialog
        objectName: "routeDateDialog"
        width: 480 * sf
        height: 420 * sf
        DialogTitle {
            id: dateTitle
            anchors { top: parent.top; topMargin: 10 * sf }
            x: 10 * sf
            width: dateDialog.width - 20 * sf
            text: qsTr("Select route date")
        }
        CalendarSelka {
            id: dateCalendar
            anchors { top: dateTitle.bottom; topMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
            width: 450 * sf
            height: 300 * sf
            bottomBarVisible: false
        }
        DialogButtonRow {
            anchors { bottom: parent.bottom; bottomMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
            buttonWidth: 150 * sf
            buttonHeight: 35 * sf
            applyText: qsTr("Find")
            onApply: {
                page.findCharts(dateCalendar.selectedDate)
                dateDialog.close()
            }
            onCancel: dateDialog.close()
        }
    }

    ComboBoxDialog {
        id: mediaDialog
        objectName: "routeEncExportDialog"
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        onVisibleChanged: page.refreshMedia()
        onApply: {
            if (page.encs)
                page.encs.exportEncs(currentText)
            close()
        }
        onCancel: close()
    }
}
