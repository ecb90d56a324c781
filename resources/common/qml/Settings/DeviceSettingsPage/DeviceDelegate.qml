import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// One row of the sensor list: priority, name and connection, the latest discrepancy of the
// sensor against the chosen source, and (with service privileges) its switch, settings and
// delete buttons.
Rectangle {
    id: row
    objectName: "deviceRow_" + idRole

    property var sensors: null
    property bool privileged: false
    // The latest discrepancy values of this sensor (sensorDiscrepancyChanged).
    property var discrepancy: []
    signal deleteRequested(int row, string name)

    readonly property bool hasDiscrepancy: typeRole === 0 ? discrepancy.length === 4
                                                          : (typeRole === 1 || typeRole === 6) && discrepancy.length === 1
    readonly property int smallDistanceUnit: Number(Settings.ECS.getSetting(EcsSettings.UNITS_SMALL_DISTANCE))
    readonly property int speedUnit: Number(Settings.ECS.getSetting(EcsSettings.UNITS_VESSEL_SPEED))
    property int unitsRevision: 0

    height: Math.max(info.y + info.height, buttons.height) + 10 * sf
    color: index % 2 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst

    // A discrepancy that arrives for this row; a list of another length leaves the display.
    function takeDiscrepancy(values) {
        if ((typeRole === 0 && values.length === 4) || ((typeRole === 1 || typeRole === 6) && values.length === 1))
            discrepancy = values
    }
    function distanceText(metres) {
        unitsRevision
        if (Number(Settings.ECS.getSetting(EcsSettings.UNITS_SMALL_DISTANCE)) === 0)
            return (metres * 0.00539956803).toFixed(2) + " " + qsTr("cbl")
        return metres.toFixed(0) + " " + qsTr("m")
    }
    function speedText(knots) {
        unitsRevision
        if (Number(Settings.ECS.getSetting(EcsSettings.UNITS_VESSEL_SPEED)) === 1)
            return knots.toFixed(2) + " " + qsTr("kn")
        return (knots * 1.852).toFixed(1) + " " + qsTr("km/h")
    }
    function discrepancyText() {
        if (!hasDiscrepancy)
            return ""
        if (typeRole === 0)
            return qsTr("LAT:") + " " + Methods.latString(discrepancy[0]) + "  " + qsTr("LON:") + " "
                   + Methods.lonString(discrepancy[1]) + "\n" + qsTr("Bearing") + " " + discrepancy[2].toFixed(1) + "°  "
                   + qsTr("Distance") + " " + distanceText(discrepancy[3])
        if (typeRole === 1)
            return qsTr("Misclosure") + " " + discrepancy[0].toFixed(1) + "°"
        return qsTr("Misclosure") + " " + speedText(discrepancy[0])
    }

    Connections {
        target: Settings.ECS
        function onSettingChanged(setting, value) {
            if (setting === EcsSettings.UNITS_SMALL_DISTANCE || setting === EcsSettings.UNITS_VESSEL_SPEED)
                ++row.unitsRevision
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: row.privileged
        onDoubleClicked: row.sensors.editDevice(index)
    }

    Column {
        id: left
        anchors { left: parent.left; top: parent.top; margins: 5 * sf; right: middle.left }
        LabelSelka {
            objectName: "deviceTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: qsTr("Priority") + ": " + priorityRole + " " + qsTr("Name") + ": " + OutsideText.shown(nameRole)
        }
        LabelSelka {
            id: info
            objectName: "deviceInfo"
            width: parent.width
            textFormat: Text.PlainText
            text: OutsideText.shown(infoRole)
            wrapMode: Text.WordWrap
            font.pixelSize: 12 * sf
        }
    }

    Column {
        id: middle
        objectName: "deviceDiscrepancy"
        anchors { right: buttons.left; top: parent.top; margins: 5 * sf }
        width: 330 * sf
        visible: row.hasDiscrepancy
        spacing: 4 * sf
        LabelSelka {
            objectName: "deviceDiscrepancyText"
            width: parent.width
            wrapMode: Text.WordWrap
            text: row.discrepancyText()
        }
        ButtonSelka {
            objectName: "deviceMisclosureButton"
            visible: typeRole === 0
            text: qsTr("DR misclosure")
            checked: row.sensors !== null && row.sensors.showDiscrepancySensorId === idRole
            onClicked: row.sensors.setShowDiscrepancySensorId(
                           row.sensors.showDiscrepancySensorId === idRole ? "" : idRole)
            // Pressed while the chart shows this sensor's position.
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: 2
                border.color: styles.controls.colorButtonTextPressed
                visible: parent.checked
            }
        }
    }

    Row {
        id: buttons
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 5 * sf }
        spacing: 8 * sf
        enabled: row.privileged
        SwitchSelka {
            objectName: "deviceSwitch"
            anchors.verticalCenter: parent.verticalCenter
            active: enabledRole
            onClicked: row.sensors.switchSensor(index)
        }
        ButtonSelka {
            objectName: "deviceSettings"
            text: qsTr("Settings")
            onClicked: row.sensors.editDevice(index)
        }
        ButtonSelka {
            objectName: "deviceDelete"
            text: qsTr("Delete")
            onClicked: row.deleteRequested(index, nameRole)
        }
    }
}
