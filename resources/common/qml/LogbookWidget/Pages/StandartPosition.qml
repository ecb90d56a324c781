import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/Methods.js" as Methods
import "../Components"

// The sailed track: own ship's position samples of the range with the columns the officer
// chooses, drawn on the chart with time marks on request, and its measured distance.
LogbookTablePage {
    id: page
    objectName: "TrackPage"
    title: qsTr("Track")
    model: typeof LogbookTrackModel !== "undefined" ? LogbookTrackModel : null
    isTableWithSettings: true
    canShowObjects: true
    busy: model ? model.isBusy() : false

    // The vessel speed unit of the common functions: true for km/h.
    readonly property bool speedInKmH: typeof helpMethods !== "undefined" && helpMethods ? helpMethods.unitSpeedVessel : false
    readonly property var columns: model && model.visibilityColumns ? model.visibilityColumns : ({})
    readonly property var choices: [
        [{ key: "cbNavMode", text: qsTr("Nav mode"), tip: -1 }, { key: "cbHDOP", text: qsTr("HDOP"), tip: TooltipController.HDOP },
         { key: "cbCOG", text: qsTr("COG"), tip: -1 }, { key: "cbSOG", text: qsTr("Speed"), tip: -1 },
         { key: "cbStw", text: qsTr("STW"), tip: -1 }, { key: "cbHDG", text: qsTr("Heading"), tip: -1 }],
        [{ key: "cbBladeRotation", text: qsTr("RPM"), tip: -1 }, { key: "cbBladeReversal", text: qsTr("Pitch of VPP"), tip: -1 },
         { key: "cbRotRole", text: qsTr("ROT"), tip: TooltipController.ROT },
         { key: "cbDpt", text: qsTr("Depth from transducer"), tip: -1 }, { key: "cbRms", text: qsTr("RMS"), tip: TooltipController.RMS }],
        [{ key: "cbTimeMarks", text: qsTr("Show timestamps"), tip: -1 }]]

    function shown(key) { return columns[key] === true }
    function showSettings() { stack.currentIndex = 1 }
    function hideSettings() { stack.currentIndex = 0 }
    // A speed cell: "N/D" for -1, else the knots of the model with two decimals in the unit chosen.
    function speedText(value) {
        if (value === undefined)
            return ""
        if (Number(value) === -1)
            return qsTr("N/D")
        var knots = parseFloat(value)
        return (speedInKmH ? Methods.convertKnToKmH(knots) : knots).toFixed(2)
    }
    function distanceText(distance) {
        var shownDistance = typeof helpMethods !== "undefined" ? helpMethods.checkDistanceRead(distance) : distance
        var unit = typeof helpMethods !== "undefined" ? helpMethods.unitDistanceLabel() : qsTr("NM")
        return qsTr("Selected track distance") + ": " + shownDistance.toFixed(2) + " " + unit
    }
    function speedTitle(name) { return name + (speedInKmH ? qsTr(" (km/h)") : qsTr(" (kn)")) }
    // The depth column follows the depth unit as the speed columns follow theirs: the model keeps
    // metres with one decimal, "N/D" without a sounding.
    readonly property bool help: typeof helpMethods !== "undefined" && helpMethods !== null
    readonly property string depthUnit: help ? helpMethods.unitDepthLabel() : qsTr("m")
    function depthText(value) {
        var metres = Number(value)
        if (value === "" || isNaN(metres))
            return value
        return Number(help ? helpMethods.checkDepthRead(metres) : metres).toFixed(1)
    }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onSelectRow(row) { table.showRow(row) }
        function onBusyChanged(busy) { if (!busy) page.isQueryObjectsShowed = page.model.isObjectsVisible() }
        function onTrackDistanceCalculated(distance) {
            distanceDialog.title = page.distanceText(distance)
            distanceDialog.open()
        }
    }
    // A speed cell: knots or km/h with two decimals, "N/D" without a value.
    Component {
        id: speedCell
        Text {
            text: page.speedText(styleData.value)
            font.family: fontSemiBold.name
            font.pixelSize: 14 * sf
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
        }
    }

    StackLayout {
        id: stack
        anchors.fill: parent

        LogbookTableView {
            id: table
            objectName: "LogbookTrackTable"
            model: page.model
            headerTooltips: [TooltipController.UTC, TooltipController.LAMBDA, -1, -1, -1, TooltipController.HDOP,
                             TooltipController.COG, TooltipController.SOG, TooltipController.STW, TooltipController.HDG,
                             -1, -1, TooltipController.ROT, TooltipController.DPTH, TooltipController.RMS]

            LogbookTableColumn { role: "timeRole"; title: qsTr("UTC"); width: 70 * sf }
            LogbookTableColumn { role: "timeZoneRole"; title: qsTr("Zone (\u03bb)"); width: 100 * sf }
            LogbookTableColumn { role: "latRole"; title: qsTr("LAT"); width: 100 * sf }
            LogbookTableColumn { role: "lonRole"; title: qsTr("LON"); width: 100 * sf }
            LogbookTableColumn { role: "navModeRole"; title: qsTr("NAV MODE"); width: 100 * sf; visible: page.shown("cbNavMode") }
            LogbookTableColumn { role: "hdopRole"; title: qsTr("HDOP"); width: 80 * sf; visible: page.shown("cbHDOP") }
            LogbookTableColumn { role: "cogRole"; title: qsTr("COG (°)"); width: 100 * sf; visible: page.shown("cbCOG") }
            Controls1.TableViewColumn {
                role: "speedRole"; title: page.speedTitle(qsTr("SOG")); width: 100 * sf; visible: page.shown("cbSOG")
                delegate: speedCell
            }
            Controls1.TableViewColumn {
                role: "stwRole"; title: page.speedTitle(qsTr("STW")); width: 100 * sf; visible: page.shown("cbStw")
                delegate: speedCell
            }
            LogbookTableColumn { role: "hdgRole"; title: qsTr("HDG (°)"); width: 100 * sf; visible: page.shown("cbHDG") }
            LogbookTableColumn { role: "bladeRotationRole"; title: qsTr("RPM (r/min)"); width: 170 * sf; visible: page.shown("cbBladeRotation") }
            LogbookTableColumn { role: "bladeReversalRole"; title: qsTr("Pitch of VPP"); width: 170 * sf; visible: page.shown("cbBladeReversal") }
            LogbookTableColumn { role: "rotRole"; title: qsTr("ROT (°/min)"); width: 160 * sf; visible: page.shown("cbRotRole") }
            LogbookTableColumn {
                role: "dptRole"; title: qsTr("DEPTH") + " (" + page.depthUnit + ")"; width: 100 * sf; visible: page.shown("cbDpt")
                show: page.depthText
            }
            LogbookTableColumn { role: "rmsRole"; title: qsTr("RMS (m)"); width: 90 * sf; visible: page.shown("cbRms") }
            LogbookTableColumn { role: "crcRole"; title: qsTr("CRC"); width: 80 * sf; visible: false }
        }

        Item {
            objectName: "trackSettings"
            Row {
                x: 10 * sf
                y: 10 * sf
                spacing: 40 * sf
                Repeater {
                    model: page.choices
                    Column {
                        spacing: 10 * sf
                        Repeater {
                            model: modelData
                            CheckBoxSelka {
                                objectName: modelData.key
                                text: modelData.text
                                tooltipId: modelData.tip
                                checked: page.shown(modelData.key)
                                ignoreClick: true // the box follows the model's choice
                                onClicked: if (page.model) page.model.setVisibilityColumn(modelData.key, !checked)
                            }
                        }
                    }
                }
            }
        }
    }

    InfoDialog {
        id: distanceDialog
        objectName: "trackDistanceDialog"
        onApply: close()
    }
}
