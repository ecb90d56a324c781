import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/SingleActionWidget"

// The single-action bar: one-touch actions on the chart and the bridge, the menu button at its foot.
// Actions of subsystems that are not present do nothing.
Rectangle {
    id: bar
    color: "black"
    property var menu: null
    property var basement: null
    readonly property string basementPage: basement ? basement.basementWidgetObjectName : ""
    readonly property var ecs: typeof Settings !== "undefined" && Settings ? Settings.ECS : null

    // Icons of the bar: "L" ones are drawn per palette, "M" ones are shared with the menu.
    readonly property string paletteIcons: "qrc:/common/images/LeftButtons/" + styles.paletteString + "/Off/"
    readonly property string menuIcons: "qrc:/common/icons/Menu/"

    function ecsValue(key) { return ecs ? ecs.getSetting(key) : undefined }
    function toggleEcs(key) { if (ecs) ecs.setSetting(key, !ecs.getSetting(key)) }
    // Context objects of subsystems that may not be present.
    function model(name) {
        switch (name) {
        case "OwnShip": return typeof OwnShip !== "undefined" ? OwnShip : null
        case "RadarModeMng": return typeof RadarModeMng !== "undefined" ? RadarModeMng : null
        case "RadarSensorSettingsModel": return typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
        case "AppModeManager": return typeof AppModeManager !== "undefined" ? AppModeManager : null
        case "ChartObjectsModel": return typeof ChartObjectsModel !== "undefined" ? ChartObjectsModel : null
        case "SettingsModel": return typeof SettingsModel !== "undefined" ? SettingsModel : null
        case "SARModel": return typeof SARModel !== "undefined" ? SARModel : null
        case "LogbookEventsModel": return typeof LogbookEventsModel !== "undefined" ? LogbookEventsModel : null
        }
        return null
    }

    property bool tracking: false
    property int motionMode: 0
    property int orientation: 0
    property bool stdDisplay: false
    Component.onCompleted: {
        tracking = !!ecsValue(EcsSettings.OWNSHIP_TRACKING_ENABLED)
        motionMode = ecsValue(EcsSettings.MOTION_MODE) || 0
        orientation = ecsValue(EcsSettings.CHART_ORIENTATION) || 0
        stdDisplay = typeof Gui !== "undefined" ? Gui.getSTDDisplayEnabled() : false
    }
    Connections {
        target: bar.ecs
        function onSettingChanged(setting, value) {
            switch (setting) {
            case EcsSettings.OWNSHIP_TRACKING_ENABLED: bar.tracking = !!value; break
            case EcsSettings.MOTION_MODE: bar.motionMode = value; break
            case EcsSettings.CHART_ORIENTATION: bar.orientation = value; break
            case EcsSettings.USER_CHART_OBJECTS_VISIBLE: onlyChart.userObjects = !!value; break
            case EcsSettings.NAVMARINE_TARGETS_SHOW: onlyChart.synthetic = !!value; break
            }
        }
    }
    Connections {
        target: typeof Gui !== "undefined" ? Gui : null
        function onStdDisplayEnabledChanged(enabled) {
            bar.stdDisplay = enabled
            displayGroups.read()
        }
        // The main scene can be asked for its display groups only once it is set up.
        function onScenesReady() { displayGroups.read() }
    }

    // Display groups of the main chart shown by two buttons, read again whenever they may have changed.
    QtObject {
        id: displayGroups
        readonly property var objects: bar.model("ChartObjectsModel")
        property bool infoObjects: false
        property bool catzoc: false
        function read() {
            if (!objects)
                return
            infoObjects = objects.isDisplayGroupVisible("viewing_group.31030")
            catzoc = objects.isDisplayGroupVisible("viewing_group.31010")
                     || objects.isDisplayGroupVisible("viewing_group.31011")
        }
    }
    Connections {
        target: displayGroups.objects
        function onDisplayGroupsVisibleChanged() { displayGroups.read() }
    }

    // "Only chart": the six overlay layers, switched off together and restored as they were.
    QtObject {
        id: onlyChart
        readonly property var chart: typeof Settings !== "undefined" && Settings ? Settings.Chart : null
        readonly property var targets: typeof Settings !== "undefined" && Settings ? Settings.Targets : null
        readonly property var radarSettings: bar.model("RadarSensorSettingsModel")
        property bool userObjects: false
        property bool ais: false
        property bool arpa: false
        property bool events: false
        property bool synthetic: false
        readonly property bool radarLayer: radarSettings ? !!radarSettings.isRadarLayerOn : false
        property var remembered: null

        function read() {
            userObjects = !!bar.ecsValue(EcsSettings.USER_CHART_OBJECTS_VISIBLE)
            synthetic = !!bar.ecsValue(EcsSettings.NAVMARINE_TARGETS_SHOW)
            events = chart ? !!chart.getSetting(ChartSettings.EVENTS) : false
            ais = targets ? !!targets.getSetting(TargetsSettings.AIS_SHOW) : false
            arpa = targets ? !!targets.getSetting(TargetsSettings.ARPA_Show) : false
        }
        function current() {
            return { userObjects: userObjects, ais: ais, arpa: arpa, radarLayer: radarLayer,
                     events: events, synthetic: synthetic }
        }
        function anyVisible() { return userObjects || ais || arpa || radarLayer || events || synthetic }
        function apply(values) {
            if (bar.ecs)
                bar.ecs.setSetting(EcsSettings.USER_CHART_OBJECTS_VISIBLE, values.userObjects)
            if (targets) {
                targets.setSetting(TargetsSettings.AIS_SHOW, values.ais)
                targets.setSetting(TargetsSettings.ARPA_Show, values.arpa)
            }
            if (radarSettings && radarSettings.setIsRadarLayerOn)
                radarSettings.setIsRadarLayerOn(values.radarLayer)
            if (chart)
                chart.setSetting(ChartSettings.EVENTS, values.events)
            if (bar.ecs)
                bar.ecs.setSetting(EcsSettings.NAVMARINE_TARGETS_SHOW, values.synthetic)
        }
        function toggle() {
            if (anyVisible()) {
                remembered = current()
                apply({ userObjects: false, ais: false, arpa: false, radarLayer: false, events: false, synthetic: false })
            } else if (remembered) {
                apply(remembered)
            }
            read()
        }
        Component.onCompleted: {
            read()
            remembered = current()
        }
    }
    Connections {
        target: onlyChart.chart
        function onSettingChanged(setting, value) {
            if (setting === ChartSettings.EVENTS)
                onlyChart.events = !!value
            else if (setting === ChartSettings.CHART_OBJECTS_CURRENT_PRESET)
                displayGroups.read()
        }
    }
    Connections {
        target: onlyChart.targets
        function onSettingChanged(setting, value) {
            if (setting === TargetsSettings.AIS_SHOW) onlyChart.ais = !!value
            else if (setting === TargetsSettings.ARPA_Show) onlyChart.arpa = !!value
        }
    }

    // The actions above the menu button: on a low screen (1280 × 800) the gaps and the top margin
    // shrink so that the last action stays clear of the menu button.
    Column {
        id: actions
        objectName: "singleActions"
        readonly property real buttonHeight: 40 * sf
        readonly property int shownCount: {
            var count = 0
            for (var i = 0; i < children.length; ++i)
                if (children[i].visible)
                    ++count
            return count
        }
        readonly property real room: menuButton.y - 10 * sf
        readonly property real gaps: Math.max(0, shownCount - 1)
        anchors.top: parent.top
        anchors.topMargin: Math.max(4 * sf, Math.min(60 * sf, room - shownCount * buttonHeight - gaps * 2 * sf))
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: gaps === 0 ? 10 * sf
                            : Math.max(2 * sf, Math.min(10 * sf, (room - anchors.topMargin - shownCount * buttonHeight) / gaps))

        SingleActionButton {
            objectName: "buttonLookAhead"; src: bar.paletteIcons + "Ahead.png"; tooltipId: 7
            onClicked: {
                var ownShip = bar.model("OwnShip")
                if (ownShip && ownShip.position) {
                    var p = ownShip.position()
                    sceneFBO.setGeoCenter(p.latitude, p.longitude)
                }
            }
        }
        SingleActionButton {
            objectName: "buttonTracking"
            src: bar.menuIcons + (bar.tracking ? "centre-on.svg" : "centre-off.svg")
            tooltipId: bar.tracking ? 103 : 104
            onClicked: bar.toggleEcs(EcsSettings.OWNSHIP_TRACKING_ENABLED)
        }
        SingleActionButton {
            objectName: "buttonMotion"
            src: bar.paletteIcons + (bar.motionMode === 0 ? "TM.png" : "RM.png")
            tooltipId: bar.motionMode === 0 ? 54 : 46
            onClicked: if (bar.ecs) bar.ecs.setSetting(EcsSettings.MOTION_MODE, bar.motionMode === 0 ? 1 : 0)
        }
        SingleActionButton {
            objectName: "buttonCourse"
            src: bar.paletteIcons + (["N.png", "Cup.png", "Course.png", "M.png"][bar.orientation] || "N.png")
            tooltipId: [38, 10, 22, 49][bar.orientation] || 38
            onClicked: sdkView.checkoutChartOrientation()
        }
        SingleActionButton {
            objectName: "buttonRadarMode"; src: bar.paletteIcons + "RadarMode.png"; isRemote: true; tooltipId: 100
            readonly property var radar: bar.model("RadarModeMng")
            readonly property var radarSettings: bar.model("RadarSensorSettingsModel")
            down: radar ? !!radar.isRadarModeOn : false
            // Entering needs a current radar; leaving is always possible.
            enabled: down || (radarSettings ? radarSettings.currentRadarIndex !== -1 : false)
            onClicked: {
                var manager = bar.model("AppModeManager")
                if (manager)
                    manager.activateMode(down ? 0 : 1)
            }
        }
        SingleActionButton {
            objectName: "buttonShowInfoObjects"; src: bar.menuIcons + "Info.png"; isRemote: true; tooltipId: 66
            down: displayGroups.infoObjects
            onClicked: {
                if (displayGroups.objects)
                    displayGroups.objects.switchDisplayGroup("viewing_group.31030")
            }
        }
        SingleActionButton {
            id: anchorWatchButton
            objectName: "buttonAnchorWatch"; src: bar.menuIcons + "Anchor.png"; isRemote: true; tooltipId: 58
            // Own ship announces the watch; the button shows it, or the dialog being open.
            property bool watchOn: false
            readonly property var dialog: typeof sdkView !== "undefined" && sdkView.anchorWatchDialog !== undefined
                                          ? sdkView.anchorWatchDialog : null
            down: watchOn || (dialog !== null && dialog.visible)
            Connections {
                target: bar.model("OwnShip")
                ignoreUnknownSignals: true
                function onAnchorWatchEnabledChanged(enabled, hdgValid) { anchorWatchButton.watchOn = enabled }
            }
            onClicked: {
                var ownShip = bar.model("OwnShip")
                if (watchOn) {
                    if (ownShip)
                        ownShip.deactivateAnchorWatch()
                } else if (typeof sdkView !== "undefined" && typeof sdkView.made === "function") {
                    // The window makes the dialog the first time it is wanted.
                    sdkView.made("anchorWatchDialog").open()
                } else if (dialog) {
                    dialog.open()
                }
            }
        }
        SingleActionButton {
            objectName: "buttonOperationalSettings"; src: bar.menuIcons + "Quick_settings.png"; isRemote: true; tooltipId: 68
            down: bar.basementPage === "OperationalSettings"
            onClicked: sdkView.showBasementWidget("OperationalSettings")
        }
        SingleActionButton {
            objectName: "buttonDR"; src: bar.menuIcons + "DR.svg"; tooltipId: 70
            onClicked: {
                sdkView.showBasementWidget("Settings", true)
                var settings = bar.model("SettingsModel")
                if (settings)
                    settings.changeNode("DR")
            }
        }
        SingleActionButton {
            objectName: "buttonMOB"; src: bar.menuIcons + "MOB.png"; isRemote: true; tooltipId: 60
            readonly property var sar: bar.model("SARModel")
            down: sar ? !!sar.isMOBActive : false
            // While active the button is shown in the alert colour, lighter when hovered.
            colorPressed: styles.menuWidget.colorMobButtonAlert
            colorPressedHovered: Qt.lighter(styles.menuWidget.colorMobButtonAlert, styles.paletteString === "Night" ? 2 : 1.5)
            onClicked: {
                if (!sar)
                    return
                if (sar.isMOBActive)
                    mobOffDlg.open()
                else if (sar.isOwnShipPositionValid())
                    sar.activateMOB()
                else
                    sdkView.showInfoDialog(qsTr("Position of the vessel is required to activate POB"))
            }
        }
        SingleActionButton {
            objectName: "buttonEvent"; src: bar.menuIcons + "Event.png"; tooltipId: 14
            onClicked: {
                var events = bar.model("LogbookEventsModel")
                if (events)
                    events.addEventMark()
            }
        }
        SingleActionButton {
            objectName: "buttonHelpBar"; src: bar.menuIcons + "Help.png"; isRemote: true; tooltipId: 30
            down: bar.basementPage === "Help"
            onClicked: sdkView.showBasementWidget("Help")
        }
        SingleActionButton {
            objectName: "buttonSTD"; src: bar.menuIcons + "STD.png"; isRemote: true; tooltipId: 52
            down: bar.stdDisplay
            onClicked: {
                var on = Gui.getSTDDisplayEnabled()
                if (!on && bar.basement)
                    bar.basement.close()
                Gui.setSTDDisplayEnabled(!on)
            }
        }
        SingleActionButton {
            objectName: "buttonCatzoc"; src: bar.menuIcons + "Catzoc.png"; isRemote: true; tooltipId: 67
            down: displayGroups.catzoc
            onClicked: {
                var objects = displayGroups.objects
                if (objects) {
                    objects.switchDisplayGroup("viewing_group.31010")
                    objects.switchDisplayGroup("viewing_group.31011")
                }
            }
        }
        SingleActionButton {
            objectName: "buttonTargetsOff"; src: bar.menuIcons + "TargetCross.png"; isRemote: true; tooltipId: 69
            down: !onlyChart.anyVisible()
            onClicked: onlyChart.toggle()
        }
    }

    SingleActionButton {
        id: menuButton
        objectName: "buttonMenu"
        src: bar.menuIcons + "Simple_menu.png"
        isRemote: true
        // No tooltip while the menu is open: it would cover the menu's own buttons (Off among them).
        tooltipId: bar.menu && bar.menu.visible ? -1 : 26
        down: bar.menu ? bar.menu.visible : false
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        onClicked: if (bar.menu) { bar.menu.visible ? bar.menu.close() : bar.menu.open() }
    }
}
