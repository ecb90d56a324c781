import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// Backups: the archives found so far, with export, restore and delete per row, a search of the
// Backups folder and the removable media, and the creation of a new backup. The operations report
// in the settings view's information line.
Item {
    id: backupPage
    anchors.fill: parent
    readonly property var model: typeof BackupModel !== "undefined" ? BackupModel : null
    readonly property bool busy: model !== null && model.inProgress
    readonly property bool searching: model !== null && model.searchInProgress
    readonly property bool dialogOpen: createDialog.visible || deleteDialog.visible || restoreDialog.visible
                                       || exportDialog.visible
    property int selectedRow: -1
    property string selectedTime: ""
    // The search the page starts when it opens lists what is there; it is not announced.
    property bool openingSearch: false

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }
    function statusText(texts, status) {
        return status >= 0 && status < texts.length ? texts[status] : ""
    }
    function select(row, time) {
        selectedRow = row
        selectedTime = time
    }

    Component.onCompleted: {
        if (model && !searching && !busy)
            openingSearch = model.startSearchBackupOnMedia()
    }

    Connections {
        target: backupPage.model
        function onBackupStatusChangedSignal(status) {
            backupPage.showInfo(backupPage.statusText([qsTr("Backup creation started"),
                                                       qsTr("The backup was created successfully"),
                                                       qsTr("An error occurred while creating a backup")], status))
        }
        function onRestoreStatusChangedSignal(status, reason) {
            backupPage.showInfo(reason ? reason
                                       : backupPage.statusText([qsTr("Restoring from backup has started"),
                                                                qsTr("Restoring from backup completed"),
                                                                qsTr("An error occurred while restoring from backup")],
                                                               status))
        }
        function onExportStatusChangedSignal(status, file, reason) {
            var text = reason ? reason
                              : backupPage.statusText(["", qsTr("The backup was exported successfully"),
                                                       qsTr("An error occurred while exporting a backup")], status)
            backupPage.showInfo(file ? text + " " + qsTr("File: %1").arg(file) : text)
        }
        function onSearchStatusChangedSignal(status) {
            var quiet = backupPage.openingSearch && status === 1
            backupPage.openingSearch = false
            if (!quiet)
                backupPage.showInfo(backupPage.statusText(["", qsTr("Backup search completed successfully"),
                                                           qsTr("An error occurred while searching a backup")], status))
        }
    }

    Rectangle {
        id: frame
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: 10 * sf
        color: "transparent"
        border.width: 1
        border.color: styles.bottomWidget.colorText

        ListView {
            id: archives
            objectName: "backupList"
            anchors.fill: parent
            anchors.margins: 5 * sf
            clip: true
            spacing: 6 * sf
            model: backupPage.model
            delegate: Item {
                id: row
                objectName: "backupRow"
                width: archives.width
                height: 3 * 26 * sf
                Grid {
                    anchors.left: parent.left
                    anchors.right: buttons.left
                    anchors.verticalCenter: parent.verticalCenter
                    columns: 2
                    columnSpacing: 6 * sf
                    Repeater {
                        model: [qsTr("File"), NameRole, qsTr("Creation date"), CreationTimeRole,
                                qsTr("Version"), String(VersionRole)]
                        delegate: LabelSelka {
                            height: 26 * sf
                            text: index % 2 === 0 ? modelData + ": " : modelData
                            font.bold: index % 2 === 0
                            font.pixelSize: 14 * sf
                            elide: Text.ElideMiddle
                        }
                    }
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8 * sf
                    enabled: !backupPage.dialogOpen && !backupPage.busy && !backupPage.searching
                    Repeater {
                        model: [{"name": "exportButton", "icon": "qrc:/common/icons/USB.svg", "dialog": exportDialog,
                                 "label": qsTr("Export")},
                                {"name": "restoreButton", "icon": "qrc:/common/icons/reset.png", "dialog": restoreDialog,
                                 "label": qsTr("Restore")},
                                {"name": "deleteButton", "icon": "qrc:/common/icons/Trash.svg", "dialog": deleteDialog,
                                 "label": qsTr("Delete")}]
                        delegate: Column {
                            spacing: 2 * sf
                            ImageButtonSelka {
                                objectName: modelData.name
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 32 * sf
                                height: 32 * sf
                                source: modelData.icon
                                imageColor: styles.bottomWidget.colorText
                                onClicked: {
                                    backupPage.select(row.rowIndex, row.creationText)
                                    modelData.dialog.open()
                                }
                            }
                            LabelSelka {
                                objectName: modelData.name + "Label"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.label
                            }
                        }
                    }
                }
                readonly property int rowIndex: index
                readonly property string creationText: CreationTimeRole
            }
        }
    }

    Row {
        id: bottomBar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 60 * sf
        spacing: 20 * sf
        enabled: !backupPage.dialogOpen
        ButtonSelka {
            objectName: "searchButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 200 * sf
            height: 35 * sf
            enabled: !backupPage.busy
            text: backupPage.searching ? qsTr("Cancel search") : qsTr("Search backups")
            onClicked: {
                if (!backupPage.model)
                    return
                if (backupPage.searching)
                    backupPage.model.stopSearchBackupOnMedia()
                else
                    backupPage.model.startSearchBackupOnMedia()
            }
        }
        ButtonSelka {
            objectName: "createButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 200 * sf
            height: 35 * sf
            enabled: !backupPage.busy && !backupPage.searching
            text: qsTr("Create backup")
            onClicked: createDialog.open()
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: backupPage.busy || backupPage.searching
        visible: running
    }

    SimpleDialog {
        id: createDialog
        objectName: "createDialog"
        width: 400 * sf
        height: 100 * sf
        title: qsTr("Create new backup?")
        applyText: qsTr("Create")
        onApply: {
            close()
            // The run announces its start and end; a run that cannot start is told here.
            if (!backupPage.model || !backupPage.model.makeBackup())
                backupPage.showInfo(qsTr("An error occurred while creating a backup"))
        }
        onCancel: close()
    }
    SimpleDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        width: 400 * sf
        height: 150 * sf
        title: qsTr("Delete backup") + " " + backupPage.selectedTime + " ?"
        applyText: qsTr("Delete")
        onApply: {
            if (!backupPage.model || !backupPage.model.deleteBackup(backupPage.selectedRow))
                backupPage.showInfo(qsTr("Deleting backup error"))
            close()
        }
        onCancel: close()
    }
    SimpleDialog {
        id: restoreDialog
        objectName: "restoreDialog"
        width: 400 * sf
        height: 150 * sf
        wrapMode: Text.WordWrap
        title: qsTr("Restore backup from") + " " + backupPage.selectedTime + " ?\n" + qsTr("(the system will be rebooted)")
        applyText: qsTr("Restore")
        onApply: {
            if (backupPage.model)
                backupPage.model.restoreBackup(backupPage.selectedRow)
            close()
        }
        onCancel: close()
    }
    ComboBoxDialog {
        id: exportDialog
        objectName: "exportDialog"
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        editable: false
        model: []
        onVisibleChanged: model = backupPage.model ? backupPage.model.getExportMedia() : []
        onApply: {
            if (backupPage.model && backupPage.model.exportBackup(backupPage.selectedRow, currentText))
                backupPage.showInfo(qsTr("Exporting started"))
            else
                backupPage.showInfo(qsTr("An error occurred while exporting a backup"))
            close()
        }
        onCancel: close()
    }
}
