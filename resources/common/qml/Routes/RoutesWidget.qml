import QtQuick 2.15
import "qrc:/common/qml/Components"

// The route widget of the bottom panel: one route page at a time, chosen by the route list's
// page number, with the message strip of the route list across the bottom. A page is created
// anew each time it is shown. A page the module does not hold yet shows its title.
Item {
    id: widget
    objectName: "RoutesWidget"

    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property int widgetMode: routesList ? routesList.widgetMode : 0
    // The route row the export page works on; set by the table page.
    property int exportRouteIndex: -1
    readonly property string pageFolder: "qrc:/common/qml/Routes/"
    readonly property var pageFiles: ["RoutesTablePage.qml", "RoutePlaningPage.qml", "ImportRoutePage.qml",
        "ExportRoutePage.qml", "RouteEncPage.qml", "RoutesCheckSettings.qml", "RouteDangerList.qml",
        "RouteEventMarksPage.qml", "RoutesTransferPage.qml", "RoutePrintPage.qml", "RoutePrintSettingsPage.qml",
        "RoutesSchedulePage.qml"]
    readonly property var pageTitles: [qsTr("Routes"), qsTr("Route planning"), qsTr("Route import"),
        qsTr("Export route"), qsTr("Charts by route"), qsTr("Route check settings"), qsTr("Route dangers"),
        qsTr("Event marks"), qsTr("Route transfer"), qsTr("Route printing"), qsTr("Print settings"),
        qsTr("Route schedule")]
    property string missingTitle: ""
    readonly property alias page: pageLoader.item
    readonly property alias info: infoStrip
    // The bottom panel opens at least this high for the page shown (0: the panel's own height).
    readonly property real openingHeight: page && Number(page.openingHeight) > 0 ? page.openingHeight + infoStrip.height : 0

    function pageOf(mode) {
        return mode >= 0 && mode < pageFiles.length ? mode : 0
    }
    function loadPage() {
        var mode = pageOf(widgetMode)
        var component = Qt.createComponent(pageFolder + pageFiles[mode])
        pageLoader.sourceComponent = undefined
        if (component.status === Component.Ready) {
            missingTitle = ""
            pageLoader.sourceComponent = component
            return
        }
        if (component.status === Component.Error && component.errorString().indexOf("No such file") < 0)
            console.warn(component.errorString()) // present but broken: say so
        missingTitle = pageTitles[mode]
        pageLoader.sourceComponent = missingPage
    }

    onWidgetModeChanged: loadPage()
    Component.onCompleted: loadPage()
    onActiveFocusChanged: if (!activeFocus) focus = false

    Loader {
        id: pageLoader
        objectName: "routesPageLoader"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: infoStrip.top }
        onLoaded: {
            if (item.hasOwnProperty("exportRouteIndex"))
                item.exportRouteIndex = Qt.binding(function() { return widget.exportRouteIndex })
            if (typeof item.exportRequested === "function")
                item.exportRequested.connect(function(row) { widget.exportRouteIndex = row })
        }
    }

    Component {
        id: missingPage
        Rectangle {
            objectName: "routesMissingPage"
            color: styles.bottomWidget.colorBackground
            LabelSelka {
                objectName: "routesMissingTitle"
                anchors.centerIn: parent
                text: widget.missingTitle
                font.pixelSize: 18 * sf
            }
            WidgetSpecButtons {
                anchors { right: parent.right; rightMargin: 10 * sf; top: parent.top; topMargin: 3 * sf }
            }
            BarButtonSelka {
                objectName: "routesMissingBack"
                anchors { right: parent.right; rightMargin: 10 * sf; bottom: parent.bottom; bottomMargin: 3 * sf }
                text: qsTr("Back")
                onClicked: if (widget.routesList) widget.routesList.setWidgetMode(0)
            }
        }
    }

    ShowInfoSelka {
        id: infoStrip
        objectName: "routesInfo"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        target: widget.routesList
    }
}
