import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// One radar in the radar overlay widget: the switch that makes it the current radar, its name and
// the operating panel of its interface type. A radar whose channel was refused stays disabled
// until the widget builds its delegates again.
Item {
    id: delegate
    property int radar_index: -1
    property string name: ""
    readonly property var radar: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property bool on: radar ? radar.currentRadarIndex === radar_index : false
    readonly property real lineWidth: 2
    readonly property real stackMargin: 10 * sf
    // The panel of this radar's type sets the size: a stack layout reports none of its own.
    readonly property Item shownPanel: stack.children[stack.currentIndex] || null
    readonly property real panelWidth: shownPanel ? shownPanel.implicitWidth : 0
    readonly property real panelHeight: shownPanel ? shownPanel.implicitHeight : 0
    readonly property real neededHeight: title.height + lineWidth + panelHeight + 10 + 40
    readonly property real neededWidth: Math.max(stackMargin + panelWidth + lineWidth + 40 * sf,
                                                 stackMargin + title.width)
    // Asked when this radar is switched on while another radar is current.
    signal confirmSwitch(int index)

    function panelOf(type) {
        if (type === RadarSettings.HandlerRPU1_3)
            return 1
        if (type >= RadarSettings.HandlerONWA_KRA_1006 && type <= RadarSettings.HandlerONWA_KRA_5002)
            return 2
        return 0
    }
    function read() {
        if (!radar)
            return
        stack.currentIndex = panelOf(Math.round(Number(radar.getSetting(radar_index, RadarSettings.RadarHandlerType))))
        var rejected = radar.getSetting(radar_index, RadarSettings.CHANNEL_REJECTED)
        if (rejected === true || rejected === "true")
            enabled = false
    }
    function toggle() {
        if (!radar)
            return
        if (on)
            radar.setCurrentRadarIndex(-1)
        else if (radar.currentRadarIndex === -1)
            radar.setCurrentRadarIndex(radar_index)
        else
            confirmSwitch(radar_index)
    }

    Component.onCompleted: read()
    onVisibleChanged: if (visible) read()
    Connections {
        target: delegate.radar
        ignoreUnknownSignals: true
        function onSettingSaved(radarId, key, value) {
            if (radarId === delegate.radar_index && key === RadarSettings.CHANNEL_REJECTED && (value === true || value === "true"))
                delegate.enabled = false
        }
    }

    Row {
        id: title
        x: delegate.stackMargin
        spacing: 10 * sf
        height: Math.max(turnOn.height, nameText.height)
        SwitchSelka {
            id: turnOn
            objectName: "swTurnOn"
            anchors.verticalCenter: parent.verticalCenter
            active: delegate.on
            onClicked: delegate.toggle()
        }
        Text {
            id: nameText
            objectName: "radarName"
            anchors.verticalCenter: parent.verticalCenter
            text: OutsideText.shown(delegate.name)
            textFormat: Text.PlainText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 16 * sf
            color: styles.bottomWidget.colorText
        }
    }
    Rectangle {
        id: underline
        anchors { top: title.bottom; topMargin: 2 }
        x: delegate.stackMargin
        width: (delegate.width - delegate.stackMargin) * 0.9
        height: delegate.lineWidth
        color: styles.bottomWidget.colorText
    }
    StackLayout {
        id: stack
        objectName: "radarPanels"
        anchors { top: underline.bottom; topMargin: 10 }
        x: delegate.stackMargin
        width: delegate.panelWidth
        height: delegate.panelHeight
        enabled: delegate.on

        RadarViewPanelDefault { objectName: "panelDefault"; radar_index: delegate.radar_index }
        RadarViewPanelRPU { objectName: "panelRPU"; radar_index: delegate.radar_index }
        RadarViewPanelONWA { objectName: "panelONWA"; radar_index: delegate.radar_index }
    }
    Rectangle {
        anchors { left: stack.right; leftMargin: 10 * sf; top: underline.bottom; bottom: stack.bottom }
        width: delegate.lineWidth
        color: styles.bottomWidget.colorText
    }
}
