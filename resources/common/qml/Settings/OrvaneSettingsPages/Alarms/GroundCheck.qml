import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../../OrvaneSettingsControls"

// The grounding check: what it draws, how far ahead it looks, the sector angle, the alert
// priority and the use of the chart's accuracy (CATZOC).
Item {
    id: page
    anchors.fill: parent
    readonly property var gcSettings: typeof Settings !== "undefined" && Settings !== null ? Settings.GroundingCheck : null
    readonly property var ukc: typeof UKCManager !== "undefined" ? UKCManager : null
    readonly property var widgetModel: typeof GroundCheckModel !== "undefined" ? GroundCheckModel : null
    readonly property bool help: typeof helpMethods !== "undefined" && helpMethods !== null
    readonly property bool nauticalMiles: !help || helpMethods.unitDistance
    readonly property string depthUnit: help ? helpMethods.unitDepthLabel() : qsTr("m")
    readonly property string verticalUnit: help ? helpMethods.unitVerticalMeasureLabel() : qsTr("m")
    property int lastCatzoc: 6
    property int distanceType: gcSettings ? Number(gcSettings.getSetting(GroundingCheckSettings.DISTANCE_TYPE)) : 0
    property double sectorAngle: gcSettings ? Number(gcSettings.getSetting(GroundingCheckSettings.GUARD_ZONE_ANGLE)) : 0

    // A depth read and labelled by the depth unit, a height by the vertical-measurement unit: each
    // figure by the one setting that converts it.
    function depthText(value, vertical) {
        if (typeof value !== "number" || isNaN(value))
            return qsTr("N/D")
        var shown = !help ? value
                          : (vertical ? helpMethods.checkVerticalMeasureRead(value) : helpMethods.checkDepthRead(value))
        return Number(shown).toFixed(1) + " " + (vertical ? verticalUnit : depthUnit)
    }
    function catzocText(catzoc) {
        switch (catzoc) {
        case 1: return qsTr("ZOC A1: full survey; positions within 5 m, depths within 0.5 m + 1%")
        case 2: return qsTr("ZOC A2: full survey; positions within 20 m, depths within 1 m + 2%")
        case 3: return qsTr("ZOC B: positions within 50 m, depths within 1 m + 2%; uncharted features possible")
        case 4: return qsTr("ZOC C: positions within 500 m, depths within 2 m + 5%; depth anomalies expected")
        case 5: return qsTr("ZOC D: worse than ZOC C; large depth anomalies expected")
        case 6: return qsTr("ZOC U: the survey's quality is not assessed")
        default: return qsTr("Zone of confidence not known")
        }
    }

    Connections {
        target: page.gcSettings
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === GroundingCheckSettings.DISTANCE_TYPE)
                page.distanceType = Number(value)
            else if (key === GroundingCheckSettings.GUARD_ZONE_ANGLE)
                page.sectorAngle = Number(value)
        }
    }
    Timer {
        interval: 1000
        running: page.widgetModel !== null
        repeat: true
        onTriggered: page.lastCatzoc = page.widgetModel.catzoc()
    }
    Component.onCompleted: if (widgetModel) lastCatzoc = widgetModel.catzoc()

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        anchors.margins: 10 * sf
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 10 * sf

            Row {
                spacing: 30 * sf
                LabelSelka {
                    objectName: "safetyContourText"
                    text: qsTr("Safety contour") + ": " + page.depthText(page.ukc ? page.ukc.safetyContour : NaN, false)
                }
                LabelSelka {
                    objectName: "safetyDepthText"
                    text: qsTr("Safety depth") + ": " + page.depthText(page.ukc ? page.ukc.safetyDepth : NaN, false)
                }
                LabelSelka {
                    objectName: "safetyHeightText"
                    text: qsTr("Safety height") + ": " + page.depthText(page.ukc ? page.ukc.safetyHeight : NaN, true)
                }
            }

            LabelSelka { text: qsTr("Hazards presentation settings") }
            SettingCheckBox {
                objectName: "drawSafetyZone"
                text: qsTr("Draw safety zone")
                source: page.gcSettings
                setting: GroundingCheckSettings.DRAW_CHECK_ZONE
            }
            SettingCheckBox {
                objectName: "drawSector"
                text: qsTr("Draw sector")
                source: page.gcSettings
                setting: GroundingCheckSettings.DRAW_SECTOR
            }
            ButtonSelka {
                objectName: "setObjectsFilter"
                text: qsTr("Set objects filter")
                onClicked: if (typeof SettingsModel !== "undefined" && SettingsModel) SettingsModel.changeNode("GcFilter")
            }
            Row {
                spacing: 10 * sf
                ComboBoxSelka {
                    objectName: "distanceType"
                    autoWidth: false
                    width: 170 * sf
                    anchors.verticalCenter: parent.verticalCenter
                    model: [qsTr("Detection time"), qsTr("Detection range")]
                    currentIndex: page.distanceType
                    onActivated: if (page.gcSettings) page.gcSettings.setSetting(GroundingCheckSettings.DISTANCE_TYPE, index)
                }
                VesselSettingField {
                    objectName: "detectionTime"
                    visible: page.distanceType === 0
                    vessel: page.gcSettings
                    setting: GroundingCheckSettings.DISTANCE_TIME_VALUE
                    captionWidth: 0
                    from: 0.1
                    to: 60
                    step: 0.1
                    decimals: 1
                    unit: qsTr("min")
                }
                // Stored in nautical miles, entered in the operator's distance unit.
                VesselSettingField {
                    objectName: "detectionRange"
                    visible: page.distanceType === 1
                    vessel: page.gcSettings
                    setting: GroundingCheckSettings.DISTANCE_LENGTH_VALUE
                    captionWidth: 0
                    to: page.nauticalMiles ? 24.0 : 44.4
                    step: page.nauticalMiles ? 0.01 : 0.1
                    decimals: page.nauticalMiles ? 2 : 1
                    unit: page.help ? helpMethods.unitDistanceLabel() : qsTr("NM")
                    read: function(value) { return page.help ? helpMethods.checkDistanceRead(value) : value }
                    write: function(value) { return page.help ? helpMethods.checkDistanceWrite(value) : value }
                }
            }
            Row {
                spacing: 20 * sf
                VesselSettingField {
                    objectName: "sectorAngle"
                    anchors.verticalCenter: parent.verticalCenter
                    vessel: page.gcSettings
                    setting: GroundingCheckSettings.GUARD_ZONE_ANGLE
                    caption: qsTr("Sector angle")
                    to: 70
                    step: 0.1
                    decimals: 1
                    unit: "°"
                }
                // The sector ahead of the ship, with its half angle on either side.
                Canvas {
                    id: sectorDrawing
                    objectName: "sectorDrawing"
                    width: 120 * sf
                    height: 60 * sf
                    property double angle: page.sectorAngle
                    onAngleChanged: requestPaint()
                    onPaint: {
                        var ctx = getContext("2d")
                        ctx.reset()
                        var cx = width / 2, cy = height - 2, r = height - 6
                        var half = Math.min(35, Math.max(0, angle / 2)) * Math.PI / 180
                        ctx.strokeStyle = styles.bottomWidget.colorText
                        ctx.fillStyle = styles.groundCheckWidget.colorWarning
                        ctx.lineWidth = 1
                        ctx.beginPath()
                        ctx.moveTo(cx, cy)
                        ctx.arc(cx, cy, r, -Math.PI / 2 - half, -Math.PI / 2 + half, false)
                        ctx.closePath()
                        ctx.globalAlpha = 0.5
                        ctx.fill()
                        ctx.globalAlpha = 1
                        ctx.stroke()
                        ctx.beginPath()
                        ctx.moveTo(cx, cy)
                        ctx.lineTo(cx, cy - r)
                        ctx.stroke()
                    }
                    LabelSelka {
                        objectName: "halfAngleLeft"
                        anchors.left: parent.left
                        anchors.top: parent.top
                        text: (page.sectorAngle / 2).toFixed(1) + "°"
                    }
                    LabelSelka {
                        objectName: "halfAngleRight"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        text: (page.sectorAngle / 2).toFixed(1) + "°"
                    }
                }
            }

            LabelSelka { text: qsTr("Grounding alerts") }
            SettingCheckBox {
                objectName: "drawAlertLimits"
                text: qsTr("Draw alert limits")
                source: page.gcSettings
                setting: GroundingCheckSettings.DRAW_ALERT_BEAMS
            }
            Row {
                id: priority
                spacing: 10 * sf
                property int value: page.gcSettings ? Number(page.gcSettings.getSetting(GroundingCheckSettings.ALERT_PRIORITY)) : 0
                LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Alert priority:") }
                RadioButtonSelka {
                    objectName: "priorityWarning"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: priority.value === 0
                    onClicked: if (page.gcSettings) page.gcSettings.setSetting(GroundingCheckSettings.ALERT_PRIORITY, 0)
                }
                LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Warning") }
                RadioButtonSelka {
                    objectName: "priorityCaution"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: priority.value === 1
                    onClicked: if (page.gcSettings) page.gcSettings.setSetting(GroundingCheckSettings.ALERT_PRIORITY, 1)
                }
                LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Caution") }
                Connections {
                    target: page.gcSettings
                    ignoreUnknownSignals: true
                    function onSettingChanged(key, value) {
                        if (key === GroundingCheckSettings.ALERT_PRIORITY)
                            priority.value = Number(value)
                    }
                }
            }
            SettingCheckBox {
                id: useCatzoc
                objectName: "useCatzoc"
                text: qsTr("Account the ENC accuracy")
                source: page.gcSettings
                setting: GroundingCheckSettings.ALERT_USE_CATZOC
                onClicked: if (!checked && page.gcSettings)
                               page.gcSettings.setSetting(GroundingCheckSettings.ALERT_USE_CATZOC_MANUAL_INPUT, false)
            }
            LabelSelka {
                objectName: "catzocText"
                text: page.catzocText(page.lastCatzoc)
            }
            Row {
                spacing: 10 * sf
                SettingCheckBox {
                    objectName: "manualInput"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: useCatzoc.checked
                    text: qsTr("Manual Input")
                    source: page.gcSettings
                    setting: GroundingCheckSettings.ALERT_USE_CATZOC_MANUAL_INPUT
                }
                // Stored in metres, entered in the operator's depth unit.
                VesselSettingField {
                    objectName: "manualCatzoc"
                    enabled: useCatzoc.checked
                    opacity: enabled ? 1.0 : 0.5
                    vessel: page.gcSettings
                    setting: GroundingCheckSettings.ALERT_CATZOC_MANUAL_INPUT_VALUE
                    captionWidth: 0
                    to: 500
                    step: 1
                    decimals: 1
                    unit: page.depthUnit
                    read: function(value) { return page.help ? helpMethods.checkDepthRead(value) : value }
                    write: function(value) { return page.help ? helpMethods.checkDepthWrite(value) : value }
                }
            }
            LabelSelka {
                width: column.width
                wrapMode: Text.WordWrap
                text: qsTr("Attention!\nIt is possible that the accuracy encoded in the chart is too large.\nCheck it if necessary, and set the correct value manually")
            }
        }
    }
}
