import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// The settings page of a radar connected through a RIB-6 interface: its synchronisation signals
// and video signal, which only the radar's master station sets, besides the common sections.
RadarSettingsPage {
    id: rib6Page
    objectName: "radarExtRib6"
    visibleMasterRoleSwitch: true
    isMaster: flag(RadarSettings.HW_Master)
    isMasterConnected: flag(RadarSettings.HW_ControlEstablished)

    onReceived: {
        if (key === RadarSettings.HW_Master)
            isMaster = truth(value)
        else if (key === RadarSettings.HW_ControlEstablished)
            isMasterConnected = truth(value)
    }

    // A caption and a number of one key, 0 to 10 in hundredths unless told otherwise.
    component NumberRow: Row {
        id: numberRow
        property Item radarPage: null
        property alias text: caption.text
        property alias box: number
        spacing: 10 * sf
        LabelSelka { id: caption; width: 160 * sf; anchors.verticalCenter: parent.verticalCenter }
        RadarSpinBox {
            id: number
            page: numberRow.radarPage
            width: 120 * sf
            from: 0; to: 10; step: 0.01; controlStep: 0.01; decimals: 2
        }
    }
    // A synchronisation signal: its threshold and the edge it is taken on.
    component SignalRow: Row {
        id: signalRow
        property Item radarPage: null
        property string name: ""
        property alias text: caption.text
        property int thresholdKey: -1
        property int edgeKey: -1
        spacing: 10 * sf
        LabelSelka { id: caption; width: 160 * sf; anchors.verticalCenter: parent.verticalCenter }
        RadarSpinBox {
            objectName: signalRow.name + "Threshold"
            page: signalRow.radarPage
            key: signalRow.thresholdKey
            width: 120 * sf
            from: 0; to: 10; step: 0.01; controlStep: 0.01; decimals: 2
        }
        RadarKeyChoice {
            objectName: signalRow.name + "Edge"
            radarPage: signalRow.radarPage
            key: signalRow.edgeKey
            model: [qsTr("front"), qsTr("back")]
        }
    }
    // A choice among fixed texts whose index is the key's value.
    component RadarKeyChoice: ComboBoxSelka {
        id: choice
        property Item radarPage: null
        property int key: -1
        autoWidth: false
        width: 120 * sf
        function load() { if (radarPage) currentIndex = Math.round(radarPage.number(key)) }
        onActivated: if (radarPage) radarPage.write(key, index)
        Component.onCompleted: load()
        Connections {
            target: choice.radarPage
            function onReload() { choice.load() }
            function onReceived(key, value) {
                if (key === choice.key)
                    choice.currentIndex = Math.round(Number(value)) || 0
            }
        }
    }

    RadarPrimarySection { page: rib6Page }
    AccordionPage {
        objectName: "synchronizationSection"
        title: qsTr("Synchronization signals")
        pageMargins: 10 * sf
        delegate: Column {
            objectName: "synchronizationSignals"
            spacing: 8 * sf
            enabled: rib6Page.isMaster
            SignalRow {
                radarPage: rib6Page
                name: "trigger"
                text: qsTr("Trigger")
                thresholdKey: RadarSettings.RIB6_TriggerThrs
                edgeKey: RadarSettings.RIB6_TriggerEdge
            }
            SignalRow {
                radarPage: rib6Page
                name: "heading"
                text: qsTr("Heading mark")
                thresholdKey: RadarSettings.RIB6_HeadingThrs
                edgeKey: RadarSettings.RIB6_HeadingEdge
            }
            SignalRow {
                radarPage: rib6Page
                name: "bearing"
                text: qsTr("Azimuth mark")
                thresholdKey: RadarSettings.RIB6_BearingThrs
                edgeKey: RadarSettings.RIB6_BearingEdge
            }
            Row {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Azimuth marks\nper turnover"); width: 160 * sf; height: 36 * sf }
                RadarBearingPprBox { objectName: "bearingMarks"; page: rib6Page; anchors.verticalCenter: parent.verticalCenter }
            }
            RadarKeyBox {
                objectName: "rib6Simulation"
                panel: rib6Page
                key: RadarSettings.RIB6_Simulation
                text: qsTr("Simulator")
            }
        }
    }
    AccordionPage {
        objectName: "videoSignalSection"
        title: qsTr("Video signal")
        pageMargins: 10 * sf
        delegate: Column {
            objectName: "videoSignal"
            spacing: 8 * sf
            enabled: rib6Page.isMaster
            Row {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Video Polarity"); width: 160 * sf; anchors.verticalCenter: parent.verticalCenter }
                RadarKeyChoice {
                    objectName: "videoPolarity"
                    radarPage: rib6Page
                    key: RadarSettings.RIB6_VideoPolarity
                    model: [qsTr("Invert"), qsTr("Normal")]
                }
            }
            NumberRow { radarPage: rib6Page; text: qsTr("Video Prescaler"); box.key: RadarSettings.RIB6_VideoPrescaler; box.objectName: "videoPrescaler" }
            NumberRow { radarPage: rib6Page; text: qsTr("Video ADC ref"); box.key: RadarSettings.RIB6_VideoADCref; box.objectName: "videoAdcRef" }
            NumberRow { radarPage: rib6Page; text: qsTr("Video Offset"); box.key: RadarSettings.RIB6_VideoOffset; box.objectName: "videoOffset" }
            NumberRow {
                radarPage: rib6Page
                text: qsTr("Bearing Offset")
                box.key: RadarSettings.RIB6_BearingOffset
                box.objectName: "bearingOffset"
                box.from: -180; box.to: 180; box.step: 0.1; box.controlStep: 0.1; box.decimals: 1
            }
            NumberRow {
                radarPage: rib6Page
                text: qsTr("Distance Offset")
                box.key: RadarSettings.RIB6_DistanceOffset
                box.objectName: "distanceOffset"
                box.from: -4000; box.to: 4000; box.step: 1; box.controlStep: 1; box.decimals: 0
            }
        }
    }
    RadarAlignmentSection { page: rib6Page }
    RadarMonitorSection { page: rib6Page }
    RadarArpaTrackerSection { page: rib6Page }
}
