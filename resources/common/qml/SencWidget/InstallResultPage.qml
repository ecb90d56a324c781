import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The installation journal: the lines of the chart installations, deletions and update
// rejections of a time range, grouped by their record's date; the range label picks the start
// date, the export writes the shown records to a removable medium.
Rectangle {
    id: page
    objectName: "installResultPage"
    color: styles.bottomWidget.colorBackground

    property Item frame: null
    property date startTime: new Date(new Date().getFullYear(), 0, 1, 0, 0, 0)
    property date stopTime: new Date()

    // Whole seconds; the stop rounds up so that a record of the current second is shown too.
    function seconds(date, roundUp) {
        return (roundUp ? Math.ceil(date.getTime() / 1000) : Math.floor(date.getTime() / 1000)).toString()
    }
    function rangeText() {
        var format = "dd.MM.yyyy hh:mm:ss"
        return Qt.formatDateTime(startTime, format) + " - " + Qt.formatDateTime(stopTime, format)
    }
    function reload() {
        JournalModel.refresh(seconds(startTime, false), seconds(stopTime, true))
    }
    // Called by the widget frame's share control in this mode, and by the export button.
    function exportClicked() {
        if (JournalModel.isBusy)
            return
        exportDialog.open()
    }

    Component.onCompleted: reload()

    Connections {
        target: JournalModel
        function onExportFinished(result) {
            if (page.frame)
                page.frame.showInfo(result ? qsTr("Export was successful") : qsTr("An error occurred while exporting."))
        }
    }

    ListView {
        id: journal
        objectName: "installResultList"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 6 * sf }
        clip: true
        model: JournalModel
        ScrollBar.vertical: ScrollBar {}
        section.property: "dateRole"
        section.criteria: ViewSection.FullString
        section.delegate: Rectangle {
            width: journal.width
            height: 22 * sf
            color: styles.bottomWidget.colorBarBackground
            Text {
                anchors { fill: parent; leftMargin: 6 * sf }
                verticalAlignment: Text.AlignVCenter
                text: section
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
                color: styles.bottomWidget.colorTitleText
            }
        }
        delegate: Rectangle {
            objectName: "installResultRow" + index
            width: journal.width
            height: lineText.implicitHeight + 6 * sf
            color: index % 2 ? styles.bottomWidget.colorBarBackground : "transparent"
            Text {
                id: lineText
                anchors { left: parent.left; right: parent.right; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
                text: resultRole
                wrapMode: Text.Wrap
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14 * sf
                color: styles.tableWidget.colorText
            }
        }
    }

    BusyIndicator {
        objectName: "installResultBusy"
        anchors.centerIn: journal
        running: JournalModel.isBusy
        visible: running
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            objectName: "installResultRange"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: page.rangeText()
            enabled: !JournalModel.isBusy
            onClicked: rangeDialog.open()
        }
        Row {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "installResultExport"
                text: qsTr("Export")
                enabled: !JournalModel.isBusy
                onClicked: page.exportClicked()
            }
            BarButtonSelka {
                objectName: "installResultBack"
                text: qsTr("Back")
                onClicked: if (page.frame) page.frame.mode = 0
            }
        }
    }

    RangePickerDialog {
        id: rangeDialog
        objectName: "installResultRangeDialog"
        anchors.centerIn: parent
        title: qsTr("Start date:")
        applyText: qsTr("Apply")
        onApply: {
            page.startTime = new Date(secondsSinceEpoche * 1000)
            page.stopTime = new Date()
            page.reload()
            close()
        }
        onCancel: close()
    }

    ComboBoxDialog {
        id: exportDialog
        objectName: "installResultExportDialog"
        anchors.centerIn: parent
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        editable: false
        onVisibleChanged: if (visible) model = LogbookModel.getExportMedia()
        onApply: {
            JournalModel.exportInstallResults(currentText)
            close()
        }
        onCancel: close()
    }
}
