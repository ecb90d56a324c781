import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/AisTarget"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// The targets table of the bottom panel: every AIS, ARPA and radio-station target, sorted by the
// operator's column; a click on a row selects the target, "Update" and the chosen interval
// refresh it. Mode 1 shows the detail lines of one target.
Item {
    id: widget
    objectName: "targetsTableView"
    anchors.fill: parent

    readonly property var model: typeof TargetsTableModel !== "undefined" ? TargetsTableModel : null
    readonly property var proxy: typeof TargetsTableProxyModel !== "undefined" ? TargetsTableProxyModel : null
    readonly property int mode: model ? model.mode : 0
    readonly property bool aisMessages: model ? model.aisMessagesLogicEnabled : false
    readonly property var intervals: [0, 1, 3, 5, 15, 30]
    property int interval: 3
    property int secondsSinceUpdate: 0
    property var details: []
    readonly property int sortColumn: proxy ? proxy.sortColumn : -1
    property bool sortAscending: true

    readonly property var columns: [
        { title: "№", role: "NumberRole", width: 100 },
        { title: qsTr("NAME"), role: "NameRole", width: 170 },
        { title: qsTr("CALL SIGN"), role: "CallSignRole", width: 110 },
        { title: qsTr("DIST"), role: "DistRole", width: 80 },
        { title: qsTr("BRG"), role: "BrgRole", width: 80 },
        { title: qsTr("CPA"), role: "CpaRole", width: 80 },
        { title: qsTr("TCPA"), role: "TcpaRole", width: 120 },
        { title: qsTr("COG"), role: "CogRole", width: 80 },
        { title: qsTr("SOG"), role: "SogRole", width: 80 },
        { title: qsTr("HDG"), role: "HdgRole", width: 80 },
        { title: qsTr("LAT"), role: "LatRole", width: 100 },
        { title: qsTr("LON"), role: "LonRole", width: 100 },
        { title: qsTr("SOURCE"), role: "SourceRole", width: 150 }
    ]

    // The officer's units through the window's common formatting (nautical miles and knots
    // without it).
    readonly property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    readonly property real textColumnsWidth: {
        var total = 0
        for (var i = 0; i < columns.length; ++i)
            total += columns[i].width
        return total
    }
    // The text columns share the width the four buttons leave, never narrower than designed.
    readonly property real stretch: Math.max(1, (width - 8 * sf - 4 * 40 * sf - rowsBar.width) / (textColumnsWidth * sf))
    // The button columns come first, in sight before the thirteen texts of a row that scroll across
    // in a narrow panel: the detail page and centring the chart are one click away.
    readonly property real buttonsWidth: (aisMessages ? 4 : 2) * 40 * sf
    function number(value) { return typeof value === "number" && !isNaN(value) }
    function distanceUnit() { return units ? units.unitDistanceLabel() : qsTr("NM") }
    function distanceText(value, decimals) {
        return units ? units.distanceText(value, decimals) : Number(value).toFixed(decimals) + " " + distanceUnit()
    }
    function speed(value) { return units ? units.checkVesselSpeedRead(value) : value }
    function speedUnit() { return units ? units.unitVesselSpeedLabel() : qsTr("kn") }
    function cellText(role, value) {
        switch (role) {
        case "NameRole":
        case "CallSignRole":
            return value ? value : qsTr("N/D")
        case "DistRole":
            return number(value) ? distanceText(value, 1) : qsTr("N/D")
        case "BrgRole":
        case "CogRole":
        case "HdgRole":
            return number(value) ? Methods.toCourseFormat(value) : qsTr("N/D")
        case "CpaRole":
            if (!number(value)) return qsTr("N/D")
            return value < 0 ? "---" : distanceText(value, 1)
        case "SogRole":
            return number(value) ? Number(speed(value)).toFixed(1) + " " + speedUnit() : qsTr("N/D")
        default:
            return value === undefined || value === null ? "" : String(value)
        }
    }
    // A detail value by the dictionary's presentation type: 0 course, 1 speed, 2 rate of turn,
    // 3 short distance (metres), 4 distance (nautical miles); others as they are.
    function detailText(value, type) {
        var x = Number(value)
        if (value === "" || isNaN(x))
            return value
        switch (type) {
        case "0": return Methods.toCourseFormat(x)
        case "1": return Number(speed(x)).toFixed(2) + " " + speedUnit()
        case "2": return value + " " + (units ? units.unitVesselRotation() : qsTr("°/min"))
        case "3": return Number(units ? units.checkMetersDistanceRead(x) : x).toFixed(2) + " "
                         + (units ? units.unitSmallDistanceLabel() : qsTr("m"))
        case "4": return distanceText(x, 2)
        default: return value
        }
    }
    // Opens a node of the settings menu (the AIS message pages).
    function openSettingsNode(node) {
        if (typeof sdkView !== "undefined" && sdkView)
            sdkView.basement.showBasementWidget("Settings", true)
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.changeNode(node)
    }
    function sortBy(column) {
        if (!proxy)
            return
        proxy.setSortColumn(column)
        sortAscending = proxy.isSortAsc()
    }
    function update() {
        if (model)
            model.refresh()
        secondsSinceUpdate = 0
    }

    onVisibleChanged: {
        if (model)
            model.setMode(0)
        if (visible)
            update()
    }
    Component.onCompleted: update()

    Connections {
        target: widget.model
        ignoreUnknownSignals: true
        function onTargetDetailedInfoChanged(info) {
            var lines = []
            for (var i = 0; i < info.length; ++i) {
                var fields = String(info[i]).split(";")
                if (fields.length !== 3)
                    continue
                var value = widget.detailText(fields[1], fields[2])
                lines.push({ name: fields[0] !== "" ? fields[0] : qsTr("N/D"),
                             value: value !== "" ? value : qsTr("N/D") })
            }
            // The first visible row stays where it was.
            var first = detailsView.indexAt(0, detailsView.contentY)
            widget.details = lines
            if (first > 0)
                detailsView.positionViewAtIndex(Math.min(first, lines.length - 1), ListView.Beginning)
        }
    }

    Timer {
        interval: 1000
        repeat: true
        running: widget.visible && widget.mode === 0
        onTriggered: {
            widget.secondsSinceUpdate += 1
            var chosen = widget.intervals[widget.interval]
            if (chosen > 0 && widget.secondsSinceUpdate > chosen)
                widget.update()
        }
    }

    LabelSelka {
        id: title
        objectName: "targetsTableTitle"
        x: 10 * sf
        height: 30 * sf
        verticalAlignment: Text.AlignVCenter
        text: widget.mode === 0 ? qsTr("Targets table") : qsTr("Detailed information")
        font.bold: true
    }

    Column {
        visible: widget.mode === 0
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: bar.top; margins: 4 * sf }
        Item {
            width: parent.width
            height: parent.height - (acrossBar.visible ? acrossBar.height : 0)
            ListView {
                id: table
                objectName: "TargetsTable"
                // The room of the bar beside the rows is kept while they fit: a table narrowed as its
                // rows start to scroll would change the bar across them, and so its own height.
                width: parent.width - rowsBar.width
                height: parent.height
                clip: true
                // Where the panel is narrower than the columns, they scroll across under a scroll bar
                // below the rows; more rows than the panel shows scroll under a bar beside them (not
                // over the last column).
                contentWidth: (widget.textColumnsWidth * widget.stretch + 4 * 40) * sf
                flickableDirection: Flickable.AutoFlickIfNeeded
                boundsBehavior: Flickable.StopAtBounds
                headerPositioning: ListView.OverlayHeader
                ScrollBar.horizontal: acrossBar
                ScrollBar.vertical: rowsBar
                model: widget.proxy
                // Rows scroll beneath the header, which scrolls across with them.
                header: Rectangle {
                    z: 2
                    width: widget.buttonsWidth + headerRow.width
                    height: headerRow.height
                    color: styles.bottomWidget.colorBackground
                    Row {
                        id: headerRow
                        objectName: "targetsTableHeader"
                        x: widget.buttonsWidth
                        Repeater {
                            model: widget.columns
                            delegate: LabelSelka {
                                width: modelData.width * sf * widget.stretch
                                height: 24 * sf
                                text: modelData.title
                                font.bold: true
                                // Columns 1 to 6 sort; the sorted one shows its direction.
                                Image {
                                    objectName: "sortMark" + index
                                    readonly property bool sorted: widget.sortColumn === index
                                    visible: index >= 1 && index <= 6
                                    anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
                                    width: 12 * sf
                                    height: 12 * sf
                                    source: "qrc:/common/images/Components/" + styles.paletteString
                                            + (sorted ? "/Sort.png" : "/Sort_default.png")
                                    rotation: sorted && !widget.sortAscending ? 180 : 0
                                }
                                // One sort per press: a press sorts, its release does nothing.
                                MouseArea {
                                    objectName: "sortHeader" + index
                                    anchors.fill: parent
                                    enabled: index >= 1 && index <= 6
                                    onPressed: widget.sortBy(index)
                                }
                            }
                        }
                    }
                }

                currentIndex: widget.model ? widget.model.selectedRow : -1
                delegate: Rectangle {
                    id: row
                    readonly property var rowData: model
                    width: Math.max(table.width, table.contentWidth)
                    height: 24 * sf
                    color: ListView.isCurrentItem ? styles.controls.colorBtnBackgroundPressed
                                                  : (index % 2 ? "transparent" : Qt.rgba(0.5, 0.5, 0.5, 0.15))
                    Row {
                        x: widget.buttonsWidth
                        Repeater {
                            model: widget.columns
                            delegate: AisTableColumnDelegate {
                                width: modelData.width * sf * widget.stretch
                                height: 24 * sf
                                column: index
                                selected: row.ListView.isCurrentItem
                                value: widget.cellText(modelData.role, row.rowData[modelData.role])
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (widget.model) widget.model.selectTargetFromTable(index)
                        onDoubleClicked: if (widget.model) widget.model.centerOnTarget(row.rowData.IndexRole)
                    }
                    // The button columns before the texts: the detail page, centring the chart and, while
                    // the AIS message logic is on, sending a message and the messages received.
                    Row {
                        TableButtonSelka {
                            objectName: "detailButton" + index
                            width: 40 * sf
                            height: 24 * sf
                            size: 20
                            enabled: !!row.rowData.HasDetailedInfoRole
                            source: "qrc:/common/icons/Menu/Info.png"
                            onClicked: if (widget.model) widget.model.openTargetDetailedInfoPageByIndex(row.rowData.IndexRole)
                        }
                        TableButtonSelka {
                            objectName: "centreButton" + index
                            width: 40 * sf
                            height: 24 * sf
                            size: 20
                            source: "qrc:/common/icons/Menu/centre-off.svg"
                            onClicked: if (widget.model) widget.model.centerOnTarget(row.rowData.IndexRole)
                        }
                        TableButtonSelka {
                            objectName: "aisSendButton" + index
                            visible: widget.aisMessages
                            width: 40 * sf
                            height: 24 * sf
                            size: 20
                            enabled: row.rowData.IsAisRole === true
                            source: "qrc:/common/icons/settings/message.svg"
                            onClicked: widget.openSettingsNode("AisSend")
                        }
                        TableButtonSelka {
                            objectName: "aisMessagesButton" + index
                            visible: widget.aisMessages
                            width: 40 * sf
                            height: 24 * sf
                            size: 20
                            enabled: !!row.rowData.HasUnreadMessageRole
                            source: "qrc:/common/icons/settings/message.svg"
                            onClicked: widget.openSettingsNode("AisMessages")
                        }
                    }
                }
            }
            ScrollBar {
                id: rowsBar
                objectName: "targetsTableRowsBar"
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                visible: size < 1
                policy: ScrollBar.AlwaysOn
            }
        }
        ScrollBar {
            id: acrossBar
            objectName: "targetsTableScrollBar"
            width: parent.width
            visible: size < 1
            policy: ScrollBar.AlwaysOn
        }
    }

    ListView {
        id: detailsView
        objectName: "targetDetails"
        visible: widget.mode === 1
        onVisibleChanged: if (!visible) widget.details = []
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: bar.top; margins: 4 * sf }
        clip: true
        model: widget.details
        header: Row {
            LabelSelka { width: 200 * sf; height: 24 * sf; text: qsTr("PARAMETER"); font.bold: true }
            LabelSelka { height: 24 * sf; text: qsTr("VALUE"); font.bold: true }
        }
        delegate: Row {
            LabelSelka { width: 200 * sf; height: 24 * sf; textFormat: Text.PlainText; text: OutsideText.shown(modelData.name) }
            LabelSelka { height: 24 * sf; textFormat: Text.PlainText; text: OutsideText.shown(modelData.value) }
        }
    }

    Row {
        id: bar
        anchors { left: parent.left; bottom: parent.bottom; margins: 4 * sf }
        spacing: 10 * sf
        height: 36 * sf
        ButtonSelka {
            objectName: "buttonUpdate"
            visible: widget.mode === 0
            text: qsTr("Update")
            onClicked: widget.update()
        }
        Repeater {
            model: [qsTr("Manual"), qsTr("1 sec"), qsTr("3 sec"), qsTr("5 sec"), qsTr("15 sec"), qsTr("30 sec")]
            delegate: ButtonSelka {
                visible: widget.mode === 0
                text: modelData
                checkable: true
                checked: widget.interval === index
                onClicked: widget.interval = index
            }
        }
        LabelSelka {
            visible: widget.mode === 0
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Table was updated ") + widget.secondsSinceUpdate + qsTr(" sec. ago")
        }
        ButtonSelka {
            objectName: "buttonBack"
            visible: widget.mode === 1
            text: qsTr("Back")
            onClicked: if (widget.model) widget.model.setMode(0)
        }
    }
}
