import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// The document settings of a route print: only named waypoints, and which waypoint columns the
// document prints. "Apply" hands the choice to the print model, asks for the route document anew
// and returns to the preview; "Back" returns to the preview without handing anything over.
Rectangle {
    id: page
    objectName: "routePrintSettingsPage"
    color: styles.bottomWidget.colorBackground

    readonly property var printer: typeof PrintController !== "undefined" ? PrintController : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property int previewPage: 9
    // Read once when the page is built.
    property var columnTitles: []

    function apply() {
        if (printer) {
            for (var i = 0; i < columnBoxes.count; ++i)
                printer.setColumnInclude(i, columnBoxes.itemAt(i).checked)
            printer.setIsOnlyNamed(onlyNamed.checked)
            printer.prepareRouteToPrint()
        }
        showPreview()
    }
    function showPreview() {
        if (routesList)
            routesList.setWidgetMode(previewPage)
    }

    Component.onCompleted: {
        onlyNamed.checked = printer ? printer.getIsOnlyNamed() : false
        columnTitles = printer ? printer.getRouteColumnList() : []
    }

    Item {
        id: topBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 30 * sf
        LabelSelka {
            objectName: "printSettingsTitle"
            anchors.centerIn: parent
            text: qsTr("Document settings")
            font.pixelSize: 16 * sf
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    Flickable {
        id: area
        objectName: "printSettingsArea"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: printSettingsInfo.top; margins: 10 * sf }
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: area.width
            spacing: 8 * sf
            LabelSelka {
                text: qsTr("Filter by waypoints")
                font.pixelSize: 16 * sf
            }
            CheckBoxSelka {
                id: onlyNamed
                objectName: "printOnlyNamed"
                text: qsTr("Only named waypoints")
            }
            LabelSelka {
                text: qsTr("Displaying by selected columns")
                font.pixelSize: 16 * sf
            }
            Repeater {
                id: columnBoxes
                model: page.columnTitles
                CheckBoxSelka {
                    objectName: "printColumn" + index
                    text: modelData
                    Component.onCompleted: checked = page.printer ? page.printer.getColumnInclude(index) : true
                }
            }
        }
    }

    ShowInfoSelka {
        id: printSettingsInfo
        objectName: "printSettingsInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: page.printer
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground
        BarButtonSelka {
            objectName: "printSettingsApply"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Apply")
            onClicked: page.apply()
        }
        BarButtonSelka {
            objectName: "printSettingsBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Back")
            onClicked: page.showPreview()
        }
    }
}
