import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "Information"

// The system information page. So far it holds the service privileges button, the change of the
// access password and the update check; the system's identity, whose fields the privileges enable,
// and the service actions come with the system configuration pages.
Item {
    id: informationPage
    anchors.fill: parent
    readonly property alias privilegesGranted: privilegesButton.granted
    readonly property var devices: typeof ExternalDevices !== "undefined" ? ExternalDevices : null
    property bool checkingUpdates: false

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }
    // The maintenance tool's answer: 0 updates found, 1 none required, 2 none found, 3 a wrong
    // system time; a crash of the tool is a checker error.
    function onUpdateCheckFinished(exitCode, exitStatus) {
        checkingUpdates = false
        if (exitStatus !== 0)
            showInfo(qsTr("Update checker error"))
        else if (exitCode === 0)
            updateDialog.open()
        else if (exitCode === 1)
            showInfo(qsTr("No updates are required"))
        else if (exitCode === 2)
            showInfo(qsTr("Update not found"))
        else if (exitCode === 3)
            showInfo(qsTr("Update error: Check the system time"))
        else
            showInfo(qsTr("Update check error"))
    }

    Connections {
        target: informationPage.devices
        function onCheckUpdatesFinished(exitCode, exitStatus) { informationPage.onUpdateCheckFinished(exitCode, exitStatus) }
    }

    ScrollView {
        anchors.fill: parent
        clip: true
        contentWidth: content.implicitWidth + 20
        contentHeight: content.implicitHeight + 20

        Column {
            id: content
            x: 10
            y: 10
            spacing: 10 * sf
            PrivilegesButton {
                id: privilegesButton
                objectName: "privilegesButton"
            }
            PasswordChangeForm {
                id: passwordChange
                objectName: "passwordChangeForm"
            }
            ButtonSelka {
                objectName: "checkUpdatesButton"
                text: qsTr("Check & update")
                enabled: informationPage.devices !== null && !informationPage.checkingUpdates
                onClicked: {
                    informationPage.checkingUpdates = true
                    informationPage.devices.checkUpdates()
                }
            }
        }
    }

    SimpleDialog {
        id: updateDialog
        objectName: "updateDialog"
        title: qsTr("New Updates found. Update system?\nSystem will reboot.")
        applyText: qsTr("Update")
        onCancel: close()
        onApply: {
            close()
            if (typeof CommonModel !== "undefined")
                CommonModel.exitApp(3)
        }
    }
}
