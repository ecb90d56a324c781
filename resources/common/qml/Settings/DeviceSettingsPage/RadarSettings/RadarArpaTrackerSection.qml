import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The "ARPA Tracker" section of the radar settings pages: the targets limit, the spots the
// tracker sees and its filters, which work only while the radar's tracker is on.
AccordionPage {
    id: section
    objectName: "arpaTrackerSection"
    title: qsTr("ARPA Tracker")
    pageMargins: 10 * sf

    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    delegate: Column {
        id: content
        spacing: 8 * sf
        readonly property int radarId: section.radars ? section.radars.getEditingRadarIndex() : -1
        property bool trackingOn: setting(RadarSettings.ARPA_Tracking_ON) === true
        property int spots: Number(setting(RadarSettings.ARPA_DetectedSpotsNum) || 0)
        property bool gainAuto: setting(RadarSettings.ARPA_GainAuto) === true
        property bool seaAuto: setting(RadarSettings.ARPA_SeaAuto) === true
        readonly property bool inKm: typeof Settings !== "undefined" && Settings.ECS
                                     && Number(Settings.ECS.getSetting(EcsSettings.UNITS_DISTANCE)) !== 0

        function setting(key) { return section.radars ? section.radars.getSetting(key) : undefined }
        function send(key, value) {
            if (section.radars)
                section.radars.setSetting(key, value)
        }
        function take(radarId, key, value) {
            if (radarId !== content.radarId)
                return
            if (key === RadarSettings.ARPA_Tracking_ON)
                trackingOn = value === true
            else if (key === RadarSettings.ARPA_DetectedSpotsNum)
                spots = Number(value)
            else if (key === RadarSettings.ARPA_GainAuto)
                gainAuto = value === true
            else if (key === RadarSettings.ARPA_SeaAuto)
                seaAuto = value === true
            else if (key === RadarSettings.SW_FilterShowComponent_list)
                showSignal.model = value
        }

        Connections {
            target: section.radars
            function onSettingSaved(radarId, key, value) { content.take(radarId, key, value) }
            function onInfoChanged(radarId, key, value) { content.take(radarId, key, value) }
        }

        Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("Targets limit"); anchors.verticalCenter: parent.verticalCenter }
            SpinBoxSelka {
                objectName: "arpaTargetsLimit"
                from: 20
                to: 50
                decimals: 0
                step: 1
                controlStep: 1
                displayValue: String(Number(content.setting(RadarSettings.ARPA_TargetsLimit) || 20))
                onValueChanged: content.send(RadarSettings.ARPA_TargetsLimit, value)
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
                SliderSelka {
                    objectName: "arpaGain"
                    width: 300 * sf
                    text: qsTr("ArpaGain")
                    enabled: !content.gainAuto
                    value: Number(content.setting(RadarSettings.SW_FilterARPA_Gain) || 0)
                    onValueModified: content.send(RadarSettings.SW_FilterARPA_Gain, value)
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
                SliderSelka {
                    objectName: "arpaSea"
                    width: 300 * sf
                    text: qsTr("ArpaSea")
                    enabled: !content.seaAuto
                    value: Number(content.setting(RadarSettings.SW_FilterARPA_Sea) || 0)
                    onValueModified: content.send(RadarSettings.SW_FilterARPA_Sea, value)
                }
            }
            CheckBoxSelka {
                objectName: "arpaScanToScan"
                text: qsTr("ScanToScan")
                checked: content.setting(RadarSettings.SW_FilterARPA_S2S) === true
                onCheckedChanged: content.send(RadarSettings.SW_FilterARPA_S2S, checked)
            }
            Grid {
                columns: 2
                spacing: 10 * sf
                LabelSelka { text: qsTr("Beam \nwidth") + "," + "°"; height: 36 * sf }
                SpinBoxSelka {
                    objectName: "arpaBeamWidth"
                    from: 0
                    to: 10
                    step: 0.1
                    controlStep: 1
                    decimals: 1
                    displayValue: Number(content.setting(RadarSettings.SW_FilterARPA_PulseWidth) || 0).toFixed(1)
                    onValueChanged: content.send(RadarSettings.SW_FilterARPA_PulseWidth, value)
                }
                LabelSelka { text: qsTr("Target \nmax size") + "," + qsTr("m"); height: 36 * sf }
                SpinBoxSelka {
                    objectName: "arpaTargetMaxSize"
                    from: 0
                    to: 10000
                    step: 10
                    controlStep: 100
                    decimals: 0
                    displayValue: String(Number(content.setting(RadarSettings.SW_FilterARPA_TargetLenMax) || 0))
                    onValueChanged: content.send(RadarSettings.SW_FilterARPA_TargetLenMax, value)
                }
                LabelSelka { text: qsTr("Show\nsignal"); height: 36 * sf }
                ComboBoxSelka {
                    id: showSignal
                    objectName: "arpaShowSignal"
                    model: content.setting(RadarSettings.SW_FilterShowComponent_list) || []
                    currentIndex: Number(content.setting(RadarSettings.SW_FilterShowComponent_id) || 0)
                    onActivated: content.send(RadarSettings.SW_FilterShowComponent_id, index)
                }
                LabelSelka { text: qsTr("STC dist.") + ", " + (content.inKm ? qsTr("km") : qsTr("NM")) }
                SpinBoxSelka {
                    objectName: "arpaStcDistance"
                    readonly property real factor: content.inKm ? 1.852 : 1
                    from: 0.1 * factor
                    to: 20 * factor
                    step: 0.1
                    controlStep: content.inKm ? 0.1 : 0.01
                    decimals: content.inKm ? 1 : 2
                    displayValue: (Number(content.setting(RadarSettings.SW_FilterPreStcDistNm) || 0.1) * factor).toFixed(decimals)
                    onValueChanged: content.send(RadarSettings.SW_FilterPreStcDistNm, value / factor)
                }
                LabelSelka { text: qsTr("STC level") }
                SpinBoxSelka {
                    objectName: "arpaStcLevel"
                    from: -75
                    to: 75
                    step: 1
                    controlStep: 1
                    decimals: 0
                    displayValue: String(Number(content.setting(RadarSettings.SW_FilterPreStc) || 0))
                    onValueChanged: content.send(RadarSettings.SW_FilterPreStc, value)
                }
            }
        }
    }
}
