import QtQuick 2.15
import QtQuick.Controls 2.15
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
    // The view that shows the report's HTML (a web view; it loads its text with loadHtml and says
    // by `loading` when the page is laid out), made only where the web engine started.
    property url viewSource: "ReportWebView.qml"
    // From the load of a report until the view has laid it out: the web view stays blank for
    // seconds meanwhile, the first time above all.
    property bool rendering: false
    readonly property bool busy: SencModel.isReportLoading || rendering

    // A CSS colour of a palette colour (its alpha last, as CSS wants it).
    function cssColour(colour) {
        return "rgba(" + Math.round(colour.r * 255) + "," + Math.round(colour.g * 255) + ","
                + Math.round(colour.b * 255) + "," + colour.a + ")"
    }
    // The report in the window's type and the palette's colours, as the journal's rows and section
    // titles read: the engine's HTML is unstyled.
    function styled(html) {
        var table = styles.tableWidget
        var bar = styles.bottomWidget
        var sheet = "<style type=\"text/css\">"
                + "body {font-family: 'Open Sans', sans-serif; font-size: " + Math.round(14 * sf) + "px; margin: "
                + Math.round(12 * sf) + "px; background-color: " + cssColour(table.colorRowBackgroundFirst)
                + "; color: " + cssColour(table.colorText) + ";}"
                + "h2, h3 {padding: " + Math.round(4 * sf) + "px " + Math.round(8 * sf) + "px; background-color: "
                + cssColour(bar.colorBarBackground) + "; color: " + cssColour(bar.colorTitleText) + ";}"
                + "h2 {font-size: " + Math.round(20 * sf) + "px;} h3 {font-size: " + Math.round(16 * sf) + "px;}"
                + "table {border-collapse: collapse; margin-bottom: " + Math.round(12 * sf) + "px;}"
                + "th, td {border: 1px solid " + cssColour(table.colorHeaderBackground) + "; padding: "
                + Math.round(3 * sf) + "px " + Math.round(8 * sf) + "px; text-align: left; color: "
                + cssColour(table.colorText) + "; background-color: " + cssColour(table.colorRowBackgroundFirst) + ";}"
                + "th {background-color: " + cssColour(table.colorHeaderBackground) + "; color: "
                + cssColour(table.colorHeaderText) + ";}"
                + "tr:nth-child(even) td {background-color: " + cssColour(table.colorRowBackgroundSecond) + ";}"
                + "</style>"
        var head = html.indexOf("</head>")
        return head >= 0 ? html.slice(0, head) + sheet + html.slice(head) : sheet + html
    }
    function showReport() {
        shownFull = SencModel.isReportFull()
        if (!viewLoader.view)
            return
        rendering = true
        viewLoader.view.loadHtml(styled(SencModel.getReportHtml()))
    }
    // Called on the widget frame's share control.
    function exportClicked() {
        if (!SencModel.isReportLoading)
            exportDialog.open()
    }

    Component.onCompleted: showReport()
    // A palette change restyles the shown report.
    Connections {
        target: styles
        ignoreUnknownSignals: true
        function onPaletteChanged() {
            if (!SencModel.isReportLoading)
                page.showReport()
        }
    }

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

    WebViewLoader {
        id: viewLoader
        objectName: "reportView"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
        enabled: !SencModel.isReportLoading && !exportDialog.visible
        webView: page.viewSource
        // A blank view while it lays the report out: the page's own background and the busy sign.
        opacity: page.rendering ? 0 : 1
    }

    Connections {
        target: viewLoader.view
        function onLoadingChanged() {
            if (!viewLoader.view.loading)
                page.rendering = false
        }
        // A view without its render process lays nothing out: no busy sign for ever.
        function onRenderProcessTerminated() { page.rendering = false }
    }
    // Nor when the view never says that it is done.
    Timer {
        interval: 20000
        running: page.rendering
        onTriggered: page.rendering = false
    }

    BusyIndicator {
        objectName: "reportBusy"
        anchors.centerIn: viewLoader
        running: page.busy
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
