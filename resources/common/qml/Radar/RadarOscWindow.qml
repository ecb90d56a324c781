import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "../Components"

// The radar oscillogram, floating over the chart: the video line of the radar whose settings page
// is open, or the four lines of its RPU interface unit. The settings pages open it and name the
// channels.
Rectangle {
    id: window
    visible: false
    color: styles.controls.colorDialogBackground
    border.color: styles.controls.colorDialogBorder
    border.width: 1
    clip: true

    // The right-hand panel of the main window, which the window stays clear of.
    property real rightPanelWidth: 0
    property bool selector_enabled: false
    property bool hardware_RPU_present: false
    property string lbl_rbFull_text: qsTr("Video channel")
    property string lbl_rbRpu_text: qsTr("RPU")

    readonly property real areaWidth: parent ? parent.width - rightPanelWidth : 0
    readonly property real areaHeight: parent ? parent.height : 0
    readonly property real gripSize: 16 * sf
    readonly property real minWidth: channels.width + oscillograph.width + 20 + gripSize + 20
    readonly property real maxWidth: areaWidth - 40 * sf
    readonly property real minHeight: areaHeight / 6
    readonly property real maxHeight: areaHeight / 3
    readonly property bool rpuShown: rbRpu.checked
    readonly property bool hasModel: typeof RadarSensorSettingsModel !== "undefined"

    width: minWidth
    height: areaHeight / 5
    x: (areaWidth + width) / 2
    y: areaHeight / 1.5

    function open() { visible = true }
    function close() { visible = false }
    function toggle() { visible = !visible }
    // After a drag the window lies within the area left of the right-hand panel again.
    function keepInside() {
        x = Math.max(0, Math.min(x, areaWidth - width))
        y = Math.max(0, Math.min(y, areaHeight - height))
    }
    // A step that reaches or passes a bound is not taken.
    function resizeBy(dx, dy) {
        var w = width + dx
        var h = height + dy
        if (w > minWidth && w < maxWidth)
            width = w
        if (h > minHeight && h < maxHeight)
            height = h
    }
    function readOscillograph() {
        if (hasModel)
            oscillographChoice.currentIndex = Number(RadarSensorSettingsModel.getSetting(
                                                         RadarSettings.RPU_REG14_oscill_nearzone)) === 1 ? 1 : 0
    }

    onVisibleChanged: {
        if (visible && !selector_enabled)
            rbFull.checked = true
        if (visible)
            readOscillograph()
    }

    Connections {
        target: window.hasModel ? RadarSensorSettingsModel : null
        function onInfoChanged(radarId, key, value) {
            if (radarId !== RadarSensorSettingsModel.getEditingRadarIndex())
                return
            if (!window.rpuShown && key === RadarSettings.OscillogramData)
                videoLine.samples = RadarSensorSettingsModel.getOscillogramm()
            else if (window.rpuShown && key === RadarSettings.OscillogramDataRPU)
                rpuLines.samples = RadarSensorSettingsModel.getOscillogrammRPU()
        }
    }

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        MouseArea {
            objectName: "oscWindowTitle"
            anchors.fill: parent
            drag.target: window
            onReleased: window.keepInside()
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("Oscillogram")
            font.family: fontSemiBold.name
            font.pixelSize: 16 * sf
            color: styles.bottomWidget.colorTitleText
        }
        ImageButton {
            objectName: "oscWindowClose"
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            width: 18 * sf
            height: width
            source: "qrc:/common/images/Components/" + styles.paletteString + "/X.png"
            color: styles.bottomWidget.colorImageButton
            onClicked: window.close()
        }
    }

    RadarOscillogram {
        id: videoLine
        objectName: "oscVideoLine"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: bottomRow.top; margins: 2 }
        visible: !window.rpuShown
        lineCount: 1
    }
    RadarOscillogram {
        id: rpuLines
        objectName: "oscRpuLines"
        anchors.fill: videoLine
        visible: window.rpuShown
        lineCount: 4
    }

    Row {
        id: bottomRow
        anchors { left: parent.left; bottom: parent.bottom; leftMargin: 10 * sf }
        height: window.selector_enabled ? 30 * sf : 0
        visible: window.selector_enabled
        spacing: 20
        Row {
            id: channels
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6 * sf
            RadioButtonSelka {
                id: rbFull
                objectName: "oscChannelFull"
                anchors.verticalCenter: parent.verticalCenter
                checked: true
            }
            LabelSelka {
                objectName: "oscChannelFullLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: window.lbl_rbFull_text
            }
            RadioButtonSelka {
                id: rbRpu
                objectName: "oscChannelRpu"
                anchors.verticalCenter: parent.verticalCenter
                checked: false
            }
            LabelSelka {
                objectName: "oscChannelRpuLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: window.lbl_rbRpu_text
            }
        }
        Row {
            id: oscillograph
            objectName: "oscOscillograph"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6 * sf
            visible: window.rpuShown && window.hardware_RPU_present
            LabelSelka {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Oscillograph")
            }
            ComboBoxSelka {
                id: oscillographChoice
                objectName: "oscOscillographChoice"
                anchors.verticalCenter: parent.verticalCenter
                model: [qsTr("Whole line"), qsTr("Started 256")]
                onActivated: {
                    if (window.hasModel)
                        RadarSensorSettingsModel.setSetting(RadarSettings.RPU_REG14_oscill_nearzone, index)
                }
            }
        }
    }

    // The grip in the lower right corner.
    MouseArea {
        objectName: "oscWindowGrip"
        property point pressedAt
        anchors { right: parent.right; bottom: parent.bottom }
        width: window.gripSize
        height: window.gripSize
        cursorShape: Qt.SizeFDiagCursor
        onPressed: pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: window.resizeBy(mouse.x - pressedAt.x, mouse.y - pressedAt.y)
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3 * sf
            color: "transparent"
            border.color: styles.bottomWidget.colorTitleText
        }
    }
}
