import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// "Connection permissions": the rules that allow or deny communication with an address and port,
// over the list model "CommunicationModel" supplied beside this module (without it the page
// stays empty). Every change needs the service privileges.
Item {
    id: communicationPage
    anchors.fill: parent

    readonly property var model: typeof CommunicationModel !== "undefined" ? CommunicationModel : null
    readonly property bool privileged: typeof Gui !== "undefined" && Gui !== null && Gui.isAdminPrivilegesEnabled === true
    readonly property bool dialogOpen: deleteDialog.visible || addDialog.visible

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }

    ListView {
        id: ruleList
        objectName: "ruleList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 10 * sf
        clip: true
        spacing: 4 * sf
        enabled: communicationPage.privileged && !communicationPage.dialogOpen
        model: communicationPage.model
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            width: ruleList.width
            height: 50 * sf
            color: "transparent"
            border.width: 1
            border.color: styles.bottomWidget.colorTextControlBorder

            Column {
                anchors.left: parent.left
                anchors.leftMargin: 10 * sf
                anchors.right: ruleSwitch.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4 * sf
                LabelSelka {
                    id: nameLabel
                    objectName: "ruleName" + index
                    width: parent.width
                    elide: Text.ElideRight
                    text: qsTr("Name") + ": " + NameRole + " - " + (AllowRole ? qsTr("Allowed") : qsTr("Denied"))
                }
                LabelSelka {
                    objectName: "ruleAddress" + index
                    width: parent.width
                    elide: Text.ElideRight
                    text: qsTr("Rule") + ": " + IpRole + ":" + PortRole + " " + ProtoRole
                }
            }
            SwitchSelka {
                id: ruleSwitch
                objectName: "ruleSwitch" + index
                anchors.right: deleteButton.left
                anchors.rightMargin: 10 * sf
                anchors.verticalCenter: parent.verticalCenter
                active: AllowRole
                onClicked: communicationPage.model.switchRule(index, !AllowRole)
            }
            ImageButtonSelka {
                id: deleteButton
                objectName: "ruleDelete" + index
                anchors.right: parent.right
                anchors.rightMargin: 10 * sf
                anchors.verticalCenter: parent.verticalCenter
                width: 30 * sf
                height: 30 * sf
                source: "qrc:/common/icons/Trash.svg"
                enabled: !communicationPage.model.ruleSwitching
                onClicked: {
                    deleteDialog.row = index
                    deleteDialog.name = nameLabel.text
                    deleteDialog.open()
                }
            }
        }
    }

    // Why there is no rule to see: no firewall service on this workstation, no rule yet, or the
    // service privileges that adding one needs.
    LabelSelka {
        objectName: "emptyNotice"
        anchors.centerIn: ruleList
        width: ruleList.width - 40 * sf
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: ruleList.count === 0
        text: communicationPage.model === null
              ? qsTr("The connection permissions are kept by a firewall service that this workstation does not have.")
              : communicationPage.privileged ? qsTr("No rule yet: every connection follows the firewall's defaults.")
                                             : qsTr("No rule yet. Adding one needs the service privileges.")
    }

    Rectangle {
        id: bottomBar
        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !communicationPage.dialogOpen

        ButtonSelka {
            objectName: "buttonAddRule"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Add rule")
            enabled: communicationPage.privileged && communicationPage.model !== null
            onClicked: addDialog.open()
        }
        PrivilegesButton {
            objectName: "privilegesButton"
            anchors.right: parent.right
            // Left of the settings area's own back button, which shows on this page.
            anchors.rightMargin: 50 * sf
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    SimpleDialog {
        id: deleteDialog
        objectName: "deleteRuleDialog"
        property int row: -1
        property string name: ""
        title: qsTr("Delete rule") + " " + name + " ?"
        applyText: qsTr("Delete")
        onCancel: close()
        onApply: {
            if (communicationPage.model && !communicationPage.model.removeRule(row))
                communicationPage.showInfo(qsTr("Deleting rule error"))
            close()
        }
    }

    DialogBlank {
        id: addDialog
        objectName: "addRuleDialog"
        width: 420 * sf
        height: addColumn.height + 20 * sf

        Column {
            id: addColumn
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10 * sf
            spacing: 10 * sf

            DialogTitle { text: qsTr("Adding a communication rule") }
            Grid {
                columns: 2
                spacing: 8 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Rule name:") }
                TextEditSelka { id: ruleNameEdit; objectName: "editRuleName"; width: 220 * sf }
                LabelSelka { text: qsTr("IP:") }
                TextEditSelka {
                    id: ipEdit
                    objectName: "editIp"
                    width: 220 * sf
                    placeholderText: "192.168.0.1"
                    validator: RegularExpressionValidator {
                        regularExpression: /^((25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)$/
                    }
                }
                LabelSelka { text: qsTr("Port:") }
                SpinBoxSelka {
                    id: portBox
                    objectName: "spinBoxPort"
                    width: 120 * sf
                    from: 0
                    to: 65535
                    step: 1
                    decimals: 0
                    displayValue: "0"
                }
                LabelSelka { text: qsTr("Protocol:") }
                ComboBoxSelka {
                    id: protocolBox
                    objectName: "comboBoxProtocol"
                    autoWidth: false
                    width: 120 * sf
                    model: ["TCP", "UDP"]
                }
            }
            DialogButtonRow {
                objectName: "addRuleButtons"
                applyText: qsTr("Add")
                onApply: {
                    if (communicationPage.model)
                        communicationPage.model.addRule(ruleNameEdit.text, ipEdit.text, portBox.displayValue,
                                                        protocolBox.currentIndex)
                    addDialog.close()
                }
                onCancel: addDialog.close()
            }
        }
    }
}
