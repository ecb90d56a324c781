import QtQuick 2.15
import "qrc:/common/qml/Components"

// IPv4 tab of the editors: DHCP or static addresses with gateway and DNS servers. A static profile
// can be saved only with at least one address row, every address and mask accepted and the DNS
// text accepted; the texts are checked as they are typed.
Item {
    id: ip4Page
    readonly property bool isStatic: methodBox.currentIndex === 1
    property bool canSave: true
    property int selectedRow: -1

    // Whether saving is allowed; tells the developer console why not.
    function recheck() {
        if (!isStatic) {
            canSave = true
            return
        }
        var reason = ""
        if (addressRows.count === 0)
            reason = "IP address not specified"
        else if (dnsEdit.text !== "" && !NetConnModel.isDnsList(dnsEdit.text))
            reason = "Incorrect DNS"
        for (var row = 0; reason === "" && row < addressRows.count; ++row) {
            var cells = addressRows.itemAt(row)
            if (!cells)
                continue
            if (!NetConnModel.isIp4Address(cells.address))
                reason = "Incorrect IP address"
            else if (!NetConnModel.isNetmask(cells.mask))
                reason = "Incorrect mask"
        }
        if (reason !== "")
            console.log(reason)
        canSave = reason === ""
    }

    onIsStaticChanged: recheck()
    Component.onCompleted: recheck()

    Column {
        spacing: 10 * sf

        Grid {
            columns: 2
            spacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter

            LabelSelka { text: qsTr("DHCP or manual IP") }
            ComboBoxSelka {
                id: methodBox
                objectName: "comboMethod"
                autoWidth: false
                width: 200 * sf
                model: ["DHCP", "Static"]
                currentIndex: NetConnModel.editConnectionIp4MethodIndex
                onActivated: NetConnModel.setEditConnectionIp4MethodIndex(index)
            }
            LabelSelka { text: qsTr("Gate"); visible: ip4Page.isStatic }
            ConnEditAddressField {
                objectName: "editGate"
                visible: ip4Page.isStatic
                stored: NetConnModel.editConnectionGate
                accepts: function(text) { return text === "" || NetConnModel.isIp4Address(text) }
                onCommit: NetConnModel.setEditConnectionGate(text)
            }
            LabelSelka { text: qsTr("DNS"); visible: ip4Page.isStatic }
            ConnEditAddressField {
                id: dnsEdit
                objectName: "editDns"
                visible: ip4Page.isStatic
                listAllowed: true
                placeholderText: "192.168.0.1,8.8.8.8"
                stored: NetConnModel.editConnectionDns
                accepts: function(text) { return text === "" || NetConnModel.isDnsList(text) }
                onCommit: NetConnModel.setEditConnectionDns(text)
                onTextChanged: ip4Page.recheck()
                onActiveFocusChanged: if (!activeFocus) ip4Page.recheck()
            }
        }

        Row {
            visible: ip4Page.isStatic
            spacing: 10 * sf

            Rectangle {
                width: 410 * sf
                height: 200 * sf
                color: "transparent"
                border.width: 1
                border.color: styles.bottomWidget.colorTextControlBorder

                Column {
                    anchors.fill: parent
                    anchors.margins: 5 * sf
                    spacing: 4 * sf
                    Row {
                        spacing: 10 * sf
                        LabelSelka { width: 195 * sf; text: "IP:" }
                        LabelSelka { width: 195 * sf; text: qsTr("Mask:") }
                    }
                    Repeater {
                        id: addressRows
                        objectName: "addressRows"
                        // One row per entry: an edit that keeps the number of rows keeps the rows
                        // (and the focus) and shows the new texts.
                        model: NetConnModel.editConnectionIp4List.length
                        onCountChanged: ip4Page.recheck()
                        Row {
                            readonly property var parts: (NetConnModel.editConnectionIp4List[index] || "/").split("/")
                            // Aliases: the check reads the texts as typed, before any binding updates.
                            property alias address: addressEdit.text
                            property alias mask: maskEdit.text
                            spacing: 10 * sf
                            ConnEditAddressField {
                                id: addressEdit
                                objectName: "editAddress" + index
                                width: 195 * sf
                                placeholderText: "192.168.0.10"
                                stored: parent.parts[0]
                                accepts: NetConnModel.isIp4Address
                                onCommit: NetConnModel.editIp4Address(index, 0, text)
                                onTextChanged: ip4Page.recheck()
                                onActiveFocusChanged: if (activeFocus) ip4Page.selectedRow = index
                            }
                            ConnEditAddressField {
                                id: maskEdit
                                objectName: "editMask" + index
                                width: 195 * sf
                                placeholderText: "255.255.255.0"
                                stored: parent.parts.length > 1 ? parent.parts[1] : ""
                                accepts: NetConnModel.isNetmask
                                onCommit: NetConnModel.editIp4Address(index, 1, text)
                                onTextChanged: ip4Page.recheck()
                                onActiveFocusChanged: if (activeFocus) ip4Page.selectedRow = index
                            }
                        }
                    }
                }
            }
            Column {
                spacing: 10 * sf
                ButtonSelka {
                    objectName: "buttonAddAddress"
                    width: 30 * sf
                    text: "+"
                    onClicked: {
                        NetConnModel.addIp4Address()
                        ip4Page.recheck()
                    }
                }
                ButtonSelka {
                    objectName: "buttonRemoveAddress"
                    width: 30 * sf
                    text: "-"
                    onClicked: {
                        if (ip4Page.selectedRow < 0)
                            return
                        NetConnModel.removeIp4Address(ip4Page.selectedRow)
                        ip4Page.selectedRow = -1
                        ip4Page.recheck()
                    }
                }
            }
        }
    }
}
