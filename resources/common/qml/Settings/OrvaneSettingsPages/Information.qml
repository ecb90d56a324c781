import QtQuick 2.15
import QtQuick.Controls 2.15
import ApplicationType 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "Information"

// The system information page: the system's identity and this workstation's name and SFI, whose
// fields the service privileges enable; the privileges button; the update check and the restarts
// into service mode and screen test; and the change of the access password.
Item {
    id: informationPage
    anchors.fill: parent
    readonly property alias privilegesGranted: privilegesButton.granted
    readonly property var devices: typeof ExternalDevices !== "undefined" ? ExternalDevices : null
    readonly property bool isTour: typeof Gui !== "undefined" && Gui !== null
                                   && Gui.getApplicationType() === ApplicationType.Selka_Tour
    property bool checkingUpdates: false
    // The host's exit code of the restart the password dialog was opened for.
    property int pendingRestart: -1

    // Asks the host to end the application with `code`: it restarts as the code says.
    function exitApp(code) {
        if (typeof CommonModel !== "undefined" && CommonModel !== null)
            CommonModel.exitApp(code)
    }
    // With service privileges at once with `grantedCode`; otherwise after the password, with
    // `passwordCode`.
    function restart(grantedCode, passwordCode, title) {
        if (privilegesGranted) {
            exitApp(grantedCode)
            return
        }
        pendingRestart = passwordCode
        restartDialog.title = title
        restartDialog.open()
    }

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
        // On a low panel the bar shows, untouched, that the page goes on.
        ScrollBar.vertical.policy: contentHeight > height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

        Column {
            id: content
            x: 10
            y: 10
            spacing: 10 * sf
            SystemIdentity {
                objectName: "systemIdentity"
                editable: informationPage.privilegesGranted
                stationShown: !informationPage.isTour
            }
            PrivilegesButton {
                id: privilegesButton
                objectName: "privilegesButton"
            }
            Row {
                spacing: 10 * sf
                ButtonSelka {
                    objectName: "checkUpdatesButton"
                    text: qsTr("Check & update")
                    enabled: informationPage.devices !== null && !informationPage.checkingUpdates
                    onClicked: {
                        informationPage.checkingUpdates = true
                        informationPage.devices.checkUpdates()
                    }
                }
                ButtonSelka {
                    objectName: "serviceModeButton"
                    text: qsTr("Service mode")
                    onClicked: informationPage.restart(0, 0, qsTr("Reboot in service mode"))
                }
                ButtonSelka {
                    objectName: "screenTestButton"
                    text: qsTr("Screen test")
                    onClicked: informationPage.restart(5, 4, qsTr("Reboot for screen test"))
                }
            }
            PasswordChangeForm {
                id: passwordChange
                objectName: "passwordChangeForm"
            }
        }
    }

    PasswordDialog {
        id: restartDialog
        objectName: "restartDialog"
        applyText: qsTr("Reboot")
        onApply: {
            close()
            informationPage.exitApp(informationPage.pendingRestart)
        }
        onCancel: close()
        onShowInfo: informationPage.showInfo(text)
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
