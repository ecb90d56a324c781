import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// User-chart files on the removable media: "Search" walks every medium, "Import" hands the chosen
// file to the chart engine, "Cancel" goes back to the page before. While a search runs the list
// and the bar wait for it.
Rectangle {
    id: page
    objectName: "userChartImportPage"
    color: styles.bottomWidget.colorBackground

    readonly property var facade: typeof ManualUpdates !== "undefined" ? ManualUpdates : null
    readonly property bool searching: facade !== null && facade.importSearchInProcess
    readonly property alias selectedRow: fileList.currentIndex
    signal buttonClicked(string btnName)

    ListView {
        id: fileList
        objectName: "userChartImportList"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
        clip: true
        enabled: !page.searching
        currentIndex: -1
        model: page.facade ? page.facade.importUserChartPathes : []
        // The view makes its first row current on every new list; the operator chooses instead.
        onModelChanged: currentIndex = -1
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            objectName: "userChartImportRow" + index
            width: fileList.width
            height: 16 * sf
            color: ListView.isCurrentItem ? styles.tableWidget.colorRowBackgroundHighlighted
                                          : (index % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                             : styles.tableWidget.colorRowBackgroundFirst)
            Text {
                anchors { fill: parent; leftMargin: 4 * sf }
                text: page.facade ? OutsideText.shown(page.facade.shownPath(modelData)) : ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                verticalAlignment: Text.AlignVCenter
                font.family: fontSemiBold.name
                font.pixelSize: 13 * sf
                color: parent.ListView.isCurrentItem ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
            }
            MouseArea {
                anchors.fill: parent
                onClicked: fileList.currentIndex = index
            }
        }
    }

    BusyIndicator {
        objectName: "userChartImportBusy"
        anchors.centerIn: parent
        running: page.searching
        visible: running
    }

    Rectangle {
        id: bottomBar
        objectName: "userChartImportBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !page.searching

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "userChartImportSearch"
                text: qsTr("Search")
                onClicked: if (page.facade) page.facade.scanUserChartsImport()
            }
            BarButtonSelka {
                objectName: "userChartImportImport"
                text: qsTr("Import")
                enabled: fileList.currentIndex >= 0 && fileList.currentIndex < fileList.count
                onClicked: if (page.facade) page.facade.importUserChart(fileList.currentIndex)
            }
        }
        BarButtonSelka {
            objectName: "userChartImportCancel"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Cancel")
            onClicked: page.buttonClicked("")
        }
    }
}
