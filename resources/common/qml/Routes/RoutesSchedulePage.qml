import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "qrc:/common/qml/Components"

// The route pages' schedule page: arrival and departure at every waypoint of the route under edit.
// The stay times are edited in place; a departure time is picked on a calendar with a clock, never
// before the arrival (the departure from the first waypoint has no lower bound). "Back" returns to
// the route planning.
Rectangle {
    id: page
    objectName: "routesSchedulePage"
    color: styles.bottomWidget.colorBackground

    readonly property var editor: typeof RoutesEditModel !== "undefined" ? RoutesEditModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property int planningPage: 1
    readonly property string noTime: "--.--.---- --:--"
    // The row whose departure the open picker sets; -1 while none is open.
    property int pickerRow: -1
    property var picker: null

    function selectRow(row) {
        table.selection.clear()
        if (row < 0 || row >= table.rowCount)
            return
        table.selection.select(row)
        table.currentRow = row
    }
    // The earliest departure a row may get: none for the first waypoint, else its arrival taken
    // down to a whole minute.
    function earliestDeparture(row) {
        if (row === 0 || !editor)
            return 0
        var eta = Number(editor.getEtaSeconds(row))
        return eta - eta % 60
    }
    function openPicker(row, cellText) {
        selectRow(row)
        if (!editor || !window || row < 0 || row >= editor.rowCount() - 1)
            return
        var calendar = window.openComponentAsModal(pickerComponent)
        if (!calendar)
            return
        pickerRow = row
        picker = calendar
        calendar.minDateSeconds = earliestDeparture(row)
        var text = String(cellText)
        if (text === noTime || text.indexOf(" ") < 0) {
            calendar.clear()
        } else {
            var parts = text.split(" ")
            var time = parts[1].split(":")
            calendar.setDateFromString(parts[0])
            calendar.setTime(parseInt(time[0], 10), parseInt(time[1], 10))
        }
        calendar.acceptClick.connect(acceptPicker)
        calendar.cancelClick.connect(closePicker)
    }
    function acceptPicker() {
        var row = pickerRow
        var seconds = picker ? picker.getSecondsScienceEpoch() : 0
        closePicker()
        if (editor && row >= 0)
            editor.wpDataNewValue([row], "EtdRole", seconds)
    }
    function closePicker() {
        pickerRow = -1
        picker = null
        if (window)
            window.closeComponentAsModal()
    }
    function back() {
        if (routesList)
            routesList.setWidgetMode(planningPage)
    }
    Component.onDestruction: if (picker) closePicker()

    Connections {
        target: page.editor
        ignoreUnknownSignals: true
        function onSelectWp(index) { page.selectRow(index) }
    }

    Component {
        id: pickerComponent
        CalendarSelka {
            objectName: "etdPicker"
            width: 500 * sf
            height: 300 * sf
            isTime: true
            bottomBarVisible: true
        }
    }

    LabelSelka {
        id: title
        objectName: "scheduleTitle"
        anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: 10 * sf }
        height: 30 * sf
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Schedule planning")
    }

    VLMTableView {
        id: table
        objectName: "RouteScheduleTable"
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: page.editor

        rowDelegate: Rectangle {
            height: 30 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                : styles.tableWidget.colorRowBackgroundFirst
        }
        headerDelegate: Rectangle {
            height: 44 * sf
            color: styles.tableWidget.colorHeaderBackground
            Text {
                anchors { left: parent.left; leftMargin: 6 * sf; right: parent.right; verticalCenter: parent.verticalCenter }
                text: styleData.value !== undefined ? styleData.value : ""
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 12 * sf
                color: styles.tableWidget.colorHeaderText
            }
        }

        Controls1.TableViewColumn {
            width: 40 * sf
            movable: false
            resizable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "scheduleCentreWp" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: if (page.editor) page.editor.wpCenterMap(styleData.row)
                }
            }
        }
        Controls1.TableViewColumn {
            role: "indexRole"
            title: qsTr("№")
            width: 45 * sf
            movable: false
            delegate: RouteEditLabelDelegate { onRowClicked: page.selectRow(row) }
        }
        Controls1.TableViewColumn {
            role: "nameRole"
            title: qsTr("WP NAME")
            width: 200 * sf
            movable: false
            delegate: RouteEditLabelDelegate { onRowClicked: page.selectRow(row) }
        }
        Controls1.TableViewColumn {
            role: "EtaRole"
            title: qsTr("ETA")
            width: 160 * sf
            movable: false
            delegate: RouteEditLabelDelegate {
                objectName: "scheduleEta" + row
                onRowClicked: page.selectRow(row)
            }
        }
        Controls1.TableViewColumn {
            role: "StayTimeRole"
            title: qsTr("STAY TIME") + "\n" + qsTr("dd hh mm")
            width: 120 * sf
            movable: false
            delegate: RouteEditStayTimeDelegate {
                objectName: "scheduleStayTime" + row
                onRowClicked: page.selectRow(row)
                onValueEdited: if (page.editor) page.editor.wpDataNewValue([row], "StayTimeRole", newValue)
            }
        }
        Controls1.TableViewColumn {
            role: "EtdRole"
            title: qsTr("ETD")
            width: 160 * sf
            movable: false
            delegate: RouteEditLabelDelegate {
                objectName: "scheduleEtd" + row
                onRowClicked: page.openPicker(row, text)
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 34 * sf
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            objectName: "scheduleBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Back")
            onClicked: page.back()
        }
    }
}
