import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The named settings sets of the user: activate, overwrite, save under a new name, delete, and
// the factory reset, through the settings owner "Settings". Outcomes go to the settings view's
// information strip.
Item {
    id: settingsManageItem
    anchors.fill: parent

    readonly property bool hasOwner: typeof Settings !== "undefined" && Settings !== null
    readonly property bool dialogOpen: dialogSettingsActivate.visible || rewriteSettingsSetDialog.visible
                                       || dialogSettingsSetDelete.visible || dialogResetDefaults.visible
                                       || dialogNewPreset.visible
    readonly property bool setChosen: cbSettingsSet.displayText !== ""

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }
    function configs() {
        return hasOwner ? Settings.getCurrentUserConfigsList() : []
    }
    function readSets(shownName) {
        cbSettingsSet.model = configs()
        cbSettingsSet.currentIndex = shownName === undefined ? -1 : cbSettingsSet.find(shownName)
    }
    function saveAs() {
        var name = dialogNewPreset.editText
        if (name === "")
            return
        dialogNewPreset.close()
        if (hasOwner && Settings.isConfigExists(name)) {
            rewriteSettingsSetDialog.settSet = name
            rewriteSettingsSetDialog.open()
        } else if (hasOwner && Settings.saveSettings(name)) {
            showInfo(qsTr("New settings set saved"))
            readSets(name)
        } else {
            showInfo(qsTr("An error occurred while saving the set"))
        }
        dialogNewPreset.editText = ""
        dialogNewPreset.currentIndex = -1
    }

    Component.onCompleted: {
        readSets()
        dialogNewPreset.model = configs()
        dialogNewPreset.editText = ""
        dialogNewPreset.currentIndex = -1
    }

    Flow {
        objectName: "settingsManageControls"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.topMargin: 10
        anchors.rightMargin: 84
        spacing: 10
        enabled: !settingsManageItem.dialogOpen

        Row {
            spacing: 10
            LabelSelka {
                text: qsTr("Set:")
                font.pixelSize: 14 * sf
                font.family: fontBold.name
            }
            ComboBoxSelka {
                id: cbSettingsSet
                objectName: "cbSettingsSet"
                autoWidth: false
                width: 130 * sf
                height: 20 * sf
            }
            ButtonSelka {
                objectName: "buttonActivate"
                width: 110 * sf
                text: qsTr("Activate")
                enabled: settingsManageItem.setChosen
                onClicked: dialogSettingsActivate.open()
            }
        }
        Row {
            spacing: 10
            ButtonSelka {
                objectName: "buttonSave"
                width: 110 * sf
                text: qsTr("Save")
                enabled: settingsManageItem.setChosen
                onPressed: rewriteSettingsSetDialog.settSet = cbSettingsSet.displayText
                onClicked: rewriteSettingsSetDialog.open()
            }
            ButtonSelka {
                objectName: "buttonSaveAs"
                width: 110 * sf
                text: qsTr("Save as")
                onClicked: {
                    dialogNewPreset.open()
                    dialogNewPreset.setFocus()
                }
            }
            ButtonSelka {
                objectName: "buttonDelete"
                width: 110 * sf
                text: qsTr("Delete")
                enabled: settingsManageItem.setChosen
                onClicked: dialogSettingsSetDelete.open()
            }
        }
        ButtonSelka {
            objectName: "buttonRestore"
            width: 170 * sf
            text: qsTr("Restore to factory")
            onClicked: dialogResetDefaults.open()
        }
    }

    SimpleDialog {
        id: dialogSettingsActivate
        objectName: "dialogSettingsActivate"
        width: 350 * sf
        title: qsTr("Activate the set") + " " + cbSettingsSet.displayText + "?"
        applyText: qsTr("Activate")
        onCancel: close()
        onApply: {
            var activated = settingsManageItem.hasOwner && Settings.loadSettings(cbSettingsSet.displayText)
            settingsManageItem.showInfo(activated ? qsTr("Set successfully activated") : qsTr("Set activation error"))
            close()
        }
    }
    SimpleDialog {
        id: rewriteSettingsSetDialog
        objectName: "rewriteSettingsSetDialog"
        property string settSet: ""
        width: 350 * sf
        title: qsTr("Overwrite set") + " " + settSet + "?"
        applyText: qsTr("Overwrite")
        onCancel: {
            close()
            settSet = ""
        }
        onApply: {
            var saved = settingsManageItem.hasOwner && Settings.saveSettings(settSet)
            settingsManageItem.showInfo(saved ? qsTr("Save") : qsTr("An error occurred while saving the set"))
            close()
            settSet = ""
        }
    }
    SimpleDialog {
        id: dialogSettingsSetDelete
        objectName: "dialogSettingsSetDelete"
        width: 350 * sf
        title: qsTr("Delete setting set") + " " + cbSettingsSet.displayText + "?"
        applyText: qsTr("Delete")
        onCancel: close()
        onApply: {
            if (settingsManageItem.hasOwner && Settings.deleteSettings(cbSettingsSet.displayText)) {
                settingsManageItem.showInfo(qsTr("Deleted"))
                settingsManageItem.readSets()
            } else {
                settingsManageItem.showInfo(qsTr("Error deleting set"))
            }
            close()
        }
    }
    SimpleDialog {
        id: dialogResetDefaults
        objectName: "dialogResetDefaults"
        width: 350 * sf
        title: qsTr("Do you want to reset to factory settings?")
        applyText: qsTr("Reset")
        onCancel: close()
        onApply: {
            var reset = settingsManageItem.hasOwner && Settings.resetToDefaults()
            settingsManageItem.showInfo(reset ? qsTr("Restored to Factory Settings")
                                              : qsTr("Error restoring to factory settings"))
            close()
        }
    }
    ComboBoxDialog {
        id: dialogNewPreset
        objectName: "dialogNewPreset"
        title: qsTr("Enter a name for the new preset:")
        applyText: qsTr("Save")
        editable: true
        validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-zА-Яа-яёЁ_-]{0,15}/ }
        onApply: settingsManageItem.saveAs()
        onCancel: {
            close()
            editText = ""
            currentIndex = -1
        }
    }
}
