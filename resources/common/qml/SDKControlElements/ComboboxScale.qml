import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/Selka/js/Scales.js" as Scales

// Scale box of the main chart: "-" and "+" step one standard scale, the list picks a scale, the best
// scale or the fixed scale.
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
    height: 20 + (showPreset ? 17 : 0) + (showMapInfo ? 17 : 0)

    Component.onCompleted: fixed = chart ? Number(chart.getSetting(ChartSettings.FIX_CHART_SCALE)) !== 0.0 : false
    Connections {
        target: root.chart
        function onSettingChanged(setting, value) {
            if (setting === ChartSettings.FIX_CHART_SCALE)
                root.fixed = Number(value) !== 0.0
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
            objectName: "scaleText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            text: Scales.scaleText(root.scale)
            font.family: "Arial"
            font.pixelSize: 16
            font.bold: true
            color: styles.comboboxScale.colorTextLabel
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.ArrowCursor
            onClicked: popup.opened ? popup.close() : popup.open()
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
