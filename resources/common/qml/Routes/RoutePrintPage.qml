import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The print preview of the route widget: the document the print model built, the choice of print
// device, and the output to a printer or, through the first device, to a PDF file on a removable
// medium. "Settings" (route documents only) opens the document settings; "Back" returns to the
// page the preview was opened from and resets the print state.
Rectangle {
    id: page
    objectName: "routePrintPage"
    color: styles.bottomWidget.colorBackground

    readonly property var printer: typeof PrintController !== "undefined" ? PrintController : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property int settingsPage: 10
    readonly property int pdfDevice: 0
    readonly property bool printing: printer ? printer.isPrinting : false
    readonly property bool dialogOpen: mediaDialog.visible
    // Read once when the page is built, as the model says what it was asked for then.
    property bool routePrint: false

    function loadDocument() {
        if (preview.view)
            preview.view.loadHtml(printer ? printer.document : "")
    }
    function reloadDevices() {
        devices.model = printer ? printer.getPrinterList() : []
        devices.currentIndex = devices.count > 0 ? pdfDevice : -1
        reportDevice()
    }
    // The model keeps its device from an earlier visit: the page tells it the one it shows.
    function reportDevice() {
        if (printer && devices.currentIndex >= 0)
            printer.onPrinterChanged(devices.currentIndex)
    }
    function output() {
        if (!printer)
            return
        if (devices.currentIndex === pdfDevice) {
            if (routesList)
                routesList.btnScanMedia()
            mediaDialog.open()
        } else {
            printer.onPrintClicked()
        }
    }
    function back() {
        if (!printer)
            return
        var mode = printer.prevMode
        if (routesList)
            routesList.setWidgetMode(mode >= 0 ? mode : 0)
        printer.cleanup()
    }
    function reloadMedia() {
        mediaDialog.model = routesList ? routesList.mediaNames : []
        mediaDialog.currentIndex = -1
    }
    function saveToMedium() {
        var medium = mediaDialog.currentIndex
        mediaDialog.close()
        mediaDialog.currentIndex = -1
        if (!printer)
            return
        printer.mediaIndex = medium
        printer.onPrintClicked()
    }

    Component.onCompleted: {
        routePrint = printer ? printer.getIsRoutePrint() : false
        reloadDevices()
        loadDocument()
    }

    Connections {
        target: page.printer
        function onDocumentChanged() { page.loadDocument() }
        function onPrinterListChanged() { page.reloadDevices() }
    }
    Connections {
        target: page.routesList
        function onMediaDirsChanged() { if (mediaDialog.visible) page.reloadMedia() }
    }

    Item {
        id: topBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 30 * sf

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            enabled: !page.dialogOpen && !page.printing
            ComboBoxSelka {
                id: devices
                objectName: "printDevices"
                autoWidth: false
                width: 220 * sf
                onCurrentIndexChanged: page.reportDevice()
            }
            BarButtonSelka {
                objectName: "printUpdateDevices"
                height: 24 * sf
                width: 120 * sf
                text: qsTr("Update")
                onClicked: if (page.printer) page.printer.updatePrinterLists()
            }
        }
        LabelSelka {
            objectName: "printPreviewTitle"
            anchors.centerIn: parent
            text: qsTr("Preview")
            font.pixelSize: 16 * sf
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    WebViewLoader {
        id: preview
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: printInfo.top }
        webView: "RoutePrintPreview.qml"
    }

    BusyIndicator {
        objectName: "printBusy"
        anchors.centerIn: preview
        running: page.printing
        visible: running
    }

    ShowInfoSelka {
        id: printInfo
        objectName: "printInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: page.printer
    }

    Rectangle {
        id: bottomBar
        objectName: "printBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !page.dialogOpen && !page.printing

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "printSettings"
                height: 24 * sf
                width: 120 * sf
                visible: page.routePrint
                text: qsTr("Settings")
                onClicked: if (page.routesList) page.routesList.setWidgetMode(page.settingsPage)
            }
            BarButtonSelka {
                objectName: "printOutput"
                height: 24 * sf
                width: 120 * sf
                enabled: !page.printing
                text: devices.currentIndex === page.pdfDevice ? qsTr("Save") : qsTr("Print")
                onClicked: page.output()
            }
        }
        BarButtonSelka {
            objectName: "printBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Back")
            onClicked: page.back()
        }
    }

    ComboBoxDialog {
        id: mediaDialog
        objectName: "printMediaDialog"
        title: qsTr("Choose device to save to:")
        applyText: qsTr("Save")
        btnApplyEnabled: currentIndex >= 0
        onVisibleChanged: if (visible) page.reloadMedia()
        onApply: page.saveToMedium()
        onCancel: {
            close()
            currentIndex = -1
        }
    }
}
