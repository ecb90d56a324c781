import QtQuick 2.15

// Five arrows in a row announcing a turn; while running, a red arrow moves along the row every
// 100 ms.
Row {
    id: arrows
    property string imageFolder: "qrc:/common/images/GroundCheck/" + styles.paletteString + "/"
    // The red arrow; -1 for none.
    property int redIndex: -1

    function start() {
        redIndex = 0
        timer.start()
    }
    function stop() {
        timer.stop()
        redIndex = -1
    }

    Repeater {
        model: 5
        Image {
            width: arrows.height
            height: arrows.height
            sourceSize.width: width
            sourceSize.height: height
            source: arrows.imageFolder + (index === arrows.redIndex ? "Arrow_Red.png" : "Arrow.png")
        }
    }
    Timer {
        id: timer
        interval: 100
        repeat: true
        onTriggered: arrows.redIndex = arrows.redIndex >= 4 ? 0 : arrows.redIndex + 1
    }
}
