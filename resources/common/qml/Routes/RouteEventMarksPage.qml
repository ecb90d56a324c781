import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The route pages' event-mark page: the marks of one waypoint of the route under edit. Clicks on
// the chart add marks while the page is open; a row is edited in place; "Back" returns to the
// route planning.
Rectangle {
    id: page
    objectName: "routeEventMarksPage"
    color: styles.bottomWidget.colorBackground

    readonly property var editor: typeof RoutesEditModel !== "undefined" ? RoutesEditModel : null
    readonly property var events: typeof RoutesEventModel !== "undefined" ? RoutesEventModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property int planningPage: 1
    readonly property int routeEditingState: 2
    readonly property real kmPerNm: 1.852
    property bool unitNm: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) === 0 : true
    property bool multiSelect: false
    property int selectedCount: 0

    property string routeName: ""
    property string waypointName: ""
    function refreshTitle() {
        routeName = editor && editor.isEditing() ? editor.editRouteName() : ""
        waypointName = editor && events && events.waypointIndex >= 0 && editor.isEditing()
                       ? editor.getWpName(events.waypointIndex) : ""
    }
    function selectedRows() {
        var rows = []
        table.selection.forEach(function(row) { rows.push(row) })
        return rows
    }
    function deleteSelected() {
        if (events)
            events.btnDeletePointsClicked(selectedRows())
        table.selection.clear()
    }
    function back() {
        if (editor)
            editor.stopEventMarkEdit()
        if (routesList)
            routesList.setWidgetMode(planningPage)
    }
    // Distances are stored in nautical miles and shown in the chosen unit.
    function shownDistance(miles) {
        var value = Number(miles)
        return (unitNm ? value : value * kmPerNm).toFixed(2)
    }
    function storedDistance(text) {
        var value = Number(text)
        return unitNm ? value : value / kmPerNm
    }

    // A mark's notification limit, typed in the shown unit and applied when the cell loses the
    // focus: a number past the range as its nearer end, which the cell then shows, also where the
    // mark's limit stood at that end already. An entry that is no number is red while typed; the
    // mark keeps its limit, which the cell shows again, and a line beside it says nothing changed.
    component LimitCell: TableTextEditSelka {
        id: cell
        property string shownText
        property real to
        property int decimals
        signal limitTyped(real number)

        text: shownText
        validator: NumberValidator { to: cell.to; decimals: cell.decimals }
        color: acceptableInput ? styles.tableWidget.colorText : "#C11C1C"
        onActiveFocusChanged: {
            if (activeFocus)
                return
            var number = validator.committedNumber(text)
            if (isFinite(number))
                limitTyped(number)
            else if (text !== shownText)
                validator.sayNothingChanged(cell, text)
            text = Qt.binding(function() { return cell.shownText })
        }
    }

    Component.onCompleted: {
        refreshTitle()
        if (window && typeof window.activateState === "function")
            window.activateState(routeEditingState)
    }
    Connections {
        target: page.events
        ignoreUnknownSignals: true
        function onWaypointIndexChanged() { page.refreshTitle() }
        function onSelectPoint(index) {
            if (index < 0 || index >= table.rowCount)
                return
            table.selection.clear()
            table.selection.select(index)
            table.currentRow = index
        }
    }
    Connections {
        target: page.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.UNITS_DISTANCE)
                page.unitNm = Number(value) === 0
        }
    }

    Rectangle {
        id: topBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 34 * sf
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            id: createButton
            objectName: "createEventButton"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 130 * sf
            text: qsTr("Create event")
            onClicked: if (page.events) page.events.btnCreatePointClicked()
        }
        BarButtonSelka {
            id: deleteButton
            objectName: "deleteEventButton"
            anchors { left: createButton.right; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 130 * sf
            enabled: page.selectedCount > 0
            text: qsTr("Delete event")
            onClicked: page.deleteSelected()
        }
        BarButtonSelka {
            id: selectButton
            objectName: "selectEventsButton"
            anchors { left: deleteButton.right; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 110 * sf
            text: page.multiSelect ? qsTr("Select") + " (" + page.selectedCount + ")" : qsTr("Select")
            onClicked: page.multiSelect = !page.multiSelect
        }
        LabelSelka {
            objectName: "routeEventsTitle"
            anchors { left: selectButton.right; leftMargin: 20 * sf; right: parent.right; verticalCenter: parent.verticalCenter }
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: qsTr("Events by route:") + " " + OutsideText.shown(page.routeName) + " " + qsTr("for") + " " + OutsideText.shown(page.waypointName)
        }
    }

    VLMTableView {
        id: table
        objectName: "RouteEventsTable"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: page.events
        selectionMode: page.multiSelect ? Controls1.SelectionMode.MultiSelection
                                        : Controls1.SelectionMode.ExtendedSelection
        Connections {
            target: table.selection
            function onSelectionChanged() { page.selectedCount = table.selection.count }
        }
        Connections {
            target: page.events
            ignoreUnknownSignals: true
            function onModelReset() { table.selection.clear() }
        }

        rowDelegate: Rectangle {
            height: 26 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                : styles.tableWidget.colorRowBackgroundFirst
        }
        headerDelegate: Rectangle {
            height: 40 * sf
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
            title: qsTr("№")
            width: 50 * sf
            movable: false
            delegate: TableColumnDelegateSelka { text: styleData.row + 1; leftPadding: 10 * sf }
        }
        Controls1.TableViewColumn {
            role: "latRole"
            title: qsTr("LAT")
            width: 150 * sf
            movable: false
            delegate: RoutesLatEdit {
                objectName: "eventLatitude" + row
                isEventMark: true
            }
        }
        Controls1.TableViewColumn {
            role: "lonRole"
            title: qsTr("LON")
            width: 160 * sf
            movable: false
            delegate: RoutesLonEdit {
                objectName: "eventLongitude" + row
                isEventMark: true
            }
        }
        Controls1.TableViewColumn {
            role: "descriptionRole"
            title: qsTr("DESCRIPTION")
            width: 300 * sf
            movable: false
            delegate: TableTextEditSelka {
                objectName: "eventDescription" + styleData.row
                text: styleData.value !== undefined ? styleData.value : ""
                onActiveFocusChanged: if (!activeFocus && page.events)
                                          page.events.setRouteEventData(styleData.row, "descriptionRole", text)
            }
        }
        Controls1.TableViewColumn {
            role: "distAlarmRole"
            title: qsTr("NOTIFICATION FOR") + "\n" + (page.unitNm ? qsTr("NM") : qsTr("km"))
            width: 150 * sf
            movable: false
            delegate: LimitCell {
                objectName: "eventDistance" + styleData.row
                shownText: styleData.value !== undefined ? page.shownDistance(styleData.value) : ""
                to: 999
                decimals: 2
                onLimitTyped: if (page.events)
                                  page.events.setRouteEventData(styleData.row, "distAlarmRole", page.storedDistance(number))
            }
        }
        Controls1.TableViewColumn {
            role: "timeAlarmRole"
            title: qsTr("NOTIFICATION FOR") + "\n" + qsTr("min")
            width: 150 * sf
            movable: false
            delegate: LimitCell {
                objectName: "eventTime" + styleData.row
                shownText: styleData.value !== undefined ? String(styleData.value) : ""
                to: 99999
                decimals: 0
                onLimitTyped: if (page.events) page.events.setRouteEventData(styleData.row, "timeAlarmRole", number)
            }
        }
        Controls1.TableViewColumn {
            width: 60 * sf
            resizable: false
            movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "locateEvent" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: if (page.events) page.events.centerOnRouteEvent(styleData.row)
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            objectName: "routeEventsBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Back")
            onClicked: page.back()
        }
    }
}
