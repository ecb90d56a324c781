import QtQuick 2.15
import vlm.settings 1.3
import Tooltips 1.0
import "qrc:/common/qml/Components"

// The "Navigational" page: chart orientation and motion mode, the point own ship is held at in
// relative motion, and when the chart is reset in true motion and in heading stabilisation. "By
// route" needs a running voyage: without one the page shows "By N", the stored choice stays.
Item {
    id: page
    anchors.fill: parent

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var processor: typeof VoyageProcessor !== "undefined" ? VoyageProcessor : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property bool voyageActive: processor ? !!processor.isVoyageActivated : false
    readonly property int byRoute: 3
    property int motionMode: ecs ? Number(ecs.getSetting(EcsSettings.MOTION_MODE)) : 0

    readonly property var orientations: [
        { text: qsTr("By N"), value: 0, enabled: true },
        { text: qsTr("CRS STAB"), value: 1, enabled: true },
        { text: qsTr("By course"), value: 2, enabled: true },
        { text: qsTr("By route"), value: byRoute, enabled: voyageActive }
    ]

    // The stored orientation, "By N" in place of "By route" while no voyage runs.
    function showOrientation() {
        var stored = ecs ? Number(ecs.getSetting(EcsSettings.CHART_ORIENTATION)) : 0
        if (isNaN(stored) || stored < 0 || stored > byRoute || (stored === byRoute && !voyageActive))
            stored = 0
        orientationBox.currentIndex = stored
    }
    function setFixedPosition() {
        if (!window)
            return
        window.basement.close()
        window.activateState(3)
    }
    function resetFixedPosition() {
        if (!ecs)
            return
        ecs.setSetting(EcsSettings.FIXING_POSITION_X, 0.0)
        ecs.setSetting(EcsSettings.FIXING_POSITION_Y, 0.0)
    }

    onVoyageActiveChanged: showOrientation()
    Component.onCompleted: showOrientation()

    Connections {
        target: page.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.MOTION_MODE)
                page.motionMode = Number(value)
            page.showOrientation()
        }
    }

    component Caption: LabelSelka {
        width: 220 * sf
        height: 24 * sf
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 10 * sf
        contentHeight: grid.height
        clip: true

        Grid {
            id: grid
            columns: 2
            columnSpacing: 20 * sf
            rowSpacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter

            Caption { text: qsTr("Orientation") }
            ComboBoxSelka {
                id: orientationBox
                objectName: "comboBoxChartOrientation"
                autoWidth: false
                width: 160 * sf
                model: page.orientations
                textRole: "text"
                // A new list (the voyage started or ended) shows the stored choice again.
                onModelChanged: page.showOrientation()
                onActivated: if (page.ecs) page.ecs.setSetting(EcsSettings.CHART_ORIENTATION, page.orientations[index].value)
            }

            Caption { text: qsTr("Motion mode") }
            ComboBoxSelka {
                objectName: "comboBoxMotionMode"
                autoWidth: false
                width: 160 * sf
                model: [qsTr("True"), qsTr("Relative")]
                currentIndex: page.motionMode === 1 ? 1 : 0
                onActivated: if (page.ecs) page.ecs.setSetting(EcsSettings.MOTION_MODE, index)
            }

            Caption {
                objectName: "fixedBindingCaption"
                visible: page.motionMode === 1
                text: qsTr("Fix. binding in RM")
                tooltipId: TooltipController.RM
            }
            Row {
                objectName: "fixedBindingButtons"
                visible: page.motionMode === 1
                spacing: 10 * sf
                ButtonSelka {
                    objectName: "buttonSetFixedPosition"
                    width: 75 * sf
                    text: qsTr("Set")
                    onClicked: page.setFixedPosition()
                }
                ButtonSelka {
                    objectName: "buttonSetFixedPosition"
                    width: 75 * sf
                    text: qsTr("Reset")
                    onClicked: page.resetFixedPosition()
                }
            }

            Caption { text: qsTr("Display reset in TM"); tooltipId: TooltipController.TM }
            Row {
                spacing: 6 * sf
                SettingSpinBox {
                    objectName: "spinBoxReset"
                    width: 60 * sf
                    source: page.ecs
                    setting: EcsSettings.RESET_DISPLAY_EDGE_PERCENT
                    from: 10
                    to: 75
                    step: 1
                    decimals: 0
                }
                LabelSelka { height: 24 * sf; text: qsTr("% of screen edge") }
            }

            Caption { text: qsTr("Display reset in HDG STAB") }
            Row {
                spacing: 6 * sf
                SettingSpinBox {
                    objectName: "spinBoxCourseStReset"
                    width: 60 * sf
                    source: page.ecs
                    setting: EcsSettings.RESET_DISPLAY_HDG_STAB_DEVIATION
                    from: 0
                    to: 45
                    step: 1
                    decimals: 0
                }
                LabelSelka { height: 24 * sf; text: "°" }
            }
        }
    }
}
