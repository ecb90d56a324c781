import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The operating panel of a radar behind an RPU interface unit. Its controls act only while this
// workstation is the radar's master; automatic gain brings automatic sea clutter with it.
RadarViewPanel {
    id: panel
    handlers: [RadarSettings.HandlerRPU1_3]
    readonly property bool master: masterBox.checked
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    function readEnabled() { enabled = !flag(RadarSettings.CHANNEL_REJECTED) }
    Component.onCompleted: readEnabled()
    onReload: readEnabled()
    onReceived: if (key === RadarSettings.CHANNEL_REJECTED) enabled = !truth(value)
    Connections {
        target: panel.radar
        ignoreUnknownSignals: true
        function onCurrentRadarIndexChanged() { panel.enabled = panel.isCurrent() }
    }

    Column {
        id: column
        spacing: 5 * sf

        RadarKeyBox {
            id: masterBox
            objectName: "panelMaster"
            panel: panel; key: RadarSettings.HW_Master
            visible: false
            text: qsTr("Master")
        }
        Row {
            spacing: 20 * sf
            Grid {
                columns: 3
                rows: 3
                flow: Grid.TopToBottom
                columnSpacing: 10 * sf
                rowSpacing: 5 * sf
                verticalItemAlignment: Grid.AlignVCenter

                RadarKeyBox {
                    id: autoGain
                    objectName: "panelAutoGain"
                    panel: panel; key: RadarSettings.FilterAutoGain
                    enabled: panel.master
                    text: qsTr("Auto")
                    onWritten: {
                        if (checked && !autoSea.checked) {
                            panel.write(RadarSettings.FilterAutoSea, true)
                            autoSea.checked = true
                        }
                    }
                }
                RadarKeyBox {
                    id: autoSea
                    objectName: "panelAutoSea"
                    panel: panel; key: RadarSettings.FilterAutoSea
                    enabled: panel.master && !autoGain.checked
                    text: qsTr("Auto")
                }
                Item { width: 1; height: 1 }

                RadarKeySlider {
                    objectName: "panelGain"
                    panel: panel; key: RadarSettings.FilterGain
                    enabled: panel.master && !autoGain.checked
                    text: qsTr("Gain")
                }
                RadarKeySlider {
                    objectName: "panelSea"
                    panel: panel; key: RadarSettings.FilterSea
                    enabled: panel.master && !autoSea.checked
                    text: qsTr("Sea")
                }
                RadarKeySlider {
                    objectName: "panelRain"
                    panel: panel; key: RadarSettings.FilterRain
                    enabled: panel.master
                    text: qsTr("Rain")
                }

                RadarKeySlider {
                    objectName: "panelBrightness"
                    panel: panel; key: RadarSettings.ColorBrightness
                    visible: false
                    text: qsTr("Brightness")
                }
                RadarKeySlider {
                    objectName: "panelContrast"
                    panel: panel; key: RadarSettings.ColorContrast
                    visible: false
                    text: qsTr("Contrast")
                }
                RadarKeySlider {
                    objectName: "panelOpacity"
                    panel: panel; key: RadarSettings.ColorOpacity
                    text: qsTr("Transparency")
                }
            }
            RadarPanelRange {
                objectName: "panelRange"
                panel: panel
                enabled: panel.master
                visible: !panel.radarModeOn
            }
        }
    }
}
