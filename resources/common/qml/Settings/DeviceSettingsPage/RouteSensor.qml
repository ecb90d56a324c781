import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "DevicePages.js" as DevicePages

// The settings of the route exchange sensor (IEC 61162-450): protocol, device and channel, the
// TAG checks, the transmission group or a manual multicast address, the listening address, and
// the monitor of its formatted sentences ("SensorsSettings").
Item {
    id: page
    objectName: "routeSensorPage"
    anchors.fill: parent

    readonly property var sensors: typeof SensorsSettings !== "undefined" ? SensorsSettings : null
    readonly property var settings: typeof SettingsModel !== "undefined" ? SettingsModel : null
    readonly property int defaultsIndex: 0
    readonly property int manualIndex: 1
    readonly property bool manual: networkBox.currentIndex === manualIndex
    property var groups: []
    property bool monitorPaused: false

    function showInfo(text) {
        if (settings)
            settings.showInfo(text)
    }
    function load() {
        var params = sensors ? sensors.getEditableSensorParameters() : ({})
        protocolBox.currentIndex = params.BinaryMode === 1 ? 1 : 0
        versionBox.currentIndex = params.MEIVersion === 1 ? 1 : 0
        DevicePages.setNumber(deviceBox, params.Device !== undefined ? params.Device : 1)
        DevicePages.setNumber(channelBox, params.Chanel !== undefined ? params.Chanel : 1)
        crcBox.checked = params.CheckTagCrc === true
        pedanticBox.checked = params.TagPedantic === true
        groups = params.TransmissionGroups !== undefined ? params.TransmissionGroups : []
        networkBox.currentIndex = params.TrGroupName === qsTr("Defaults") ? defaultsIndex : manualIndex
        addressField.text = params.UdpSenderIP !== undefined ? params.UdpSenderIP : ""
        DevicePages.setNumber(portBox, params.UdpSenderPort !== undefined ? params.UdpSenderPort : 0)
        var interfaces = params.AvailableIpInterfaces !== undefined ? params.AvailableIpInterfaces : []
        listenBox.model = ["", "0.0.0.0"].concat(interfaces)
        var listen = params.ListenAddress !== undefined ? params.ListenAddress : ""
        listenBox.currentIndex = Math.max(0, listenBox.find(listen))
        listenBox.editText = listen
        refreshMonitor()
    }
    // The address of the chosen network setting: the standard one, a transmission group's, or
    // the operator's own with "Manual".
    function networkChosen(index) {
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
    function save() {
        if (!sensors)
            return
        var saved = sensors.setEditableSensorParameters({
            "PortType": 2,
            "BinaryMode": protocolBox.currentIndex,
            "MEIVersion": versionBox.currentIndex,
            "Device": deviceBox.value,
            "Chanel": channelBox.value,
            "UdpSenderIP": addressField.text,
            "UdpSenderPort": portBox.value,
            "ListenAddress": listenBox.editText,
            "CheckTagCrc": crcBox.checked,
            "TagPedantic": pedanticBox.checked
        })
        showInfo(saved ? qsTr("Settings saved") : DevicePages.notSavedText(sensors))
    }
    function refreshMonitor() {
        if (monitorPaused || !sensors)
            return
        monitor.model = sensors.getFormatedMonitor()
        monitor.positionViewAtEnd()
    }

    Component.onCompleted: load()

    Connections {
        target: page.sensors
        ignoreUnknownSignals: true
        function onMonitorFormatedChanged() { page.refreshMonitor() }
    }

    Grid {
        id: fields
        objectName: "routeSensorFields"
        anchors { top: parent.top; left: parent.left; margins: 10 * sf }
        columns: 2
        columnSpacing: 10 * sf
        rowSpacing: 6 * sf
        verticalItemAlignment: Grid.AlignVCenter

        LabelSelka { text: qsTr("Network protocol") }
        ComboBoxSelka { id: protocolBox; objectName: "routeSensorProtocol"; model: ["RAUDP", "RRUDP"] }
        LabelSelka { text: qsTr("Protocol version") }
        ComboBoxSelka { id: versionBox; objectName: "routeSensorVersion"; model: ["v2", "v1"] }
        LabelSelka { text: qsTr("Device") }
        SpinBoxSelka { id: deviceBox; objectName: "routeSensorDevice"; width: 120 * sf; from: 1; to: 255; decimals: 0 }
        LabelSelka { text: qsTr("Channel") }
        SpinBoxSelka { id: channelBox; objectName: "routeSensorChannel"; width: 120 * sf; from: 1; to: 255; decimals: 0 }
        LabelSelka { text: qsTr("Check TAG CRC") }
        CheckBoxSelka { id: crcBox; objectName: "routeSensorTagCrc" }
        LabelSelka { text: qsTr("TAG strict check") }
        CheckBoxSelka { id: pedanticBox; objectName: "routeSensorTagPedantic" }
        LabelSelka { text: qsTr("Network settings") }
        ComboBoxSelka {
            id: networkBox
            objectName: "routeSensorNetwork"
            autoWidth: false
            width: 160 * sf
            model: [qsTr("Defaults"), qsTr("Manual")].concat(page.groups)
            onActivated: page.networkChosen(index)
        }
        LabelSelka { text: qsTr("Address (multicast)") }
        TextEditSelka {
            id: addressField
            objectName: "routeSensorAddress"
            width: 160 * sf
            readOnly: !page.manual
            validator: RegExpValidator {
                regExp: /^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$/
            }
        }
        LabelSelka { text: qsTr("Port") }
        SpinBoxSelka {
            id: portBox
            objectName: "routeSensorPort"
            width: 120 * sf
            from: 0
            to: 65535
            decimals: 0
            keepsTypedNumber: true
            enabled: page.manual
        }
        LabelSelka { text: qsTr("Listening address") }
        ComboBoxSelka {
            id: listenBox
            objectName: "routeSensorListen"
            autoWidth: false
            width: 160 * sf
            editable: true
        }
    }

    Rectangle {
        id: monitorFrame
        objectName: "routeSensorMonitor"
        anchors { top: parent.top; bottom: buttons.top; left: fields.right; right: parent.right; margins: 10 * sf }
        color: "transparent"
        border.width: 1
        border.color: styles.bottomWidget.colorTextControlBorder

        LabelSelka {
            id: monitorTitle
            anchors { top: parent.top; left: parent.left; margins: 5 * sf }
            text: qsTr("Monitor")
        }
        BarButtonSelka {
            objectName: "routeSensorMonitorPause"
            anchors { top: parent.top; right: parent.right; margins: 5 * sf }
            text: page.monitorPaused ? qsTr("Start") : qsTr("Stop")
            onClicked: {
                page.monitorPaused = !page.monitorPaused
                page.refreshMonitor()
            }
        }
        ListView {
            id: monitor
            objectName: "routeSensorMonitorLines"
            anchors { top: monitorTitle.bottom; bottom: parent.bottom; left: parent.left; right: parent.right; margins: 5 * sf }
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Text {
                width: monitor.width
                text: modelData
                wrapMode: Text.WrapAnywhere
                font.family: fontDroid.name
                font.pixelSize: 12 * sf
                color: styles.controls.colorText
            }
        }
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; right: parent.right; margins: 10 * sf }
        spacing: 10 * sf
        BarButtonSelka {
            objectName: "routeSensorSave"
            text: qsTr("Save")
            onClicked: page.save()
        }
        BarButtonSelka {
            objectName: "routeSensorBack"
            text: qsTr("Back")
            onClicked: if (page.sensors) page.sensors.editDevice(-1)
        }
    }
}
