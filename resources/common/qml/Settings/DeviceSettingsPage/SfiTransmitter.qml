import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "DevicePages.js" as DevicePages

// The editor of the SFI transmitter: its name, the network address, the TAG checks, the network
// interfaces it serves with their instance numbers, and the monitor of what it sends.
Item {
    id: page
    objectName: "sfiTransmitterPage"
    anchors.fill: parent

    readonly property var sensors: typeof SensorsSettings !== "undefined" ? SensorsSettings : null
    property var params: ({})

    function load() {
        params = sensors ? sensors.getEditableSensorParameters() : ({})
        nameField.text = params.Name !== undefined ? params.Name : ""
        network.load(params, params.TrGroupName)
        tagCrcBox.checked = params.CheckTagCrc === true
        pedanticBox.checked = params.TagPedantic === true
        var entries = params.SfiCollisionDetectionConfig !== undefined ? params.SfiCollisionDetectionConfig : []
        interfaces.model = entries.filter(function(entry) { return entry.split(";").length === 3 })
    }
    function save() {
        if (DevicePages.isReserved(nameField.text)) {
            reservedDialog.open()
            return
        }
        var served = []
        for (var i = 0; i < interfaces.count; ++i) {
            var line = interfaces.itemAt(i)
            served.push((line.on ? "ON" : "OFF") + ";" + line.instance + ";" + line.interfaceText)
        }
        var saved = sensors ? sensors.setEditableSensorParameters({
            "PortType": params.PortType !== undefined ? params.PortType : 2,
            "UdpSenderIP": network.address,
            "UdpSenderPort": network.port,
            "ListenAddress": network.listenAddress,
            "CheckTagCrc": tagCrcBox.checked,
            "TagPedantic": pedanticBox.checked,
            "Name": nameField.text,
            "SfiCollisionDetectionConfig": served
        }) : false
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
            LabelSelka { text: qsTr("Name") }
            TextEditSelka { id: nameField; objectName: "sfiName"; width: 200 * sf }
        }
        NetworkAddressFields { id: network; objectName: "sfiNetwork"; sensors: page.sensors }
        Grid {
            columns: 2
            columnSpacing: 10 * sf
            rowSpacing: 6 * sf
            verticalItemAlignment: Grid.AlignVCenter
            LabelSelka { text: qsTr("Check TAG CRC") }
            CheckBoxSelka { id: tagCrcBox; objectName: "sfiTagCrc" }
            LabelSelka { text: qsTr("TAG strict check") }
            CheckBoxSelka { id: pedanticBox; objectName: "sfiTagPedantic" }
        }
        LabelSelka { text: qsTr("Interfaces of a IEC 61162-450 network:") }
        Repeater {
            id: interfaces
            delegate: Row {
                readonly property var parts: modelData.split(";")
                property alias on: onBox.checked
                property alias instance: instanceBox.value
                readonly property string interfaceText: parts[2]
                objectName: "sfiInterface_" + index
                spacing: 10 * sf
                CheckBoxSelka { id: onBox; objectName: "sfiInterfaceOn"; checked: parts[0] === "ON" }
                SpinBoxSelka {
                    id: instanceBox; objectName: "sfiInterfaceInstance"; width: 100 * sf
                    from: 0; to: 16; decimals: 0; enabled: onBox.checked
                    Component.onCompleted: DevicePages.setNumber(instanceBox, Number(parts[1]))
                }
                LabelSelka { text: parts[2] }
            }
        }
    }

    SensorMonitor {
        objectName: "sfiMonitor"
        anchors { top: parent.top; bottom: buttons.top; left: fields.right; right: parent.right; margins: 10 * sf }
        sensors: page.sensors
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; right: parent.right; margins: 10 * sf }
        spacing: 10 * sf
        BarButtonSelka { objectName: "sfiSave"; text: qsTr("Save"); onClicked: page.save() }
        BarButtonSelka { objectName: "sfiBack"; text: qsTr("Back"); onClicked: if (page.sensors) page.sensors.editDevice(-1) }
    }

    InfoDialog {
        id: reservedDialog
        objectName: "sfiReservedDialog"
        title: qsTr("The names \"DR\", \"MAN\", as well as names starting with \"M_\" are reserved.\nPlease enter a different name.")
        applyText: qsTr("Ok")
        onApply: close()
    }
}
