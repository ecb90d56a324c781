import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The radar recordings kept on the workstation: recording the current radar, selecting the files,
// deleting them and copying them to a removable medium.
Item {
    id: page
    objectName: "recordRadarPage"
    anchors.fill: parent

    readonly property var records: typeof RadarRecordModel !== "undefined" ? RadarRecordModel : null
    readonly property bool exporting: records !== null && records.isExporting
    readonly property bool recording: records !== null && records.isRecording
    readonly property bool dialogOpen: recordDialog.visible || deleteDialog.visible || exportDialog.visible

    function showInfo(text) {
        if (typeof SettingsModel !== "undefined")
            SettingsModel.showInfo(text)
    }
    function reloadMedia() {
        exportDialog.model = typeof LogbookModel !== "undefined" ? LogbookModel.getExportMedia() : []
    }

    Component.onCompleted: {
        if (records) {
            records.refresh()
            records.refreshWhenRecording = true
        }
    }
    Component.onDestruction: {
        if (records)
            records.refreshWhenRecording = false
    }

    Connections {
        target: page.records
        function onExportProcessChanged(text) { page.showInfo(text) }
    }

    ListView {
        id: list
        objectName: "recordsList"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 10 * sf }
        clip: true
        // Frozen, not disabled, while a dialog is up: a disabled label fades to half opacity, and
        // the light text of a selected row would fade into the row's dark highlight.
        interactive: !page.dialogOpen
        spacing: 1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: page.records
        delegate: Rectangle {
            readonly property bool selected: SelectedRole === true
            readonly property color textColor: selected ? styles.tableWidget.colorTextHighlighted
                                                        : styles.tableWidget.colorText
            width: list.width
            height: 44 * sf
            color: selected ? styles.tableWidget.colorRowBackgroundHighlighted
                            : (index % 2 ? styles.tableWidget.colorRowBackgroundSecond
                                         : styles.tableWidget.colorRowBackgroundFirst)
            Column {
                anchors { left: parent.left; leftMargin: 8 * sf; verticalCenter: parent.verticalCenter }
                LabelSelka {
                    objectName: "recordName"
                    text: qsTr("File name") + ": " + NameRole
                    color: textColor
                }
                LabelSelka {
                    objectName: "recordSize"
                    text: qsTr("Size") + ": " + (SizeRole !== undefined ? SizeRole : "")
                    color: textColor
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: !page.dialogOpen
                onClicked: page.records.setSelection(index, !parent.selected)
            }
        }
    }

    BusyIndicator {
        objectName: "recordsBusy"
        anchors.centerIn: list
        running: page.exporting
        visible: running
    }

    Row {
        id: bottomBar
        anchors { left: parent.left; bottom: parent.bottom; margins: 10 * sf }
        height: 40 * sf
        spacing: 10 * sf
        BarButtonSelka {
            objectName: "recordButton"
            width: 130 * sf
            height: 30 * sf
            anchors.verticalCenter: parent.verticalCenter
            text: page.recording ? qsTr("Stop record") : qsTr("Start record")
            enabled: page.records !== null && !page.exporting
            onClicked: {
                if (page.recording) {
                    page.records.stopRecord()
                } else {
                    compression.checked = false
                    recordDialog.open()
                }
            }
        }
        BarButtonSelka {
            objectName: "exportButton"
            width: 130 * sf
            height: 30 * sf
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Export")
            enabled: page.records !== null && !page.exporting && !page.recording && page.records.isSelected
            onClicked: exportDialog.open()
        }
        BarButtonSelka {
            objectName: "deleteButton"
            width: 130 * sf
            height: 30 * sf
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Delete")
            enabled: page.records !== null && !page.exporting && !page.recording && page.records.isSelected
            onClicked: deleteDialog.open()
        }
        BarButtonSelka {
            objectName: "selectAllButton"
            width: 130 * sf
            height: 30 * sf
            anchors.verticalCenter: parent.verticalCenter
            text: page.records !== null && page.records.allSelected ? qsTr("Deselect all") : qsTr("Select All")
            enabled: page.records !== null && list.count > 0
            onClicked: page.records.selectAll()
        }
        BarButtonSelka {
            objectName: "recordsBackButton"
            width: 130 * sf
            height: 30 * sf
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Back")
            onClicked: {
                if (typeof RadarSensorSettingsModel !== "undefined")
                    RadarSensorSettingsModel.radarSource =
                            "qrc:/common/qml/Settings/DeviceSettingsPage/RadarSettings/RadarList.qml"
            }
        }
        // Why "Start record" is greyed.
        LabelSelka {
            objectName: "recordWaitHint"
            anchors.verticalCenter: parent.verticalCenter
            visible: page.exporting
            text: qsTr("A record can start when the export has ended.")
        }
    }

    DialogBlank {
        id: recordDialog
        objectName: "recordDialog"
        width: 360 * sf
        height: 160 * sf
        DialogTitle {
            anchors { top: parent.top; topMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
            text: qsTr("Record settings")
        }
        CheckBoxSelka {
            id: compression
            objectName: "recordCompression"
            anchors.centerIn: parent
            text: qsTr("Enable compression")
        }
        Row {
            anchors { bottom: parent.bottom; bottomMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
            spacing: 10 * sf
            ButtonDialogSelka {
                objectName: "recordStart"
                width: 150 * sf
                height: 35 * sf
                text: qsTr("Start record")
                onClicked: {
                    page.records.startRecord(compression.checked)
                    recordDialog.close()
                }
            }
            ButtonDialogSelka {
                width: 150 * sf
                height: 35 * sf
                text: qsTr("Cancel")
                onClicked: recordDialog.close()
            }
        }
    }
    SimpleDialog {
        id: deleteDialog
        objectName: "recordsDeleteDialog"
        title: qsTr("Delete selected records?")
        applyText: qsTr("Delete")
        onApply: {
            page.records.deleteSelectedRecords()
            close()
        }
        onCancel: close()
    }
    ComboBoxDialog {
        id: exportDialog
        objectName: "recordsExportDialog"
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export selected")
        editable: false
        onVisibleChanged: page.reloadMedia()
        onApply: {
            if (currentIndex >= 0)
                page.records.exportSelected(model[currentIndex])
            close()
        }
        onCancel: close()
    }
}
