import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/qml/Settings/Other"

// The route pages' planning page: the waypoints of the route under edit, one row each, edited in
// place; the route's name; the check against the chart, the cross-track limits and the ways to the
// schedule, print, event-mark, check-settings and hazards pages. While it is shown the chart is in
// its route editing state, so waypoints can be picked, dragged, inserted and deleted there too.
Rectangle {
    id: page
    objectName: "routePlaningPage"
    color: styles.bottomWidget.colorBackground

    readonly property var editor: typeof RoutesEditModel !== "undefined" ? RoutesEditModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property var printer: typeof PrintController !== "undefined" ? PrintController : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property int routeTablePage: 0
    readonly property int planningPage: 1
    readonly property int checkSettingsPage: 5
    readonly property int hazardsPage: 6
    readonly property int eventMarksPage: 7
    readonly property int printPage: 9
    readonly property int schedulePage: 11
    readonly property int routeEditingState: 2

    readonly property int rowCount: table.rowCount
    // Opened for editing, the table shows its title row and six waypoints above its bars.
    readonly property real openingHeight: topBar.height + 44 * sf + 6 * 30 * sf + 12 * sf + distanceBar.height
                                          + bottomBar.height
    readonly property bool busy: editor ? editor.isBusy : false
    readonly property bool dialogOpen: excludedChecksDialog.visible || calculateXtdDialog.visible
    property bool multiSelect: false
    property int selectedCount: 0
    property int lastClickedRow: -1
    property bool stateActive: false

    // ---- the chart's route editing state follows the page's visibility

    function activateEditing() {
        if (window && typeof window.activateState === "function")
            window.activateState(routeEditingState)
        stateActive = true
    }
    function deactivateEditing() {
        if (stateActive && window && typeof window.deactivateState === "function")
            window.deactivateState()
        stateActive = false
    }
    function readRouteName() {
        nameField.text = editor ? editor.editRouteName() : ""
    }
    Component.onCompleted: {
        readRouteName()
        if (visible)
            activateEditing()
    }
    Component.onDestruction: deactivateEditing()
    onVisibleChanged: visible ? activateEditing() : deactivateEditing()

    Connections {
        target: page.editor
        ignoreUnknownSignals: true
        function onRouteLoaded() {
            page.readRouteName()
            if (page.visible)
                page.activateEditing()
        }
        function onSelectWp(index) {
            page.multiSelect = false
            page.selectOnly(index)
        }
        // Another route in the editor (the page stays made between routes): nothing of the last
        // one stays selected, and the table starts at the first waypoint instead of where the
        // last route was left scrolled.
        function onModelReset() {
            table.selection.clear()
            table.currentRow = -1
            page.lastClickedRow = -1
            // Once the list has laid out the new rows.
            Qt.callLater(table.showFirstRow)
        }
    }

    // ---- selection and edits

    // The last waypoint starts no leg: it has no leg speed, length or bearing.
    function startsLeg(row) {
        return row >= 0 && row + 1 < table.rowCount
    }
    function selectedRows() {
        var rows = []
        table.selection.forEach(function(row) { rows.push(row) })
        return rows
    }
    function selectOnly(row) {
        table.selection.clear()
        if (row < 0 || row >= table.rowCount)
            return
        table.selection.select(row)
        table.currentRow = row
        lastClickedRow = row
    }
    // A click in a cell: that row alone, or with multi-selection (the "Select" button or Shift) the
    // range from the last selected row to it.
    function clickRow(row, modifiers) {
        if (row < 0 || row >= table.rowCount)
            return
        var ranged = multiSelect || (modifiers & Qt.ShiftModifier)
        if (ranged && lastClickedRow >= 0 && lastClickedRow < table.rowCount) {
            table.selection.select(lastClickedRow, row)
            table.currentRow = row
            lastClickedRow = row
        } else {
            selectOnly(row)
        }
    }
    // An edit applies to every selected row when its own row is one of them.
    function write(row, role, value) {
        if (!editor)
            return
        var rows = table.selection.contains(row) ? selectedRows() : [row]
        editor.wpDataNewValue(rows, role, value)
    }
    function deleteSelected() {
        if (editor)
            editor.btnDeleteWpClicked(selectedRows())
        table.selection.clear()
        lastClickedRow = -1
    }
    function toggleMultiSelect() {
        multiSelect = !multiSelect
        if (!multiSelect) {
            table.selection.clear()
            lastClickedRow = -1
        }
    }

    // ---- bottom bar actions

    function checkRoute() {
        if (!editor)
            return
        var excluded = editor.getOffCheckSettings()
        if (excluded.length === 0) {
            editor.btnCheckRouteClicked()
            return
        }
        excludedChecksDialog.listModel = excluded
        excludedChecksDialog.open()
    }
    function openPage(mode) {
        if (routesList)
            routesList.setWidgetMode(mode)
    }
    function openHazards(row) {
        if (editor)
            editor.btnShowDangersClicked(row)
        openPage(hazardsPage)
    }
    function openPrint() {
        if (printer) {
            printer.prevMode = planningPage
            printer.prepareRouteToPrint()
        }
        openPage(printPage)
    }
    function openEventMarks() {
        if (editor)
            editor.startEventMarkEdit(table.currentRow)
        openPage(eventMarksPage)
    }
    function openCheckSettings() {
        openPage(checkSettingsPage)
        if (routesList)
            routesList.setPrevWidgetMode(planningPage)
    }
    function save() {
        openPage(routeTablePage)
        if (editor)
            editor.btnSaveEditRouteClicked()
    }
    function cancel() {
        openPage(routeTablePage)
        if (editor)
            editor.btnCancelEditRouteClicked()
    }

    HelpMethods { id: units }

    Item {
        id: content
        anchors.fill: parent
        enabled: !page.busy && !page.dialogOpen

        Rectangle {
            id: topBar
            objectName: "planningTopBar"
            anchors { top: parent.top; left: parent.left; right: parent.right }
            height: 34 * sf
            color: styles.bottomWidget.colorBarBackground

            Row {
                anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
                spacing: 10 * sf
                BarButtonSelka {
                    objectName: "createWpButton"
                    height: 24 * sf
                    width: 120 * sf
                    text: qsTr("Create WP")
                    onClicked: if (page.editor) page.editor.btnCreateWpClicked()
                }
                BarButtonSelka {
                    objectName: "deleteWpButton"
                    height: 24 * sf
                    width: 120 * sf
                    enabled: page.selectedCount > 0
                    text: qsTr("Delete WP")
                    onClicked: page.deleteSelected()
                }
                LabelSelka {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Route planning:")
                    color: styles.bottomWidget.colorTitleText
                }
                TextField {
                    id: nameField
                    objectName: "routeNameField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 300 * sf
                    height: 24 * sf
                    // The whole field's height is the text's: no padding above or below to cut it.
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    maximumLength: 40
                    validator: RegularExpressionValidator { regularExpression: /[\-0-9A-Za-zА-Яа-яёЁ ]{0,40}/ }
                    font.family: fontSemiBold.name
                    font.pixelSize: 13 * sf
                    color: styles.controls.colorText
                    background: Rectangle { color: styles.controls.colorBackground }
                    onAccepted: focus = false
                    onActiveFocusChanged: {
                        KeyboardModel.isKeyboardVisible = activeFocus
                        if (!activeFocus && page.editor)
                            page.editor.setEditRouteName(text)
                    }
                }
            }
        }

        VLMTableView {
            id: table
            objectName: "RoutePlaningTable"
            anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: distanceBar.top }
            model: page.editor
            selectionMode: Controls1.SelectionMode.ExtendedSelection

            onRowCountChanged: {
                if (rowCount <= currentRow) {
                    selection.clear()
                    page.lastClickedRow = -1
                }
            }
            Connections {
                target: table.selection
                function onSelectionChanged() { page.selectedCount = table.selection.count }
            }

            rowDelegate: Rectangle {
                height: 30 * sf
                color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                          : styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                    : styles.tableWidget.colorRowBackgroundFirst
            }
            headerDelegate: Rectangle {
                height: 44 * sf
                color: styles.tableWidget.colorHeaderBackground
                readonly property int tooltipId: styleData.column >= 0 && styleData.column < table.columnCount
                                                 ? table.getColumn(styleData.column).tooltipId : -1
                Text {
                    anchors { left: parent.left; leftMargin: 6 * sf; right: parent.right; verticalCenter: parent.verticalCenter }
                    text: styleData.value !== undefined ? styleData.value : ""
                    elide: Text.ElideRight
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: 12 * sf
                    color: styles.tableWidget.colorHeaderText
                }
                MouseArea {
                    id: headerHover
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                }
                TooltipSelka {
                    tooltipId: parent.tooltipId
                    hovered: headerHover.containsMouse
                }
            }

            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "dangerRole"
                width: 40 * sf
                movable: false
                resizable: false
                delegate: Item {
                    readonly property var icons: ["Cross.png", "Check.png", "FlashOrange.png", "FlashYellow.png", "FlashRed.png"]
                    readonly property int grade: styleData.value !== undefined ? Number(styleData.value) : 0
                    Image {
                        objectName: "dangerIcon" + styleData.row
                        anchors.centerIn: parent
                        width: 20 * sf
                        height: 20 * sf
                        source: "qrc:/common/images/Routes/" + styles.paletteString + "/"
                                + parent.icons[Math.max(0, Math.min(4, parent.grade))]
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                page.clickRow(styleData.row, mouse.modifiers)
                                if (parent.parent.grade >= 2 && parent.parent.grade <= 4)
                                    page.openHazards(styleData.row)
                            }
                        }
                    }
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                width: 40 * sf
                movable: false
                resizable: false
                delegate: Item {
                    TableButtonSelka {
                        objectName: "centreWp" + styleData.row
                        anchors.centerIn: parent
                        size: 20
                        source: "qrc:/common/icons/Common/Location.svg"
                        onClicked: if (page.editor) page.editor.wpCenterMap(styleData.row)
                    }
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "indexRole"
                title: qsTr("№")
                width: 45 * sf
                movable: false
                delegate: RouteEditLabelDelegate {
                    onRowClicked: page.clickRow(row, modifiers)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "latRole"
                title: qsTr("LAT")
                width: 120 * sf
                movable: false
                delegate: RoutesLatEdit {
                    objectName: "wpLatitude" + row
                    onRowClicked: page.clickRow(row, modifiers)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "lonRole"
                title: qsTr("LON")
                width: 130 * sf
                movable: false
                delegate: RoutesLonEdit {
                    objectName: "wpLongitude" + row
                    onRowClicked: page.clickRow(row, modifiers)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "turnRadiusRole"
                title: qsTr("TURNING") + "\n" + (units.unitSmallDistance ? qsTr("(cbl)") : qsTr("(m)"))
                width: 90 * sf
                movable: false
                delegate: RouteEditSmallDistanceDelegate {
                    objectName: "wpTurnRadius" + row
                    inCables: units.unitSmallDistance
                    onRowClicked: page.clickRow(row, modifiers)
                    onValueEdited: page.write(row, "turnRadiusRole", newValue)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: TooltipController.XTD_L
                role: "devPortRole"
                title: qsTr("XTD PORT") + "\n" + units.unitSmallDistanceLabel()
                width: 90 * sf
                movable: false
                delegate: RouteXtdDelegate {
                    objectName: "wpXtdPort" + row
                    isLeft: true
                    inCables: units.unitSmallDistance
                    onRowClicked: page.clickRow(row, modifiers)
                    onValueEdited: page.write(row, "devPortRole", newValue)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: TooltipController.XTD_R
                role: "devStarRole"
                title: qsTr("XTD STB") + "\n" + units.unitSmallDistanceLabel()
                width: 90 * sf
                movable: false
                delegate: RouteXtdDelegate {
                    objectName: "wpXtdStb" + row
                    isLeft: false
                    inCables: units.unitSmallDistance
                    onRowClicked: page.clickRow(row, modifiers)
                    onValueEdited: page.write(row, "devStarRole", newValue)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "plannedSpeedRole"
                title: qsTr("SPEED") + "\n" + units.unitVesselSpeedLabel()
                width: 90 * sf
                movable: false
                delegate: RouteEditDobuleDelegate {
                    objectName: "wpSpeed" + row
                    shownValue: styleData.value !== undefined ? units.checkVesselSpeedRead(Number(styleData.value)) : 0
                    available: page.startsLeg(row)
                    onRowClicked: page.clickRow(row, modifiers)
                    onValueEdited: page.write(row, "plannedSpeedRole", units.checkVesselSpeedWrite(newValue))
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "legGeometryRole"
                title: qsTr("LEG GEOMETRY")
                width: 100 * sf
                movable: false
                delegate: RouteEditLabelDelegate {
                    objectName: "wpLegGeometry" + row
                    text: styleData.value === 0 ? qsTr("RL") : qsTr("GC")
                    onRowClicked: {
                        page.clickRow(row, modifiers)
                        page.write(row, "legGeometryRole", styleData.value === 0 ? 1 : 0)
                    }
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "legDistRole"
                title: qsTr("LEG DIST") + "\n" + units.unitDistanceLabel()
                width: 90 * sf
                movable: false
                delegate: RouteEditLabelDelegate {
                    objectName: "wpLegDist" + row
                    text: !page.startsLeg(row) ? qsTr("N/D")
                          : styleData.value !== undefined ? units.checkDistanceRead(Number(styleData.value)).toFixed(2) : ""
                    onRowClicked: page.clickRow(row, modifiers)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "legBearRole"
                title: qsTr("LEG BEARING") + "\n" + qsTr("(°)")
                width: 100 * sf
                movable: false
                delegate: RouteEditLabelDelegate {
                    objectName: "wpLegBearing" + row
                    text: !page.startsLeg(row) ? qsTr("N/D")
                          : styleData.value !== undefined ? Number(styleData.value).toFixed(1) : ""
                    onRowClicked: page.clickRow(row, modifiers)
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "isStreamUpRole"
                title: qsTr("CURRENT")
                width: 80 * sf
                movable: false
                delegate: Item {
                    Image {
                        objectName: "wpCurrent" + styleData.row
                        anchors.centerIn: parent
                        width: 20 * sf
                        height: 20 * sf
                        source: "qrc:/common/images/Routes/Day/ArrowUp.png"
                        rotation: styleData.value === true ? 180 : 0
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                page.clickRow(styleData.row, mouse.modifiers)
                                page.write(styleData.row, "isStreamUpRole", styleData.value !== true)
                            }
                        }
                    }
                }
            }
            Controls1.TableViewColumn {
                property int tooltipId: -1
                role: "nameRole"
                title: qsTr("WP NAME")
                width: 200 * sf
                movable: false
                delegate: RouteEditTextDelegate {
                    objectName: "wpName" + row
                    onRowClicked: page.clickRow(row, modifiers)
                    onValueEdited: page.write(row, "nameRole", newValue)
                }
            }
        }

        Rectangle {
            id: distanceBar
            anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
            height: 26 * sf
            color: styles.bottomWidget.colorBackground
            LabelSelka {
                id: distanceLabel
                objectName: "routeDistance"
                anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
                text: qsTr("DISTANCE: ")
                      + units.checkDistanceRead(page.editor ? page.editor.fullDistance : 0).toFixed(2)
                      + " " + units.unitDistanceLabel()
            }
            // The voyage takes up what is saved of the route it monitors.
            LabelSelka {
                objectName: "monitoredRouteLine"
                anchors {
                    left: distanceLabel.right; leftMargin: 20 * sf
                    right: parent.right; rightMargin: 10 * sf
                    verticalCenter: parent.verticalCenter
                }
                visible: page.editor !== null && page.editor.editsMonitoredRoute === true
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: qsTr("Monitored route: once saved, route monitoring follows the saved version")
            }
        }

        Rectangle {
            id: bottomBar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 34 * sf
            color: styles.bottomWidget.colorBarBackground

            Row {
                anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
                spacing: 10 * sf
                BarButtonSelka {
                    objectName: "selectWpButton"
                    height: 24 * sf
                    width: 100 * sf
                    enabled: page.rowCount > 0
                    text: page.multiSelect ? qsTr("Select") + "(" + page.selectedCount + ")" : qsTr("Select")
                    onClicked: page.toggleMultiSelect()
                }
                BarButtonSelka {
                    objectName: "checkRouteButton"
                    height: 24 * sf
                    width: 120 * sf
                    enabled: page.rowCount >= 2
                    text: qsTr("Check route")
                    onClicked: page.checkRoute()
                }
                BarButtonSelka {
                    objectName: "calculateXtdButton"
                    height: 24 * sf
                    width: 130 * sf
                    enabled: page.rowCount >= 2
                    text: qsTr("Calculate XTD")
                    onClicked: calculateXtdDialog.open()
                }
                BarButtonSelka {
                    objectName: "scheduleButton"
                    height: 24 * sf
                    width: 40 * sf
                    source: "qrc:/common/icons/Route/schedule.svg"
                    onClicked: page.openPage(page.schedulePage)
                }
                BarButtonSelka {
                    objectName: "printRouteButton"
                    height: 24 * sf
                    width: 40 * sf
                    source: "qrc:/common/icons/Route/print.svg"
                    onClicked: page.openPrint()
                }
                BarButtonSelka {
                    objectName: "eventMarksButton"
                    height: 24 * sf
                    width: 40 * sf
                    enabled: table.currentRow >= 0 && table.currentRow < page.rowCount
                    source: "qrc:/common/icons/event point.svg"
                    onClicked: page.openEventMarks()
                }
                BarButtonSelka {
                    objectName: "checkSettingsButton"
                    height: 24 * sf
                    width: 40 * sf
                    source: "qrc:/common/icons/settings_lines.svg"
                    onClicked: page.openCheckSettings()
                }
            }
            Row {
                anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
                spacing: 10 * sf
                BarButtonSelka {
                    objectName: "saveRouteButton"
                    height: 24 * sf
                    width: 110 * sf
                    enabled: nameField.text !== "" && page.rowCount >= 2
                    text: qsTr("Save")
                    onClicked: page.save()
                }
                BarButtonSelka {
                    objectName: "cancelRouteButton"
                    height: 24 * sf
                    width: 110 * sf
                    text: qsTr("Cancel")
                    onClicked: page.cancel()
                }
            }
        }
    }

    BusyIndicator {
        objectName: "routePlaningBusy"
        anchors.centerIn: parent
        running: page.busy
        visible: running
    }

    ListDialog {
        id: excludedChecksDialog
        objectName: "excludedChecksDialog"
        width: 420 * sf
        height: 300 * sf
        title: qsTr("Attention! Excluded from the audit:")
        applyText: qsTr("Check")
        onApply: {
            close()
            if (page.editor)
                page.editor.btnCheckRouteClicked()
        }
        onCancel: close()
    }
    SimpleDialog {
        id: calculateXtdDialog
        objectName: "calculateXtdDialog"
        title: qsTr("Calculate route XTD?")
        applyText: qsTr("Calculate")
        onApply: {
            close()
            if (page.editor)
                page.editor.calculateXTD()
        }
        onCancel: close()
    }
}
