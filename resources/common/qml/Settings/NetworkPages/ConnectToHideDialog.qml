import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/qml/Settings/OrvaneSettingsPages/Information"

// Joins a Wi-Fi adapter to a network that does not announce its name: adapter, SSID, security and
// password. Loaded over the Wi-Fi page, which unloads it on `closed`.
DialogBlank {
    id: dialog
    objectName: "hiddenDialog"
    readonly property var model: typeof AccessPointModel !== "undefined" ? AccessPointModel : null
    readonly property bool secured: securityBox.currentIndex !== 0
    // The adapter and SSID a connection was asked for, for the page to remember.
    signal chosen(string adapter, string ssid)
    signal closed()

    function finish() {
        close()
        closed()
    }

    width: parent ? parent.width * 0.9 : 600 * sf
    height: content.height + 30 * sf

    Column {
        id: content
        anchors.top: parent.top
        anchors.topMargin: 15 * sf
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 15 * sf

        LabelSelka {
            text: qsTr("Hidden network settings:")
            font.family: fontBold.name
            font.bold: true
        }
        Grid {
            columns: 2
            columnSpacing: 20 * sf
            rowSpacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter

            LabelSelka { text: qsTr("Wi-fi adapter:") }
            ComboBoxSelka {
                id: adapterBox
                objectName: "adapterBox"
                autoWidth: false
                width: 250 * sf
                model: dialog.model
                textRole: "NameRole"
            }
            LabelSelka { text: qsTr("SSID:") }
            TextEditSelka {
                id: ssidField
                objectName: "ssidField"
                width: 250 * sf
            }
            LabelSelka { text: qsTr("Wireless Security:") }
            ComboBoxSelka {
                id: securityBox
                objectName: "securityBox"
                autoWidth: false
                width: 250 * sf
                model: [qsTr("No"), qsTr("WPA/WPA2 Personal")]
            }
            LabelSelka {
                visible: dialog.secured
                text: qsTr("Password:")
            }
            PasswordEntry {
                id: passwordEntry
                objectName: "hiddenPassword"
                visible: dialog.secured
                fieldWidth: 220 * sf
                accepted: text.length >= 8 && text.length <= 63
            }
        }
        DialogButtonRow {
            anchors.horizontalCenter: parent.horizontalCenter
            buttonWidth: 160 * sf
            applyText: qsTr("Connect")
            applyEnabled: ssidField.text !== "" && dialog.model !== null
            onApply: {
                dialog.chosen(adapterBox.currentText, ssidField.text)
                dialog.model.connectAp(adapterBox.currentText, ssidField.text, passwordEntry.text, dialog.secured, true)
                dialog.finish()
            }
            onCancel: dialog.finish()
        }
    }
}
