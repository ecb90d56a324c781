import QtQuick 2.15
import QtQuick.Controls 2.15
import Charts 1.0
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The echogram panel: range and depth reference on top, fifteen minutes of soundings scrolling
// sideways with the clearance line and the draggable control line, and the current depth,
// water temperature and right-edge time below.
Rectangle {
    id: panel
    objectName: "echoSounderWidget"
    color: styles.echosounderWidget.colorBackground

    readonly property var model: typeof EchoSounderDiagramModel !== "undefined" ? EchoSounderDiagramModel : null
    readonly property var echo: typeof Settings !== "undefined" && Settings !== null ? Settings.Echo : null
    readonly property var scales: [5, 10, 20, 50, 100, 200]
    readonly property int multiplier: 5
    readonly property real topIndent: 8 * sf
    readonly property real bottomIndent: 20 * sf
    readonly property real rightIndent: 10
    property int depthScale: 20
    // The time at the right edge of the visible echogram, milliseconds since the epoch.
    property double rightEdgeTime: Date.now()

    function depthToY(depth) { return topIndent + depth * (chart.height - topIndent - bottomIndent) / depthScale }
    function lineShown(enabled, depth) { return enabled && depth >= 0 && depth <= depthScale }
    // The control depth under a y of the echogram, within 0 and the scale, with one decimal.
    function depthAt(y) {
        var room = chart.height - bottomIndent - topIndent
        if (room <= 0)
            return 0
        var depth = Math.min(Math.max((y - topIndent) * depthScale / room, 0), depthScale)
        return Math.round(depth * 10) / 10
    }
    // The echogram and its range stay in metres, the echo sounder's own; a depth read out in figures
    // is converted and labelled by the operator's depth unit, as the navigation panel shows it.
    readonly property bool help: typeof helpMethods !== "undefined" && helpMethods !== null
    readonly property string depthUnit: help ? helpMethods.unitDepthLabel() : qsTr("m")
    function depthText(value) {
        if (isNaN(value))
            return qsTr("N/D")
        return Number(help ? helpMethods.checkDepthRead(value) : value).toFixed(1) + " " + depthUnit
    }
    function temperatureText(value) { return isNaN(value) ? qsTr("N/D") : "t " + Number(value).toFixed(1) + "°C" }
    function scrolledBackMs() {
        return Math.max(0, flick.contentWidth - (flick.contentX + flick.width)) / multiplier * 1000
    }
    function updateRightEdge() { rightEdgeTime = Date.now() - scrolledBackMs() }
    function scrollToNewest() { flick.contentX = Math.max(0, flick.contentWidth - flick.width) }
    function initChart() {
        if (model)
            model.getInitData(chart.width, chart.height, bottomIndent, depthScale, multiplier)
    }
    function openSettings() {
        if (typeof sdkView !== "undefined" && sdkView)
            sdkView.showBasementWidget("Settings", true)
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.changeNode("Echo")
    }

    Component.onCompleted: {
        var stored = echo ? Number(echo.getSetting(EchoSettings.CURRENT_SCALE)) : 20
        depthScale = scales.indexOf(stored) >= 0 ? stored : 20
        rangeBox.currentIndex = scales.indexOf(depthScale)
    }
    onDepthScaleChanged: if (model) model.onDepthScaleChanged(depthScale)
    onBottomIndentChanged: if (model) model.onBottomIndChanged(bottomIndent)

    Connections {
        target: panel.echo
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EchoSettings.CURRENT_SCALE && panel.scales.indexOf(Number(value)) >= 0) {
                panel.depthScale = Number(value)
                rangeBox.currentIndex = panel.scales.indexOf(panel.depthScale)
            }
        }
    }
    Connections {
        target: typeof styles !== "undefined" ? styles : null
        ignoreUnknownSignals: true
        function onPaletteChanged() { panel.initChart() }
    }

    Timer {
        objectName: "echogramTimer"
        interval: 1000
        repeat: true
        running: panel.visible
        onTriggered: {
            if (panel.model)
                panel.model.onDataUpdate()
            panel.updateRightEdge()
        }
    }

    // A column too low for the echogram and its scale scrolls the page under a bar that shows
    // before it is touched: the echogram keeps the room its depth labels need.
    readonly property real minimumEchogramHeight: 110 * sf
    Flickable {
        id: pageScroll
        objectName: "echoPageScroll"
        anchors.fill: parent
        readonly property bool scrolls: contentHeight > height + 0.5
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: scrolls
        ScrollBar.vertical: PageScrollBar {
            objectName: "echoPageScrollBar"
            scrolls: pageScroll.scrolls
        }
        Item {
            id: body
            // The bar lies in the margins kept at the right of the bars and the echogram.
            width: pageScroll.width
            height: Math.max(pageScroll.height, topBar.height + panel.minimumEchogramHeight + bottomBar.height)

            Rectangle {
                id: topBar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: topRow.height + 8 * sf
                color: styles.echosounderWidget.colorBackgroundBar
                // Wraps in a narrow column.
                Flow {
                    id: topRow
                    anchors { left: parent.left; right: parent.right; margins: 4 * sf; verticalCenter: parent.verticalCenter }
                    spacing: 6 * sf
                    LabelSelka {
                        objectName: "labelRange"
                        height: rangeBox.height
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr("Range")
                        color: styles.echosounderWidget.colorLabel
                    }
                    ComboBoxSelka {
                        id: rangeBox
                        objectName: "comboBoxRange"
                        model: panel.scales.map(function (scale) { return scale + " " + qsTr("m") })
                        onActivated: {
                            panel.depthScale = panel.scales[index]
                            if (panel.echo)
                                panel.echo.setSetting(EchoSettings.CURRENT_SCALE, panel.depthScale)
                        }
                    }
                    ComboBoxSelka {
                        id: referenceBox
                        objectName: "comboBoxDepthType"
                        model: [qsTr("Waterline"), qsTr("Transducer"), qsTr("Keel")]
                        currentIndex: panel.model ? panel.model.depthType : 0
                        onActivated: if (panel.model) panel.model.depthType = index
                    }
                    ButtonSelka {
                        objectName: "buttonEchoSettings"
                        height: rangeBox.height
                        text: qsTr("Settings")
                        onClicked: panel.openSettings()
                    }
                }
            }

            Flickable {
                id: flick
                objectName: "echogramFlickable"
                anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: bottomBar.top; rightMargin: panel.rightIndent }
                contentWidth: 900 * panel.multiplier
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                interactive: !controlArea.pressed
                onContentXChanged: {
                    if (panel.model)
                        panel.model.onContentXChanged(contentX + width)
                    panel.updateRightEdge()
                }
                // The echogram's own height follows this one by a binding that may not have run yet.
                onHeightChanged: if (panel.model) panel.model.onHeightChanged(height)
                // A resized panel shows the newest soundings again.
                onWidthChanged: panel.scrollToNewest()

                ChartDrawer {
                    id: chart
                    objectName: "echogram"
                    width: flick.contentWidth
                    height: flick.height
                    // The time labels stand whole in sight or are left out.
                    viewport: Qt.rect(flick.contentX, 0, flick.width, flick.height)
                    chartFillType: ChartDrawer.HORIZONTAL_AXIS
                    chartFillColor: styles.echosounderWidget.fillColor
                    pointSize: 0
                    axisX.position: ChartAxis.CUSTOM
                    axisY.position: ChartAxis.CUSTOM
                    axisX.color: styles.echosounderWidget.colorScale
                    axisY.color: styles.echosounderWidget.colorScale
                    axisX.labelsColor: styles.echosounderWidget.colorLabel
                    axisY.labelsColor: styles.echosounderWidget.colorLabel
                    grid.gridType: ChartGrid.FULL_GRID
                    grid.lineType: ChartGrid.DASHED
                    grid.color: styles.echosounderWidget.colorScale
                }
                Component.onCompleted: {
                    panel.scrollToNewest()
                    chart.model = panel.model
                    panel.initChart()
                }
            }

            // The lines over the echogram.
            Item {
                id: lines
                anchors.fill: flick
                Rectangle {
                    id: clearanceLine
                    objectName: "clearanceLine"
                    readonly property real depth: panel.model ? panel.model.clearenceLineDepth : NaN
                    visible: panel.model ? panel.lineShown(panel.model.clearenceEnabled, depth) : false
                    width: parent.width
                    height: 2
                    y: visible ? panel.depthToY(depth) : 0
                    color: styles.echosounderWidget.colorAlarmLine
                    LabelSelka {
                        anchors { left: parent.left; leftMargin: 4 * sf; bottom: parent.top }
                        objectName: "labelClearanceDepth"
                        text: panel.depthText(clearanceLine.depth)
                        color: styles.echosounderWidget.colorAlarmLine
                    }
                }
                Item {
                    id: controlLine
                    objectName: "controlLine"
                    readonly property real depth: panel.model ? panel.model.controlLineDepth : NaN
                    visible: controlArea.pressed || (panel.model ? panel.lineShown(panel.model.controlDepthEnabled, depth) : false)
                    width: parent.width
                    height: 20 * sf
                    y: (controlArea.pressed ? panel.depthToY(panel.depthAt(controlArea.lineY)) : panel.depthToY(depth)) - height / 2
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 2
                        color: "green"
                    }
                    LabelSelka {
                        objectName: "labelControlDepth"
                        anchors { right: parent.right; rightMargin: 30 * sf; bottom: parent.verticalCenter }
                        text: panel.depthText(controlArea.pressed ? panel.depthAt(controlArea.lineY) : controlLine.depth)
                        color: "green"
                    }
                    LabelSelka {
                        anchors { right: parent.right; rightMargin: 8 * sf; verticalCenter: parent.verticalCenter }
                        text: "\u2195"
                        font.pixelSize: 16 * sf
                        color: "green"
                    }
                    MouseArea {
                        id: controlArea
                        objectName: "controlLineArea"
                        property real lineY: 0
                        anchors.fill: parent
                        cursorShape: Qt.SizeVerCursor
                        onPressed: lineY = controlLine.y + mouse.y
                        onPositionChanged: lineY = controlLine.y + mouse.y
                        onReleased: {
                            if (panel.echo)
                                panel.echo.setSetting(EchoSettings.ALARMS_DEPTH_CONTROL_DEPTH, panel.depthAt(lineY))
                        }
                    }
                }
            }

            Rectangle {
                id: bottomBar
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: bottomRow.height + 6 * sf
                color: styles.echosounderWidget.colorBackgroundBar
                Flow {
                    id: bottomRow
                    anchors { left: parent.left; right: parent.right; margins: 6 * sf; verticalCenter: parent.verticalCenter }
                    spacing: 16 * sf
                    // A depth beyond the range leaves the echogram empty: say why, on a line of its own
                    // under the echogram, clear of its scale.
                    Text {
                        objectName: "labelBeyondRange"
                        readonly property real depth: panel.model ? Number(panel.model.currentDepth) : NaN
                        width: bottomRow.width
                        visible: !isNaN(depth) && depth > panel.depthScale
                        wrapMode: Text.WordWrap
                        text: qsTr("Depth %1 is beyond the %2 range").arg(panel.depthText(depth)).arg(panel.depthScale + " " + qsTr("m"))
                        font.pixelSize: 14 * sf
                        font.bold: true
                        color: styles.echosounderWidget.colorLabel
                    }
                    LabelSelka {
                        objectName: "labelCurrentDepth"
                        text: panel.depthText(panel.model ? panel.model.currentDepth : NaN)
                        color: styles.echosounderWidget.colorLabelDepth
                        font.pixelSize: 16 * sf
                    }
                    LabelSelka {
                        objectName: "labelTemperature"
                        text: panel.temperatureText(panel.model ? panel.model.temperature : NaN)
                        color: styles.echosounderWidget.colorLabel
                    }
                    LabelSelka {
                        objectName: "labelRightEdgeTime"
                        text: Qt.formatTime(new Date(panel.rightEdgeTime), "hh:mm:ss")
                        color: styles.echosounderWidget.colorLabel
                        MouseArea {
                            anchors.fill: parent
                            onClicked: panel.scrollToNewest()
                        }
                    }
                }
            }
        }
    }
}
