import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The route alarms page: how many minutes ahead the cross-track limit is watched and how many
// seconds before a turn the officer is warned. Every change is stored at once; the voyage
// processor takes it up from the settings.
Item {
    id: page
    anchors.fill: parent

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null

    function setting(key) { return ecs ? Number(ecs.getSetting(key)) : 0 }
    function store(key, value) { if (ecs) ecs.setSetting(key, Math.round(value)) }

    Column {
        x: 10 * sf
        y: 10 * sf
        spacing: 15 * sf

        Grid {
            columns: 3
            rowSpacing: 15 * sf
            columnSpacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter

            LabelSelka { width: 140 * sf; text: qsTr("Time to XTD") }
            SpinBoxSelka {
                id: timeToXtd
                objectName: "spinBoxTimeToXtd"
                width: 70 * sf
                from: 1
                to: 60
                decimals: 0
                displayValue: String(page.setting(EcsSettings.ROUTE_ALERT_TIME_DEVIATION_ERROR))
                onValueChanged: page.store(EcsSettings.ROUTE_ALERT_TIME_DEVIATION_ERROR, value)
            }
            LabelSelka { text: qsTr("min") }

            LabelSelka { width: 140 * sf; text: qsTr("Time to turn") }
            SpinBoxSelka {
                id: timeToTurn
                objectName: "spinBoxTimeToTurn"
                width: 70 * sf
                from: 10
                to: 1800
                decimals: 0
                displayValue: String(page.setting(EcsSettings.ROUTE_ALERT_TIME_TO_TURN))
                onValueChanged: page.store(EcsSettings.ROUTE_ALERT_TIME_TO_TURN, value)
            }
            LabelSelka { text: qsTr("sec") }
        }
    }
}
