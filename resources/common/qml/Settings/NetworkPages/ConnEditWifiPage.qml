import QtQuick 2.15
import "qrc:/common/qml/Components"

// Wi-Fi tab of the Wi-Fi editor: network name, hidden network and WPA/WPA2 personal security.
// The key shows hidden unless the eye button is on.
Item {
    id: wifiPage
    readonly property bool canSave: ssidEdit.text !== ""
                                    && (securityBox.currentIndex === 0 || passwordEdit.text.length > 7)
    property bool passwordShown: false

    Grid {
        columns: 2
        spacing: 10 * sf
        verticalItemAlignment: Grid.AlignVCenter

        CheckBoxSelka {
            objectName: "checkHidden"
            text: qsTr("Hidden network")
            checked: NetConnModel.editConnectionHidden
            onClicked: NetConnModel.setEditConnectionHidden(checked)
        }
        Item { width: 1; height: 1 }
        LabelSelka { text: qsTr("SSID") }
        TextEditSelka {
            id: ssidEdit
            objectName: "editSsid"
            width: 400 * sf
            text: NetConnModel.editConnectionSsid
            onEditingFinished: NetConnModel.setEditConnectionSsid(text)
        }
        LabelSelka { text: qsTr("Wireless security") }
        ComboBoxSelka {
            id: securityBox
            objectName: "comboSecurity"
            autoWidth: false
            width: 400 * sf
            model: [qsTr("No"), "WPA/WPA2 Personal"]
            currentIndex: NetConnModel.editConnectionSecurityIndex
            onActivated: NetConnModel.setEditConnectionSecurityIndex(index)
        }
        LabelSelka {
            text: qsTr("Password")
            visible: securityBox.currentIndex === 1
        }
        Row {
            spacing: 5 * sf
            visible: securityBox.currentIndex === 1
            TextEditSelka {
                id: passwordEdit
                objectName: "editPassword"
                width: 400 * sf
                echoMode: wifiPage.passwordShown ? TextInput.Normal : TextInput.Password
                text: NetConnModel.editConnectionPassword
                onEditingFinished: NetConnModel.setEditConnectionPassword(text)
            }
            ImageButtonSelka {
                objectName: "buttonShowPassword"
                width: 20 * sf
                height: 20 * sf
                anchors.verticalCenter: parent.verticalCenter
                source: wifiPage.passwordShown ? "qrc:/common/icons/Common/Visible_full.svg"
                                               : "qrc:/common/icons/Common/Visible_off.svg"
                onClicked: wifiPage.passwordShown = !wifiPage.passwordShown
            }
        }
    }
}
