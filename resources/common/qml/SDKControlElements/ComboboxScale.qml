import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/Selka/js/Scales.js" as Scales
import "qrc:/common/js/OutsideText.js" as OutsideText

// Scale box of the main chart: "-" and "+" step one standard scale, the list picks a scale, the best
// scale or the fixed scale. Below the scale, each behind its switch: the overscale factor, the
// larger-scale chart, the chart-object preset and the chart in use.
Row {
    id: root
    property real scale: 0
    property bool showPreset: true
    property bool showLargeScaleAval: false
    property bool showOverscale: false
    property bool showMapInfo: false
    property real cbInternalWidth: 210
    property bool fixed: false
    readonly property var chart: typeof Settings !== "undefined" && Settings ? Settings.Chart : null
    readonly property var status: typeof SystemStatusModel !== "undefined" ? SystemStatusModel : null
    readonly property string overScaledInfo: status ? status.overScaledInfo : ""
    readonly property string betterScaleInfo: status ? status.isBetterScaleAvailableInfo : ""
    readonly property string encInUse: status ? status.encInUse : ""
    readonly property bool encOfficial: status ? status.isEncUnderOwnshipOfficial : true
    property string presetName: ""
    height: 20 + (showPreset ? 17 : 0) + (showMapInfo ? 17 : 0)

    function readPreset() {
        presetName = typeof ChartObjectsModel !== "undefined" && ChartObjectsModel ? ChartObjectsModel.getCurrentPreset() : ""
    }
    // The preset's name, cut to 8 characters while the overscale or larger-scale line shares the row.
    function presetText() {
        if (presetName.length > 8 && (showOverscale || showLargeScaleAval))
            return presetName.substring(0, 8) + "..."
        return presetName
    }
    // The chart in use, "No ENC" without one; a chart that is not official says so.
    function mapInfoText() {
        var text = encInUse !== "" ? OutsideText.shown(encInUse) : qsTr("No ENC")
        if (encInUse !== "" && !encOfficial)
            text += " " + qsTr("Unofficial ENC")
        return text
    }

    Component.onCompleted: {
        fixed = chart ? Number(chart.getSetting(ChartSettings.FIX_CHART_SCALE)) !== 0.0 : false
        readPreset()
    }
    Connections {
        target: root.chart
        function onSettingChanged(setting, value) {
            if (setting === ChartSettings.FIX_CHART_SCALE)
                root.fixed = Number(value) !== 0.0
            else if (setting === ChartSettings.CHART_OBJECTS_CURRENT_PRESET)
                root.readPreset()
        }
    }

    function choose(index) {
        var entry = Scales.entries[index]
        if (entry.value === 0) {
            var best = sdkView.getSceneBestScale(sceneFBO)
            if (typeof best === "number" && !isNaN(best))
                sceneFBO.setSceneScale(best)
        } else if (entry.value === 1) {
            sdkView.setChartFixScaleEnabled(!fixed)
        } else {
            sceneFBO.setSceneScale(entry.value)
        }
        popup.close()
    }

    component Sign: Rectangle {
        id: sign
        property string sign: ""
        signal clicked()
        width: height
        height: root.height
        color: area.containsMouse ? styles.comboboxScale.colorSign : styles.comboboxScale.colorBackground
        Text {
            anchors.centerIn: parent
            text: sign.sign
            scale: area.pressed ? 0.8 : 1.0
            font.pixelSize: sign.height * 0.95
            color: area.containsMouse ? styles.comboboxScale.colorBackground : styles.comboboxScale.colorSign
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: sign.clicked()
        }
    }

    Sign {
        objectName: "scaleMinus"
        sign: "-"
        onClicked: sdkView.stepLarger(sceneFBO)
    }
    Rectangle {
        id: box
        objectName: "scaleBox"
        width: root.cbInternalWidth
        height: root.height
        color: styles.comboboxScale.colorBackground
        Text {
            id: scaleText
            objectName: "scaleText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            text: Scales.scaleText(root.scale)
            font.family: "Arial"
            font.pixelSize: 16
            font.bold: true
            color: styles.comboboxScale.colorTextLabel
        }
        Item {
            id: statusRow
            anchors { left: parent.left; right: parent.right; top: scaleText.bottom; margins: 2 }
            height: 17
            Text {
                id: overscaleText
                objectName: "overscaleText"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                visible: root.showOverscale && root.overScaledInfo !== ""
                text: "X" + root.overScaledInfo
                font.family: "Arial"
                font.pixelSize: 12
                color: styles.comboboxScale.colorTextLabel
            }
            // In the middle of the space the two other lines leave.
            Text {
                objectName: "largerScaleText"
                anchors {
                    left: overscaleText.visible ? overscaleText.right : parent.left
                    right: presetText.visible ? presetText.left : parent.right
                    margins: 4
                    verticalCenter: parent.verticalCenter
                }
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                visible: root.showLargeScaleAval && root.betterScaleInfo !== ""
                text: qsTr("Larger scale avbl")
                font.family: "Arial"
                font.pixelSize: 12
                color: styles.comboboxScale.colorTextLabel
            }
            Text {
                id: presetText
                objectName: "presetText"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: root.showPreset
                text: root.presetText()
                font.family: "Arial"
                font.pixelSize: 12
                color: styles.comboboxScale.colorTextLabel
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.ArrowCursor
            onClicked: popup.opened ? popup.close() : popup.open()
        }
        LabelSelka {
            objectName: "mapInfoText"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
            visible: root.showMapInfo
            height: 17
            textFormat: Text.PlainText
            text: root.mapInfoText()
            font.family: fontSemiBold.name
            font.pixelSize: 12
            color: styles.comboboxScale.colorTextLabel
            tooltipId: TooltipController.ENC_IN_USE
        }
        Popup {
            id: popup
            objectName: "scalePopup"
            y: box.height
            width: box.width
            height: box.height * 9
            padding: 0
            contentItem: ListView {
                clip: true
                model: Scales.entries
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { width: 4 }
                delegate: Rectangle {
                    width: ListView.view.width
                    height: box.height
                    color: rowArea.containsMouse || (index === 1 && root.fixed)
                           ? styles.comboboxScale.colorBackgroundPopupSelected
                           : (index % 2 === 0 ? styles.comboboxScale.colorBackgroundPopup1
                                              : styles.comboboxScale.colorBackgroundPopup2)
                    Text {
                        anchors.centerIn: parent
                        text: index < 2 ? qsTr(modelData.text) : modelData.text
                        font.family: "Arial"
                        font.pixelSize: 16
                        font.bold: true
                        color: rowArea.containsMouse ? styles.comboboxScale.colorTextPopupHovered
                                                     : styles.comboboxScale.colorTextPopup
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.choose(index)
                    }
                }
            }
        }
    }
    Sign {
        objectName: "scalePlus"
        sign: "+"
        onClicked: sdkView.stepSmaller(sceneFBO)
    }
}
