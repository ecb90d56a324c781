import QtQuick 2.15
import QtQuick.Controls 2.15
import QtWebEngine 1.10
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The update status report of the installed chart data, full or short, and its export as PDF to
// a removable medium. The report is the chart engine's HTML built from the cells' contents: the
// view runs it without JavaScript, without a context menu and without reaching out from local
// content to remote addresses.
Rectangle {
    id: page
    objectName: "reportPage"
    color: styles.bottomWidget.colorBackground

    property Item frame: null
    // The type of the report shown.
    property bool shownFull: false

    function showReport() {
        report.loadHtml(SencModel.getReportHtml())
        shownFull = SencModel.isReportFull()
    }
    // Called on the widget frame's share control.
    function exportClicked() {
        if (!SencModel.isReportLoading)
            exportDialog.open()
    }

    Component.onCompleted: showReport()

    Connections {
        target: page.frame
        ignoreUnknownSignals: true
        function onUsbExportClicked() { page.exportClicked() }
    }

    Connections {
        target: SencModel
        function onReportReceived(isValidReport) {
            if (isValidReport)
                page.showReport()
        }
    }

    WebEngineView {
        id: report
        objectName: "reportView"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
        enabled: !SencModel.isReportLoading && !exportDialog.visible
        settings.javascriptEnabled: false
        settings.localContentCanAccessRemoteUrls: false
        settings.localContentCanAccessFileUrls: false
        settings.pluginsEnabled: false
        onContextMenuRequested: function(request) { request.accepted = true }
    }

    BusyIndicator {
        objectName: "reportBusy"
        anchors.centerIn: report
        running: SencModel.isReportLoading
        visible: running
    }

    Rectangle {
        id: bottomBar
        objectName: "reportBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !exportDialog.visible

        Row {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "reportType"
                text: page.shownFull ? qsTr("Short") : qsTr("Full")
                enabled: !SencModel.isReportLoading
                onClicked: SencModel.btnReportClicked(!page.shownFull)
            }
            BarButtonSelka {
                objectName: "reportBack"
                text: qsTr("Back")
                onClicked: if (page.frame) page.frame.mode = 0
            }
        }
    }

    ComboBoxDialog {
        id: exportDialog
        objectName: "reportExportDialog"
        anchors.centerIn: parent
        title: qsTr("Select a device to export:")
        applyText: qsTr("Export")
        editable: false
        onVisibleChanged: if (visible) model = LogbookModel.getExportMedia()
        onApply: {
            SencModel.exportReport(currentText)
            close()
        }
        onCancel: close()
    }
}
