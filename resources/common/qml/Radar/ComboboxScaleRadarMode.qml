import QtQuick 2.15
import vlm.settings 1.3

// The range box of radar mode in place of the scale box: "-" the next larger range, "+" the next
// smaller, the range in the operator's distance unit ("N/D" while none is set) and, under it, the
// chart-objects preset. The ranges come from the mode's table; the box offers no list.
Row {
    id: root
    readonly property var mode: typeof RadarModeMng !== "undefined" ? RadarModeMng : null
    readonly property var chart: typeof Settings !== "undefined" && Settings ? Settings.Chart : null
    readonly property real range: mode ? Number(mode.range) || 0 : 0
    property string presetName: ""
    height: 54 * sf

    function rangeText() {
        if (range === 0)
            return qsTr("N/D")
        return helpMethods.checkDistanceRead(range).toFixed(2) + " " + helpMethods.unitDistanceLabel()
    }
    function readPreset() {
        presetName = typeof ChartObjectsModel !== "undefined" && ChartObjectsModel ? ChartObjectsModel.getCurrentPreset() : ""
    }

    Component.onCompleted: readPreset()
    Connections {
        target: root.chart
        function onSettingChanged(setting, value) {
            if (setting === ChartSettings.CHART_OBJECTS_CURRENT_PRESET)
                root.readPreset()
        }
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
            Behavior on scale { NumberAnimation { duration: 100 } }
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
        objectName: "rangeLarger"
        sign: "-"
        onClicked: if (root.mode) root.mode.setRangeStep(false)
    }
    Rectangle {
        objectName: "rangeBox"
        width: 210 * sf
        height: root.height
        color: styles.comboboxScale.colorBackground
        Text {
            id: rangeText
            objectName: "rangeText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            text: root.rangeText()
            font.family: "Arial"
            font.pixelSize: 16 * sf
            font.bold: true
            color: styles.comboboxScale.colorTextLabel
        }
        Text {
            objectName: "rangePreset"
            anchors { horizontalCenter: parent.horizontalCenter; top: rangeText.bottom; topMargin: 2 }
            text: root.presetName
            font.family: "Arial"
            font.pixelSize: 12 * sf
            color: styles.comboboxScale.colorTextLabel
        }
    }
    Sign {
        objectName: "rangeSmaller"
        sign: "+"
        onClicked: if (root.mode) root.mode.setRangeStep(true)
    }
}
