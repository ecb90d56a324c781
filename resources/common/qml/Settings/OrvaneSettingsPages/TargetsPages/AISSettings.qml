import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// How AIS and ARPA targets are shown, and the guard zone, lost zone and lost AtoN/SART alerts.
Item {
    id: page
    anchors.fill: parent
    readonly property var targets: typeof Settings !== "undefined" && Settings !== null ? Settings.Targets : null
    readonly property var chart: typeof Settings !== "undefined" && Settings !== null ? Settings.Chart : null

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentHeight: content.height + 20 * sf

        Column {
            id: content
            x: 10 * sf
            y: 10 * sf
            spacing: 18 * sf

            Column {
                spacing: 10 * sf
                SettingCheckBox {
                    objectName: "showAis"; text: qsTr("Show AIS")
                    source: page.targets; setting: TargetsSettings.AIS_SHOW
                }
                SettingCheckBox {
                    objectName: "showArpa"; text: qsTr("Show ARPA targets")
                    source: page.targets; setting: TargetsSettings.ARPA_Show
                }
                SettingCheckBox {
                    objectName: "association"; text: qsTr("ARPA and AIS targets association")
                    source: page.targets; setting: TargetsSettings.ARPA_TargetsAssociationEnabled
                }
                SettingCheckBox {
                    objectName: "associatedAsAis"; text: qsTr("Show associated targets as AIS")
                    source: page.chart; setting: ChartSettings.ARPA_ASSOCIATED_AS_AIS
                }
                SettingCheckBox {
                    objectName: "realAtonPurpose"; text: qsTr("Always show real AtoN purpose")
                    source: page.targets; setting: TargetsSettings.AIS_REAL_ATON_PURPOSE_SHOW
                }
            }
            Column {
                spacing: 10 * sf
                SettingCheckBox {
                    id: guardZone
                    objectName: "guardZone"; text: qsTr("Guard zone")
                    source: page.targets; setting: TargetsSettings.AIS_DANGER_ALERT
                }
                SettingCheckBox {
                    objectName: "showGuardZone"; text: qsTr("Show guard zone")
                    source: page.chart; setting: ChartSettings.AIS_SHOW_DANGER_MARK
                }
                TargetDistanceField {
                    objectName: "guardZoneRadius"
                    enabled: guardZone.checked
                    vessel: page.targets; setting: TargetsSettings.AIS_DANGER_RADIUS
                    caption: qsTr("Guard zone radius")
                }
                SettingCheckBox {
                    id: lostZone
                    objectName: "lostZone"; text: qsTr("Lost zone")
                    source: page.targets; setting: TargetsSettings.AIS_LOST_TARGET_ALERT
                }
                TargetDistanceField {
                    objectName: "lostZoneRadius"
                    enabled: lostZone.checked
                    vessel: page.targets; setting: TargetsSettings.AIS_LOST_TARGET_RADIUS
                    caption: qsTr("Lost zone radius")
                }
            }
            Column {
                spacing: 10 * sf
                SettingCheckBox {
                    objectName: "lostAtonAlert"; text: qsTr("Lost AtoN alert")
                    source: page.targets; setting: TargetsSettings.AIS_ATON_ALERT
                }
                SettingCheckBox {
                    objectName: "lostSartAlert"; text: qsTr("Lost SART alert")
                    source: page.targets; setting: TargetsSettings.AIS_SART_ALERT
                }
                TargetDistanceField {
                    objectName: "lostAtonSartDistance"
                    vessel: page.targets; setting: TargetsSettings.AIS_ATON_SART_ALERT_DISTANCE
                    caption: qsTr("Lost AtoN/SART distance")
                }
            }
        }
    }
}
