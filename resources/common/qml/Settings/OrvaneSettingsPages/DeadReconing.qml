import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import ApplicationType 1.0
import "qrc:/common/qml/Components"
import "../Other"

// The "DR/manual input" page: the manual position, course and speed through water that dead
// reckoning starts from, the drift, and the corrections of the sensor data. Every value goes to
// "DeadReconingModel"; speeds are shown in the operator's unit and handed over in knots. On a
// backup workstation the page is covered: the master workstation holds these settings.
Item {
    id: drPage
    anchors.fill: parent

    readonly property var model: typeof DeadReconingModel !== "undefined" ? DeadReconingModel : null
    readonly property bool isMaster: typeof MasterSlaveHandler === "undefined" || MasterSlaveHandler === null
                                     || MasterSlaveHandler.isMaster
    // While the page fills its fields nothing is sent back.
    property bool filling: false

    function fill() {
        if (!model)
            return
        filling = true
        var manual = model.getManualParameters()
        if (manual.length === 11) {
            positionSwitch.active = manual[0]
            showPosition(manual[1], manual[2])
            courseSwitch.active = manual[3]
            courseBox.displayValue = Number(manual[4]).toFixed(1)
            speedSwitch.active = manual[5]
            speedBox.displayValue = units.checkVesselSpeedRead(manual[6]).toFixed(1)
            driftSwitch.active = manual[7]
            driftSpeedBox.displayValue = units.checkVesselSpeedRead(manual[8]).toFixed(1)
            driftDirectionBox.displayValue = Number(manual[9]).toFixed(1)
            driftTimerBox.displayValue = Number(manual[10]).toFixed(1)
        }
        var corrections = model.getCorrections()
        if (corrections.length === 4) {
            latCorrectionBox.displayValue = (Number(corrections[0]) * 60).toFixed(2)
            lonCorrectionBox.displayValue = (Number(corrections[1]) * 60).toFixed(2)
            courseCorrectionBox.displayValue = Number(corrections[2]).toFixed(1)
            speedCorrectionBox.displayValue = units.checkVesselSpeedRead(corrections[3]).toFixed(1)
        }
        filling = false
    }
    function showPosition(lat, lon) {
        latitudeEdit.valueText = latitudeEdit.textOf(lat, latitudeEdit.curFormatIndex)
        longitudeEdit.valueText = longitudeEdit.textOf(lon, longitudeEdit.curFormatIndex)
    }
    function number(box) {
        return parseFloat(box.displayValue) || 0
    }
    function sendDrift() {
        if (model && !filling)
            model.setDriftData(units.checkVesselSpeedWrite(number(driftSpeedBox)), number(driftDirectionBox),
                               number(driftTimerBox), driftSwitch.active)
    }
    function sendPositionCorrection() {
        if (model && !filling)
            model.setPositionCorrection(number(latCorrectionBox) / 60, number(lonCorrectionBox) / 60)
    }

    Component.onCompleted: fill()

    HelpMethods { id: units }

    Connections {
        target: drPage.model
        ignoreUnknownSignals: true
        function onPositionReceived(lat, lon) {
            if (!positionSwitch.active)
                drPage.showPosition(lat, lon)
        }
        function onCourseReceived(course) {
            if (!courseSwitch.active)
                courseBox.displayValue = Number(course).toFixed(1)
        }
        function onSpeedRecetived(speed) {
            if (!speedSwitch.active)
                speedBox.displayValue = units.checkVesselSpeedRead(speed).toFixed(1)
        }
        function onDriftDisabled() {
            driftSwitch.active = false
        }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        anchors.margins: 10 * sf
        contentHeight: blocks.height
        clip: true
        enabled: drPage.isMaster

        Column {
            id: blocks
            width: parent.width
            spacing: 12 * sf

            LabelSelka { text: qsTr("Dead reckoning:"); font.bold: true }
            Grid {
                columns: 4
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("LAT") }
                LatitudeEdit { id: latitudeEdit; objectName: "editLatitude"; width: 140 * sf; enabled: positionSwitch.active }
                SwitchSelka {
                    id: positionSwitch
                    objectName: "switchPosition"
                    onClicked: {
                        active = !active
                        if (drPage.model)
                            drPage.model.setManualPosition(latitudeEdit.toDouble(), longitudeEdit.toDouble(), active)
                    }
                }
                LabelSelka { text: qsTr("Manual Input") }

                LabelSelka { text: qsTr("LON") }
                LongitudeEdit { id: longitudeEdit; objectName: "editLongitude"; width: 140 * sf; enabled: positionSwitch.active }
                ButtonSelka {
                    objectName: "buttonApplyPosition"
                    text: qsTr("Apply")
                    enabled: positionSwitch.active
                    onClicked: if (drPage.model)
                                   drPage.model.setManualPosition(latitudeEdit.toDouble(), longitudeEdit.toDouble(),
                                                                  positionSwitch.active)
                }
                Item { width: 1; height: 1 }

                LabelSelka { text: qsTr("Course") }
                Row {
                    spacing: 5 * sf
                    SpinBoxLoopSelka {
                        id: courseBox
                        objectName: "spinBoxCourse"
                        width: 100 * sf
                        from: 0
                        to: 359.9
                        decimals: 1
                        enabled: courseSwitch.active
                        onValueChanged: if (drPage.model && !drPage.filling) drPage.model.setManualHeading(value, courseSwitch.active)
                    }
                    LabelSelka { text: "°" }
                }
                SwitchSelka {
                    id: courseSwitch
                    objectName: "switchCourse"
                    onClicked: {
                        active = !active
                        if (drPage.model)
                            drPage.model.setManualHeading(drPage.number(courseBox), active)
                    }
                }
                LabelSelka { text: qsTr("Manual Input") }

                LabelSelka { text: qsTr("STW") }
                Row {
                    spacing: 5 * sf
                    SpinBoxSelka {
                        id: speedBox
                        objectName: "spinBoxSTW"
                        width: 100 * sf
                        from: 0
                        to: 999
                        decimals: 1
                        enabled: speedSwitch.active
                        onValueChanged: if (drPage.model && !drPage.filling)
                                            drPage.model.setManualSTW(units.checkVesselSpeedWrite(value), speedSwitch.active)
                    }
                    LabelSelka { text: units.unitVesselSpeedLabel() }
                }
                SwitchSelka {
                    id: speedSwitch
                    objectName: "switchSTW"
                    onClicked: {
                        active = !active
                        if (drPage.model)
                            drPage.model.setManualSTW(units.checkVesselSpeedWrite(drPage.number(speedBox)), active)
                    }
                }
                LabelSelka { text: qsTr("Manual Input") }
            }
            ButtonSelka {
                objectName: "buttonManualObservation"
                text: qsTr("Manual observation")
                visible: Gui.getApplicationType() !== ApplicationType.Selka_Tour
                onClicked: Gui.openWidget("ObservationWidget")
            }

            LabelSelka { text: qsTr("Drift accounting:"); font.bold: true }
            Grid {
                columns: 3
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Drift speed") }
                SpinBoxSelka {
                    id: driftSpeedBox
                    objectName: "spinBoxDriftSpeed"
                    width: 100 * sf
                    from: 0
                    to: units.checkVesselSpeedRead(9)
                    decimals: 1
                    enabled: driftSwitch.active
                    onValueChanged: drPage.sendDrift()
                }
                // In the operator's speed unit, as the speed and its correction on this page.
                LabelSelka { text: units.unitVesselSpeedLabel() }

                LabelSelka { text: qsTr("Drift direction") }
                SpinBoxLoopSelka {
                    id: driftDirectionBox
                    objectName: "spinBoxDriftDirection"
                    width: 100 * sf
                    from: 0
                    to: 359.9
                    decimals: 1
                    enabled: driftSwitch.active
                    onValueChanged: drPage.sendDrift()
                }
                LabelSelka { text: "°" }

                LabelSelka { text: qsTr("Drift timer") }
                SpinBoxSelka {
                    id: driftTimerBox
                    objectName: "spinBoxDriftTimer"
                    width: 100 * sf
                    from: 0
                    to: 3
                    step: 0.5
                    decimals: 1
                    enabled: driftSwitch.active
                    onValueChanged: drPage.sendDrift()
                }
                LabelSelka { text: qsTr("h") }

                LabelSelka { text: qsTr("Manual Input") }
                SwitchSelka {
                    id: driftSwitch
                    objectName: "switchDrift"
                    onClicked: {
                        active = !active
                        drPage.sendDrift()
                    }
                }
                Item { width: 1; height: 1 }
            }

            LabelSelka { text: qsTr("Correction:"); font.bold: true }
            Grid {
                columns: 3
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("LAT") }
                SpinBoxSelka {
                    id: latCorrectionBox
                    objectName: "spinBoxLatCorrection"
                    width: 100 * sf
                    from: -85 * 60
                    to: 85 * 60
                    decimals: 2
                    onValueChanged: drPage.sendPositionCorrection()
                }
                // Position corrections are small: in minutes of arc.
                LabelSelka { text: "'" }

                LabelSelka { text: qsTr("LON") }
                SpinBoxSelka {
                    id: lonCorrectionBox
                    objectName: "spinBoxLonCorrection"
                    width: 100 * sf
                    from: -180 * 60
                    to: 180 * 60
                    decimals: 2
                    onValueChanged: drPage.sendPositionCorrection()
                }
                LabelSelka { text: "'" }

                LabelSelka { text: qsTr("Course") }
                SpinBoxSelka {
                    id: courseCorrectionBox
                    objectName: "spinBoxCourseCorrection"
                    width: 100 * sf
                    from: -180
                    to: 180
                    decimals: 1
                    onValueChanged: if (drPage.model && !drPage.filling) drPage.model.setHDGCorrection(value)
                }
                LabelSelka { text: "°" }

                LabelSelka { text: qsTr("Speed") }
                SpinBoxSelka {
                    id: speedCorrectionBox
                    objectName: "spinBoxSpeedCorrection"
                    width: 100 * sf
                    from: -999
                    to: 999
                    decimals: 1
                    onValueChanged: if (drPage.model && !drPage.filling)
                                        drPage.model.setSpeedCorrection(units.checkVesselSpeedWrite(value))
                }
                LabelSelka { text: units.unitVesselSpeedLabel() }
            }
        }
    }

    // A backup workstation takes its dead-reckoning settings from the master.
    Rectangle {
        objectName: "masterCover"
        anchors.fill: parent
        visible: !drPage.isMaster
        color: styles.controls.colorDialogBackground
        opacity: 0.9
        MouseArea { anchors.fill: parent }
        LabelSelka {
            anchors.centerIn: parent
            text: qsTr("Use Master ECDIS for DR settings")
        }
    }
}
