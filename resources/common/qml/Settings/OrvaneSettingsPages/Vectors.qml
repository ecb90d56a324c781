import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../OrvaneSettingsControls"
import "../OrvaneSettingsControls/VectorSteps.js" as Steps

// How own ship, the AIS and the ARPA targets are drawn: symbols, vectors and past tracks. Own
// ship's vector mark steps follow the vector length and its track time marks the track length.
Item {
    id: page
    anchors.fill: parent

    readonly property var chart: typeof Settings !== "undefined" && Settings !== null ? Settings.Chart : null
    readonly property var ownShip: typeof OwnShip !== "undefined" ? OwnShip : null
    readonly property var targets: typeof Targets !== "undefined" ? Targets : null
    property int vectorLength: chart ? Number(chart.getSetting(ChartSettings.OWNSHIP_VELOCITY_VECTOR_LENGTH)) : 0
    property int trackLength: chart ? Number(chart.getSetting(ChartSettings.OWNSHIP_PAST_TRACK_LENGTH)) : 0

    // Own ship's past track first, then the targets'.
    function resetPastTracks() {
        if (ownShip)
            ownShip.resetPastTrack()
        if (targets)
            targets.resetTargetsPastTrack()
    }

    Connections {
        target: page.chart
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === ChartSettings.OWNSHIP_VELOCITY_VECTOR_LENGTH)
                page.vectorLength = Number(value)
            else if (key === ChartSettings.OWNSHIP_PAST_TRACK_LENGTH)
                page.trackLength = Number(value)
        }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: columns.height + 20 * sf

        Row {
            id: columns
            x: 10 * sf
            y: 10 * sf
            spacing: 30 * sf

            Column {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Ownship"); font.bold: true }
                Repeater {
                    model: [
                        { name: "ownshipOutline", text: qsTr("True scale outline"), key: ChartSettings.OWNSHIP_TRUE_SCALE_OUTLINE },
                        { name: "ownshipPredictor", text: qsTr("Path predictor"), key: ChartSettings.OWNSHIP_PATH_PREDICTOR },
                        { name: "ownshipHeadingLine", text: qsTr("Heading line"), key: ChartSettings.OWNSHIP_HDG_LINE },
                        { name: "ownshipAuxHeadingLine", text: qsTr("Auxiliary heading line"), key: ChartSettings.OWNSHIP_AUX_HDG_LINE },
                        { name: "ownshipTrueVector", text: qsTr("True-vector"), key: ChartSettings.OWNSHIP_VELOCITY_VECTOR_OVER_GROUND },
                        { name: "ownshipRelativeVector", text: qsTr("Relative-vector"), key: ChartSettings.OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER },
                        { name: "ownshipPastTrack", text: qsTr("Past track"), key: ChartSettings.OWNSHIP_PAST_TRACK },
                        { name: "ownshipTrackLabels", text: qsTr("Past track time labels"), key: ChartSettings.OWNSHIP_PAST_TRACK_TIME_LABELS }
                    ]
                    delegate: SettingCheckBox {
                        objectName: modelData.name
                        text: modelData.text
                        source: page.chart
                        setting: modelData.key
                    }
                }
                VectorLengthBox {
                    objectName: "vectorLength"
                    caption: qsTr("Vector length")
                    source: page.chart
                    setting: ChartSettings.OWNSHIP_VELOCITY_VECTOR_LENGTH
                    values: Steps.vectorLengths()
                }
                VectorLengthBox {
                    objectName: "vectorMarkStep"
                    caption: qsTr("Time mark step")
                    source: page.chart
                    setting: ChartSettings.OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP
                    values: Steps.vectorMarkSteps(page.vectorLength)
                    fallback: 0
                }
                VectorLengthBox {
                    objectName: "trackLength"
                    caption: qsTr("Past track length")
                    source: page.chart
                    setting: ChartSettings.OWNSHIP_PAST_TRACK_LENGTH
                    values: Steps.trackLengths()
                }
                VectorLengthBox {
                    objectName: "trackMarkStep"
                    caption: qsTr("Time labels step")
                    source: page.chart
                    setting: ChartSettings.OWNSHIP_PAST_TRACK_TIME_LABELS_STEP
                    values: Steps.trackMarkSteps(page.trackLength)
                }
                ButtonSelka {
                    objectName: "buttonResetPastTracks"
                    text: qsTr("Reset")
                    width: 120 * sf
                    onClicked: page.resetPastTracks()
                }
            }

            Repeater {
                model: [
                    { title: qsTr("AIS"), name: "ais", checks: [
                        { name: "aisOutline", text: qsTr("True scale outline"), key: ChartSettings.AIS_TRUE_SCALE_OUTLINE },
                        { name: "aisPredictor", text: qsTr("Path predictor"), key: ChartSettings.AIS_PATH_PREDICTOR },
                        { name: "aisMmsiLabel", text: qsTr("MMSI label"), key: ChartSettings.AIS_MMSI_LABEL },
                        { name: "aisDataLabel", text: qsTr("Data label"), key: ChartSettings.AIS_DATA_LABEL },
                        { name: "aisTrueVector", text: qsTr("True-vector"), key: ChartSettings.AIS_VELOCITY_VECTOR_OVER_GROUND },
                        { name: "aisRelativeVector", text: qsTr("Relative-vector"), key: ChartSettings.AIS_RELATIVE_VECTOR },
                        { name: "aisPastTrack", text: qsTr("Past track"), key: ChartSettings.AIS_PAST_TRACK } ] },
                    { title: qsTr("ARPA"), name: "arpa", checks: [
                        { name: "arpaTrueVector", text: qsTr("True-vector"), key: ChartSettings.ARPA_VELOCITY_VECTOR_OVER_GROUND },
                        { name: "arpaRelativeVector", text: qsTr("Relative-vector"), key: ChartSettings.ARPA_RELATIVE_VECTOR },
                        { name: "arpaPastTrack", text: qsTr("Past track"), key: ChartSettings.ARPA_PAST_TRACK } ] }
                ]
                delegate: Column {
                    spacing: 10 * sf
                    LabelSelka { text: modelData.title; font.bold: true }
                    Repeater {
                        model: modelData.checks
                        delegate: SettingCheckBox {
                            objectName: modelData.name
                            text: modelData.text
                            source: page.chart
                            setting: modelData.key
                        }
                    }
                    Repeater {
                        model: [qsTr("Vector length"), qsTr("Time mark step")]
                        delegate: Row {
                            spacing: 10 * sf
                            LabelSelka { width: 170 * sf; text: modelData }
                            LabelSelka { text: qsTr("As ownship") }
                        }
                    }
                }
            }
        }
    }
}
