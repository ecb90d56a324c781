import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The manual position fix: lines of position on charted objects, each with its device, time,
// bearing and/or distance; the fix computed from them, its correction to the logged position,
// and its acceptance as the dead-reckoning origin (on the master workstation only).
Rectangle {
    id: widget
    objectName: "observationWidgetView"
    color: styles.bottomWidget.colorBackground

    readonly property var model: typeof ObservationModel !== "undefined" ? ObservationModel : null
    property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    readonly property bool isMaster: typeof MasterSlaveHandler !== "undefined" && MasterSlaveHandler !== null
                                     && MasterSlaveHandler.isMaster === true
    readonly property bool calculated: model ? model.isCalculated : false
    readonly property int calculationType: model ? model.calculationType : -1
    readonly property bool dialogOpen: modeDialog.visible || acceptDialog.visible || resetDialog.visible
    readonly property string distanceUnit: units ? units.unitDistanceLabel() : qsTr("NM")
    property var avalDevices: []
    // Entry 0 is no device: it says what to do, since bearing and distance wait for one.
    readonly property var deviceEntries: avalDevices.map(function(name, i) {
        return i === 0 && name === "" ? qsTr("Choose the device") : name })
    // The device column shows its longest entry whole (the box's arrow and margins beside it).
    readonly property real sensorColumnWidth: {
        var widest = 0
        for (var i = 0; i < deviceEntries.length; ++i)
            widest = Math.max(widest, deviceMetrics.advanceWidth(deviceEntries[i]))
        return Math.max(120 * sf, Math.ceil(widest) + 40 * sf)
    }
    property var objectsUnderCursor: []
    property int editableRow: -1
    property string latText: qsTr("N/D")
    property string lonText: qsTr("N/D")
    property string brgText: qsTr("N/D")
    property string distText: qsTr("N/D")

    // Texts of the calculation results; an unknown code shows nothing.
    readonly property var resultTexts: ({
        "1": qsTr("Not enough LOPs for calculation"),
        "2": qsTr("No vessel speed or/and course"),
        "3": qsTr("Could not find intersection points"),
        "4": qsTr("An internal error has occurred"),
        "-3": qsTr("An internal error has occurred"),
        "-2": qsTr("The LOP has no time selected"),
        "-1": qsTr("The LOP has no sensor selected")
    })

    function rowCount() { return table.rowCount }
    function roleValue(row, role) { return model ? model.data(model.index(row, 0), role) : undefined }
    function setRole(row, value, role) { if (model) model.setData(model.index(row, 0), value, role) }
    function readDevices() { avalDevices = model ? model.getAvalDevices() : [] }
    function readObjects() {
        var list = []
        var texts = model ? model.getObjectsUnderCursor() : []
        for (var i = 0; i < texts.length; ++i) {
            var parts = texts[i].split(";")
            if (parts.length === 3)
                list.push({ name: parts[0], lat: parts[1], lon: parts[2], index: i })
        }
        objectsUnderCursor = list
    }
    function canChooseObject() {
        return calculationType === 2 ? rowCount() === 0 : rowCount() < 3
    }
    function canCalculate() {
        if (calculated)
            return false
        return calculationType === 2 ? rowCount() === 1 : rowCount() >= 2
    }
    function showCoordinates() {
        if (!model)
            return
        var coords = model.getCalculatedCoords().split(";")
        if (coords.length === 2) {
            latText = coords[0]
            lonText = coords[1]
        }
    }
    function showCorrection() {
        var correction = model.getCorrection()
        if (correction.length !== 2) {
            brgText = qsTr("N/D")
            distText = qsTr("N/D")
            return
        }
        brgText = units ? units.toCourseFormat(correction[0]) : Number(correction[0]).toFixed(1)
        var distance = units ? units.checkDistanceRead(correction[1]) : correction[1]
        distText = Number(distance).toFixed(1) + " " + distanceUnit
    }
    function calculate() {
        if (!model)
            return
        var code = model.calculate()
        if (code === 0) {
            showCoordinates()
            showCorrection()
            infoStrip.show(qsTr("The observation was completed successfully"))
            if (isMaster)
                acceptDialog.openWith(model.getCalculatedCoords())
            else
                model.saveToLogbook(false)
        } else if (resultTexts[String(code)] !== undefined) {
            infoStrip.show(resultTexts[String(code)])
        }
    }
    function clearResults() {
        latText = qsTr("N/D")
        lonText = qsTr("N/D")
        brgText = qsTr("N/D")
        distText = qsTr("N/D")
    }
    function restart() {
        model.reset()
        modeDialog.open()
    }
    // The observed bearing shown for a stored one (from the object to the ship), and back.
    function observedBearing(stored) { return isNaN(stored) ? 0 : (stored + 180) % 360 }
    function storedBearing(observed) { var b = observed - 180; return b < 0 ? b + 360 : b }
    // The UTC instant of a local date and time of day.
    function localSeconds(day, hours, minutes, seconds) {
        return Math.floor(new Date(day.getFullYear(), day.getMonth(), day.getDate(), hours, minutes, seconds).getTime() / 1000)
    }
    function openTimeEditor(row) {
        editableRow = row
        sdkView.openComponentAsModal(timeEditor)
    }
    function applyTime(day, hours, minutes, seconds) {
        if (editableRow >= 0 && editableRow < rowCount())
            setRole(editableRow, localSeconds(day, hours, minutes, seconds), 263)
        editableRow = -1
        sdkView.closeComponentAsModal()
    }

    Component.onCompleted: {
        if (model)
            model.setPageShown(visible)
        readDevices()
        if (calculated)
            showCoordinates()
        if (calculationType === -1)
            modeDialog.open()
    }
    onVisibleChanged: {
        if (model)
            model.setPageShown(visible)
        if (visible && calculated)
            showCoordinates()
    }
    Component.onDestruction: if (model) model.setPageShown(false)

    // Over a value box greyed while its line has no device: a touch says why.
    component DeviceFirstHint: MouseArea {
        property Item box
        objectName: box ? box.objectName + "Hint" : ""
        anchors.fill: parent
        enabled: box !== null && !box.enabled
        onClicked: infoStrip.show(qsTr("Choose the device of the line first"))
    }

    FontMetrics {
        id: deviceMetrics
        font.family: fontSemiBold.name
        font.bold: true
        font.pixelSize: 12 * sf
    }

    Connections {
        target: widget.model
        ignoreUnknownSignals: true
        function onDevicesListChanged() { widget.readDevices() }
        function onObjectsUnderCursorChanged() { widget.readObjects() }
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            anchors.centerIn: parent
            text: qsTr("Manual observations")
            font.family: fontSemiBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }

    // The bottom panel opens high enough for the mode dialog under the title bar, and for the
    // table's title row and three lines of position above the calculations.
    readonly property real openingHeight: titleBar.height + Math.max(200 * sf, 32 * sf + 3 * 24 * sf + 4 * sf
                                          + calculationsPanel.height) + 8 * sf + infoStrip.height + bottomBar.height

    Item {
        id: workArea
        objectName: "observationWorkArea"
        // Above the information line, which takes its height from the work area while shown.
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: infoStrip.top; margins: 4 * sf }
        enabled: !modeDialog.visible && !widget.calculated

        VLMTableView {
            id: table
            objectName: "ObservationsTable"
            anchors { top: parent.top; left: parent.left; right: parent.right; bottom: objectsPanel.top; bottomMargin: 4 * sf }
            model: widget.model
            selectionMode: Controls1.SelectionMode.NoSelection
            rowDelegate: Rectangle {
                height: 24 * sf
                color: styleData.alternate ? styles.tableWidget.colorRowBackgroundSecond
                                           : styles.tableWidget.colorRowBackgroundFirst
            }

            Controls1.TableViewColumn {
                title: "\u2116"
                width: 40 * sf
                delegate: LabelSelka { text: styleData.row + 1; color: styles.tableWidget.colorText }
            }
            Controls1.TableViewColumn {
                role: "NameRole"
                title: qsTr("NAME")
                width: 120 * sf
                delegate: TableTextEditSelka {
                    objectName: "lopName" + styleData.row
                    text: styleData.value !== undefined ? styleData.value : ""
                    onEditingFinished: widget.setRole(styleData.row, text, 257)
                }
            }
            Controls1.TableViewColumn {
                role: "LatRole"
                title: "LAT"
                width: 120 * sf
                delegate: TableTextEditSelka {
                    objectName: "lopLat" + styleData.row
                    text: styleData.value !== undefined ? styleData.value : ""
                    onEditingFinished: widget.setRole(styleData.row, text, 258)
                }
            }
            Controls1.TableViewColumn {
                role: "LonRole"
                title: "LON"
                width: 120 * sf
                delegate: TableTextEditSelka {
                    objectName: "lopLon" + styleData.row
                    text: styleData.value !== undefined ? styleData.value : ""
                    onEditingFinished: widget.setRole(styleData.row, text, 259)
                }
            }
            Controls1.TableViewColumn {
                role: "SensorRole"
                title: qsTr("SENSOR")
                width: widget.sensorColumnWidth
                delegate: ComboBoxSelka {
                    objectName: "lopSensor" + styleData.row
                    autoWidth: false
                    model: widget.deviceEntries
                    currentIndex: styleData.value !== undefined ? styleData.value : 0
                    onActivated: widget.setRole(styleData.row, index, 260)
                }
            }
            Controls1.TableViewColumn {
                role: "TimeRole"
                title: qsTr("TIME")
                width: 120 * sf
                delegate: LabelSelka {
                    objectName: "lopTime" + styleData.row
                    color: styles.tableWidget.colorText
                    text: !styleData.value ? qsTr("Enter the time")
                                           : Qt.formatDateTime(new Date(styleData.value * 1000),
                                                               "hh:mm:ss " + CommonModel.getDateFormat())
                    MouseArea { anchors.fill: parent; onClicked: widget.openTimeEditor(styleData.row) }
                }
            }
            Controls1.TableViewColumn {
                role: "BearingRole"
                title: qsTr("BEARING (°)")
                width: 100 * sf
                visible: widget.calculationType === 0 || widget.calculationType === 2
                delegate: Item {
                    SpinBoxLoopSelka {
                        id: bearingBox
                        objectName: "lopBearing" + styleData.row
                        anchors.fill: parent
                        from: 0
                        to: 359.9
                        step: 1
                        controlStep: 0.1
                        decimals: 1
                        enabled: widget.roleValue(styleData.row, 260) !== 0
                        // Showing the stored value writes nothing; the officer's entries do.
                        property var stored: styleData.value
                        property bool showing: false
                        function show() {
                            showing = true
                            commitText(widget.observedBearing(stored))
                            showing = false
                        }
                        onStoredChanged: show()
                        Component.onCompleted: show()
                        onValueChanged: if (!showing) widget.setRole(styleData.row, widget.storedBearing(value), 261)
                    }
                    DeviceFirstHint { box: bearingBox }
                }
            }
            Controls1.TableViewColumn {
                role: "DistRole"
                title: qsTr("DIST") + " (" + widget.distanceUnit + ")"
                width: 100 * sf
                visible: widget.calculationType === 1 || widget.calculationType === 2
                delegate: Item {
                    SpinBoxSelka {
                        id: distanceBox
                        objectName: "lopDistance" + styleData.row
                        anchors.fill: parent
                        from: 0
                        to: 360
                        step: 1
                        controlStep: 0.1
                        decimals: 2
                        enabled: widget.roleValue(styleData.row, 260) !== 0
                        property bool inNauticalMiles: widget.units ? widget.units.unitDistance : true
                        property var stored: styleData.value
                        property bool showing: false
                        // In the distance unit; showing the stored value writes nothing.
                        function show() {
                            var miles = stored === undefined || isNaN(stored) ? 0 : stored
                            showing = true
                            commitText(widget.units ? widget.units.checkDistanceRead(miles) : miles)
                            showing = false
                        }
                        onStoredChanged: show()
                        onInNauticalMilesChanged: show()
                        Component.onCompleted: show()
                        onValueChanged: if (!showing) widget.setRole(styleData.row, widget.units
                                                                      ? widget.units.checkDistanceWrite(value) : value, 262)
                    }
                    DeviceFirstHint { box: distanceBox }
                }
            }
            Controls1.TableViewColumn {
                width: 40 * sf
                delegate: TableButtonSelka {
                    objectName: "lopRemove" + styleData.row
                    source: "qrc:/common/icons/Trash.svg"
                    onClicked: widget.model.removeLop(styleData.row)
                }
            }
            Controls1.TableViewColumn {
                width: 40 * sf
                delegate: TableButtonSelka {
                    objectName: "lopCentre" + styleData.row
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: widget.model.centerMapOnLop(styleData.row)
                }
            }
        }

        // Texts on the panel's own background take its text colour: the title colour is meant
        // for the dark bars and fades into the panel in the day palette.
        Item {
            id: objectsPanel
            objectName: "objectsPanel"
            anchors { left: parent.left; right: calculationsPanel.left; rightMargin: 8 * sf; bottom: parent.bottom }
            height: calculationsPanel.height
            Text {
                id: objectsHeader
                objectName: "objectsHeader"
                text: qsTr("Objects under cursor")
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
                color: styles.bottomWidget.colorText
            }
            Rectangle {
                id: objectsRule
                anchors { top: objectsHeader.bottom; left: parent.left; right: parent.right }
                height: 2
                color: styles.bottomWidget.colorText
            }
            ListView {
                id: objectsList
                objectName: "objectsUnderCursorList"
                anchors { top: objectsRule.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                clip: true
                model: widget.objectsUnderCursor
                delegate: Item {
                    width: objectsList.width
                    height: 28 * sf
                    Text {
                        anchors { left: parent.left; right: objectPosition.left; rightMargin: 10 * sf
                                  verticalCenter: parent.verticalCenter }
                        text: OutsideText.shown(modelData.name)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: fontSemiBold.name
                        font.pixelSize: 14 * sf
                        color: styles.bottomWidget.colorText
                    }
                    Text {
                        id: objectPosition
                        objectName: "objectPosition" + index
                        anchors { right: chooseButton.left; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
                        text: modelData.lat + "  " + modelData.lon
                        textFormat: Text.PlainText
                        font.family: fontSemiBold.name
                        font.pixelSize: 12 * sf
                        color: styles.bottomWidget.colorText
                    }
                    ZorazButtonSelka {
                        id: chooseButton
                        objectName: "chooseObject" + index
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        width: 26 * sf
                        height: 26 * sf
                        buttonIconSource: "qrc:/common/images/Lop/" + styles.paletteString + "/Lop.png"
                        enabled: widget.canChooseObject()
                        onClicked: widget.model.chooseObjectUnderCursor(modelData.index)
                    }
                }
            }
        }

        // Two rows of two values: the block fits the panel's least height with the information
        // line shown.
        Item {
            id: calculationsPanel
            objectName: "calculationsPanel"
            anchors { right: parent.right; bottom: parent.bottom }
            width: Math.max(calculationsHeader.implicitWidth, results.implicitWidth)
            height: calculationsHeader.height + 4 * sf + results.height
            Text {
                id: calculationsHeader
                objectName: "calculationsHeader"
                text: qsTr("Calculations")
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
                color: styles.bottomWidget.colorText
            }
            Grid {
                id: results
                anchors { top: calculationsHeader.bottom; topMargin: 4 * sf; left: parent.left }
                columns: 4
                columnSpacing: 10 * sf
                rowSpacing: 2 * sf
                LabelSelka { text: "LAT" }
                LabelSelka { objectName: "resultLat"; text: widget.latText }
                LabelSelka { text: "BRG" }
                LabelSelka { objectName: "resultBrg"; text: widget.brgText }
                LabelSelka { text: "LON" }
                LabelSelka { objectName: "resultLon"; text: widget.lonText }
                LabelSelka { text: "DIST" }
                LabelSelka { objectName: "resultDist"; text: widget.distText }
            }
        }
    }

    ShowInfoSelka {
        id: infoStrip
        objectName: "observationInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: widget.model
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 25 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !widget.dialogOpen
        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 20 * sf
            BarButtonSelka {
                objectName: "buttonSetRefPoint"
                text: qsTr("Set ref. point")
                enabled: !widget.calculated
                press: widget.model ? widget.model.isObjectSelectingMode : false
                onClicked: widget.model.setIsObjectSelectingMode(true)
            }
            BarButtonSelka {
                objectName: "buttonCalculate"
                text: qsTr("Calculate")
                enabled: widget.canCalculate()
                onClicked: widget.calculate()
            }
        }
        BarButtonSelka {
            objectName: "buttonReset"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Reset")
            onClicked: resetDialog.open()
        }
    }

    ComboBoxDialog {
        id: modeDialog
        objectName: "observationModeDialog"
        // Below the title bar, which stays in sight with its buttons; on a panel lower than the
        // page's opening height the dialog keeps to the page.
        anchors.centerIn: workArea
        height: Math.min(200 * sf, workArea.height)
        z: 2000
        title: qsTr("Select observation mode:")
        model: [qsTr("Bearings"), qsTr("Distances"), qsTr("Dist. & bearings")]
        currentIndex: 0
        applyText: qsTr("Select")
        btnCancelVisible: false
        onApply: {
            widget.model.setCalculationType(currentIndex)
            close()
        }
    }
    SimpleDialog {
        id: acceptDialog
        objectName: "observationAcceptDialog"
        anchors.centerIn: parent
        z: 1500
        applyText: qsTr("Apply")
        function openWith(coords) {
            var parts = coords.split(";")
            title = qsTr("Accept as DR origin?") + "\nLAT: " + parts[0] + "; LON: " + parts[1]
            open()
        }
        // A fix that cannot become the origin is logged as not applied.
        onApply: {
            var applied = widget.model.apply()
            widget.model.saveToLogbook(applied)
            close()
            widget.restart()
        }
        onCancel: {
            widget.model.saveToLogbook(false)
            widget.model.discardFix()
            close()
            widget.restart()
        }
    }
    SimpleDialog {
        id: resetDialog
        objectName: "observationResetDialog"
        anchors.centerIn: parent
        z: 1500
        title: qsTr("The observation will be reset.\nContinue?")
        applyText: qsTr("Continue")
        onVisibleChanged: if (visible) widget.clearResults()
        onApply: {
            close()
            widget.model.discardFix()
            widget.restart()
        }
        onCancel: close()
    }

    Component {
        id: timeEditor
        Rectangle {
            objectName: "observationTimeEditor"
            // Wide enough for the longest month beside the year box, and a dial large enough
            // for its inner ring of hours to stand apart.
            width: 620 * sf
            height: 380 * sf
            color: styles.bottomWidget.colorBackground
            readonly property var preset: {
                var seconds = widget.roleValue(widget.editableRow, 263)
                return seconds ? new Date(seconds * 1000) : new Date()
            }
            Component.onCompleted: {
                calendar.setDate(preset.getDate(), preset.getMonth(), preset.getFullYear())
                clock.setStartTime(preset.getHours(), preset.getMinutes(), preset.getSeconds())
            }
            CalendarSelka {
                id: calendar
                objectName: "observationCalendar"
                anchors { left: parent.left; top: parent.top; bottom: editorBar.top; bottomMargin: 6 * sf }
                width: 310 * sf
                bottomBarVisible: false
            }
            MyClockSeconds {
                id: clock
                objectName: "observationClock"
                anchors { right: parent.right; top: parent.top; bottom: editorBar.top; bottomMargin: 6 * sf }
                width: 300 * sf
            }
            Row {
                id: editorBar
                anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: 6 * sf }
                spacing: 10 * sf
                ButtonSelka {
                    objectName: "timeClear"
                    text: qsTr("Clear")
                    onClicked: { calendar.clear(); clock.clear(true) }
                }
                ButtonSelka {
                    objectName: "timeApply"
                    text: qsTr("Apply")
                    onClicked: widget.applyTime(calendar.selectedDate, clock.hours, clock.minutes, clock.seconds)
                }
                ButtonSelka {
                    objectName: "timeCancel"
                    text: qsTr("Cancel")
                    onClicked: { widget.editableRow = -1; sdkView.closeComponentAsModal() }
                }
            }
        }
    }
}
