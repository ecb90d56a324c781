import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// Route files on the removable media, named from the medium on: "Find routes" searches every
// medium, "Import" takes the chosen file into the route list, "Cancel" stops the search and returns
// to the route list. The result of the last search or import stays on the page's bar; a file taken
// in is marked so and no longer chosen, so that a second import of it is the officer's own choice.
Rectangle {
    id: page
    objectName: "importRoutePage"
    color: styles.bottomWidget.colorBackground

    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    property bool isImporting: false
    // The row the officer chose: the list's own current row moves to the first file of a search by
    // itself, and a row he did not choose is never imported.
    property int selectedRow: -1
    readonly property var names: routesList ? routesList.importRouteNames : []
    // The files imported while the page stands, by their paths.
    property var imported: []
    property string result: ""

    function importSelected() {
        var row = selectedRow
        if (!routesList || row < 0 || row >= fileList.count)
            return
        var path = routesList.importRoutePathes[row]
        if (routesList.btnImportRouteClicked(row)) {
            imported = imported.concat([path])
            selectedRow = -1
        }
    }

    Connections {
        target: page.routesList
        ignoreUnknownSignals: true
        function onStartImportRoutesSearching() { page.isImporting = true }
        function onStopImportRoutesSearching() { page.isImporting = false }
        function onShowInfo(info) { page.result = String(info).replace(/\n/g, " ") }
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
        model: page.routesList ? page.routesList.importRoutePathes : []
        onModelChanged: page.selectedRow = -1
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            objectName: "importRouteRow" + index
            width: fileList.width
            height: 16 * sf
            readonly property bool chosen: index === page.selectedRow
            color: chosen ? styles.tableWidget.colorRowBackgroundHighlighted : "transparent"
            Text {
                objectName: "importRouteName" + index
                anchors { fill: parent; leftMargin: 4 * sf }
                text: (page.names[index] || "") + (page.imported.indexOf(modelData) >= 0 ? "  (" + qsTr("imported") + ")" : "")
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                verticalAlignment: Text.AlignVCenter
                font.family: fontSemiBold.name
                font.pixelSize: 13 * sf
                color: parent.chosen ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.selectedRow = index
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
            id: buttons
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
                enabled: page.selectedRow >= 0 && page.selectedRow < fileList.count
                onClicked: page.importSelected()
            }
        }
        Text {
            objectName: "importRouteResult"
            anchors {
                left: buttons.right; leftMargin: 20 * sf; right: cancelButton.left; rightMargin: 20 * sf
                verticalCenter: parent.verticalCenter
            }
            text: page.result
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: fontSemiBold.name
            font.pixelSize: 14 * sf
            color: styles.bottomWidget.colorTitleText
        }
        BarButtonSelka {
            id: cancelButton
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
