import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "DevicePages.js" as DevicePages

// The editor of the voyage data recorder's output (IEC 61162-450): protocol version, device and
// channel, the VDR's SFI, the sending interval and shift, the image format, the network address,
// and the monitor of its formatted sentences.
Item {
    id: page
    objectName: "vdrSensorPage"
    anchors.fill: parent

    readonly property var sensors: typeof SensorsSettings !== "undefined" ? SensorsSettings : null
    property var params: ({})

    function load() {
        params = sensors ? sensors.getEditableSensorParameters() : ({})
        versionBox.currentIndex = params.MEIVersion === 1 ? 1 : 0
        DevicePages.setNumber(deviceBox, params.Device !== undefined ? params.Device : 1)
        DevicePages.setNumber(channelBox, params.Chanel !== undefined ? params.Chanel : 1)
        sfiField.text = params.VDR_SFI !== undefined ? params.VDR_SFI : "VR0001"
        DevicePages.setNumber(intervalBox, params.VDR_ACTIVE_INTERVAL !== undefined ? params.VDR_ACTIVE_INTERVAL : 15)
        DevicePages.setNumber(shiftBox, params.VDR_START_SHIFT !== undefined ? params.VDR_START_SHIFT : 10)
        network.load(params, params.TrGroupName)
    }
    function save() {
        if (!sensors)
            return
        var saved = sensors.setEditableSensorParameters({
            "PortType": params.PortType !== undefined ? params.PortType : 2,
            "BinaryMode": 1,
            "MEIVersion": versionBox.currentIndex,
            "Device": deviceBox.value,
            "Chanel": channelBox.value,
            "UdpSenderIP": network.address,
            "UdpSenderPort": network.port,
            "ListenAddress": network.listenAddress,
            "VDR_IMAGE_FORMAT": 1,
            "VDR_SFI": sfiField.text,
            "VDR_ACTIVE_INTERVAL": intervalBox.value,
            "VDR_START_SHIFT": shiftBox.value
        })
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.showInfo(saved ? qsTr("Settings saved") : DevicePages.notSavedText(sensors))
    }

    Component.onCompleted: load()

    Column {
        id: fields
        anchors { top: parent.top; left: parent.left; margins: 10 * sf }
        spacing: 6 * sf
        Grid {
            columns: 2
            columnSpacing: 10 * sf
            rowSpacing: 6 * sf
            verticalItemAlignment: Grid.AlignVCenter
            LabelSelka { text: qsTr("Network protocol") }
            ComboBoxSelka { objectName: "vdrProtocol"; model: ["RRUDP"] }
            LabelSelka { text: qsTr("Protocol version") }
            ComboBoxSelka { id: versionBox; objectName: "vdrVersion"; model: ["v2", "v1"] }
            LabelSelka { text: qsTr("Device") }
            SpinBoxSelka { id: deviceBox; objectName: "vdrDevice"; width: 120 * sf; from: 1; to: 255; decimals: 0 }
            LabelSelka { text: qsTr("Channel") }
            SpinBoxSelka { id: channelBox; objectName: "vdrChannel"; width: 120 * sf; from: 1; to: 255; decimals: 0 }
            LabelSelka { text: qsTr("VDR SFI") }
            TextEditSelka {
                id: sfiField
                objectName: "vdrSfi"
                width: 120 * sf
                validator: RegExpValidator { regExp: /^[A-Z]{2}[0-9]{4}$/ }
            }
            LabelSelka { text: qsTr("Interval of packages to be sent, sec.") }
            SpinBoxSelka { id: intervalBox; objectName: "vdrInterval"; width: 120 * sf; from: 1; to: 15; decimals: 0 }
            LabelSelka { text: qsTr("Shift from a 0 second, sec.") }
            SpinBoxSelka { id: shiftBox; objectName: "vdrShift"; width: 120 * sf; from: 0; to: 14; decimals: 0 }
            LabelSelka { text: qsTr("Image format") }
            ComboBoxSelka { objectName: "vdrImageFormat"; model: ["PNG"] }
        }
        NetworkAddressFields { id: network; objectName: "vdrNetwork"; sensors: page.sensors }
    }

    SensorMonitor {
        objectName: "vdrMonitor"
        anchors { top: parent.top; bottom: buttons.top; left: fields.right; right: parent.right; margins: 10 * sf }
        sensors: page.sensors
        title: qsTr("Monitor")
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; right: parent.right; margins: 10 * sf }
        spacing: 10 * sf
        BarButtonSelka { objectName: "vdrSave"; text: qsTr("Save"); onClicked: page.save() }
        BarButtonSelka { objectName: "vdrBack"; text: qsTr("Back"); onClicked: if (page.sensors) page.sensors.editDevice(-1) }
    }
}
