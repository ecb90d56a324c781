import QtQuick 2.15
import "qrc:/common/qml/Components"

// Main tab of the bond editor: name, interface, mode, link monitoring and automatic connection on
// the left, the Ethernet ports of the bond on the right. Ticking a port changes only the editing
// state; NetworkManager hears of it with "Save".
Item {
    id: bondPage
    readonly property bool canSave: nameEdit.text !== ""
    readonly property var ports: NetConnModel.getInterfaces(true).slice(1)

    function togglePort(name) {
        var slaves = NetConnModel.editConnectionBondSlaveDevList.slice()
        var at = slaves.indexOf(name)
        if (at >= 0)
            slaves.splice(at, 1)
        else
            slaves.push(name)
        NetConnModel.setEditConnectionBondSlaveDevList(slaves)
    }

    Grid {
        id: settingsGrid
        width: parent.width / 2
        columns: 2
        spacing: 10 * sf
        verticalItemAlignment: Grid.AlignVCenter

        LabelSelka { text: qsTr("Name") }
        TextEditSelka {
            id: nameEdit
            objectName: "editName"
            width: 250 * sf
            text: NetConnModel.editConnectionName
            onEditingFinished: NetConnModel.setEditConnectionName(text)
        }
        LabelSelka { text: qsTr("Interface") }
        TextEditSelka {
            objectName: "editInterface"
            width: 250 * sf
            maximumLength: 15
            validator: RegularExpressionValidator { regularExpression: /[a-z0-9]{0,15}/ }
            text: NetConnModel.editConnectionInterface
            onEditingFinished: NetConnModel.setEditConnectionInterface(text)
        }
        LabelSelka { text: qsTr("Mode") }
        ComboBoxSelka {
            objectName: "comboMode"
            autoWidth: false
            width: 250 * sf
            model: NetConnModel.getBondModes()
            currentIndex: NetConnModel.editConnectionBondMode
            onActivated: NetConnModel.setEditConnectionBondMode(index)
        }
        LabelSelka { text: qsTr("Monitoring interval") }
        Row {
            spacing: 5 * sf
            SpinBoxSelka {
                objectName: "spinMonitor"
                from: 10
                to: 1000
                step: 10
                controlStep: 1
                decimals: 0
                displayValue: String(NetConnModel.editConnectionBondMonitor)
                onValueChanged: NetConnModel.setEditConnectionBondMonitor(value)
            }
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("ms") }
        }
        LabelSelka { text: qsTr("Autoconnection") }
        CheckBoxSelka {
            objectName: "checkAutoConnect"
            checked: NetConnModel.editConnectionAutoConnect
            onClicked: NetConnModel.setEditConnectionAutoConnect(checked)
        }
        LabelSelka { text: qsTr("Autoconnection priority") }
        ConnEditPrioritySpin { objectName: "spinPriority" }
    }

    Column {
        anchors.left: settingsGrid.right
        anchors.leftMargin: 10 * sf
        anchors.right: parent.right
        spacing: 5 * sf
        LabelSelka { text: qsTr("Bonding interfaces:") }
        Rectangle {
            width: parent.width
            height: 200 * sf
            color: "transparent"
            border.width: 1
            border.color: styles.bottomWidget.colorTextControlBorder
            Column {
                anchors.fill: parent
                anchors.margins: 5 * sf
                Repeater {
                    model: bondPage.ports
                    Item {
                        width: parent.width
                        height: 25 * sf
                        CheckBoxSelka {
                            objectName: "checkPort" + index
                            anchors.verticalCenter: parent.verticalCenter
                            ignoreClick: true
                            text: modelData
                            checked: NetConnModel.editConnectionBondSlaveDevList.indexOf(modelData) >= 0
                            onClicked: bondPage.togglePort(modelData)
                        }
                    }
                }
            }
        }
    }
}
