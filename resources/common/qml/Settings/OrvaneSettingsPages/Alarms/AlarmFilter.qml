import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "../../OrvaneSettingsControls"

// The kinds of chart object the grounding check reports. A group's box follows its children and
// switches them all; a change of either group recomputes the store's full-check flags.
Item {
    id: page
    anchors.fill: parent
    readonly property var gcSettings: typeof Settings !== "undefined" && Settings !== null ? Settings.GroundingCheck : null

    // After every key of the click is stored.
    function groupChanged() {
        Qt.callLater(page.recalculate)
    }
    function recalculate() {
        if (gcSettings)
            gcSettings.calcSpecialAndUserAreasChecked()
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        ScrollBar.vertical: ScrollBar { policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        anchors.fill: parent
        anchors.margins: 10 * sf
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 4 * sf

            AlarmFilterCheckBox {
                objectName: "filter12"
                text: qsTr("Navigational hazards")
                setting: GroundingCheckSettings.FILTER_NAVIGATIONAL_HAZARDS
            }
            AlarmFilterCheckBox {
                id: specialAreas
                objectName: "filter13"
                text: qsTr("Areas for which special conditions exist")
                setting: GroundingCheckSettings.FILTER_AREAS_WITH_SPECIAL_CONDITIONS
                follows: true
                // Partly checked only through the children: a click checks or clears them all.
                nextCheckState: function() { return checkState === Qt.Checked ? Qt.Unchecked : Qt.Checked }
                checkState: specialGroup.checkState
                onCheckStateChanged: if (ready) page.groupChanged()
            }
            ButtonGroup {
                id: specialGroup
                exclusive: false
                checkState: specialAreas.checkState
            }
            Repeater {
                model: [
                    {text: qsTr("Anchorage area"), key: GroundingCheckSettings.FILTER_ANCHORAGE_AREA},
                    {text: qsTr("Caution area"), key: GroundingCheckSettings.FILTER_CAUTION_AREA},
                    {text: qsTr("Military practice area"), key: GroundingCheckSettings.FILTER_MILLITARY_PRACTICE_AREA},
                    {text: qsTr("Marine farm/aquaculture"), key: GroundingCheckSettings.FILTER_MARINE_FARM_CULTURE},
                    {text: qsTr("Seaplane landing area"), key: GroundingCheckSettings.FILTER_SEA_PLANE_LANDING_AREA},
                    {text: qsTr("Inshore traffic zone"), key: GroundingCheckSettings.FILTER_INSHORE_TRAFFIC_ZONE},
                    {text: qsTr("Offshore production area"), key: GroundingCheckSettings.FILTER_OFFSHORE_PRODUCTION_AREA},
                    {text: qsTr("Restricted area"), key: GroundingCheckSettings.FILTER_RESTRICTED_AREA},
                    {text: qsTr("Areas to be avoided"), key: GroundingCheckSettings.FILTER_AREAS_TO_BE_AVIODED},
                    {text: qsTr("PSSA (Particularly Sensitive Sea Area)"),
                     key: GroundingCheckSettings.FILTER_PARTICULARLY_SENSITIVE_SEA_AREA},
                    {text: qsTr("Submarine transit lane"), key: GroundingCheckSettings.FILTER_SUBMARINE_TRANSIT_LANE},
                    {text: qsTr("Traffic separation zone"), key: GroundingCheckSettings.FILTER_TRAFFIC_SEPARATION_ZONE}
                ]
                AlarmFilterCheckBox {
                    objectName: "filter" + modelData.key
                    x: 30 * sf
                    width: column.width - x
                    text: modelData.text
                    setting: modelData.key
                    ButtonGroup.group: specialGroup
                }
            }
            AlarmFilterCheckBox {
                objectName: "filter26"
                text: qsTr("Safety contour")
                setting: GroundingCheckSettings.FILTER_SAFETY_CONTOUR
            }
            AlarmFilterCheckBox {
                id: userAreas
                objectName: "filter27"
                text: qsTr("User defined areas to be avoided")
                setting: GroundingCheckSettings.FILTER_USER_DEFINED_AREAS_FOR_WHICH_SPECIAL_CONDITION_EXIST
                follows: true
                // Partly checked only through the children: a click checks or clears them all.
                nextCheckState: function() { return checkState === Qt.Checked ? Qt.Unchecked : Qt.Checked }
                checkState: userGroup.checkState
                onCheckStateChanged: if (ready) page.groupChanged()
            }
            ButtonGroup {
                id: userGroup
                exclusive: false
                checkState: userAreas.checkState
            }
            Repeater {
                model: [
                    {text: qsTr("Anchorage area, cargo transhipment area, fishery zone"),
                     key: GroundingCheckSettings.FILTER_INFORMATION_AREAS},
                    {text: qsTr("Protected areas (Dumping ground, Incineration area, Pipeline area, Precautionary area, Cable area, Fairway, Territorial sea area)"),
                     key: GroundingCheckSettings.FILTER_PROTECTED_AREAS},
                    {text: qsTr("Ferry route, Deep water route centerline"),
                     key: GroundingCheckSettings.FILTER_SHIP_ROUTING_SYSTEMS_AND_FERRY_ROUTES},
                    {text: qsTr("Miscellaneous (Depth contour, Continental shelf area, Exclusive economic zone)"),
                     key: GroundingCheckSettings.FILTER_MISCELLANEOUS}
                ]
                AlarmFilterCheckBox {
                    objectName: "filter" + modelData.key
                    x: 30 * sf
                    width: column.width - x
                    text: modelData.text
                    setting: modelData.key
                    ButtonGroup.group: userGroup
                }
            }
        }
    }
}
