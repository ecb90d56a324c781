import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// The frame of a radar's settings page: titled sections (declared as children, each opening and
// closing by itself) above a bar with the oscillogram switch and "Back". The page works on the radar
// it was opened for: its functions read and write that radar, and its controls hear only that
// radar's settings and reports (`received`).
RadarViewPanel {
    id: page
    objectName: "radarSettingsPage"
    anchors.fill: parent

    radar_index: radar ? radar.getEditingRadarIndex() : -1
    readonly property bool enabledArpaTracker: radar ? radar.isArpaTrackerEnabled : true
    property bool isMaster: false
    property bool isMasterConnected: false
    property bool visibleMasterRoleSwitch: false
    // Whether `isMaster` and `isMasterConnected` follow the radar's HW_Master and
    // HW_ControlEstablished; a page that leaves it off sets them itself.
    property bool followsMasterRole: false
    // The oscillogram window shows the four lines of an RPU unit with its oscillograph choice;
    // otherwise its channels are the raw and the filtered video.
    property bool oscillogramRpu: false
    default property alias sections: accordion.pages

    // The main window's oscillogram window, null until it is first made there.
    readonly property var oscWindow: typeof windowOsc !== "undefined" ? windowOsc : null
    // The main window makes the oscillogram window the first time it is wanted.
    function madeOscWindow() {
        if (typeof sdkView !== "undefined" && sdkView && typeof sdkView.made === "function")
            return sdkView.made("windowOsc")
        return oscWindow
    }

    function getRadarSetting(key) { return value(key) }
    function setRadarSetting(key, v) { write(key, v) }
    function getRadarConfig(key) { return radar ? radar.getConfigs(key) : undefined }

    function takeMasterRole(key, v) {
        if (key === RadarSettings.HW_Master)
            isMaster = truth(v)
        else if (key === RadarSettings.HW_ControlEstablished)
            isMasterConnected = truth(v)
    }
    Component.onCompleted: {
        if (!followsMasterRole)
            return
        isMaster = flag(RadarSettings.HW_Master)
        isMasterConnected = flag(RadarSettings.HW_ControlEstablished)
    }
    onReceived: if (followsMasterRole) takeMasterRole(key, value)

    function toggleOscillogram() {
        var osc = madeOscWindow()
        if (!osc)
            return
        osc.selector_enabled = true
        osc.hardware_RPU_present = oscillogramRpu
        osc.lbl_rbFull_text = oscillogramRpu ? qsTr("Video channel") : qsTr("Raw")
        osc.lbl_rbRpu_text = oscillogramRpu ? qsTr("RPU") : qsTr("Filter")
        osc.toggle()
    }
    function back() {
        if (oscWindow)
            oscWindow.close()
        if (radar)
            radar.cancelEditing()
    }

    AccordionSelkaV2 {
        id: accordion
        objectName: "radarSections"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: bottomBar.top }
    }

    Item {
        id: bottomBar
        objectName: "radarPageBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 25 * sf
        ButtonSelka {
            id: oscillogram
            objectName: "oscillogramButton"
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Oscillogram")
            // Shown pressed while the window is open.
            readonly property bool shown: page.oscWindow !== null && page.oscWindow.visible
            onClicked: page.toggleOscillogram()
            background: Rectangle {
                color: oscillogram.shown ? styles.controls.colorBtnBackgroundPressed
                                           : (oscillogram.hovered ? styles.controls.colorButtonBackgroundPressed
                                                                  : styles.controls.colorButtonBackground)
            }
        }
        // Clear of the settings menu's own back button in the corner.
        ButtonSelka {
            objectName: "radarPageBack"
            anchors { right: parent.right; rightMargin: 60 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: page.back()
        }
    }
}
