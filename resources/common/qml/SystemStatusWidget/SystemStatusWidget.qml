import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Settings/Other"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The system status in detail: a framed column of label and value rows over "SystemStatusModel",
// the UKC manager's water level and safety depth, in the operator's units. Size and opacities
// follow the ECS settings of the system information widget while it is shown.
Rectangle {
    id: widget
    readonly property var status: typeof SystemStatusModel !== "undefined" ? SystemStatusModel : null
    readonly property var ukc: typeof UKCManager !== "undefined" ? UKCManager : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    property real fontSize: 12
    property real contentOpacity: 1.0
    readonly property bool noEnc: !status || status.encInUse === ""
    // [anchor watch on, heading valid]
    readonly property var anchorWatch: status ? status.isAnchorWatchEnabled : []
    readonly property var vectorTypes: [qsTr("Don't show"), qsTr("True"), qsTr("Relative")]

    function onOff(on) { return on ? qsTr("On") : qsTr("Off") }
    function ecsSetting(key, fallback) {
        var value = ecs ? ecs.getSetting(key) : undefined
        return value === undefined || value === null || value === "" ? fallback : Number(value)
    }
    function readAppearance() {
        fontSize = ecsSetting(EcsSettings.SYSTEM_INFO_CONTENT_FONT_SIZE, 12) * sf
        color = Qt.rgba(baseColor.r, baseColor.g, baseColor.b, ecsSetting(EcsSettings.SYSTEM_INFO_BACKGROUND_OPACITY, 1))
        contentOpacity = ecsSetting(EcsSettings.SYSTEM_INFO_CONTENT_OPACITY, 1)
    }
    function vectorText() {
        if (!status || status.targetVectorType < 0 || status.targetVectorType > 2)
            return qsTr("N/D")
        return vectorTypes[status.targetVectorType] + ", " + status.targetVectorLength
    }
    function depthText(depth) {
        return helpMethods.checkDepthRead(depth).toFixed(1) + " " + helpMethods.unitDepthLabel()
    }

    readonly property color baseColor: styles.bottomWidget.colorBackground
    implicitWidth: rows.implicitWidth + 20 * sf
    implicitHeight: rows.implicitHeight + 20 * sf
    border.width: 2
    border.color: Qt.darker(baseColor, 1.5)
    Component.onCompleted: readAppearance()
    onVisibleChanged: if (visible) readAppearance()

    HelpMethods { id: helpMethods }
    Connections {
        target: widget.visible ? widget.ecs : null
        function onSettingChanged(setting, value) {
            if (setting === EcsSettings.SYSTEM_INFO_CONTENT_FONT_SIZE || setting === EcsSettings.SYSTEM_INFO_BACKGROUND_OPACITY
                    || setting === EcsSettings.SYSTEM_INFO_CONTENT_OPACITY)
                widget.readAppearance()
        }
    }

    component Row2: Row {
        property alias label: labelText.text
        property alias value: valueText.text
        property string valueName: ""
        spacing: 5 * sf
        LabelSelka { id: labelText; font.pixelSize: widget.fontSize; color: styles.bottomWidget.colorText }
        LabelSelka {
            id: valueText
            objectName: parent.valueName
            textFormat: Text.PlainText
            font.pixelSize: widget.fontSize
            font.bold: true
            color: styles.bottomWidget.colorText
        }
    }
    component Line: LabelSelka {
        textFormat: Text.PlainText
        font.pixelSize: widget.fontSize
        font.bold: true
        color: styles.bottomWidget.colorText
    }

    Column {
        id: rows
        x: 10 * sf
        y: 10 * sf
        spacing: 3 * sf
        opacity: widget.contentOpacity

        Row2 { label: qsTr("Master:"); valueName: "master"; value: widget.status && widget.status.isMaster ? qsTr("Yes") : qsTr("No") }
        Row {
            spacing: 15 * sf
            Row2 { label: qsTr("AIS:"); valueName: "ais"; value: widget.onOff(widget.status && widget.status.isAisEnabled) }
            Row2 { label: qsTr("Filter:"); valueName: "filter"; value: widget.onOff(widget.status && widget.status.isAisFilterEnabled) }
        }
        Row2 { label: qsTr("Targets vector:"); valueName: "targetsVector"; value: widget.vectorText() }
        Row2 { label: qsTr("Vector mark step:"); valueName: "vectorStep"; value: widget.status ? String(widget.status.targetVectorStep) : "" }
        Row {
            objectName: "classFilters"
            visible: widget.status !== null && widget.status.isAisFilterEnabled
            spacing: 15 * sf
            Row2 { label: qsTr("Class A:"); valueName: "classA"; value: widget.onOff(widget.status && widget.status.filterAisClassA) }
            Row2 { label: qsTr("Class B:"); valueName: "classB"; value: widget.onOff(widget.status && widget.status.filterAisClassB) }
        }
        Row {
            objectName: "cpaFilters"
            visible: widget.status !== null && widget.status.isAisFilterEnabled
            spacing: 15 * sf
            Row2 {
                label: qsTr("CPA:")
                valueName: "cpa"
                value: widget.status ? helpMethods.checkDistanceRead(widget.status.filterAisCPA).toFixed(1) + " "
                                       + helpMethods.unitDistanceLabel() : ""
            }
            Row2 {
                label: qsTr("TCPA:")
                valueName: "tcpa"
                value: widget.status ? (widget.status.filterAisTCPA / 60).toFixed(1) + " " + qsTr("min") : ""
            }
        }
        Row2 {
            label: qsTr("Water level elevation:")
            valueName: "waterLevel"
            value: widget.ukc ? widget.depthText(widget.ukc.waterLevel) : ""
        }
        Row2 { label: qsTr("Sound:"); valueName: "sound"; value: widget.status && widget.status.isAlertsSilenced ? qsTr("Off") : qsTr("On") }
        Line {
            objectName: "timeConditional"
            visible: widget.status !== null && widget.status.isENCTimeConditional
            text: qsTr("Display time conditional")
        }
        Line {
            objectName: "unofficialEnc"
            visible: widget.status !== null && !widget.status.isEncUnderOwnshipOfficial
            text: qsTr("Unofficial ENC")
        }
        Row2 {
            label: widget.noEnc ? "" : qsTr("ENC in use:")
            valueName: "encInUse"
            value: widget.noEnc ? qsTr("No ENC, use paper chart") : OutsideText.shown(widget.status.encInUse)
        }
        Row2 {
            visible: widget.status !== null && widget.status.isBetterScaleAvailableInfo !== ""
            label: qsTr("Large scale")
            valueName: "largeScale"
            value: widget.status ? OutsideText.shown(widget.status.isBetterScaleAvailableInfo) : ""
        }
        Row2 {
            visible: widget.status !== null && widget.status.overScaledInfo !== ""
            label: qsTr("Overscaled:")
            valueName: "overscaled"
            value: widget.status ? "X" + widget.status.overScaledInfo : ""
        }
        Row2 {
            label: qsTr("Safety depth:")
            valueName: "safetyDepth"
            value: widget.ukc ? widget.depthText(widget.ukc.safetyDepth) : ""
        }
        Line {
            objectName: "sse27"
            visible: widget.status !== null && widget.status.sse27EncName !== ""
            text: qsTr("SSE 27 - ENC.%1 is not up to date.\nA New Edition, Re-issue or Update for this cell is missing\nand therefore MUST NOT be used for Primary NAVIGATION")
                  .arg(widget.status ? OutsideText.shown(widget.status.sse27EncName) : "")
        }
        Line {
            objectName: "latAbove85"
            visible: widget.status !== null && widget.status.isScreenLatAbove85
            text: qsTr("The screen is beyond 85° latitude")
        }
        Row2 {
            objectName: "anchorWatch"
            visible: widget.anchorWatch.length === 2 && widget.anchorWatch[0] === true
            label: qsTr("Anchor watch:")
            valueName: "anchorWatchValue"
            value: qsTr("On ") + (widget.anchorWatch.length === 2 && widget.anchorWatch[1] === false ? qsTr("No course") : "")
        }
    }
}
