import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.navigationData 1.0
import vlm.settings 1.3
import WindQmlModel 1.0
import "../Components"
import "qrc:/common/js/Methods.js" as Methods

// The navigation data panel: time and date over the cells of COG, HDG, SOG, STW, DPT, POS, ROT, water
// area, wind and odometer. The side column shows the visible cells with the date row and the cell
// chooser; the navigation data page shows the hidden ones (`showReverseData`), or all of them while
// none is hidden, without either.
// The cell order and visibility live in the ECS setting NAV_WIDGET_DATA_ORDER_AND_VISIBLE.
Rectangle {
    id: root
    property bool showDate: true
    property bool showDataChooser: true
    property bool showReverseData: false
    property bool showCog: true
    property bool showHdg: true
    property bool showSog: true
    property bool showStw: true
    property bool showDpt: true
    property bool showPos: true
    property bool showRot: true
    property bool showWa: true
    property bool showWind: true
    property bool showOdometer: true
    // The water-level cell: no catalogue entry places it, so it shows only when asked for.
    property bool showWaterLevel: false
    readonly property var ecs: typeof Settings !== "undefined" && Settings ? Settings.ECS : null
    readonly property var vessel: typeof Settings !== "undefined" && Settings ? Settings.Vessel : null
    readonly property var navModel: typeof NavigationWidgetModel !== "undefined" ? NavigationWidgetModel : null
    readonly property var ship: typeof OwnShip !== "undefined" ? OwnShip : null
    readonly property var echo: typeof EchoSounderDiagramModel !== "undefined" ? EchoSounderDiagramModel : null
    readonly property var wind: typeof windModel !== "undefined" ? windModel : null
    readonly property var timeModel: typeof TimeSettingModel !== "undefined" ? TimeSettingModel : null
    readonly property var common: typeof CommonModel !== "undefined" ? CommonModel : null
    readonly property var waterposts: typeof WaterpostsModel !== "undefined" ? WaterpostsModel : null
    // {role, item} of every cell with a model role, by which the model's signals find their cell.
    property var delegatesModel: []
    // The names of the enabled cells, in key order, for the chooser.
    property var chooserNames: []
    // How many cells the side column hides. With none hidden, the reverse page shows every cell
    // rather than an empty panel.
    property int hiddenCount: 0
    readonly property bool hasTroubles: troubles.lines.length > 0
    // A narrow column stacks what stands side by side in a wide one: the depth reference under the
    // depth, the RMS box under the position.
    readonly property bool narrow: width < 260 * sf
    readonly property real dataHeight: dateRow.height + cellColumn.height
                                       + (showDataChooser || hasTroubles ? 25 * sf : 0)
                                       + (showDataChooser || hasTroubles ? 25 * sf : 0)

    // The cell catalogue: key = the "navigationRole" stored in the setting.
    readonly property var catalogue: [
        {key: 0, name: "COG", label: "COG", role: NavigationData.COG_ROLE, height: 42, tooltip: 8},
        {key: 1, name: "HDG", label: "HDG", role: NavigationData.HDG_ROLE, height: 42, tooltip: 20},
        {key: 2, name: "SOG", label: "SOG", role: NavigationData.SOG_ROLE, height: 42, tooltip: 51},
        {key: 3, name: "STW", label: "STW", role: NavigationData.STW_ROLE, height: 42, tooltip: 62},
        {key: 4, name: "DPT", label: "DPT", role: NavigationData.DPT_ROLE, height: 42, narrowHeight: 62, tooltip: 12},
        {key: 5, name: "POS", label: "POS", role: NavigationData.POS_ROLE, height: 56, narrowHeight: 78, tooltip: 65},
        {key: 6, name: "ROT", label: "ROT", role: NavigationData.ROT_ROLE, height: 42, tooltip: 48},
        {key: 7, name: "WATER AREA", label: "WATER", role: NavigationData.RIV_ROLE, height: 56, tooltip: 64},
        {key: 8, name: "WIND", label: "WIND", role: NavigationData.WIND_ROLE, height: 42, tooltip: 99},
        {key: 9, name: "DISTANCE", label: qsTr("TRIP"), role: -1, height: 42, tooltip: -1}
    ]

    color: styles.naviWidget.colorBackground
    implicitHeight: dataHeight

    function cellEnabled(key) {
        return [showCog, showHdg, showSog, showStw, showDpt, showPos, showRot, showWa, showWind, showOdometer][key]
    }
    function storedCells() {
        var stored = ecs ? ecs.getSetting(EcsSettings.NAV_WIDGET_DATA_ORDER_AND_VISIBLE) : []
        return Array.isArray(stored) ? stored : []
    }
    function buildCells() {
        var names = []
        for (var k = 0; k < catalogue.length; ++k) {
            if (cellEnabled(k))
                names.push(catalogue[k].name)
        }
        chooserNames = names
        var stored = storedCells()
        var built = {}
        for (var i = 0; i < catalogue.length; ++i) {
            var key = i < stored.length ? Number(stored[i].navigationRole) : i
            // A cell is built once, even when a shortened list names it again.
            if (isNaN(key) || key < 0 || key >= catalogue.length || !cellEnabled(key) || built[key])
                continue
            built[key] = true
            cells.append({key: key, shown: i < stored.length ? Boolean(stored[i].isVisible) : true})
        }
        countHidden()
    }
    function countHidden() {
        var hidden = 0
        for (var i = 0; i < cells.count; ++i) {
            if (!cells.get(i).shown)
                ++hidden
        }
        hiddenCount = hidden
    }
    function cellFor(role) {
        for (var i = 0; i < delegatesModel.length; ++i) {
            if (delegatesModel[i].role === role)
                return delegatesModel[i].item
        }
        return null
    }
    function saveCells() {
        var list = []
        for (var i = 0; i < cells.count; ++i)
            list.push({navigationRole: cells.get(i).key, index: i, isVisible: cells.get(i).shown})
        countHidden()
        if (navModel)
            navModel.saveNavDataOrderAndVisible(list)
    }
    function applyStoredVisibility() {
        var stored = storedCells()
        for (var i = 0; i < stored.length; ++i) {
            for (var j = 0; j < cells.count; ++j) {
                if (cells.get(j).key === Number(stored[i].navigationRole))
                    cells.setProperty(j, "shown", Boolean(stored[i].isVisible))
            }
        }
        countHidden()
    }
    function refreshAll() {
        for (var i = 0; i < cellRepeater.count; ++i) {
            var item = cellRepeater.itemAt(i)
            if (item)
                item.refresh()
        }
    }
    function refreshKey(key) {
        for (var i = 0; i < cellRepeater.count; ++i) {
            var item = cellRepeater.itemAt(i)
            if (item && item.key === key && item.visible)
                item.refresh()
        }
    }
    // The time zone beside the clock; read again with every new time text.
    function zoneText(time) {
        return timeModel && timeModel.getCurrentTimeZoneDescription ? timeModel.getCurrentTimeZoneDescription() : ""
    }
    function num(value) { return value === undefined || value === null ? NaN : Number(value) }
    function courseText(value) {
        if (isNaN(value))
            return qsTr("N/D")
        return "<b>" + Methods.bearingText(value, 1) + "</b>°"
    }
    function deltaText(delta, decimals, unit) {
        if (isNaN(delta) || Number(delta.toFixed(decimals)) === 0)
            return ""
        return " <small>" + (delta >= 0 ? "+" : "") + delta.toFixed(decimals) + unit + "</small>"
    }
    function speedText(value, delta) {
        if (isNaN(value))
            return qsTr("N/D")
        var converted = helpMethods.checkVesselSpeedRead(value)
        var text = "<b>" + Number(converted).toFixed(1) + "</b><small>" + helpMethods.unitVesselSpeedLabel() + "</small>"
        if (delta !== undefined)
            text += deltaText(Number(helpMethods.checkVesselSpeedRead(delta)), 1, helpMethods.unitVesselSpeedLabel())
        return text
    }
    function infoText(info) { return info === "" ? "" : " <small>" + info + "</small>" }
    function windText() {
        var info = wind ? wind.windInfo() : []
        if (!info || info.length < 5)
            return qsTr("N/D")
        var types = {}
        types[WindQmlModel.WIND_TRUE] = qsTr("True")
        types[WindQmlModel.WIND_MAGNETIC] = qsTr("True mag.")
        types[WindQmlModel.WIND_RELATIVE] = qsTr("Appar.")
        types[WindQmlModel.WIND_THEORETICAL] = qsTr("Calc.")
        // Direction and speed stand apart: a dash between them would read as a negative speed.
        return Number(info[1]).toFixed(1) + helpMethods.unitVesselCourse() + "  <b>"
                + Number(helpMethods.checkWindSpeedRead(info[0])).toFixed(1) + "</b> "
                + helpMethods.unitWindSpeedLabel() + " <small>" + (types[info[4]] || "") + "</small>"
    }
    // The value text of a cell with that key.
    function valueFor(key, info) {
        switch (key) {
        case 0:
            return courseText(ship ? num(ship.cog()) : NaN) + infoText(info)
        case 1: {
            var hdg = ship ? num(ship.hdg()) : NaN
            var text = courseText(hdg)
            if (!isNaN(hdg))
                text += deltaText(num(ship.deltaHeading()), 1, "°")
            return text + infoText(info)
        }
        case 2:
            return speedText(ship ? num(ship.sog()) : NaN) + infoText(info)
        case 3:
            return speedText(ship ? num(ship.stw()) : NaN, ship ? num(ship.deltaStw()) : NaN) + infoText(info)
        case 4: {
            var depth = echo ? num(echo.currentDepth) : NaN
            if (isNaN(depth))
                return qsTr("N/D")
            return "<b>" + Number(helpMethods.checkDepthRead(depth)).toFixed(2) + "</b>" + helpMethods.unitDepthLabel()
        }
        case 5: { // its info stands in the name column
            var position = ship ? ship.position() : null
            if (!position || !position.isValid)
                return qsTr("N/D")
            return "LAT  <b>" + Methods.latString(position.latitude) + "</b>" + deltaText(num(ship.deltaLat()), 3, "°")
                    + "<br>LON <b>" + Methods.lonString(position.longitude) + "</b>" + deltaText(num(ship.deltaLon()), 3, "°")
        }
        case 6: {
            var rot = ship ? num(ship.rot()) : NaN
            return isNaN(rot) ? qsTr("N/D") : rot.toFixed(1) + "°<small>/" + qsTr("min") + "</small>"
        }
        case 7: {
            var mark = navModel ? navModel.distanceMark() : ""
            var area = navModel ? navModel.areaName() : ""
            return (mark === "" ? qsTr("N/D") : mark) + "<br>" + (area === "" ? qsTr("N/D") : area)
        }
        case 8:
            return windText() + infoText(info)
        case 9: {
            var trip = navModel ? navModel.getTripDistance() : -1
            var total = navModel ? navModel.getTotalDistance() : -1
            return Number(helpMethods.checkDistanceRead(trip)).toFixed(1) + "/"
                    + Number(helpMethods.checkDistanceRead(total)).toFixed(1) + " " + helpMethods.unitDistanceLabel()
        }
        }
        return qsTr("N/D")
    }
    // The activated water-level post: its altitude / altitude plus the latest level, then its name.
    function waterLevelText() {
        var name = waterposts ? String(waterposts.activatedPostName) : ""
        var altitude = waterposts ? num(waterposts.activatedPostAlt) : NaN
        if (name === "" || isNaN(altitude))
            return qsTr("N/D")
        var whole = altitude.toFixed(2)
        var point = whole.indexOf(".")
        var level = num(waterposts.activatedPostMarkLevel)
        return "<b>" + whole.substring(0, point) + "</b><small>" + whole.substring(point) + "</small>/"
                + (isNaN(level) ? " - " : (altitude + level).toFixed(1)) + "<br>" + name
    }
    function stateColor(state) {
        if (state === NavigationData.DataState_Warning)
            return styles.alertMostDangerousWidget.colorWarningBlink
        if (state === NavigationData.DataState_Error)
            return styles.alertMostDangerousWidget.colorAlarmBlink
        return "transparent"
    }

    ListModel { id: cells }

    Component.onCompleted: {
        // A panel made later (the navigation data page) starts where the side column stands.
        skpState = navModel ? navModel.skpState() : NavigationData.DataState_Normal
        buildCells()
        refreshRms()
    }

    Connections {
        target: root.navModel
        ignoreUnknownSignals: true
        function onDataTypeSensorChanged(role, status, name) {
            var cell = root.cellFor(role)
            if (!cell || (cell.sensorName === name && cell.sensorState === status))
                return
            cell.sensorState = status
            cell.sensorName = name
            if (cell.key === 4)
                cell.refresh()
        }
        function onDataTypeDataChanged(role, status, info) {
            var cell = root.cellFor(role)
            if (!cell)
                return
            cell.modelValueState = status
            if (info !== "999")
                cell.info = info
            cell.refresh()
        }
        function onSkpStateChanged(state) { root.skpState = state }
        function onOdometerDistanceChanged(trip, total) { root.refreshKey(9) }
        function onAreaNameChanged(name) { root.refreshKey(7) }
        function onDistanceMarkChanged(mark) { root.refreshKey(7) }
        function onSensorsStatusChanged() { troubles.lines = root.navModel.sensorsStatusList() }
    }
    property int skpState: NavigationData.DataState_Normal
    Connections {
        target: root.ship
        ignoreUnknownSignals: true
        function onCogChanged() { root.refreshKey(0) }
        function onHdgChanged() { root.refreshKey(1) }
        function onSogChanged() { root.refreshKey(2) }
        function onStwChanged() { root.refreshKey(3) }
        function onRotChanged() { root.refreshKey(6) }
        function onPositionChanged() { root.refreshKey(5) }
    }
    Connections {
        target: root.echo
        ignoreUnknownSignals: true
        function onCurrentDepthChanged() { root.refreshKey(4) }
    }
    // A unit changed on the units page shows at once, not only with the cell's next value.
    Connections {
        target: helpMethods
        function onUnitDepthChanged() { root.refreshKey(4) }
        function onUnitSpeedVesselChanged() { root.refreshKey(2); root.refreshKey(3) }
        function onUnitWindSpeedChanged() { root.refreshKey(8) }
        function onUnitDistanceChanged() { root.refreshKey(9) }
    }
    Connections {
        target: root.wind
        ignoreUnknownSignals: true
        function onWindInfoChanged() { root.refreshKey(8) }
    }
    Connections {
        target: root.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key == EcsSettings.NAV_WIDGET_DATA_ORDER_AND_VISIBLE)
                root.applyStoredVisibility()
        }
    }

    // Time and zone at the left, the date at the right; where the three do not fit on one line the
    // date goes under the time.
    Item {
        id: dateRow
        objectName: "navDateRow"
        readonly property bool stacked: timeText.implicitWidth + zoneText.implicitWidth + dateText.implicitWidth
                                        + 16 * sf > width
        visible: root.showDate && root.showDataChooser
        width: parent.width
        height: visible ? (stacked ? 48 * sf : 30 * sf) : 0
        Text {
            id: timeText
            objectName: "navTime"
            anchors { left: parent.left; leftMargin: 4 * sf; top: parent.top; topMargin: 5 * sf }
            text: root.common ? root.common.time : ""
            font.pixelSize: 16 * sf
            color: styles.naviWidget.colorTimeText
        }
        Text {
            id: zoneText
            objectName: "navTimeZone"
            anchors { left: timeText.right; leftMargin: 4 * sf; baseline: timeText.baseline }
            width: Math.min(implicitWidth, dateRow.width - timeText.width - 12 * sf)
            elide: Text.ElideRight
            // Read again whenever the time text changes.
            text: root.zoneText(timeText.text)
            font.pixelSize: 12 * sf
            color: styles.naviWidget.colorTimeUtcText
        }
        Text {
            id: dateText
            objectName: "navDate"
            anchors { right: parent.right; rightMargin: 4 * sf; top: dateRow.stacked ? timeText.bottom : parent.top
                      topMargin: dateRow.stacked ? 2 * sf : 5 * sf }
            text: root.common ? root.common.date : ""
            font.pixelSize: 16 * sf
            color: styles.naviWidget.colorTimeText
        }
    }

    Column {
        id: cellColumn
        anchors { top: dateRow.bottom; left: parent.left; right: parent.right }
        Repeater {
            id: cellRepeater
            model: cells
            delegate: cellDelegate
        }
        Item {
            id: waterLevelCell
            objectName: "navCell_WL"
            readonly property int role: NavigationData.WL_ROLE
            property string valueText: qsTr("N/D")
            function refresh() { valueText = root.waterLevelText() }
            visible: root.showWaterLevel && !root.showReverseData
            width: cellColumn.width
            height: visible ? 56 * sf : 0
            onVisibleChanged: if (visible) refresh()
            Component.onCompleted: refresh()
            Connections {
                target: root.waterposts
                ignoreUnknownSignals: true
                function onActivatedPostNameChanged() { waterLevelCell.refresh() }
                function onActivatedPostMarkLevelChanged() { waterLevelCell.refresh() }
            }
            Text {
                objectName: "cellLabel"
                width: parent.width * 0.17
                anchors { left: parent.left; leftMargin: 2 * sf; verticalCenter: parent.verticalCenter }
                text: "WL"
                font.pixelSize: 13 * sf
                font.bold: true
                color: styles.naviWidget.colorTextContentNormal
            }
            Text {
                objectName: "cellValue"
                anchors { left: parent.left; leftMargin: parent.width * 0.2; right: parent.right
                          verticalCenter: parent.verticalCenter }
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.StyledText
                text: waterLevelCell.valueText
                font.pixelSize: 15 * sf
                fontSizeMode: Text.Fit
                minimumPixelSize: 8 * sf
                color: styles.naviWidget.colorTextContentNormal
            }
            Rectangle {
                anchors { left: parent.left; leftMargin: parent.width * 0.2; right: parent.right; bottom: parent.bottom }
                height: 1
                color: styles.naviWidget.colorLine
            }
        }
    }

    Component {
        id: cellDelegate
        Rectangle {
            id: cell
            readonly property var entry: root.catalogue[model.key]
            readonly property int key: model.key
            property int sensorState: NavigationData.DataState_Normal
            property int modelValueState: NavigationData.DataState_Normal
            // A Normal position turns Warning while HDOP is not good.
            readonly property int valueState: key === 5 && modelValueState === NavigationData.DataState_Normal
                                              && root.navModel && !root.navModel.isHdopGood
                                              ? NavigationData.DataState_Warning : modelValueState
            property string sensorName: ""
            // The name column is too narrow for a sensor's name at the size of the texts beside it:
            // the name has a line of its own under the value.
            readonly property real sensorLineHeight: key !== 9 ? 13 * sf : 0
            property string info: ""
            property string valueText: qsTr("N/D")
            property bool lifted: false
            objectName: "navCell_" + entry.name
            visible: root.showReverseData ? (!model.shown || root.hiddenCount === 0) : model.shown
            width: cellColumn.width
            height: visible ? (root.narrow && entry.narrowHeight ? entry.narrowHeight : entry.height) * sf : 0
            color: "transparent"
            border.width: lifted ? 2 : 0
            border.color: styles.naviWidget.colorLine
            z: lifted ? 1 : 0

            function textColor(state, alarmColour) {
                if (key === 9 || state === NavigationData.DataState_Normal)
                    return styles.naviWidget.colorTextContentNormal
                if (state === NavigationData.DataState_Error && alarmColour)
                    return styles.naviWidget.colorTextContentAlarm
                return styles.naviWidget.colorTextContentWarning
            }
            function refresh() { valueText = root.valueFor(key, info) }

            onVisibleChanged: if (visible) refresh()
            Component.onCompleted: {
                if (entry.role >= 0) {
                    // What the model told so far: a cell made later shows what the others show.
                    if (root.navModel) {
                        var shown = root.navModel.cellState(entry.role)
                        sensorState = shown.sensorState
                        sensorName = shown.sensorName
                        modelValueState = shown.dataState
                        info = shown.info
                    }
                    var list = root.delegatesModel
                    list.push({role: entry.role, item: cell})
                    root.delegatesModel = list
                }
                refresh()
            }

            // The name column keeps room for a readable label and position mode in a narrow column.
            Rectangle {
                id: nameColumn
                width: Math.max(parent.width * 0.17, 45 * sf)
                height: parent.height - 1
                color: cell.key === 9 ? "transparent" : root.stateColor(cell.sensorState)
                Column {
                    anchors { left: parent.left; leftMargin: 2 * sf; verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "cellLabel"
                        width: nameColumn.width - 2 * sf
                        text: cell.entry.label
                        font.pixelSize: 13 * sf
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7 * sf
                        font.bold: true
                        color: cell.textColor(cell.sensorState, cell.key <= 1)
                        MouseArea {
                            id: labelHover
                            anchors.fill: parent
                            hoverEnabled: cell.entry.tooltip >= 0
                            acceptedButtons: Qt.NoButton
                        }
                        TooltipSelka {
                            tooltipId: typeof TooltipControllerObj !== "undefined" ? cell.entry.tooltip : -1
                            hovered: labelHover.containsMouse
                        }
                    }
                    // The trip row's second title.
                    Text {
                        objectName: "cellTotal"
                        visible: cell.key === 9
                        width: nameColumn.width - 2 * sf
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8 * sf
                        text: "/" + qsTr("TOTAL")
                        font.pixelSize: 10 * sf
                        color: cell.textColor(cell.sensorState, false)
                    }
                    // A word of its own: shrunk rather than cut where the column is narrow.
                    Text {
                        objectName: "cellPositionInfo"
                        visible: cell.key === 5
                        width: nameColumn.width - 2 * sf
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8 * sf
                        text: cell.info === "" ? qsTr("N/D") : cell.info
                        font.pixelSize: 10 * sf
                        color: cell.textColor(cell.sensorState, false)
                    }
                }
            }
            Rectangle {
                id: valueArea
                // What stands at the right of the value in a wide column and under it in a narrow one.
                readonly property real sideWidth: cell.key === 4 ? 90 * sf : (cell.key === 5 ? 68 * sf : (cell.key === 9 ? 30 * sf : 0))
                readonly property bool stacked: root.narrow && (cell.key === 4 || cell.key === 5)
                anchors { left: nameColumn.right; leftMargin: parent.width * 0.03 }
                width: parent.width - nameColumn.width - parent.width * 0.03 - 2 * sf
                height: parent.height - 1
                color: cell.key === 9 ? "transparent" : root.stateColor(cell.valueState)
                Text {
                    objectName: "cellValue"
                    anchors { left: parent.left; top: parent.top }
                    width: parent.width - (valueArea.stacked ? 0 : valueArea.sideWidth)
                    height: parent.height - (valueArea.stacked ? (cell.key === 4 ? 26 * sf : 24 * sf) : 0)
                            - cell.sensorLineHeight
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.StyledText
                    text: cell.valueText
                    // A narrow side column shrinks the text rather than cut it.
                    font.pixelSize: 15 * sf
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 8 * sf
                    color: cell.textColor(cell.valueState, cell.key === 0)
                }
                Text {
                    objectName: "cellSensor"
                    visible: cell.key !== 9
                    x: 2 * sf
                    y: parent.height - (valueArea.stacked ? (cell.key === 4 ? 26 * sf : 24 * sf) : 0)
                       - cell.sensorLineHeight
                    width: parent.width - (valueArea.stacked ? 0 : valueArea.sideWidth) - 4 * sf
                    height: cell.sensorLineHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: cell.sensorName
                    font.pixelSize: 10 * sf
                    color: cell.textColor(cell.sensorState, cell.key <= 1)
                }
                // The depth, position and odometer cells' own controls are made in those cells only:
                // the other cells of both panels made them hidden, a good part of the window's start.
                Loader {
                    active: cell.key === 4
                    visible: active
                    width: valueArea.stacked ? parent.width : 85 * sf
                    anchors.right: parent.right
                    y: valueArea.stacked ? parent.height - height - 2 * sf : (parent.height - height) / 2
                    sourceComponent: ComboBoxSelka {
                        objectName: "depthReference"
                        autoWidth: false
                        model: [qsTr("Waterline"), qsTr("Transducer"), qsTr("Keel")]
                        currentIndex: root.echo ? Number(root.echo.depthType) : 0
                        onActivated: if (root.echo) root.echo.depthType = index
                    }
                }
                // In a narrow column the box is one line under the position: title and value side by side.
                Loader {
                    active: cell.key === 5
                    visible: active
                    // Wide enough that the title stays clear of the marker at the top right.
                    width: valueArea.stacked ? parent.width : 64 * sf
                    height: valueArea.stacked ? 22 * sf : parent.height - 6 * sf
                    anchors.right: parent.right
                    y: valueArea.stacked ? parent.height - height - 1 * sf : 3 * sf
                    sourceComponent: Rectangle {
                        objectName: "rmsBox"
                        color: root.skpState === NavigationData.DataState_Normal ? styles.naviWidget.colorSkpBackground
                                                                                : root.stateColor(root.skpState)
                        // "RMS" with its source as a subscript: styled text has no subscript, so the
                        // source is a smaller text of its own, its baseline below the title's.
                        Item {
                            id: rmsTitle
                            x: valueArea.stacked ? 4 * sf : (parent.width - width) / 2
                            // A bound y, not an anchor: a released anchor leaves the item where it was.
                            y: valueArea.stacked ? (parent.height - height) / 2 : 0
                            width: rmsSubscript.x + rmsSubscript.width
                            height: Math.max(rmsTitleText.height, rmsSubscript.y + rmsSubscript.height)
                            Text {
                                id: rmsTitleText
                                objectName: "rmsTitleText"
                                text: "RMS"
                                font.pixelSize: 11 * sf
                                color: styles.naviWidget.colorSkpText
                            }
                            Text {
                                id: rmsSubscript
                                objectName: "rmsSubscript"
                                x: rmsTitleText.contentWidth + 1 * sf
                                y: rmsTitleText.baselineOffset + 3 * sf - baselineOffset
                                text: root.rmsFromSensor ? "AUTO" : "MAN"
                                font.pixelSize: 8 * sf
                                color: styles.naviWidget.colorSkpText
                            }
                        }
                        Text {
                            objectName: "rmsValue"
                            // Clear of the marker at the top right, also where the column is narrow.
                            x: valueArea.stacked ? Math.min(rmsTitle.x + rmsTitle.width + 6 * sf, parent.width - width - 6 * sf)
                                                 : (parent.width - width) / 2
                            y: valueArea.stacked ? (parent.height - height) / 2 : rmsTitle.height
                            text: root.rmsText
                            font.pixelSize: 12 * sf
                            color: styles.naviWidget.colorSkpText
                        }
                        Rectangle {
                            width: 5 * sf; height: 5 * sf
                            anchors { right: parent.right; top: parent.top }
                            color: styles.naviWidget.colorSkpArrow
                        }
                        // What the box stands for, on hover: the letters alone explain nothing.
                        readonly property string explanation:
                            (root.rmsFromSensor ? qsTr("Position error (RMS) as the positioning sensor reports it")
                                                : qsTr("Position error (RMS) as entered by hand"))
                            + (root.skpState === NavigationData.DataState_Normal ? ""
                                                                                 : "\n" + qsTr("Not reported or above the limit"))
                            + "\n" + qsTr("Click to choose where it comes from")
                        ToolTip.visible: rmsHover.containsMouse
                        ToolTip.text: explanation
                        MouseArea { id: rmsHover; anchors.fill: parent; hoverEnabled: true; onClicked: rmsEditor.open() }
                    }
                }
                Loader {
                    active: cell.key === 9
                    visible: active
                    width: 22 * sf; height: 22 * sf
                    anchors { right: parent.right; rightMargin: 4 * sf; verticalCenter: parent.verticalCenter }
                    sourceComponent: ImageButton {
                        source: "qrc:/common/icons/Menu/Settings.png"
                        color: styles.naviWidget.colorTextMain
                        onClicked: {
                            if (typeof sdkView !== "undefined" && sdkView)
                                sdkView.showBasementWidget("Settings", true)
                            if (typeof SettingsModel !== "undefined" && SettingsModel)
                                SettingsModel.changeNode("Odometer")
                        }
                    }
                }
            }
            Rectangle {
                anchors { left: valueArea.left; right: valueArea.right; bottom: parent.bottom }
                height: 1
                color: styles.naviWidget.colorLine
            }
            // Hold for 200 ms to lift the cell, then drag it over another to swap them.
            MouseArea {
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: nameColumn.width
                pressAndHoldInterval: 200
                onPressAndHold: {
                    cell.lifted = true
                    root.saveCells()
                }
                onPositionChanged: {
                    if (!cell.lifted)
                        return
                    var point = mapToItem(cellColumn, mouse.x, mouse.y)
                    var target = cellColumn.childAt(cellColumn.width / 2, point.y)
                    if (!target || target === cell || target.key === undefined)
                        return
                    var from = -1, to = -1
                    for (var i = 0; i < cells.count; ++i) {
                        if (cells.get(i).key === cell.key) from = i
                        if (cells.get(i).key === target.key) to = i
                    }
                    if (from >= 0 && to >= 0)
                        cells.move(from, to, 1)
                }
                onReleased: {
                    if (!cell.lifted)
                        return
                    cell.lifted = false
                    root.saveCells()
                }
            }
        }
    }

    // The RMS source as stored, followed through the vessel settings' change signal (a call of
    // getSetting in a binding is read once).
    property bool rmsFromSensor: vessel ? Boolean(vessel.getSetting(VesselSettings.RMS_FROM_SENSOR)) : false
    Connections {
        target: root.vessel
        ignoreUnknownSignals: true
        function onSettingChanged(setting, value) {
            if (setting === VesselSettings.RMS_FROM_SENSOR)
                root.rmsFromSensor = Boolean(value)
        }
    }
    // A sensor's RMS is in error from the start and from a switch of sensors until the sensor reports
    // one: own ship then still holds 0 or the last value, which is no error reported, not a perfect fix.
    readonly property bool rmsReported: !rmsFromSensor || skpState !== NavigationData.DataState_Error
    property real rmsMetres: NaN
    readonly property string rmsText: isNaN(rmsMetres) || !rmsReported ? qsTr("N/D") : rmsMetres.toFixed(1) + "m"
    function refreshRms() { rmsMetres = ship ? num(ship.rms()) : NaN }
    Connections {
        target: root.ship
        ignoreUnknownSignals: true
        function onRmsChanged() { root.refreshRms() }
    }

    // The editor is made the first time the RMS box is clicked: most watches never open it.
    OnDemand {
        id: rmsEditor
        name: "rmsEditor"
        parentItem: root
        source: "qrc:/common/qml/NavigationWidget/RmsEditor.qml"
    }

    SensorsStatusWidget {
        id: troubles
        objectName: "sensorsStatus"
        anchors { top: cellColumn.top; left: parent.left; right: parent.right }
        height: Math.max(cellColumn.height, 60 * sf)
        visible: false
        lines: root.navModel ? root.navModel.sensorsStatusList() : []
        onCloseRequested: visible = false
    }

    ImageButton {
        objectName: "troublesButton"
        visible: root.hasTroubles
        anchors { left: parent.left; leftMargin: 4 * sf; top: cellColumn.bottom }
        width: 25 * sf; height: 25 * sf
        source: "qrc:/common/icons/signal-fail.svg"
        color: styles.alertMostDangerousWidget.colorWarningBlink
        onClicked: troubles.visible = !troubles.visible
    }

    ZorazButtonSelka {
        objectName: "chooserButton"
        visible: root.showDataChooser
        anchors { right: parent.right; top: cellColumn.bottom }
        width: 40 * sf; height: 25 * sf
        text: "•••"
        onClicked: chooser.visible = !chooser.visible
    }

    Rectangle {
        id: chooser
        objectName: "cellChooser"
        visible: false
        z: 2
        width: chooserColumn.width + 12 * sf
        height: chooserColumn.height + 12 * sf
        anchors.right: parent.right
        y: height + 40 * sf > root.height ? 0 : root.height - height - 25 * sf
        color: styles.naviWidget.colorVisibleSetBackground
        border.color: styles.naviWidget.colorLine
        onVisibleChanged: if (visible) chooserRepeater.model = root.chooserNames.slice()
        Column {
            id: chooserColumn
            x: 6 * sf; y: 6 * sf
            spacing: 4 * sf
            Repeater {
                id: chooserRepeater
                CheckBoxSelka {
                    objectName: "choose_" + modelData
                    text: modelData
                    textColor: styles.naviWidget.colorTextMain
                    checked: {
                        for (var i = 0; i < cells.count; ++i) {
                            if (root.catalogue[cells.get(i).key].name === modelData)
                                return cells.get(i).shown
                        }
                        return false
                    }
                    onClicked: {
                        for (var i = 0; i < cells.count; ++i) {
                            if (root.catalogue[cells.get(i).key].name === modelData)
                                cells.setProperty(i, "shown", !cells.get(i).shown)
                        }
                        root.saveCells()
                    }
                }
            }
        }
    }
}
