import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The "Shortcuts" settings page: every visible shortcut action with its key and mouse binding;
// capture, clear, factory reset, export and import of binding sets through "ShortcutsModel".
Item {
    id: page

    // The running capture: a key combination or a mouse button, for one row.
    property bool mouseCapture: false
    property int captureRow: -1
    readonly property var texts: mouseCapture ? ({
        press: qsTr("Press the required mouse button..."),
        cleared: qsTr("Mouse buttons shortcut is cleared"),
        clearFailed: qsTr("An error occurred while clearing the mouse buttons shortcut"),
        confirm: qsTr("Do you want to apply to '%1' a mouse button: '%2'?"),
        assigned: qsTr("A new mouse buttons shortcut has been assigned"),
        assignFailed: qsTr("Error when assigning a new mouse buttons shortcut")
    }) : ({
        press: qsTr("Press the required shortcut..."),
        cleared: qsTr("The shortcut command is cleared"),
        clearFailed: qsTr("An error occurred while clearing the shortcut command"),
        confirm: qsTr("Do you want to apply to '%1' a shortcut: '%2'?"),
        assigned: qsTr("A new shortcut has been assigned"),
        assignFailed: qsTr("Error when assigning a new shortcut")
    })

    // Results go to the settings menu's information strip.
    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }
    function startCapture(row, mouse) {
        mouseCapture = mouse
        captureRow = row
        if (mouse)
            ShortcutsModel.captureMouse(row)
        else
            ShortcutsModel.capture(row)
        captureDialog.open()
    }
    function cancelCapture() {
        if (mouseCapture)
            ShortcutsModel.cancelCaptureMouse()
        else
            ShortcutsModel.cancelCapture()
    }
    function confirmCapture(command, shortcut) {
        captureDialog.close()
        confirmDialog.title = texts.confirm.arg(command).arg(shortcut)
        confirmDialog.open()
    }
    function openExport() {
        exportDialog.model = ShortcutsModel.getListMedia()
        exportDialog.editText = ""
        exportDialog.open()
    }
    function openImport() {
        setsModel.clear()
        var sets = ShortcutsModel.getListShortcutsOnMedia()
        for (var path in sets)
            setsModel.append({ "display": sets[path], "value": path })
        importDialog.currentIndex = setsModel.count > 0 ? 0 : -1
        importDialog.open()
    }

    Connections {
        target: ShortcutsModel
        function onResultShortcutCaptureSignal(command, shortcut) { if (!page.mouseCapture) page.confirmCapture(command, shortcut) }
        function onResultMouseCaptureSignal(command, shortcut) { if (page.mouseCapture) page.confirmCapture(command, shortcut) }
    }

    // A binding cell: the binding's text with an edit button at its right.
    component BindingCell: Item {
        property bool mouse: false
        TableColumnDelegateSelka {
            anchors.left: parent.left
            anchors.right: editButton.left
            height: parent.height
            horizontalAlignment: Text.AlignHCenter
        }
        ZorazButtonSelka {
            id: editButton
            objectName: "editButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40 * sf
            borderWidth: 0
            buttonIconSource: "qrc:/common/images/Components/" + styles.paletteString + "/Edit.png"
            onClicked: page.startCapture(styleData.row, parent.mouse)
        }
    }

    VLMTableView {
        id: table
        objectName: "ShortcutsTable"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        model: ShortcutsModel
        selectionMode: Controls1.SelectionMode.NoSelection
        rowDelegate: Rectangle {
            height: 30 * sf
            color: styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                           : styles.tableWidget.colorRowBackgroundFirst
        }
        Controls1.TableViewColumn {
            role: "DescriptionRole"
            title: qsTr("COMMAND")
            width: 240 * sf
            movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 10 * sf }
        }
        Controls1.TableViewColumn {
            role: "KeySequenceRole"
            title: qsTr("SHORTCUT")
            width: 120 * sf
            movable: false
            delegate: BindingCell {}
        }
        Controls1.TableViewColumn {
            role: "MouseButtonsRole"
            title: qsTr("MOUSE")
            width: 120 * sf
            movable: false
            delegate: BindingCell { mouse: true }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60 * sf
        color: styles.bottomWidget.colorBarBackground
        Row {
            x: 10 * sf
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10 * sf
            BarButtonSelka { objectName: "importButton"; text: qsTr("Import"); width: 110 * sf; onClicked: page.openImport() }
            BarButtonSelka { objectName: "exportButton"; text: qsTr("Export"); width: 110 * sf; onClicked: page.openExport() }
            BarButtonSelka { objectName: "resetButton"; text: qsTr("Restore to factory"); width: 170 * sf; onClicked: resetDialog.open() }
        }
    }

    SimpleDialog {
        id: captureDialog
        objectName: "captureDialog"
        width: 250 * sf
        title: page.texts.press
        applyText: qsTr("Clear")
        wrapMode: Text.WordWrap
        // Every key belongs to the capture, Return included.
        Keys.enabled: false
        onCancel: {
            page.cancelCapture()
            close()
        }
        onApply: {
            page.cancelCapture()
            var cleared = page.mouseCapture ? ShortcutsModel.dissableMouseHandler(page.captureRow)
                                            : ShortcutsModel.dissable(page.captureRow)
            page.showInfo(cleared ? page.texts.cleared : page.texts.clearFailed)
            close()
        }
    }

    SimpleDialog {
        id: confirmDialog
        objectName: "confirmDialog"
        applyText: qsTr("Apply")
        wrapMode: Text.WordWrap
        onCancel: close()
        onApply: {
            var assigned = page.mouseCapture ? ShortcutsModel.applyCaptureMouse() : ShortcutsModel.applyCapture()
            page.showInfo(assigned ? page.texts.assigned : page.texts.assignFailed)
            close()
        }
    }

    SimpleDialog {
        id: resetDialog
        objectName: "resetDialog"
        title: qsTr("Do you want to reset to factory settings?")
        applyText: qsTr("Reset")
        onCancel: close()
        onApply: {
            page.showInfo(ShortcutsModel.resetToDefaults() ? qsTr("Restored to Factory Settings")
                                                           : qsTr("Error restoring to factory settings"))
            close()
        }
    }

    ComboBoxEditDialog {
        id: exportDialog
        objectName: "exportDialog"
        z: 30
        title: qsTr("Export a shortcut set")
        applyText: qsTr("Export")
        validator: RegularExpressionValidator { regularExpression: /[0-9A-Za-zА-Яа-яёЁ_-]{0,15}/ }
        onCancel: close()
        onApply: {
            if (editText === "")
                return
            close()
            ShortcutsModel.exportShortcuts(comboDisplayText, editText)
            page.showInfo(ShortcutsModel.exportReport())
        }
    }

    ListModel { id: setsModel }

    ComboBoxDialog {
        id: importDialog
        objectName: "importDialog"
        title: qsTr("Available sets:")
        applyText: qsTr("Import")
        textRole: "display"
        model: setsModel
        onCancel: close()
        onApply: {
            if (currentIndex >= 0 && currentIndex < setsModel.count) {
                const imported = ShortcutsModel.importShortcuts(setsModel.get(currentIndex).value)
                const reason = imported ? "" : ShortcutsModel.importFailure()
                page.showInfo(imported ? qsTr("Apply extern the shortcut set")
                                       : reason === "" ? qsTr("An error occurred while importing the shortcut set")
                                                       : qsTr("The shortcut set was not imported: %1").arg(reason))
            }
            close()
        }
    }
}
