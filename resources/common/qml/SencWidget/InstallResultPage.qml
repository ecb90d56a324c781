import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The installation journal: the lines of the chart installations, deletions and update
// rejections of a time range, grouped by their record's date; the range label opens the picker of
// start and stop, each a date and a time; the export writes the shown records to a removable medium.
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
    // The range's start and stop, each with date and time, in the modal picker.
    function openRangePicker() {
        if (typeof sdkView === "undefined" || !sdkView)
            return null
        var picker = sdkView.openComponentAsModal(rangePickerComponent)
        if (!picker)
            return null
        picker.setStartDateFromString(rangeLabel.startDate, rangeLabel.startTime)
        picker.setStopDateFromString(rangeLabel.stopDate, rangeLabel.stopTime)
        picker.acceptClick.connect(function() { takeRange(picker) })
        picker.cancelClick.connect(function() { sdkView.closeComponentAsModal() })
        return picker
    }
    function takeRange(picker) {
        // The picker's stop is the last second of its minute.
        startTime = new Date(picker.startSecondsSinceEpoch * 1000)
        stopTime = new Date(picker.stopSecondsSinceEpoch * 1000 + 999)
        rangeLabel.setStartDateTime(startTime)
        rangeLabel.setStopDateTime(stopTime)
        reload()
        sdkView.closeComponentAsModal()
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
        function onExportFinished(result, files, refusal) {
            if (!page.frame)
                return
            if (result)
                page.frame.showInfo(qsTr("Export was successful") + " " + qsTr("File: %1").arg(files.join(", ")))
            else
                page.frame.showInfo(refusal !== "" ? refusal : qsTr("An error occurred while exporting."))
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
                textFormat: Text.PlainText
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
            color: index % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond : styles.tableWidget.colorRowBackgroundFirst
            Text {
                id: lineText
                anchors { left: parent.left; right: parent.right; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
                objectName: "installResultText"
                text: OutsideText.shown(resultRole, true)
                // Cell and file names from the medium: text, never markup.
                textFormat: Text.PlainText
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

        CalendarRangeLabel {
            id: rangeLabel
            objectName: "installResultRange"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            isTime: true
            enabled: !JournalModel.isBusy
            Component.onCompleted: setRangeFromSeconds(page.startTime.getTime() / 1000, page.stopTime.getTime() / 1000)
            onClicked: page.openRangePicker()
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

    Component {
        id: rangePickerComponent
        Calendars {
            objectName: "installResultRangePicker"
            width: 500 * sf
            height: 300 * sf
            isTime: true
        }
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
