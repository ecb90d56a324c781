import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The export page: the tables and formats to export, and the choice of the medium.
Item {
    id: exportPage
    objectName: "ExportPage"
    property string title: qsTr("Export")
    // QML names of the tables in export order, with the box of each.
    readonly property var tableBoxes: [
        { name: "track", box: trackBox }, { name: "enc", box: encBox }, { name: "alerts", box: alertsBox },
        { name: "events", box: eventsBox }, { name: "settings", box: settingsBox },
        { name: "observations", box: observationsBox }, { name: "sentences", box: sentencesBox }]

    function tickedTables() {
        var names = []
        for (var i = 0; i < tableBoxes.length; ++i) {
            if (tableBoxes[i].box.checked)
                names.push(tableBoxes[i].name)
        }
        return names
    }
    function processExport() {
        mediaDialog.open()
    }
    function exportTo(medium) {
        LogbookModel.processExport(medium, tickedTables(), dbBox.checked, textBox.checked, false)
    }

    Row {
        anchors.fill: parent
        anchors.margins: 10 * sf
        spacing: 40 * sf
        Column {
            spacing: 6 * sf
            LabelSelka { text: qsTr("Tables for export:") }
            CheckBoxSelka { id: trackBox; objectName: "exportTrack"; text: qsTr("Track"); checked: true }
            CheckBoxSelka { id: alertsBox; objectName: "exportAlerts"; text: qsTr("Alerts"); checked: true }
            CheckBoxSelka { id: eventsBox; objectName: "exportEvents"; text: qsTr("Event"); checked: true }
            CheckBoxSelka { id: settingsBox; objectName: "exportSettings"; text: qsTr("Settings"); checked: true }
            CheckBoxSelka {
                id: encBox
                objectName: "exportEnc"
                text: qsTr("ENC")
                checked: true
                HoverHandler { id: encHover }
                ToolTip.visible: encHover.hovered
                ToolTip.text: qsTr("Electronic navigational charts passed by own ship")
            }
            CheckBoxSelka { id: observationsBox; objectName: "exportObservations"; text: qsTr("Manual observations"); checked: true }
            CheckBoxSelka { id: sentencesBox; objectName: "exportSentences"; text: qsTr("Sentences"); checked: true }
        }
        Column {
            spacing: 6 * sf
            CheckBoxSelka { id: dbBox; objectName: "exportDb"; text: qsTr("DB export"); checked: true }
            CheckBoxSelka { id: textBox; objectName: "exportText"; text: qsTr("Text file export"); checked: true }
        }
    }

    ComboBoxDialog {
        id: mediaDialog
        objectName: "exportMediaDialog"
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        onVisibleChanged: if (visible) model = LogbookModel.getExportMedia()
        onApply: {
            exportPage.exportTo(currentText)
            close()
        }
        onCancel: close()
    }
}
