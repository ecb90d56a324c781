import QtQuick 2.15
import QtQuick.Controls 2.15
import Tooltips 1.0
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The overview page of radar mode: transmit, chart and range-ring switches, and the rain, sea and
// gain filters of the current radar. A released slider or a clicked "Auto" box writes its key for
// the current radar; the values follow the radar's answers.
Item {
    id: page
    readonly property var mode: typeof RadarModeMng !== "undefined" ? RadarModeMng : null
    readonly property var radar: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property color iconColor: styles.bottomWidget.colorText
    readonly property int keyGain: RadarSettings.FilterGain
    readonly property int keyAutoGain: RadarSettings.FilterAutoGain
    readonly property int keyRain: RadarSettings.FilterRain
    readonly property int keySea: RadarSettings.FilterSea
    readonly property int keyAutoSea: RadarSettings.FilterAutoSea
    readonly property var filterKeys: [keyGain, keyAutoGain, keyRain, keySea, keyAutoSea]
    // Gaps narrow with a narrow panel, so that the switches keep a usable size.
    readonly property real margin: Math.min(10 * sf, width / 20)
    readonly property real spacing: margin
    // The three switches are 50 x 50 where the panel is wide enough and shrink to fit a narrower one.
    readonly property real switchSize: Math.max(0, Math.min(50 * sf, (width - 2 * margin - 2 * spacing) / 3))

    enabled: mode ? !!mode.isRadarModeOn : false

    // Before the radar module names a current radar there is nothing to read.
    function value(key) { return radar && radar.currentRadarIndex !== -1 ? radar.getSetting(key) : undefined }
    function number(key) { var v = Number(value(key)); return isNaN(v) ? 0 : v }
    function readFilters() {
        rain.value = number(keyRain)
        sea.value = number(keySea)
        gain.value = number(keyGain)
        autoSea.checked = !!value(keyAutoSea)
        autoGain.checked = !!value(keyAutoGain)
    }
    function write(key, v) { if (radar) radar.setSetting(key, v) }
    function follows(radarId, key) {
        return radar && radarId === radar.currentRadarIndex && filterKeys.indexOf(key) >= 0
    }

    Component.onCompleted: readFilters()
    Connections {
        target: page.radar
        function onCurrentRadarIndexChanged() { page.readFilters() }
        function onSettingSaved(radarId, key, value) { if (page.follows(radarId, key)) page.readFilters() }
        function onInfoChanged(radarId, key, value) { if (page.follows(radarId, key)) page.readFilters() }
    }

    component Switch: ImageButtonSelka {
        property int tooltipId: -1
        width: page.switchSize
        height: page.switchSize
        imageColor: page.iconColor
        TooltipSelka {
            tooltipId: parent.tooltipId
            hovered: parent.hovered
        }
    }

    // The right-hand column is narrow (and short at 1280 x 800): each filter takes the full width,
    // so that its name reads, and the page scrolls where it is taller than its place.
    Flickable {
        id: scroller
        objectName: "radarModeScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 2 * page.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "radarModeScrollBar"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: content
            x: page.margin
            y: page.margin
            // Clear of the scroll bar while it shows.
            width: page.width - 2 * page.margin - (scrollBar.policy === ScrollBar.AlwaysOn ? scrollBar.width : 0)
            spacing: page.spacing

            Row {
                spacing: page.spacing
                Switch {
                    objectName: "radarTransmit"
                    readonly property bool on: page.mode ? !!page.mode.isTransmitEnabled : false
                    source: on ? "qrc:/common/icons/Radar/Radar_active.svg" : "qrc:/common/icons/Radar/Radar_standby.svg"
                    pressed: on
                    tooltipId: TooltipController.RADAR_CONTROLS_RADAR_ACTIVITY
                    onClicked: if (page.mode) page.mode.isTransmitEnabled = !on
                }
                Switch {
                    objectName: "radarChartVisibility"
                    source: "qrc:/common/icons/ENC.svg"
                    // Lit while the chart is shown.
                    pressed: page.mode ? !!page.mode.isChartVisible : false
                    tooltipId: TooltipController.RADAR_CONTROLS_CHART_VISIBILITY
                    onClicked: if (page.mode) page.mode.isChartVisible = !page.mode.isChartVisible
                }
                Switch {
                    objectName: "radarRangeRings"
                    source: "qrc:/common/icons/Radar/Range_rings.svg"
                    pressed: page.mode ? !!page.mode.isRRVisible : false
                    tooltipId: TooltipController.RADAR_CONTROLS_RANGE_RINGS_VISIBILITY
                    onClicked: if (page.mode) page.mode.isRRVisible = !page.mode.isRRVisible
                }
            }

            SliderSelka {
                id: rain
                objectName: "radarRain"
                width: content.width
                text: qsTr("Rain")
                onValueModified: page.write(page.keyRain, Math.round(value))
            }
            SliderSelka {
                id: sea
                objectName: "radarSea"
                width: content.width
                text: qsTr("Sea")
                enabled: !autoSea.checked
                onValueModified: page.write(page.keySea, Math.round(value))
            }
            Row {
                spacing: 5 * sf
                CheckBoxSelka {
                    id: autoSea
                    objectName: "radarAutoSea"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: page.write(page.keyAutoSea, checked)
                }
                LabelSelka { text: qsTr("Auto"); anchors.verticalCenter: parent.verticalCenter }
            }
            SliderSelka {
                id: gain
                objectName: "radarGain"
                width: content.width
                text: qsTr("Gain")
                enabled: !autoGain.checked
                onValueModified: page.write(page.keyGain, Math.round(value))
            }
            Row {
                spacing: 5 * sf
                CheckBoxSelka {
                    id: autoGain
                    objectName: "radarAutoGain"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: page.write(page.keyAutoGain, checked)
                }
                LabelSelka { text: qsTr("Auto"); anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
