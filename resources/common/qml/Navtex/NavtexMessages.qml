import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The list page: the received messages over the model's sort and filter proxy. A click on a row
// opens the message; the header sorts columns 1 to 6.
Item {
    id: page
    readonly property var proxy: NavtexModel.getSortFilterProxyModel()
    readonly property var columnRoles: ["UnreadRole", "DateTimeRole", "TransmitterRole", "SubjectRole",
                                        "NumberRole", "FrequencyRole", "StatusRole"]
    // The table's sort order, toggled by every accepted header click; the first gives descending.
    property int tableOrder: Qt.AscendingOrder
    property int sortedColumn: 1
    property int sortedOrder: Qt.DescendingOrder
    property double lastHeaderClick: 0
    property bool showingSort: false
    property int rowToDelete: -1
    signal messageOpened()

    function headerClicked(column) {
        var now = Date.now()
        if (column >= 1 && column <= 6 && now - lastHeaderClick >= 100) {
            lastHeaderClick = now
            tableOrder = tableOrder === Qt.AscendingOrder ? Qt.DescendingOrder : Qt.AscendingOrder
            sortedColumn = column
            sortedOrder = tableOrder
            NavtexModel.sortColumn(column, columnRoles[column], tableOrder)
        }
        showSort()
    }
    // The header shows the sort in force, whatever the table's own header click made of it.
    function showSort() {
        showingSort = true
        table.sortIndicatorColumn = sortedColumn
        table.sortIndicatorOrder = sortedOrder
        showingSort = false
    }
    function openRow(row) {
        if (row >= 0 && NavtexModel.loadMessage(row))
            messageOpened()
    }
    function askDelete(row) {
        rowToDelete = row
        deleteDialog.title = qsTr("Delete message?")
        deleteDialog.open()
    }
    function askDeleteAll() {
        rowToDelete = -1
        deleteDialog.title = qsTr("Delete all messages?")
        deleteDialog.open()
    }
    // UTC, as NAVTEX gives it.
    function timeText(date) {
        if (!date || isNaN(date.getTime()))
            return ""
        function two(n) { return (n < 10 ? "0" : "") + n }
        // Qt.formatDateTime writes local time: the UTC fields go into the clock's date pattern.
        var day = CommonModel.getDateFormat().replace("dd", two(date.getUTCDate()))
                  .replace("MM", two(date.getUTCMonth() + 1)).replace("yyyy", date.getUTCFullYear())
        return two(date.getUTCHours()) + ":" + two(date.getUTCMinutes()) + " " + day
    }

    component SortMark: Canvas {
        property int state: 0 // 0 neutral, 1 ascending, 2 descending
        width: 10 * sf
        height: 14 * sf
        onStateChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = styles.tableWidget.colorHeaderText
            function triangle(top, up) {
                ctx.beginPath()
                ctx.moveTo(0, up ? top + 5 * sf : top)
                ctx.lineTo(width, up ? top + 5 * sf : top)
                ctx.lineTo(width / 2, up ? top : top + 5 * sf)
                ctx.closePath()
                ctx.fill()
            }
            if (state !== 2)
                triangle(state === 0 ? 0 : 4 * sf, true)
            if (state !== 1)
                triangle(state === 0 ? 8 * sf : 4 * sf, false)
        }
    }

    VLMTableView {
        id: table
        objectName: "NavtexMessagesTable"
        anchors.fill: parent
        enabled: !deleteDialog.visible
        model: page.proxy
        sortIndicatorVisible: true
        // The message type: its longest texts show whole on a narrow screen, and it takes the
        // width a wide one leaves.
        fillColumn: 3
        sortIndicatorColumn: 1
        sortIndicatorOrder: Qt.DescendingOrder
        selectionMode: Controls1.SelectionMode.SingleSelection
        onSortIndicatorColumnChanged: if (!page.showingSort) page.headerClicked(sortIndicatorColumn)
        onSortIndicatorOrderChanged: if (!page.showingSort) page.headerClicked(sortIndicatorColumn)
        onClicked: page.openRow(row)
        onRowCountChanged: if (rowCount <= currentRow) { selection.clear(); currentRow = -1 }

        rowDelegate: Rectangle {
            height: 30 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : (styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                 : styles.tableWidget.colorRowBackgroundFirst)
        }
        headerDelegate: Rectangle {
            height: 32 * sf
            color: styles.tableWidget.colorHeaderBackground
            // Small enough for "Time of message (UTC)" to show whole in its column.
            Text {
                anchors { left: parent.left; leftMargin: 6 * sf; right: mark.left; verticalCenter: parent.verticalCenter }
                text: styleData.value !== undefined ? styleData.value : ""
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13 * sf
                color: styles.tableWidget.colorHeaderText
            }
            SortMark {
                id: mark
                anchors { right: parent.right; rightMargin: 4 * sf; verticalCenter: parent.verticalCenter }
                visible: styleData.column >= 1 && styleData.column <= 6
                state: styleData.column !== page.sortedColumn ? 0 : (page.sortedOrder === Qt.AscendingOrder ? 1 : 2)
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 2
                color: styles.tableWidget.colorHeaderText
            }
        }

        Controls1.TableViewColumn {
            role: "UnreadRole"
            width: 15 * sf
            movable: false
            delegate: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: 6 * sf
                    height: width
                    radius: width / 2
                    visible: styleData.value === true
                    color: styles.tableWidget.colorHeaderText
                }
            }
        }
        Controls1.TableViewColumn {
            role: "DateTimeRole"
            title: qsTr("Time of message (UTC)")
            width: 180 * sf
            movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 10 * sf; text: page.timeText(styleData.value) }
        }
        Controls1.TableViewColumn {
            role: "TransmitterRole"
            title: qsTr("Station id")
            width: 120 * sf
            movable: false
            delegate: TableColumnDelegateSelka { horizontalAlignment: Text.AlignHCenter }
        }
        Controls1.TableViewColumn {
            role: "SubjectRole"
            title: qsTr("Message type")
            width: 320 * sf
            movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 10 * sf }
        }
        Controls1.TableViewColumn {
            role: "NumberRole"
            title: qsTr("Message number")
            width: 150 * sf
            movable: false
            delegate: TableColumnDelegateSelka { horizontalAlignment: Text.AlignHCenter }
        }
        Controls1.TableViewColumn {
            role: "FrequencyRole"
            title: qsTr("Frequency")
            width: 120 * sf
            movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 10 * sf }
        }
        Controls1.TableViewColumn {
            role: "StatusRole"
            title: qsTr("Status")
            width: 120 * sf
            movable: false
            delegate: TableColumnDelegateSelka {
                horizontalAlignment: Text.AlignHCenter
                text: styleData.value ? qsTr("Valid") : qsTr("Invalid")
            }
        }
        Controls1.TableViewColumn {
            width: 40 * sf
            resizable: false
            movable: false
            delegate: Item {
                objectName: "deleteRow" + styleData.row
                // A waste bin.
                Item {
                    anchors.centerIn: parent
                    width: 14 * sf
                    height: 18 * sf
                    Rectangle { y: 0; x: parent.width * 0.3; width: parent.width * 0.4; height: 2 * sf; color: bin.color }
                    Rectangle { y: 2 * sf; width: parent.width; height: 2 * sf; color: bin.color }
                    Rectangle {
                        id: bin
                        y: 5 * sf
                        x: 1 * sf
                        width: parent.width - 2 * sf
                        height: parent.height - 5 * sf
                        color: binArea.containsMouse ? styles.tableWidget.colorRowBackgroundHighlighted
                                                     : styles.tableWidget.colorHeaderText
                    }
                }
                MouseArea {
                    id: binArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: page.askDelete(styleData.row)
                }
            }
        }
    }

    SimpleDialog {
        id: deleteDialog
        objectName: "navtexDeleteDialog"
        applyText: qsTr("Delete")
        onCancel: close()
        onApply: {
            if (page.rowToDelete >= 0)
                NavtexModel.removeMessage(page.rowToDelete)
            else
                NavtexModel.deleteAll()
            close()
        }
    }
}
