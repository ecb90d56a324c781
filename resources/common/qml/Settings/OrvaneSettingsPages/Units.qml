import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The "Units" page: display units and date format in the ECS settings, the clocks, clock
// synchronisation from the positioning sensor and the system time zone ("TimeSettingModel";
// its controls do nothing while that model is missing).
Item {
    id: unitsPage
    anchors.fill: parent

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var timeModel: typeof TimeSettingModel !== "undefined" ? TimeSettingModel : null
    // A GNSS time beyond the clock window, waiting for the officer's answer; empty otherwise.
    readonly property string clockQuestion: timeModel && timeModel.clockQuestion !== undefined ? timeModel.clockQuestion : ""
    // Keys whose boxes follow changes made elsewhere (the standard display mode).
    readonly property var followedKeys: [EcsSettings.UNITS_DISTANCE, EcsSettings.UNITS_SMALL_DISTANCE,
                                         EcsSettings.UNITS_VESSEL_SPEED, EcsSettings.UNITS_COURSE_SPEED]
    readonly property var unitRows: [
        { caption: qsTr("Distance"), name: "comboBoxDistances", entries: [qsTr("NM"), qsTr("km")],
          key: EcsSettings.UNITS_DISTANCE },
        { caption: qsTr("Small distance"), name: "comboBoxShortDistances", entries: [qsTr("cbl"), qsTr("m")],
          key: EcsSettings.UNITS_SMALL_DISTANCE },
        { caption: qsTr("Horizontal dimensions"), name: "comboBoxHorizontalDimensions",
          entries: [qsTr("m"), qsTr("cm"), qsTr("ft")], key: EcsSettings.UNITS_HORIZONTAL_MEASUREMENTS },
        { caption: qsTr("Height"), name: "comboBoxHeight", entries: [qsTr("m"), qsTr("ft")],
          key: EcsSettings.UNITS_HEIGHT },
        { caption: qsTr("Vertical dimension"), name: "comboBoxVerticalDimensions", entries: [qsTr("m"), qsTr("ft")],
          key: EcsSettings.UNITS_VERTICAL_MEASUREMENTS },
        { caption: qsTr("Depths"), name: "comboBoxDepths", entries: [qsTr("m"), qsTr("ft")],
          key: EcsSettings.UNITS_DEPTH },
        { caption: qsTr("Vessel velocity"), name: "comboBoxVesselSpeed", entries: [qsTr("km/h"), qsTr("kn")],
          key: EcsSettings.UNITS_VESSEL_SPEED },
        { caption: qsTr("Current speed"), name: "comboBoxCurrentSpeed", entries: [qsTr("km/h"), qsTr("kn")],
          key: EcsSettings.UNITS_COURSE_SPEED },
        { caption: qsTr("Wind speed"), name: "comboBoxWindSpeed", entries: [qsTr("kn"), qsTr("m/s"), qsTr("km/h")],
          key: EcsSettings.UNITS_WIND_SPEED }
    ]

    function setting(key) {
        return ecs ? ecs.getSetting(key) : -1
    }
    function store(key, index) {
        if (ecs)
            ecs.setSetting(key, index)
    }
    function currentZone() {
        return timeModel ? timeModel.getCurrentTimeZone() : ""
    }
    function currentZoneDescription() {
        return timeModel ? timeModel.getCurrentTimeZoneDescription() : ""
    }
    function gnssTime() {
        var time = timeModel ? timeModel.getGnssTime() : ""
        return time === "" ? "N/D" : time
    }
    function clockText() {
        var common = typeof CommonModel !== "undefined" && CommonModel !== null ? CommonModel : null
        return qsTr("Local time: ") + (common ? common.time + " " + common.date : "")
    }

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: {
            localTime.text = unitsPage.clockText()
            sensorTime.text = qsTr("Time from sensor: ") + unitsPage.gnssTime()
            zoneLabel.text = unitsPage.currentZone() + " " + unitsPage.currentZoneDescription()
        }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        ScrollBar.vertical: ScrollBar { policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: flow.height + 20
        enabled: !zoneChooser.visible

        Flow {
            id: flow
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 10

            Column {
                id: unitsGrid
                spacing: 10
                Repeater {
                    model: unitsPage.unitRows
                    delegate: Row {
                        spacing: 10
                        LabelSelka {
                            width: 170 * sf
                            text: modelData.caption
                        }
                        ComboBoxSelka {
                            id: box
                            objectName: modelData.name
                            autoWidth: false
                            width: 80 * sf
                            model: modelData.entries
                            currentIndex: unitsPage.setting(modelData.key)
                            onActivated: unitsPage.store(modelData.key, index)
                            Connections {
                                target: unitsPage.ecs
                                ignoreUnknownSignals: true
                                function onSettingChanged(key, value) {
                                    if (key === modelData.key && unitsPage.followedKeys.indexOf(key) >= 0)
                                        box.currentIndex = Number(value)
                                }
                            }
                        }
                    }
                }
            }

            // The clock's texts and its pending question take whole lines above the label and
            // control pairs: a Grid leaves a hidden item's cell to the next one, which stood every
            // later label beside the wrong control while no question was pending.
            Column {
                id: clockBlock
                spacing: 10

                LabelSelka { id: localTime; objectName: "labelLocalTime"; text: qsTr("Local time:") }
                LabelSelka { id: sensorTime; objectName: "labelSensorTime"; text: qsTr("Time from sensor:") }
                Column {
                    objectName: "clockQuestion"
                    visible: unitsPage.clockQuestion !== ""
                    spacing: 10
                    LabelSelka {
                        objectName: "labelClockQuestion"
                        textFormat: Text.PlainText
                        text: unitsPage.clockQuestion
                    }
                    Row {
                        spacing: 10
                        ButtonSelka {
                            objectName: "buttonSetClock"
                            text: qsTr("Set the clock to it")
                            width: 200 * sf
                            onClicked: {
                                var started = unitsPage.timeModel.answerClockQuestion(true)
                                if (typeof SettingsModel !== "undefined" && SettingsModel)
                                    SettingsModel.showInfo(started ? qsTr("The clock is set from the sensor's time")
                                                                   : unitsPage.timeModel.clockRefusal())
                            }
                        }
                        ButtonSelka {
                            objectName: "buttonKeepClock"
                            text: qsTr("Keep the clock")
                            width: 200 * sf
                            onClicked: unitsPage.timeModel.answerClockQuestion(false)
                        }
                    }
                }
                Grid {
                    id: clockGrid
                    columns: 2
                    rowSpacing: 10
                    columnSpacing: 10

                    ButtonSelka {
                        objectName: "buttonSyncBySensor"
                        text: qsTr("Synchronize by sensor")
                        width: 200 * sf
                        onClicked: {
                            if (!unitsPage.timeModel)
                                return
                            var started = unitsPage.timeModel.synchronizeGNSSTime()
                            if (typeof SettingsModel !== "undefined" && SettingsModel)
                                SettingsModel.showInfo(started ? qsTr("The clock is set from the sensor's time")
                                                               : unitsPage.timeModel.clockRefusal())
                        }
                    }
                    Item { width: 1; height: 1 }
                    LabelSelka { text: qsTr("Sync by sensor if diff > 5 s.") }
                    CheckBoxSelka {
                        objectName: "checkBoxSync5Sec"
                        checked: unitsPage.timeModel ? unitsPage.timeModel.isSyncGnssTime5secsDiff() : false
                        onClicked: if (unitsPage.timeModel) unitsPage.timeModel.setSyncGnssTime5secsDiff(checked)
                    }
                    LabelSelka { text: qsTr("Time Zone") }
                    Row {
                        spacing: 10
                        LabelSelka {
                            id: zoneLabel
                            objectName: "labelTimeZone"
                            text: unitsPage.currentZoneDescription()
                            tooltipId: text.indexOf("UTC") >= 0 && typeof TooltipController !== "undefined"
                                       && TooltipController.UTC !== undefined ? TooltipController.UTC : -1
                        }
                        ButtonSelka {
                            objectName: "buttonChangeTimezone"
                            text: qsTr("Change")
                            width: 80 * sf
                            onClicked: zoneChooser.visible = true
                        }
                    }
                    LabelSelka { text: qsTr("Date format") }
                    ComboBoxSelka {
                        objectName: "comboBoxDateFormat"
                        // Written as the clock writes the date (CommonModel::getDateFormat).
                        model: ["dd.mm.yyyy", "yyyy.mm.dd", "mm.dd.yyyy"]
                        currentIndex: unitsPage.setting(EcsSettings.UNITS_DATE_FORMAT)
                        onActivated: unitsPage.store(EcsSettings.UNITS_DATE_FORMAT, index)
                    }
                }
            }
        }
    }

    TimeZoneChooser {
        id: zoneChooser
        objectName: "timeZoneChooser"
        anchors.fill: parent
        z: 10
        visible: false
        timeModel: unitsPage.timeModel
        onVisibleChanged: {
            if (typeof SettingsModel !== "undefined")
                SettingsModel.btnBackIsVisible = !visible
        }
    }
}
