import QtQuick 2.15

// A horizontal compass scale: visibleAngle degrees across the width, centred on currentAngle,
// labelled every labelStep degrees (N, E, S, W at the cardinal points) with a short tick every
// fifth of a step. Draws nothing while currentAngle is not a number.
Canvas {
    id: compas
    property int visibleAngle: 180
    property double currentAngle: 0
    property int labelStep: 1
    property color textColor: "black"
    property color lineColor: "blue"

    onVisibleAngleChanged: requestPaint()
    onCurrentAngleChanged: requestPaint()
    onLabelStepChanged: requestPaint()

    function label(angle) {
        switch (angle) {
        case 0:
        case 360: return "N"
        case 90: return "E"
        case 180: return "S"
        case 270: return "W"
        default: return angle.toString()
        }
    }

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.clearRect(0, 0, width, height)
        ctx.font = Math.round(0.5 * height) + "px sans-serif"
        ctx.textAlign = "center"
        ctx.fillStyle = textColor
        ctx.strokeStyle = lineColor
        if (isNaN(currentAngle) || visibleAngle <= 0)
            return
        var first = Math.floor(currentAngle - visibleAngle / 2)
        var columnWidth = Math.floor(width / visibleAngle)
        var minorStep = Math.floor(labelStep / 5)
        for (var i = 0; i < visibleAngle; ++i) {
            var angle = first + i
            var x = Math.floor(i * (width / visibleAngle))
            if (angle < 0)
                angle += 360
            else if (angle > 360)
                angle -= 360
            if (angle % labelStep === 0) {
                ctx.fillText(label(angle), x - 1, 0.4 * height, columnWidth)
                ctx.lineWidth = 4
                ctx.beginPath()
                ctx.moveTo(x - 1, 0.55 * height)
                ctx.lineTo(x - 1, height)
                ctx.stroke()
            } else if (minorStep > 0 && angle % minorStep === 0) {
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(x - 1, 0.6 * height)
                ctx.lineTo(x - 1, height - 2)
                ctx.stroke()
            }
        }
    }
}
