import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../OrvaneSettingsControls"

// The "Dimensions" page: the vessel's clearance, parameters, CCRP distances and anchor point,
// and the barge. Editable only with service privileges, and only on the master workstation.
Item {
    id: page
    anchors.fill: parent

    readonly property var vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var gui: typeof Gui !== "undefined" ? Gui : null
    readonly property bool privileged: gui !== null && Boolean(gui.isAdminPrivilegesEnabled)
    readonly property bool master: typeof MasterSlaveHandler !== "undefined" && MasterSlaveHandler !== null
                                   && Boolean(MasterSlaveHandler.isMaster)
    property bool barge: vessel ? Boolean(vessel.getSetting(VesselSettings.BARGE_IS_EXIST)) : false
    readonly property bool smallDistanceInCables: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_SMALL_DISTANCE)) === 0 : true

    function convert(name, value) {
        return typeof helpMethods !== "undefined" ? helpMethods[name](value) : value
    }
    function label(name, fallback) {
        return typeof helpMethods !== "undefined" ? helpMethods[name]() : fallback
    }
    readonly property var verticalRead: function(value) { return page.convert("checkVerticalMeasureRead", value) }
    readonly property var verticalWrite: function(value) { return page.convert("checkVerticalMeasureWrite", value) }
    readonly property string verticalUnit: label("unitVerticalMeasureLabel", qsTr("m"))
    readonly property var smallRead: function(value) { return page.convert("checkSmallDistanceRead", value) }
    readonly property var smallWrite: function(value) { return page.convert("checkSmallDistanceWrite", value) }
    readonly property string smallUnit: label("unitSmallDistanceLabel", qsTr("cbl"))
    readonly property var speedRead: function(value) { return page.convert("checkVesselSpeedRead", value) }
    readonly property var speedWrite: function(value) { return page.convert("checkVesselSpeedWrite", value) }
    readonly property string speedUnit: label("unitVesselSpeedLabel", qsTr("kn"))

    Connections {
        target: page.vessel
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === VesselSettings.BARGE_IS_EXIST)
                page.barge = Boolean(value)
        }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        objectName: "dimensionsContent"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: content.height + 20 * sf
        enabled: page.master

        Column {
            id: content
            x: 10 * sf
            y: 10 * sf
            width: parent.width - 20 * sf
            spacing: 14 * sf

            ButtonSelka {
                objectName: "buttonPrivileges"
                width: 180 * sf
                text: page.privileged ? qsTr("Cancel privileges") : qsTr("Service privileges")
                onClicked: {
                    if (!page.gui)
                        return
                    if (page.privileged)
                        page.gui.setIsAdminPrivilegesEnabled(false)
                    else
                        page.gui.openWidget("adminPassDialog")
                }
            }

            Flow {
                objectName: "vesselBlocks"
                width: parent.width
                spacing: 24 * sf
                enabled: page.privileged

                OrvaneVesselDimensions {
                    vessel: page.vessel
                    read: page.verticalRead
                    write: page.verticalWrite
                    unit: page.verticalUnit
                }

                Column {
                    spacing: 6 * sf
                    LabelSelka { text: qsTr("Vessel parameters"); font.bold: true }
                    VesselSettingField {
                        objectName: "designedWaterline"
                        vessel: page.vessel
                        setting: VesselSettings.VESSEL_DRAUGHT_DESIGNED_WATERLINE
                        caption: qsTr("Construction waterline draft")
                        unit: page.verticalUnit
                        read: page.verticalRead
                        write: page.verticalWrite
                    }
                    VesselSettingField {
                        objectName: "draughtMax"
                        vessel: page.vessel
                        setting: VesselSettings.VESSEL_DRAUGHT_MAX
                        caption: qsTr("Maximum current draft\n(static)").replace("\n", "<br>")
                        unit: page.verticalUnit
                        read: page.verticalRead
                        write: page.verticalWrite
                    }
                    VesselSettingField {
                        objectName: "heightMax"
                        vessel: page.vessel
                        setting: VesselSettings.VESSEL_HEIGHT_MAX
                        caption: qsTr("Height from construction waterline")
                        unit: page.verticalUnit
                        read: page.verticalRead
                        write: page.verticalWrite
                    }
                    Repeater {
                        model: [
                            { caption: qsTr("Turning radius"), key: VesselSettings.TURN_RADIUS, name: "turnRadius" },
                            { caption: qsTr("Deviation portside"), key: VesselSettings.DEVIATION_PORT, name: "deviationPort" },
                            { caption: qsTr("Deviation starboard"), key: VesselSettings.DEVIATION_STBD, name: "deviationStbd" }
                        ]
                        delegate: VesselSettingField {
                            objectName: modelData.name
                            vessel: page.vessel
                            setting: modelData.key
                            caption: modelData.caption
                            decimals: page.smallDistanceInCables ? 2 : 0
                            step: page.smallDistanceInCables ? 0.01 : 1
                            unit: page.smallUnit
                            read: page.smallRead
                            write: page.smallWrite
                        }
                    }
                    VesselSettingField {
                        objectName: "ecoSpeed"
                        vessel: page.vessel
                        setting: VesselSettings.ECONOMIC_SPEED
                        caption: qsTr("ECO speed")
                        decimals: 2
                        step: 0.01
                        unit: page.speedUnit
                        read: page.speedRead
                        write: page.speedWrite
                    }
                    VesselSettingField {
                        objectName: "maxDriftAngle"
                        vessel: page.vessel
                        setting: VesselSettings.MAX_DRIFT_ANGLE
                        caption: qsTr("Maximum drift angle")
                        to: 180
                        step: 1
                        decimals: 0
                        unit: "°"
                    }
                }

                OrvaneVesselCCRP { vessel: page.vessel }
                OrvaneVesselGnssPos { vessel: page.vessel; pointName: qsTr("Anchor") }
            }

            Row {
                spacing: 8 * sf
                enabled: page.privileged
                SettingCheckBox {
                    objectName: "checkBoxBarge"
                    source: page.vessel
                    setting: VesselSettings.BARGE_IS_EXIST
                }
                LabelSelka { text: qsTr("Barge exist"); anchors.verticalCenter: parent.verticalCenter }
            }

            Flow {
                objectName: "bargeBlocks"
                width: parent.width
                spacing: 24 * sf
                visible: page.barge
                enabled: page.privileged

                OrvaneBargeDimensions {
                    vessel: page.vessel
                    read: page.verticalRead
                    write: page.verticalWrite
                    unit: page.verticalUnit
                }
                Column {
                    spacing: 6 * sf
                    LabelSelka { text: qsTr("Barge"); font.bold: true }
                    VesselSettingField {
                        objectName: "bargeDesignedWaterline"
                        vessel: page.vessel
                        setting: VesselSettings.BARGE_DRAUGHT_DESIGNED_WATERLINE
                        caption: qsTr("Construction waterline draft")
                        unit: page.verticalUnit
                        read: page.verticalRead
                        write: page.verticalWrite
                    }
                    VesselSettingField {
                        objectName: "bargeDraughtMax"
                        vessel: page.vessel
                        setting: VesselSettings.BARGE_DRAUGHT_MAX
                        caption: qsTr("Maximum current draft\n(static)").replace("\n", "<br>")
                        unit: page.verticalUnit
                        read: page.verticalRead
                        write: page.verticalWrite
                    }
                    VesselSettingField {
                        objectName: "bargeHeightMax"
                        vessel: page.vessel
                        setting: VesselSettings.BARGE_HEIGHT_MAX
                        caption: qsTr("Height from construction waterline")
                        unit: page.verticalUnit
                        read: page.verticalRead
                        write: page.verticalWrite
                    }
                    LabelSelka { text: qsTr("Barge position relatively to own ship") }
                    ComboBoxSelka {
                        id: bargePosition
                        objectName: "comboBoxBargePosition"
                        model: [qsTr("Left"), qsTr("Right"), qsTr("Ahead"), qsTr("Behind")]
                        currentIndex: page.vessel ? Number(page.vessel.getSetting(VesselSettings.BARGE_POSITION)) : 0
                        onActivated: if (page.vessel) page.vessel.setSetting(VesselSettings.BARGE_POSITION, index)
                    }
                }
                OrvaneBargeCCRP {
                    vessel: page.vessel
                    side: bargePosition.currentIndex
                }
            }
        }
    }

    // Only the master workstation sets the dimensions.
    Rectangle {
        objectName: "masterDialog"
        anchors.fill: parent
        visible: !page.master
        color: "#80000000"
        MouseArea { anchors.fill: parent; hoverEnabled: true }
        Rectangle {
            anchors.centerIn: parent
            width: masterText.implicitWidth + 40 * sf
            height: 60 * sf
            color: styles.controls.colorBackground
            border.color: styles.controls.colorBorder
            LabelSelka {
                id: masterText
                objectName: "labelUseMaster"
                anchors.centerIn: parent
                text: qsTr("Use Master ECDIS for dimensions settings")
            }
        }
    }
}
