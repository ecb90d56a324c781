import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// Export of one route onto a removable medium: "Find media device" lists the media, "Export"
// writes the route file onto the chosen one, "Cancel" returns to the route list.
Rectangle {
    id: page
    objectName: "exportRoutePage"
    color: styles.bottomWidget.colorBackground

    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    // The route row to export; the widget sets it.
    property int exportRouteIndex: -1
    readonly property string routeName: routesList ? routesList.getRouteNameByIndex(exportRouteIndex) : ""
    readonly property alias selectedRow: mediaList.currentIndex

    Item {
        id: topBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        LabelSelka {
            objectName: "exportRouteTitle"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: qsTr("Export route") + " " + OutsideText.shown(page.routeName)
            font.pixelSize: 16 * sf
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    ListView {
        id: mediaList
        objectName: "exportRouteMedia"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 10 * sf }
        clip: true
        currentIndex: -1
        model: page.routesList ? page.routesList.mediaDirs : []
        delegate: Rectangle {
            objectName: "exportRouteMedium" + index
            width: mediaList.width
            height: 24 * sf
            color: ListView.isCurrentItem ? styles.tableWidget.colorRowBackgroundHighlighted : "transparent"
            Text {
                anchors { fill: parent; leftMargin: 4 * sf }
                text: page.routesList ? page.routesList.mediaNames[index] || "" : ""
                elide: Text.ElideMiddle
                verticalAlignment: Text.AlignVCenter
                font.family: fontSemiBold.name
                font.pixelSize: 14 * sf
                color: parent.ListView.isCurrentItem ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
            }
            MouseArea {
                anchors.fill: parent
                onClicked: mediaList.currentIndex = index
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground

        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "exportRouteFind"
                text: qsTr("Find media device")
                onClicked: if (page.routesList) page.routesList.btnScanMedia()
            }
            BarButtonSelka {
                objectName: "exportRouteExport"
                text: qsTr("Export")
                enabled: mediaList.currentIndex >= 0 && mediaList.currentIndex < mediaList.count
                onClicked: if (page.routesList) page.routesList.btnExportRouteClicked(mediaList.currentIndex, page.exportRouteIndex)
            }
        }
        BarButtonSelka {
            objectName: "exportRouteCancel"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Cancel")
            onClicked: if (page.routesList) page.routesList.setWidgetMode(0)
        }
    }
}
