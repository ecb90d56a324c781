import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The operating panel of an ONWA radar. The radar's own controls (transmission, range, pulse,
// filters, suppression) act only while this workstation is its master with the control link up
// and the radar is the current one; the picture colours act always.
RadarViewPanel {
    id: panel
    handlers: [RadarSettings.HandlerONWA_KRA_1006, RadarSettings.HandlerONWA_KRA_1007,
               RadarSettings.HandlerONWA_KRA_1009, RadarSettings.HandlerONWA_KRA_4001,
               RadarSettings.HandlerONWA_KRA_3002, RadarSettings.HandlerONWA_KRA_5002]
    property bool current: false
    property bool master: false
    property bool connected: false
    readonly property bool hardwareControl: master && connected && current
    property real tune: 0
    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight

    function load() {
        current = isCurrent()
        master = flag(RadarSettings.HW_Master)
        connected = flag(RadarSettings.HW_ControlEstablished)
        tune = number(RadarSettings.ONWA_Info_TuneIndicator) / 255
        enabled = current && !flag(RadarSettings.CHANNEL_REJECTED)
    }
    Component.onCompleted: load()
    onReload: load()
    onReceived: {
        switch (key) {
        case RadarSettings.CHANNEL_REJECTED: enabled = !truth(value) && current; break
        case RadarSettings.HW_Master: master = truth(value); break
        case RadarSettings.HW_ControlEstablished: connected = truth(value); break
        case RadarSettings.ONWA_Info_TuneIndicator: tune = (Number(value) || 0) / 255; break
        }
    }
    Connections {
        target: panel.radar
        ignoreUnknownSignals: true
        function onCurrentRadarIndexChanged() {
            panel.current = panel.isCurrent()
            panel.enabled = panel.current
        }
    }

    GridLayout {
        id: grid
        columnSpacing: 10 * sf
        rowSpacing: 5 * sf

        RadarKeyBox {
            Layout.column: 0; Layout.row: 0
            objectName: "panelMaster"
            panel: panel; key: RadarSettings.HW_Master
            visible: false
            text: qsTr("Master")
        }
        Column {
            Layout.column: 1; Layout.row: 0
            spacing: 2 * sf
            RadarKeyBox {
                objectName: "panelTransmit"
                panel: panel; key: RadarSettings.ONWA_transmit
                enabled: panel.hardwareControl
                text: qsTr("Transmit")
            }
            Rectangle {
                objectName: "panelTune"
                width: 40 + 100 * sf
                height: 10 * sf
                color: "yellow"
                border.color: "black"
                border.width: 1
                Rectangle {
                    objectName: "panelTuneFill"
                    x: 1; y: 1
                    width: Math.max(0, Math.min(1, panel.tune)) * (parent.width - 2)
                    height: parent.height - 2
                    color: "green"
                    border.color: "black"
                    border.width: width > 0 ? 1 : 0
                }
            }
        }
        RadarPanelRange {
            objectName: "panelRange"
            Layout.column: 1; Layout.row: 1; Layout.rowSpan: 2
            Layout.preferredWidth: 100 * sf; Layout.preferredHeight: 100 * sf
            panel: panel
            enabled: panel.hardwareControl
            visible: !panel.radarModeOn
        }
        Column {
            Layout.column: 1; Layout.row: 3; Layout.rowSpan: 2
            spacing: 2 * sf
            LabelSelka { text: qsTr("Pulse") }
            RadarKeyList {
                objectName: "panelPulse"
                width: Math.min(100 * sf, Math.max(60 * sf, widestText() + 10 + 18 * sf))
                panel: panel; key: RadarSettings.ONWA_pulse_id; listKey: RadarSettings.ONWA_pulse_list
                radarList: true
                enabled: panel.hardwareControl
            }
        }
        RadarKeySlider {
            Layout.column: 3; Layout.row: 0
            objectName: "panelGain"
            panel: panel; key: RadarSettings.FilterGain
            enabled: panel.hardwareControl
            text: qsTr("Gain")
        }
        RadarKeyBox {
            id: autoSea
            Layout.column: 2; Layout.row: 1
            objectName: "panelAutoSea"
            panel: panel; key: RadarSettings.FilterAutoSea
            enabled: panel.hardwareControl
            text: qsTr("Auto")
        }
        RadarKeySlider {
            Layout.column: 3; Layout.row: 1
            objectName: "panelSea"
            panel: panel; key: RadarSettings.FilterSea
            enabled: panel.hardwareControl && !autoSea.checked
            text: qsTr("Sea")
        }
        RadarKeySlider {
            Layout.column: 3; Layout.row: 2
            objectName: "panelRain"
            panel: panel; key: RadarSettings.FilterRain
            enabled: panel.hardwareControl
            text: qsTr("Rain")
        }
        Column {
            Layout.column: 3; Layout.row: 3
            spacing: 2 * sf
            LabelSelka { text: qsTr("Interference \nsuppression"); height: implicitHeight }
            RadarKeyList {
                objectName: "panelInterference"
                width: Math.max(160 * sf, widestText() + 10 + 18 * sf)
                panel: panel
                key: RadarSettings.ONWA_interference_rejection_id
                listKey: RadarSettings.ONWA_interference_rejection_list
                enabled: panel.hardwareControl
            }
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 0
            objectName: "panelOpacity"
            panel: panel; key: RadarSettings.ColorOpacity
            text: qsTr("Transparency")
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 1
            objectName: "panelBrightness"
            panel: panel; key: RadarSettings.ColorBrightness
            text: qsTr("Brightness")
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 2
            objectName: "panelContrast"
            panel: panel; key: RadarSettings.ColorContrast
            text: qsTr("Contrast")
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 3
            objectName: "panelFrequency"
            panel: panel; key: RadarSettings.OverlayUpdateFrequencyHz
            visible: false
            text: qsTr("Frequency, Hz")
            from: 0.5; to: 30; dec: 1
        }
        RadarKeyBox {
            Layout.column: 3; Layout.row: 4
            objectName: "panelNoise"
            panel: panel; key: RadarSettings.ONWA_noise_supression
            enabled: panel.hardwareControl
            isTextLeft: true
            text: qsTr("Noise \nsuppression")
        }
        RadarKeyBox {
            Layout.column: 4; Layout.row: 4
            objectName: "panelEcho"
            panel: panel; key: RadarSettings.ONWA_echo_strength
            enabled: panel.hardwareControl
            text: qsTr("Echo \nstrength")
        }
    }
}
