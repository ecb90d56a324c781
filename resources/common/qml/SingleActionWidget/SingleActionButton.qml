import QtQuick 2.15
import "qrc:/common/qml/Components"

// Square button of the single-action bar and the main menu. A press held 1200 ms cancels it.
Rectangle {
    id: button
    property bool down: false
    property string src: ""
    property string text: ""
    property bool isTextButton: false
    property real fontSize: 18 * sf
    property bool isRemote: false
    readonly property bool hovered: mouse.containsMouse
    property bool hold: false
    property int tooltipId: -1
    property color contentColor: styles.menuWidget.colorFirstLevelContent
    property color colorNormal: styles.menuWidget.colorFirstLevelBtnBackground
    property color colorHovered: styles.menuWidget.colorFirstLevelBtnBackgroundHovered
    property color colorPressed: styles.menuWidget.colorFirstLevelBtnBackgroundPressed
    property color colorPressedHovered: styles.menuWidget.colorFirstLevelBtnBackgroundPressedHovered
    signal clicked()

    width: 40 * sf
    height: 40 * sf
    color: down ? (hovered ? colorPressedHovered : colorPressed) : (hovered ? colorHovered : colorNormal)

    Timer {
        id: holdTimer
        interval: 1200
        onTriggered: button.hold = true
    }

    Item {
        id: content
        anchors.fill: parent
        scale: mouse.pressed ? 0.8 : 1.0
        Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }
        ImageColored {
            objectName: "buttonIcon"
            visible: !button.isTextButton
            anchors.centerIn: parent
            height: Math.min(button.width, button.height) * 0.8
            width: height
            source: button.isTextButton ? "" : button.src
            color: button.contentColor
        }
        Text {
            objectName: "buttonLabel"
            visible: button.isTextButton
            anchors.centerIn: parent
            text: button.text
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: button.fontSize
            color: button.contentColor
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onPressed: {
            holdTimer.restart()
            if (!button.isRemote)
                button.down = true
        }
        onReleased: {
            holdTimer.stop()
            if (!button.isRemote)
                button.down = false
            var held = button.hold
            button.hold = false
            if (!held)
                button.clicked()
        }
        onCanceled: {
            holdTimer.stop()
            if (!button.isRemote)
                button.down = false
            button.hold = false
        }
    }

    TooltipSelka {
        tooltipId: typeof TooltipControllerObj !== "undefined" ? button.tooltipId : -1
        hovered: button.hovered
    }
}
