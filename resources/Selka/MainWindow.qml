import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtGraphicalEffects 1.15
import VLMWindow 1.0
import vlm.app 1.0
import SDKQMLGL 1.0
import vlm.settings 1.3
import "qrc:/common/style"
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Blink"
import "qrc:/common/qml/Settings/Other"
import "qrc:/common/qml/MessageWidgets"
import "qrc:/common/qml/Routes" as RouteViews
import "qrc:/Selka/qml/TopIndication"
import "qrc:/Selka/qml/SingleActionWidget"
import "qrc:/Selka/qml/Menu"
import "qrc:/Selka/qml/Basement"
import "qrc:/Selka/qml/RightLayout"
import "qrc:/common/qml/SDKControlElements"
import "qrc:/common/qml/CursorWidget"
import "qrc:/common/qml/VirtKeyboard"
import "qrc:/common/qml/GroundCheck"
import "qrc:/common/qml/Radar"
import "qrc:/common/qml/AlertsManager"
import "qrc:/common/qml/NavigationWidget"
import "qrc:/Selka/js/Scales.js" as Scales

VLMWindow {
    id: sdkView
    objectName: "EcsWindow"
    width: 1024
    height: 768
    color: "black"
    flags: Qt.Window | Qt.WindowFullscreenButtonHint
    title: qsTr("Chart system")

    property real sf: typeof Gui !== "undefined" ? Gui.scaleFactor : 1.0
    property int palette: -1
    readonly property alias basement: basementLayout
    readonly property alias anchorWatchDialog: anchorWatch.item
    // The floating windows the radar settings and NAVTEX pages open: null until first made.
    readonly property alias windowOsc: windowOscView.item
    readonly property alias navtexWindow: navtexWindowView.item
    readonly property real minBasementSize: 200 * sf
    readonly property real maxBasementSize: height * 0.75
    readonly property var scalesModel: Scales.entries
    readonly property var ecs: typeof Settings !== "undefined" && Settings ? Settings.ECS : null
    readonly property var common: typeof Settings !== "undefined" && Settings ? Settings.Common : null
    property bool touchScreen: false
    // The right-hand panel as set, kept within what the interface page allows: from 150 pixels
    // to half of the window.
    property real storedOverviewWidth: 150
    readonly property int overviewWidth: Math.max(150, Math.min(Math.floor(width / 2), storedOverviewWidth))
    // Models of subsystems that a reduced bridge may lack.
    readonly property var targets: typeof Targets !== "undefined" ? Targets : null
    readonly property var appModes: typeof AppModeManager !== "undefined" ? AppModeManager : null
    readonly property var voyage: typeof VoyageProcessor !== "undefined" ? VoyageProcessor : null
    readonly property var keyboard: typeof KeyboardModel !== "undefined" ? KeyboardModel : null
    readonly property var uswStation: typeof UswStationModel !== "undefined" ? UswStationModel : null
    readonly property bool voyageActivated: voyage ? !!voyage.isVoyageActivated : false
    // The voyage strip and the route channel are made when the first voyage starts (most starts
    // have none) and kept from then on.
    property bool voyageViewsMade: voyageActivated
    onVoyageActivatedChanged: if (voyageActivated) voyageViewsMade = true
    readonly property var radarMode: typeof RadarModeMng !== "undefined" ? RadarModeMng : null
    readonly property bool radarModeOn: radarMode ? !!radarMode.isRadarModeOn : false

    // Interaction states offered by the radial menu in chart mode and in radar mode.
    readonly property var ecsStates: [VLMWindow.ViewingState, VLMWindow.ERBLState, VLMWindow.ZoomToolState,
                                      VLMWindow.ObjectinspectorState, VLMWindow.LoupeToolState, VLMWindow.ARPAState]
    readonly property var radarStates: [VLMWindow.ViewingState, VLMWindow.ObjectinspectorState, VLMWindow.ERBLState,
                                        VLMWindow.ARPAState]
    function statesForMode(mode) { return mode === AppModes.Radar ? radarStates : ecsStates }
    // The states the radial menu offers now.
    property var radialStates: ecsStates

    // While the licence agreement is shown, the rest of the window is blurred and takes no input.
    readonly property bool blocked: dialogLicense.visible
    onBlockedChanged: if (blocked && menuWidget.visible) menuWidget.close()

    Style { id: styles; palette: Math.max(sdkView.palette, 0) }
    HelpMethods { id: helpMethods }
    FontLoader { id: fontBold; source: "qrc:/common/fonts/current/Bold.ttf" }
    FontLoader { id: fontSemiBold; source: "qrc:/common/fonts/current/SemiBold.ttf" }
    FontLoader { id: fontRegular; source: "qrc:/common/fonts/current/Regular.ttf" }
    FontLoader { id: fontMedium; source: "qrc:/common/fonts/current/Medium.ttf" }
    FontLoader { id: fontDroid; source: "qrc:/common/fonts/current/Mono.ttf" }

    function commonValue(key) { return common ? common.getCommonData(key) : undefined }
    function setCommonValue(key, value) { if (common) common.setCommonData(key, value) }

    function sceneByName(name) { return name === "overview" ? overviewScene : (name === "main" ? sceneFBO : null) }
    // One step to the next larger scale denominator of the list (zoom out).
    function stepLarger(scene) {
        if (!scene)
            return
        var value = Scales.larger(scene.sceneScale())
        if (value > 0)
            scene.setSceneScale(value)
    }
    // One step to the next smaller scale denominator of the list (zoom in).
    function stepSmaller(scene) {
        if (!scene)
            return
        var value = Scales.smaller(scene.sceneScale())
        if (value > 0)
            scene.setSceneScale(value)
    }
    onIncreaseSceneScale: stepLarger(sceneByName(scene))
    onDecreaseSceneScale: stepSmaller(sceneByName(scene))
    onShowMFWIndex: stackOverview.goTo(widgetIndex)
    onShowObjectSelectionMenu: contextMenu.open(pos.x + 20 * sf, pos.y, objects)
    onCloseObjectSelectionMenu: contextMenu.close()
    onShowCustomButton: {
        deleteWPButton.visible = false
        customButton.x = pos.x
        customButton.y = pos.y
        customButton.text = text
        customButton.visible = true
    }
    onShowDeleteWPButton: {
        customButton.visible = false
        deleteWPButton.x = pos.x
        deleteWPButton.y = pos.y
        deleteWPButton.visible = true
    }
    onHideCustomButton: {
        customButton.visible = false
        deleteWPButton.visible = false
    }
    onOpenRadialMenu: radialMenu.get().openInCoords(pos.x, pos.y)
    onCloseRadialMenu: radialMenu.close()
    onShowEventEditWidget: eventMarkEdit.get().show(pos.x, pos.y, number, name, text)

    // The dialogs and floating windows are made the first time they are wanted, not at start: the
    // view of that name, made now if it was not yet (null for a name that is none of them).
    function made(name) {
        if (name === "voyageWidget" || name === "routeChannelWidget") {
            voyageViewsMade = true
            return name === "voyageWidget" ? voyageWidget.item : routeChannel.item
        }
        var views = [offDialog, infoDialog, adminPassDialog, mobOffDlg, windowOscView, navtexWindowView,
                     dialogLicense, anchorWatch, eventMarkEdit, radialMenu]
        for (var i = 0; i < views.length; ++i) {
            if (views[i].name === name)
                return views[i].get()
        }
        return null
    }

    // A click on a strip in the right-hand column moves it to the top strip, sending back the one
    // that was there; a click on the strip at the top sends it back.
    function toggleStrip(slot) {
        if (slot.state === "TopState") {
            slot.state = "RightState"
            return
        }
        var slots = [routeChannelSlot, groundCheckSlot]
        for (var i = 0; i < slots.length; ++i)
            slots[i].state = "RightState"
        slot.state = "TopState"
    }

    function showBasementWidget(name, forceOpen) { basementLayout.showBasementWidget(name, forceOpen === true) }
    function closeBasementWidget() { basementLayout.close() }
    // Information asked for while the licence agreement of the start covers the window opens
    // once the agreement is closed, every text of the wait in one.
    property var waitingInformation: []
    function showInfoDialog(text) {
        if (dialogLicense.visible) {
            waitingInformation = waitingInformation.concat([text])
            return
        }
        var dialog = infoDialog.get()
        dialog.title = text
        dialog.open()
    }
    function openComponentAsModal(component) {
        itemCompLoader.sourceComponent = component
        itemCompLoader.visible = true
        modalOpening.restart()
        return itemCompLoader.item
    }
    function closeComponentAsModal() {
        if (itemCompLoader.visible)
            modalClosing.restart()
    }

    Component.onCompleted: {
        if (ecs) {
            palette = ecs.getSetting(EcsSettings.SYSTEM_DISPLAY_PALETTE)
            touchScreen = !!ecs.getSetting(EcsSettings.SYSTEM_IS_TOUCH_SCREEN)
            storedOverviewWidth = Number(ecs.getSetting(EcsSettings.OVERVIEW_WIDGET_WIDTH)) || 150
        } else {
            palette = 0
        }
        if (appModes)
            radialStates = statesForMode(appModes.mode())
        stackOverview.restore()
    }
    Connections {
        target: sdkView.ecs
        function onSettingChanged(setting, value) {
            switch (setting) {
            case EcsSettings.SYSTEM_DISPLAY_PALETTE: sdkView.palette = value; break
            case EcsSettings.SYSTEM_IS_TOUCH_SCREEN: sdkView.touchScreen = !!value; break
            case EcsSettings.OVERVIEW_WIDGET_WIDTH: sdkView.storedOverviewWidth = Number(value) || 150; break
            }
        }
    }
    Connections {
        target: typeof Gui !== "undefined" ? Gui : null
        function onOpenWidget(widget) {
            if (widget === "OffDialog")
                offDialog.open()
            else if (widget === "adminPassDialog")
                adminPassDialog.open()
            else
                sdkView.showBasementWidget(widget)
        }
        function onOpenMenu() { menuWidget.visible ? menuWidget.close() : menuWidget.open() }
        function onShowInfoDialog(text) { sdkView.showInfoDialog(text) }
    }
    // A pick of the object inspector shows its panel, which a second pick keeps open.
    Connections {
        target: typeof ObjectTreeModel !== "undefined" ? ObjectTreeModel : null
        function onOpenObjectInfo() { sdkView.showBasementWidget("ObjectInfo") }
    }
    Connections {
        target: sdkView.appModes
        function onAppModeChanged(mode) { sdkView.radialStates = sdkView.statesForMode(mode) }
    }
    Connections {
        target: sdkView.targets
        function onSetAISActivateVisible(activate, x, y, foid, visible) {
            if (!visible) {
                aisActivateButton.visible = false
                return
            }
            aisActivateButton.foid = foid
            aisActivateButton.activate = activate
            aisActivateButton.x = x - aisActivateButton.width / 2
            aisActivateButton.y = y - aisActivateButton.height / 2 - 30
            aisActivateButton.visible = true
        }
    }

    // Indication bar and the top strip below it.
    TopIndication {
        id: topIndication
        objectName: "topIndication"
        anchors { left: parent.left; top: parent.top; right: rightLayout.left }
        scene: sceneFBO
    }
    Row {
        id: topLayout
        objectName: "topLayout"
        anchors { left: singleActWidget.right; top: topIndication.bottom; right: rightLayout.left }
        height: children.length > 0 && children[0].visible ? 35 * sf : 0
    }

    // Main chart scene with what floats over it.
    SceneFBO {
        id: sceneFBO
        objectName: "main"
        anchors { left: singleActWidget.right; right: rightLayout.left; top: topLayout.bottom; bottom: parent.bottom }
        // What the bottom panel covers of the chart: a route brought into view goes above it.
        readonly property real coveredHeight: basementPanel.visible ? basementPanel.height : 0
        onSceneScaleChanged: if (typeof Gui !== "undefined") Gui.sceneScaleChanged(objectName, sceneScale())
        onSceneCenterChanged: if (typeof Gui !== "undefined") Gui.scenePositionChanged(objectName, center())

        ContextMenu {
            id: contextMenu
            objectName: "contextMenu"
            z: 10
            parentWidth: sceneFBO.width
            parentHeight: sceneFBO.height
            onItemPicked: sdkView.objectSelectionMenuSelected(index)
        }
        ButtonSelka {
            id: customButton
            objectName: "customButton"
            z: 10
            visible: false
            height: 35 * sf
            text: qsTr("Delete")
            onClicked: {
                visible = false
                sdkView.customButtonClicked()
            }
        }

        // Escape withdraws a floating "Delete" (or other) offer as a press elsewhere on the chart
        // does; the key is taken only while such a button shows.
        Shortcut {
            objectName: "floatingButtonEscape"
            sequence: "Esc"
            enabled: customButton.visible || deleteWPButton.visible
            onActivated: sdkView.hideCustomButton()
        }

        RouteViews.DeleteWPButton {
            id: deleteWPButton
            objectName: "deleteWPButton"
            z: 10
            visible: false
            size: 70 * sf
            palette: sdkView.palette
            onClicked: {
                visible = false
                sdkView.customButtonClicked()
            }
        }

        ButtonSelka {
            id: aisActivateButton
            objectName: "aisActivateButton"
            property int foid: 0
            property bool activate: true
            z: 10
            visible: false
            height: 35 * sf
            text: activate ? qsTr("Activate") : qsTr("Deactivate")
            onClicked: {
                visible = false
                if (sdkView.targets)
                    sdkView.targets.setTargetActive(foid, activate)
            }
        }
        // The radial menu's ring of buttons is made at its first opening.
        OnDemand {
            id: radialMenu
            name: "radialMenu"
            parentItem: sceneFBO
            source: "qrc:/Selka/qml/Windows/ChartRadialMenu.qml"
        }
        OnDemand {
            id: eventMarkEdit
            name: "eventMarkEdit"
            parentItem: sceneFBO
            source: "qrc:/Selka/qml/Windows/EventMarkEditor.qml"
        }
        AzimuthCircle {
            id: azimuthCircle
            objectName: "azimuthCircle"
            anchors.fill: parent
            visible: sdkView.radarModeOn
        }
        OnDemand {
            id: anchorWatch
            name: "anchorWatchDialog"
            parentItem: sceneFBO
            source: "qrc:/Selka/qml/Windows/AnchorWatchWindow.qml"
        }

        Column {
            id: messagesColumn
            anchors { top: parent.top; right: parent.right; margins: 2 }
            spacing: 2
            // Folded, the two are narrower than the column: each keeps to the chart's right edge.
            MessageWidget { id: messageWidget; objectName: "messageWidget"; anchors.right: parent.right }
            PermanentMessageWidget {
                id: permanentMessageWidget
                objectName: "permanentMessageWidget"
                anchors.right: parent.right
            }
        }
    }

    // The tooltip shared by the views' attached tooltips takes no input, as the tooltips of the
    // components do not (TooltipPopup): a click where it shows reaches what lies under it.
    Item {
        id: nowhere
        Component.onCompleted: ToolTip.toolTip.background.parent.containmentMask = nowhere
    }

    // Bottom panel: the large widgets of the subsystems, one at a time.
    Rectangle {
        id: basementPanel
        objectName: "basement"
        visible: false
        color: "black"
        anchors { left: singleActWidget.right; right: rightLayout.left; bottom: parent.bottom }
        height: sdkView.minBasementSize
        // The height the shown page asks to open at, drag bar included (0: none): its view's
        // `openingHeight`, the least height at which it shows what it is opened for. A panel
        // lower than that grows to it when the page is shown or asks for more; the officer may
        // drag it lower again.
        readonly property real pageOpeningHeight: {
            var index = basementLayout.currentIndex
            var page = index >= 0 && index < basementLayout.children.length ? basementLayout.children[index] : null
            var wanted = page && page.view ? Number(page.view.openingHeight) : 0
            return wanted > 0 ? wanted + dragBar.height : 0
        }
        function growToPage() {
            if (visible && height < pageOpeningHeight)
                height = Math.min(sdkView.maxBasementSize, pageOpeningHeight)
        }
        onPageOpeningHeightChanged: growToPage()
        onVisibleChanged: {
            height = basementLayout.storedHeight()
            growToPage()
        }
        // A maximised panel is not kept for the next page: that page would leave a sliver of chart.
        onHeightChanged: if (visible && height < sdkView.maxBasementSize) sdkView.setCommonValue(CommonData.BASEMENT_WIDGET_HEIGHT, height)

        Rectangle {
            id: dragBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: (sdkView.touchScreen ? 20 : 5) * sf
            color: "#2E3436"
            Row {
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: 5
                    Rectangle { width: 3; height: 3; radius: 1.5; color: "#787C7D" }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                preventStealing: true
                onPositionChanged: {
                    if (!pressed)
                        return
                    var y = mapToItem(null, mouse.x, mouse.y).y
                    var wanted = sdkView.height - y + dragBar.height / 2
                    basementPanel.height = Math.max(sdkView.minBasementSize, Math.min(sdkView.maxBasementSize, wanted))
                }
            }
        }

        StackLayout {
            id: basementLayout
            objectName: "basementLayout"
            anchors { left: parent.left; right: parent.right; top: dragBar.bottom; bottom: parent.bottom }
            currentIndex: -1
            property string basementWidgetObjectName: ""
            // Maximised, the panel's maximise button restores it.
            readonly property bool isMaximized: basementPanel.height >= sdkView.maxBasementSize

            function storedHeight() {
                var stored = Number(sdkView.commonValue(CommonData.BASEMENT_WIDGET_HEIGHT))
                return stored > 0 ? Math.max(sdkView.minBasementSize, Math.min(sdkView.maxBasementSize, stored))
                                  : sdkView.minBasementSize
            }
            function pageIndex(name) {
                for (var i = 0; i < children.length; ++i)
                    if (children[i].objectName === name)
                        return i
                return -1
            }
            function leaving(name) {
                if (name === "ObjectInfo" && typeof ObjectTreeModel !== "undefined")
                    ObjectTreeModel.clearHighlight()
                if (name === "alertsWidget" && typeof AlertModel !== "undefined")
                    AlertModel.clearHighlightHazard()
            }
            function showBasementWidget(name, forceOpen) {
                basementPanel.visible = true
                sdkView.setCommonValue(CommonData.OPENED_BASEMENT_WIDGET, name)
                if (basementWidgetObjectName === name) {
                    if (name !== "ObjectInfo" && !forceOpen)
                        hide()
                    return
                }
                var index = pageIndex(name)
                if (index < 0)
                    return
                // Settings open at their root; a caller that wants a page goes there afterwards.
                if (name === "Settings" && typeof SettingsModel !== "undefined" && SettingsModel)
                    SettingsModel.goStart()
                leaving(basementWidgetObjectName)
                currentIndex = index
                basementWidgetObjectName = name
                // The panel stays shown from page to page: a maximised one would leave the next page
                // a sliver of chart, so that page opens at the height the officer last set, or at
                // its own opening height when that is more.
                if (isMaximized)
                    restore()
                basementPanel.growToPage()
            }
            // Hides the panel; the stored page opens again at the next start.
            function hide() {
                leaving(basementWidgetObjectName)
                currentIndex = -1
                basementWidgetObjectName = ""
                basementPanel.visible = false
            }
            function close() {
                hide()
                sdkView.setCommonValue(CommonData.OPENED_BASEMENT_WIDGET, "")
            }
            function minimize() { basementPanel.height = sdkView.minBasementSize }
            function maximize() { basementPanel.height = sdkView.maxBasementSize }
            function restore() { basementPanel.height = storedHeight() }

            BasementPage { objectName: "navtexWidget"; title: qsTr("NAVTEX"); source: "qrc:/common/qml/Navtex/NavtexWidget.qml" }
            BasementPage { objectName: "alertsWidget"; title: qsTr("Alerts"); source: "qrc:/common/qml/AlertsManager/AlertsWidget.qml" }
            BasementPage { objectName: "SencWidget"; title: qsTr("Charts"); source: "qrc:/common/qml/SencWidget/SencWidget.qml" }
            BasementPage { objectName: "ObservationWidget"; title: qsTr("Observations"); source: "qrc:/common/qml/Observation/ObservationWidget.qml" }
            BasementPage { objectName: "Settings"; title: qsTr("Settings"); source: "qrc:/common/qml/Settings/SettingsWidget.qml" }
            BasementPage { objectName: "Routes"; title: qsTr("Routes"); source: "qrc:/common/qml/Routes/RoutesWidget.qml" }
            BasementPage { objectName: "Logbook"; title: qsTr("Logbook"); source: "qrc:/common/qml/LogbookWidget/LogbookWidget.qml" }
            BasementPage { objectName: "ObjectInfo"; title: qsTr("Object information"); source: "qrc:/common/qml/ObjectInfo/ObjectInfoWidget.qml" }
            BasementPage { objectName: "Markers"; title: qsTr("Markers"); source: "qrc:/common/qml/Markers/MarkersWidget.qml" }
            BasementPage { objectName: "Help"; title: qsTr("Help"); source: "qrc:/common/qml/Help/HelpWidget.qml" }
            BasementPage { objectName: "ManualUpdateRoot"; title: qsTr("Manual updates"); source: "qrc:/common/qml/ManualUpdates/ManualUpdateRootWidget.qml" }
            BasementPage { objectName: "Radar"; title: qsTr("Radar"); source: "qrc:/common/qml/Radar/Radar.qml" }
            BasementPage { objectName: "OperationalSettings"; title: qsTr("Operational settings"); source: "qrc:/common/qml/Settings/OrvaneSettingsPages/OperationalSettings.qml" }
            BasementPage { objectName: "TargetsTableWidget"; title: qsTr("Targets"); source: "qrc:/common/qml/TargetsTable/TargetsTableWidget.qml" }
            BasementPage { objectName: "SAR"; title: qsTr("Search and rescue"); source: "qrc:/common/qml/SAR/SARWidget.qml" }
        }
        // Wheel events over the panel do not reach the chart.
        MouseArea {
            anchors { fill: basementLayout }
            z: -1
            onWheel: wheel.accepted = true
        }
    }

    // The active voyage along the bottom, and the on-screen keyboard above it.
    Loader {
        id: voyageWidget
        anchors {
            left: parent.left
            leftMargin: 70 * sf
            right: rightLayout.left
            bottom: basementPanel.visible ? basementPanel.top : parent.bottom
        }
        active: sdkView.voyageViewsMade
        source: "qrc:/common/qml/Voyage/VoyageWidget.qml"
        visible: sdkView.voyageActivated
    }
    VirtualKbdWidget {
        id: virtualKeyboard
        objectName: "virtualKeyboard"
        anchors { right: basementPanel.right; bottom: voyageWidget.visible ? voyageWidget.top : voyageWidget.bottom }
        z: 100
        visible: sdkView.keyboard ? !!sdkView.keyboard.isKeyboardVisible : false
    }

    // Single-action bar and main menu.
    SingleActionWidget {
        id: singleActWidget
        objectName: "singleActWidget"
        anchors { left: parent.left; top: topIndication.bottom; bottom: parent.bottom }
        width: 40 * sf
        menu: menuWidget
        basement: basementLayout
    }
    MenuWidget {
        id: menuWidget
        objectName: "menuWidget"
        anchors { top: topIndication.bottom; bottom: parent.bottom }
        width: 60 * sf
        bar: singleActWidget
        basement: basementLayout
        offDialog: offDialog
    }

    // Right-hand column: the most dangerous alert and the navigation data over the strips, the page
    // stack headed by the overview scene, its tabs and the cursor.
    Rectangle {
        id: rightLayout
        objectName: "rightLayout"
        color: "black"
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: sdkView.overviewWidth

        Column {
            id: stripsColumn
            anchors { left: parent.left; right: parent.right; top: parent.top }
            AlertMostDangerousSmallView {
                id: alertMostDangerous
                objectName: "alertMostDangerous"
                width: sdkView.overviewWidth
                height: implicitHeight
            }
            // On a low screen the cells scroll rather than squeeze the overview chart below them to
            // a sliver: the pages keep at least minimumPageHeight.
            Flickable {
                id: navigationScroll
                objectName: "navigationScroll"
                readonly property real minimumPageHeight: 230 * sf
                readonly property real room: rightLayout.height - alertMostDangerous.height - 6 * sf
                                             - routeChannelSlot.height - groundCheckSlot.height
                                             - (rightLayout.height - tabBar.y) - minimumPageHeight
                width: parent.width
                height: Math.min(navigationWidget.height, Math.max(120 * sf, room))
                readonly property bool scrolls: navigationWidget.height > height + 0.5
                contentWidth: width
                contentHeight: navigationWidget.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                // The cells below the fold must be seen to be there: the bar shows whenever they scroll,
                // in a strip of its own beside the cells rather than over their values. The strip is
                // kept also while the cells fit: narrowing the cells when they start to scroll would
                // make them taller again, a loop.
                ScrollBar.vertical: PageScrollBar {
                    objectName: "navigationScrollBar"
                    scrolls: navigationScroll.scrolls
                }
                NavigationWidget {
                    id: navigationWidget
                    objectName: "navigationWidget"
                    width: navigationScroll.width - 5 * sf
                }
            }
            Rectangle { width: parent.width; height: 3 * sf; color: styles.bottomWidget.colorLines }
            StripSlot {
                id: routeChannelSlot
                strip: routeChannel
                topLayout: topLayout
                objectName: "routeChannelSlot"
            }
            StripSlot {
                id: groundCheckSlot
                strip: groundCheck
                topLayout: topLayout
                objectName: "groundCheckSlot"
            }
            Rectangle { width: parent.width; height: 3 * sf; color: styles.bottomWidget.colorLines }
        }
        Loader {
            id: routeChannel
            parent: routeChannelSlot
            width: parent ? parent.width : 0
            height: 35 * sf
            active: sdkView.voyageViewsMade
            source: "qrc:/common/qml/Voyage/RouteChannelWidget.qml"
            // The channel shows only while a voyage runs.
            visible: sdkView.voyageActivated
            onLoaded: item.objectName = "routeChannelWidget"
            Connections {
                target: routeChannel.item
                function onClicked() { sdkView.toggleStrip(routeChannelSlot) }
            }
        }
        GroundCheckWidget {
            id: groundCheck
            objectName: "groundCheckWidget"
            parent: groundCheckSlot
            width: parent ? parent.width : 0
            height: 35 * sf
            onClicked: sdkView.toggleStrip(groundCheckSlot)
        }

        Item {
            id: stackOverview
            objectName: "stackOverview"
            anchors { left: parent.left; right: parent.right; top: stripsColumn.bottom; bottom: tabBar.top }
            property int currentIndex: 0
            readonly property var titles: [qsTr("Overview"), qsTr("Nav. data"), qsTr("Echo"), qsTr("AIS"), qsTr("ARPA"),
                                           qsTr("Route"), qsTr("DSC Target"), qsTr("Radar Mode"), qsTr("Wind")]
            // The views of the pages that have one.
            readonly property var pageSources: ({ 2: "qrc:/common/qml/EchoSounder/EchoSounderWidget.qml",
                                                  3: "qrc:/common/qml/AisTarget/AISTargetWidget.qml",
                                                  4: "qrc:/common/qml/Radar/RadarTargetWidget.qml",
                                                  5: "qrc:/common/qml/Voyage/VoyageInfoWidget.qml",
                                                  6: "qrc:/common/qml/AisTarget/UswStationTargetWidget.qml",
                                                  7: "qrc:/common/qml/Radar/RadarModeControls.qml",
                                                  8: "qrc:/common/qml/Weather/WindWidget.qml" })
            readonly property var devices: typeof ExternalDevices !== "undefined" ? ExternalDevices : null
            readonly property var radarSettings: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
            readonly property bool radarModeOn: sdkView.radarModeOn
            // Pages of devices or subsystems that are not present stay disabled.
            readonly property var enabledPages: [
                true, true,
                devices ? !!devices.isEchoAvailable : false,
                devices ? !!devices.isAisAvailable : false,
                (devices ? !!devices.isArpaAvailable : false) || (radarSettings ? !!radarSettings.isArpaTrackerEnabled : false),
                sdkView.voyageActivated,
                devices ? !!devices.isUswStationAvailable : false,
                radarModeOn,
                devices ? !!devices.isWeatherDeviceAvailable : false
            ]
            property bool restored: false
            // The stored page while it is not enabled yet: the devices report the sensors only after
            // the window completed, so the page is opened when it becomes enabled, unless the
            // officer has gone to another page before.
            property int awaitedIndex: -1
            onEnabledPagesChanged: {
                if (!isEnabled(currentIndex))
                    currentIndex = 0
                if (awaitedIndex >= 0 && isEnabled(awaitedIndex))
                    restore()
            }
            // Page 7 is enabled exactly while radar mode is on, whether or not the page list has caught up.
            onRadarModeOnChanged: if (radarModeOn) currentIndex = 7
            Connections {
                target: sdkView.targets
                function onTargetSelected(type, foid) {
                    // A cleared selection has no card to show: back to the first page.
                    var page = type === 0 ? 3 : (type === 1 ? 4 : (type === 2 ? 6 : (type === -1 ? 0 : -1)))
                    if (page >= 0 && stackOverview.currentIndex !== page)
                        stackOverview.goTo(page)
                }
            }

            function isEnabled(index) { return index >= 0 && index < enabledPages.length && enabledPages[index] }
            function goTo(index) {
                if (isEnabled(index))
                    currentIndex = index
            }
            function nextEnabledPage() {
                for (var i = currentIndex + 1; i < enabledPages.length; ++i)
                    if (isEnabled(i)) { currentIndex = i; return }
            }
            function prevEnabledPage() {
                for (var i = currentIndex - 1; i >= 0; --i)
                    if (isEnabled(i)) { currentIndex = i; return }
            }
            // The page arrows go round: after the last enabled page comes the first, and back.
            function cyclePage(step) {
                var count = enabledPages.length
                for (var i = 1; i < count; ++i) {
                    var index = ((currentIndex + step * i) % count + count) % count
                    if (isEnabled(index)) { currentIndex = index; return }
                }
            }
            function enabledPageCount() {
                var count = 0
                for (var i = 0; i < enabledPages.length; ++i)
                    if (isEnabled(i))
                        ++count
                return count
            }
            function restore() {
                restored = false
                var stored = Number(sdkView.commonValue(CommonData.OPENED_OVERVIEW_WIDGET_INDEX))
                currentIndex = stored >= 0 && stored < enabledPages.length ? Math.floor(stored) : 0
                awaitedIndex = isEnabled(currentIndex) ? -1 : currentIndex
                nextEnabledPage()
                prevEnabledPage()
                restored = true
                showPage(false)
            }
            onCurrentIndexChanged: {
                if (!restored)
                    return
                awaitedIndex = -1
                sdkView.setCommonValue(CommonData.OPENED_OVERVIEW_WIDGET_INDEX, currentIndex)
                showPage(true)
            }

            // The overview is the root of the stack; any other page lies on it, pushed or replaced,
            // and comes in as a push when going up the page list and as a pop when going down.
            property int shownIndex: 0
            function pageAt(index) { return index === 0 ? overviewPage : (index === 1 ? navDataPage : pageRepeater.itemAt(index - 2)) }
            function showPage(animated) {
                var index = currentIndex
                if (index === shownIndex)
                    return
                var operation = !animated ? StackView.Immediate
                                          : (index > shownIndex ? StackView.PushTransition : StackView.PopTransition)
                if (index === 0)
                    pageStack.pop(null, operation)
                else if (pageStack.depth < 2)
                    pageStack.push(pageAt(index), {}, operation)
                else
                    pageStack.replace(pageStack.currentItem, pageAt(index), {}, operation)
                shownIndex = index
            }

            StackView {
                id: pageStack
                objectName: "overviewPageStack"
                anchors.fill: parent
                clip: true
                initialItem: overviewPage
            }
            // The pages wait here while they are not on the stack.
            Item {
                id: pageStore
                visible: false
                Item {
                    id: overviewPage
                    objectName: "overviewPage"
                    SceneFBO {
                        id: overviewScene
                        objectName: "overview"
                        anchors.fill: parent
                        onSceneScaleChanged: if (typeof Gui !== "undefined") Gui.sceneScaleChanged(objectName, sceneScale())
                        onSceneCenterChanged: if (typeof Gui !== "undefined") Gui.scenePositionChanged(objectName, center())
                    }
                    LabelOverviewScale {
                        id: overviewScaleLabel
                        objectName: "labelOverviewScale"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: parent.top
                        width: Math.min(150 * sf, parent.width - 4)
                        scale: 0
                        Connections {
                            target: overviewScene
                            function onSceneScaleChanged() { overviewScaleLabel.scale = overviewScene.sceneScale() }
                        }
                        Component.onCompleted: scale = overviewScene.sceneScale()
                    }
                    Rectangle {
                        id: sosBanner
                        objectName: "sosBanner"
                        readonly property bool shown: sdkView.uswStation ? !!sdkView.uswStation.hasDistressTarget : false
                        readonly property bool blinkOn: shown && BlinkClock.on
                        // Under the scale box where the column is too narrow for both side by side.
                        anchors { top: parent.top; right: parent.right; margins: 2
                                  topMargin: overviewScaleLabel.width + width + 8 * sf > parent.width
                                             ? overviewScaleLabel.height + 4 * sf : 2 }
                        width: 60 * sf
                        height: shown ? 60 * sf : 0
                        visible: shown
                        opacity: 0.8
                        color: blinkOn ? styles.alertMostDangerousWidget.colorAlarmBlink : styles.alertMostDangerousWidget.colorBackground
                        Text {
                            anchors.centerIn: parent
                            text: "SOS"
                            font.family: fontBold.name
                            font.pixelSize: 20 * sf
                            color: styles.alertMostDangerousWidget.colorText
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                if (sdkView.uswStation && typeof sdkView.uswStation.centerOnFirstDistressTarget === "function")
                                    sdkView.uswStation.centerOnFirstDistressTarget()
                            }
                        }
                    }
                    ButtonOverviewTrack {
                        id: overviewTrack
                        objectName: "overviewTrack"
                        anchors { right: parent.right; rightMargin: 10; top: sosBanner.bottom; topMargin: sosBanner.shown ? 10 : 38 }
                        property bool on: false
                        source: on ? "qrc:/common/icons/Menu/centre-on.svg" : "qrc:/common/icons/Menu/centre-off.svg"
                        Component.onCompleted: on = sdkView.ecs ? !!sdkView.ecs.getSetting(EcsSettings.OVERVIEW_OWNSHIP_TRACKING_ENABLED) : false
                        onClicked: if (sdkView.ecs) sdkView.ecs.setSetting(EcsSettings.OVERVIEW_OWNSHIP_TRACKING_ENABLED, !on)
                        Connections {
                            target: sdkView.ecs
                            function onSettingChanged(setting, value) {
                                if (setting === EcsSettings.OVERVIEW_OWNSHIP_TRACKING_ENABLED)
                                    overviewTrack.on = !!value
                            }
                        }
                    }
                    // Plus above minus at the right edge: following own ship, the overview draws her
                    // in the middle a third of its height below its centre, where a row of the two
                    // lay over her on a low screen.
                    Column {
                        anchors { right: parent.right; bottom: parent.bottom; margins: 4 }
                        spacing: 4
                        ButtonOverviewScale {
                            objectName: "overviewPlus"
                            source: "qrc:/common/icons/Plus.svg"
                            onClicked: sdkView.stepSmaller(overviewScene)
                        }
                        ButtonOverviewScale {
                            objectName: "overviewMinus"
                            source: "qrc:/common/icons/Minus.svg"
                            isMinus: true
                            onClicked: sdkView.stepLarger(overviewScene)
                        }
                    }
                }
                // The panel scrolls where its cells are more than the page's height. It is made the
                // first time the page is shown (a second navigation panel costs much of the start).
                Flickable {
                    id: navDataPage
                    objectName: "navDataPage"
                    readonly property bool showDate: false
                    readonly property bool showDataChooser: false
                    readonly property bool showReverseData: true
                    contentWidth: width
                    contentHeight: navDataPanel.item ? navDataPanel.item.height : 0
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    onVisibleChanged: if (visible) navDataPanel.active = true
                    // Shown before it is touched while the cells go on below the page, in a room beside
                    // them kept also while they fit, as in the side column.
                    readonly property bool scrolls: contentHeight > height + 0.5
                    ScrollBar.vertical: PageScrollBar {
                        objectName: "navDataScrollBar"
                        scrolls: navDataPage.scrolls
                    }
                    Loader {
                        id: navDataPanel
                        width: navDataPage.width
                        active: false
                        sourceComponent: Component {
                            NavigationWidget {
                                objectName: "navDataPanel"
                                width: navDataPage.width - 5 * sf
                                height: Math.max(implicitHeight, navDataPage.height)
                                showDate: navDataPage.showDate
                                showDataChooser: navDataPage.showDataChooser
                                showReverseData: navDataPage.showReverseData
                            }
                        }
                    }
                }
                Repeater {
                    id: pageRepeater
                    model: 7
                    BasementPage {
                        objectName: index + 2 === 8 ? "weatherWidget" : ""
                        title: stackOverview.titles[index + 2]
                        source: stackOverview.pageSources[index + 2] || ""
                    }
                }
            }
        }

        // The page tabs between the arrows; where the titles of the enabled pages do not fit, only the
        // current page's title stands between them.
        Row {
            id: tabBar
            objectName: "overviewTabBar"
            anchors { left: parent.left; right: parent.right; bottom: cursorLine.top }
            height: 25 * sf
            readonly property real arrowsWidth: 40 * sf
            readonly property bool allFit: {
                var needed = arrowsWidth
                for (var i = 0; i < stackOverview.titles.length; ++i) {
                    if (stackOverview.isEnabled(i))
                        needed += tabMetrics.advanceWidth(stackOverview.titles[i]) + 8 * sf
                }
                return needed <= width
            }
            FontMetrics {
                id: tabMetrics
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 12 * sf
            }
            ZorazButtonSelka {
                objectName: "overviewPreviousPage"
                width: 20 * sf; height: parent.height; text: "<"
                enabled: stackOverview.enabledPageCount() > 1
                onClicked: stackOverview.cyclePage(-1)
            }
            Repeater {
                model: stackOverview.titles
                LabelSelka {
                    objectName: "overviewTab" + index
                    visible: stackOverview.isEnabled(index) && (tabBar.allFit || stackOverview.currentIndex === index)
                    width: !visible ? 0 : (tabBar.allFit ? tabMetrics.advanceWidth(modelData) + 8 * sf
                                                         : tabBar.width - tabBar.arrowsWidth)
                    height: tabBar.height
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font.bold: stackOverview.currentIndex === index
                    color: stackOverview.currentIndex === index ? styles.controls.colorOverviewTabBarButtonTextHighlighted
                                                               : styles.controls.colorOverviewTabBarButtonText
                    MouseArea { anchors.fill: parent; onClicked: stackOverview.goTo(index) }
                }
            }
            ZorazButtonSelka {
                objectName: "overviewNextPage"
                width: 20 * sf; height: parent.height; text: ">"
                enabled: stackOverview.enabledPageCount() > 1
                onClicked: stackOverview.cyclePage(1)
            }
        }
        Rectangle {
            id: cursorLine
            anchors { left: parent.left; right: parent.right; bottom: cursorArea.top }
            height: 2 * sf
            color: styles.bottomWidget.colorLines
        }
        CursorWidget {
            id: cursorArea
            objectName: "cursorWidget"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            lineHeight: (stacked ? 17 : 20) * sf
            onCoordsClicked: moveToCoords.toggle()
        }
        // The go-to panel, made the first time the position is clicked and kept with what was typed.
        Loader {
            id: moveToCoords
            anchors { left: parent.left; right: parent.right; bottom: tabBar.top }
            height: item ? Math.min(item.neededHeight, stackOverview.height) : 0
            z: 1
            active: false
            // Named by its file, so that the panel's files are not even read before the first click.
            source: "qrc:/common/qml/CursorWidget/MoveToCoordsWidget.qml"
            onLoaded: item.objectName = "moveToCoordsWidget"
            function toggle() {
                active = true
                item.visible = !item.visible
            }
        }
    }
    onCursorGeoPositionChanged: {
        cursorArea.lat = helpMethods.latToString(coordinate.latitude)
        cursorArea.lon = helpMethods.lonToString(coordinate.longitude)
        cursorArea.peleng = bearingFromOwnship
        cursorArea.distance = distFromOwnship
    }

    // Dialogs and the modal loader. The dialogs and floating windows are made when first wanted
    // (OnDemand); they stand in for them where they are opened.
    OnDemand {
        id: offDialog
        name: "offDialog"
        parentItem: sdkView.contentItem
        source: "qrc:/common/qml/OffDialog/OffDialog.qml"
    }
    OnDemand {
        id: infoDialog
        name: "infoDialog"
        parentItem: sdkView.contentItem
        source: "qrc:/Selka/qml/Windows/InformationDialog.qml"
    }
    OnDemand {
        id: adminPassDialog
        name: "adminPassDialog"
        parentItem: sdkView.contentItem
        source: "qrc:/Selka/qml/Windows/AdminPasswordDialog.qml"
    }
    OnDemand {
        id: mobOffDlg
        name: "mobOffDlg"
        parentItem: sdkView.contentItem
        source: "qrc:/Selka/qml/Windows/PobOffDialog.qml"
    }
    OnDemand {
        id: windowOscView
        name: "windowOsc"
        parentItem: sdkView.contentItem
        source: "qrc:/Selka/qml/Windows/OscillogramWindow.qml"
    }
    OnDemand {
        id: navtexWindowView
        name: "navtexWindow"
        parentItem: sdkView.contentItem
        source: "qrc:/Selka/qml/Windows/NavtexMessageWindow.qml"
    }

    // Each region is covered by a blur of itself that swallows the input while the view is blocked.
    Repeater {
        model: sdkView.blocked ? [rightLayout, sceneFBO, basementPanel, topIndication, singleActWidget] : []
        FastBlur {
            objectName: "blur_" + modelData.objectName
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            visible: modelData.visible
            z: 999999
            source: modelData
            radius: 32
            cached: true
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: wheel.accepted = true
            }
        }
    }
    // The licence agreement is made when the licence texts are loaded and the start-up setting asks
    // for it.
    OnDemand {
        id: dialogLicense
        name: "dialogLicense"
        parentItem: sdkView.contentItem
        source: "qrc:/Selka/qml/Windows/LicenceAgreement.qml"
    }
    Connections {
        target: dialogLicense
        function onVisibleChanged() {
            if (dialogLicense.visible || sdkView.waitingInformation.length === 0)
                return
            var texts = sdkView.waitingInformation
            sdkView.waitingInformation = []
            sdkView.showInfoDialog(texts.join("\n"))
        }
    }
    Connections {
        target: typeof LicensesModel !== "undefined" ? LicensesModel : null
        ignoreUnknownSignals: true
        function onLicensesLoaded() {
            if (sdkView.ecs && sdkView.ecs.getSetting(EcsSettings.SHOW_LICENSE_ON_START))
                dialogLicense.get().showIfWanted()
        }
    }

    Rectangle {
        id: modalOverlay
        anchors.fill: parent
        z: 1000000
        visible: itemCompLoader.visible
        color: "black"
        opacity: 0.69
        MouseArea { anchors.fill: parent; onClicked: sdkView.closeComponentAsModal() }
    }
    Loader {
        id: itemCompLoader
        objectName: "itemCompLoader"
        anchors.centerIn: parent
        z: 1000001
        visible: false
        ParallelAnimation {
            id: modalOpening
            NumberAnimation { target: itemCompLoader; property: "scale"; from: 0.7; to: 1.0; duration: 200; easing.type: Easing.OutQuart }
            NumberAnimation { target: itemCompLoader; property: "opacity"; from: 0.0; to: 1.0; duration: 200; easing.type: Easing.OutQuart }
        }
        SequentialAnimation {
            id: modalClosing
            ParallelAnimation {
                NumberAnimation { target: itemCompLoader; property: "scale"; from: 1.0; to: 0.7; duration: 200; easing.type: Easing.OutQuart }
                NumberAnimation { target: itemCompLoader; property: "opacity"; from: 1.0; to: 0.0; duration: 200; easing.type: Easing.OutQuart }
            }
            ScriptAction { script: { itemCompLoader.visible = false; itemCompLoader.sourceComponent = undefined } }
        }
    }
}
