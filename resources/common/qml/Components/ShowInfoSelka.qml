import QtQuick 2.15

// Banner for the short information texts a view model sends with `showInfo(info)`; open for 3 s,
// and longer for a longer line (a result that names the files it wrote), up to 15 s.
// Its line's room stays reserved under the page's buttons whether a text shows or not: a line
// that grew into the page pushed the buttons up while it showed, or lay over them, and the
// officer's next click missed. A text too long for the line even at its smallest size (a result
// naming the files it wrote) is wrapped and opens upward over the page as far as its lines need:
// centred on one line it was cut at both ends.
Item {
    id: root
    property var target: null
    readonly property alias text: label.text
    readonly property alias timerRunning: closeTimer.running
    // How long the current line stays open, in milliseconds.
    readonly property alias shownForMs: closeTimer.interval
    // How far the banner has opened (0 while closed): its room, or the wrapped text's height.
    readonly property alias openHeight: banner.height
    readonly property bool fitsOneLine: smallestLine.advanceWidth <= width
    readonly property real openedHeight: fitsOneLine ? height : Math.max(height, Math.ceil(label.implicitHeight))

    function show(info) {
        // A text of several lines (a result and the files it wrote) reads on the one line.
        var line = String(info).replace(/\n/g, " ")
        if (label.text === line && closeTimer.running && banner.height > 0)
            return
        label.text = line
        closeTimer.interval = Math.min(15000, 3000 + Math.max(0, line.length - 20) * 100)
        closing.stop()
        opening.restart()
        closeTimer.restart()
    }
    function hide() {
        closeTimer.stop()
        opening.stop()
        closing.stop()
        banner.height = 0
    }

    z: 1000
    height: Math.ceil(lineMetrics.height)
    FontMetrics {
        id: lineMetrics
        font.family: label.font.family
        font.pixelSize: 18 * sf
    }
    TextMetrics {
        id: smallestLine
        font.family: label.font.family
        font.pixelSize: label.minimumPixelSize
        text: label.text
    }
    Connections {
        target: root.target
        ignoreUnknownSignals: true
        function onShowInfo(info) { root.show(info) }
    }

    Rectangle {
        id: banner
        objectName: "infoBanner"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 0
        clip: true
        color: styles.bottomWidget.colorBarBackground
        Text {
            id: label
            objectName: "infoText"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: root.openedHeight
            // One line in the reserved room: a long text shrinks rather than wrap out of it, down
            // to the smallest size; beyond that it wraps at that size. The texts come from the
            // models as they stand, never as markup.
            textFormat: Text.PlainText
            fontSizeMode: root.fitsOneLine ? Text.HorizontalFit : Text.FixedSize
            wrapMode: root.fitsOneLine ? Text.NoWrap : Text.Wrap
            minimumPixelSize: 10 * sf
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: fontSemiBold.name
            font.pixelSize: root.fitsOneLine ? 18 * sf : 14 * sf
            color: styles.bottomWidget.colorTitleText
            visible: banner.height > 0
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.hide()
        }
    }
    NumberAnimation { id: opening; target: banner; property: "height"; from: 0; to: root.openedHeight; duration: 200 }
    NumberAnimation { id: closing; target: banner; property: "height"; to: 0; duration: 200 }
    Timer {
        id: closeTimer
        interval: 3000
        onTriggered: closing.start()
    }
}
