import QtQuick 2.15

// The press-and-hover frame of an indicator: shrinks its target while pressed and reports a short
// press as a click; a press held for 1200 ms or longer reports nothing.
Rectangle {
    id: frame
    property Item target: null
    property bool hold: false
    property bool otherHover: false
    property bool hovered: area.containsMouse || otherHover
    signal clicked()

    implicitWidth: target ? target.width : 0
    implicitHeight: target ? target.height : 0
    color: hovered ? styles.indicationWidget.colorSideIndicationItemBackgroundHovered : "transparent"

    Timer {
        id: holdTimer
        interval: 1200
        onTriggered: frame.hold = true
    }
    NumberAnimation {
        id: pressAnimation
        target: frame.target
        property: "scale"
        to: 0.8
        duration: 100
    }
    NumberAnimation {
        id: releaseAnimation
        target: frame.target
        property: "scale"
        to: 1.0
        duration: 100
    }
    function endPress(completed) {
        holdTimer.stop()
        if (completed && !hold)
            clicked()
        hold = false
        if (pressAnimation.running)
            pressAnimation.complete()
        releaseAnimation.restart()
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onPressed: {
            releaseAnimation.stop()
            pressAnimation.restart()
            holdTimer.restart()
        }
        onReleased: frame.endPress(true)
        onCanceled: frame.endPress(false)
    }
}
