import QtQuick 2.15
import "qrc:/common/qml/Components"

// The alerts panel of the lower panel: the alert table, or the hazard page of a "Navigational
// hazard" alert with its "Update" and "Back" buttons.
Rectangle {
    id: widget
    objectName: "alertsWidgetView"
    color: styles.bottomWidget.colorBackground

    readonly property var pages: ["qrc:/common/qml/AlertsManager/AlertTableRect.qml",
                                  "qrc:/common/qml/AlertsManager/NavHazardsInfoPage.qml"]
    property int pageIndex: 0
    // The standing alerts by priority, as the counter of the alert strip counts them, and the
    // emergency alarms, which that counter leaves out: the title names each kind it counts.
    property var counts: [0, 0, 0]
    property int emergencies: 0

    function readCounts() {
        var model = typeof AlertModel !== "undefined" ? AlertModel : null
        var c = model ? model.getAlertsCount() : []
        counts = c.length === 3 ? c : [0, 0, 0]
        emergencies = model ? model.getEmergencyAlarmsCount() : 0
    }
    Component.onCompleted: readCounts()
    Connections {
        target: typeof AlertModel !== "undefined" ? AlertModel : null
        ignoreUnknownSignals: true
        function onMostDangerousAlertChanged() { widget.readCounts() }
    }

    function showPage(index) {
        pageIndex = index
        AlertModel.clearHighlightHazard()
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            objectName: "alertsTitle"
            anchors.centerIn: parent
            text: qsTr("Alerts log") + "  \u2013  "
                  + qsTr("standing: cautions %1, warnings %2, alarms %3, emergency alarms %4").arg(widget.counts[0])
                        .arg(widget.counts[1]).arg(widget.counts[2]).arg(widget.emergencies)
            textFormat: Text.PlainText
            font.family: fontSemiBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorControlTextHighlited
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }

    Loader {
        id: pageLoader
        objectName: "alertsPageLoader"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        clip: true
        source: widget.pages[widget.pageIndex]
    }
    Connections {
        target: pageLoader.item
        ignoreUnknownSignals: true
        function onHazardsRequested() { widget.pageIndex = 1 }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground

        BarButtonSelka {
            objectName: "updateButton"
            visible: widget.pageIndex === 1
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: parent.height
            text: qsTr("Update")
            onClicked: {
                if (pageLoader.item && pageLoader.item.refresh)
                    pageLoader.item.refresh()
                AlertModel.clearHighlightHazard()
            }
        }
        BarButtonSelka {
            objectName: "backButton"
            visible: widget.pageIndex === 1
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: parent.height
            text: qsTr("Back")
            onClicked: widget.showPage(0)
        }
    }
}
