import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods
import "../Other"

// The geodetic calculator: the direct task (end point from a point, a direction and a distance)
// and the inverse task (distance and directions between two points), along the rhumb line or the
// great circle, computed by "ToolsModel". Distances are shown in the operator's unit and handed
// to the model in nautical miles; when the unit changes the shown distances follow.
Item {
    id: geoPage
    anchors.fill: parent

    readonly property var model: typeof ToolsModel !== "undefined" ? ToolsModel : null
    readonly property bool direct: directButton.checked
    readonly property bool rhumbLine: rhumbButton.checked
    // The unit the shown distances are in; the setting is announced also when it did not change.
    property bool distanceInNM: Settings.ECS.getSetting(EcsSettings.UNITS_DISTANCE) == 0

    function number(text) {
        return parseFloat(text)
    }
    // The start points are own ship's position when it is known.
    function startAtOwnShip() {
        var ship = typeof OwnShip !== "undefined" ? OwnShip : null
        var position = ship ? ship.position() : null
        if (!position || !position.isValid || Math.abs(position.latitude) > 90 || Math.abs(position.longitude) > 180)
            return
        for (var edit of [[latEdit, lonEdit], [lat1Edit, lon1Edit]]) {
            edit[0].valueText = edit[0].textOf(position.latitude, edit[0].curFormatIndex)
            edit[1].valueText = edit[1].textOf(position.longitude, edit[1].curFormatIndex)
        }
    }
    Component.onCompleted: startAtOwnShip()
    function calculateDirect() {
        var distance = number(distanceBox.displayValue)
        var direction = number(directionBox.displayValue)
        if (!model || isNaN(distance) || isNaN(direction))
            return
        var result = model.calcDirectGeoTask(latEdit.toDouble(), lonEdit.toDouble(), direction,
                                             units.checkDistanceWrite(distance), rhumbLine)
        if (result.length !== 2)
            return
        resultLatEdit.valueText = result[0]
        resultLonEdit.valueText = result[1]
    }
    function calculateInverse() {
        if (!model)
            return
        var result = model.calcReverseGeoTask(lat1Edit.toDouble(), lon1Edit.toDouble(), lat2Edit.toDouble(),
                                              lon2Edit.toDouble(), rhumbLine)
        if (result.length !== 3)
            return
        distanceResult.text = Number(units.checkDistanceRead(result[0])).toFixed(1)
        direction1Result.text = Number(result[1]).toFixed(1)
        direction2Result.text = Number(result[2]).toFixed(1)
    }
    // Shown distances into the unit just chosen.
    function convertDistances(toNauticalMiles) {
        var convert = toNauticalMiles ? Methods.convertKmToNM : Methods.convertNMToKm
        var input = number(distanceBox.displayValue)
        if (!isNaN(input))
            distanceBox.displayValue = Number(convert(input)).toFixed(1)
        distanceResult.text = Number(convert(number(distanceResult.text) || 0)).toFixed(1)
    }

    HelpMethods { id: units }
    Connections {
        target: Settings.ECS
        function onSettingChanged(setting, value) {
            if (setting !== EcsSettings.UNITS_DISTANCE || (value == 0) === geoPage.distanceInNM)
                return
            geoPage.distanceInNM = value == 0
            geoPage.convertDistances(geoPage.distanceInNM)
        }
    }
    ButtonGroup { buttons: [directButton, inverseButton] }
    ButtonGroup { buttons: [rhumbButton, greatCircleButton] }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        ScrollBar.vertical: ScrollBar { policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        anchors.fill: parent
        anchors.margins: 10 * sf
        contentHeight: blocks.height
        clip: true

        Column {
            id: blocks
            width: parent.width
            spacing: 12 * sf

            LabelSelka { text: qsTr("Settings"); font.bold: true }
            Grid {
                columns: 5
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Task type:") }
                Row {
                    spacing: 5 * sf
                    RadioButtonSelka { id: directButton; objectName: "radioDirect"; checked: true }
                    LabelSelka { text: qsTr("Direct") }
                }
                Row {
                    spacing: 5 * sf
                    RadioButtonSelka { id: inverseButton; objectName: "radioInverse"; checked: false }
                    LabelSelka { text: qsTr("Inverse") }
                }
                Item { width: 1; height: 1 }
                Item { width: 1; height: 1 }

                LabelSelka { text: qsTr("Line type:") }
                Row {
                    spacing: 5 * sf
                    RadioButtonSelka { id: rhumbButton; objectName: "radioRhumbLine"; checked: true }
                    LabelSelka { text: qsTr("Rhumb Line") }
                }
                Row {
                    spacing: 5 * sf
                    RadioButtonSelka { id: greatCircleButton; objectName: "radioGreatCircle"; checked: false }
                    LabelSelka { text: qsTr("Great circle") }
                }
            }

            LabelSelka { text: qsTr("Input data"); font.bold: true }
            Grid {
                objectName: "directInput"
                visible: geoPage.direct
                columns: 2
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("LAT:") }
                LatitudeEdit { id: latEdit; objectName: "editLatitude"; width: 140 * sf }
                LabelSelka { text: qsTr("LON:") }
                LongitudeEdit { id: lonEdit; objectName: "editLongitude"; width: 140 * sf }
                LabelSelka { text: qsTr("Direction:") }
                Row {
                    spacing: 5 * sf
                    SpinBoxLoopSelka {
                        id: directionBox
                        objectName: "spinBoxDirection"
                        width: 100 * sf
                        from: 0
                        to: 359.9
                        step: 0.1
                        decimals: 1
                        displayValue: "0.0"
                    }
                    LabelSelka { text: "°" }
                }
                LabelSelka { text: qsTr("Distance:") }
                Row {
                    spacing: 5 * sf
                    SpinBoxSelka {
                        id: distanceBox
                        objectName: "spinBoxDistance"
                        width: 100 * sf
                        from: 0
                        to: 9999
                        step: 0.1
                        decimals: 1
                        displayValue: "0.0"
                    }
                    LabelSelka { text: units.unitDistanceLabel() }
                }
            }
            Grid {
                objectName: "inverseInput"
                visible: !geoPage.direct
                columns: 2
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("LAT 1:") }
                LatitudeEdit { id: lat1Edit; objectName: "editLatitude1"; width: 140 * sf }
                LabelSelka { text: qsTr("LON 1:") }
                LongitudeEdit { id: lon1Edit; objectName: "editLongitude1"; width: 140 * sf }
                LabelSelka { text: qsTr("LAT 2:") }
                LatitudeEdit { id: lat2Edit; objectName: "editLatitude2"; width: 140 * sf }
                LabelSelka { text: qsTr("LON 2:") }
                LongitudeEdit { id: lon2Edit; objectName: "editLongitude2"; width: 140 * sf }
            }

            LabelSelka { text: qsTr("Result"); font.bold: true }
            Grid {
                objectName: "directResult"
                visible: geoPage.direct
                columns: 2
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("LAT:") }
                LatitudeEdit { id: resultLatEdit; objectName: "resultLatitude"; width: 140 * sf; readOnly: true }
                LabelSelka { text: qsTr("LON:") }
                LongitudeEdit { id: resultLonEdit; objectName: "resultLongitude"; width: 140 * sf; readOnly: true }
                ButtonSelka {
                    objectName: "buttonCalculateDirect"
                    text: qsTr("Calculate")
                    onClicked: geoPage.calculateDirect()
                }
            }
            Grid {
                objectName: "inverseResult"
                visible: !geoPage.direct
                columns: 3
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Direction 1:") }
                LabelSelka { id: direction1Result; objectName: "resultDirection1"; text: "0.0" }
                LabelSelka { text: "°" }
                LabelSelka { text: qsTr("Direction 2:") }
                LabelSelka { id: direction2Result; objectName: "resultDirection2"; text: "0.0" }
                LabelSelka { text: "°" }
                LabelSelka { text: qsTr("Distance: ") }
                LabelSelka { id: distanceResult; objectName: "resultDistance"; text: "0.0" }
                LabelSelka { text: units.unitDistanceLabel() }
                ButtonSelka {
                    objectName: "buttonCalculateInverse"
                    text: qsTr("Calculate")
                    onClicked: geoPage.calculateInverse()
                }
            }
        }
    }
}
