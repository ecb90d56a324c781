import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The route pages' hazards page: what the route check found near one waypoint. A row with a
// position centres the main chart on it; the gear opens the route's check settings (and comes
// back here), "Back" returns to the route planning.
Rectangle {
    id: page
    objectName: "routeDangerList"
    color: styles.bottomWidget.colorBackground

    readonly property var editor: typeof RoutesEditModel !== "undefined" ? RoutesEditModel : null
    readonly property var hazards: typeof RoutesHazardsModel !== "undefined" ? RoutesHazardsModel : null
    readonly property var routesList: typeof RoutesListModel !== "undefined" ? RoutesListModel : null
    readonly property int planningPage: 1
    readonly property int checkSettingsPage: 5
    readonly property int hazardsPage: 6

    // The waypoint's name, read again whenever the list is refilled or the page shown.
    property string waypointName: ""
    function refreshTitle() {
        waypointName = editor ? editor.getWpName(editor.getHazardsWpIndex()) : ""
    }
    function openCheckSettings() {
        if (editor)
            editor.btnShowDangersClicked(-1)
        if (routesList) {
            routesList.setWidgetMode(checkSettingsPage)
            routesList.setPrevWidgetMode(hazardsPage)
        }
    }
    function back() {
        if (editor)
            editor.btnShowDangersClicked(-1)
        if (routesList)
            routesList.setWidgetMode(planningPage)
    }

    LabelSelka {
        id: title
        objectName: "routeDangerTitle"
        anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: 10 * sf }
        height: 30 * sf
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: qsTr("List of hazards near WP:") + " " + OutsideText.shown(page.waypointName)
    }
    Connections {
        target: page.hazards
        ignoreUnknownSignals: true
        function onModelReset() { page.refreshTitle() }
    }
    onVisibleChanged: if (visible) refreshTitle()
    Component.onCompleted: refreshTitle()

    VLMTableView {
        id: table
        objectName: "RouteDangersTable"
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        model: page.hazards

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                           : styles.tableWidget.colorRowBackgroundFirst
        }
        headerDelegate: Rectangle {
            height: 28 * sf
            color: styles.tableWidget.colorHeaderBackground
            Text {
                anchors { left: parent.left; leftMargin: 6 * sf; right: parent.right; verticalCenter: parent.verticalCenter }
                text: styleData.value !== undefined ? styleData.value : ""
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13 * sf
                color: styles.tableWidget.colorHeaderText
            }
        }

        Controls1.TableViewColumn {
            role: "coordRole"
            width: 60 * sf
            resizable: false
            movable: false
            delegate: Item {
                TableButtonSelka {
                    objectName: "locateHazard" + styleData.row
                    anchors.centerIn: parent
                    size: 20
                    visible: styleData.value === true
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: if (page.hazards) page.hazards.centerMapToHazard(styleData.row)
                }
            }
        }
        Controls1.TableViewColumn {
            role: "nameRole"
            title: qsTr("Description")
            width: 500 * sf
            movable: false
            delegate: TableColumnDelegateSelka { leftPadding: 10 * sf }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 30 * sf
        color: styles.bottomWidget.colorBarBackground

        Image {
            id: settingsIcon
            objectName: "routeCheckSettingsButton"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            width: 24 * sf
            height: 24 * sf
            source: "qrc:/common/images/Routes/" + styles.paletteString + "/Settings.png"
            MouseArea {
                anchors.fill: parent
                onClicked: page.openCheckSettings()
            }
        }
        BarButtonSelka {
            objectName: "routeDangerBack"
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: 24 * sf
            width: 120 * sf
            text: qsTr("Back")
            onClicked: page.back()
        }
    }
}
