import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "DevicePages.js" as DevicePages

// The editor of an ordinary sensor (types 0-10 and 13-15): name, priority, timeout, talkers,
// flags, the port and its parameters, the antenna position, the sentences it accepts, and the
// monitor of what it sends.
Item {
    id: page
    objectName: "sensorPage"
    anchors.fill: parent

    readonly property var sensors: typeof SensorsSettings !== "undefined" ? SensorsSettings : null
    readonly property var vessel: typeof Settings !== "undefined" && Settings ? Settings.Vessel : null
    property var params: ({})
    readonly property int sensorType: params.SensorType !== undefined ? params.SensorType : -1
    readonly property bool hasPort: portKind !== 100
    readonly property var portNames: ({0: qsTr("TCP client"), 1: qsTr("Serial"), 2: "61162-450",
                                       3: qsTr("TCP server"), 4: qsTr("UDP receiver"), 5: qsTr("UDP sender")})
    property var portKinds: []
    readonly property int portKind: portBox.currentIndex >= 0 && portBox.currentIndex < portKinds.length
                                    ? portKinds[portBox.currentIndex] : (params.PortType !== undefined ? params.PortType : 100)
    readonly property int defaultsIndex: 0
    readonly property int manualIndex: 1
    property var groups: []
    property string nameBeforeIns: ""

    readonly property string ipPattern: "^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"

    function vesselValue(key) {
        var value = vessel ? Number(vessel.getSetting(key)) : 0
        return isNaN(value) ? 0 : value
    }
    function value(key, fallback) {
        return params[key] !== undefined ? params[key] : fallback
    }
    function load() {
        params = sensors ? sensors.getEditableSensorParameters() : ({})
        nameField.text = value("Name", "")
        DevicePages.setNumber(priorityBox, value("Priority", 0))
        DevicePages.setNumber(timeoutBox, Math.max(1, value("Timeout", 5)))
        talkersField.text = value("Talkers", "*")
        strictBox.checked = value("StrictParsing", true)
        diffBox.checked = value("diffCorr", false)
        rstaBox.checked = value("RSTA", true)
        recordingBox.checked = value("DataRecording", false)
        DevicePages.setNumber(posX, value("PosX", 0))
        DevicePages.setNumber(posY, value("PosY", 0))
        portKinds = value("AvailablePorts", [])
        var kind = portKinds.indexOf(value("PortType", 100))
        portBox.currentIndex = kind >= 0 ? kind : 0
        ipField.text = value("IP", "")
        DevicePages.setNumber(tcpPortBox, value("Port", 0))
        DevicePages.setNumber(serverPortBox, Math.max(1024, value("Port", 1024)))
        var ttys = value("TTYs", [])
        var path = value("Path", "")
        pathBox.model = ttys.indexOf(path) >= 0 || path === "" ? ttys : ttys.concat([path])
        pathBox.currentIndex = Math.max(0, pathBox.find(path))
        pathBox.editText = path
        modeBox.currentIndex = value("Mode", 0)
        speedBox.currentIndex = Math.max(0, speedBox.find(String(value("BaudRate", 115200))))
        bitsBox.currentIndex = Math.max(0, bitsBox.find(String(value("Bits", 8))))
        parityBox.currentIndex = value("Parity", 0)
        stopBox.currentIndex = value("StopBits", 0)
        groups = value("TransmissionGroups", [])
        var groupName = value("TrGroupName", "")
        var named = [qsTr("Defaults"), qsTr("Manual")].concat(groups).indexOf(groupName)
        groupBox.currentIndex = named >= 0 ? named : manualIndex
        multicastField.text = value("UdpSenderIP", "")
        DevicePages.setNumber(multicastPortBox, value("UdpSenderPort", 0))
        listenBox.model = ["", "0.0.0.0"].concat(value("AvailableIpInterfaces", []))
        var listen = value("ListenAddress", "")
        listenBox.currentIndex = Math.max(0, listenBox.find(listen))
        listenBox.editText = listen
        checkSfiBox.checked = value("CheckSfi", false)
        tagCrcBox.checked = value("CheckTagCrc", true)
        pedanticBox.checked = value("TagPedantic", true)
    }
    function groupChosen(index) {
        if (!sensors || index === manualIndex)
            return
        var answer = sensors.getSpecifiedIpAndPort(index === defaultsIndex ? "Standart" : groups[index - 2])
        if (answer.Success !== true) {
            groupBox.currentIndex = manualIndex
            return
        }
        multicastField.text = answer.Ip
        DevicePages.setNumber(multicastPortBox, answer.Port)
    }
    // A sentence's "On" switched by the operator, with the switches it implies.
    function sentenceSwitched(formatter, on, crc) {
        if (formatter === "NSR*") {
            if (on) {
                nameBeforeIns = nameField.text
                nameField.text = "INS"
            } else {
                nameField.text = nameBeforeIns
            }
            sensors.setInsEnabled(on)
        }
        if (on && sensorType === 1) {
            var off = formatter === "HDG" ? ["HCR", "HDT", "THS", "VDO", "VHW"] : formatter === "ROT" ? [] : ["HDG"]
            for (var i = 0; i < off.length; ++i)
                sensors.setSentenceEnabled(off[i], false, false, false)
        }
        if (on && sensorType === 6)
            sensors.setSentenceEnabled(formatter === "VBW" ? "VHW" : "VBW", false, false, false)
        sensors.setSentenceEnabled(formatter, on, crc, true)
    }
    function save() {
        if (DevicePages.isReserved(nameField.text)) {
            reservedDialog.open()
            return
        }
        var map = {
            "Name": nameField.text, "Priority": priorityBox.value, "PosX": posX.value, "PosY": posY.value,
            "PortType": hasPort ? portKind : 100, "CheckSfi": checkSfiBox.checked, "CheckTagCrc": tagCrcBox.checked,
            "TagPedantic": pedanticBox.checked, "StrictParsing": strictBox.checked,
            "DataRecording": recordingBox.checked, "RSTA": rstaBox.checked
        }
        if (hasPort) {
            map.diffCorr = diffBox.checked
            map.Talkers = talkersField.text
            map.Timeout = timeoutBox.value
            map.TcpIP = ipField.text
            map.TcpPort = tcpPortBox.value
            map.Path = pathBox.editText
            map.Mode = modeBox.currentIndex
            map.BaudRate = speedBox.currentText
            map.Bits = bitsBox.currentText
            map.Parity = parityBox.currentIndex
            map.StopBits = stopBox.currentIndex
            map.TcpSrvPort = serverPortBox.value
            map.UdpReceiverPort = serverPortBox.value
            map.UdpSenderIP = portKind === 5 ? ipField.text : multicastField.text
            map.UdpSenderPort = portKind === 5 ? serverPortBox.value : multicastPortBox.value
            map.ListenAddress = listenBox.editText
        }
        var saved = sensors ? sensors.setEditableSensorParameters(map) : false
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.showInfo(saved ? qsTr("Settings saved") : DevicePages.notSavedText(sensors))
    }

    Component.onCompleted: load()

    Flickable {
        id: flick
        anchors { top: parent.top; left: parent.left; bottom: buttons.top; margins: 10 * sf }
        width: Math.min(parent.width * 0.55, fields.width + 20 * sf)
        contentHeight: fields.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: fields
            spacing: 6 * sf

            Grid {
                columns: 2
                columnSpacing: 10 * sf
                rowSpacing: 6 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Sensor type") }
                LabelSelka { objectName: "sensorType"; text: page.value("Type", "") }
                LabelSelka { text: qsTr("Name") }
                TextEditSelka { id: nameField; objectName: "sensorName"; width: 200 * sf }
                LabelSelka { text: qsTr("Priority"); visible: priorityBox.visible }
                SpinBoxSelka {
                    id: priorityBox; objectName: "sensorPriority"; width: 120 * sf; from: 0; to: 99; decimals: 0
                    visible: page.sensorType !== 7 && page.sensorType !== 8
                }
                LabelSelka { text: qsTr("Timeout") + ", " + qsTr("s"); visible: timeoutBox.visible }
                SpinBoxSelka {
                    id: timeoutBox; objectName: "sensorTimeout"; width: 120 * sf; from: 1; to: 999; decimals: 0
                    visible: page.hasPort && page.sensorType !== 7 && page.sensorType !== 8
                }
                LabelSelka { text: qsTr("Talker filter"); visible: talkersField.visible }
                TextEditSelka {
                    id: talkersField
                    objectName: "sensorTalkers"
                    width: 200 * sf
                    placeholderText: "*"
                    visible: page.hasPort && page.sensorType !== 7 && page.sensorType !== 8
                    validator: RegExpValidator { regExp: /^(\*|([A-NR-TV-Z][A-Z]|U[A-Z0-9])(,([A-NR-TV-Z][A-Z]|U[A-Z0-9]))*)?$/ }
                }
                LabelSelka { text: qsTr("Strict verification of sentences"); visible: strictBox.visible }
                CheckBoxSelka {
                    id: strictBox; objectName: "sensorStrict"
                    visible: page.sensors !== null && page.sensors.editSensorSentences.length > 0 && page.sensorType !== 7
                }
                LabelSelka { text: qsTr("Differential\nreceiver"); visible: diffBox.visible }
                CheckBoxSelka { id: diffBox; objectName: "sensorDiffCorr"; visible: page.sensorType === 0 || page.value("isPosition", false) }
                LabelSelka { text: qsTr("Supports targets association"); visible: rstaBox.visible }
                CheckBoxSelka { id: rstaBox; objectName: "sensorRsta"; visible: page.sensorType === 4 }
                LabelSelka { text: qsTr("Data recording"); visible: recordingBox.visible }
                CheckBoxSelka { id: recordingBox; objectName: "sensorRecording"; visible: page.sensorType !== 8 }
                LabelSelka { text: qsTr("Interface"); visible: page.hasPort }
                ComboBoxSelka {
                    id: portBox
                    objectName: "sensorInterface"
                    visible: page.hasPort
                    autoWidth: false
                    width: 200 * sf
                    model: page.portKinds.map(function(kind) { return page.portNames[kind] !== undefined ? page.portNames[kind] : String(kind) })
                }
            }
            LabelSelka {
                objectName: "sensorNonSolas"
                visible: page.hasPort && page.portKind !== 1 && page.portKind !== 2
                text: qsTr("Non-SOLAS interface!")
                color: "red"
            }

            // TCP client and UDP sender: address; TCP client: port.
            Grid {
                columns: 2
                columnSpacing: 10 * sf
                rowSpacing: 6 * sf
                verticalItemAlignment: Grid.AlignVCenter
                visible: page.hasPort
                LabelSelka { text: qsTr("IP address:"); visible: ipField.visible }
                TextEditSelka {
                    id: ipField; objectName: "sensorIp"; width: 200 * sf
                    visible: page.portKind === 0 || page.portKind === 5
                    placeholderText: "000.000.000.000"
                    validator: RegExpValidator { regExp: new RegExp(page.ipPattern) }
                }
                LabelSelka { text: qsTr("Port:"); visible: tcpPortBox.visible }
                SpinBoxSelka {
                    id: tcpPortBox; objectName: "sensorTcpPort"; visible: page.portKind === 0; width: 120 * sf
                    from: 1; to: 65535; decimals: 0; keepsTypedNumber: true
                }
                LabelSelka { text: qsTr("Port:"); visible: serverPortBox.visible }
                SpinBoxSelka {
                    id: serverPortBox; objectName: "sensorServerPort"; width: 120 * sf; from: 1024; to: 65535; decimals: 0
                    keepsTypedNumber: true
                    visible: page.portKind === 3 || page.portKind === 4 || page.portKind === 5
                }
                // Serial.
                LabelSelka { text: qsTr("Port"); visible: page.portKind === 1 }
                ComboBoxSelka { id: pathBox; objectName: "sensorPath"; visible: page.portKind === 1; editable: true; autoWidth: false; width: 200 * sf }
                LabelSelka { text: qsTr("Mode"); visible: page.portKind === 1 }
                ComboBoxSelka { id: modeBox; objectName: "sensorMode"; visible: page.portKind === 1; model: ["232", "422", "485W2", "485W4"] }
                LabelSelka { text: qsTr("Speed"); visible: page.portKind === 1 }
                ComboBoxSelka { id: speedBox; objectName: "sensorSpeed"; visible: page.portKind === 1; model: ["4800", "9600", "19200", "38400", "57600", "115200"] }
                LabelSelka { text: qsTr("Bits"); visible: page.portKind === 1 }
                ComboBoxSelka { id: bitsBox; objectName: "sensorBits"; visible: page.portKind === 1; model: ["5", "6", "7", "8"] }
                LabelSelka { text: qsTr("Parity"); visible: page.portKind === 1 }
                ComboBoxSelka { id: parityBox; objectName: "sensorParity"; visible: page.portKind === 1; model: [qsTr("No"), qsTr("Odd"), qsTr("Even")] }
                LabelSelka { text: qsTr("Stop bit"); visible: page.portKind === 1 }
                ComboBoxSelka { id: stopBox; objectName: "sensorStopBits"; visible: page.portKind === 1; model: ["1", "1.5", "2"] }
                // IEC 61162-450.
                LabelSelka { text: qsTr("Transmission group"); visible: page.portKind === 2 }
                ComboBoxSelka {
                    id: groupBox; objectName: "sensorGroup"; visible: page.portKind === 2; autoWidth: false; width: 200 * sf
                    model: [qsTr("Defaults"), qsTr("Manual")].concat(page.groups)
                    onActivated: page.groupChosen(index)
                }
                LabelSelka { text: qsTr("Address (multicast)"); visible: page.portKind === 2 }
                TextEditSelka {
                    id: multicastField; objectName: "sensorMulticast"; visible: page.portKind === 2; width: 200 * sf
                    readOnly: groupBox.currentIndex !== page.manualIndex
                    validator: RegExpValidator { regExp: new RegExp(page.ipPattern) }
                }
                LabelSelka { text: qsTr("Port"); visible: page.portKind === 2 }
                SpinBoxSelka {
                    id: multicastPortBox; objectName: "sensorMulticastPort"; visible: page.portKind === 2; width: 120 * sf
                    from: 0; to: 65535; decimals: 0; keepsTypedNumber: true; enabled: groupBox.currentIndex === page.manualIndex
                }
                LabelSelka { text: qsTr("Listening address"); visible: page.portKind === 2 }
                ComboBoxSelka { id: listenBox; objectName: "sensorListen"; visible: page.portKind === 2; editable: true; autoWidth: false; width: 200 * sf }
                LabelSelka { text: qsTr("Check destination SFI in sentence"); visible: page.portKind === 2 }
                CheckBoxSelka { id: checkSfiBox; objectName: "sensorCheckSfi"; visible: page.portKind === 2 }
                LabelSelka { text: qsTr("Check TAG CRC"); visible: page.portKind === 2 }
                CheckBoxSelka { id: tagCrcBox; objectName: "sensorTagCrc"; visible: page.portKind === 2 }
                LabelSelka { text: qsTr("TAG strict check"); visible: pedanticBox.visible }
                CheckBoxSelka { id: pedanticBox; objectName: "sensorTagPedantic"; visible: page.portKind === 2 && page.sensorType !== 7 }
            }

            // The antenna's place on board, from the CCRP.
            Grid {
                columns: 2
                columnSpacing: 10 * sf
                rowSpacing: 6 * sf
                verticalItemAlignment: Grid.AlignVCenter
                visible: page.sensorType !== 7
                LabelSelka { text: page.value("Name", "") + "  X, " + qsTr("m") }
                SpinBoxSelka {
                    id: posX; objectName: "sensorPosX"; width: 120 * sf; decimals: 1
                    from: -page.vesselValue(VesselSettings.VESSEL_CCRP_B); to: page.vesselValue(VesselSettings.VESSEL_CCRP_A)
                }
                LabelSelka { text: page.value("Name", "") + "  Y, " + qsTr("m") }
                SpinBoxSelka {
                    id: posY; objectName: "sensorPosY"; width: 120 * sf; decimals: 1
                    from: -page.vesselValue(VesselSettings.VESSEL_CCRP_C); to: page.vesselValue(VesselSettings.VESSEL_CCRP_D)
                }
            }

            LabelSelka {
                objectName: "sensorInsNotice"
                visible: page.value("is_ins", false)
                width: 400 * sf
                wrapMode: Text.WordWrap
                text: qsTr("*This sensor receives data from the INS.") + "\n"
                      + qsTr("Take into account the NSR (Navigation Status Report) data from the INS.")
            }

            // The sentences the sensor accepts.
            Column {
                visible: page.hasPort && page.sensorType !== 7 && page.sensorType !== 8
                spacing: 2 * sf
                Row {
                    spacing: 10 * sf
                    LabelSelka { width: 80 * sf; text: "" }
                    LabelSelka { width: 40 * sf; text: qsTr("On") }
                    LabelSelka { width: 40 * sf; text: qsTr("CRC") }
                }
                Repeater {
                    model: page.sensors ? page.sensors.editSensorSentences : []
                    delegate: Row {
                        readonly property var parts: modelData.split(";")
                        readonly property string formatter: parts.length === 3 ? parts[0] : ""
                        objectName: "sentence_" + formatter
                        visible: parts.length === 3
                        spacing: 10 * sf
                        LabelSelka { width: 80 * sf; text: formatter }
                        CheckBoxSelka {
                            objectName: "sentenceOn_" + formatter
                            width: 40 * sf
                            ignoreClick: true
                            checked: parts[1] === "t"
                            onClicked: page.sentenceSwitched(formatter, !checked, parts[2] === "t")
                        }
                        CheckBoxSelka {
                            objectName: "sentenceCrc_" + formatter
                            width: 40 * sf
                            ignoreClick: true
                            checked: parts[2] === "t"
                            onClicked: page.sensors.setSentenceEnabled(formatter, parts[1] === "t", !checked, true)
                        }
                    }
                }
            }
        }
    }

    SensorMonitor {
        objectName: "sensorMonitor"
        anchors { top: parent.top; bottom: buttons.top; left: flick.right; right: parent.right; margins: 10 * sf }
        sensors: page.sensors
        visible: page.hasPort && page.sensorType !== 8
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; right: parent.right; margins: 10 * sf }
        spacing: 10 * sf
        BarButtonSelka { objectName: "sensorSave"; text: qsTr("Save"); onClicked: page.save() }
        BarButtonSelka { objectName: "sensorBack"; text: qsTr("Back"); onClicked: if (page.sensors) page.sensors.editDevice(-1) }
    }

    InfoDialog {
        id: reservedDialog
        objectName: "sensorReservedDialog"
        title: qsTr("The names \"DR\", \"MAN\", as well as names starting with \"M_\" are reserved.\nPlease enter a different name.")
        applyText: qsTr("Ok")
        onApply: close()
    }
}
