import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// The chart data widget of the bottom panel: a title bar, the page of the current mode and the
// information line of the chart data model. The pages set `mode` themselves to move on; a page
// the module does not hold yet opens empty, with its title and a way back.
Item {
    id: widget
    objectName: "SencWidgetRoot"

    property int mode: 0
    property string title: qsTr("Charts collection")
    // The share control in the report's mode; the report page opens its export dialog on it.
    signal usbExportClicked()
    readonly property alias page: pageLoader.item
    // The bottom panel opens high enough for the collection's title row and eight cells under it.
    readonly property real openingHeight: titleBar.height + 32 * sf + 8 * 24 * sf + 12 * sf + 24 * sf + infoLine.height
    readonly property string pageFolder: "qrc:/common/qml/SencWidget/"
    // By mode: the page file and its title ("" keeps the title, a function reads it when shown).
    readonly property var pages: ({
        0: { file: "ENCS_Page.qml", title: function() { return qsTr("Charts collection") } },
        1: { file: "Install_Enc_Page.qml", title: function() { return qsTr("Install ENC") } },
        4: { file: "InstallResultPage.qml", title: function() { return qsTr("Installation logbook") } },
        5: { file: "ReportPage.qml", title: function() { return qsTr("ENC Update Status Report") } },
        6: { file: "AllEncUpadteList.qml", title: function() { return SencUpdateListModel.cellName() } },
        7: { file: "EncUpdateInfoPage.qml", title: null }
    })

    function loadPage() {
        var entry = pages[mode]
        if (entry === undefined)
            return
        if (entry.title !== null)
            title = entry.title()
        var component = Qt.createComponent(pageFolder + entry.file)
        pageLoader.sourceComponent = undefined
        if (component.status === Component.Ready) {
            pageLoader.sourceComponent = component
            return
        }
        if (component.status === Component.Error && component.errorString().indexOf("No such file") < 0)
            console.warn(component.errorString()) // present but broken: say so
        pageLoader.sourceComponent = emptyPage
    }

    // A message of a page on the widget's information line.
    function showInfo(text) {
        infoLine.show(text)
    }

    onModeChanged: loadPage()
    Component.onCompleted: loadPage()

    Rectangle {
        anchors.fill: parent
        color: styles.bottomWidget.colorBackground
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            objectName: "sencWidgetTitle"
            anchors.centerIn: parent
            text: widget.title
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: parent.height - 2
            spacing: 10 * sf
            ImageButton {
                objectName: "sencReportButton"
                visible: widget.mode === 0
                width: height
                height: parent.height
                source: "qrc:/common/images/Components/" + styles.paletteString + "/report.png"
                color: styles.bottomWidget.colorImageButton
                ToolTip.visible: hovered
                ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
                ToolTip.text: qsTr("ENC Update Status Report")
                onClicked: {
                    widget.mode = 5
                    SencModel.btnReportClicked(false)
                }
            }
            ShareControl {
                objectName: "sencShareControl"
                visible: (widget.mode === 5 && !SencModel.isReportLoading) || widget.mode === 4
                height: parent.height
                chatVisible: false
                usbVisible: true
                onUsbExportClicked: {
                    if (widget.mode === 5)
                        widget.usbExportClicked()
                    else if (widget.page && widget.page.exportClicked)
                        widget.page.exportClicked()
                }
            }
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }

    Loader {
        id: pageLoader
        objectName: "sencPageLoader"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: infoLine.top }
        clip: true
        onLoaded: if (item.hasOwnProperty("frame")) item.frame = widget
    }

    ShowInfoSelka {
        id: infoLine
        objectName: "sencInfo"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        target: SencModel
    }

    Connections {
        target: SencModel
        function onReportReceived(isValidReport) {
            if (!isValidReport)
                infoLine.show(qsTr("The report could not be compiled."))
        }
    }

    Component {
        id: emptyPage
        Rectangle {
            objectName: "sencEmptyPage"
            color: styles.bottomWidget.colorBackground
            BarButtonSelka {
                objectName: "sencEmptyPageBack"
                anchors { right: parent.right; rightMargin: 10 * sf; bottom: parent.bottom; bottomMargin: 3 * sf }
                text: qsTr("Back")
                onClicked: widget.mode = 0
            }
        }
    }
}
