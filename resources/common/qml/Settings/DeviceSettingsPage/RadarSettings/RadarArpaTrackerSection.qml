import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// The "ARPA Tracker" section of the radar settings pages: the targets limit, the spots the
// tracker sees and its filters, which work only while the radar's tracker is on.
AccordionPage {
    id: section
    property Item page: null
    objectName: "arpaTrackerSection"
    title: qsTr("ARPA Tracker")
    pageMargins: 10 * sf

    delegate: Column {
        id: content
        spacing: 8 * sf
        property bool trackingOn: setting(RadarSettings.ARPA_Tracking_ON) === true
        property int spots: Number(setting(RadarSettings.ARPA_DetectedSpotsNum) || 0)
        property bool gainAuto: setting(RadarSettings.ARPA_GainAuto) === true
        property bool seaAuto: setting(RadarSettings.ARPA_SeaAuto) === true
        readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
        property bool inKm: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) !== 0 : false

        function setting(key) { return section.page ? section.page.value(key) : undefined }
        function send(key, value) {
            if (section.page)
                section.page.write(key, value)
        }

        Connections {
            target: section.page
            function onReceived(key, value) {
                if (key === RadarSettings.ARPA_Tracking_ON)
                    content.trackingOn = value === true
                else if (key === RadarSettings.ARPA_DetectedSpotsNum)
                    content.spots = Number(value)
                else if (key === RadarSettings.ARPA_GainAuto)
                    content.gainAuto = value === true
                else if (key === RadarSettings.ARPA_SeaAuto)
                    content.seaAuto = value === true
            }
        }
        Connections {
            target: content.ecs
            ignoreUnknownSignals: true
            function onSettingChanged(key, value) {
                if (key === EcsSettings.UNITS_DISTANCE) {
                    content.inKm = Number(value) !== 0
                    stcDistance.show(stcDistance.stored)
                }
            }
        }

        Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("Targets limit"); anchors.verticalCenter: parent.verticalCenter }
            RadarSpinBox {
                objectName: "arpaTargetsLimit"
                page: section.page
                key: RadarSettings.ARPA_TargetsLimit
                from: 20
                to: 50
                decimals: 0
                step: 1
                controlStep: 1
            }
            LabelSelka {
                objectName: "arpaSpots"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("spots") + " " + content.spots
            }
        }
        Column {
            objectName: "arpaFilters"
            spacing: 8 * sf
            enabled: content.trackingOn
            Row {
                spacing: 10 * sf
                CheckBoxSelka {
                    objectName: "arpaGainAuto"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("auto")
                    checked: content.gainAuto
                    onCheckedChanged: content.send(RadarSettings.ARPA_GainAuto, checked)
                }
                RadarKeySlider {
                    objectName: "arpaGain"
                    width: 300 * sf
                    panel: section.page
                    key: RadarSettings.SW_FilterARPA_Gain
                    text: qsTr("ArpaGain")
                    stepSize: 1
                    enabled: !content.gainAuto
                }
            }
            Row {
                spacing: 10 * sf
                CheckBoxSelka {
                    objectName: "arpaSeaAuto"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("auto")
                    checked: content.seaAuto
                    onCheckedChanged: content.send(RadarSettings.ARPA_SeaAuto, checked)
                }
                RadarKeySlider {
                    objectName: "arpaSea"
                    width: 300 * sf
                    panel: section.page
                    key: RadarSettings.SW_FilterARPA_Sea
                    text: qsTr("ArpaSea")
                    stepSize: 1
                    enabled: !content.seaAuto
                }
            }
            RadarKeyBox {
                objectName: "arpaScanToScan"
                panel: section.page
                key: RadarSettings.SW_FilterARPA_S2S
                text: qsTr("ScanToScan")
            }
            Grid {
                columns: 2
                spacing: 10 * sf
                LabelSelka { text: qsTr("Beam \nwidth") + "," + "°"; height: 36 * sf }
                RadarSpinBox {
                    objectName: "arpaBeamWidth"
                    page: section.page
                    key: RadarSettings.SW_FilterARPA_PulseWidth
                    from: 0
                    to: 10
                    step: 0.1
                    controlStep: 1
                    decimals: 1
                }
                LabelSelka { text: qsTr("Target \nmax size") + "," + qsTr("m"); height: 36 * sf }
                RadarSpinBox {
                    objectName: "arpaTargetMaxSize"
                    page: section.page
                    key: RadarSettings.SW_FilterARPA_TargetLenMax
                    from: 0
                    to: 10000
                    step: 10
                    controlStep: 100
                    decimals: 0
                }
                LabelSelka { text: qsTr("Show\nsignal"); height: 36 * sf }
                RadarKeyList {
                    objectName: "arpaShowSignal"
                    width: 150 * sf
                    panel: section.page
                    key: RadarSettings.SW_FilterShowComponent_id
                    listKey: RadarSettings.SW_FilterShowComponent_list
                    radarList: true
                    onVisibleChanged: if (visible) load()
                }
                LabelSelka { text: qsTr("STC dist.") + ", " + (content.inKm ? qsTr("km") : qsTr("NM")) }
                RadarSpinBox {
                    id: stcDistance
                    objectName: "arpaStcDistance"
                    readonly property real factor: content.inKm ? 1.852 : 1
                    page: section.page
                    key: RadarSettings.SW_FilterPreStcDistNm
                    from: 0.1 * factor
                    to: 20 * factor
                    step: 0.1
                    controlStep: content.inKm ? 0.1 : 0.01
                    decimals: content.inKm ? 1 : 2
                    toShown: function(nm) { return nm * factor }
                    toStored: function(shown) { return shown / factor }
                }
                LabelSelka { text: qsTr("STC level") }
                RadarSpinBox {
                    objectName: "arpaStcLevel"
                    page: section.page
                    key: RadarSettings.SW_FilterPreStc
                    from: -75
                    to: 75
                    step: 1
                    controlStep: 1
                    decimals: 0
                }
            }
        }
    }
}
