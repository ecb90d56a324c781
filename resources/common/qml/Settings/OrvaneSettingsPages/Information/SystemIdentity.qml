import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// What the system is: name and version, serial number and presentation library edition, from
// "SystemInfoModel"; and, for the service engineer, what this workstation is called on the bridge
// ("DEVICE_NAME" as a name, a point and a number; "LOCATION") and its SFI: the talker the data
// server sends with, and the number, which every accepted keystroke makes the station's SFI.
Column {
    id: root
    // A value the installation does not give reads as such, not as an empty place.
    function shown(value) {
        return value !== undefined && value !== null && String(value) !== "" ? String(value) : qsTr("not known")
    }
    // Whether the station's own settings may be edited (service privileges on).
    property bool editable: false
    // Hidden in the tour application.
    property bool stationShown: true
    readonly property var info: typeof SystemInfoModel !== "undefined" ? SystemInfoModel : null
    readonly property var sensor: typeof Settings !== "undefined" && Settings !== null ? Settings.Sensor : null

    function storedName() {
        var parts = sensor ? String(sensor.getSetting(SensorSettings.DEVICE_NAME)).split(".") : []
        return parts.length === 2 ? parts : null
    }
    function storeName() {
        if (sensor && !filling)
            sensor.setSetting(SensorSettings.DEVICE_NAME, nameField.text + "." + nameNumber.displayValue)
    }
    // The fields are filled once, from the stored values: filling is no edit.
    property bool filling: true

    spacing: 10 * sf

    Component.onCompleted: {
        var name = storedName()
        if (name) {
            nameField.text = name[0]
            nameNumber.displayValue = name[1]
        }
        if (sensor)
            locationField.text = sensor.getSetting(SensorSettings.LOCATION)
        if (info)
            sfiNumber.text = info.getSfiNumber()
        filling = false
    }

    Grid {
        columns: 2
        rowSpacing: 5 * sf
        columnSpacing: 10 * sf
        LabelSelka { text: qsTr("Name:") }
        LabelSelka { objectName: "applicationName"; font.bold: true; text: root.info ? root.info.applicationName : "" }
        LabelSelka { text: qsTr("Serial No:") }
        LabelSelka { objectName: "serialNumber"; font.bold: true; text: root.shown(root.info ? root.info.serialNumber : "") }
        LabelSelka { text: qsTr("Pres. Library Ed.:") }
        LabelSelka { objectName: "presLib"; font.bold: true; text: root.shown(root.info ? root.info.getPresLib() : "") }
    }

    Grid {
        objectName: "stationFields"
        visible: root.stationShown
        enabled: root.editable
        columns: 2
        rowSpacing: 10 * sf
        columnSpacing: 10 * sf
        verticalItemAlignment: Grid.AlignVCenter

        LabelSelka { text: qsTr("Name") }
        Row {
            spacing: 5 * sf
            TextEditSelka {
                id: nameField
                objectName: "deviceNameField"
                width: 150 * sf
                validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-zА-Яа-яёЁ_]{0,32}/ }
                onTextChanged: root.storeName()
            }
            SpinBoxSelka {
                id: nameNumber
                objectName: "deviceNumberField"
                width: 80 * sf
                from: 1
                to: 999
                decimals: 0
                step: 1
                onValueChanged: root.storeName()
            }
        }
        LabelSelka { text: qsTr("Location") }
        TextEditSelka {
            id: locationField
            objectName: "locationField"
            width: 235 * sf
            validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-zА-Яа-яёЁ_\s]{0,32}/ }
            onTextChanged: if (root.sensor && !root.filling) root.sensor.setSetting(SensorSettings.LOCATION, text)
        }
        LabelSelka { text: qsTr("SFI") }
        Row {
            spacing: 5 * sf
            TextEditSelka {
                objectName: "sfiTalkerField"
                width: 40 * sf
                readOnly: true
                text: root.info ? root.info.sfiTalker : ""
            }
            TextEditSelka {
                id: sfiNumber
                objectName: "sfiNumberField"
                width: 60 * sf
                validator: RegularExpressionValidator { regularExpression: /([0-9]{3}[0-8]{1})/ }
                onTextChanged: if (root.info && !root.filling) root.info.setSfiNumber(text)
            }
        }
    }
}
