import QtQuick 2.15

// Clock dial for hours (two rings: 12 and 1-11 outside, "00" and 13-23 inside), minutes and, with
// `hasSeconds`, seconds. A click chooses the nearest mark; a press held 50 ms on the current mark
// drags it.
Item {
    id: root
    property int hours: 0
    property int minutes: 0
    property int seconds: 0
    property bool hasSeconds: false
    // The face shown: 1 hours, 0 minutes or seconds (`timeState` 0 hours, 1 minutes, 2 seconds).
    property int isHours: 1
    property int timeState: 0
    property int isPm: 1
    property bool dragging: false
    // A press held on another mark than the current one: its release chooses nothing.
    property bool holdRejected: false
    property point pressPoint: Qt.point(0, 0)

    implicitWidth: 240
    implicitHeight: 240

    function setTime(hour, mins) {
        place(hour, mins, seconds)
    }
    function place(hour, mins, secs) {
        hours = hour
        minutes = mins
        seconds = secs
        isPm = (hour === 0 || hour > 12) ? 1 : 0
        redraw()
    }
    function clear(isStart) {
        if (isStart)
            place(0, 0, 0)
        else
            place(23, 59, 59)
    }
    // The value of the minutes or seconds face shown.
    function faceValue() {
        return timeState === 2 ? seconds : minutes
    }
    function setFaceValue(value) {
        if (timeState === 2)
            seconds = value
        else
            minutes = value
    }
    function nextFace() {
        if (timeState === 0)
            timeState = 1
        else if (timeState === 1 && hasSeconds)
            timeState = 2
    }
    // Whether some selectable mark lies strictly nearer to the point than the current mark.
    function otherMarkNearer(x, y) {
        var current = distance(currentMark(), x, y)
        if (isHours) {
            for (var i = 0; i < 12; ++i) {
                if (distance(markPosition(i, 12, 10 / 12), x, y) < current
                        || distance(markPosition(i, 12, 6 / 12), x, y) < current)
                    return true
            }
            return false
        }
        for (var m = 0; m < 60; m += 5) {
            if (distance(markPosition(m, 60, 8 / 12), x, y) < current)
                return true
        }
        return false
    }
    function chooseAt(x, y, step) {
        if (isHours) {
            var chosen = hourAt(x, y)
            hours = chosen.hour
            isPm = chosen.pm
        } else {
            setFaceValue(minuteAt(x, y, step))
        }
    }
    function press(x, y) {
        pressPoint = Qt.point(x, y)
        holdRejected = false
        dragging = false
        switchFace.stop()
        hold.restart()
    }
    function hold50() {
        if (otherMarkNearer(pressPoint.x, pressPoint.y))
            holdRejected = true
        else
            dragging = true
        redraw()
    }
    function move(x, y) {
        if (dragging)
            chooseAt(x, y, 1)
    }
    function release(x, y) {
        hold.stop()
        if (holdRejected) {
            holdRejected = false
            return
        }
        if (dragging) {
            dragging = false
            redraw()
        } else {
            chooseAt(x, y, 5)
        }
        if (timeState === 0 || (timeState === 1 && hasSeconds))
            switchFace.restart()
    }
    function redraw() {
        canvas.requestPaint()
    }
    // Position of mark `index` of `count` on a ring of the given diameter share of the dial.
    function markPosition(index, count, share) {
        var angle = 2 * Math.PI * index / count - Math.PI / 2
        var radius = Math.min(width, height) * share / 2
        return Qt.point(width / 2 + radius * Math.cos(angle), height / 2 + radius * Math.sin(angle))
    }
    function distance(a, x, y) {
        return Math.sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y))
    }
    // The hour nearest to a point: outer ring first, an inner mark wins only when strictly nearer.
    function hourAt(x, y) {
        var best = 0, bestDistance = Infinity, inner = false
        for (var i = 0; i < 12; ++i) {
            var d = distance(markPosition(i, 12, 10 / 12), x, y)
            if (d < bestDistance) { bestDistance = d; best = i; inner = false }
        }
        for (var j = 0; j < 12; ++j) {
            var di = distance(markPosition(j, 12, 6 / 12), x, y)
            if (di < bestDistance) { bestDistance = di; best = j; inner = true }
        }
        return inner ? { hour: best === 0 ? 0 : best + 12, pm: 1 } : { hour: best === 0 ? 12 : best, pm: 0 }
    }
    function minuteAt(x, y, step) {
        var best = 0, bestDistance = Infinity
        for (var i = 0; i < 60; i += step) {
            var d = distance(markPosition(i, 60, 8 / 12), x, y)
            if (d < bestDistance) { bestDistance = d; best = i }
        }
        return best
    }
    function currentMark() {
        if (isHours)
            return isPm ? markPosition(hours % 12, 12, 6 / 12) : markPosition(hours % 12, 12, 10 / 12)
        return markPosition(faceValue(), 60, 8 / 12)
    }

    onHoursChanged: redraw()
    onMinutesChanged: redraw()
    onSecondsChanged: redraw()
    // `isHours` and `timeState` name the same face.
    onIsHoursChanged: {
        if (isHours && timeState !== 0)
            timeState = 0
        else if (!isHours && timeState === 0)
            timeState = 1
        redraw()
    }
    onTimeStateChanged: {
        isHours = timeState === 0 ? 1 : 0
        redraw()
    }
    Connections {
        target: styles
        function onPaletteChanged() { root.redraw() }
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var mark = root.currentMark()
            ctx.strokeStyle = root.dragging ? styles.calendarWidget.colorClockDrag : styles.calendarWidget.colorClockLine
            ctx.fillStyle = ctx.strokeStyle
            ctx.lineWidth = 3
            ctx.beginPath()
            ctx.moveTo(width / 2, height / 2)
            ctx.lineTo(mark.x, mark.y)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, 4, 0, 2 * Math.PI)
            ctx.fill()
            ctx.beginPath()
            ctx.arc(mark.x, mark.y, 15, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
    Repeater {
        model: root.isHours ? 24 : 60
        delegate: Text {
            readonly property bool inner: root.isHours && index >= 12
            readonly property int position: root.isHours ? index % 12 : index
            readonly property point at: root.isHours ? root.markPosition(position, 12, inner ? 6 / 12 : 10 / 12)
                                                     : root.markPosition(index, 60, 8 / 12)
            visible: root.isHours || index % 5 === 0 || index === root.faceValue()
            x: at.x - width / 2
            y: at.y - height / 2
            text: root.isHours ? (inner ? (position === 0 ? "00" : String(position + 12)) : String(position === 0 ? 12 : position))
                               : (index < 10 ? "0" + index : String(index))
            font.pixelSize: 14
            color: styles.calendarWidget.colorClockFaceText
        }
    }
    Timer {
        id: hold
        interval: 50
        onTriggered: root.hold50()
    }
    Timer {
        id: switchFace
        interval: 200
        onTriggered: root.nextFace()
    }
    MouseArea {
        anchors.fill: parent
        onPressed: root.press(mouse.x, mouse.y)
        onPositionChanged: root.move(mouse.x, mouse.y)
        onReleased: root.release(mouse.x, mouse.y)
        onCanceled: { hold.stop(); root.dragging = false; root.holdRejected = false; root.redraw() }
    }
}
