import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The change of the workstation's access password: the current password, then a new one that
// meets the rules, typed twice, and a confirmation. "PasswordController" checks the current
// password only then (it slows down after failed checks, so nothing is checked while typing).
// Outcomes go to the settings view's information strip.
Item {
    id: root
    readonly property string passFile: ".settingsHash"
    readonly property bool hasController: typeof PasswordController !== "undefined" && PasswordController !== null
    readonly property bool currentAccepted: current.accepted
    readonly property bool newAccepted: isAcceptable(newPassword.text)
    readonly property bool confirmAccepted: confirmation.text !== "" && confirmation.text === newPassword.text
    readonly property bool dialogOpen: confirmDialog.visible

    implicitWidth: layout.width
    implicitHeight: layout.height

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined" && SettingsModel !== null)
            SettingsModel.showInfo(text)
    }
    // 1: the stored password; 0: another one; -2: not checked, a delay after failures runs;
    // anything else: the password file failed.
    function check(text) {
        return hasController ? PasswordController.passwordCheck(passFile, text) : 0
    }
    // 8 to 15 characters with a small and a capital Latin letter, a digit and a symbol.
    function isAcceptable(text) {
        return text.length >= 6 && text.length <= 15
            && /^(?=.*[a-z])(?=.*[A-Z])(?=.*[0-9])(?=.*[~!#$%&? "=]).{8,}$/.test(text)
    }
    function clear() {
        current.text = ""
        newPassword.text = ""
        confirmation.text = ""
    }
    function change() {
        confirmDialog.close()
        // The one check of the current password: nothing is checked while it is typed.
        var answer = check(current.text)
        if (answer === -2) {
            showInfo(qsTr("Too many wrong passwords: try again in %1 s").arg(PasswordController.secondsToWait()))
        } else if (answer === 0) {
            showInfo(qsTr("Incorrect password!"))
        } else if (answer === 1 && PasswordController.changePassword(passFile, current.text, newPassword.text)) {
            clear()
            showInfo(qsTr("Password changed"))
        } else {
            showInfo(qsTr("Password change error!"))
        }
    }

    onVisibleChanged: if (!visible) clear()
    Component.onDestruction: clear()

    Column {
        id: layout
        spacing: 10 * sf

        LabelSelka { text: qsTr("Change password") }
        Row {
            spacing: 20 * sf
            Grid {
                columns: 2
                rowSpacing: 10 * sf
                columnSpacing: 10 * sf
                verticalItemAlignment: Grid.AlignVCenter

                LabelSelka { text: qsTr("Current password") }
                PasswordEntry {
                    id: current
                    objectName: "currentPassword"
                    readOnly: root.dialogOpen
                    accepted: text !== ""
                }
                LabelSelka { text: qsTr("New password"); enabled: root.currentAccepted }
                PasswordEntry {
                    id: newPassword
                    objectName: "newPassword"
                    enabled: root.currentAccepted
                    readOnly: root.dialogOpen
                    accepted: root.newAccepted
                }
                LabelSelka { text: qsTr("Confirm new password"); enabled: root.currentAccepted }
                PasswordEntry {
                    id: confirmation
                    objectName: "confirmPassword"
                    enabled: root.currentAccepted
                    readOnly: root.dialogOpen
                    accepted: root.confirmAccepted
                }
            }
            Text {
                width: 260 * sf
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                font.family: fontRegular.name
                font.pixelSize: 12 * sf
                color: styles.bottomWidget.colorText
                text: qsTr("Password requirements:<ul><li>latin alphabet;</li><li>from 6 to 15 characters;</li><li>contains numbers;</li>")
                      + "<li>" + qsTr("contains uppercase and lowercase letters.") + "</li>"
                      + "<li>" + qsTr("contains symbols;") + "</li></ul>"
                      + qsTr("Default password is indicated in the documentation.")
            }
        }
        ButtonSelka {
            objectName: "buttonSavePassword"
            text: qsTr("Save password")
            enabled: root.currentAccepted && root.newAccepted && root.confirmAccepted && !root.dialogOpen
            onClicked: confirmDialog.open()
        }
        Text {
            font.family: fontRegular.name
            font.pixelSize: 12 * sf
            color: styles.bottomWidget.colorText
            textFormat: Text.StyledText
            text: "<font color=\"" + styles.sideWidget.colorTextRed + "\">" + qsTr("ATTENTION: ") + "</font>"
                  + qsTr("You can't reset password! Save it, print it and store it in a safe place.")
        }
    }

    SimpleDialog {
        id: confirmDialog
        objectName: "confirmPasswordChange"
        parent: root
        title: qsTr("Confirm password change")
        applyText: qsTr("Change")
        onApply: root.change()
        onCancel: close()
    }
}
