import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// Route files on the removable media: "Find routes" searches every medium, "Import" takes the
// chosen file into the route list, "Cancel" stops the search and returns to the route list.
Rectangle {
    id: page
    objectName: "importRoutePage"
    color: styles.bottomWidget.colorBackground

    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    property bool isImporting: false
    readonly property alias selectedRow: fileList.currentIndex

    Connections {
        target: page.routesList
        ignoreUnknownSignals: true
        function onStartImportRoutesSearching() { page.isImporting = true }
        function onStopImportRoutesSearching() { page.isImporting = false }
    }

    Item {
        id: topBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        LabelSelka {
            objectName: "importRouteTitle"
            anchors.centerIn: parent
            text: qsTr("Route import")
            font.pixelSize: 16 * sf
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    ListView {
        id: fileList
        objectName: "importRouteList"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 10 * sf }
        clip: true
        enabled: !page.isImporting
        currentIndex: -1
        model: page.routesList ? page.routesList.importRoutePathes : []
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            objectName: "importRouteRow" + index
            width: fileList.width
            height: 16 * sf
            color: ListView.isCurrentItem ? styles.tableWidget.colorRowBackgroundHighlighted : "transparent"
            Text {
                anchors { fill: parent; leftMargin: 4 * sf }
                text: modelData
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
        objectName: "importRouteBusy"
        anchors.centerIn: parent
        running: page.isImporting
        visible: running
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        enabled: !page.isImporting

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "importRouteFind"
                text: qsTr("Find routes")
                onClicked: if (page.routesList) page.routesList.btnScanRoutesClicked()
            }
            BarButtonSelka {
                objectName: "importRouteImport"
                text: qsTr("Import")
                enabled: fileList.currentIndex >= 0 && fileList.currentIndex < fileList.count
                onClicked: if (page.routesList) page.routesList.btnImportRouteClicked(fileList.currentIndex)
            }
        }
        BarButtonSelka {
            objectName: "importRouteCancel"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Cancel")
            onClicked: {
                if (!page.routesList)
                    return
                page.routesList.setWidgetMode(0)
                page.routesList.btnCancelScanRoutesClicked()
            }
        }
    }
}
