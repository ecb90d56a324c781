import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/Methods.js" as Methods

// The search-and-rescue panel: the pattern and its parameters, the commence search point (or for
// a parallel-track search the area drawn on the chart), and "Generate route", which stores the
// pattern as a new route. Speed, width and radius are kept in knots and nautical miles and shown
// in the chosen units.
Item {
    id: panel
    objectName: "sarPanel"
    readonly property var sar: typeof SARModel !== "undefined" ? SARModel : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property int parallelTrack: 2
    readonly property bool isParallel: patternBox.currentIndex === parallelTrack
    readonly property bool dialogOpen: createdDialog.visible || failedDialog.visible || areaDialog.visible
    property bool unitNm: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) === 0 : true
    property bool unitKn: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_VESSEL_SPEED)) === 1 : true
    property real speedKn: 0.1
    property real widthNm: 0.1
    property real radiusNm: 0.1
    property string routeName: ""

    function shownDistance(miles) { return unitNm ? miles : Methods.convertNMToKm(miles) }
    function storedDistance(shown) { return unitNm ? shown : Methods.convertKmToNM(shown) }
    function shownSpeed(knots) { return unitKn ? knots : Methods.convertKnToKmH(knots) }
    function storedSpeed(shown) { return unitKn ? shown : Methods.convertKmHToKn(shown) }
    // The text too: while the panel is built the boxes may not be ready to show a value yet.
    function fill(box, value) {
        box.value = value
        box.displayValue = box.formatted(value)
    }
    function refillSpinBoxes() {
        fill(radiusBox, shownDistance(radiusNm))
        fill(widthBox, shownDistance(widthNm))
        fill(speedBox, shownSpeed(speedKn))
        if (bearingBox.value === bearingBox.noValue)
            fill(bearingBox, 0)
    }
    function refillCommencePoint() {
        if (!sar)
            return
        latEdit.latitude = latEdit.textOf(sar.commenceLatitude, 0)
        lonEdit.longitude = lonEdit.textOf(sar.commenceLongitude, 0)
    }
    // A typed point is the operator's choice: it is kept and named as entered.
    function takeEntry() {
        if (sar)
            sar.setCommenceFromEntry(latEdit.toDouble(), lonEdit.toDouble())
    }
    function generate() {
        if (!sar)
            return
        var result = sar.btnGenerateRouteClicked([radiusNm, widthNm, bearingBox.value, speedKn, sideBox.currentIndex,
                                                  latEdit.toDouble(), lonEdit.toDouble(), patternBox.currentIndex])
        if (!result || result.length !== 2)
            return
        if (result[0] === 0) {
            routeName = result[1]
            createdDialog.open()
        } else if (result[0] === 1) {
            // The only refusal of this kind: a parallel track without its area.
            failedDialog.title = qsTr("Failed to generate route.\nChoose the search area on the chart first")
            failedDialog.open()
        } else if (result[0] === 5) {
            failedDialog.title = qsTr("Failed to generate route.\nInternal error")
            failedDialog.open()
        }
    }

    Component.onCompleted: {
        refillSpinBoxes()
        // No pattern in the making: own ship's position is the likely point, not 0°N 0°E.
        if (sar) {
            sar.setPatternType(patternBox.currentIndex)
            sar.offerOwnshipAsCommencePoint()
        }
        refillCommencePoint()
    }
    onUnitNmChanged: refillSpinBoxes()
    onUnitKnChanged: refillSpinBoxes()

    Connections {
        target: panel.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.UNITS_DISTANCE)
                panel.unitNm = Number(value) === 0
            else if (key === EcsSettings.UNITS_VESSEL_SPEED)
                panel.unitKn = Number(value) === 1
        }
    }
    Connections {
        target: panel.sar
        ignoreUnknownSignals: true
        function onCommencePointChanged() { panel.refillCommencePoint() }
    }
    // Opened before own ship's first fix (the page stored as open at start), the point is taken
    // from the first one rather than left at 0°N 0°E.
    Connections {
        target: typeof OwnShip !== "undefined" ? OwnShip : null
        enabled: panel.sar !== null && panel.sar.commenceSource === ""
        ignoreUnknownSignals: true
        function onPositionChanged() { panel.sar.offerOwnshipAsCommencePoint() }
    }

    Flow {
        id: groups
        anchors { fill: parent; margins: 10 * sf }
        spacing: 20 * sf
        enabled: !panel.dialogOpen

        Column {
            spacing: 6 * sf
            LabelSelka { text: qsTr("Pattern:"); font.bold: true }
            ComboBoxSelka {
                id: patternBox
                objectName: "patternBox"
                autoWidth: false
                width: 180 * sf
                model: [qsTr("Square"), qsTr("Sector"), qsTr("Parallel track")]
                onCurrentIndexChanged: if (panel.sar) panel.sar.setPatternType(currentIndex)
            }
            Row {
                spacing: 6 * sf
                visible: !panel.isParallel
                LabelSelka { width: 110 * sf; text: qsTr("Search radius:"); anchors.verticalCenter: parent.verticalCenter }
                SpinBoxSelka {
                    id: radiusBox
                    objectName: "radiusBox"
                    width: 110 * sf
                    decimals: 1
                    from: 0.1
                    to: panel.unitNm ? 1000.0 : 1852.0
                    step: 0.1
                    onValueChanged: panel.radiusNm = panel.storedDistance(value)
                }
                LabelSelka { text: panel.unitNm ? qsTr("NM") : qsTr("km"); anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 6 * sf
                LabelSelka { width: 110 * sf; text: qsTr("Search width:"); anchors.verticalCenter: parent.verticalCenter }
                SpinBoxSelka {
                    id: widthBox
                    objectName: "widthBox"
                    width: 110 * sf
                    decimals: 1
                    from: 0.1
                    to: panel.unitNm ? 1000.0 : 1852.0
                    step: 0.1
                    onValueChanged: panel.widthNm = panel.storedDistance(value)
                }
                LabelSelka { text: panel.unitNm ? qsTr("NM") : qsTr("km"); anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 10 * sf
                ButtonSelka {
                    objectName: "generateButton"
                    width: 140 * sf
                    text: qsTr("Generate route")
                    onClicked: panel.generate()
                }
                ButtonSelka {
                    objectName: "selectAreaButton"
                    width: 120 * sf
                    visible: panel.isParallel
                    text: qsTr("Select area")
                    onClicked: if (panel.sar) panel.sar.setActiveState(2)
                }
            }
        }

        Column {
            spacing: 6 * sf
            LabelSelka { text: qsTr("Pattern parameters:"); font.bold: true }
            Row {
                spacing: 6 * sf
                visible: !panel.isParallel
                LabelSelka { width: 90 * sf; text: qsTr("Leg bearing:"); anchors.verticalCenter: parent.verticalCenter }
                SpinBoxSelka {
                    id: bearingBox
                    objectName: "bearingBox"
                    width: 110 * sf
                    decimals: 1
                    from: 0
                    to: 360
                    step: 0.1
                }
                LabelSelka { text: "°"; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 6 * sf
                LabelSelka { width: 90 * sf; text: qsTr("Speed:"); anchors.verticalCenter: parent.verticalCenter }
                SpinBoxSelka {
                    id: speedBox
                    objectName: "speedBox"
                    width: 110 * sf
                    decimals: 1
                    from: 0.1
                    to: panel.unitKn ? 1000.0 : 1852.0
                    step: 0.1
                    onValueChanged: panel.speedKn = panel.storedSpeed(value)
                }
                LabelSelka { text: panel.unitKn ? qsTr("kn") : qsTr("km/h"); anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 6 * sf
                LabelSelka { width: 90 * sf; text: qsTr("Side:"); anchors.verticalCenter: parent.verticalCenter }
                ComboBoxSelka {
                    id: sideBox
                    objectName: "sideBox"
                    autoWidth: false
                    width: 110 * sf
                    model: [qsTr("Right"), qsTr("Left")]
                }
            }
            ButtonSelka {
                objectName: "vecoButton"
                width: 150 * sf
                // Fills the speed box with the vessel's economic speed.
                text: qsTr("Economic speed")
                onClicked: {
                    if (!panel.vessel)
                        return
                    var knots = Number(panel.vessel.getSetting(VesselSettings.ECONOMIC_SPEED))
                    speedBox.value = panel.shownSpeed(knots)
                }
            }
        }

        Column {
            spacing: 6 * sf
            visible: !panel.isParallel
            LabelSelka { text: qsTr("Commence search point:"); font.bold: true }
            // Where the point came from and when: a point kept from an earlier opening says so.
            LabelSelka {
                objectName: "commenceSource"
                visible: text !== ""
                text: panel.sar ? panel.sar.commenceSource : ""
            }
            Row {
                spacing: 6 * sf
                LabelSelka { width: 40 * sf; text: qsTr("LAT:"); anchors.verticalCenter: parent.verticalCenter }
                LatitudeEdit {
                    id: latEdit
                    objectName: "commenceLatitude"
                    width: 130 * sf
                    onEditingFinish: panel.takeEntry()
                }
            }
            Row {
                spacing: 6 * sf
                LabelSelka { width: 40 * sf; text: qsTr("LON:"); anchors.verticalCenter: parent.verticalCenter }
                LongitudeEdit {
                    id: lonEdit
                    objectName: "commenceLongitude"
                    width: 130 * sf
                    onEditingFinish: panel.takeEntry()
                }
            }
            Row {
                spacing: 6 * sf
                ButtonSelka {
                    objectName: "fromOwnshipButton"
                    width: 110 * sf
                    text: qsTr("From ownship")
                    onClicked: if (panel.sar) panel.sar.setCommenceFromOwnship()
                }
                ButtonSelka {
                    objectName: "fromPobButton"
                    width: 90 * sf
                    text: qsTr("From POB")
                    enabled: panel.sar ? panel.sar.isMOBActive : false
                    onClicked: panel.sar.setCommenceFromMOB()
                }
                ButtonSelka {
                    objectName: "fromCursorButton"
                    width: 100 * sf
                    text: qsTr("From cursor")
                    checkable: false
                    down: panel.sar ? panel.sar.state === 1 : false
                    onClicked: if (panel.sar) panel.sar.setActiveState(panel.sar.state === 1 ? 0 : 1)
                }
            }
        }
    }

    SimpleDialog {
        id: createdDialog
        objectName: "routeCreatedDialog"
        title: qsTr("Route") + " " + panel.routeName + " " + qsTr("created successfully")
        applyText: qsTr("Open routes")
        onApply: {
            close()
            if (panel.window && panel.window.basement)
                panel.window.basement.showBasementWidget("Routes")
        }
        onCancel: close()
    }
    InfoDialog {
        id: failedDialog
        objectName: "routeFailedDialog"
        applyText: qsTr("Ok")
        onApply: close()
    }
    DialogBlank {
        id: areaDialog
        objectName: "areaDialog"
        width: 250 * sf
        height: 80 * sf
        visible: panel.sar ? panel.sar.state === 2 : false
        DialogTitle {
            anchors { top: parent.top; topMargin: 6 * sf; horizontalCenter: parent.horizontalCenter }
            text: qsTr("Select area from chart")
        }
        Row {
            anchors { bottom: parent.bottom; bottomMargin: 8 * sf; horizontalCenter: parent.horizontalCenter }
            spacing: 6 * sf
            ButtonDialogSelka {
                objectName: "areaClearButton"
                width: 72 * sf; height: 28 * sf
                text: qsTr("Clear")
                onClicked: if (panel.sar) panel.sar.clearSearchArea()
            }
            ButtonDialogSelka {
                objectName: "areaApplyButton"
                width: 72 * sf; height: 28 * sf
                text: qsTr("Apply")
                onClicked: if (panel.sar) panel.sar.saveEditSearchArea()
            }
            ButtonDialogSelka {
                objectName: "areaCancelButton"
                width: 72 * sf; height: 28 * sf
                text: qsTr("Cancel")
                onClicked: if (panel.sar) panel.sar.cancelEditSearchArea()
            }
        }
    }
}
