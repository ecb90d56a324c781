import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The change of the workstation's access password: the current password, checked at every edit
// by "PasswordController", then a new one that meets the rules, typed twice, and a confirmation.
// Outcomes go to the settings view's information strip.
Item {
    id: root
    readonly property string passFile: ".settingsHash"
    readonly property bool hasController: typeof PasswordController !== "undefined" && PasswordController !== null
    readonly property bool currentAccepted: current.accepted
    readonly property bool newAccepted: isAcceptable(newPassword.text)
    readonly property bool confirmAccepted: confirmation.text !== "" && confirmation.text === newPassword.text
    readonly property bool dialogOpen: confirmDialog.visible
    // Emptying the fields is no entry: it checks nothing.
    property bool clearing: false

    implicitWidth: layout.width
    implicitHeight: layout.height

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined" && SettingsModel !== null)
            SettingsModel.showInfo(text)
    }
    // 1: the stored password; 0: another one; anything else: the password file failed.
    function check(text) {
        return hasController ? PasswordController.passwordCheck(passFile, text) : 0
    }
    // 8 to 15 characters with a small and a capital Latin letter, a digit and a symbol.
    function isAcceptable(text) {
        return text.length >= 6 && text.length <= 15
            && /^(?=.*[a-z])(?=.*[A-Z])(?=.*[0-9])(?=.*[~!#$%&? "=]).{8,}$/.test(text)
    }
    function clear() {
        clearing = true
        current.text = ""
        newPassword.text = ""
        confirmation.text = ""
        current.accepted = false
        clearing = false
    }
    function change() {
        confirmDialog.close()
        // The controller checks the current password again: it may have changed since it was typed.
        var changed = hasController && PasswordController.changePassword(passFile, current.text, newPassword.text)
        if (changed) {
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
                    onTextChanged: {
                        if (root.clearing)
                            return
                        var answer = root.check(text)
                        if (answer === 1)
                            accepted = true
                        else if (answer === 0)
                            accepted = false
                        else
                            root.showInfo(qsTr("Incorrect password!"))
                    }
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
