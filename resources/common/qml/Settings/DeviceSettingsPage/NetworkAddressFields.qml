import QtQuick 2.15
import "qrc:/common/qml/Components"
import "DevicePages.js" as DevicePages

// The IEC 61162-450 address of a sensor page: the network setting (the standard address, a
// transmission group's or the operator's own with "Manual"), the multicast address and port, and
// the listening address.
Grid {
    id: root
    property var sensors: null
    property var groups: []
    readonly property int defaultsIndex: 0
    readonly property int manualIndex: 1
    readonly property bool manual: networkBox.currentIndex === manualIndex
    property alias address: addressField.text
    property alias port: portBox.value
    readonly property string listenAddress: listenBox.editText

    columns: 2
    columnSpacing: 10 * sf
    rowSpacing: 6 * sf
    verticalItemAlignment: Grid.AlignVCenter

    // Fills the fields from the editor map; `presetName` is the network setting to show.
    function load(params, presetName) {
        groups = params.TransmissionGroups !== undefined ? params.TransmissionGroups : []
        var index = [qsTr("Defaults"), qsTr("Manual")].concat(groups).indexOf(presetName)
        networkBox.currentIndex = index >= 0 ? index : manualIndex
        addressField.text = params.UdpSenderIP !== undefined ? params.UdpSenderIP : ""
        DevicePages.setNumber(portBox, params.UdpSenderPort !== undefined ? params.UdpSenderPort : 0)
        listenBox.model = ["", "0.0.0.0"].concat(params.AvailableIpInterfaces !== undefined ? params.AvailableIpInterfaces : [])
        var listen = params.ListenAddress !== undefined ? params.ListenAddress : ""
        listenBox.currentIndex = Math.max(0, listenBox.find(listen))
        listenBox.editText = listen
    }
    function chosen(index) {
        if (!sensors || index === manualIndex)
            return
        var answer = sensors.getSpecifiedIpAndPort(index === defaultsIndex ? "Standart" : groups[index - 2])
        if (answer.Success !== true) {
            networkBox.currentIndex = manualIndex
            return
        }
        addressField.text = answer.Ip
        DevicePages.setNumber(portBox, answer.Port)
    }

    LabelSelka { text: qsTr("Network settings") }
    ComboBoxSelka {
        id: networkBox
        objectName: "networkSetting"
        autoWidth: false
        width: 160 * sf
        model: [qsTr("Defaults"), qsTr("Manual")].concat(root.groups)
        onActivated: root.chosen(index)
    }
    LabelSelka { text: qsTr("Address (multicast)") }
    TextEditSelka {
        id: addressField
        objectName: "networkAddress"
        width: 160 * sf
        readOnly: !root.manual
        validator: RegExpValidator {
            regExp: /^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$/
        }
    }
    LabelSelka { text: qsTr("Port") }
    SpinBoxSelka { id: portBox; objectName: "networkPort"; width: 120 * sf; from: 0; to: 65535; decimals: 0; keepsTypedNumber: true; enabled: root.manual }
    LabelSelka { text: qsTr("Listening address") }
    ComboBoxSelka { id: listenBox; objectName: "networkListen"; autoWidth: false; width: 160 * sf; editable: true }
}
